// Scan tables of chips with their own PWM engine: the FM6128 table and
// timing, and the bit orders of the DP3263, D8027/GW6808, AXS6018 and
// ICND2263.
#include "chipcalc/scan/ScanCalculator.h"

#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<SScanTable> Cleared()
{
    auto t = std::make_unique<SScanTable>();
    std::memset(t.get(), 0, sizeof(SScanTable));
    return t;
}

const uint8_t* Bytes(const SScanTable& t)
{
    return reinterpret_cast<const uint8_t*>(&t);
}

int Bit(const SScanTable& t, int record)
{
    return t.fieldRecords[4 * record];
}

int Time(const SScanTable& t, int record)
{
    const uint8_t* r = t.fieldRecords + 4 * record;
    return (r[1] << 16) | (r[2] << 8) | r[3];
}

std::vector<int> Bits(const SScanTable& t, int from, int count)
{
    std::vector<int> out;
    for (int i = from; i < from + count; ++i)
        out.push_back(Bit(t, i));
    return out;
}

std::pair<int, int> Pair(const SScanTable& t, int subFrame)
{
    return {Bytes(t)[960 + 2 * subFrame], Bytes(t)[961 + 2 * subFrame]};
}

bool AllZero(const SScanTable& t)
{
    const uint8_t* b = Bytes(t);
    return std::all_of(b, b + sizeof(SScanTable), [](uint8_t v) { return v == 0; });
}

} // namespace

// The FM6128 weights: step pairs and the weight sum of the three tables.
TEST(ChipScanTables, Fm6128Weights)
{
    int first = -1, second = -1;
    EXPECT_TRUE(CScanCalculator::GetStepPair(48, 5, first, second));
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(CScanCalculator::GetStepPair(64, 7, first, second));
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, 2);
    EXPECT_FALSE(CScanCalculator::GetStepPair(48, 6, first, second));
    EXPECT_FALSE(CScanCalculator::GetStepPair(40, 0, first, second));
    EXPECT_FALSE(CScanCalculator::GetStepPair(32, -1, first, second));
    EXPECT_EQ(CScanCalculator::SumWeights(32), 17675);
    EXPECT_EQ(CScanCalculator::SumWeights(48), 31248);
    EXPECT_EQ(CScanCalculator::SumWeights(40), 0);
    EXPECT_EQ(CScanCalculator::SumWeights(4), 0);
}

// FM6128 with 48 steps: the unit, the 14 bit times and the table image.
TEST(ChipScanTables, Fm6128Table)
{
    CScanCalculator calc;
    EXPECT_NEAR(calc.CalUnitTime(60, 48, 16, 256, 0, 10, 320, 1.0f), 3.3116, 1e-4);
    int times[16] = {};
    ASSERT_TRUE(calc.CalBitTimes(times, 60, 48, 16, 256, 0, 10, 320, 1.0f));
    const int want[14] = {33, 66, 89, 149, 136, 252, 474, 888, 603, 596, 778, 219, 450, 891};
    for (int k = 0; k < 14; ++k)
        EXPECT_EQ(times[k], want[k]) << k;

    auto t = Cleared();
    ASSERT_TRUE(calc.CalScanTable(t.get(), 60, 48, 16, 256, 0, 10, 320, 0.0f));
    const int group0[8][2] = {{13, 891}, {11, 219}, {12, 450}, {10, 778}, {9, 596}, {8, 603}, {7, 888}, {4, 136}};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(Bit(*t, k), group0[k][0]) << k;
        EXPECT_EQ(Time(*t, k), group0[k][1]) << k;
    }
    // Group 5 ends with the pair (5, 0).
    EXPECT_EQ(Bit(*t, 46), 5);
    EXPECT_EQ(Bit(*t, 47), 0);
    EXPECT_EQ(Time(*t, 47), 33);
    EXPECT_EQ(Time(*t, 48), 0);
    EXPECT_EQ(Bit(*t, 48), 0);
    EXPECT_EQ(Pair(*t, 0), std::make_pair(0, 47));
    EXPECT_EQ(Pair(*t, 1), std::make_pair(0, 0));
    EXPECT_EQ(t->subFrameCount, 1);
    EXPECT_EQ(t->tableKind, 8);
    const uint8_t* b = Bytes(*t);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(b[1088 + 4 * i], i);
        const int time = (b[1089 + 4 * i] << 16) | (b[1090 + 4 * i] << 8) | b[1091 + 4 * i];
        EXPECT_EQ(time, i < 14 ? want[i] : 0) << i;
    }
    const uint8_t tail[4] = {0x0F, 0x00, 0x02, 0x06};
    EXPECT_EQ(std::memcmp(b + 1152, tail, 4), 0);
    EXPECT_EQ(b[1156], 0);
    EXPECT_EQ(b[1087], 0);
}

// Bit times never fall below 4, a frame shorter than its lead gives unit 0,
// and step counts without weights are refused or give 0.
TEST(ChipScanTables, Fm6128Limits)
{
    CScanCalculator calc;
    EXPECT_EQ(calc.CalUnitTime(60, 64, 64, 256, 0, 1000, 320, 1.0f), 0.0);
    int times[16];
    ASSERT_TRUE(calc.CalBitTimes(times, 60, 64, 64, 256, 0, 1000, 320, 1.0f));
    for (int k = 0; k < 14; ++k)
        EXPECT_EQ(times[k], 4) << k;

    const struct {
        float rate;
        int steps, scan, chipTimed;
        const char* what;
    } bad[] = {{60, 40, 16, 0, "steps without weights"}, {60, 40, 16, 1, "steps without weights, chip timed"},
               {0, 48, 16, 0, "rate 0"}, {-5, 48, 16, 1, "negative rate"}, {60, 48, 0, 0, "scan 0"},
               {60, 0, 16, 0, "no steps"}, {60, 0, 16, 1, "no steps, chip timed"}};
    for (const auto& c : bad) {
        EXPECT_EQ(calc.CalUnitTime(c.rate, c.steps, c.scan, 256, c.chipTimed, 10, 320, 1.0f), 0.0) << c.what;
        if (!c.chipTimed || c.rate <= 0) {
            EXPECT_EQ(calc.CalRefreshFreq(c.rate, c.steps, c.scan, 256, c.chipTimed, 10, 320, 1.0f), 0.0) << c.what;
        }
        EXPECT_TRUE(std::isfinite(calc.CalChipRefreshTime(c.rate, c.steps, c.scan, 256, c.chipTimed, 10, 320, 1.0f)))
            << c.what;
        auto t = Cleared();
        const bool built = calc.CalScanTable(t.get(), c.rate, c.steps, c.scan, 256, c.chipTimed, 10, 320, 1.0f);
        if (c.steps != 48) {
            EXPECT_FALSE(built) << c.what;
            EXPECT_TRUE(AllZero(*t)) << c.what;
        }
    }
    tqtest::AssertCapture capture;
    EXPECT_FALSE(calc.CalScanTable(nullptr, 60, 48, 16, 256, 0, 10, 320, 1.0f));
    EXPECT_EQ(capture.Count(), 1u);
}

// FM6128 timing: the time left in a frame when the chip times itself, the
// display time otherwise, and the chip's refresh time both ways.
TEST(ChipScanTables, Fm6128Timing)
{
    CScanCalculator calc;
    // 1e9f / 60 is 16666666 in single precision; the bracket is
    // 768 x 2320 + 3450 + 464 x 80 + 175 = 1822505.
    EXPECT_NEAR(calc.CalRefreshFreq(60, 48, 16, 256, 1, 10, 320, 1.0f), 16666666.0 - 1822505.0 - 250000.0, 1.0);
    const double unit = calc.CalUnitTime(60, 48, 16, 256, 0, 10, 320, 1.0f);
    EXPECT_NEAR(calc.CalRefreshFreq(60, 48, 16, 256, 0, 10, 320, 1.0f), unit * 16 * 31248 * 8, 1e-6);
    // (16666666 - 150000) / 768 - 248.
    EXPECT_NEAR(calc.CalChipRefreshTime(60, 48, 16, 256, 0, 10, 320, 1.0f), 16516666.0 / 768.0 - 248.0, 0.01);
    // Chip-timed unit 3.6488: t11 241, t12 496, t13 982, shortest t0 36.
    EXPECT_NEAR(calc.CalUnitTime(60, 48, 16, 256, 1, 10, 320, 1.0f), 3.6488, 1e-4);
    EXPECT_NEAR(calc.CalChipRefreshTime(60, 48, 16, 256, 1, 10, 320, 1.0f), (241 + 496 + 982 + 36) * 8 + 1440, 1e-9);
    // Scale 2 doubles the unit (times 482, 992, 1963, 73) and halves the sum.
    EXPECT_NEAR(calc.CalChipRefreshTime(60, 48, 16, 256, 1, 10, 320, 2.0f), (482 + 992 + 1963 + 73) * 8 / 2.0 + 1440,
                1e-9);
}

// DP3263: bits 8-15 in one sub-frame, then one bit per sub-frame along the
// binary ruler, then the low bits between the ruler's last three values.
TEST(ChipScanTables, Dp3263Tables)
{
    CScanCalculator calc;
    auto t = Cleared();
    ASSERT_TRUE(calc.SelectGrayTable(t.get(), 32, 1));
    EXPECT_EQ(t->subFrameCount, 19);
    const std::vector<int> want32 = {8, 9, 10, 11, 12, 13, 14, 15, 7, 6, 7, 5, 7, 6, 7, 4, 7, 6, 7, 5, 3, 7, 4, 6, 5, 7};
    EXPECT_EQ(Bits(*t, 0, 26), want32);
    EXPECT_EQ(Bit(*t, 26), 0);
    for (int r = 0; r < 26; ++r)
        EXPECT_EQ(Time(*t, r), 0);
    EXPECT_EQ(Pair(*t, 0), std::make_pair(0, 7));
    for (int s = 1; s < 19; ++s)
        EXPECT_EQ(Pair(*t, s), std::make_pair(7 + s, 7 + s)) << s;
    EXPECT_EQ(Pair(*t, 19), std::make_pair(0, 0));

    t = Cleared();
    ASSERT_TRUE(calc.SelectGrayTable(t.get(), 50, 2));
    EXPECT_EQ(t->subFrameCount, 29);
    EXPECT_EQ(Bits(*t, 8, 4), (std::vector<int>{5, 7, 6, 7}));
    EXPECT_EQ(Bits(*t, 30, 6), (std::vector<int>{1, 6, 2, 7, 3, 5}));
    EXPECT_EQ(Pair(*t, 28), std::make_pair(35, 35));

    // 35 sub-frames: the pairs run on into the second page.
    t = Cleared();
    ASSERT_TRUE(calc.SelectGrayTable(t.get(), 64, 3));
    EXPECT_EQ(t->subFrameCount, 35);
    EXPECT_EQ(Bits(*t, 36, 6), (std::vector<int>{0, 7, 1, 6, 2, 7}));
    EXPECT_EQ(Bytes(*t)[960 + 2 * 34], 41);
    EXPECT_EQ(Bytes(*t)[961 + 2 * 34], 41);

    // A low-gray setting outside 1..3 is reported; another selector refused.
    tqtest::AssertCapture capture;
    t = Cleared();
    EXPECT_TRUE(calc.SelectGrayTable(t.get(), 32, 0));
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Reports()[0].expression, "lowGrayLevel>=1 && lowGrayLevel<=3");
    EXPECT_TRUE(calc.SelectGrayTable(t.get(), 64, 4));
    EXPECT_EQ(capture.Reports()[1].expression, "lowGrayLevel >= 1 && lowGrayLevel <= 3");
    t = Cleared();
    EXPECT_FALSE(calc.SelectGrayTable(t.get(), 48, 1));
    EXPECT_TRUE(AllZero(*t));
    EXPECT_FALSE(calc.SelectGrayTable(nullptr, 32, 1));
    EXPECT_EQ(capture.Reports().back().expression, "pScanTable");
}

// D8027/GW6808, AXS6018 and ICND2263 bit orders.
TEST(ChipScanTables, BitOrderTables)
{
    CScanCalculator calc;
    auto t = Cleared();
    ASSERT_TRUE(calc.FillScanTableItems(t.get(), true, 12));
    EXPECT_EQ(t->subFrameCount, 1);
    EXPECT_EQ(Pair(*t, 0), std::make_pair(0, 15));
    EXPECT_EQ(Bits(*t, 0, 3), (std::vector<int>{15, 14, 13}));
    EXPECT_EQ(Bit(*t, 15), 0);

    t = Cleared();
    ASSERT_TRUE(calc.FillScanTableItems(t.get(), false, 12));
    EXPECT_EQ(t->subFrameCount, 2);
    EXPECT_EQ(Pair(*t, 0), std::make_pair(0, 7));
    EXPECT_EQ(Pair(*t, 1), std::make_pair(8, 11));
    EXPECT_EQ(Bits(*t, 0, 12), (std::vector<int>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    t = Cleared();
    EXPECT_FALSE(calc.FillScanTableItems(t.get(), false, 0));
    EXPECT_TRUE(AllZero(*t));

    // AXS6018: one group reads the first list; two groups the second list
    // from record perGroup on, by record number.
    int first[16], rest[16];
    for (int i = 0; i < 16; ++i) {
        first[i] = 13 - i;
        rest[i] = 100 + i;
    }
    t = Cleared();
    ASSERT_TRUE(calc.FillScanTableValues(t.get(), 1, 14, first, rest));
    EXPECT_EQ(t->subFrameCount, 1);
    EXPECT_EQ(Pair(*t, 0), std::make_pair(0, 13));
    EXPECT_EQ(Bit(*t, 0), 13);
    EXPECT_EQ(Bit(*t, 13), 0);
    t = Cleared();
    ASSERT_TRUE(calc.FillScanTableValues(t.get(), 2, 8, first, rest));
    EXPECT_EQ(t->subFrameCount, 2);
    EXPECT_EQ(Pair(*t, 0), std::make_pair(0, 7));
    EXPECT_EQ(Pair(*t, 1), std::make_pair(8, 15));
    EXPECT_EQ(Bits(*t, 6, 4), (std::vector<int>{7, 6, 108, 109}));
    // Records past the lists' 16 entries are left out.
    t = Cleared();
    ASSERT_TRUE(calc.FillScanTableValues(t.get(), 2, 10, first, rest));
    EXPECT_EQ(Bit(*t, 15), 115);
    EXPECT_EQ(Bit(*t, 16), 0);
    EXPECT_EQ(Bit(*t, 19), 0);
    EXPECT_EQ(Pair(*t, 1), std::make_pair(10, 19));
    t = Cleared();
    ASSERT_TRUE(calc.FillScanTableValues(t.get(), 3, 4, first, rest));
    EXPECT_EQ(t->subFrameCount, 3);
    EXPECT_EQ(Pair(*t, 0), std::make_pair(0, 0));
    EXPECT_FALSE(calc.FillScanTableValues(t.get(), -1, 4, first, rest));

    t = Cleared();
    ASSERT_TRUE(calc.FinishScanTable(t.get()));
    EXPECT_EQ(t->subFrameCount, 1);
    EXPECT_EQ(Bits(*t, 0, 14), (std::vector<int>{13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(Pair(*t, 0), std::make_pair(0, 0));

    tqtest::AssertCapture capture;
    EXPECT_FALSE(calc.FillScanTableItems(nullptr, true, 12));
    EXPECT_FALSE(calc.FillScanTableValues(nullptr, 1, 4, first, rest));
    EXPECT_FALSE(calc.FinishScanTable(nullptr));
    EXPECT_EQ(capture.Count(), 3u);
}
