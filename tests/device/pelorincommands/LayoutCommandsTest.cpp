// Video network, failover, view, cabinet layout, output ports, presets,
// signal splicing, health alerts and dynamic gamut: every operation's command
// id, mode, time-out and request; the fields the operations fix or reorder
// themselves; the mail password kept out of every diagnostic.
#include "CommandBench.h"

#include "pelorin/proto/ProjectOperate.CabinetLayout.pb.h"
#include "pelorin/proto/ProjectOperate.DynamicGamut.pb.h"
#include "pelorin/proto/ProjectOperate.Failover.pb.h"
#include "pelorin/proto/ProjectOperate.HealthSet.pb.h"
#include "pelorin/proto/ProjectOperate.Network.pb.h"
#include "pelorin/proto/ProjectOperate.OutputPort.pb.h"
#include "pelorin/proto/ProjectOperate.PresetsParam.pb.h"
#include "pelorin/proto/ProjectOperate.SignalSplicing.pb.h"
#include "pelorin/proto/ProjectOperate.ViewParam.pb.h"
#include "tqcommon/ResultCodes.h"

using namespace pctest;
using namespace ProjectOperate;

namespace {

// Five different values, one for each field of the mask, so that an operation which swaps two of
// them no longer matches its expected bytes. Several rows that carry this mask number their own
// fields from 6 on, which keeps those apart from the mask as well.
const SSignalMask kLayoutSignal{1, 2, 3, 4, 5};
// The same mask in protobuf text form. It has to change together with kLayoutSignal, because the
// table compares the bytes made from this text with what an operation makes of the struct.
const char* const kMaskText = "slot_number: 1 board_type: 2 same_board_index: 3 signal_index: 4 signal_type: 5";
// Joins the mask fields with a request's own fields, for messages that hold the mask flat.
// Set3DInfo nests its mask, so that row places kMaskText inside input_mask itself. Where the mask
// stands in the text has no effect on the bytes, since Msg parses the text into a message and
// serialises that; an empty a or b only adds blanks.
std::string In(const std::string& a, const std::string& b = "") { return a + " " + kMaskText + " " + b; }
// These bytes are not printable, so the expected texts write them as escapes with a doubled
// backslash: the C++ literal must still contain \xFF for the protobuf text parser to turn into one
// byte. The picture structs take the length apart from the pointer, and the rows pass 4 by hand,
// so a longer array needs those numbers changed too.
const uint8_t kLayoutJpeg[] = {0xFF, 0xD8, 0xFF, 0xD9};
// Text form of kCabinet. AddNewCabinet uses it as the whole message, while AddMultiCabinet puts it
// twice between the braces of cabinets_infos, so it may hold nothing but the fields of one
// cabinet.
const char* const kCabinetText = "cabinet_id: 'K1' port_index: 1 string_index: 2 zorder: 3 layer_id: 'L1' group_id: 'G1' "
                                 "type_id: 4 position_x: 5 position_y: 6 width: 7 height: 8";
// Filled by position, so the values follow the member order of SPrcCabinet: port 1, string 2,
// z-order 3, then the layer and group ids, then type 4, position 5 and 6, size 7 and 8. The
// integers all differ, so two members exchanged in the struct or in the operation show up as a
// mismatch against kCabinetText.
const SPrcCabinet kCabinet{"K1", 1, 2, 3, "L1", "G1", 4, 5, 6, 7, 8};

// Argument of the Set3DInfo row. The numbers are chosen to be traced: the single-stream part uses
// 6 to 9, and in the three eye masks the tens digit names the mask and the units digit the field,
// so 23 can only be the third field of leftEye2. The expected text in LayoutCases repeats these
// numbers and has to be edited with them.
SPrc3DInfo ThreeD()
{
    SPrc3DInfo d;
    d.type3d = 2;
    // One input made of a mask and its source format. In the request it becomes one inputs entry,
    // with the mask nested in input_mask and source_format 6 beside it.
    d.inputs = {{kLayoutSignal, 6}};
    d.leftPriority = true;
    d.singleMsDelay = 7;
    d.singleUsDelay = 8;
    d.singleNsDelay = 9;
    d.rightEye1 = {11, 12, 13, 14, 15};
    d.sourceFormat1 = 16;
    d.leftEye2 = {21, 22, 23, 24, 25};
    d.rightEye2 = {31, 32, 33, 34, 35};
    d.sourceFormat2 = 36;
    // The 0 matters here: a repeated protobuf field keeps its zero elements and their order,
    // whereas a plain scalar that is zero is normally left out. The expected text therefore lists
    // both elements, 1 and then 0.
    d.eyePriority = {1, 0};
    d.doubleMsDelay = 37;
    d.doubleUsDelay = 38;
    d.doubleNsDelay = 39;
    return d;
}

// One colour-space element whose slot i holds 100 + i. The struct has no named members for these
// values, only positions, so the value itself tells which slot a request field was taken from.
SPrcUsedParamColorSpace ColorSpaceElement()
{
    SPrcUsedParamColorSpace s;
    // The bound 25 and the base 100 are repeated in ColorSpaceElementText; the last slot, index
    // 24, gets 124.
    for (int i = 0; i < 25; ++i)
        s.values[i] = 100 + i;
    return s;
}

// Builds the expected text for ColorSpaceElement by giving field names[i] the value 100 + i. The
// position of a name in the array is thus the claim under test. For example slot 3 holds 103, so
// the request must contain achievable_red_x: 103.
std::string ColorSpaceElementText()
{
    // Listed in slot order, not to be sorted or regrouped. Slots 0 and 1 are type_id and
    // color_space, then red, green and blue take six slots each (2 to 7, 8 to 13, 14 to 19), white
    // takes four because it has no custom pair (20 to 23), and full_color is slot 24.
    const char* names[25] = {"type_id", "color_space", "red_space", "achievable_red_x", "achievable_red_y",
                             "achievable_red_l", "custom_red_x", "custom_red_y", "green_space", "achievable_green_x",
                             "achievable_green_y", "achievable_green_l", "custom_green_x", "custom_green_y",
                             "blue_space", "achievable_blue_x", "achievable_blue_y", "achievable_blue_l",
                             "custom_blue_x", "custom_blue_y", "white_space", "achievable_white_x",
                             "achievable_white_y", "achievable_white_l", "full_color"};
    // Opens a single entry of the repeated field; the brace is closed in the return statement
    // after the loop has added the 25 fields.
    std::string t = "used_param_space_infos {";
    for (int i = 0; i < 25; ++i)
        t += std::string(" ") + names[i] + ": " + std::to_string(100 + i);
    return t + " }";
}

// Argument of the SetDynaColorSpace row, using the same struct as the signal colour-space command.
// The signal is filled in although the request has no field for it: the row compares the whole
// message, so a mask that slipped into the request would fail the test.
SPrcColorSpace DynaSpace()
{
    SPrcColorSpace c;
    c.signal = kLayoutSignal;  // not carried
    c.globalSelect = 1;
    c.redSelect = 2;
    c.redX = 3;
    c.redY = 4;
    c.greenSelect = 5;
    c.greenX = 6;
    c.greenY = 7;
    c.blueSelect = 8;
    c.blueX = 9;
    c.blueY = 10;
    c.whiteSelect = 11;
    c.whiteX = 12;
    c.whiteY = 13;
    // Unlike the signal mask, the temperature does travel in this request and appears in the
    // expected text as colortemperature.
    c.colorTemperature = 650000;
    c.hdmiConvert = true;
    return c;
}

// Turns a call into the function a row needs. The pasted text may use op and id because those are
// the lambda's parameter names. Commas inside braces do no harm as long as they stand within the
// parentheses of the call, where the preprocessor does not split on them. The lambda captures
// nothing, so the arguments can use constants and functions of this file but no local variable;
// SetVoltage needs one and spells out its lambda.
#define OP(expr) [](CPelorinOP& op, const GUID& id) { return op.expr; }

// Builds the whole table anew on each call. A row gives the name, command id, mode, time-out per
// piece, the call and the expected request; the answer member is left empty, so the plain
// acknowledgement is used. Expected requests are serialised while the table is built, so a text
// with a misspelt field reports a failure at that point, even before an operation runs.
// Asynchronous rows have time-out 0; the synchronous ones have 500, except LoadPreset with 5000.
std::vector<SCommandCase> LayoutCases()
{
    using E = EMode;
    // Prepared outside the table because it is filled in a loop. The SetVoltage row captures it by
    // copy, which it must: the row is called after this function has returned, when a reference to
    // the local would dangle.
    SPrcVoltages volts;
    // Slots count from 0 and the message fields from 1. Slot 2 gets 10 * 2 + 1 = 21 and 10 * 2 + 2
    // = 22, which the row expects as voltage3_min and voltage3_max.
    for (int i = 0; i < 4; ++i)
        volts.voltage[i] = {true, 10 * i + 1, 10 * i + 2};
    // Argument order is not always message order. In SetShuttersync the second value, 2, becomes
    // shutter_position, and SetGridInfo takes alpha 255 before spacing 16. Some operations add
    // fields: SetFrameMultiplexing sets is_support_image, and its entry with first value 0 gets
    // bvideooffset while the one with 2 gets frame_type 2. ClearBackground and SetPSU are given as
    // raw bytes; SetPSU(false) still sends fields 1 to 4 as 1. DeleteCabinet passes K1 twice and
    // expects both, so duplicates are kept.
    return {
        // video network and genlock
        {"SetVideoNetworkBitDepth", 0x050A01, E::Async, 0, OP(SetVideoNetworkBitDepth(id, 10)),
         Msg<Network::CSetVideoNetworkBitDepth>("bit_depth: 10")},
        {"SetAdditionalVideoDelay", 0x050A02, E::Async, 0, OP(SetAdditionalVideoDelay(id, 3)),
         Msg<Network::CSetAdditionalVideoDelay>("video_delay: 3")},
        {"SetGenlockSource", 0x050A03, E::Sync, 500, OP(SetGenlockSource(id, {9, kLayoutSignal, 60000})),
         Msg<Network::CSetGenlockSource>(In("genlock_source: 9", "internal_framerate: 60000"))},
        {"SetPhaseOffset", 0x050A04, E::Async, 0, OP(SetPhaseOffset(id, {1, 2, 3, 4, 5})),
         Msg<Network::CSetPhaseOffset>("phase_offset: 1 degree: 2 percent: 3 rows: 4 pixels: 5")},
        {"SetFramerateMulti", 0x050A05, E::Async, 0, OP(SetFramerateMulti(id, {1, 2, 3})),
         Msg<Network::CSetFramerateMulti>("framemulti_mode: 1 frequency_multi: 2 framerate_multi: 3")},
        {"SetFrameMultiplexing", 0x050A06, E::Async, 0, OP(SetFrameMultiplexing(id, {{0, 1, 2, 3, 4, 5}, {2, 6, 7, 8, 9, 10}})),
         Msg<Network::CSetFrameMultiplexing>(
             "frame_multiplexings { bvideooffset: true offset_x: 1 offset_y: 2 red: 3 green: 4 blue: 5 } "
             "frame_multiplexings { offset_x: 6 offset_y: 7 red: 8 green: 9 blue: 10 frame_type: 2 } "
             "is_support_image: true")},
        {"SetShuttersync", 0x050A07, E::Async, 0, OP(SetShuttersync(id, {1, 2, true, 3, 4, 5, 6, 7, 8})),
         Msg<Network::CSetShuttersync>("shutter_mode: 1 is_prioritise_refresh_rate: true shutter_speed: 3 "
                                       "shutter_angle: 4 camera_frame_rate: 5 custom_frame_rate: 6 shutter_position: 2 "
                                       "sensor_info { sersor_type: 7 readout_time: 8 }")},
        {"SetGenLockFrameMulti", 0x050A08, E::Async, 0, OP(SetGenLockFrameMulti(id, 2)),
         Msg<Network::CSetGenLockFrameMulti>("gelockframe_multi: 2")},
        {"SetLowLatency", 0x050A09, E::Async, 0, OP(SetLowLatency(id, true)), Msg<Network::CSetLowLatency>("is_enable: true")},
        {"SetVirtualPixels", 0x050A0A, E::Async, 0, OP(SetVirtualPixels(id, {1, 2, 3, 4})),
         Msg<Network::CSetVirtualPixels>("virtual_mode: 1 routing: 2 row_offset: 3 col_offset: 4")},
        {"Set3DInfo", 0x050A0B, E::Async, 0, OP(Set3DInfo(id, ThreeD())),
         Msg<Network::CSet3DInfo>(
             std::string("type_3d: 2 sigle_3d { inputs { input_mask { ") + kMaskText +
             " } source_format: 6 } is_left_priority: true ms_delay: 7 us_delay: 8 ns_delay: 9 } "
             "double_3d { right_eye1 { slot_number: 11 board_type: 12 same_board_index: 13 signal_index: 14 signal_type: 15 } "
             "source_format1: 16 left_eye2 { slot_number: 21 board_type: 22 same_board_index: 23 signal_index: 24 "
             "signal_type: 25 } right_eye2 { slot_number: 31 board_type: 32 same_board_index: 33 signal_index: 34 "
             "signal_type: 35 } source_format2: 36 eye_priority: [1, 0] ms_delay: 37 us_delay: 38 ns_delay: 39 }")},
        {"SetFrameImage", 0x050A0C, E::Async, 0, OP(SetFrameImage(id, {3, 4, kLayoutJpeg})),
         Msg<Network::CSetFrameImage>("frame_index: 3 image_datas: '\\xFF\\xD8\\xFF\\xD9'")},
        // failover
        {"SetFailOverRole", 0x050B01, E::Async, 0, OP(SetFailOverRole(id, 1)), Msg<Failover::CSetFailOverRole>("role: 1")},
        {"SetFailOverBehavior", 0x050B02, E::Async, 0, OP(SetFailOverBehavior(id, 2)),
         Msg<Failover::CSetFailOverBehavior>("behavior: 2")},
        {"SetNetportBackup", 0x050B03, E::Async, 0, OP(SetNetportBackup(id, {{1, true, 2}, {3, false, 4}})),
         Msg<Failover::CSetNetportBackup>("ports_backup { global_port_index: 1 is_backup: true primary_port_index: 2 } "
                                          "ports_backup { global_port_index: 3 primary_port_index: 4 }")},
        {"SetForbiddenVSyncSwitch", 0x050B04, E::Async, 0, OP(SetForbiddenVSyncSwitch(id, true)),
         Msg<Failover::CSetForbiddenVSyncSwitch>("is_forbidden: true")},
        {"SetFiberBackup", 0x050B05, E::Async, 0, OP(SetFiberBackup(id, {{5, true, 6}})),
         Msg<Failover::CSetFiberBackup>("fibers_backup { global_fiber_index: 5 is_backup: true primary_fiber_index: 6 }")},
        // view
        {"SetCanvasSizeFramerate", 0x050C01, E::Async, 0, OP(SetCanvasSizeFramerate(id, {1, 3840, 2160, 60})),
         Msg<ViewParam::CSetCanvasSizeFramerate>("select_item: 1 width: 3840 height: 2160 framerate: 60")},
        {"SetBackgroundConfig", 0x050C02, E::Async, 0, OP(SetBackgroundConfig(id, {true, 2, 3, 4})),
         Msg<ViewParam::CSetBackgroundConfig>("is_visible: true zoom_ratio: 2 offset_x: 3 offset_y: 4")},
        {"ImportBackground", 0x050C03, E::Async, 0, OP(ImportBackground(id, {4, kLayoutJpeg})),
         Msg<ViewParam::CImportBackground>("file_datas: '\\xFF\\xD8\\xFF\\xD9'")},
        {"ClearBackground", 0x050C04, E::Async, 0, OP(ClearBackground(id)), {0x0A, 0x01, 0x00}},
        {"SetGridInfo", 0x050C05, E::Async, 0, OP(SetGridInfo(id, {1, 2, 3, 255, 16})),
         Msg<ViewParam::CSetGridInfo>("red: 1 green: 2 blue: 3 spacing: 16 alpha: 255")},
        {"SetHDREnable", 0x050C06, E::Sync, 500, OP(SetHDREnable(id, true)), Msg<ViewParam::CSetHDREnable>("is_enable: true")},
        {"SetCanvasEditEnable", 0x050C07, E::Async, 0, OP(SetCanvasEditEnable(id, true)),
         Msg<ViewParam::CSetCanvasEditEnable>("is_enable: true")},
        {"SetShowGroupName", 0x050C08, E::Async, 0, OP(SetShowGroupName(id, true)),
         Msg<ViewParam::CSetShowGroupName>("is_enable: true")},
        {"SetViewScalingOffset", 0x050C09, E::Async, 0, OP(SetViewScalingOffset(id, {150, 2, 3})),
         Msg<ViewParam::CSetViewScalingOffset>("scaling: 150 offset_x: 2 offset_y: 3")},
        // cabinet layout
        {"AddNewLayer", 0x050D01, E::Sync, 500, OP(AddNewLayer(id, {"L1", "Front", 2, true})),
         Msg<CabinetLayout::CAddNewLayer>("layer_id: 'L1' layer_name: 'Front' zorder: 2 is_show: true")},
        {"DeleteLayer", 0x050D02, E::Sync, 500, OP(DeleteLayer(id, "L2")), Msg<CabinetLayout::CDeleteLayer>("layer_id: 'L2'")},
        {"SetLayerName", 0x050D03, E::Async, 0, OP(SetLayerName(id, {"L3", "Back"})),
         Msg<CabinetLayout::CSetLayerName>("layer_id: 'L3' layer_name: 'Back'")},
        {"SetLayersZorder", 0x050D04, E::Async, 0, OP(SetLayersZorder(id, {"L4", 5})),
         Msg<CabinetLayout::CSetLayersZorder>("layer_id: 'L4' zorder: 5")},
        {"SetLayersShow", 0x050D05, E::Async, 0, OP(SetLayersShow(id, {"L5", true})),
         Msg<CabinetLayout::CSetLayersShow>("layer_id: 'L5' is_show: true")},
        {"AddNewGroup", 0x050E01, E::Async, 0, OP(AddNewGroup(id, {"G1", "Left", 1, 2, 3, 4, 5})),
         Msg<CabinetLayout::CAddNewGroup>(
             "group_id: 'G1' group_name: 'Left' red: 1 green: 2 blue: 3 position_x: 4 position_y: 5")},
        {"DeleteGroup", 0x050E02, E::Async, 0, OP(DeleteGroup(id, "G2")), Msg<CabinetLayout::CDeleteGroup>("group_id: 'G2'")},
        {"SetGroupName", 0x050E03, E::Async, 0, OP(SetGroupName(id, {"G3", "Right"})),
         Msg<CabinetLayout::CSetGroupName>("group_id: 'G3' group_name: 'Right'")},
        {"SetGroupColor", 0x050E04, E::Async, 0, OP(SetGroupColor(id, {"G4", 1, 2, 3, 4})),
         Msg<CabinetLayout::SetGroupColor>("group_id: 'G4' red: 1 green: 2 blue: 3 alpha: 4")},
        {"SetGroupLock", 0x050E05, E::Async, 0, OP(SetGroupLock(id, {"G5", true})),
         Msg<CabinetLayout::CSetGroupLock>("group_id: 'G5' is_locked: true")},
        {"SetGroupPositon", 0x050E06, E::Async, 0, OP(SetGroupPositon(id, {"G6", 7, 8})),
         Msg<CabinetLayout::CSetGroupPositon>("group_id: 'G6' position_x: 7 position_y: 8")},
        {"SetGroupOverrideColor", 0x050E07, E::Async, 0, OP(SetGroupOverrideColor(id, {"G7", true, 1, true, 2, 3, true, true})),
         Msg<CabinetLayout::CSetGroupOverrideColor>("group_id: 'G7' is_enable: true brightness: 1 is_overdrive: true "
                                                    "color_temperature: 2 gamma: 3 is_gradix: true is_grayscale_refinement: true")},
        {"SetGroupOverrideGain", 0x050E08, E::Async, 0, OP(SetGroupOverrideGain(id, {"G8", {true, 1, 2, 3, 4}})),
         Msg<CabinetLayout::CSetGroupOverrideGain>(
             "group_id: 'G8' is_enable: true intensity_gain: 1 red_gain: 2 green_gain: 3 blue_gain: 4")},
        {"AddNewCabinet", 0x050F01, E::Async, 0, OP(AddNewCabinet(id, kCabinet)), Msg<CabinetLayout::CAddNewCabinet>(kCabinetText)},
        {"DeleteCabinet", 0x050F02, E::Async, 0, OP(DeleteCabinet(id, {"K1", "K1", "K2"})),
         Msg<CabinetLayout::CDeleteCabinet>("cabinet_id: ['K1', 'K1', 'K2']")},
        {"SetCabinetZOrder", 0x050F03, E::Async, 0, OP(SetCabinetZOrder(id, {"K3", 4})),
         Msg<CabinetLayout::CSetCabinetZOrder>("cabinet_id: 'K3' zorder: 4")},
        {"SetCabinetBelongLayer", 0x050F04, E::Async, 0, OP(SetCabinetBelongLayer(id, {{"K1", "K2"}, "L9"})),
         Msg<CabinetLayout::CSetCabinetBelongLayer>("cabinet_id: ['K1', 'K2'] layer_id: 'L9'")},
        {"SetCabinetBelongGroup", 0x050F05, E::Async, 0, OP(SetCabinetBelongGroup(id, {{"K1"}, "G9"})),
         Msg<CabinetLayout::CSetCabinetBelongGroup>("cabinet_id: 'K1' group_id: 'G9'")},
        {"SetCabinetParamType", 0x050F06, E::Async, 0, OP(SetCabinetParamType(id, {{"K1"}, 7, 500, 250})),
         Msg<CabinetLayout::CSetCabinetParamType>("cabinet_id: 'K1' type_id: 7 width: 500 height: 250")},
        {"SetCabinetPosition", 0x050F07, E::Async, 0, OP(SetCabinetPosition(id, {{"K1", 1, 2}, {"K2", 3, 4}})),
         Msg<CabinetLayout::CSetCabinetPosition>("cabinet_pos_infos { cabinet_id: 'K1' position_x: 1 position_y: 2 } "
                                                 "cabinet_pos_infos { cabinet_id: 'K2' position_x: 3 position_y: 4 }")},
        {"SetCabinetStringIndex", 0x050F08, E::Async, 0, OP(SetCabinetStringIndex(id, {{"K1", 5}})),
         Msg<CabinetLayout::CSetCabinetStringIndex>("cabinet_string_indexs { cabinet_id: 'K1' string_index: 5 }")},
        {"SetCabinetLocked", 0x050F09, E::Async, 0, OP(SetCabinetLocked(id, {{"K1"}, true})),
         Msg<CabinetLayout::CSetCabinetLocked>("cabinet_id: 'K1' is_locked: true")},
        {"SetCabinetOverrideGain", 0x050F0A, E::Async, 0, OP(SetCabinetOverrideGain(id, {{"K1"}, {true, 1, 2, 3, 4}})),
         Msg<CabinetLayout::CSetCabinetOverrideGain>(
             "cabinet_id: 'K1' is_enable: true intensity_gain: 1 red_gain: 2 green_gain: 3 blue_gain: 4")},
        {"SetUsedParamColorSpace", 0x050F0B, E::Async, 0, OP(SetUsedParamColorSpace(id, {ColorSpaceElement()})),
         Msg<CabinetLayout::CSetUsedParamColorSpace>(ColorSpaceElementText())},
        {"AddMultiCabinet", 0x050F0C, E::Async, 0, OP(AddMultiCabinet(id, {kCabinet, kCabinet})),
         Msg<CabinetLayout::CAddMultiCabinet>(std::string("cabinets_infos {") + kCabinetText + "} cabinets_infos {" +
                                              kCabinetText + "}")},
        {"DeleteAndSetLayout", 0x050F0D, E::Async, 0, OP(DeleteAndSetLayout(id, {{"K1", "K2"}, {{"K3", 1}}})),
         Msg<CabinetLayout::CDeleteAndSetLayout>(
             "delete_cabinet_id: ['K1', 'K2'] cabinet_string_indexs { cabinet_id: 'K3' string_index: 1 }")},
        // output ports, presets, splicing
        {"SetNetworkPortColor", 0x051001, E::Async, 0, OP(SetNetworkPortColor(id, {1, 2, 3, 4, 5})),
         Msg<OutputPort::CSetNetworkPortColor>("global_port_index: 1 red: 2 green: 3 blue: 4 alpha: 5")},
        {"SetNetworkPortOrder", 0x051002, E::Async, 0, OP(SetNetworkPortOrder(id, {6, true})),
         Msg<OutputPort::CSetNetworkPortOrder>("global_port_index: 6 enable: true")},
        {"CancelPreset", 0x051101, E::Async, 0, OP(CancelPreset(id, 2)), Msg<PresetsParam::CCancelPreset>("preset_index: 2")},
        {"SetPresetName", 0x051102, E::Async, 0, OP(SetPresetName(id, {3, "Evening"})),
         Msg<PresetsParam::CSetPresetName>("preset_index: 3 preset_name: 'Evening'")},
        {"SetPresetConfig", 0x051103, E::Async, 0, OP(SetPresetConfig(id, {4, "Day", true, false, true, true})),
         Msg<PresetsParam::CSetPresetConfig>(
             "preset_index: 4 preset_name: 'Day' color_mask: true video_mask: true dynamic_color_mask: true")},
        {"LoadPreset", 0x051104, E::Sync, 5000, OP(LoadPreset(id, 5)), Msg<PresetsParam::CLoadPreset>("preset_index: 5")},
        {"AddNewSignalLayer", 0x051201, E::Async, 0, OP(AddNewSignalLayer(id, {"S1", kLayoutSignal, 6, {7, 8, 9, 10, 11}})),
         Msg<SignalSplicing::CAddNewSignalLayer>(
             In("layer_id: 'S1'", "layer_z_order: 6 layer_scaler_x: 7 layer_scaler_y: 8 layer_scaler_width: 9 "
                                  "layer_scaler_height: 10 layer_zoom_mode: 11"))},
        {"DeleteSignalLayer", 0x051202, E::Async, 0, OP(DeleteSignalLayer(id, {"S2", true})),
         Msg<SignalSplicing::CDeleteSignalLayer>("layer_id: 'S2' is_delete_all: true")},
        {"LockSignalLayer", 0x051203, E::Async, 0, OP(LockSignalLayer(id, {"S3", true})),
         Msg<SignalSplicing::CLockSignalLayer>("layer_id: 'S3' bLocked: true")},
        {"SetSignalLayerScaler", 0x051204, E::Async, 0, OP(SetSignalLayerScaler(id, {"S4", {1, 2, 3, 4, 5}})),
         Msg<SignalSplicing::CSetSignalLayerScaler>("layer_id: 'S4' layer_scaler_x: 1 layer_scaler_y: 2 "
                                                    "layer_scaler_width: 3 layer_scaler_height: 4 layer_zoom_mode: 5")},
        {"SetSignalLayerZOrder", 0x051205, E::Async, 0, OP(SetSignalLayerZOrder(id, {{"S5", 1}, {"S6", 2}})),
         Msg<SignalSplicing::CSetSignalLayerZOrder>(
             "orders { layer_id: 'S5' layer_z_order: 1 } orders { layer_id: 'S6' layer_z_order: 2 }")},
        {"SetSignalCutInfo", 0x051206, E::Async, 0, OP(SetSignalCutInfo(id, {kLayoutSignal, {6, 7, 8, 9, 10}})),
         Msg<SignalSplicing::CSetSignalCutInfo>(
             In("", "cut_area_x: 6 cut_area_y: 7 cut_area_width: 8 cut_area_height: 9 cut_zoom_mode: 10"))},
        {"SetLayerLayoutInfo", 0x051207, E::Async, 0, OP(SetLayerLayoutInfo(id, 3)),
         Msg<SignalSplicing::CSetLayerLayoutInfo>("layout_type: 3")},
        {"SetSignalCropSwith", 0x051208, E::Async, 0, OP(SetSignalCropSwith(id, {kLayoutSignal, true})),
         Msg<SignalSplicing::CSetSignalCropSwith>(In("", "signal_crop_enable: true"))},
        {"SetLayerInputSource", 0x051209, E::Async, 0, OP(SetLayerInputSource(id, {"S7", kLayoutSignal})),
         Msg<SignalSplicing::CSetLayerInputSource>(In("layer_id: 'S7'"))},
        // health
        {"SetBInputAlert", 0x051301, E::Sync, 500, OP(SetBInputAlert(id, true)),
         Msg<HealthSet::CSetBInputAlert>("is_video_input_alert: true")},
        {"SetInputSignalInfo", 0x051302, E::Sync, 500, OP(SetInputSignalInfo(id, {kLayoutSignal, true, true, 1920, 1080, 50})),
         Msg<HealthSet::CSetInputSignalInfo>(In("", "is_input_selected: true is_expect_format: true expect_width: 1920 "
                                                    "expect_height: 1080 expect_frame_rate: 50"))},
        {"SetCableErrorRate", 0x051303, E::Sync, 500, OP(SetCableErrorRate(id, true)),
         Msg<HealthSet::CSetCableErrorRate>("is_network_cable_alert: true")},
        {"SetRcvTemperatureInfo", 0x051304, E::Sync, 500, OP(SetRcvTemperatureInfo(id, {true, 70})),
         Msg<HealthSet::CSetRcvTemperatureInfo>("is_rcv_temperature_alert: true rcv_temperature_limit: 70")},
        {"SetRcvHumidity", 0x051305, E::Sync, 500, OP(SetRcvHumidity(id, {true, 80})),
         Msg<HealthSet::CSetRcvHumidity>("is_rcv_humidity_alert: true rcv_humidity_limit: 80")},
        {"SetVoltage", 0x051306, E::Sync, 500, [volts](CPelorinOP& op, const GUID& id) { return op.SetVoltage(id, volts); },
         Msg<HealthSet::CSetVoltage>("is_voltage1_alert: true voltage1_min: 1 voltage1_max: 2 "
                                     "is_voltage2_alert: true voltage2_min: 11 voltage2_max: 12 "
                                     "is_voltage3_alert: true voltage3_min: 21 voltage3_max: 22 "
                                     "is_voltage4_alert: true voltage4_min: 31 voltage4_max: 32")},
        {"SetPSU", 0x051307, E::Sync, 500, OP(SetPSU(id, false)), {0x08, 0x01, 0x10, 0x01, 0x18, 0x01, 0x20, 0x01}},
        {"SetBFan", 0x051308, E::Sync, 500, OP(SetBFan(id, true)), Msg<HealthSet::CSetBFan>("is_fan_alert: true")},
        {"SetBEmailNotify", 0x051309, E::Sync, 500, OP(SetBEmailNotify(id, true)),
         Msg<HealthSet::CSetBEmailNotify>("is_email_notify: true")},
        {"SetBRecoveryNotify", 0x05130A, E::Sync, 500, OP(SetBRecoveryNotify(id, true)),
         Msg<HealthSet::CSetBRecoveryNotify>("is_recovery_notify: true")},
        {"SetSenderMail", 0x05130B, E::Sync, 500,
         OP(SetSenderMail(id, {"alerts@example.org", "s3cret-Pw", "smtp.example.org", true, 465})),
         Msg<HealthSet::CSetSenderMail>("email_address: 'alerts@example.org' email_password: 's3cret-Pw' "
                                        "smtp_server: 'smtp.example.org' is_ssl_on: true send_port: 465")},
        {"SetReceiverMails", 0x05130C, E::Sync, 500, OP(SetReceiverMails(id, {{"Ops", "ops@example.org"}, {"Me", "me@x"}})),
         Msg<HealthSet::CSetReceiverMails>("rcv_mails { name: 'Ops' address: 'ops@example.org' } "
                                           "rcv_mails { name: 'Me' address: 'me@x' }")},
        {"SetAlwaysDisplay", 0x05130D, E::Sync, 500, OP(SetAlwaysDisplay(id, true)),
         Msg<HealthSet::CSetAlwaysDisplay>("is_alwaysDisplay_alert: true")},
        // dynamic gamut
        {"SetDynamicEnable", 0x051401, E::Sync, 500, OP(SetDynamicEnable(id, true)),
         Msg<DynamicGamut::CSetDynamicEnable>("is_enable: true")},
        {"SetDynaColorSpace", 0x051402, E::Async, 0, OP(SetDynaColorSpace(id, DynaSpace())),
         Msg<DynamicGamut::CSetDynaColorSpace>(
             "global_space_select: 1 red_space_select: 2 red_space_x: 3 red_space_y: 4 green_space_select: 5 "
             "green_space_x: 6 green_space_y: 7 blue_space_select: 8 blue_space_x: 9 blue_space_y: 10 "
             "white_space_select: 11 white_space_x: 12 white_space_y: 13 is_hdmi_coverspace: true colortemperature: 650000")},
        {"SetCustomColorGamut", 0x051403, E::Async, 0,
         OP(SetCustomColorGamut(id, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})),
         Msg<DynamicGamut::CSetCustomColorGamut>(
             "rb: 1 rx: 2 ry: 3 gb: 4 gx: 5 gy: 6 bb: 7 bx: 8 by: 9 wb: 10 wx: 11 wy: 12")},
        {"SetDynamicColorTemp", 0x051404, E::Async, 0, OP(SetDynamicColorTemp(id, true)),
         Msg<DynamicGamut::CSetDynamicColorTemp>("is_enable: true")},
    };
}

} // namespace

// Every operation of this group: id, mode, time-out and exact request; E_FAIL for an unknown processor.
TEST(PelorinLayoutCommands, TableOnScriptedPath)
{
    // Catches a row that is lost or added by accident, which the run itself could not notice.
    // Adding a command means raising this number. It is a non-fatal check, so the rows are still
    // run when the count is off.
    EXPECT_EQ(LayoutCases().size(), 84u);
    RunOnScriptedPath(LayoutCases());
}

// The same table against the fake processor over TCP.
TEST(PelorinLayoutCommands, TableOnFakeProcessor)
{
    // Here the request crosses a real TCP chain and is compared as the processor received it. The
    // time-out column is not part of this comparison; the scripted run covers it.
    RunOnFakeProcessor(LayoutCases());
}

// Fixed bytes of requests whose shape the operation itself decides.
TEST(PelorinLayoutCommands, FixedShapes)
{
    // One bench serves all the cases below, so its command record has to be emptied between them.
    ScriptedBench b;
    // Smaller than SCommandCase because only the payload is of interest here; ids, modes and
    // time-outs of these operations are already covered by the table.
    struct Case {
        const char* what;
        std::function<int32_t(CPelorinOP&)> call;
        std::vector<uint8_t> bytes;
    };
    // The lambdas below capture this by reference, which holds because they are called within this
    // same function.
    const GUID id = ProcessorId();
    // Zero scalars leave no bytes, and a request left with none goes out as the single byte 0. A
    // submessage that is set is written even when empty: the 3D request has field 2 with length 0
    // (0x12 0x00) and field 3 with length 6, which holds three empty masks. Turning the power
    // alert on adds only 0x28 0x01 to the four fixed fields. The mail without password skips
    // fields 2 and 4: 'a' in field 1, 's' in field 3, then 0x28 0x19, which is field 5 with port
    // 25.
    const Case cases[] = {
        {"all-default 3D still carries both modes", [&](CPelorinOP& op) { return op.Set3DInfo(id, {}); },
         {0x12, 0x00, 0x1A, 0x06, 0x0A, 0x00, 0x1A, 0x00, 0x22, 0x00}},
        {"shutter with zero sensor", [&](CPelorinOP& op) { return op.SetShuttersync(id, {}); }, {0x42, 0x00}},
        {"empty frame multiplexing", [&](CPelorinOP& op) { return op.SetFrameMultiplexing(id, {}); }, {0x10, 0x01}},
        {"frame image of 0 bytes", [&](CPelorinOP& op) { return op.SetFrameImage(id, {1, 0, nullptr}); },
         {0x08, 0x01, 0x12, 0x00}},
        {"low latency off", [&](CPelorinOP& op) { return op.SetLowLatency(id, false); }, {0}},
        {"empty port backups", [&](CPelorinOP& op) { return op.SetNetportBackup(id, {}); }, {0}},
        {"power alert on", [&](CPelorinOP& op) { return op.SetPSU(id, true); },
         {0x08, 0x01, 0x10, 0x01, 0x18, 0x01, 0x20, 0x01, 0x28, 0x01}},
        {"voltages all off", [&](CPelorinOP& op) { return op.SetVoltage(id, {}); }, {0}},
        {"no receiver mails", [&](CPelorinOP& op) { return op.SetReceiverMails(id, {}); }, {0}},
        {"empty cabinet lists", [&](CPelorinOP& op) { return op.SetCabinetLocked(id, {{}, false}); }, {0}},
        {"preset 0", [&](CPelorinOP& op) { return op.LoadPreset(id, 0); }, {0}},
        {"cut of ten zeros", [&](CPelorinOP& op) { return op.SetSignalCutInfo(id, {}); }, {0}},
        {"group override off", [&](CPelorinOP& op) { return op.SetGroupOverrideColor(id, {"G", false, 0, false, 0, 0, false, false}); },
         {0x0A, 0x01, 'G'}},
        {"mail without password", [&](CPelorinOP& op) { return op.SetSenderMail(id, {"a", "", "s", false, 25}); },
         {0x0A, 0x01, 'a', 0x1A, 0x01, 's', 0x28, 0x19}},
    };
    for (const Case& c : cases) {
        // All cases share the same assertions, so a failure could not be told apart without this
        // label.
        SCOPED_TRACE(c.what);
        // Without this the record would still hold the earlier cases, and both the count of 1 and
        // the index 0 below would refer to the wrong command.
        b.path.ClearCommands();
        // The list mixes asynchronous and synchronous operations; the synchronous ones return 0
        // because the scripted path acknowledges them without being given an answer.
        EXPECT_EQ(c.call(b.op), 0);
        // Fatal on purpose, as the next line indexes the first command. It leaves the whole test,
        // so the remaining cases are not run after such a failure.
        ASSERT_EQ(b.path.Commands().size(), 1u);
        EXPECT_EQ(b.path.Commands()[0].data, c.bytes);
    }
    // A colour-space element ends with full_color as a two-byte tag.
    b.path.ClearCommands();
    // Only the last slot is given a value, so that full_color is the field that closes the
    // message.
    SPrcUsedParamColorSpace s;
    // Index 24 is the 25th slot, full_color in the order ColorSpaceElementText uses. The value 1
    // fits in one byte, which leaves the two bytes before it to the tag.
    s.values[24] = 1;
    EXPECT_EQ(b.op.SetUsedParamColorSpace(id, {s}), 0);
    // The payload is copied into a vector of its own, so the iterators below all belong to one
    // container. at() throws if nothing was sent, which fails the test instead of reading past the
    // end.
    const std::vector<uint8_t> data = b.path.Commands().at(0).data;
    // Guards the end() - 3 below, which would be undefined on a shorter payload.
    ASSERT_GE(data.size(), 3u);
    // A protobuf tag is the field number times 8 plus the wire type: 25 * 8 + 0 = 200. That
    // exceeds 127, so it is split into seven-bit groups, the low one with its continuation bit
    // set: 0xC8, then 0x01. The last 0x01 is the value.
    EXPECT_EQ(std::vector<uint8_t>(data.end() - 3, data.end()), (std::vector<uint8_t>{0xC8, 0x01, 0x01}));
}

// The mail password reaches the processor and nothing else: no diagnostic of
// the operation names it, whether the send works, fails or is refused.
TEST(PelorinLayoutCommands, MailPasswordNeverInDiagnostics)
{
    // The password is an unusual string, so finding it in the captured text can only mean that it
    // was really written there.
    const SPrcSenderMail mail{"alerts@example.org", "Pw-4711-secret", "smtp.example.org", true, 465};
    ScriptedBench b;
    // Each entry is the result of the path followed by the answer bytes, and together they lead
    // the operation through different ends: a normal acknowledgement, one that cannot be decoded,
    // one built with an extra 3, and a time-out without any answer. In the second, 0x20 opens a
    // varint field, and both 0xFF bytes say that another byte follows, so the number never ends.
    const tqtest::SPathAnswer answers[] = {
        {0, tqtest::FakePelorinProcessor::SyncAnswer(0x05130B)},
        {0, {0x08, 0x02, 0x20, 0xFF, 0xFF}},  // an acknowledgement that does not decode
        {0, tqtest::FakePelorinProcessor::SyncAnswer(0x05130B, 3)},
        {hvn::E_REPLY_TIMEOUT, {}},
    };
    // Has to start before the first send, since only text written to stderr after this point is
    // examined. No fatal assertion stands between here and GetCapturedStderr, so the capture is
    // always closed again.
    testing::internal::CaptureStderr();
    for (const auto& a : answers) {
        // Scripted anew before each send, so that every call meets exactly the answer meant for
        // it.
        b.path.Script(a);
        b.op.SetSenderMail(ProcessorId(), mail);
    }
    // A fifth ending: the processor is not known, so the operation gives up before sending. No
    // answer is scripted for it, and it adds nothing to the command record.
    b.op.SetSenderMail(UnknownId(), mail);
    // Ends the capture as well as returning the text, so it must come after the last call under
    // test.
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("Pw-4711-secret"), std::string::npos) << err;
    // It did go to the processor, in the request.
    const auto cmds = b.path.Commands();
    // Five calls but four commands: one for each scripted answer, with no repeat after the
    // time-out or the bad acknowledgement, and none for the unknown processor. Fatal because the
    // next line reads the first command.
    ASSERT_EQ(cmds.size(), 4u);
    // Protobuf stores a string field as its plain bytes, so the password can be searched for in
    // the payload without decoding the message.
    const std::string sent(cmds[0].data.begin(), cmds[0].data.end());
    // Gives the check on stderr its meaning: the operation did handle this very password, so its
    // absence from the diagnostics is not due to it having been dropped earlier.
    EXPECT_NE(sent.find("Pw-4711-secret"), std::string::npos);
}

// Pictures without their bytes are refused before sending.
TEST(PelorinLayoutCommands, BadPicturesRefused)
{
    ScriptedBench b;
    // A length of 5 with no pointer is an error, while a length of 0 with no pointer is accepted,
    // as the 0-byte frame image in FixedShapes shows. The processor is a known one, so the result
    // can only come from the argument.
    EXPECT_EQ(b.op.SetFrameImage(ProcessorId(), {1, 5, nullptr}), hvn::E_BAD_ARG);
    // The opposite fault: the pointer is good but the length is negative. A valid picture pointer
    // alone must not be enough to get the request sent.
    EXPECT_EQ(b.op.ImportBackground(ProcessorId(), {-1, kLayoutJpeg}), hvn::E_BAD_ARG);
    // An error code could also be returned after a send; the empty record shows that both calls
    // stopped before the path was used.
    EXPECT_TRUE(b.path.Commands().empty());
}
