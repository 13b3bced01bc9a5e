// Input signals, signal layers and output ports of the project's settings.
#include "features/DynaGamut.h"
#include "features/InputSignal.h"
#include "features/OutputPort.h"
#include "project/DeviceSections.h"
#include "project/ProjectXml.h"

using namespace tqxml;
using namespace tqproject;

// A format of 0 is written as 1, and ReadHDRInfo makes the same replacement, so 0 neither enters
// the document from here nor reaches the feature from there. The other values are written as they
// are.
void CDeviceSections::WriteHDRInfo(CDeviceBase& d, XMLElement* parent)
{
    const SGlobalHDRInfo hdr = d.m_inputSignal->GetGlobalHDRInfo();
    XMLElement* e = XmlNewChild(parent, "GlobalHDRInfo");
    XmlNewChildInt(e, "eHDRFormat", hdr.eHDRFormat == 0 ? 1 : hdr.eHDRFormat);
    XmlNewChildBool(e, "bPQMaxCLLOverrideOnOff", hdr.bPQMaxCLLOverrideOnOff);
    XmlNewChildInt(e, "iPQMaxCLLOverrideValue", hdr.iPQMaxCLLOverrideValue);
    XmlNewChildDouble(e, "dPQGain", hdr.dPQGain);
    XmlNewChildBool(e, "bPQAutoBrighten", hdr.bPQAutoBrighten);
    XmlNewChildBool(e, "bHLGHDRDynamicCalibration", hdr.bHLGHDRDynamicCalibration);
}

// Replaces the whole struct, with no test for a missing element. ReadInputSignal may pass null
// here, in which case each value takes its fallback instead of keeping the current setting.
void CDeviceSections::ReadHDRInfo(CDeviceBase& d, const XMLElement* e)
{
    SGlobalHDRInfo hdr;
    hdr.eHDRFormat = XmlGetChildInt(e, "eHDRFormat", 0);
    // Covers both a stored 0 and a missing eHDRFormat, whose fallback is 0: either way the feature
    // receives 1.
    if (hdr.eHDRFormat == 0)
        hdr.eHDRFormat = 1;
    hdr.bPQMaxCLLOverrideOnOff = XmlGetChildBool(e, "bPQMaxCLLOverrideOnOff", false);
    hdr.iPQMaxCLLOverrideValue = XmlGetChildInt(e, "iPQMaxCLLOverrideValue", 0);
    hdr.dPQGain = XmlGetChildDouble(e, "dPQGain", 0.0);
    hdr.bPQAutoBrighten = XmlGetChildBool(e, "bPQAutoBrighten", false);
    hdr.bHLGHDRDynamicCalibration = XmlGetChildBool(e, "bHLGHDRDynamicCalibration", false);
    d.m_inputSignal->SetGlobalHDRInfo(hdr);
}

// Writes one SignalMask element per mask in the feature's list. The mask serves as the key: it is
// stored first, and each setting below is then fetched with it. ReadSignalMask rebuilds the key
// from the element before it sets anything.
void CDeviceSections::WriteSignalMasks(CDeviceBase& d, XMLElement* parent, bool withColorSpace)
{
    CInputSignal& in = *d.m_inputSignal;
    SignalMaskList masks;
    in.GetSignalMasks(masks);
    for (const SSignalMask& mask : masks) {
        XMLElement* e = XmlNewChild(parent, "SignalMask");
        WriteSignalKey(e, mask);
        // Written as a constant for each listed mask, not taken from the feature.
        XmlNewChildBool(e, "Enable", true);

        const SSignalEDID edid = in.GetSignalEDID(mask);
        XMLElement* g = XmlNewChild(e, "SignalEDID");
        XmlNewChildInt(g, "width", edid.width);
        XmlNewChildInt(g, "height", edid.height);
        XmlNewChildDouble(g, "frameRate", edid.frameRate);
        XmlNewChildInt(g, "SelectIndex", edid.SelectIndex);
        XmlNewChildInt(g, "bitDepth", edid.bitDepth);

        const SSignalFormat format = in.GetSignalFormat(mask);
        g = XmlNewChild(e, "ColorFormat");
        XmlNewChildInt(g, "eColorFormat", format.eColorFormat);
        XmlNewChildInt(g, "eQuanRange", format.eQuanRange);

        const SColorAdjustInfo adjust = in.GetSignalColorAdjust(mask);
        g = XmlNewChild(e, "ColorAdjust");
        XmlNewChildInt(g, "dBlackLevel", adjust.dBlackLevel);
        XmlNewChildInt(g, "dConstrast", adjust.dConstrast);
        XmlNewChildInt(g, "dHue", adjust.dHue);
        XmlNewChildInt(g, "dSaturation", adjust.dSaturation);

        const SColorHighlight high = in.GetSignalHightlight(mask);
        g = XmlNewChild(e, "ColorHighlight");
        XmlNewChildDouble(g, "dRedHightlight", high.dRedHightlight);
        XmlNewChildDouble(g, "dGreenHightlight", high.dGreenHightlight);
        XmlNewChildDouble(g, "dBlueHightlight", high.dBlueHightlight);

        const SColorShadow shadow = in.GetSignalShadow(mask);
        g = XmlNewChild(e, "ColorShadow");
        XmlNewChildDouble(g, "dRedShadow", shadow.dRedShadow);
        XmlNewChildDouble(g, "dGreenShadow", shadow.dGreenShadow);
        XmlNewChildDouble(g, "dBlueShadow", shadow.dBlueShadow);

        // Just iBalance is stored from the balance struct; ReadSignalMask fills the other two
        // members with fixed numbers.
        g = XmlNewChild(e, "Balance");
        XmlNewChildInt(g, "iBalance", in.GetSignalBalance(mask).iBalance);

        XmlNewChildBool(e, "bLowLatency", in.GetSignalLowLatency(mask));
        if (withColorSpace)
            WriteColorSpace(XmlNewChild(e, "InputColorSpace"), in.GetSignalColorspace(mask), true);

        const SViewportRect rect = in.GetViewportRect(mask);
        g = XmlNewChild(e, "ViewportRect");
        XmlNewChildInt(g, "x", rect.x);
        XmlNewChildInt(g, "y", rect.y);
        XmlNewChildInt(g, "width", rect.width);
        XmlNewChildInt(g, "height", rect.height);

        // This element groups two settings that have separate getters, the viewport type and the
        // crop switch, so ReadSignalMask looks for both inside it.
        g = XmlNewChild(e, "eViewportType");
        XmlNewChildInt(g, "ViewportType", in.GetViewportType(mask));
        XmlNewChildBool(g, "ViewportCropSwitch", in.GetSignalCropSwitch(mask));
    }
}

// Every setter is called, whether or not its group is present.
void CDeviceSections::ReadSignalMask(CDeviceBase& d, const XMLElement* e, bool withColorSpace)
{
    CInputSignal& in = *d.m_inputSignal;
    // The key has to be read first because each setter below uses it to pick the signal to change.
    const SSignalMask mask = ReadSignalKey(e);

    // g is null when a group is missing, and the getters are called with it all the same, so they
    // have to accept a null parent. A SignalMask holding nothing but its key therefore resets that
    // signal's settings to the fallbacks.
    const XMLElement* g = XmlFindChild(e, "SignalEDID");
    SSignalEDID edid;
    edid.width = XmlGetChildInt(g, "width", 0);
    edid.height = XmlGetChildInt(g, "height", 0);
    edid.frameRate = XmlGetChildDouble(g, "frameRate", 0.0);
    edid.SelectIndex = XmlGetChildInt(g, "SelectIndex", 0);
    edid.bitDepth = XmlGetChildInt(g, "bitDepth", 0);
    in.SetSignalEDID(mask, edid);

    g = XmlFindChild(e, "ColorFormat");
    SSignalFormat format;
    format.eColorFormat = XmlGetChildInt(g, "eColorFormat", 0);
    format.eQuanRange = XmlGetChildInt(g, "eQuanRange", 0);
    in.SetSignalFormat(mask, format);

    g = XmlFindChild(e, "ColorAdjust");
    SColorAdjustInfo adjust;
    adjust.dBlackLevel = XmlGetNumber(g, "dBlackLevel", 0);
    adjust.dConstrast = XmlGetNumber(g, "dConstrast", 0);
    adjust.dHue = XmlGetNumber(g, "dHue", 0);
    adjust.dSaturation = XmlGetNumber(g, "dSaturation", 0);
    in.SetSignalColorAdjust(mask, adjust);

    g = XmlFindChild(e, "ColorHighlight");
    SColorHighlight high;
    high.dRedHightlight = XmlGetChildDouble(g, "dRedHightlight", 0.0);
    high.dGreenHightlight = XmlGetChildDouble(g, "dGreenHightlight", 0.0);
    high.dBlueHightlight = XmlGetChildDouble(g, "dBlueHightlight", 0.0);
    in.SetSignalHightlight(mask, high);

    g = XmlFindChild(e, "ColorShadow");
    SColorShadow shadow;
    shadow.dRedShadow = XmlGetChildDouble(g, "dRedShadow", 0.0);
    shadow.dGreenShadow = XmlGetChildDouble(g, "dGreenShadow", 0.0);
    shadow.dBlueShadow = XmlGetChildDouble(g, "dBlueShadow", 0.0);
    in.SetSignalShadow(mask, shadow);

    SSignalBalance balance;
    balance.iBalance = XmlGetChildInt(XmlFindChild(e, "Balance"), "iBalance", 0);
    // WriteSignalMasks does not store these two members, so each load sets both to 3 along with
    // the stored iBalance.
    balance.iDeEmphasis = 3;
    balance.iOutputSwing = 3;
    in.SetSignalBalance(mask, balance);

    in.SetSignalLowLatency(mask, XmlGetChildBool(e, "bLowLatency", false));
    // With withColorSpace false, the signal's colour space is the one setting left untouched. The
    // flag should match the one the document was written with, or a colour space that was never
    // stored would be replaced.
    if (withColorSpace)
        in.SetSignalColorspace(mask, ReadInputColorSpace(XmlFindChild(e, "InputColorSpace")));

    g = XmlFindChild(e, "ViewportRect");
    SViewportRect rect;
    rect.x = XmlGetChildInt(g, "x", 0);
    rect.y = XmlGetChildInt(g, "y", 0);
    rect.width = XmlGetChildInt(g, "width", 0);
    rect.height = XmlGetChildInt(g, "height", 0);
    in.SetViewportRect(mask, rect);

    g = XmlFindChild(e, "eViewportType");
    in.SetViewportType(mask, XmlGetChildInt(g, "ViewportType", 0));
    // The crop switch falls back to on, unlike the other flags of a signal, which fall back to
    // off.
    in.SetSignalCropSwitch(mask, XmlGetChildBool(g, "ViewportCropSwitch", true));
}

// The layout element is written even when there are no layers, because it also carries the layout
// type. Each layer's id is the key of the map, converted to text, and not a member of the layer
// itself.
void CDeviceSections::WriteSignalLayers(CDeviceBase& d, XMLElement* parent)
{
    XMLElement* layout = XmlNewChild(parent, "SignalLayerLayout");
    XmlNewChildInt(layout, "eLayoutType", d.m_inputSignal->GetSignalLayerLayoutType());
    SignalLayerMap layers;
    d.m_inputSignal->GetSignalLayerMap(layers);
    for (const auto& entry : layers) {
        const SSignalLayer& layer = entry.second;
        XMLElement* e = XmlNewChild(layout, "SignalLayer");
        XmlNewChildText(e, "id", tq::GuidToText(entry.first));
        WriteSignalKey(e, layer.sMask);
        XmlNewChildInt(e, "zValue", layer.zValue);
        XmlNewChildInt(e, "sScalerRectx", layer.sScalerRect.sScalerRectx);
        XmlNewChildInt(e, "sScalerRecty", layer.sScalerRect.sScalerRecty);
        XmlNewChildInt(e, "sScalerRectw", layer.sScalerRect.sScalerRectw);
        XmlNewChildInt(e, "sScalerRecth", layer.sScalerRect.sScalerRecth);
        XmlNewChildInt(e, "eAspectRatio", layer.eAspectRatio);
        XmlNewChildBool(e, "bLock", layer.bLock);
    }
}

// Replaces the layers instead of merging them: what the device had is cleared first, then the
// listed ones are added in document order.
void CDeviceSections::ReadSignalLayers(CDeviceBase& d, const XMLElement* layout)
{
    CInputSignal& in = *d.m_inputSignal;
    // Clearing comes before the null test, so a document without a layout removes the existing
    // layers too. The layout type is left as it was in that case.
    in.ClearSignalLayers();
    if (!layout)
        return;
    in.SetSignalLayerLayoutType(XmlGetChildInt(layout, "eLayoutType", 0));
    for (const XMLElement* e = layout->FirstChildElement("SignalLayer"); e; e = e->NextSiblingElement("SignalLayer")) {
        SSignalLayer layer;
        // The id is read into the layer and then also passed to AddSignalLayer as the key, so the
        // map key and the layer's own id agree.
        tq::GuidFromText(XmlGetChildText(e, "id", std::string()), layer.id);
        layer.sMask = ReadSignalKey(e);
        layer.zValue = XmlGetChildInt(e, "zValue", 0);
        layer.sScalerRect.sScalerRectx = XmlGetChildInt(e, "sScalerRectx", 0);
        layer.sScalerRect.sScalerRecty = XmlGetChildInt(e, "sScalerRecty", 0);
        layer.sScalerRect.sScalerRectw = XmlGetChildInt(e, "sScalerRectw", 0);
        layer.sScalerRect.sScalerRecth = XmlGetChildInt(e, "sScalerRecth", 0);
        layer.eAspectRatio = XmlGetChildInt(e, "eAspectRatio", 0);
        layer.bLock = XmlGetChildBool(e, "bLock", false);
        in.AddSignalLayer(layer.id, layer);
    }
}

void CDeviceSections::WriteDynaColorSpace(CDeviceBase& d, XMLElement* parent)
{
    WriteColorSpace(XmlNewChild(parent, "DynaColorSpace"), d.m_dynaGamut->GetDynaColorSpace(), true);
}

// Combines settings of two features: the HDR values, masks and layers come from the input signal,
// the dynamic switch and colour space from the dynamic gamut. Masks are written with their colour
// space, so ReadInputSignal must ask for it as well.
void CDeviceSections::WriteInputSignal(CDeviceBase& d, XMLElement* section)
{
    WriteHDRInfo(d, section);
    XmlNewChildBool(XmlNewChild(section, "DynamicInfo"), "DynaOnOff", d.m_dynaGamut->GetDynaOnOff());
    WriteDynaColorSpace(d, section);
    WriteSignalMasks(d, section, true);
    WriteSignalLayers(d, section);
}

// section must not be null, since the loop dereferences it; ApplyFunctionsXml calls this only for
// an element it found. A missing sub-element is not skipped: the HDR values and the dynamic switch
// go to their fallbacks and the layers are cleared.
void CDeviceSections::ReadInputSignal(CDeviceBase& d, const XMLElement* section)
{
    ReadHDRInfo(d, XmlFindChild(section, "GlobalHDRInfo"));
    d.m_dynaGamut->SetDynaOnOff(XmlGetChildBool(XmlFindChild(section, "DynamicInfo"), "DynaOnOff", false));
    d.m_dynaGamut->SetDynaColorSpace(ReadDynaColorSpace(XmlFindChild(section, "DynaColorSpace")));
    // Only the signals listed here are changed; one without a SignalMask element keeps its
    // settings, in contrast to the layers below.
    for (const XMLElement* e = section->FirstChildElement("SignalMask"); e; e = e->NextSiblingElement("SignalMask"))
        ReadSignalMask(d, e, true);
    ReadSignalLayers(d, XmlFindChild(section, "SignalLayerLayout"));
}

// Writes two flat series under one section, PortMask and FiberMask, each with its own key and
// backup flag. The port's own key has no prefix, while the key of its primary uses primary_, which
// keeps the two apart inside one element.
void CDeviceSections::WriteOutputPort(CDeviceBase& d, XMLElement* section)
{
    COutputPort& out = *d.m_outputPort;
    std::vector<SOutputMask> ports;
    out.GetPortMaskList(ports);
    for (const SOutputMask& port : ports) {
        XMLElement* e = XmlNewChild(section, "PortMask");
        WritePortKey(e, port);
        const bool backup = out.IsPortBackup(port);
        XmlNewChildBool(e, "PortBackup", backup);
        // A port that is no backup still gets primary_ fields, filled from a default SOutputMask,
        // so the elements have the same shape in both cases. GetPortPrimary is called just for
        // backup ports.
        WritePortKey(e, backup ? out.GetPortPrimary(port) : SOutputMask(), "primary_");
        const SPortColor color = out.GetNetworkPortColor(port);
        XMLElement* c = XmlNewChild(e, "PortColor");
        XmlNewChildInt(c, "r", color.r);
        XmlNewChildInt(c, "g", color.g);
        XmlNewChildInt(c, "b", color.b);
        XmlNewChildInt(c, "a", color.a);
    }
    FiberPortMap fibers;
    out.GetFiberPortMap(fibers);
    for (const auto& fiber : fibers) {
        XMLElement* e = XmlNewChild(section, "FiberMask");
        WritePortKey(e, fiber.first);
        XmlNewChildBool(e, "FiberBackup", fiber.second.FiberBackup);
        WritePortKey(e, fiber.second.FiberBackup ? fiber.second.sPrimaryMask : SOutputMask(), "primary_");
    }
}

// Applies the listed ports and fibres one by one and clears nothing beforehand, so a port the
// document does not name keeps its state. section must not be null.
void CDeviceSections::ReadOutputPort(CDeviceBase& d, const XMLElement* section)
{
    COutputPort& out = *d.m_outputPort;
    for (const XMLElement* e = section->FirstChildElement("PortMask"); e; e = e->NextSiblingElement("PortMask")) {
        const SOutputMask port = ReadPortKey(e, 0);
        const bool backup = XmlGetChildBool(e, "PortBackup", false);
        // The primary key is read only for a backup; otherwise the stored primary_ fields are
        // ignored and a default mask is passed. The fibre loop below follows the same rule.
        const SOutputMask primary = backup ? ReadPortKey(e, -1, "primary_") : SOutputMask();
        out.SetPortBackup(port, backup, primary);
        // Without a PortColor element the port keeps its colour. If the element is there, each
        // missing component becomes 255, so one holding just r = 0 gives 0, 255, 255, 255.
        if (const XMLElement* c = XmlFindChild(e, "PortColor")) {
            SPortColor color;
            color.r = XmlGetChildInt(c, "r", 255);
            color.g = XmlGetChildInt(c, "g", 255);
            color.b = XmlGetChildInt(c, "b", 255);
            color.a = XmlGetChildInt(c, "a", 255);
            out.SetNetworkPortColor(port, color);
        }
    }
    for (const XMLElement* e = section->FirstChildElement("FiberMask"); e; e = e->NextSiblingElement("FiberMask")) {
        const SOutputMask fiber = ReadPortKey(e, 0);
        const bool backup = XmlGetChildBool(e, "FiberBackup", false);
        const SOutputMask primary = backup ? ReadPortKey(e, -1, "primary_") : SOutputMask();
        out.SetFiberBackup(fiber, backup, primary, false);
    }
}
