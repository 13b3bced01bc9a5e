// The gamma table format: 3-byte big-endian entries, the grid positions of
// the colours, and the conversions between tables and value lists.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "chipcalc/GammaTableCalculator.h"
#include "chipcalc/GammaTableIO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Protects the grid positions: the block boundaries of each layout, the
// 10-bit quarter of 256 and the 12-bit planes.
TEST(GammaTableFormat, GridPositions)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    struct Case {
        int bits, index, colour, layout, expected;
    };
    const Case cases[] = {
        {8, 64, 2, 2, 64},      {8, 64, 2, 1, 384},     {8, 63, 3, 3, 63},       {8, 63, 3, 1, 383},
        {8, 63, 2, 3, 63},      {8, 0, 2, 1, 256},      {8, 0, 3, 1, 320},       {8, 62, 2, 3, 318},
        {8, 65, 2, 2, 385},     {8, 255, 3, 1, 767},    {8, 64, 3, 3, 576},      {8, 10, 1, 1, 10},
        {8, 10, 2, 4, 10},      {8, -5, 2, 1, 251},     {10, 255, 2, 1, 1279},   {10, 256, 2, 1, 1536},
        {10, 256, 3, 1, 2304},  {10, 1023, 3, 1, 3071}, {10, 256, 2, 2, 256},    {10, 255, 3, 3, 255},
        {12, 5, 3, 1, 8197},    {12, 5, 2, 7, 4101},    {12, 5, 1, 1, 5},        {9, 5, 2, 1, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, p->GetIndexFromSeperateGrid(c.bits, c.index, c.colour, c.layout))
            << c.bits << "/" << c.index << "/" << c.colour << "/" << c.layout;
}

// Protects the conversions against a fixed byte image: big-endian entries,
// the count by exponent and colours, the shift to and from `bits` bits, the
// low 24 bits kept on write and null pointers ignored.
TEST(GammaTableFormat, Conversions)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    std::vector<uint8_t> table = {0x12, 0x34, 0x56, 0xFF, 0xFF, 0xFE, 0x00, 0x01, 0x00,
                                  0xAB, 0xCD, 0xEF, 0x80, 0x00, 0x00, 0x00, 0x00, 0xFF};
    std::vector<int> values(7, -1);
    p->GammaConversion(table.data(), values.data(), 24, 1, false);
    EXPECT_EQ((std::vector<int>{0x123456, 0xFFFFFE, -1, -1, -1, -1, -1}), values);
    p->GammaConversion(table.data(), values.data(), 16, 1, true);
    EXPECT_EQ((std::vector<int>{0x1234, 0xFFFF, 0x0001, 0xABCD, 0x8000, 0x0000, -1}), values);
    p->GammaConversion(table.data(), values.data(), 25, 0, false); // no shift past 24
    EXPECT_EQ(0x123456, values[0]);

    std::vector<uint8_t> out(18 + 3, 0xEE);
    const std::vector<int> in = {0x1234, 0xFFFF, 1, 0xABCD, 0x8000, -1};
    p->GammaConversionEx(const_cast<int*>(in.data()), out.data(), 16, 1);
    const std::vector<uint8_t> expected = {0x12, 0x34, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00, 0xAB, 0xCD,
                                           0x00, 0x80, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(expected, out);
    // Round trip at 24 bits.
    std::vector<int> back(6);
    p->GammaConversion(out.data(), back.data(), 24, 1, true);
    p->GammaConversionEx(back.data(), table.data(), 24, 1);
    EXPECT_EQ(std::vector<uint8_t>(expected.begin(), expected.begin() + 18), table);

    p->GetOneGammaData(out.data(), 0x7A123456ul, 6);
    EXPECT_EQ(0x12, out[18]);
    EXPECT_EQ(0x34, out[19]);
    EXPECT_EQ(0x56, out[20]);
    p->ExchangeGammaData(out.data(), 0, 6);
    EXPECT_EQ((std::vector<uint8_t>{0x12, 0x34, 0x56}), std::vector<uint8_t>(out.begin(), out.begin() + 3));
    EXPECT_EQ((std::vector<uint8_t>{0x12, 0x34, 0x00}), std::vector<uint8_t>(out.begin() + 18, out.end()));

    // Null pointers, negative indexes and impossible exponents write nothing.
    const std::vector<uint8_t> before = out;
    p->GammaConversion(nullptr, values.data(), 24, 1, true);
    p->GammaConversion(out.data(), nullptr, 24, 1, true);
    p->GammaConversionEx(nullptr, out.data(), 24, 1);
    p->GammaConversionEx(back.data(), nullptr, 24, 1);
    p->GammaConversionEx(back.data(), out.data(), 24, -1);
    p->GammaConversionEx(back.data(), out.data(), 24, 40);
    p->GetOneGammaData(nullptr, 1, 0);
    p->GetOneGammaData(out.data(), 1, -1);
    p->ExchangeGammaData(nullptr, 0, 1);
    p->ExchangeGammaData(out.data(), -1, 1);
    EXPECT_EQ(before, out);
}

// Protects the entry limits every computed table obeys: 0xFFFFFF and above
// give 0xFFFFFE, and a negative or undefined result gives black, not full
// brightness.
TEST(GammaTableFormat, EntryLimits)
{
    struct Case {
        double y;
        uint32_t expected;
    };
    const Case cases[] = {
        {0.0, 0},           {0.49, 0},          {0.5, 1},           {1234.5, 1235},
        {16777213.6, 0xFFFFFE}, {16777214.0, 0xFFFFFE}, {16777215.0, 0xFFFFFE}, {1e30, 0xFFFFFE},
        {-0.4, 0},          {-1.0, 0},          {-1e30, 0},         {std::nan(""), 0},
        {HUGE_VAL, 0xFFFFFE}, {-HUGE_VAL, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, chipcalc::GammaEntryFromDouble(c.y)) << c.y;
    EXPECT_EQ(0u, chipcalc::ClampGammaEntry(-1));
    EXPECT_EQ(0xFFFFFEu, chipcalc::ClampGammaEntry(0xFFFFFF));
    EXPECT_EQ(0xFFFFFDu, chipcalc::ClampGammaEntry(0xFFFFFD));
}

// Protects the single-curve fill: red copied into both grid blocks of green
// and blue at 8 and 10 bits, into the planes at 12 bits; unknown depths and
// a null table are left alone.
TEST(GammaTableFormat, SingleCurveFill)
{
    for (int bits : {8, 10, 12}) {
        const int n = chipcalc::GammaEntriesPerColour(bits);
        std::vector<uint8_t> table(size_t(9) * n, 0xEE);
        for (int i = 0; i < n; ++i)
            chipcalc::WriteGammaEntry(table.data(), size_t(i), uint32_t(i * 4099 + 7) & 0xFFFFFFu);
        chipcalc::FillSingleCurve(table.data(), bits);
        for (int colour = 1; colour <= 3; ++colour)
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(uint32_t(i * 4099 + 7) & 0xFFFFFFu,
                          chipcalc::ReadGammaEntry(table.data(),
                                                   size_t(CGammaTableCalculator(nullptr).GetIndexFromSeperateGrid(
                                                       bits, i, colour, 1))))
                    << bits << "/" << colour << "/" << i;
    }
    std::vector<uint8_t> table(2304, 0xEE);
    const std::vector<uint8_t> before = table;
    chipcalc::FillSingleCurve(table.data(), 9);
    chipcalc::FillSingleCurve(nullptr, 8);
    EXPECT_EQ(before, table);
}

} // namespace
