#include "processor/base/ModelNames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Unknown processor codes give "Unknown Type"; the text is always terminated and the full length reported.
TEST(ModelNames, ProcessorNameCopyRules)
{
    char buf[32];
    std::memset(buf, 'x', sizeof(buf));
    int length = sizeof(buf);
    GetProcessorModelName(9999, buf, &length);
    EXPECT_STREQ("Unknown Type", buf);
    EXPECT_EQ(12, length);

    char small[5];
    std::memset(small, 'x', sizeof(small));
    length = sizeof(small);
    GetProcessorModelName(0x20016, small, &length);
    EXPECT_STREQ("Unkn", small); // cut, terminated inside the buffer
    EXPECT_EQ(12, length);

    length = 0; // no room: nothing written, length still reported
    GetProcessorModelName(0, small, &length);
    EXPECT_EQ(12, length);
    length = 10;
    GetProcessorModelName(0, nullptr, &length);
    EXPECT_EQ(12, length);
    GetProcessorModelName(0, buf, nullptr); // no crash
}

// Known codes, including the high range and codes that share a name, map to a model name.
TEST(ModelNames, ProcessorTable)
{
    struct Case { uint32_t code; bool known; };
    const Case cases[] = {{1, true}, {12, true}, {22, true}, {151, true}, {0x20002, true},
                          {0x20015, true}, {0, false}, {9, false}, {152, false}, {0x20001, false}};
    for (const Case& c : cases) {
        char buf[64];
        int length = sizeof(buf);
        GetProcessorModelName(c.code, buf, &length);
        EXPECT_EQ(c.known, std::string(buf) != "Unknown Type") << c.code;
        EXPECT_EQ(int(std::strlen(buf)), length);
    }
    char a[64], b[64];
    int la = 64, lb = 64;
    GetProcessorModelName(3, a, &la);
    GetProcessorModelName(4, b, &lb);
    EXPECT_STREQ(a, b);
}

// Card names: classic range, table, default, variant, version text and revision labels.
TEST(ModelNames, CardNames)
{
    EXPECT_EQ(std::string(kClassicCardName) + " 2.0", GetCardModelName(1, 2, 0, 9, 9, 0, false));
    EXPECT_EQ(std::string(kClassicCardName) + " 2.07", GetCardModelName(16, 2, 7, 0, 0, 0, false));
    EXPECT_EQ(std::string(kClassicCardName) + " 3.05", GetCardModelName(0, 3, 5, 0, 0, 0, false));
    EXPECT_EQ("HR-7 1.0", GetCardModelName(7, 1, 0, 0, 0, 0, false));
    EXPECT_EQ("HR-13 1.10", GetCardModelName(13, 1, 10, 0, 0, 0, false));
    EXPECT_EQ(std::string(kDefaultCardName) + " 1.0", GetCardModelName(200, 1, 0, 0, 0, 0, false));
    EXPECT_EQ("HR-40 4.0", GetCardModelName(32, 4, 0, 0, 0, 0, false));
    EXPECT_EQ("HR-40 Lite 4.0", GetCardModelName(32, 4, 0, 0, 0, 0, true));
    EXPECT_EQ("HR-40 4.0 (V1.1)", GetCardModelName(32, 4, 0, 0, 0, 0x00010001u, false));
    EXPECT_EQ("HR-64 1.01 (V3.0/V3.1)", GetCardModelName(40, 1, 1, 0, 0, 0x00030000u, false));
    EXPECT_EQ("HR-64 1.01", GetCardModelName(40, 1, 1, 0, 0, 0x00030001u, false)); // word not in the table
    EXPECT_EQ(std::string(kClassicCardName) + " 1.0", GetCardModelName(1, 1, 0, 0, 0, 0x00010000u, false));
}
