// The chip configuration text files of the three LS libraries: how many
// words each reader takes, what a malformed place does to the rest, and
// what reaches the library.
#include "chip/SC6618Lib.h"
#include "chip/SC6618MultiLib.h"
#include "chip/SC6660Lib.h"

#include "support/FakeChipLibFolder.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using Calls = std::vector<std::string>;

namespace {

std::string hexLines(int count, int digits, unsigned (*word)(int))
{
    std::string text;
    char line[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(line, sizeof line, "%0*X,\n", digits, word(i));
        text += line;
    }
    return text;
}

// Protects the SC6618 reader: 6144 words of either case, zeros for what a
// short file lacks, and zeros for every word after a malformed place.
TEST(ChipConfigText, SC6618Words)
{
    struct Case {
        const char* text;
        std::vector<uint16_t> first;
    };
    const Case cases[] = {
        {"1a2b,\n00FF,\r\nbeef,\n", {0x1A2B, 0x00FF, 0xBEEF, 0}},
        {"0001,\nzz,\n0003,\n", {0x0001, 0, 0, 0}},
        {"  12,\n3,4,\n", {0x12, 3, 4, 0}},
        {"", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const std::vector<uint16_t> words = CSC6618Lib::ParseConfigText(c.text);
        ASSERT_EQ(words.size(), 6144u);
        for (size_t i = 0; i < c.first.size(); ++i)
            EXPECT_EQ(words[i], c.first[i]) << c.text << " word " << i;
    }
    const std::string full = hexLines(6200, 4, [](int i) { return unsigned(i * 7) & 0xFFFF; });
    const std::vector<uint16_t> words = CSC6618Lib::ParseConfigText(full);
    EXPECT_EQ(words[6143], (6143 * 7) & 0xFFFF);
}

TEST(ChipConfigText, SC6618FileReachesTheLibrary)
{
    tqtest::FakeChipLibFolder folder;
    const std::string lib = CSC6618Lib::kLibraryPath;
    folder.Install("fake_sc6618", lib);
    folder.WriteFile("ChipData/LS/pm.dat", "1a2b,\n0002,\n");
    CSC6618Lib sc6618;
    EXPECT_EQ(sc6618.LoadConfigFile(folder.Folder() + "ChipData/LS/pm.dat"), 0);
    EXPECT_EQ(sc6618.LoadConfigFile(folder.Folder() + "ChipData/LS/none.dat"), -1);
    EXPECT_EQ(folder.Calls(lib), (Calls{"loadConfigBuffer6618(12288,6699,2,0)"}));
}

// Protects the SC6618-multi reader: length / 2 words, and refusal of
// lengths the image cannot hold.
TEST(ChipConfigText, SC6618MultiLengths)
{
    tqtest::TempHome home;
    tqtest::FakeChipLibFolder folder;
    const std::string lib = CSC6618MultiLib::kLibraryPath;
    folder.Install("fake_sc6618multi", lib);
    folder.WriteFile("ChipData/LS/pm_6618Multi.dat", hexLines(3000, 4, [](int i) { return unsigned(i + 1); }));
    CSC6618MultiLib multi;
    folder.Reset(lib);
    const std::string path = folder.Folder() + "ChipData/LS/pm_6618Multi.dat";
    EXPECT_EQ(multi.LoadConfigFile(path, 4096), 0);
    EXPECT_EQ(multi.LoadConfigFile(path, 2048), 0);
    for (int bad : {-2, 2047, 16386, 1 << 30})
        EXPECT_EQ(multi.LoadConfigFile(path, bad), -1) << bad;
    EXPECT_EQ(multi.LoadConfigFile(path, 16384), 0);
    EXPECT_EQ(folder.Calls(lib), (Calls{"loadConfigBuffer6619(4096,1,2048)", "loadConfigBuffer6619(2048,1,1024)",
                                        "loadConfigBuffer6619(16384,1,0)"}));
    EXPECT_EQ(CSC6618MultiLib::ParseConfigText("0001,\n", 3), (std::vector<uint16_t>{1, 0, 0}));
}

// Protects the SC6660 format rule and both layouts.
TEST(ChipConfigText, SC6660FormatsAndLayouts)
{
    struct Format {
        const char* text;
        int format;
        int lines;
    };
    const Format formats[] = {
        {"0012,\n0000,\n", 0, 2}, {"1234567,\n", 1, 1}, {"00340012,\n00000001,\n", 2, 2},
        {"12,\n", -1, 1},         {"", -1, 0},          {"\n\n\n0012,\n", -1, 4},
    };
    for (const Format& f : formats) {
        int lines = -5;
        EXPECT_EQ(CSC6660Lib::ConfigFormatOfText(f.text, &lines), f.format) << f.text;
        EXPECT_EQ(lines, f.lines) << f.text;
    }

    // 16-bit layout: word i = line 1024 + i in the high half, line i low.
    std::string sixteen = hexLines(2048, 4, [](int i) { return i == 0 ? 0x12u : i == 1024 ? 0x34u : unsigned(i); });
    const std::vector<uint32_t> image0 = CSC6660Lib::ParseConfigText(sixteen, 0);
    ASSERT_EQ(image0.size(), 512u);
    EXPECT_EQ(image0[0], 0x00340012u);
    EXPECT_EQ(image0[511], (unsigned(1024 + 511) << 16) | 511u);
    // A malformed word takes the value before it, and so does every later one.
    const std::vector<uint32_t> carried = CSC6660Lib::ParseConfigText("0007,\nxx,\n0009,\n", 0);
    EXPECT_EQ(carried[1], 0x00070007u);
    EXPECT_EQ(carried[511], 0x00070007u);

    // 32-bit layout: one word per line, 512 lines fill the image.
    const std::string thirtyTwo = hexLines(512, 8, [](int i) { return 0xA0000000u + unsigned(i); });
    const std::vector<uint32_t> image2 = CSC6660Lib::ParseConfigText(thirtyTwo, 2);
    for (int i : {0, 1, 300, 511})
        EXPECT_EQ(image2[size_t(i)], 0xA0000000u + unsigned(i));
    // A shorter file leaves zeros; a line past 999 characters ends it.
    const std::vector<uint32_t> shortImage = CSC6660Lib::ParseConfigText("00000005,\n" + std::string(1200, '1') + "\n", 2);
    EXPECT_EQ(shortImage[0], 5u);
    EXPECT_EQ(shortImage[1], 0u);
    EXPECT_EQ(CSC6660Lib::ParseConfigText("junk", -1), std::vector<uint32_t>(512, 0));
}

TEST(ChipConfigText, SC6660FileReachesTheLibrary)
{
    tqtest::FakeChipLibFolder folder;
    const std::string lib = CSC6660Lib::kLibraryPath;
    folder.Install("fake_sc6660", lib);
    folder.WriteFile("ChipData/LS/pm_out.dat", hexLines(512, 8, [](int i) { return unsigned(i) * 3; }));
    folder.WriteFile("ChipData/LS/short.dat", "12,\n");
    CSC6660Lib sc6660;
    EXPECT_EQ(sc6660.LoadConfigFile("pm_out.dat"), 0);
    EXPECT_EQ(sc6660.LoadConfigFile("short.dat"), -1);
    EXPECT_EQ(sc6660.LoadConfigFile("missing.dat"), -1);
    int lines = -1;
    EXPECT_EQ(sc6660.GetConfigFileFormat(folder.Folder() + "ChipData/LS/missing.dat", &lines), -1);
    EXPECT_EQ(lines, -1);
    EXPECT_EQ(sc6660.GetConfigFileFormat(folder.Folder() + "ChipData/LS/pm_out.dat", &lines), 2);
    EXPECT_EQ(lines, 512);
    EXPECT_EQ(folder.Calls(lib), (Calls{"loadConfigBuffer(2048,0,3,1533)"}));
}

} // namespace
