#include "rcvop/GamutFile.h"

#include <cstdint>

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

EGamutFault ReadWholeGamut(const XMLElement* element, SPColorGamutInfo& gamut)
{
    for (const SGamutField& f : kFields) {
        const XMLElement* field = tqxml::XmlFindChild(element, f.name);
        if (!field)
            return EGamutFault::Missing;
        if (!tqxml::ParseWholeFloat(tqxml::XmlElementText(field), gamut.*f.field))
            return EGamutFault::NotNumber;
    }
    return EGamutFault::None;
}

// Bytes that do not parse began as XML (a mark-up start after any blanks
// and byte-order mark): a document cut short or damaged, not some other file.
bool BeginsAsXml(const char* bytes, size_t size)
{
    size_t at = 0;
    if (size >= 3 && uint8_t(bytes[0]) == 0xEF && uint8_t(bytes[1]) == 0xBB && uint8_t(bytes[2]) == 0xBF)
        at = 3;
    while (at < size && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\r' || bytes[at] == '\n'))
        ++at;
    return at < size && bytes[at] == '<';
}

bool Refuse(EGamutFault why, EGamutFault* fault)
{
    if (fault)
        *fault = why;
    return false;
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
                        EGamutRead read, EGamutFault* fault)
{
    if (fault)
        *fault = EGamutFault::None;
    if (!bytes || size == 0 || size > kMaxGamutFileBytes)
        return Refuse(EGamutFault::NoGamut, fault);
    XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(bytes, size) != tinyxml2::XML_SUCCESS)
        return Refuse(BeginsAsXml(bytes, size) ? EGamutFault::CutShort : EGamutFault::NoGamut, fault);
    const XMLElement* originElement = doc.FirstChildElement(kOrigin);
    const XMLElement* afterElement = doc.FirstChildElement(kAfter);
    if (!originElement || !afterElement)
        return Refuse(EGamutFault::NoGamut, fault);
    if (read == EGamutRead::Lenient) {
        origin = ReadGamut(originElement);
        after = ReadGamut(afterElement);
        return true;
    }
    SPColorGamutInfo o;
    SPColorGamutInfo a;
    EGamutFault why = ReadWholeGamut(originElement, o);
    if (why == EGamutFault::None)
        why = ReadWholeGamut(afterElement, a);
    if (why != EGamutFault::None)
        return Refuse(why, fault);
    origin = o;
    after = a;
    return true;
}

} // namespace tqctl
