// Processor settings and firmware upgrade: every operation's command id,
// mode, time-out and request; the upgrade-file import in one message and in
// parts against the fake processor, with progress, cancel and refusal; the
// upgrade queries; the file checks made before anything is sent.
#include "CommandBench.h"

#include "TQHVNDevice/PelorinTransferFile.h"
#include "pelorin/PelorinCommandTable.h"
#include "wire/PelorinFrame.h"
#include "pelorin/proto/PrcStatuSet.pb.h"
#include "pelorin/proto/ResponseFrame.pb.h"
#include "support/TempHome.h"
#include "tqcommon/Clock.h"
#include "tqcommon/Crc32.h"
#include "tqcommon/ResultCodes.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <unistd.h>

using namespace pctest;
using namespace PrcStatuSet;
using tqtest::FakePelorinProcessor;

namespace {

std::vector<SCommandCase> SettingsCases()
{
    static const uint8_t smallFile[] = {1, 2, 3, 4, 5};
    CAskForUpgradePackAns pack;
    {
        SUpgradeProgram* p = pack.add_program_infos();
        p->set_board_type(1);
        p->set_pcb_version("B");
    }
    CAnswerForUpgradeProcess process;
    process.add_upgrade_targets()->set_cur_progress(50);
    return {
        {"SetPrcName", 0x020100, EMode::Sync, 500, [](CPelorinOP& op, const GUID& id) { return op.SetPrcName(id, "Hall A"); },
         Msg<CPrcName>("name: 'Hall A'")},
        {"SetPrcNetwork", 0x020200, EMode::Sync, 5000,
         [](CPelorinOP& op, const GUID& id) { return op.SetPrcNetwork(id, {true, 0x0A000001, -256, 0x0A0000FE}); },
         Msg<CPrcNetwork>("is_from_dhcp: true static_ip: 0x0A000001 subnet_mask: -256 defalut_gateway: 0x0A0000FE")},
        {"SetPrcRcvsRearLedlight", 0x020300, EMode::Sync, 500,
         [](CPelorinOP& op, const GUID& id) { return op.SetPrcRcvsRearLedlight(id, true, 3); },
         Msg<CPrcRcvsRearLedlight>("is_turn_on: true identify_type: 3")},
        {"PrcRestoreFactory", 0x020400, EMode::Sync, 5000,
         [](CPelorinOP& op, const GUID& id) { return op.PrcRestoreFactory(id, true, false, true); },
         Msg<CPrcRestoreFactory>("save_ip: true save_layout: true")},
        {"SetPrcTestpattern", 0x020500, EMode::Async, 0,
         [](CPelorinOP& op, const GUID& id) { return op.SetPrcTestpattern(id, true, 7); },
         Msg<CPrcTestpattern>("is_enable: true select_item: 7")},
        {"SetPrcFreezeout", 0x020600, EMode::Async, 0, [](CPelorinOP& op, const GUID& id) { return op.SetPrcFreezeout(id, true); },
         Msg<CPrcFreezeout>("is_turn_on: true")},
        {"SetPrcBlackout", 0x020700, EMode::Async, 0, [](CPelorinOP& op, const GUID& id) { return op.SetPrcBlackout(id, false); },
         {0}},
        {"SetPrcTimeInfo", 0x020800, EMode::Sync, 500,
         [](CPelorinOP& op, const GUID& id) { return op.SetPrcTimeInfo(id, 2026, 12, 17, 9, 30, 59); },
         Msg<CPrcTimeInfo>("year: 2026 month: 12 day: 17 hour: 9 minute: 30 second: 59")},
        {"ImportPrcUpgradeFile (one message)", 0x020900, EMode::Upload, 48000,
         [](CPelorinOP& op, const GUID& id) {
             SPrcUpgradeFile f;
             f.fileType = 1;
             f.length = 5;
             f.data = smallFile;
             return op.ImportPrcUpgradeFile(id, f);
         },
         Msg<CImportPrcUpgradeFile>("file_type: 1 file_datas: '\\001\\002\\003\\004\\005'")},
        {"AskForUpgradePack", 0x020901, EMode::Query, 5000,
         [](CPelorinOP& op, const GUID& id) {
             std::vector<SPrcUpgradeProgram> programs;
             const int32_t r = op.AskForUpgradePack(id, programs);
             return r != 0 ? r : ((programs.size() == 1 && programs[0].pcbVersion == "B") ? 0 : -1);
         },
         Msg<CAskForUpgradePack>("reserve: 0"), Raw(pack)},
        {"SetPrcUpgradeSelect", 0x020902, EMode::Sync, 500,
         [](CPelorinOP& op, const GUID& id) { return op.SetPrcUpgradeSelect(id, {{1, 2, 3, 4, 5}}); },
         Msg<CPrcUpgradeSelect>(
             "select_items { slot_number: 1 board_type: 2 board_index: 3 program_type: 4 program_index: 5 }")},
        {"CancelPrcUpgradeFileImport", 0x020903, EMode::Async, 0,
         [](CPelorinOP& op, const GUID& id) { return op.CancelPrcUpgradeFileImport(id); },
         Msg<CPrcUpgradeFileImportCancel>("reserve: 1")},
        {"AskForUpgradeProcess", 0x020904, EMode::Query, 5000,
         [](CPelorinOP& op, const GUID& id) {
             std::vector<SPrcUpgradeTarget> targets;
             const int32_t r = op.AskForUpgradeProcess(id, targets);
             return r != 0 ? r : ((targets.size() == 1 && targets[0].curProgress == 50) ? 0 : -1);
         },
         Msg<CAskForUpgradeProcess>("reserve: 0"), Raw(process)},
        {"SetPrcPushrule", 0x020A00, EMode::Sync, 500,
         [](CPelorinOP& op, const GUID& id) { return op.SetPrcPushrule(id, {true, false, true, false, true, false, true}); },
         Msg<CPrcPushrule>("is_prc_temperature: true is_blackout: true is_signal_picture: true is_vector_diagram: true")},
        {"PrcResetTranscInfo", 0x020B00, EMode::Sync, 10000,
         [](CPelorinOP& op, const GUID& id) { return op.PrcResetTranscInfo(id, true, {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}}); },
         Msg<CPrcResetTranscInfo>("is_reset_all: true "
                                  "select_board { slot_number: 1 board_type: 2 same_board_index: 3 chip_index: 4 chip_type: 5 } "
                                  "select_board { slot_number: 6 board_type: 7 same_board_index: 8 chip_index: 9 chip_type: 10 }")},
    };
}

std::vector<uint8_t> Pattern(size_t n)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = uint8_t(i * 7 + i / 251);
    return v;
}

std::vector<int64_t> Values(const std::vector<tqtest::SHostEvent>& events)
{
    std::vector<int64_t> v;
    for (const auto& e : events)
        v.push_back(e.values.at(0));
    return v;
}

constexpr size_t kPart = 8388608;

} // namespace

// Every setting and upgrade operation: id, mode, time-out and exact request, and E_FAIL for an unknown processor.
TEST(PelorinSettingsCommands, TableOnScriptedPath)
{
    RunOnScriptedPath(SettingsCases());
}

// The same table against the fake processor over TCP.
TEST(PelorinSettingsCommands, TableOnFakeProcessor)
{
    RunOnFakeProcessor(SettingsCases());
}

// No two operations share a command id, and every id carries the full request header.
TEST(PelorinCommandTable, IdsAreUniqueAndInRange)
{
    size_t n = 0;
    const SPelorinCommandRow* const* rows = pelorin::AllCommandRows(n);
    std::set<uint32_t> ids;
    for (size_t i = 0; i < n; ++i) {
        EXPECT_TRUE(ids.insert(rows[i]->id).second) << rows[i]->name;
        EXPECT_TRUE(pelorin::HasCommandHeader(rows[i]->id)) << rows[i]->name;
        EXPECT_EQ(rows[i]->timeoutMs == 0, rows[i]->variant == EPelorinVariant::Async) << rows[i]->name;
    }
}

// A file of 8 MiB + 1 bytes goes in two parts, each piece acknowledged;
// progress 0, 50, 100; status 4 ("done") and the file's CRC-32 go back to the caller.
TEST(PelorinUpgradeImport, LargeFileInParts)
{
    ScriptedBench b;
    const std::vector<uint8_t> file = Pattern(kPart + 1);
    SPrcUpgradeFile f;
    f.fileType = 3;
    f.length = int32_t(file.size());
    f.data = file.data();
    EXPECT_EQ(b.op.ImportPrcUpgradeFile(ProcessorId(), f), 0);
    EXPECT_EQ(f.status, 4);
    EXPECT_EQ(f.checksum, Crc32(file.data(), file.size()));

    // Join the pieces of each part back into its message.
    std::vector<std::vector<uint8_t>> parts;
    for (const auto& c : b.path.Commands()) {
        EXPECT_EQ(c.op, "QueryCmdToChain");
        EXPECT_EQ(c.cmd, 0x020905u);
        EXPECT_EQ(c.timeoutMs, 500);
        if (c.param2 == 0)
            parts.emplace_back();
        parts.back().insert(parts.back().end(), c.data.begin(), c.data.end());
    }
    ASSERT_EQ(parts.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        CPartImportUpgradeFile part;
        ASSERT_TRUE(part.ParseFromArray(parts[i].data(), int(parts[i].size())));
        EXPECT_EQ(part.pack_sum(), 2);
        EXPECT_EQ(part.pack_index(), int32_t(i));
        EXPECT_EQ(part.file_type(), 3);
        ASSERT_EQ(part.file_datas_size(), 1);
        const size_t expected = i == 0 ? kPart : 1;
        ASSERT_EQ(part.file_datas(0).size(), expected);
        EXPECT_EQ(0, std::memcmp(part.file_datas(0).data(), file.data() + i * kPart, expected));
    }
    EXPECT_EQ(Values(b.host.EventsNamed("OnPrcTransferProgress")), (std::vector<int64_t>{0, 50, 100}));
    EXPECT_EQ(Values(b.host.EventsNamed("OnPrcTransferState")), (std::vector<int64_t>{1}));
    const auto status = b.host.EventsNamed("OnTaskStatus");
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].id, kIdText);
    EXPECT_EQ(status[0].values, (std::vector<int64_t>{4, 0, 0, 0, 0}));
}

// The import in parts over TCP to the fake processor: the part arrives whole and is acknowledged.
TEST(PelorinUpgradeImport, InPartsOverTcp)
{
    FakeBench b;
    const std::vector<uint8_t> file = Pattern(40000);
    SPrcUpgradeFile f;
    f.fileType = 3;
    f.length = int32_t(file.size());
    f.data = file.data();
    EXPECT_EQ(b.op->ImportPrcUpgradeFile(ProcessorId(), f), 0);
    EXPECT_EQ(f.status, 4);
    const auto requests = b.fake.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].commandId, 0x020905u);
    EXPECT_EQ(requests[0].mode, pelorin::kModeAwaitAnswer);
    CPartImportUpgradeFile part;
    ASSERT_TRUE(part.ParseFromArray(requests[0].message.data(), int(requests[0].message.size())));
    EXPECT_EQ(part.pack_sum(), 1);
    EXPECT_EQ(part.file_datas(0), std::string(file.begin(), file.end()));
    EXPECT_EQ(b.host.EventsNamed("OnTaskStatus").at(0).values.at(0), 4);
}

// A cancel while the first of three parts is in flight stops the import after
// that part; it is reported as failed (6), never as done (4), and the result says cancelled.
TEST(PelorinUpgradeImport, CancelStopsAfterThePartInFlight)
{
    ScriptedBench b;
    bool cancelled = false;
    b.path.SetResponder([&](const tqtest::SPathCommand& c) {
        // The user cancels while the last piece of the first part waits for its answer.
        if (c.cmd == 0x020905 && !cancelled && c.param2 + 1 == c.param1) {
            cancelled = true;
            EXPECT_EQ(b.op.CancelPrcUpgradeFileImport(ProcessorId()), 0);
        }
        return tqtest::SPathAnswer{0, FakePelorinProcessor::SyncAnswer(c.cmd)};
    });
    const std::vector<uint8_t> file(2 * kPart + 10, 0x33);
    SPrcUpgradeFile f;
    f.fileType = 3;
    f.length = int32_t(file.size());
    f.data = file.data();
    EXPECT_EQ(b.op.ImportPrcUpgradeFile(ProcessorId(), f), hvn::E_CANCELLED);
    EXPECT_EQ(f.status, 6);
    int cancels = 0;
    for (const auto& c : b.path.Commands()) {
        if (c.cmd == 0x020903)
            ++cancels;
        else
            EXPECT_EQ(c.cmd, 0x020905u);
    }
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(b.path.Commands().size(), kPart / 16000 + 1 + 1);  // the first part only, then the cancel
    const auto status = b.host.EventsNamed("OnTaskStatus");
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].values.at(0), 6);
    EXPECT_EQ(Values(b.host.EventsNamed("OnPrcTransferProgress")), (std::vector<int64_t>{0, 100}));
}

// A part the processor refuses ends the import as failed with the refusal's result.
TEST(PelorinUpgradeImport, RefusedPartFails)
{
    FakeBench b;
    FakePelorinProcessor::Failures refuse;
    refuse.opResult = 3;
    b.fake.SetFailures(refuse);
    const std::vector<uint8_t> file(1000, 1);
    SPrcUpgradeFile f;
    f.fileType = 3;
    f.length = int32_t(file.size());
    f.data = file.data();
    EXPECT_EQ(b.op->ImportPrcUpgradeFile(ProcessorId(), f), hvn::E_REPLY_REJECTED);
    EXPECT_EQ(f.status, 6);
    const auto status = b.host.EventsNamed("OnTaskStatus");
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].values.at(0), 6);
}

// An empty type-3 file reports done and progress 100 without sending anything.
TEST(PelorinUpgradeImport, EmptyFileInParts)
{
    ScriptedBench b;
    SPrcUpgradeFile f;
    f.fileType = 3;
    EXPECT_EQ(b.op.ImportPrcUpgradeFile(ProcessorId(), f), 0);
    EXPECT_TRUE(b.path.Commands().empty());
    EXPECT_EQ(f.status, 4);
    EXPECT_EQ(f.checksum, 0u);  // CRC-32 of nothing
    EXPECT_EQ(Values(b.host.EventsNamed("OnPrcTransferProgress")), (std::vector<int64_t>{100}));
    EXPECT_EQ(b.host.EventsNamed("OnTaskStatus").at(0).values.at(0), 4);
}

// A one-message import of 40000 bytes: upload progress below 80, then the
// processor's answer fills the record; 100 percent only for result 0 or -2.
TEST(PelorinUpgradeImport, OneMessageAnswerAndProgress)
{
    struct Case {
        int32_t opResult;
        bool full;
    };
    for (const Case c : {Case{0, true}, Case{-2, true}, Case{1, false}}) {
        SCOPED_TRACE(c.opResult);
        FakeBench b;
        b.fake.SetHandler(0x020900, [c](const FakePelorinProcessor::Request& r) {
            ResponseFrame::CSyncResponse ack;
            ack.set_original_op_mainframe(2);
            ack.set_original_op_subframe(9);
            ack.set_op_result(c.opResult);
            ack.set_res_addtion_1(11);
            ack.set_res_addtion_5(55);
            FakePelorinProcessor::Reply reply;
            reply.payload = Raw(ack);
            EXPECT_GT(r.message.size(), 40000u);
            return reply;
        });
        const std::vector<uint8_t> file = Pattern(40000);
        SPrcUpgradeFile f;
        f.fileType = 0;
        f.length = int32_t(file.size());
        f.data = file.data();
        EXPECT_EQ(b.op->ImportPrcUpgradeFile(ProcessorId(), f), 0);
        EXPECT_EQ(f.status, c.opResult);
        EXPECT_EQ(f.extra[0], 11);
        EXPECT_EQ(f.extra[4], 55);
        EXPECT_EQ(f.checksum, Crc32(file.data(), file.size()));
        const auto progress = Values(b.host.EventsNamed("OnPrcTransferProgress"));
        ASSERT_GE(progress.size(), 2u);
        for (size_t i = 0; i + 1 < progress.size(); ++i)
            EXPECT_LT(progress[i], 80);
        EXPECT_EQ(progress.back() == 100, c.full);
        EXPECT_EQ(Values(b.host.EventsNamed("OnPrcTransferState")), (std::vector<int64_t>{1, 0}));
        CImportPrcUpgradeFile sent;
        const auto requests = b.fake.Requests();
        ASSERT_EQ(requests.size(), 1u);
        ASSERT_TRUE(sent.ParseFromArray(requests[0].message.data(), int(requests[0].message.size())));
        EXPECT_EQ(sent.file_datas(0).size(), 40000u);
    }
}

// A one-message import whose answer is not this command's acknowledgement
// leaves the record's results untouched.
TEST(PelorinUpgradeImport, OneMessageAnswerIsChecked)
{
    const uint8_t data[] = {9};
    struct Case {
        std::vector<uint8_t> answer;
        int32_t expected;
    };
    const Case cases[] = {
        {FakePelorinProcessor::SyncAnswer(0x020901, 7), E_FAIL},
        {{0x08, 0x02, 0x20, 0xFF, 0xFF}, hvn::E_MALFORMED},
        {{}, E_FAIL},
    };
    for (const Case& c : cases) {
        ScriptedBench b;
        b.op.Links().SetTransferAllowed(b.key, true);
        b.path.Script({0, c.answer});
        SPrcUpgradeFile f;
        f.fileType = 1;
        f.length = 1;
        f.data = data;
        f.status = 123;
        EXPECT_EQ(b.op.ImportPrcUpgradeFile(ProcessorId(), f), c.expected);
        EXPECT_EQ(f.status, 123);
        EXPECT_TRUE(b.host.EventsNamed("OnPrcTransferProgress").empty());
    }
}

// Files that fail their checks are refused before anything is sent or reported.
TEST(PelorinUpgradeImport, BadFileRefusedBeforeSending)
{
    const uint8_t one[] = {1};
    struct Case {
        int32_t type;
        int32_t length;
        const uint8_t* data;
        const char* what;
    };
    const Case cases[] = {
        {1, -1, one, "negative length"},
        {3, -5, one, "negative length, in parts"},
        {1, 10, nullptr, "no data"},
        {3, 10, nullptr, "no data, in parts"},
        {1, INT32_MAX, one, "longer than one message can carry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedBench b;
        SPrcUpgradeFile f;
        f.fileType = c.type;
        f.length = c.length;
        f.data = c.data;
        f.checksum = 77;
        EXPECT_EQ(b.op.ImportPrcUpgradeFile(ProcessorId(), f), hvn::E_BAD_ARG);
        EXPECT_TRUE(b.path.Commands().empty());
        EXPECT_TRUE(b.host.Events().empty());
        EXPECT_FALSE(b.op.Links().IsTransferAllowed(b.key));
        EXPECT_EQ(f.checksum, 77u);
    }
}

// The upgrade queries: targets keep status before progress; a failed or
// undecodable answer leaves the lists as they were.
TEST(PelorinUpgradeQueries, AnswersAreCheckedBeforeUse)
{
    ScriptedBench b;
    CAnswerForUpgradeProcess process;
    CPrcUpgradeTarget* t = process.add_upgrade_targets();
    t->set_slot_number(1);
    t->set_board_type(2);
    t->set_board_index(3);
    t->set_program_type(4);
    t->set_program_index(5);
    t->set_cur_progress(6);
    t->set_cur_status(7);
    b.path.Script({0, Raw(process)});
    std::vector<SPrcUpgradeTarget> targets;
    EXPECT_EQ(b.op.AskForUpgradeProcess(ProcessorId(), targets), 0);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].slotNumber, 1);
    EXPECT_EQ(targets[0].programIndex, 5);
    EXPECT_EQ(targets[0].curStatus, 7);
    EXPECT_EQ(targets[0].curProgress, 6);

    b.path.Script({hvn::E_REPLY_TIMEOUT, {}});
    EXPECT_EQ(b.op.AskForUpgradeProcess(ProcessorId(), targets), E_FAIL);
    b.path.Script({0, {0x0A, 0x30, 0x01}});  // a length beyond the bytes
    EXPECT_EQ(b.op.AskForUpgradeProcess(ProcessorId(), targets), E_FAIL);
    EXPECT_EQ(targets.size(), 1u);

    std::vector<SPrcUpgradeProgram> programs;
    b.path.Script({0, {0x0A, 0x30, 0x01}});
    EXPECT_EQ(b.op.AskForUpgradePack(ProcessorId(), programs), hvn::E_MALFORMED);
    b.path.Script({hvn::E_REPLY_TIMEOUT, {}});
    EXPECT_EQ(b.op.AskForUpgradePack(ProcessorId(), programs), hvn::E_REPLY_TIMEOUT);
    b.path.Script({0, {}});
    EXPECT_EQ(b.op.AskForUpgradePack(ProcessorId(), programs), 0);
    EXPECT_TRUE(programs.empty());
}

// The upgrade selection tells the host about every chip (progress 0,
// status 2) before it sends the selection 100 ms later; without a host
// nothing is sent.
TEST(PelorinUpgradeQueries, SelectionTellsTheHostFirst)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    ScriptedBench b;
    EXPECT_EQ(b.op.SetPrcUpgradeSelect(ProcessorId(), {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}}), 0);
    const auto events = b.host.EventsNamed("OnPrcUpgradeAsyncReq");
    ASSERT_EQ(events.size(), 2u);
    for (const auto& e : events) {
        EXPECT_EQ(e.id, kIdText);
        EXPECT_EQ(e.values, (std::vector<int64_t>{0, 2}));
    }
    EXPECT_EQ(clock.TotalSleptUs(), 100000);
    ASSERT_EQ(b.path.Commands().size(), 1u);

    // An empty selection: no host call, the empty message after the pause.
    b.host.Clear();
    b.path.ClearCommands();
    EXPECT_EQ(b.op.SetPrcUpgradeSelect(ProcessorId(), {}), 0);
    EXPECT_TRUE(b.host.Events().empty());
    EXPECT_EQ(b.path.Commands().at(0).data, (std::vector<uint8_t>{0}));
    EXPECT_EQ(clock.TotalSleptUs(), 200000);

    b.path.ClearCommands();
    b.hostGuard.Set(nullptr);
    EXPECT_EQ(b.op.SetPrcUpgradeSelect(ProcessorId(), {{1, 2, 3, 4, 5}}), E_FAIL);
    EXPECT_TRUE(b.path.Commands().empty());
}

// A cancel for an unknown processor changes no flag and sends nothing.
TEST(PelorinUpgradeQueries, CancelForUnknownProcessor)
{
    ScriptedBench b;
    b.op.Links().SetTransferAllowed(b.key, true);
    EXPECT_EQ(b.op.CancelPrcUpgradeFileImport(UnknownId()), E_FAIL);
    EXPECT_TRUE(b.op.Links().IsTransferAllowed(b.key));
    EXPECT_EQ(b.op.CancelPrcUpgradeFileImport(ProcessorId()), 0);
    EXPECT_FALSE(b.op.Links().IsTransferAllowed(b.key));
}

// Transfer files are read whole with their CRC-32; missing, non-regular and
// oversized files are refused without touching the output.
TEST(PelorinTransferFile, SizeAndReadabilityChecked)
{
    tqtest::TempDir home;
    const std::string dir = home.Path();
    const std::string good = dir + "/fw.bin";
    const std::vector<uint8_t> content = Pattern(70000);
    {
        std::ofstream out(good, std::ios::binary);
        out.write(reinterpret_cast<const char*>(content.data()), std::streamsize(content.size()));
    }
    std::vector<uint8_t> bytes;
    uint32_t crc = 0;
    EXPECT_EQ(ReadPelorinTransferFile(good, bytes, crc), 0);
    EXPECT_EQ(bytes, content);
    EXPECT_EQ(crc, Crc32(content.data(), content.size()));

    const std::string big = dir + "/huge.bin";
    {
        FILE* f = std::fopen(big.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(::ftruncate(::fileno(f), kPelorinMaxTransferFileBytes + 1), 0);  // sparse: nothing is written
        std::fclose(f);
    }
    std::vector<uint8_t> untouched = {1, 2};
    uint32_t crc2 = 5;
    EXPECT_EQ(ReadPelorinTransferFile(big, untouched, crc2), hvn::E_BAD_ARG);
    EXPECT_EQ(ReadPelorinTransferFile(dir + "/missing.bin", untouched, crc2), hvn::E_FILE_CANNOT_OPEN);
    EXPECT_EQ(ReadPelorinTransferFile(dir, untouched, crc2), hvn::E_FILE_CANNOT_OPEN);
    EXPECT_EQ(untouched, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(crc2, 5u);
}
