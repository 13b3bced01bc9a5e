#include <vector>

#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "VelmoraTQModel/ICabinetLayout.h"
#include "VelmoraTQModel/IInputSignal.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/IViewParam.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/PackedValue.h"
#include "runtime/PrcRuntimeData.h"

using tqtest::TestId;

namespace {

const SUUID kCabinet = TestId(0xCAB);

// The current processor with a project and one cabinet, whose x position
// stands for the edited state.
struct HistoryFixture {
    tqtest::ModelFixture model;
    SUUID id;
    ICabinetLayout* layout = nullptr;
    CPrcRuntimeData* history = nullptr;

    HistoryFixture()
    {
        id = model.AddCurrent(1);
        void* out = nullptr;
        model.devices.QueryDeviceInterface(id, tqiid::IPrcStatusData, &out);
        SNewProjectParam project;
        project.projectId = TestId(0x90);
        project.layerId = TestId(0x10);
        static_cast<IPrcStatusData*>(out)->CreateProject(project);
        model.devices.QueryDeviceInterface(id, tqiid::ICabinetLayout, &out);
        layout = static_cast<ICabinetLayout*>(out);
        SCabinetInfo cabinet;
        cabinet.id = kCabinet;
        cabinet.BelongLayer = TestId(0x10);
        layout->AddCabinet(cabinet);
        history = dynamic_cast<CPrcRuntimeData*>(model.runtime.GetPrcRuntime(id));
    }
    void MoveTo(int32_t x) { layout->SetCabinetPosition(kCabinet, tqmodel::PackPair(x, 0)); }
    int32_t X() { return tqmodel::LowHalf(layout->GetCabinetPosition(kCabinet)); }
    // Records the base state and edits 1..n (x = 10 * command).
    void Record(int32_t edits)
    {
        ASSERT_TRUE(history->AddHistory(id, 0));
        for (int32_t command = 1; command <= edits; ++command) {
            MoveTo(10 * command);
            ASSERT_TRUE(history->AddHistory(id, command));
        }
    }
};

} // namespace

// A fresh history offers nothing to undo or redo.
TEST(EditHistory, FreshHistoryIsEmpty)
{
    HistoryFixture f;
    EXPECT_FALSE(f.history->CanUndo());
    EXPECT_FALSE(f.history->CanRedo());
    EXPECT_EQ(f.history->GetUndoCommand(), 0);
    EXPECT_EQ(f.history->GetRedoCommand(), 0);
    EXPECT_EQ(f.history->GetHistoryCount(), 0);
    EXPECT_EQ(f.history->GetHistoryIndex(), -1);
    EXPECT_TRUE(f.history->GetUndoDifferences().empty());
    EXPECT_TRUE(f.history->GetRedoDifferences().empty());
    EXPECT_FALSE(f.history->Undo());
    EXPECT_FALSE(f.history->Redo());
}

// Base state and three edits; two undos; a new edit drops the redo steps.
TEST(EditHistory, UndoRedoAndANewEditAfterUndo)
{
    HistoryFixture f;
    f.Record(3);
    EXPECT_EQ(f.history->GetHistoryCount(), 4);
    EXPECT_EQ(f.history->GetHistoryIndex(), 3);
    EXPECT_EQ(f.history->GetUndoCommand(), 3);
    EXPECT_EQ(f.history->GetRedoCommand(), 0);
    EXPECT_FALSE(f.history->CanRedo());

    // What undo would send: the snapshot's position, carried by the command.
    const SDeviceCommandList undo = f.history->GetUndoDifferences();
    ASSERT_EQ(undo.size(), 1u);
    EXPECT_EQ(f.history->GetHistoryIndex(), 3);

    ASSERT_TRUE(f.history->Undo());
    EXPECT_EQ(f.X(), 20);
    ASSERT_TRUE(f.history->Undo());
    EXPECT_EQ(f.X(), 10);
    EXPECT_EQ(f.history->GetHistoryIndex(), 1);
    EXPECT_EQ(f.history->GetUndoCommand(), 1);
    EXPECT_EQ(f.history->GetRedoCommand(), 2);
    EXPECT_TRUE(f.history->CanUndo());
    EXPECT_TRUE(f.history->CanRedo());
    EXPECT_EQ(f.history->GetRedoDifferences().size(), 1u);

    ASSERT_TRUE(f.history->Redo());
    EXPECT_EQ(f.X(), 20);
    ASSERT_TRUE(f.history->Undo());

    f.MoveTo(70);
    ASSERT_TRUE(f.history->AddHistory(f.id, 7));
    EXPECT_EQ(f.history->GetHistoryCount(), 3);
    EXPECT_EQ(f.history->GetHistoryIndex(), 2);
    EXPECT_EQ(f.history->GetUndoCommand(), 7);
    EXPECT_FALSE(f.history->CanRedo());
}

// An unchanged state is not recorded (past the base state), and an
// unknown processor records nothing.
TEST(EditHistory, UnchangedStatesAndUnknownProcessors)
{
    HistoryFixture f;
    ASSERT_TRUE(f.history->AddHistory(f.id, 0));
    EXPECT_TRUE(f.history->AddHistory(f.id, 1));  // after the base state alone
    EXPECT_FALSE(f.history->AddHistory(f.id, 2));
    EXPECT_EQ(f.history->GetHistoryCount(), 2);
    EXPECT_EQ(f.history->GetHistoryIndex(), 1);
    EXPECT_FALSE(f.history->AddHistory(TestId(0x404), 3));
    EXPECT_EQ(f.history->GetHistoryCount(), 2);
    EXPECT_FALSE(f.history->AddHistoryForCurrent(0));
    f.MoveTo(5);
    EXPECT_TRUE(f.history->AddHistoryForCurrent(4));
    EXPECT_EQ(f.history->GetUndoCommand(), 4);
}

// The history keeps 65 states: the oldest go first, the index stays on the
// newest.
TEST(EditHistory, KeepsTheNewestSixtyFiveStates)
{
    HistoryFixture f;
    f.Record(69);  // 70 states: x 0, 10, ..., 690
    EXPECT_EQ(f.history->GetHistoryCount(), 65);
    EXPECT_EQ(f.history->GetHistoryIndex(), 64);
    int32_t undos = 0;
    while (f.history->Undo())
        ++undos;
    EXPECT_EQ(undos, 64);
    EXPECT_EQ(f.X(), 50);  // the base state and edits 1 to 4 are gone
    EXPECT_FALSE(f.history->CanUndo());
}

// Undo to the first entry restores the live layout; clearing starts over
// with a new base state.
TEST(EditHistory, UndoToTheBaseAndClear)
{
    HistoryFixture f;
    f.Record(1);
    ASSERT_TRUE(f.history->Undo());
    EXPECT_EQ(f.X(), 0);
    EXPECT_FALSE(f.history->CanUndo());
    EXPECT_FALSE(f.history->Undo());

    f.history->ClearHistory();
    EXPECT_EQ(f.history->GetHistoryCount(), 0);
    EXPECT_EQ(f.history->GetHistoryIndex(), -1);
    ASSERT_TRUE(f.history->AddHistory(f.id, 0));
    EXPECT_EQ(f.history->GetHistoryIndex(), 0);
}

// Undo and redo act on the current processor; with none current they fail
// and the index stays.
TEST(EditHistory, UndoNeedsACurrentProcessor)
{
    HistoryFixture f;
    f.Record(2);
    f.model.runtime.SetSelectedNodes({});
    EXPECT_FALSE(f.history->Undo());
    EXPECT_TRUE(f.history->GetUndoDifferences().empty());
    EXPECT_EQ(f.history->GetHistoryIndex(), 2);
}

// After an undo the current layer is one of the restored layout's layers.
TEST(EditHistory, UndoChecksTheCurrentLayer)
{
    HistoryFixture f;
    ASSERT_TRUE(f.history->AddHistory(f.id, 0));
    f.layout->AddLayer(SLayerInfo{TestId(0x11), "Second", 4, true});
    ASSERT_TRUE(f.history->SetCurrentLayer(TestId(0x11)));
    ASSERT_TRUE(f.history->AddHistory(f.id, 1));
    ASSERT_TRUE(f.history->Undo());
    EXPECT_EQ(f.layout->GetLayerCount(), 1);
    EXPECT_EQ(f.history->GetCurrentLayer(), TestId(0x10));
}

// Undo of an input-signal edit restores every setting of the source, not
// only its colour space: format and colour space come back together, and the
// redo brings both again.
TEST(EditHistory, UndoRestoresEveryInputSignalSetting)
{
    HistoryFixture f;
    void* out = nullptr;
    ASSERT_TRUE(f.model.devices.QueryDeviceInterface(f.id, tqiid::IInputSignal, &out));
    auto* input = static_cast<IInputSignal*>(out);
    const SSignalMask mask{1, 1, 0, 0, 2};
    SInputSourceInfo source;
    source.sMask = mask;
    ASSERT_TRUE(input->UpdateInputSource(source));
    const SInputSourceInfo before = input->GetInputSource(mask);
    ASSERT_TRUE(f.history->AddHistory(f.id, 0));

    SInputColorSpace space;
    space.enQuickSet = 3;
    space.whiteTargetX = 0.314;
    ASSERT_TRUE(input->SetSignalFormat(mask, SSignalFormat{2, 1}));
    ASSERT_TRUE(input->SetSignalColorspace(mask, space));
    ASSERT_TRUE(f.history->AddHistory(f.id, 1));

    ASSERT_TRUE(f.history->Undo());
    const SInputSourceInfo undone = input->GetInputSource(mask);
    EXPECT_EQ(undone.sColorFormat.eColorFormat, before.sColorFormat.eColorFormat);
    EXPECT_EQ(undone.sColorFormat.eQuanRange, before.sColorFormat.eQuanRange);
    EXPECT_EQ(undone.sInputColorSpace.enQuickSet, before.sInputColorSpace.enQuickSet);
    EXPECT_EQ(undone.sInputColorSpace.whiteTargetX, before.sInputColorSpace.whiteTargetX);
    // What a redo would send: both settings again.
    EXPECT_EQ(f.history->GetRedoDifferences().size(), 2u);

    ASSERT_TRUE(f.history->Redo());
    EXPECT_EQ(input->GetSignalFormat(mask).eColorFormat, 2);
    EXPECT_EQ(input->GetSignalFormat(mask).eQuanRange, 1);
    EXPECT_EQ(input->GetSignalColorspace(mask).enQuickSet, 3);
}

// A background-picture command keeps its bytes after the snapshot it came
// from is gone and the live picture has changed again.
TEST(EditHistory, PicturePayloadOutlivesItsSnapshot)
{
    HistoryFixture f;
    void* out = nullptr;
    ASSERT_TRUE(f.model.devices.QueryDeviceInterface(f.id, tqiid::IViewParam, &out));
    auto* view = static_cast<IViewParam*>(out);
    const std::vector<uint8_t> first(4096, 0x5A);
    const std::vector<uint8_t> second(4096, 0xA5);
    ASSERT_TRUE(view->SetBackgroundPicture(first.data(), first.size()));
    ASSERT_TRUE(f.history->AddHistory(f.id, 0));
    ASSERT_TRUE(view->SetBackgroundPicture(second.data(), second.size()));
    ASSERT_TRUE(f.history->AddHistory(f.id, 1));

    SDeviceCommandList undo = f.history->GetUndoDifferences();
    const SPictureCommand* picture = nullptr;
    for (const SDeviceCommand& command : undo)
        if (command.code == kCmdBackgroundPicture)
            picture = command.As<SPictureCommand>();
    ASSERT_NE(picture, nullptr);
    f.history->ClearHistory();
    const std::vector<uint8_t> third(10, 0x01);
    ASSERT_TRUE(view->SetBackgroundPicture(third.data(), third.size()));
    ASSERT_NE(picture->picture, nullptr);
    EXPECT_EQ(picture->length, 4096);
    EXPECT_EQ(*picture->picture, first);
}
