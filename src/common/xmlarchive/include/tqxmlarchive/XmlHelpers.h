#pragma once
// One small set of free functions through which every XML text of the model
// is built and read, fixing the text form of each value type and what a
// reader falls back to.
//
// Writers create an element, append it as the last child of the document or
// of a parent, and give it the value's text. A child writer given no parent
// creates nothing and returns null.
//
// Readers look up the FIRST child element of the name directly under the
// parent (an element or the document) and convert its text: the first child
// that is not a comment, when that is a text node; otherwise the empty text.
// A missing parent, name or element gives the default back. Numbers use "."
// whatever the process locale; integer readers saturate at their type's
// limits.
#include <cstdint>
#include <string>

#include <tinyxml2.h>

namespace tqxml {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

// Text forms of the writers.
std::string FormatDouble(double v);  // "%.17g"
std::string FormatFloat(float v);    // "%.8g" of the float widened to double
// Fixed-point notation with that many digits after the point ("%.6f" for 6).
std::string FormatFixed(double v, int digits);

XMLElement* XmlNewElement(XMLDocument* doc, const char* name);
XMLElement* XmlNewElementText(XMLDocument* doc, const char* name, const std::string& text);
XMLElement* XmlNewElementInt(XMLDocument* doc, const char* name, int32_t v);
XMLElement* XmlNewElementUint(XMLDocument* doc, const char* name, uint32_t v);
XMLElement* XmlNewElementInt64(XMLDocument* doc, const char* name, int64_t v);
XMLElement* XmlNewElementUint64(XMLDocument* doc, const char* name, uint64_t v);
XMLElement* XmlNewElementBool(XMLDocument* doc, const char* name, bool v);
XMLElement* XmlNewElementDouble(XMLDocument* doc, const char* name, double v);
XMLElement* XmlNewElementFloat(XMLDocument* doc, const char* name, float v);

XMLElement* XmlNewChild(XMLElement* parent, const char* name);
XMLElement* XmlNewChildText(XMLElement* parent, const char* name, const std::string& text);
XMLElement* XmlNewChildInt(XMLElement* parent, const char* name, int32_t v);
XMLElement* XmlNewChildUint(XMLElement* parent, const char* name, uint32_t v);
XMLElement* XmlNewChildInt64(XMLElement* parent, const char* name, int64_t v);
XMLElement* XmlNewChildUint64(XMLElement* parent, const char* name, uint64_t v);
XMLElement* XmlNewChildBool(XMLElement* parent, const char* name, bool v);
XMLElement* XmlNewChildDouble(XMLElement* parent, const char* name, double v);
XMLElement* XmlNewChildFloat(XMLElement* parent, const char* name, float v);

// The text of an element as the readers see it (empty for null).
std::string XmlElementText(const XMLElement* element);
// The first child element of that name directly under the parent, or null.
const XMLElement* XmlFindChild(const XMLNode* parent, const char* name);

int32_t XmlGetChildInt(const XMLNode* parent, const char* name, int32_t def);
int32_t XmlGetInt(const XMLNode* parent, const char* name, int32_t def);
int64_t XmlGetInt64(const XMLNode* parent, const char* name, int64_t def);
// A negative number gives its two's-complement pattern (-1: the largest value).
uint64_t XmlGetUint64(const XMLNode* parent, const char* name, uint64_t def);
double XmlGetChildDouble(const XMLNode* parent, const char* name, double def);
// Single precision: the number read as a double, rounded to the nearest float.
float XmlGetDouble(const XMLNode* parent, const char* name, float def);
std::string XmlGetChildText(const XMLNode* parent, const char* name, std::string def);
// True only for the exact text "true".
bool XmlGetChildBool(const XMLNode* parent, const char* name, bool def);

// Text conversions as the C library's atoi and atof read them (leading
// blanks and a sign, then as many digits as there are), saturating, and
// independent of the process locale.
int64_t ParseLeadingInt64(const char* text);
uint64_t ParseLeadingUint64(const char* text);
int32_t ParseLeadingInt32(const char* text);
double ParseLeadingDouble(const char* text);

// The whole text, XML white space around it aside, as one finite number a
// float can hold: digits with an optional sign, point and exponent. False,
// with `value` untouched, for empty text, trailing text, "nan", "inf" and
// hexadecimal forms.
bool ParseWholeFloat(const std::string& text, float& value);

} // namespace tqxml
