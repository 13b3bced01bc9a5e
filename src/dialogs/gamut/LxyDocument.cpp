/*
 * Converts the twelve gamut values to XML text and back, with one table of element names serving
 * both directions. Neither function touches the disk; callers pass and receive the bytes.
 */
#include "gamut/LxyDocument.h"

#include "tqxmlarchive/XmlHelpers.h"

namespace lxy {

const char* const kRootName = "Original_Color_Brightness";
// The position of a name is the index of its value, so reordering the table would assign values to
// the wrong colours.
const char* const kElementNames[kValueCount] = {
    "RedBrightness",   "RedX",   "RedY",   "GreenBrightness", "GreenX", "GreenY",
    "BlueBrightness",  "BlueX",  "BlueY",  "WhiteBrightness", "WhiteX", "WhiteY",
};

std::string WriteDocument(const float (&values)[kValueCount])
{
    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    tinyxml2::XMLElement* root = tqxml::XmlNewElement(&doc, kRootName);
    for (int i = 0; i < kValueCount; ++i)
        tqxml::XmlNewChildText(root, kElementNames[i], tqxml::FormatFixed(static_cast<double>(values[i]), 6));
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    // CStrSize counts the terminating null, which must not end up in the file.
    return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
}

int32_t ReadDocument(const char* data, size_t size, float (&values)[kValueCount])
{
    if (!data || size == 0 || size > kMaxFileBytes)
        return kGeneralFailure;
    tinyxml2::XMLDocument doc;
    if (doc.Parse(data, size) != tinyxml2::XML_SUCCESS)
        return kGeneralFailure;
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root)
        return kGeneralFailure;
    // Filled completely before anything is copied out, so an error at the last element cannot
    // leave the caller with a partial mix.
    float read[kValueCount];
    for (int i = 0; i < kValueCount; ++i) {
        const tinyxml2::XMLElement* element = tqxml::XmlFindChild(root, kElementNames[i]);
        if (!element || !tqxml::ParseWholeFloat(tqxml::XmlElementText(element), read[i]))
            return kGeneralFailure;
    }
    for (int i = 0; i < kValueCount; ++i)
        values[i] = read[i];
    return 0;
}

} // namespace lxy
