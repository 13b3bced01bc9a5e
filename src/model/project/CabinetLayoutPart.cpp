// The cabinet layout part of a project, also the cabinet layout file: the
// layers, groups, cabinet parameter entries and cabinets.
#include <cstdio>

#include "VelmoraTQModel/PackedValue.h"
#include "cabinet/CabinetLayout.h"
#include "device/DeviceBase.h"
#include "features/OutputPort.h"
#include "project/ProjectXml.h"
#include "project/XmlElementView.h"
#include "tqxmlarchive/FileHelpers.h"

using namespace tqxml;
using namespace tqproject;
using tinyxml2::XMLElement;

namespace {

// The readers take an element of either tree (XmlElementView.h).
template <typename Element>
SUUID ReadGuid(const Element& e, const char* name)
{
    SUUID id;
    tq::GuidFromText(ChildText(e, name, std::string()), id);
    return id;
}

// Ids are unsigned 32-bit texts; ids from 0x80000000 come back as written.
template <typename Element>
uint32_t ReadUint32(const Element& e, const char* name)
{
    // Read as 64 bits because an id such as 2147483648 (0x80000000) does not fit a signed 32-bit
    // number. The mask keeps the low 32 bits, so 4294967297 would become 1.
    return uint32_t(ChildUint64(e, name, 0) & 0xFFFFFFFFu);
}

// Writes the gains straight into the owner's element, without a nested one, for groups and
// cabinets alike. The values are written even when GainEnable is false, so they are still there
// when it is switched on again.
void WriteGains(XMLElement* e, const SOverrideGain& gain)
{
    XmlNewChildBool(e, "GainEnable", gain.GainEnable);
    XmlNewChildDouble(e, "iIntensityGain", gain.iIntensityGain);
    XmlNewChildDouble(e, "iRedGain", gain.iRedGain);
    XmlNewChildDouble(e, "iGreenGain", gain.iGreenGain);
    XmlNewChildDouble(e, "iBlueGain", gain.iBlueGain);
}

// Gains are read as numbers with their fraction: 95.5 stays 95.5.
template <typename Element>
SOverrideGain ReadGains(const Element& e)
{
    // Missing children give a disabled override with all gains at 0.0.
    SOverrideGain gain;
    gain.GainEnable = ChildBool(e, "GainEnable", false);
    gain.iIntensityGain = ChildDouble(e, "iIntensityGain", 0.0);
    gain.iRedGain = ChildDouble(e, "iRedGain", 0.0);
    gain.iGreenGain = ChildDouble(e, "iGreenGain", 0.0);
    gain.iBlueGain = ChildDouble(e, "iBlueGain", 0.0);
    return gain;
}

// The element names are the file format. They repeat the field names with their spelling, such as
// "maxFrequence" or "BrighetnessEfficiency", and ReadParam looks for exactly these texts. Renaming
// one on a single side would make the reader fall back to its default without any error.
void WriteParam(XMLElement* e, const SCabinetParam& p)
{
    // Written unsigned, to match ReadUint32 on the way back.
    XmlNewChildUint(e, "paramID", p.paramID);
    XmlNewChildText(e, "packID", tq::GuidToText(p.packID));
    XmlNewChildText(e, "companyName", p.companyName);
    XmlNewChildText(e, "paramName", p.paramName);
    XmlNewChildText(e, "status", p.status);
    XmlNewChildText(e, "version", p.version);
    XmlNewChildInt(e, "width", p.width);
    XmlNewChildInt(e, "height", p.height);
    XmlNewChildInt(e, "moduleHorCount", p.moduleHorCount);
    XmlNewChildInt(e, "moduleVerCount", p.moduleVerCount);
    XmlNewChildDouble(e, "maxFrequence", p.maxFrequence);
    XmlNewChildInt(e, "maxLuminance", p.maxLuminance);
    XmlNewChildInt(e, "powerCount", p.powerCount);
    XmlNewChildInt(e, "chipType", p.chipType);
    XmlNewChildInt(e, "calibrationSource", p.calibrationSource);
    XmlNewChildBool(e, "bSupportVirtualPixels", p.bSupportVirtualPixels);
    XmlNewChildBool(e, "bSupportTempDrift", p.bSupportTempDrift);
    XmlNewChildBool(e, "bSupportShutterLock", p.bSupportShutterLock);
    XmlNewChildInt(e, "iSupportGamma", p.iSupportGamma);
    XmlNewChildBool(e, "bSupportGrayScale", p.bSupportGrayScale);
    XmlNewChildBool(e, "bFirstUse", p.bFirstUse);
    XmlNewChildInt(e, "physicalWidth", p.physicalWidth);
    XmlNewChildInt(e, "physicalHeight", p.physicalHeight);
    XmlNewChildText(e, "DecodeIC", p.DecodeIC);
    XmlNewChildInt(e, "ScanMode", p.ScanMode);
    XmlNewChildInt(e, "SplitMode", p.SplitMode);
    XmlNewChildInt(e, "SplitStyle", p.SplitStyle);
    XmlNewChildInt(e, "RefreshRate", p.RefreshRate);
    XmlNewChildInt(e, "GrayLevel", p.GrayLevel);
    XmlNewChildDouble(e, "DCLK", p.DCLK);
    XmlNewChildDouble(e, "BrighetnessEfficiency", p.BrighetnessEfficiency);
    XmlNewChildText(e, "Capability", p.Capability);
    XmlNewChildText(e, "ImageName", p.ImageName);
    const SCabinetColorSpace& s = p.colorSpace;
    // The color values get an element of their own, so ReadParam has to look them up there and not
    // beside the other fields.
    XMLElement* c = XmlNewChild(e, "ColorSpace");
    XmlNewChildInt(c, "eColorSpaceSelected", s.eColorSpaceSelected);
    XmlNewChildInt(c, "redSpace", s.redSpace);
    XmlNewChildDouble(c, "achievaleRedX", s.achievaleRedX);
    XmlNewChildDouble(c, "achievaleRedY", s.achievaleRedY);
    XmlNewChildDouble(c, "customRedX", s.customRedX);
    XmlNewChildDouble(c, "customRedY", s.customRedY);
    XmlNewChildInt(c, "greenSpace", s.greenSpace);
    XmlNewChildDouble(c, "achievaleGreenX", s.achievaleGreenX);
    XmlNewChildDouble(c, "achievaleGreenY", s.achievaleGreenY);
    XmlNewChildDouble(c, "customGreenX", s.customGreenX);
    XmlNewChildDouble(c, "customGreenY", s.customGreenY);
    XmlNewChildInt(c, "blueSpace", s.blueSpace);
    XmlNewChildDouble(c, "achievaleBlueX", s.achievaleBlueX);
    XmlNewChildDouble(c, "achievaleBlueY", s.achievaleBlueY);
    XmlNewChildDouble(c, "customBlueX", s.customBlueX);
    XmlNewChildDouble(c, "customBlueY", s.customBlueY);
    XmlNewChildDouble(c, "fullColor", s.fullColor);
}

// Reads what WriteParam writes and gives every absent child a default, so a file lacking some
// elements still loads. A new field needs a line in both functions and a default that suits files
// without it.
template <typename Element>
SCabinetParam ReadParam(const Element& e)
{
    SCabinetParam p;
    p.paramID = ReadUint32(e, "paramID");
    p.packID = ReadGuid(e, "packID");
    p.companyName = ChildText(e, "companyName", std::string());
    p.paramName = ChildText(e, "paramName", std::string());
    p.status = ChildText(e, "status", std::string());
    p.version = ChildText(e, "version", std::string());
    p.width = ChildInt(e, "width", 0);
    p.height = ChildInt(e, "height", 0);
    p.moduleHorCount = ChildInt(e, "moduleHorCount", 0);
    p.moduleVerCount = ChildInt(e, "moduleVerCount", 0);
    p.maxFrequence = ChildDouble(e, "maxFrequence", 0.0);
    p.maxLuminance = ChildInt(e, "maxLuminance", 0);
    p.powerCount = ChildInt(e, "powerCount", 0);
    p.chipType = ChildInt(e, "chipType", 0);
    p.calibrationSource = ChildInt(e, "calibrationSource", 0);
    p.bSupportVirtualPixels = ChildBool(e, "bSupportVirtualPixels", false);
    p.bSupportTempDrift = ChildBool(e, "bSupportTempDrift", false);
    // Absent here means true, as for bSupportGrayScale and bFirstUse below; the two support flags
    // above default to false.
    p.bSupportShutterLock = ChildBool(e, "bSupportShutterLock", true);
    p.iSupportGamma = ChildInt(e, "iSupportGamma", 0);
    p.bSupportGrayScale = ChildBool(e, "bSupportGrayScale", true);
    p.bFirstUse = ChildBool(e, "bFirstUse", true);
    // An entry without physical sizes is taken as 500 by 500, unlike width and height, which
    // become 0.
    p.physicalWidth = ChildInt(e, "physicalWidth", 500);
    p.physicalHeight = ChildInt(e, "physicalHeight", 500);
    p.DecodeIC = ChildText(e, "DecodeIC", std::string());
    // For this and several fields below, -1 marks a value the file did not give, because 0 could
    // be a real one. RefreshRate keeps 0 as its default.
    p.ScanMode = ChildInt(e, "ScanMode", -1);
    p.SplitMode = ChildInt(e, "SplitMode", -1);
    p.SplitStyle = ChildInt(e, "SplitStyle", -1);
    p.RefreshRate = ChildInt(e, "RefreshRate", 0);
    p.GrayLevel = ChildInt(e, "GrayLevel", -1);
    p.DCLK = ChildDouble(e, "DCLK", -1.0);
    p.BrighetnessEfficiency = ChildDouble(e, "BrighetnessEfficiency", -1.0);
    p.Capability = ChildText(e, "Capability", std::string());
    p.ImageName = ChildText(e, "ImageName", std::string());
    const Element c = e.Child("ColorSpace");
    SCabinetColorSpace& s = p.colorSpace;
    s.eColorSpaceSelected = ChildInt(c, "eColorSpaceSelected", 0);
    s.redSpace = ChildInt(c, "redSpace", 0);
    s.achievaleRedX = ChildDouble(c, "achievaleRedX", 0.0);
    s.achievaleRedY = ChildDouble(c, "achievaleRedY", 0.0);
    s.customRedX = ChildDouble(c, "customRedX", 0.0);
    s.customRedY = ChildDouble(c, "customRedY", 0.0);
    s.greenSpace = ChildInt(c, "greenSpace", 0);
    s.achievaleGreenX = ChildDouble(c, "achievaleGreenX", 0.0);
    s.achievaleGreenY = ChildDouble(c, "achievaleGreenY", 0.0);
    s.customGreenX = ChildDouble(c, "customGreenX", 0.0);
    s.customGreenY = ChildDouble(c, "customGreenY", 0.0);
    s.blueSpace = ChildInt(c, "blueSpace", 0);
    s.achievaleBlueX = ChildDouble(c, "achievaleBlueX", 0.0);
    s.achievaleBlueY = ChildDouble(c, "achievaleBlueY", 0.0);
    s.customBlueX = ChildDouble(c, "customBlueX", 0.0);
    s.customBlueY = ChildDouble(c, "customBlueY", 0.0);
    s.fullColor = ChildDouble(c, "fullColor", 0.0);
    return p;
}

} // namespace

// Builds the whole document in memory from the current layout. ApplyCabinetLayoutElements is its
// counterpart, and a field added here comes back only if it is read there as well.
std::string CDeviceBase::FormatCabinetLayoutXml()
{
    CCabinetLayout& layout = *m_cabinetLayout;
    XMLDocument doc;
    StartDocument(doc);
    // All four sections are created before any content, so each is present in a fixed order even
    // when it has no entries.
    XMLElement* layers = XmlNewElement(&doc, "Layer");
    XMLElement* groups = XmlNewElement(&doc, "Group");
    XMLElement* params = XmlNewElement(&doc, "CabinetParam");
    XMLElement* cabinets = XmlNewElement(&doc, "Cabinet");

    const int32_t layerCount = layout.GetLayerCount();
    for (int32_t i = 0; i < layerCount; ++i) {
        const SUUID id = layout.GetLayerAt(i);
        // The id is the key for the three lookups that follow; the index serves only to find it.
        XMLElement* e = XmlNewChild(layers, "LayerInfo");
        XmlNewChildText(e, "id", tq::GuidToText(id));
        XmlNewChildText(e, "name", layout.GetLayerName(id));
        XmlNewChildInt(e, "zOrder", layout.GetLayerZOrder(id));
        XmlNewChildBool(e, "bShow", layout.GetLayersShow(id));
    }
    const int32_t groupCount = layout.GetGroupCount();
    for (int32_t i = 0; i < groupCount; ++i) {
        const SUUID id = layout.GetGroupAt(i);
        // One copy of the group supplies all its fields, so they belong to the same state. The
        // color's alpha is not written; the reader sets it to 255.
        const SGroupInfo g = layout.GetGroup(id);
        XMLElement* e = XmlNewChild(groups, "GroupInfo");
        XmlNewChildText(e, "id", tq::GuidToText(id));
        XmlNewChildText(e, "name", g.name);
        XmlNewChildInt(e, "groupColorR", g.color.groupColorR);
        XmlNewChildInt(e, "groupColorG", g.color.groupColorG);
        XmlNewChildInt(e, "groupColorB", g.color.groupColorB);
        XmlNewChildBool(e, "LockOnOff", g.LockOnOff);
        XmlNewChildInt(e, "PositonX", g.PositonX);
        XmlNewChildInt(e, "PositonY", g.PositonY);
        // The override color's fields lie flat beside the group's own, as do the gains, so names
        // within a GroupInfo must not clash.
        const SOverrideColor& c = g.overrideColor;
        XmlNewChildBool(e, "ColorBEnable", c.ColorBEnable);
        XmlNewChildInt(e, "iBrightness", c.iBrightness);
        XmlNewChildBool(e, "bOverdriveEnable", c.bOverdriveEnable);
        XmlNewChildInt(e, "iColorTemperature", c.iColorTemperature);
        XmlNewChildDouble(e, "dGamma", c.dGamma);
        XmlNewChildBool(e, "bGRADIX", c.bGRADIX);
        XmlNewChildBool(e, "bGrayscaleRefinement", c.bGrayscaleRefinement);
        WriteGains(e, g.overrideGain);
    }
    CabinetParamList list;
    layout.GetCabinetParamList(list);
    for (const SCabinetParam& p : list) {
        // Entries with a null pack id are not saved, so they are missing after the layout has been
        // loaded again.
        if (!tq::IsNullGuid(p.packID))
            WriteParam(XmlNewChild(params, "CabinetParam"), p);
    }
    CabinetInfoList cabinetList;
    layout.GetCabinetList(cabinetList);
    // A cabinet refers to its layer and group by id only, as text; their names and colors stand in
    // their own sections.
    for (const SCabinetInfo& c : cabinetList) {
        XMLElement* e = XmlNewChild(cabinets, "CabinetInfo");
        XmlNewChildText(e, "id", tq::GuidToText(c.id));
        XmlNewChildInt(e, "PortIndex", c.PortIndex);
        XmlNewChildInt(e, "ZOrder", c.ZOrder);
        XmlNewChildText(e, "BelongLayer", tq::GuidToText(c.BelongLayer));
        XmlNewChildText(e, "BelongGroup", tq::GuidToText(c.BelongGroup));
        // Unsigned like paramID; a signed writer would turn values from 0x80000000 into negative
        // numbers.
        XmlNewChildUint(e, "ParamType", c.ParamType);
        XmlNewChildInt(e, "PositonX", c.PositonX);
        XmlNewChildInt(e, "PositonY", c.PositonY);
        XmlNewChildInt(e, "Width", c.Width);
        XmlNewChildInt(e, "Height", c.Height);
        XmlNewChildBool(e, "LockOnOff", c.LockOnOff);
        XmlNewChildInt(e, "LayoutIndex", c.LayoutIndex);
        WriteGains(e, c.overrideGain);
    }
    return DocumentBytes(doc);
}

// A plain document (the program's own) is read through a plain tree, any
// other through the full parser.
bool CDeviceBase::ApplyCabinetLayoutXml(const std::string& bytes)
{
    // Parsing comes first and the && stops on failure, so a text that does not parse leaves the
    // present layout untouched.
    CParsedXml parsed;
    return parsed.Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) && ApplyCabinetLayout(parsed);
}

bool CDeviceBase::ApplyCabinetLayout(const CParsedXml& parsed)
{
    // The callback is generic because the document may come as either of two element types; the
    // template below is instantiated for both.
    return parsed.Read([this](const auto& doc) { return ApplyCabinetLayoutElements(doc); });
}

// Replaces the layout section by section: layers, groups, cabinet parameters, cabinets. Unsuitable
// entries are skipped one by one and do not stop the rest, and the result is always true. The old
// content is not kept for a way back, so the parsing has to be finished before this is called.
template <typename Element>
bool CDeviceBase::ApplyCabinetLayoutElements(const Element& doc)
{
    CCabinetLayout& layout = *m_cabinetLayout;

    // Clearing stands outside the test for the section, here and for the other three: a document
    // without the section still removes the old entries rather than mixing them with the new ones.
    layout.ClearLayers();
    if (const Element layers = doc.Child("Layer")) {
        for (Element e = layers.Child("LayerInfo"); e; e = e.Next("LayerInfo")) {
            SLayerInfo layer;
            layer.id = ReadGuid(e, "id");
            layer.name = ChildText(e, "name", std::string());
            layer.zOrder = ChildInt(e, "zOrder", 0);
            layer.bShow = ChildBool(e, "bShow", false);
            // A layer needs both an id and a name; with either missing it is passed over.
            if (!tq::IsNullGuid(layer.id) && !layer.name.empty())
                layout.AddLayer(layer);
        }
    }
    layout.ClearGroups();
    if (const Element groups = doc.Child("Group")) {
        for (Element e = groups.Child("GroupInfo"); e; e = e.Next("GroupInfo")) {
            SGroupInfo g;
            g.id = ReadGuid(e, "id");
            g.name = ChildText(e, "name", std::string());
            g.color.groupColorR = ChildInt(e, "groupColorR", 0);
            g.color.groupColorG = ChildInt(e, "groupColorG", 0);
            g.color.groupColorB = ChildInt(e, "groupColorB", 0);
            // Not part of the file, so every loaded group color is made fully opaque.
            g.color.alpha = 255;
            g.LockOnOff = ChildBool(e, "LockOnOff", false);
            g.PositonX = ChildInt(e, "PositonX", 0);
            g.PositonY = ChildInt(e, "PositonY", 0);
            g.overrideColor.ColorBEnable = ChildBool(e, "ColorBEnable", false);
            // The file's numbers are passed on without a range check here; an absent brightness or
            // color temperature becomes 0, and the switches become false.
            g.overrideColor.iBrightness = ChildInt(e, "iBrightness", 0);
            g.overrideColor.bOverdriveEnable = ChildBool(e, "bOverdriveEnable", false);
            g.overrideColor.iColorTemperature = ChildInt(e, "iColorTemperature", 0);
            g.overrideColor.dGamma = ChildDouble(e, "dGamma", 0.0);
            g.overrideColor.bGRADIX = ChildBool(e, "bGRADIX", false);
            g.overrideColor.bGrayscaleRefinement = ChildBool(e, "bGrayscaleRefinement", false);
            g.overrideGain = ReadGains(e);
            layout.AddGroup(g);
        }
    }
    layout.ClearCabinetParams();
    if (const Element params = doc.Child("CabinetParam")) {
        // Section and entry share the name "CabinetParam", so the outer lookup finds the container
        // and this one its children.
        for (Element e = params.Child("CabinetParam"); e; e = e.Next("CabinetParam"))
            layout.AddCabinetParam(ReadParam(e));  // the first entry of an id stays
    }
    layout.ClearCabinets(true);
    // Cabinets come last, when the layers, groups and parameters of the same document have already
    // been added.
    if (const Element cabinets = doc.Child("Cabinet")) {
        for (Element e = cabinets.Child("CabinetInfo"); e; e = e.Next("CabinetInfo")) {
            SCabinetInfo c;
            c.id = ReadGuid(e, "id");
            c.PortIndex = ChildInt(e, "PortIndex", 0);
            // The lookup is confirmed by comparing indices: a cabinet on port 5 is kept only if
            // the mask found also says 5. Cabinets with a negative port index or on a backup port
            // are left out too.
            const SOutputMask port = m_outputPort->GetPortMaskByGlobalIndex(c.PortIndex);
            if (c.PortIndex < 0 || port.globalPortIndex != c.PortIndex || m_outputPort->IsPortBackup(port))
                continue;
            // Read only after the port has passed, so a skipped cabinet costs no further work and
            // the loop moves on to the next one.
            c.ZOrder = ChildInt(e, "ZOrder", 0);
            c.BelongLayer = ReadGuid(e, "BelongLayer");
            c.BelongGroup = ReadGuid(e, "BelongGroup");
            c.ParamType = ReadUint32(e, "ParamType");
            c.PositonX = ChildInt(e, "PositonX", 0);
            c.PositonY = ChildInt(e, "PositonY", 0);
            c.Width = ChildInt(e, "Width", 0);
            c.Height = ChildInt(e, "Height", 0);
            c.LockOnOff = ChildBool(e, "LockOnOff", false);
            c.LayoutIndex = ChildInt(e, "LayoutIndex", 0);
            c.overrideGain = ReadGains(e);
            // Layer and group ids are handed over as read; this function does not compare them
            // with the sections loaded above.
            layout.AddCabinet(c);
        }
    }
    // True even if every entry was skipped, so the callers' false stands for a file that could not
    // be read or parsed.
    return true;
}

// Written beside the path and renamed over it: a failed write leaves the
// old file as it was, and is reported.
bool CDeviceBase::SaveCabinetLayoutXml(const std::string& path)
{
    return tqfile::WriteFileReplace(path, FormatCabinetLayoutXml());
}

// Reads bytes into a vector, which the parser takes as it is, without the cast needed for the text
// form.
bool CDeviceBase::LoadCabinetLayoutXml(const std::string& path, bool deleteAfterReading)
{
    std::vector<uint8_t> bytes;
    CParsedXml parsed;
    // The three steps run in this order and stop at the first failure, so an unreadable or
    // malformed file changes nothing in the layout.
    if (!ReadWholeFile(path, bytes) || !parsed.Parse(bytes.data(), bytes.size()) || !ApplyCabinetLayout(parsed))
        return false;
    // Reached only after success; a file that failed to load stays on disk even when deletion was
    // asked for. The result of the deletion does not affect the answer.
    if (deleteAfterReading)
        std::remove(path.c_str());
    return true;
}

// A layout file chosen by path is kept after loading, hence the false.
bool CDeviceBase::LoadCabinetLayoutFile(const std::string& path) { return LoadCabinetLayoutXml(path, false); }

// Shares the format of the project part, so one reader and one writer serve both uses.
bool CDeviceBase::SaveCabinetLayoutFile(const std::string& path) { return SaveCabinetLayoutXml(path); }
