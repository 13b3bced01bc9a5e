// The FM6128 scan-table timing with scan lengths, clock codes, close times
// and scales at the ends of what a parameter file holds: products and sums
// of those fields are formed wide enough, so the results follow the
// formulas instead of wrapped int arithmetic.
#include "chipcalc/scan/ScanCalculator.h"

#include <gtest/gtest.h>

namespace {

// Protects the chip-timed frame left over: the shift of (65535 + 208) x
// 65535 x 8 = 34467740040 ns (beyond int) counts in full. Worked in single
// precision as the formula runs: used = 32 x 2000 + 3450 + 34467740040 + 175
// = 34467807232 after rounding, left = 16666667 - 34467807232 - 250000.
TEST(ChipScanTableLimits, ChipTimedFrameLeftOfTheLongestShift)
{
    CScanCalculator calc;
    EXPECT_DOUBLE_EQ(calc.CalRefreshFreq(60.0f, 32, 1, 65535, 1, 65535, 0.0f, 1.0f), -34451390565.0);
    // 255 lines of 64 steps with a close time of 524280 ns:
    // 16320 x 526280 + 3450 + 34467740040 + 175 rounds to 43056886272.
    EXPECT_DOUBLE_EQ(calc.CalRefreshFreq(60.0f, 64, 255, 65535, 1, 65535, 524280.0f, 1.0f), -43040219237.0);
    // So much shift leaves no time for a bit: the unit time is 0 and every
    // bit keeps the 4-cycle floor.
    EXPECT_EQ(calc.CalUnitTime(60.0f, 32, 1, 65535, 1, 65535, 0.0f, 1.0f), 0.0);
    int times[16] = {};
    ASSERT_TRUE(calc.CalBitTimes(times, 60.0f, 32, 1, 65535, 1, 65535, 0.0f, 1.0f));
    for (int k = 0; k < 14; ++k)
        EXPECT_EQ(times[k], 4) << k;
}

// Protects the line time of the chip-timed table when the bit times reach
// the int limit: with a scale of 2^33 every bit time is held at 2147483647,
// and the four of the line sum to 8589934588, giving 1440 + 8 x 8589934588
// / 2^33 ns (a wrapped int sum would give -4, just below 1440).
TEST(ChipScanTableLimits, LineTimeOfBitTimesAtTheIntLimit)
{
    CScanCalculator calc;
    const float scale = 8589934592.0f;
    int times[16] = {};
    ASSERT_TRUE(calc.CalBitTimes(times, 60.0f, 32, 1, 0, 1, 1, 0.0f, scale));
    for (int k = 0; k < 14; ++k)
        ASSERT_EQ(times[k], 2147483647) << k;
    EXPECT_DOUBLE_EQ(calc.CalChipRefreshTime(60.0f, 32, 1, 0, 1, 1, 0.0f, scale), 1447.9999999962747);
}

// Protects the plain table's unit time against a close time beyond int: the
// lead before the bits is longer than any frame, so no time is left.
TEST(ChipScanTableLimits, CloseTimeBeyondInt)
{
    CScanCalculator calc;
    EXPECT_EQ(calc.CalUnitTime(60.0f, 32, 1, 0, 0, 1, 3.0e38f, 1.0f), 0.0);
    // In range, in single precision: (16666667 - 150000) / 32 = 516145.84375
    // ns a step, less the lead max(440, 1000) + (1 + 6 + 170) x 8 = 2416,
    // over the 706 weight units of the 32-step table (largest of the first
    // eleven, 304, plus 59 + 114 + 229) = 727.66266, times 0.125.
    EXPECT_DOUBLE_EQ(calc.CalUnitTime(60.0f, 32, 1, 0, 0, 1, 1000.0f, 1.0f), 90.95783233642578);
}

} // namespace
