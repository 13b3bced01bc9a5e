#include "tqxmlarchive/XmlHelpers.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace tqxml {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Leading blanks, an optional sign, then the magnitude of the digits that
// follow, capped at the largest 64-bit unsigned value.
const char* SkipBlanks(const char* p)
{
    while (*p && IsBlank(*p))
        ++p;
    return p;
}

uint64_t LeadingMagnitude(const char* text, bool& negative)
{
    const char* p = SkipBlanks(text);
    negative = false;
    if (*p == '+' || *p == '-') {
        negative = (*p == '-');
        ++p;
    }
    uint64_t value = 0;
    const uint64_t max = std::numeric_limits<uint64_t>::max();
    for (; *p >= '0' && *p <= '9'; ++p) {
        const uint64_t digit = static_cast<uint64_t>(*p - '0');
        if (value > (max - digit) / 10)
            value = max;
        else
            value = value * 10 + digit;
    }
    return value;
}

XMLElement* Append(XMLNode* parent, XMLDocument* doc, const char* name)
{
    if (!parent || !doc || !name)
        return nullptr;
    XMLElement* e = doc->NewElement(name);
    parent->InsertEndChild(e);
    return e;
}

XMLElement* AppendText(XMLNode* parent, XMLDocument* doc, const char* name, const std::string& text)
{
    XMLElement* e = Append(parent, doc, name);
    if (e)
        e->SetText(text.c_str());
    return e;
}

XMLElement* ChildText(XMLElement* parent, const char* name, const std::string& text)
{
    return parent ? AppendText(parent, parent->GetDocument(), name, text) : nullptr;
}

std::string Format(double v, int precision)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
    return std::string(buf, r.ptr);
}

} // namespace

std::string FormatDouble(double v) { return Format(v, 17); }
std::string FormatFloat(float v) { return Format(static_cast<double>(v), 8); }

std::string FormatFixed(double v, int digits)
{
    // The largest double needs 309 digits before the point.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, digits < 0 ? 0 : digits);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}

int64_t ParseLeadingInt64(const char* text)
{
    if (!text)
        return 0;
    bool negative = false;
    const uint64_t mag = LeadingMagnitude(text, negative);
    const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    if (negative)
        return mag > limit ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(mag);
    return mag > limit ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(mag);
}

uint64_t ParseLeadingUint64(const char* text)
{
    if (!text)
        return 0;
    bool negative = false;
    uint64_t mag = LeadingMagnitude(text, negative);
    if (!negative)
        return mag;
    const uint64_t limit = uint64_t(1) << 63;
    if (mag > limit)
        mag = limit;
    return uint64_t(0) - mag;
}

int32_t ParseLeadingInt32(const char* text)
{
    const int64_t v = ParseLeadingInt64(text);
    if (v > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

double ParseLeadingDouble(const char* text)
{
    if (!text)
        return 0.0;
    const char* p = SkipBlanks(text);
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = (*p == '-');
        ++p;
    }
    if (*p == '+' || *p == '-')
        return 0.0;  // a second sign is no number
    double value = 0.0;
    const auto r = std::from_chars(p, p + std::strlen(p), value, std::chars_format::general);
    if (r.ec == std::errc::invalid_argument)
        return 0.0;
    // Out of range: from_chars leaves the value alone; give what strtod gives.
    if (r.ec == std::errc::result_out_of_range) {
        bool expNegative = false;
        for (const char* q = p; q < r.ptr; ++q) {
            if ((*q == 'e' || *q == 'E') && q[1] == '-')
                expNegative = true;
        }
        value = expNegative ? 0.0 : HUGE_VAL;
    }
    return negative ? -value : value;
}

bool ParseWholeFloat(const std::string& text, float& value)
{
    auto xmlBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && xmlBlank(text[begin]))
        ++begin;
    while (end > begin && xmlBlank(text[end - 1]))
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
    const float f = static_cast<float>(d);
    if (!std::isfinite(f))
        return false;
    value = f;
    return true;
}

XMLElement* XmlNewElement(XMLDocument* doc, const char* name) { return Append(doc, doc, name); }
XMLElement* XmlNewElementText(XMLDocument* doc, const char* name, const std::string& text)
{
    return AppendText(doc, doc, name, text);
}
XMLElement* XmlNewElementInt(XMLDocument* doc, const char* name, int32_t v)
{
    return AppendText(doc, doc, name, std::to_string(v));
}
XMLElement* XmlNewElementUint(XMLDocument* doc, const char* name, uint32_t v)
{
    return AppendText(doc, doc, name, std::to_string(v));
}
XMLElement* XmlNewElementInt64(XMLDocument* doc, const char* name, int64_t v)
{
    return AppendText(doc, doc, name, std::to_string(v));
}
XMLElement* XmlNewElementUint64(XMLDocument* doc, const char* name, uint64_t v)
{
    return AppendText(doc, doc, name, std::to_string(v));
}
XMLElement* XmlNewElementBool(XMLDocument* doc, const char* name, bool v)
{
    return AppendText(doc, doc, name, v ? "true" : "false");
}
XMLElement* XmlNewElementDouble(XMLDocument* doc, const char* name, double v)
{
    return AppendText(doc, doc, name, FormatDouble(v));
}
XMLElement* XmlNewElementFloat(XMLDocument* doc, const char* name, float v)
{
    return AppendText(doc, doc, name, FormatFloat(v));
}

XMLElement* XmlNewChild(XMLElement* parent, const char* name)
{
    return parent ? Append(parent, parent->GetDocument(), name) : nullptr;
}
XMLElement* XmlNewChildText(XMLElement* parent, const char* name, const std::string& text)
{
    return ChildText(parent, name, text);
}
XMLElement* XmlNewChildInt(XMLElement* parent, const char* name, int32_t v)
{
    return ChildText(parent, name, std::to_string(v));
}
XMLElement* XmlNewChildUint(XMLElement* parent, const char* name, uint32_t v)
{
    return ChildText(parent, name, std::to_string(v));
}
XMLElement* XmlNewChildInt64(XMLElement* parent, const char* name, int64_t v)
{
    return ChildText(parent, name, std::to_string(v));
}
XMLElement* XmlNewChildUint64(XMLElement* parent, const char* name, uint64_t v)
{
    return ChildText(parent, name, std::to_string(v));
}
XMLElement* XmlNewChildBool(XMLElement* parent, const char* name, bool v)
{
    return ChildText(parent, name, v ? "true" : "false");
}
XMLElement* XmlNewChildDouble(XMLElement* parent, const char* name, double v)
{
    return ChildText(parent, name, FormatDouble(v));
}
XMLElement* XmlNewChildFloat(XMLElement* parent, const char* name, float v)
{
    return ChildText(parent, name, FormatFloat(v));
}

std::string XmlElementText(const XMLElement* element)
{
    if (!element)
        return std::string();
    for (const XMLNode* child = element->FirstChild(); child; child = child->NextSibling()) {
        if (child->ToComment())
            continue;
        const tinyxml2::XMLText* text = child->ToText();
        return text && text->Value() ? std::string(text->Value()) : std::string();
    }
    return std::string();
}

const XMLElement* XmlFindChild(const XMLNode* parent, const char* name)
{
    if (!parent || !name)
        return nullptr;
    return parent->FirstChildElement(name);
}

int32_t XmlGetChildInt(const XMLNode* parent, const char* name, int32_t def)
{
    const XMLElement* e = XmlFindChild(parent, name);
    return e ? ParseLeadingInt32(XmlElementText(e).c_str()) : def;
}

int32_t XmlGetInt(const XMLNode* parent, const char* name, int32_t def) { return XmlGetChildInt(parent, name, def); }

int64_t XmlGetInt64(const XMLNode* parent, const char* name, int64_t def)
{
    const XMLElement* e = XmlFindChild(parent, name);
    return e ? ParseLeadingInt64(XmlElementText(e).c_str()) : def;
}

uint64_t XmlGetUint64(const XMLNode* parent, const char* name, uint64_t def)
{
    const XMLElement* e = XmlFindChild(parent, name);
    return e ? ParseLeadingUint64(XmlElementText(e).c_str()) : def;
}

double XmlGetChildDouble(const XMLNode* parent, const char* name, double def)
{
    const XMLElement* e = XmlFindChild(parent, name);
    return e ? ParseLeadingDouble(XmlElementText(e).c_str()) : def;
}

float XmlGetDouble(const XMLNode* parent, const char* name, float def)
{
    const XMLElement* e = XmlFindChild(parent, name);
    if (!e)
        return def;
    const double d = ParseLeadingDouble(XmlElementText(e).c_str());
    // From half a step above the largest float on, the nearest float is an
    // infinity (2^128 - 2^103, exact in a double).
    const double overflow = 340282356779733661637539395458142568448.0;
    if (d >= overflow)
        return std::numeric_limits<float>::infinity();
    if (d <= -overflow)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

std::string XmlGetChildText(const XMLNode* parent, const char* name, std::string def)
{
    const XMLElement* e = XmlFindChild(parent, name);
    return e ? XmlElementText(e) : std::move(def);
}

bool XmlGetChildBool(const XMLNode* parent, const char* name, bool def)
{
    const XMLElement* e = XmlFindChild(parent, name);
    return e ? XmlElementText(e) == "true" : def;
}

} // namespace tqxml
