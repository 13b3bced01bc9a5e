// Protects undo and redo on the model's history: the processor follows
// before the model is restored, a refused command leaves the model and the
// history where they were, the texts name the edit, the history is bounded,
// and after a restore the signal layers and 3D fit the restored canvas.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IInputSignal.h"
#include "VelmoraTQModel/INetwork.h"
#include "VelmoraTQModel/IPrcRuntimeData.h"
#include "VelmoraTQModel/IViewParam.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "inputsignal/InputSignalControl.h"
#include "prcother/ProcessorOtherControl.h"
#include "runtime/RuntimeControl.h"
#include "support/control/ControlDevice.h"
#include "support/control/ModelProcessor.h"
#include "support/control/RecordingObserver.h"
#include "tqcommon/Guid.h"

namespace {

// Packs a size the way the view stores it, width in the low 32 bits and height in the high ones:
// 1920 by 1080 gives 0x0000043800000780. The height is widened before the shift, because shifting
// a 32-bit value by 32 is undefined.
uint64_t Canvas(uint32_t width, uint32_t height) { return uint64_t(width) | (uint64_t(height) << 32); }

// The controls the undo fix-ups reach through the exported pointers.
class HistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pointers must be set before a test calls Undo, as the fix-ups after a restore find
        // their controls through them and not through the fixture.
        g_pRuntimeControl = &control;
        g_pInputSignalControl = &inputSignal;
        g_pPrcOtherControl = &prcOther;
        control.Attach(&observer);
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order, so the observer goes before the control and has
        // to be detached here. Clearing the pointers keeps the next test from reaching destroyed
        // controls.
        control.Detach(&observer);
        g_pRuntimeControl = nullptr;
        g_pInputSignalControl = nullptr;
        g_pPrcOtherControl = nullptr;
    }

    // Declared first, so the fake device exists before the controls and outlives them.
    tqtest::CControlDevice device;
    CRuntimeControl control;
    CInputSignalControl inputSignal;
    CProcessorOtherControl prcOther;
    tqtest::CRecordingObserver observer;
};

TEST_F(HistoryTest, WithTheBaseEntryOnlyThereIsNothingToUndo)
{
    tqtest::CModelProcessor processor;
    EXPECT_EQ(control.InitPrcHistory(processor.QId()), 1);
    // A repeated call still answers 1: the base entry is not added a second time.
    EXPECT_EQ(control.InitPrcHistory(processor.QId()), 1);
    EXPECT_FALSE(control.CanUndo());
    EXPECT_FALSE(control.CanRedo());
    EXPECT_EQ(control.GetUndoText(), QStringLiteral("Undo"));
    EXPECT_EQ(control.GetRedoText(), QStringLiteral("Redo"));
    EXPECT_FALSE(control.Undo());
    EXPECT_TRUE(device.pelorin.Calls().empty());
    EXPECT_TRUE(observer.Codes().empty());
}

TEST_F(HistoryTest, TextsNameTheEditAndUndoRedoMakeTheProcessorFollow)
{
    tqtest::CModelProcessor processor;
    auto* view = processor.Feature<IViewParam>(tqiid::IViewParam);
    ASSERT_NE(view, nullptr);
    control.InitPrcHistory(processor.QId());
    // The order is edit first, then push: the entry holds the model as it is after the edit,
    // together with the edit's code. The state before it is already in the base entry.
    view->SetHDREnable(true);
    EXPECT_TRUE(control.PushHistory(3));
    EXPECT_EQ(observer.Codes(), (std::vector<int>{43}));
    EXPECT_EQ(control.GetUndoCommand(), 3);
    EXPECT_EQ(control.GetUndoText(), QStringLiteral("Undo delete cabinets"));
    EXPECT_EQ(control.GetRedoText(), QStringLiteral("Redo"));

    ASSERT_TRUE(control.Undo());
    EXPECT_FALSE(view->GetHDREnable());
    // Undo sends only what differs between the two states, here one flag and so one command.
    EXPECT_EQ(device.pelorin.CallNames(), (std::vector<std::string>{"SetHDREnable"}));
    EXPECT_EQ(control.GetRedoText(), QStringLiteral("Redo delete cabinets"));
    EXPECT_EQ(control.GetUndoText(), QStringLiteral("Undo"));

    ASSERT_TRUE(control.Redo());
    EXPECT_TRUE(view->GetHDREnable());
    // The push reported 43; undo and redo each report 42.
    EXPECT_EQ(observer.Codes(), (std::vector<int>{43, 42, 42}));
    // Codes outside the named ones give an empty text instead of failing; 73 still has a name, 74
    // has none.
    EXPECT_EQ(CRuntimeControl::GetCommandName(0), QString());
    EXPECT_EQ(CRuntimeControl::GetCommandName(74), QString());
    EXPECT_EQ(CRuntimeControl::GetCommandName(73), QStringLiteral("set Dynamic color gamut luma percentage"));
}

TEST_F(HistoryTest, ARefusedCommandLeavesModelAndHistoryAsTheyWere)
{
    tqtest::CModelProcessor processor;
    auto* view = processor.Feature<IViewParam>(tqiid::IViewParam);
    control.InitPrcHistory(processor.QId());
    SGridInfo grid = view->GetGridInfo();
    // Two differences are needed here, so that one command is accepted before the other is
    // refused.
    grid.iSpacing = 80;
    view->SetGridInfo(grid);
    view->SetHDREnable(true);
    control.PushHistory(43);
    observer.Clear();

    device.pelorin.QueueResults("SetHDREnable", {-1});
    EXPECT_FALSE(control.Undo());
    EXPECT_EQ(device.pelorin.CallNames(), (std::vector<std::string>{"SetGridInfo", "SetHDREnable"}));
    // The grid command had already gone through, yet the model keeps 80: it is restored only after
    // the whole list was accepted, never in part.
    EXPECT_EQ(view->GetGridInfo().iSpacing, 80);
    EXPECT_TRUE(view->GetHDREnable());
    EXPECT_TRUE(control.CanUndo());
    EXPECT_EQ(control.GetUndoCommand(), 43);
    EXPECT_TRUE(observer.Codes().empty());

    // Without a device nothing is sent and nothing moves either.
    device.manager.SetCurrentSet(nullptr);
    // Drops the two calls recorded above, so that the empty list below speaks for this undo alone.
    device.pelorin.ClearCalls();
    EXPECT_FALSE(control.Undo());
    EXPECT_TRUE(device.pelorin.Calls().empty());
    EXPECT_TRUE(control.CanUndo());
}

TEST_F(HistoryTest, TheHistoryKeepsTheNewest65Entries)
{
    tqtest::CModelProcessor processor;
    auto* view = processor.Feature<IViewParam>(tqiid::IViewParam);
    control.InitPrcHistory(processor.QId());
    SGridInfo grid = view->GetGridInfo();
    for (int i = 1; i <= 65; ++i) {
        // Each pass leaves a different spacing, which later tells which state is the oldest one
        // kept.
        grid.iSpacing = 100 + i;
        view->SetGridInfo(grid);
        ASSERT_TRUE(control.PushHistory(42)) << i;
    }
    // The base entry and 65 pushes make 66, so the last push drops one from the old end.
    EXPECT_EQ(processor.Runtime()->GetHistoryCount(), 65);
    // Undo all the way: the oldest state left is the one of the second edit.
    while (control.CanUndo())
        ASSERT_TRUE(control.Undo());
    // The base is the entry that was dropped; 101 is the spacing set with i = 1.
    EXPECT_EQ(view->GetGridInfo().iSpacing, 101);
}

TEST_F(HistoryTest, AfterUndoLayersAreCutToTheCanvasAndTooSmallOnesGo)
{
    tqtest::CModelProcessor processor(1920, 1080);
    auto* view = processor.Feature<IViewParam>(tqiid::IViewParam);
    auto* input = processor.Feature<IInputSignal>(tqiid::IInputSignal);
    ASSERT_NE(input, nullptr);
    SInputSourceInfo source;
    source.sMask = SSignalMask{1, 2, 0, 0, 1};
    input->SetInputSources({source});
    control.InitPrcHistory(processor.QId());

    // The larger canvas comes before the layers, so both fit when added: they end at 2200 and
    // 2000, within 3840 but beyond the 1920 that undo brings back.
    view->SetCanvasSize(Canvas(3840, 2160));
    SSignalLayer wide, narrow;
    wide.id = tq::NewGuid();
    wide.sMask = source.sMask;
    wide.sScalerRect = SScalerRect{1800, 0, 400, 300};
    narrow.id = tq::NewGuid();
    narrow.sMask = source.sMask;
    narrow.zValue = 1;
    narrow.sScalerRect = SScalerRect{1900, 0, 100, 100};
    ASSERT_TRUE(input->AddSignalLayer(wide.id, wide));
    ASSERT_TRUE(input->AddSignalLayer(narrow.id, narrow));
    control.PushHistory(36);

    ASSERT_TRUE(control.Undo());
    EXPECT_EQ(view->GetCanvasSize(), Canvas(1920, 1080));
    const SScalerRect cut = input->GetSignalLayerScaler(wide.id);
    // From x 1800 only 1920 - 1800 = 120 columns remain, so the width shrinks from 400 to 120
    // while position and height stay. The narrow layer would keep 1920 - 1900 = 20 and is removed
    // instead.
    EXPECT_EQ(cut.sScalerRectx, 1800);
    EXPECT_EQ(cut.sScalerRectw, 120);
    EXPECT_EQ(cut.sScalerRecth, 300);
    SignalLayerList layers;
    input->GetSignalLayerList(layers);
    // The base entry was taken before either layer existed, yet one survives: undo does not bring
    // back the old layer list, it fits the current one to the canvas.
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0].id, wide.id);
    EXPECT_EQ(input->GetSignalLayerLayoutType(), 6);
    const auto names = device.pelorin.CallNames();
    // The canvas has to change first, and the layout goes last, once the layers have been cut or
    // deleted.
    EXPECT_EQ(names.front(), "SetCanvasSizeFramerate");
    EXPECT_EQ(names.back(), "SetLayerLayoutInfo");
    EXPECT_EQ(device.pelorin.CountOf("DeleteSignalLayer"), 1u);
    EXPECT_EQ(device.pelorin.CountOf("SetSignalLayerScaler"), 1u);
}

TEST_F(HistoryTest, After3DOutgrowsTheRestoredCanvasItIsSwitchedOff)
{
    // The large canvas belongs to the base entry, so it is the undo that brings it back. The edit
    // below shrinks it to 1920 by 1080.
    tqtest::CModelProcessor processor(4096, 2160);  // above a quarter of the pixel capacity
    auto* view = processor.Feature<IViewParam>(tqiid::IViewParam);
    auto* network = processor.Feature<INetwork>(tqiid::INetwork);
    ASSERT_NE(network, nullptr);
    SFramerateMulti multi;
    multi.FramerateMultiMode = 4;
    network->SetFramerateMulti(multi);
    S3DInfo threeD;
    threeD.eType = 2;
    network->Set3DInfo(threeD);
    control.InitPrcHistory(processor.QId());
    view->SetCanvasSize(Canvas(1920, 1080));
    control.PushHistory(36);

    ASSERT_TRUE(control.Undo());
    // Both sides must agree: the model's type is reset to 0 and the processor is told once.
    EXPECT_EQ(network->Get3DInfo().eType, 0);
    EXPECT_EQ(device.pelorin.CountOf("Set3DInfo"), 1u);

    // With type 1 the half of the capacity is the limit: nothing to switch.
    threeD.eType = 1;
    network->Set3DInfo(threeD);
    device.pelorin.ClearCalls();
    // Redo returns to the small canvas, so the second undo restores the large one again and
    // repeats the check, now with type 1. The type set above survives both steps, although the
    // base entry was taken with type 2.
    ASSERT_TRUE(control.Redo());
    ASSERT_TRUE(control.Undo());
    EXPECT_EQ(network->Get3DInfo().eType, 1);
    EXPECT_EQ(device.pelorin.CountOf("Set3DInfo"), 0u);
}

} // namespace
