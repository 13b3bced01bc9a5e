#pragma once
// Entries of the gamma tables: unsigned 24-bit values in three bytes, most
// significant first, and the copy of one computed colour into the others.
// Shared by every table the gamma table calculator writes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace chipcalc {

// Largest value a computed entry may take; 0xFFFFFF itself is kept free.
constexpr uint32_t kGammaEntryCeiling = 0xFFFFFE;

inline uint32_t ReadGammaEntry(const uint8_t* table, size_t index)
{
    const uint8_t* p = table + 3 * index;
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[2]);
}

// Stores the low 24 bits of value.
inline void WriteGammaEntry(uint8_t* table, size_t index, uint32_t value)
{
    uint8_t* p = table + 3 * index;
    p[0] = uint8_t(value >> 16);
    p[1] = uint8_t(value >> 8);
    p[2] = uint8_t(value);
}

// A computed value as an entry: 0xFFFFFF or more becomes 0xFFFFFE, and a
// negative value becomes 0 (black, never full brightness).
inline uint32_t ClampGammaEntry(long long value)
{
    if (value < 0)
        return 0;
    if (value >= 0xFFFFFF)
        return kGammaEntryCeiling;
    return uint32_t(value);
}

// round(y), halves away from zero, as an entry; NaN gives 0.
inline uint32_t GammaEntryFromDouble(double y)
{
    if (std::isnan(y) || y <= 0.0)
        return 0;
    if (y >= double(0xFFFFFF))
        return kGammaEntryCeiling;
    return ClampGammaEntry((long long)std::round(y));
}

// Entries per colour of a table of 8, 10 or 12 bits; 0 for other depths.
inline int GammaEntriesPerColour(int bits)
{
    switch (bits) {
    case 8:
        return 256;
    case 10:
        return 1024;
    case 12:
        return 4096;
    default:
        return 0;
    }
}

// Copies the red part of a table of `bits` bits to green and blue: for 8
// and 10 bits the first quarter goes to the first green and blue blocks
// and the rest to the second ones; for 12 bits red is copied whole.
inline void FillSingleCurve(uint8_t* table, int bits)
{
    const int n = GammaEntriesPerColour(bits);
    if (!table || n == 0)
        return;
    const size_t colourBytes = size_t(3) * size_t(n);
    if (bits == 12) {
        std::memcpy(table + colourBytes, table, colourBytes);
        std::memcpy(table + 2 * colourBytes, table, colourBytes);
        return;
    }
    const size_t quarter = colourBytes / 4;
    std::memcpy(table + colourBytes, table, quarter);
    std::memcpy(table + colourBytes + quarter, table, quarter);
    std::memcpy(table + colourBytes + 2 * quarter, table + quarter, colourBytes - quarter);
    std::memcpy(table + 2 * colourBytes + quarter, table + quarter, colourBytes - quarter);
}

} // namespace chipcalc
