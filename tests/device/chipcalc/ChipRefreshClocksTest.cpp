// Refresh rules that count the frame in clock cycles, and the register
// values they write back for the next parameter send. The default frame
// is 60 Hz with 2072000 usable cycles.
#include "support/ChipParamSet.h"

#include "chipcalc/ChipTimingCalculator.h"

#include "TQHVNDevice/ChipRegData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using tqtest::ChipParamSet;

namespace {

constexpr long long kFrame = 2072000;

int RefreshOf(ChipParamSet& p)
{
    CChipTimingCalculator calc(p.Get());
    return calc.CalRefreshFreqByChip();
}

TEST(ChipRefreshClocks, DefaultWithoutGclkCount)
{
    // The default rule run for a chip without a GCLK count (the MBI5050).
    ChipParamSet p;
    p.Chip(17).Scan(16).Clock(5);
    p.Control(7, 10).Control(8, 20).Control(9, 30);
    CChipTimingCalculator calc(p.Get());
    const long long t = p->GetRcvtCloseTime() & 0xFFFF;
    ASSERT_EQ(calc.GetGclkNumPerScan(), 0);
    const auto image = p.RegisterImage();
    calc.CalRefreshDefault();
    EXPECT_EQ(calc.GetRefreshFreq(), (kFrame - 42 * 5) / ((60 + t + 5) * 16) * 60);
    EXPECT_EQ(p.RegisterImage(), image);
    // With a GCLK count the cycles of the count come in.
    p.Chip(18);
    const long long g = calc.GetGclkNumPerScan();
    ASSERT_GT(g, 0);
    EXPECT_EQ(calc.CalRefreshFreqByChip(), (kFrame - 42 * 5) / ((60 + g * 5 + t + 5) * 16) * 60);
}

TEST(ChipRefreshClocks, ICN2053SingleScan)
{
    ChipParamSet p;
    p.Chip(133).Scan(1).Clock(1);
    EXPECT_EQ(RefreshOf(p), 30720);
    p.Chip(207);
    EXPECT_EQ(RefreshOf(p), 3840);
    p.Chip(133).Scan(16).Clock(5);
    const long long t = p->GetRcvtCloseTime() & 0xFFFF;
    EXPECT_EQ(RefreshOf(p), (kFrame - 42 * 5) / ((1034 * 5 + t + 5) * 16) * 60);
    p.Custom(3, 0x30);
    EXPECT_EQ(RefreshOf(p), (kFrame - 42 * 5) / ((138 * 5 + t + 5) * 16) * 60);
}

TEST(ChipRefreshClocks, DP5525)
{
    // Widest colour: ((0 + 0 + 2 x 126 + 4) x 2) = 512 clocks; a line lasts
    // 517 cycles, 40 lines 20680: 100 refreshes fit.
    auto make = [](int ex) {
        ChipParamSet p;
        p.Chip(229, ex).Scan(40).Clock(1).Plus(9, 0x7E).Plus(5, 0x80).Plus(6, 0x80).Plus(7, 0x80);
        p->luminanceLevelDec = 0;
        return p;
    };
    {
        ChipParamSet p = make(0);
        ASSERT_EQ(p->GetRcvtCloseTime() & 0xFFFF, 0u);
        EXPECT_EQ(RefreshOf(p), 64 * 60);
        for (int n : {5, 6, 7})
            EXPECT_EQ(p.PlusByte(n), 0x80 | 63) << n;
    }
    {
        ChipParamSet p = make(115);
        p.Plus(41, 0xC0);
        const auto image = p.RegisterImage();
        EXPECT_EQ(RefreshOf(p), kFrame / 20680 * 60);
        EXPECT_EQ(p.RegisterImage(), image);
    }
    {
        ChipParamSet p = make(0);
        p.Plus(41, 0xC0);
        const auto image = p.RegisterImage();
        EXPECT_EQ(RefreshOf(p), 0);
        EXPECT_EQ(p.RegisterImage(), image);
    }
    {
        // Fewer than 64 refreshes: the count less one.
        ChipParamSet p = make(0);
        p.Scan(80);
        EXPECT_EQ(RefreshOf(p), (kFrame - 42) / (517 * 80) * 60);
        for (int n : {5, 6, 7})
            EXPECT_EQ(p.PlusByte(n), 0x80 | int((kFrame - 42) / (517 * 80) - 1)) << n;
    }
    {
        // Not one refresh fits: nothing is written.
        ChipParamSet p = make(0);
        p.Scan(255).Clock(255).Plus(9, 0x7F);
        const auto image = p.RegisterImage();
        EXPECT_EQ(RefreshOf(p), 0);
        EXPECT_EQ(p.RegisterImage(), image);
        p.Scan(0);
        EXPECT_EQ(RefreshOf(p), 0);
        EXPECT_EQ(p.RegisterImage(), image);
    }
    {
        // The DP3269 with the lock bit doubles the clock code.
        ChipParamSet p = make(305);
        p->lockRefresh = 1;
        EXPECT_EQ(RefreshOf(p), (kFrame - 84) / ((512 * 2 + 5) * 40) * 60);
    }
}

TEST(ChipRefreshClocks, SM16609FallbackWritesOnlyItsCount)
{
    ChipParamSet p;
    p.Chip(282).Scan(16).Clock(5).Plus(5, 0x85).Plus(6, 0x86).Plus(7, 0x80);
    CChipTimingCalculator calc(p.Get());
    const int r = calc.CalRefreshFreqByChip();
    EXPECT_GT(r, 0);
    EXPECT_EQ(p.PlusByte(5), 0x85);
    EXPECT_EQ(p.PlusByte(6), 0x86);
    EXPECT_EQ(p.PlusByte(7), 0x80 | (std::min(r / 60, 128) - 1));
    // The SM16509 writes its count into all three.
    ChipParamSet q;
    q.Chip(272).Scan(16).Clock(5).Plus(5, 0x80).Plus(6, 0x80).Plus(7, 0x80);
    const int r2 = RefreshOf(q);
    for (int n : {5, 6, 7})
        EXPECT_EQ(q.PlusByte(n), 0x80 | (std::min(std::max(r2 / 60, 1), 128) - 1)) << n;
    // With its direct bit set the SM16609 computes from the line alone and
    // writes nothing.
    ChipParamSet d;
    d.Chip(282).Scan(16).Clock(5).Plus(71, 0x08);
    const auto image = d.RegisterImage();
    EXPECT_GT(RefreshOf(d), 0);
    EXPECT_EQ(d.RegisterImage(), image);
}

TEST(ChipRefreshClocks, HXRangeCode)
{
    struct Case {
        long long m;
        int code;
    };
    const Case cases[] = {{0, 3}, {8192, 3}, {8193, 2}, {16384, 2}, {16385, 1}, {32768, 1}, {32769, 0}, {-5, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(chipcalc::GclkRangeCode(c.m), c.code) << c.m;

    for (int chip : {71, 293}) {
        for (int pre : {0, 3}) {
            ChipParamSet p;
            p.Chip(chip).Scan(4).Clock(2);
            p.Plus(5, pre).Plus(17, pre << 2).Plus(1, 0x15).Plus(2, 0x2A).Plus(3, 0x3F).Plus(6, 0x01).Plus(7, 0x3E);
            const int r = RefreshOf(p);
            ASSERT_GT(r, 0);
            const long long m = (r / 60) * (1024 >> pre);
            const int code = chipcalc::GclkRangeCode(m);
            const int first = chip == 71 ? 5 : 1;
            for (int b = first; b < first + 3; ++b)
                EXPECT_EQ(p.PlusByte(b) >> 6, code) << chip << " byte " << b;
            // The fields below bit 6 are kept.
            EXPECT_EQ(p.PlusByte(chip == 71 ? 5 : 1) & 0x3F, chip == 71 ? pre : 0x15);
        }
    }
}

TEST(ChipRefreshClocks, D8027)
{
    // High-refresh form: eight sub-fields a field (selector 7) of 1044 cycles.
    ChipParamSet p;
    p.Chip(117).Clock(1).Plus(0, 0x02).Plus(6, 0x02).Plus(12, 0x02).Plus(14, 0x02);
    p->hrStyleFlags = 0x10;
    const double len = p->GetCardScanLen();
    const long long b = (long long)((16566667.0 - (len * 3500 + 105000)) / 8.0 / 1044);
    ASSERT_GT(b, 255);
    const int r = RefreshOf(p);
    EXPECT_EQ(r, b * 60);
    EXPECT_EQ(r % 60, 0);
    EXPECT_EQ(p.PlusByte(24), int(b >> 8));
    EXPECT_EQ(p.PlusByte(25), int(b & 0xFF));

    // Field form: the field count and fields times sub-fields, big-endian.
    ChipParamSet f;
    f.Chip(117).Clock(1).Plus(26, 3);
    CChipTimingCalculator calc(f.Get());
    const int e = calc.CalD8027FieldCount();
    ASSERT_GT(e, 0);
    EXPECT_EQ(calc.CalRefreshFreqByChip(), e * 7 * 120);
    EXPECT_EQ(f.PlusByte(24) << 8 | f.PlusByte(25), e);
    EXPECT_EQ(f.PlusByte(27) << 8 | f.PlusByte(28), e * 7);
    f.Plus(14, 0x02);
    EXPECT_EQ(calc.CalRefreshFreqByChip(), e * 7 * 60);
}

TEST(ChipRefreshClocks, ICN2076)
{
    ChipParamSet p;
    p.Chip(214).Scan(1).Clock(1).Plus(1, 0x1F);
    EXPECT_EQ(RefreshOf(p), 1920);
    // The blank register of a budget far beyond the lines saturates at 255.
    EXPECT_EQ(p.PlusByte(11), 255);
    EXPECT_EQ(p.PlusByte(8), 255);
    for (int g = 0; g <= 60; g += 6) {
        int x = 0;
        for (int i = 0; i < 6; ++i)
            x ^= (p.PlusByte(g + i) & 0x0F) ^ (p.PlusByte(g + i) >> 4);
        EXPECT_EQ(x, 0) << "group " << g;
    }
    // A budget too short for the lines blanks nothing.
    ChipParamSet s;
    s.Chip(214).Scan(255).Clock(255).Plus(1, 0x7F).Plus(11, 0x33);
    EXPECT_EQ(RefreshOf(s), 128 * 60);
    EXPECT_EQ(s.PlusByte(11), 0);
    // Without a clock code the refresh still comes from the register, and
    // nothing is written.
    ChipParamSet z;
    z.Chip(214).Scan(1).Clock(0).Plus(1, 0x1F).Plus(11, 0x33);
    const auto image = z.RegisterImage();
    EXPECT_EQ(RefreshOf(z), 1920);
    EXPECT_EQ(z.RegisterImage(), image);
}

TEST(ChipRefreshClocks, ICND216xCountsAndBlackField)
{
    const float tf = float(1.0 / 60 * 1e9 * 0.125);
    struct Case {
        int chip, lineClocks;
    };
    // Zeroed registers: the ICND2168's colour width is 2, raised to 19, the
    // ICND2169's 3, raised to 33; one more for the line.
    for (const Case& c : {Case{298, 20}, Case{300, 34}}) {
        ChipParamSet p;
        p.Chip(c.chip).Scan(16).Clock(5).Custom(7, 0x80).Custom(8, 0x80).Custom(9, 0x80);
        const long long t = p->GetRcvtCloseTime() & 0xFFFF;
        const long long den = (t + 5 * c.lineClocks + 5) * 16;
        const long long u = (kFrame - 81 * 5) / den;
        ASSERT_GT(u, 128);
        EXPECT_EQ(RefreshOf(p), u * 60) << c.chip;
        for (int n : {7, 8, 9})
            EXPECT_EQ(p.CustomByte(n), 0x80 | 127) << c.chip;
        EXPECT_FLOAT_EQ(p->GetBlackFieldPercent(), float((double(tf) - double(den) * 128) / double(tf)));

        // Fewer refreshes than 128: the count itself.
        p.Scan(255);
        const long long den2 = (t + 5 * c.lineClocks + 5) * 255;
        const long long u2 = (kFrame - 81 * 5) / den2;
        ASSERT_LT(u2, 128);
        EXPECT_EQ(RefreshOf(p), u2 * 60);
        EXPECT_EQ(p.CustomByte(7), 0x80 | int(u2 - 1));
        EXPECT_FLOAT_EQ(p->GetBlackFieldPercent(), float((double(tf) - double(den2) * u2) / double(tf)));
    }
}

TEST(ChipRefreshClocks, ICND3065)
{
    // The ICND3065 keeps its count in its own register set.
    ChipParamSet p;
    p.Chip(309).Scan(16).Clock(5);
    p->icnd3065RegData.SetDefaultRegs();
    const long long w = p->GetICND3065RegData().GetLineDclkCount();
    const long long t = p->GetRcvtCloseTime() & 0xFFFF;
    const long long den = (w * 5 + t + 5) * 16;
    const long long n = (kFrame - 42 * 5) / den;
    const auto plus = p->chipCustomPlus;
    EXPECT_EQ(RefreshOf(p), n * 60);
    EXPECT_EQ(p->GetICND3065RegData().GetReg3Count(), std::min<long long>(n, 128));
    EXPECT_EQ(std::memcmp(&plus, &p->chipCustomPlus, sizeof plus), 0);
    const float tf = float(1.0 / 60 * 1e9 * 0.125);
    EXPECT_FLOAT_EQ(p->GetBlackFieldPercent(),
                    float((double(tf) - double(den) * double(std::min<long long>(n, 128))) / double(tf)));

    // The ICN2055 with the ICND2165 fields (each colour at least 33 clocks)
    // keeps it in Plus bytes 5 to 7.
    ChipParamSet q;
    q.Chip(193, 292).Scan(100).Clock(5);
    const long long tq = q->GetRcvtCloseTime() & 0xFFFF;
    const long long n2 = (kFrame - 42 * 5) / ((33 * 5 + tq + 5) * 100);
    ASSERT_LT(n2, 128);
    EXPECT_EQ(RefreshOf(q), n2 * 60);
    for (int b : {5, 6, 7})
        EXPECT_EQ(q.PlusByte(b) & 0x7F, int(n2 - 1));
    // Without those fields the line has no minimum: 1 clock.
    ChipParamSet r;
    r.Chip(193, 0).Scan(32).Clock(5);
    EXPECT_EQ(RefreshOf(r), (kFrame - 42 * 5) / ((1 * 5 + tq + 5) * 32) * 60);
}

TEST(ChipRefreshClocks, FrameRateSelectorRules)
{
    ChipParamSet p;
    p.Chip(86).Scan(16).Clock(5);
    const long long t = p->GetRcvtCloseTime() & 0xFFFF;
    EXPECT_EQ(RefreshOf(p), (kFrame - 210) / ((67 * 5 + t + 5) * 16) * 60);
    p.Chip(198);
    EXPECT_EQ(RefreshOf(p), (kFrame - 210) / ((1027 * 5 + t + 5) * 16) * 60);
    p.Chip(253).Control(7, 9);
    EXPECT_EQ(RefreshOf(p), (kFrame - 210) / ((67 * 5 + 9 + 1 + t + 5) * 16) * 60);
    // CFD555A: 1056 cycles of the clock code divided by (1 / 1).
    p.Chip(119);
    EXPECT_EQ(RefreshOf(p), (kFrame - 81 * 5) / ((1056 * 5 + t + 5) * 16) * 60);
}

// Protects the refresh counts written back into seven-bit and 16-bit
// registers: a count beyond the field is held at its largest value and a
// frame too short for one refresh at its smallest, never wrapped round.
TEST(ChipRefreshClocks, RegisterCountsHeldAtTheirFields)
{
    // CNS7363, one scan line at clock code 1 (8 ns), line width 4 clocks:
    // n = floor(1.667e7 / (1 x 4 x 8)) = 520937 refreshes, far beyond the
    // 128 the register holds (wrapped it would read 520936 & 0x7F = 104).
    ChipParamSet cns;
    cns.Chip(302).Scan(1).Clock(1).Custom(14, 1);
    cns->luminanceLevelDec = 0;
    EXPECT_EQ(RefreshOf(cns), 520937 * 60);
    for (int n : {3, 5, 7})
        EXPECT_EQ(cns.CustomByte(n), 127) << n;
    // 255 lines at code 65535 (524280 ns a clock): n = floor(1.667e7 /
    // (255 x 4 x 524280)) = 0; the register asks for one refresh (0), not
    // 128 (0 - 1 = 0x7F).
    ChipParamSet cnsSlow;
    cnsSlow.Chip(302).Scan(255).Clock(65535).Custom(14, 1);
    cnsSlow->luminanceLevelDec = 0;
    EXPECT_EQ(RefreshOf(cnsSlow), 0);
    for (int n : {3, 5, 7})
        EXPECT_EQ(cnsSlow.CustomByte(n), 0) << n;

    // ICND2168 and ICND2169 at code 65535: the budget 2072000 - 81 x 65535
    // = -3236335 cycles is less than one refresh, U = 0, the count 0.
    for (int chip : {298, 300}) {
        ChipParamSet p;
        p.Chip(chip).Scan(255).Clock(65535).Custom(7, 0x80).Custom(8, 0x80).Custom(9, 0x80);
        EXPECT_EQ(RefreshOf(p), 0) << chip;
        for (int n : {7, 8, 9})
            EXPECT_EQ(p.CustomByte(n), 0x80) << chip << " byte " << n;
        EXPECT_FLOAT_EQ(p->GetBlackFieldPercent(), 1.0f) << chip;
    }

    // ICND3065 at code 65535: 2072000 - 42 x 65535 = -680470 cycles, no
    // refresh fits; the register set counts one (field 0), not 128.
    ChipParamSet icnd;
    icnd.Chip(309).Scan(255).Clock(65535);
    icnd->icnd3065RegData.SetDefaultRegs();
    EXPECT_EQ(RefreshOf(icnd), 0);
    EXPECT_EQ(icnd->GetICND3065RegData().GetReg3Count(), 1);
    // The ICN2055 with the ICND2165 fields keeps it in Plus bytes 5 to 7.
    ChipParamSet icn;
    icn.Chip(193, 292).Scan(255).Clock(65535).Plus(5, 0x80).Plus(6, 0x80).Plus(7, 0x80);
    EXPECT_EQ(RefreshOf(icn), 0);
    for (int b : {5, 6, 7})
        EXPECT_EQ(icn.PlusByte(b), 0x80) << b;

    // D8027 high-refresh form with a scan line of 8192 pixels: b =
    // trunc((16566667 - (8192 x 3500 + 105000)) / (1 x 8) / 1044) = -1461;
    // the 16-bit register pair holds 0 (wrapped it would read 0xFA4B).
    ChipParamSet d;
    d.Chip(117).Scan(1).Clock(1).Plus(0, 0x02).Plus(6, 0x02).Plus(12, 0x02).Plus(14, 0x02).Module(64, 128);
    d->maxWidth = 64;
    d->maxHeight = 128;
    d->hrStyleFlags = 0x10;
    ASSERT_EQ(d->GetCardScanLen(), 8192);
    EXPECT_EQ(RefreshOf(d), -1461 * 60);
    EXPECT_EQ(d.PlusByte(24), 0);
    EXPECT_EQ(d.PlusByte(25), 0);
}

} // namespace
