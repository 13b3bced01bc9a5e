// Protects what the cabinet control puts on the wire: the add record's
// fields in their order without lock, selection or gains (the model still
// gets the whole record); gains, gamma, chromaticities and luminances scaled
// by the near-integer rule, saturating at the int32 limits and giving 0 for
// NaN; the maximum brightness of a group's override colour never sent.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "CabinetScene.h"
#include "base/ScaledValue.h"

namespace {

using tqtest::CCabinetScene;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(ScaledValue, NearIntegerTruncationSaturatesAndTakesNaNAsZero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        double factor;
        int32_t expected;
    };
    const Case cases[] = {
        {100.0, 100, 10000},    {99.999, 100, 9999},       {55.5, 100, 5550},
        {2.2, 100, 220},        {2.3, 100, 230},           {-2.3, 100, -230},
        {0.3127, 100000, 31270}, {double(0.3127f), 100000, 31270}, {0.68, 100000, 68000},
        {0.295, 100, 29},       {-0.295, 100, -29},          {1e12, 100, kMax},
        {-1e12, 100, kMin},     {inf, 100, kMax},          {-inf, 100, kMin},
        {nan, 100, 0},          {21474836.47, 100, kMax},  {21474836.48, 100, kMax},
        {-21474836.48, 100, kMin},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tqctl::Scaled(c.value, c.factor), c.expected) << c.value << " x " << c.factor;
    // A value held in a float is near an integer within the float's own
    // precision: 0.7f is 0.699999988..., and 0.7f x 1000 is 700.
    EXPECT_EQ(tqctl::Scaled(0.7f, 1000), 700);
    // The allowance is the same below zero: -0.7f x 1000 is about -699.99999, which plain
    // truncation would turn into -699.
    EXPECT_EQ(tqctl::Scaled(-0.7f, 1000), -700);
    // The float allowance must not grow into rounding: 699.4 is still cut to 699.
    EXPECT_EQ(tqctl::Scaled(0.6994f, 1000), 699);
    EXPECT_EQ(tqctl::Scaled(std::numeric_limits<float>::quiet_NaN(), 1000), 0);
    EXPECT_EQ(tqctl::Scaled(3e9f, 1), kMax);
}

// Sends one cabinet through the single and the list entry point and compares both records with one
// set of expected values. Port 4, string 6 and order 2 differ from each other, as do the four
// geometry values, so two swapped fields cannot pass unnoticed.
TEST(CabinetRecords, AddRecordCarriesThePlaceTypeAndSizeButNotLockSelectionOrGains)
{
    CCabinetScene s;
    SCabinetInfo cabinet;
    cabinet.id = tq::NewGuid();
    cabinet.PortIndex = 4;
    cabinet.LayoutIndex = 6;
    cabinet.ZOrder = 2;
    cabinet.BelongLayer = ToGuid(s.upper);
    cabinet.BelongGroup = ToGuid(s.g1);
    cabinet.ParamType = CCabinetScene::kLibraryType;
    cabinet.PositonX = 960;
    cabinet.PositonY = -40;
    cabinet.Width = 320;
    cabinet.Height = 160;
    // Lock, selection and gain are set away from plain defaults so that the model check at the end
    // can tell that they were stored, although the add record has no place for them.
    cabinet.LockOnOff = true;
    cabinet.bMarked = true;
    cabinet.overrideGain.GainEnable = true;
    cabinet.overrideGain.iRedGain = 55.5;

    s.control.AddCabinet(cabinet);
    s.control.AddCabinets({cabinet});
    const auto calls = s.device.pelorin.Calls();
    // Fatal on purpose: the lines below index both calls and dereference the argument pointers.
    ASSERT_EQ(calls.size(), 2u);
    const auto* one = calls[0].Args<GUID, SPrcCabinet>();
    const auto* many = calls[1].Args<GUID, std::vector<SPrcCabinet>>();
    ASSERT_TRUE(one && many);
    EXPECT_EQ(std::get<0>(*one), s.processor.Id());
    ASSERT_EQ(std::get<1>(*many).size(), 1u);
    for (const SPrcCabinet& r : {std::get<1>(*one), std::get<1>(*many)[0]}) {
        EXPECT_EQ(r.cabinetId, tq::GuidToText(cabinet.id));
        EXPECT_EQ(r.portIndex, 4);
        EXPECT_EQ(r.stringIndex, 6);
        EXPECT_EQ(r.zorder, 2);
        EXPECT_EQ(r.layerId, CCabinetScene::Text(s.upper));
        EXPECT_EQ(r.groupId, CCabinetScene::Text(s.g1));
        EXPECT_EQ(r.typeId, 7);
        EXPECT_EQ(r.positionX, 960);
        // The negative coordinate has to arrive with its sign.
        EXPECT_EQ(r.positionY, -40);
        EXPECT_EQ(r.width, 320);
        EXPECT_EQ(r.height, 160);
    }
    // No group or layer: the null id's text.
    SCabinetInfo loose;
    loose.id = tq::NewGuid();
    s.control.AddCabinet(loose);
    const auto looseRecord = std::get<1>(*s.device.pelorin.Calls().back().Args<GUID, SPrcCabinet>());
    // The id's text has three hyphens, in groups of 8, 4, 4 and 16 digits, not the usual
    // 8-4-4-4-12. Text in the common form would not match here.
    EXPECT_EQ(looseRecord.groupId, "00000000-0000-0000-0000000000000000");
    EXPECT_EQ(looseRecord.layerId, "00000000-0000-0000-0000000000000000");
    // The model holds the whole record.
    const SCabinetInfo stored = s.Model(ToQUuid(cabinet.id));
    EXPECT_TRUE(stored.LockOnOff);
    EXPECT_TRUE(stored.bMarked);
    // The model keeps the gain as the percentage that was set, 55.5, not as scaled hundredths.
    EXPECT_DOUBLE_EQ(stored.overrideGain.iRedGain, 55.5);
}

// Runs each percentage through the cabinet command and the group command, which have to scale
// alike: 55.5 becomes 5550, 99.999 becomes 9999 and NaN becomes 0.
TEST(CabinetRecords, GainsTravelAsHundredthsOfAPercent)
{
    struct Case {
        double percent;
        int32_t sent;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {{100.0, 10000}, {99.999, 9999}, {55.5, 5550}, {0.0, 0}, {1e300, kMax}, {nan, 0}};
    CCabinetScene s;
    for (const Case& c : cases) {
        SOverrideGain gain;
        gain.GainEnable = true;
        gain.iIntensityGain = c.percent;
        gain.iRedGain = c.percent;
        // Green and blue keep values of their own in each round, so a channel that took its value
        // from intensity or red would show up.
        gain.iGreenGain = 50.0;
        gain.iBlueGain = 12.34;
        // Without this the calls of earlier rounds would stay in the list, and indices 0 and 1
        // below would not be this round's.
        s.device.pelorin.ClearCalls();
        s.control.SetCabinetsOverrideGain({s.a, s.b}, gain);
        s.control.SetGroupOverrideGain(s.g1, gain);
        const auto calls = s.device.pelorin.Calls();
        ASSERT_EQ(calls.size(), 2u);
        const auto& cabinets = std::get<1>(*calls[0].Args<GUID, SPrcCabinetsOverrideGain>());
        const auto& group = std::get<1>(*calls[1].Args<GUID, SPrcGroupOverrideGain>());
        // The ids have to arrive in the order in which they were passed.
        EXPECT_EQ(cabinets.cabinetIds, (std::vector<std::string>{CCabinetScene::Text(s.a), CCabinetScene::Text(s.b)}));
        EXPECT_EQ(group.groupId, CCabinetScene::Text(s.g1));
        for (const SPrcOverrideGain& g : {cabinets.gain, group.gain}) {
            EXPECT_TRUE(g.enable);
            EXPECT_EQ(g.intensityGain, c.sent) << c.percent;
            EXPECT_EQ(g.redGain, c.sent) << c.percent;
            EXPECT_EQ(g.greenGain, 5000);
            EXPECT_EQ(g.blueGain, 1234);
        }
    }
}

// The case 2.3 is the one that plain truncation would get wrong, giving 229 instead of 230; 1e40
// is far past the int32 range and has to saturate.
TEST(CabinetRecords, GroupOverrideColourSendsGammaInHundredthsAndNoMaximumBrightness)
{
    CCabinetScene s;
    struct Case {
        double gamma;
        int32_t sent;
    };
    for (const Case& c : {Case{2.2, 220}, Case{2.3, 230}, Case{2.4, 240}, Case{1e40, kMax}}) {
        SOverrideColor color;
        color.ColorBEnable = true;
        // Differs from the brightness of 1200 below, so a record that carried the maximum in the
        // brightness field would fail.
        color.iMaxBrightness = 9999;
        color.iBrightness = 1200;
        color.bOverdriveEnable = true;
        color.iColorTemperature = 5600;
        color.dGamma = c.gamma;
        color.bGRADIX = true;
        // The opposite of the flag before it, so that exchanging the two in the record is noticed.
        color.bGrayscaleRefinement = false;
        s.device.pelorin.ClearCalls();
        s.control.SetGroupOverrideColor(s.g2, color);
        const auto r = std::get<1>(*s.device.pelorin.Calls().at(0).Args<GUID, SPrcGroupOverrideColor>());
        EXPECT_EQ(r.groupId, CCabinetScene::Text(s.g2));
        EXPECT_TRUE(r.enable);
        EXPECT_EQ(r.brightness, 1200);
        EXPECT_TRUE(r.overdrive);
        EXPECT_EQ(r.colorTemperature, 5600);
        EXPECT_EQ(r.gamma, c.sent) << c.gamma;
        EXPECT_TRUE(r.gradix);
        EXPECT_FALSE(r.grayscaleRefinement);
    }
}

// Sends the default colour space and one written with double literals, because the same nominal
// number can scale differently: 144.53 gives 14453000 as a double, but 14452999 once it has passed
// through a float.
TEST(CabinetRecords, ColourSpaceTravelsAsTwentyFiveValuesInHundredThousandths)
{
    CCabinetScene s;
    SParamColorSpace widened;  // defaults: single-precision values widened to double
    SParamColorSpace plain;
    plain.eColorSpaceSelected = 1;
    plain.redSpace = 2;
    plain.achievaleRedX = 0.68;
    plain.achievaleWhiteX = 0.3127;
    plain.achievaleWhiteL = 144.53;
    plain.fullColor = 3.99;
    s.control.SetUsedParamColorSpace(CCabinetScene::kLibraryType, widened);
    s.control.SetUsedParamColorSpace(CCabinetScene::kLibraryType, plain);
    // Each call sends a list holding one record, even though a single type is set.
    const auto calls = s.device.pelorin.Calls();
    ASSERT_EQ(calls.size(), 2u);
    const auto& first = std::get<1>(*calls[0].Args<GUID, std::vector<SPrcUsedParamColorSpace>>());
    const auto& second = std::get<1>(*calls[1].Args<GUID, std::vector<SPrcUsedParamColorSpace>>());
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    // The defaults are single-precision values widened to double and
    // truncated: 0.3127f lies above 0.3127 and gives 31270, 0.32f lies below
    // 0.32 (by more than the near-integer allowance) and gives 31999.
    const int32_t expected[25] = {7,     0,        0,     68000, 31999, 3308000, 70800,   29199, 0,
                                  26499, 68999,    10000000, 17000, 79699, 0,     15000,   5999,  1144999,
                                  13099, 4600,     0,     31270, 32899, 14452999, 0};
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(first[0].values[i], expected[i]) << "value " << i;
    // The selected space and the red space are choices, not measurements, so they travel unscaled
    // behind the type id in value 0: 1 stays 1 instead of becoming 100000.
    EXPECT_EQ(second[0].values[1], 1);
    EXPECT_EQ(second[0].values[2], 2);
    EXPECT_EQ(second[0].values[3], 68000);     // plain 0.68
    EXPECT_EQ(second[0].values[21], 31270);    // plain 0.3127, just below 31270
    EXPECT_EQ(second[0].values[23], 14453000);
    EXPECT_EQ(second[0].values[24], 3);        // the full-colour value truncated
}

} // namespace
