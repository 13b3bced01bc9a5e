#include "tqcommon/ChipRegCode.h"

#include <gtest/gtest.h>

#include <cmath>

// Protects: the 6-bit register code and its float value are inverse over all codes.
TEST(ChipRegCode, Code6RoundTrip)
{
    EXPECT_FLOAT_EQ(RegCode6ToFloat(0), 0.2125f);
    EXPECT_FLOAT_EQ(RegCode6ToFloat(63), 1.0f);
    EXPECT_EQ(FloatToRegCode6(1.0f), 63);
    EXPECT_EQ(FloatToRegCode6(0.5f), 23);
    EXPECT_EQ(FloatToRegCode6(0.1f), 0);
    EXPECT_EQ(FloatToRegCode6(5.0f), 63);
    for (int code = 0; code < 64; ++code)
        EXPECT_EQ(FloatToRegCode6(RegCode6ToFloat(uint8_t(code))), code) << code;
}

// Protects: wrapped indexes take the smallest k >= 1 and never loop when a is 0.
TEST(ChipRegCode, WrappedIndex)
{
    EXPECT_EQ(CalcWrappedIndex8(10, 3, 2), 7);
    EXPECT_EQ(CalcWrappedIndex8(10, 20, 1), 22);
    EXPECT_EQ(CalcWrappedIndex16(10, 3, 2), 1);
    EXPECT_EQ(CalcWrappedIndex8(10, 8, 1), 10); // start 0: one a is still added
    EXPECT_EQ(CalcWrappedIndex8(0, 3, 2), -13); // no k exists: returns at once
}

// Protects: clock ratio, the register time sum and the default register block.
TEST(ChipRegCode, ClockRatioTimesAndDefaults)
{
    uint8_t regs[64] = {};
    EXPECT_FLOAT_EQ(CalcClockRatio(regs), 1.0f);
    regs[13] = 10;
    regs[9] = 5;
    regs[17] = 3;
    EXPECT_FLOAT_EQ(CalcClockRatio(regs), 0.5f);

    uint8_t t[64] = {};
    // R = 1: T1 = 2*3 + (4*10 + 1) + 2*2 + 2*1 = 53; T2 = 0+1+0+0; T3 = 2*31 + (4*255+1) + 2*15 + 2*31
    t[49] = 3; t[21] = 10; t[53] = 2; t[45] = 1;
    t[51] = 0xFF; t[23] = 255; t[55] = 0xFF; t[47] = 0xFF;
    EXPECT_EQ(SumChipRegTimes(t), 62 + 1021 + 30 + 62);
    t[51] = 0; t[23] = 0; t[55] = 0; t[47] = 0;
    EXPECT_EQ(SumChipRegTimes(t), 53);

    uint8_t block[16];
    for (auto& b : block)
        b = 0x5A;
    ResetChipRegDefaults(block);
    const uint8_t expected[16] = {0x5A, 0x5A, 0xC0, 0xFF, 0xC0, 0xFF, 0xC0, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(block[i], expected[i]) << i;
}
