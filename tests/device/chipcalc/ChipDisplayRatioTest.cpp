// Display-time ratio: the dispatch, GCLK-count rules and line-timing rules,
// and that any register block gives a share in [0, 1].
#include "support/ChipParamSet.h"

#include "chipcalc/ChipTimingCalculator.h"

#include "TQHVNDevice/ChipRegData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using tqtest::ChipParamSet;

namespace {

float Ratio(ChipParamSet& p, int refresh)
{
    CChipTimingCalculator calc(p.Get());
    return calc.CalRefreshFreqForAccurate(refresh);
}

// N GCLK cycles of divider X at F refreshes a second.
float Share(double n, double x, double f) { return float(n * x * f / 125000000.0); }

TEST(ChipDisplayRatio, Dispatch)
{
    ChipParamSet p;
    p.Chip(26).Scan(16).Clock(5).Custom(3, 0xFF).Plus(1, 0xFF);
    CChipTimingCalculator calc(p.Get());
    EXPECT_EQ(calc.CalRefreshFreqForAccurate(1920), 1.0f);
    EXPECT_EQ(calc.GetDisplayRatio(), 1.0f);
    for (int chip : {15, 310, 36, 0, 320}) {
        p.Chip(chip);
        EXPECT_EQ(calc.CalRefreshFreqForAccurate(1920), -1.0f) << chip;
        EXPECT_EQ(calc.GetDisplayRatio(), 1.0f) << chip;
    }
    // No refresh rule (-1) gives no share.
    p.Chip(17);
    EXPECT_EQ(calc.CalRefreshFreqForAccurate(-1), 0.0f);
    EXPECT_EQ(calc.GetDisplayRatio(), 0.0f);
}

TEST(ChipDisplayRatio, GclkCounts)
{
    struct Case {
        int chip, ex, custom2, f;
        double n;
    };
    // Scan 16, clock code 5 (no custom divider).
    const Case cases[] = {
        {47, 138, 0x00, 240, 1025 * 16}, {47, 138, 0x20, 240, 513 * 16}, {47, 138, 0x40, 240, 257 * 16},
        {47, 138, 0x60, 240, 129 * 16},  {47, 0, 0x60, 240, 512 * 16},   {86, 0, 0x00, 960, 67 * 16},
        {198, 0, 0x00, 960, 1027 * 16},  {222, 0, 0x20, 960, 0},         {222, 0, 0x40, 960, 257 * 16},
        {137, 0, 0x00, 60, 4096 * 16},   {226, 266, 0x00, 960, 69 * 16}, {226, 0, 0x00, 960, 133 * 16},
    };
    for (const Case& c : cases) {
        ChipParamSet p;
        p.Chip(c.chip, c.ex).Scan(16).Clock(5).Custom(2, c.custom2);
        EXPECT_FLOAT_EQ(Ratio(p, c.f), Share(c.n, 5, c.f)) << c.chip << "/" << c.ex << "/" << c.custom2;
    }
    // A share past 1 is stored as 1.
    ChipParamSet big;
    big.Chip(47, 138).Scan(16).Clock(5);
    EXPECT_EQ(Ratio(big, 1920), 1.0f);
}

TEST(ChipDisplayRatio, SingleScanFrequencies)
{
    ChipParamSet p;
    p.Chip(207).Scan(1).Clock(5);
    EXPECT_FLOAT_EQ(Ratio(p, 100), Share(74, 5, 3840));
    p.Chip(133);
    EXPECT_FLOAT_EQ(Ratio(p, 40000), Share(138, 5, 30720));
    EXPECT_FLOAT_EQ(Ratio(p, 1920), Share(138, 5, 1920));
    p.Scan(16);
    EXPECT_FLOAT_EQ(Ratio(p, 960), Share(1034 * 16, 5, 960));
}

TEST(ChipDisplayRatio, ICN2055LineForms)
{
    // The ICND2165 form reads bytes 29 to 39 with a 33-clock minimum; the
    // plain form bytes 45 to 55 without one.
    auto make = [](int ex) {
        ChipParamSet p;
        p.Chip(193, ex).Scan(16).Clock(5).Plus(21, 2).Plus(22, 2).Plus(23, 2).Plus(33, 5).Plus(49, 31);
        return p;
    };
    ChipParamSet a = make(292);
    EXPECT_FLOAT_EQ(Ratio(a, 1920), 8.0f / 33.0f);
    ChipParamSet b = make(0);
    EXPECT_FLOAT_EQ(Ratio(b, 1920), 8.0f / 71.0f);
}

TEST(ChipDisplayRatio, ICND3065RegisterSet)
{
    // The ratio is H / (r x L) from the register set: H = 4 x register 7,
    // r = register 5 / register 4 (prescaler code 1: no division), L = the
    // longest colour line 1 + 2 x (r14 + 2 x r7 + 2 x r15 + r13) / r,
    // rounded, plus 2. The default list has r4 = 2, r5 = 8, r6 = 1, r7 =
    // 0x40, r13 = 2, r14 = 6, r15 = 1 in every colour.
    struct Case {
        const char* what;
        int reg7;  // -1: the default's
        float ratio;
    };
    const Case cases[] = {
        // r = 8 / 2 = 4; L = 1 + 2 x 138 / 4 + 2 = 72; H = 256: 256 / 288.
        {"default registers", -1, 8.0f / 9.0f},
        // L = 1 + 2 x 74 / 4 + 2 = 40; H = 128: 128 / 160.
        {"register 7 = 0x20", 0x20, 0.8f},
        // H = 4 x 255 = 1020; L = 1 + 2 x 520 / 4 + 2 = 263: 1020 / 1052.
        {"register 7 = 0xFF", 0xFF, 1020.0f / 1052.0f},
    };
    for (const Case& c : cases) {
        ChipParamSet p;
        p.Chip(309).Scan(16).Clock(5);
        p->icnd3065RegData.SetDefaultRegs();
        if (c.reg7 >= 0)
            p->icnd3065RegData.SetReg7(c.reg7);
        EXPECT_NEAR(Ratio(p, 1920), c.ratio, 1e-6) << c.what;
    }
    // An empty register set gives 0 / 0: stored as no share, never NaN.
    ChipParamSet e;
    e.Chip(309).Scan(16).Clock(5);
    CChipTimingCalculator calc(e.Get());
    EXPECT_EQ(calc.CalRefreshFreqForAccurate(1920), 0.0f);
    EXPECT_EQ(calc.GetDisplayRatio(), 0.0f);
}

TEST(ChipDisplayRatio, LineTimingRules)
{
    // DP3269 with the lock bit: the line takes twice the clock code.
    ChipParamSet d;
    d.Chip(229, 305).Scan(16).Clock(5);
    d->luminanceLevelDec = 100;
    const float t = float(d->GetRcvtCloseTime() & 0xFFFF);
    EXPECT_FLOAT_EQ(Ratio(d, 1920), 40.0f / (t + 40.0f));
    d->lockRefresh = 1;
    EXPECT_FLOAT_EQ(Ratio(d, 1920), 80.0f / (t + 80.0f));
    d.Chip(229, 0);
    EXPECT_FLOAT_EQ(Ratio(d, 1920), 40.0f / (t + 40.0f));

    // MY9758: 1054 clocks a line of one section, custom divider 1; the frame
    // is 16666662 ns unless bits 2 to 5 of the lock setting shorten it.
    struct Case {
        int lock;
        long long frame;
    };
    for (const Case& c : {Case{0, 16666662}, Case{1, 16666662}, Case{0x04, 16666667 - 20000}, Case{0x3C, 16666667 - 300000}}) {
        ChipParamSet m;
        m.Chip(191).Custom(1, 1).Clock(5);
        m->lockRefresh = uint8_t(c.lock);
        const long long lit = 1024LL * 8 * (c.frame / 8 / 1054);
        EXPECT_FLOAT_EQ(Ratio(m, 1920), float(double(lit) / 16666667.0)) << c.lock;
    }

    // ICND2112: 32 x 2^k lit clocks of the line.
    ChipParamSet i;
    i.Chip(204).Custom(2, 0x40 | 0x06);
    EXPECT_FLOAT_EQ(Ratio(i, 1920), float(128.0 / (3 + 128 + 1)));
}

// Every rule over random register blocks and settings, zeros included: a
// share in [0, 1] and never NaN.
TEST(ChipDisplayRatio, AnyRegistersGiveAShare)
{
    std::mt19937 rng(11);
    int rules = 0;
    for (int chip = 16; chip <= 309; ++chip) {
        for (int round = 0; round < 12; ++round) {
            ChipParamSet p;
            const bool zero = round == 0;
            for (int n = 0; n < 16; ++n)
                p.Custom(n, zero ? 0 : int(rng() & 0xFF));
            for (int n = 0; n < 256; ++n)
                p.Plus(n, zero ? 0 : int(rng() & 0xFF));
            for (int n = 0; n < 4; ++n)
                p.CustomEx(n, zero ? 0 : int(rng() & 0xFF));
            for (int n = 0; n < 6; ++n)
                p.Global(n, zero ? 0 : int(rng() & 0xFF));
            const int exs[] = {0, 138, 292, 266, 305, 115, 230};
            p.Chip(chip, exs[rng() % 7]).Scan(zero ? 0 : int(rng() % 65)).Clock(zero ? 0 : int(rng() % 50));
            p->lockRefresh = uint8_t(rng());
            p->luminanceLevelDec = uint16_t(rng() % 500);
            p->hrStyleFlags = (rng() & 1) ? 0x10 : 0;
            const int f = round == 1 ? -1 : int(rng() % 8000);
            CChipTimingCalculator calc(p.Get());
            const float r = calc.CalRefreshFreqForAccurate(f);
            if (r == -1.0f)
                continue;
            ++rules;
            EXPECT_FALSE(std::isnan(r)) << chip;
            EXPECT_GE(r, 0.0f) << chip;
            EXPECT_LE(r, 1.0f) << chip;
            EXPECT_EQ(r, calc.GetDisplayRatio()) << chip;
        }
    }
    EXPECT_GT(rules, 12 * 80);
}

} // namespace
