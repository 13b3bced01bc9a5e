#include "tqcommon/Crc32.h"

#include <array>

namespace {
const std::array<uint32_t, 256>& table()
{
    static const std::array<uint32_t, 256> t = [] {
        std::array<uint32_t, 256> v{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
            v[i] = c;
        }
        return v;
    }();
    return t;
}

uint32_t update(uint32_t reg, const void* data, size_t length)
{
    const auto& t = table();
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < length; ++i)
        reg = (reg >> 8) ^ t[(reg ^ p[i]) & 0xFF];
    return reg;
}
} // namespace

uint32_t Crc32(const void* data, size_t length)
{
    if (!data || length == 0)
        return 0;
    return ~update(0xFFFFFFFFu, data, length);
}

uint32_t Crc32NoInvert(const void* data, size_t length)
{
    if (!data || length == 0)
        return 0;
    return update(0, data, length);
}

uint32_t Crc32NoInvertUpdate(uint32_t reg, const void* data, size_t length)
{
    if (!data || length == 0)
        return reg;
    return update(reg, data, length);
}
