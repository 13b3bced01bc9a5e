#include "tqcommon/Guid.h"

#include <cstdio>
#include <random>

bool operator<(const GUID& a, const GUID& b)
{
    if (a.Data1 != b.Data1)
        return a.Data1 < b.Data1;
    if (a.Data2 != b.Data2)
        return a.Data2 < b.Data2;
    if (a.Data3 != b.Data3)
        return a.Data3 < b.Data3;
    return std::memcmp(a.Data4, b.Data4, 8) < 0;
}

namespace tq {

void GuidToBytes(const GUID& id, uint8_t b[16])
{
    b[0] = uint8_t(id.Data1 >> 24);
    b[1] = uint8_t(id.Data1 >> 16);
    b[2] = uint8_t(id.Data1 >> 8);
    b[3] = uint8_t(id.Data1);
    b[4] = uint8_t(id.Data2 >> 8);
    b[5] = uint8_t(id.Data2);
    b[6] = uint8_t(id.Data3 >> 8);
    b[7] = uint8_t(id.Data3);
    std::memcpy(b + 8, id.Data4, 8);
}

GUID GuidFromBytes(const uint8_t b[16])
{
    GUID id;
    id.Data1 = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
    id.Data2 = uint16_t((b[4] << 8) | b[5]);
    id.Data3 = uint16_t((b[6] << 8) | b[7]);
    std::memcpy(id.Data4, b + 8, 8);
    return id;
}

std::string GuidToText(const GUID& id)
{
    // Written digit by digit: difference lists turn thousands of ids into
    // text, and a formatted print per id would dominate them.
    static const char kDigits[] = "0123456789ABCDEF";
    uint8_t b[16];
    GuidToBytes(id, b);
    std::string text(35, '-');
    size_t at = 0;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8)
            ++at;  // the dash stays
        text[at++] = kDigits[b[i] >> 4];
        text[at++] = kDigits[b[i] & 0x0F];
    }
    return text;
}

namespace {
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
} // namespace

bool GuidFromText(const std::string& text, GUID& id)
{
    id = GUID{};
    if (text.size() != 35 || text[8] != '-' || text[13] != '-' || text[18] != '-')
        return false;
    uint8_t b[16];
    size_t pos = 0;
    for (int i = 0; i < 16; ++i) {
        if (pos == 8 || pos == 13 || pos == 18)
            ++pos;
        const int hi = hexValue(text[pos]);
        const int lo = hexValue(text[pos + 1]);
        if (hi < 0 || lo < 0)
            return false;
        b[i] = uint8_t(hi * 16 + lo);
        pos += 2;
    }
    id = GuidFromBytes(b);
    return true;
}

std::string CanonicalGuidText(const std::string& text)
{
    GUID id;
    if (!GuidFromText(text, id))
        return {};
    return GuidToText(id);
}

GUID NewGuid()
{
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    uint8_t b[16];
    for (int i = 0; i < 16; i += 8) {
        const uint64_t v = rng();
        std::memcpy(b + i, &v, 8);
    }
    b[6] = uint8_t((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = uint8_t((b[8] & 0x3F) | 0x80);  // variant
    return GuidFromBytes(b);
}

bool IsNullGuid(const GUID& id) { return id == GUID{}; }

} // namespace tq
