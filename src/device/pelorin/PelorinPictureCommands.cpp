// The operations of CPelorinOP on the picture path of the current project:
// input signals, colour replace, Prismora, colour curves (sub ids 01-04),
// 3D LUT, scaler, test pattern, blackout and global colour (05-09).
// Every value is passed to the processor unchanged.
#include "pelorin/PelorinCommandTable.h"
#include "pelorin/PelorinOP.h"
#include "pelorin/proto/ProjectOperate.Blackout.pb.h"
#include "pelorin/proto/ProjectOperate.C3DLUT.pb.h"
#include "pelorin/proto/ProjectOperate.ColorCurves.pb.h"
#include "pelorin/proto/ProjectOperate.ColorReplace.pb.h"
#include "pelorin/proto/ProjectOperate.GlobalColor.pb.h"
#include "pelorin/proto/ProjectOperate.InputSignal.pb.h"
#include "pelorin/proto/ProjectOperate.Prismora.pb.h"
#include "pelorin/proto/ProjectOperate.Scaler.pb.h"
#include "pelorin/proto/ProjectOperate.TestPattern.pb.h"
#include "tqcommon/ResultCodes.h"

using namespace ProjectOperate;
namespace cmd = pelorin::cmd;

namespace {

template <class M>
void AddPoints(M& m, const std::vector<SPrcCurvePoint>& points)
{
    for (const SPrcCurvePoint& p : points) {
        ColorCurves::SPoint* e = m.add_curve_points();
        e->set_x(p.x);
        e->set_y(p.y);
    }
}

} // namespace

// ---- input signals ----

int32_t CPelorinOP::SetSignalEDID(const GUID& id, const SPrcSignalEdid& edid)
{
    InputSignal::CSetSignalEDID m;  // edid_select_index is not part of this request
    pelorin::SetSignalFields(m, edid.signal);
    m.set_width(edid.width);
    m.set_height(edid.height);
    m.set_framerate(edid.framerate);
    m.set_select_item(edid.selectItem);
    m.set_bit_depth(edid.bitDepth);
    return SendCommand(cmd::SetSignalEDID, id, m);
}

int32_t CPelorinOP::SetSignalFormat(const GUID& id, const SPrcSignalFormat& format)
{
    InputSignal::CSetSignalFormat m;
    pelorin::SetSignalFields(m, format.signal);
    m.set_color_format(format.colorFormat);
    m.set_quanti_range(format.quantiRange);
    return SendCommand(cmd::SetSignalFormat, id, m);
}

int32_t CPelorinOP::SetGlobalHDRInfo(const GUID& id, const SPrcGlobalHdr& hdr)
{
    InputSignal::CSetGlobalHDRInfo m;
    m.set_hdr_format(hdr.hdrFormat);
    m.set_is_pqmaxcll_override(hdr.pqMaxCllOverride);
    m.set_pqmaxcll_value(hdr.pqMaxCllValue);
    m.set_pq_gain(hdr.pqGain);
    m.set_is_pq_auto_brighten(hdr.pqAutoBrighten);
    m.set_is_hlg_hdr_dynamic_c(hdr.hlgDynamic);
    return SendCommand(cmd::SetGlobalHDRInfo, id, m);
}

int32_t CPelorinOP::SetSignalColorAdjust(const GUID& id, const SPrcSignalColorAdjust& adjust)
{
    InputSignal::CSetSignalColorAdjust m;
    pelorin::SetSignalFields(m, adjust.signal);
    m.set_blacklevel(adjust.blackLevel);
    m.set_contrast(adjust.contrast);
    m.set_hue(adjust.hue);
    m.set_saturation(adjust.saturation);
    return SendCommand(cmd::SetSignalColorAdjust, id, m);
}

int32_t CPelorinOP::SetSignalHightlight(const GUID& id, const SPrcSignalRgb& highlight)
{
    InputSignal::CSetSignalHightlight m;
    pelorin::SetSignalFields(m, highlight.signal);
    m.set_red_hightlight(highlight.red);
    m.set_green_hightlight(highlight.green);
    m.set_blue_hightlight(highlight.blue);
    return SendCommand(cmd::SetSignalHightlight, id, m);
}

int32_t CPelorinOP::SetSignalShadow(const GUID& id, const SPrcSignalRgb& shadow)
{
    InputSignal::CSetSignalShadow m;
    pelorin::SetSignalFields(m, shadow.signal);
    m.set_red_shadow(shadow.red);
    m.set_green_shadow(shadow.green);
    m.set_blue_shadow(shadow.blue);
    return SendCommand(cmd::SetSignalShadow, id, m);
}

int32_t CPelorinOP::SetSignalColorspace(const GUID& id, const SPrcColorSpace& space)
{
    InputSignal::CSetSignalColorspace m;  // the record's colour temperature is not part of this request
    pelorin::SetSignalFields(m, space.signal);
    m.set_global_space_select(space.globalSelect);
    m.set_red_space_select(space.redSelect);
    m.set_red_space_x(space.redX);
    m.set_red_space_y(space.redY);
    m.set_green_space_select(space.greenSelect);
    m.set_green_space_x(space.greenX);
    m.set_green_space_y(space.greenY);
    m.set_blue_space_select(space.blueSelect);
    m.set_blue_space_x(space.blueX);
    m.set_blue_space_y(space.blueY);
    m.set_white_space_select(space.whiteSelect);
    m.set_white_space_x(space.whiteX);
    m.set_white_space_y(space.whiteY);
    m.set_is_hdmi_coverspace(space.hdmiConvert);
    return SendCommand(cmd::SetSignalColorspace, id, m);
}

int32_t CPelorinOP::SetSignalBalance(const GUID& id, const SPrcSignalBalance& balance)
{
    InputSignal::CSetSignalBalance m;
    pelorin::SetSignalFields(m, balance.signal);
    m.set_balance_value(balance.balanceValue);
    m.set_de_emphasis(balance.deEmphasis);
    m.set_output_swing(balance.outputSwing);
    return SendCommand(cmd::SetSignalBalance, id, m);
}

int32_t CPelorinOP::SetSignalLowLatency(const GUID& id, const SPrcSignalLowLatency& lowLatency)
{
    InputSignal::CSetSignalLowLatency m;
    pelorin::SetSignalFields(m, lowLatency.signal);
    m.set_benable(lowLatency.enable);
    return SendCommand(cmd::SetSignalLowLatency, id, m);
}

// ---- colour replace, Prismora, colour curves ----

int32_t CPelorinOP::SetColorRepalceEnable(const GUID& id, bool enable)
{
    ColorReplace::CSetColorRepalceEnable m;
    m.set_is_enable(enable);
    return SendCommand(cmd::SetColorRepalceEnable, id, m);
}

int32_t CPelorinOP::SetOriTargetColor(const GUID& id, const SPrcOriTargetColor& colors)
{
    ColorReplace::CSetOriTargetColor m;
    m.set_orginal_red(colors.originalRed);
    m.set_orginal_green(colors.originalGreen);
    m.set_orginal_blue(colors.originalBlue);
    m.set_target_red(colors.targetRed);
    m.set_target_green(colors.targetGreen);
    m.set_target_blue(colors.targetBlue);
    return SendCommand(cmd::SetOriTargetColor, id, m);
}

int32_t CPelorinOP::SetReplaceRule(const GUID& id, const SPrcReplaceRule& rule)
{
    ColorReplace::CSetReplaceRule m;
    m.set_color_tolerance(rule.colorTolerance);
    m.set_brightness_tolerance(rule.brightnessTolerance);
    m.set_is_apply_to_hue(rule.applyToHue);
    m.set_is_apply_to_saturation(rule.applyToSaturation);
    m.set_is_apply_to_brightness(rule.applyToBrightness);
    return SendCommand(cmd::SetReplaceRule, id, m);
}

int32_t CPelorinOP::SetColorReplaceShow(const GUID& id, const SPrcColorReplaceShow& show)
{
    ColorReplace::CSetColorReplaceShow m;
    m.set_softness(show.softness);
    m.set_strength(show.strength);
    m.set_is_viewmatte(show.viewMatte);
    m.set_method(show.method);
    m.set_is_skin_tone_protection(show.skinToneProtection);
    return SendCommand(cmd::SetColorReplaceShow, id, m);
}

int32_t CPelorinOP::SetPrismoraEnable(const GUID& id, bool enable)
{
    Prismora::CSetPrismoraEnable m;
    m.set_is_enable(enable);
    return SendCommand(cmd::SetPrismoraEnable, id, m);
}

int32_t CPelorinOP::SetColorHSV(const GUID& id, const SPrcColorHsv& hsv)
{
    Prismora::CSetColorHSV m;
    m.set_color_type(hsv.colorType);
    m.set_hue(hsv.hue);
    m.set_saturation(hsv.saturation);
    m.set_value(hsv.value);
    return SendCommand(cmd::SetColorHSV, id, m);
}

int32_t CPelorinOP::SetColorRGB(const GUID& id, const SPrcColorRgb& rgb)
{
    Prismora::CSetColorRGB m;
    m.set_color_type(rgb.colorType);
    m.set_red(rgb.red);
    m.set_green(rgb.green);
    m.set_blue(rgb.blue);
    return SendCommand(cmd::SetColorRGB, id, m);
}

int32_t CPelorinOP::SetColorCurvesEnable(const GUID& id, bool enable)
{
    ColorCurves::CSetColorCurvesEnable m;
    m.set_is_enable(enable);
    return SendCommand(cmd::SetColorCurvesEnable, id, m);
}

int32_t CPelorinOP::SetCurCurvesType(const GUID& id, int32_t curveType)
{
    ColorCurves::CSetCurCurvesType m;
    m.set_curve_type(curveType);
    return SendCommand(cmd::SetCurCurvesType, id, m);
}

int32_t CPelorinOP::SetCurCurvesLock(const GUID& id, bool locked)
{
    ColorCurves::CSetCurCurvesLock m;
    m.set_is_locked(locked);
    return SendCommand(cmd::SetCurCurvesLock, id, m);
}

int32_t CPelorinOP::SetCurvesPosition(const GUID& id, const SPrcCurvesPosition& position)
{
    ColorCurves::CSetCurvesPosition m;
    m.set_curve_type(position.curveType);
    AddPoints(m, position.points);
    return SendCommand(cmd::SetCurvesPosition, id, m);
}

int32_t CPelorinOP::SetCurvesTable(const GUID& id, const SPrcCurvesTable& table)
{
    ColorCurves::CSetCurvesTable m;
    m.set_curve_type(table.curveType);
    for (int32_t v : table.grayScale)
        m.add_gray_scale(v);
    return SendCommand(cmd::SetCurvesTable, id, m);
}

int32_t CPelorinOP::SetReferencePosition(const GUID& id, const std::vector<SPrcCurvePoint>& points)
{
    ColorCurves::CSetReferencePosition m;
    AddPoints(m, points);
    return SendCommand(cmd::SetReferencePosition, id, m);
}

// ---- 3D LUT ----

int32_t CPelorinOP::Set3DLUTEnable(const GUID& id, bool enable)
{
    C3DLUT::CSet3DLUTEnable m;
    m.set_is_enable(enable);
    return SendCommand(cmd::Set3DLUTEnable, id, m);
}

int32_t CPelorinOP::Clear3DLUTData(const GUID& id)
{
    C3DLUT::CClear3DLUTData m;
    m.add_reserve(0);
    return SendCommand(cmd::Clear3DLUTData, id, m);
}

int32_t CPelorinOP::Set3DLUTStrength(const GUID& id, int32_t strength)
{
    C3DLUT::CSet3DLUTStrength m;
    m.set_strength(strength);
    return SendCommand(cmd::Set3DLUTStrength, id, m);
}

int32_t CPelorinOP::Set3DLUTFileInfo(const GUID& id, const SPrc3DLutFileInfo& info)
{
    C3DLUT::CSet3DLUTFileInfo m;
    m.set_file_name(info.fileName);
    m.set_title(info.title);
    return SendCommand(cmd::Set3DLUTFileInfo, id, m);
}

int32_t CPelorinOP::Set3DLUTTable(const GUID& id, const std::vector<SPrcCubePosition>& table)
{
    C3DLUT::CSet3DLUTTable m;
    for (const SPrcCubePosition& c : table) {
        C3DLUT::SCubePosition* e = m.add_cube_pos_infos();
        e->set_blue_pos(c.blue);
        e->set_green_pos(c.green);
        e->set_red_pos(c.red);
    }
    return SendCommand(cmd::Set3DLUTTable, id, m);
}

// ---- scaler ----

int32_t CPelorinOP::SetScalerEnable(const GUID& id, bool enable)
{
    Scaler::CSetScalerEnable m;
    m.set_is_enable(enable);
    return SendCommand(cmd::SetScalerEnable, id, m);
}

int32_t CPelorinOP::SetViewportRect(const GUID& id, const SPrcRect& rect)
{
    Scaler::CSetViewportRect m;
    m.set_left(rect.left);
    m.set_top(rect.top);
    m.set_width(rect.width);
    m.set_height(rect.height);
    return SendCommand(cmd::SetViewportRect, id, m);
}

int32_t CPelorinOP::SetViewportScalerMode(const GUID& id, int32_t scalerMode)
{
    Scaler::CSetViewportScalerMode m;
    m.set_scaler_mode(scalerMode);
    return SendCommand(cmd::SetViewportScalerMode, id, m);
}

int32_t CPelorinOP::SetActiveAreaAspectRatio(const GUID& id, int32_t ratioMode)
{
    Scaler::CSetActiveAreaAspectRatio m;
    m.set_ratio_mode(ratioMode);
    return SendCommand(cmd::SetActiveAreaAspectRatio, id, m);
}

int32_t CPelorinOP::SetActiveAreaRect(const GUID& id, const SPrcRect& rect)
{
    Scaler::CSetActiveAreaRect m;
    m.set_left(rect.left);
    m.set_top(rect.top);
    m.set_width(rect.width);
    m.set_height(rect.height);
    return SendCommand(cmd::SetActiveAreaRect, id, m);
}

// ---- test pattern ----

int32_t CPelorinOP::SetTestpatternFormat(const GUID& id, const SPrcTestpatternFormat& format)
{
    TestPattern::CSetTestpatternFormat m;
    m.set_format(format.format);
    m.set_is_restrict_to(format.restrictTo);
    return SendCommand(cmd::SetTestpatternFormat, id, m);
}

int32_t CPelorinOP::SetAdjustment(const GUID& id, const SPrcPatternAdjustment& adjustment)
{
    TestPattern::CSetAdjustment m;
    m.set_speed(adjustment.speed);
    m.set_spacing(adjustment.spacing);
    m.set_gradient_stretch(adjustment.gradientStretch);
    return SendCommand(cmd::SetAdjustment, id, m);
}

int32_t CPelorinOP::SetCustomColor(const GUID& id, const SPrcRgb& color)
{
    TestPattern::CSetCustomColor m;
    m.set_red(color.red);
    m.set_green(color.green);
    m.set_blue(color.blue);
    return SendCommand(cmd::SetCustomColor, id, m);
}

int32_t CPelorinOP::ImportPicture(const GUID& id, const SPrcPicture& picture)
{
    if (!pelorin::PictureUsable(picture.length, picture.data, "picture"))
        return hvn::E_BAD_ARG;
    TestPattern::CImportPicture m;
    pelorin::AssignBytes(m.add_file_datas(), picture.data, picture.length);
    return SendCommand(cmd::ImportPicture, id, m);
}

int32_t CPelorinOP::CaptureSignalAsPic(const GUID& id)
{
    TestPattern::CCaptureSignalAsPic m;
    m.add_reserve(0);
    return SendCommand(cmd::CaptureSignalAsPic, id, m);
}

int32_t CPelorinOP::ClearCustomPicture(const GUID& id)
{
    TestPattern::CClearCustomPicture m;
    m.add_reserve(0);
    return SendCommand(cmd::ClearCustomPicture, id, m);
}

// ---- blackout and global colour ----

int32_t CPelorinOP::SetBlackoutFadeTime(const GUID& id, int32_t fadeTime)
{
    Blackout::CSetBlackoutFadeTime m;
    m.set_fade_time(fadeTime);
    return SendCommand(cmd::SetBlackoutFadeTime, id, m);
}

int32_t CPelorinOP::SetGlobalBrightness(const GUID& id, const SPrcGlobalBrightness& brightness)
{
    GlobalColor::CSetGlobalBrightness m;
    m.set_brightness(brightness.brightness);
    m.set_is_brightness_overdrive(brightness.overdrive);
    return SendCommand(cmd::SetGlobalBrightness, id, m);
}

int32_t CPelorinOP::SetGlobalColorTemperature(const GUID& id, const SPrcColorTemperature& temperature)
{
    GlobalColor::CSetGlobalColorTemperature m;
    m.set_color_temperature(temperature.colorTemperature);
    m.set_color_temperature_enable(temperature.enable);
    m.set_is_support_enable(true);  // always: the processor takes the enable flag into account
    return SendCommand(cmd::SetGlobalColorTemperature, id, m);
}

int32_t CPelorinOP::SetGamma(const GUID& id, int32_t gamma)
{
    GlobalColor::CSetGamma m;
    m.set_gamma(gamma);
    return SendCommand(cmd::SetGamma, id, m);
}

int32_t CPelorinOP::SetLightScience(const GUID& id, const SPrcLightScience& science)
{
    GlobalColor::CSetLightScience m;
    m.set_is_gradix(science.gradix);
    m.set_is_grayscale_refinement(science.grayscaleRefinement);
    return SendCommand(cmd::SetLightScience, id, m);
}

int32_t CPelorinOP::SetColorGain(const GUID& id, const SPrcColorGain& gain)
{
    GlobalColor::CSetColorGain m;
    m.set_intensity_gain(gain.intensity);
    m.set_red_gain(gain.red);
    m.set_green_gain(gain.green);
    m.set_blue_gain(gain.blue);
    return SendCommand(cmd::SetColorGain, id, m);
}

int32_t CPelorinOP::SetBrightnessAdjustType(const GUID& id, const SPrcBrightnessAdjust& adjust)
{
    GlobalColor::CSetBrightnessAdjustType m;
    m.set_brightnessadjusttype(adjust.adjustType);
    m.set_override_percent(adjust.overridePercent);
    return SendCommand(cmd::SetBrightnessAdjustType, id, m);
}

int32_t CPelorinOP::SetGrayscaleOptimization(const GUID& id, bool enable)
{
    GlobalColor::CSetGrayscaleOptimization m;
    m.set_is_grayscale_optimization(enable);
    return SendCommand(cmd::SetGrayscaleOptimization, id, m);
}

int32_t CPelorinOP::SetThermalEffectRemoval(const GUID& id, const SPrcThermalRemoval& removal)
{
    GlobalColor::CSetThermalEffectRemoval m;
    m.set_is_thermal_removal(removal.enable);
    m.set_temperature_source(removal.temperatureSource);
    m.set_custom_temperature(removal.customTemperature);
    return SendCommand(cmd::SetThermalEffectRemoval, id, m);
}

int32_t CPelorinOP::SetPeakBrightness(const GUID& id, const SPrcPeakBrightness& peak)
{
    GlobalColor::CSetPeakBrightness m;
    m.set_is_peakbrightness_enable(peak.enable);
    m.set_peak_brightness(peak.peakBrightness);
    return SendCommand(cmd::SetPeakBrightness, id, m);
}
