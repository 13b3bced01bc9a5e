// Choice of the gamma calculation for the driver IC: which chips have a chip
// gamma table, how the stored method settles, and where the exponent
// adjustment is offered.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "support/ChipParamSet.h"

#include <gtest/gtest.h>

namespace {

using tqtest::ChipParamSet;

struct SChipCase {
    int type;
    int ex;
    int scan;
    bool expected;
};

// Every family with a chip gamma table answers true; the common-curve chips
// answer false.
TEST(RcvParamGammaMethod, ChipGammaTableFamilies)
{
    const SChipCase cases[] = {
        {144, 0, 16, true},  // SC6660
        {133, 0, 16, true},  // ICN2053
        {193, 0, 16, true},  // ICN2055
        {201, 0, 16, true},  // ICN2200
        {206, 0, 16, true},  // CNS7153
        {71, 0, 16, true},   // HX8864
        {0, 0, 16, false},   // conventional
        {202, 0, 16, false}, // a PWM chip of the common curve
    };
    for (const SChipCase& c : cases) {
        ChipParamSet p;
        p.Chip(c.type, c.ex).Scan(c.scan);
        EXPECT_EQ(p->GetIsHasChipGammaTable(), c.expected) << c.type;
    }
}

// The stored method only ever moves towards a method the chip supports; an
// operator's choice of the common curve stays.
TEST(RcvParamGammaMethod, ResetSettlesTheMethod)
{
    struct SCase {
        int type;
        uint8_t before;
        uint8_t after;
    };
    const SCase cases[] = {
        {133, 0, 1}, {133, 1, 1}, {133, 2, 2}, // ICN2053: chip table
        {0, 0, 2},   {0, 1, 2},   {0, 2, 2},   // no chip table
        {202, 1, 2},
    };
    for (const SCase& c : cases) {
        ChipParamSet p;
        p.Chip(c.type);
        p->gammaCalcMethod = c.before;
        p->ResetGammaCalcMethod();
        EXPECT_EQ(p->gammaCalcMethod, c.after) << c.type << " from " << int(c.before);
    }
}

// The exponent adjustment: ICN2055/ICN2200 except FM6565 modules and the two
// extended types; ICN2053 only above 7 scans and not for its CNS7153,
// ICND2163, FM6356 and FM6363 relatives.
TEST(RcvParamGammaMethod, ExponentAdjustment)
{
    const SChipCase cases[] = {
        {193, 0, 4, true},    {201, 0, 4, true},   {193, 248, 4, false}, // FM6565 module
        {193, 292, 4, false}, {201, 294, 4, false},                      // ICND2165, ICN2055S
        {133, 0, 8, true},    {133, 0, 7, false},  {206, 0, 32, false},  // CNS7153
        {207, 0, 32, false},  {133, 247, 32, false},                     // ICND2163, FM6356 module
        {133, 250, 32, false}, {144, 0, 32, false}, {0, 0, 32, false},
    };
    for (const SChipCase& c : cases) {
        ChipParamSet p;
        p.Chip(c.type, c.ex).Scan(c.scan);
        EXPECT_EQ(p->GetisSupportGammaTableExponentAdjust(), c.expected)
            << c.type << "/" << c.ex << " scan " << c.scan;
    }
}

} // namespace
