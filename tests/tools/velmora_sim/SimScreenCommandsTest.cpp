// The simulated processor's screen: cabinet layout, output ports, signal
// splicing, network, failover and view commands, and imported project files.
#include "SimProcessor.h"
#include "SimTestSupport.h"

#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IPelorinOP.h"
#include "TQHVNDevice/PelorinLayoutArgs.h"
#include "TQHVNDevice/PelorinProjectArgs.h"
#include "pelorin/proto/DetectAnswer.pb.h"
#include "pelorin/proto/ProjectManage.pb.h"
#include "pelorin/proto/ProjectOperate.CabinetLayout.pb.h"
#include "pelorin/proto/ProjectOperate.Failover.pb.h"
#include "pelorin/proto/ProjectOperate.Network.pb.h"
#include "pelorin/proto/ProjectOperate.OutputPort.pb.h"
#include "pelorin/proto/ProjectOperate.SignalSplicing.pb.h"
#include "pelorin/proto/ProjectOperate.ViewParam.pb.h"
#include "pelorin/proto/ResponseFrame.pb.h"
#include "support/RecordKeepingHost.h"
#include "support/RepeatUntil.h"
#include "support/TempHome.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

using namespace velmorasim;
namespace Layout = ProjectOperate::CabinetLayout;
namespace Splice = ProjectOperate::SignalSplicing;
namespace Net = ProjectOperate::Network;
namespace Fail = ProjectOperate::Failover;
namespace ViewP = ProjectOperate::ViewParam;
namespace PortP = ProjectOperate::OutputPort;
using simtest::FixedId;
using simtest::kQuery;
using simtest::OpResult;
using simtest::Send;

namespace {

// Calls Handle directly, with no link in between, and hands back the payload alone. Notifications
// are dropped here, so a test that needs them must call Handle or Send itself.
std::vector<uint8_t> Query(CSimProcessor& p, uint32_t id)
{
    return p.Handle(id, 1, kQuery.data(), kQuery.size()).payload;
}

// Returns a pointer into h.notifications, so h must be a named object that outlives the result.
// The first match wins, and nullptr means that no such notification was made, which several tests
// check for.
const SNotification* Note(const SHandled& h, uint32_t id)
{
    for (const SNotification& n : h.notifications)
        if (n.commandId == id)
            return &n;
    return nullptr;
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A message that
// fails to parse marks the test as failed, but the caller still goes on with whatever was read, so
// callers check list sizes before they index.
template <class M>
M Parse(const std::vector<uint8_t>& bytes)
{
    M m;
    EXPECT_TRUE(m.ParseFromArray(bytes.data(), int(bytes.size())));
    return m;
}

// The screen that a project file reports: the JSON line after the three header lines.
Json::Value ScreenOfFile(const std::string& file)
{
    // The fourth line alone is parsed, so this relies on the project file keeping its whole screen
    // as JSON on a single line. The loop below overwrites line three times just to step over the
    // header.
    std::istringstream in(file);
    std::string line;
    for (int i = 0; i < 3; ++i)
        std::getline(in, line);
    std::getline(in, line);
    Json::Value v;
    Json::CharReaderBuilder b;
    std::string errors;
    std::istringstream text(line);
    // The whole file is printed on failure, since a wrong header shifts the lines and the parser's
    // own message would not show that.
    EXPECT_TRUE(Json::parseFromStream(b, text, &v, &errors)) << file;
    return v;
}

// The current project's file as the current-project query answers it.
std::string CurrentFile(CSimProcessor& p)
{
    const SHandled h = p.Handle(0x010600, 1, kQuery.data(), kQuery.size());
    const auto a = Parse<DetectAnswer::AnswerDetectProject>(h.payload);
    // The size is checked without ending the test, so the return below falls back to an empty
    // string instead of reading entry 0 of an empty list.
    EXPECT_EQ(a.project_file_info_size(), 1);
    return a.project_file_info_size() ? a.project_file_info(0) : std::string();
}

// Works only while the current project's file is one made from the screen. An imported project
// answers with its own bytes, which have no such JSON line.
Json::Value CurrentScreen(CSimProcessor& p)
{
    return ScreenOfFile(CurrentFile(p));
}

// A successful screen command answers 0 and reports the current project's new file.
void ExpectProjectChange(CSimProcessor& p, const SHandled& h)
{
    // Reads the result from the answer, so it fits answered commands and not those sent with kind
    // 2, which have none. The ASSERTs below leave this helper only; the calling test carries on
    // after a failure.
    EXPECT_EQ(OpResult(h), kOpOk);
    const SNotification* n = Note(h, 0x010701);
    ASSERT_NE(n, nullptr);
    const auto c = Parse<ResponseFrame::CCurPrjChange>(n->payload);
    EXPECT_EQ(c.current_project_id(), p.State().currentProject);
    ASSERT_EQ(c.project_file_info_size(), 1);
    // CurrentFile asks the processor again at this moment, so the helper must run right after its
    // command. Another change in between would make the notified file and the queried one differ.
    EXPECT_EQ(c.project_file_info(0), CurrentFile(p));
}

// Builds a cabinet that is valid apart from what the caller picks. The group is never set here,
// and an empty layer means none, so tests add a group to the message themselves when they need
// one.
Layout::CAddNewCabinet Cabinet(const std::string& id, int32_t x, const std::string& layer = "")
{
    Layout::CAddNewCabinet c;
    c.set_cabinet_id(id);
    c.set_port_index(1);
    c.set_string_index(0);
    c.set_layer_id(layer);
    c.set_type_id(7);
    c.set_position_x(x);
    c.set_width(500);
    c.set_height(500);
    return c;
}

} // namespace

// The application names "no layer" and "no group" by the null id's text: a cabinet so named is in
// none, and moving cabinets to that group takes them out of their group. A new group and a new
// cabinet start with the application's override defaults (gains 100 %, brightness 4000, 6504 K,
// gamma 2.4), which a stored state without those fields also keeps.
TEST(SimScreen, NullIdTextNamesNoneAndNewItemsStartAtTheApplicationsDefaults)
{
    // Ids are written in groups of 8, 4, 4 and 16 digits, with no dash inside the last 16. The
    // text has to match this form to be taken as the null id.
    const std::string none = "00000000-0000-0000-0000000000000000";
    CSimProcessor p;
    p.OpenInMemory(9200, kModelTypeSmall, FixedId());
    Layout::CAddNewGroup group;
    group.set_group_id("G1");
    ExpectProjectChange(p, Send(p, 0x050E01, group));
    Layout::CAddMultiCabinet multi;
    *multi.add_cabinets_infos() = Cabinet("C1", 0, none);
    // C1 names none for both its layer and its group with the null text, while C2 leaves its layer
    // empty and really joins G1. The two ways of saying "none" must end up the same.
    multi.mutable_cabinets_infos(0)->set_group_id(none);
    *multi.add_cabinets_infos() = Cabinet("C2", 500);
    multi.mutable_cabinets_infos(1)->set_group_id("G1");
    ExpectProjectChange(p, Send(p, 0x050F0C, multi));
    // C2 is in G1 at this point, so this move really takes it out of a group.
    Layout::CSetCabinetBelongGroup out;
    out.add_cabinet_id("C2");
    out.set_group_id(none);
    ExpectProjectChange(p, Send(p, 0x050F05, out));
    // C2 had no layer to begin with, so this step shows that the null text is accepted as a
    // target, not that a cabinet leaves its layer.
    Layout::CSetCabinetBelongLayer layer;
    layer.add_cabinet_id("C2");
    layer.set_layer_id(none);
    ExpectProjectChange(p, Send(p, 0x050F04, layer));
    // A group or layer that does not exist is still refused.
    out.set_group_id("00000000-0000-0000-0000000000000001");
    // The id differs from the null text in its last digit only, so a check that looked at the
    // start of the text or at its length would wrongly accept it. The loop below also shows that
    // C2 did not change.
    EXPECT_LT(OpResult(Send(p, 0x050F05, out)), 0);

    const SScreenState& s = p.Screen();
    ASSERT_EQ(s.cabinets.size(), 2u);
    // The stored value must be the empty string for both cabinets, even for C1, which was created
    // with the null text. Code that looks for cabinets without a layer or group can then compare
    // with one value.
    for (const SScreenCabinet& c : s.cabinets) {
        EXPECT_EQ(c.group, "") << c.id;
        EXPECT_EQ(c.layer, "") << c.id;
        // Gains are kept in hundredths of a percent, so 100 % is 10000. Gamma is kept in
        // hundredths too, so 2.4 is 240 below.
        EXPECT_EQ(c.gain.intensity, 10000);
        EXPECT_EQ(c.gain.blue, 10000);
        EXPECT_FALSE(c.gain.enable);
    }
    ASSERT_EQ(s.groups.size(), 1u);
    EXPECT_EQ(s.groups[0].brightness, 4000);
    EXPECT_EQ(s.groups[0].colorTemperature, 6504);
    EXPECT_EQ(s.groups[0].gamma, 240);
    EXPECT_EQ(s.groups[0].gain.red, 10000);

    // The screen in the project file has the same form as FromJson reads, so it can stand in for
    // stored state. The group loses its whole gain object and the cabinet just one member of it,
    // which covers defaults at both levels.
    Json::Value stored = CurrentScreen(p);
    stored["groups"][0].removeMember("gamma");
    stored["groups"][0].removeMember("gain");
    stored["cabinets"][0]["gain"].removeMember("green");
    // A command object on its own, with no processor around it, so only the loading of the JSON is
    // tested. at(0) throws if the group or cabinet was not loaded at all.
    CSimScreenCommands again;
    again.FromJson(stored);
    EXPECT_EQ(again.State().groups.at(0).gamma, 240);
    EXPECT_EQ(again.State().groups.at(0).gain.intensity, 10000);
    EXPECT_EQ(again.State().cabinets.at(0).gain.green, 10000);
}

// Layers, groups and cabinets: each command changes the layout, the current project's file shows it,
// and the processor reports the changed project.
TEST(SimScreen, CabinetLayoutCommandsChangeTheProject)
{
    CSimProcessor p;
    p.OpenInMemory(9200, kModelTypeSmall, FixedId());

    Layout::CAddNewLayer layer;
    layer.set_layer_id("L1");
    layer.set_layer_name("Front");
    layer.set_zorder(2);
    layer.set_is_show(true);
    ExpectProjectChange(p, Send(p, 0x050D01, layer));
    // The new name goes to L1 alone. The message in layer still holds "Front", and it is sent
    // again below for L2.
    Layout::CSetLayerName rename;
    rename.set_layer_id("L1");
    rename.set_layer_name("Main");
    ExpectProjectChange(p, Send(p, 0x050D03, rename));
    // Only the id changes, so L2 is also named "Front". That is why the project file at the end
    // shows "Front" for the one layer left, and not "Main", which went with L1.
    layer.set_layer_id("L2");
    ExpectProjectChange(p, Send(p, 0x050D01, layer));

    Layout::CAddNewGroup group;
    group.set_group_id("G1");
    group.set_group_name("Left");
    group.set_red(255);
    ExpectProjectChange(p, Send(p, 0x050E01, group));
    Layout::SetGroupColor color;
    color.set_group_id("G1");
    color.set_green(128);
    color.set_alpha(90);
    ExpectProjectChange(p, Send(p, 0x050E04, color));
    // These values are kept as sent. The gamma of 22 replaces the default of 240 and is not
    // scaled.
    Layout::CSetGroupOverrideColor over;
    over.set_group_id("G1");
    over.set_is_enable(true);
    over.set_brightness(80);
    over.set_gamma(22);
    ExpectProjectChange(p, Send(p, 0x050E07, over));

    // Cabinets, one and several at once (posted: no answer, the change is still reported).
    SHandled h = Send(p, 0x050F01, Cabinet("C1", 0, "L1"), 2);
    // Without an answer there is no result for ExpectProjectChange to read, so the notification is
    // checked directly.
    EXPECT_FALSE(h.answer);
    ASSERT_NE(Note(h, 0x010701), nullptr);
    // C2 has no layer and C3 is put in L1. Together with C1, the layout now holds two cabinets
    // that depend on L1 when it is deleted further down.
    Layout::CAddMultiCabinet multi;
    *multi.add_cabinets_infos() = Cabinet("C2", 500);
    *multi.add_cabinets_infos() = Cabinet("C3", 1000, "L1");
    ExpectProjectChange(p, Send(p, 0x050F0C, multi));
    Layout::CSetCabinetBelongGroup belong;
    belong.add_cabinet_id("C1");
    belong.add_cabinet_id("C2");
    belong.set_group_id("G1");
    ExpectProjectChange(p, Send(p, 0x050F05, belong));
    // Moves C2 from x 500, y 0 to x 520, y 40. The position is addressed by cabinet id, so the
    // other cabinets keep theirs.
    Layout::CSetCabinetPosition pos;
    Layout::SCabinetPosition* e = pos.add_cabinet_pos_infos();
    e->set_cabinet_id("C2");
    e->set_position_x(520);
    e->set_position_y(40);
    ExpectProjectChange(p, Send(p, 0x050F07, pos));
    Layout::CSetCabinetOverrideGain gain;
    gain.add_cabinet_id("C3");
    gain.set_is_enable(true);
    gain.set_red_gain(90);
    ExpectProjectChange(p, Send(p, 0x050F0A, gain));
    // Colour spaces are kept per type id and not per cabinet. Type 7 is the one that Cabinet()
    // gives to its cabinets.
    Layout::CSetUsedParamColorSpace spaces;
    Layout::SUsedParamColorSpace* space = spaces.add_used_param_space_infos();
    space->set_type_id(7);
    space->set_full_color(1);
    ExpectProjectChange(p, Send(p, 0x050F0B, spaces));

    // Deleting a layer frees its cabinets; delete-and-set removes one cabinet and renumbers another.
    Layout::CDeleteLayer dropLayer;
    // C1 and C3 are in L1 now. Both must survive without a layer, because the next command still
    // names them.
    dropLayer.set_layer_id("L1");
    ExpectProjectChange(p, Send(p, 0x050D02, dropLayer));
    // One message does both jobs: C1 goes, and C3 gets string index 4. The two lists must name
    // different cabinets, as a cabinet that is deleted and set in the same message is refused.
    Layout::CDeleteAndSetLayout redo;
    redo.add_delete_cabinet_id("C1");
    Layout::SCabinetStringIndex* si = redo.add_cabinet_string_indexs();
    si->set_cabinet_id("C3");
    si->set_string_index(4);
    ExpectProjectChange(p, Send(p, 0x050F0D, redo));

    const SScreenState& s = p.Screen();
    ASSERT_EQ(s.layers.size(), 1u);
    EXPECT_EQ(s.layers[0].id, "L2");
    ASSERT_EQ(s.groups.size(), 1u);
    EXPECT_EQ(s.groups[0].green, 128);
    EXPECT_EQ(s.groups[0].alpha, 90);
    EXPECT_TRUE(s.groups[0].colorEnable);
    EXPECT_EQ(s.groups[0].gamma, 22);
    // Cabinets stay in the order they were added. From C1, C2 and C3 the first was deleted, so C2
    // is now at index 0 and C3 at index 1.
    ASSERT_EQ(s.cabinets.size(), 2u);
    EXPECT_EQ(s.cabinets[0].id, "C2");
    EXPECT_EQ(s.cabinets[0].x, 520);
    EXPECT_EQ(s.cabinets[0].y, 40);
    EXPECT_EQ(s.cabinets[0].group, "G1");
    EXPECT_EQ(s.cabinets[1].id, "C3");
    EXPECT_EQ(s.cabinets[1].layer, "");  // its layer was deleted
    EXPECT_EQ(s.cabinets[1].stringIndex, 4);
    // The default gain is 10000, so 90 shows that the sent number is stored unscaled.
    EXPECT_EQ(s.cabinets[1].gain.red, 90);
    ASSERT_EQ(s.colorSpaces.count(7), 1u);
    // full_color is the one value sent for type 7, and it is expected at position 24 of the stored
    // list. A change in the order of that list breaks this line.
    EXPECT_EQ(s.colorSpaces.at(7)[24], 1);

    // The current project's file carries the same layout.
    const Json::Value screen = CurrentScreen(p);
    // The state was checked above; this repeats the main points on the file, so a field that is
    // kept in memory but not written out is noticed.
    ASSERT_EQ(screen["cabinets"].size(), 2u);
    EXPECT_EQ(screen["cabinets"][0]["id"].asString(), "C2");
    EXPECT_EQ(screen["cabinets"][0]["group"].asString(), "G1");
    EXPECT_EQ(screen["layers"][0]["name"].asString(), "Front");
    EXPECT_EQ(screen["groups"][0]["name"].asString(), "Left");
}

// Layout commands that name what is not there, repeat an id, break a cap or do not decode
// get the error answer and change nothing.
TEST(SimScreen, BadLayoutCommandsChangeNothing)
{
    CSimProcessor p;
    p.OpenInMemory(9201, kModelTypeSmall, FixedId());
    Layout::CAddNewLayer layer;
    layer.set_layer_id("L1");
    ASSERT_EQ(OpResult(Send(p, 0x050D01, layer)), kOpOk);
    ASSERT_EQ(OpResult(Send(p, 0x050F01, Cabinet("C1", 0, "L1"))), kOpOk);
    // One snapshot serves for the whole table. The rows are not independent: a row that changed
    // anything would also make the rows after it fail.
    const std::string before = CurrentFile(p);

    Layout::CAddNewLayer longId;
    longId.set_layer_id(std::string(129, 'x'));
    Layout::CDeleteLayer unknownLayer;
    unknownLayer.set_layer_id("L9");
    Layout::CSetGroupLock unknownGroup;
    unknownGroup.set_group_id("G9");
    // C1 exists and C9 does not. The whole list must be checked before the first deletion,
    // otherwise C1 would be gone although the command was refused.
    Layout::CDeleteCabinet partlyUnknown;
    partlyUnknown.add_cabinet_id("C1");
    partlyUnknown.add_cabinet_id("C9");
    // C5 is not in the layout yet, so comparing with the stored cabinets finds nothing. The repeat
    // has to be found within the message itself.
    Layout::CAddMultiCabinet twice;
    *twice.add_cabinets_infos() = Cabinet("C5", 0);
    *twice.add_cabinets_infos() = Cabinet("C5", 10);
    Layout::CAddMultiCabinet tooMany;
    // The list alone is as long as the cap allows. With C1 already in the layout the total would
    // be kMaxCabinets + 1, so the check must count stored and new cabinets together.
    for (size_t i = 0; i < CSimScreenCommands::kMaxCabinets; ++i)
        *tooMany.add_cabinets_infos() = Cabinet("M" + std::to_string(i), 0);
    Layout::CSetCabinetBelongLayer noLayer;
    noLayer.add_cabinet_id("C1");
    noLayer.set_layer_id("L9");
    Layout::CSetCabinetParamType negative;
    // C1 is known, so the negative width is the only reason left to refuse this.
    negative.add_cabinet_id("C1");
    negative.set_width(-1);
    // C1 exists when the command arrives, but it is also on the delete list. The string index must
    // be checked against the layout as it will be after the deletion, and C1 must still be there
    // after the refusal.
    Layout::CDeleteAndSetLayout deletedAndSet;
    deletedAndSet.add_delete_cabinet_id("C1");
    deletedAndSet.add_cabinet_string_indexs()->set_cabinet_id("C1");
    // In protobuf's wire format this opens a field that announces 32 bytes, but only one follows,
    // so parsing fails. The result must be kOpUndecodable, which tells a broken message from a
    // readable one with bad values.
    const std::string never = std::string("\x0A\x20\x41", 3);  // a text that never ends

    // Messages are held as bytes, so ones that parse and ones that do not go through the same
    // loop.
    struct Row {
        const char* what;
        uint32_t id;
        std::string message;
        int32_t result;
    } rows[] = {
        {"layer id beyond its cap", 0x050D01, longId.SerializeAsString(), kOpBadArgument},
        {"layer id repeated", 0x050D01, layer.SerializeAsString(), kOpBadArgument},
        {"unknown layer deleted", 0x050D02, unknownLayer.SerializeAsString(), kOpBadArgument},
        {"unknown group locked", 0x050E05, unknownGroup.SerializeAsString(), kOpBadArgument},
        {"cabinet with an unknown layer", 0x050F01, Cabinet("C2", 0, "L9").SerializeAsString(), kOpBadArgument},
        {"cabinet id repeated", 0x050F01, Cabinet("C1", 0).SerializeAsString(), kOpBadArgument},
        {"delete list with an unknown cabinet", 0x050F02, partlyUnknown.SerializeAsString(), kOpBadArgument},
        {"one new id twice", 0x050F0C, twice.SerializeAsString(), kOpBadArgument},
        {"more cabinets than the layout holds", 0x050F0C, tooMany.SerializeAsString(), kOpBadArgument},
        {"unknown layer for cabinets", 0x050F04, noLayer.SerializeAsString(), kOpBadArgument},
        {"negative cabinet width", 0x050F06, negative.SerializeAsString(), kOpBadArgument},
        {"string index for a deleted cabinet", 0x050F0D, deletedAndSet.SerializeAsString(), kOpBadArgument},
        {"add layer that does not decode", 0x050D01, never, kOpUndecodable},
        {"cabinet positions that do not decode", 0x050F07, never, kOpUndecodable},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Sent with kind 1, because a refusal is seen only in the answer.
        const SHandled h = p.Handle(r.id, 1, reinterpret_cast<const uint8_t*>(r.message.data()), r.message.size());
        EXPECT_EQ(OpResult(h), r.result);
        // A refused command must not announce a project change, even one that would carry the old
        // file again.
        EXPECT_TRUE(h.notifications.empty());
        EXPECT_EQ(CurrentFile(p), before);
    }
}

// Output port colours and order, signal layers, cut areas and crop switches are kept;
// unknown ports and layers and a layer beyond the model's count are refused.
TEST(SimScreen, OutputPortAndSplicingCommands)
{
    CSimProcessor p;
    p.OpenInMemory(9202, kModelTypeSmall, FixedId());
    PortP::CSetNetworkPortColor color;
    color.set_global_port_index(1);
    color.set_red(10);
    color.set_alpha(200);
    ExpectProjectChange(p, Send(p, 0x051001, color));
    PortP::CSetNetworkPortOrder order;
    // Port 3 is the highest valid index, so this and the refused 4 below cover both sides of the
    // limit.
    order.set_global_port_index(3);
    order.set_enable(true);
    ExpectProjectChange(p, Send(p, 0x051002, order));
    color.set_global_port_index(4);  // the simulator has ports 0 to 3
    EXPECT_EQ(OpResult(Send(p, 0x051001, color)), kOpBadArgument);

    Splice::CAddNewSignalLayer add;
    add.set_layer_id("S1");
    add.set_slot_number(1);
    add.set_board_type(3);
    add.set_signal_type(1);
    add.set_layer_scaler_width(1920);
    add.set_layer_scaler_height(1080);
    ExpectProjectChange(p, Send(p, 0x051201, add));
    Splice::CLockSignalLayer lock;
    lock.set_layer_id("S1");
    lock.set_blocked(true);
    ExpectProjectChange(p, Send(p, 0x051203, lock));
    // Points the layer at another signal. It was added with signal type 1 and no signal index;
    // afterwards it has type 2 and index 1.
    Splice::CSetLayerInputSource input;
    input.set_layer_id("S1");
    input.set_slot_number(1);
    input.set_board_type(3);
    input.set_signal_index(1);
    input.set_signal_type(2);
    ExpectProjectChange(p, Send(p, 0x051209, input));
    Splice::CSetSignalLayerZOrder z;
    // zo points into z, which owns the entry. Both are used again near the end of the test, so z
    // must stay alive and must not be cleared.
    Splice::CSignalLayerZOrder* zo = z.add_orders();
    zo->set_layer_id("S1");
    zo->set_layer_z_order(5);
    ExpectProjectChange(p, Send(p, 0x051205, z));
    // Only the slot is given, so the cut is filed under a key whose other parts are 0. It is a
    // different key from that of layer S1, although both use slot 1.
    Splice::CSetSignalCutInfo cut;
    cut.set_slot_number(1);
    cut.set_cut_area_width(960);
    cut.set_cut_area_height(540);
    ExpectProjectChange(p, Send(p, 0x051206, cut));
    Splice::CSetSignalCropSwith crop;
    crop.set_slot_number(1);
    crop.set_signal_crop_enable(true);
    ExpectProjectChange(p, Send(p, 0x051208, crop));
    Splice::CSetLayerLayoutInfo layout;
    layout.set_layout_type(3);
    ExpectProjectChange(p, Send(p, 0x051207, layout));

    const SScreenState& s = p.Screen();
    EXPECT_EQ(s.portDisplay.at(1).red, 10);
    EXPECT_EQ(s.portDisplay.at(1).alpha, 200);
    EXPECT_TRUE(s.portDisplay.at(3).orderEnable);
    // The refused command must not leave an empty entry behind for port 4.
    EXPECT_EQ(s.portDisplay.count(4), 0u);
    ASSERT_EQ(s.signalLayers.size(), 1u);
    EXPECT_TRUE(s.signalLayers[0].locked);
    EXPECT_EQ(s.signalLayers[0].zorder, 5);
    EXPECT_EQ(s.signalLayers[0].width, 1920);
    // Follows the input source command: slot 1, board type 3, a value that was not sent and stays
    // 0, signal index 1 and signal type 2.
    EXPECT_EQ(s.signalLayers[0].signal, (SSignalKey{1, 3, 0, 1, 2}));
    EXPECT_EQ(s.signalCuts.at(SSignalKey{1, 0, 0, 0, 0}).width, 960);
    EXPECT_TRUE(s.signalCrops.at(SSignalKey{1, 0, 0, 0, 0}));
    const Json::Value screen = CurrentScreen(p);
    // Settings are stored under a name of their own, and inside it under the message's field
    // names, so renaming a field in the message also changes the file.
    EXPECT_EQ(screen["settings"]["layerLayout"]["layout_type"].asInt(), 3);
    EXPECT_EQ(screen["signalLayers"][0]["id"].asString(), "S1");
    // Only ports with settings are listed, in order of their index. Entry 0 is therefore port 1
    // here, not port 0.
    EXPECT_EQ(screen["portDisplay"][0]["red"].asInt(), 10);

    // The small model splices at most eight layers.
    for (int i = 2; i <= 8; ++i) {
        // Seven more layers join S1, which makes eight. add still carries the slot, board and size
        // of S1, so layers may share a signal and only the id has to be new.
        add.set_layer_id("S" + std::to_string(i));
        ASSERT_EQ(OpResult(Send(p, 0x051201, add)), kOpOk);
    }
    add.set_layer_id("S9");
    EXPECT_EQ(OpResult(Send(p, 0x051201, add)), kOpBadArgument);
    // The message is the earlier one with just the id replaced. S1 must keep its order of 5, as
    // checked below.
    zo->set_layer_id("S99");
    EXPECT_EQ(OpResult(Send(p, 0x051205, z)), kOpBadArgument);
    EXPECT_EQ(p.Screen().signalLayers[0].zorder, 5);
    Splice::CDeleteSignalLayer del;
    del.set_layer_id("S2");
    ExpectProjectChange(p, Send(p, 0x051202, del));
    // Eight layers less S2. The refused S9 must not be counted.
    EXPECT_EQ(p.Screen().signalLayers.size(), 7u);
    // With is_delete_all set, the empty id is not looked up. Without clearing it, the message
    // would still name S2, which no longer exists.
    del.set_layer_id("");
    del.set_is_delete_all(true);
    ExpectProjectChange(p, Send(p, 0x051202, del));
    EXPECT_TRUE(p.Screen().signalLayers.empty());
}

// Port and fibre backups show in the output-port detection and are reported as changed ports;
// a backup of itself, of an unknown port or of a port that is itself a backup is refused.
TEST(SimScreen, FailoverBackupsReachTheOutputPorts)
{
    CSimProcessor p;
    p.OpenInMemory(9203, kModelTypeSmall, FixedId());
    Fail::CSetNetportBackup backups;
    // The message holds this single entry throughout the test. b points into it, and later steps
    // rewrite the entry instead of adding others.
    Fail::SPortBackup* b = backups.add_ports_backup();
    b->set_global_port_index(2);
    b->set_is_backup(true);
    b->set_primary_port_index(0);
    // Sent without an answer, so the notifications are the only sign that the command worked.
    SHandled h = Send(p, 0x050B03, backups, 2);
    const SNotification* n = Note(h, 0x010401);
    ASSERT_NE(n, nullptr);
    auto added = Parse<ResponseFrame::COutputportAdd>(n->payload);
    ASSERT_EQ(added.add_ports_size(), 1);
    // The port reported as changed is the primary, port 0, with port 2 given as its backup. The
    // backup port has no entry of its own in the notification.
    EXPECT_EQ(added.add_ports(0).global_port_index(), 0);
    EXPECT_TRUE(added.add_ports(0).is_exist_fixed_backup());
    EXPECT_EQ(added.add_ports(0).fixed_backup_port().global_port_index(), 2);
    EXPECT_EQ(added.add_ports(0).fixed_backup_port().slot_number(), 2);
    EXPECT_NE(Note(h, 0x010701), nullptr);

    auto ports = Parse<DetectAnswer::AnswerDetectOutputPort>(Query(p, 0x010400));
    // Detection lists all four ports, whether or not they have a backup, so the position in the
    // list can be read as the port index here.
    ASSERT_EQ(ports.port_infos_size(), 4);
    EXPECT_TRUE(ports.port_infos(0).is_exist_fixed_backup());
    EXPECT_EQ(ports.port_infos(0).fixed_backup_port().global_port_index(), 2);
    EXPECT_FALSE(ports.port_infos(1).is_exist_fixed_backup());

    // Fibres have indexes of their own that also start at 0. Fibre 1 backing fibre 0 does not
    // touch the port backups, which the table below still expects to hold just port 2 for port 0.
    Fail::CSetFiberBackup fibres;
    Fail::SFiberBackup* f = fibres.add_fibers_backup();
    f->set_global_fiber_index(1);
    f->set_is_backup(true);
    f->set_primary_fiber_index(0);
    h = Send(p, 0x050B05, fibres);
    EXPECT_EQ(OpResult(h), kOpOk);
    // Checked first because the next line reads through the pointer.
    ASSERT_NE(Note(h, 0x010401), nullptr);
    added = Parse<ResponseFrame::COutputportAdd>(Note(h, 0x010401)->payload);
    ASSERT_EQ(added.add_fibers_size(), 1);
    EXPECT_EQ(added.add_fibers(0).fixed_backup_port().global_port_index(), 1);
    ports = Parse<DetectAnswer::AnswerDetectOutputPort>(Query(p, 0x010400));
    ASSERT_EQ(ports.fiber_infos_size(), 2);
    EXPECT_TRUE(ports.fiber_infos(0).is_exist_fixed_backup());

    // The rows build on port 2 backing port 0, with ports 0 to 3 present. The last two would make
    // a chain: port 2 cannot be a primary since it is a backup, and port 0 cannot become a backup
    // since it is a primary.
    struct Row {
        const char* what;
        int32_t backup, primary;
    } bad[] = {{"backup of itself", 1, 1}, {"unknown backup port", 7, 1}, {"unknown primary", 1, 9},
               {"primary that is a backup", 1, 2}, {"backup that is a primary", 0, 3}};
    for (const Row& r : bad) {
        SCOPED_TRACE(r.what);
        b->set_global_port_index(r.backup);
        b->set_primary_port_index(r.primary);
        h = Send(p, 0x050B03, backups);
        EXPECT_EQ(OpResult(h), kOpBadArgument);
        EXPECT_TRUE(h.notifications.empty());
        // The key is the backup port and the value its primary, so a port can back up one other
        // port at most.
        EXPECT_EQ(p.Screen().portBackups, (std::map<int32_t, int32_t>{{2, 0}}));
    }

    // Port 2 no longer a backup: port 0 is reported again, without one.
    b->set_global_port_index(2);
    b->set_is_backup(false);
    h = Send(p, 0x050B03, backups);
    EXPECT_EQ(OpResult(h), kOpOk);
    added = Parse<ResponseFrame::COutputportAdd>(Note(h, 0x010401)->payload);
    ASSERT_EQ(added.add_ports_size(), 1);
    EXPECT_FALSE(added.add_ports(0).is_exist_fixed_backup());
    EXPECT_TRUE(p.Screen().portBackups.empty());
}

// Network, failover and view settings are kept as sent; the canvas frame rate is the vertical sync rate
// of the basic information and is reported when it changes; a canvas beyond the model is refused.
TEST(SimScreen, NetworkAndViewSettings)
{
    CSimProcessor p;
    p.OpenInMemory(9204, kModelTypeSmall, FixedId());
    Net::CSetVideoNetworkBitDepth depth;
    depth.set_bit_depth(10);
    ExpectProjectChange(p, Send(p, 0x050A01, depth));
    Net::CSet3DInfo three;
    // This setting has nested messages and lists, so it covers more than the flat ones around it.
    three.set_type_3d(2);
    three.mutable_sigle_3d()->add_inputs()->set_source_format(4);
    three.mutable_double_3d()->add_eye_priority(1);
    ExpectProjectChange(p, Send(p, 0x050A0B, three));
    Fail::CSetFailOverRole role;
    role.set_role(1);
    ExpectProjectChange(p, Send(p, 0x050B01, role));
    ViewP::CSetHDREnable hdr;
    hdr.set_is_enable(true);
    ExpectProjectChange(p, Send(p, 0x050C06, hdr));
    ViewP::CSetGridInfo grid;
    grid.set_spacing(16);
    grid.set_alpha(255);
    ExpectProjectChange(p, Send(p, 0x050C05, grid));
    ViewP::CImportBackground background;
    // The length is given because the data has a zero byte in it. Built from the literal alone,
    // the string would stop after three bytes and the size check below would fail.
    background.add_file_datas(std::string("\xFF\xD8\xFF\x00jpeg", 8));
    ExpectProjectChange(p, Send(p, 0x050C03, background));
    Net::CSetFrameImage frame;
    frame.set_frame_index(2);
    frame.add_image_datas("picture");
    ExpectProjectChange(p, Send(p, 0x050A0C, frame));

    Json::Value screen = CurrentScreen(p);
    EXPECT_EQ(screen["settings"]["videoNetworkBitDepth"]["bit_depth"].asInt(), 10);
    EXPECT_EQ(screen["settings"]["threeD"]["type_3d"].asInt(), 2);
    EXPECT_EQ(screen["settings"]["failoverRole"]["role"].asInt(), 1);
    EXPECT_TRUE(screen["settings"]["hdr"]["is_enable"].asBool());
    EXPECT_EQ(screen["settings"]["grid"]["spacing"].asInt(), 16);
    // The project file is expected to give the sizes of the pictures: 8 bytes for the background
    // and 7 for "picture".
    EXPECT_EQ(screen["background"]["bytes"].asUInt(), 8u);
    // The list holds the images that were set and not one place per index, so the image with index
    // 2 is entry 0.
    EXPECT_EQ(screen["frameImages"][0]["index"].asInt(), 2);
    EXPECT_EQ(screen["frameImages"][0]["bytes"].asUInt(), 7u);

    // The canvas size alone (frame rate 0, as the control layer sends it) keeps the rate: no sync report.
    ViewP::CSetCanvasSizeFramerate canvas;
    canvas.set_width(3840);
    canvas.set_height(1080);
    SHandled h = Send(p, 0x050C01, canvas, 2);
    EXPECT_EQ(Note(h, 0x010207), nullptr);
    EXPECT_NE(Note(h, 0x010701), nullptr);
    EXPECT_EQ(p.Screen().canvas.width, 3840);
    // The message still has the size from before, so the rate is the only change, and it must
    // bring the sync report that was missing above.
    canvas.set_framerate(50000);
    h = Send(p, 0x050C01, canvas);
    EXPECT_EQ(OpResult(h), kOpOk);
    ASSERT_NE(Note(h, 0x010207), nullptr);
    EXPECT_EQ(Parse<ResponseFrame::CPrcVsyncFrameRate>(Note(h, 0x010207)->payload).vsync_frame_rate(), 50000);
    // The rate is asked for again by query, so the notification and the basic information cannot
    // drift apart.
    const auto basic = Parse<DetectAnswer::AnswerDetectBasicInfo>(Query(p, 0x010100));
    EXPECT_EQ(basic.vsync_framerate(), 50000);

    const std::string before = CurrentFile(p);
    // 3840 was accepted a moment ago, so this is exactly one past the limit.
    canvas.set_width(3841);  // beyond the small model's canvas
    EXPECT_EQ(OpResult(Send(p, 0x050C01, canvas)), kOpBadArgument);
    // Back to a valid width, so that the negative rate is the only fault in the message.
    canvas.set_width(1920);
    canvas.set_framerate(-1);
    EXPECT_EQ(OpResult(Send(p, 0x050C01, canvas)), kOpBadArgument);
    // Indexes start at 0, so the cap itself is the first one that is refused.
    frame.set_frame_index(CSimScreenCommands::kMaxFrameImages);
    EXPECT_EQ(OpResult(Send(p, 0x050A0C, frame)), kOpBadArgument);
    Net::CSetFrameMultiplexing manyFrames;
    // The loop runs up to and including the cap, which gives one entry too many.
    for (size_t i = 0; i <= CSimScreenCommands::kMaxSettingList; ++i)
        manyFrames.add_frame_multiplexings()->set_frame_type(1);
    EXPECT_EQ(OpResult(Send(p, 0x050A06, manyFrames)), kOpBadArgument);
    const std::string never = std::string("\x0A\x20\x41", 3);
    EXPECT_EQ(OpResult(p.Handle(0x050A09, 1, reinterpret_cast<const uint8_t*>(never.data()), never.size())),
              kOpUndecodable);
    // Covers the five refused commands above at once: width, rate, frame index, list length and
    // undecodable bytes.
    EXPECT_EQ(CurrentFile(p), before);

    // Clearing the background.
    ViewP::CClearBackground clear;
    clear.add_reserve(0);
    ExpectProjectChange(p, Send(p, 0x050C04, clear));
    EXPECT_FALSE(p.Screen().hasBackground);
}

// The screen survives a restart on the same port, and a stored screen of the wrong shape does not
// cost the processor its identity.
TEST(SimScreen, ScreenKeptInDataFolder)
{
    tqtest::TempDir dir;
    const std::string folder = dir.Path() + "/";
    std::string id, file;
    {
        // The inner scope ends the first processor before the next one opens the folder, so what
        // the second one knows must come from disk.
        CSimProcessor p;
        ASSERT_TRUE(p.Open(folder, 9205, kModelTypeLarge));
        id = p.IdentityText();
        Layout::CAddNewLayer layer;
        layer.set_layer_id("L1");
        ASSERT_EQ(OpResult(Send(p, 0x050D01, layer)), kOpOk);
        ASSERT_EQ(OpResult(Send(p, 0x050F01, Cabinet("C1", 0, "L1"))), kOpOk);
        Fail::CSetNetportBackup backups;
        Fail::SPortBackup* b = backups.add_ports_backup();
        b->set_global_port_index(3);
        b->set_is_backup(true);
        b->set_primary_port_index(1);
        ASSERT_EQ(OpResult(Send(p, 0x050B03, backups)), kOpOk);
        ViewP::CSetCanvasSizeFramerate canvas;
        // Wider than the 3840 that the small model accepts by command, so this needs the large
        // model.
        canvas.set_width(7680);
        canvas.set_height(2160);
        canvas.set_framerate(120000);
        ASSERT_EQ(OpResult(Send(p, 0x050C01, canvas)), kOpOk);
        Splice::CAddNewSignalLayer add;
        add.set_layer_id("S1");
        ASSERT_EQ(OpResult(Send(p, 0x051201, add)), kOpOk);
        Net::CSetLowLatency low;
        low.set_is_enable(true);
        ASSERT_EQ(OpResult(Send(p, 0x050A09, low)), kOpOk);
        file = CurrentFile(p);
    }
    CSimProcessor again;
    // Opened as the small model on purpose. The stored screen must come back byte for byte, with
    // nothing cut down to the smaller model's limits.
    ASSERT_TRUE(again.Open(folder, 9205, kModelTypeSmall));
    ASSERT_EQ(again.IdentityText(), id);
    EXPECT_EQ(CurrentFile(again), file);
    EXPECT_EQ(again.Screen().portBackups, (std::map<int32_t, int32_t>{{3, 1}}));
    EXPECT_TRUE(again.Screen().settings.at("lowLatency")["is_enable"].asBool());
    // The backup must reach the detection answer after loading as well, not just the stored map.
    const auto ports = Parse<DetectAnswer::AnswerDetectOutputPort>(Query(again, 0x010400));
    EXPECT_TRUE(ports.port_infos(1).is_exist_fixed_backup());
    const auto basic = Parse<DetectAnswer::AnswerDetectBasicInfo>(Query(again, 0x010100));
    EXPECT_EQ(basic.vsync_framerate(), 120000);

    // A screen whose parts have the wrong types: the rest of the state loads, the screen starts fresh.
    const std::string stateFile = folder + id + "/state.json";
    Json::Value state;
    {
        // The scope closes the file for reading before it is written again below.
        std::ifstream in(stateFile);
        Json::CharReaderBuilder b;
        std::string errors;
        ASSERT_TRUE(Json::parseFromStream(b, in, &state, &errors));
    }
    // The faults differ on purpose: text in place of a list, a number and an object, a number out
    // of range, and an empty object for the backups. Each part must fall back by itself.
    state["screen"]["layers"] = "not a list";
    state["screen"]["cabinets"][0]["width"] = "wide";
    state["screen"]["canvas"]["framerate"] = -5;
    state["screen"]["settings"]["lowLatency"] = Json::Value("on");
    state["screen"]["portBackups"] = Json::Value(Json::objectValue);
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before the third processor opens it.
    std::ofstream(stateFile) << Json::writeString(Json::StreamWriterBuilder(), state);
    CSimProcessor third;
    ASSERT_TRUE(third.Open(folder, 9205, kModelTypeSmall));
    EXPECT_EQ(third.IdentityText(), id);
    EXPECT_TRUE(third.Screen().layers.empty());
    // The cabinet itself is kept and only its width falls back to 0. One bad member does not throw
    // away the whole entry.
    ASSERT_EQ(third.Screen().cabinets.size(), 1u);
    EXPECT_EQ(third.Screen().cabinets[0].width, 0);
    EXPECT_EQ(third.Screen().cabinets[0].layer, "");  // its layer did not load
    // Neither the stored -5 nor the earlier 120000 is used. A rate that is not valid gives way to
    // the default.
    EXPECT_EQ(third.Screen().canvas.framerate, 60000);
    EXPECT_EQ(third.Screen().settings.count("lowLatency"), 0u);
    EXPECT_TRUE(third.Screen().portBackups.empty());
}

// An imported project's file is kept whole: exported, opened and reported with the same bytes,
// also after a restart; deleting the project removes its file; ids that are no identity are refused.
TEST(SimScreen, ImportedProjectKeepsItsFile)
{
    tqtest::TempDir dir;
    const std::string folder = dir.Path() + "/";
    const std::string pid = "AAAAAAAA-BBBB-CCCC-DDDDEEEEFFFF0000";
    std::string content;
    // The second term shifts the pattern by one every 256 bytes: byte 0 is 0, byte 256 is 1.
    // Blocks that are swapped or lost therefore show up in the comparison. The very first byte is
    // zero, so code that treats the data as C text would keep nothing.
    for (int i = 0; i < 70000; ++i)
        content.push_back(char(i * 31 + (i >> 8)));  // zeros and high bytes included
    std::string dataFolder;
    {
        CSimProcessor p;
        ASSERT_TRUE(p.Open(folder, 9206, kModelTypeSmall));
        dataFolder = p.DataFolder();
        // The file is sent in two pieces, of 40000 and 30000 bytes, which must be joined in this
        // order to give the 70000 reported below.
        ProjectManage::CImportProject import;
        import.set_project_id(pid);
        import.set_file_name("show.capf");
        import.add_file_datas(content.substr(0, 40000));
        import.add_file_datas(content.substr(40000));
        const SHandled h = Send(p, 0x030500, import);
        EXPECT_EQ(OpResult(h), kOpOk);
        const SNotification* created = Note(h, 0x010702);
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(Parse<ResponseFrame::CProjectNew>(created->payload).file_size(), 70000);
    }
    struct stat st{};
    // The file is named after the project id, inside the processor's own data folder.
    ASSERT_EQ(::stat((dataFolder + "projects/" + pid + ".prj").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 70000);

    // A new processor on the same folder, so the export below is served from what was stored and
    // not from memory.
    CSimProcessor p;
    ASSERT_TRUE(p.Open(folder, 9206, kModelTypeSmall));
    ProjectManage::CExportProject exp;
    exp.set_project_id(pid);
    SHandled h = Send(p, 0x030600, exp);
    const auto data = Parse<ProjectManage::CExportProjectData>(h.payload);
    // The export comes as one piece, although the import came in two. The pieces are not
    // remembered.
    ASSERT_EQ(data.file_datas_size(), 1);
    EXPECT_EQ(data.file_datas(0), content);
    // Opening makes the project the current one, and the steps below depend on that.
    ProjectManage::COpenProject open;
    open.set_project_id(pid);
    h = Send(p, 0x030100, open);
    const auto opened = Parse<ResponseFrame::CProjectOpen>(Note(h, 0x010704)->payload);
    EXPECT_EQ(opened.project_file_info(0), content);
    EXPECT_EQ(CurrentFile(p), content);
    // Screen commands on it are kept, but its file stays the imported one: no project change to report.
    Layout::CAddNewLayer layer;
    layer.set_layer_id("L1");
    h = Send(p, 0x050D01, layer);
    EXPECT_EQ(OpResult(h), kOpOk);
    EXPECT_EQ(Note(h, 0x010701), nullptr);
    EXPECT_EQ(p.Screen().layers.size(), 1u);
    EXPECT_EQ(CurrentFile(p), content);

    // Refused: no identity as id, no data, a file beyond the cap. Nothing is stored.
    ProjectManage::CImportProject bad;
    // The id becomes part of a file path, so one with path parts in it would lead out of the
    // projects folder. It must be refused before anything is written.
    bad.set_project_id("../../etc/passwd");
    bad.add_file_datas("x");
    EXPECT_EQ(OpResult(Send(p, 0x030500, bad)), kOpBadArgument);
    // A well-formed id from here on, so the next two refusals can only come from the data.
    bad.set_project_id("BBBBBBBB-BBBB-CCCC-DDDDEEEEFFFF0000");
    bad.clear_file_datas();
    EXPECT_EQ(OpResult(Send(p, 0x030500, bad)), kOpBadArgument);
    // One byte beyond the cap, sent as a single piece.
    bad.add_file_datas(std::string(CSimProjectFiles::kMaxFileBytes + 1, 'P'));
    EXPECT_EQ(OpResult(Send(p, 0x030500, bad)), kOpBadArgument);
    // The project the processor starts with and the imported one. None of the refused imports may
    // appear in the list.
    EXPECT_EQ(p.State().projects.size(), 2u);

    // The project deleted here is the one that is open, so deleting must also work for the current
    // project.
    ProjectManage::CDeleteProject del;
    del.set_project_id(pid);
    EXPECT_EQ(OpResult(Send(p, 0x030400, del)), kOpOk);
    EXPECT_NE(::stat((dataFolder + "projects/" + pid + ".prj").c_str(), &st), 0);
}

// Random bytes sent to every command of the screen groups never crash the processor and leave
// the screen as it was whenever the command is refused.
TEST(SimScreen, GarbageToEveryScreenCommand)
{
    CSimProcessor p;
    p.OpenInMemory(9207, kModelTypeLarge, FixedId());
    // A fixed seed sends the same bytes on every run, so a failure can be repeated.
    uint32_t seed = 12345;
    auto next = [&] {
        // Unsigned arithmetic wraps around by definition, which the generator relies on. The
        // result is taken from the higher bits, because the lowest bits of such a generator repeat
        // after a short cycle.
        seed = seed * 1103515245u + 12345u;
        return uint8_t(seed >> 16);
    };
    for (uint32_t group : {0x050A00u, 0x050B00u, 0x050C00u, 0x050D00u, 0x050E00u, 0x050F00u, 0x051000u, 0x051200u}) {
        // Joined to the group below, so 0x050F00 and 0x0D give 0x050F0D, the highest command
        // number that the tests above use in these groups.
        for (uint32_t grand = 1; grand <= 0x0D; ++grand) {
            for (int round = 0; round < 20; ++round) {
                // Lengths run from 0 to 39, so empty messages are sent too.
                std::vector<uint8_t> junk(size_t(next() % 40));
                for (uint8_t& b : junk)
                    b = next();
                // Taken anew in each round, because some junk does decode and is accepted, and may
                // then have changed the screen rightly.
                const std::string before = CurrentFile(p);
                const SHandled h = p.Handle(group | grand, 1, junk.data(), junk.size());
                // For accepted junk it is enough that the call returned; what it did to the screen
                // is not judged.
                if (OpResult(h) != kOpOk) {
                    EXPECT_TRUE(h.notifications.empty());
                    EXPECT_EQ(CurrentFile(p), before);
                }
            }
        }
    }
}

// Through the device library: a layer and a cabinet added with the library's own commands show in the
// current project the processor reports; a port backup comes back as a port notification and on detection.
TEST(SimScreenEndToEnd, LayoutAndBackupThroughTheDeviceLibrary)
{
    using namespace simtest;
    // Gives the test a home folder of its own; the simulator keeps its data below it too.
    tqtest::TempHome home;
    const uint16_t port = FreeUdpPort();
    SimChild sim;
    ASSERT_TRUE(sim.Start(port, home.Path() + "/sims/", {"--model=12"}));

    IDeviceManager* mgr = GetHwDeviceManager();
    ASSERT_NE(mgr, nullptr);
    // Starts with no links left over from other tests in the same program.
    ASSERT_EQ(mgr->DisconnectAllDevice(), 0);
    // Lives on the stack while the manager holds its address, so it must be taken out again before
    // the test ends.
    tqtest::CRecordKeepingHost host;
    mgr->SetHostCallBack(&host);
    const int32_t ports[1] = {port};
    // Addresses are passed in network byte order, here and in the detection by link below.
    const uint32_t loop = htonl(INADDR_LOOPBACK);
    const uint32_t addresses[1] = {loop};
    ASSERT_EQ(mgr->AddLocalPorts(ports, 1), 0);
    // The search may be made again (at most three times) when the simulator
    // missed its reply window on a loaded machine.
    tqtest::RepeatUntil([&] { ASSERT_EQ(mgr->SearchDevicesByAddress(addresses, ports, 1), 0); },
                        [&] { return mgr->GetTcpPortByUdpPort(port) == sim.TcpPort(); });
    IPelorinOP* op = mgr->GetPelorinOP();
    ASSERT_NE(op, nullptr);
    // Filled in by the detection below. The commands after it use this id to name the processor.
    GUID id;
    ASSERT_EQ(op->DetectPrcBasicInfoByLink(loop, sim.TcpPort(), port, id), 0);

    // Its current project's file is the project archive of its screen.
    const std::string layerId = "0A0B0C0D-0E0F-1011-1213141516171819";
    const std::string cabinetId = "CA0B0C0D-0E0F-1011-1213141516171819";
    SPrcNewLayer layer;
    layer.layerId = layerId;
    layer.layerName = "Front";
    layer.show = true;
    ASSERT_EQ(op->AddNewLayer(id, layer), 0);  // waits for the processor's answer
    SPrcCabinet cabinet;
    cabinet.cabinetId = cabinetId;
    cabinet.layerId = layerId;
    cabinet.width = 500;
    cabinet.height = 500;
    ASSERT_EQ(op->AddNewCabinet(id, cabinet), 0);  // posted
    // The cabinet was only posted, so its 0 does not mean that the processor has handled it. Two
    // changes are awaited, one for the layer and one for the cabinet; asking for the project
    // sooner could give a file without the cabinet.
    ASSERT_TRUE(host.WaitFor("OnCurProjectChange", 2, 3000));

    ASSERT_EQ(op->DetectPrcCurrentProject(id), 0);
    std::string basic, layout;
    ASSERT_TRUE(ArchiveEntry(host.projectFile, "BasicInformation", basic));
    // The name of the project that the simulator starts with, as no other was created or opened.
    EXPECT_NE(basic.find("<ProjectName>Project 1</ProjectName>"), std::string::npos) << basic;
    ASSERT_TRUE(ArchiveEntry(host.projectFile, "CabinetLayout", layout));
    EXPECT_NE(layout.find(cabinetId), std::string::npos) << layout;
    // The layer's id stands here as an entry of its own or as the cabinet's reference; the name
    // "Front" below can come only from the layer.
    EXPECT_NE(layout.find(layerId), std::string::npos) << layout;
    EXPECT_NE(layout.find("Front"), std::string::npos) << layout;
    std::string functions;
    // This entry only has to exist; its content is not checked.
    EXPECT_TRUE(ArchiveEntry(host.projectFile, "Functions", functions));

    SPrcPortBackup backup;
    backup.globalIndex = 1;
    backup.isBackup = true;
    backup.primaryIndex = 0;
    ASSERT_EQ(op->SetNetportBackup(id, {backup}), 0);
    // The command's answer and the port notification are separate messages, so the notification is
    // awaited on its own.
    ASSERT_TRUE(host.WaitFor("OnOutputPortAdd", 1, 3000));
    ASSERT_EQ(op->DetectPrcOutputPort(id), 0);
    // Detection brings the full list of four ports, so index 0 below is the primary port, with
    // port 1 as its backup.
    ASSERT_EQ(host.ports.size(), 4u);
    EXPECT_TRUE(host.ports[0].bHasFixedBackup);
    EXPECT_EQ(host.ports[0].sFixedBackupMask.globalPortIndex, 1);

    // Taken out first, so that disconnecting cannot call into host while the test is ending. The
    // disconnect and the port removal then undo the set-up for tests that follow in the same
    // program.
    mgr->SetHostCallBack(nullptr);
    mgr->DisconnectAllDevice();
    mgr->RemoveLocalPort(port);
}
