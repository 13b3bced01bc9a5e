// High-refresh mode, close time and blanking split, and the refresh helpers
// that need no scan table (line shift time, frame time, spare time).
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

namespace {

// A conventional chip with scan method 1: high-refresh mode, general model.
struct HighRefreshFixture : ::testing::Test {
    CHWParamRcvGeneral p;
    void SetUp() override
    {
        p.chipType = 0;
        p.scanMethod = 1;
        p.colorKind = 2;
        ASSERT_TRUE(p.IsHighRefreshValid());
        ASSERT_FALSE(p.IsDoubleBufScan());
    }
};

// A parameter set whose OE-that-fills-the-base-refresh is scripted per rate.
class CScriptedOE : public CHWParamRcvGeneral {
public:
    std::map<int, float> oeByRate;
    float HR_GetMaxMinOEFromSegmentAndRefresh() override
    {
        const int rate = int(std::trunc(hrBaseRefresh));
        auto it = oeByRate.find(rate);
        return it == oeByRate.end() ? 0.5f : it->second;
    }
};

} // namespace

// The scan style is refused beyond 32 lines, style 2 beyond 16.
TEST_F(HighRefreshFixture, ScanStyleLimits)
{
    struct SCase {
        int scan, style, stored;
    };
    for (const SCase& c : {SCase{24, 2, 0}, SCase{16, 2, 2}, SCase{40, 1, 0}, SCase{32, 1, 1}}) {
        p.scanMode = uint8_t(c.scan);
        p.HR_SetScanStyle(c.style);
        EXPECT_EQ(p.hrScanStyle, c.stored) << c.scan << " " << c.style;
    }
}

// Bit 5 of the style follows the scan method and is clear for PWM chips.
TEST_F(HighRefreshFixture, HighRefreshStyleBit5)
{
    p.hrStyleFlags = 0x11;
    EXPECT_EQ(p.HR_GetHighRefreshStyle(), 0x31);
    p.scanMethod = 2;
    EXPECT_EQ(p.HR_GetHighRefreshStyle(), 0x11);
    p.chipType = 16; // a PWM chip
    p.scanMethod = 1;
    p.hrStyleFlags = 0xFF;
    EXPECT_EQ(p.HR_GetHighRefreshStyle(), 0xDF);
    EXPECT_EQ(p.hrStyleFlags, 0xDFu);
}

// OE of the lowest bit: hrMinOE in high refresh, else from minOEWidth.
TEST_F(HighRefreshFixture, MinOE)
{
    p.hrMinOE = 12.7f;
    EXPECT_EQ(p.GetMinOE(), 12);
    p.chipType = 16; // not a high-refresh chip
    p.minOEWidth = 10;
    p.serialClockFrequency = 5;
    p.decodingFlags = 0;
    EXPECT_EQ(p.GetMinOE(), 400);
    p.decodingFlags = 0x01;
    EXPECT_EQ(p.GetMinOE(), 80);
}

// The float rates and OE times reach ints through saturating conversions:
// values past the int range give its limits and NaN gives 0.
TEST_F(HighRefreshFixture, ConversionsSaturate)
{
    const float nan = std::nanf("");
    const float inf = INFINITY;
    const struct {
        float oe;
        int expected;
    } oeCases[] = {{12.7f, 12}, {1e10f, INT_MAX}, {-1e10f, INT_MIN}, {inf, INT_MAX}, {nan, 0}};
    for (const auto& c : oeCases) {
        p.hrMinOE = c.oe;
        EXPECT_EQ(p.GetMinOE(), c.expected) << c.oe;
    }

    const struct {
        float base, frame;
        int expected;
    } countCases[] = {{3840.0f, 60.0f, 64},  {3840.0f, 1e-30f, INT_MAX}, {3840.0f, -1e-30f, INT_MIN},
                      {3840.0f, nan, 0},     {3e9f, 1.0f, INT_MAX},       {inf, 60.0f, INT_MAX}};
    for (const auto& c : countCases) {
        p.hrBaseRefresh = c.base;
        p.hrFrameRate = c.frame;
        EXPECT_EQ(p.HR_GetFrameRefreshCount(), c.expected) << c.base << " / " << c.frame;
    }
    // The refresh and OE models take the saturated rate.
    for (float base : {4.29e9f, -4.29e9f, nan}) {
        p.hrBaseRefresh = base;
        p.HR_GetMaxMinOEFromSegmentAndRefresh();
        p.UpdateForHighRefresh();
    }

    // Outside high-refresh mode 8 x minOEWidth x DCLK setting reaches 3.4e10.
    p.chipType = 16;
    p.decodingFlags = 0;
    p.minOEWidth = 65535;
    p.serialClockFrequency = 65535;
    EXPECT_EQ(p.GetMinOE(), INT_MAX);
    p.serialClockFrequency = 4096;
    EXPECT_EQ(p.GetMinOE(), 8 * 65535 * 4096);
}

TEST_F(HighRefreshFixture, FrameRefreshCount)
{
    p.hrBaseRefresh = 3840.0f;
    p.hrFrameRate = 60.0f;
    EXPECT_EQ(p.HR_GetFrameRefreshCount(), 64);
    p.hrFrameRate = 50.0f;
    EXPECT_EQ(p.HR_GetFrameRefreshCount(), 77); // 76.8
    p.scanMethod = 0;
    EXPECT_EQ(p.HR_GetFrameRefreshCount(), 0);
}

// The base refresh is lowered to the multiple of 60 the model allows, never raised.
TEST_F(HighRefreshFixture, UpdateForHighRefreshLowersOnly)
{
    p.scanMode = 8;
    p.grayLevel = 10;
    p.luminanceLevelDec = 2;
    p.serialClockFrequency = 2;
    p.maxWidth = 32;
    p.refreshMultipleIndex = 3;
    const int max = p.HR_GetMaxBaseRefreshForMulti(4);
    ASSERT_GT(max, 180);
    const float allowed = float(max / 60 * 60);

    p.hrBaseRefresh = allowed + 180.0f;
    p.SetModified(false);
    p.UpdateForHighRefresh();
    EXPECT_EQ(p.hrBaseRefresh, allowed);
    EXPECT_TRUE(p.IsModified());

    p.hrBaseRefresh = allowed - 60.0f;
    p.SetModified(false);
    p.UpdateForHighRefresh();
    EXPECT_EQ(p.hrBaseRefresh, allowed - 60.0f);
    EXPECT_FALSE(p.IsModified());

    // The same limit without the mode test and without marking the set.
    p.hrBaseRefresh = allowed + 60.0f;
    p.UpDateBaseRefresh();
    EXPECT_EQ(p.hrBaseRefresh, allowed);
    EXPECT_FALSE(p.IsModified());

    // FM6128 has no model: 60 Hz.
    p.chipType = 120;
    EXPECT_EQ(p.HR_GetMaxBaseRefreshForMulti(4), 60);
}

// Setting the OE to what fills the base refresh lowers the base refresh in
// steps of 60 until the OE reaches 1 ns, and never below 60 Hz.
TEST(HighRefreshOE, SetOEToMaxLowersTheBaseRefresh)
{
    CScriptedOE p;
    p.chipType = 0;
    p.scanMethod = 1;
    p.oeByRate = {{240, 0.5f}, {180, 2.0f}};
    p.hrBaseRefresh = 240.0f;
    p.hrMinOE = 40.0f;
    p.SetModified(false);
    EXPECT_TRUE(p.HR_SetOEToMax(true));
    EXPECT_EQ(p.hrBaseRefresh, 180.0f);
    EXPECT_EQ(p.hrMinOE, 2.0f);
    EXPECT_TRUE(p.IsModified());

    // Already there: nothing changes.
    p.SetModified(false);
    EXPECT_FALSE(p.HR_SetOEToMax(true));
    EXPECT_FALSE(p.IsModified());

    // Nothing reaches 1 ns: the loop ends at 60 Hz with the last OE.
    p.oeByRate.clear();
    p.hrBaseRefresh = 240.0f;
    EXPECT_TRUE(p.HR_SetOEToMax(true));
    EXPECT_EQ(p.hrBaseRefresh, 60.0f);
    EXPECT_EQ(p.hrMinOE, 0.5f);

    // Without lowering, the small OE is stored at the same rate.
    p.hrBaseRefresh = 240.0f;
    p.hrMinOE = 40.0f;
    EXPECT_TRUE(p.HR_SetOEToMax(false));
    EXPECT_EQ(p.hrBaseRefresh, 240.0f);
    EXPECT_EQ(p.hrMinOE, 0.5f);

    // Outside high-refresh mode nothing happens.
    p.scanMethod = 0;
    p.hrMinOE = 40.0f;
    EXPECT_FALSE(p.HR_SetOEToMax(true));
    EXPECT_EQ(p.hrMinOE, 40.0f);
}

// Close time per scan line by decoding chip and the raised-floor flag.
TEST(CloseTime, ByDecodingChip)
{
    struct SCase {
        int kind;        // decoding-chip type code
        uint8_t flags;   // decodingFlags
        int dead;        // luminanceLevelDec
        unsigned expected;
    };
    const SCase cases[] = {
        {3, 0x00, 30, 38},  {3, 0x04, 30, 63},  {3, 0x04, 50, 63},  {3, 0x00, 50, 50},  // ICN2018
        {14, 0x00, 70, 88}, {14, 0x00, 90, 90}, {14, 0x04, 50, 88},                      // D7266
        {27, 0x00, 62, 63}, {27, 0x00, 63, 63}, {27, 0x00, 64, 64},                      // RT5990
        {2, 0x00, 20, 125}, {2, 0x00, 200, 200},                                         // ICN2013
        {19, 0x04, 20, 20},                                                              // GM5018
        {0, 0x04, 20, 63},  {0, 0x04, 63, 63 + 0}, {0, 0x00, 20, 20},
    };
    for (const SCase& c : cases) {
        CHWParamRcvGeneral p;
        p.chipType = 16;
        p.decodingChipType = uint8_t(c.kind);
        p.decodingFlags = c.flags;
        p.luminanceLevelDec = uint16_t(c.dead);
        EXPECT_EQ(p.GetRcvtCloseTime(), c.expected) << "kind " << c.kind << " flags " << int(c.flags) << " t "
                                                    << c.dead;
    }
}

// 4051-type decoders and the MY9748 add up the four close-time phases; the
// MBI5254 adds its control byte; decoder option bit 0 raises to 125.
TEST(CloseTime, PhasesAndAdditions)
{
    CHWParamRcvGeneral p;
    p.chipType = 16;
    p.luminanceLevelDec = 7;
    p.SetCloseTimeEnable4051(25);
    p.SetCloseTimeSwitch(125);
    p.SetCloseTimeDisable4051(125);
    p.SetCloseTimeEnd(62);
    for (int kind : {4, 6, 16, 18, 25}) {
        p.decodingChipType = uint8_t(kind);
        EXPECT_EQ(p.GetRcvtCloseTime(), 337u) << kind;
    }
    p.decodingChipType = 0;
    p.chipType = 203;
    EXPECT_EQ(p.GetRcvtCloseTime(), 337u);

    p.chipType = 218; // MBI5254
    p.chipControl.bytes[14] = 9;
    EXPECT_EQ(p.GetRcvtCloseTime(), 16u);

    p.chipType = 16;
    p.decodingICNum = 0x01;
    EXPECT_EQ(p.GetRcvtCloseTime(), 125u);
}

// The extra close time of high-refresh mode is 0 where the Part excludes it.
TEST_F(HighRefreshFixture, AddCloseTimeExclusions)
{
    p.scanMode = 8;
    p.grayLevel = 12;
    p.luminanceLevelDec = 2;
    p.hrMinOE = 20.0f;
    p.hrBaseRefresh = 60.0f;
    EXPECT_EQ(p.GetAddCloseTime(), 0);
    p.hrBaseRefresh = 1920.0f;
    const int add = p.GetAddCloseTime();
    EXPECT_EQ(p.GetRcvtCloseTime(), unsigned(2 + add));
    p.hrCalibrationMode = 1;
    EXPECT_EQ(p.GetAddCloseTime(), 0);
    p.hrCalibrationMode = 0;
    p.scanMethod = 0;
    EXPECT_EQ(p.GetAddCloseTime(), 0);
}

TEST(CloseTime, HX6158HDarkTime)
{
    CHWParamRcvGeneral p;
    p.decodingChipType = 9;
    p.decodingICNum = 0x23;
    EXPECT_EQ(p.GetHX6158BKTime(), 160);
    p.decodingChipType = 8;
    EXPECT_EQ(p.GetHX6158BKTime(), 0);
}

// The blanking split along each path; a close time of 0 or a zero
// denominator changes nothing.
TEST(CloseTime, BlankingOpenLevel)
{
    struct SCase {
        const char* path;
        int close, level;
        float tail, shift;
        bool ok;
        float open, tailAfter, shiftAfter;
    };
    const SCase cases[] = {
        {"fits", 256, 128, 0.25f, 0.5f, true, 0.5f, 0.25f, 0.5f},
        {"shift moved", 256, 168, 0.25f, 0.5f, true, 0.65625f, 0.25f, 8.0f / 24.0f},
        {"no room", 256, 185, 0.25f, 0.5f, false, 0.0f, 0.25f, 0.5f},
        {"tail moved", 256, 0, 0.95f, 0.5f, true, 0.0f, 0.91015625f, 7.0f / 23.0f},
        {"zero denominator", 256, 20, 0.95f, 16.0f / 7.0f, false, 0.0f, 0.95f, 16.0f / 7.0f},
        {"no close time", 0, 20, 0.25f, 0.5f, false, 0.0f, 0.25f, 0.5f},
    };
    for (const SCase& c : cases) {
        CHWParamRcvGeneral p;
        p.chipType = 16;
        p.luminanceLevelDec = uint16_t(c.close);
        SChipCustom custom{};
        custom.bytes[1] = 1; // e = 1
        p.SetChipCustom(custom);
        p.SetBlankingOpenLevel(uint8_t(c.level));
        p.blankingOpenRatio = 0.0f;
        p.blankingTailRatio = c.tail;
        p.blankingShiftRatio = c.shift;
        EXPECT_EQ(p.IsBlankingOpenLevelValid(), c.ok) << c.path;
        EXPECT_FLOAT_EQ(p.blankingOpenRatio, c.open) << c.path;
        EXPECT_FLOAT_EQ(p.blankingTailRatio, c.tailAfter) << c.path;
        EXPECT_FLOAT_EQ(p.blankingShiftRatio, c.shiftAfter) << c.path;
    }
}

namespace {

// Chip 0 with 32 x 16 modules, 1/8 scan, four modules along the line:
// S = 4 x (32 x 16 / 8) = 256 DCLK cycles per line.
CHWParamRcvGeneral FrameTimeSet()
{
    CHWParamRcvGeneral p;
    p.chipType = 0;
    p.scanMethod = 0;
    p.colorKind = 2;
    p.moduleWidth = 32;
    p.moduleHeight = 16;
    p.maxWidth = 128;
    p.lineDir = 0;
    p.scanMode = 8;
    p.grayLevel = 5;
    p.serialClockFrequency = 3;
    p.luminanceLevelDec = 10;
    return p;
}

} // namespace

// Frame time worked by hand in DCLK units and in 8 ns units.
TEST(FrameTime, GenericFrameTimeForBothOEUnits)
{
    CHWParamRcvGeneral p = FrameTimeSet();
    ASSERT_EQ(p.GetModuleCountInLineDir(), 4);
    ASSERT_EQ(p.GetSplitSegment(), 1);
    ASSERT_EQ(p.GetGrayLevel(), 5);
    // DCLK units, oe 40: 256, 256, 256, 320, 640 = 1728, + 10 dead.
    EXPECT_EQ(p.GetOneFrameTime(40, false), 8 * 3 * 1738 * 8);
    EXPECT_EQ(p.GetOneFrameTime(40, true), 8 * 3 * 1728 * 8);
    // 8 ns units: W = 768; oe 200: 768, 768, 800, 1600, 3200 = 7136, + 10.
    p.decodingFlags = 0x01;
    EXPECT_EQ(p.GetOneFrameTime(200, false), 8 * 7146 * 8);
    // A custom DCLK in the register image counts only for chips that are
    // not conventional.
    SChipCustom custom{};
    custom.bytes[0] = 0x80;
    custom.bytes[1] = 9;
    p.SetChipCustom(custom);
    EXPECT_EQ(p.GetOneFrameTime(200, false), 8 * 7146 * 8);
}

// Spare ticks per grey bit at a refresh, and no division without a rate.
TEST(FrameTime, CalDeltaAndTranTime)
{
    CHWParamRcvGeneral p = FrameTimeSet();
    p.minOEWidth = 200;
    // U = 7136; (125000 - 7136 x 8) / 8 / 5 = 1697.8 -> 1697 - 36.
    EXPECT_EQ(p.CalDelta(1000), 1661);
    EXPECT_EQ(p.CalDelta(0), 0);

    const int plain = p.GetTranTime();
    EXPECT_EQ(plain, p.GetCardScanLenExtra() / p.GetSplitSegment() * 3);
}

// Deep levels with long OE times saturate instead of wrapping.
TEST(FrameTime, LongFrameSaturates)
{
    CHWParamRcvGeneral p = FrameTimeSet();
    p.grayLevel = 16;
    p.scanMode = 32;
    EXPECT_EQ(p.GetOneFrameTime(60000, false), INT32_MAX);
}

// The temperature factor as a 12-bit code left-aligned in 16 bits.
TEST(Currents, TemperatureSendData)
{
    struct SCase {
        float t;
        unsigned code;
    };
    for (const SCase& c : {SCase{0.5f, 0x8000}, SCase{1.0f, 0xFFF0}, SCase{2.0f, 0xFFF0}, SCase{0.0f, 0},
                           SCase{-0.25f, 0}, SCase{0.25f / 4096.0f * 2.0f, 0x0010}}) {
        EXPECT_EQ(CHWParamRcvGeneral::GetTemperatureSendData(c.t), c.code) << c.t;
    }
}

// The current-bright record goes into the send image field by field; the
// gain codes and the unused bytes stay as they were.
TEST(Currents, CurrentBrightSendImage)
{
    CHWParamRcvGeneral p;
    unsigned char rec[150];
    for (int i = 0; i < 150; ++i)
        rec[i] = uint8_t(i + 1);
    ASSERT_EQ(p.SetCurrentBrightParam(rec, 150), 0);
    unsigned char* out = p.GetCurrentBrightSendData();
    std::fill(out, out + 256, uint8_t(0xEE));
    p.UpdateCurrentBrightSendData();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(out[2 * i], rec[2 * i]) << "a " << i;
        EXPECT_EQ(out[2 * i + 1], 0xEE) << "a high " << i;
        EXPECT_EQ(out[20 + i], rec[20 + i]) << "b " << i;
        EXPECT_EQ(out[32 + 2 * i], rec[30 + 3 * i]) << "c0 " << i;
        EXPECT_EQ(out[33 + 2 * i], rec[31 + 3 * i]) << "c1 " << i;
        EXPECT_EQ(out[52 + i], rec[32 + 3 * i]) << "c2 " << i;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(out[128 + 3 * i + k], rec[120 + 3 * i + k]) << "d " << i;
    }
    for (int b = 64; b < 128; ++b)
        EXPECT_EQ(out[b], 0xEE) << "gain byte " << b;

    p.SetCurrentBrightAdjLevel(3);
    p.SetCurrentBrightAdjMode(1);
    p.GetCurrentBrightBufB()[7] = 9;
    p.ResetBrightCurrentParam();
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(p.GetCurrentBrightBufB()[7], 0);
    EXPECT_EQ(p.GetCurrentBrightAdjLevel(), 0);
    EXPECT_EQ(p.GetCurrentBrightAdjMode(), 0);
}

TEST(Currents, CurrentBrightAdjustmentNeedsCustomer30)
{
    CHWParamRcvGeneral p;
    const int old = CHWParamRcvGeneral::m_customID;
    p.chipType = 200;
    CHWParamRcvGeneral::m_customID = 30;
    EXPECT_TRUE(p.IsSupportCurrentBrightAdj());
    p.chipType = 133;
    EXPECT_FALSE(p.IsSupportCurrentBrightAdj());
    p.chipTypeEx = 241;
    EXPECT_TRUE(p.IsSupportCurrentBrightAdj());
    CHWParamRcvGeneral::m_customID = 0;
    EXPECT_FALSE(p.IsSupportCurrentBrightAdj());
    CHWParamRcvGeneral::m_customID = old;
}

// The double-buffer scan length divides by the DCLK setting: 0 without one.
TEST(FrameTime, DoubleBufferScanLengthWithoutClock)
{
    CHWParamRcvGeneral p;
    p.chipType = 0;
    p.chipTypeEx = 95;
    ASSERT_TRUE(p.IsDoubleBufScan());
    p.hrBaseRefresh = 1920.0f;
    p.serialClockFrequency = 0;
    EXPECT_EQ(p.GetMaxCardScanLenEx(), 0);
}

// Register-defined dark times, worked by hand for each family: GCLK period
// from the registers, counts from their timing fields plus the scramble
// rule's GCLK count and the shift time, less the given close time.
TEST(CloseTime, SpecialMethodDarkTime)
{
    const auto gclkOf = [](CHWParamRcvGeneral& p) {
        int scramble = 0;
        int gclk = 0;
        p.GetChipScrambleAndGclk(scramble, gclk);
        return gclk;
    };
    const auto plus = [](CHWParamRcvGeneral& p, std::initializer_list<std::pair<int, int>> bytes) {
        SChipCustomPlus image{};
        for (const auto& b : bytes)
            image.bytes[b.first] = uint8_t(b.second);
        p.SetChipCustomPlus(image);
    };

    CHWParamRcvGeneral mbi5264;
    mbi5264.chipType = 228;
    mbi5264.serialClockFrequency = 5;
    mbi5264.shiftTime = 20;
    // f = 10 / 2 x 125 / 10 = 62.5 MHz, 16 ns a period.
    plus(mbi5264, {{48, 0x05}, {49, 0x0B}, {36, 1}, {37, 10}, {43, 20}});
    const int gc5264 = gclkOf(mbi5264);
    EXPECT_EQ(mbi5264.GetRcvtCloseTimeBySpecialMethod(100), (267 + 21 + gc5264 + 20) * 2 - 100);

    CHWParamRcvGeneral mbi5759;
    mbi5759.chipType = 210;
    mbi5759.serialClockFrequency = 5;
    mbi5759.shiftTime = 20;
    // m = 16: 200 MHz, 5 ns; the two counts are not raised by 1.
    plus(mbi5759, {{4, 0x01}, {5, 0x10}, {3, 50}, {15, 2 << 2}});
    const int gc5759 = gclkOf(mbi5759);
    EXPECT_EQ(mbi5759.GetRcvtCloseTimeBySpecialMethod(0), (50 + 272 + gc5759 + 20) * 5 / 8);
    plus(mbi5759, {{4, 0x10}});
    EXPECT_EQ(mbi5759.GetRcvtCloseTimeBySpecialMethod(0), 0);

    CHWParamRcvGeneral mbi5754;
    mbi5754.chipType = 224;
    mbi5754.serialClockFrequency = 5;
    mbi5754.shiftTime = 20;
    // DLL mode; m = 16 over 2: 100 MHz, 10 ns.
    plus(mbi5754, {{0, 2}, {55, 5 << 2}, {18, 1}, {37, 9}, {43, 9}});
    const int gc5754 = gclkOf(mbi5754);
    EXPECT_EQ(mbi5754.GetRcvtCloseTimeBySpecialMethod(10), ((10 + 10 + gc5754 + 20) * 10 - 80) / 8);
    plus(mbi5754, {{0, 1}, {55, 5 << 2}, {18, 1}});
    EXPECT_EQ(mbi5754.GetRcvtCloseTimeBySpecialMethod(10), 0);

    CHWParamRcvGeneral mbi5265;
    mbi5265.chipType = 295;
    mbi5265.serialClockFrequency = 5;
    mbi5265.shiftTime = 20;
    SChipCustom custom{};
    custom.bytes[8] = 0x09;  // L = 260, M = 2
    custom.bytes[9] = 4;
    custom.bytes[15] = 2;    // Q raised to 3
    custom.bytes[3] = 0x24;  // W = 64 x 4 x 4
    custom.bytes[14] = 1;    // two passes
    mbi5265.SetChipCustom(custom);
    // T = 80 x 4 / 32 = 10 ns; cycles 20 + 260 + 1 + 3 + 1 + 1024 + 5.
    plus(mbi5265, {{0, 4}, {1, 32}, {42, 0x14}, {44, 0x0C}});
    EXPECT_EQ(mbi5265.GetRcvtCloseTimeBySpecialMethod(500), 3285);
    // K of 0 counts as 1 over 16: 5 ns.
    plus(mbi5265, {{0, 0}, {1, 32}, {42, 0x14}, {44, 0x0C}});
    EXPECT_EQ(mbi5265.GetRcvtCloseTimeBySpecialMethod(500), 3285 / 2 + 1);

    CHWParamRcvGeneral other;
    other.chipType = 16;
    EXPECT_EQ(other.GetRcvtCloseTimeBySpecialMethod(10), 0);
    // Without a DCLK setting there is no period to count.
    mbi5264.serialClockFrequency = 0;
    EXPECT_EQ(mbi5264.GetRcvtCloseTimeBySpecialMethod(100), 0);
}
