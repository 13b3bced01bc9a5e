// Protects the signal-layer operations: the stacking renumbering with its
// tie rule, deletion leaving the run-time selection, a layout stored only
// after the processor took it, a new layer's input made current, clearing,
// several scalers stopping at a refusal, and the zoom mode, lock and input
// of one layer.
#include <gtest/gtest.h>

#include "InputSignalScene.h"
#include "TQHVNDevice/PelorinLayoutArgs.h"
#include "VelmoraTQModel/IPrcRuntimeData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "tqcommon/Guid.h"

namespace {

class SignalLayerTest : public tqtest::CInputSignalTest {
protected:
    SUUID AddLayer(int32_t z)
    {
        SSignalLayer layer;
        layer.id = tq::NewGuid();
        layer.sMask = hdmi;
        layer.zValue = z;
        input->AddSignalLayer(layer.id, layer);
        return layer.id;
    }
};

TEST_F(SignalLayerTest, ReorderPutsTheLayerInFrontOrBehindAndBreaksTiesInListOrder)
{
    // Listed A, B, C, D (the model lists layers by id) with z 1, 1, 2, 5.
    std::vector<SUUID> ids{tq::NewGuid(), tq::NewGuid(), tq::NewGuid(), tq::NewGuid()};
    std::sort(ids.begin(), ids.end());
    const int32_t z[] = {1, 1, 2, 5};
    for (size_t i = 0; i < ids.size(); ++i) {
        SSignalLayer layer;
        layer.id = ids[i];
        layer.sMask = hdmi;
        layer.zValue = z[i];
        input->AddSignalLayer(layer.id, layer);
    }
    const SUUID a = ids[0], b = ids[1], c = ids[2], d = ids[3];

    ASSERT_TRUE(control.ReorderSignalLayer(ToQUuid(c), true, true));
    EXPECT_EQ(input->GetSignalLayerZOrder(a), 0);
    EXPECT_EQ(input->GetSignalLayerZOrder(d), 1);
    EXPECT_EQ(input->GetSignalLayerZOrder(b), 2);
    EXPECT_EQ(input->GetSignalLayerZOrder(c), 3);
    const auto calls = device.pelorin.Calls();
    ASSERT_EQ(calls.size(), 1u);
    const auto& order = std::get<1>(*calls[0].Args<GUID, std::vector<SPrcIdInt>>());
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0].id, tq::GuidToText(a));
    EXPECT_EQ(order[3].id, tq::GuidToText(c));
    EXPECT_EQ(order[3].value, 3);
    EXPECT_EQ(observer.Codes(), (std::vector<int>{3}));

    // Behind all: C, A, D, B.
    ASSERT_TRUE(control.ReorderSignalLayer(ToQUuid(c), false, false));
    EXPECT_EQ(input->GetSignalLayerZOrder(c), 0);
    EXPECT_EQ(input->GetSignalLayerZOrder(a), 1);
    EXPECT_EQ(input->GetSignalLayerZOrder(d), 2);
    EXPECT_EQ(input->GetSignalLayerZOrder(b), 3);
    EXPECT_EQ(observer.Codes(), (std::vector<int>{3}));

    // A refused order changes nothing.
    device.pelorin.QueueResults("SetSignalLayerZOrder", {-1});
    EXPECT_FALSE(control.ReorderSignalLayer(ToQUuid(a), true, true));
    EXPECT_EQ(input->GetSignalLayerZOrder(a), 1);
}

TEST_F(SignalLayerTest, ReorderKeepsEveryLayerWhenASubstituteRankIsTaken)
{
    const SUUID first = AddLayer(1000), second = AddLayer(1000), third = AddLayer(1000);
    ASSERT_TRUE(control.ReorderSignalLayer(QUuid(), true, false));
    std::vector<int32_t> z{input->GetSignalLayerZOrder(first), input->GetSignalLayerZOrder(second),
                           input->GetSignalLayerZOrder(third)};
    std::sort(z.begin(), z.end());
    EXPECT_EQ(z, (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(SignalLayerTest, DeletingALayerTakesItOutOfTheSelection)
{
    const SUUID kept = AddLayer(0), gone = AddLayer(1);
    runtime.SetSelectedItemList({ToQUuid(gone), ToQUuid(kept), ToQUuid(gone)}, false);
    control.DeleteSignalLayer(ToQUuid(gone), false);
    QList<QUuid> selected;
    runtime.GetSelectedItemList(selected);
    EXPECT_EQ(selected, (QList<QUuid>{ToQUuid(kept)}));
    EXPECT_TRUE(observer.Codes().empty());

    // An id the model does not hold: sent, selection untouched.
    control.DeleteSignalLayer(QUuid::createUuid(), true);
    runtime.GetSelectedItemList(selected);
    EXPECT_EQ(selected, (QList<QUuid>{ToQUuid(kept)}));
    EXPECT_EQ(device.pelorin.CountOf("DeleteSignalLayer"), 2u);
    EXPECT_TRUE(observer.Codes().empty());
}

TEST_F(SignalLayerTest, LayoutIsStoredOnlyAfterTheProcessorTookIt)
{
    const int32_t before = input->GetSignalLayerLayoutType();
    const int32_t other = before == 4 ? 5 : 4;
    device.pelorin.QueueResults("SetLayerLayoutInfo", {-1});
    EXPECT_FALSE(control.SetLayerLayout(other, true));
    EXPECT_EQ(input->GetSignalLayerLayoutType(), before);
    EXPECT_TRUE(control.SetLayerLayout(other, true));
    EXPECT_EQ(input->GetSignalLayerLayoutType(), other);
    // Already stored: still accepted, nobody told; without notify, silent.
    EXPECT_TRUE(control.SetLayerLayout(other, true));
    EXPECT_TRUE(control.SetLayerLayout(before, false));
    EXPECT_EQ(observer.Codes(), (std::vector<int>{3}));

    device.manager.SetCurrentSet(nullptr);
    device.pelorin.ClearCalls();
    EXPECT_FALSE(control.SetLayerLayout(5, true));
    EXPECT_TRUE(device.pelorin.Calls().empty());
}

} // namespace

namespace {

SSignalLayer LayerOn(const SSignalMask& mask, int32_t z, const SScalerRect& rect, int32_t zoomMode, bool locked)
{
    SSignalLayer layer;
    layer.id = tq::NewGuid();
    layer.sMask = mask;
    layer.zValue = z;
    layer.sScalerRect = rect;
    layer.eAspectRatio = zoomMode;
    layer.bLock = locked;
    return layer;
}

using tqtest::SameMask;

TEST_F(SignalLayerTest, AddingALayerSendsItWithoutTheLockAndMakesItsInputCurrent)
{
    const SSignalLayer layer = LayerOn(dp, 2, SScalerRect{10, 20, 640, 360}, 1, true);
    const QUuid id = ToQUuid(layer.id);
    control.AddSignalLayer(id, layer, true);
    const auto sent = Sent<SPrcNewSignalLayer>("AddNewSignalLayer");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].layerId, tq::GuidToText(layer.id));
    EXPECT_TRUE(SameMask(sent[0].signal, dp));
    EXPECT_EQ(sent[0].zorder, 2);
    EXPECT_EQ(sent[0].scaler.x, 10);
    EXPECT_EQ(sent[0].scaler.y, 20);
    EXPECT_EQ(sent[0].scaler.width, 640);
    EXPECT_EQ(sent[0].scaler.height, 360);
    EXPECT_EQ(sent[0].scaler.zoomMode, 1);
    EXPECT_TRUE(input->IsSignalLayerLocked(layer.id));  // the model keeps the whole record
    EXPECT_TRUE(SameMask(processor.Runtime()->GetSelectedItem(), dp));
    EXPECT_TRUE(SameMask(processor.Runtime()->GetActiveItem(), dp));
    EXPECT_EQ(observer.Codes(), std::vector<int>{3});

    // The same layer again: no model change, no event, yet its input is
    // made current again.
    processor.Runtime()->SetSelectedItem(hdmi);
    processor.Runtime()->SetActiveItem(hdmi);
    control.AddSignalLayer(id, layer, true);
    EXPECT_TRUE(SameMask(processor.Runtime()->GetSelectedItem(), dp));
    EXPECT_TRUE(SameMask(processor.Runtime()->GetActiveItem(), dp));
    EXPECT_EQ(observer.Codes(), std::vector<int>{3});

    // Refused: neither the model nor the current items change; without
    // notify a new layer is silent.
    device.pelorin.QueueResults("AddNewSignalLayer", {-1});
    const SSignalLayer refused = LayerOn(hdmi, 0, SScalerRect(), 0, false);
    control.AddSignalLayer(ToQUuid(refused.id), refused, true);
    EXPECT_TRUE(tq::IsNullGuid(input->GetSignalLayer(refused.id).id));
    EXPECT_TRUE(SameMask(processor.Runtime()->GetSelectedItem(), dp));
    const SSignalLayer quiet = LayerOn(hdmi, 1, SScalerRect(), 0, false);
    control.AddSignalLayer(ToQUuid(quiet.id), quiet, false);
    EXPECT_EQ(input->GetSignalLayer(quiet.id).zValue, 1);
    EXPECT_EQ(observer.Codes(), std::vector<int>{3});
}

TEST_F(SignalLayerTest, ClearingEmptiesTheSelectionAndEveryLayer)
{
    const SUUID a = AddLayer(0), b = AddLayer(1);
    runtime.SetSelectedItemList({ToQUuid(a), ToQUuid(b)}, false);
    // Refused: nothing changes.
    device.pelorin.QueueResults("DeleteSignalLayer", {-1});
    control.ClearSignalLayers(true);
    QList<QUuid> selected;
    runtime.GetSelectedItemList(selected);
    EXPECT_EQ(selected.size(), 2);
    SignalLayerList layers;
    EXPECT_TRUE(input->GetSignalLayerList(layers));

    control.ClearSignalLayers(true);
    const auto sent = Sent<SPrcIdFlag>("DeleteSignalLayer");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[1].id.empty());
    EXPECT_TRUE(sent[1].value);
    runtime.GetSelectedItemList(selected);
    EXPECT_TRUE(selected.isEmpty());
    EXPECT_FALSE(input->GetSignalLayerList(layers));
    EXPECT_EQ(observer.Codes(), std::vector<int>{3});
    control.ClearSignalLayers(false);
    EXPECT_EQ(observer.Codes(), std::vector<int>{3});
}

TEST_F(SignalLayerTest, ScalersOfSeveralLayersStopAtTheFirstRefusal)
{
    const SSignalLayer first = LayerOn(hdmi, 0, SScalerRect(), 2, false);
    const SSignalLayer second = LayerOn(hdmi, 1, SScalerRect(), 0, false);
    const SSignalLayer third = LayerOn(dp, 2, SScalerRect(), 0, false);
    for (const SSignalLayer& l : {first, second, third})
        ASSERT_TRUE(input->AddSignalLayer(l.id, l));
    const QList<QUuid> ids{ToQUuid(first.id), ToQUuid(second.id), ToQUuid(third.id)};
    const QList<SSignalRect> rects{{1, 1, 100, 100}, {2, 2, 200, 200}, {3, 3, 300, 300}};

    device.pelorin.QueueResults("SetSignalLayerScaler", {0, -1});
    control.SetSignalLayerScalers(ids, rects);
    auto sent = Sent<SPrcSignalLayerScaler>("SetSignalLayerScaler");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].layerId, tq::GuidToText(first.id));
    EXPECT_EQ(sent[0].scaler.width, 100);
    EXPECT_EQ(sent[0].scaler.zoomMode, 2);  // the stored zoom mode
    EXPECT_EQ(input->GetSignalLayerScaler(first.id).sScalerRectw, 100);
    EXPECT_EQ(input->GetSignalLayerScaler(second.id).sScalerRectw, 1920);
    EXPECT_EQ(input->GetSignalLayerScaler(third.id).sScalerRectw, 1920);
    EXPECT_TRUE(observer.Codes().empty());

    // Fewer rectangles than ids: the ids that have one, then the end.
    device.pelorin.ClearCalls();
    control.SetSignalLayerScalers(ids, {{5, 5, 50, 50}, {6, 6, 60, 60}});
    sent = Sent<SPrcSignalLayerScaler>("SetSignalLayerScaler");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(input->GetSignalLayerScaler(second.id).sScalerRectw, 60);
    EXPECT_EQ(input->GetSignalLayerScaler(third.id).sScalerRectw, 1920);
    EXPECT_EQ(observer.Codes(), std::vector<int>{3});

    // An empty list sends nothing; a layer the model does not hold is sent
    // with zoom mode 0 and changes nothing.
    device.pelorin.ClearCalls();
    control.SetSignalLayerScalers({}, {});
    EXPECT_TRUE(device.pelorin.Calls().empty());
    control.SetSignalLayerScaler(QUuid::createUuid(), SSignalRect{1, 2, 3, 4}, true);
    sent = Sent<SPrcSignalLayerScaler>("SetSignalLayerScaler");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].scaler.zoomMode, 0);
    EXPECT_EQ(observer.Codes(), std::vector<int>{3});
}

TEST_F(SignalLayerTest, ZoomModeLockAndInputSourceOfOneLayer)
{
    const SSignalLayer layer = LayerOn(hdmi, 0, SScalerRect{1, 2, 3, 4}, 0, false);
    ASSERT_TRUE(input->AddSignalLayer(layer.id, layer));
    const QUuid id = ToQUuid(layer.id);

    // The zoom mode goes out with the stored rectangle.
    control.SetSignalLayerAspectRatio(id, 2);
    const auto scaler = Sent<SPrcSignalLayerScaler>("SetSignalLayerScaler");
    ASSERT_EQ(scaler.size(), 1u);
    EXPECT_EQ(scaler[0].scaler.x, 1);
    EXPECT_EQ(scaler[0].scaler.height, 4);
    EXPECT_EQ(scaler[0].scaler.zoomMode, 2);
    EXPECT_EQ(input->GetSignalLayerAspectRatio(layer.id), 2);

    control.LockSignalLayer(id, true);
    control.LockSignalLayer(id, true);  // unchanged: sent, nobody told
    const auto lock = Sent<SPrcIdFlag>("LockSignalLayer");
    ASSERT_EQ(lock.size(), 2u);
    EXPECT_EQ(lock[0].id, tq::GuidToText(layer.id));
    EXPECT_TRUE(lock[0].value);
    EXPECT_TRUE(input->IsSignalLayerLocked(layer.id));
    EXPECT_EQ(observer.Codes(), (std::vector<int>{3, 3}));

    // Another input without notify: silent; with notify: told.
    control.SetLayerInputSource(id, dp, false);
    EXPECT_TRUE(SameMask(input->GetLayerInputSource(layer.id), dp));
    EXPECT_EQ(observer.Codes(), (std::vector<int>{3, 3}));
    control.SetLayerInputSource(id, hdmi, true);
    const auto source = Sent<SPrcLayerInput>("SetLayerInputSource");
    ASSERT_EQ(source.size(), 2u);
    EXPECT_TRUE(SameMask(source[0].signal, dp));
    EXPECT_EQ(observer.Codes(), (std::vector<int>{3, 3, 3}));

    // Refused commands and unknown layers change nothing.
    device.pelorin.QueueResults("SetSignalLayerScaler", {-1});
    device.pelorin.QueueResults("LockSignalLayer", {-1});
    device.pelorin.QueueResults("SetLayerInputSource", {-1});
    control.SetSignalLayerAspectRatio(id, 3);
    control.LockSignalLayer(id, false);
    control.SetLayerInputSource(id, dp, true);
    control.LockSignalLayer(QUuid::createUuid(), true);
    EXPECT_EQ(input->GetSignalLayerAspectRatio(layer.id), 2);
    EXPECT_TRUE(input->IsSignalLayerLocked(layer.id));
    EXPECT_TRUE(SameMask(input->GetLayerInputSource(layer.id), hdmi));
    EXPECT_EQ(observer.Codes(), (std::vector<int>{3, 3, 3}));

    // Without the model's inputs the new source still goes out.
    g_pRuntimeData->SetSelectedNodes({});
    device.pelorin.ClearCalls();
    control.SetLayerInputSource(id, dp, true);
    EXPECT_EQ(device.pelorin.CountOf("SetLayerInputSource"), 1u);
    EXPECT_TRUE(SameMask(input->GetLayerInputSource(layer.id), hdmi));
}

} // namespace
