// Fuzz entry point: any bytes through the quick scan of plain XML. Whatever
// the scan calls plain must parse in full, and every element looked up must
// read the same from the excerpt as from the whole document.
#include <cstdint>
#include <string>

#include <tinyxml2.h>

#include "project/PlainXmlScan.h"
#include "tqxmlarchive/XmlHelpers.h"

namespace {

std::string Read(const tinyxml2::XMLDocument& doc, const std::pair<std::string, std::string>& lookup)
{
    const tinyxml2::XMLElement* section = tqxml::XmlFindChild(&doc, lookup.first.c_str());
    const tinyxml2::XMLElement* child = tqxml::XmlFindChild(section, lookup.second.c_str());
    return !section ? "no section" : !child ? "no child" : "[" + tqxml::XmlElementText(child) + "]";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const tqproject::CPlainXmlScan::Lookups lookups = {
        {"Valid", "LockOnOff"}, {"ColorMask", "Enable"}, {"PositionMask", "Enable"}, {"S", "A"}, {"S", "B"}};
    tqproject::CPlainXmlScan scan(lookups);
    const char* bytes = reinterpret_cast<const char*>(data);
    if (!scan.Scan(bytes, size))
        return 0;
    tinyxml2::XMLDocument whole(true, tinyxml2::PRESERVE_WHITESPACE);
    if (whole.Parse(bytes, size) != tinyxml2::XML_SUCCESS)
        __builtin_trap();
    tinyxml2::XMLDocument excerpt(true, tinyxml2::PRESERVE_WHITESPACE);
    if (!scan.Excerpt().empty() &&
        excerpt.Parse(scan.Excerpt().data(), scan.Excerpt().size()) != tinyxml2::XML_SUCCESS)
        __builtin_trap();
    for (const auto& lookup : lookups) {
        if (Read(whole, lookup) != Read(excerpt, lookup))
            __builtin_trap();
    }
    return 0;
}
