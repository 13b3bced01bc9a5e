// Input signals, colour tools, 3D LUT, scaler, test pattern, blackout and
// global colour: every operation's command id, mode, time-out and request;
// long lists and pictures in pieces; fields the operations fix themselves.
#include "CommandBench.h"

#include "pelorin/proto/ProjectOperate.Blackout.pb.h"
#include "pelorin/proto/ProjectOperate.C3DLUT.pb.h"
#include "pelorin/proto/ProjectOperate.ColorCurves.pb.h"
#include "pelorin/proto/ProjectOperate.ColorReplace.pb.h"
#include "pelorin/proto/ProjectOperate.GlobalColor.pb.h"
#include "pelorin/proto/ProjectOperate.InputSignal.pb.h"
#include "pelorin/proto/ProjectOperate.Prismora.pb.h"
#include "pelorin/proto/ProjectOperate.Scaler.pb.h"
#include "pelorin/proto/ProjectOperate.TestPattern.pb.h"
#include "tqcommon/Clock.h"
#include "tqcommon/ResultCodes.h"

using namespace pctest;
using namespace ProjectOperate;

namespace {

// Distinct values for the five mask fields, so exchanged fields cannot cancel out. Rows such as
// SetSignalColorAdjust continue with 6, 7, 8 and 9 for their own fields, which also shows a mask
// field mixed up with one of those.
const SSignalMask kSignal{1, 2, 3, 4, 5};
// Must state the same numbers as kSignal. The blank at the end is needed, because S appends the
// next field name directly.
const char* const kSignalText = "slot_number: 1 board_type: 2 same_board_index: 3 signal_index: 4 signal_type: 5 ";
// Expected text of a request that starts with the signal mask; rest holds the other fields in
// protobuf text form.
std::string S(const char* rest) { return std::string(kSignalText) + rest; }
const uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF, 0xD9};

// Argument of the SetSignalColorspace row, with 6 to 18 running on from the signal mask in member
// order. The temperature is set although the expected text has none: the whole message is
// compared, so the row fails if the operation sends it. SetDynaColorSpace treats the same struct
// the other way round, dropping the signal and sending the temperature.
SPrcColorSpace ColorSpace()
{
    SPrcColorSpace c;
    c.signal = kSignal;
    c.globalSelect = 6;
    c.redSelect = 7;
    c.redX = 8;
    c.redY = 9;
    c.greenSelect = 10;
    c.greenX = 11;
    c.greenY = 12;
    c.blueSelect = 13;
    c.blueX = 14;
    c.blueY = 15;
    c.whiteSelect = 16;
    c.whiteX = 17;
    c.whiteY = 18;
    c.colorTemperature = 6500;  // not carried by this request
    c.hdmiConvert = true;
    return c;
}

// Wraps a call so that op and id name the lambda's parameters. It has no captures, so arguments
// are limited to literals and to what this file defines at namespace scope, such as kSignal and
// kJpeg.
#define OP(expr) [](CPelorinOP& op, const GUID& id) { return op.expr; }

// Returns a fresh table, with each expected request already serialised from its text. Only
// CaptureSignalAsPic and ClearCustomPicture are synchronous, with 500 per piece; the other rows
// are asynchronous and therefore have time-out 0.
std::vector<SCommandCase> PictureCases()
{
    using E = EMode;
    // Some rows pin down what an operation adds or leaves out. SetGlobalColorTemperature is given
    // false, yet is_support_enable is expected to be true. In SetReplaceRule the middle flag is
    // false and so missing from the text. Cube positions go out as blue, green, red. The curve
    // points use 0.25, 0.5, 0.75 and 1.0, which binary floating point holds exactly, so the text
    // and the C++ literals give the same bytes.
    return {
        {"SetSignalEDID", 0x050102, E::Async, 0, OP(SetSignalEDID(id, {kSignal, 1920, 1080, 60, 2, 10})),
         Msg<InputSignal::CSetSignalEDID>(S("width: 1920 height: 1080 framerate: 60 select_item: 2 bit_depth: 10"))},
        {"SetSignalFormat", 0x050103, E::Async, 0, OP(SetSignalFormat(id, {kSignal, 6, 7})),
         Msg<InputSignal::CSetSignalFormat>(S("color_format: 6 quanti_range: 7"))},
        {"SetGlobalHDRInfo", 0x050104, E::Async, 0, OP(SetGlobalHDRInfo(id, {1, true, 1000, 3, true, true})),
         Msg<InputSignal::CSetGlobalHDRInfo>("hdr_format: 1 is_pqmaxcll_override: true pqmaxcll_value: 1000 pq_gain: 3 "
                                             "is_pq_auto_brighten: true is_hlg_hdr_dynamic_c: true")},
        {"SetSignalColorAdjust", 0x050105, E::Async, 0, OP(SetSignalColorAdjust(id, {kSignal, 6, 7, 8, 9})),
         Msg<InputSignal::CSetSignalColorAdjust>(S("blacklevel: 6 contrast: 7 hue: 8 saturation: 9"))},
        {"SetSignalHightlight", 0x050106, E::Async, 0, OP(SetSignalHightlight(id, {kSignal, 6, 7, 8})),
         Msg<InputSignal::CSetSignalHightlight>(S("red_hightlight: 6 green_hightlight: 7 blue_hightlight: 8"))},
        {"SetSignalShadow", 0x050107, E::Async, 0, OP(SetSignalShadow(id, {kSignal, 6, 7, 8})),
         Msg<InputSignal::CSetSignalShadow>(S("red_shadow: 6 green_shadow: 7 blue_shadow: 8"))},
        {"SetSignalColorspace", 0x050108, E::Async, 0, OP(SetSignalColorspace(id, ColorSpace())),
         Msg<InputSignal::CSetSignalColorspace>(
             S("global_space_select: 6 red_space_select: 7 red_space_x: 8 red_space_y: 9 green_space_select: 10 "
               "green_space_x: 11 green_space_y: 12 blue_space_select: 13 blue_space_x: 14 blue_space_y: 15 "
               "white_space_select: 16 white_space_x: 17 white_space_y: 18 is_hdmi_coverspace: true"))},
        {"SetSignalBalance", 0x050109, E::Async, 0, OP(SetSignalBalance(id, {kSignal, 6, 7, 8})),
         Msg<InputSignal::CSetSignalBalance>(S("balance_value: 6 de_emphasis: 7 output_swing: 8"))},
        {"SetSignalLowLatency", 0x05010A, E::Async, 0, OP(SetSignalLowLatency(id, {kSignal, true})),
         Msg<InputSignal::CSetSignalLowLatency>(S("bEnable: true"))},
        {"SetColorRepalceEnable", 0x050201, E::Async, 0, OP(SetColorRepalceEnable(id, true)),
         Msg<ColorReplace::CSetColorRepalceEnable>("is_enable: true")},
        {"SetOriTargetColor", 0x050202, E::Async, 0, OP(SetOriTargetColor(id, {1, 2, 3, 4, 5, 6})),
         Msg<ColorReplace::CSetOriTargetColor>(
             "orginal_red: 1 orginal_green: 2 orginal_blue: 3 target_red: 4 target_green: 5 target_blue: 6")},
        {"SetReplaceRule", 0x050203, E::Async, 0, OP(SetReplaceRule(id, {1, 2, true, false, true})),
         Msg<ColorReplace::CSetReplaceRule>(
             "color_tolerance: 1 brightness_tolerance: 2 is_apply_to_hue: true is_apply_to_brightness: true")},
        {"SetColorReplaceShow", 0x050204, E::Async, 0, OP(SetColorReplaceShow(id, {1, 2, true, 3, true})),
         Msg<ColorReplace::CSetColorReplaceShow>(
             "softness: 1 strength: 2 is_viewmatte: true method: 3 is_skin_tone_protection: true")},
        {"SetPrismoraEnable", 0x050301, E::Async, 0, OP(SetPrismoraEnable(id, true)),
         Msg<Prismora::CSetPrismoraEnable>("is_enable: true")},
        {"SetColorHSV", 0x050302, E::Async, 0, OP(SetColorHSV(id, {1, 2, 3, 4})),
         Msg<Prismora::CSetColorHSV>("color_type: 1 hue: 2 saturation: 3 value: 4")},
        {"SetColorRGB", 0x050303, E::Async, 0, OP(SetColorRGB(id, {1, 2, 3, 4})),
         Msg<Prismora::CSetColorRGB>("color_type: 1 red: 2 green: 3 blue: 4")},
        {"SetColorCurvesEnable", 0x050401, E::Async, 0, OP(SetColorCurvesEnable(id, true)),
         Msg<ColorCurves::CSetColorCurvesEnable>("is_enable: true")},
        {"SetCurCurvesType", 0x050402, E::Async, 0, OP(SetCurCurvesType(id, 3)),
         Msg<ColorCurves::CSetCurCurvesType>("curve_type: 3")},
        {"SetCurCurvesLock", 0x050403, E::Async, 0, OP(SetCurCurvesLock(id, true)),
         Msg<ColorCurves::CSetCurCurvesLock>("is_locked: true")},
        {"SetCurvesPosition", 0x050404, E::Async, 0, OP(SetCurvesPosition(id, {2, {{0.25, 0.5}, {1.0, 0.75}}})),
         Msg<ColorCurves::CSetCurvesPosition>(
             "curve_type: 2 curve_points { x: 0.25 y: 0.5 } curve_points { x: 1.0 y: 0.75 }")},
        {"SetCurvesTable", 0x050405, E::Async, 0, OP(SetCurvesTable(id, {1, {0, 128, 255}})),
         Msg<ColorCurves::CSetCurvesTable>("curve_type: 1 gray_scale: [0, 128, 255]")},
        {"SetReferencePosition", 0x050406, E::Async, 0, OP(SetReferencePosition(id, {{0.5, 0.5}})),
         Msg<ColorCurves::CSetReferencePosition>("curve_points { x: 0.5 y: 0.5 }")},
        {"Set3DLUTEnable", 0x050501, E::Async, 0, OP(Set3DLUTEnable(id, true)),
         Msg<C3DLUT::CSet3DLUTEnable>("is_enable: true")},
        {"Clear3DLUTData", 0x050502, E::Async, 0, OP(Clear3DLUTData(id)), Msg<C3DLUT::CClear3DLUTData>("reserve: 0")},
        {"Set3DLUTStrength", 0x050503, E::Async, 0, OP(Set3DLUTStrength(id, 80)),
         Msg<C3DLUT::CSet3DLUTStrength>("strength: 80")},
        {"Set3DLUTFileInfo", 0x050504, E::Async, 0, OP(Set3DLUTFileInfo(id, {"warm.cube", "Warm"})),
         Msg<C3DLUT::CSet3DLUTFileInfo>("file_name: 'warm.cube' title: 'Warm'")},
        {"Set3DLUTTable", 0x050505, E::Async, 0, OP(Set3DLUTTable(id, {{1, 2, 3}, {4, 5, 6}})),
         Msg<C3DLUT::CSet3DLUTTable>("cube_pos_infos { blue_pos: 1 green_pos: 2 red_pos: 3 } "
                                     "cube_pos_infos { blue_pos: 4 green_pos: 5 red_pos: 6 }")},
        {"SetScalerEnable", 0x050601, E::Async, 0, OP(SetScalerEnable(id, true)),
         Msg<Scaler::CSetScalerEnable>("is_enable: true")},
        {"SetViewportRect", 0x050602, E::Async, 0, OP(SetViewportRect(id, {1, 2, 3, 4})),
         Msg<Scaler::CSetViewportRect>("left: 1 top: 2 width: 3 height: 4")},
        {"SetViewportScalerMode", 0x050603, E::Async, 0, OP(SetViewportScalerMode(id, 2)),
         Msg<Scaler::CSetViewportScalerMode>("scaler_mode: 2")},
        {"SetActiveAreaAspectRatio", 0x050604, E::Async, 0, OP(SetActiveAreaAspectRatio(id, 3)),
         Msg<Scaler::CSetActiveAreaAspectRatio>("ratio_mode: 3")},
        {"SetActiveAreaRect", 0x050605, E::Async, 0, OP(SetActiveAreaRect(id, {5, 6, 7, 8})),
         Msg<Scaler::CSetActiveAreaRect>("left: 5 top: 6 width: 7 height: 8")},
        {"SetTestpatternFormat", 0x050701, E::Async, 0, OP(SetTestpatternFormat(id, {4, true})),
         Msg<TestPattern::CSetTestpatternFormat>("format: 4 is_restrict_to: true")},
        {"SetAdjustment", 0x050702, E::Async, 0, OP(SetAdjustment(id, {1, 2, 3})),
         Msg<TestPattern::CSetAdjustment>("speed: 1 spacing: 2 gradient_stretch: 3")},
        {"SetCustomColor", 0x050703, E::Async, 0, OP(SetCustomColor(id, {10, 20, 30})),
         Msg<TestPattern::CSetCustomColor>("red: 10 green: 20 blue: 30")},
        {"ImportPicture", 0x050704, E::Async, 0, OP(ImportPicture(id, {4, kJpeg})),
         Msg<TestPattern::CImportPicture>("file_datas: '\\xFF\\xD8\\xFF\\xD9'")},
        {"CaptureSignalAsPic", 0x050705, E::Sync, 500, OP(CaptureSignalAsPic(id)),
         Msg<TestPattern::CCaptureSignalAsPic>("reserve: 0")},
        {"ClearCustomPicture", 0x050706, E::Sync, 500, OP(ClearCustomPicture(id)),
         Msg<TestPattern::CClearCustomPicture>("reserve: 0")},
        {"SetBlackoutFadeTime", 0x050801, E::Async, 0, OP(SetBlackoutFadeTime(id, 250)),
         Msg<Blackout::CSetBlackoutFadeTime>("fade_time: 250")},
        {"SetGlobalBrightness", 0x050901, E::Async, 0, OP(SetGlobalBrightness(id, {900, true})),
         Msg<GlobalColor::CSetGlobalBrightness>("brightness: 900 is_brightness_overdrive: true")},
        {"SetGlobalColorTemperature", 0x050902, E::Async, 0, OP(SetGlobalColorTemperature(id, {6500, false})),
         Msg<GlobalColor::CSetGlobalColorTemperature>("color_temperature: 6500 is_support_enable: true")},
        {"SetGamma", 0x050903, E::Async, 0, OP(SetGamma(id, 22)), Msg<GlobalColor::CSetGamma>("gamma: 22")},
        {"SetLightScience", 0x050904, E::Async, 0, OP(SetLightScience(id, {true, true})),
         Msg<GlobalColor::CSetLightScience>("is_gradix: true is_grayscale_refinement: true")},
        {"SetColorGain", 0x050905, E::Async, 0, OP(SetColorGain(id, {1, 2, 3, 4})),
         Msg<GlobalColor::CSetColorGain>("intensity_gain: 1 red_gain: 2 green_gain: 3 blue_gain: 4")},
        {"SetBrightnessAdjustType", 0x050906, E::Async, 0, OP(SetBrightnessAdjustType(id, {2, 50})),
         Msg<GlobalColor::CSetBrightnessAdjustType>("brightnessAdjustType: 2 override_percent: 50")},
        {"SetGrayscaleOptimization", 0x050907, E::Async, 0, OP(SetGrayscaleOptimization(id, true)),
         Msg<GlobalColor::CSetGrayscaleOptimization>("is_grayscale_optimization: true")},
        {"SetThermalEffectRemoval", 0x050908, E::Async, 0, OP(SetThermalEffectRemoval(id, {true, 1, 45})),
         Msg<GlobalColor::CSetThermalEffectRemoval>("is_thermal_removal: true temperature_source: 1 custom_temperature: 45")},
        {"SetPeakBrightness", 0x050909, E::Async, 0, OP(SetPeakBrightness(id, {true, 1500})),
         Msg<GlobalColor::CSetPeakBrightness>("is_peakBrightness_enable: true peak_brightness: 1500")},
    };
}

// Payload sizes in sending order, one for each recorded command, so a request cut into three
// pieces gives three numbers. With nothing sent the result is empty and differs from every list
// expected below.
std::vector<size_t> PieceSizes(const std::vector<tqtest::SPathCommand>& cmds)
{
    std::vector<size_t> v;
    for (const auto& c : cmds)
        v.push_back(c.data.size());
    return v;
}

} // namespace

// Every picture-path operation: id, mode, time-out and exact request; E_FAIL for an unknown processor.
TEST(PelorinPictureCommands, TableOnScriptedPath)
{
    // Keeps the table complete: a dropped row would otherwise pass unnoticed. The number goes up
    // with each command added.
    EXPECT_EQ(PictureCases().size(), 48u);
    RunOnScriptedPath(PictureCases());
}

// The same table against the fake processor over TCP.
TEST(PelorinPictureCommands, TableOnFakeProcessor)
{
    // Compares what arrives after the trip through the chain, so framing and reassembly are
    // covered along with the request itself.
    RunOnFakeProcessor(PictureCases());
}

// All-default requests go out as the single byte 0; an empty list leaves only the other fields.
TEST(PelorinPictureCommands, DefaultsAndEmptyLists)
{
    // The four calls share this bench without clearing it, so the order of the calls is the order
    // of the indexes checked below.
    ScriptedBench b;
    EXPECT_EQ(b.op.SetCurCurvesType(ProcessorId(), 0), 0);
    EXPECT_EQ(b.op.Set3DLUTTable(ProcessorId(), {}), 0);
    // The curve type is not 0, so something remains to be sent when the table is empty.
    EXPECT_EQ(b.op.SetCurvesTable(ProcessorId(), {4, {}}), 0);
    EXPECT_EQ(b.op.SetSignalEDID(ProcessorId(), {}), 0);
    const auto cmds = b.path.Commands();
    // Fatal, since the lines below index all four commands.
    ASSERT_EQ(cmds.size(), 4u);
    EXPECT_EQ(cmds[0].data, (std::vector<uint8_t>{0}));
    EXPECT_EQ(cmds[1].data, (std::vector<uint8_t>{0}));
    // Field 1 as a varint (0x08) with the value 4. The empty gray-scale list adds no bytes, not
    // even a tag, and the lone 0 is not used because the message is not empty.
    EXPECT_EQ(cmds[2].data, (std::vector<uint8_t>{0x08, 0x04}));
    EXPECT_EQ(cmds[3].data, (std::vector<uint8_t>{0}));
}

// Long lists and pictures travel in one request cut into pieces of at most 16000 bytes.
TEST(PelorinPictureCommands, LongRequestsInPieces)
{
    // Declared before the scope that takes its address, and both before the bench. Destruction
    // runs backwards, so the bench goes first, then the scope, and the clock last.
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    ScriptedBench b;
    SPrcCurvesPosition curve;
    curve.curveType = 1;
    // Each point takes 20 bytes: x and y are 8-byte doubles with a one-byte tag each, 18 in all,
    // plus a tag and a length byte for the point itself.
    curve.points.assign(2000, SPrcCurvePoint{0.5, 0.25});
    EXPECT_EQ(b.op.SetCurvesPosition(ProcessorId(), curve), 0);
    // 2000 points of 20 bytes and 2 bytes for the curve type make 40002, which is 16000 + 16000 +
    // 8002. A cut may fall inside a point, as pieces follow the byte count and not the fields.
    EXPECT_EQ(PieceSizes(b.path.Commands()), (std::vector<size_t>{16000, 16000, 8002}));

    b.path.ClearCommands();
    // 10, 20 and 30 are below 128 and take one byte each. With three tags, the entry's own tag and
    // its length byte, a position has 8 bytes.
    EXPECT_EQ(b.op.Set3DLUTTable(ProcessorId(), std::vector<SPrcCubePosition>(1000, SPrcCubePosition{10, 20, 30})), 0);
    // 1000 * 8 = 8000, below the limit of 16000, so a long list may still travel as one piece.
    EXPECT_EQ(PieceSizes(b.path.Commands()), (std::vector<size_t>{8000}));

    b.path.ClearCommands();
    // Has to outlive the call below, which is given only a pointer into it.
    const std::vector<uint8_t> picture(40000, 0x42);
    // The cast is required: inside braces C++ does not allow the implicit narrowing from size_t to
    // a 32-bit length.
    EXPECT_EQ(b.op.ImportPicture(ProcessorId(), {int32_t(picture.size()), picture.data()}), 0);
    // The picture is preceded by a one-byte tag and its length, and 40000 is above 16383, so the
    // length needs three varint bytes. That makes 40004, or 16000 + 16000 + 8004.
    EXPECT_EQ(PieceSizes(b.path.Commands()), (std::vector<size_t>{16000, 16000, 8004}));
    // Cutting a request must not change its mode: each piece of the picture is posted, the last
    // one too. The record was cleared before, so only these pieces are looked at.
    for (const auto& c : b.path.Commands())
        EXPECT_EQ(c.op, "PostCmdToChain");
}

// A picture without its bytes is refused before sending; a capture the processor does not confirm fails.
TEST(PelorinPictureCommands, BadPictureAndUnconfirmedCapture)
{
    ScriptedBench b;
    // A length without a pointer, to a known processor, so the error can only be about the
    // picture.
    EXPECT_EQ(b.op.ImportPicture(ProcessorId(), {10, nullptr}), hvn::E_BAD_ARG);
    // A real pointer with a negative length is refused as well.
    EXPECT_EQ(b.op.ImportPicture(ProcessorId(), {-3, kJpeg}), hvn::E_BAD_ARG);
    // Checked before the capture below, which does send a command and would fill the record.
    EXPECT_TRUE(b.path.Commands().empty());
    // Replaces the automatic acknowledgement for the next command: the path reports a time-out and
    // gives no answer bytes.
    b.path.Script({hvn::E_REPLY_TIMEOUT, {}});
    // The capture is synchronous, so the caller gets the path's own error code instead of 0.
    EXPECT_EQ(b.op.CaptureSignalAsPic(ProcessorId()), hvn::E_REPLY_TIMEOUT);
}
