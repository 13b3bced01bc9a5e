#pragma once
// The text form shared by the project's XML documents: a UTF-8 byte-order
// mark, the declaration, elements indented by four spaces, CR LF line ends
// and often several top-level elements without a common root. Also the
// value groups that several documents write alike.
#include <cstdint>
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "tqcommon/DevicesDataDefine.h"
#include "tqxmlarchive/XmlHelpers.h"

namespace tqproject {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

// Largest document a reader loads from a file.
constexpr uint64_t kMaxDocumentBytes = 64ull * 1024 * 1024;

// A new empty document that writes its byte-order mark, with the declaration.
void StartDocument(XMLDocument& doc);
// The document's bytes as they go into a file.
std::string DocumentBytes(const XMLDocument& doc);
// Parses bytes (a byte-order mark allowed); false when they are not XML.
bool ParseDocument(const std::string& bytes, XMLDocument& doc);
bool ParseDocument(const uint8_t* bytes, size_t size, XMLDocument& doc);
// Reads a whole file of at most kMaxDocumentBytes; false when it cannot be
// read completely or is larger.
bool ReadWholeFile(const std::string& path, std::string& out);
// The same, into a buffer of exactly the file's length.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out);

// A "number": the text as a decimal number, truncated toward zero,
// saturating at the limits of a 32-bit integer.
int32_t XmlGetNumber(const XMLNode* parent, const char* name, int32_t def);

// The five fields of an input key; "eSignalType" reads -1 when missing.
void WriteSignalKey(XMLElement* parent, const SSignalMask& mask, const char* indexName = "sourceIndex");
SSignalMask ReadSignalKey(const XMLElement* parent, const char* indexName = "sourceIndex");
// The four fields of a port key, optionally with a prefix ("primary_").
void WritePortKey(XMLElement* parent, const SOutputMask& mask, const std::string& prefix = std::string());
SOutputMask ReadPortKey(const XMLElement* parent, int32_t defaultGlobal, const std::string& prefix = std::string());

// The colour-space block; the HDMI-infoframe flag is written only when asked.
void WriteColorSpace(XMLElement* parent, const SInputColorSpace& space, bool withInfoframe);
// The dynamic gamut's rule: a colour temperature below 2000 (or missing)
// becomes 6500, the infoframe flag is read.
SInputColorSpace ReadDynaColorSpace(const XMLElement* block);
// An input's rule: the colour temperature as read, the infoframe flag set.
SInputColorSpace ReadInputColorSpace(const XMLElement* block);

} // namespace tqproject
