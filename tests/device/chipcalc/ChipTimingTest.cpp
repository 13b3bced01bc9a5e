// The chip timing calculator: serial clock code, PWM chain length, GCLK
// counts, the ICN2053 8x refresh, DCLK cycles left and blank times.
#include "support/ChipParamSet.h"

#include "chipcalc/ChipTimingCalculator.h"

#include <gtest/gtest.h>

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
