#include "link/SendControl.h"

#include <gtest/gtest.h>

#include <vector>

// A card frame record puts the fixed addresses before the content and sizes itself by it.
TEST(SendControl, FrameLayoutAndDefaults)
{
    struct Case {
        uint32_t contentLength;
        uint32_t frameLength;
    } cases[] = {{1054, 1066}, {2, 14}, {0, 12}};
    const uint8_t addresses[12] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x22, 0x22, 0x33, 0x44, 0x55, 0x66};
    for (const Case& c : cases) {
        std::vector<uint8_t> content(c.contentLength);
        for (size_t i = 0; i < content.size(); ++i)
            content[i] = static_cast<uint8_t>(0x80 + i * 7);
        CSendControl frame(content.data(), c.contentLength);
        ASSERT_EQ(c.frameLength, frame.GetLength());
        ASSERT_NE(nullptr, frame.GetBuffer());
        EXPECT_EQ(0, memcmp(frame.GetBuffer(), addresses, 12));
        EXPECT_EQ(content, std::vector<uint8_t>(frame.GetBuffer() + 12, frame.GetBuffer() + frame.GetLength()));
        EXPECT_EQ(255, frame.m_param2);
        EXPECT_EQ(0, frame.m_target);
    }
}

// A missing content leaves a zeroed body behind the addresses.
TEST(SendControl, NullContentIsZeroed)
{
    CSendControl frame(nullptr, 16);
    ASSERT_EQ(28u, frame.GetLength());
    for (uint32_t i = 12; i < frame.GetLength(); ++i)
        EXPECT_EQ(0, frame.GetBuffer()[i]) << i;
}
