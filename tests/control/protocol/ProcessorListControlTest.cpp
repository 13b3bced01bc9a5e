// Protects the processor list control: only the operations that change
// what the list shows tell the observers (event 38), and removing a
// processor or a group with its processors takes each processor out of the
// selection, the model and the run-time data before the node goes.
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "ProtocolFixture.h"

namespace tqtest {
namespace {

// Runs the list control against model processors and checks it from two sides: the event codes an
// attached observer records, and what the model and the run-time data still hold afterwards. The
// observer is attached in the constructor and detached in the destructor body, which runs before
// the member itself is destroyed, so the control never keeps a dead observer. The first test walks
// through the changes one by one, and the other two remove a processor or a group and look it up
// in several places.
class ProcessorListControlTest : public ProtocolFixture {
protected:
    ProcessorListControlTest() { list.Attach(&listObserver); }
    ~ProcessorListControlTest() override { list.Detach(&listObserver); }
    CRecordingObserver listObserver;
};

TEST_F(ProcessorListControlTest, OnlyShownChangesNotify)
{
    CModelProcessor p;
    SProcessorGroupNode group;
    group.id = QUuid::createUuid();
    group.name = QStringLiteral("Hall");

    struct SStep {
        const char* name;
        std::function<void()> run;
        bool notifies;
    };
    // The steps share one list and run in this order: the move needs the group added before it.
    // Adding the same group twice shows that the flag decides about the event.
    const SStep steps[] = {
        {"add group quietly", [&] { list.AddPrcGroup(group, false); }, false},
        {"add group", [&] { list.AddPrcGroup(group, true); }, true},
        {"move", [&] { list.MoveProcessorToGroup(p.QId(), group.id); }, true},
        {"group name", [&] { list.SetGroupName(group.id, QStringLiteral("Hall 2")); }, true},
        {"name", [&] { list.SetProcessorName(p.QId(), QStringLiteral("Left")); }, true},
        {"state", [&] { list.SetProcessorState(p.QId(), 2); }, false},
        {"online", [&] { list.SetProcessorOnline(p.QId(), true); }, true},
        {"info", [&] { list.SetProcessorNodeInfo(p.QId(), QStringLiteral("Show")); }, false},
        {"node expand", [&] { list.SetNodeExpand(p.QId(), true); }, false},
        {"group expand", [&] { list.SetGroupExpand(group.id, true); }, false},
        {"processor expand", [&] { list.SetProcessorExpand(p.QId(), true); }, false},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        listObserver.Clear();
        step.run();
        // Comparing the whole vector demands exactly one 38; a second event or a different code
        // fails the step too.
        EXPECT_EQ(listObserver.Codes(), step.notifies ? std::vector<int>{38} : std::vector<int>{});
    }
    SProcessorNode node;
    ASSERT_TRUE(list.GetProcessor(p.QId(), node));
    EXPECT_EQ(node.name, QStringLiteral("Left"));
    EXPECT_TRUE(list.IsProcessorOnline(p.QId()));
    EXPECT_EQ(list.GetConstant(), 2);
    list.RemovePrcGroup(group.id, false);
}

TEST_F(ProcessorListControlTest, RemovingAProcessorTakesItOutOfEverything)
{
    auto p = std::make_unique<CModelProcessor>();
    const SUUID id = p->Id();
    list.RemoveProcessor(p->QId());
    SProcessorNode node;
    EXPECT_FALSE(list.GetProcessor(ToQUuid(id), node));
    IDeviceBase* device = nullptr;
    // Either answer counts as gone: a lookup that reports failure, or one that succeeds but leaves
    // the device null.
    EXPECT_FALSE(g_pDevicesData->GetDevice(id, &device) && device);
    EXPECT_EQ(g_pRuntimeData->GetPrcRuntime(id), nullptr);
    std::vector<SUUID> selected;
    g_pRuntimeData->GetSelectedNodes(selected);
    EXPECT_TRUE(std::find(selected.begin(), selected.end(), id) == selected.end());
    // Unlike the notifying steps above, this removal is expected to send no event of its own.
    EXPECT_TRUE(listObserver.Codes().empty());
}

TEST_F(ProcessorListControlTest, RemovingAGroupWithItsProcessors)
{
    CModelProcessor a(8192, 2160, false), b(8192, 2160, false), outside(8192, 2160, false);
    SProcessorGroupNode group;
    group.id = QUuid::createUuid();
    list.AddPrcGroup(group, false);
    list.MoveProcessorToGroup(a.QId(), group.id);
    list.MoveProcessorToGroup(b.QId(), group.id);
    // One processor inside the group and one outside are selected, so the final comparison shows
    // that the removal drops a and keeps outside.
    SelectProcessors({&a, &outside});

    list.RemovePrcGroup(group.id, true);
    for (const CModelProcessor* gone : {&a, &b}) {
        SProcessorNode node;
        EXPECT_FALSE(list.GetProcessor(gone->QId(), node));
        EXPECT_EQ(g_pRuntimeData->GetPrcRuntime(gone->Id()), nullptr);
    }
    EXPECT_NE(g_pRuntimeData->GetPrcRuntime(outside.Id()), nullptr);
    std::vector<SUUID> selected;
    g_pRuntimeData->GetSelectedNodes(selected);
    EXPECT_EQ(selected, std::vector<SUUID>{outside.Id()});
}

} // namespace
} // namespace tqtest
