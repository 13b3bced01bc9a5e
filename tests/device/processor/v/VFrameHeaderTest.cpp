#include "processor/v/VFrameHeader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// A frame without a mask is a 16-byte little-endian header followed at once by the payload.
TEST(VFrameHeader, ShortHeaderImage)
{
    const uint8_t payload[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    SVFrameHeader header{};
    std::vector<uint8_t> out(64, 0xEE);
    ASSERT_EQ(26, PackVFrame(header, 0x1234, 0x56, 0x789A, 0x00, 0xBCDE, nullptr, payload, 10, out.data()));
    const uint8_t expected[26] = {0x34, 0x12, 0x56, 26, 0, 0, 0, 0x9A, 0x78, 0x00, 0, 0, 0, 0, 0xDE, 0xBC,
                                  1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(0, std::memcmp(out.data(), expected, sizeof(expected)));
    EXPECT_EQ(0xEE, out[26]); // nothing written past the frame
    EXPECT_EQ(0, std::memcmp(header.bytes, expected, 16));
}

// With flags bit 0 the 32 mask bytes sit at 16..47 and the payload follows at 48.
TEST(VFrameHeader, LongHeaderWithMask)
{
    uint8_t mask[32];
    for (int i = 0; i < 32; ++i)
        mask[i] = uint8_t(0xA0 + i);
    const uint8_t payload[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    SVFrameHeader header{};
    std::vector<uint8_t> out(64, 0);
    ASSERT_EQ(58, PackVFrame(header, 0x0001, 0x02, 0x0003, 0x01, 0x0004, mask, payload, 10, out.data()));
    EXPECT_EQ(58, out[3]);
    EXPECT_EQ(0, out[4]);
    EXPECT_EQ(0x01, out[9]);
    EXPECT_EQ(0, std::memcmp(out.data() + 16, mask, 32));
    EXPECT_EQ(0, std::memcmp(out.data() + 48, payload, 10));

    // An empty payload gives the bare header.
    SVFrameHeader h2{};
    EXPECT_EQ(48, PackVFrame(h2, 1, 0, 0, 0x03, 0, mask, nullptr, 0, out.data()));
}

// Unusable arguments return 0 and leave the output untouched.
TEST(VFrameHeader, RefusedArguments)
{
    const uint8_t payload[4] = {1, 2, 3, 4};
    std::vector<uint8_t> big(70000, 0);
    std::vector<uint8_t> out(80000, 0xEE);
    SVFrameHeader header{};
    EXPECT_EQ(0, PackVFrame(header, 1, 0, 0, 0, 0, nullptr, payload, 4, nullptr));     // no output
    EXPECT_EQ(0, PackVFrame(header, 1, 0, 0, 1, 0, nullptr, payload, 4, out.data()));  // mask asked, none given
    EXPECT_EQ(0, PackVFrame(header, 1, 0, 0, 0, 0, nullptr, nullptr, 4, out.data()));  // payload missing
    EXPECT_EQ(0, PackVFrame(header, 1, 0, 0, 0, 0, nullptr, payload, -1, out.data())); // negative length
    EXPECT_EQ(0, PackVFrame(header, 1, 0, 0, 0, 0, nullptr, big.data(), 65520, out.data())); // over 16 bits
    EXPECT_EQ(0xEE, out[0]);
    EXPECT_EQ(0xFFFF, PackVFrame(header, 1, 0, 0, 0, 0, nullptr, big.data(), 65519, out.data()));
}
