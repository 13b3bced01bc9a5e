// Double-buffer and MBI5124-type scan tables: fills from a timing table and
// the timing questions answered from it.
#include "chipcalc/scan/ScanCaliculatorEx.h"
#include "chipcalc/scan/ScanCaliculatorEx_5124.h"

#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> record(const uint8_t* image, int index)
{
    return std::vector<uint8_t>(image + 20 + 4 * index, image + 24 + 4 * index);
}

// A 16-entry double-buffer table of the test's own: the documented first
// four entries, repeated.
SDoubleBufferTable testTable()
{
    static const SDoubleBufferEntry kFirst[4] = {
        {15, 0, 14, 4096, 1, 512}, {14, 8, 15, 4096, 128, 385}, {15, 4, 13, 4096, 16, 497}, {13, 10, 15, 4096, 512, 1}};
    static SDoubleBufferEntry entries[16];
    for (int i = 0; i < 16; ++i)
        entries[i] = kFirst[i % 4];
    return SDoubleBufferTable{16, 16, entries};
}

SScanTableEx timedImage()
{
    SScanTableEx t;
    std::memset(&t, 0, sizeof t);
    t.bytes[0] = 0x80;
    t.bytes[9] = 1;
    t.bytes[12] = 3;
    return t;
}

// Protects the double-buffer fill: three records per entry, the count in
// bytes 7-8 and the placeholder OE time of a timed image.
TEST(ScanTablesEx, DoubleBufferFill)
{
    CScanCaliculatorEx calc;
    const SDoubleBufferTable table = testTable();
    SScanTableEx t = timedImage();
    calc.InitTable(&t, &table, 1.0f);
    EXPECT_EQ(t.bytes[7], 0x00);
    EXPECT_EQ(t.bytes[8], 0x10);
    EXPECT_EQ(t.bytes[13], 0);
    EXPECT_EQ(t.bytes[14], 1);
    EXPECT_EQ(record(t.bytes, 0), (std::vector<uint8_t>{15, 0x00, 0x10, 0x00}));
    EXPECT_EQ(record(t.bytes, 1), (std::vector<uint8_t>{0, 0x00, 0x02, 0x00}));
    EXPECT_EQ(record(t.bytes, 2), (std::vector<uint8_t>{0, 0x00, 0x00, 0x01}));
    EXPECT_EQ(record(t.bytes, 47), (std::vector<uint8_t>{10, 0x00, 0x02, 0x00}));
    EXPECT_EQ(record(t.bytes, 48), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(calc.GetFirstEntryTime(&t), 4096 + 512 + 1);
    EXPECT_EQ(calc.GetMaxCardScanLen(&t), 4096 + 512 + 1 + 1);

    // Every double-buffer combination is without a table: nothing written.
    SScanTableEx none = timedImage();
    calc.InitTable(&none, 16, 16, 1.0f);
    EXPECT_EQ(none.bytes[8], 0);
    EXPECT_EQ(record(none.bytes, 0), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(ScanTablesEx, DoubleBufferTiming)
{
    CScanCaliculatorEx calc;
    EXPECT_EQ(calc.GetFrameOverhead(), 500000.0f);
    EXPECT_EQ(calc.CalOEByRefresh(60, 16, 1), 489896);
    EXPECT_EQ(calc.CalOEByRefresh(0, 16, 1), 0);
    EXPECT_EQ(calc.CalOEByRefresh(1e6f, 16, 1), 0); // negative time

    const SDoubleBufferTable table = testTable();
    SScanTableEx t = timedImage();
    calc.InitTable(&t, &table, 1.0f);
    // S = 16 x 4609; (1e9/60 - 500000 - 32 x (8 S + 0)) / (32 x 16 + 1) / 8
    const double s = 16.0 * 4609;
    EXPECT_EQ(calc.CalOEFromTable(&t, 60, 32, 0), int((1e9 / 60 - 500000 - 32 * 8 * s) / 513 * 0.125));
    EXPECT_EQ(calc.CalScanTable(&t, 60, 32, 0), calc.CalOEFromTable(&t, 60, 32, 0));
    EXPECT_EQ(calc.CalOEFromTable(&t, 0, 32, 0), 0);
    SScanTableEx untimed = t;
    untimed.bytes[9] = 2;
    EXPECT_EQ(calc.CalOEFromTable(&untimed, 60, 32, 0), 0);

    // The largest base refresh: E = 0.1 x S with the unit rounded to 1.
    EXPECT_FLOAT_EQ(calc.HR_GetMaxBaseRefreshForMulti(&table, 8.0f, 2.0f, 16),
                    float((16 + 0.1 * s + 16 * 2.0) * 8 * 16 + 500000));
    // Without a table no record time exists: nothing to divide by.
    EXPECT_EQ(calc.HR_GetMaxMinOE(60, 16, 16, 2, 16, true), 0.0f);
    EXPECT_EQ(calc.HR_GetMaxMinOE(0, 16, 16, 2, 16, true), 8.0f);
    const float exact = calc.HR_GetMaxMinOE(&table, 60, 2, 16, true);
    const double g = std::trunc((1e9 / 60 - 500000) / (2 * 16 * 16 + 1));
    EXPECT_FLOAT_EQ(exact, float((2 * g - 24) / 4609));
    EXPECT_EQ(calc.HR_GetMaxMinOE(&table, 60, 2, 16, false), float(std::trunc(exact * 0.125) * 8));

    tqtest::AssertCapture capture;
    EXPECT_EQ(calc.GetFirstEntryTime(nullptr), 0);
    EXPECT_EQ(calc.CalOEFromTable(nullptr, 60, 1, 0), 0);
    EXPECT_EQ(capture.Count(), 2u);
}

// Protects the MBI5124-type fill of the one complete table, byte for byte.
TEST(ScanTablesEx, MBI5124Fill)
{
    tqtest::AssertCapture capture;
    CScanCaliculatorEx_5124 calc(16, 16);
    ASSERT_TRUE(calc.HasTable());
    SScanTableEx_5124 t;
    std::memset(&t, 0, sizeof t);
    calc.CalScanTable(&t, 2);
    const int expected[16][4] = {
        {15, 16384, 0, 0}, {11, 1024, 4, 8}, {13, 4096, 2, 2}, {9, 256, 6, 32},
        {14, 8192, 1, 1},  {10, 512, 5, 16}, {12, 2048, 3, 4}, {8, 128, 7, 64},
        {15, 16384, 0, 1}, {11, 1024, 4, 8}, {13, 4096, 2, 2}, {9, 256, 6, 32},
        {14, 8192, 1, 1},  {10, 512, 5, 16}, {12, 2048, 3, 4}, {8, 128, 7, 64},
    };
    uint8_t image[2048] = {};
    image[7] = 0;
    image[8] = 16;
    for (int e = 0; e < 16; ++e) {
        uint8_t* r = image + 20 + 12 * e;
        const int high = 2 * expected[e][1];
        const int low = 2 * expected[e][3];
        const uint8_t bytes[12] = {uint8_t(expected[e][0]), uint8_t(high >> 16), uint8_t(high >> 8), uint8_t(high),
                                   0, 0, 0, 0, uint8_t(expected[e][2]), uint8_t(low >> 16), uint8_t(low >> 8),
                                   uint8_t(low)};
        std::memcpy(r, bytes, 12);
    }
    EXPECT_EQ(0, std::memcmp(t.bytes, image, sizeof image));
    EXPECT_EQ(capture.Count(), 0u);
}

TEST(ScanTablesEx, MBI5124WithoutTableWritesNothing)
{
    for (auto combination : {std::pair<int, int>{17, 16}, std::pair<int, int>{16, 11}, std::pair<int, int>{32, 16}}) {
        tqtest::AssertCapture capture;
        CScanCaliculatorEx_5124 calc(combination.first, combination.second);
        EXPECT_FALSE(calc.HasTable());
        ASSERT_EQ(capture.Count(), 1u);
        EXPECT_EQ(capture.Reports()[0].expression, "m_pMBI5124Gray");
        EXPECT_EQ(capture.Reports()[0].line, 17);
        SScanTableEx_5124 t;
        std::memset(&t, 0, sizeof t);
        calc.CalScanTable(&t, 8);
        const SScanTableEx_5124 zero{};
        EXPECT_EQ(0, std::memcmp(&t, &zero, sizeof t));
        EXPECT_EQ(calc.LineSum(100, 8), 0.0f);
    }
}

// Protects the MBI5124-type timing: line sum with shifting overlapped, the
// scan-length search ends and the OE search.
TEST(ScanTablesEx, MBI5124Timing)
{
    CScanCaliculatorEx_5124 calc(16, 16);
    EXPECT_EQ(calc.GetFrameOverhead(), 700000.0f);
    // Unit 1, shift 100: an entry with h > shift and h - shift > l adds
    // l + shift + (h - shift); the others max(shift, h) + max(shift, l).
    float expected = 0;
    const int entries[8][2] = {{16384, 0}, {1024, 8}, {4096, 2}, {256, 32}, {8192, 1}, {512, 16}, {2048, 4}, {128, 64}};
    for (int round = 0; round < 2; ++round)
        for (int e = 0; e < 8; ++e) {
            const float h = float(entries[e][0]);
            const float l = float(entries[e][1]) + (round == 1 && e == 0 ? 1.0f : 0.0f);
            expected += (h > 100 && h - 100 > l) ? l + 100 + std::max(100.0f, h - 100) : std::max(100.0f, h) + std::max(100.0f, l);
        }
    EXPECT_FLOAT_EQ(calc.LineSum(100, 1), expected);
    EXPECT_FLOAT_EQ(calc.HR_GetMaxBaseRefreshForMulti(1, 10, 1, 5, 2), 2 * (16 * 5 + calc.LineSum(80, 1)) + 700000);

    EXPECT_EQ(calc.GetMaxCardScanLen(1, 1, 0, 1), 4095);
    EXPECT_EQ(calc.GetMaxCardScanLen(100000, 1, 0, 64), 0);
    EXPECT_EQ(calc.CalOEByRefresh(1, 1, 0, 1), 4095);
    const float oe = calc.HR_GetMaxMinOE(60, 10, 16, 64, 2);
    EXPECT_EQ(std::fmod(oe, 8.0f), 0.0f);
    EXPECT_GT(oe, 0.0f);
}

} // namespace
