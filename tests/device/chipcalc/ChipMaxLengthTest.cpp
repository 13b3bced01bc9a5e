// Largest loadable line length by chip family.
#include "support/ChipParamSet.h"
#include "support/FakeChipLibFolder.h"

#include "chip/AXS6018Lib.h"
#include "chip/SC6618MultiLib.h"
#include "chipcalc/ChipTimingCalculator.h"
#include "chipcalc/scan/ScanCalculator.h"

#include <gtest/gtest.h>

using tqtest::ChipParamSet;

namespace {

int MaxLength(ChipParamSet& p) { return CChipTimingCalculator(p.Get()).CalMaxSizeByChip(); }

// Protects the dispatch: chips without a rule, the constants, and one chip
// of each formula family with its value worked out from the formula (the
// DCLK period rounded to single precision first).
TEST(ChipMaxLength, ByChip)
{
    struct Case {
        int chip, clock, scan;
        int expected;
    };
    const Case cases[] = {
        {3, 5, 32, -1},     {304, 5, 32, -1},   {8, 5, 32, -1},     {119, 5, 32, -1},  {0, 5, 32, -1},
        {142, 5, 32, 829},  {209, 1, 1, 829},   {213, 9, 64, 829},  {283, 5, 8, 829},  {117, 5, 32, 512},
        {268, 5, 32, 400},  {274, 3, 2, 400},   {17, 5, 32, 807},   {18, 5, 32, 807},  {47, 5, 16, 1599},
        {210, 10, 8, 1509}, {26, 4, 16, 1791},  {46, 5, 32, 809},   {16, 5, 32, 813},  {30, 5, 16, 1621},
        {140, 157, 4, 68},  {299, 5, 16, 1607}, {232, 5, 16, 3009},
    };
    for (const Case& c : cases) {
        ChipParamSet p;
        p.Chip(c.chip).Clock(c.clock).Scan(c.scan);
        EXPECT_EQ(MaxLength(p), c.expected) << "chip " << c.chip;
    }
}

// The MBI5041B's register bit 1 selects 10 clocks a scan line instead of 16.
TEST(ChipMaxLength, MBI5041BShortLine)
{
    ChipParamSet p;
    p.Chip(46).Clock(5).Scan(32).Custom(3, 0x02);
    EXPECT_EQ(MaxLength(p), 1292);
}

// The FM6128 result is one less than the scan calculator's quotient.
TEST(ChipMaxLength, FM6128OneLessThanQuotient)
{
    ChipParamSet p;
    p.Chip(120).Clock(5).Scan(16);
    p->luminanceLevelDec = 100;
    p->refreshMultipleIndex = 1;
    CScanCalculator calc;
    const float t = float(calc.CalChipRefreshTime(60.0f, 2, 16, p->GetCardScanLen() / p->GetSplitSegment(), 0, 5,
                                                  800.0f, p->GetScanScaleRatio()));
    EXPECT_EQ(MaxLength(p), int(t / 40.0) - 1);
}

// Protects the library families: 0 without a library object, the library's
// value with one, -1 from a library that lacks the entry.
TEST(ChipMaxLength, LibraryFamilies)
{
    ChipParamSet ls;
    ls.Chip(96).Clock(5).Scan(16);
    EXPECT_EQ(MaxLength(ls), 0);
    ChipParamSet axs;
    axs.Chip(263).Clock(5).Scan(16);
    EXPECT_EQ(MaxLength(axs), 0);

    tqtest::FakeChipLibFolder folder;
    folder.Install("fake_sc6618multi", CSC6618MultiLib::kLibraryPath);
    folder.Install("fake_axs6018_nomaxwidth", CAXS6018Lib::kLibraryPath);
    folder.SetValue(CSC6618MultiLib::kLibraryPath, "GetMaxShiftLen", 384);
    ls->sc6618MultiLib = new CSC6618MultiLib();
    EXPECT_EQ(MaxLength(ls), 384);
    ASSERT_EQ(axs->CreateAXS6018Lib(), 1);
    EXPECT_EQ(MaxLength(axs), -1);
}

} // namespace
