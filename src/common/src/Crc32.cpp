#include "tqcommon/Crc32.h"

#include <zlib.h>

// Both registers are zlib's CRC-32 (reflected, polynomial 0xEDB88320), which
// complements the register on the way in and out: the CRC without the
// complements is the complement of zlib's over the complemented register.
// zlib works through several bytes at a time, which matters for the
// megabyte images and tables.

namespace {
uint32_t update(uint32_t reg, const void* data, size_t length)
{
    return ~static_cast<uint32_t>(crc32_z(~reg & 0xFFFFFFFFul, static_cast<const Bytef*>(data), length));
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
