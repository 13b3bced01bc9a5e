// Protects the signal-layer operations the undo fix-ups use: the stacking
// renumbering with its tie rule, deletion leaving the run-time selection,
// and a layout that is stored only after the processor took it.
#include <gtest/gtest.h>

#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IInputSignal.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "inputsignal/InputSignalControl.h"
#include "runtime/RuntimeControl.h"
#include "support/control/ControlDevice.h"
#include "support/control/ModelProcessor.h"
#include "support/control/RecordingObserver.h"
#include "tqcommon/Guid.h"

namespace {

class SignalLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_pRuntimeControl = &runtime;
        input = processor.Feature<IInputSignal>(tqiid::IInputSignal);
        ASSERT_NE(input, nullptr);
        SInputSourceInfo source;
        source.sMask = mask;
        input->SetInputSources({source});
        control.Attach(&observer);
    }
    void TearDown() override
    {
        control.Detach(&observer);
        g_pRuntimeControl = nullptr;
    }

    SUUID AddLayer(int32_t z)
    {
        SSignalLayer layer;
        layer.id = tq::NewGuid();
        layer.sMask = mask;
        layer.zValue = z;
        input->AddSignalLayer(layer.id, layer);
        return layer.id;
    }

    const SSignalMask mask{1, 2, 0, 0, 1};
    tqtest::CControlDevice device;
    tqtest::CModelProcessor processor;
    CRuntimeControl runtime;
    CInputSignalControl control;
    tqtest::CRecordingObserver observer;
    IInputSignal* input = nullptr;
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
        layer.sMask = mask;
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
