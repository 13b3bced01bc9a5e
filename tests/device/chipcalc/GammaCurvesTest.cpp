// The common, HDR and HLG curves on their own: fixed settings against hand-
// computed entries, and random settings against the table invariants.
#include "chipcalc/GammaCurves.h"
#include "chipcalc/GammaTableCalculator.h"
#include "chipcalc/GammaTableIO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using namespace chipcalc;

std::vector<uint8_t> Table(int bits)
{
    return std::vector<uint8_t>(size_t(9) * size_t(GammaEntriesPerColour(bits)), 0xEE);
}

uint32_t CurveEntry(const std::vector<uint8_t>& t, int i)
{
    return ReadGammaEntry(t.data(), size_t(i));
}

// Every colour holds the red curve in its grid or plane places.
void ExpectColoursEqual(const std::vector<uint8_t>& t, int bits)
{
    CGammaTableCalculator calc(nullptr);
    const int n = GammaEntriesPerColour(bits);
    for (int colour = 2; colour <= 3; ++colour)
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(CurveEntry(t, i), CurveEntry(t, calc.GetIndexFromSeperateGrid(bits, i, colour, 1)))
                << "bits " << bits << " colour " << colour << " entry " << i;
}

// Protects the grey drop of a last entry: the top grey bits lowered by
// 2^(g-10), the low bits kept, nothing below grey 10, and a grey part too
// small to lower gives 0 instead of wrapping to full brightness.
TEST(GammaCurves, DropLastGray)
{
    struct Case {
        uint32_t value;
        int gray;
        uint32_t expected;
    };
    const Case cases[] = {
        {0xFFFFFE, 16, 0xFFBFFE}, {0xFFFFFF, 16, 0xFFBFFF}, {0xFFFFFE, 10, 0xFFBFFE}, {0xFFFFFE, 20, 0xFFBFFE}, {0x0FFFFE, 20, 0x0FBFFE},
        {0xFFFFFE, 9, 0xFFFFFE},  {0x000100, 16, 0x000000}, {0x0041AB, 16, 0x0001AB}, {0x123456, 25, 0x123456},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, DropLastGray(c.value, c.gray)) << std::hex << c.value << " g" << std::dec << c.gray;
}

// Protects the common curve at grey 16, gamma 2.2: the straight segment at
// black (entry 1 is C x slope / 255), the clamp of the top entry, the grey
// drop of the last 8-bit entry from grey 10 up only.
TEST(GammaCurves, CommonCurveLinearFoot)
{
    SCommonCurve c;
    c.bits = 8;
    c.maximum = 65535.0;
    c.ceiling = 0xFFFFFF;
    c.curveType = kCurvePowerWithLinearFoot;
    c.gamma = double(2.2f);
    c.grayLevel = 16;
    auto t = Table(8);
    CommonGammaCurve(t.data(), c);
    EXPECT_EQ(0u, CurveEntry(t, 0));
    EXPECT_EQ(0x000100u, CurveEntry(t, 1));
    EXPECT_EQ(0xFFFFFEu, CurveEntry(t, 255));
    ExpectColoursEqual(t, 8);

    c.dropLast = true;
    CommonGammaCurve(t.data(), c);
    EXPECT_EQ(0xFFBFFEu, CurveEntry(t, 255));
    EXPECT_EQ(0xFFBFFEu, CurveEntry(t, 767));
    c.grayLevel = 9;
    CommonGammaCurve(t.data(), c);
    EXPECT_EQ(0xFFFFFEu, CurveEntry(t, 255));

    // 10 and 12 bits keep no drop.
    for (int bits : {10, 12}) {
        auto big = Table(bits);
        c.bits = bits;
        c.grayLevel = 16;
        CommonGammaCurve(big.data(), c);
        EXPECT_EQ(0xFFFFFEu, CurveEntry(big, GammaEntriesPerColour(bits) - 1)) << bits;
        ExpectColoursEqual(big, bits);
    }
}

// Protects the curve types: 1 and 2 and any gamma below 1.1 give the plain
// power law, 3 the HLG curve (x^2/3 up to the middle, clamped at the top).
TEST(GammaCurves, CommonCurveTypes)
{
    const double c24 = double(0xFFFFFF);
    for (int type : {1, 2}) {
        SCommonCurve c;
        c.maximum = 65535.0;
        c.curveType = type;
        c.gamma = 2.5;
        auto t = Table(8);
        CommonGammaCurve(t.data(), c);
        for (int i : {1, 2, 17, 128, 200})
            EXPECT_EQ(uint32_t(std::llround(c24 * std::pow(i / 255.0, 2.5))), CurveEntry(t, i)) << type << "/" << i;
    }
    SCommonCurve low;
    low.maximum = 255.0; // slope 1, clamped to 0.5, unused below 1.1
    low.gamma = 1.05;
    auto t = Table(8);
    CommonGammaCurve(t.data(), low);
    for (int i : {1, 64, 254})
        EXPECT_EQ(uint32_t(std::llround(c24 * std::pow(i / 255.0, 1.05))), CurveEntry(t, i)) << i;

    SCommonCurve hlg;
    hlg.maximum = 65535.0;
    hlg.curveType = kCurveHlg;
    CommonGammaCurve(t.data(), hlg);
    for (int i = 0; i <= 127; ++i) {
        const double x = i / 255.0;
        ASSERT_EQ(uint32_t(std::llround(c24 * x * x / 3.0)), CurveEntry(t, i)) << i;
    }
    EXPECT_EQ(0xFFFFFEu, CurveEntry(t, 255));
}

// Protects the HLG tables: entry 0 is 0, the square part, the top reaching
// the ceiling itself (not clamped to 0xFFFFFE) and the 8-bit grey drop.
TEST(GammaCurves, HlgTable)
{
    SHlgCurve c;
    c.bits = 8;
    c.ceiling = 0xFFFFFF;
    c.grayLevel = 16;
    auto t = Table(8);
    HlgGammaCurve(t.data(), c);
    EXPECT_EQ(0u, CurveEntry(t, 0));
    EXPECT_EQ(0xFFFFFFu, CurveEntry(t, 255));
    const double x = 127.0 / 255.0;
    EXPECT_EQ(uint32_t(std::llround(double(0xFFFFFF) * x * x / 3.0)), CurveEntry(t, 127));
    c.dropLast = true;
    HlgGammaCurve(t.data(), c);
    EXPECT_EQ(0xFFBFFFu, CurveEntry(t, 255));
    ExpectColoursEqual(t, 8);

    // Gamma 2.4 with the follow flag is the plain curve; a lower ceiling
    // limits every entry.
    SHlgCurve f;
    f.bits = 10;
    f.followGamma = true;
    f.gamma = 2.4;
    f.ceiling = 0x0FFFFF;
    SHlgCurve plain = f;
    plain.followGamma = false;
    auto a = Table(10), b = Table(10);
    HlgGammaCurve(a.data(), f);
    HlgGammaCurve(b.data(), plain);
    EXPECT_EQ(a, b);
    EXPECT_EQ(0x0FFFFFu, CurveEntry(a, 1023));
    ExpectColoursEqual(a, 10);
}

// Protects the HDR table without tone mapping: with shift 0 and peak 1000
// the table is normalised to 1000 nits, so every code from the peak code up
// gives the ceiling; a shift past the top takes the last code, so the
// table is normalised to 10000 nits.
TEST(GammaCurves, HdrTableNormalisation)
{
    SHdrCurve c;
    c.bits = 8;
    c.maximum = 65535;
    c.ceiling = 0xFFFFFF;
    c.peak = 1000.0;
    c.shift = 0;
    auto t = Table(8);
    HdrGammaCurve(t.data(), c);
    EXPECT_EQ(0u, CurveEntry(t, 0));
    const int peakCode = int(PqEncode(0.1) * 255.0); // truncated
    for (int i = 1; i <= 255; ++i) {
        const double nits = PqDecode(i / 255.0) * 10000.0;
        const uint32_t expected = nits >= 1000.0 ? 0xFFFFFFu : uint32_t(std::llround(nits * double(0xFFFFFF) / 1000.0));
        ASSERT_EQ(expected, CurveEntry(t, i)) << i;
    }
    EXPECT_EQ(0xFFFFFFu, CurveEntry(t, peakCode + 1));
    ExpectColoursEqual(t, 8);

    SHdrCurve over;
    over.bits = 10;
    over.maximum = 65535;
    over.peak = 1000.0;
    over.shift = 600;
    auto w = Table(10);
    HdrGammaCurve(w.data(), over);
    for (int i = 1023 - 600; i <= 1023; ++i)
        ASSERT_EQ(0xFFFFFFu, CurveEntry(w, i)) << i;
    // Below the top the entry is the shifted code's luminance over 10000 nits.
    EXPECT_EQ(uint32_t(std::llround(PqDecode(700.0 / 1023.0) * double(0xFFFFFF))), CurveEntry(w, 100));
}

// Protects the tone curves: filmic reaches the ceiling exactly where
// 244.8 v = 11.2 and stays there; the ACES fit is not normalised; both
// never fall. The low-grey lift only raises codes above 32.
TEST(GammaCurves, HdrToneMappingAndLift)
{
    SHdrCurve c;
    c.bits = 12;
    c.maximum = 65535;
    c.ceiling = 0xFFFFFF;
    c.toneMapping = kToneMappingFilmic;
    auto t = Table(12);
    HdrGammaCurve(t.data(), c);
    for (int i = 1; i <= 4095; ++i) {
        ASSERT_GE(CurveEntry(t, i), CurveEntry(t, i - 1)) << i;
        const double u = 244.8 * PqDecode(i / 4095.0);
        if (u >= 11.2 + 1e-9) {
            ASSERT_EQ(0xFFFFFFu, CurveEntry(t, i)) << i;
        } else if (u < 11.2 - 1e-3) {
            ASSERT_LT(CurveEntry(t, i), 0xFFFFFFu) << i;
        }
    }
    ExpectColoursEqual(t, 12);

    c.toneMapping = kToneMappingAces;
    HdrGammaCurve(t.data(), c);
    // u = 153 v at v = 1: the fit is about 1.0314, limited to the ceiling.
    EXPECT_EQ(0xFFFFFFu, CurveEntry(t, 4095));
    const double v = PqDecode(2000.0 / 4095.0), u = 153.0 * v;
    const double aces = u * (2.51f * u + 0.03f) / (u * (2.43f * u + 0.59f) + 0.14f);
    EXPECT_EQ(uint32_t(std::llround(aces * double(0xFFFFFF))), CurveEntry(t, 2000));
    for (int i = 1; i <= 4095; ++i)
        ASSERT_GE(CurveEntry(t, i), CurveEntry(t, i - 1)) << i;

    for (int bits : {8, 10, 12}) {
        SHdrCurve plain;
        plain.bits = bits;
        plain.maximum = 4095;
        plain.shift = 3;
        SHdrCurve lifted = plain;
        lifted.lowGrayLift = true;
        auto a = Table(bits), b = Table(bits);
        HdrGammaCurve(a.data(), plain);
        HdrGammaCurve(b.data(), lifted);
        for (int i = 0; i <= 32; ++i)
            ASSERT_EQ(CurveEntry(a, i), CurveEntry(b, i)) << bits << "/" << i;
        EXPECT_GT(CurveEntry(b, 40), CurveEntry(a, 40)) << bits;
        for (int i = 33; i < GammaEntriesPerColour(bits); ++i)
            ASSERT_GE(CurveEntry(b, i), CurveEntry(a, i)) << bits << "/" << i;
    }
}

// Protects the tables a thread fills again from settings it filled before:
// settings alternating, and repeated into a fresh buffer, still give each
// its own curve, all three colours written.
TEST(GammaCurves, SettingsFilledAgain)
{
    struct Power {
        double gamma;
        uint32_t ceiling;
    };
    const Power powers[] = {{2.5, 0xFFFFFF}, {2.2, 0xFFFFFF}, {2.5, 0x7FFFFF}, {2.5, 0xFFFFFF}, {2.5, 0xFFFFFF}};
    for (const Power& p : powers) {
        SCommonCurve c;
        c.maximum = 65535.0;
        c.curveType = kCurvePowerPlain1;
        c.gamma = p.gamma;
        c.ceiling = p.ceiling;
        auto t = Table(8);
        CommonGammaCurve(t.data(), c);
        for (int i = 1; i < 255; ++i)
            ASSERT_EQ(uint32_t(std::llround(double(p.ceiling) * std::pow(i / 255.0, p.gamma))), CurveEntry(t, i))
                << p.gamma << "/" << p.ceiling << "/" << i;
        ExpectColoursEqual(t, 8);
    }

    // Each HDR setting changes the table; going back gives the first one.
    SHdrCurve base;
    base.bits = 10;
    base.maximum = 4000;
    base.gamma = 2.0;
    auto first = Table(10);
    HdrGammaCurve(first.data(), base);
    std::vector<SHdrCurve> changed(8, base);
    changed[0].peak = 2000.0;
    changed[1].shift = 10;
    changed[2].followGamma = true;
    changed[3].toneMapping = kToneMappingFilmic;
    changed[4].lowGrayLift = true;
    changed[5].ceiling = 0x7FFFFF;
    changed[6].bits = 12;
    changed[7] = changed[4];
    changed[7].maximum = 1000;
    auto lifted = Table(10);
    HdrGammaCurve(lifted.data(), changed[4]);
    for (size_t k = 0; k < changed.size(); ++k) {
        auto t = Table(changed[k].bits);
        HdrGammaCurve(t.data(), changed[k]);
        EXPECT_NE(t, k == 7 ? lifted : first) << "setting " << k;
        auto again = Table(10);
        HdrGammaCurve(again.data(), base);
        ASSERT_EQ(again, first) << "after setting " << k;
    }
    // The followed gamma, with the follow flag set.
    SHdrCurve follow = changed[2];
    auto followed = Table(10);
    HdrGammaCurve(followed.data(), follow);
    follow.gamma = 2.6;
    auto t = Table(10);
    HdrGammaCurve(t.data(), follow);
    EXPECT_NE(t, followed);

    // HLG: the ceiling and the follow flag (gamma 2.6) are part of the settings.
    SHlgCurve h;
    h.bits = 8;
    auto plain = Table(8);
    HlgGammaCurve(plain.data(), h);
    for (const uint32_t ceiling : {0xFFFFFFu, 0x3FFFFFu, 0xFFFFFFu}) {
        h.ceiling = ceiling;
        auto u = Table(8);
        HlgGammaCurve(u.data(), h);
        const double x = 100.0 / 255.0;
        EXPECT_EQ(uint32_t(std::llround(double(ceiling) * x * x / 3.0)), CurveEntry(u, 100)) << ceiling;
    }
    h.followGamma = true;
    h.gamma = 2.6;
    auto raised = Table(8);
    HlgGammaCurve(raised.data(), h);
    EXPECT_NE(raised, plain);
}

// Protects the default shift: 4, 17 and 67 for a conventional chip at grey
// 16; the same from a ceiling of 16 grey bits; the limits of each depth.
TEST(GammaCurves, DefaultShiftGrayScale)
{
    EXPECT_EQ(4, DefaultShiftGrayScale(8, 0xFFFFFF, 0, false, 16));
    EXPECT_EQ(17, DefaultShiftGrayScale(10, 0xFFFFFF, 0, false, 16));
    EXPECT_EQ(67, DefaultShiftGrayScale(12, 0xFFFFFF, 0, false, 16));
    EXPECT_EQ(4, DefaultShiftGrayScale(8, 0xFFFF00, 0, true, 1));
    EXPECT_EQ(67, DefaultShiftGrayScale(12, 0xFFFF00, 0, true, 1));
    // Shake of 2 bits: F = 64, so a ceiling of 0xFFFF00 counts 18 bits.
    EXPECT_EQ(int(std::lround(std::pow(1.66, 19.0 - std::log2(double(0xFFFF00) / 64.0)) * 3.68)),
              DefaultShiftGrayScale(10, 0xFFFF00, 2, true, 16));
    EXPECT_EQ(255, DefaultShiftGrayScale(8, 0xFFFFFF, 0, false, 1));
    EXPECT_EQ(255, DefaultShiftGrayScale(10, 0xFFFFFF, 0, false, 1));
    EXPECT_EQ(65535, DefaultShiftGrayScale(12, 0xFFFFFF, 0, false, 1));
    EXPECT_EQ(255, DefaultShiftGrayScale(8, 0, 0, true, 16)); // log2(0): no undefined result
    EXPECT_EQ(0, DefaultShiftGrayScale(12, 0xFFFFFF, 0, false, 200));
}

// Protects the table invariants over random settings, bad ones included
// (gamma 0, negative, NaN, infinite; a zero or negative maximum; any
// ceiling and shift): colours equal, common entries at most 0xFFFFFE, HDR
// and HLG entries at most the ceiling, and for curves 0-2 with a positive
// finite gamma no entry below the one before it (the dropped last entry aside).
TEST(GammaCurves, RandomSettings)
{
    std::mt19937 rng(20261217);
    const double gammas[] = {0.0, -1.0, std::nan(""), HUGE_VAL, 1e-9, 0.45, 1.0, 1.1, 2.2, 2.8, 7.5, 300.0};
    const double maxima[] = {0.0, -5.0, 1.0, 255.0, 4095.0, 65535.0, 1e12, std::nan("")};
    const int depths[] = {8, 10, 12};
    for (int round = 0; round < 300; ++round) {
        const int bits = depths[rng() % 3];
        const int n = GammaEntriesPerColour(bits);
        const double gamma = gammas[rng() % std::size(gammas)];
        const uint32_t ceiling = rng() % 2 ? 0xFFFFFFu : uint32_t(rng() % 0x1000000u);

        SCommonCurve c;
        c.bits = bits;
        c.maximum = maxima[rng() % std::size(maxima)];
        c.ceiling = ceiling;
        c.curveType = int(rng() % 6);
        c.gamma = gamma;
        c.dropLast = rng() % 2;
        c.grayLevel = int(rng() % 24);
        auto t = Table(bits);
        CommonGammaCurve(t.data(), c);
        ExpectColoursEqual(t, bits);
        for (int i = 0; i < n; ++i) {
            ASSERT_LE(CurveEntry(t, i), 0xFFFFFEu);
            if (i > 0 && c.curveType <= 2 && gamma > 0.0 && std::isfinite(gamma) && !(c.dropLast && bits == 8 && i == n - 1)) {
                ASSERT_GE(CurveEntry(t, i), CurveEntry(t, i - 1)) << "type " << c.curveType << " gamma " << gamma << " entry " << i;
            }
        }

        SHdrCurve h;
        h.bits = bits;
        h.maximum = int(rng() % 70000) - 10;
        h.ceiling = ceiling;
        h.peak = double(int(rng() % 20000) - 100);
        h.shift = int(rng() % 70000) - 10;
        h.gamma = gamma;
        h.followGamma = rng() % 2;
        h.toneMapping = int(rng() % 4);
        h.lowGrayLift = rng() % 2;
        HdrGammaCurve(t.data(), h);
        ExpectColoursEqual(t, bits);
        EXPECT_EQ(0u, CurveEntry(t, 0));
        for (int i = 0; i < n; ++i)
            ASSERT_LE(CurveEntry(t, i), ceiling);

        SHlgCurve g;
        g.bits = bits;
        g.ceiling = ceiling;
        g.gamma = gamma;
        g.followGamma = rng() % 2;
        g.dropLast = rng() % 2;
        g.grayLevel = int(rng() % 24);
        HlgGammaCurve(t.data(), g);
        ExpectColoursEqual(t, bits);
        for (int i = 0; i < n; ++i)
            ASSERT_LE(CurveEntry(t, i), ceiling);
    }
}

// Protects the callers' buffers: a null table or a depth without a table
// writes nothing.
TEST(GammaCurves, NothingWrittenWithoutTable)
{
    auto t = Table(8);
    const auto before = t;
    SCommonCurve c;
    c.bits = 9;
    CommonGammaCurve(t.data(), c);
    SHdrCurve h;
    h.bits = 16;
    HdrGammaCurve(t.data(), h);
    SHlgCurve g;
    g.bits = 0;
    HlgGammaCurve(t.data(), g);
    EXPECT_EQ(before, t);
    CommonGammaCurve(nullptr, SCommonCurve{});
    HdrGammaCurve(nullptr, SHdrCurve{});
    HlgGammaCurve(nullptr, SHlgCurve{});
}

} // namespace
