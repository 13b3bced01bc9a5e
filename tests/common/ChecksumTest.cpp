#include "tqcommon/Crc32.h"

#include <gtest/gtest.h>

#include <cstring>

// Protects: the two CRC variants against their published check values.
TEST(Checksum, KnownValues)
{
    struct Case {
        const char* text;
        uint32_t crc;
        uint32_t noInvert;
    };
    const Case cases[] = {
        {"123456789", 0xCBF43926u, 0x2DFD2D88u},
        {"abc", 0x352441C2u, 0xCA6598D0u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Crc32(c.text, std::strlen(c.text)), c.crc) << c.text;
        EXPECT_EQ(Crc32NoInvert(c.text, std::strlen(c.text)), c.noInvert) << c.text;
    }
    EXPECT_EQ(Crc32("x", 0), 0u);
    EXPECT_EQ(Crc32NoInvert("x", 0), 0u);
}

// Protects: the running form gives the same result as one pass.
TEST(Checksum, NoInvertUpdateIsIncremental)
{
    const char* text = "123456789";
    uint32_t reg = Crc32NoInvertUpdate(0, text, 4);
    reg = Crc32NoInvertUpdate(reg, text + 4, 5);
    EXPECT_EQ(reg, 0x2DFD2D88u);
}
