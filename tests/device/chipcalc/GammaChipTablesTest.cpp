// Gamma tables of the chips with a vendor library object or a built-in
// generator: what each library is asked, how its curve becomes the table,
// the chip maxima, and the tables of missing or misbehaving libraries.
#include "support/AssertCapture.h"
#include "support/ChipParamSet.h"
#include "support/FakeChipLibFolder.h"
#include "support/TempHome.h"

#include "chip/AXS6018Lib.h"
#include "chip/ICN2053Lib.h"
#include "chip/CNSGammaTableLib.h"
#include "chip/SC6618Lib.h"
#include "chip/SC6618MultiLib.h"
#include "chip/SC6660Lib.h"
#include "chipcalc/GammaCurveGenerator.h"
#include "chipcalc/GammaOptimizer.h"
#include "chipcalc/GammaTableCalculator.h"
#include "tqcommon/UserDirs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <cmath>
#include <string>
#include <vector>

using tqtest::ChipParamSet;
using Calls = std::vector<std::string>;

namespace {

using TableFnList = std::vector<void (CGammaTableCalculator::*)() const>;

uint32_t Entry(const std::vector<uint8_t>& table, size_t i)
{
    return (uint32_t(table[3 * i]) << 16) | (uint32_t(table[3 * i + 1]) << 8) | table[3 * i + 2];
}

// Places of entry i of green and blue in an 8-bit grid table.
size_t Green8(size_t i)
{
    return i < 64 ? 256 + i : 320 + i;
}
size_t Blue8(size_t i)
{
    return i < 64 ? 320 + i : 512 + i;
}

// k x i + base for i = 0 .. n - 1.
std::vector<double> Ramp(size_t n, double k, double base = 0.0)
{
    std::vector<double> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = base + k * double(i);
    return v;
}

// The calls of a record whose name starts with one of the given prefixes.
Calls Only(const Calls& calls, const std::vector<std::string>& prefixes)
{
    Calls out;
    for (const std::string& c : calls)
        for (const std::string& p : prefixes)
            if (c.compare(0, p.size(), p) == 0) {
                out.push_back(c);
                break;
            }
    return out;
}

// Every colour of an 8-bit table holds the same curve.
void ExpectSingleCurve(const std::vector<uint8_t>& table)
{
    for (size_t i = 0; i < 256; ++i) {
        ASSERT_EQ(Entry(table, Green8(i)), Entry(table, i)) << i;
        ASSERT_EQ(Entry(table, Blue8(i)), Entry(table, i)) << i;
    }
}

// A parameter set with a gamma of 2.2, curve type 0 and the given shake.
void SetGamma(ChipParamSet& p, int shakeBits)
{
    p->chipControlFactor = 2.2f;
    p->gammaCurveType = 0;
    p->screenShake = shakeBits ? uint8_t(0x80 | (shakeBits - 1)) : 0;
}

// Protects the SC6660 table: the top value handed to the library (widened
// by the shake), the curve type modes, the stored weight, the shake shift
// of the written values and the parameter block generated afterwards.
TEST(GammaChipTables, SC6660TopValueModesAndWeight)
{
    tqtest::TempHome home;
    tqtest::FakeChipLibFolder folder;
    const std::string lib = CSC6660Lib::kLibraryPath;
    folder.Install("fake_sc6660", lib);
    struct Case {
        int shakeBits, curveType, highBitType, videoSource;
        const char* call; // null: no curve asked for
        int shift;
    };
    const Case cases[] = {
        {0, 0, 9, 0, "CreateGammaTable(2.2,10,20,4095,0)", 0},
        {2, 0, 9, 0, "CreateGammaTable(2.2,10,20,16383,0)", 2},
        {6, 0, 9, 0, "CreateGammaTable(2.2,10,20,262143,0)", 6},
        {0, 1, 9, 0, "CreateGammaTable(2.2,20,40,4095,0)", 0},
        {0, 2, 9, 0, "CreateGammaTable(2.2,10,20,4095,3)", 0},
        {0, 3, 9, 0, nullptr, 0},
        // 10- and 12-bit sources take the high-bit curve type.
        {0, 9, 2, 2, "CreateGammaTable(2.2,10,20,4095,3)", 0},
        {0, 9, 1, 4, "CreateGammaTable(2.2,20,40,4095,0)", 0},
    };
    const std::vector<double> curve = Ramp(256, 60.0, 1.0);
    for (const Case& c : cases) {
        ChipParamSet p;
        p.Chip(144);
        SetGamma(p, c.shakeBits);
        p->gammaCurveType = uint8_t(c.curveType);
        p->gammaCurveTypeHighBit = uint8_t(c.highBitType);
        p->videoSourceBit = uint8_t(c.videoSource);
        p->gammaWeight = 7;
        p->sc6660Lib = new CSC6660Lib();
        folder.Reset(lib);
        folder.SetCurve(lib, curve);
        folder.SetResult(lib, "CreateGammaTable", 3);
        std::fill(p->gammaTable8.begin(), p->gammaTable8.end(), 0x11);
        CGammaTableCalculator(p.Get()).CalGammaTableForSC6660();

        const Calls calls = folder.Calls(lib);
        EXPECT_EQ(Only(calls, {"CreateGammaTable"}), c.call ? Calls{c.call} : Calls{}) << c.curveType;
        EXPECT_EQ(Only(calls, {"GetGenParamBufLen"}).size(), 1u) << "the parameter block follows";
        EXPECT_EQ(p->gammaWeight, c.call ? 3u : 7u);
        const std::vector<uint8_t>& t = p->gammaTable8;
        for (size_t i : {size_t(0), size_t(1), size_t(100), size_t(255)})
            EXPECT_EQ(Entry(t, i), c.call ? uint32_t(curve[i] * 256) >> c.shift : 0u) << i;
        ExpectSingleCurve(t);
    }
}

// Protects the SC6660 weight against the library's failure answer: -1 is
// not a weight, the one in use stays.
TEST(GammaChipTables, SC6660FailedCurveKeepsTheWeight)
{
    tqtest::TempHome home;
    tqtest::FakeChipLibFolder folder;
    const std::string lib = CSC6660Lib::kLibraryPath;
    folder.Install("fake_sc6660", lib);
    ChipParamSet p;
    p.Chip(144);
    SetGamma(p, 0);
    p->gammaWeight = 5;
    p->sc6660Lib = new CSC6660Lib();
    folder.SetResult(lib, "CreateGammaTable", -1);
    CGammaTableCalculator(p.Get()).CalGammaTableForSC6660();
    EXPECT_EQ(p->gammaWeight, 5u);
}

// Protects the SC6618 and SC6618-multi top values (brightness factor, the
// three-plane chips without it, LS9928/LS9931 without the shake widening),
// the colour planes of LS9901-type chips and the parameter blocks.
TEST(GammaChipTables, SC6618FamilyTopValuesAndPlanes)
{
    tqtest::TempHome home;
    tqtest::FakeChipLibFolder folder;
    const std::string lib18 = CSC6618Lib::kLibraryPath;
    const std::string libMulti = CSC6618MultiLib::kLibraryPath;
    folder.Install("fake_sc6618", lib18);
    folder.Install("fake_sc6618multi", libMulti);

    {
        ChipParamSet p;
        p.Chip(145);
        SetGamma(p, 2);
        p->gammaWeight = 9;
        p->sc6618Lib = new CSC6618Lib();
        folder.SetValue(lib18, "GetBrightBF", 50);
        folder.SetCurve(lib18, Ramp(256, 10.0));
        CGammaTableCalculator(p.Get()).CalGammaTableForSC6618();
        // 0.5 x 4095 = 2047.5, widened by 2 bits: 8193; the weight is not the
        // SC6618's.
        const Calls calls = folder.Calls(lib18);
        EXPECT_EQ(Only(calls, {"CreateGammaTable6618"}), (Calls{"CreateGammaTable6618(2.2,10,20,8193,0)"}));
        EXPECT_EQ(Only(calls, {"GetGenParamBufLen6618"}).size(), 1u);
        EXPECT_EQ(p->gammaWeight, 9u);
        EXPECT_EQ(Entry(p->gammaTable8, 255), uint32_t(2550 * 256) >> 2);
        ExpectSingleCurve(p->gammaTable8);
    }

    struct MultiCase {
        int chip, shakeBits;
        const char* call;
    };
    const MultiCase cases[] = {
        {96, 0, "CreateGammaTable6619(2.2,10,20,4095,0)"},  // no brightness factor
        {98, 2, "CreateGammaTable6619(2.2,10,20,16383,0)"}, // shake widens
        {150, 0, "CreateGammaTable6619(2.2,10,20,2047,0)"},
        {159, 2, "CreateGammaTable6619(2.2,10,20,2047,0)"}, // the library takes the shake
        {100, 6, "CreateGammaTable6619(2.2,10,20,2047,0)"},
        {150, 2, "CreateGammaTable6619(2.2,10,20,8193,0)"},
    };
    // Red 0, 1, 2 ..., green 1000 + i, blue 2000 + i.
    std::vector<double> planes = Ramp(256, 1.0);
    for (double base : {1000.0, 2000.0}) {
        const std::vector<double> plane = Ramp(256, 1.0, base);
        planes.insert(planes.end(), plane.begin(), plane.end());
    }
    for (const MultiCase& c : cases) {
        ChipParamSet p;
        p.Chip(c.chip);
        SetGamma(p, c.shakeBits);
        p->sc6618MultiLib = new CSC6618MultiLib();
        folder.Reset(libMulti);
        folder.SetValue(libMulti, "GetBrightBF", 50);
        folder.SetCurve(libMulti, planes);
        CGammaTableCalculator(p.Get()).CalGammaTableForSC6618Multi();
        const Calls calls = folder.Calls(libMulti);
        EXPECT_EQ(Only(calls, {"CreateGammaTable6619"}), Calls{c.call}) << c.chip;
        EXPECT_EQ(Only(calls, {"GetGenParamBufLen6619"}).size(), 1u);
        const std::vector<uint8_t>& t = p->gammaTable8;
        const bool threePlanes = c.chip <= 98;
        for (size_t i : {size_t(0), size_t(63), size_t(64), size_t(255)}) {
            EXPECT_EQ(Entry(t, i), uint32_t(i * 256) >> c.shakeBits) << c.chip << " " << i;
            EXPECT_EQ(Entry(t, Green8(i)), uint32_t(((threePlanes ? 1000 : 0) + i) * 256) >> c.shakeBits);
            EXPECT_EQ(Entry(t, Blue8(i)), uint32_t(((threePlanes ? 2000 : 0) + i) * 256) >> c.shakeBits);
        }
    }
}

// Protects the SC overloads: the given gamma, no shake widening of the top
// value but the shake shift of the output, 256 entries with the first 64
// again at bytes 768 and 960 (the green and blue quarters the buffer holds;
// a chip whose library gives one curve per colour fills them from its green
// and blue curves), nothing from byte 1152 on, no weight and no parameter
// block.
TEST(GammaChipTables, SCOverloadsWriteTheCallersBuffer)
{
    tqtest::TempHome home;
    tqtest::FakeChipLibFolder folder;
    const std::string lib60 = CSC6660Lib::kLibraryPath;
    const std::string lib18 = CSC6618Lib::kLibraryPath;
    const std::string libMulti = CSC6618MultiLib::kLibraryPath;
    folder.Install("fake_sc6660", lib60);
    folder.Install("fake_sc6618", lib18);
    folder.Install("fake_sc6618multi", libMulti);

    struct Case {
        int chip;
        const std::string& lib;
        const char* call;
    };
    const Case cases[] = {
        {144, lib60, "CreateGammaTable(1.8,10,20,4095,0)"},
        {145, lib18, "CreateGammaTable6618(1.8,10,20,4095,0)"},
        {96, libMulti, "CreateGammaTable6619(1.8,10,20,4095,0)"},
        {98, libMulti, "CreateGammaTable6619(1.8,10,20,4095,0)"},
        {150, libMulti, "CreateGammaTable6619(1.8,10,20,4095,0)"},
    };
    for (const Case& c : cases) {
        ChipParamSet p;
        p.Chip(c.chip);
        SetGamma(p, 2);
        p->gammaWeight = 4;
        p->sc6660Lib = new CSC6660Lib();
        p->sc6618Lib = new CSC6618Lib();
        p->sc6618MultiLib = new CSC6618MultiLib();
        folder.Reset(c.lib);
        folder.SetCurve(c.lib, Ramp(768, 3.0, 1.0));
        std::vector<uint8_t> buffer(2304, 0x5A);
        CGammaTableCalculator calc(p.Get());
        if (c.chip == 144)
            calc.CalGammaTableForSC6660(1.8f, buffer.data());
        else if (c.chip == 145)
            calc.CalGammaTableForSC6618(1.8f, buffer.data());
        else
            calc.CalGammaTableForSC6618Multi(1.8f, buffer.data());
        const Calls calls = folder.Calls(c.lib);
        EXPECT_EQ(Only(calls, {"CreateGammaTable"}), Calls{c.call});
        EXPECT_TRUE(Only(calls, {"GetGenParamBufLen"}).empty());
        EXPECT_EQ(p->gammaWeight, 4u);
        for (size_t i = 0; i < 256; ++i)
            ASSERT_EQ(Entry(buffer, i), uint32_t((1 + 3 * i) * 256) >> 2) << c.chip << " " << i;
        // The library's curve: red entries 0-255, green 256-511, blue 512-767.
        const bool threePlanes = c.chip >= 96 && c.chip <= 98;
        for (size_t i = 0; i < 64; ++i) {
            const size_t green = threePlanes ? 256 + i : i;
            const size_t blue = threePlanes ? 512 + i : i;
            ASSERT_EQ(Entry(buffer, 256 + i), uint32_t((1 + 3 * green) * 256) >> 2) << c.chip << " " << i;
            ASSERT_EQ(Entry(buffer, 320 + i), uint32_t((1 + 3 * blue) * 256) >> 2) << c.chip << " " << i;
        }
        EXPECT_TRUE(std::all_of(buffer.begin() + 1152, buffer.end(), [](uint8_t b) { return b == 0x5A; }));
        // A null buffer is left alone.
        calc.CalGammaTableForSC6660(1.8f, nullptr);
    }
}

// Protects the chips whose library object is missing: the SC and AXS6018
// tables stay as they were, the SC maximum is 65535, the AXS6018 one 0.
TEST(GammaChipTables, MissingLibraryObjectsLeaveTheTable)
{
    struct Case {
        int chip;
        void (CGammaTableCalculator::*table)() const;
    };
    const Case cases[] = {
        {144, &CGammaTableCalculator::CalGammaTableForSC6660},
        {145, &CGammaTableCalculator::CalGammaTableForSC6618},
        {150, &CGammaTableCalculator::CalGammaTableForSC6618Multi},
        {263, &CGammaTableCalculator::CalGammaTableForAXS6018},
    };
    for (const Case& c : cases) {
        ChipParamSet p;
        p.Chip(c.chip);
        SetGamma(p, 0);
        std::fill(p->gammaTable8.begin(), p->gammaTable8.end(), 0x3C);
        const std::vector<uint8_t> before = p->gammaTable8;
        CGammaTableCalculator calc(p.Get());
        (calc.*c.table)();
        EXPECT_EQ(p->gammaTable8, before) << c.chip;
        EXPECT_EQ(calc.GetSCChipMaxGammaValue(), 65535);
        EXPECT_EQ(calc.GetAXS6018MaxGammaValue(), 0);
    }
}

// Protects the SC maxima: brightness (and limit) factors in single
// precision, truncated.
TEST(GammaChipTables, SCMaxima)
{
    tqtest::TempHome home;
    tqtest::FakeChipLibFolder folder;
    folder.Install("fake_sc6660", CSC6660Lib::kLibraryPath);
    folder.Install("fake_sc6618", CSC6618Lib::kLibraryPath);
    folder.Install("fake_sc6618multi", CSC6618MultiLib::kLibraryPath);
    folder.SetValue(CSC6660Lib::kLibraryPath, "GetBrightness", 50);
    folder.SetValue(CSC6660Lib::kLibraryPath, "GetBrightnessLimit", 80);
    folder.SetValue(CSC6618Lib::kLibraryPath, "GetBrightBF", 33);
    folder.SetValue(CSC6618MultiLib::kLibraryPath, "GetBrightBF", 50);
    const struct {
        int chip, expected;
    } cases[] = {{144, 1638}, {145, 1351}, {96, 2047}, {150, 2047}, {17, 65535}};
    for (const auto& c : cases) {
        ChipParamSet p;
        p.Chip(c.chip);
        p->sc6660Lib = new CSC6660Lib();
        p->sc6618Lib = new CSC6618Lib();
        p->sc6618MultiLib = new CSC6618MultiLib();
        EXPECT_EQ(CGammaTableCalculator(p.Get()).GetSCChipMaxGammaValue(), c.expected) << c.chip;
    }
}

// Protects the FM6356 / FM6363 tables and maxima: the bright level 0 set
// to 100, the ICN2053 groups over 60 handed to the generator of the
// series, and a maximum of 0 without groups.
TEST(GammaChipTables, FM6356AndFM6363FromTheGenerators)
{
    struct Case {
        int ex;
        bool v1;
    };
    for (const Case& c : {Case{247, true}, Case{235, true}, Case{250, false}}) {
        ChipParamSet p;
        p.Chip(206, c.ex).Scan(1).Clock(5);
        SetGamma(p, 2);
        p->SetICN2053BrightLevel(0);
        CGammaTableCalculator calc(p.Get());
        calc.CalGammaTableForFM6356();
        EXPECT_EQ(p->GetICN2053BrightLevel(), 100);
        const int groups = std::min(p->GetRefreshFreqICN2053_8X(), 30720) / 60;
        ASSERT_GT(groups, 0);
        std::vector<int32_t> curve(256, 0);
        CGammaCurveGenerator generator;
        generator.Init();
        if (c.v1)
            generator.GammaV1(curve.data(), 8, groups, 2.2f);
        else
            generator.Gamma6526(curve.data(), 8, groups, 2.2f);
        for (size_t i = 0; i < 256; ++i)
            ASSERT_EQ(Entry(p->gammaTable8, i), uint32_t(curve[i]) * 256u) << c.ex << " " << i; // no shake shift
        ExpectSingleCurve(p->gammaTable8);
        // Only chip-type-ex 247 of the FM6356 series has a maximum.
        EXPECT_EQ(calc.GetFM6356MaxGammaValue(), c.ex == 235 ? 0 : curve[255]) << c.ex;
    }
    // No groups (a frame too short for one scan round): no maximum.
    ChipParamSet none;
    none.Chip(206, 247).Scan(64).Clock(255);
    none->SetICN2053BrightLevel(0);
    ASSERT_LT(none->GetRefreshFreqICN2053_8X(), 60);
    EXPECT_EQ(CGammaTableCalculator(none.Get()).GetFM6356MaxGammaValue(), 0);
    EXPECT_EQ(none->GetICN2053BrightLevel(), 100);
}

// Protects the FM6565 table and maximum: group count from Plus byte 5,
// area count four times Plus byte 21, no shake shift.
TEST(GammaChipTables, FM6565FromTheGenerator)
{
    ChipParamSet p;
    p.Chip(193, 248).Plus(5, 0x83).Plus(21, 16);
    SetGamma(p, 2);
    CGammaTableCalculator calc(p.Get());
    calc.CalGammaTableForFM6565();
    std::vector<int32_t> curve(256, 0);
    CGammaCurveGenerator generator;
    generator.Init();
    ASSERT_EQ(generator.GammaV1_65306540(curve.data(), 8, 4, 64, 2.2f), 0);
    for (size_t i = 0; i < 256; ++i)
        ASSERT_EQ(Entry(p->gammaTable8, i), uint32_t(curve[i]) * 256u) << i;
    ExpectSingleCurve(p->gammaTable8);
    EXPECT_EQ(calc.GetFM6565MaxGammaValue(), curve[255]);
    EXPECT_EQ(curve[255], 4 * 64 - 1);
}

// Protects the AXS6018 table: one library curve per colour (Plus bytes 50,
// 51, 52), each value moved up to 24 bits by the grey level and down by
// the shake, written to its own colour; the maximum is the largest value.
TEST(GammaChipTables, AXS6018ThreeColourCurves)
{
    tqtest::FakeChipLibFolder folder;
    const std::string lib = CAXS6018Lib::kLibraryPath;
    folder.Install("fake_axs6018", lib);
    folder.SetCurve(lib, Ramp(256, 2.0));
    ChipParamSet p;
    p.Chip(263).Plus(48, 7).Plus(49, 9).Plus(50, 1).Plus(51, 2).Plus(52, 3);
    SetGamma(p, 2);
    p->axs6018Lib = new CAXS6018Lib();
    const int g = p->GetGrayLevel();
    CGammaTableCalculator calc(p.Get());
    calc.CalGammaTableForAXS6018();
    const std::string gs = std::to_string(g);
    EXPECT_EQ(folder.Calls(lib), (Calls{"axs6018_GetGamma(" + gs + ",2.2,7,1,9)", "axs6018_GetGamma(" + gs + ",2.2,7,2,9)",
                                        "axs6018_GetGamma(" + gs + ",2.2,7,3,9)"}));
    const auto expected = [g](size_t i, int colourByte) {
        return std::min<uint32_t>((uint32_t(2 * i + colourByte) << (24 - g)) >> 2, 0xFFFFFE);
    };
    for (size_t i : {size_t(0), size_t(63), size_t(64), size_t(255)}) {
        EXPECT_EQ(Entry(p->gammaTable8, i), expected(i, 1)) << i;
        EXPECT_EQ(Entry(p->gammaTable8, Green8(i)), expected(i, 2)) << i;
        EXPECT_EQ(Entry(p->gammaTable8, Blue8(i)), expected(i, 3)) << i;
    }
    EXPECT_EQ(calc.GetAXS6018MaxGammaValue(), 2 * 255 + 3);

    // The parameter set's entry point writes this table and no other.
    const std::vector<uint8_t> table8 = p->gammaTable8;
    std::fill(p->gammaTable8.begin(), p->gammaTable8.end(), 0);
    std::fill(p->gammaTable10.begin(), p->gammaTable10.end(), 0x42);
    const std::vector<uint8_t> table10 = p->gammaTable10;
    p->CalGammaTableForAXS6018();
    EXPECT_EQ(p->gammaTable8, table8);
    EXPECT_EQ(p->gammaTable10, table10);
}

// Protects the SM16389-series maximum: SM16609 reads Plus bytes 27 and 7,
// the others 25 and 5; limited to 65535.
TEST(GammaChipTables, SM16389Maxima)
{
    const struct {
        int chip, b5, b7, b25, b27, expected;
    } cases[] = {
        {187, 0x83, 0, 10, 0, 159},      // 4 x 10 x 4 - 1
        {282, 0, 0x81, 0, 12, 95},       // 4 x 12 x 2 - 1
        {272, 0x7F, 0, 255, 0, 65535},   // 130560 - 1 limited
        {187, 0, 0, 0, 0, -1},
    };
    for (const auto& c : cases) {
        ChipParamSet p;
        p.Chip(c.chip).Plus(5, c.b5).Plus(7, c.b7).Plus(25, c.b25).Plus(27, c.b27);
        EXPECT_EQ(CGammaTableCalculator(p.Get()).GetSM16389MaxGammaValue(), c.expected) << c.chip;
    }
}

// Protects the mend and the bounds of library curves: a negative value
// gives entry 0 (not full brightness), values past the 24 bits give
// 0xFFFFFE, whatever the shake.
TEST(GammaChipTables, LibraryCurveValuesOutOfRange)
{
    tqtest::TempHome home;
    tqtest::FakeChipLibFolder folder;
    const std::string lib = CSC6660Lib::kLibraryPath;
    folder.Install("fake_sc6660", lib);
    std::vector<double> curve(256, 100.0);
    curve[0] = -1.0;
    curve[1] = double(INT_MIN);
    curve[2] = double(INT_MAX);
    curve[3] = 65536.0; // x 256 = 0x1000000
    curve[4] = 65535.0; // x 256 = 0xFFFF00, kept
    for (int shake : {0, 2, 6}) {
        ChipParamSet p;
        p.Chip(144);
        SetGamma(p, shake);
        p->sc6660Lib = new CSC6660Lib();
        folder.SetCurve(lib, curve);
        CGammaTableCalculator(p.Get()).CalGammaTableForSC6660();
        const std::vector<uint8_t>& t = p->gammaTable8;
        EXPECT_EQ(Entry(t, 0), 0u) << shake;
        EXPECT_EQ(Entry(t, 1), 0u) << shake;
        EXPECT_EQ(Entry(t, 2), 0xFFFFFEu) << shake;
        EXPECT_EQ(Entry(t, 3), shake ? 0x1000000u >> shake : 0xFFFFFEu) << shake;
        EXPECT_EQ(Entry(t, 4), 0xFFFF00u >> shake) << shake;
    }
}

// Protects a missing table: the consistency report names it and nothing
// is asked of the library or written.
TEST(GammaChipTables, MissingTableIsReported)
{
    tqtest::TempHome home;
    tqtest::FakeChipLibFolder folder;
    const std::string lib = CSC6660Lib::kLibraryPath;
    folder.Install("fake_sc6660", lib);
    ChipParamSet p;
    p.Chip(144);
    SetGamma(p, 0);
    p->gammaWeight = 2;
    p->sc6660Lib = new CSC6660Lib();
    folder.Reset(lib);
    p->gammaTable8.clear();
    tqtest::AssertCapture capture;
    CGammaTableCalculator calc(p.Get());
    calc.CalGammaTableForSC6660();
    calc.CalGammaTableForFM6565();
    const auto reports = capture.Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].expression, "pGamaTable");
    EXPECT_EQ(reports[1].expression, "pGamaTable");
    EXPECT_TRUE(folder.Calls(lib).empty());
    EXPECT_EQ(p->gammaWeight, 2u);
    EXPECT_TRUE(p->gammaTable8.empty());
}

// Protects the CNS table: the chip code handed to the wrapper (CNS7263 by
// its secondary type), the card's refresh and bright level, no shake shift;
// chips without a model get an all-zero table and a maximum of 0.
TEST(GammaChipTables, CNSModelsAndCurve)
{
    tqtest::FakeChipLibFolder folder;
    const std::string lib = CCNSGammaTableLib::kLibraryPath;
    folder.Install("fake_cns", lib);
    struct Case {
        int chip, ex, custom14;
        int model, maxMode; // -1: no call
    };
    const Case cases[] = {
        {206, 0, 0, 0, 0}, {226, 0, 0, 1, 0}, {226, 266, 0, 2, 0}, {302, 0, 64, 3, 2},
        {302, 0, 128, 3, 3}, {302, 0, 7, 3, 0}, {217, 0, 0, -1, -1},
    };
    std::vector<double> curve = Ramp(512, 40.0, 0.5);
    curve[7] = std::nan("");
    curve[8] = -3.0;
    for (const Case& c : cases) {
        ChipParamSet p;
        p.Chip(c.chip, c.ex).Scan(8).Clock(4).Custom(14, c.custom14);
        SetGamma(p, 2);
        p->SetICN2053BrightLevel(77);
        const std::string refresh = std::to_string(p->CalRefreshFreq(nullptr));
        folder.Reset(lib);
        folder.SetCurve(lib, curve);
        std::fill(p->gammaTable8.begin(), p->gammaTable8.end(), 0x66);
        CGammaTableCalculator calc(p.Get());
        calc.CalGammaTableForCNSChip();
        const int max = calc.GetCNSMaxGammaValue();
        if (c.model < 0) {
            EXPECT_TRUE(folder.Calls(lib).empty()) << c.chip;
            EXPECT_TRUE(std::all_of(p->gammaTable8.begin(), p->gammaTable8.end(), [](uint8_t b) { return b == 0; }));
            EXPECT_EQ(max, 0);
            continue;
        }
        const std::string head = "GeneratedGammaCurve(2.2," + refresh + ",77," + std::to_string(c.model) + ",";
        EXPECT_EQ(folder.Calls(lib), (Calls{head + "0)", head + std::to_string(c.maxMode) + ")"})) << c.chip;
        EXPECT_EQ(Entry(p->gammaTable8, 0), 128u); // 0.5 x 256, no shake shift
        EXPECT_EQ(Entry(p->gammaTable8, 100), uint32_t(4000.5 * 256));
        EXPECT_EQ(Entry(p->gammaTable8, 7), 0u); // NaN
        EXPECT_EQ(Entry(p->gammaTable8, 8), 0u); // negative
        ExpectSingleCurve(p->gammaTable8);
        EXPECT_EQ(max, 10200); // trunc(0.5 + 40 x 255)
    }
}

// Protects the HX8864 table: merge mode and GCLK code from the series'
// registers (HX8863/HX8865 from Plus bytes 5 and 17, merge at most 5), the
// optimiser's curve without shake shift, and the maximum at the grey depth.
TEST(GammaChipTables, HX8864FromTheOptimiser)
{
    struct Case {
        int chip, b5, b17, merge, gclk;
    };
    const Case cases[] = {
        {293, 0xE0, 0x08, 5, 4}, // merge 7 limited to 5, GCLK 2^2
        {293, 0x40, 0x04, 2, 2},
        {71, 0x1E, 0, 5, 4},     // merge 7 limited to 5, GCLK 2^2
        {71, 0x0B, 0, 2, 8},
    };
    for (const Case& c : cases) {
        ChipParamSet p;
        p.Chip(c.chip).Scan(32).Clock(20).Plus(5, c.b5).Plus(17, c.b17);
        SetGamma(p, 2);
        p->SetIHX8864GammaReserve(0);
        const int refresh = int(p->CalRefreshFreq(nullptr));
        std::vector<int32_t> curve(256, 0);
        CGammaOptimizer optimizer;
        optimizer.Init();
        ASSERT_EQ(optimizer.CalcGamma(curve.data(), CGammaOptimizer::kChipCode, 60, refresh, c.merge, 0, c.gclk, 0,
                                      2.2f, 0),
                  0)
            << refresh;
        ASSERT_GT(curve[255], 0);
        CGammaTableCalculator calc(p.Get());
        calc.CalGammaTableForHX8864();
        for (size_t i : {size_t(0), size_t(1), size_t(128), size_t(255)})
            EXPECT_EQ(Entry(p->gammaTable8, i), std::min<uint32_t>(uint32_t(curve[i]) * 256u, 0xFFFFFE))
                << c.chip << " " << i;
        ExpectSingleCurve(p->gammaTable8);
        EXPECT_EQ(calc.GetHX8864MaxGammaValue(), curve[255] >> (16 - p->GetGrayLevel()));
    }
}

// Protects the register maxima that read the refresh: DP5525 from Plus
// bytes 5 and 9, SM16388 and SM16219 by the shift field of SChipCustom
// byte 2 and their doubling bits.
TEST(GammaChipTables, RefreshBasedMaxima)
{
    {
        // The refresh runs first and may write the chip's registers back;
        // the maximum reads them afterwards.
        ChipParamSet p;
        p.Chip(229).Scan(8).Clock(4).Plus(5, 0x83).Plus(9, 0x81);
        const int max = CGammaTableCalculator(p.Get()).GetDP5525MaxGammaValue();
        EXPECT_EQ(max, ((p.PlusByte(5) & 0x7F) + 1) * ((p.PlusByte(9) & 0x7F) + 1) * 4 - 1);
    }
    struct Case {
        int chip, ex, custom2, plus6, factor; // maximum = refresh / 60 x factor
    };
    const Case cases[] = {
        {277, 0, 0x00, 0, 64},   {277, 0, 0x60, 0, 128}, {277, 0, 0x20, 0, 0},   {277, 0, 0x40, 0, 0},
        {277, 0, 0xE0, 0, 256},  {277, 0, 0x00, 0x80, 64}, {17, 118, 0x00, 0, 64}, {17, 118, 0x20, 0, 512},
        {17, 118, 0x40, 0, 256}, {17, 118, 0x60, 0x80, 256}, {17, 118, 0x80, 0, 64},
    };
    for (const Case& c : cases) {
        ChipParamSet p;
        p.Chip(c.chip, c.ex).Scan(8).Clock(4).Custom(2, c.custom2).Plus(6, c.plus6);
        const int r = int(p->CalRefreshFreq(nullptr)) / 60;
        ASSERT_GT(r, 0);
        EXPECT_EQ(CGammaTableCalculator(p.Get()).GetSM16388MaxGammaValue(), r * c.factor)
            << c.chip << " " << c.custom2;
    }
}

// Protects the 10- and 12-bit tables of the chips that follow their 8-bit
// table: red interpolated at the shown depth (single precision, rounded
// steps), written for every colour, green and blue of the 8-bit table not
// counting; nothing without the 8-bit table.
TEST(GammaChipTables, DeeperTablesFromThe8BitTable)
{
    ChipParamSet p;
    p.Chip(263);
    const int shown = p->GetEditGammaBits();
    ASSERT_GE(shown, 11);
    ASSERT_LE(shown, 24);
    const unsigned up = 24 - shown;
    // Red: i x i / 32 (at the shown depth); green and blue something else.
    const auto red = [](int i) { return i * i / 32; };
    for (uint32_t i = 0; i < 256; ++i) {
        const uint32_t v = uint32_t(red(int(i))) << up;
        std::vector<uint8_t>& t = p->gammaTable8;
        t[3 * i] = uint8_t(v >> 16);
        t[3 * i + 1] = uint8_t(v >> 8);
        t[3 * i + 2] = uint8_t(v);
        for (size_t at : {Green8(i), Blue8(i)}) {
            t[3 * at] = 0x12;
            t[3 * at + 1] = 0x34;
            t[3 * at + 2] = 0x56;
        }
    }
    CGammaTableCalculator calc(p.Get());
    for (int bits : {10, 12}) {
        bits == 10 ? calc.Cal10bitGammaTableFrom8bit() : calc.Cal12bitGammaTableFrom8bit();
        const std::vector<uint8_t>& t = bits == 10 ? p->gammaTable10 : p->gammaTable12;
        const size_t n = size_t(1) << bits;
        for (size_t k = 0; k < n; ++k) {
            const float pos = float(255 * k) / float(n - 1);
            const int j = int(pos);
            int32_t v = red(255);
            if (j < 255)
                v = int32_t(float(red(j)) + std::roundf(float(red(j + 1) - red(j)) * (pos - float(j))));
            const uint32_t expected = uint32_t(v) << up;
            ASSERT_EQ(Entry(t, k), expected) << bits << " " << k;
            const size_t q = n / 4;
            const size_t green = bits == 12 ? n + k : (k < q ? n + k : n + q + k);
            const size_t blue = bits == 12 ? 2 * n + k : (k < q ? n + q + k : 2 * n + k);
            ASSERT_EQ(Entry(t, green), expected);
            ASSERT_EQ(Entry(t, blue), expected);
        }
    }

    // Without the 8-bit table: reported, the deeper table untouched.
    p->gammaTable8.clear();
    std::fill(p->gammaTable10.begin(), p->gammaTable10.end(), 0x99);
    tqtest::AssertCapture capture;
    calc.Cal10bitGammaTableFrom8bit();
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Reports()[0].expression, "pGamaTable");
    EXPECT_TRUE(std::all_of(p->gammaTable10.begin(), p->gammaTable10.end(), [](uint8_t b) { return b == 0x99; }));
}

// Protects the CNS7153 custom gamma file: the name from the refresh, the
// scan field, the phase and the open flag, below the program folder; false
// with the path unchanged for a combination without a file.
TEST(GammaChipTables, CNS7153CustomGammaFile)
{
    struct Case {
        int custom3, custom7;
        const char* name; // null: none
    };
    const Case cases[] = {
        {0x70, 0x00, "CNS7153-3840-8-close-1.csv"}, {0xB0, 0x00, "CNS7153-3840-8-close-2.csv"},
        {0xB0, 0x08, "CNS7153-3840-8-open-2.csv"},  {0xF0, 0x00, nullptr}, // no third phase at 3840
        {0x30, 0x00, nullptr},                      // phase 0
        {0x60, 0x00, nullptr},                      // 4 scan: only at 1920 and 2280
    };
    for (const Case& c : cases) {
        ChipParamSet p;
        p.Chip(229).Scan(8).Clock(4).Custom(3, c.custom3).Custom(7, c.custom7);
        ASSERT_EQ(p->CalRefreshFreq(nullptr), 3840u);
        std::string path = "unchanged";
        const bool found = CGammaTableCalculator(p.Get()).GetCNS7153CustomGammaFile(path);
        EXPECT_EQ(found, c.name != nullptr) << c.custom3;
        EXPECT_EQ(path, c.name ? tq::ExecutableDirectory() + "ChipData/custom_gamma/" + c.name : "unchanged");
    }
}

// Protects every chip table and maximum against any stored setting and any
// library curve: register bytes, grey level, shake, gamma (0, negative,
// NaN, infinite), bright level and curve values at their extremes give
// entries of at most 0xFFFFFE, written only inside the tables (the
// sanitizer build runs this too).
TEST(GammaChipTables, RandomSettingsAndCurves)
{
    tqtest::TempHome home;
    tqtest::FakeChipLibFolder folder;
    folder.Install("fake_sc6660", CSC6660Lib::kLibraryPath);
    folder.Install("fake_sc6618", CSC6618Lib::kLibraryPath);
    folder.Install("fake_sc6618multi", CSC6618MultiLib::kLibraryPath);
    folder.Install("fake_axs6018", CAXS6018Lib::kLibraryPath);
    folder.Install("fake_cns", CCNSGammaTableLib::kLibraryPath);
    folder.Install("fake_icn2053_full", CICN2053Lib::kLibraryPath);

    std::mt19937 rng(40);
    const auto pick = [&rng](const auto& list) { return list[rng() % list.size()]; };
    const std::vector<int> chips = {144, 148, 145, 146, 96, 98, 150, 159, 100, 133, 206, 207, 226, 302, 193, 194,
                                    201, 214, 309, 204, 298, 300, 71, 293, 263, 229, 187, 282, 277, 17, 0};
    const std::vector<int> exes = {0, 0, 235, 247, 250, 252, 248, 262, 292, 294, 266, 118};
    const std::vector<float> gammas = {0.0f, -1.0f, std::nanf(""), INFINITY, -INFINITY, 1e-9f, 1.0f, 2.2f,
                                       5.0f, 5.0001f, 100.0f, 1e30f};
    const std::vector<double> extremes = {double(INT_MIN), -1.0, 0.0, 1.0, 255.0, 65535.0, 65536.0,
                                          double(1 << 24), double(INT_MAX)};
    const std::vector<double> cnsExtremes = {std::nan(""), INFINITY, -INFINITY, -1e300, 1e300, 0.5, 65535.9};

    for (int round = 0; round < 150; ++round) {
        std::vector<double> curve(4096), cnsCurve(512);
        for (double& v : curve)
            v = rng() % 4 ? double(int32_t(rng())) / double(1 << (rng() % 31)) : pick(extremes);
        for (double& v : curve)
            v = std::trunc(v);
        for (double& v : cnsCurve)
            v = rng() % 3 ? double(int32_t(rng())) / 256.0 : pick(cnsExtremes);
        for (const char* lib : {CSC6660Lib::kLibraryPath, CSC6618Lib::kLibraryPath, CSC6618MultiLib::kLibraryPath,
                                CAXS6018Lib::kLibraryPath, CICN2053Lib::kLibraryPath}) {
            folder.Reset(lib);
            folder.SetCurve(lib, curve);
            folder.SetValue(lib, "NbitGamma.widen", rng() % 2);
        }
        folder.Reset(CCNSGammaTableLib::kLibraryPath);
        folder.SetCurve(CCNSGammaTableLib::kLibraryPath, cnsCurve);
        for (const char* value : {"GetBrightness", "GetBrightnessLimit", "GetGammaMax", "GetGammaStart",
                                  "GetGammaStep"})
            folder.SetValue(CSC6660Lib::kLibraryPath, value, double(int32_t(rng())) / double(1 << (rng() % 31)));

        ChipParamSet p;
        p.Chip(pick(chips), pick(exes)).Scan(int(rng() % 65)).Clock(int(rng() % 256)).Gray(int(rng() % 26));
        for (int n = 0; n < 16; ++n)
            p.Custom(n, int(rng() & 0xFF));
        for (int n = 0; n < 256; ++n)
            p.Plus(n, int(rng() & 0xFF));
        for (int n = 0; n < 6; ++n)
            p.Global(n, int(rng() & 0xFF));
        p->chipControlFactor = pick(gammas);
        p->screenShake = uint8_t(rng());
        p->videoSourceBit = uint8_t(rng() % 6);
        p->gammaCurveType = uint8_t(rng() % 5);
        p->gammaCurveTypeHighBit = uint8_t(rng() % 5);
        p->gammaExponentAdjust = uint8_t(rng() % 2);
        p->SetICN2053BrightLevel(int(rng() % 4 ? rng() % 300 : int32_t(rng())));
        p->SetIHX8864GammaReserve(uint16_t(rng()));
        p->sc6660Lib = new CSC6660Lib();
        p->sc6618Lib = new CSC6618Lib();
        p->sc6618MultiLib = new CSC6618MultiLib();
        p->axs6018Lib = new CAXS6018Lib();

        CGammaTableCalculator calc(p.Get());
        const TableFnList tables = {
            &CGammaTableCalculator::CalGammaTableForSC6660,      &CGammaTableCalculator::CalGammaTableForSC6618,
            &CGammaTableCalculator::CalGammaTableForSC6618Multi, &CGammaTableCalculator::CalGammaTableForCNSChip,
            &CGammaTableCalculator::CalGammaTableForHX8864,      &CGammaTableCalculator::CalGammaTableForFM6565,
            &CGammaTableCalculator::CalGammaTableForFM6356,      &CGammaTableCalculator::CalGammaTableForAXS6018,
            &CGammaTableCalculator::Cal10bitGammaTableFrom8bit,  &CGammaTableCalculator::Cal12bitGammaTableFrom8bit,
            &CGammaTableCalculator::CalGammaTableForICN2053,     &CGammaTableCalculator::Cal10bitGammaTableForICN2053,
            &CGammaTableCalculator::Cal12bitGammaTableForICN2053, &CGammaTableCalculator::CalGammaTableForICN2055,
            &CGammaTableCalculator::Cal10bitGammaTableForICN2055, &CGammaTableCalculator::Cal12bitGammaTableForICN2055,
            &CGammaTableCalculator::CalGammaTableForICND2165,    &CGammaTableCalculator::Cal10bitGammaTableForICND2165,
            &CGammaTableCalculator::Cal12bitGammaTableForICND2165,
            &CGammaTableCalculator::CalGammaTableForICND2168,    &CGammaTableCalculator::Cal10bitGammaTableForICND2168,
            &CGammaTableCalculator::Cal12bitGammaTableForICND2168,
            &CGammaTableCalculator::CalGammaTableForICN2112,     &CGammaTableCalculator::Cal10bitGammaTableForICN2112,
            &CGammaTableCalculator::Cal12bitGammaTableForICN2112,
        };
        for (auto table : tables) {
            (calc.*table)();
            for (const std::vector<uint8_t>* t : {&p->gammaTable8, &p->gammaTable10, &p->gammaTable12})
                for (size_t i = 0; i < t->size() / 3; ++i)
                    ASSERT_LE(Entry(*t, i), 0xFFFFFEu) << "round " << round << " entry " << i;
        }
        for (auto max : {&CGammaTableCalculator::GetSCChipMaxGammaValue, &CGammaTableCalculator::GetCNSMaxGammaValue,
                         &CGammaTableCalculator::GetHX8864MaxGammaValue, &CGammaTableCalculator::GetFM6565MaxGammaValue,
                         &CGammaTableCalculator::GetFM6356MaxGammaValue, &CGammaTableCalculator::GetAXS6018MaxGammaValue,
                         &CGammaTableCalculator::GetDP5525MaxGammaValue, &CGammaTableCalculator::GetSM16389MaxGammaValue,
                         &CGammaTableCalculator::GetSM16388MaxGammaValue, &CGammaTableCalculator::GetICN2053MaxGammaValue,
                         &CGammaTableCalculator::GetICN2055MaxGammaValue, &CGammaTableCalculator::GetICND2165MaxGammaValue,
                         &CGammaTableCalculator::GetICND2168MaxGammaValue, &CGammaTableCalculator::GetICN2112MaxGammaValue})
            (calc.*max)();
        std::vector<uint8_t> buffer(1152 + 3, 0xEE);
        calc.CalGammaTableForSC6660(pick(gammas), buffer.data());
        calc.CalGammaTableForSC6618(pick(gammas), buffer.data());
        calc.CalGammaTableForSC6618Multi(pick(gammas), buffer.data());
        EXPECT_EQ(buffer[1152], 0xEE);
        std::string path;
        calc.GetCNS7153CustomGammaFile(path);
    }
}

} // namespace
