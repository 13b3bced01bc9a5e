// The simulator's health, dynamic gamut, receiver, VRAX and picture command
// families: state, the queries and notifications that show it, bad input and
// persistence; plus one run through the device library.
#include "SimProcessor.h"
#include "SimTestSupport.h"

#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IPelorinOP.h"
#include "TQHVNDevice/PelorinLayoutArgs.h"
#include "TQHVNDevice/PelorinReceiverArgs.h"
#include "pelorin/proto/DetectAnswer.pb.h"
#include "pelorin/proto/ProjectOperate.C3DLUT.pb.h"
#include "pelorin/proto/ProjectOperate.CabinetLayout.pb.h"
#include "pelorin/proto/ProjectOperate.ColorCurves.pb.h"
#include "pelorin/proto/ProjectOperate.DynamicGamut.pb.h"
#include "pelorin/proto/ProjectOperate.GlobalColor.pb.h"
#include "pelorin/proto/ProjectOperate.HealthSet.pb.h"
#include "pelorin/proto/ProjectOperate.InputSignal.pb.h"
#include "pelorin/proto/ProjectOperate.Prismora.pb.h"
#include "pelorin/proto/PrcStatuSet.pb.h"
#include "pelorin/proto/ProjectOperate.TestPattern.pb.h"
#include "pelorin/proto/ReceiverOperate.GeneralSet.pb.h"
#include "pelorin/proto/ReceiverOperate.OSD.pb.h"
#include "pelorin/proto/ReceiverOperate.VRAX.pb.h"
#include "pelorin/proto/ResponseFrame.pb.h"
#include "support/RecordKeepingHost.h"
#include "support/RepeatUntil.h"
#include "support/TempHome.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace velmorasim;
using namespace ProjectOperate;
using namespace ReceiverOperate;
using simtest::FixedId;
using simtest::kQuery;
using simtest::OpResult;
using simtest::Send;

namespace {

// Runs a detection query straight through Handle, without a socket, and parses the payload as M. A
// payload that does not parse marks the test as failed but still returns the message, so a caller
// that indexes into a repeated field should assert its size first.
template <class M>
M Answer(CSimProcessor& p, uint32_t query)
{
    const SHandled h = p.Handle(query, 1, kQuery.data(), kQuery.size());
    M a;
    EXPECT_TRUE(a.ParseFromArray(h.payload.data(), int(h.payload.size())));
    return a;
}

// Returns the first notification with this id, parsed as M. If there is none, the test is marked
// as failed and an empty message comes back; its repeated fields then have size 0, which is why
// callers that go on to index them assert the size before.
template <class M>
M Note(const SHandled& h, uint32_t id)
{
    M m;
    for (const SNotification& n : h.notifications)
        if (n.commandId == id) {
            EXPECT_TRUE(m.ParseFromArray(n.payload.data(), int(n.payload.size())));
            return m;
        }
    ADD_FAILURE() << "no notification " << std::hex << id;
    return m;
}

// Keeps the order in which the notifications were raised, so a comparison with a list checks their
// order and number as well as their ids.
std::vector<uint32_t> NoteIds(const SHandled& h)
{
    std::vector<uint32_t> ids;
    for (const SNotification& n : h.notifications)
        ids.push_back(n.commandId);
    return ids;
}

// A fingerprint of what these command families keep, for comparing the state before and after. The
// log goes in by its length, so a command that merely writes a log entry also changes the text.
// Other state, such as the current project, is not covered.
std::string StateText(const CSimProcessor& p)
{
    const SSimState& s = p.State();
    Json::Value v(Json::objectValue);
    v["health"] = s.health.ToJson();
    v["receivers"] = s.receivers.ToJson();
    v["picture"] = s.picture.ToJson();
    v["log"] = Json::UInt(s.log.size());
    return Json::FastWriter().write(v);
}

// The result points into `a`: it is valid while that message lives and is not assigned anew. Null
// when no card sits at this port and string index.
const DetectAnswer::SReceiverInfo* FindCard(const DetectAnswer::AnswerDetectRcvInfo& a, int port, int index)
{
    for (const DetectAnswer::SReceiverInfo& r : a.receiver_infos())
        if (r.from_port().global_port_index() == port && r.string_index() == index)
            return &r;
    return nullptr;
}

} // namespace

// Health settings are kept, each change is written to the run log (with its notification), and the
// custom colour gamut is what the status detection reports.
TEST(SimHealthCommands, SettingsKeptLoggedAndGamutReported)
{
    // Opened in memory with a fixed identity, so the test needs no folder and the cabinet ids can
    // be foretold.
    CSimProcessor p;
    p.OpenInMemory(9200, kModelTypeSmall, FixedId());
    HealthSet::CSetRcvTemperatureInfo temperature;
    temperature.set_is_rcv_temperature_alert(true);
    temperature.set_rcv_temperature_limit(70);
    HealthSet::CSetVoltage voltage;
    voltage.set_is_voltage2_alert(true);
    voltage.set_voltage2_min(4500);
    voltage.set_voltage2_max(5500);
    HealthSet::CSetPSU psu;
    // Switches on the four single supply alerts through pointers to their setters. The switch for
    // all supplies together stays unset, and that is the one the log line tells of: it reads
    // "power supply alert off" although the four single alerts are on.
    for (auto set : {&HealthSet::CSetPSU::set_is_power1_alert, &HealthSet::CSetPSU::set_is_power2_alert,
                     &HealthSet::CSetPSU::set_is_power3_alert, &HealthSet::CSetPSU::set_is_power4_alert})
        (psu.*set)(true);
    HealthSet::CSetInputSignalInfo input;
    // Slot, board type, signal index and signal type together name the input; these values name
    // the second of the simulator's two inputs.
    input.set_slot_number(1);
    input.set_board_type(3);
    input.set_signal_index(1);
    input.set_signal_type(2);
    input.set_is_input_selected(true);
    input.set_is_expect_format(true);
    input.set_expect_width(1920);
    input.set_expect_height(1080);
    input.set_expect_frame_rate(50000);
    HealthSet::CSetReceiverMails mails;
    HealthSet::SRcvMail* mail = mails.add_rcv_mails();
    mail->set_name("Desk");
    mail->set_address("desk@example.invalid");
    HealthSet::CSetBFan fan;
    fan.set_is_fan_alert(true);
    DynamicGamut::CSetDynamicEnable dynamic;
    dynamic.set_is_enable(true);

    // The rows hold pointers to the messages above, which must therefore outlive the loop.
    struct Row {
        uint32_t id;
        const google::protobuf::MessageLite* m;
        const char* logWord;
    } rows[] = {
        {0x051304, &temperature, "temperature alert on, limit 70"},
        {0x051306, &voltage, "2=4500..5500"},
        {0x051307, &psu, "power supply alert off"},
        {0x051302, &input, "expects 1920x1080@50000"},
        {0x05130C, &mails, "1 receiver"},
        {0x051308, &fan, "fan alert on"},
        {0x051401, &dynamic, "dynamic gamut on"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.logWord);
        const SHandled h = Send(p, r.id, *r.m);
        EXPECT_EQ(OpResult(h), kOpOk);
        // Exactly these two, in this order: a further notification, or the same two swapped, fails
        // the row.
        ASSERT_EQ(NoteIds(h), (std::vector<uint32_t>{0x010601, 0x010701}));  // run log, current project
        const auto log = Note<ResponseFrame::CRunLogChange>(h, 0x010601);
        ASSERT_EQ(log.history_log_infos_size(), 1);
        EXPECT_NE(log.history_log_infos(0).find(r.logWord), std::string::npos) << log.history_log_infos(0);
    }
    const SSimHealthState& s = p.State().health.State();
    EXPECT_TRUE(s.temperatureAlert);
    EXPECT_EQ(s.temperatureLimit, 70);
    // The list counts from 0, so the voltage2 fields arrive at index 1, while the log line still
    // calls it 2. Voltage 1, which the message left unset, must stay without an alert.
    EXPECT_TRUE(s.voltages[1].alert);
    EXPECT_EQ(s.voltages[1].maximum, 5500);
    EXPECT_FALSE(s.voltages[0].alert);
    EXPECT_EQ(s.powerAlerts, (std::array<bool, 4>{{true, true, true, true}}));
    // The single alerts do not add up to the common one: four times true above still leaves this
    // false.
    EXPECT_FALSE(s.allPowerAlert);
    ASSERT_EQ(s.inputs.size(), 1u);
    EXPECT_EQ(s.inputs[0].expectFrameRate, 50000);
    ASSERT_EQ(s.mailReceivers.size(), 1u);
    EXPECT_EQ(s.mailReceivers[0].address, "desk@example.invalid");
    EXPECT_TRUE(s.fanAlert);
    EXPECT_TRUE(s.dynamicGamut);
    // The settings belong to the current project: its file carries them.
    const auto project = Answer<DetectAnswer::AnswerDetectProject>(p, 0x010600);
    ASSERT_EQ(project.project_file_info_size(), 1);
    // The project file is JSON text written without spaces, so the searched text must have none
    // after the colon either.
    EXPECT_NE(project.project_file_info(0).find("\"fanAlert\":true"), std::string::npos);
    EXPECT_NE(project.project_file_info(0).find("desk@example.invalid"), std::string::npos);

    // The custom gamut is posted (no answer) and the status detection reports it.
    DynamicGamut::CSetCustomColorGamut gamut;
    // Coordinates are in hundred-thousandths: 68000 stands for 0.68, and 100000 for 1.
    gamut.set_rb(200);
    gamut.set_rx(68000);
    gamut.set_ry(31000);
    gamut.set_wx(31300);
    gamut.set_wy(32900);
    // The last argument 2 posts the command: it is carried out, but no answer is made.
    const SHandled h = Send(p, 0x051403, gamut, 2);
    EXPECT_FALSE(h.answer);
    const auto status = Answer<DetectAnswer::AnswerDetectStatusInfo>(p, 0x010200);
    EXPECT_EQ(status.custom_color_gamut().rb(), 200);
    EXPECT_EQ(status.custom_color_gamut().rx(), 68000);
    EXPECT_EQ(status.custom_color_gamut().ry(), 31000);
    // The green point was not set in the message, so it is reported as 0 and not filled in from
    // some default gamut.
    EXPECT_EQ(status.custom_color_gamut().gx(), 0);
    EXPECT_EQ(status.custom_color_gamut().wy(), 32900);
}

// The alert mail account's password reaches neither the state file nor the run log; only that one is set is kept.
TEST(SimHealthCommands, SenderPasswordNeverStored)
{
    // This test needs a real folder, because what it looks at is the text of the state file.
    tqtest::TempDir dir;
    CSimProcessor p;
    ASSERT_TRUE(p.Open(dir.Path() + "/", 9201, kModelTypeSmall));
    HealthSet::CSetSenderMail mail;
    mail.set_email_address("wall@example.invalid");
    mail.set_email_password("Secret-Pa55word");
    mail.set_smtp_server("smtp.example.invalid");
    mail.set_is_ssl_on(true);
    mail.set_send_port(465);
    const SHandled h = Send(p, 0x05130B, mail);
    EXPECT_EQ(OpResult(h), kOpOk);
    const SSimHealthState& s = p.State().health.State();
    EXPECT_EQ(s.senderAddress, "wall@example.invalid");
    EXPECT_EQ(s.smtpServer, "smtp.example.invalid");
    EXPECT_TRUE(s.sslOn);
    EXPECT_EQ(s.sendPort, 465);
    EXPECT_TRUE(s.passwordSet);
    // Read while the processor is still open, so the command itself must have written the file,
    // and not the closing of the processor.
    std::ifstream in(p.DataFolder() + "state.json");
    std::stringstream text;
    text << in.rdbuf();
    // The address must be found first: it shows that the mail settings did reach the file, without
    // which the missing password on the next line would prove nothing.
    EXPECT_NE(text.str().find("wall@example.invalid"), std::string::npos);
    EXPECT_EQ(text.str().find("Secret-Pa55word"), std::string::npos);
    // Protobuf stores a string as its plain bytes, so a search through the raw payload would find
    // the password in a log line. Looking for its first part also catches a shortened copy.
    for (const SNotification& n : h.notifications) {
        const std::string payload(n.payload.begin(), n.payload.end());
        EXPECT_EQ(payload.find("Secret"), std::string::npos);
    }
}

// Bad input to every family gets its error answer, raises nothing and changes no state.
TEST(SimHealthCommands, BadInputChangesNothing)
{
    CSimProcessor p;
    p.OpenInMemory(9202, kModelTypeSmall, FixedId());
    const GUID id = FixedId();
    const std::vector<uint8_t> never = {0x0A, 0x02, 0x20, 0xFF, 0xFF};  // a field that never ends

    // The simulator has two inputs, and none of them has signal index 7.
    HealthSet::CSetInputSignalInfo unknownInput;
    unknownInput.set_signal_index(7);
    HealthSet::CSetInputSignalInfo noFormat;
    noFormat.set_slot_number(1);
    noFormat.set_board_type(3);
    noFormat.set_signal_type(1);
    noFormat.set_is_expect_format(true);  // expects a format of 0 x 0
    // The minimum 10 lies above the maximum 5, so no voltage could be within the range.
    HealthSet::CSetVoltage emptyRange;
    emptyRange.set_is_voltage1_alert(true);
    emptyRange.set_voltage1_min(10);
    emptyRange.set_voltage1_max(5);
    HealthSet::CSetSenderMail badPort;
    badPort.set_email_password("pw");
    badPort.set_send_port(70000);
    HealthSet::CSetReceiverMails tooMany;
    // The `<=` is meant: it adds kMaxMailReceivers + 1 receivers, the smallest list that is
    // refused.
    for (size_t i = 0; i <= CSimHealthCommands::kMaxMailReceivers; ++i)
        tooMany.add_rcv_mails()->set_address("a@b");
    DynamicGamut::CSetCustomColorGamut outside;
    // One step beyond 100000, which stands for 1.
    outside.set_rx(100001);
    // The good cabinet comes first so that a command which worked through the list as it went
    // would have switched on card 0 of port 0 before it met the unknown id. The whole list has to
    // be checked before the first change.
    GeneralSet::CSetBeaconEnable beaconUnknown;
    beaconUnknown.add_cabinet_id(CSimReceiverCommands::CabinetId(id, 0, 0));  // a good one first
    beaconUnknown.add_cabinet_id("00000000-0000-0000-0000000000000000");
    beaconUnknown.set_is_enable(true);
    GeneralSet::CSetRcvTestPattern negativePattern;
    // The cabinet exists, so the negative pattern number is the sole reason for the refusal.
    negativePattern.set_cabinet_id(CSimReceiverCommands::CabinetId(id, 1, 1));
    negativePattern.set_select_item(-1);
    GeneralSet::CReloadCabinet reloadMissing;
    GeneralSet::SRcvIndexs* port = reloadMissing.add_port_rcvs();
    port->set_port_index(0);
    port->add_rcv_indexs(2);  // port 0 has cards 0 and 1
    OSD::CClearCableError clearPort9;
    clearPort9.set_port_index(9);
    // The area begins two columns before the right edge and is four wide, so its last two columns
    // lie outside the card.
    VRAX::CSeamsSendTargetData outsideCard;
    outsideCard.set_area_x(kSimCardWidth - 2);
    outsideCard.set_area_width(4);
    outsideCard.set_area_height(1);
    outsideCard.add_data(std::string(4, '\x90'));
    // An area of 4 x 2 needs eight codes; seven are given.
    VRAX::CSeamsSendTargetData shortData;
    shortData.set_area_width(4);
    shortData.set_area_height(2);
    shortData.add_data(std::string(7, '\x90'));
    // Port and card index default to 0, so the first entry names a real card. The second one names
    // port 3, and the command must then be refused as a whole, with the first entry not applied.
    VRAX::CMultiSeamDeltaData oneBadDelta;
    VRAX::CSeamDeltaData* good = oneBadDelta.add_delta_datas();
    good->set_area_width(2);
    good->set_area_height(2);
    good->add_data()->set_delta(5);
    VRAX::CSeamDeltaData* bad = oneBadDelta.add_delta_datas();
    bad->set_rcv_in_port(3);  // no cards behind port 3
    bad->set_area_width(2);
    bad->set_area_height(2);
    // Module indexes run from 0 to kSimModules - 1, so kSimModules is the first one outside.
    VRAX::CColorAdjustSetTargetData moduleOutside;
    moduleOutside.set_is_op_module(true);
    moduleOutside.add_gain_datas()->set_module_index(kSimModules);
    // The inputs report 4096 as their greatest EDID width, so 5000 is too wide; the other values
    // are usual ones and leave the width as the reason.
    InputSignal::CSetSignalEDID edidTooWide;
    edidTooWide.set_slot_number(1);
    edidTooWide.set_board_type(3);
    edidTooWide.set_signal_type(1);
    edidTooWide.set_width(5000);
    edidTooWide.set_height(2160);
    edidTooWide.set_framerate(60000);
    edidTooWide.set_bit_depth(10);
    InputSignal::CSetSignalShadow shadowUnknown;
    shadowUnknown.set_signal_index(5);
    InputSignal::CSetSignalColorspace spaceBeyondOne;  // ten-thousandths: 10001 lies beyond 1
    spaceBeyondOne.set_slot_number(1);
    spaceBeyondOne.set_board_type(3);
    spaceBeyondOne.set_signal_type(1);
    spaceBeyondOne.set_red_space_x(CSimPictureCommands::kChromaticityScale + 1);
    // The types count from 0, so the number of types is itself the first type that is refused.
    ColorCurves::CSetCurvesTable curveType;
    curveType.set_curve_type(CSimPictureCommands::kMaxCurveTypes);
    ColorCurves::CSetCurvesPosition tooManyPoints;
    for (size_t i = 0; i <= CSimPictureCommands::kMaxCurvePoints; ++i)
        tooManyPoints.add_curve_points()->set_x(1.0);
    TestPattern::CImportPicture noPicture;
    // Neither part is beyond the cap by itself, so the check has to add up the parts.
    TestPattern::CImportPicture hugePicture;  // two parts, one byte beyond the cap together
    hugePicture.add_file_datas(std::string(CSimPictureCommands::kMaxPictureBytes / 2, 'J'));
    hugePicture.add_file_datas(std::string(CSimPictureCommands::kMaxPictureBytes / 2 + 1, 'J'));
    C3DLUT::CSet3DLUTFileInfo longTitle;
    longTitle.set_file_name("warm.cube");
    longTitle.set_title(std::string(CSimPictureCommands::kMaxTextBytes + 1, 't'));

    // One table serves all families: a row with a message sends that message, a row without one
    // sends the bytes of `never`.
    struct Row {
        const char* what;
        uint32_t id;
        const google::protobuf::MessageLite* m;  // null: the undecodable bytes
        int32_t result;
    } rows[] = {
        {"health undecodable", 0x051301, nullptr, kOpUndecodable},
        {"gamut undecodable", 0x051403, nullptr, kOpUndecodable},
        {"receiver undecodable", 0x060103, nullptr, kOpUndecodable},
        {"VRAX undecodable", 0x070502, nullptr, kOpUndecodable},
        {"picture undecodable", 0x050903, nullptr, kOpUndecodable},
        {"input alert for an unknown input", 0x051302, &unknownInput, kOpBadArgument},
        {"expected format without a size", 0x051302, &noFormat, kOpBadArgument},
        {"voltage range empty", 0x051306, &emptyRange, kOpBadArgument},
        {"mail port beyond 65535", 0x05130B, &badPort, kOpBadArgument},
        {"too many mail receivers", 0x05130C, &tooMany, kOpBadArgument},
        {"gamut x beyond 1", 0x051403, &outside, kOpBadArgument},
        {"beacon list with an unknown cabinet", 0x060101, &beaconUnknown, kOpBadArgument},
        {"negative test pattern", 0x060105, &negativePattern, kOpBadArgument},
        {"reload of a missing card", 0x060104, &reloadMissing, kOpBadArgument},
        {"cable errors of port 9", 0x060205, &clearPort9, kOpBadArgument},
        {"seam area beyond the card", 0x070402, &outsideCard, kOpBadArgument},
        {"seam data short of the area", 0x070402, &shortData, kOpBadArgument},
        {"one bad delta among good ones", 0x070407, &oneBadDelta, kOpBadArgument},
        {"gain of module 4", 0x070502, &moduleOutside, kOpBadArgument},
        {"EDID wider than the input takes", 0x050102, &edidTooWide, kOpBadArgument},
        {"shadow of an unknown input", 0x050107, &shadowUnknown, kOpBadArgument},
        {"input colour space beyond 1", 0x050108, &spaceBeyondOne, kOpBadArgument},
        {"curve type beyond the curves", 0x050405, &curveType, kOpBadArgument},
        {"too many curve points", 0x050404, &tooManyPoints, kOpBadArgument},
        {"picture without bytes", 0x050704, &noPicture, kOpBadArgument},
        {"picture beyond its cap", 0x050704, &hugePicture, kOpBadArgument},
        {"LUT title beyond its cap", 0x050504, &longTitle, kOpBadArgument},
    };
    // Taken after the messages are built and before the first row; each row works on the state the
    // rows before it left. A change made by any row stays visible in the comparison after the
    // loop.
    const std::string before = StateText(p);
    // The detection answer is compared byte for byte as well, so asking for it must not itself
    // move a counter that a card reports.
    const std::vector<uint8_t> receiversBefore = p.Handle(0x010500, 1, kQuery.data(), kQuery.size()).payload;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const SHandled h = r.m ? Send(p, r.id, *r.m) : p.Handle(r.id, 1, never.data(), never.size());
        EXPECT_EQ(OpResult(h), r.result);
        // A refused command raises no run log entry either, as that would come with a
        // notification.
        EXPECT_TRUE(h.notifications.empty());
    }
    EXPECT_EQ(StateText(p), before);
    EXPECT_EQ(p.Handle(0x010500, 1, kQuery.data(), kQuery.size()).payload, receiversBefore);
}

// Receiver operations act on the card a cabinet id names: the receiver detection shows the change and the
// receiver-change notification carries exactly the cards touched.
TEST(SimReceiverCommands, CabinetCommandsChangeCardsAndNotify)
{
    CSimProcessor p;
    p.OpenInMemory(9203, kModelTypeSmall, FixedId());
    const GUID id = FixedId();

    GeneralSet::CSetBeaconEnable beacon;
    // Card 1 of port 0 and card 0 of port 1: if port and string index were mixed up, the two
    // entries checked below would be swapped.
    beacon.add_cabinet_id(CSimReceiverCommands::CabinetId(id, 0, 1));
    beacon.add_cabinet_id(CSimReceiverCommands::CabinetId(id, 1, 0));
    beacon.set_is_enable(true);
    SHandled h = Send(p, 0x060101, beacon, 2);
    EXPECT_FALSE(h.answer);
    auto change = Note<ResponseFrame::CReceiverChange>(h, 0x010506);
    ASSERT_EQ(change.changed_rcv_infos_size(), 2);
    EXPECT_EQ(change.changed_rcv_infos(0).from_port().global_port_index(), 0);
    EXPECT_EQ(change.changed_rcv_infos(0).string_index(), 1);
    EXPECT_TRUE(change.changed_rcv_infos(0).beacon_enable());
    EXPECT_EQ(change.changed_rcv_infos(1).from_port().global_port_index(), 1);
    EXPECT_EQ(change.changed_rcv_infos(1).string_index(), 0);

    // A cabinet id is taken in any letter case.
    std::string lower = CSimReceiverCommands::CabinetId(id, 1, 1);
    // The cast keeps tolower within its allowed range, as a negative char value is not valid input
    // for it.
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    GeneralSet::CSetRcvTestPattern pattern;
    pattern.set_cabinet_id(lower);
    pattern.set_select_item(5);
    h = Send(p, 0x060105, pattern);
    EXPECT_EQ(OpResult(h), kOpOk);
    GeneralSet::CSetRcvCalibration calibration;
    // The same card as the test pattern above, now named in the id's usual upper case: both
    // settings must end up on card 1 of port 1.
    calibration.set_cabinet_id(CSimReceiverCommands::CabinetId(id, 1, 1));
    calibration.set_cali_type(3);
    EXPECT_EQ(OpResult(Send(p, 0x060106, calibration)), kOpOk);
    OSD::CSetOSDEnable osd;
    osd.set_cabinet_id(CSimReceiverCommands::CabinetId(id, 0, 0));
    osd.set_is_enable(true);
    EXPECT_EQ(OpResult(Send(p, 0x060201, osd)), kOpOk);
    OSD::CSetOSDBigFontEnable font;
    font.set_cabinet_id(CSimReceiverCommands::CabinetId(id, 0, 0));
    font.set_is_enable(true);
    EXPECT_EQ(OpResult(Send(p, 0x060203, font)), kOpOk);
    OSD::CSetOSDShowType showType;
    showType.set_cabinet_id(CSimReceiverCommands::CabinetId(id, 0, 0));
    showType.set_show_type(2);
    h = Send(p, 0x060202, showType);
    EXPECT_EQ(OpResult(h), kOpOk);
    EXPECT_TRUE(h.notifications.empty());  // what the display shows is not part of the card's record
    EXPECT_EQ(p.State().receivers.Card(0, 0)->osdShowType, 2);

    auto cards = Answer<DetectAnswer::AnswerDetectRcvInfo>(p, 0x010500);
    ASSERT_EQ(cards.receiver_infos_size(), 4);
    // These pointers look into `cards` and end with the next assignment to it.
    const DetectAnswer::SReceiverInfo* c00 = FindCard(cards, 0, 0);
    const DetectAnswer::SReceiverInfo* c01 = FindCard(cards, 0, 1);
    const DetectAnswer::SReceiverInfo* c11 = FindCard(cards, 1, 1);
    ASSERT_TRUE(c00 && c01 && c11);
    EXPECT_TRUE(c00->osd_enable());
    EXPECT_TRUE(c00->large_font_enable());
    EXPECT_FALSE(c00->beacon_enable());
    EXPECT_TRUE(c01->beacon_enable());
    // The pattern sent with the lower-case id has reached the same card as the calibration type.
    EXPECT_EQ(c11->test_module_type(), 5);
    EXPECT_EQ(c11->calibration_type(), 3);

    // Beacons off everywhere: only the cards that had one are reported.
    GeneralSet::CAbandonAllBeacon abandon;
    abandon.add_reserve(0);
    h = Send(p, 0x060102, abandon);
    change = Note<ResponseFrame::CReceiverChange>(h, 0x010506);
    // Cards (0, 1) and (1, 0) had a beacon. The other two had none, so nothing changed for them
    // and they are left out.
    EXPECT_EQ(change.changed_rcv_infos_size(), 2);
    for (const auto& r : change.changed_rcv_infos())
        EXPECT_FALSE(r.beacon_enable());

    // Cable errors are counted per card; clearing a port zeroes the counters of its cards only.
    EXPECT_GT(c01->error_frame_count(), 0);
    OSD::CClearCableError clear;
    clear.set_port_index(0);
    h = Send(p, 0x060205, clear);
    change = Note<ResponseFrame::CReceiverChange>(h, 0x010506);
    // Port 0 has two cards, and both are reported.
    EXPECT_EQ(change.changed_rcv_infos_size(), 2);
    cards = Answer<DetectAnswer::AnswerDetectRcvInfo>(p, 0x010500);
    EXPECT_EQ(FindCard(cards, 0, 1)->error_frame_count(), 0);
    // The new answer is searched again, since the old pointers are no longer valid. Port 1 keeps
    // its counts.
    EXPECT_GT(FindCard(cards, 1, 0)->error_frame_count(), 0);

    // A reset card starts again: frame sum and work time from zero, its test pattern ended; it is logged.
    GeneralSet::CResetCabinetRcv reset;
    reset.set_cabinet_id(CSimReceiverCommands::CabinetId(id, 1, 1));
    h = Send(p, 0x060103, reset);
    EXPECT_EQ(OpResult(h), kOpOk);
    // The change of the card comes before the log entry.
    EXPECT_EQ(NoteIds(h), (std::vector<uint32_t>{0x010506, 0x010601}));
    cards = Answer<DetectAnswer::AnswerDetectRcvInfo>(p, 0x010500);
    EXPECT_EQ(FindCard(cards, 1, 1)->frame_sum(), 0);
    EXPECT_EQ(FindCard(cards, 1, 1)->work_time(), 0);
    // Pattern 5 was set on this card above, so 0 here comes from the reset.
    EXPECT_EQ(FindCard(cards, 1, 1)->test_module_type(), 0);

    // A reload of a whole port (no card list) reaches the cards behind it; a port without cards reloads nothing.
    GeneralSet::CReloadCabinet reload;
    // An entry without a card list means all cards of the port. That is why port 3, which has no
    // cards, is accepted here, whereas a list that names a missing card is refused as a bad
    // argument.
    reload.add_port_rcvs()->set_port_index(1);
    reload.add_port_rcvs()->set_port_index(3);
    h = Send(p, 0x060104, reload, 2);
    change = Note<ResponseFrame::CReceiverChange>(h, 0x010506);
    EXPECT_EQ(change.changed_rcv_infos_size(), 2);
    // The reload count is read from the state: port 1 was reloaded once, port 0 not at all.
    EXPECT_EQ(p.State().receivers.Card(1, 0)->reloads, 1);
    EXPECT_EQ(p.State().receivers.Card(0, 0)->reloads, 0);

    // Saving parameters is logged, and changes nothing a card reports.
    GeneralSet::CSaveCabinetParam save;
    save.add_cabinet_ids(CSimReceiverCommands::CabinetId(id, 0, 0));
    h = Send(p, 0x060107, save, 2);
    // One log entry and no receiver change, since the count of saves is kept in the state alone.
    EXPECT_EQ(NoteIds(h), std::vector<uint32_t>{0x010601});
    EXPECT_EQ(p.State().receivers.Card(0, 0)->parameterSaves, 1);

    // Another processor's cabinet ids are not ours.
    GUID other = FixedId();
    // Flips the lowest bit of the first GUID field, 12345678 to 12345679. Port and card are still
    // valid, so the refusal must come from comparing the identity part.
    other.Data1 ^= 1;
    pattern.set_cabinet_id(CSimReceiverCommands::CabinetId(other, 0, 0));
    EXPECT_EQ(OpResult(Send(p, 0x060105, pattern)), kOpBadArgument);
}

// VRAX: seam codes written, moved by deltas and absolute values, read back by area and reset; module gains
// set and read back through the receiver notification; leaving VRAX mode without saving restores the cards.
TEST(SimReceiverCommands, VraxSeamsAndGains)
{
    CSimProcessor p;
    p.OpenInMemory(9204, kModelTypeSmall, FixedId());

    VRAX::CSetVRAXStatus enter;
    // Entering also fixes what a later exit without saving goes back to: the seams and gains as
    // they are now.
    enter.set_is_enter(true);
    SHandled h = Send(p, 0x070101, enter);
    EXPECT_EQ(OpResult(h), kOpOk);
    EXPECT_TRUE(p.State().receivers.State().vraxMode);
    EXPECT_EQ(NoteIds(h), std::vector<uint32_t>{0x010601});

    // The codes fill the area row by row: row 20 gets 81 to 84 at x 10 to 13, row 21 gets 85 to
    // 88.
    VRAX::CSeamsSendTargetData target;
    target.set_rcv_in_port(1);
    target.set_rcv_index(1);
    target.set_area_x(10);
    target.set_area_y(20);
    target.set_area_width(4);
    target.set_area_height(2);
    target.add_data(std::string("\x81\x82\x83\x84\x85\x86\x87\x88", 8));
    EXPECT_FALSE(Send(p, 0x070402, target, 2).answer);

    // A vertical delta moves column i of its area by point i's delta; codes stay within 1..254.
    VRAX::CSeamDeltaData delta;
    delta.set_rcv_in_port(1);
    delta.set_rcv_index(1);
    delta.set_area_x(11);
    delta.set_area_y(20);
    delta.set_area_width(2);
    delta.set_area_height(2);
    delta.set_vertical(true);
    delta.add_data()->set_delta(-2);
    delta.add_data()->set_delta(200);
    Send(p, 0x070406, delta, 2);

    VRAX::CSeamsReadbackTargetData ask;
    ask.set_rcv_in_port(1);
    ask.set_rcv_index(1);
    // Begins one column before the written area and ends one after it, so the answer also shows
    // that the neighbouring codes were left alone.
    ask.set_area_x(9);
    ask.set_area_y(20);
    ask.set_area_width(6);
    ask.set_area_height(2);
    h = Send(p, 0x070401, ask);
    ASSERT_TRUE(h.answer);
    VRAX::AnswerSeamsReadbackTargetData back;
    ASSERT_TRUE(back.ParseFromArray(h.payload.data(), int(h.payload.size())));
    EXPECT_EQ(back.rcv_in_port(), 1);
    EXPECT_EQ(back.rcv_index(), 1);
    EXPECT_EQ(back.area_x(), 9);
    EXPECT_EQ(back.area_width(), 6);
    ASSERT_EQ(back.data_size(), 1);
    // Two rows of six codes, x 9 to 14. The outer columns read 128, the neutral code; between them
    // are the written codes, with columns 11 and 12 moved by the delta.
    const std::vector<uint8_t> expect = {128, 0x81, 0x82 - 2, 254, 0x84, 128, 128, 0x85, 0x86 - 2, 254, 0x88, 128};
    EXPECT_EQ(std::vector<uint8_t>(back.data(0).begin(), back.data(0).end()), expect);

    // Absolute values replace codes; another card is not touched.
    VRAX::CMultiSeamRealData real;
    VRAX::CSeamRealData* r = real.add_seam_datas();
    r->set_rcv_in_port(1);
    r->set_rcv_index(1);
    r->set_area_x(10);
    // One row of two codes: (10, 21) becomes 7 and (11, 21) becomes 9, whatever the delta left
    // there. Row 20 is outside the area and keeps its 0x81.
    r->set_area_y(21);
    r->set_area_width(2);
    r->set_area_height(1);
    r->add_data()->set_value(7);
    r->add_data()->set_value(9);
    Send(p, 0x070408, real, 2);
    EXPECT_EQ(p.State().receivers.SeamCode(1, 1, 10, 21), 7);
    EXPECT_EQ(p.State().receivers.SeamCode(1, 1, 11, 21), 9);
    EXPECT_EQ(p.State().receivers.SeamCode(1, 1, 10, 20), 0x81);
    EXPECT_EQ(p.State().receivers.SeamCode(1, 0, 10, 21), kSimSeamNeutral);

    // Gains: a module-wise target sets one module; the detection and the notification carry it.
    VRAX::CColorAdjustSetTargetData gains;
    // With this switch on, a gain entry applies to the module it names, here the last of card 1 on
    // port 0. Module 2 must still report 0 afterwards.
    gains.set_is_op_module(true);
    VRAX::CGainData* g = gains.add_gain_datas();
    g->set_rcv_in_port(0);
    g->set_rcv_index(1);
    g->set_module_index(3);
    g->set_bright_gain(900);
    g->set_red_gain(910);
    g->set_green_gain(920);
    g->set_blue_gain(930);
    g->set_white_blue_gain(940);
    h = Send(p, 0x070502, gains);
    EXPECT_EQ(OpResult(h), kOpOk);
    auto change = Note<ResponseFrame::CReceiverChange>(h, 0x010506);
    ASSERT_EQ(change.changed_rcv_infos_size(), 1);
    // The notification carries the whole card with all its modules, not just the one that was set.
    ASSERT_EQ(change.changed_rcv_infos(0).module_infos_size(), kSimModules);
    EXPECT_EQ(change.changed_rcv_infos(0).module_infos(3).gain().globalgain(), 900);
    EXPECT_EQ(change.changed_rcv_infos(0).module_infos(3).gain().bgain(), 930);
    EXPECT_EQ(change.changed_rcv_infos(0).module_infos(2).gain().globalgain(), 0);
    // Gains are kept by module and then by place; the white-blue gain is in place 7.
    EXPECT_EQ(p.State().receivers.Card(0, 1)->vrax.gains[3][7], 940);
    auto cards = Answer<DetectAnswer::AnswerDetectRcvInfo>(p, 0x010500);
    EXPECT_EQ(FindCard(cards, 0, 1)->module_infos(3).gain().rgain(), 910);

    // A readback reports the card with its gains.
    VRAX::CColorAdjustReadbackData readback;
    readback.set_rcv_in_port(0);
    readback.set_rcv_index(1);
    readback.set_is_op_module(true);
    readback.add_op_module_indexs(3);
    h = Send(p, 0x070501, readback);
    EXPECT_EQ(OpResult(h), kOpOk);
    change = Note<ResponseFrame::CReceiverChange>(h, 0x010506);
    ASSERT_EQ(change.changed_rcv_infos_size(), 1);
    EXPECT_EQ(change.changed_rcv_infos(0).module_infos(3).gain().ggain(), 920);

    // Leaving without saving: seams and gains are back to what they were on entering.
    VRAX::CSetVRAXStatus leave;
    // is_enter is not set and so is false, which makes this message an exit; is_save_quit decides
    // whether the work is kept.
    leave.set_is_save_quit(false);
    h = Send(p, 0x070101, leave);
    EXPECT_EQ(OpResult(h), kOpOk);
    EXPECT_FALSE(p.State().receivers.State().vraxMode);
    // Both kinds of change are undone, on two different cards: the seams of card (1, 1) and the
    // gains of card (0, 1).
    EXPECT_EQ(p.State().receivers.SeamCode(1, 1, 10, 20), kSimSeamNeutral);
    EXPECT_EQ(p.State().receivers.Card(0, 1)->vrax.gains[3][0], 0);
    // All four cards are reported, although changes were made to two of them.
    EXPECT_EQ(Note<ResponseFrame::CReceiverChange>(h, 0x010506).changed_rcv_infos_size(), 4);

    // Saved changes stay; a seam reset brings one card back to neutral.
    Send(p, 0x070101, enter);
    Send(p, 0x070402, target, 2);
    leave.set_is_save_quit(true);
    Send(p, 0x070101, leave);
    EXPECT_EQ(p.State().receivers.SeamCode(1, 1, 10, 20), 0x81);
    VRAX::CResetAllSeam resetSeams;
    resetSeams.set_rcv_in_port(1);
    resetSeams.set_rcv_index(1);
    // Sent after VRAX mode was left: the reset does not depend on the mode.
    Send(p, 0x070405, resetSeams, 2);
    EXPECT_EQ(p.State().receivers.SeamCode(1, 1, 10, 20), kSimSeamNeutral);

    // Seams switched on and a global calibration mode: every card reports them.
    VRAX::CSetSeamsEnable seams;
    seams.set_is_enable(true);
    // Four is the number of all cards: the switch is common to them and names none.
    EXPECT_EQ(Note<ResponseFrame::CReceiverChange>(Send(p, 0x070404, seams), 0x010506).changed_rcv_infos_size(), 4);
    VRAX::CSetGlobalCalibration calibration;
    calibration.set_calibration_type(2);
    Send(p, 0x070200, calibration);
    // Asked for after both commands, so one answer shows the two settings together.
    cards = Answer<DetectAnswer::AnswerDetectRcvInfo>(p, 0x010500);
    for (const auto& card : cards.receiver_infos()) {
        EXPECT_TRUE(card.adv_seam_enable());
        EXPECT_EQ(card.calibration_type(), 2);
    }
}

// Input-signal settings the input detection reports change it and raise the input-change notification;
// the other picture settings are kept per key, large blocks as size and checksum.
TEST(SimPictureCommands, InputSettingsReportedOthersKept)
{
    CSimProcessor p;
    p.OpenInMemory(9205, kModelTypeSmall, FixedId());
    // Names the second input, which is not connected (see below): an input takes its settings with
    // or without a signal.
    InputSignal::CSetSignalEDID edid;
    edid.set_slot_number(1);
    edid.set_board_type(3);
    edid.set_signal_index(1);
    edid.set_signal_type(2);
    edid.set_width(2560);
    edid.set_height(1440);
    edid.set_framerate(120000);
    edid.set_select_item(2);
    edid.set_bit_depth(12);
    SHandled h = Send(p, 0x050102, edid, 2);
    EXPECT_FALSE(h.answer);
    // The input change comes first, then the change of the current project, whose file keeps the
    // setting.
    EXPECT_EQ(NoteIds(h), (std::vector<uint32_t>{0x010303, 0x010701}));
    auto change = Note<ResponseFrame::CInputSourceChange>(h, 0x010303);
    EXPECT_EQ(change.signal_index(), 1);
    EXPECT_EQ(change.signal_type(), 2);
    EXPECT_EQ(change.edid_width(), 2560);
    EXPECT_EQ(change.edid_framerate(), 120000);
    EXPECT_FALSE(change.is_connected());

    InputSignal::CSetSignalColorspace space;
    // The signal index is left at 0, so this goes to the first input.
    space.set_slot_number(1);
    space.set_board_type(3);
    space.set_signal_type(1);
    space.set_global_space_select(3);
    space.set_red_space_x(7080);  // ten-thousandths, reported as they came
    space.set_white_space_y(3290);
    // Note returns a copy of its own, so the handled result may be a temporary here.
    change = Note<ResponseFrame::CInputSourceChange>(Send(p, 0x050108, space, 2), 0x010303);
    EXPECT_EQ(change.signal_index(), 0);
    EXPECT_EQ(change.red_target_x(), 7080);

    InputSignal::CSetSignalFormat format;
    format.set_slot_number(1);
    format.set_board_type(3);
    format.set_signal_type(1);
    format.set_color_format(2);
    format.set_quanti_range(1);
    Send(p, 0x050103, format, 2);

    auto inputs = Answer<DetectAnswer::AnswerDetectInputsignal>(p, 0x010300);
    ASSERT_EQ(inputs.input_signals_size(), 2);
    EXPECT_EQ(inputs.input_signals(1).edid_width(), 2560);
    EXPECT_EQ(inputs.input_signals(1).edid_height(), 1440);
    EXPECT_EQ(inputs.input_signals(1).edid_bitdepth(), 12);
    EXPECT_EQ(inputs.input_signals(1).edid_select_index(), 2);
    EXPECT_EQ(inputs.input_signals(0).edid_width(), 3840);  // the other input keeps its own
    // The chosen colour space is reported as hdr_color_space, and the colour format of the command
    // below it as sampling.
    EXPECT_EQ(inputs.input_signals(0).hdr_color_space(), 3);
    EXPECT_EQ(inputs.input_signals(0).white_target_y(), 3290);
    EXPECT_EQ(inputs.input_signals(0).sampling(), 2);
    // The limit the EDID width is held to: a width of 5000 is refused as a bad argument.
    EXPECT_EQ(inputs.input_signals(0).edid_max_width(), 4096);

    // Settings without a place in an answer: kept per key, no notification.
    GlobalColor::CSetGamma gamma;
    gamma.set_gamma(24);
    h = Send(p, 0x050903, gamma, 2);
    ASSERT_EQ(NoteIds(h), std::vector<uint32_t>{0x010701});  // only the current project's file tells
    const auto project = Note<ResponseFrame::CCurPrjChange>(h, 0x010701);
    EXPECT_EQ(project.current_project_id(), p.State().currentProject);
    ASSERT_EQ(project.project_file_info_size(), 1);
    // The key is the command id as six hexadecimal digits.
    EXPECT_NE(project.project_file_info(0).find("\"050903\""), std::string::npos);
    // This command is kept per colour type, with the type added to the key: "050302:2" and
    // "050302:4". The second send must not replace the first.
    Prismora::CSetColorHSV hsv;
    hsv.set_color_type(2);
    hsv.set_hue(30);
    Send(p, 0x050302, hsv, 2);
    hsv.set_color_type(4);
    hsv.set_hue(60);
    Send(p, 0x050302, hsv, 2);
    // Setting returns a pointer into the processor's state, or null when nothing is kept under the
    // key. It is read here before another command is sent.
    const std::vector<uint8_t>* kept = p.State().picture.Setting("050903");
    ASSERT_NE(kept, nullptr);
    GlobalColor::CSetGamma keptGamma;
    // What is kept is the message as bytes, so it can be parsed back into its own type.
    ASSERT_TRUE(keptGamma.ParseFromArray(kept->data(), int(kept->size())));
    EXPECT_EQ(keptGamma.gamma(), 24);
    kept = p.State().picture.Setting("050302:2");
    ASSERT_NE(kept, nullptr);
    Prismora::CSetColorHSV keptHsv;
    ASSERT_TRUE(keptHsv.ParseFromArray(kept->data(), int(kept->size())));
    EXPECT_EQ(keptHsv.hue(), 30);
    EXPECT_NE(p.State().picture.Setting("050302:4"), nullptr);

    // A 3D LUT table and a picture are kept as size and checksum; clearing forgets them.
    C3DLUT::CSet3DLUTTable lut;
    // The table counts by entries, 1000 of them; the picture below counts by bytes.
    for (int i = 0; i < 1000; ++i) {
        C3DLUT::SCubePosition* e = lut.add_cube_pos_infos();
        e->set_blue_pos(10);
        e->set_green_pos(20);
        e->set_red_pos(30);
    }
    Send(p, 0x050505, lut, 2);
    ASSERT_TRUE(p.State().picture.State().lutTable.has_value());
    EXPECT_EQ(p.State().picture.State().lutTable->count, 1000);
    TestPattern::CImportPicture picture;
    picture.add_file_datas(std::string(40000, 'J'));
    Send(p, 0x050704, picture, 2);
    ASSERT_TRUE(p.State().picture.State().picture.has_value());
    EXPECT_EQ(p.State().picture.State().picture->count, 40000);
    // Remembered to compare with the same bytes sent in two parts: 15000 and 25000 make up the
    // same 40000. The checksum has to run over the joined parts and not over each one by itself.
    const uint32_t whole = p.State().picture.State().picture->crc;
    picture.clear_file_datas();  // the same picture in two parts
    picture.add_file_datas(std::string(15000, 'J'));
    picture.add_file_datas(std::string(25000, 'J'));
    Send(p, 0x050704, picture, 2);
    EXPECT_EQ(p.State().picture.State().picture->crc, whole);
    TestPattern::CClearCustomPicture clearPicture;
    clearPicture.add_reserve(0);
    EXPECT_EQ(OpResult(Send(p, 0x050706, clearPicture)), kOpOk);
    EXPECT_FALSE(p.State().picture.State().picture.has_value());
    C3DLUT::CClear3DLUTData clearLut;
    clearLut.add_reserve(0);
    Send(p, 0x050502, clearLut, 2);
    EXPECT_FALSE(p.State().picture.State().lutTable.has_value());
}

// Everything the families keep survives a restart on the same port, and a factory reset forgets it.
TEST(SimHealthCommands, StateSurvivesRestart)
{
    tqtest::TempDir dir;
    const std::string folder = dir.Path() + "/";
    std::string before;
    // The braces below end the first processor before the second one opens the same folder and
    // port, so nothing but the files can carry the state over.
    GUID id;
    {
        CSimProcessor p;
        ASSERT_TRUE(p.Open(folder, 9206, kModelTypeLarge));
        // Opened from a folder, the processor has an identity of its own rather than the fixed
        // one, so the cabinet id further down must be built from it.
        ASSERT_TRUE(tq::GuidFromText(p.IdentityText(), id));
        HealthSet::CSetRcvHumidity humidity;
        humidity.set_is_rcv_humidity_alert(true);
        humidity.set_rcv_humidity_limit(850);
        Send(p, 0x051305, humidity);
        DynamicGamut::CSetCustomColorGamut gamut;
        gamut.set_gx(29000);
        Send(p, 0x051403, gamut, 2);
        GeneralSet::CSetRcvTestPattern pattern;
        pattern.set_cabinet_id(CSimReceiverCommands::CabinetId(id, 0, 0));
        pattern.set_select_item(21);
        Send(p, 0x060105, pattern, 2);
        // VRAX mode is entered and not left, so the restart falls in the middle of it.
        VRAX::CSetVRAXStatus enter;
        enter.set_is_enter(true);
        Send(p, 0x070101, enter);
        // Port, card and position stay at 0: the two codes go to x 0 and 1 in the first row of
        // card (0, 0).
        VRAX::CSeamsSendTargetData target;
        target.set_area_width(2);
        target.set_area_height(1);
        // Taken as a zero-terminated string of two characters, which holds because a seam code
        // lies within 1 to 254 and so is not 0.
        target.add_data("\x70\x71");
        Send(p, 0x070402, target, 2);
        InputSignal::CSetSignalEDID edid;
        edid.set_slot_number(1);
        edid.set_board_type(3);
        edid.set_signal_type(1);
        edid.set_width(1920);
        edid.set_height(1200);
        edid.set_framerate(60000);
        edid.set_bit_depth(8);
        Send(p, 0x050102, edid, 2);
        ColorCurves::CSetCurvesTable table;
        table.set_curve_type(1);
        // 256 points from 0 to 1020 in steps of 4, kept under the command id and the curve type,
        // "050405:1".
        for (int i = 0; i < 256; ++i)
            table.add_gray_scale(i * 4);
        Send(p, 0x050405, table, 2);
        // Taken last, when all the settings are made, for comparison with the reopened processor.
        before = StateText(p);
    }
    CSimProcessor again;
    // Opened with the other model type than before: the kept state must come back unchanged all
    // the same.
    ASSERT_TRUE(again.Open(folder, 9206, kModelTypeSmall));
    EXPECT_EQ(StateText(again), before);
    EXPECT_EQ(again.State().health.State().humidityLimit, 850);
    EXPECT_EQ(Answer<DetectAnswer::AnswerDetectStatusInfo>(again, 0x010200).custom_color_gamut().gx(), 29000);
    auto cards = Answer<DetectAnswer::AnswerDetectRcvInfo>(again, 0x010500);
    EXPECT_EQ(FindCard(cards, 0, 0)->test_module_type(), 21);
    EXPECT_TRUE(again.State().receivers.State().vraxMode);
    // The arguments are port, card, x and y, so this is the second code written, 0x71.
    EXPECT_EQ(again.State().receivers.SeamCode(0, 0, 1, 0), 0x71);
    EXPECT_EQ(Answer<DetectAnswer::AnswerDetectInputsignal>(again, 0x010300).input_signals(0).edid_height(), 1200);
    EXPECT_NE(again.State().picture.Setting("050405:1"), nullptr);

    // Leaving VRAX mode after the restart still discards what was done in it.
    VRAX::CSetVRAXStatus leave;
    Send(again, 0x070101, leave);
    EXPECT_EQ(again.State().receivers.SeamCode(0, 0, 1, 0), kSimSeamNeutral);

    PrcStatuSet::CPrcRestoreFactory factory;
    Send(again, 0x020400, factory);
    // One value from each family: the humidity alert, the card's test pattern and the curve table.
    EXPECT_FALSE(again.State().health.State().humidityAlert);
    EXPECT_EQ(again.State().receivers.Card(0, 0)->testPattern, 0);
    EXPECT_EQ(again.State().picture.Setting("050405:1"), nullptr);
}

// A state file whose family sections are damaged still loads: identity and the rest are kept, the
// damaged parts take their defaults.
TEST(SimHealthCommands, DamagedSectionsTakeDefaults)
{
    tqtest::TempDir dir;
    const std::string folder = dir.Path() + "/";
    std::string identity, file;
    {
        // The first run creates the state file and the identity that must survive the damage.
        CSimProcessor p;
        ASSERT_TRUE(p.Open(folder, 9207, kModelTypeSmall));
        identity = p.IdentityText();
        file = p.DataFolder() + "state.json";
    }
    Json::Value v;
    {
        // The inner braces close the file before it is written again.
        std::ifstream in(file);
        in >> v;
    }
    // A section of the wrong type is replaced as a whole.
    v["health"] = "not an object";
    v["receivers"]["cards"] = Json::Value(Json::arrayValue);  // the wrong number of cards
    // Sound, and placed beside the damaged card list: the damage may cost the cards their values
    // but not this switch.
    v["receivers"]["seamsEnable"] = true;
    // Three settings, of which one is good: "zz" is not a command id and "not hex" is not a value,
    // while 050904 has both in order. This is why one setting is expected below.
    v["picture"]["settings"]["zz"] = "00";
    v["picture"]["settings"]["050903"] = "not hex";
    v["picture"]["settings"]["050904"] = "0801";
    v["picture"]["lutTable"] = 7;
    // The temporary stream is closed at the end of this statement, so the whole text is in the
    // file before the processor opens it.
    std::ofstream(file) << v;

    CSimProcessor p;
    ASSERT_TRUE(p.Open(folder, 9207, kModelTypeSmall));
    EXPECT_EQ(p.IdentityText(), identity);
    EXPECT_FALSE(p.State().health.State().inputAlert);
    EXPECT_TRUE(p.State().receivers.State().seamsEnable);
    // The empty list did not leave the processor without cards: card (1, 1) is there, with its
    // default pattern.
    EXPECT_EQ(p.State().receivers.Card(1, 1)->testPattern, 0);
    EXPECT_EQ(p.State().picture.State().settings.size(), 1u);
    EXPECT_NE(p.State().picture.Setting("050904"), nullptr);
    EXPECT_FALSE(p.State().picture.State().lutTable.has_value());
}

// Through the device library against a real simulator: a posted custom gamut shows in the status
// detection, a receiver test pattern comes back as a receiver update, and seam codes make the round trip.
TEST(SimHealthCommands, EndToEndThroughTheDeviceLibrary)
{
    tqtest::TempHome home;
    const uint16_t port = simtest::FreeUdpPort();
    simtest::SimChild sim;
    ASSERT_TRUE(sim.Start(port, home.Path() + "/sims/"));

    IDeviceManager* mgr = GetHwDeviceManager();
    ASSERT_NE(mgr, nullptr);
    // The manager is shared by the whole process, so devices left over from another test are
    // dropped first.
    ASSERT_EQ(mgr->DisconnectAllDevice(), 0);
    tqtest::CRecordKeepingHost host;
    // The host is a local object, so the manager must let go of it before the test ends; the last
    // lines see to that.
    mgr->SetHostCallBack(&host);
    const int32_t ports[1] = {port};
    const uint32_t loop = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(mgr->AddLocalPorts(ports, 1), 0);
    // The search may be made again (at most three times) when the simulator
    // missed its reply window on a loaded machine.
    tqtest::RepeatUntil([&] { ASSERT_EQ(mgr->SearchDevicesByAddress(&loop, ports, 1), 0); },
                        [&] { return mgr->GetTcpPortByUdpPort(port) == sim.TcpPort(); });
    IPelorinOP* op = mgr->GetPelorinOP();
    ASSERT_NE(op, nullptr);
    GUID id;
    ASSERT_EQ(op->DetectPrcBasicInfoByLink(loop, sim.TcpPort(), port, id), 0);

    SPrcCustomColorGamut gamut;
    // Sent in hundred-thousandths and received as fractions: 70000 comes back as 0.7 and 29000 as
    // 0.29. Green was not set and stays 0.
    gamut.rx = 70000;
    gamut.ry = 29000;
    gamut.wx = 31270;
    ASSERT_EQ(op->SetCustomColorGamut(id, gamut), 0);
    // Waits for the processor's answer, for 500 ms, which the simulator can
    // miss on a loaded machine; switching the fan on again changes nothing,
    // so the command may be sent again (three times at most).
    int32_t fan = -1;
    tqtest::RepeatUntil([&] { fan = op->SetBFan(id, true); }, [&] { return fan == 0; });
    ASSERT_EQ(fan, 0);
    ASSERT_EQ(op->DetectPrcStatusInfo(id), 0);
    EXPECT_FLOAT_EQ(host.gamut.rx, 0.7f);
    EXPECT_FLOAT_EQ(host.gamut.ry, 0.29f);
    EXPECT_FLOAT_EQ(host.gamut.gx, 0.0f);

    SPrcCabinetInt pattern;
    pattern.cabinetId = CSimReceiverCommands::CabinetId(id, 1, 0);
    pattern.value = 6;
    ASSERT_EQ(op->SetRcvTestPattern(id, pattern), 0);
    ASSERT_TRUE(host.WaitFor("OnReceiverUpdate", 1, 3000));
    {
        // Works on a copy, so the checks below all look at one and the same list. One entry is
        // expected because the update carries just the card that was touched.
        const std::vector<SReceiverStatus> cards = host.receivers;
        ASSERT_EQ(cards.size(), 1u);
        EXPECT_EQ(cards[0].sPortMask.globalPortIndex, 1);
        EXPECT_EQ(cards[0].index, 0);
        EXPECT_EQ(int(cards[0].eRcvTestMode), 6);
    }

    SPrcSeamTargetData target;
    // In order: port 0, card 1, x 3, y 4, width 2, height 2. The four codes fill it row by row, 81
    // 82 above 83 84.
    target.area = {0, 1, 3, 4, 2, 2};
    target.data = {0x81, 0x82, 0x83, 0x84};
    ASSERT_EQ(op->SeamsSendTargetData(id, target), 0);
    SPrcSeamTargetData back;
    // One row of three, beginning a column before the written area: x 2 is neutral, x 3 and 4 are
    // the first two codes. The second row is not asked for.
    back.area = {0, 1, 2, 4, 3, 1};
    ASSERT_EQ(op->SeamsReadbackTargetData(id, back), 0);
    EXPECT_EQ(back.data, (std::vector<uint8_t>{kSimSeamNeutral, 0x81, 0x82}));

    // The callback goes first, so that the disconnecting below no longer reaches the host.
    mgr->SetHostCallBack(nullptr);
    mgr->DisconnectAllDevice();
    mgr->RemoveLocalPort(port);
}

// A card's cabinet id is the processor identity with its last four bytes replaced by CA B1, port and card.
TEST(SimReceiverCommands, CabinetIdOfACard)
{
    // The fixed identity ends in eight bytes, of which 01 02 03 04 are kept; CA B1, port 01 and
    // card 01 take the place of the rest. The text has three dashes, with the last 16 digits
    // written together.
    EXPECT_EQ(CSimReceiverCommands::CabinetId(FixedId(), 1, 1), "12345678-9ABC-DEF0-01020304CAB10101");
    EXPECT_EQ(CSimReceiverCommands::CabinetId(FixedId(), 0, 1), "12345678-9ABC-DEF0-01020304CAB10001");
}

// Cabinets of the layout name the card at their port and string index; one placed where no card answers is
// taken without change, and an id that is neither a card's nor the layout's is refused.
TEST(SimReceiverCommands, LayoutCabinetsNameCards)
{
    CSimProcessor p;
    p.OpenInMemory(9208, kModelTypeSmall, FixedId());
    CabinetLayout::CAddNewCabinet onCard;
    // A layout cabinet has a free text id, which says nothing of its port and card; these come
    // from the two fields below.
    onCard.set_cabinet_id("cab-left");
    onCard.set_port_index(1);
    onCard.set_string_index(0);
    onCard.set_width(128);
    onCard.set_height(128);
    ASSERT_EQ(OpResult(Send(p, 0x050F01, onCard)), kOpOk);
    // A copy that keeps string index 0 and moves to port 3, where no card answers. The layout
    // accepts it.
    CabinetLayout::CAddNewCabinet noCard = onCard;
    noCard.set_cabinet_id("cab-far");
    noCard.set_port_index(3);
    ASSERT_EQ(OpResult(Send(p, 0x050F01, noCard)), kOpOk);

    GeneralSet::CSetRcvTestPattern pattern;
    pattern.set_cabinet_id("cab-left");
    pattern.set_select_item(4);
    SHandled h = Send(p, 0x060105, pattern);
    EXPECT_EQ(OpResult(h), kOpOk);
    auto change = Note<ResponseFrame::CReceiverChange>(h, 0x010506);
    ASSERT_EQ(change.changed_rcv_infos_size(), 1);
    EXPECT_EQ(change.changed_rcv_infos(0).from_port().global_port_index(), 1);
    EXPECT_EQ(change.changed_rcv_infos(0).string_index(), 0);
    EXPECT_EQ(p.State().receivers.Card(1, 0)->testPattern, 4);

    pattern.set_cabinet_id("cab-far");
    h = Send(p, 0x060105, pattern);
    EXPECT_EQ(OpResult(h), kOpOk);
    // The command succeeds but touches no card, so there is nothing to notify.
    EXPECT_TRUE(h.notifications.empty());

    // One list may mix both kinds of id. The cabinet without a card neither spoils the list nor
    // counts as a change, so one card is reported.
    GeneralSet::CSetBeaconEnable beacon;
    beacon.add_cabinet_id("cab-far");
    beacon.add_cabinet_id(CSimReceiverCommands::CabinetId(FixedId(), 0, 0));
    beacon.set_is_enable(true);
    h = Send(p, 0x060101, beacon);
    EXPECT_EQ(OpResult(h), kOpOk);
    EXPECT_EQ(Note<ResponseFrame::CReceiverChange>(h, 0x010506).changed_rcv_infos_size(), 1);
    EXPECT_TRUE(p.State().receivers.Card(0, 0)->beacon);

    // In neither the layout nor the form of a card's id, so it is refused, unlike "cab-far", which
    // the layout knows.
    pattern.set_cabinet_id("cab-gone");
    EXPECT_EQ(OpResult(Send(p, 0x060105, pattern)), kOpBadArgument);
}

// The basic information offers the features whose commands the simulator keeps.
TEST(SimHealthCommands, BasicInfoOffersTheKeptFeatures)
{
    CSimProcessor p;
    p.OpenInMemory(9210, kModelTypeSmall, FixedId());
    const auto basic = Answer<DetectAnswer::AnswerDetectBasicInfo>(p, 0x010100);
    // An unset bool reads as false in protobuf, so a feature left out of the answer fails its
    // line.
    EXPECT_TRUE(basic.support_vrax());
    EXPECT_TRUE(basic.support_prismora());
    EXPECT_TRUE(basic.support_colorcurve());
    EXPECT_TRUE(basic.support_colorreplace());
    EXPECT_TRUE(basic.support_3dlut());
    EXPECT_TRUE(basic.support_scaler());
    EXPECT_TRUE(basic.support_osd());
}

// Ids of these groups that name no command are accepted as before, keep nothing and report nothing.
TEST(SimHealthCommands, UnusedIdsOfTheGroupsKeepNothing)
{
    CSimProcessor p;
    p.OpenInMemory(9209, kModelTypeSmall, FixedId());
    // The text includes the length of the run log, so the comparison at the end also shows that
    // these ids write no log entry.
    const std::string before = StateText(p);
    for (uint32_t id : {0x050101u, 0x05010Bu, 0x050507u, 0x05090Au, 0x05130Eu, 0x051405u, 0x060108u, 0x060206u,
                        0x070102u, 0x070409u}) {
        SCOPED_TRACE(id);
        const SHandled h = p.Handle(id, 1, kQuery.data(), kQuery.size());
        // An id without a command gives the same result as success, not an error, so the result
        // alone does not tell a caller that something was done.
        EXPECT_EQ(OpResult(h), kOpOk);
        EXPECT_TRUE(h.notifications.empty());
    }
    EXPECT_EQ(StateText(p), before);
}
