// Notifications of a known processor reach their host operations in the
// fixed order; unknown ids, unknown links and payloads that do not decode
// reach nothing.
#include "pelorin/PelorinOP.h"

#include "pelorin/PelorinMessage.h"
#include "pelorin/proto/ResponseFrame.pb.h"
#include "support/RecordKeepingHost.h"
#include "support/ScriptedCommandPath.h"

#include <gtest/gtest.h>

using tqtest::CRecordKeepingHost;
using tqtest::CScriptedCommandPath;

namespace {

const std::string kId = "12345678-9ABC-DEF0-0102030405060708";
// SetUp records the link with these values and Send passes the same ones, so a notification counts
// as coming from a known processor. Changing just one side would silence the tests.
constexpr uint32_t kAddress = 0x0100007F, kPort = 9999, kNotifyChannel = 9099;

// Feeds notifications straight into the link object, with no socket or thread in the fixture. The
// tests read the host right after sending, without waiting, so they depend on delivery finishing
// inside OnAsyncNotify.
struct Notify : ::testing::Test {
    CScriptedCommandPath path;
    CRecordKeepingHost host;
    CHostCallBackGuard hostGuard{&host};  // Set(nullptr) unregisters the host
    // Declared last because it uses the path and the guard: it is built after them and destroyed
    // before them.
    CPelorinOP op{&path, [this] { return hostGuard.Lease(); }, [] { return 8; }};

    void SetUp() override
    {
        SChainKey key;
        key.address = kAddress;
        key.port = int32_t(kPort);
        key.channel = int32_t(kNotifyChannel);
        ASSERT_TRUE(op.Links().Record(key, kId));
    }
    // Serialises the message and passes it in as the payload of commandId. Nothing ties the id to
    // the message type, so a caller can pair an id with a message that does not belong to it.
    void Send(int32_t commandId, const google::protobuf::MessageLite& m)
    {
        const std::vector<uint8_t> bytes = pelorin::SerializeForSend(m);
        op.OnAsyncNotify(kAddress, kPort, kNotifyChannel, commandId, bytes.data(), int32_t(bytes.size()));
    }
    // Returns the names of the recorded operations in call order, and checks on the way that each
    // event carries the recorded identity. It does not clear the host, so events add up until
    // Clear is called.
    std::vector<std::string> Ops()
    {
        std::vector<std::string> out;
        for (const auto& e : host.Events()) {
            EXPECT_EQ(e.id, kId);
            out.push_back(e.op);
        }
        return out;
    }
};

} // namespace

// Each notification id reaches its host operations, in order.
TEST_F(Notify, DispatchTable)
{
    using namespace ResponseFrame;
    // The id is kept beside the sender only to label a failure; ops is the exact list of calls
    // expected, so an extra call or a changed order fails the row.
    struct Row {
        int32_t id;
        std::function<void(Notify&)> send;
        std::vector<std::string> ops;
    };
    // Copies the message into the returned function, so each row owns its own and later changes to
    // the locals do not affect it.
    const auto msg = [](int32_t id, auto m) { return [id, m](Notify& t) { t.Send(id, m); }; };
    CPrcNameChange name;
    name.set_processor_name("x");
    // The log, the preset and the parameter pack each need a first entry here, because their empty
    // forms report nothing, as the last test checks.
    CRunLogChange log;
    log.add_history_log_infos("line");
    CPresetLoad preset;
    preset.add_project_file_info("P");
    CCabiParamPackAdd pack;
    pack.add_file_datas("D");
    CCurPrjBright bright;
    bright.set_brightness(5);
    // Several ids share an operation, such as 0x010301 and 0x010303 with OnInputSourceUpdate, and
    // others make two calls in a fixed order. 0x010206 is absent because it has a test of its own.
    const std::vector<Row> rows = {
        {0x010101, msg(0x010101, CPrcSubBoardMiss()), {"OnPrcSubBoardMiss"}},
        {0x010201, msg(0x010201, name), {"OnPrcName"}},
        {0x010202, msg(0x010202, CPrcSubBoardTemp()), {"OnPrcSubBoardTemp"}},
        {0x010203, msg(0x010203, CPrcScrFreeze()), {"OnPrcScrFreeze"}},
        {0x010204, msg(0x010204, CPrcScrBlackout()), {"OnPrcScrBlackout"}},
        {0x010205, msg(0x010205, CPrcTestModel()), {"OnPrcTestPatternEnable", "OnPrcTestPatternType"}},
        {0x010207, msg(0x010207, CPrcVsyncFrameRate()), {"OnPrcVsyncFrameRate"}},
        {0x010208, msg(0x010208, CPrcExistOtherSoftwareConnect()), {"OnPrcExistOtherSoftwareConnect"}},
        {0x010209, msg(0x010209, CPrcCurGenlockSource()), {"OnPrcCurGenlockSource"}},
        {0x01020A, msg(0x01020A, CPrcCabinetRealMaxBright()), {"OnPrcCabinetRealMaxBright"}},
        {0x010301, msg(0x010301, CInputSourceAdd()), {"OnInputSourceUpdate"}},
        {0x010302, msg(0x010302, CInputSourceMiss()), {"OnInputSourceMiss"}},
        {0x010303, msg(0x010303, CInputSourceChange()), {"OnInputSourceUpdate"}},
        {0x010304, msg(0x010304, CReferenceInChange()), {"OnPrcReferenceIn"}},
        {0x010401, msg(0x010401, COutputportAdd()), {"OnOutputPortAdd", "OnOutputFiberAdd"}},
        {0x010402, msg(0x010402, COutputportMiss()), {"OnOutputPortMiss", "OnOutputFiberMiss"}},
        {0x010504, msg(0x010504, CReceiverAdd()), {"OnReceiverUpdate"}},
        {0x010505, msg(0x010505, CReceiverMiss()), {"OnReceiverMiss"}},
        {0x010506, msg(0x010506, CReceiverChange()), {"OnReceiverUpdate"}},
        {0x010601, msg(0x010601, log), {"OnRunLogChange"}},
        {0x010701, msg(0x010701, CCurPrjChange()), {"OnCurProjectChange"}},
        {0x010702, msg(0x010702, CProjectNew()), {"OnProjectNew"}},
        {0x010703, msg(0x010703, CProjectClose()), {"OnProjectClose"}},
        {0x010704, msg(0x010704, CProjectOpen()), {"OnCurProjectChange"}},
        {0x010705, msg(0x010705, CProjectDelete()), {"OnProjectDelete"}},
        {0x010706, msg(0x010706, CProjectRename()), {"OnProjectRename"}},
        {0x010801, msg(0x010801, preset), {"OnPresetLoad"}},
        {0x010802, msg(0x010802, bright), {"OnCurPrjBright"}},
        {0x010803, msg(0x010803, CCurPrjColorTemperature()), {"OnCurPrjColorTemperature"}},
        {0x010804, msg(0x010804, CCurPrjGenlock()), {"OnCurPrjGenlock"}},
        {0x010805, msg(0x010805, CCurPrjSignalColorAdjust()), {"OnCurPrjSignalColorAdjust"}},
        {0x010901, msg(0x010901, pack), {"OnCabiParamPackAdd"}},
        {0x010902, msg(0x010902, CCabiParamPackDelete()), {"OnCabiParamPackDelete"}},
        {0x010A01, msg(0x010A01, CTaskProgress()), {"OnTaskProgress"}},
        {0x020902, msg(0x020902, CPrcUpgradeAsyncReq()), {"OnPrcUpgradeAsyncReq"}},
    };
    for (const Row& row : rows) {
        // Without this, the operations of earlier rows would be counted in this row's list.
        host.Clear();
        row.send(*this);
        EXPECT_EQ(Ops(), row.ops) << std::hex << row.id;
    }
    // Ids next to handled ones, other main bytes, unknown links: nothing.
    host.Clear();
    // A payload that is valid for 0x010201, so with the ids below it is the id that keeps the host
    // silent, not damaged bytes.
    CPrcNameChange any;
    any.set_processor_name("n");
    for (int32_t id : {0x010507, 0x01020B, 0x010100, 0x020901, 0x020100, 0x030101, 0x010000})
        Send(id, any);
    const std::vector<uint8_t> bytes = pelorin::SerializeForSend(any);
    // Three calls that differ from a good one in a single point each: another port, a null payload
    // with a length of 3, and a length of 0.
    op.OnAsyncNotify(kAddress, kPort + 1, kNotifyChannel, 0x010201, bytes.data(), int32_t(bytes.size()));
    op.OnAsyncNotify(kAddress, kPort, kNotifyChannel, 0x010201, nullptr, 3);
    op.OnAsyncNotify(kAddress, kPort, kNotifyChannel, 0x010201, bytes.data(), 0);
    // Must come last, since the host stays unregistered for the rest of the test. The single check
    // below covers the eleven calls made since the last Clear.
    hostGuard.Set(nullptr);
    Send(0x010201, any);
    EXPECT_TRUE(host.Events().empty());
}

// A factory reset makes eleven reports in order, with everything switched off.
TEST_F(Notify, FactoryReset)
{
    ResponseFrame::CPrcSetFactory m;
    m.set_processor_name("Fresh");
    m.mutable_network_param()->set_ip_address(0x0200A8C0);
    m.set_is_only_rear_indicator(true);
    m.set_log_max_duration(7);
    m.set_log_max_save_size(9);
    Send(0x010206, m);
    EXPECT_EQ(Ops(), (std::vector<std::string>{"OnPrcName", "OnPrcNetwork", "OnPrcCabinetRearLed", "OnPrcScrFreeze",
                                               "OnPrcScrBlackout", "OnPrcTestPatternEnable", "OnPrcTestPatternType",
                                               "OnPrcOnlyRearIndicator", "OnPrcLogLimits", "OnPrcProjectInfos",
                                               "OnPrcCurrentProjectId"}));
    // The message has no values set for these four switches, yet each must still be reported, with
    // 0, so that the host drops any earlier state.
    for (const char* off : {"OnPrcScrFreeze", "OnPrcScrBlackout", "OnPrcTestPatternEnable", "OnPrcTestPatternType"})
        EXPECT_EQ(host.EventsNamed(off)[0].values[0], 0) << off;
    EXPECT_EQ(host.EventsNamed("OnPrcOnlyRearIndicator")[0].values[0], 1);
    // The recorded value holds the save size in the upper 32 bits and the duration in the lower: 9
    // and 7 give 38654705671. The cast comes before the shift because shifting a 32-bit int by 32
    // is undefined.
    EXPECT_EQ(host.EventsNamed("OnPrcLogLimits")[0].values[0], int64_t((uint64_t(9) << 32) | 7));
    // OnPrcProjectInfos was still called, as the list above shows; it carried an empty list.
    EXPECT_TRUE(host.projects.empty());
    const auto current = host.EventsNamed("OnPrcCurrentProjectId")[0];
    EXPECT_EQ(current.texts[0], "00000000-0000-0000-0000000000000000");
    EXPECT_EQ(current.values[0], 1);
    EXPECT_EQ(host.network.ipAddress, 0x0200A8C0u);
    // The message sets only the IP address; the expected port equals that of the recorded link.
    EXPECT_EQ(host.network.port, 9999);
}

// Task progress: the upload's follow-up task maps 0..100 onto 80..100 in
// arrival order; other tasks carry three values and four zeros.
TEST_F(Notify, TaskProgress)
{
    ResponseFrame::CTaskProgress m;
    m.set_task_type(1);
    // Progress p becomes 80 + p * 20 / 100 in whole numbers: 0 gives 80, 50 gives 90, and 99 gives
    // 99 because 99.8 is cut down.
    for (int progress : {0, 50, 99}) {
        m.set_cur_progress(progress);
        Send(0x010A01, m);
    }
    // Progress is still 99 in this message, so the final 100 comes from status 2 and not from the
    // progress value. The same message also produces OnTaskStatus, after the progress report.
    m.set_cur_status(2);
    m.set_add_param_1(11);
    m.set_add_param_2(12);
    m.set_add_param_3(13);
    m.set_add_param_4(14);
    Send(0x010A01, m);
    EXPECT_EQ(Ops(), (std::vector<std::string>{"OnPrcTransferProgress", "OnPrcTransferProgress",
                                               "OnPrcTransferProgress", "OnPrcTransferProgress", "OnTaskStatus"}));
    std::vector<int64_t> percents;
    for (const auto& e : host.EventsNamed("OnPrcTransferProgress"))
        percents.push_back(e.values[0]);
    EXPECT_EQ(percents, (std::vector<int64_t>{80, 90, 99, 100}));
    EXPECT_EQ(host.EventsNamed("OnTaskStatus")[0].values, (std::vector<int64_t>{2, 11, 12, 13, 14}));

    host.Clear();
    // The message is reused, so status 2 and the parameters 11 to 14 are still set. With type 3
    // they lead to no OnTaskStatus, and the four parameters must arrive as zeros.
    m.set_task_type(3);
    m.set_cur_progress(40);
    Send(0x010A01, m);
    EXPECT_EQ(Ops(), std::vector<std::string>{"OnTaskProgress"});
    EXPECT_EQ(host.task.taskType, 3);
    EXPECT_EQ(host.task.status, 2);
    EXPECT_EQ(host.task.progress, 40);
    EXPECT_EQ(host.task.addParam1 + host.task.addParam2 + host.task.addParam3 + host.task.addParam4, 0);
}

// Values as the notification path converts them.
TEST_F(Notify, Conversions)
{
    ResponseFrame::CPrcCabinetRealMaxBright bright;
    // Both entries have type id 5, and the map must end with the later 900. Inserting without
    // overwriting would keep 800.
    for (int b : {800, 900}) {
        auto* e = bright.add_current_max_bright();
        e->set_type_id(5);
        e->set_max_bright(b);
    }
    Send(0x01020A, bright);
    EXPECT_EQ(host.maxBright, (std::map<uint32_t, int32_t>{{5u, 900}}));

    ResponseFrame::CPrcVsyncFrameRate vsync;
    vsync.set_vsync_frame_rate(59940);
    Send(0x010207, vsync);
    // 59940 is divided by 1000 in single precision, so the result is not the double 59.94. The
    // comparison is exact and would fail if the division were done in double.
    EXPECT_EQ(host.vsyncHertz, 59.939998626708984);  // single-precision quotient, widened

    ResponseFrame::CReceiverAdd add;
    // The first card has a voltage of 500, which arrives as 5.0, and no port mask, which must
    // arrive as zeros and not as leftover values. The second card shows that the whole list
    // travels in one call.
    auto* card = add.add_add_rcv_infos();
    card->add_voltage_infos()->set_voltage(500);
    card->set_string_index(2);
    add.add_add_rcv_infos()->set_string_index(3);
    Send(0x010504, add);
    ASSERT_EQ(host.receivers.size(), 2u);
    EXPECT_EQ(host.receivers[0].sPortMask, (SOutputMask{0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(host.receivers[0].voltageInfos.at(0).voltage, 5.0);
    EXPECT_EQ(host.EventsNamed("OnReceiverUpdate").size(), 1u);  // one call for the list

    ResponseFrame::CReceiverMiss miss;
    // The port index sits in a nested message while the string index sits on the mask itself; both
    // must end up in the same record, as 4 and 6.
    auto* mask = miss.add_miss_rcv_masks();
    mask->mutable_from_port()->set_global_port_index(4);
    mask->set_string_index(6);
    Send(0x010505, miss);
    ASSERT_EQ(host.missedReceivers.size(), 1u);
    EXPECT_EQ(host.missedReceivers[0].sPortMask.globalPortIndex, 4);
    EXPECT_EQ(host.missedReceivers[0].index, 6);

    ResponseFrame::CProjectNew project;
    // The last group of 16 digits fills the eight bytes of Data4, so checking Data4[7] against
    // 0x0B shows that the text was read to its end.
    project.set_project_id("00000001-0002-0003-0405060708090A0B");
    project.set_file_size(1234);
    project.set_last_modify_month(12);
    Send(0x010702, project);
    EXPECT_EQ(host.projectEvent.projectId.Data1, 1u);
    EXPECT_EQ(host.projectEvent.projectId.Data4[7], 0x0B);
    EXPECT_EQ(host.projectEvent.fileSize, 1234);
    EXPECT_EQ(host.projectEvent.month, 12);

    ResponseFrame::CPrcSubBoardTemp temp;
    // Temperatures come in tenths of a degree: -55 becomes -5.5. The negative value also checks
    // that the sign survives.
    temp.set_temperature(-55);
    temp.set_temp_valid(true);
    Send(0x010202, temp);
    EXPECT_DOUBLE_EQ(host.subBoardTemp.temperature, -5.5);

    ResponseFrame::CPrcUpgradeAsyncReq upgrade;
    upgrade.set_program_index(4);
    upgrade.set_cur_progress(60);
    Send(0x020902, upgrade);
    EXPECT_EQ(host.upgrade.chip_index, 4);
    EXPECT_TRUE(host.upgrade.text1.empty());
    EXPECT_EQ(host.EventsNamed("OnPrcUpgradeAsyncReq")[0].values.size() >= 2, true);
}

// Empty first-element lists: no run-log line and no preset or pack bytes
// report nothing; a project change without the file still names the project.
TEST_F(Notify, EmptyListsAndUndecodablePayloads)
{
    Send(0x010601, ResponseFrame::CRunLogChange());
    Send(0x010801, ResponseFrame::CPresetLoad());
    Send(0x010901, ResponseFrame::CCabiParamPackAdd());
    EXPECT_TRUE(host.Events().empty());
    ResponseFrame::CCurPrjChange change;
    // Only the project id is set, so the report must not depend on file data being present.
    change.set_current_project_id("P9");
    Send(0x010701, change);
    const auto events = host.EventsNamed("OnCurProjectChange");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].texts[0], "P9");

    // Bytes that do not decode never reach the host as a message of zeros.
    host.Clear();
    // 0x0A opens field 1 as length-delimited and 0x09 promises nine bytes, but only one follows,
    // so decoding fails whichever message type is expected.
    const uint8_t broken[] = {0x0A, 0x09, 0x41};
    // The ids cover a single report, the eleven-report reset, a list and the task progress, so
    // none of these paths may report before its decode has succeeded.
    for (int32_t id : {0x010201, 0x010206, 0x010504, 0x010A01})
        op.OnAsyncNotify(kAddress, kPort, kNotifyChannel, id, broken, int32_t(sizeof broken));
    EXPECT_TRUE(host.Events().empty());
}
