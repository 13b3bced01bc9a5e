#include "fiber/FiberReply.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

// The information answer maps onto the 290-byte record field by field.
TEST(FiberReply, InfoRecordFromAnswer)
{
    std::vector<uint8_t> r(2048, 0);
    for (size_t n = 0; n < 320; ++n)
        r[n] = uint8_t(n);
    r[28] = 8;
    r[40] = 0x05;
    SFiberSRInfo info;
    std::memset(&info, 0xEE, sizeof(info));
    ParseFiberSRInfo(r.data(), r.size(), info);
    EXPECT_EQ(23, info.head[0]);
    EXPECT_EQ(25, info.head[2]);
    EXPECT_EQ(8, info.kind);
    EXPECT_EQ(29, info.byte29);
    EXPECT_EQ(30 | (31 << 8), uint16_t(info.word30));
    EXPECT_EQ(0, info.reserved);
    EXPECT_EQ((42u << 24) | (32u << 16) | (33u << 8) | 34u, uint32_t(info.value1));
    const uint32_t v = (43u << 24) | (35u << 16) | (36u << 8) | 37u;
    EXPECT_EQ(v + ((38u << 8) | 39u), uint32_t(info.value2));
    EXPECT_EQ(v, uint32_t(info.value3));
    EXPECT_EQ(1, info.flags[0]);
    EXPECT_EQ(0, info.flags[1]);
    EXPECT_EQ(1, info.flags[2]);
    EXPECT_EQ(41, info.byte41);
    EXPECT_EQ(44, info.data[0]);
    EXPECT_EQ(uint8_t(307), info.data[263]);
    EXPECT_EQ((uint8_t(308) << 8) | uint8_t(309), uint16_t(info.tail));

    // A short answer reads zeros past its end.
    SFiberSRInfo small;
    ParseFiberSRInfo(r.data(), 30, small);
    EXPECT_EQ(29, small.byte29);
    EXPECT_EQ(0, uint32_t(small.value1));
    EXPECT_EQ(0, uint16_t(small.tail));
}

// The two preparation patterns hold the same bytes in different orders; other kinds have none.
TEST(FiberReply, PreparationPatterns)
{
    const uint8_t* a = FiberPreparationPattern(10);
    const uint8_t* b = FiberPreparationPattern(11);
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    EXPECT_NE(0, std::memcmp(a, b, 256));
    std::vector<uint8_t> sa(a, a + 256), sb(b, b + 256);
    std::sort(sa.begin(), sa.end());
    std::sort(sb.begin(), sb.end());
    EXPECT_EQ(sa, sb);
    EXPECT_EQ(nullptr, FiberPreparationPattern(6));
}
