#include "tqcommon/Crc32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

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

    // A long buffer of an odd length, taken several bytes at a time, and the
    // same bytes through the running form split at an odd place.
    std::vector<uint8_t> bytes(100003);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 31 + 7);
    EXPECT_EQ(Crc32(bytes.data(), bytes.size()), 0x17340963u);
    EXPECT_EQ(Crc32NoInvert(bytes.data(), bytes.size()), 0xD2DA750Bu);
    const uint32_t head = Crc32NoInvertUpdate(0, bytes.data(), 4097);
    EXPECT_EQ(Crc32NoInvertUpdate(head, bytes.data() + 4097, bytes.size() - 4097), 0xD2DA750Bu);
}

// Protects: the running form gives the same result as one pass.
TEST(Checksum, NoInvertUpdateIsIncremental)
{
    const char* text = "123456789";
    uint32_t reg = Crc32NoInvertUpdate(0, text, 4);
    reg = Crc32NoInvertUpdate(reg, text + 4, 5);
    EXPECT_EQ(reg, 0x2DFD2D88u);
}
