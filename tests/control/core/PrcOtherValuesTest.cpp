// Protects what the processor-other control puts on the wire and how it
// converts: tenths, thousandths and millionths truncated by the near-integer
// rule, shutter values rounded with halves away from zero, both saturating
// and giving 0 for NaN; frame alphas and the custom colour's alpha kept in
// the model only; each processor's own half of the test-pattern command and
// its own shutter values; the custom colour carried to a new bit depth.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "PrcOtherScene.h"
#include "TQHVNDevice/PelorinLayoutArgs.h"
#include "TQHVNDevice/PelorinPictureArgs.h"
#include "VelmoraTQModel/INetwork.h"
#include "VelmoraTQModel/ITestPattern.h"
#include "base/RoundedValue.h"

namespace {

using tqtest::CPrcOtherScene;

// The ends at which out-of-range values must stop, since casting a double that does not fit into
// an integer is undefined.
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The record the last call of the command carried.
template <class R>
R Sent(const CPrcOtherScene& s, const std::string& command)
{
    // Stays value-initialized when no call matches. The check at the end then reports the
    // command's name, and the caller's own comparisons go on against this empty record.
    R record{};
    bool found = false;
    // Does not stop at a match, so a later call overwrites an earlier one. A test can therefore
    // send the same command twice in one scene and read the second record.
    for (const auto& call : s.device.pelorin.Calls()) {
        if (call.name != command)
            continue;
        // The processor id comes first and the record second. A call without arguments of exactly
        // these types is passed over, so R must be the type the command is sent with.
        const auto* args = call.Args<GUID, R>();
        if (args) {
            record = std::get<1>(*args);
            found = true;
        }
    }
    EXPECT_TRUE(found) << command;
    return record;
}

TEST(RoundedValue, HalvesGoAwayFromZeroSaturateAndNaNIsZero)
{
    struct Case {
        double value;
        double factor;
        int32_t expected;
    };
    // Each expected value is the product rounded to the nearest integer: 0.5005 x 1000 is 500.5
    // and gives 501, its negative gives -501, and 2.4994 x 1000 is 2499.4 and gives 2499. The last
    // case, 2147483647.4, sits just above the largest int32_t and must end on it rather than wrap.
    const Case cases[] = {
        {120.0, 1000, 120000}, {59.9995, 1000, 60000}, {0.0005, 1000, 1},      {-0.0005, 1000, -1},
        {0.5005, 1000, 501},   {-0.5005, 1000, -501},  {0.00049, 1000, 0},     {2.4994, 1000, 2499},
        {1.25, 10, 13},        {-1.25, 10, -13},       {1e12, 1000, kInt32Max},     {-1e12, 1000, kInt32Min},
        {kInf, 1000, kInt32Max},    {-kInf, 1000, kInt32Min},    {kNaN, 1000, 0},        {2147483.6474, 1000, kInt32Max},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tqctl::Rounded(c.value, c.factor), c.expected) << c.value << " x " << c.factor;
}

TEST(PrcOtherValues, TruncatedConversionsTowardTheProcessorKeepTheCallersValueInTheModel)
{
    struct Case {
        double value;
        int32_t fade, rate, angle, fraction;
    };
    // The factors are 10 for the fade, 1000 for the rate, 1000000 for the angle and 100000 for the
    // fraction. Digits beyond them are cut, not rounded: 23.976 as a fade is 239.76 and goes as
    // 239, and 0.05 goes as 0. A product such as 59.94 x 1000 must still give 59940, even if the
    // double falls a hair short of it.
    const Case cases[] = {
        {1.25, 12, 1250, 1250000, 125000},
        {0.05, 0, 50, 50000, 5000},
        {59.94, 599, 59940, 59940000, 5994000},
        {23.976, 239, 23976, 23976000, 2397600},
        {-1.5, -15, -1500, -1500000, -150000},
        {0.5, 5, 500, 500000, 50000},
        {1e12, kInt32Max, kInt32Max, kInt32Max, kInt32Max},
        {kNaN, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        CPrcOtherScene s;
        s.control.SetBlackoutFadeTime(c.value);
        EXPECT_EQ(Sent<int32_t>(s, "SetBlackoutFadeTime"), c.fade);

        // The other fields get different numbers, so two fields swapped on the way to the wire
        // record would show up below.
        SGenlockSource genlock{3, 1, 2, 4, 5, 6, c.value};
        s.control.SetGenlockSource(genlock);
        const auto g = Sent<SPrcGenlockSource>(s, "SetGenlockSource");
        EXPECT_EQ(g.internalFramerate, c.rate);
        EXPECT_EQ(g.genlockSource, 3);
        EXPECT_EQ(g.signal.slotNum, 1);
        EXPECT_EQ(g.signal.boardType, 2);
        EXPECT_EQ(g.signal.sameBoardIndex, 4);
        EXPECT_EQ(g.signal.sourceIndex, 5);
        EXPECT_EQ(g.signal.eSignalType, 6);

        s.control.SetPhaseOffset(SPhaseOffset{7, c.value, c.value, 8, 9});
        const auto p = Sent<SPrcPhaseOffset>(s, "SetPhaseOffset");
        EXPECT_EQ(p.degree, c.angle);
        EXPECT_EQ(p.percent, c.fraction);
        EXPECT_EQ(p.phaseOffset, 7);
        EXPECT_EQ(p.rows, 8);
        EXPECT_EQ(p.pixels, 9);

        // NaN compares unequal to itself, so the equality checks could not pass for that case. For
        // the others the getter must return the caller's own double: 23.976 comes back whole
        // although 239 was sent as the fade.
        if (!std::isnan(c.value)) {
            EXPECT_EQ(s.control.GetBlackoutFadeTime(), c.value);
            EXPECT_EQ(s.control.GetGenlockSource().frameRate, c.value);
            EXPECT_EQ(s.control.GetPhaseOffset().angleDegree, c.value);
        }
    }
}

TEST(PrcOtherValues, ShutterValuesAreRoundedAndTheCameraFlagGoesAsZeroOrOne)
{
    struct Case {
        double speed, angle, custom;
        bool matchGenlock;
        int32_t sentSpeed, sentAngle, sentCustom, sentMatch;
    };
    // The factor is 1000 and halves round away from zero, unlike the truncation in the test above:
    // 59.9995 gives 59999.5 and goes as 60000, where cutting would give 59999. Likewise -0.0005
    // gives -0.5 and goes as -1.
    const Case cases[] = {
        {120.0, 180.0, 59.9995, true, 120000, 180000, 60000, 1},
        {0.0005, -0.0005, 0.0, false, 1, -1, 0, 0},
        {kNaN, 1e12, -kInf, true, 0, kInt32Max, kInt32Min, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        CPrcOtherScene s;
        SShutterSync sync;
        sync.eMode = 2;
        sync.eShutterPos = 1;
        sync.bPrioritiseRefreshRate = false;
        sync.dShutterSpeed = c.speed;
        sync.dShutterAngle = c.angle;
        sync.bCameraFrameRateMatchGenlock = c.matchGenlock;
        sync.dCameraFrameRateCustom = c.custom;
        sync.SensorType = 3;
        sync.ReadoutTime = 4;
        s.control.SetShutterSync(sync);
        const auto r = Sent<SPrcShutterSync>(s, "SetShuttersync");
        EXPECT_EQ(r.shutterMode, 2);
        EXPECT_EQ(r.shutterPosition, 1);
        EXPECT_FALSE(r.prioritiseRefreshRate);
        EXPECT_EQ(r.shutterSpeed, c.sentSpeed);
        EXPECT_EQ(r.shutterAngle, c.sentAngle);
        // This field carries the match flag as 0 or 1 and not a rate; the caller's own rate
        // travels in customFrameRate.
        EXPECT_EQ(r.cameraFrameRate, c.sentMatch);
        EXPECT_EQ(r.customFrameRate, c.sentCustom);
        EXPECT_EQ(r.sensorType, 3);
        EXPECT_EQ(r.readoutTime, 4);
    }
}

TEST(PrcOtherValues, AlphasStayInTheModelAndRecordsGoFieldByField)
{
    CPrcOtherScene s;
    FrameInfoArray frames;
    // Makes the values depend on the index, so a shifted entry or a swapped field is caught. Frame
    // 4, for example, has type 1, offsets 4 and -4, colours 40, 80 and 120, and alpha 0.
    for (int32_t i = 0; i < kFrameCount; ++i)
        frames[size_t(i)] = SFrameInfo{i % 3, i, -i, 10 * i, 20 * i, 30 * i, i == 4 ? 0 : 100 + i};
    s.control.SetFrameMultiplexing(frames);
    const auto sent = Sent<std::vector<SPrcFrameMultiplexing>>(s, "SetFrameMultiplexing");
    // Ends the test on a wrong size, since the loop below indexes the list up to kFrameCount.
    ASSERT_EQ(sent.size(), size_t(kFrameCount));
    for (int32_t i = 0; i < kFrameCount; ++i) {
        const SPrcFrameMultiplexing& f = sent[size_t(i)];
        EXPECT_EQ(f.frameType, i % 3);
        EXPECT_EQ(f.offsetX, i);
        EXPECT_EQ(f.offsetY, -i);
        EXPECT_EQ(f.red, 10 * i);
        EXPECT_EQ(f.green, 20 * i);
        EXPECT_EQ(f.blue, 30 * i);
    }
    // Text includes the alpha, so this shows that the model kept what the sent record has no field
    // for.
    EXPECT_EQ(tqtest::Text(s.control.GetFrameMultiplexing()), tqtest::Text(frames));

    // Alpha alone changed: nothing new on the wire, but the model takes it.
    frames[4].reserved = 255;
    // Without this the event of the first call would still be listed, and the single 17 below
    // would not prove that a change of alpha counts as a change.
    s.observer.Clear();
    s.control.SetFrameMultiplexing(frames);
    EXPECT_EQ(s.control.GetFrameMultiplexing()[4].reserved, 255);
    EXPECT_EQ(s.observer.Codes(), std::vector<int>{17});

    s.control.SetCustomColor(STestPatternColor{1, 2, 3, 0});
    const auto rgb = Sent<SPrcRgb>(s, "SetCustomColor");
    EXPECT_EQ(rgb.red, 1);
    EXPECT_EQ(rgb.green, 2);
    EXPECT_EQ(rgb.blue, 3);
    EXPECT_EQ(s.control.GetCustomColor().reserved, 0);

    s.control.SetTestpatternFormat(STestPatternFormat{7, false});
    const auto format = Sent<SPrcTestpatternFormat>(s, "SetTestpatternFormat");
    EXPECT_EQ(format.format, 7);
    EXPECT_FALSE(format.restrictTo);
    EXPECT_EQ(tqtest::Text(s.control.GetTestpatternFormat()), "7 free");
    s.control.SetAdjustment(STestPatternAdjustment{-4, 5, 6});
    const auto adjust = Sent<SPrcPatternAdjustment>(s, "SetAdjustment");
    EXPECT_EQ(adjust.speed, -4);
    EXPECT_EQ(adjust.spacing, 5);
    EXPECT_EQ(adjust.gradientStretch, 6);
}

TEST(PrcOtherValues, ThreeDGoesWithEveryFieldAndAnEmptyInputList)
{
    CPrcOtherScene s;
    S3DInfo info;
    info.eType = 3;
    info.bLeftPriority = false;
    info.RightEye1 = S3DEye{1, 2, 3, 4, 5};
    info.iSourceFormat1 = 6;
    info.LeftEye2 = S3DEye{7, 8, 9, 10, 11};
    info.RightEye2 = S3DEye{12, 13, 14, 15, 16};
    info.iSourceFormat2 = 17;
    s.control.Set3DInfo(info);
    auto r = Sent<SPrc3DInfo>(s, "Set3DInfo");
    EXPECT_EQ(r.type3d, 3);
    // An empty input list still produces a command, with an empty list in the record.
    EXPECT_TRUE(r.inputs.empty());
    EXPECT_FALSE(r.leftPriority);
    // The test sets none of the delays or eye priorities, so the numbers expected for them here
    // and below are the ones a default S3DInfo carries.
    EXPECT_EQ(r.singleMsDelay, 7);
    EXPECT_EQ(r.singleUsDelay, 768);
    EXPECT_EQ(r.singleNsDelay, 0);
    EXPECT_EQ(r.rightEye1.slotNum, 1);
    EXPECT_EQ(r.rightEye1.eSignalType, 5);
    EXPECT_EQ(r.sourceFormat1, 6);
    EXPECT_EQ(r.leftEye2.boardType, 8);
    EXPECT_EQ(r.rightEye2.sourceIndex, 15);
    EXPECT_EQ(r.sourceFormat2, 17);
    EXPECT_EQ(r.eyePriority, (std::vector<int32_t>{1, 3, 0, 2}));
    EXPECT_EQ(r.doubleMsDelay, 3);
    EXPECT_EQ(r.doubleUsDelay, 884);
    EXPECT_EQ(r.doubleNsDelay, 0);

    // Six fields for each input: the second one has slot 2, board index 1 and source format 9,
    // which are the values checked below.
    info.inputs = {S3DInput{1, 3, 0, 1, 2, 4}, S3DInput{2, 5, 1, 0, 1, 9}};
    s.control.Set3DInfo(info);
    r = Sent<SPrc3DInfo>(s, "Set3DInfo");
    ASSERT_EQ(r.inputs.size(), 2u);
    EXPECT_EQ(r.inputs[1].signal.slotNum, 2);
    EXPECT_EQ(r.inputs[1].signal.sameBoardIndex, 1);
    EXPECT_EQ(r.inputs[1].sourceFormat, 9);
    EXPECT_EQ(tqtest::Text(s.control.Get3DInfo()), tqtest::Text(info));
}

// Each processor of a selection keeps its own half of the test-pattern
// command and its own shutter values.
TEST(PrcOtherValues, SelectedProcessorsKeepTheirOwnOtherHalf)
{
    CPrcOtherScene s;
    auto* firstPattern = s.Model<ITestPattern>(s.first, tqiid::ITestPattern);
    auto* secondPattern = s.Model<ITestPattern>(s.second, tqiid::ITestPattern);
    // Written straight into the model, so no command is recorded for this setup. The two
    // processors now differ in both halves, on with 4 against off with 9.
    firstPattern->SetTestPatternEnable(true);
    firstPattern->SetTestPatternType(4);
    secondPattern->SetTestPatternEnable(false);
    secondPattern->SetTestPatternType(9);
    // Only the second processor gets a shutter angle of its own; the first keeps the default of
    // 180.
    SShutterSync own;
    own.dShutterAngle = 90.0;
    s.Model<INetwork>(s.second, tqiid::INetwork)->SetShutterSync(own);
    tqtest::SelectProcessors({&s.first, &s.second});

    using Pattern = std::tuple<GUID, bool, int32_t>;
    // Returns the test-pattern commands in order and then clears the record, so each check below
    // sees only the setter called just before it.
    auto patterns = [&] {
        std::vector<Pattern> out;
        for (const auto& call : s.device.pelorin.Calls())
            if (call.name == "SetPrcTestpattern")
                out.push_back(*call.Args<GUID, bool, int32_t>());
        s.device.pelorin.ClearCalls();
        return out;
    };
    s.control.SetTestPatternIndex(6);
    // The index is the caller's, while the switch comes from each processor's own model: on for
    // the first, off for the second. Reusing the first one's switch for the whole selection would
    // turn the second on.
    EXPECT_EQ(patterns(), (std::vector<Pattern>{{s.first.Id(), true, 6}, {s.second.Id(), false, 6}}));
    s.control.SetTestPatternMode(false);
    EXPECT_EQ(patterns(), (std::vector<Pattern>{{s.first.Id(), false, 6}, {s.second.Id(), false, 6}}));
    // Changes the model between two commands. The next one must carry 2 for the second processor,
    // so the setter has to read the stored index at the time of sending and not remember the 6 it
    // sent before.
    secondPattern->SetTestPatternType(2);
    s.control.SetTestPatternMode(true);
    EXPECT_EQ(patterns(), (std::vector<Pattern>{{s.first.Id(), true, 6}, {s.second.Id(), true, 2}}));

    s.control.SetShutterSyncMode(5);
    std::vector<int32_t> angles;
    // The last patterns() call emptied the record, so only shutter commands are left and no filter
    // by name is needed before the arguments are unpacked.
    for (const auto& call : s.device.pelorin.Calls()) {
        const auto& r = std::get<1>(*call.Args<GUID, SPrcShutterSync>());
        EXPECT_EQ(r.shutterMode, 5);
        angles.push_back(r.shutterAngle);
    }
    // Each command is filled from the processor's own record, with angles multiplied by 1000: 180
    // goes as 180000 and 90 as 90000.
    EXPECT_EQ(angles, (std::vector<int32_t>{180000, 90000}));
    EXPECT_EQ(s.Model<INetwork>(s.second, tqiid::INetwork)->GetShutterSync().dShutterAngle, 90.0);
    EXPECT_EQ(s.Model<INetwork>(s.second, tqiid::INetwork)->GetShutterSync().eMode, 5);
    EXPECT_EQ(s.Model<INetwork>(s.first, tqiid::INetwork)->GetShutterSync().dShutterAngle, 180.0);
}

TEST(PrcOtherValues, BitDepthCarriesTheCustomColourToTheNewDepth)
{
    struct Case {
        int32_t from, to;
        STestPatternColor before;
        // The colour afterwards; whether a colour command went out.
        STestPatternColor after;
        bool recoloured;
        bool told;
    };
    // In these cases the top values are 255, 1023 and 4095 for codes 0, 1 and 2, and top must map
    // to top: 1023 becomes 4095, where multiplying by 4 would give 4092. The halfway value also
    // maps to its counterpart: 512 becomes 2048, where the ratio of the tops would give about
    // 2049.5. The alpha of 7 never changes.
    const Case cases[] = {
        {1, 2, {512, 1023, 100, 7}, {2048, 4095, 400, 7}, true, true},
        {1, 0, {512, 1023, 1000, 7}, {128, 255, 249, 7}, true, true},
        {2, 0, {2048, 4095, 0, 7}, {128, 255, 0, 7}, true, true},
        {0, 2, {128, 255, 300, 7}, {2048, 4095, 4095, 7}, true, true},  // past full scale: the top
        {0, 1, {1, 254, 0, 7}, {4, 1018, 0, 7}, true, true},
        {1, 1, {512, 1023, 100, 7}, {512, 1023, 100, 7}, false, false},
        // Codes outside 0 to 2: sent and stored, the colour left as it is.
        {1, 5, {512, 1023, 100, 7}, {512, 1023, 100, 7}, false, true},
        {-1, 1, {512, 1023, 100, 7}, {512, 1023, 100, 7}, false, true},
        {1, 40, {512, 1023, 100, 7}, {512, 1023, 100, 7}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        CPrcOtherScene s;
        auto* network = s.Model<INetwork>(s.first, tqiid::INetwork);
        auto* pattern = s.Model<ITestPattern>(s.first, tqiid::ITestPattern);
        // The starting depth and colour go directly into the model, so the only commands recorded
        // are those of the setter under test.
        network->SetVideoNetworkBitDepth(c.from);
        pattern->SetCustomColor(c.before);
        s.control.SetVideoNetworkBitDepth(c.to);
        // The depth command is expected even for 1 to 1, where nothing changes and nobody is told.
        EXPECT_EQ(Sent<int32_t>(s, "SetVideoNetworkBitDepth"), c.to);
        EXPECT_EQ(network->GetVideoNetworkBitDepth(), c.to);
        EXPECT_EQ(tqtest::Text(pattern->GetCustomColor()), tqtest::Text(c.after));
        ASSERT_EQ(s.device.pelorin.CountOf("SetCustomColor"), c.recoloured ? 1u : 0u);
        if (c.recoloured) {
            const auto rgb = Sent<SPrcRgb>(s, "SetCustomColor");
            // The sent record has no alpha, so the 7 is filled in by hand to make the two texts
            // comparable.
            EXPECT_EQ(tqtest::Text(STestPatternColor{rgb.red, rgb.green, rgb.blue, 7}), tqtest::Text(c.after));
            // The depth command first, then the colour at the new depth.
            EXPECT_EQ(s.device.pelorin.CallNames(),
                      (std::vector<std::string>{"SetVideoNetworkBitDepth", "SetCustomColor"}));
        }
        // A carried colour adds no event of its own: the list holds the single 17, although
        // SetCustomColor called directly tells 13.
        EXPECT_EQ(s.observer.Codes(), c.told ? std::vector<int>{17} : std::vector<int>{});
    }
}

TEST(PrcOtherValues, ARefusedColourCommandKeepsTheOldColourButStoresTheNewDepth)
{
    CPrcOtherScene s;
    auto* pattern = s.Model<ITestPattern>(s.first, tqiid::ITestPattern);
    pattern->SetCustomColor(STestPatternColor{512, 1023, 100, 255});
    // Refuses the colour command alone, so the depth command before it is still accepted.
    s.device.pelorin.SetResult("SetCustomColor", -1);
    s.control.SetVideoNetworkBitDepth(2);
    EXPECT_EQ(s.device.pelorin.CountOf("SetCustomColor"), 1u);
    EXPECT_EQ(s.control.GetVideoNetworkBitDepth(), 2);
    // The old numbers stay although the depth has moved on, because a colour is stored only once
    // the processor has accepted it.
    EXPECT_EQ(tqtest::Text(pattern->GetCustomColor()), "512 1023 100 alpha 255");
    EXPECT_EQ(s.observer.Codes(), std::vector<int>{17});

    // A device object without the test pattern keeps its old depth, though
    // the command went out.
    s.Hide(s.first, tqiid::ITestPattern);
    s.device.pelorin.ClearCalls();
    s.control.SetVideoNetworkBitDepth(0);
    // Without the test pattern there is no colour to convert, so no colour command follows.
    EXPECT_EQ(s.device.pelorin.CallNames(), std::vector<std::string>{"SetVideoNetworkBitDepth"});
    // INetwork itself is not hidden, so this getter reads the stored depth: still the 2 from the
    // first half, not the 0 just sent.
    EXPECT_EQ(s.control.GetVideoNetworkBitDepth(), 2);
}

} // namespace
