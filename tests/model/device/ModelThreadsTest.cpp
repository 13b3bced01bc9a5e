/*
 * Stresses one processor's history, cabinet layout and card status at once. The main thread builds
 * the project, cabinet and base state, then starts three tasks that share these objects through
 * raw pointers, and reads the history count only after all three have finished.
 */
#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "VelmoraTQModel/ICabinetLayout.h"
#include "VelmoraTQModel/IPrcRuntimeData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/IRcvStatusData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/PackedValue.h"

using tqtest::TestId;

// Undo and redo, recording states and card-status updates from three
// threads at once finish, and leave a history within its bounds (run under
// ThreadSanitizer by the sanitizer script).
TEST(ModelThreads, UndoHistoryAndCardStatusOnThreeThreads)
{
    tqtest::ModelFixture model;
    const SUUID id = model.AddCurrent(1);
    void* out = nullptr;
    ASSERT_TRUE(model.devices.QueryDeviceInterface(id, tqiid::IPrcStatusData, &out));
    SNewProjectParam project;
    project.projectId = TestId(0x90);
    project.layerId = TestId(0x10);
    static_cast<IPrcStatusData*>(out)->CreateProject(project);
    ASSERT_TRUE(model.devices.QueryDeviceInterface(id, tqiid::ICabinetLayout, &out));
    auto* layout = static_cast<ICabinetLayout*>(out);
    ASSERT_TRUE(model.devices.QueryDeviceInterface(id, tqiid::IRcvStatusData, &out));
    auto* cards = static_cast<IRcvStatusData*>(out);
    SCabinetInfo cabinet;
    cabinet.id = TestId(0xCAB);
    layout->AddCabinet(cabinet);
    IPrcRuntimeData* history = model.runtime.GetPrcRuntime(id);
    // Recorded before the threads start, so the lower bound of 1 does not depend on their timing.
    history->AddHistory(id, 0);

    constexpr int kRounds = 150;
    auto editor = std::async(std::launch::async, [&] {
        for (int i = 1; i <= kRounds; ++i) {
            // A new x each round, because an unchanged state is not recorded.
            layout->SetCabinetPosition(cabinet.id, tqmodel::PackPair(i, 0));
            history->AddHistoryForCurrent(i);
        }
    });
    auto undoer = std::async(std::launch::async, [&] {
        for (int i = 0; i < kRounds; ++i) {
            (void)history->GetUndoDifferences();
            // Rounds 0 and 1 undo, round 2 redoes: 100 undos against 50 redos.
            if (i % 3 == 2)
                history->Redo();
            else
                history->Undo();
        }
    });
    auto detector = std::async(std::launch::async, [&] {
        const SOutputMask port{1, 3, 0, 0};
        for (int i = 0; i < kRounds; ++i) {
            SReceiverStatus card;
            card.sPortMask = port;
            card.index = i % 4;
            card.manufacturerID = 1;
            card.after.rb = float(100 + i);
            // Odd rounds write cards 1 and 3 singly, even rounds cards 0 and 2 as a list.
            if (i % 2)
                cards->SetRcvStatus(port, card);
            else
                cards->UpdateRcvStatusList({card});
            cards->SetCurBrightness(port, i % 4, float(i));
        }
    });
    // On an early return the futures' destructors still wait for their tasks, before the model
    // they use is destroyed.
    for (auto* task : {&editor, &undoer, &detector})
        ASSERT_EQ(task->wait_for(std::chrono::seconds(60)), std::future_status::ready);
    // Up to 151 states are offered; interleaving decides how many remain.
    EXPECT_LE(history->GetHistoryCount(), 65);
    EXPECT_GE(history->GetHistoryCount(), 1);
}
