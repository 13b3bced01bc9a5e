#include "gamut/LxyDocument.h"

#include "tqxmlarchive/XmlHelpers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace lxy {

const char* const kRootName = "Original_Color_Brightness";
const char* const kElementNames[kValueCount] = {
    "RedBrightness",   "RedX",   "RedY",   "GreenBrightness", "GreenX", "GreenY",
    "BlueBrightness",  "BlueX",  "BlueY",  "WhiteBrightness", "WhiteX", "WhiteY",
};

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The whole text, blanks around it aside, as one finite number that a float
// can hold: digits with an optional sign, point and exponent. Names such as
// "nan" or "inf", hexadecimal forms and trailing text are refused.
bool ParseNumber(const std::string& text, float& value)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    bool negative = false;
    if (begin < end && (text[begin] == '+' || text[begin] == '-')) {
        negative = text[begin] == '-';
        ++begin;
    }
    if (begin == end || !(text[begin] == '.' || (text[begin] >= '0' && text[begin] <= '9')))
        return false;
    double d = 0.0;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    const std::from_chars_result r = std::from_chars(first, last, d, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != last || !std::isfinite(d))
        return false;
    if (negative)
        d = -d;
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    value = static_cast<float>(d);
    return std::isfinite(value);
}

} // namespace

std::string WriteDocument(const float (&values)[kValueCount])
{
    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    tinyxml2::XMLElement* root = tqxml::XmlNewElement(&doc, kRootName);
    for (int i = 0; i < kValueCount; ++i)
        tqxml::XmlNewChildText(root, kElementNames[i], tqxml::FormatFixed(static_cast<double>(values[i]), 6));
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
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
    float read[kValueCount];
    for (int i = 0; i < kValueCount; ++i) {
        const tinyxml2::XMLElement* element = tqxml::XmlFindChild(root, kElementNames[i]);
        if (!element || !ParseNumber(tqxml::XmlElementText(element), read[i]))
            return kGeneralFailure;
    }
    for (int i = 0; i < kValueCount; ++i)
        values[i] = read[i];
    return 0;
}

} // namespace lxy
