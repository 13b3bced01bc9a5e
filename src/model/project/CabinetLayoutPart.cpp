// The cabinet layout part of a project, also the cabinet layout file: the
// layers, groups, cabinet parameter entries and cabinets.
#include <cstdio>

#include "VelmoraTQModel/PackedValue.h"
#include "cabinet/CabinetLayout.h"
#include "device/DeviceBase.h"
#include "features/OutputPort.h"
#include "project/ProjectXml.h"
#include "tqxmlarchive/FileHelpers.h"

using namespace tqxml;
using namespace tqproject;
using tinyxml2::XMLElement;

namespace {

SUUID ReadGuid(const XMLElement* e, const char* name)
{
    SUUID id;
    tq::GuidFromText(XmlGetChildText(e, name, std::string()), id);
    return id;
}

// Ids are unsigned 32-bit texts; ids from 0x80000000 come back as written.
uint32_t ReadUint32(const XMLElement* e, const char* name)
{
    return uint32_t(XmlGetUint64(e, name, 0) & 0xFFFFFFFFu);
}

void WriteGains(XMLElement* e, const SOverrideGain& gain)
{
    XmlNewChildBool(e, "GainEnable", gain.GainEnable);
    XmlNewChildDouble(e, "iIntensityGain", gain.iIntensityGain);
    XmlNewChildDouble(e, "iRedGain", gain.iRedGain);
    XmlNewChildDouble(e, "iGreenGain", gain.iGreenGain);
    XmlNewChildDouble(e, "iBlueGain", gain.iBlueGain);
}

// Gains are read as numbers with their fraction: 95.5 stays 95.5.
SOverrideGain ReadGains(const XMLElement* e)
{
    SOverrideGain gain;
    gain.GainEnable = XmlGetChildBool(e, "GainEnable", false);
    gain.iIntensityGain = XmlGetChildDouble(e, "iIntensityGain", 0.0);
    gain.iRedGain = XmlGetChildDouble(e, "iRedGain", 0.0);
    gain.iGreenGain = XmlGetChildDouble(e, "iGreenGain", 0.0);
    gain.iBlueGain = XmlGetChildDouble(e, "iBlueGain", 0.0);
    return gain;
}

void WriteParam(XMLElement* e, const SCabinetParam& p)
{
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

SCabinetParam ReadParam(const XMLElement* e)
{
    SCabinetParam p;
    p.paramID = ReadUint32(e, "paramID");
    p.packID = ReadGuid(e, "packID");
    p.companyName = XmlGetChildText(e, "companyName", std::string());
    p.paramName = XmlGetChildText(e, "paramName", std::string());
    p.status = XmlGetChildText(e, "status", std::string());
    p.version = XmlGetChildText(e, "version", std::string());
    p.width = XmlGetChildInt(e, "width", 0);
    p.height = XmlGetChildInt(e, "height", 0);
    p.moduleHorCount = XmlGetChildInt(e, "moduleHorCount", 0);
    p.moduleVerCount = XmlGetChildInt(e, "moduleVerCount", 0);
    p.maxFrequence = XmlGetChildDouble(e, "maxFrequence", 0.0);
    p.maxLuminance = XmlGetChildInt(e, "maxLuminance", 0);
    p.powerCount = XmlGetChildInt(e, "powerCount", 0);
    p.chipType = XmlGetChildInt(e, "chipType", 0);
    p.calibrationSource = XmlGetChildInt(e, "calibrationSource", 0);
    p.bSupportVirtualPixels = XmlGetChildBool(e, "bSupportVirtualPixels", false);
    p.bSupportTempDrift = XmlGetChildBool(e, "bSupportTempDrift", false);
    p.bSupportShutterLock = XmlGetChildBool(e, "bSupportShutterLock", true);
    p.iSupportGamma = XmlGetChildInt(e, "iSupportGamma", 0);
    p.bSupportGrayScale = XmlGetChildBool(e, "bSupportGrayScale", true);
    p.bFirstUse = XmlGetChildBool(e, "bFirstUse", true);
    p.physicalWidth = XmlGetChildInt(e, "physicalWidth", 500);
    p.physicalHeight = XmlGetChildInt(e, "physicalHeight", 500);
    p.DecodeIC = XmlGetChildText(e, "DecodeIC", std::string());
    p.ScanMode = XmlGetChildInt(e, "ScanMode", -1);
    p.SplitMode = XmlGetChildInt(e, "SplitMode", -1);
    p.SplitStyle = XmlGetChildInt(e, "SplitStyle", -1);
    p.RefreshRate = XmlGetChildInt(e, "RefreshRate", 0);
    p.GrayLevel = XmlGetChildInt(e, "GrayLevel", -1);
    p.DCLK = XmlGetChildDouble(e, "DCLK", -1.0);
    p.BrighetnessEfficiency = XmlGetChildDouble(e, "BrighetnessEfficiency", -1.0);
    p.Capability = XmlGetChildText(e, "Capability", std::string());
    p.ImageName = XmlGetChildText(e, "ImageName", std::string());
    const XMLElement* c = XmlFindChild(e, "ColorSpace");
    SCabinetColorSpace& s = p.colorSpace;
    s.eColorSpaceSelected = XmlGetChildInt(c, "eColorSpaceSelected", 0);
    s.redSpace = XmlGetChildInt(c, "redSpace", 0);
    s.achievaleRedX = XmlGetChildDouble(c, "achievaleRedX", 0.0);
    s.achievaleRedY = XmlGetChildDouble(c, "achievaleRedY", 0.0);
    s.customRedX = XmlGetChildDouble(c, "customRedX", 0.0);
    s.customRedY = XmlGetChildDouble(c, "customRedY", 0.0);
    s.greenSpace = XmlGetChildInt(c, "greenSpace", 0);
    s.achievaleGreenX = XmlGetChildDouble(c, "achievaleGreenX", 0.0);
    s.achievaleGreenY = XmlGetChildDouble(c, "achievaleGreenY", 0.0);
    s.customGreenX = XmlGetChildDouble(c, "customGreenX", 0.0);
    s.customGreenY = XmlGetChildDouble(c, "customGreenY", 0.0);
    s.blueSpace = XmlGetChildInt(c, "blueSpace", 0);
    s.achievaleBlueX = XmlGetChildDouble(c, "achievaleBlueX", 0.0);
    s.achievaleBlueY = XmlGetChildDouble(c, "achievaleBlueY", 0.0);
    s.customBlueX = XmlGetChildDouble(c, "customBlueX", 0.0);
    s.customBlueY = XmlGetChildDouble(c, "customBlueY", 0.0);
    s.fullColor = XmlGetChildDouble(c, "fullColor", 0.0);
    return p;
}

} // namespace

std::string CDeviceBase::FormatCabinetLayoutXml()
{
    CCabinetLayout& layout = *m_cabinetLayout;
    XMLDocument doc;
    StartDocument(doc);
    XMLElement* layers = XmlNewElement(&doc, "Layer");
    XMLElement* groups = XmlNewElement(&doc, "Group");
    XMLElement* params = XmlNewElement(&doc, "CabinetParam");
    XMLElement* cabinets = XmlNewElement(&doc, "Cabinet");

    const int32_t layerCount = layout.GetLayerCount();
    for (int32_t i = 0; i < layerCount; ++i) {
        const SUUID id = layout.GetLayerAt(i);
        XMLElement* e = XmlNewChild(layers, "LayerInfo");
        XmlNewChildText(e, "id", tq::GuidToText(id));
        XmlNewChildText(e, "name", layout.GetLayerName(id));
        XmlNewChildInt(e, "zOrder", layout.GetLayerZOrder(id));
        XmlNewChildBool(e, "bShow", layout.GetLayersShow(id));
    }
    const int32_t groupCount = layout.GetGroupCount();
    for (int32_t i = 0; i < groupCount; ++i) {
        const SUUID id = layout.GetGroupAt(i);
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
        if (!tq::IsNullGuid(p.packID))
            WriteParam(XmlNewChild(params, "CabinetParam"), p);
    }
    CabinetInfoList cabinetList;
    layout.GetCabinetList(cabinetList);
    for (const SCabinetInfo& c : cabinetList) {
        XMLElement* e = XmlNewChild(cabinets, "CabinetInfo");
        XmlNewChildText(e, "id", tq::GuidToText(c.id));
        XmlNewChildInt(e, "PortIndex", c.PortIndex);
        XmlNewChildInt(e, "ZOrder", c.ZOrder);
        XmlNewChildText(e, "BelongLayer", tq::GuidToText(c.BelongLayer));
        XmlNewChildText(e, "BelongGroup", tq::GuidToText(c.BelongGroup));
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

bool CDeviceBase::ApplyCabinetLayoutXml(const std::string& bytes)
{
    XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    return ApplyCabinetLayoutXml(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), doc);
}

bool CDeviceBase::ApplyCabinetLayoutXml(const uint8_t* bytes, size_t size, XMLDocument& doc)
{
    return ParseDocument(bytes, size, doc) && ApplyCabinetLayoutDocument(doc);
}

bool CDeviceBase::ApplyCabinetLayoutDocument(const XMLDocument& doc)
{
    CCabinetLayout& layout = *m_cabinetLayout;

    layout.ClearLayers();
    if (const XMLElement* layers = doc.FirstChildElement("Layer")) {
        for (const XMLElement* e = layers->FirstChildElement("LayerInfo"); e; e = e->NextSiblingElement("LayerInfo")) {
            SLayerInfo layer;
            layer.id = ReadGuid(e, "id");
            layer.name = XmlGetChildText(e, "name", std::string());
            layer.zOrder = XmlGetChildInt(e, "zOrder", 0);
            layer.bShow = XmlGetChildBool(e, "bShow", false);
            if (!tq::IsNullGuid(layer.id) && !layer.name.empty())
                layout.AddLayer(layer);
        }
    }
    layout.ClearGroups();
    if (const XMLElement* groups = doc.FirstChildElement("Group")) {
        for (const XMLElement* e = groups->FirstChildElement("GroupInfo"); e; e = e->NextSiblingElement("GroupInfo")) {
            SGroupInfo g;
            g.id = ReadGuid(e, "id");
            g.name = XmlGetChildText(e, "name", std::string());
            g.color.groupColorR = XmlGetChildInt(e, "groupColorR", 0);
            g.color.groupColorG = XmlGetChildInt(e, "groupColorG", 0);
            g.color.groupColorB = XmlGetChildInt(e, "groupColorB", 0);
            g.color.alpha = 255;
            g.LockOnOff = XmlGetChildBool(e, "LockOnOff", false);
            g.PositonX = XmlGetChildInt(e, "PositonX", 0);
            g.PositonY = XmlGetChildInt(e, "PositonY", 0);
            g.overrideColor.ColorBEnable = XmlGetChildBool(e, "ColorBEnable", false);
            g.overrideColor.iBrightness = XmlGetChildInt(e, "iBrightness", 0);
            g.overrideColor.bOverdriveEnable = XmlGetChildBool(e, "bOverdriveEnable", false);
            g.overrideColor.iColorTemperature = XmlGetChildInt(e, "iColorTemperature", 0);
            g.overrideColor.dGamma = XmlGetChildDouble(e, "dGamma", 0.0);
            g.overrideColor.bGRADIX = XmlGetChildBool(e, "bGRADIX", false);
            g.overrideColor.bGrayscaleRefinement = XmlGetChildBool(e, "bGrayscaleRefinement", false);
            g.overrideGain = ReadGains(e);
            layout.AddGroup(g);
        }
    }
    layout.ClearCabinetParams();
    if (const XMLElement* params = doc.FirstChildElement("CabinetParam")) {
        for (const XMLElement* e = params->FirstChildElement("CabinetParam"); e; e = e->NextSiblingElement("CabinetParam"))
            layout.AddCabinetParam(ReadParam(e));  // the first entry of an id stays
    }
    layout.ClearCabinets(true);
    if (const XMLElement* cabinets = doc.FirstChildElement("Cabinet")) {
        for (const XMLElement* e = cabinets->FirstChildElement("CabinetInfo"); e; e = e->NextSiblingElement("CabinetInfo")) {
            SCabinetInfo c;
            c.id = ReadGuid(e, "id");
            c.PortIndex = XmlGetChildInt(e, "PortIndex", 0);
            const SOutputMask port = m_outputPort->GetPortMaskByGlobalIndex(c.PortIndex);
            if (c.PortIndex < 0 || port.globalPortIndex != c.PortIndex || m_outputPort->IsPortBackup(port))
                continue;
            c.ZOrder = XmlGetChildInt(e, "ZOrder", 0);
            c.BelongLayer = ReadGuid(e, "BelongLayer");
            c.BelongGroup = ReadGuid(e, "BelongGroup");
            c.ParamType = ReadUint32(e, "ParamType");
            c.PositonX = XmlGetChildInt(e, "PositonX", 0);
            c.PositonY = XmlGetChildInt(e, "PositonY", 0);
            c.Width = XmlGetChildInt(e, "Width", 0);
            c.Height = XmlGetChildInt(e, "Height", 0);
            c.LockOnOff = XmlGetChildBool(e, "LockOnOff", false);
            c.LayoutIndex = XmlGetChildInt(e, "LayoutIndex", 0);
            c.overrideGain = ReadGains(e);
            layout.AddCabinet(c);
        }
    }
    return true;
}

// Written beside the path and renamed over it: a failed write leaves the
// old file as it was, and is reported.
bool CDeviceBase::SaveCabinetLayoutXml(const std::string& path)
{
    return tqfile::WriteFileReplace(path, FormatCabinetLayoutXml());
}

bool CDeviceBase::LoadCabinetLayoutXml(const std::string& path, bool deleteAfterReading)
{
    XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    return LoadCabinetLayoutXml(path, deleteAfterReading, doc);
}

bool CDeviceBase::LoadCabinetLayoutXml(const std::string& path, bool deleteAfterReading, XMLDocument& doc)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes) || !ApplyCabinetLayoutXml(bytes.data(), bytes.size(), doc))
        return false;
    if (deleteAfterReading)
        std::remove(path.c_str());
    return true;
}

bool CDeviceBase::LoadCabinetLayoutFile(const std::string& path) { return LoadCabinetLayoutXml(path, false); }

bool CDeviceBase::SaveCabinetLayoutFile(const std::string& path) { return SaveCabinetLayoutXml(path); }
