// Gamma tables of the ICN family through a recording fake of the vendor's
// gamma library: the argument list of every call per depth, the shake
// step, the chip limits, the built-in generators of the FM members and the
// all-zero table without a library.
#include "support/AssertCapture.h"
#include "support/ChipParamSet.h"
#include "support/FakeChipLibFolder.h"

#include "TQHVNDevice/ChipRegData.h"
#include "chip/ICN2053Lib.h"
#include "chipcalc/GammaCurveGenerator.h"
#include "chipcalc/GammaTableCalculator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using tqtest::ChipParamSet;
using Calls = std::vector<std::string>;

namespace {

const std::string kLib = CICN2053Lib::kLibraryPath;

uint32_t IcnEntry(const std::vector<uint8_t>& table, size_t i)
{
    return (uint32_t(table[3 * i]) << 16) | (uint32_t(table[3 * i + 1]) << 8) | table[3 * i + 2];
}

std::vector<double> IcnRamp(size_t n, double k, double base = 0.0)
{
    std::vector<double> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = base + k * double(i);
    return v;
}

std::vector<uint8_t>& TableOf(ChipParamSet& p, int bits)
{
    return bits == 12 ? p->gammaTable12 : bits == 10 ? p->gammaTable10 : p->gammaTable8;
}

// A fake library folder whose library answers a scripted curve; the data
// file hand-over of the constructor is left out of the records.
struct IcnFolder {
    tqtest::FakeChipLibFolder folder;
    explicit IcnFolder(const char* fake = "fake_icn2053_full") { folder.Install(fake, kLib); }
    void Script(const std::vector<double>& curve)
    {
        folder.Reset(kLib);
        folder.SetCurve(kLib, curve);
    }
    Calls Recorded()
    {
        Calls out;
        for (const std::string& c : folder.Calls(kLib))
            if (c.compare(0, 13, "SetConfigFile") != 0)
                out.push_back(c);
        return out;
    }
};

void SetIcnGamma(ChipParamSet& p, int shakeBits)
{
    p->chipControlFactor = 2.2f;
    p->screenShake = shakeBits ? uint8_t(0x80 | (shakeBits - 1)) : 0;
}

using TableFn = void (CGammaTableCalculator::*)() const;

TableFn Icn2053(int bits)
{
    return bits == 12 ? &CGammaTableCalculator::Cal12bitGammaTableForICN2053
           : bits == 10 ? &CGammaTableCalculator::Cal10bitGammaTableForICN2053
                        : &CGammaTableCalculator::CalGammaTableForICN2053;
}
TableFn Icnd2165(int bits)
{
    return bits == 12 ? &CGammaTableCalculator::Cal12bitGammaTableForICND2165
           : bits == 10 ? &CGammaTableCalculator::Cal10bitGammaTableForICND2165
                        : &CGammaTableCalculator::CalGammaTableForICND2165;
}
TableFn Icnd2168(int bits)
{
    return bits == 12 ? &CGammaTableCalculator::Cal12bitGammaTableForICND2168
           : bits == 10 ? &CGammaTableCalculator::Cal10bitGammaTableForICND2168
                        : &CGammaTableCalculator::CalGammaTableForICND2168;
}

// Protects the argument lists of the ICN calls, depth by depth: grey count
// by bright level, groups limited to 30720 (3840 for the ICND2163), mode
// and flag from SChipCustom byte 3, the trailing arguments of each depth
// and the value handed to the shake step.
TEST(GammaIcnTables, ArgumentListsPerDepth)
{
    IcnFolder lib;
    struct Case {
        const char* what;
        int chip, ex, scan, clock, adjust, shake;
        TableFn (*method)(int);
        // Expected calls per depth 8, 10, 12; "$c" is the grey count, "$Ln"
        // the last curve entry at depth n.
        std::vector<Calls> calls;
    };
    const std::vector<Case> cases = {
        {"ICND2163", 207, 0, 2, 5, 0, 2, Icn2053,
         {{"Gamma_Icn2163_Compatible_Series_Variable_Mode(8,$c,3840,3,1,0,2.2,1)", "NbitGamma(8,18,$L8,2.2)"},
          {"Gamma_Icn2163_Compatible_Series_Variable_Mode(10,$c,3840,3,1,1,2.2,1)", "NbitGamma(10,18,$L10,2.2)"},
          {"Gamma_Icn2163_Compatible_Series_Variable_Mode(12,$c,3840,3,1,0,2.2,1)", "NbitGamma(12,18,$L12,2.2)"}}},
        {"ICND2163 without shake", 207, 0, 2, 5, 0, 0, Icn2053,
         {{"Gamma_Icn2163_Compatible_Series_Variable_Mode(8,$c,3840,3,1,0,2.2,1)"},
          {"Gamma_Icn2163_Compatible_Series_Variable_Mode(10,$c,3840,3,1,0,2.2,1)"},
          {"Gamma_Icn2163_Compatible_Series_Variable_Mode(12,$c,3840,3,1,0,2.2,1)"}}},
        {"ICN2053 scan below 8", 133, 0, 2, 1, 1, 6, Icn2053,
         {{"ExtendedGamma_Variable_BitWidth_Exponent_Mode(8,$c,30720,3,1,0,2.2,1)", "NbitGamma(8,22,$L8,2.2)"},
          {"ExtendedGamma_Variable_BitWidth_Exponent_Mode(10,$c,30720,3,1,0,2.2,1)", "NbitGamma(10,22,$L10,0)"},
          {"ExtendedGamma_Variable_BitWidth_Exponent_Mode(12,$c,30720,3,1,0,2.2,1)", "NbitGamma(12,22,$L12,0)"}}},
        {"ICN2053 exponent adjusted", 133, 0, 8, 1, 1, 2, Icn2053,
         {{"ExtendedGamma_Variable_BitWidth_Exponent(8,$c,30720,3,1,0,2.2)", "NbitGamma(8,18,$L8,0)"},
          {"ExtendedGamma_Variable_BitWidth_Exponent(10,$c,30720,3,1,0,2.2)", "NbitGamma(10,18,$L10,0)"},
          {"ExtendedGamma_Variable_BitWidth_Exponent(12,$c,30720,3,1,0,2.2)", "NbitGamma(12,18,$L12,0)"}}},
        {"ICN2053 plain", 133, 0, 8, 1, 0, 2, Icn2053,
         {{"ExtendedGamma_Variable_BitWidth(8,$c,30720,3,1,0)", "NbitGamma(8,18,$L8,0)"},
          {"ExtendedGamma_Variable_BitWidth(10,$c,30720,3,1,0)", "NbitGamma(10,18,$L10,0)"},
          {"ExtendedGamma_Variable_BitWidth(12,$c,30720,3,1,0)", "NbitGamma(12,18,$L12,0)"}}},
        {"ICND2165", 193, 292, 2, 1, 0, 2, Icnd2165,
         {{"GammaV3_Variable_BitWidth_Exponent(8,5,40,0,2.2)", "NbitGamma(8,18,$L8,0)"},
          {"GammaV3_Variable_BitWidth_Exponent(10,5,40,0,2.2)", "NbitGamma(10,18,$L10,0)"},
          {"GammaV3_Variable_BitWidth_Exponent(12,5,40,0,2.2)", "NbitGamma(12,18,$L12,0)"}}},
        {"ICND2168", 298, 0, 2, 1, 0, 2, Icnd2168,
         {{"GammaV2_Variable_BitWidth_Exponent(8,6,50,0,2.2)", "NbitGamma(8,18,$L8,0)"},
          {"GammaV2_Variable_BitWidth_Exponent(10,6,50,0,2.2)", "NbitGamma(10,18,$L10,0)"},
          {"GammaV2_Variable_BitWidth_Exponent(12,6,50,0,2.2)", "NbitGamma(12,18,$L12,0)"}}},
        // Another chip reads no span, so the library refuses the call.
        {"ICND2168 method on another chip", 193, 0, 2, 1, 0, 2, Icnd2168, {{}, {}, {}}},
    };
    const std::vector<double> curve = IcnRamp(4096, 3.0, 1.0);
    for (const Case& c : cases) {
        for (int d = 0; d < 3; ++d) {
            const int bits = 8 + 2 * d;
            ChipParamSet p;
            p.Chip(c.chip, c.ex).Scan(c.scan).Clock(c.clock).Custom(3, 0xC8).Custom(7, 0x86);
            p.Plus(5, 0x85).Plus(21, 40).Global(3, 50);
            SetIcnGamma(p, c.shake);
            p->gammaExponentAdjust = uint8_t(c.adjust);
            p->SetICN2053BrightLevel(50);
            const int count = int(std::lround(double((1 << p->GetGrayLevel()) - 1) * 0.5));
            lib.Script(curve);
            CGammaTableCalculator calc(p.Get());
            (calc.*c.method(bits))();

            Calls expected = c.calls[size_t(d)];
            for (std::string& e : expected) {
                const auto put = [&e](const std::string& key, const std::string& value) {
                    const size_t at = e.find(key);
                    if (at != std::string::npos)
                        e.replace(at, key.size(), value);
                };
                put("$c", std::to_string(count));
                put("$L" + std::to_string(bits), std::to_string(1 + 3 * ((1 << bits) - 1)));
            }
            EXPECT_EQ(lib.Recorded(), expected) << c.what << " at " << bits << " bits";
        }
    }
}

// Protects the written values: the curve x 256, shifted down by the shake
// bits, into the table of the depth, every colour alike; the widened curve
// of the shake step is the one written.
TEST(GammaIcnTables, OutputOfEachDepth)
{
    IcnFolder lib;
    for (int bits : {8, 10, 12}) {
        ChipParamSet p;
        p.Chip(133).Scan(2).Clock(1);
        SetIcnGamma(p, 2);
        lib.Script(IcnRamp(4096, 5.0, 1.0));
        lib.folder.SetValue(kLib, "NbitGamma.widen", 1);
        CGammaTableCalculator calc(p.Get());
        (calc.*Icn2053(bits))();
        const std::vector<uint8_t>& t = TableOf(p, bits);
        const size_t n = size_t(1) << bits;
        for (size_t i : {size_t(0), size_t(1), n / 4 - 1, n / 4, n - 1}) {
            // NbitGamma widened by 4 (18 - 16 bits), written x 256, shifted by 2.
            const uint32_t expected = std::min<uint32_t>(uint32_t((1 + 5 * i) * 4 * 256) >> 2, 0xFFFFFE);
            EXPECT_EQ(IcnEntry(t, i), expected) << bits << " " << i;
            const size_t green = bits == 12 ? n + i : (i < n / 4 ? n + i : n + n / 4 + i);
            const size_t blue = bits == 12 ? 2 * n + i : (i < n / 4 ? n + n / 4 + i : 2 * n + i);
            EXPECT_EQ(IcnEntry(t, green), expected);
            EXPECT_EQ(IcnEntry(t, blue), expected);
        }
    }
}

// Protects the shake step's two conditions: no call with the shake off or
// with a curve ending at 0, and none for the generator-made FM curves.
TEST(GammaIcnTables, ShakeStepOnlyForALibraryCurveAboveZero)
{
    IcnFolder lib;
    std::vector<double> dark(256, 7.0);
    dark[255] = 0.0;
    ChipParamSet p;
    p.Chip(133).Scan(2).Clock(1);
    SetIcnGamma(p, 2);
    lib.Script(dark);
    CGammaTableCalculator(p.Get()).CalGammaTableForICN2053();
    ASSERT_EQ(lib.Recorded().size(), 1u);
    EXPECT_EQ(lib.Recorded()[0].compare(0, 13, "ExtendedGamma"), 0);

    // An FM6356 card of the ICN2053 series: the generator's curve, no
    // library call at all, even with the shake on.
    for (int ex : {247, 250}) {
        ChipParamSet fm;
        fm.Chip(133, ex).Scan(2).Clock(1);
        SetIcnGamma(fm, 2);
        fm->SetICN2053BrightLevel(0);
        lib.Script(IcnRamp(256, 1.0, 1.0));
        CGammaTableCalculator(fm.Get()).CalGammaTableForICN2053();
        EXPECT_TRUE(lib.Recorded().empty()) << ex;
        EXPECT_EQ(fm->GetICN2053BrightLevel(), 100);
        std::vector<int32_t> curve(256, 0);
        CGammaCurveGenerator generator;
        generator.Init();
        const int groups = std::min(fm->GetRefreshFreqICN2053_8X(), 30720) / 60;
        if (ex == 247)
            generator.GammaV1(curve.data(), 8, groups, 2.2f);
        else
            generator.Gamma6526(curve.data(), 8, groups, 2.2f);
        EXPECT_EQ(IcnEntry(fm->gammaTable8, 255), uint32_t(curve[255] * 256) >> 2) << ex;
        EXPECT_EQ(IcnEntry(fm->gammaTable8, 100), uint32_t(curve[100] * 256) >> 2) << ex;
    }
}

// Protects the bright level: 0 becomes 100 in the parameter set, and the
// grey count is then all grey levels.
TEST(GammaIcnTables, BrightLevelZeroMeansFull)
{
    IcnFolder lib;
    ChipParamSet p;
    p.Chip(133).Scan(8).Clock(1);
    SetIcnGamma(p, 0);
    p->SetICN2053BrightLevel(0);
    lib.Script({});
    CGammaTableCalculator(p.Get()).CalGammaTableForICN2053();
    EXPECT_EQ(p->GetICN2053BrightLevel(), 100);
    const std::string count = std::to_string((1 << p->GetGrayLevel()) - 1);
    EXPECT_EQ(lib.Recorded(), (Calls{"ExtendedGamma_Variable_BitWidth(8," + count + ",30720,0,0,0)"}));
}

// Protects the chip limits: 4 x span x (steps + 1), at most 65535, widened
// by the shake bits; the ICND2168 8-bit curve capped at 8191 first, its
// deeper curves not.
TEST(GammaIcnTables, ChipLimits)
{
    IcnFolder lib;
    struct Case {
        TableFn method;
        int chip, ex, steps, span, shake, bits;
        uint32_t limit;
    };
    const Case cases[] = {
        {&CGammaTableCalculator::CalGammaTableForICND2165, 193, 292, 127, 255, 0, 8, 65535},
        {&CGammaTableCalculator::CalGammaTableForICND2165, 193, 292, 127, 255, 2, 8, 262140},
        {&CGammaTableCalculator::Cal12bitGammaTableForICND2165, 193, 294, 3, 10, 0, 12, 160},
        {&CGammaTableCalculator::CalGammaTableForICND2168, 298, 0, 127, 255, 0, 8, 8191},
        {&CGammaTableCalculator::CalGammaTableForICND2168, 298, 0, 127, 255, 2, 8, 8191},
        {&CGammaTableCalculator::Cal10bitGammaTableForICND2168, 298, 0, 127, 255, 0, 10, 65535},
        {&CGammaTableCalculator::CalGammaTableForICND2168, 300, 0, 127, 255, 0, 8, 65535},
    };
    for (const Case& c : cases) {
        ChipParamSet p;
        p.Chip(c.chip, c.ex).Plus(5, c.steps).Plus(21, c.span).Custom(7, c.steps).Global(3, c.span);
        SetIcnGamma(p, c.shake);
        lib.Script(IcnRamp(4096, 2000.0, 9000.0));
        CGammaTableCalculator calc(p.Get());
        (calc.*c.method)();
        const std::vector<uint8_t>& t = TableOf(p, c.bits);
        // Entry 0 (9000) is above every limit but the 12-bit one.
        const size_t last = (size_t(1) << c.bits) - 1;
        const auto entry = [&c](uint32_t v) { return std::min<uint32_t>((v * 256) >> c.shake, 0xFFFFFE); };
        EXPECT_EQ(IcnEntry(t, 0), entry(std::min<uint32_t>(9000, c.limit))) << c.chip << " " << c.bits;
        EXPECT_EQ(IcnEntry(t, last), entry(std::min<uint32_t>(9000 + 2000 * uint32_t(last), c.limit)))
            << c.chip << " " << c.bits;
    }
}

// Protects the maxima: the last entry of the 8-bit curve of each family's
// maximum call, the ICND2168 capped at 8191; 0 without the library.
TEST(GammaIcnTables, Maxima)
{
    {
        IcnFolder lib;
        const std::vector<double> curve = IcnRamp(256, 50.0, 3.0); // last 12753
        ChipParamSet p;
        p.Chip(133).Scan(2).Clock(1).Custom(3, 0x48).Custom(7, 0x05).Plus(5, 0x85).Plus(21, 40).Global(3, 9);
        SetIcnGamma(p, 2);
        p->SetICN2053BrightLevel(0);
        CGammaTableCalculator calc(p.Get());
        const std::string count = std::to_string((1 << p->GetGrayLevel()) - 1);

        lib.Script(curve);
        EXPECT_EQ(calc.GetICN2053MaxGammaValue(), 12753);
        EXPECT_EQ(p->GetICN2053BrightLevel(), 100);
        EXPECT_EQ(lib.Recorded(), (Calls{"Gamma(" + count + ",30720,1,1)"}));

        p.Chip(207).Clock(5);
        lib.Script(curve);
        EXPECT_EQ(calc.GetICN2053MaxGammaValue(), 12753);
        EXPECT_EQ(lib.Recorded(), (Calls{"Gamma_Icn2163_Compatible_Series(8," +
                                       std::to_string((1 << p->GetGrayLevel()) - 1) + ",3840,1,1,0,2.2)"}));

        p.Chip(193, 292);
        lib.Script(curve);
        EXPECT_EQ(calc.GetICND2165MaxGammaValue(), 12753);
        EXPECT_EQ(lib.Recorded(), (Calls{"GammaV3_Variable_BitWidth_Exponent(8,5,40,0,2.2)"}));

        for (int chip : {298, 300}) {
            p.Chip(chip);
            lib.Script(curve);
            EXPECT_EQ(calc.GetICND2168MaxGammaValue(), chip == 298 ? 8191 : 12753);
            EXPECT_EQ(lib.Recorded(), (Calls{"GammaV2_Variable_BitWidth_Exponent(8,5,9,0,2.2)"}));
        }
    }
    // No library beside the program: every maximum is 0.
    tqtest::FakeChipLibFolder empty;
    ChipParamSet p;
    p.Chip(298).Plus(5, 5).Plus(21, 40).Custom(7, 5).Global(3, 9);
    SetIcnGamma(p, 0);
    CGammaTableCalculator calc(p.Get());
    EXPECT_EQ(calc.GetICN2053MaxGammaValue(), 0);
    EXPECT_EQ(calc.GetICND2165MaxGammaValue(), 0);
    EXPECT_EQ(calc.GetICND2168MaxGammaValue(), 0);
}

// Protects the tables without a vendor library: an all-zero table at every
// depth, whatever was there before.
TEST(GammaIcnTables, NoLibraryGivesAnAllZeroTable)
{
    tqtest::FakeChipLibFolder empty;
    struct Case {
        int chip, ex;
        TableFn (*method)(int);
    };
    for (const Case& c : {Case{133, 0, Icn2053}, Case{207, 0, Icn2053}, Case{193, 292, Icnd2165},
                          Case{298, 0, Icnd2168}}) {
        for (int bits : {8, 10, 12}) {
            ChipParamSet p;
            p.Chip(c.chip, c.ex).Scan(2).Clock(1).Plus(5, 5).Plus(21, 40).Custom(7, 5).Global(3, 9);
            SetIcnGamma(p, 2);
            std::vector<uint8_t>& t = TableOf(p, bits);
            std::fill(t.begin(), t.end(), 0x77);
            CGammaTableCalculator calc(p.Get());
            (calc.*c.method(bits))();
            EXPECT_TRUE(std::all_of(t.begin(), t.end(), [](uint8_t b) { return b == 0; }))
                << c.chip << " " << bits;
        }
    }
}

// Protects a missing deeper table: reported by its name, the library not
// asked.
TEST(GammaIcnTables, MissingTablesAreReported)
{
    IcnFolder lib;
    const struct {
        int bits;
        const char* name;
    } cases[] = {{8, "pGamaTable"}, {10, "p10BitGamaTable"}, {12, "p12BitGamaTable"}};
    for (const auto& c : cases) {
        ChipParamSet p;
        p.Chip(133).Scan(2).Clock(1);
        SetIcnGamma(p, 0);
        TableOf(p, c.bits).clear();
        lib.Script(IcnRamp(4096, 1.0));
        tqtest::AssertCapture capture;
        CGammaTableCalculator calc(p.Get());
        (calc.*Icn2053(c.bits))();
        ASSERT_EQ(capture.Count(), 1u);
        EXPECT_EQ(capture.Reports()[0].expression, c.name);
        EXPECT_TRUE(lib.Recorded().empty());
    }
}

TableFn Icn2055(int bits)
{
    return bits == 12 ? &CGammaTableCalculator::Cal12bitGammaTableForICN2055
           : bits == 10 ? &CGammaTableCalculator::Cal10bitGammaTableForICN2055
                        : &CGammaTableCalculator::CalGammaTableForICN2055;
}
TableFn Icn2112(int bits)
{
    return bits == 12 ? &CGammaTableCalculator::Cal12bitGammaTableForICN2112
           : bits == 10 ? &CGammaTableCalculator::Cal10bitGammaTableForICN2112
                        : &CGammaTableCalculator::CalGammaTableForICN2112;
}

// Protects the ICN2055 family's steps and span by series (ICN2076 and
// ICN2200 from their own Plus bytes, the ICND3065 from its register set at
// 8 bits only), the exponent-adjusted call, the shake step with 0 and the
// maximum's plain call. The refresh runs first and may write the chip's
// registers back, so the bytes are read after the call.
TEST(GammaIcnTables, ICN2055FamilyArguments)
{
    IcnFolder lib;
    CICND3065ChipData reg;
    reg.SetDefaultRegs();
    reg.SetReg3Count(10);
    reg.SetReg7(50);
    struct Case {
        const char* what;
        int chip, adjust;
        int stepsByte, spanByte; // Plus bytes of the series
        bool registers;          // the ICND3065 register set at 8 bits
    };
    const Case cases[] = {
        {"ICN2055", 193, 0, 5, 21, false},  {"ICN2055 adjusted", 193, 1, 5, 21, false},
        {"ICN2076", 214, 1, 1, 11, false},  {"ICN2200", 201, 1, 6, 11, false},
        {"ICND3065", 309, 1, 5, 21, true},
    };
    const auto setUp = [&reg](ChipParamSet& p, int chip) {
        p.Chip(chip).Scan(8).Clock(4).Plus(1, 0x83).Plus(6, 0x86).Plus(11, 11).Plus(5, 0x85).Plus(21, 40);
        p->SetICND3065RegData(reg);
    };
    for (const Case& c : cases) {
        for (int bits : {8, 10, 12}) {
            ChipParamSet p;
            setUp(p, c.chip);
            SetIcnGamma(p, 2);
            p->gammaExponentAdjust = uint8_t(c.adjust);
            lib.Script(IcnRamp(4096, 1.0, 1.0));
            CGammaTableCalculator calc(p.Get());
            (calc.*Icn2055(bits))();
            int steps = p.PlusByte(c.stepsByte) & 0x7F;
            int span = p.PlusByte(c.spanByte);
            if (c.registers && bits == 8) {
                const CICND3065ChipData now = p->GetICND3065RegData();
                ASSERT_NE(now.GetReg3Count() - 1, steps);
                steps = now.GetReg3Count() - 1;
                span = std::min(now.GetReg7TimesMultiplier(), 255);
            }
            const std::string b = std::to_string(bits);
            const std::string args = b + "," + std::to_string(steps) + "," + std::to_string(span) + ",0";
            const std::string call = c.adjust ? "GammaV2_Variable_BitWidth_Exponent(" + args + ",2.2)"
                                              : "GammaV2_Variable_BitWidth(" + args + ")";
            EXPECT_EQ(lib.Recorded(), (Calls{call, "NbitGamma(" + b + ",18," + std::to_string(1 << bits) + ",0)"}))
                << c.what << " " << bits;
        }
        ChipParamSet p;
        setUp(p, c.chip);
        lib.Script(IcnRamp(256, 2.0, 1.0));
        EXPECT_EQ(CGammaTableCalculator(p.Get()).GetICN2055MaxGammaValue(), 511) << c.what;
        int steps = p.PlusByte(c.stepsByte) & 0x7F;
        int span = p.PlusByte(c.spanByte);
        if (c.registers) {
            steps = p->GetICND3065RegData().GetReg3Count() - 1;
            span = std::min(p->GetICND3065RegData().GetReg7TimesMultiplier(), 255);
        }
        EXPECT_EQ(lib.Recorded(), (Calls{"GammaV2(" + std::to_string(steps) + "," + std::to_string(span) + ")"}));
    }
}

// Protects the ICN2055 limit: span 255 and steps 127 give 65535 (130560
// limited), 262140 with a 2-bit shake.
TEST(GammaIcnTables, ICN2055Limit)
{
    IcnFolder lib;
    for (int shake : {0, 2}) {
        ChipParamSet p;
        // A fast clock over two scan lines leaves the refresh all 128 steps.
        p.Chip(193).Scan(2).Clock(1).Plus(5, 127).Plus(21, 255);
        SetIcnGamma(p, shake);
        lib.Script(IcnRamp(256, 2000.0, 1000.0));
        CGammaTableCalculator(p.Get()).CalGammaTableForICN2055();
        const uint32_t limit = shake ? 262140 : 65535;
        EXPECT_EQ(IcnEntry(p->gammaTable8, 255), std::min<uint32_t>((limit * 256) >> shake, 0xFFFFFE)) << shake;
        EXPECT_EQ(IcnEntry(p->gammaTable8, 10), (21000u * 256) >> shake) << shake;
        EXPECT_EQ(p.PlusByte(5), 127);
    }
}

// Protects the ICND2112-compatible tables: groups from the refresh, span
// from the grey level, the grey count at most 65534, the sixth argument of
// the deeper tables with the shake, the shake step with the gamma, and the
// curve written in grey steps (8 bits up at 8 bits, up to 24 bits deeper).
TEST(GammaIcnTables, ICN2112ArgumentsAndOutput)
{
    IcnFolder lib;
    for (int gray : {13, 14, 15, 16}) {
        for (int bits : {8, 10, 12}) {
            ChipParamSet p;
            p.Chip(204).Scan(8).Clock(4).Gray(gray);
            SetIcnGamma(p, 2);
            p->SetICN2053BrightLevel(0);
            const int g = p->GetGrayLevel();
            const int r = int(p->CalRefreshFreq(nullptr));
            const int groups = r < 60 ? 1 : r <= 15419 ? r / 60 : 256;
            const int span = g == 13 ? 32 : g == 14 ? 64 : g == 15 ? 128 : 256;
            const int count = std::min((1 << g) - 1, 65534);
            lib.Script(IcnRamp(4096, 3.0, 1.0));
            CGammaTableCalculator calc(p.Get());
            (calc.*Icn2112(bits))();
            EXPECT_EQ(p->GetICN2053BrightLevel(), 100);
            const std::string b = std::to_string(bits);
            const std::string sixth = bits == 8 ? "0" : "1";
            const int last = 1 + 3 * ((1 << bits) - 1);
            EXPECT_EQ(lib.Recorded(),
                      (Calls{"Gamma_Icn2112_Compatible_Series(" + b + "," + std::to_string(count) + ","
                                 + std::to_string(groups) + "," + std::to_string(span) + "," + sixth + ",2.2)",
                             "NbitGamma(" + b + ",18," + std::to_string(last) + ",2.2)"}))
                << gray << " " << bits;
            const int up = bits == 8 ? 8 : 24 - g;
            for (size_t i : {size_t(0), size_t(5), size_t(255)})
                EXPECT_EQ(IcnEntry(TableOf(p, bits), i),
                          std::min<uint64_t>((uint64_t(1 + 3 * i) << up) >> 2, 0xFFFFFE))
                    << gray << " " << bits << " " << i;
        }
    }
    // The maximum: the 8-bit call with sixth argument 0 and no shake step.
    ChipParamSet p;
    p.Chip(204).Scan(8).Clock(4).Gray(14);
    SetIcnGamma(p, 2);
    lib.Script(IcnRamp(256, 3.0, 1.0));
    EXPECT_EQ(CGammaTableCalculator(p.Get()).GetICN2112MaxGammaValue(), 766);
    ASSERT_EQ(lib.Recorded().size(), 1u);
    EXPECT_EQ(lib.Recorded()[0].compare(0, 32, "Gamma_Icn2112_Compatible_Series("), 0);
}

} // namespace
