// The project's "Functions" document: the settings of every feature of
// the processor, one top-level element per feature, no common root.
#include <cstdio>

#include "project/DeviceSections.h"
#include "project/ProjectXml.h"
#include "tqxmlarchive/FileHelpers.h"

using namespace tqxml;
using namespace tqproject;

namespace {
using Writer = void (*)(CDeviceBase&, tinyxml2::XMLElement*);

// Pairs a top-level element's name with the function that fills it. ApplyFunctionsXml looks
// sections up by the same names as literals of its own, so the two lists must be kept in step by
// hand. The lambda for ColorCurves captures nothing, which lets it convert to Writer while
// supplying the extra argument.
struct SSectionWriter {
    const char* name;
    Writer write;
};
} // namespace

// Works in two passes over the table: the first creates the top-level elements in table order, the
// second fills them. The elements belong to doc, so the bytes must be taken before it goes out of
// scope.
std::string CDeviceBase::FormatFunctionsXml()
{
    static const SSectionWriter kSections[] = {
        {"InputSignal", &CDeviceSections::WriteInputSignal},
        {"OutputPort", &CDeviceSections::WriteOutputPort},
        {"ColorReplace", &CDeviceSections::WriteColorReplace},
        {"Prismora", &CDeviceSections::WritePrismora},
        {"ColorCurves", [](CDeviceBase& d, tinyxml2::XMLElement* e) { CDeviceSections::WriteColorCurves(d, e, true); }},
        {"D3DLUT", &CDeviceSections::WriteLUT},
        {"Scaler", &CDeviceSections::WriteScaler},
        {"TestPattern", &CDeviceSections::WriteTestPattern},
        {"Blackout", &CDeviceSections::WriteBlackout},
        {"GlobalColor", &CDeviceSections::WriteGlobalColor},
        {"Network", &CDeviceSections::WriteNetwork},
        {"Failover", &CDeviceSections::WriteFailover},
        {"DynaColorGamut", &CDeviceSections::WriteDynaColorGamut},
        {"ViewParam", &CDeviceSections::WriteViewParam},
        {"PresetsParam", &CDeviceSections::WritePresetsParam},
        {"HealthSetting", &CDeviceSections::WriteHealthSetting},
    };
    XMLDocument doc;
    StartDocument(doc);
    // Sized from the table, so a new row needs no change here, but it does need a matching read in
    // ApplyFunctionsXml to be loaded again.
    tinyxml2::XMLElement* elements[sizeof kSections / sizeof kSections[0]];
    size_t i = 0;
    for (const SSectionWriter& section : kSections)
        elements[i++] = XmlNewElement(&doc, section.name);
    i = 0;
    for (const SSectionWriter& section : kSections)
        section.write(*this, elements[i++]);
    return DocumentBytes(doc);
}

// Unlike the processors' own writer, a file that could not be written is
// reported, so a project is never packed without its settings.
bool CDeviceBase::SaveFunctionsXml(const std::string& path)
{
    // The document is built completely before WriteFileReplace is entered, since it is an argument
    // of the call.
    return tqfile::WriteFileReplace(path, FormatFunctionsXml());
}

// Bytes that do not parse return false before any setter has run. After that, a missing section
// leaves its feature as it was, apart from PresetsParam. True means the document parsed, not that
// a particular section was found.
bool CDeviceBase::ApplyFunctionsXml(const std::string& bytes)
{
    XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (!ParseDocument(bytes, doc))
        return false;
    // Returns the first top-level element of that name, or null; a later duplicate is ignored.
    const auto section = [&doc](const char* name) -> const tinyxml2::XMLElement* {
        return doc.FirstChildElement(name);
    };
    CDeviceBase& d = *this;
    if (const auto* e = section("InputSignal"))
        CDeviceSections::ReadInputSignal(d, e);
    if (const auto* e = section("OutputPort"))
        CDeviceSections::ReadOutputPort(d, e);
    if (const auto* e = section("ColorReplace"))
        CDeviceSections::ReadColorReplace(d, e, false);
    if (const auto* e = section("Prismora"))
        CDeviceSections::ReadPrismora(d, e);
    if (const auto* e = section("ColorCurves"))
        CDeviceSections::ReadColorCurves(d, e, false);
    if (const auto* e = section("D3DLUT"))
        CDeviceSections::ReadLUT(d, e, false);
    if (const auto* e = section("Scaler"))
        CDeviceSections::ReadScaler(d, e);
    if (const auto* e = section("TestPattern"))
        CDeviceSections::ReadTestPattern(d, e);
    if (const auto* e = section("Blackout"))
        CDeviceSections::ReadBlackout(d, e);
    if (const auto* e = section("GlobalColor"))
        CDeviceSections::ReadGlobalColor(d, e, false);
    if (const auto* e = section("Network"))
        CDeviceSections::ReadNetwork(d, e);
    if (const auto* e = section("Failover"))
        CDeviceSections::ReadFailover(d, e);
    if (const auto* e = section("DynaColorGamut"))
        CDeviceSections::ReadDynaColorGamut(d, e);
    if (const auto* e = section("ViewParam"))
        CDeviceSections::ReadViewParam(d, e);
    // Every slot is emptied on a document that parses, listed or not.
    CDeviceSections::ReadPresetsParam(d, section("PresetsParam"));
    if (const auto* e = section("HealthSetting"))
        CDeviceSections::ReadHealthSetting(d, e);
    return true;
}

// The file is consumed by a successful load, so a second call with the same path finds nothing
// unless it was written again.
bool CDeviceBase::LoadFunctionsXml(const std::string& path)
{
    std::string bytes;
    if (!ReadWholeFile(path, bytes))
        return false;
    if (!ApplyFunctionsXml(bytes))
        return false;
    // Reached only after the settings were applied, so a file that could not be read or parsed
    // stays on disk. The result of the removal is not checked and does not affect the return
    // value.
    std::remove(path.c_str());
    return true;
}
