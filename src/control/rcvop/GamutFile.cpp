#include "rcvop/GamutFile.h"

#include <tinyxml2.h>

#include "tqxmlarchive/XmlHelpers.h"

namespace tqctl {

namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

const char* const kOrigin = "Origin";
const char* const kAfter = "After";

struct SGamutField {
    const char* name;
    float SPColorGamutInfo::*field;
};
const SGamutField kFields[] = {
    {"rb", &SPColorGamutInfo::rb}, {"rx", &SPColorGamutInfo::rx}, {"ry", &SPColorGamutInfo::ry},
    {"gb", &SPColorGamutInfo::gb}, {"gx", &SPColorGamutInfo::gx}, {"gy", &SPColorGamutInfo::gy},
    {"bb", &SPColorGamutInfo::bb}, {"bx", &SPColorGamutInfo::bx}, {"by", &SPColorGamutInfo::by},
    {"wb", &SPColorGamutInfo::wb}, {"wx", &SPColorGamutInfo::wx}, {"wy", &SPColorGamutInfo::wy},
};

void AppendGamut(XMLDocument& doc, const char* name, int32_t id, const SPColorGamutInfo& gamut)
{
    XMLElement* element = tqxml::XmlNewElement(&doc, name);
    tqxml::XmlNewChildInt(element, "id", id);
    for (const SGamutField& f : kFields)
        tqxml::XmlNewChildFloat(element, f.name, gamut.*f.field);
}

SPColorGamutInfo ReadGamut(const XMLElement* element)
{
    SPColorGamutInfo gamut;
    for (const SGamutField& f : kFields)
        gamut.*f.field = tqxml::XmlGetDouble(element, f.name, 0.0f);
    return gamut;
}

bool ReadWholeGamut(const XMLElement* element, SPColorGamutInfo& gamut)
{
    for (const SGamutField& f : kFields) {
        const XMLElement* field = tqxml::XmlFindChild(element, f.name);
        if (!field || !tqxml::ParseWholeFloat(tqxml::XmlElementText(field), gamut.*f.field))
            return false;
    }
    return true;
}

} // namespace

std::string GamutDocumentBytes(const SPColorGamutInfo& origin, const SPColorGamutInfo& after)
{
    XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    AppendGamut(doc, kOrigin, 0, origin);
    AppendGamut(doc, kAfter, 1, after);
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    // The printer's size counts its terminating zero.
    return std::string(printer.CStr(), size_t(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
}

bool ParseGamutDocument(const char* bytes, size_t size, SPColorGamutInfo& origin, SPColorGamutInfo& after,
                        EGamutRead read)
{
    if (!bytes || size == 0 || size > kMaxGamutFileBytes)
        return false;
    XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(bytes, size) != tinyxml2::XML_SUCCESS)
        return false;
    const XMLElement* originElement = doc.FirstChildElement(kOrigin);
    const XMLElement* afterElement = doc.FirstChildElement(kAfter);
    if (!originElement || !afterElement)
        return false;
    if (read == EGamutRead::Lenient) {
        origin = ReadGamut(originElement);
        after = ReadGamut(afterElement);
        return true;
    }
    SPColorGamutInfo o;
    SPColorGamutInfo a;
    if (!ReadWholeGamut(originElement, o) || !ReadWholeGamut(afterElement, a))
        return false;
    origin = o;
    after = a;
    return true;
}

} // namespace tqctl
