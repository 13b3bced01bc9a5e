// Protects the input-signal control's reads: without a current processor
// each answers its fixed default (which for the viewport differs from the
// model's own), caller's containers are left alone, with a processor they
// are the model's values in the control's forms; and without a processor
// no change stores or tells anything.
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "InputSignalScene.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "tqcommon/Guid.h"

namespace {

using tqtest::SameMask;

// Checks what the input-signal control answers in three situations: no processor at all, a current
// processor with a filled model, and a processor or device taken away while changes are made. The
// first test builds a bare control without the fixture, so no scene stands behind its reads. The
// other two use the shared scene and write some values straight into the model, which bypasses the
// control and so leaves the device and the observer silent. That silence is checked at the end of
// both, which means an extra change made through the control would break them.
TEST(InputSignalReads, WithoutAProcessorEveryReadGivesItsDefault)
{
    CInputSignalControl control;
    // This is the same mask as the scene's hdmi input, but here no model exists that could know
    // it.
    const SSignalMask mask{16, 2, 0, 0, 1};
    const QUuid layer = QUuid::createUuid();
    // The last field is the signal type, and -1 there marks a mask that names no input.
    const SSignalMask noInput{0, 0, 0, 0, -1};

    struct Case {
        const char* name;
        std::function<bool()> holds;
    };
    // One row stands for one read, and its name spells out the expected default so that a failure
    // explains itself. The lambdas refer to the locals above and are evaluated in the loop after
    // the table.
    const Case cases[] = {
        {"GetSignalMaskCount 0", [&] { return control.GetSignalMaskCount() == 0; }},
        {"GetSignalMaskAt no input", [&] { return SameMask(control.GetSignalMaskAt(0), noInput); }},
        {"IsSignalConnected false", [&] { return !control.IsSignalConnected(mask); }},
        {"GetSignalTiming default",
         [&] {
             const SSignalTiming t = control.GetSignalTiming(mask);
             return t.iResolutionWidth == 1920 && t.iResolutionHeight == 1080 && t.dFrameRate == 60.0;
         }},
        {"GetSignalEDID 1920 x 1080 at 60, select 2",
         [&] {
             const SSignalEDID e = control.GetSignalEDID(mask);
             return e.width == 1920 && e.height == 1080 && e.frameRate == 60.0 && e.SelectIndex == 2 &&
                    e.bitDepth == 0;
         }},
        {"GetSignalEDIDRange 4096, 4096, 0x01000000",
         [&] {
             // 0x01000000 is 16777216, which is exactly 4096 times 4096, so the pixel limit agrees
             // with the two side limits.
             const SSignalEDIDRange r = control.GetSignalEDIDRange(mask);
             return r.iMaxWidth == 4096 && r.iMaxHeight == 4096 && r.iMaxPixels == 0x01000000;
         }},
        {"GetSignalFormat 0, 0",
         [&] {
             const SSignalFormat f = control.GetSignalFormat(mask);
             return f.eColorFormat == 0 && f.eQuanRange == 0;
         }},
        {"GetSignalColorAdjust 100, 100, 0, 100",
         [&] {
             // Hue rests at 0 while the other three rest at 100, so the four fields cannot share
             // one default.
             const SColorAdjustInfo a = control.GetSignalColorAdjust(mask);
             return a.dBlackLevel == 100 && a.dConstrast == 100 && a.dHue == 0 && a.dSaturation == 100;
         }},
        {"GetSignalHightlight 100 each",
         [&] {
             const SColorHighlight h = control.GetSignalHightlight(mask);
             return h.dRedHightlight == 100.0 && h.dGreenHightlight == 100.0 && h.dBlueHightlight == 100.0;
         }},
        {"GetSignalShadow 100 each",
         [&] {
             const SColorShadow s = control.GetSignalShadow(mask);
             return s.dRedShadow == 100.0 && s.dGreenShadow == 100.0 && s.dBlueShadow == 100.0;
         }},
        {"GetSignalBalance 8, 3, 3",
         [&] {
             const SSignalBalance b = control.GetSignalBalance(mask);
             return b.iBalance == 8 && b.iDeEmphasis == 3 && b.iOutputSwing == 3;
         }},
        {"GetSignalLowLatency false", [&] { return !control.GetSignalLowLatency(mask); }},
        {"GetSignalColorspace default",
         [&] { return control.GetSignalColorspace(mask) == SInputColorSpace(); }},
        {"GetViewportRect all 0",
         [&] {
             // The rectangle is empty here, while the whole state checked after the table reports
             // 1920 x 1080 for the same mask. The two reads take their defaults from different
             // places and must not be merged.
             const SSignalRect r = control.GetViewportRect(mask);
             return r.x == 0 && r.y == 0 && r.width == 0 && r.height == 0;
         }},
        {"GetViewportType 0", [&] { return control.GetViewportType(mask) == 0; }},
        {"GetSignalCropSwitch false", [&] { return !control.GetSignalCropSwitch(mask); }},
        {"GetLayerLayout 6", [&] { return control.GetLayerLayout() == 6; }},
        {"GetSignalLayerScaler all 0",
         [&] {
             const SSignalRect r = control.GetSignalLayerScaler(layer);
             return r.x == 0 && r.y == 0 && r.width == 0 && r.height == 0;
         }},
        {"GetSignalLayerAspectRatio 0", [&] { return control.GetSignalLayerAspectRatio(layer) == 0; }},
        {"GetSignalLayer default",
         [&] {
             // A default layer has a null id and the no-input mask, so a caller can tell it from a
             // real layer.
             const SSignalLayer l = control.GetSignalLayer(layer);
             return tq::IsNullGuid(l.id) && SameMask(l.sMask, noInput) && l.zValue == 0 &&
                    l.sScalerRect == SScalerRect() && l.eAspectRatio == 0 && !l.bLock;
         }},
        {"GetSignalLayerZOrder 0", [&] { return control.GetSignalLayerZOrder(layer) == 0; }},
        {"IsSignalLayerLocked false", [&] { return !control.IsSignalLayerLocked(layer); }},
        {"GetGlobalHDRInfo 1, false, 1000, 1.0, false, false",
         [&] {
             const SGlobalHDRInfo h = control.GetGlobalHDRInfo();
             return h.eHDRFormat == 1 && !h.bPQMaxCLLOverrideOnOff && h.iPQMaxCLLOverrideValue == 1000 &&
                    h.dPQGain == 1.0 && !h.bPQAutoBrighten && !h.bHLGHDRDynamicCalibration;
         }},
    };
    // EXPECT rather than ASSERT lets the loop go on, so one run reports every read that has a
    // wrong default.
    for (const Case& c : cases)
        EXPECT_TRUE(c.holds()) << c.name;

    // The whole state's own viewport is the model record's: 1920 x 1080, type 3.
    const SInputSignalState state = control.GetInputSignalState(mask);
    EXPECT_TRUE(SameMask(state.sMask, noInput));
    // The state's default says connected, whereas IsSignalConnected answers false for the same
    // mask.
    EXPECT_TRUE(state.bConnected);
    EXPECT_EQ(state.ViewportRect.width, 1920);
    EXPECT_EQ(state.ViewportRect.height, 1080);
    EXPECT_EQ(state.eViewportType, 3);

    // Containers the caller hands in are left as they were.
    std::vector<SSignalMask> masks{mask};
    // The vector goes in with one mask and must come back with it, which would fail if the control
    // emptied it before looking for a processor.
    control.GetSignalMaskList(masks);
    EXPECT_EQ(masks.size(), 1u);
    std::vector<SSignalLayer> layers(2);
    // False alone does not tell the caller whether the vector was touched: without a processor it
    // keeps its two entries, while a model without layers empties it.
    EXPECT_FALSE(control.GetSignalLayerList(layers));
    EXPECT_EQ(layers.size(), 2u);
    SReferenceIn reference;
    // Both fields are given values first, so that overwriting them with a fresh record of other
    // values would be noticed.
    reference.bConnected = true;
    reference.dFrameRate = 50.0;
    control.GetReferenceIn(reference);
    EXPECT_TRUE(reference.bConnected);
    EXPECT_EQ(reference.dFrameRate, 50.0);
}

// With a processor: the model's answers, rectangles in the control's form.
class InputSignalModelReads : public tqtest::CInputSignalTest {};

TEST_F(InputSignalModelReads, ReadsAreTheModelsValues)
{
    EXPECT_EQ(control.GetSignalMaskCount(), 2);
    EXPECT_TRUE(SameMask(control.GetSignalMaskAt(1), dp));
    // An index beyond what the model's int can name is no input, not a wrap.
    EXPECT_EQ(control.GetSignalMaskAt(uint32_t(std::numeric_limits<int32_t>::max()) + 2).eSignalType, -1);
    std::vector<SSignalMask> masks;
    control.GetSignalMaskList(masks);
    ASSERT_EQ(masks.size(), 2u);
    EXPECT_TRUE(SameMask(masks[0], hdmi));
    EXPECT_EQ(control.GetSignalTiming(dp).dFrameRate, 59.94);
    EXPECT_EQ(control.GetInputSignalState(dp).iResolutionWidth, 3840);

    // Four different numbers are stored, so the checks on x as 1 and height as 4 pin both ends of
    // the conversion between the two rectangle types.
    ASSERT_TRUE(input->SetViewportRect(hdmi, SViewportRect{1, 2, 3, 4}));
    const SSignalRect viewport = control.GetViewportRect(hdmi);
    EXPECT_EQ(viewport.x, 1);
    EXPECT_EQ(viewport.height, 4);
    // With a model the type is 3, where the read without a processor gives 0.
    EXPECT_EQ(control.GetViewportType(hdmi), 3);

    // With a model and no layers: false and the caller's vector emptied.
    std::vector<SSignalLayer> layers(2);
    // The two entries put in beforehand are what makes the emptying visible.
    EXPECT_FALSE(control.GetSignalLayerList(layers));
    EXPECT_TRUE(layers.empty());
    SSignalLayer layer;
    layer.id = tq::NewGuid();
    layer.sMask = dp;
    layer.sScalerRect = SScalerRect{5, 6, 7, 8};
    // The layer goes directly into the model under the same id it carries, and the scaler read
    // below finds it by that id in its QUuid form.
    ASSERT_TRUE(input->AddSignalLayer(layer.id, layer));
    EXPECT_TRUE(control.GetSignalLayerList(layers));
    ASSERT_EQ(layers.size(), 1u);
    const SSignalRect scaler = control.GetSignalLayerScaler(ToQUuid(layer.id));
    EXPECT_EQ(scaler.x, 5);
    EXPECT_EQ(scaler.height, 8);

    // The layout is compared with the model's own answer and not with a fixed number, so the test
    // does not depend on the model's default.
    EXPECT_EQ(control.GetLayerLayout(), input->GetSignalLayerLayoutType());
    // This covers the whole test: none of the reads may send a command, and neither may the direct
    // writes to the model.
    EXPECT_TRUE(device.pelorin.Calls().empty());
    EXPECT_TRUE(observer.Codes().empty());
}

// Without a current processor a change has nothing to store: whatever goes
// out names no processor (the device library refuses such an id), and the
// model and observers hear nothing; without a device nothing goes out.
TEST_F(InputSignalModelReads, ChangesWithoutACurrentProcessorStoreAndTellNothing)
{
    // A layer has to exist beforehand, or the layer operations below would have nothing they could
    // wrongly change or delete.
    const SUUID layerId = tq::NewGuid();
    SSignalLayer layer;
    layer.id = layerId;
    layer.sMask = hdmi;
    ASSERT_TRUE(input->AddSignalLayer(layerId, layer));
    const QUuid id = ToQUuid(layerId);
    // The same set of changes runs twice, once without a selected processor and once without a
    // device. The values are chosen to differ from the scene's, so that a store by mistake shows
    // in the comparison at the end.
    auto changeAll = [&] {
        SSignalEDID edid;
        edid.width = 1280;
        control.SetSignalEDID(hdmi, edid);
        control.SetSignalFormat({hdmi}, SSignalFormat{2, 1});
        control.SetSignalColorAdjust({hdmi}, SColorAdjustInfo{1, 2, 3, 4});
        control.SetSignalHightlight({hdmi}, SColorHighlight{1.0, 2.0, 3.0});
        control.SetSignalShadow({hdmi}, SColorShadow{1.0, 2.0, 3.0});
        control.SetSignalBalance({hdmi}, SSignalBalance{1, 1, 1});
        control.SetSignalLowLatency({hdmi}, true);
        SInputColorSpace space;
        space.enQuickSet = 2;
        control.SetSignalColorspace(hdmi, space);
        control.SetViewportRect(hdmi, SSignalRect{1, 1, 10, 10});
        control.SetViewportType(hdmi, 1);
        control.SetSignalCropSwitch(hdmi, true);
        // Of these operations, the layout change and the reordering are checked for their result
        // as well: both must report false.
        EXPECT_FALSE(control.SetLayerLayout(2, true));
        control.SetSignalLayerScaler(id, SSignalRect{1, 1, 10, 10}, true);
        control.SetSignalLayerScalers({id}, {SSignalRect{2, 2, 10, 10}});
        control.SetSignalLayerAspectRatio(id, 2);
        control.LockSignalLayer(id, true);
        control.SetLayerInputSource(id, dp, true);
        EXPECT_FALSE(control.ReorderSignalLayer(id, true, true));
        // The new layer gets its own id, so adding it by mistake would make a second entry and not
        // replace the first.
        SSignalLayer other = layer;
        other.id = tq::NewGuid();
        control.AddSignalLayer(ToQUuid(other.id), other, true);
        control.DeleteSignalLayer(id, true);
        control.ClearSignalLayers(true);
    };
    // The snapshot is taken after the layer is added and before the first round, and it serves as
    // the reference for both rounds.
    const SInputSourceInfo before = input->GetInputSource(hdmi);
    const int32_t layoutBefore = input->GetSignalLayerLayoutType();

    // An empty selection leaves no current processor, though the device is still there and may
    // receive calls.
    g_pRuntimeData->SetSelectedNodes({});
    changeAll();
    // The number of calls is left open; what matters is that each one carries the null id.
    for (const tqtest::SRecordedCall& call : device.pelorin.Calls())
        EXPECT_TRUE(tq::IsNullGuid(call.prc)) << call.name;
    // From here on the situation is reversed: the device set is gone and the processor is selected
    // again.
    device.manager.SetCurrentSet(nullptr);
    // The first round may have left calls behind, and the check for an empty list below must see
    // the second round only.
    device.pelorin.ClearCalls();
    tqtest::SelectProcessors({&processor});
    changeAll();
    EXPECT_TRUE(device.pelorin.Calls().empty());

    // One comparison after both rounds is enough, because nothing in between resets the model.
    const SInputSourceInfo after = input->GetInputSource(hdmi);
    EXPECT_EQ(after.sSignalEDID.width, before.sSignalEDID.width);
    EXPECT_EQ(after.sColorFormat.eColorFormat, before.sColorFormat.eColorFormat);
    EXPECT_EQ(after.sInputColorSpace, before.sInputColorSpace);
    EXPECT_EQ(after.ViewportRect.x, before.ViewportRect.x);
    EXPECT_EQ(after.eViewportType, before.eViewportType);
    EXPECT_EQ(after.ViewportCropSwitch, before.ViewportCropSwitch);
    EXPECT_EQ(input->GetSignalLayerLayoutType(), layoutBefore);
    // The id still finds the layer although both rounds asked to delete it and to clear all
    // layers.
    const SSignalLayer kept = input->GetSignalLayer(layerId);
    EXPECT_EQ(kept.sScalerRect, layer.sScalerRect);
    EXPECT_FALSE(kept.bLock);
    // The source is still HDMI even though SetLayerInputSource asked for dp.
    EXPECT_EQ(kept.sMask.eSignalType, hdmi.eSignalType);
    SignalLayerList layers;
    input->GetSignalLayerList(layers);
    // Exactly one layer rules out both mistakes at once: an added layer would give two, a delete
    // or clear would give none.
    EXPECT_EQ(layers.size(), 1u);
    // The observer was never cleared in this test, so the empty list speaks for both rounds.
    EXPECT_TRUE(observer.Codes().empty());
}

} // namespace
