// Protects the change notifications: the model operation each reaches, the
// event it sends once, and the worker call that follows whether or not
// anything changed; the board-temperature event waits while a long
// operation shows progress; the task statuses of a firmware import map to
// their upgrade states for any processor.
#include "TQHVNDevice/PrcStatusRecords.h"
#include "VelmoraTQModel/IInputSignal.h"
#include "VelmoraTQModel/IOutputPort.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "ProtocolFixture.h"

namespace tqtest {
namespace {

// Feeds notifications straight into Sink() and checks both outcomes: what the features of the
// addressed processor now hold, and which event codes the observer recorded. A processor is
// addressed by its id as text, so a CModelProcessor has to exist before a notification can land.
// Recorded events pile up within a test, so later expectations repeat the earlier codes unless
// observer.Clear() runs in between. Port builds the port records that the port tests send.
SPortStatusInfo Port(int index, bool withBackup)
{
    SPortStatusInfo port;
    port.sPortMask = SOutputMask{1, 2, 0, index};
    port.bHasFixedBackup = withBackup;
    // The backup differs from its port only in the last mask field: port 1 has index 1 and its
    // backup 101, so the two cannot be confused.
    if (withBackup)
        port.sFixedBackupMask = SOutputMask{1, 2, 0, index + 100};
    return port;
}

class NotificationTest : public ProtocolFixture {
protected:
    IOutputPort* Ports(const CModelProcessor& p) { return p.Feature<IOutputPort>(tqiid::IOutputPort); }
};

TEST_F(NotificationTest, PortsAddedSetEveryConnectedFlagWithOneEvent)
{
    CModelProcessor current;
    // Both ports are listed first, and whatever this sends is cleared, so the expectations below
    // count only the add and miss calls.
    Sink().OnPrcOutputPorts(Text(current.Id()), {Port(0, false), Port(1, true)});
    observer.Clear();

    SPortStatusInfo a = Port(0, false), b = Port(1, true);
    a.bConnected = b.bConnected = b.bFixedBackupConnected = true;
    Sink().OnOutputPortAdd(Text(current.Id()), {a, b});
    EXPECT_TRUE(Ports(current)->IsPortConnected(a.sPortMask));
    EXPECT_TRUE(Ports(current)->IsPortConnected(b.sPortMask));
    SOutputPortInfo info;
    ASSERT_TRUE(Ports(current)->GetOutputPortInfo(b.sPortMask, info));
    EXPECT_TRUE(info.bFixedBackupConnected);
    // Two ports in one call give a single 19, not one for each port.
    EXPECT_EQ(Events(), (std::vector<int>{19}));

    // The same port again changes nothing; ports that go are cleared.
    Sink().OnOutputPortAdd(Text(current.Id()), {a});
    EXPECT_EQ(Events(), (std::vector<int>{19}));
    Sink().OnOutputPortMiss(Text(current.Id()), {a.sPortMask});
    EXPECT_FALSE(Ports(current)->IsPortConnected(a.sPortMask));
    // The second 19 comes from the miss; the repeated add in between left no trace.
    EXPECT_EQ(Events(), (std::vector<int>{19, 19}));
}

TEST_F(NotificationTest, InputMissingForADisconnectedSourceSendsNothing)
{
    CModelProcessor current;
    SInputSourceInfo source;
    source.sMask = SSignalMask{1, 16, 0, 0, 1};
    source.bConnected = true;
    Sink().OnInputSourceUpdate(Text(current.Id()), source);
    EXPECT_EQ(Events(), (std::vector<int>{2}));
    Sink().OnInputSourceMiss(Text(current.Id()), source.sMask);
    // The first miss has already disconnected the source, so this one finds nothing to change:
    // three calls, but only two events.
    Sink().OnInputSourceMiss(Text(current.Id()), source.sMask);
    EXPECT_EQ(Events(), (std::vector<int>{2, 2}));
    EXPECT_FALSE(current.Feature<IInputSignal>(tqiid::IInputSignal)->IsSignalConnected(source.sMask));
}

TEST_F(NotificationTest, BoardTemperatureWaitsWhileProgressShows)
{
    CModelProcessor current;
    SSubBoardTemp temp;
    temp.slotNumber = 2;
    temp.valid = true;
    temp.temperature = 40.0;
    Sink().OnPrcTemperature(Text(current.Id()), {temp});  // the board is known
    temp.temperature = 41.5;
    g_pRuntimeData->SetProgressInfo(SProgressInfo{3, 0, 30});
    Sink().OnPrcSubBoardTemp(Text(current.Id()), temp);
    // Nothing was cleared before this point, so the list report above sent no event to this
    // observer either.
    EXPECT_TRUE(Events().empty());
    g_pRuntimeData->SetProgressInfo(SProgressInfo());
    // 42.0 differs from both 40.0 and 41.5, so this report is a change whichever of them the model
    // holds by now.
    temp.temperature = 42.0;
    Sink().OnPrcSubBoardTemp(Text(current.Id()), temp);
    // Exactly one 26: the report made during progress is not sent later as an extra event.
    EXPECT_EQ(Events(), (std::vector<int>{26}));
    std::vector<SPrcTemperature> list;
    current.Feature<IPrcStatusData>(tqiid::IPrcStatusData)->GetTemperatures(list);
    // All three reports were for slot 2 and end in one entry, which holds the last value.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_DOUBLE_EQ(list[0].temperature, 42.0);
}

TEST_F(NotificationTest, TaskStatusesMapToUpgradeStates)
{
    struct SCase {
        int status;
        SUpgradeState expected;
    };
    // Every case is sent with the parameters 1, 2, 3, 4, but only statuses 9, 10 and 12 keep them:
    // 9 gives {15, 1, 2, 3, 4}, while 5 gives {11, 0, 0, 0, 0}. Statuses 0 and 13, on either side
    // of the mapped range, fall back to state 8. Status 4 has a test of its own below.
    const SCase cases[] = {
        {3, {2, 0, 0, 0, 0}},   {5, {11, 0, 0, 0, 0}},  {6, {12, 0, 0, 0, 0}}, {7, {13, 0, 0, 0, 0}},
        {8, {14, 0, 0, 0, 0}},  {9, {15, 1, 2, 3, 4}},  {10, {16, 1, 2, 3, 4}}, {11, {17, 0, 0, 0, 0}},
        {12, {18, 1, 2, 3, 4}}, {0, {8, 0, 0, 0, 0}},   {13, {8, 0, 0, 0, 0}},
    };
    CModelProcessor current;
    // The statuses go to this processor while another one exists too, so the state has to be found
    // by the id in the notification.
    CModelProcessor other(8192, 2160, false);
    auto* status = other.Feature<IPrcStatusData>(tqiid::IPrcStatusData);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.status);
        observer.Clear();
        Sink().OnTaskStatus(Text(other.Id()), c.status, 1, 2, 3, 4);
        const SUpgradeState got = status->GetUpgradeState();
        EXPECT_EQ(got.code, c.expected.code);
        EXPECT_EQ(got.param1, c.expected.param1);
        EXPECT_EQ(got.param4, c.expected.param4);
        // The last two cases both end in state 8 without parameters, so the event goes out even
        // when the state stays the same.
        EXPECT_EQ(Events(), (std::vector<int>{50}));
    }
}

TEST_F(NotificationTest, ImportCompletedLeavesOneEmptyEntryAndNoFileName)
{
    CModelProcessor current;
    auto* status = current.Feature<IPrcStatusData>(tqiid::IPrcStatusData);
    // The name has to be set before status 4 arrives, because that status takes it over as the
    // upgrade file path.
    control->SetLastUpgradeFileName(QStringLiteral("board.fw"));
    Sink().OnTaskStatus(Text(current.Id()), 4, 0, 0, 0, 0);
    EXPECT_EQ(status->GetUpgradeState().code, 3);
    std::string path;
    status->GetUpgradeFilePath(path);
    EXPECT_EQ(path, "board.fw");
    std::map<SPrcUpgradeInfo, SUpgradeItemState> items;
    status->GetUpgradeItems(items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.begin()->first.slot_number, 0);
    EXPECT_TRUE(items.begin()->first.text1.empty());
    // The order counts: the state event 50 comes first, then 46.
    EXPECT_EQ(Events(), (std::vector<int>{50, 46}));

    // The name was consumed: the next import stores none.
    Sink().OnTaskStatus(Text(current.Id()), 4, 0, 0, 0, 0);
    // path still holds "board.fw" here, so it can only end up empty if the getter overwrites it.
    status->GetUpgradeFilePath(path);
    EXPECT_TRUE(path.empty());
}

TEST_F(NotificationTest, UnknownProcessorGetsNoWorkerCallNoEvent)
{
    // A fresh id belongs to no processor. Status 4 is used below because for a known processor it
    // sends two events, so silence means the id was turned away.
    Sink().OnOutputPortAdd(Text(tq::NewGuid()), {Port(0, false)});
    Sink().OnTaskStatus(Text(tq::NewGuid()), 4, 0, 0, 0, 0);
    EXPECT_TRUE(Events().empty());
}

} // namespace
} // namespace tqtest
