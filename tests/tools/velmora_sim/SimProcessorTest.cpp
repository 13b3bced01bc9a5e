/*
 * Drives a simulated processor by passing serialized protobuf messages to Handle under a 24-bit
 * command id, then decodes the returned payload and compares it with State() and the notifications
 * returned beside it. Tests that need no files start with OpenInMemory; the persistence tests use
 * Open on a temporary folder, destroy the processor and open a second one on the same folder and
 * port to see what was kept. Commands within a test build on each other's state, so their order
 * matters. The remaining tests check the checksum over file parts and the parsing of the port
 * argument and switches.
 */
#include "SimOptions.h"
#include "SimProcessor.h"
#include "SimTestSupport.h"
#include "SimWire.h"

#include "pelorin/proto/CabinetParamManage.pb.h"
#include "pelorin/proto/DetectAnswer.pb.h"
#include "pelorin/proto/PrcStatuSet.pb.h"
#include "pelorin/proto/ProjectOperate.GlobalColor.pb.h"
#include "pelorin/proto/ProjectManage.pb.h"
#include "pelorin/proto/ProjectOperate.InputSignal.pb.h"
#include "pelorin/proto/ProjectOperate.Network.pb.h"
#include "pelorin/proto/ProjectOperate.PresetsParam.pb.h"
#include "pelorin/proto/ResponseFrame.pb.h"
#include "support/TempHome.h"
#include "tqcommon/UserDirs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace velmorasim;
using simtest::FixedId;

namespace {

// Decodes the common command answer. It uses EXPECT because ASSERT needs a function that returns
// void; when parsing fails the test is marked failed but the caller still receives a message and
// goes on. Query answers have message types of their own and must not be passed through here,
// since protobuf bytes do not say which type they hold.
ResponseFrame::CSyncResponse Ack(const SHandled& h)
{
    ResponseFrame::CSyncResponse a;
    EXPECT_TRUE(a.ParseFromArray(h.payload.data(), int(h.payload.size())));
    return a;
}

} // namespace

// Every detection query is answered with its answer message, filled from the processor's own state.
TEST(SimProcessor, DetectionQueriesAnswerFromState)
{
    CSimProcessor p;
    p.OpenInMemory(9099, kModelTypeLarge, FixedId());
    // The first byte, 0x0A, is field 1 with wire type 2 (1 << 3 | 2), then comes the length 1 and
    // the single packed value 0. The same bytes serve all the queries of this test.
    const std::vector<uint8_t> req = {0x0A, 0x01, 0x00};  // reserve = [0]

    // The id packs three levels, one byte each: main 1, sub 1 and third level 0. The second
    // argument is the exchange mode; 1 asks for an answer and 2 posts the command without one.
    SHandled h = p.Handle(0x010100, 1, req.data(), req.size());
    ASSERT_TRUE(h.answer);
    DetectAnswer::AnswerDetectBasicInfo basic;
    ASSERT_TRUE(basic.ParseFromArray(h.payload.data(), int(h.payload.size())));
    // The identity text has three dashes, not the four of the usual GUID form: the last eight
    // bytes run together as 16 hex digits. Project ids in these tests have the same 8-4-4-16
    // shape.
    EXPECT_EQ(basic.processor_id(), "12345678-9ABC-DEF0-0102030405060708");
    // The large model reports itself as 22, the same number the --model switch takes in the
    // options test.
    EXPECT_EQ(basic.processor_type(), 22);
    EXPECT_TRUE(basic.is_simulator());
    EXPECT_EQ(basic.vsync_framerate(), 60000);

    h = p.Handle(0x010200, 1, req.data(), req.size());
    DetectAnswer::AnswerDetectStatusInfo status;
    ASSERT_TRUE(status.ParseFromArray(h.payload.data(), int(h.payload.size())));
    EXPECT_EQ(status.processor_name(), "Simulator 9099");
    // This has to be an ASSERT because the next line indexes element 0. A newly opened processor
    // already holds one project, and that project is the open one.
    ASSERT_EQ(status.project_infos_size(), 1);
    EXPECT_EQ(status.current_project_id(), status.project_infos(0).project_id());

    // Pairs a query id with the number of elements a new large-model processor must list in its
    // answer. The counts belong to the state OpenInMemory builds, so a change to that starting
    // state has to be matched here.
    struct Row {
        uint32_t id;
        int expectedElements;
    };
    for (const Row& row : {Row{0x010300, 2}, Row{0x010400, 4}, Row{0x010500, 4}, Row{0x010600, 1},
                           Row{0x010700, 1}, Row{0x010800, 1}, Row{0x010900, 1}}) {
        SCOPED_TRACE(row.id);
        h = p.Handle(row.id, 1, req.data(), req.size());
        ASSERT_TRUE(h.answer);
        // No row expects -1, so the comparison below cannot pass unless a branch has filled in a
        // real count.
        int n = -1;
        // The chain picks the message type by id, because parsing with the wrong type could
        // succeed and give a meaningless count. The closing else stands for 0x010900, so a new row
        // needs a branch of its own or it would be read as a transceiver answer.
        if (row.id == 0x010300) {
            DetectAnswer::AnswerDetectInputsignal a;
            ASSERT_TRUE(a.ParseFromArray(h.payload.data(), int(h.payload.size())));
            n = a.input_signals_size();
        } else if (row.id == 0x010400) {
            DetectAnswer::AnswerDetectOutputPort a;
            ASSERT_TRUE(a.ParseFromArray(h.payload.data(), int(h.payload.size())));
            n = a.port_infos_size();
        } else if (row.id == 0x010500) {
            DetectAnswer::AnswerDetectRcvInfo a;
            ASSERT_TRUE(a.ParseFromArray(h.payload.data(), int(h.payload.size())));
            n = a.receiver_infos_size();
        } else if (row.id == 0x010600) {
            DetectAnswer::AnswerDetectProject a;
            ASSERT_TRUE(a.ParseFromArray(h.payload.data(), int(h.payload.size())));
            n = a.project_file_info_size();
        } else if (row.id == 0x010700) {
            DetectAnswer::AnswerDetectCabinetPacks a;
            ASSERT_TRUE(a.ParseFromArray(h.payload.data(), int(h.payload.size())));
            n = a.package_infos_size();
            EXPECT_EQ(a.cabinet_first_pack_size(), 1);
        } else if (row.id == 0x010800) {
            DetectAnswer::AnswerDetectHistoryLog a;
            ASSERT_TRUE(a.ParseFromArray(h.payload.data(), int(h.payload.size())));
            n = a.history_log_infos_size();
        } else {
            DetectAnswer::AnswerDetectTranscInfo a;
            ASSERT_TRUE(a.ParseFromArray(h.payload.data(), int(h.payload.size())));
            n = a.transceiver_info_size();
        }
        EXPECT_EQ(n, row.expectedElements);
        // A query only reads state, so it must not raise a change notification.
        EXPECT_TRUE(h.notifications.empty());
    }
}

// Commands change the state and raise the notifications a processor sends; the answer names the command.
TEST(SimProcessor, CommandsChangeStateAndNotify)
{
    CSimProcessor p;
    p.OpenInMemory(9100, kModelTypeSmall, FixedId());

    PrcStatuSet::CPrcName name;
    name.set_name("Stage left");
    std::vector<uint8_t> m = MessageBytes(name);
    SHandled h = p.Handle(0x020100, 1, m.data(), m.size());
    ResponseFrame::CSyncResponse ack = Ack(h);
    // The answer echoes the command id split into its bytes: 0x020100 comes back as mainframe 2
    // and subframe 1.
    EXPECT_EQ(ack.original_op_mainframe(), 2);
    EXPECT_EQ(ack.original_op_subframe(), 1);
    EXPECT_EQ(ack.op_result(), kOpOk);
    EXPECT_EQ(p.State().name, "Stage left");
    // The order is fixed as well as the count: the name change comes first and the log notice
    // second. The size is asserted because both elements are indexed below.
    ASSERT_EQ(h.notifications.size(), 2u);
    EXPECT_EQ(h.notifications[0].commandId, 0x010201u);
    ResponseFrame::CPrcNameChange change;
    ASSERT_TRUE(change.ParseFromArray(h.notifications[0].payload.data(), int(h.notifications[0].payload.size())));
    EXPECT_EQ(change.processor_name(), "Stage left");
    EXPECT_EQ(h.notifications[1].commandId, 0x010601u);  // the run log grew

    // Blackout is posted (no answer awaited): state and notification, no answer.
    PrcStatuSet::CPrcBlackout black;
    black.set_is_turn_on(true);
    m = MessageBytes(black);
    h = p.Handle(0x020700, 2, m.data(), m.size());
    EXPECT_FALSE(h.answer);
    EXPECT_TRUE(p.State().blackout);
    // Exactly one notification: unlike the rename above, a blackout raises no run log notice.
    ASSERT_EQ(h.notifications.size(), 1u);
    EXPECT_EQ(h.notifications[0].commandId, 0x010204u);

    // Projects: add, rename, open, delete.
    ProjectManage::CAddNewProject add;
    // The id is chosen by the client and reused by the rename, open and delete below, so these
    // steps depend on this add having succeeded.
    add.set_project_id("AAAAAAAA-BBBB-CCCC-DDDDEEEEFFFF0000");
    add.set_project_name("Second");
    m = MessageBytes(add);
    h = p.Handle(0x030300, 1, m.data(), m.size());
    EXPECT_EQ(Ack(h).op_result(), kOpOk);
    ASSERT_EQ(h.notifications.size(), 1u);
    EXPECT_EQ(h.notifications[0].commandId, 0x010702u);
    ProjectManage::CRenameProject rename;
    rename.set_project_id(add.project_id());
    rename.set_project_name("Renamed");
    m = MessageBytes(rename);
    h = p.Handle(0x030700, 1, m.data(), m.size());
    EXPECT_EQ(Ack(h).op_result(), kOpOk);
    // A new project is appended, so it is the last element; the project the processor started with
    // stays in front of it.
    EXPECT_EQ(p.State().projects.back().name, "Renamed");
    ProjectManage::COpenProject open;
    open.set_project_id(add.project_id());
    m = MessageBytes(open);
    h = p.Handle(0x030100, 1, m.data(), m.size());
    EXPECT_EQ(p.State().currentProject, add.project_id());
    ASSERT_EQ(h.notifications.size(), 1u);
    EXPECT_EQ(h.notifications[0].commandId, 0x010704u);
    ProjectManage::CDeleteProject del;
    del.set_project_id(add.project_id());
    m = MessageBytes(del);
    h = p.Handle(0x030400, 1, m.data(), m.size());
    EXPECT_EQ(Ack(h).op_result(), kOpOk);
    // Deleting the open project leaves no project open. The processor does not fall back to the
    // one that remains in the list.
    EXPECT_TRUE(p.State().currentProject.empty());
    EXPECT_EQ(p.State().projects.size(), 1u);

    // The factory restore is answered at once and reported once done, later.
    PrcStatuSet::CPrcRestoreFactory factory;
    m = MessageBytes(factory);
    h = p.Handle(0x020400, 1, m.data(), m.size());
    EXPECT_EQ(Ack(h).op_result(), kOpOk);
    // Blackout was switched on earlier in this test and not switched off since, so this shows that
    // the restore itself cleared it.
    EXPECT_FALSE(p.State().blackout);
    ASSERT_EQ(h.notifications.size(), 2u);
    EXPECT_EQ(h.notifications[0].commandId, 0x010206u);
    // Both notifications carry their delay in delayMs, so a test can check the timing without
    // waiting for it.
    for (const SNotification& note : h.notifications)
        EXPECT_GE(note.delayMs, 300);
}

// Project operations keep their state and raise the current-project notifications: genlock, colour adjust, presets.
TEST(SimProcessor, ProjectOperations)
{
    CSimProcessor p;
    p.OpenInMemory(9102, kModelTypeSmall, FixedId());
    ProjectOperate::Network::CSetGenlockSource g;
    g.set_genlock_source(2);
    g.set_signal_index(1);
    g.set_internal_framerate(50000);
    std::vector<uint8_t> m = MessageBytes(g);
    SHandled h = p.Handle(0x050A03, 1, m.data(), m.size());
    EXPECT_EQ(Ack(h).op_result(), kOpOk);
    ASSERT_EQ(h.notifications.size(), 1u);
    EXPECT_EQ(h.notifications[0].commandId, 0x010804u);
    const std::vector<uint8_t> q = {0x0A, 0x01, 0x00};
    // Reads the genlock back through the status query and not through State(), which shows that
    // the command and the query work on the same stored values.
    h = p.Handle(0x010200, 1, q.data(), q.size());
    DetectAnswer::AnswerDetectStatusInfo status;
    ASSERT_TRUE(status.ParseFromArray(h.payload.data(), int(h.payload.size())));
    EXPECT_EQ(status.current_genock_source().genlock_source(), 2);
    EXPECT_EQ(status.current_genock_source().internal_framerate(), 50000);

    // The colour adjustment of the second input signal is kept for that input.
    ProjectOperate::InputSignal::CSetSignalColorAdjust c;
    // The slot, board type, signal type and index together name the input. The second input has
    // index 1, and its adjustment is stored under key 1 in signalColorAdjust.
    c.set_slot_number(1);
    c.set_board_type(3);
    c.set_signal_index(1);
    c.set_signal_type(2);
    c.set_contrast(70);
    m = MessageBytes(c);
    h = p.Handle(0x050105, 2, m.data(), m.size());
    EXPECT_FALSE(h.answer);
    ASSERT_EQ(h.notifications.size(), 1u);
    EXPECT_EQ(h.notifications[0].commandId, 0x010805u);
    // Asserted first because at() throws when the key is missing. In the stored values contrast is
    // element 1; hue is element 2, as the restart test further down relies on.
    ASSERT_EQ(p.State().signalColorAdjust.count(1), 1u);
    EXPECT_EQ(p.State().signalColorAdjust.at(1)[1], 70);
    // An input the processor does not have is refused and raises nothing.
    c.set_signal_index(7);
    // Only the index differs from the accepted request, so the refusal can come from nothing else.
    // Mode 1 is used this time because a posted command would give no answer to read the error
    // from.
    m = MessageBytes(c);
    h = p.Handle(0x050105, 1, m.data(), m.size());
    EXPECT_EQ(Ack(h).op_result(), kOpBadArgument);
    EXPECT_TRUE(h.notifications.empty());
    EXPECT_EQ(p.State().signalColorAdjust.size(), 1u);

    // Loading a preset that was never named is refused; a named one loads the current project's file.
    ProjectOperate::PresetsParam::CLoadPreset load;
    // Index 5 is within the range of the model, so the refusal below is due to the missing name
    // and not to the number. The serialized request stays in m and is sent again, unchanged, once
    // the preset has a name.
    load.set_preset_index(5);
    m = MessageBytes(load);
    EXPECT_EQ(Ack(p.Handle(0x051104, 1, m.data(), m.size())).op_result(), kOpBadArgument);
    ProjectOperate::PresetsParam::CSetPresetName name;
    name.set_preset_index(5);
    name.set_preset_name("Evening");
    std::vector<uint8_t> nm = MessageBytes(name);
    // The naming is posted and returns no result, so its success has to be read from the state on
    // the next line.
    p.Handle(0x051102, 2, nm.data(), nm.size());
    EXPECT_EQ(p.State().presets.at(5), "Evening");
    h = p.Handle(0x051104, 1, m.data(), m.size());
    EXPECT_EQ(Ack(h).op_result(), kOpOk);
    // Only the first notification is fixed here; loading a preset may raise further ones.
    ASSERT_GE(h.notifications.size(), 1u);
    EXPECT_EQ(h.notifications[0].commandId, 0x010801u);
    name.set_preset_index(32);  // beyond the 32 presets of the small model
    nm = MessageBytes(name);
    EXPECT_EQ(Ack(p.Handle(0x051102, 1, nm.data(), nm.size())).op_result(), kOpBadArgument);
}

// Bad input gets the error answer and changes nothing: unknown ids, undecodable bytes, bad arguments, refused commands.
TEST(SimProcessor, BadRequestsGetErrorAnswers)
{
    CSimProcessor p;
    p.OpenInMemory(9101, kModelTypeSmall, FixedId());
    // Puts the blackout command on the refuse list. The message sent for it later is well formed,
    // so its row gets kOpRefused because of this list and not because of its content.
    p.SetRefused({0x020700});
    // Field 1 claims two bytes, 0x20 and 0xFF, and the last 0xFF then starts a new tag whose
    // continuation bit is set with no byte after it. Read as packed numbers, field 1 already
    // breaks at its own 0xFF. The bytes therefore fail for both the query and the rename.
    const std::vector<uint8_t> never = {0x0A, 0x02, 0x20, 0xFF, 0xFF};  // a field that never ends
    PrcStatuSet::CPrcName empty;
    // Field 1 with length 0: the message decodes without trouble and carries an empty name, so it
    // must be answered with kOpBadArgument and not kOpUndecodable.
    const std::vector<uint8_t> emptyName = {0x0A, 0x00};
    PrcStatuSet::CPrcBlackout black;
    black.set_is_turn_on(true);
    const std::vector<uint8_t> blackout = MessageBytes(black);
    ProjectManage::COpenProject open;
    // The id is well-formed protobuf text but matches no project held, so the open ends as a bad
    // argument.
    open.set_project_id("../../etc");
    const std::vector<uint8_t> badOpen = MessageBytes(open);
    // One request with the result expected for it; the first member only labels the row in failure
    // output.
    struct Row {
        const char* what;
        uint32_t id;
        std::vector<uint8_t> message;
        int32_t result;
    } rows[] = {
        {"main id 0", 0x000100, {}, kOpUnknownCommand},
        {"main id 8", 0x080100, {}, kOpUnknownCommand},
        {"sub id beyond the settings table", 0x020C00, {}, kOpUnknownCommand},
        {"query that does not decode", 0x010100, never, kOpUndecodable},
        {"rename that does not decode", 0x020100, never, kOpUndecodable},
        {"empty name", 0x020100, emptyName, kOpBadArgument},
        {"refused blackout", 0x020700, blackout, kOpRefused},
        {"open of an unknown project", 0x030100, badOpen, kOpBadArgument},
    };
    // A copy, not a reference: it has to keep the old values while Handle works on the live state,
    // or the comparisons at the end would compare the state with itself.
    const SSimState before = p.State();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const SHandled h = p.Handle(r.id, 1, r.message.data(), r.message.size());
        ASSERT_TRUE(h.answer);
        const ResponseFrame::CSyncResponse a = Ack(h);
        EXPECT_EQ(a.op_result(), r.result);
        // Puts the echoed id together again from its three levels. For 0x020C00 they are 2, 12 and
        // 0, and 2 << 16 | 12 << 8 | 0 gives the id that was sent. An unknown command must be
        // echoed too, so the sender can match the error to its request.
        EXPECT_EQ(uint32_t(a.original_op_mainframe() << 16 | a.original_op_subframe() << 8 | a.original_op_grandframe()),
                  r.id);
        EXPECT_TRUE(h.notifications.empty());
    }
    EXPECT_EQ(p.State().name, before.name);
    EXPECT_FALSE(p.State().blackout);
    // Refused requests leave no line in the run log either.
    EXPECT_EQ(p.State().log.size(), before.log.size());
}

// A simulator restarted on the same port keeps its identity and its changed state; another port gets its own.
TEST(SimProcessor, IdentityKeptInDataFolder)
{
    tqtest::TempDir dir;
    // The trailing slash is needed because paths are built by plain concatenation, as in folder +
    // id + "/".
    const std::string folder = dir.Path() + "/";
    std::string id;
    {
        // The inner scope ends this processor before the next one opens the folder, which is what
        // makes it a restart.
        CSimProcessor p;
        ASSERT_TRUE(p.Open(folder, 9099, kModelTypeLarge));
        id = p.IdentityText();
        EXPECT_EQ(p.DataFolder(), folder + id + "/");
        PrcStatuSet::CPrcName name;
        name.set_name("Kept");
        const std::string m = name.SerializeAsString();
        p.Handle(0x020100, 1, reinterpret_cast<const uint8_t*>(m.data()), m.size());
    }
    CSimProcessor again;
    // Nothing but the folder and the port is handed over, so the stored identity has to be found
    // by its port. The small model is requested on purpose, to differ from the stored large one.
    ASSERT_TRUE(again.Open(folder, 9099, kModelTypeSmall));
    EXPECT_EQ(again.IdentityText(), id);
    EXPECT_EQ(again.State().name, "Kept");
    EXPECT_EQ(again.State().modelType, kModelTypeLarge);  // the stored model wins

    CSimProcessor other;
    ASSERT_TRUE(other.Open(folder, 9100, kModelTypeSmall));
    EXPECT_NE(other.IdentityText(), id);

    // A state file that does not parse is not taken: the port gets a fresh identity.
    std::ofstream(folder + id + "/state.json") << "{ not json";
    // The temporary stream was destroyed at the end of its statement, so the damaged text is
    // written and the file closed before this processor looks for its port.
    CSimProcessor fresh;
    ASSERT_TRUE(fresh.Open(folder, 9099, kModelTypeSmall));
    EXPECT_NE(fresh.IdentityText(), id);
}

// A state file that parses but holds values of the wrong type never stops the start: a damaged field
// takes its default and the rest is kept; an identity or port that cannot be read gives the port a
// fresh identity, and the damaged folder is left as it was.
TEST(SimProcessor, WrongTypesInTheStateFile)
{
    // Both outlive the block below: the folder they came from goes out of scope there, and each
    // row later rebuilds a folder from these two strings.
    std::string id, base;
    {
        // Declared before the processor, so it is destroyed after it and the folder object lasts
        // as long as the processor using it.
        tqtest::TempDir dir;
        CSimProcessor p;
        ASSERT_TRUE(p.Open(dir.Path() + "/", 9301, kModelTypeLarge));
        id = p.IdentityText();
        PrcStatuSet::CPrcName name;
        name.set_name("Kept");
        const std::vector<uint8_t> m = MessageBytes(name);
        ASSERT_EQ(Ack(p.Handle(0x020100, 1, m.data(), m.size())).op_result(), kOpOk);
        // The file is read while the processor is still open. It must already hold the new name,
        // so the state has been saved by the time Handle returns.
        std::ifstream in(p.DataFolder() + "state.json");
        base.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    Json::Value good;
    {
        Json::CharReaderBuilder b;
        std::string errors;
        std::istringstream in(base);
        ASSERT_TRUE(Json::parseFromStream(b, in, &good, &errors));
    }
    const Json::Value object(Json::objectValue), array(Json::arrayValue);
    // One wrong entry followed by a good one: the wrong entry is dropped by itself and "kept line"
    // becomes the only line of the loaded log.
    Json::Value badLog(Json::arrayValue);
    badLog.append(object);
    badLog.append("kept line");
    // Elements hold their own index, 0 to 6, except for text at index 2. That makes a shift
    // visible: after loading, element 6 must still be 6 while element 2 takes its default.
    Json::Value badGenlock(Json::arrayValue);
    for (int i = 0; i < 7; ++i)
        badGenlock.append(i == 2 ? Json::Value("x") : Json::Value(i));
    // Starts from the stored projects and damages only name and year. The id stays valid, so the
    // project itself must survive with those two fields at their defaults.
    Json::Value badProject = good["projects"];
    badProject[0]["name"] = array;
    badProject[0]["year"] = "soon";
    // The index is what a preset is stored under, so with text in its place there is nothing to
    // file the entry by and the whole preset is dropped.
    Json::Value badPreset(Json::arrayValue);
    badPreset.append(Json::Value(Json::objectValue));
    badPreset[0]["index"] = "first";
    badPreset[0]["name"] = object;
    Json::Value badPack = good["packs"];
    badPack[0]["id"] = object;
    // One damaged field of the state file. keepsIdentity is false for the fields Open needs to
    // recognise the folder, id and port; damage elsewhere must not cost the processor its
    // identity.
    struct Row {
        const char* key;
        Json::Value value;
        bool keepsIdentity;
    };
    // The port rows cover two kinds of damage: "9301" has the right digits but is text, and 1e300
    // is a number far outside the range of a port. Json::UInt64(1) << 40 is 1099511627776, too
    // large for a 32-bit field.
    const Row rows[] = {
        {"id", object, false},
        {"port", "9301", false},
        {"port", 1e300, false},
        {"name", object, true},
        {"modelType", array, true},
        {"dhcp", "yes", true},
        {"ip", array, true},
        {"testType", Json::Value(Json::UInt64(1) << 40), true},
        {"brightness", object, true},
        {"currentProject", object, true},
        {"firstPack", array, true},
        {"log", badLog, true},
        {"genlock", badGenlock, true},
        {"projects", badProject, true},
        {"presets", badPreset, true},
        {"packs", badPack, true},
        {"blackoutFadeMs", "slow", true},
        {"canvasLayoutBytes", Json::Value(Json::UInt64(-1)), true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        // Each row gets a folder of its own and a new copy of the good state, so damage from one
        // row cannot reach the next.
        tqtest::TempDir dir;
        const std::string folder = dir.Path() + "/";
        Json::Value state = good;
        state[r.key] = r.value;
        if (std::string(r.key) == "canvasLayoutBytes")
            state["canvasLayoutCrc"] = 7;
        // The exact text is kept because it is compared with the file after Open when the folder
        // must be left untouched.
        const std::string damaged = Json::writeString(Json::StreamWriterBuilder(), state);
        // The folder is named after the identity, as Open itself lays it out. It has to be made
        // first, since ofstream creates files but no directories.
        ASSERT_TRUE(tq::MakeDirectories(folder + id));
        std::ofstream(folder + id + "/state.json") << damaged;
        CSimProcessor p;
        // Asks for the small model although the file says large, so the check below can tell a
        // stored model from the requested one.
        ASSERT_TRUE(p.Open(folder, 9301, kModelTypeSmall));
        // With an unreadable id or port the processor starts under another identity, so the only
        // thing left to check is that the old file is still the same byte for byte. The state
        // checks further down would not hold for a new processor.
        if (!r.keepsIdentity) {
            EXPECT_NE(p.IdentityText(), id);
            std::ifstream in(folder + id + "/state.json");
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), damaged);
            continue;
        }
        EXPECT_EQ(p.IdentityText(), id);
        // A damaged name loads as empty text; it does not return to the port-based name a new
        // processor gets.
        EXPECT_EQ(p.State().name, std::string(r.key) == "name" ? "" : "Kept");
        // When the stored model cannot be read, the model passed to Open is used; otherwise the
        // stored large one wins.
        EXPECT_EQ(p.State().modelType, std::string(r.key) == "modelType" ? kModelTypeSmall : kModelTypeLarge);
        // Json::UInt64(-1) is the largest unsigned 64-bit value and must load as 0, not wrap to
        // -1. The other rows store no layout, so 0 holds for them too.
        EXPECT_EQ(p.State().canvasLayoutBytes, 0);
        EXPECT_EQ(p.State().projects.size(), 1u);
    }
    // A new processor on the same port supplies the defaults, so the checks below need not repeat
    // them as literals. The lambda returns a copy, as its processor is gone once it returns.
    const SSimState defaults = [] {
        CSimProcessor p;
        p.OpenInMemory(9301, kModelTypeSmall, GUID());
        return p.State();
    }();
    // The damaged fields themselves, one by one.
    auto load = [&](const char* key, const Json::Value& value) {
        // Writes the good state with one field replaced, opens it and returns the loaded state.
        // Every call works in its own folder.
        tqtest::TempDir dir;
        Json::Value state = good;
        state[key] = value;
        tq::MakeDirectories(dir.Path() + "/" + id);
        std::ofstream(dir.Path() + "/" + id + "/state.json") << Json::writeString(Json::StreamWriterBuilder(), state);
        CSimProcessor p;
        EXPECT_TRUE(p.Open(dir.Path() + "/", 9301, kModelTypeSmall));
        // The lambda returns by value, so the state remains usable after the processor and the
        // folder are destroyed here.
        return p.State();
    };
    EXPECT_FALSE(load("dhcp", "yes").dhcp);
    EXPECT_EQ(load("ip", array).ip, defaults.ip);
    EXPECT_EQ(load("testType", Json::Value(Json::UInt64(1) << 40)).testType, 0);
    EXPECT_EQ(load("brightness", object).brightness, defaults.brightness);
    EXPECT_EQ(load("log", badLog).log, std::vector<std::string>{"kept line"});
    const SSimState g = load("genlock", badGenlock);
    EXPECT_EQ(g.genlock[1], 1);
    EXPECT_EQ(g.genlock[2], defaults.genlock[2]);
    EXPECT_EQ(g.genlock[6], 6);
    const SSimState pr = load("projects", badProject);
    ASSERT_EQ(pr.projects.size(), 1u);
    // The damaged fields sit beside an intact id, so the id must come back exactly as it was
    // stored.
    EXPECT_EQ(pr.projects[0].id, good["projects"][0]["id"].asString());
    EXPECT_EQ(pr.projects[0].name, "");
    EXPECT_EQ(pr.projects[0].year, 2026);
    EXPECT_TRUE(load("presets", badPreset).presets.empty());
    EXPECT_EQ(load("blackoutFadeMs", "slow").blackoutFadeMs, 0);
}

// Save-as copies the current project under a new id and opens the copy; a
// canvas layout is kept for the current project; restoring the packs leaves
// only the processor's own pack. Bad arguments change nothing.
TEST(SimProcessor, SaveAsCanvasLayoutAndDefaultPacks)
{
    tqtest::TempDir dir;
    const std::string folder = dir.Path() + "/";
    std::string copyId;
    {
        CSimProcessor p;
        ASSERT_TRUE(p.Open(folder, 9099, kModelTypeSmall));
        // Copied, because currentProject changes once the save-as succeeds.
        const std::string original = p.State().currentProject;
        ASSERT_FALSE(original.empty());

        ProjectManage::CSaveAsCurProject saveAs;
        saveAs.set_file_name("Evening show");
        saveAs.set_new_project_id(original);  // an id already held
        std::vector<uint8_t> m = MessageBytes(saveAs);
        EXPECT_EQ(Ack(p.Handle(0x030900, 1, m.data(), m.size())).op_result(), kOpBadArgument);
        saveAs.set_new_project_id("not an id");
        m = MessageBytes(saveAs);
        EXPECT_EQ(Ack(p.Handle(0x030900, 1, m.data(), m.size())).op_result(), kOpBadArgument);
        // Neither refused attempt may leave a half-made copy behind.
        EXPECT_EQ(p.State().projects.size(), 1u);

        copyId = "0A0B0C0D-1111-2222-3344556677889900";
        saveAs.set_new_project_id(copyId);
        m = MessageBytes(saveAs);
        SHandled h = p.Handle(0x030900, 1, m.data(), m.size());
        EXPECT_EQ(Ack(h).op_result(), kOpOk);
        // A save-as looks to clients like an add followed by an open: the same two notification
        // ids as for those commands, in that order.
        ASSERT_EQ(h.notifications.size(), 2u);
        EXPECT_EQ(h.notifications[0].commandId, 0x010702u);
        EXPECT_EQ(h.notifications[1].commandId, 0x010704u);
        ResponseFrame::CProjectOpen opened;
        ASSERT_TRUE(opened.ParseFromArray(h.notifications[1].payload.data(), int(h.notifications[1].payload.size())));
        EXPECT_EQ(opened.current_project_id(), copyId);
        ASSERT_EQ(p.State().projects.size(), 2u);
        EXPECT_EQ(p.State().projects[1].name, "Evening show");
        EXPECT_EQ(p.State().currentProject, copyId);

        ProjectManage::CImportCanvasLayout layout;
        // The layout arrives in two parts of 6 and 7 bytes, and the 13 expected below is the size
        // of the joined file.
        layout.add_file_datas("canvas");
        layout.add_file_datas("-layout");
        m = MessageBytes(layout);
        h = p.Handle(0x030A00, 2, m.data(), m.size());
        EXPECT_FALSE(h.answer);
        EXPECT_EQ(p.State().canvasLayoutBytes, 13);
        EXPECT_TRUE(std::any_of(h.notifications.begin(), h.notifications.end(),
                                [](const SNotification& n) { return n.commandId == 0x010701u; }));

        // Restoring the packs deletes every pack and adds the processor's own.
        CabinetParamManage::CImportCabinetParamPack pack;
        pack.set_package_id("extra");
        pack.add_file_datas("abc");
        m = MessageBytes(pack);
        p.Handle(0x040100, 2, m.data(), m.size());
        // The import was posted, so this count is the only sign that it was accepted. It also
        // guards the index on the next line, where the processor's own pack is still the first.
        ASSERT_EQ(p.State().packs.size(), 2u);
        // Copied before the restore, which replaces the pack; a reference into the list would not
        // survive that.
        const std::vector<uint8_t> ownPack = p.State().packs[0].data;
        CabinetParamManage::CRestoreDefaultParamPack restore;
        restore.add_reserve(0);
        m = MessageBytes(restore);
        h = p.Handle(0x040500, 2, m.data(), m.size());
        ASSERT_EQ(p.State().packs.size(), 1u);
        EXPECT_EQ(p.State().packs[0].id, "pack-9099");
        EXPECT_EQ(p.State().packs[0].data, ownPack);
        EXPECT_EQ(p.State().firstPack, "pack-9099");
        // The ids are collected and counted, so the test does not depend on the order in which the
        // restore reports its steps. Two packs were held, hence two notices of 0x010902 and one of
        // 0x010901 for the pack added back.
        std::vector<uint32_t> ids;
        for (const SNotification& n : h.notifications)
            ids.push_back(n.commandId);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 0x010902u), 2);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 0x010901u), 1);

        // Without an open project there is nothing to take a layout or a save-as.
        ProjectManage::CCloseCurProject close;
        m = MessageBytes(close);
        EXPECT_EQ(Ack(p.Handle(0x030200, 1, m.data(), m.size())).op_result(), kOpOk);
        // The same layout was accepted while a project was open, so the missing project is all
        // that can cause the refusal.
        m = MessageBytes(layout);
        EXPECT_EQ(Ack(p.Handle(0x030A00, 1, m.data(), m.size())).op_result(), kOpBadArgument);
        // An id not used before, so the refusal cannot come from a duplicate.
        saveAs.set_new_project_id("0A0B0C0D-1111-2222-3344556677889901");
        m = MessageBytes(saveAs);
        EXPECT_EQ(Ack(p.Handle(0x030900, 1, m.data(), m.size())).op_result(), kOpBadArgument);
        EXPECT_EQ(p.State().projects.size(), 2u);
    }
    CSimProcessor again;
    // The current project was closed before the restart, yet the layout size is still stored with
    // the rest of the state.
    ASSERT_TRUE(again.Open(folder, 9099, kModelTypeSmall));
    EXPECT_EQ(again.State().projects.size(), 2u);
    EXPECT_EQ(again.State().canvasLayoutBytes, 13);
    EXPECT_EQ(again.State().packs.size(), 1u);
}

// The largest state the commands let a client build is still read back on
// restart (identity, packs and settings kept), and a pack past its caps is refused.
TEST(SimProcessor, LargestStateSurvivesRestart)
{
    tqtest::TempDir dir;
    const std::string folder = dir.Path() + "/";
    std::string id;
    // Kept outside the block so the count can be compared after the restart.
    size_t packs = 0;
    {
        CSimProcessor p;
        ASSERT_TRUE(p.Open(folder, 9099, kModelTypeSmall));
        id = p.IdentityText();
        // Imports a pack of the given size and returns the result code. The filler byte 0xA5 is
        // not valid UTF-8 by itself, so the packs hold binary data and not text.
        auto import = [&](const std::string& packId, size_t bytes) {
            CabinetParamManage::CImportCabinetParamPack m;
            m.set_package_id(packId);
            m.add_file_datas(std::string(bytes, char(0xA5)));
            const std::vector<uint8_t> b = MessageBytes(m);
            return Ack(p.Handle(0x040100, 1, b.data(), b.size())).op_result();
        };
        // One byte above the limit for a single pack, sent while there is still plenty of total
        // room, so the size of the pack alone decides.
        EXPECT_EQ(import("too-big", CSimProcessor::kMaxPackBytes + 1), kOpBadArgument);
        // Whole-size packs until the total is reached (the processor starts
        // with a small pack of its own), then the room left filled exactly.
        size_t accepted = 0;
        // The bound of 8 ends the loop even if no import is ever refused. A total of ten or more
        // whole packs would need a higher bound for the count below to be reached.
        while (accepted < 8 && import("pack" + std::to_string(accepted), CSimProcessor::kMaxPackBytes) == kOpOk)
            ++accepted;
        // One less than the plain quotient, because the processor's own small pack already takes
        // some of the room. With a total of four whole packs, for example, only three would fit
        // beside it.
        EXPECT_EQ(accepted, CSimProcessor::kMaxPackTotalBytes / CSimProcessor::kMaxPackBytes - 1);
        // Sums what is really held, own pack included, so that the next import fills the total to
        // the last byte and even a single byte more must be refused.
        size_t held = 0;
        for (const SSimPack& pack : p.State().packs)
            held += pack.data.size();
        EXPECT_EQ(import("rest", CSimProcessor::kMaxPackTotalBytes - held), kOpOk);
        EXPECT_EQ(import("one-more", 1), kOpBadArgument);
        // Replacing a pack by a pack of the same size stays within the total.
        EXPECT_EQ(import("pack0", CSimProcessor::kMaxPackBytes), kOpOk);
        // Counted after the replacement of pack0, which swaps data under an existing id and adds
        // no entry.
        packs = p.State().packs.size();

        // The signal index is left unset and so reads as 0, which is why the value is looked up
        // under key 0 after the restart. A negative hue shows that the sign survives the state
        // file as well.
        ProjectOperate::InputSignal::CSetSignalColorAdjust c;
        c.set_slot_number(1);
        c.set_board_type(3);
        c.set_signal_type(1);
        c.set_hue(-12);
        const std::vector<uint8_t> b = MessageBytes(c);
        EXPECT_EQ(Ack(p.Handle(0x050105, 1, b.data(), b.size())).op_result(), kOpOk);
    }
    CSimProcessor again;
    ASSERT_TRUE(again.Open(folder, 9099, kModelTypeSmall));
    EXPECT_EQ(again.IdentityText(), id);
    EXPECT_EQ(again.State().packs.size(), packs);
    ASSERT_EQ(again.State().signalColorAdjust.count(0), 1u);
    EXPECT_EQ(again.State().signalColorAdjust.at(0)[2], -12);
}

// A file sent in parts is checksummed as the whole file: the IEEE check value over any split, and 0 for nothing.
TEST(SimWire, PartsChecksumIsTheWholeFilesCrc32)
{
    // The first two rows differ in form only: a list without parts and a list with one empty part
    // must both give 0. Empty parts between others must not disturb the running checksum.
    const struct {
        std::vector<std::string> parts;
        uint32_t crc;
    } rows[] = {
        {{}, 0},
        {{""}, 0},
        {{"123456789"}, 0xCBF43926u},
        {{"1234", "56789"}, 0xCBF43926u},
        {{"", "1", "", "23456789", ""}, 0xCBF43926u},
    };
    for (const auto& r : rows) {
        google::protobuf::RepeatedPtrField<std::string> parts;
        for (const std::string& part : r.parts)
            *parts.Add() = part;
        EXPECT_EQ(PartsCrc32(parts), r.crc) << r.parts.size() << " parts";
    }
}

// The port argument: the control layer's "9099[port]" and a bare port; everything else is refused.
TEST(SimOptions, PortArgument)
{
    // 65535 is the largest port, and the values above it must be refused, not cut to 16 bits:
    // 65536 would become 0 and 123456 would become 57920. The suffix has to be exactly "[port]"
    // with no space before it.
    struct Row {
        const char* text;
        bool ok;
        uint16_t port;
    } rows[] = {
        {"9099[port]", true, 9099}, {"9101", true, 9101},      {"65535[port]", true, 65535},
        {"0[port]", false, 0},      {"65536[port]", false, 0}, {"[port]", false, 0},
        {"9099[prt]", false, 0},    {"-1", false, 0},          {"9099 [port]", false, 0},
        {"123456[port]", false, 0}, {"", false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        uint16_t port = 0;
        EXPECT_EQ(ParsePortArgument(r.text, port), r.ok);
        // The port is compared only after a successful parse; what it holds after a refusal is
        // left open.
        if (r.ok) {
            EXPECT_EQ(port, r.port);
        }
    }
}

// Switches parse into the failure settings; unknown switches and bad values are refused.
TEST(SimOptions, Switches)
{
    SSimOptions o;
    std::string error;
    // Command ids may be written in hex or decimal: 131328 is 2 * 65536 + 256, the same id as
    // 0x020100. A comma separates several ids in one switch.
    ASSERT_TRUE(ParseOptions({"9099[port]", "--model=22", "--late=150", "--drop=0x020100,0x010200",
                              "--refuse=131328", "--cut=0x010100", "--disconnect-after=3", "--fragment=100"},
                             o, error))
        << error;
    EXPECT_EQ(o.port, 9099);
    EXPECT_EQ(o.modelType, 22);
    EXPECT_EQ(o.switches.answerLateMs, 150);
    EXPECT_EQ(o.switches.dropReply, (std::set<uint32_t>{0x020100, 0x010200}));
    EXPECT_EQ(o.refuse, (std::set<uint32_t>{0x020100}));
    EXPECT_EQ(o.switches.cutFragment, (std::set<uint32_t>{0x010100}));
    EXPECT_EQ(o.switches.disconnectAfter, 3);
    EXPECT_EQ(o.switches.fragmentBytes, 100u);

    // Each list breaks one rule: no arguments, no port, two ports, an unsupported model, an id
    // beyond 24 bits (0x1000000 is one above 0xFFFFFF), an unknown switch and a negative delay.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{}, {"--late=5"}, {"9099[port]", "9100[port]"}, {"9099[port]", "--model=13"},
          {"9099[port]", "--drop=0x1000000"}, {"9099[port]", "--bogus"}, {"9099[port]", "--late=-1"}}) {
        // New options for every list, so nothing parsed from an earlier one can influence the
        // result.
        SSimOptions x;
        EXPECT_FALSE(ParseOptions(bad, x, error));
    }
}

// Values at the top of their range stay within the 32-bit fields that report
// them: the largest brightness gives the largest maximum brightness.
TEST(SimProcessor, LargestBrightnessIsReportedWithoutOverflow)
{
    CSimProcessor p;
    p.OpenInMemory(9099, kModelTypeSmall, FixedId());
    ProjectOperate::GlobalColor::CSetGlobalBrightness b;
    // At INT32_MAX there is no headroom left: scaling the value up in 32 bits before dividing it
    // again would overflow, so this input exposes such arithmetic in the status answer.
    b.set_brightness(INT32_MAX);
    const std::vector<uint8_t> m = MessageBytes(b);
    EXPECT_EQ(Ack(p.Handle(0x050901, 1, m.data(), m.size())).op_result(), kOpOk);
    const SHandled h = p.Handle(0x010200, 1, simtest::kQuery.data(), simtest::kQuery.size());
    DetectAnswer::AnswerDetectStatusInfo status;
    ASSERT_TRUE(status.ParseFromArray(h.payload.data(), int(h.payload.size())));
    // Asserted because the next line reads element 0.
    ASSERT_EQ(status.current_max_bright_size(), 1);
    EXPECT_EQ(status.current_max_bright(0).max_bright(), INT32_MAX);
}
