#pragma once
// Our own 16-byte GUID with the Windows field layout (a 32-bit first part,
// two 16-bit parts, eight bytes), its 35-character identity text and a
// random version-4 generator.
#include <cstdint>
#include <cstring>
#include <string>

struct GUID {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    uint8_t Data4[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};
static_assert(sizeof(GUID) == 16, "GUID is 16 bytes");

inline bool operator==(const GUID& a, const GUID& b)
{
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 && std::memcmp(a.Data4, b.Data4, 8) == 0;
}
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
// Order: the first part, then the two 16-bit parts, then the eight bytes.
bool operator<(const GUID& a, const GUID& b);

namespace tq {

// "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X%02X%02X", upper case, 35 characters.
std::string GuidToText(const GUID& id);
// Parses the identity text; accepts lower-case digits. False (and id zero)
// when the text is not exactly that form.
bool GuidFromText(const std::string& text, GUID& id);
// Canonical upper-case form of an identity text, or empty when it does not parse.
std::string CanonicalGuidText(const std::string& text);
GUID NewGuid();
bool IsNullGuid(const GUID& id);
// The 16 bytes in the text's order (b0..b15).
void GuidToBytes(const GUID& id, uint8_t out[16]);
GUID GuidFromBytes(const uint8_t in[16]);

} // namespace tq
