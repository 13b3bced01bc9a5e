// Frame time, OE times, scan-table image and the timing questions of the
// gray-segment scan calculator.
#include "chipcalc/scan/ScanCalculator.h"

#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

SGraySegTable emptyScanTable()
{
    SGraySegTable t;
    std::memset(&t, 0, sizeof t);
    return t;
}

struct Record {
    int bit;
    int units;
};

std::vector<Record> records(const SScanTable& s, int count)
{
    std::vector<Record> out;
    for (int i = 0; i < count; ++i) {
        const uint8_t* r = s.fieldRecords + 4 * i;
        out.push_back({r[0], (r[1] << 16) | (r[2] << 8) | r[3]});
    }
    return out;
}

// Protects the usable frame time at and around 60 Hz.
TEST(ScanCalculator, LineTime)
{
    CScanCalculator calc;
    EXPECT_FLOAT_EQ(calc.CalLineTime(60, 0, 1), 16477385.0f);
    EXPECT_FLOAT_EQ(calc.CalLineTime(0, 10, 1), 16666579.0f);
    EXPECT_FLOAT_EQ(calc.CalLineTime(-5, 10, 1), 16666579.0f);
    EXPECT_FLOAT_EQ(calc.CalLineTime(30, 2000, 2), -88.0f);
    // Segment 32 loses less per scan clock below 60 Hz.
    EXPECT_GT(calc.CalLineTime(50, 1000, 32), calc.CalLineTime(50, 1000, 16));
    // Above 60 Hz the reserve shrinks with the rate (integer divisions).
    EXPECT_NEAR(calc.CalLineTime(120, 0, 1), float((1e9 / 120 - 88) * 0.99 - 11264), 1.0f);
}

// Protects the simplest table: one sub-frame, one record per bit.
TEST(ScanCalculator, SegmentOneTable)
{
    CScanCalculator calc;
    SGraySegTable t = emptyScanTable();
    const float frame = calc.CalSegmentTime(1, 8, 96, 10, 2, 0, 1, 0, &t);
    EXPECT_LT(frame, 1e10f);
    SScanTable s{};
    ASSERT_TRUE(calc.CalGraySegTable(&s, &t));
    EXPECT_EQ(s.subFrameCount, 1);
    EXPECT_EQ(s.switchPairs[0], 0);
    EXPECT_EQ(s.switchPairs[1], 7);
    const std::vector<Record> r = records(s, 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(r[size_t(i)].bit, 7 - i);
        EXPECT_EQ(r[size_t(i)].units * 8, (96 << (7 - i))) << i;
    }
    // Nothing past the eighth record.
    EXPECT_EQ(s.fieldRecords[32], 0);
}

// Protects the fixed low bits of segment 4: present in the table with OE 0,
// not counted in the frame time.
TEST(ScanCalculator, SegmentFourWithThreeBits)
{
    CScanCalculator calc;
    SGraySegTable t = emptyScanTable();
    const float frame = calc.CalSegmentTime(4, 3, 16, 10, 1, 0, 1, 0, &t);
    SScanTable s{};
    ASSERT_TRUE(calc.CalGraySegTable(&s, &t));
    EXPECT_EQ(s.subFrameCount, 4);
    const uint8_t pairs[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(0, std::memcmp(s.switchPairs, pairs, 8));
    int zero = 0;
    for (const Record& r : records(s, 8))
        if (r.units == 0) {
            EXPECT_GE(r.bit, 3);
            ++zero;
        }
    EXPECT_EQ(zero, 5);
    // Three pieces of 16, 32 and 64 ns against an 80 ns shift, 1 scan line.
    const float expected = 3 * 80.0f + 3 * 6 * 8 + 3 * 48 + 4 * 72 + 4 * 32 + 2080;
    EXPECT_FLOAT_EQ(frame, expected);
}

// Protects the piece rounding: the remainder carries, so a bit's slot times
// differ by at most 8 ns and add up to the bit time.
TEST(ScanCalculator, PieceTimesCarryTheirRemainder)
{
    CScanCalculator calc;
    SGraySegTable t = emptyScanTable();
    calc.CalSegmentTime(8, 8, 5, 1, 1, 0, 1, 0x20, &t); // full-round layout
    for (int bit = 0; bit < 8; ++bit) {
        const SGraySegment& g = t.graySegment[bit];
        int lo = 1 << 30, hi = -1, sum = 0;
        for (int j = 0; j < 32; ++j)
            if (g.bHasCurGray[j]) {
                EXPECT_EQ(g.oeTime[j] % 8, 0);
                lo = std::min(lo, g.oeTime[j]);
                hi = std::max(hi, g.oeTime[j]);
                sum += g.oeTime[j];
            }
        EXPECT_LE(hi - lo, 8) << bit;
        EXPECT_LE(std::abs(sum - (5 << bit)), 4) << bit;
    }
    // Bit 4: four pieces of 20 ns become 24, 16, 24, 16.
    EXPECT_EQ(t.graySegment[4].oeTime[1], 24);
    EXPECT_EQ(t.graySegment[4].oeTime[3], 16);
}

TEST(ScanCalculator, TableRefusals)
{
    CScanCalculator calc;
    SScanTable s{};
    SGraySegTable t = emptyScanTable();
    t.segment = 16;
    for (int bit = 0; bit < 16; ++bit)
        for (int j = 0; j < 16; ++j)
            t.graySegment[bit].bHasCurGray[j] = 1; // 256 records
    EXPECT_FALSE(calc.CalGraySegTable(&s, &t));
    EXPECT_EQ(s.subFrameCount, 0);
    t.segment = 0;
    EXPECT_FALSE(calc.CalGraySegTable(&s, &t));
    t.segment = 129;
    EXPECT_FALSE(calc.CalGraySegTable(&s, &t));
    tqtest::AssertCapture capture;
    EXPECT_FALSE(calc.CalGraySegTable(&s, nullptr));
    EXPECT_EQ(capture.Count(), 1u);
    // A refused layout gives a frame no rate reaches.
    EXPECT_EQ(calc.CalSegmentTime(16, 1, 10, 10, 1, 0, 1, 0, nullptr), 1e10f);
}

// Protects the bisections' ends and the base refresh.
TEST(ScanCalculator, LargestScanLengthAndBaseRefresh)
{
    CScanCalculator calc;
    EXPECT_EQ(calc.GetMaxCardScanLenEx(10000, 8, 0, 16, 4, 100, 32), 0);
    EXPECT_EQ(calc.GetMaxCardScanLenEx(61, 1, 0, 1, 1, 0, 1), 4095);
    const int mid = calc.GetMaxCardScanLenEx(60, 8, 0, 14, 2, 40, 16);
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 4095);
    EXPECT_LT(calc.CalSegmentTime(8, 14, 4, mid, 2, 40, 16, 0, nullptr), calc.CalLineTime(60, mid, 8));
    EXPECT_GE(calc.CalSegmentTime(8, 14, 4, mid + 1, 2, 40, 16, 0, nullptr), calc.CalLineTime(60, mid + 1, 8));

    EXPECT_EQ(calc.HR_GetMaxBaseRefresh(16, 0, 0, 16, 100, 2), 39062);
    EXPECT_EQ(calc.HR_GetMaxBaseRefresh(16, 3000.7f, 0, 16, 100, 2), 20833);

    const float oe = calc.CalMinOEFromSegment(60, 8, 0, 12, 64, 2, 40, 16);
    const float frame = calc.CalSegmentTime(8, 12, oe, 64, 2, 40, 16, 0, nullptr);
    EXPECT_NEAR(frame, calc.CalLineTime(60, 64, 8), 2000.0f);
}

// Protects the calculator against settings from files and cards: zeros and
// negatives give a refusal or 0, never a division by zero or an integer
// conversion of an infinite value (run under UBSan).
TEST(ScanCalculator, BadSettingsGiveDefinedResults)
{
    CScanCalculator calc;
    tqtest::AssertCapture capture;
    EXPECT_EQ(calc.HR_GetMaxBaseRefresh(16, 0, 0, 16, 0, 2), 0);
    EXPECT_EQ(calc.HR_GetMaxBaseRefresh(0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(calc.HR_GetMaxBaseRefresh(16, -5, -1, -1, 0, -2), 0);
    struct Case {
        int segment, gray, scanLen, sclk, scan, style;
        float minOE;
    };
    const Case cases[] = {
        {0, 8, 10, 1, 1, 0, 10},   {8, 0, 10, 1, 1, 0, 10},    {8, 8, 0, 1, 1, 0x10, 10}, {8, 8, 10, 0, 1, 0x10, 10},
        {8, 8, 10, 1, 0, 0, 10},   {16, 16, 0, 0, 0, 0x10, 1e30f}, {4, 16, 10, 1, 1, 0x10, -7},
        {16, 16, 1, 1, 1, 0x12, NAN}, {8, -3, 10, 1, 1, 0, 10}, {64, 8, 10, 1, 1, 0, 10},
    };
    for (const Case& c : cases) {
        SGraySegTable t = emptyScanTable();
        const float frame = calc.CalSegmentTime(c.segment, c.gray, c.minOE, c.scanLen, c.sclk, 0, c.scan, c.style, &t);
        EXPECT_FALSE(std::isnan(frame) && c.segment == 8 && c.gray == 8);
        SScanTable s{};
        calc.CalGraySegTable(&s, &t);
    }
    for (int rate : {0, -1, 1, 59, 60, 61, 100000}) {
        calc.GetMaxCardScanLenEx(rate, 8, 0, 12, 0, 0, 0);
        calc.CalMinOEFromSegment(rate, 8, 0, 12, 0, 0, 0, 0);
        calc.CalMinOEFromSegment(rate, 0, 0, 0, 10, 1, 0, 1);
    }
    EXPECT_GT(capture.Count(), 0u); // the impossible settings were reported
}

} // namespace
