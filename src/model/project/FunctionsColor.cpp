// Colour sections of the project's settings: colour replacement, the
// per-hue adjustment, colour curves, the 3D LUT switch, scaler, test
// pattern, blackout, global colour and the dynamic gamut's switch.
#include "VelmoraTQModel/PackedValue.h"
#include "features/3DLUT.h"
#include "features/Blackout.h"
#include "features/ColorCurves.h"
#include "features/ColorReplace.h"
#include "features/DynaGamut.h"
#include "features/GlobalColor.h"
#include "features/Prismora.h"
#include "features/Scaler.h"
#include "features/TestPattern.h"
#include "project/DeviceSections.h"
#include "project/ProjectXml.h"

using namespace tqxml;
using namespace tqproject;
using tqmodel::HighHalf;
using tqmodel::LowHalf;
using tqmodel::PackPair;

namespace {
// Both curve functions loop to this count, naming the elements curve0 to curve3 and passing the
// same number to CColorCurves as the curve index. Changing it changes the document's layout and
// the indexes that GetCurvesPoints and SetCurvePoints have to accept.
constexpr int32_t kCurveCount = 4;

// Adds one Point child per entry in list order, and ReadPoints walks them in document order, so
// the sequence of points survives a save and a load. An empty list leaves the parent without
// children, which ReadPoints turns back into an empty list.
void WritePoints(tinyxml2::XMLElement* parent, const CurvePointList& points)
{
    for (const SCurvePoint& p : points) {
        tinyxml2::XMLElement* e = XmlNewChild(parent, "Point");
        XmlNewChildFloat(e, "x", p.x);
        XmlNewChildFloat(e, "y", p.y);
    }
}

// The result is empty both for a null parent and for a parent without Point children. A caller
// that must tell a missing curve from an emptied one has to test the pointer itself, as
// ReadColorCurves does.
CurvePointList ReadPoints(const tinyxml2::XMLElement* parent)
{
    CurvePointList points;
    // The loop below dereferences parent, so this test must come first. ReadColorCurves depends on
    // it when a preset does not list a curve.
    if (!parent)
        return points;
    for (const tinyxml2::XMLElement* e = parent->FirstChildElement("Point"); e; e = e->NextSiblingElement("Point")) {
        SCurvePoint p;
        p.x = XmlGetDouble(e, "x", 0.0f);
        p.y = XmlGetDouble(e, "y", 0.0f);
        points.push_back(p);
    }
    return points;
}
} // namespace

// Each group is fetched as one struct and written under its own element. ReadColorReplace finds
// groups and values by these exact names, so a name changed on one side only would make the reader
// miss the value.
void CDeviceSections::WriteColorReplace(CDeviceBase& d, XMLElement* section)
{
    CColorReplace& f = *d.m_colorReplace;
    XmlNewChildBool(section, "OnOff", f.GetColorReplaceEnable());
    const SOriTargetColor c = f.GetOriTargetColor();
    XMLElement* g = XmlNewChild(section, "OriTargetColor");
    XmlNewChildInt(g, "originalR", c.originalR);
    XmlNewChildInt(g, "originalG", c.originalG);
    XmlNewChildInt(g, "originalB", c.originalB);
    XmlNewChildInt(g, "targetR", c.targetR);
    XmlNewChildInt(g, "targetG", c.targetG);
    XmlNewChildInt(g, "targetB", c.targetB);
    const SReplaceRule r = f.GetReplaceRule();
    g = XmlNewChild(section, "ReplaceRule");
    XmlNewChildDouble(g, "dColorTolerance", r.dColorTolerance);
    XmlNewChildDouble(g, "dBrightnessTolerance", r.dBrightnessTolerance);
    XmlNewChildBool(g, "bApplyToHue", r.bApplyToHue);
    XmlNewChildBool(g, "bApplyToSaturation", r.bApplyToSaturation);
    XmlNewChildBool(g, "bApplyToBrightness", r.bApplyToBrightness);
    const SReplaceShow s = f.GetColorReplaceShow();
    g = XmlNewChild(section, "ReplaceShow");
    XmlNewChildDouble(g, "dSoftness", s.dSoftness);
    XmlNewChildDouble(g, "dStrength", s.dStrength);
    XmlNewChildBool(g, "bViewMatte", s.bViewMatte);
    XmlNewChildInt(g, "eMethod", s.eMethod);
    XmlNewChildBool(g, "bSkinToneProtection", s.bSkinToneProtection);
}

// With allGroups false, a group missing from the document keeps the feature's current values; with
// true, it is overwritten with the fallbacks. A document holding just OnOff and ReplaceRule
// therefore leaves the colours and ReplaceShow alone in the first case and resets them in the
// second. OnOff belongs to no group and is set either way.
void CDeviceSections::ReadColorReplace(CDeviceBase& d, const XMLElement* section, bool allGroups)
{
    CColorReplace& f = *d.m_colorReplace;
    f.SetColorReplaceEnable(XmlGetChildBool(section, "OnOff", false));
    const XMLElement* g = XmlFindChild(section, "OriTargetColor");
    // When allGroups lets a missing group through, g is null in the calls below, so the getters
    // have to accept a null parent and return their last argument. The same holds for the other
    // groups tested this way.
    if (g || allGroups) {
        // Starts from the current struct rather than a fresh one, so a member not among the six
        // assigned here would keep its value. The two groups below start from a fresh struct
        // instead.
        SOriTargetColor c = f.GetOriTargetColor();
        c.originalR = XmlGetChildInt(g, "originalR", 0);
        c.originalG = XmlGetChildInt(g, "originalG", 0);
        c.originalB = XmlGetChildInt(g, "originalB", 0);
        c.targetR = XmlGetChildInt(g, "targetR", 0);
        c.targetG = XmlGetChildInt(g, "targetG", 0);
        c.targetB = XmlGetChildInt(g, "targetB", 0);
        f.SetOriTargetColor(c);
    }
    g = XmlFindChild(section, "ReplaceRule");
    if (g || allGroups) {
        SReplaceRule r;
        r.dColorTolerance = XmlGetChildDouble(g, "dColorTolerance", 0.0);
        r.dBrightnessTolerance = XmlGetChildDouble(g, "dBrightnessTolerance", 0.0);
        r.bApplyToHue = XmlGetChildBool(g, "bApplyToHue", false);
        r.bApplyToSaturation = XmlGetChildBool(g, "bApplyToSaturation", false);
        r.bApplyToBrightness = XmlGetChildBool(g, "bApplyToBrightness", false);
        f.SetReplaceRule(r);
    }
    g = XmlFindChild(section, "ReplaceShow");
    if (g || allGroups) {
        SReplaceShow s;
        s.dSoftness = XmlGetChildDouble(g, "dSoftness", 0.0);
        s.dStrength = XmlGetChildDouble(g, "dStrength", 0.0);
        s.bViewMatte = XmlGetChildBool(g, "bViewMatte", false);
        s.eMethod = XmlGetChildInt(g, "eMethod", 0);
        s.bSkinToneProtection = XmlGetChildBool(g, "bSkinToneProtection", false);
        f.SetColorReplaceShow(s);
    }
}

// The number in an element's name is the array index, counted from 0 separately for Color and
// WhiteBlack. ReadPrismora rebuilds the names from the same two constants, so both directions
// cover the same entries.
void CDeviceSections::WritePrismora(CDeviceBase& d, XMLElement* section)
{
    XmlNewChildBool(section, "OnOff", d.m_prismora->GetPrismoraEnable());
    // The list is copied once, so the switch aside, everything written below comes from a single
    // snapshot of the feature.
    const SPrismoraList list = d.m_prismora->GetPrismoraList();
    for (int32_t n = 0; n < kPrismoraColorCount; ++n) {
        XMLElement* g = XmlNewChild(section, ("Color" + std::to_string(n)).c_str());
        XmlNewChildDouble(g, "hue", list.colors[n].hue);
        XmlNewChildDouble(g, "saturation", list.colors[n].saturation);
        XmlNewChildDouble(g, "value", list.colors[n].value);
    }
    for (int32_t n = 0; n < kPrismoraWhiteBlackCount; ++n) {
        XMLElement* g = XmlNewChild(section, ("WhiteBlack" + std::to_string(n)).c_str());
        XmlNewChildDouble(g, "red", list.whiteBlack[n].red);
        XmlNewChildDouble(g, "green", list.whiteBlack[n].green);
        XmlNewChildDouble(g, "blue", list.whiteBlack[n].blue);
    }
}

// Entries are not tested for presence as the groups of ReadColorReplace are. The whole list is
// rebuilt and handed over in one call, so a document without Color0 sets that colour to 0, 0, 0
// instead of keeping the current one.
void CDeviceSections::ReadPrismora(CDeviceBase& d, const XMLElement* section)
{
    d.m_prismora->SetPrismoraEnable(XmlGetChildBool(section, "OnOff", false));
    SPrismoraList list;
    for (int32_t n = 0; n < kPrismoraColorCount; ++n) {
        const XMLElement* g = XmlFindChild(section, ("Color" + std::to_string(n)).c_str());
        list.colors[n].hue = XmlGetChildDouble(g, "hue", 0.0);
        list.colors[n].saturation = XmlGetChildDouble(g, "saturation", 0.0);
        list.colors[n].value = XmlGetChildDouble(g, "value", 0.0);
    }
    for (int32_t n = 0; n < kPrismoraWhiteBlackCount; ++n) {
        const XMLElement* g = XmlFindChild(section, ("WhiteBlack" + std::to_string(n)).c_str());
        list.whiteBlack[n].red = XmlGetChildDouble(g, "red", 0.0);
        list.whiteBlack[n].green = XmlGetChildDouble(g, "green", 0.0);
        list.whiteBlack[n].blue = XmlGetChildDouble(g, "blue", 0.0);
    }
    d.m_prismora->SetPrismoraList(list);
}

// withLock decides whether CurvesIsLock is written. FormatFunctionsXml passes true; a document
// written with false matches ReadColorCurves in preset form, which does not look for the lock.
void CDeviceSections::WriteColorCurves(CDeviceBase& d, XMLElement* section, bool withLock)
{
    CColorCurves& f = *d.m_colorCurves;
    XmlNewChildBool(section, "OnOff", f.GetColorCurvesEnable());
    XmlNewChildInt(section, "CurCurvesType", f.GetCurCurvesType());
    if (withLock)
        XmlNewChildBool(section, "CurvesIsLock", f.GetCurCurvesLock());
    for (int32_t n = 0; n < kCurveCount; ++n)
        WritePoints(XmlNewChild(section, ("curve" + std::to_string(n)).c_str()), f.GetCurvesPoints(n));
    WritePoints(XmlNewChild(section, "referenceCurve"), f.GetReferencePosition());
}

// presetForm changes two things: the lock is left as it is, and a curve the document lacks is
// emptied instead of kept. If just curve0 is present, the project form leaves curves 1 to 3 alone,
// while the preset form clears them.
void CDeviceSections::ReadColorCurves(CDeviceBase& d, const XMLElement* section, bool presetForm)
{
    CColorCurves& f = *d.m_colorCurves;
    f.SetColorCurvesEnable(XmlGetChildBool(section, "OnOff", false));
    f.SetCurCurvesType(XmlGetChildInt(section, "CurCurvesType", 0));
    if (!presetForm)
        f.SetCurCurvesLock(XmlGetChildBool(section, "CurvesIsLock", false));
    for (int32_t n = 0; n < kCurveCount; ++n) {
        const XMLElement* g = XmlFindChild(section, ("curve" + std::to_string(n)).c_str());
        // A null g gets past this test in preset form only, and ReadPoints then returns the empty
        // list that clears the curve. An element that is present but holds no points clears its
        // curve in both forms.
        if (g || presetForm)
            f.SetCurvePoints(n, ReadPoints(g));
    }
    // The reference curve does not follow presetForm: when its element is absent, the current
    // positions stay in either form.
    if (const XMLElement* g = XmlFindChild(section, "referenceCurve"))
        f.SetReferencePosition(ReadPoints(g));
}

// Only the switch and the strength are stored. The LUT's file name is not part of this section,
// which is why ReadLUT asks the device for it.
void CDeviceSections::WriteLUT(CDeviceBase& d, XMLElement* section)
{
    XmlNewChildBool(section, "OnOff", d.m_lut3D->Get3DLUTEnable());
    XmlNewChildDouble(section, "Strength", d.m_lut3D->Get3DLUTStrength());
}

void CDeviceSections::ReadLUT(CDeviceBase& d, const XMLElement* section, bool presetForm)
{
    bool on = XmlGetChildBool(section, "OnOff", false);
    // A preset may switch the LUT on for a device that has no LUT file name, so the switch is
    // forced off there. The test uses the name the device holds at this moment, so a name has to
    // be set before this call to count. The strength is still applied: OnOff true and Strength 0.5
    // without a name end as off with 0.5. The project form takes the switch as stored.
    if (presetForm && d.m_lut3D->Get3DLUTFileName().empty())
        on = false;
    d.m_lut3D->Set3DLUTEnable(on);
    d.m_lut3D->Set3DLUTStrength(XmlGetChildDouble(section, "Strength", 0.0));
}

// Of the viewport just the width and height are stored, while the active area also keeps its
// position, with left and top written as x and y. ReadScaler has to mirror both choices.
void CDeviceSections::WriteScaler(CDeviceBase& d, XMLElement* section)
{
    CScaler& f = *d.m_scaler;
    XmlNewChildBool(section, "OnOff", f.GetScalerEnable());
    const SAreaRect view = f.GetViewportSize();
    XMLElement* g = XmlNewChild(section, "ViewportSize");
    XmlNewChildInt(g, "width", view.width);
    XmlNewChildInt(g, "height", view.height);
    XmlNewChildInt(section, "ZoomMode", f.GetZoomMode());
    XmlNewChildInt(section, "AspectRatio", f.GetAspectRatio());
    const SAreaRect area = f.GetActiveAreaRect();
    g = XmlNewChild(section, "ActiveAreaSize");
    XmlNewChildInt(g, "x", area.left);
    XmlNewChildInt(g, "y", area.top);
    XmlNewChildInt(g, "width", area.width);
    XmlNewChildInt(g, "height", area.height);
}

void CDeviceSections::ReadScaler(CDeviceBase& d, const XMLElement* section)
{
    CScaler& f = *d.m_scaler;
    f.SetScalerEnable(XmlGetChildBool(section, "OnOff", false));
    // A missing rectangle keeps the current one, here and for the active area below, whereas a
    // missing ZoomMode or AspectRatio is set to 0.
    if (const XMLElement* g = XmlFindChild(section, "ViewportSize")) {
        // The position is always 0, 0 because WriteScaler does not store it. The values are
        // positional, so this and the active area below rely on SAreaRect declaring left, top,
        // width and height in that order.
        SAreaRect view{0, 0, XmlGetChildInt(g, "width", 0), XmlGetChildInt(g, "height", 0)};
        f.SetViewportSize(view);
    }
    f.SetZoomMode(XmlGetChildInt(section, "ZoomMode", 0));
    f.SetAspectRatio(XmlGetChildInt(section, "AspectRatio", 0));
    if (const XMLElement* g = XmlFindChild(section, "ActiveAreaSize")) {
        SAreaRect area{XmlGetChildInt(g, "x", 0), XmlGetChildInt(g, "y", 0), XmlGetChildInt(g, "width", 0),
                       XmlGetChildInt(g, "height", 0)};
        f.SetActiveAreaRect(area);
    }
}

void CDeviceSections::WriteTestPattern(CDeviceBase& d, XMLElement* section)
{
    CTestPattern& f = *d.m_testPattern;
    // One value carries two settings: the low half is the picture format and the high half the
    // restriction flag. They are split here into two elements and joined again by ReadTestPattern.
    const uint64_t format = f.GetTestpatternFormat();
    XmlNewChildInt(section, "PictureFormat", LowHalf(format));
    // Any non-zero high half is written as true and read back as 1, so the document keeps the flag
    // but not the exact number.
    XmlNewChildBool(section, "PictureRestrict", HighHalf(format) != 0);
    const STestPatternAdjustment adj = f.GetAdjustment();
    XmlNewChildInt(section, "AdjSpeed", adj.speed);
    XmlNewChildInt(section, "AdjSpacing", adj.spacing);
    XmlNewChildInt(section, "AdjGradientStretch", adj.gradientStretch);
    const STestPatternColor color = f.GetCustomColor();
    XmlNewChildInt(section, "AdjCustomColorR", color.red);
    XmlNewChildInt(section, "AdjCustomColorG", color.green);
    XmlNewChildInt(section, "AdjCustomColorB", color.blue);
}

void CDeviceSections::ReadTestPattern(CDeviceBase& d, const XMLElement* section)
{
    CTestPattern& f = *d.m_testPattern;
    // PackPair takes the low half first, which must match the split in WriteTestPattern.
    // PictureFormat 5 with PictureRestrict true gives a low half of 5 and a high half of 1;
    // swapped arguments would exchange the format and the flag.
    f.SetTestpatternFormat(PackPair(XmlGetChildInt(section, "PictureFormat", 0),
                                    XmlGetChildBool(section, "PictureRestrict", false) ? 1 : 0));
    STestPatternAdjustment adj;
    adj.speed = XmlGetChildInt(section, "AdjSpeed", 0);
    adj.spacing = XmlGetChildInt(section, "AdjSpacing", 0);
    adj.gradientStretch = XmlGetChildInt(section, "AdjGradientStretch", 0);
    f.SetAdjustment(adj);
    STestPatternColor color;
    color.red = XmlGetChildInt(section, "AdjCustomColorR", 0);
    color.green = XmlGetChildInt(section, "AdjCustomColorG", 0);
    color.blue = XmlGetChildInt(section, "AdjCustomColorB", 0);
    // WriteTestPattern has no element for this member, so each load sets it to 255.
    color.reserved = 255;
    f.SetCustomColor(color);
}

void CDeviceSections::WriteBlackout(CDeviceBase& d, XMLElement* section)
{
    XmlNewChildDouble(section, "FadeTime", d.m_blackout->GetBlackoutFadeTime());
}

void CDeviceSections::ReadBlackout(CDeviceBase& d, const XMLElement* section)
{
    d.m_blackout->SetBlackoutFadeTime(XmlGetChildDouble(section, "FadeTime", 0.0));
}

// The brightness adjustment, light science and peak brightness each come from the feature as one
// packed number. They are split into named elements here, and ReadGlobalColor has to pack them
// again with the same layout.
void CDeviceSections::WriteGlobalColor(CDeviceBase& d, XMLElement* section)
{
    CGlobalColor& f = *d.m_globalColor;
    XmlNewChildInt(section, "Brightness", f.GetGlobalBrightness());
    const uint64_t adjust = f.GetBrightnessAdjustType();
    XmlNewChildInt(section, "BrightnessAdjustType", LowHalf(adjust));
    XmlNewChildInt(section, "OverridePercent", HighHalf(adjust));
    XmlNewChildBool(section, "ColorTemperatureOnOff", f.GetColorTemperatureOnOff());
    XmlNewChildInt(section, "ColorTemperature", f.GetGlobalColorTemperature());
    XmlNewChildDouble(section, "Gamma", f.GetGamma());
    const uint16_t light = f.GetLightScience();
    XMLElement* g = XmlNewChild(section, "LightScience");
    // The low byte holds bGRADIX and the high byte bGrayscaleRefinement, each true when its byte
    // is not zero. 0x0100 is written as false and true, 0x0101 as true and true.
    XmlNewChildBool(g, "bGRADIX", (light & 0x00FF) != 0);
    XmlNewChildBool(g, "bGrayscaleRefinement", (light & 0xFF00) != 0);
    // This flag has its own getter and is not part of the packed light value. It shares the
    // element, so ReadGlobalColor sets it under the same presence test.
    XmlNewChildBool(g, "bGrayscaleOptimization", f.GetGrayscaleOptimization());
    const SColorGain gain = f.GetColorGain();
    g = XmlNewChild(section, "ColorGain");
    XmlNewChildDouble(g, "iIntensityGain", gain.iIntensityGain);
    XmlNewChildDouble(g, "iRedGain", gain.iRedGain);
    XmlNewChildDouble(g, "iGreenGain", gain.iGreenGain);
    XmlNewChildDouble(g, "iBlueGain", gain.iBlueGain);
    const SThermalEffectRemoval thermal = f.GetThermalEffectRemoval();
    g = XmlNewChild(section, "ThermalEffectRemoval");
    XmlNewChildBool(g, "bThermalRemoval", thermal.bThermalRemoval);
    XmlNewChildInt(g, "iSource", thermal.iSource);
    XmlNewChildDouble(g, "dCustomTemperature", thermal.dCustomTemperature);
    const uint64_t peak = f.GetPeakBrightness();
    g = XmlNewChild(section, "PeakBrightness");
    XmlNewChildBool(g, "bPeakBrightness", tqmodel::LowFlag(peak));
    XmlNewChildInt(g, "dataPeakBrightness", HighHalf(peak));
}

// Gains are read as doubles in both documents, so a fraction survives.
void CDeviceSections::ReadGlobalColor(CDeviceBase& d, const XMLElement* section, bool allGroups)
{
    // The values directly under the section are set on every call, present or not; allGroups
    // governs just the four nested groups, with the same meaning as in ReadColorReplace.
    CGlobalColor& f = *d.m_globalColor;
    f.SetGlobalBrightness(XmlGetChildInt(section, "Brightness", 0));
    // The adjustment type goes into the low half and the percentage into the high half, as
    // WriteGlobalColor splits them. A missing percentage becomes 100, not 0, and the colour
    // temperature switch below likewise falls back to on.
    f.SetBrightnessAdjustType(
        PackPair(XmlGetChildInt(section, "BrightnessAdjustType", 0), XmlGetChildInt(section, "OverridePercent", 100)));
    f.SetColorTemperatureOnOff(XmlGetChildBool(section, "ColorTemperatureOnOff", true));
    f.SetGlobalColorTemperature(XmlGetChildInt(section, "ColorTemperature", 0));
    f.SetGamma(XmlGetChildDouble(section, "Gamma", 0.0));
    const XMLElement* g = XmlFindChild(section, "LightScience");
    if (g || allGroups) {
        const bool gradix = XmlGetChildBool(g, "bGRADIX", false);
        const bool refinement = XmlGetChildBool(g, "bGrayscaleRefinement", false);
        // Each flag is stored as 1 in its own byte: both on gives 0x0101, refinement alone 0x0100.
        // A byte that held another non-zero value before saving comes back as 1.
        f.SetLightScience(uint16_t((gradix ? 0x0001 : 0) | (refinement ? 0x0100 : 0)));
        f.SetGrayscaleOptimization(XmlGetChildBool(g, "bGrayscaleOptimization", false));
    }
    g = XmlFindChild(section, "ColorGain");
    if (g || allGroups) {
        SColorGain gain;
        gain.iIntensityGain = XmlGetChildDouble(g, "iIntensityGain", 0.0);
        gain.iRedGain = XmlGetChildDouble(g, "iRedGain", 0.0);
        gain.iGreenGain = XmlGetChildDouble(g, "iGreenGain", 0.0);
        gain.iBlueGain = XmlGetChildDouble(g, "iBlueGain", 0.0);
        f.SetColorGain(gain);
    }
    g = XmlFindChild(section, "ThermalEffectRemoval");
    if (g || allGroups) {
        SThermalEffectRemoval thermal;
        thermal.bThermalRemoval = XmlGetChildBool(g, "bThermalRemoval", false);
        thermal.iSource = XmlGetChildInt(g, "iSource", 0);
        thermal.dCustomTemperature = XmlGetChildDouble(g, "dCustomTemperature", 0.0);
        f.SetThermalEffectRemoval(thermal);
    }
    g = XmlFindChild(section, "PeakBrightness");
    // The flag is passed first and the number second, so that LowFlag and HighHalf in
    // WriteGlobalColor find them again. Both go through one setter, so neither can be updated
    // without the other.
    if (g || allGroups)
        f.SetPeakBrightness(tqmodel::PackFlag(XmlGetChildBool(g, "bPeakBrightness", false),
                                              XmlGetNumber(g, "dataPeakBrightness", 0)));
}

// Holds one switch of the dynamic gamut. Its on/off state and colour space are stored in the
// InputSignal section by WriteInputSignal, so a change to the feature's settings may touch both
// places.
void CDeviceSections::WriteDynaColorGamut(CDeviceBase& d, XMLElement* section)
{
    XmlNewChildBool(section, "DynaColorTempAdjust", d.m_dynaGamut->GetDynaColorTempAdjust());
}

void CDeviceSections::ReadDynaColorGamut(CDeviceBase& d, const XMLElement* section)
{
    d.m_dynaGamut->SetDynaColorTempAdjust(XmlGetChildBool(section, "DynaColorTempAdjust", false));
}
