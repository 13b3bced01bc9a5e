// Projects and cabinet parameter packs: every operation's command id, mode,
// time-out and request; imports in pieces; exports returning the processor's
// bytes unparsed; the checks on the files handed over.
#include "CommandBench.h"

#include "pelorin/proto/CabinetParamManage.pb.h"
#include "pelorin/proto/ProjectManage.pb.h"
#include "tqcommon/Crc32.h"
#include "tqcommon/ResultCodes.h"

using namespace pctest;
using namespace ProjectManage;
using namespace CabinetParamManage;

namespace {

const uint8_t kFile[] = {0xDE, 0xAD, 0xBE, 0xEF};

std::vector<SCommandCase> ProjectCases()
{
    return {
        {"OpenProject", 0x030100, EMode::Sync, 10000, [](CPelorinOP& op, const GUID& id) { return op.OpenProject(id, "P-1"); },
         Msg<COpenProject>("project_id: 'P-1'")},
        {"CloseCurProject", 0x030200, EMode::Sync, 10000, [](CPelorinOP& op, const GUID& id) { return op.CloseCurProject(id); },
         Msg<CCloseCurProject>("reserve: 0")},
        {"AddNewProject", 0x030300, EMode::Sync, 500,
         [](CPelorinOP& op, const GUID& id) {
             SPrcNewProject p;
             p.projectName = "Show";
             p.projectId = "P-2";
             p.layerId = "L-1";
             p.layerName = "Base";
             p.resolutionIndex = 3;
             p.canvasWidth = 3840;
             p.canvasHeight = 2160;
             p.hdrOn = true;
             p.portBackups = {{1, true, 0}, {2, false, 5}};
             p.failoverRole = 1;
             p.failoverBehavior = 2;
             p.fiberBackup = true;
             p.fiberBackups = {{4, true, 3}};
             return op.AddNewProject(id, p);
         },
         Msg<CAddNewProject>("project_name: 'Show' project_id: 'P-2' layer_id: 'L-1' resolution_index: 3 "
                             "canvas_width: 3840 canvas_height: 2160 is_hdr_turn_on: true "
                             "ports_backup { global_port_index: 1 is_backup: true } "
                             "ports_backup { global_port_index: 2 primary_port_index: 5 } "
                             "failover_role: 1 failover_behavior: 2 layer_name: 'Base' is_fiber_backup: true "
                             "fibers_backup { global_fiber_index: 4 is_backup: true primary_fiber_index: 3 }")},
        {"DeleteProject", 0x030400, EMode::Sync, 500, [](CPelorinOP& op, const GUID& id) { return op.DeleteProject(id, "P-3"); },
         Msg<CDeleteProject>("project_id: 'P-3'")},
        {"ImportProject", 0x030500, EMode::Sync, 15000,
         [](CPelorinOP& op, const GUID& id) { return op.ImportProject(id, {"show.prj", "P-4", 4, kFile}); },
         Msg<CImportProject>("file_name: 'show.prj' project_id: 'P-4' file_datas: '\\xDE\\xAD\\xBE\\xEF'")},
        {"ExportProject", 0x030600, EMode::Query, 10000,
         [](CPelorinOP& op, const GUID& id) {
             SPrcExport out;
             out.id = "P-5";
             const int32_t r = op.ExportProject(id, out);
             return r != 0 ? r : (out.data == std::vector<uint8_t>{0x0A, 0x01, 0x7F} ? 0 : -1);
         },
         Msg<CExportProject>("project_id: 'P-5'"), {0x0A, 0x01, 0x7F}},
        {"RenameProject", 0x030700, EMode::Sync, 500,
         [](CPelorinOP& op, const GUID& id) { return op.RenameProject(id, "P-6", "Renamed"); },
         Msg<CRenameProject>("project_id: 'P-6' project_name: 'Renamed'")},
        {"SaveCurProject", 0x030800, EMode::Sync, 5000, [](CPelorinOP& op, const GUID& id) { return op.SaveCurProject(id); },
         Msg<CSaveCurProject>("reserve: 0")},
        {"SaveAsCurProject", 0x030900, EMode::Sync, 500,
         [](CPelorinOP& op, const GUID& id) { return op.SaveAsCurProject(id, "copy.prj", "P-7"); },
         Msg<CSaveAsCurProject>("file_name: 'copy.prj' new_project_id: 'P-7'")},
        {"ImportCanvasLayout", 0x030A00, EMode::Async, 0,
         [](CPelorinOP& op, const GUID& id) { return op.ImportCanvasLayout(id, {4, kFile}); },
         Msg<CImportCanvasLayout>("file_datas: '\\xDE\\xAD\\xBE\\xEF'")},
        {"ImportCabinetParamPack", 0x040100, EMode::Async, 0,
         [](CPelorinOP& op, const GUID& id) {
             SPrcParamPack pack;
             pack.packageId = "K-1";
             pack.length = 4;
             pack.data = kFile;
             const int32_t r = op.ImportCabinetParamPack(id, pack);
             return r != 0 ? r : (pack.checksum == Crc32(kFile, 4) ? 0 : -1);
         },
         Msg<CImportCabinetParamPack>("package_id: 'K-1' file_datas: '\\xDE\\xAD\\xBE\\xEF'")},
        {"ExportCabinetParamPack", 0x040200, EMode::Query, 5000,
         [](CPelorinOP& op, const GUID& id) {
             SPrcExport out;
             out.id = "K-2";
             const int32_t r = op.ExportCabinetParamPack(id, out);
             return r != 0 ? r : (out.data == std::vector<uint8_t>{1, 2, 3} ? 0 : -1);
         },
         Msg<CExportCabinetParamPack>("package_id: 'K-2'"), {1, 2, 3}},
        {"DeleteCabinetParamPack", 0x040300, EMode::Sync, 500,
         [](CPelorinOP& op, const GUID& id) { return op.DeleteCabinetParamPack(id, "K-3"); },
         Msg<CDeleteCabinetParamPack>("package_id: 'K-3'")},
        {"SetCabinetParamPackZOrder", 0x040400, EMode::Sync, 500,
         [](CPelorinOP& op, const GUID& id) { return op.SetCabinetParamPackZOrder(id, "K-4", 9); },
         Msg<CSetCabinetParamPackZOrder>("package_id: 'K-4' zorder: 9")},
        {"SetCabinetParamFirstPack", 0x040401, EMode::Sync, 500,
         [](CPelorinOP& op, const GUID& id) { return op.SetCabinetParamFirstPack(id, 17, "K-5"); },
         Msg<CSetCabinetParamFirstPack>("type_id: 17 package_id: 'K-5'")},
        {"RestoreDefaultParamPack", 0x040500, EMode::Async, 0,
         [](CPelorinOP& op, const GUID& id) { return op.RestoreDefaultParamPack(id); },
         Msg<CRestoreDefaultParamPack>("reserve: 0")},
    };
}

} // namespace

// Every project and parameter-pack operation: id, mode, time-out and exact request; E_FAIL for an unknown processor.
TEST(PelorinProjectCommands, TableOnScriptedPath)
{
    RunOnScriptedPath(ProjectCases());
}

// The same table against the fake processor over TCP.
TEST(PelorinProjectCommands, TableOnFakeProcessor)
{
    RunOnFakeProcessor(ProjectCases());
}

// A project whose message is exactly 32000 bytes goes in three synchronous
// pieces, the last empty, each answered before the next.
TEST(PelorinProjectCommands, ImportInAnsweredPieces)
{
    ScriptedBench b;
    // file_datas tag and a three-byte length: 4 bytes around the file.
    const std::vector<uint8_t> file(32000 - 4, 0x11);
    EXPECT_EQ(b.op.ImportProject(ProcessorId(), {"", "", int32_t(file.size()), file.data()}), 0);
    const auto cmds = b.path.Commands();
    ASSERT_EQ(cmds.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cmds[size_t(i)].op, "QueryCmdToChain");
        EXPECT_EQ(cmds[size_t(i)].param1, 3);
        EXPECT_EQ(cmds[size_t(i)].param2, i);
        EXPECT_EQ(cmds[size_t(i)].timeoutMs, 15000);
    }
    EXPECT_TRUE(cmds[2].data.empty());

    // A refused piece ends the import: nothing further goes out.
    b.path.ClearCommands();
    b.path.Script({0, tqtest::FakePelorinProcessor::SyncAnswer(0x030500)});
    b.path.Script({0, tqtest::FakePelorinProcessor::SyncAnswer(0x030500, 2)});
    EXPECT_EQ(b.op.ImportProject(ProcessorId(), {"", "", int32_t(file.size()), file.data()}), hvn::E_REPLY_REJECTED);
    EXPECT_EQ(b.path.Commands().size(), 2u);
}

// A project import of many pieces against the fake processor arrives whole.
TEST(PelorinProjectCommands, LargeImportEndToEnd)
{
    FakeBench b;
    std::vector<uint8_t> file(600000);
    for (size_t i = 0; i < file.size(); ++i)
        file[i] = uint8_t(i ^ (i >> 9));
    EXPECT_EQ(b.op->ImportProject(ProcessorId(), {"big.prj", "P-9", int32_t(file.size()), file.data()}), 0);
    const auto requests = b.fake.Requests();
    ASSERT_EQ(requests.size(), 1u);
    CImportProject got;
    ASSERT_TRUE(got.ParseFromArray(requests[0].message.data(), int(requests[0].message.size())));
    ASSERT_EQ(got.file_datas_size(), 1);
    EXPECT_TRUE(got.file_datas(0) == std::string(file.begin(), file.end()));
    EXPECT_EQ(requests[0].pieceCount, requests[0].message.size() / 16000 + 1);
}

// Exports: a failed or empty answer leaves the record as it was.
TEST(PelorinProjectCommands, ExportLeavesRecordOnFailure)
{
    ScriptedBench b;
    SPrcExport out;
    out.id = "P-1";
    out.data = {9, 9};
    b.path.Script({0, {}});
    EXPECT_EQ(b.op.ExportProject(ProcessorId(), out), 0);
    EXPECT_EQ(out.data, (std::vector<uint8_t>{9, 9}));
    b.path.Script({hvn::E_REPLY_TIMEOUT, {1}});
    EXPECT_EQ(b.op.ExportCabinetParamPack(ProcessorId(), out), hvn::E_REPLY_TIMEOUT);
    EXPECT_EQ(out.data, (std::vector<uint8_t>{9, 9}));
}

// Exports the processor refuses (an id it does not hold): its
// acknowledgement naming the command with a non-zero result is a failure,
// and the record stays as it was; an acknowledgement of another command, or
// one with result 0, is no refusal of this export and is handed over.
TEST(PelorinProjectCommands, RefusedExportLeavesRecord)
{
    struct Case {
        const char* what;
        bool project;
        std::vector<uint8_t> answer;  // mainframe (1), subframe (2), grandframe (3), result (4)
        int32_t result;
    };
    const Case cases[] = {
        {"project refused", true, {0x08, 0x03, 0x10, 0x06, 0x18, 0x00, 0x20, 0x02}, hvn::E_REPLY_REJECTED},
        {"project refused, negative result", true,
         {0x08, 0x03, 0x10, 0x06, 0x20, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01},
         hvn::E_REPLY_REJECTED},
        {"pack refused", false, {0x08, 0x04, 0x10, 0x02, 0x20, 0x01}, hvn::E_REPLY_REJECTED},
        {"another command's refusal", true, {0x08, 0x04, 0x10, 0x02, 0x20, 0x01}, 0},
        {"acknowledged", true, {0x08, 0x03, 0x10, 0x06, 0x20, 0x00}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedBench b;
        SPrcExport out;
        out.id = "X-1";
        out.data = {9, 9};
        b.path.Script({0, c.answer});
        const int32_t r =
            c.project ? b.op.ExportProject(ProcessorId(), out) : b.op.ExportCabinetParamPack(ProcessorId(), out);
        EXPECT_EQ(r, c.result);
        const std::vector<uint8_t> kept = {9, 9};
        EXPECT_EQ(out.data, c.result == 0 ? c.answer : kept);
    }
}

// Files handed over without their bytes, or with a negative length, are refused before anything is sent.
TEST(PelorinProjectCommands, BadFilesRefused)
{
    ScriptedBench b;
    EXPECT_EQ(b.op.ImportProject(ProcessorId(), {"a", "b", 5, nullptr}), hvn::E_BAD_ARG);
    EXPECT_EQ(b.op.ImportProject(ProcessorId(), {"a", "b", -1, kFile}), hvn::E_BAD_ARG);
    EXPECT_EQ(b.op.ImportCanvasLayout(ProcessorId(), {3, nullptr}), hvn::E_BAD_ARG);
    SPrcParamPack pack;
    pack.length = 2;
    pack.checksum = 4;
    EXPECT_EQ(b.op.ImportCabinetParamPack(ProcessorId(), pack), hvn::E_BAD_ARG);
    EXPECT_EQ(pack.checksum, 4u);
    pack.length = INT32_MAX;
    pack.data = kFile;
    EXPECT_EQ(b.op.ImportCabinetParamPack(ProcessorId(), pack), hvn::E_BAD_ARG);
    EXPECT_TRUE(b.path.Commands().empty());
    // An empty file is a file: sent as one empty entry.
    EXPECT_EQ(b.op.ImportCanvasLayout(ProcessorId(), {0, nullptr}), 0);
    EXPECT_EQ(b.path.Commands().at(0).data, (std::vector<uint8_t>{0x0A, 0x00}));
}
