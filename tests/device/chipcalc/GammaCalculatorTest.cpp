// The gamma table calculator over a parameter set: the common curve with
// its maximum and ceiling, the shown maximum gamma, the HDR and HLG tables
// with their records, missing tables, and random settings.
#include "support/AssertCapture.h"
#include "support/ChipParamSet.h"
#include "support/FakeChipLibFolder.h"
#include "support/TempHome.h"

#include "chip/AXS6018Lib.h"
#include "chip/CNSGammaTableLib.h"
#include "chip/ICN2053Lib.h"
#include "chip/SC6618Lib.h"
#include "chip/SC6618MultiLib.h"
#include "chip/SC6660Lib.h"

#include "chipcalc/GammaCurves.h"
#include "chipcalc/GammaTableCalculator.h"
#include "chipcalc/GammaTableIO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using tqtest::ChipParamSet;

namespace {

uint32_t CalcEntry(const std::vector<uint8_t>& table, int i)
{
    return chipcalc::ReadGammaEntry(table.data(), size_t(i));
}

// Chip 0 (conventional), MBI5041 (drops grey) and LS9928.
constexpr int kConventional = 0;
constexpr int kDropChip = 16;
constexpr int kLS9928 = 159;

void SetShake(ChipParamSet& p, int bits)
{
    p->screenShake = bits ? uint8_t(0x80 | (bits - 1)) : 0;
}

ChipParamSet Conventional(int gray = 16, int chip = kConventional)
{
    ChipParamSet p;
    p.Chip(chip).Gray(gray);
    p->chipControlFactor = 2.2f;
    p->gammaCurveType = 0;
    p->gammaCalcMethod = 2;
    return p;
}

// Protects the common 8-bit table of a plain chip at grey 16, gamma 2.2:
// 0, 0x000100 and 0xFFFFFE at entries 0, 1 and 255, the colours copied, the
// grey drop of the chips that need it (never at grey 9).
TEST(GammaCalculator, CommonCurveThroughTheParameterSet)
{
    ChipParamSet p = Conventional();
    ASSERT_EQ(16, p->GetGrayLevel());
    p->CalGamaTable();
    EXPECT_EQ(0u, CalcEntry(p->gammaTable8, 0));
    EXPECT_EQ(0x000100u, CalcEntry(p->gammaTable8, 1));
    EXPECT_EQ(0xFFFFFEu, CalcEntry(p->gammaTable8, 255));
    EXPECT_EQ(0x000100u, CalcEntry(p->gammaTable8, 257)); // green 1
    EXPECT_EQ(0xFFFFFEu, CalcEntry(p->gammaTable8, 767)); // blue 255

    ChipParamSet drop = Conventional(16, kDropChip);
    ASSERT_EQ(16, drop->GetGrayLevel());
    drop->CalGamaTable();
    EXPECT_EQ(0xFFBFFEu, CalcEntry(drop->gammaTable8, 255));
    EXPECT_EQ(0xFFBFFEu, CalcEntry(drop->gammaTable8, 575));

    ChipParamSet low = Conventional(9, kDropChip);
    if (low->GetGrayLevel() == 9) {
        low->CalGamaTable();
        uint32_t top = CalcEntry(low->gammaTable8, 255);
        EXPECT_EQ(0xFFFFFEu, top);
    }

    // 10 and 12 bits: the same curve at their depth, no drop.
    drop->Cal10BitGamaTable();
    drop->Cal12BitGamaTable();
    EXPECT_EQ(0xFFFFFEu, CalcEntry(drop->gammaTable10, 1023));
    EXPECT_EQ(0xFFFFFEu, CalcEntry(drop->gammaTable12, 4095 + 8192));
    EXPECT_EQ(0u, CalcEntry(drop->gammaTable12, 4096));
}

// Protects the effective curve type: the high-bit byte serves every table
// once the video source is 10 or 12 bits.
TEST(GammaCalculator, CurveTypeFollowsTheVideoSource)
{
    ChipParamSet p = Conventional();
    p->gammaCurveType = chipcalc::kCurveHlg;
    p->gammaCurveTypeHighBit = chipcalc::kCurvePowerPlain1;
    const double x = 100.0 / 255.0;
    const uint32_t hlg = uint32_t(std::llround(double(0xFFFFFF) * x * x / 3.0));
    const uint32_t power = uint32_t(std::llround(double(0xFFFFFF) * std::pow(x, double(2.2f))));
    for (int source : {0, 1, 2, 3, 4}) {
        p->videoSourceBit = uint8_t(source);
        p->CalGamaTable();
        EXPECT_EQ(source == 2 || source == 4 ? power : hlg, CalcEntry(p->gammaTable8, 100)) << source;
    }
}

// Protects the maximum value M and the ceiling C: the grey depth, the shake
// factor and start exponent, the user's shown maximum with the shown grey
// level, and the chips whose curve fixes its own scale (ceiling from M).
TEST(GammaCalculator, MaximumAndCeiling)
{
    struct Case {
        const char* name;
        int chip, gray, shake;
        bool custom;
        int shownMax[3];
        int start[3];
        double max;
        uint32_t ceiling;
    };
    const Case cases[] = {
        {"plain", kConventional, 16, 0, false, {0, 0, 0}, {0, 0, 0}, 65535.0, 0xFFFFFF},
        {"shake 6, start 3", kConventional, 16, 6, false, {0, 0, 0}, {0, 0, 3}, 65535.0 * 8.0, 0xFFFEFF},
        {"shake 2", kConventional, 16, 2, false, {0, 0, 0}, {0, 9, 0}, 65535.0 * 4.0 / 512.0, 0xFFFEFF},
        {"MBI5264, 2^g - 1", 228, 16, 0, false, {0, 0, 0}, {0, 0, 0}, 65535.0, 0xFFFFFF},
        // The XM11202G registers fix 14 grey bits.
        {"XM11202G, own scale", 114, 14, 0, false, {0, 0, 0}, {0, 0, 0}, 16383.0, 16383u << 8},
        {"XM11202G, shake 2", 114, 14, 2, false, {0, 0, 0}, {0, 0, 0}, 16383.0 * 4.0, 0x3FFBFF},
        {"XM11202G, shown 1000", 114, 14, 0, true, {1000, 0, 0}, {0, 0, 0}, 1000.0, 1000u << 8},
    };
    for (const Case& c : cases) {
        ChipParamSet p;
        p.Chip(c.chip).Gray(c.gray);
        SetShake(p, c.shake);
        p->showDefaultMaxGammaOn = c.custom ? 1 : 0;
        std::memcpy(p->showDefaultMaxGamma, c.shownMax, sizeof c.shownMax);
        std::memcpy(p->showDefaultStartGamma, c.start, sizeof c.start);
        ASSERT_EQ(c.gray, p->GetGrayLevel()) << c.name;
        CGammaTableCalculator calc(p.Get());
        double max = -1.0;
        uint32_t ceiling = 0xFFFFFF;
        calc.CalMaxGammaValue(&max, &ceiling);
        EXPECT_DOUBLE_EQ(c.max, max) << c.name;
        EXPECT_EQ(c.ceiling, ceiling) << c.name;
        EXPECT_EQ(int(c.max), p->GetGammaMaxValue()) << c.name;
    }

    // The user's shown values on a grey-scaled chip: M over the shown extra
    // depth, C from M at the remaining bits.
    ChipParamSet p = Conventional();
    p->showDefaultMaxGammaOn = 1;
    p->showDefaultMaxGamma[0] = 40000;
    const int shown = p->GetShowGrayLevel(16);
    CGammaTableCalculator calc(p.Get());
    double max = 0.0;
    uint32_t ceiling = 0;
    calc.CalMaxGammaValue(&max, &ceiling);
    EXPECT_DOUBLE_EQ(40000.0 / double(shown - 16 + 1), max);
    EXPECT_EQ((uint32_t(max) << 8) + 255u, ceiling);
    calc.CalMaxGammaValue(nullptr, nullptr); // either output may be left out
}

// Protects the shown maximum gamma: LS9928 without its library and a 2-bit
// shake gives 16383, 65532, 1048512; a scale multiplies all three; the
// user's values stay while the common curve is chosen.
TEST(GammaCalculator, ResetShowDefaultMaxGamma)
{
    ChipParamSet p;
    p.Chip(kLS9928).Gray(16);
    SetShake(p, 2);
    ASSERT_EQ(16, p->GetEditGammaBits());
    p->ResetShowDefaultMaxGamma();
    EXPECT_EQ(16383, p->showDefaultMaxGamma[0]);
    EXPECT_EQ(65532, p->showDefaultMaxGamma[1]);
    EXPECT_EQ(1048512, p->showDefaultMaxGamma[2]);

    CGammaTableCalculator(p.Get()).ResetShowDefaultMaxGamma(0.5);
    EXPECT_EQ(8191, p->showDefaultMaxGamma[0]);
    EXPECT_EQ(32766, p->showDefaultMaxGamma[1]);
    EXPECT_EQ(524256, p->showDefaultMaxGamma[2]);

    SetShake(p, 0);
    p->ResetShowDefaultMaxGamma();
    EXPECT_EQ(65535, p->showDefaultMaxGamma[0]);
    EXPECT_EQ(262140, p->showDefaultMaxGamma[1]);
    EXPECT_EQ(4194240, p->showDefaultMaxGamma[2]);

    p->showDefaultMaxGammaOn = 1;
    p->gammaCalcMethod = 2;
    p->showDefaultMaxGamma[1] = 7;
    p->ResetShowDefaultMaxGamma();
    EXPECT_EQ(7, p->showDefaultMaxGamma[1]);
    p->gammaCalcMethod = 1;
    p->ResetShowDefaultMaxGamma();
    EXPECT_EQ(262140, p->showDefaultMaxGamma[1]);
}

// Protects the HDR records: peak 0 is stored as 1000 and the table computed
// for 1000 nits; 600 with the at-least-1000 flag computes for 1000 and keeps
// 600; the default shifts 4, 17 and 67 land in the shift bytes of their
// depth (and shiftGrayScale for 12 bits) and leave the flag bytes.
TEST(GammaCalculator, HdrRecords)
{
    ChipParamSet p = Conventional();
    p->hdr8Param = SHdrGammaParam{0, 0, 1, 0};
    p->CalHDR8bitGamaTable();
    EXPECT_EQ(1000u, p->hdr8Param.peakLuminance);
    EXPECT_EQ(4, p->hdr8Param.scale); // shift 4, custom flag still clear
    const std::vector<uint8_t> at1000 = p->hdrTable8;

    p->hdr8Param = SHdrGammaParam{600, 0, 1, 0};
    p->CalHDR8bitGamaTable();
    EXPECT_EQ(600u, p->hdr8Param.peakLuminance);
    EXPECT_EQ(at1000, p->hdrTable8);
    p->hdr8Param = SHdrGammaParam{600, 0, 0, 0};
    p->CalHDR8bitGamaTable();
    EXPECT_NE(at1000, p->hdrTable8);

    EXPECT_EQ(4, p->SetDefaultShiftGrayScale8bit());
    p->hdr10Param = SHdrGammaParam{1000, 0xAB00 | 99, 1, 1};
    EXPECT_EQ(17, p->SetDefaultShiftGrayScale10bit());
    EXPECT_EQ(0xAB00 | 17, p->hdr10Param.scale);
    EXPECT_EQ(1, p->hdr10Param.limitFlag);
    EXPECT_EQ(1, p->hdr10Param.mode);
    EXPECT_EQ(67, p->SetDefaultShiftGrayScale12bit());
    EXPECT_EQ(67, p->hdr12Param.scale);
    EXPECT_EQ(67, p->shiftGrayScale);

    // A custom shift is used as stored and never replaced: 8 bits keep the
    // flag in byte 5, 12 bits in byte 6.
    p->hdr8Param = SHdrGammaParam{1000, 0x0100 | 0, 0, 0};
    p->CalHDR8bitGamaTable();
    EXPECT_EQ(0x0100, p->hdr8Param.scale);
    chipcalc::SHdrCurve shiftless;
    shiftless.bits = 8;
    shiftless.maximum = 65535;
    shiftless.gamma = double(2.2f);
    std::vector<uint8_t> expected(2304);
    chipcalc::HdrGammaCurve(expected.data(), shiftless);
    EXPECT_EQ(expected, p->hdrTable8);

    p->hdr12Param = SHdrGammaParam{1000, 500, 1, 0};
    p->shiftGrayScale = 500;
    p->CalHDR12bitGamaTable();
    EXPECT_EQ(500, p->hdr12Param.scale);
    chipcalc::SHdrCurve custom12;
    custom12.bits = 12;
    custom12.maximum = 65535;
    custom12.shift = 500;
    custom12.gamma = double(2.2f);
    std::vector<uint8_t> expected12(36864);
    chipcalc::HdrGammaCurve(expected12.data(), custom12);
    EXPECT_EQ(expected12, p->hdrTable12);
}

// Protects what the HDR table reads from the set: the tone mapping of its
// own depth, the PQ-follow flag and the low-grey lift byte (8 and 10 bits
// only).
TEST(GammaCalculator, HdrSettingsReachTheCurve)
{
    struct Case {
        int bits;
        int tone;
        bool follow;
        bool liftByte;
    };
    const Case cases[] = {{8, 1, false, false}, {10, 2, true, false}, {12, 1, false, true},
                          {8, 0, true, true},   {10, 0, false, true}, {12, 2, true, false}};
    for (const Case& c : cases) {
        ChipParamSet p = Conventional();
        const unsigned char selector = c.bits == 8 ? 0 : c.bits == 10 ? 2 : 4;
        p->SetEnableToneMapping(selector, uint8_t(c.tone));
        p->SetEnableToneMapping(uint8_t((selector + 2) % 6), uint8_t(3 - c.tone)); // another depth's field
        p->pqFollowGamma = c.follow ? 1 : 0;
        SHdrGammaParam& rec = c.bits == 8 ? p->hdr8Param : c.bits == 10 ? p->hdr10Param : p->hdr12Param;
        rec = c.bits == 12 ? SHdrGammaParam{1000, 20, 1, uint8_t(c.liftByte)}
                           : SHdrGammaParam{1000, 0x0100 | 20, 0, uint8_t(c.liftByte)};
        if (c.bits == 12)
            p->shiftGrayScale = 20;
        chipcalc::SHdrCurve curve;
        curve.bits = c.bits;
        curve.maximum = 65535;
        curve.shift = 20;
        curve.gamma = double(2.2f);
        curve.followGamma = c.follow;
        curve.toneMapping = c.tone;
        curve.lowGrayLift = c.liftByte && c.bits != 12; // 12 bits: byte 7 is the at-least-1000 flag
        std::vector<uint8_t> expected(size_t(9) * size_t(chipcalc::GammaEntriesPerColour(c.bits)));
        chipcalc::HdrGammaCurve(expected.data(), curve);
        CGammaTableCalculator calc(p.Get());
        if (c.bits == 8)
            calc.CalHDR8bitGamaTable();
        else if (c.bits == 10)
            calc.CalHDR10bitGamaTable();
        else
            calc.CalHDR12bitGamaTable();
        EXPECT_EQ(expected, c.bits == 8 ? p->hdrTable8 : c.bits == 10 ? p->hdrTable10 : p->hdrTable12)
            << c.bits << "/" << c.tone;
    }
}

// Protects the HLG tables through the set: 8 bits at grey 16 with the drop
// end at 0xFFBFFF; the follow flag raises the curve to gamma / 2.4.
TEST(GammaCalculator, HlgTables)
{
    ChipParamSet p = Conventional(16, kDropChip);
    p->CalHLG8bitGamaTable();
    EXPECT_EQ(0u, CalcEntry(p->hlgTable8, 0));
    EXPECT_EQ(0xFFBFFFu, CalcEntry(p->hlgTable8, 255));
    p->CalHLG10bitGamaTable();
    EXPECT_EQ(0xFFFFFFu, CalcEntry(p->hlgTable10, 1023));
    p->CalHLG12bitGamaTable();
    EXPECT_EQ(0xFFFFFFu, CalcEntry(p->hlgTable12, 4095 + 4096));

    const uint32_t plain = CalcEntry(p->hlgTable12, 1000);
    p->hlgFollowGamma = 1;
    p->chipControlFactor = 4.8f;
    p->CalHLG12bitGamaTable();
    const double y = chipcalc::HlgCurve(1000.0 / 4095.0);
    EXPECT_EQ(uint32_t(std::llround(std::pow(y, double(4.8f) / 2.4) * double(0xFFFFFF))), CalcEntry(p->hlgTable12, 1000));
    EXPECT_LT(CalcEntry(p->hlgTable12, 1000), plain);
}

// Protects a parameter set without a table: the consistency report under
// the table's name, nothing written (no table and no record).
TEST(GammaCalculator, MissingTables)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> CHWParamRcvGeneral::*table;
        void (CHWParamRcvGeneral::*op)();
    };
    const Case cases[] = {
        {"pGamaTable", &CHWParamRcvGeneral::gammaTable8, &CHWParamRcvGeneral::CalGamaTable},
        {"p10BitGamaTable", &CHWParamRcvGeneral::gammaTable10, &CHWParamRcvGeneral::Cal10BitGamaTable},
        {"p12BitGamaTable", &CHWParamRcvGeneral::gammaTable12, &CHWParamRcvGeneral::Cal12BitGamaTable},
        {"pHDR8bitGammaTable", &CHWParamRcvGeneral::hdrTable8, &CHWParamRcvGeneral::CalHDR8bitGamaTable},
        {"pHDR10bitGammaTable", &CHWParamRcvGeneral::hdrTable10, &CHWParamRcvGeneral::CalHDR10bitGamaTable},
        {"pHDR12bitGammaTable", &CHWParamRcvGeneral::hdrTable12, &CHWParamRcvGeneral::CalHDR12bitGamaTable},
        {"pHLG8bitGammaTable", &CHWParamRcvGeneral::hlgTable8, &CHWParamRcvGeneral::CalHLG8bitGamaTable},
        {"pHLG10bitGammaTable", &CHWParamRcvGeneral::hlgTable10, &CHWParamRcvGeneral::CalHLG10bitGamaTable},
        {"pHLG12bitGammaTable", &CHWParamRcvGeneral::hlgTable12, &CHWParamRcvGeneral::CalHLG12bitGamaTable},
    };
    for (const Case& c : cases) {
        ChipParamSet p = Conventional();
        p->hdr8Param = p->hdr10Param = p->hdr12Param = SHdrGammaParam{0, 0, 0, 0};
        ((*p).*(c.table)).clear();
        tqtest::AssertCapture capture;
        ((*p).*(c.op))();
        const auto reports = capture.Reports();
        ASSERT_EQ(1u, reports.size()) << c.name;
        EXPECT_EQ(c.name, reports[0].expression);
        EXPECT_EQ("GammaTableCalculator", reports[0].file);
        EXPECT_TRUE(((*p).*(c.table)).empty()) << c.name;
        EXPECT_EQ(0u, p->hdr8Param.peakLuminance + p->hdr10Param.peakLuminance + p->hdr12Param.peakLuminance)
            << c.name;
        EXPECT_EQ(0, p->hdr8Param.scale + p->hdr10Param.scale + p->hdr12Param.scale) << c.name;
    }
    // A short table is missing too.
    ChipParamSet p = Conventional();
    p->gammaTable8.resize(2303);
    tqtest::AssertCapture capture;
    p->CalGamaTable();
    EXPECT_EQ(1u, capture.Count());
}

// Protects every table operation against any stored setting (registers,
// grey level, shake byte, gamma 0/negative/NaN, shown values, HDR records,
// curve types, chip types across the families): no undefined behaviour
// (run under the sanitizers), common-curve entries at most 0xFFFFFE, HDR
// and HLG entry 0 black.
TEST(GammaCalculator, RandomSettings)
{
    const int chips[] = {0, 3, 16, 46, 71, 80, 100, 114, 116, 133, 144, 145, 147, 159, 187, 193, 201, 204,
                         206, 207, 214, 217, 226, 228, 229, 263, 269, 277, 280, 293, 298, 299, 300, 302, 303, 309};
    const float gammas[] = {0.0f, -2.0f, NAN, INFINITY, 0.5f, 1.0f, 2.2f, 2.8f, 1e30f};
    std::mt19937 rng(4024);
    for (int round = 0; round < 150; ++round) {
        ChipParamSet p;
        p.Chip(chips[rng() % std::size(chips)], int(rng() % 320));
        p.Gray(int(rng() % 26));
        for (int i = 0; i < 16; ++i)
            p.Custom(i, int(rng() % 256));
        for (int i = 0; i < 32; ++i)
            p.Plus(i, int(rng() % 256));
        p->screenShake = uint8_t(rng());
        p->chipControlFactor = gammas[rng() % std::size(gammas)];
        p->gammaCalcMethod = uint8_t(rng() % 4);
        p->gammaCurveType = uint8_t(rng() % 6);
        p->gammaCurveTypeHighBit = uint8_t(rng() % 6);
        p->videoSourceBit = uint8_t(rng() % 5);
        p->showDefaultMaxGammaOn = uint8_t(rng() % 2);
        for (int i = 0; i < 3; ++i) {
            p->showDefaultMaxGamma[i] = int32_t(rng());
            p->showDefaultStartGamma[i] = int32_t(rng()) >> (rng() % 32);
        }
        for (SHdrGammaParam* r : {&p->hdr8Param, &p->hdr10Param, &p->hdr12Param})
            *r = SHdrGammaParam{uint32_t(rng()) >> (rng() % 32), uint16_t(rng()), uint8_t(rng()), uint8_t(rng())};
        p->toneMappingFlags = uint8_t(rng());
        p->pqFollowGamma = uint8_t(rng() % 2);
        p->hlgFollowGamma = uint8_t(rng() % 2);
        p->icn2053BrightLevel = int(rng() % 300) - 50;

        CGammaTableCalculator calc(p.Get());
        const bool common = calc.IsUseCommonGammaCurve();
        p->CalGamaTable();
        p->Cal10BitGamaTable();
        p->Cal12BitGamaTable();
        p->CalHDR8bitGamaTable();
        p->CalHDR10bitGamaTable();
        p->CalHDR12bitGamaTable();
        p->CalHLG8bitGamaTable();
        p->CalHLG10bitGamaTable();
        p->CalHLG12bitGamaTable();
        (void)p->GetGammaMaxValue();
        p->ResetShowDefaultMaxGamma();
        if (common) {
            for (int i = 0; i < 768; ++i)
                ASSERT_LE(CalcEntry(p->gammaTable8, i), 0xFFFFFEu) << "chip " << p->chipType;
        }
        EXPECT_EQ(0u, CalcEntry(p->hdrTable12, 0));
        EXPECT_EQ(0u, CalcEntry(p->hlgTable10, 0));
    }
}

// --- dispatch ----------------------------------------------------------------

using Method = void (CGammaTableCalculator::*)() const;

// Every vendor library faked, each answering its own ramp, so two methods
// differ in their calls or in their tables.
struct AllLibraries {
    tqtest::TempHome home;
    tqtest::FakeChipLibFolder folder;
    const std::vector<std::string> libs = {CSC6660Lib::kLibraryPath,   CSC6618Lib::kLibraryPath,
                                           CSC6618MultiLib::kLibraryPath, CICN2053Lib::kLibraryPath,
                                           CCNSGammaTableLib::kLibraryPath, CAXS6018Lib::kLibraryPath};
    AllLibraries()
    {
        const char* fakes[] = {"fake_sc6660", "fake_sc6618", "fake_sc6618multi", "fake_icn2053_full", "fake_cns",
                               "fake_axs6018"};
        for (size_t i = 0; i < libs.size(); ++i)
            folder.Install(fakes[i], libs[i]);
    }
    void Reset()
    {
        for (size_t i = 0; i < libs.size(); ++i) {
            folder.Reset(libs[i]);
            std::vector<double> ramp(4096);
            for (size_t k = 0; k < ramp.size(); ++k)
                ramp[k] = double(k) * double(3 + i) + double(i);
            folder.SetCurve(libs[i], ramp);
        }
    }
    std::vector<std::string> Calls()
    {
        std::vector<std::string> all;
        for (const std::string& lib : libs)
            for (const std::string& c : folder.Calls(lib))
                if (c.compare(0, 13, "SetConfigFile") != 0)
                    all.push_back(lib + ": " + c);
        return all;
    }
};

// A set of the chip with its library objects (or none), the chip
// calculation chosen, and every ordinary table filled with one pattern.
std::unique_ptr<ChipParamSet> DispatchSet(int chip, int ex, bool libObjects, bool common)
{
    auto p = std::make_unique<ChipParamSet>();
    p->Chip(chip, ex).Scan(16);
    // Register bytes that give every chip call non-zero counts and groups.
    for (int i = 0; i < 16; ++i)
        p->Custom(i, 17 * i + 5);
    for (int i = 0; i < 64; ++i)
        p->Plus(i, 11 * i + 3);
    (*p)->chipControlFactor = 2.2f;
    (*p)->gammaCalcMethod = common ? 2 : 1;
    (*p)->icn2053BrightLevel = 100;
    CHWParamRcvGeneral& s = **p;
    if (libObjects) {
        delete s.sc6660Lib;
        delete s.sc6618Lib;
        delete s.sc6618MultiLib;
        delete s.axs6018Lib;
        s.sc6660Lib = new CSC6660Lib();
        s.sc6618Lib = new CSC6618Lib();
        s.sc6618MultiLib = new CSC6618MultiLib();
        s.axs6018Lib = new CAXS6018Lib();
    } else {
        delete s.sc6660Lib;
        delete s.sc6618Lib;
        delete s.sc6618MultiLib;
        delete s.axs6018Lib;
        s.sc6660Lib = nullptr;
        s.sc6618Lib = nullptr;
        s.sc6618MultiLib = nullptr;
        s.axs6018Lib = nullptr;
    }
    for (std::vector<uint8_t>* t : {&s.gammaTable8, &s.gammaTable10, &s.gammaTable12})
        for (size_t i = 0; i < t->size(); ++i)
            (*t)[i] = uint8_t(i * 7 + 3);
    return p;
}

// Protects the choice of calculation per depth: for each chip, secondary
// type and library case the dispatch does exactly what the named method
// (or the common curve) does on an identical set: the same library calls
// and the same tables.
TEST(GammaCalculator, DispatchChoosesTheChipMethod)
{
    struct Case {
        const char* name;
        int chip, ex;
        bool libObjects;
        int bits;
        Method method; // null: the common curve
    };
    using C = CGammaTableCalculator;
    const Case cases[] = {
        {"conventional", 0, 0, true, 8, nullptr},
        {"SC6660", 144, 0, true, 8, &C::CalGammaTableForSC6660},
        {"SC6660 without its object", 144, 0, false, 8, nullptr},
        {"SC6618", 145, 0, true, 8, &C::CalGammaTableForSC6618},
        {"SC6618 without its object", 145, 0, false, 8, nullptr},
        {"SC6618-multi", 147, 0, true, 8, &C::CalGammaTableForSC6618Multi},
        {"ICN2053", 133, 0, true, 8, &C::CalGammaTableForICN2053},
        {"ICND2163", 207, 0, true, 8, &C::CalGammaTableForICN2053},
        {"FM6356", 133, 247, true, 8, &C::CalGammaTableForFM6356},
        {"FM6363", 133, 250, true, 8, &C::CalGammaTableForFM6356},
        {"CNS7153 of the ICN2053 series", 206, 0, true, 8, &C::CalGammaTableForCNSChip},
        {"ICN2055", 193, 0, true, 8, &C::CalGammaTableForICN2055},
        {"FM6565", 193, 248, true, 8, &C::CalGammaTableForFM6565},
        {"ICND2165", 193, 292, true, 8, &C::CalGammaTableForICND2165},
        {"ICN2055S", 194, 294, true, 8, &C::CalGammaTableForICND2165},
        {"ICN2200", 201, 0, true, 8, &C::CalGammaTableForICN2055},
        {"ICND3065", 309, 0, true, 8, &C::CalGammaTableForICN2055},
        {"ICND2168", 298, 0, true, 8, &C::CalGammaTableForICND2168},
        {"ICND2169", 300, 0, true, 8, &C::CalGammaTableForICND2168},
        {"ICND2112", 204, 0, true, 8, &C::CalGammaTableForICN2112},
        {"CNS7363", 302, 0, true, 8, &C::CalGammaTableForCNSChip},
        {"HX8864", 71, 0, true, 8, &C::CalGammaTableForHX8864},
        {"AXS6018", 263, 0, true, 8, &C::CalGammaTableForAXS6018},
        {"AXS6018 without its object", 263, 0, false, 8, &C::CalGammaTableForAXS6018},

        {"conventional", 0, 0, true, 10, nullptr},
        {"SC6660", 144, 0, true, 10, &C::Cal10bitGammaTableFrom8bit},
        {"SC6660 without its object", 144, 0, false, 10, nullptr},
        {"SC6618-multi", 147, 0, true, 10, &C::Cal10bitGammaTableFrom8bit},
        {"FM6356", 133, 247, true, 10, &C::Cal10bitGammaTableFrom8bit},
        {"FM6363", 133, 250, true, 10, &C::Cal10bitGammaTableFrom8bit},
        {"HX8864", 71, 0, true, 10, &C::Cal10bitGammaTableFrom8bit},
        {"CNS7153", 217, 0, true, 10, &C::Cal10bitGammaTableFrom8bit},
        {"AXS6018", 263, 0, true, 10, &C::Cal10bitGammaTableFrom8bit},
        {"ICN2053", 133, 0, true, 10, &C::Cal10bitGammaTableForICN2053},
        {"ICN2055", 193, 0, true, 10, &C::Cal10bitGammaTableForICN2055},
        {"FM6565", 193, 248, true, 10, &C::Cal10bitGammaTableForICN2055},
        {"ICND2165", 193, 292, true, 10, &C::Cal10bitGammaTableForICND2165},
        {"ICND3065", 309, 0, true, 10, &C::Cal10bitGammaTableForICN2055},
        {"ICND2168", 298, 0, true, 10, &C::Cal10bitGammaTableForICND2168},
        {"ICND2112", 204, 0, true, 10, &C::Cal10bitGammaTableForICN2112},

        {"conventional", 0, 0, true, 12, nullptr},
        {"SC6618", 145, 0, true, 12, &C::Cal12bitGammaTableFrom8bit},
        {"SC6618 without its object", 145, 0, false, 12, nullptr},
        {"CNS7363", 302, 0, true, 12, &C::Cal12bitGammaTableFrom8bit},
        {"ICND2163", 207, 0, true, 12, &C::Cal12bitGammaTableForICN2053},
        {"ICN2200", 201, 0, true, 12, &C::Cal12bitGammaTableForICN2055},
        {"ICN2055S", 194, 294, true, 12, &C::Cal12bitGammaTableForICND2165},
        {"ICND2169", 300, 0, true, 12, &C::Cal12bitGammaTableForICND2168},
        {"ICND2112", 204, 0, true, 12, &C::Cal12bitGammaTableForICN2112},
    };
    AllLibraries libs;
    for (const Case& c : cases) {
        const std::string what = std::string(c.name) + " at " + std::to_string(c.bits) + " bits";
        auto dispatched = DispatchSet(c.chip, c.ex, c.libObjects, false);
        auto named = DispatchSet(c.chip, c.ex, c.libObjects, c.method == nullptr);
        libs.Reset();
        EXPECT_EQ(c.chip == 0, CGammaTableCalculator(dispatched->Get()).IsUseCommonGammaCurve()) << what;
        if (c.bits == 8)
            (**dispatched).CalGamaTable();
        else if (c.bits == 10)
            (**dispatched).Cal10BitGamaTable();
        else
            (**dispatched).Cal12BitGamaTable();
        const std::vector<std::string> dispatchedCalls = libs.Calls();

        libs.Reset();
        CGammaTableCalculator reference(named->Get());
        if (c.method)
            (reference.*(c.method))();
        else if (c.bits == 8)
            (**named).CalGamaTable();
        else if (c.bits == 10)
            (**named).Cal10BitGamaTable();
        else
            (**named).Cal12BitGamaTable();
        EXPECT_EQ(libs.Calls(), dispatchedCalls) << what;
        EXPECT_TRUE((**named).gammaTable8 == (**dispatched).gammaTable8) << what;
        EXPECT_TRUE((**named).gammaTable10 == (**dispatched).gammaTable10) << what;
        EXPECT_TRUE((**named).gammaTable12 == (**dispatched).gammaTable12) << what;
    }
}

} // namespace
