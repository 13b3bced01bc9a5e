// Protects the picture settings of inputs and the processors' HDR: the
// scaled integers each command carries (frame rate in hundredths, colour
// space in ten-thousandths, PQ gain in hundredths, highlight and shadow
// truncated) while the model keeps the caller's doubles; the list rule (one
// accepted command stores the value for every listed input, one event); and
// HDR going to each selected processor that is online with a project.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "InputSignalScene.h"
#include "TQHVNDevice/PelorinPictureArgs.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "project/ProjectManageControl.h"

namespace {

using tqtest::SRecordedCall;

using tqtest::SameMask;

// Each test sends a change through control and then checks three places: the record the recording
// device received, the value in the model, and the event codes the observer collected. Results
// queued on the device decide whether a command is taken, with 0 for accepted and -1 for refused.
// Calls and codes pile up until they are cleared, so the expected counts depend on the order of
// the steps. The HDR tests add two more processors and a published project control to the same
// scene, because there the target is the selection and not an input mask.
class InputPicture : public tqtest::CInputSignalTest {};

TEST_F(InputPicture, EdidFrameRateGoesInHundredthsTheModelKeepsTheDouble)
{
    struct Case {
        double rate;
        int32_t sent;
    };
    // 23.976 is the telling case: times 100 it is 2397.6 and 2397 is expected, so the fraction is
    // dropped where rounding would give 2398.
    const Case cases[] = {{59.94, 5994}, {60.0, 6000}, {23.976, 2397}, {119.88, 11988}};
    for (const Case& c : cases) {
        // Both recorders are emptied on each pass, so the single record and the single event
        // belong to this rate alone.
        device.pelorin.ClearCalls();
        observer.Clear();
        SSignalEDID edid;
        edid.width = 2560;
        edid.height = 1440;
        edid.frameRate = c.rate;
        edid.SelectIndex = 4;
        edid.bitDepth = 10;
        control.SetSignalEDID(dp, edid);
        const auto sent = Sent<SPrcSignalEdid>("SetSignalEDID");
        ASSERT_EQ(sent.size(), 1u) << c.rate;
        EXPECT_TRUE(SameMask(sent[0].signal, dp));
        EXPECT_EQ(sent[0].width, 2560);
        EXPECT_EQ(sent[0].height, 1440);
        EXPECT_EQ(sent[0].framerate, c.sent) << c.rate;
        EXPECT_EQ(sent[0].selectItem, 4);
        EXPECT_EQ(sent[0].bitDepth, 10);
        // The comparison is exact on purpose: a model filled back from the command would hold
        // 23.97 for the 23.976 case.
        EXPECT_EQ(input->GetSignalEDID(dp).frameRate, c.rate);
        EXPECT_EQ(observer.Codes(), std::vector<int>{2}) << c.rate;
    }

    // The same value again: sent, nobody told. Refused: not stored.
    observer.Clear();
    // Reading the record back from the model gives exactly what is stored, here the last case with
    // 119.88, so setting it is no change.
    SSignalEDID edid = input->GetSignalEDID(dp);
    control.SetSignalEDID(dp, edid);
    // Two calls are one from the last pass of the loop, which cleared the device at its start, and
    // this repeat.
    EXPECT_EQ(device.pelorin.CountOf("SetSignalEDID"), 2u);
    EXPECT_TRUE(observer.Codes().empty());
    // The queued -1 is used up by the next call of this command, so the width of 1280 is refused
    // and the model stays at 2560.
    device.pelorin.QueueResults("SetSignalEDID", {-1});
    edid.width = 1280;
    control.SetSignalEDID(dp, edid);
    EXPECT_EQ(input->GetSignalEDID(dp).width, 2560);
    EXPECT_TRUE(observer.Codes().empty());
}

TEST_F(InputPicture, ColourSpaceGoesInTenThousandthsTheTemperatureOnlyIntoTheModel)
{
    // The five selectors carry the distinct values 1 to 5 and the coordinates all differ, so two
    // fields swapped on the way to the command would show.
    SInputColorSpace space;
    space.enQuickSet = 1;
    space.enRedColorSpace = 2;
    space.redTargetX = 0.68;
    space.redTargetY = 0.32;
    space.enGreenColorSpace = 3;
    space.greenTargetX = 0.265;
    space.greenTargetY = 0.69;
    space.enBlueColorSpace = 4;
    space.blueTargetX = 0.15;
    space.blueTargetY = 0.051;
    space.enWhitePointType = 5;
    space.whiteTargetX = 0.3127;
    space.whiteTargetY = 0.329;
    space.colorTemperature = 5000.0;
    space.bHDMInfoframe = false;
    control.SetSignalColorspace(hdmi, space);
    const auto sent = Sent<SPrcColorSpace>("SetSignalColorspace");
    ASSERT_EQ(sent.size(), 1u);
    const SPrcColorSpace& c = sent[0];
    EXPECT_TRUE(SameMask(c.signal, hdmi));
    EXPECT_EQ(c.globalSelect, 1);
    EXPECT_EQ(c.redSelect, 2);
    EXPECT_EQ(c.redX, 6800);
    EXPECT_EQ(c.redY, 3200);
    EXPECT_EQ(c.greenSelect, 3);
    EXPECT_EQ(c.greenX, 2650);
    EXPECT_EQ(c.greenY, 6900);
    EXPECT_EQ(c.blueSelect, 4);
    EXPECT_EQ(c.blueX, 1500);
    EXPECT_EQ(c.blueY, 510);
    EXPECT_EQ(c.whiteSelect, 5);
    EXPECT_EQ(c.whiteX, 3127);
    EXPECT_EQ(c.whiteY, 3290);
    // The command's temperature stays 0 although the caller gave 5000.0; the model check below
    // expects the 5000.0.
    EXPECT_EQ(c.colorTemperature, 0);
    EXPECT_FALSE(c.hdmiConvert);
    EXPECT_EQ(input->GetSignalColorspace(hdmi), space);
    EXPECT_EQ(input->GetSignalColorspace(hdmi).colorTemperature, 5000.0);
    EXPECT_EQ(observer.Codes(), std::vector<int>{2});
}

TEST_F(InputPicture, HighlightAndShadowAreTruncatedTheModelKeepsTheDoubles)
{
    // Each colour gets a different kind of value: 99.9 must give 99, 100.0 stays 100 and 100.5
    // must give 100.
    control.SetSignalHightlight({hdmi}, SColorHighlight{99.9, 100.0, 100.5});
    // The -0.5 tells truncation toward zero from rounding down: 0 is expected, where a floor would
    // give -1. The 99.9999999 shows that even a value this close to 100 is not rounded up.
    control.SetSignalShadow({hdmi}, SColorShadow{99.9999999, -0.5, 250.75});
    const auto highlight = Sent<SPrcSignalRgb>("SetSignalHightlight");
    const auto shadow = Sent<SPrcSignalRgb>("SetSignalShadow");
    ASSERT_EQ(highlight.size(), 1u);
    ASSERT_EQ(shadow.size(), 1u);
    EXPECT_EQ(highlight[0].red, 99);
    EXPECT_EQ(highlight[0].green, 100);
    EXPECT_EQ(highlight[0].blue, 100);
    EXPECT_EQ(shadow[0].red, 99);
    EXPECT_EQ(shadow[0].green, 0);
    EXPECT_EQ(shadow[0].blue, 250);
    const SColorHighlight h = input->GetSignalHightlight(hdmi);
    EXPECT_EQ(h.dRedHightlight, 99.9);
    EXPECT_EQ(h.dBlueHightlight, 100.5);
    EXPECT_EQ(input->GetSignalShadow(hdmi).dRedShadow, 99.9999999);
    // Two setters were called and each changed the model, hence two events.
    EXPECT_EQ(observer.Codes(), (std::vector<int>{2, 2}));
}

// The six operations that apply one value to a list of inputs, each through
// the same rule.
TEST_F(InputPicture, ListOperationsStoreForEveryInputOnceOneCommandWasTaken)
{
    // The command name serves both to queue results and to count calls, so it must match the
    // device operation exactly. The stored check looks at one field of the value that set applies.
    struct Case {
        const char* command;
        std::function<void(const QList<SSignalMask>&)> set;
        std::function<bool(const SSignalMask&)> stored;
    };
    // A new row needs a value that differs from what both inputs start with, because stored must
    // be false before any command is accepted. The lambdas hold references to the fixture's
    // members and run only inside the loop below.
    const Case cases[] = {
        {"SetSignalFormat", [&](const QList<SSignalMask>& m) { control.SetSignalFormat(m, SSignalFormat{2, 1}); },
         [&](const SSignalMask& m) { return input->GetSignalFormat(m).eColorFormat == 2; }},
        {"SetSignalColorAdjust",
         [&](const QList<SSignalMask>& m) { control.SetSignalColorAdjust(m, SColorAdjustInfo{90, 80, 5, 70}); },
         [&](const SSignalMask& m) { return input->GetSignalColorAdjust(m).dHue == 5; }},
        {"SetSignalHightlight",
         [&](const QList<SSignalMask>& m) { control.SetSignalHightlight(m, SColorHighlight{50.0, 60.0, 70.0}); },
         [&](const SSignalMask& m) { return input->GetSignalHightlight(m).dGreenHightlight == 60.0; }},
        {"SetSignalShadow",
         [&](const QList<SSignalMask>& m) { control.SetSignalShadow(m, SColorShadow{50.0, 60.0, 70.0}); },
         [&](const SSignalMask& m) { return input->GetSignalShadow(m).dBlueShadow == 70.0; }},
        {"SetSignalBalance",
         [&](const QList<SSignalMask>& m) { control.SetSignalBalance(m, SSignalBalance{4, 2, 1}); },
         [&](const SSignalMask& m) { return input->GetSignalBalance(m).iBalance == 4; }},
        {"SetSignalLowLatency", [&](const QList<SSignalMask>& m) { control.SetSignalLowLatency(m, true); },
         [&](const SSignalMask& m) { return input->GetSignalLowLatency(m); }},
    };
    // Slot 30 is not in the scene, whose two inputs both sit in slot 16.
    const SSignalMask unknown{30, 2, 0, 0, 1};
    for (const Case& c : cases) {
        observer.Clear();
        // An empty list: nothing sent or stored.
        c.set({});
        // The device is not cleared between rows; zero holds here because no other row uses this
        // command.
        EXPECT_EQ(device.pelorin.CountOf(c.command), 0u) << c.command;
        // Every command refused: nothing stored.
        device.pelorin.QueueResults(c.command, {-1, -1});
        // Two inputs use up both queued refusals, so none is left over to disturb the next step.
        c.set({hdmi, dp});
        EXPECT_FALSE(c.stored(hdmi)) << c.command;
        EXPECT_TRUE(observer.Codes().empty()) << c.command;
        // The first refused, the second taken: both stored, one event; an
        // input the model does not hold changes nothing in it.
        device.pelorin.QueueResults(c.command, {-1, 0, 0});
        // The results are used in list order: hdmi is refused, dp and the unknown input are
        // accepted. That hdmi is stored all the same is the point of the rule.
        c.set({hdmi, dp, unknown});
        // Five is the running total: none for the empty list, two refused, then three here.
        EXPECT_EQ(device.pelorin.CountOf(c.command), 5u) << c.command;
        EXPECT_TRUE(c.stored(hdmi)) << c.command;
        EXPECT_TRUE(c.stored(dp)) << c.command;
        // The unknown input was accepted by the device, yet the model must not gain a third entry
        // for it.
        EXPECT_EQ(input->GetSignalMaskCount(), 2) << c.command;
        EXPECT_EQ(observer.Codes(), std::vector<int>{2}) << c.command;
        // The same value again: sent, nobody told.
        c.set({hdmi});
        EXPECT_EQ(device.pelorin.CountOf(c.command), 6u) << c.command;
        // The observer was not cleared after the previous step, so the one code is still the
        // earlier event and the repeat added none.
        EXPECT_EQ(observer.Codes(), std::vector<int>{2}) << c.command;
    }
    // The commands carry each input's mask and the value as it is.
    const auto adjust = Sent<SPrcSignalColorAdjust>("SetSignalColorAdjust");
    // The six records are, in order, the refused hdmi and dp, then hdmi, dp and the unknown input,
    // then the repeated hdmi. Index 3 is therefore the accepted dp call.
    ASSERT_EQ(adjust.size(), 6u);
    EXPECT_TRUE(SameMask(adjust[3].signal, dp));
    EXPECT_EQ(adjust[3].blackLevel, 90);
    EXPECT_EQ(adjust[3].contrast, 80);
    EXPECT_EQ(adjust[3].saturation, 70);
    const auto balance = Sent<SPrcSignalBalance>("SetSignalBalance");
    ASSERT_FALSE(balance.empty());
    // The last record is the repeated hdmi call, made with the balance value {4, 2, 1}.
    EXPECT_EQ(balance.back().deEmphasis, 2);
    EXPECT_EQ(balance.back().outputSwing, 1);
}

// Three selected processors, the second offline: the other two get the
// command and store the caller's record; one event.
class GlobalHDR : public tqtest::CInputSignalTest {
protected:
    // The base set-up runs first because it publishes the run-time control and fills the first
    // processor's inputs. Only processor and third are then marked online; offline is left out so
    // that the tests have a selected processor to skip.
    void SetUp() override
    {
        tqtest::CInputSignalTest::SetUp();
        saved = g_pProjectManageControl;
        g_pProjectManageControl = &projects;
        g_pPrcListData->SetProcessorOnline(processor.QId(), true);
        g_pPrcListData->SetProcessorOnline(third.QId(), true);
    }
    // The global pointer is put back before the fixture's own projects object is destroyed, so no
    // later test sees a pointer to a dead object.
    void TearDown() override
    {
        g_pProjectManageControl = saved;
        tqtest::CInputSignalTest::TearDown();
    }

    // Every processor has its own input model, so the tests can check who stored a value and who
    // kept the old one.
    IInputSignal* InputOf(const tqtest::CModelProcessor& p) { return p.Feature<IInputSignal>(tqiid::IInputSignal); }

    tqtest::CModelProcessor offline{8192, 2160, false};
    tqtest::CModelProcessor third{8192, 2160, false};
    CProjectManageControl projects;
    IProjectManageControl* saved = nullptr;
};

TEST_F(GlobalHDR, GoesToEverySelectedProcessorOnlineWithAProject)
{
    // The offline processor stands in the middle, so the call to third also proves that skipping
    // one does not end the walk through the selection.
    tqtest::SelectProcessors({&processor, &offline, &third});
    SGlobalHDRInfo info;
    info.eHDRFormat = 3;
    info.bPQMaxCLLOverrideOnOff = true;
    info.iPQMaxCLLOverrideValue = 4000;
    info.dPQGain = 1.15;
    info.bPQAutoBrighten = true;
    info.bHLGHDRDynamicCalibration = true;
    control.SetGlobalHDRInfo(info);

    std::vector<SRecordedCall> calls = device.pelorin.Calls();
    // All calls are counted here, not just the HDR ones, so any extra command would fail the test.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].prc, processor.Id());
    EXPECT_EQ(calls[1].prc, third.Id());
    const auto sent = Sent<SPrcGlobalHdr>("SetGlobalHDRInfo");
    EXPECT_EQ(sent[0].hdrFormat, 3);
    EXPECT_TRUE(sent[0].pqMaxCllOverride);
    EXPECT_EQ(sent[0].pqMaxCllValue, 4000);
    // In doubles 1.15 * 100 lands just below 115, and a plain cast to an integer would send 114.
    // The conversion has to allow for that.
    EXPECT_EQ(sent[0].pqGain, 115);
    EXPECT_TRUE(sent[0].pqAutoBrighten);
    EXPECT_TRUE(sent[0].hlgDynamic);
    EXPECT_EQ(InputOf(processor)->GetGlobalHDRInfo().dPQGain, 1.15);
    EXPECT_EQ(InputOf(third)->GetGlobalHDRInfo().eHDRFormat, 3);
    // The skipped processor keeps format 1, the default, while the other two hold 3.
    EXPECT_EQ(InputOf(offline)->GetGlobalHDRInfo().eHDRFormat, 1);
    EXPECT_EQ(observer.Codes(), std::vector<int>{2});

    // The first usable selected processor answers; any processor by id.
    EXPECT_EQ(control.GetGlobalHDRInfo().iPQMaxCLLOverrideValue, 4000);
    // Reading by id does not need the processor online: this one answers from its own model, still
    // at 1000. The random id on the next line matches no processor and yields the same default.
    EXPECT_EQ(control.GetProcessorGlobalHDRInfo(offline.QId()).iPQMaxCLLOverrideValue, 1000);
    EXPECT_EQ(control.GetProcessorGlobalHDRInfo(QUuid::createUuid()).iPQMaxCLLOverrideValue, 1000);

    // A gain of 1.0 is 100; one refusal only skips that processor.
    device.pelorin.ClearCalls();
    observer.Clear();
    // The results go out in selection order, so processor refuses and third accepts.
    device.pelorin.QueueResults("SetGlobalHDRInfo", {-1, 0});
    info.dPQGain = 1.0;
    control.SetGlobalHDRInfo(info);
    const auto again = Sent<SPrcGlobalHdr>("SetGlobalHDRInfo");
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].pqGain, 100);
    // Unlike the input lists, acceptance by one processor does not store the value for another:
    // the refusing one keeps 1.15 while third moves to 1.0.
    EXPECT_EQ(InputOf(processor)->GetGlobalHDRInfo().dPQGain, 1.15);
    EXPECT_EQ(InputOf(third)->GetGlobalHDRInfo().dPQGain, 1.0);
    EXPECT_EQ(observer.Codes(), std::vector<int>{2});
}

TEST_F(GlobalHDR, WithNothingSelectedTheDefaultAndNoCommand)
{
    tqtest::SelectProcessors({});
    const SGlobalHDRInfo info = control.GetGlobalHDRInfo();
    EXPECT_EQ(info.eHDRFormat, 1);
    EXPECT_FALSE(info.bPQMaxCLLOverrideOnOff);
    EXPECT_EQ(info.iPQMaxCLLOverrideValue, 1000);
    EXPECT_EQ(info.dPQGain, 1.0);
    EXPECT_FALSE(info.bPQAutoBrighten);
    EXPECT_FALSE(info.bHLGHDRDynamicCalibration);
    // Setting with an empty selection must pass quietly: no processor is addressed, so there is
    // neither a command nor an event.
    control.SetGlobalHDRInfo(SGlobalHDRInfo());
    EXPECT_TRUE(device.pelorin.Calls().empty());
    EXPECT_TRUE(observer.Codes().empty());
}

} // namespace
