// Refresh rate and brightness efficiency of a parameter set: fixed chip
// families, vendor libraries, the generic frame time, high-refresh mode,
// the failure path, and what reads the rate (grey depths, grey steps and the
// brightness search).
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/ResultCodes.h"

#include "chip/AXS6018Lib.h"
#include "chip/SC6618MultiLib.h"
#include "chipcalc/ChipTimingCalculator.h"
#include "support/FakeChipLibFolder.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A conventional chip outside high-refresh mode whose frame time was worked
// by hand: 333696 ns at an OE width of 40 (8 ns units off).
std::unique_ptr<CHWParamRcvGeneral> GenericSet(int chip = 0)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->chipType = uint16_t(chip);
    p->scanMethod = 0;
    p->colorKind = 2;
    p->moduleWidth = 32;
    p->moduleHeight = 16;
    p->maxWidth = 128;
    p->lineDir = 0;
    p->scanMode = 8;
    p->grayLevel = 5;
    p->serialClockFrequency = 3;
    p->luminanceLevelDec = 10;
    p->minOEWidth = 40;
    p->decodingFlags = 0;
    return p;
}

// A parameter set whose line-timing refresh answers a scripted value.
class CScriptedAccurate : public CHWParamRcvGeneral {
public:
    int answer = 0;
    float ratio = 0.5f;
    int CalRefreshFreqForAccurate(float* r) override
    {
        if (r)
            *r = ratio;
        return answer;
    }
};

int Log2Ceil(uint64_t n)
{
    int l = 0;
    while ((uint64_t(1) << l) < n)
        ++l;
    return l;
}

} // namespace

// The fixed families: rate by grey depth and efficiency 1.0 for the MY
// chips, 23437 without an efficiency for the MBI6023, 3840 for the fixed
// high-rate chips.
TEST(RefreshRate, FixedChipFamilies)
{
    struct SCase {
        int chip, gray;
        unsigned refresh;
        float effic;
    };
    const SCase cases[] = {
        {48, 12, 16016, 1.0f}, {48, 16, 1001, 1.0f},  {48, 8, 256250, 1.0f}, {89, 14, 4004, 1.0f},
        {49, 8, 512500, 1.0f}, {49, 14, 8008, 1.0f},  {49, 16, 2002, 1.0f},  {39, 16, 23437, -2.0f},
        {275, 16, 23437, -2.0f}, {122, 16, 3840, -2.0f}, {267, 16, 3840, -2.0f}, {281, 16, 3840, -2.0f},
    };
    for (const SCase& c : cases) {
        auto p = GenericSet(c.chip);
        p->grayLevel = uint8_t(c.gray);
        float effic = -2.0f;
        EXPECT_EQ(p->CalRefreshFreq(&effic), c.refresh) << c.chip << " " << c.gray;
        EXPECT_EQ(effic, c.effic) << c.chip;
        EXPECT_EQ(p->CalRefreshFreq(nullptr), c.refresh) << c.chip;
    }
    // A branch that writes no efficiency shows 1.0.
    EXPECT_EQ(GenericSet(39)->GetShowBrightEffic(), 1.0f);
}

// The generic frame time gives the rate; the extended type 287 fixes 3840
// whatever the chip id, inside the table or beyond it.
TEST(RefreshRate, GenericFrameTimeAndExtendedType287)
{
    auto p = GenericSet(0);
    ASSERT_EQ(p->GetOneFrameTime(40, false), 333696);
    float effic = 0.0f;
    EXPECT_EQ(p->CalRefreshFreq(&effic), 2996u); // 1e9 / 333696
    EXPECT_FLOAT_EQ(effic, 333696.0f / (333696.0f + 80.0f));
    EXPECT_EQ(p->GetShowRefreshFreq(), 2996u);
    // In 8 ns OE units, OE 200: 457344 ns.
    p->decodingFlags = 0x01;
    p->minOEWidth = 200;
    ASSERT_EQ(p->GetOneFrameTime(200, false), 457344);
    EXPECT_EQ(p->CalRefreshFreq(&effic), 2186u);
    EXPECT_FLOAT_EQ(effic, 457344.0f / (457344.0f + 80.0f));

    for (int chip : {0, 312}) {
        auto q = GenericSet(chip);
        q->chipTypeEx = 287;
        EXPECT_EQ(q->CalRefreshFreq(nullptr), 3840u) << chip;
        q->chipTypeEx = 286;
        EXPECT_NE(q->CalRefreshFreq(nullptr), 3840u) << chip;
    }
}

// Scan method 1 multiplies the generic rate by 2^k, scan method 2 by the
// grey depth; a chip family's own rule wins over both.
TEST(RefreshRate, ScanMethodMultipliesTheGenericRate)
{
    auto p = GenericSet(32);
    ASSERT_FALSE(p->IsPWMChip());
    ASSERT_FALSE(p->IsHighRefreshValid());
    p->refreshMultipleIndex = 2;
    const unsigned plain = p->CalRefreshFreq(nullptr);
    ASSERT_GT(plain, 100u);
    p->scanMethod = 1;
    EXPECT_EQ(p->CalRefreshFreq(nullptr), 4 * plain);
    p->scanMethod = 2;
    EXPECT_EQ(p->CalRefreshFreq(nullptr), unsigned(p->GetGrayLevel()) * plain);

    // A PWM chip off the line-timing list answers its family's rate.
    auto pwm = GenericSet(82);
    ASSERT_TRUE(pwm->IsPWMChip());
    pwm->scanMethod = 1;
    pwm->refreshMultipleIndex = 2;
    const int family = CChipTimingCalculator(pwm.get()).CalRefreshFreqByChip();
    ASSERT_NE(family, -1);
    EXPECT_EQ(pwm->CalRefreshFreq(nullptr), unsigned(family));
}

// A frame of no time has no rate: 0 Hz and efficiency 0, not a division by
// zero.
TEST(RefreshRate, ZeroFrameTimeGivesZero)
{
    auto p = GenericSet(0);
    // No shift length (no modules) and no OE or dead time.
    p->luminanceLevelDec = 0;
    p->minOEWidth = 0;
    p->moduleWidth = 0;
    p->moduleHeight = 0;
    p->maxWidth = 0;
    ASSERT_EQ(p->GetOneFrameTime(0, false), 0);
    float effic = 1.0f;
    EXPECT_EQ(p->CalRefreshFreq(&effic), 0u);
    EXPECT_EQ(effic, 0.0f);
}

// A failure code of the line-timing refresh reads as 0 Hz (efficiency 0),
// never as a rate of 2147500037 Hz; the line-timing operation keeps its code.
TEST(RefreshRate, FailureCodeGivesZeroHz)
{
    CScriptedAccurate p;
    p.chipType = 16; // on the line-timing list
    p.answer = int(E_FAIL);
    float effic = 1.0f;
    EXPECT_EQ(p.CalRefreshFreq(&effic), 0u);
    EXPECT_EQ(effic, 0.0f);
    EXPECT_EQ(p.GetShowRefreshFreq(), 0u);
    EXPECT_EQ(p.GetShowBrightEffic(), 0.0f);
    p.answer = 1920;
    EXPECT_EQ(p.CalRefreshFreq(&effic), 1920u);
    EXPECT_EQ(effic, 0.5f);

    // A conventional chip has no line timing: the code itself comes back.
    auto q = GenericSet(0);
    float ratio = 0.25f;
    EXPECT_EQ(q->CalRefreshFreqForAccurate(&ratio), int(E_FAIL));
    EXPECT_EQ(ratio, 0.25f);
}

// A PWM chip's line-timing refresh: the family rate when it has one, the
// efficiency within 0..1.
TEST(RefreshRate, LineTimingRefreshOfPwmChips)
{
    for (int chip : {16, 17, 133, 207, 228}) {
        auto p = GenericSet(chip);
        p->scanMode = 16;
        p->serialClockFrequency = 5;
        float ratio = -1.0f;
        const int refresh = p->CalRefreshFreqForAccurate(&ratio);
        const int family = CChipTimingCalculator(p.get()).CalRefreshFreqByChip();
        if (family != -1)
            EXPECT_EQ(refresh, family) << chip;
        else
            EXPECT_EQ(refresh % 60, 0) << chip;
        EXPECT_GE(ratio, 0.0f) << chip;
        EXPECT_LE(ratio, 1.0f) << chip;
        EXPECT_EQ(p->CalRefreshFreq(nullptr), unsigned(refresh)) << chip;
    }
}

// High-refresh mode: the rate is (k + 1) x base refresh; the shown rate is
// that base rounded, in whole 60 Hz steps, times k + 1.
TEST(RefreshRate, HighRefreshMode)
{
    auto p = GenericSet(0);
    p->scanMethod = 1;
    p->scanMode = 16;
    p->hrMinOE = 40.0f;
    p->refreshMultipleIndex = 0;
    p->hrBaseRefresh = 3840.4f;
    ASSERT_TRUE(p->IsHighRefreshValid());
    float effic = -1.0f;
    EXPECT_EQ(p->CalRefreshFreq(&effic), 3840u);
    EXPECT_GE(effic, 0.0f);
    EXPECT_LE(effic, 1.0f);
    EXPECT_EQ(p->GetShowRefreshFreq(), 3840u);

    p->refreshMultipleIndex = 3;
    p->hrBaseRefresh = 1000.0f;
    EXPECT_EQ(p->CalRefreshFreq(nullptr), 4000u);
    EXPECT_EQ(p->GetShowRefreshFreq(), 960u * 4);
}

// Calibration mode: each grey bit lasts the line shift time times the
// factor; rate and efficiency follow from the calibration table's groups.
TEST(RefreshRate, HighRefreshCalibrationMode)
{
    auto p = GenericSet(0);
    p->scanMethod = 1;
    p->hrCalibrationMode = 1;
    p->hrCalibrationFactor = 1.0f;
    SScanTable table{};
    p->CalScanTalbeForCalibration(table, 1.0f);
    const long long c = table.subFrameCount;
    const long long n = 8, b = p->GetGrayLevel(), sclk = 3, dead = 10;
    const long long g = 8LL * p->GetTranTime() * c;
    const double h = double(n * b * (8 * sclk + 8 * dead + 192) + n * g + 2080);
    float effic = -1.0f;
    EXPECT_EQ(p->CalRefreshFreq(&effic), unsigned(std::trunc(1e9 / h * double(b))));
    EXPECT_FLOAT_EQ(effic, float(double(g) / h));
}

// Vendor families without their library object answer 0 Hz, efficiency 0;
// the AXS6018 object is made on demand.
TEST(RefreshRate, VendorFamiliesWithoutTheirLibrary)
{
    tqtest::TempHome home;
    tqtest::FakeChipLibFolder folder; // no libraries installed
    for (int chip : {96, 150, 284, 144, 148, 145, 146, 263}) {
        auto p = GenericSet(chip);
        float effic = 1.0f;
        EXPECT_EQ(p->CalRefreshFreq(&effic), 0u) << chip;
        if (chip != 263) {
            EXPECT_EQ(effic, 0.0f) << chip;
        }
    }
    auto axs = GenericSet(263);
    axs->CalRefreshFreq(nullptr);
    EXPECT_NE(axs->GetAXS6018Lib(), nullptr);
}

// The AXS6018 library gives the rate and a percentage efficiency.
TEST(RefreshRate, Axs6018Library)
{
    tqtest::TempHome home;
    tqtest::FakeChipLibFolder folder;
    folder.Install("fake_axs6018", CAXS6018Lib::kLibraryPath);
    auto p = GenericSet(263);
    float effic = 0.0f;
    EXPECT_EQ(p->CalRefreshFreq(&effic), 1920u);
    EXPECT_FLOAT_EQ(effic, 0.875f);
    EXPECT_EQ(folder.Calls(CAXS6018Lib::kLibraryPath).back(), "axs6018_GetFreshFreq(60)");
}

// The SC6618-multi library: start list, utilisation, final list in that
// order; the utilisation is clamped to 0..100 %.
TEST(RefreshRate, SC6618MultiLibrary)
{
    tqtest::TempHome home;
    tqtest::FakeChipLibFolder folder;
    folder.Install("fake_sc6618multi", CSC6618MultiLib::kLibraryPath);
    folder.WriteFile("ChipData/LS/pm_9929.dat", "0102,\n");
    auto p = GenericSet(150);
    ASSERT_EQ(p->CreateBasicSC6618MultiLib(150, true), 1);
    struct SCase {
        int percent;
        float effic;
    };
    for (const SCase& c : {SCase{75, 0.75f}, SCase{150, 1.0f}, SCase{-5, 0.0f}}) {
        folder.Reset(CSC6618MultiLib::kLibraryPath);
        folder.SetValue(CSC6618MultiLib::kLibraryPath, "GetBrightUtilization6619", c.percent);
        float effic = -1.0f;
        EXPECT_EQ(p->CalRefreshFreq(&effic), 3840u);
        EXPECT_FLOAT_EQ(effic, c.effic) << c.percent;
        std::vector<std::string> order;
        for (const std::string& call : folder.Calls(CSC6618MultiLib::kLibraryPath))
            if (call.find("RefreshRate") != std::string::npos || call.find("Utilization") != std::string::npos)
                order.push_back(call);
        EXPECT_EQ(order, (std::vector<std::string>{"GetStartRefreshRateList()", "GetBrightUtilization6619()",
                                                   "GetRefreshRateList6619(1920)"}));
    }
}

// The PWM line length: 16 pixels per chip of the chain; -1 for other chips
// and when no chain length can be given.
TEST(RefreshRate, PwmMaxLength)
{
    auto conventional = GenericSet(0);
    for (float rate : {60.0f, 0.0f, -1.0f, 1e9f})
        EXPECT_EQ(conventional->GetPWMMaxLen(rate), -1) << rate;
    auto pwm = GenericSet(16);
    pwm->serialClockFrequency = 5;
    const int chips = pwm->GetPWMMaxChipCount(60.0f);
    ASSERT_GT(chips, 0);
    EXPECT_EQ(pwm->GetPWMMaxLen(60.0f), chips * 16);
    EXPECT_EQ(pwm->GetPWMMaxLen(0.0f), -1);
}

// Grey depths read from the refresh: SM16219 and SM16388 by base x refresh
// / 60 (doubled by their bit 7), CFD555A by refreshes per frame. Reading
// the depth inside the refresh computation must not recurse.
TEST(RefreshRate, GreyDepthFromTheRefresh)
{
    struct SCase {
        int c2;
        int base;
    };
    for (const SCase& c : {SCase{0x00, 64}, SCase{0x60, 128}, SCase{0x20, 0}, SCase{0x80, 128}}) {
        auto p = GenericSet(277); // SM16219
        p->scanMode = 16;
        p->serialClockFrequency = 5;
        p->grayLevel = 13;
        SChipCustom custom{};
        custom.bytes[2] = uint8_t(c.c2);
        p->SetChipCustom(custom);
        const unsigned r = p->CalRefreshFreq(nullptr);
        ASSERT_GT(r, 60u);
        EXPECT_EQ(p->GetGrayLevel(), Log2Ceil(uint64_t(c.base) * (r / 60))) << c.c2;
    }

    // SM16388 on a generic chip: its frame time reads the grey depth, which
    // inside the computation is the stored level (6 here).
    auto twin = GenericSet(32);
    twin->grayLevel = 6;
    twin->minOEWidth = 1;
    const unsigned r = twin->CalRefreshFreq(nullptr);
    ASSERT_GT(r, 60u);
    auto q = GenericSet(32);
    q->chipTypeEx = 118;
    q->grayLevel = 6;
    q->minOEWidth = 1;
    SChipCustomPlus plus{};
    plus.bytes[6] = 0x80;
    q->SetChipCustomPlus(plus);
    EXPECT_EQ(q->GetGrayLevel(), Log2Ceil(uint64_t(64) * (r / 60) * 2));

    // CFD555A: N = refreshes per frame x 2^(3 - j) x 128.
    auto f = GenericSet(119);
    f->scanMode = 16;
    f->serialClockFrequency = 5;
    SChipGrobalConfig global{};
    f->SetChipGrobalConfig(global);
    for (int j = 0; j < 4; ++j) {
        SChipCustom custom{};
        custom.bytes[2] = uint8_t(j << 4);
        f->SetChipCustom(custom);
        const unsigned r = f->CalRefreshFreq(nullptr);
        int rate = 0, vsync = 0;
        f->GetFrameRateAndVsncTime(rate, vsync);
        const uint64_t n = uint64_t(r / unsigned(rate)) * (uint64_t(128) << (3 - j));
        const int expected = n < 16384 ? 13 : n < 32768 ? 14 : n < 65536 ? 15 : 16;
        EXPECT_EQ(f->GetGrayLevel(), expected) << j;
    }
}

// Grey steps of the ICN2053 (types 3 and 4): 2^log2(F / 60 x 128 or 64).
TEST(RefreshRate, Icn2053GreySteps)
{
    // ICND2163 at one scan line runs at 3840 Hz: 64 x 64 steps.
    auto p = GenericSet(207);
    p->scanMode = 1;
    ASSERT_EQ(p->GetRefreshFreqICN2053_8X(), 3840);
    EXPECT_EQ(p->GetShowGrayValue(), 4096);

    auto q = GenericSet(133);
    q->scanMode = 1;
    q->serialClockFrequency = 5;
    const int f = q->GetRefreshFreqICN2053_8X();
    EXPECT_EQ(q->GetShowGrayValue(), 1 << Log2Ceil(uint64_t(f / 60) * 128)) << f;
}

// The brightness search: the longest OE width that keeps 100 Hz, the OE
// width left as it was; lowering the grey level until the width reaches
// the module extent.
TEST(RefreshRate, BrightnessByGreyLevel)
{
    auto p = GenericSet(0);
    p->minOEWidth = 7;
    const int n = p->CalSuitableLightInc(5000);
    EXPECT_EQ(p->minOEWidth, 7);
    ASSERT_GT(n, 1);
    ASSERT_LE(n, 1536);
    p->minOEWidth = uint16_t(n);
    EXPECT_GE(p->CalRefreshFreq(nullptr), 100u);
    if (n < 1536) {
        p->minOEWidth = uint16_t(n + 1);
        EXPECT_LT(p->CalRefreshFreq(nullptr), 100u);
    }
    p->minOEWidth = 7;
    EXPECT_EQ(p->CalMaxLightInc(), n);
    EXPECT_EQ(p->CalSuitableLightInc(3), 3);

    // A chip whose rate never reaches 100 Hz ends the search at 1.
    auto slow = GenericSet(0);
    slow->scanMode = 64;
    slow->grayLevel = 16;
    slow->serialClockFrequency = 200;
    EXPECT_EQ(slow->CalSuitableLightInc(50), 1);

    auto q = GenericSet(0);
    q->grayLevel = 16;
    q->minOEWidth = 1;
    const int extent = q->GetMaxInLineDir();
    const int r = q->ChangeBrightToMax();
    EXPECT_EQ(q->minOEWidth, r);
    EXPECT_TRUE(r >= extent || q->GetGrayLevel() == 1) << r << " " << extent;
    EXPECT_LT(q->GetGrayLevel(), 16);

    auto h = GenericSet(0);
    h->grayLevel = 16;
    h->minOEWidth = 1;
    h->ChangeBrightToHalf();
    EXPECT_EQ(h->minOEWidth, h->GetMaxInLineDir() / 2);
}

// The module data path limits, worked by hand from the generic set: a data
// group of 4 modules x 64 points = 256 entries, 1/8 scan, DCLK setting 3, so
// B = 256 x 8 x 16 + 256 x 1 = 33024 bits a frame and the most frames are
// 125 / 3 x 1e6 / 33024 = 1261.7.
TEST(RefreshRate, ModuleMaxFrameAndMinDclk)
{
    struct SRow {
        const char* name;
        int chip;
        uint8_t serialType;
        unsigned short sclk;
        unsigned maxFrame;
        unsigned minDclk60;
    };
    const SRow rows[] = {
        // 125 / 3 is not 41: the setting divides in floating point.
        {"generic", 0, 0x00, 3, 1261, 63},
        // 1.25e8 / (33024 x 60) = 63.08; at setting 5: 25e6 / 33024 = 757.0.
        {"generic, setting 5", 0, 0x00, 5, 757, 63},
        // MBI5264: 8 bits a value, B = 16640; 2504.0 / 2 and 125.2 / 2.
        {"MBI5264", 228, 0x00, 3, 1252, 62},
        // A serial chip with a serial type triples B = 99072: 420.6 and 21.0.
        {"serial type 1", 0, 0x11, 3, 420, 21},
        // Bit 0 without a type, or a type without bit 0, is no serial chip.
        {"serial bit without type", 0, 0x01, 3, 1261, 63},
        {"type without serial bit", 0, 0x10, 3, 1261, 63},
        // ICN2055: five register groups, B = 32768 + 1280 = 34048: 1223.8, 61.2.
        {"ICN2055", 193, 0x00, 3, 1223, 61},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto p = GenericSet(row.chip);
        p->serialType = row.serialType;
        p->serialClockFrequency = row.sclk;
        ASSERT_EQ(p->GetOneDataGroupDataLen(), 256);
        ASSERT_EQ(p->GetSerialClockFrequency(), row.sclk);
        EXPECT_EQ(p->GetModuleMaxFrame(), row.maxFrame);
        EXPECT_EQ(p->GetModuleMinDCLK(60), row.minDclk60);
    }

    auto p = GenericSet();
    // One frame a second: 1.25e8 / 33024 = 3785.1.
    EXPECT_EQ(p->GetModuleMinDCLK(1), 3785u);
    // Nothing to divide by gives 0, not a crash or a huge number.
    EXPECT_EQ(p->GetModuleMinDCLK(0), 0u);
    EXPECT_EQ(p->GetModuleMinDCLK(-5), 0u);
    p->serialClockFrequency = 0;
    EXPECT_EQ(p->GetModuleMaxFrame(), 0u);
    p->serialClockFrequency = 3;
    p->lineDir = 6; // no data group
    EXPECT_EQ(p->GetModuleMaxFrame(), 0u);
    EXPECT_EQ(p->GetModuleMinDCLK(60), 0u);
}
