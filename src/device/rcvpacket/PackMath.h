#pragma once
// Conversions of computed values into pack fields.
#include <climits>
#include <cmath>
#include <cstdint>

namespace rcvpacket {

// Truncation toward zero into an int; values beyond the int range saturate
// and NaN gives 0.
inline int TruncToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

// Big-endian 24-bit field from its low 24 bits.
inline void PutBE24(uint8_t* at, uint32_t value)
{
    at[0] = uint8_t(value >> 16);
    at[1] = uint8_t(value >> 8);
    at[2] = uint8_t(value);
}

} // namespace rcvpacket
