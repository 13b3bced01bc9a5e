// Protects the reading of the argument line: quotes go, each ";" closes a
// field, at most ten fields, nothing after the last ";", and the address
// field back as exactly the 32 bits the launcher wrote.
#include "args/ArgumentLine.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using rcvparamkeeper::ParseAddressField;
using rcvparamkeeper::SplitArgumentLine;
using Fields = std::vector<std::string>;

struct SSplitCase {
    const char* line;
    Fields fields;
};

TEST(ArgumentLine, SplitsAsTheLauncherWrites)
{
    const SSplitCase cases[] = {
        {"{1A2B};English;TRUE;0;", {"{1A2B}", "English", "TRUE", "0"}},
        {";English;TRUE;0;", {"", "English", "TRUE", "0"}},
        // Quotes anywhere are removed before splitting.
        {"\"{1A2B};English;TRUE;0;\"", {"{1A2B}", "English", "TRUE", "0"}},
        {"\"{1A\"2B};\"Eng\"lish;TRUE;0;", {"{1A2B}", "English", "TRUE", "0"}},
        // Text after the last ";" is no field.
        {"a;b;c;d;tail", {"a", "b", "c", "d"}},
        {"a;b;c;d", {"a", "b", "c"}},
        {"no separator", {}},
        {"", {}},
        {";", {""}},
        // At most ten fields.
        {"0;1;2;3;4;5;6;7;8;9;10;11;", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {";;;;;;;;;;;;;;;;;;;;", Fields(10, "")},
        // Spaces and other bytes stay in their field.
        {" a ;\tb;\xE4\xB8\xAD;d;", {" a ", "\tb", "\xE4\xB8\xAD", "d"}},
    };
    for (const SSplitCase& c : cases)
        EXPECT_EQ(SplitArgumentLine(c.line), c.fields) << "line: " << c.line;
}

TEST(ArgumentLine, LinesOfAnyLengthAndContentStayWithinBounds)
{
    std::mt19937 random(114);
    std::uniform_int_distribution<int> length(0, 4000);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 200; ++round) {
        std::string line(size_t(length(random)), '\0');
        for (char& c : line) {
            const int b = byte(random);
            // Plenty of separators and quotes among arbitrary bytes.
            c = b < 40 ? ';' : b < 60 ? '"' : char(b);
        }
        const Fields fields = SplitArgumentLine(line);
        ASSERT_LE(fields.size(), rcvparamkeeper::kMaxFields);
        size_t taken = 0;
        for (const std::string& field : fields) {
            EXPECT_EQ(field.find(';'), std::string::npos);
            EXPECT_EQ(field.find('"'), std::string::npos);
            taken += field.size();
        }
        EXPECT_LE(taken, line.size());
    }
    // A line far longer than any the launcher writes.
    const std::string huge(1 << 20, 'x');
    EXPECT_TRUE(SplitArgumentLine(huge + ";" + huge).size() == 1u);
}

TEST(ArgumentLine, AddressFieldGivesBackTheLaunchersBits)
{
    const std::pair<const char*, uint32_t> cases[] = {
        {"3232235777", 0xC0A80101u},  // 192.168.1.1, above the signed range
        {"0", 0u},
        {"1", 1u},
        {"4294967295", 0xFFFFFFFFu},
        {"0000000000003232235777", 0xC0A80101u},
        // Above 32 bits, or no plain unsigned number: 0.
        {"4294967296", 0u},
        {"99999999999999999999999", 0u},
        {"", 0u},
        {"-1", 0u},
        {"+5", 0u},
        {" 5", 0u},
        {"5 ", 0u},
        {"192.168.1.1", 0u},
        {"0x10", 0u},
        {"12abc", 0u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseAddressField(c.first), c.second) << "field: \"" << c.first << "\"";
}

TEST(ArgumentLine, CommandLineIsTheArgumentsAfterTheProgram)
{
    const char* argv[] = {"RcvParamKeeper", "{1A2B};English;TRUE;0;", nullptr};
    EXPECT_EQ(rcvparamkeeper::CommandLineOf(2, argv), "{1A2B};English;TRUE;0;");
    const char* none[] = {"RcvParamKeeper", nullptr};
    EXPECT_EQ(rcvparamkeeper::CommandLineOf(1, none), "");
    const char* two[] = {"RcvParamKeeper", "a;b", "c;d;", nullptr};
    EXPECT_EQ(rcvparamkeeper::CommandLineOf(3, two), "a;b c;d;");
}

} // namespace
