// The chip timing calculator: serial clock code, PWM chain length, GCLK
// counts, the ICN2053 8x refresh, DCLK cycles left and blank times.
#include "support/ChipParamSet.h"
#include "support/FakeChipLibFolder.h"

#include "chip/SC6618Lib.h"
#include "chip/SC6618MultiLib.h"
#include "chipcalc/ChipTimingCalculator.h"

#include <gtest/gtest.h>

#include <vector>

using tqtest::ChipParamSet;

namespace {

// Protects the fixed serial clock codes of lamp chips and the stored setting
// of every other chip.
TEST(ChipTiming, SerialClockCode)
{
    struct Case {
        int chip, ex, stored, expected;
    };
    const Case cases[] = {
        {72, 66, 8, 178}, {72, 0, 8, 157},  {231, 66, 200, 178}, {134, 0, 8, 113}, {264, 0, 8, 150},
        {267, 0, 8, 31},  {278, 0, 8, 10},  {288, 0, 8, 90},     {289, 0, 8, 90},  {142, 0, 20, 32},
        {142, 0, 40, 40}, {17, 66, 20, 20}, {180, 0, 7, 7},      {300, 0, 3, 3},
    };
    for (const Case& c : cases) {
        ChipParamSet p;
        p.Chip(c.chip, c.ex).Clock(c.stored);
        EXPECT_EQ(p->GetSerialClockFrequency(), c.expected) << c.chip << " ex " << c.ex;
    }
}

} // namespace

namespace {

// Protects the chain length of plain PWM chips and of the library chips,
// each of which asks its own library object for the shift clock.
TEST(ChipTiming, PWMMaxChipCount)
{
    ChipParamSet p;
    p.Chip(17).Scan(16).Clock(5);
    EXPECT_EQ(p->GetPWMMaxChipCount(0.0f), -1);
    EXPECT_EQ(p->GetPWMMaxChipCount(-60.0f), -1);
    EXPECT_EQ(p->GetPWMMaxChipCount(60.0f), 91); // 0.9 x 1e9 / 60 / (16 x 16 x 5 x 8 x 16)
    p.Chip(0);
    EXPECT_EQ(p->GetPWMMaxChipCount(60.0f), -1); // not a PWM chip

    tqtest::FakeChipLibFolder folder;
    folder.Install("fake_sc6618", CSC6618Lib::kLibraryPath);
    folder.Install("fake_sc6618multi", CSC6618MultiLib::kLibraryPath);
    ChipParamSet lib;
    lib.Chip(147).Scan(16).Clock(5);
    EXPECT_EQ(lib->GetPWMMaxChipCount(60.0f), -1); // no library object yet
    lib->sc6618MultiLib = new CSC6618MultiLib();
    EXPECT_EQ(lib->GetPWMMaxChipCount(60.0f), -1); // the multi library is not this chip's
    lib->sc6618Lib = new CSC6618Lib();
    folder.SetValue(CSC6618Lib::kLibraryPath, "GetShiftClock6618", 12.5);
    folder.SetValue(CSC6618MultiLib::kLibraryPath, "GetShiftClock6619", 25.0);
    // 0.9 x 1e9 / 60 / (16 x 16 x 1000 x 16 / 12.5)
    EXPECT_EQ(lib->GetPWMMaxChipCount(60.0f), 45);
    lib.Chip(96);
    EXPECT_EQ(lib->GetPWMMaxChipCount(60.0f), 91);
}

// Protects the GCLK count rows, including their grey-level and register
// selections.
TEST(ChipTiming, GclkPerScanLine)
{
    struct Case {
        int chip, ex, gray;
        std::vector<std::pair<int, int>> custom, plus;
        int expected;
    };
    const Case cases[] = {
        {18, 0, 16, {}, {}, 1025},
        {27, 0, 16, {{3, 0x40}}, {}, 513},
        {42, 0, 16, {{3, 0x40}}, {}, 513},
        {42, 0, 14, {}, {}, 513},
        {47, 0, 16, {{8, 0x04}}, {}, 257},
        {47, 0, 16, {{3, 0x40}, {8, 0x04}}, {}, 129},
        {65, 0, 16, {{3, 0x80}, {8, 0x04}}, {}, 257},
        {199, 0, 16, {}, {{1, 0x80}}, 513},
        {199, 0, 16, {}, {{1, 0x60}}, 129},
        {199, 0, 16, {}, {{1, 0xA0}}, 257},
        {200, 0, 16, {{8, 0x04}}, {}, 258},
        {200, 0, 16, {{3, 0x40}}, {}, 258},
        {218, 234, 16, {{3, 0x80}}, {{0, 0x0E}}, 130 + 28},
        {224, 0, 16, {{8, 0x44}, {3, 0x80}}, {{19, 0x25}}, 256 + 5 + 2},
        {224, 0, 16, {{3, 0x40}}, {{19, 0x03}}, 512 + 3 + 2},
        {256, 0, 16, {{3, 0x80}, {2, 0x02}}, {}, 264},
        {256, 0, 16, {{3, 0x40}}, {}, 270},
        {261, 0, 16, {{2, 0x10}, {9, 0x08}}, {}, 128},
        {261, 0, 16, {{2, 0x30}, {15, 0x04}}, {}, 64},
        {223, 0, 16, {}, {{1, 0x80}, {2, 0x20}}, 258},
        {223, 0, 16, {}, {{1, 0x30}}, 1026},
        {223, 0, 16, {}, {{1, 0x00}, {2, 0x20}}, 4098},
        {300, 0, 16, {}, {}, 0},
        {8, 0, 16, {}, {}, 0},
    };
    for (const Case& c : cases) {
        ChipParamSet p;
        p.Chip(c.chip, c.ex).Gray(c.gray);
        for (auto [i, v] : c.custom)
            p.Custom(i, v);
        for (auto [i, v] : c.plus)
            p.Plus(i, v);
        EXPECT_EQ(p->GetGclkCountPerScan(), c.expected) << "chip " << c.chip;
    }

    // Grey depths outside a chip's rows give no count.
    // The parameter set keeps the MBI5152, MBI5151 and MBI5759 at depths
    // their rows cover, so their count is never 0 through it.
    ChipParamSet mbi5759;
    mbi5759.Chip(210).Gray(14).Plus(1, 0x80);
    ASSERT_EQ(mbi5759->GetGrayLevel(), 14);
    EXPECT_EQ(mbi5759->GetGclkCountPerScan(), 128);
}

// Protects the ICN2053 8x refresh: the single-scan values and multiples of
// 60 otherwise.
TEST(ChipTiming, ICN2053EightX)
{
    ChipParamSet p;
    p.Chip(207).Scan(1).Clock(5);
    EXPECT_EQ(p->GetRefreshFreqICN2053_8X(), 3840);
    p.Chip(133);
    const int single = p->GetRefreshFreqICN2053_8X();
    EXPECT_LE(single, 30720);
    EXPECT_GT(single, 0);
    EXPECT_EQ(single % 60, 0);
    p.Scan(32);
    const int many = p->GetRefreshFreqICN2053_8X();
    EXPECT_EQ(many % 60, 0);
    EXPECT_LT(many, single);
    int rate = 0, frame = 0;
    p->GetFrameRateAndVsncTime(rate, frame);
    const int n = int((frame - 42 * 5) / ((138 * 5 + p->GetRcvtCloseTime() % 65536 + 5) * 32));
    EXPECT_EQ(many, n * rate / 60 * 60);
}

// Protects the blank-time rules: whole milliseconds for the ICN2200 family,
// never negative, -1 for chips without a rule.
TEST(ChipTiming, BlankTime)
{
    ChipParamSet p;
    p.Chip(201).Scan(16).Clock(5).Plus(6, 3).Plus(25, 0x20).Plus(11, 4);
    // k = 4 refreshes a frame; (2 x 2 + 4 x 4) x 4 x 16 x 0.00004 ms = 0.0512 ms lit
    EXPECT_EQ(p->GetBlankTime(), 16000);
    p.Plus(11, 255).Plus(6, 0x7F);
    EXPECT_EQ(p->GetBlankTime(), 0); // lit longer than the frame
    ChipParamSet d;
    d.Chip(249).Scan(8).Clock(10).Plus(6, 0).Plus(16, 1).Plus(17, 0);
    // k = 1: 8 x 0.00008 ms x 256 = 0.16384 ms lit
    EXPECT_EQ(d->GetBlankTime(), 16000);
    EXPECT_EQ(d->GetBlankTime() % 1000, 0);
    ChipParamSet icn2076;
    icn2076.Chip(214).Scan(1).Clock(125).Plus(11, 0).Plus(1, 0);
    // m = 1, T1 = 0.001 ms: 16.666668 - 0.002 ms
    EXPECT_EQ(icn2076->GetBlankTime(), 16664);
    for (int chip : {0, 17, 133, 200, 300}) {
        ChipParamSet o;
        o.Chip(chip).Scan(16).Clock(5);
        EXPECT_EQ(o->GetBlankTime(), -1) << chip;
    }
}

// Protects the DCLK cycles left in a frame: the longest colour line from
// its five-bit lead field and timing fields, the refreshes of the chip's own
// rule, none for a chip without a rule, and nothing for a zero clock code.
TEST(ChipTiming, DclkNumberLeft)
{
    ChipParamSet p;
    // ICN2200: (3 + 1) x 60 Hz, four refreshes a frame. Red line: lead field
    // 0x14 | 1 = 21, shift field 1, tail 3, Plus 11 = 2, ratio 1:
    // 42 + 8 + 1 + 2 + 6 = 59; green and blue 8 + 1 = 9; L = 2 x 59 = 118.
    p.Chip(201).Scan(16).Clock(5).Plus(6, 3).Plus(11, 2).Plus(25, 0x05).Plus(26, 0x42).Plus(31, 0x13);
    const double close = double(p->GetRcvtCloseTime() % 65536);
    const double dclk = double(5.0f / 125000.0f);
    const double used = 4 * (118 * dclk * 16 + close * 8 / 1e6 * 16);
    EXPECT_EQ(p->GetDclkNumberLeft(), int((16.666667938232422 - used) / dclk));
    EXPECT_LT(p->GetDclkNumberLeft(), 409115); // the lines take their share

    // A longer green line is the longest: lead 0x1F, Plus 37/38 = 0x07 / 0xC0.
    ChipParamSet g;
    g.Chip(201).Scan(16).Clock(5).Plus(6, 3).Plus(11, 2).Plus(37, 0x07).Plus(38, 0xC0);
    const double gClose = double(g->GetRcvtCloseTime() % 65536);
    const double gUsed = 4 * (2 * (31 * 2 + 8 + 1) * dclk * 16 + gClose * 8 / 1e6 * 16);
    EXPECT_EQ(g->GetDclkNumberLeft(), int((16.666667938232422 - gUsed) / dclk));

    // No refresh rule: no refresh counted, the whole frame is left.
    ChipParamSet none;
    none.Chip(0).Scan(16).Clock(5).Plus(25, 0x05);
    EXPECT_EQ(none->GetDclkNumberLeft(), 416666);

    // A zero clock code counts nothing instead of dividing by zero.
    ChipParamSet zero;
    zero.Chip(201).Scan(16).Clock(0).Plus(6, 3);
    EXPECT_EQ(zero->GetDclkNumberLeft(), 0);
}

// Protects the control times the refresh formulas use: the ICN2053's extra
// 100 without increased refresh, Control byte 7 only in the base time of the
// five dual-latch chips, and no decoder blank time without an HX6158.
TEST(ChipTiming, ControlTimes)
{
    ChipParamSet p;
    p.Chip(200).Scan(4).Control(7, 10).Control(8, 20).Control(9, 30);
    CChipTimingCalculator calc(p.Get());
    EXPECT_DOUBLE_EQ(calc.GetChipControlTimeBase(), 4 * 60 * 8 / 1e6);
    EXPECT_DOUBLE_EQ(calc.GetChipControlTime(), 4 * 50 * 8 / 1e6);
    EXPECT_EQ(calc.GetHX6158BlankTime(), 0.0);
    p.Chip(133);
    p->SetIsIncreaseRefresh(0);
    EXPECT_DOUBLE_EQ(calc.GetChipControlTimeBase(), 4 * 20 * 8 / 1e6);
    EXPECT_DOUBLE_EQ(calc.GetChipControlTime(), 4 * 120 * 8 / 1e6);
    p->SetIsIncreaseRefresh(1);
    EXPECT_DOUBLE_EQ(calc.GetChipControlTime(), 4 * 20 * 8 / 1e6);
}

} // namespace
