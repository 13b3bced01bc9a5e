// The preset document: the chosen sections of the current settings (colour,
// cabinet positions, video inputs, dynamic colour), each with its "Enable".
#include "VelmoraTQModel/PackedValue.h"
#include "cabinet/CabinetLayout.h"
#include "features/DynaGamut.h"
#include "features/InputSignal.h"
#include "project/DeviceSections.h"
#include "project/ProjectXml.h"

using namespace tqxml;
using namespace tqproject;

namespace {
using tinyxml2::XMLElement;

// Shared by groups and cabinets. ReadGains looks up these same element names, so a name changed on
// one side alone no longer reads back.
void WriteGains(XMLElement* e, const SOverrideGain& gain)
{
    XmlNewChildBool(e, "GainEnable", gain.GainEnable);
    XmlNewChildDouble(e, "iIntensityGain", gain.iIntensityGain);
    XmlNewChildDouble(e, "iRedGain", gain.iRedGain);
    XmlNewChildDouble(e, "iGreenGain", gain.iGreenGain);
    XmlNewChildDouble(e, "iBlueGain", gain.iBlueGain);
}

// Gains are read as doubles: 99.5 stays 99.5, older integer texts read alike.
SOverrideGain ReadGains(const XMLElement* e)
{
    SOverrideGain gain;
    // An absent child sets false or 0.0 here, whatever SOverrideGain starts with.
    gain.GainEnable = XmlGetChildBool(e, "GainEnable", false);
    gain.iIntensityGain = XmlGetChildDouble(e, "iIntensityGain", 0.0);
    gain.iRedGain = XmlGetChildDouble(e, "iRedGain", 0.0);
    gain.iGreenGain = XmlGetChildDouble(e, "iGreenGain", 0.0);
    gain.iBlueGain = XmlGetChildDouble(e, "iBlueGain", 0.0);
    return gain;
}

// Turns the text GuidToText wrote back into the id under which the layout keeps its settings;
// group, cabinet and position entries all use it.
SUUID ReadId(const XMLElement* e)
{
    SUUID id;
    tq::GuidFromText(XmlGetChildText(e, "id", std::string()), id);
    return id;
}

// The spelling of the names, "achievale" included, is part of the stored format:
// ReadCabinetColorSpace asks for exactly these strings.
void WriteCabinetColorSpace(XMLElement* e, const SCabinetColorSpace& s)
{
    XmlNewChildInt(e, "eColorSpaceSelected", s.eColorSpaceSelected);
    XmlNewChildInt(e, "redSpace", s.redSpace);
    XmlNewChildDouble(e, "achievaleRedX", s.achievaleRedX);
    XmlNewChildDouble(e, "achievaleRedY", s.achievaleRedY);
    XmlNewChildDouble(e, "customRedX", s.customRedX);
    XmlNewChildDouble(e, "customRedY", s.customRedY);
    XmlNewChildInt(e, "greenSpace", s.greenSpace);
    XmlNewChildDouble(e, "achievaleGreenX", s.achievaleGreenX);
    XmlNewChildDouble(e, "achievaleGreenY", s.achievaleGreenY);
    XmlNewChildDouble(e, "customGreenX", s.customGreenX);
    XmlNewChildDouble(e, "customGreenY", s.customGreenY);
    XmlNewChildInt(e, "blueSpace", s.blueSpace);
    XmlNewChildDouble(e, "achievaleBlueX", s.achievaleBlueX);
    XmlNewChildDouble(e, "achievaleBlueY", s.achievaleBlueY);
    XmlNewChildDouble(e, "customBlueX", s.customBlueX);
    XmlNewChildDouble(e, "customBlueY", s.customBlueY);
    XmlNewChildDouble(e, "fullColor", s.fullColor);
}

// Members the document does not carry keep the values given.
void ReadCabinetColorSpace(const XMLElement* e, SCabinetColorSpace& s)
{
    // Each member listed here is assigned, with 0 or 0.0 when its child is absent; only a member
    // of SCabinetColorSpace not listed keeps what the caller filled in.
    s.eColorSpaceSelected = XmlGetChildInt(e, "eColorSpaceSelected", 0);
    s.redSpace = XmlGetChildInt(e, "redSpace", 0);
    s.achievaleRedX = XmlGetChildDouble(e, "achievaleRedX", 0.0);
    s.achievaleRedY = XmlGetChildDouble(e, "achievaleRedY", 0.0);
    s.customRedX = XmlGetChildDouble(e, "customRedX", 0.0);
    s.customRedY = XmlGetChildDouble(e, "customRedY", 0.0);
    s.greenSpace = XmlGetChildInt(e, "greenSpace", 0);
    s.achievaleGreenX = XmlGetChildDouble(e, "achievaleGreenX", 0.0);
    s.achievaleGreenY = XmlGetChildDouble(e, "achievaleGreenY", 0.0);
    s.customGreenX = XmlGetChildDouble(e, "customGreenX", 0.0);
    s.customGreenY = XmlGetChildDouble(e, "customGreenY", 0.0);
    s.blueSpace = XmlGetChildInt(e, "blueSpace", 0);
    s.achievaleBlueX = XmlGetChildDouble(e, "achievaleBlueX", 0.0);
    s.achievaleBlueY = XmlGetChildDouble(e, "achievaleBlueY", 0.0);
    s.customBlueX = XmlGetChildDouble(e, "customBlueX", 0.0);
    s.customBlueY = XmlGetChildDouble(e, "customBlueY", 0.0);
    s.fullColor = XmlGetChildDouble(e, "fullColor", 0.0);
}
} // namespace

// Writes the colour settings in one child element per feature. ReadPresetColor finds those
// children by name, so their order in the section does not matter to it.
void CDeviceSections::WritePresetColor(CDeviceBase& d, XMLElement* section)
{
    WriteGlobalColor(d, XmlNewChild(section, "GlobalColor"));

    CCabinetLayout& layout = *d.m_cabinetLayout;
    XMLElement* groups = XmlNewChild(section, "GroupColor");
    const int32_t groupCount = layout.GetGroupCount();
    for (int32_t i = 0; i < groupCount; ++i) {
        // The index serves only to reach the id. Entries are keyed by id, so a group's place in
        // the list may differ between saving and applying.
        const SUUID id = layout.GetGroupAt(i);
        const SOverrideColor color = layout.GetGroupOverrideColor(id);
        XMLElement* e = XmlNewChild(groups, "Group");
        XmlNewChildText(e, "id", tq::GuidToText(id));
        XmlNewChildBool(e, "ColorBEnable", color.ColorBEnable);
        XmlNewChildInt(e, "iBrightness", color.iBrightness);
        XmlNewChildBool(e, "bOverdriveEnable", color.bOverdriveEnable);
        XmlNewChildInt(e, "iColorTemperature", color.iColorTemperature);
        XmlNewChildDouble(e, "dGamma", color.dGamma);
        XmlNewChildBool(e, "bGRADIX", color.bGRADIX);
        XmlNewChildBool(e, "bGrayscaleRefinement", color.bGrayscaleRefinement);
        // The gains go straight into the Group element beside the colour members, which is why
        // ReadPresetColor hands the same element to ReadGains.
        WriteGains(e, layout.GetGroupOverrideGain(id));
    }
    CabinetInfoList cabinets;
    layout.GetCabinetList(cabinets);
    XMLElement* cabinetColor = XmlNewChild(section, "CabinetColor");
    for (const SCabinetInfo& cabinet : cabinets) {
        XMLElement* e = XmlNewChild(cabinetColor, "Cabinet");
        XmlNewChildText(e, "id", tq::GuidToText(cabinet.id));
        // A cabinet entry carries its id and gains only; the other colour members are written per
        // group.
        WriteGains(e, cabinet.overrideGain);
    }
    WriteColorReplace(d, XmlNewChild(section, "ColorReplace"));
    WritePrismora(d, XmlNewChild(section, "Prismora"));
    WriteColorCurves(d, XmlNewChild(section, "ColorCurves"), false);
    WriteLUT(d, XmlNewChild(section, "D3DLUT"));
}

void CDeviceSections::ReadPresetColor(CDeviceBase& d, const XMLElement* section)
{
    ReadGlobalColor(d, XmlFindChild(section, "GlobalColor"), true);
    CCabinetLayout& layout = *d.m_cabinetLayout;
    // Without a GroupColor element this step changes no group, and a group that has no entry is
    // not set here either.
    if (const XMLElement* groups = XmlFindChild(section, "GroupColor")) {
        for (const XMLElement* e = groups->FirstChildElement("Group"); e; e = e->NextSiblingElement("Group")) {
            const SUUID id = ReadId(e);
            // Starting from the group's current colour keeps any member the document does not
            // carry. The seven assigned below are overwritten even when their child is absent,
            // then with false or 0.
            SOverrideColor color = layout.GetGroupOverrideColor(id);
            color.ColorBEnable = XmlGetChildBool(e, "ColorBEnable", false);
            color.iBrightness = XmlGetChildInt(e, "iBrightness", 0);
            color.bOverdriveEnable = XmlGetChildBool(e, "bOverdriveEnable", false);
            color.iColorTemperature = XmlGetChildInt(e, "iColorTemperature", 0);
            color.dGamma = XmlGetChildDouble(e, "dGamma", 0.0);
            color.bGRADIX = XmlGetChildBool(e, "bGRADIX", false);
            color.bGrayscaleRefinement = XmlGetChildBool(e, "bGrayscaleRefinement", false);
            layout.SetGroupOverrideColor(id, color);
            layout.SetGroupOverrideGain(id, ReadGains(e));
        }
    }
    if (const XMLElement* cabinets = XmlFindChild(section, "CabinetColor")) {
        for (const XMLElement* e = cabinets->FirstChildElement("Cabinet"); e; e = e->NextSiblingElement("Cabinet"))
            layout.SetCabinetOverrideGain(ReadId(e), ReadGains(e));
    }
    ReadColorReplace(d, XmlFindChild(section, "ColorReplace"), true);
    ReadPrismora(d, XmlFindChild(section, "Prismora"));
    ReadColorCurves(d, XmlFindChild(section, "ColorCurves"), true);
    ReadLUT(d, XmlFindChild(section, "D3DLUT"), true);
}

// The CabinetPosition entries stand directly in the section beside "Enable", with no element
// around them; ReadPresetPosition picks them out by name.
void CDeviceSections::WritePresetPosition(CDeviceBase& d, XMLElement* section)
{
    CabinetInfoList cabinets;
    d.m_cabinetLayout->GetCabinetList(cabinets);
    for (const SCabinetInfo& cabinet : cabinets) {
        XMLElement* e = XmlNewChild(section, "CabinetPosition");
        XmlNewChildText(e, "id", tq::GuidToText(cabinet.id));
        // "PositonX" and "PositonY" are spelled this way on the reading side too, and have to
        // change together or not at all.
        XmlNewChildInt(e, "PositonX", cabinet.PositonX);
        XmlNewChildInt(e, "PositonY", cabinet.PositonY);
    }
}

void CDeviceSections::ReadPresetPosition(CDeviceBase& d, const XMLElement* section)
{
    for (const XMLElement* e = section->FirstChildElement("CabinetPosition"); e;
         e = e->NextSiblingElement("CabinetPosition")) {
        // SetCabinetPosition takes both coordinates as one packed value, X first: PositonX 128 and
        // PositonY 64 go in as PackPair(128, 64). An absent coordinate counts as 0.
        d.m_cabinetLayout->SetCabinetPosition(
            ReadId(e), tqmodel::PackPair(XmlGetChildInt(e, "PositonX", 0), XmlGetChildInt(e, "PositonY", 0)));
    }
}

void CDeviceSections::WritePresetVideo(CDeviceBase& d, XMLElement* section)
{
    WriteHDRInfo(d, section);
    WriteSignalMasks(d, section, false);
    WriteSignalLayers(d, section);
}

void CDeviceSections::ReadPresetVideo(CDeviceBase& d, const XMLElement* section)
{
    ReadHDRInfo(d, XmlFindChild(section, "GlobalHDRInfo"));
    // The masks are repeated elements directly in the section, so they are walked one by one,
    // while the HDR and layer settings are each looked up once.
    for (const XMLElement* e = section->FirstChildElement("SignalMask"); e; e = e->NextSiblingElement("SignalMask"))
        ReadSignalMask(d, e, false);
    ReadSignalLayers(d, XmlFindChild(section, "SignalLayerLayout"));
}

// The SignalMask entries here hold a mask's key and its input colour space. They share their name
// with those ReadPresetVideo walks, but stand in another section and have a reader of their own.
void CDeviceSections::WritePresetDynaColor(CDeviceBase& d, XMLElement* section)
{
    XmlNewChildBool(XmlNewChild(section, "DynamicInfo"), "DynaOnOff", d.m_dynaGamut->GetDynaOnOff());
    WriteDynaColorSpace(d, section);
    SignalMaskList masks;
    d.m_inputSignal->GetSignalMasks(masks);
    for (const SSignalMask& mask : masks) {
        XMLElement* e = XmlNewChild(section, "SignalMask");
        // The key lets ReadSignalKey name the same mask again when the preset is applied; the
        // colour space is stored under it.
        WriteSignalKey(e, mask);
        WriteColorSpace(XmlNewChild(e, "InputColorSpace"), d.m_inputSignal->GetSignalColorspace(mask), false);
    }
    CabinetParamList params;
    d.m_cabinetLayout->GetCabinetParamList(params);
    for (const SCabinetParam& param : params) {
        // A parameter with a null packID gets no entry, so applying the preset does not set its
        // colour space.
        if (tq::IsNullGuid(param.packID))
            continue;
        XMLElement* e = XmlNewChild(section, "CabinetParam");
        XmlNewChildUint(e, "paramID", param.paramID);
        SCabinetColorSpace space;
        d.m_cabinetLayout->GetUsedParamColorSpace(param.paramID, space);
        WriteCabinetColorSpace(XmlNewChild(e, "ColorSpace"), space);
    }
}

void CDeviceSections::ReadPresetDynaColor(CDeviceBase& d, const XMLElement* section)
{
    d.m_dynaGamut->SetDynaOnOff(XmlGetChildBool(XmlFindChild(section, "DynamicInfo"), "DynaOnOff", false));
    d.m_dynaGamut->SetDynaColorSpace(ReadDynaColorSpace(XmlFindChild(section, "DynaColorSpace")));
    for (const XMLElement* e = section->FirstChildElement("SignalMask"); e; e = e->NextSiblingElement("SignalMask"))
        d.m_inputSignal->SetSignalColorspace(ReadSignalKey(e), ReadInputColorSpace(XmlFindChild(e, "InputColorSpace")));
    for (const XMLElement* e = section->FirstChildElement("CabinetParam"); e; e = e->NextSiblingElement("CabinetParam")) {
        // The id is read through the 64-bit getter and narrowed to the 32 bits of a paramID.
        const uint32_t paramId = uint32_t(XmlGetUint64(e, "paramID", 0));
        SCabinetColorSpace space;
        // Fetched first so that members ReadCabinetColorSpace does not list go back unchanged in
        // the set call below.
        d.m_cabinetLayout->GetUsedParamColorSpace(paramId, space);
        ReadCabinetColorSpace(XmlFindChild(e, "ColorSpace"), space);
        d.m_cabinetLayout->SetUsedParamColorSpace(int32_t(paramId), space);
    }
}

// Builds the document in memory and returns its bytes, which SavePreset stores in the slot. It has
// no single root: Name, Index, Valid and the four sections are all top-level elements, which is
// why ApplyPresetDocument looks sections up on the document itself.
std::string CDeviceBase::FormatPresetDocument(int32_t index, const SPresetInfo& info)
{
    XMLDocument doc;
    StartDocument(doc);
    XmlNewElementText(&doc, "Name", info.sName);
    XmlNewElementInt(&doc, "Index", index);
    XmlNewElementBool(&doc, "Valid", info.Valid);
    // The names must match the table in ApplyPresetDocument and the flag lookups in Presets.cpp. A
    // further section needs an entry in each, and the 4 in the array and both loops below raised.
    struct {
        const char* name;
        bool enable;
        void (*write)(CDeviceBase&, XMLElement*);
    } const sections[] = {
        {"ColorMask", info.bColorMask, &CDeviceSections::WritePresetColor},
        {"PositionMask", info.bPositionMask, &CDeviceSections::WritePresetPosition},
        {"VideoMask", info.bVideoMask, &CDeviceSections::WritePresetVideo},
        {"DynaColorMask", info.bDynamicColorMask, &CDeviceSections::WritePresetDynaColor},
    };
    // The elements belong to `doc`; these pointers are good only while it lives.
    XMLElement* elements[4];
    for (size_t i = 0; i < 4; ++i)
        elements[i] = XmlNewElement(&doc, sections[i].name);
    for (size_t i = 0; i < 4; ++i) {
        // "Enable" is written for each section, chosen or not. With bVideoMask false, VideoMask
        // holds "Enable" alone, and applying the preset then leaves the video settings as they
        // are.
        XmlNewChildBool(elements[i], "Enable", sections[i].enable);
        if (sections[i].enable)
            sections[i].write(*this, elements[i]);
    }
    return DocumentBytes(doc);
}

// The sections applied are those whose "Enable" inside the document is set.
bool CDeviceBase::ApplyPresetDocument(const std::string& bytes)
{
    // Entities are decoded and blanks in texts kept, the same settings LoadPresetFiles parses
    // with.
    XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    // The whole document is parsed before any section is read, so bytes that do not parse change
    // no setting.
    if (!ParseDocument(bytes, doc))
        return false;
    struct {
        const char* name;
        void (*read)(CDeviceBase&, const XMLElement*);
    } const sections[] = {
        {"ColorMask", &CDeviceSections::ReadPresetColor},
        {"PositionMask", &CDeviceSections::ReadPresetPosition},
        {"VideoMask", &CDeviceSections::ReadPresetVideo},
        {"DynaColorMask", &CDeviceSections::ReadPresetDynaColor},
    };
    // Sections are applied in table order, not in the order of the document. One that is missing,
    // or has no "Enable", is passed over without failing the call.
    for (const auto& section : sections) {
        const XMLElement* e = doc.FirstChildElement(section.name);
        if (e && XmlGetChildBool(e, "Enable", false))
            section.read(*this, e);
    }
    // True says that the document parsed; it may have had no section enabled and so changed
    // nothing.
    return true;
}
