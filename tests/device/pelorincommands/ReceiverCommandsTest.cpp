// Receiving-card operations and VRAX: every operation's command id, mode,
// time-out and request; the seam read-back takes only an answer for the
// area asked for, of a size that fits it.
#include "CommandBench.h"

#include "pelorin/proto/ReceiverOperate.GeneralSet.pb.h"
#include "pelorin/proto/ReceiverOperate.OSD.pb.h"
#include "pelorin/proto/ReceiverOperate.VRAX.pb.h"
#include "tqcommon/ResultCodes.h"

using namespace pctest;
using namespace ReceiverOperate;
using namespace ReceiverOperate::VRAX;

namespace {

std::vector<SCommandCase> ReceiverCases()
{
    return {
        {"SetBeaconEnable", 0x060101, EMode::Async, 0,
         [](CPelorinOP& op, const GUID& id) { return op.SetBeaconEnable(id, {"C1", "C2"}, true); },
         Msg<GeneralSet::CSetBeaconEnable>("cabinet_id: 'C1' cabinet_id: 'C2' is_enable: true")},
        {"AbandonAllBeacon", 0x060102, EMode::Sync, 500, [](CPelorinOP& op, const GUID& id) { return op.AbandonAllBeacon(id); },
         Msg<GeneralSet::CAbandonAllBeacon>("reserve: 0")},
        {"ResetCabinetRcv", 0x060103, EMode::Sync, 500, [](CPelorinOP& op, const GUID& id) { return op.ResetCabinetRcv(id, "C3"); },
         Msg<GeneralSet::CResetCabinetRcv>("cabinet_id: 'C3'")},
        {"ReloadCabinet", 0x060104, EMode::Async, 0,
         [](CPelorinOP& op, const GUID& id) { return op.ReloadCabinet(id, {{1, {4, 5}}, {2, {}}}); },
         Msg<GeneralSet::CReloadCabinet>("port_rcvs { port_index: 1 rcv_indexs: [4, 5] } port_rcvs { port_index: 2 }")},
        {"SetRcvTestPattern", 0x060105, EMode::Async, 0,
         [](CPelorinOP& op, const GUID& id) { return op.SetRcvTestPattern(id, {"C4", 6}); },
         Msg<GeneralSet::CSetRcvTestPattern>("cabinet_id: 'C4' select_item: 6")},
        {"SetRcvCalibration", 0x060106, EMode::Sync, 500,
         [](CPelorinOP& op, const GUID& id) { return op.SetRcvCalibration(id, {"C5", 2}); },
         Msg<GeneralSet::CSetRcvCalibration>("cabinet_id: 'C5' cali_type: 2")},
        {"SaveCabinetParam", 0x060107, EMode::Async, 0,
         [](CPelorinOP& op, const GUID& id) { return op.SaveCabinetParam(id, {"C6", "C7"}); },
         Msg<GeneralSet::CSaveCabinetParam>("cabinet_ids: 'C6' cabinet_ids: 'C7'")},
        {"SetOSDEnable", 0x060201, EMode::Sync, 500, [](CPelorinOP& op, const GUID& id) { return op.SetOSDEnable(id, {"C8", false}); },
         Msg<OSD::CSetOSDEnable>("cabinet_id: 'C8'")},
        {"SetOSDShowType", 0x060202, EMode::Sync, 500,
         [](CPelorinOP& op, const GUID& id) { return op.SetOSDShowType(id, {"C9", 3}); },
         Msg<OSD::CSetOSDShowType>("cabinet_id: 'C9' show_type: 3")},
        {"SetOSDBigFontEnable", 0x060203, EMode::Sync, 500,
         [](CPelorinOP& op, const GUID& id) { return op.SetOSDBigFontEnable(id, {"C10", true}); },
         Msg<OSD::CSetOSDBigFontEnable>("cabinet_id: 'C10' is_enable: true")},
        {"SetOSDShowFrontPage", 0x060204, EMode::Sync, 500,
         [](CPelorinOP& op, const GUID& id) { return op.SetOSDShowFrontPage(id, {"C11", 4}); },
         Msg<OSD::CSetOSDShowFrontPage>("cabinet_id: 'C11' show_page: 4")},
        {"ClearCableError", 0x060205, EMode::Sync, 500, [](CPelorinOP& op, const GUID& id) { return op.ClearCableError(id, 12); },
         Msg<OSD::CClearCableError>("port_index: 12")},
    };
}

AnswerSeamsReadbackTargetData Echo(const SPrcSeamArea& a, const std::string& data)
{
    AnswerSeamsReadbackTargetData m;
    m.set_rcv_in_port(a.rcvInPort);
    m.set_rcv_index(a.rcvIndex);
    m.set_area_x(a.x);
    m.set_area_y(a.y);
    m.set_area_width(a.width);
    m.set_area_height(a.height);
    m.add_data(data);
    return m;
}

const SPrcSeamArea kArea{1, 2, 10, 20, 4, 2};

std::vector<SCommandCase> VraxCases()
{
    SPrcSeamDelta delta;
    delta.rcvInPort = 1;
    delta.rcvIndex = 2;
    delta.moduleWidth = 64;
    delta.moduleHeight = 32;
    delta.x = 3;
    delta.y = 4;
    delta.width = 5;
    delta.height = 6;
    delta.vertical = true;
    delta.delayTime = 7;
    delta.points = {{1, -2}, {3, 4}};
    const char* deltaText = "rcv_in_port: 1 rcv_index: 2 module_width: 64 module_height: 32 area_x: 3 area_y: 4 "
                            "area_width: 5 area_height: 6 vertical: true data { type: 1 delta: -2 } "
                            "data { type: 3 delta: 4 } delay_time: 7";
    return {
        {"SetVRAXStatus", 0x070101, EMode::Sync, 500, [](CPelorinOP& op, const GUID& id) { return op.SetVRAXStatus(id, true, true); },
         Msg<CSetVRAXStatus>("is_enter: true is_save_quit: true")},
        {"SetGlobalCalibration", 0x070200, EMode::Sync, 500,
         [](CPelorinOP& op, const GUID& id) { return op.SetGlobalCalibration(id, 3); },
         Msg<CSetGlobalCalibration>("calibration_type: 3")},
        {"SetScreenShowInfo", 0x070300, EMode::Sync, 500, [](CPelorinOP& op, const GUID& id) { return op.SetScreenShowInfo(id, 9); },
         Msg<CSetScreenShowInfo>("show_info: 9")},
        {"SeamsReadbackTargetData", 0x070401, EMode::Query, 5000,
         [](CPelorinOP& op, const GUID& id) {
             SPrcSeamTargetData t;
             t.area = kArea;
             const int32_t r = op.SeamsReadbackTargetData(id, t);
             return r != 0 ? r : (t.data == std::vector<uint8_t>{'a', 'b', 'c', 'd', 'e', 0, 0, 0} ? 0 : -1);
         },
         Msg<CSeamsReadbackTargetData>("rcv_in_port: 1 rcv_index: 2 area_x: 10 area_y: 20 area_width: 4 area_height: 2"),
         Raw(Echo(kArea, "abcde"))},
        {"SeamsSendTargetData", 0x070402, EMode::Async, 0,
         [](CPelorinOP& op, const GUID& id) { return op.SeamsSendTargetData(id, {kArea, {7, 8}}); },
         Msg<CSeamsSendTargetData>(
             "rcv_in_port: 1 rcv_index: 2 area_x: 10 area_y: 20 area_width: 4 area_height: 2 data: '\\007\\010'")},
        {"SeamsCrosshair", 0x070403, EMode::Async, 0,
         [](CPelorinOP& op, const GUID& id) { return op.SeamsCrosshair(id, {true, 1, 2, 3, true, 4, 5, 6}); },
         Msg<CSeamsCrosshair>("rowValid: true rowPos: 1 rowStart: 2 rowEnd: 3 colValid: true colPos: 4 colStart: 5 colEnd: 6")},
        {"SetSeamsEnable", 0x070404, EMode::Sync, 500, [](CPelorinOP& op, const GUID& id) { return op.SetSeamsEnable(id, true); },
         Msg<CSetSeamsEnable>("is_enable: true")},
        {"ResetAllSeam", 0x070405, EMode::Async, 0, [](CPelorinOP& op, const GUID& id) { return op.ResetAllSeam(id, 3, 4); },
         Msg<CResetAllSeam>("rcv_in_port: 3 rcv_index: 4")},
        {"SendSeamDeltaData", 0x070406, EMode::Async, 0,
         [delta](CPelorinOP& op, const GUID& id) { return op.SendSeamDeltaData(id, delta); }, Msg<CSeamDeltaData>(deltaText)},
        {"SendMultiSeamDeltaData", 0x070407, EMode::Async, 0,
         [delta](CPelorinOP& op, const GUID& id) { return op.SendMultiSeamDeltaData(id, 50, {delta, delta}); },
         Msg<CMultiSeamDeltaData>(std::string("delta_datas {") + deltaText + "} delta_datas {" + deltaText +
                                  "} delay_time: 50")},
        {"SendMultiSeamRealData", 0x070408, EMode::Async, 0,
         [](CPelorinOP& op, const GUID& id) { return op.SendMultiSeamRealData(id, 60, {{kArea, 8, {9, -1}}}); },
         Msg<CMultiSeamRealData>("seam_datas { rcv_in_port: 1 rcv_index: 2 area_x: 10 area_y: 20 area_width: 4 "
                                 "area_height: 2 data { value: 9 } data { value: -1 } delay_time: 8 } delay_time: 60")},
        {"ColorAdjustReadbackData", 0x070501, EMode::Sync, 500,
         [](CPelorinOP& op, const GUID& id) { return op.ColorAdjustReadbackData(id, {1, 2, true, {3, 4}}); },
         Msg<CColorAdjustReadbackData>("rcv_in_port: 1 rcv_index: 2 is_op_module: true op_module_indexs: [3, 4]")},
        {"ColorAdjustSetTargetData", 0x070502, EMode::Sync, 500,
         [](CPelorinOP& op, const GUID& id) {
             return op.ColorAdjustSetTargetData(id, true, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}});
         },
         Msg<CColorAdjustSetTargetData>("is_op_module: true gain_datas { rcv_in_port: 1 rcv_index: 2 module_index: 3 "
                                        "bright_gain: 4 red_gain: 5 green_gain: 6 blue_gain: 7 white_bright_gain: 8 "
                                        "white_red_gain: 9 white_green_gain: 10 white_blue_gain: 11 }")},
    };
}

} // namespace

// Every receiving-card operation: id, mode, time-out and exact request; E_FAIL for an unknown processor.
TEST(PelorinReceiverCommands, TableOnScriptedPath)
{
    RunOnScriptedPath(ReceiverCases());
}

// The same table against the fake processor over TCP.
TEST(PelorinReceiverCommands, TableOnFakeProcessor)
{
    RunOnFakeProcessor(ReceiverCases());
}

// Empty lists and false flags leave their fields out; an empty message is the byte 0.
TEST(PelorinReceiverCommands, EmptyListsAndDefaults)
{
    ScriptedBench b;
    EXPECT_EQ(b.op.SetBeaconEnable(ProcessorId(), {}, true), 0);
    EXPECT_EQ(b.op.SaveCabinetParam(ProcessorId(), {}), 0);
    EXPECT_EQ(b.op.SetGlobalCalibration(ProcessorId(), 0), 0);
    EXPECT_EQ(b.op.SendMultiSeamDeltaData(ProcessorId(), 5, {}), 0);
    const auto cmds = b.path.Commands();
    ASSERT_EQ(cmds.size(), 4u);
    EXPECT_EQ(cmds[0].data, (std::vector<uint8_t>{0x10, 0x01}));
    EXPECT_EQ(cmds[1].data, (std::vector<uint8_t>{0}));
    EXPECT_EQ(cmds[2].data, (std::vector<uint8_t>{0}));
    EXPECT_EQ(cmds[3].data, (std::vector<uint8_t>{0x10, 0x05}));
}

// VRAX operations: id, mode, time-out and exact request; E_FAIL for an unknown processor.
TEST(PelorinVraxCommands, TableOnScriptedPath)
{
    RunOnScriptedPath(VraxCases());
}

// The same table against the fake processor over TCP.
TEST(PelorinVraxCommands, TableOnFakeProcessor)
{
    RunOnFakeProcessor(VraxCases());
}

// The seam read-back takes an answer only when it echoes the whole area and
// its data fits the area; otherwise E_FAIL and the record stays as it was.
TEST(PelorinVraxCommands, ReadbackAnswerIsValidated)
{
    SPrcSeamArea other = kArea;
    other.y = 21;
    struct Case {
        const char* what;
        tqtest::SPathAnswer answer;
        int32_t expected;
        std::vector<uint8_t> data;
    };
    const std::vector<uint8_t> before = {0x55};
    const Case cases[] = {
        {"exact area, full data", {0, Raw(Echo(kArea, "12345678"))}, 0, {'1', '2', '3', '4', '5', '6', '7', '8'}},
        {"one area value differs", {0, Raw(Echo(other, "12345678"))}, E_FAIL, before},
        {"more data than the area holds", {0, Raw(Echo(kArea, "123456789"))}, E_FAIL, before},
        {"no data entry", {0, Raw(AnswerSeamsReadbackTargetData())}, E_FAIL, before},
        {"answer does not decode", {0, {0x3A, 0x40}}, E_FAIL, before},
        {"query timed out", {hvn::E_REPLY_TIMEOUT, {}}, E_FAIL, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedBench b;
        b.path.Script(c.answer);
        SPrcSeamTargetData t;
        t.area = kArea;
        t.data = before;
        EXPECT_EQ(b.op.SeamsReadbackTargetData(ProcessorId(), t), c.expected);
        EXPECT_EQ(t.data, c.data);
    }
    // An area that cannot be read back is refused before sending.
    ScriptedBench b;
    SPrcSeamTargetData t;
    t.area = kArea;
    t.area.width = -1;
    EXPECT_EQ(b.op.SeamsReadbackTargetData(ProcessorId(), t), hvn::E_BAD_ARG);
    t.area.width = 1 << 20;
    t.area.height = 1 << 20;
    EXPECT_EQ(b.op.SeamsReadbackTargetData(ProcessorId(), t), hvn::E_BAD_ARG);
    EXPECT_TRUE(b.path.Commands().empty());
}

// A long seam message goes out asynchronously in pieces of at most 16000 bytes.
TEST(PelorinVraxCommands, LongSeamMessageInPieces)
{
    ScriptedBench b;
    SPrcSeamDelta d;
    d.rcvInPort = 1;
    for (int i = 0; i < 5000; ++i)
        d.points.push_back({i + 1, -(i + 1)});
    EXPECT_EQ(b.op.SendMultiSeamDeltaData(ProcessorId(), 1, {d, d}), 0);
    const auto cmds = b.path.Commands();
    ASSERT_GT(cmds.size(), 2u);
    std::vector<uint8_t> joined;
    for (const auto& c : cmds) {
        EXPECT_EQ(c.op, "PostCmdToChain");
        EXPECT_LE(c.data.size(), 16000u);
        joined.insert(joined.end(), c.data.begin(), c.data.end());
    }
    CMultiSeamDeltaData got;
    ASSERT_TRUE(got.ParseFromArray(joined.data(), int(joined.size())));
    ASSERT_EQ(got.delta_datas_size(), 2);
    EXPECT_EQ(got.delta_datas(1).data_size(), 5000);
}
