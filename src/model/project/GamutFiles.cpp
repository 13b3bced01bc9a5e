// The two small exchange files: the dynamic gamut's custom colour gamut
// ("ColorGamut") and the package chosen per cabinet parameter id
// ("ParamList").
#include <map>

#include "cabinet/CabinetLibraryData.h"
#include "device/DeviceBase.h"
#include "features/DynaGamut.h"
#include "project/ProjectXml.h"
#include "tqxmlarchive/FileHelpers.h"

using namespace tqxml;
using namespace tqproject;
using tinyxml2::XMLElement;

namespace {
struct SGamutField {
    const char* name;
    float SPColorGamutInfo::*field;
};
const SGamutField kGamutFields[] = {
    {"rb", &SPColorGamutInfo::rb}, {"rx", &SPColorGamutInfo::rx}, {"ry", &SPColorGamutInfo::ry},
    {"gb", &SPColorGamutInfo::gb}, {"gx", &SPColorGamutInfo::gx}, {"gy", &SPColorGamutInfo::gy},
    {"bb", &SPColorGamutInfo::bb}, {"bx", &SPColorGamutInfo::bx}, {"by", &SPColorGamutInfo::by},
    {"wb", &SPColorGamutInfo::wb}, {"wx", &SPColorGamutInfo::wx}, {"wy", &SPColorGamutInfo::wy},
};
} // namespace

bool CDeviceBase::SaveColorGamutXml(const std::string& path)
{
    const SDColorGamutInfo gamut = m_dynaGamut->GetCustomColorGamut();
    XMLDocument doc;
    StartDocument(doc);
    XMLElement* root = XmlNewElement(&doc, "ColorGamut");
    XmlNewChildInt(root, "id", 0);
    for (const SGamutField& f : kGamutFields)
        XmlNewChildFloat(root, f.name, gamut.*f.field);
    return tqfile::WriteFileReplace(path, DocumentBytes(doc));
}

bool CDeviceBase::LoadColorGamutXml(const std::string& path)
{
    std::string bytes;
    XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (!ReadWholeFile(path, bytes) || !ParseDocument(bytes, doc))
        return false;
    const XMLElement* root = doc.FirstChildElement("ColorGamut");
    if (!root)
        return false;
    SDColorGamutInfo gamut;
    for (const SGamutField& f : kGamutFields)
        gamut.*f.field = float(XmlGetChildDouble(root, f.name, 0.0));
    m_dynaGamut->SetCustomColorGamut(gamut);
    return true;
}

// For each parameter id the selected package; the first package in the
// library's order wins an id.
bool CDeviceBase::SaveParamListXml(const std::string& path)
{
    CabinetTypeMap packages;
    m_cabinetLibrary->GetPackageMap(packages);
    std::map<uint32_t, SUUID> chosen;
    for (const auto& package : packages) {
        for (const auto& entry : package.second) {
            if (entry.second.bFirstUse)
                chosen.emplace(entry.first, package.first);
        }
    }
    XMLDocument doc;
    StartDocument(doc);
    XMLElement* root = XmlNewElement(&doc, "ParamList");
    for (const auto& entry : chosen) {
        XMLElement* param = XmlNewChild(root, "Param");
        param->SetAttribute("id", entry.first);
        XmlNewChildText(param, "Pack", tq::GuidToText(entry.second));
    }
    return tqfile::WriteFileReplace(path, DocumentBytes(doc));
}

bool CDeviceBase::LoadParamListXml(const std::string& path)
{
    std::string bytes;
    XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (!ReadWholeFile(path, bytes) || !ParseDocument(bytes, doc))
        return false;
    const XMLElement* root = doc.FirstChildElement("ParamList");
    if (!root)
        return false;
    std::map<uint32_t, SUUID> chosen;
    for (const XMLElement* e = root->FirstChildElement("Param"); e; e = e->NextSiblingElement("Param")) {
        const char* idText = e->Attribute("id");
        const uint32_t id = idText ? uint32_t(ParseLeadingUint64(idText) & 0xFFFFFFFFu) : 0;
        SUUID pack;
        tq::GuidFromText(XmlGetChildText(e, "Pack", std::string()), pack);
        chosen[id] = pack;
    }
    for (const auto& entry : chosen)
        m_cabinetLibrary->SelectParamPackage(entry.first, entry.second);
    return true;
}
