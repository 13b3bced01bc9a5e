#pragma once
// Conversions of computed values into pack fields.
#include "tqcommon/WideMath.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace rcvpacket {

// Truncation toward zero into an int; values beyond the int range saturate
// and NaN gives 0.
inline int TruncToInt(double value)
{
    return tq::SaturateDoubleTo<int>(value);
}

// Big-endian 24-bit field from its low 24 bits.
inline void PutBE24(uint8_t* at, uint32_t value)
{
    at[0] = uint8_t(value >> 16);
    at[1] = uint8_t(value >> 8);
    at[2] = uint8_t(value);
}

// Entries a data-remapping segment holds for a card's capacity code (the
// low four bits of the card's remapping byte): 0 for code 0, 16 doubling up
// to 512 for codes 1 to 6, then 128 more a step (640 to 1664).
inline int RemappingCapacityOfCode(int code)
{
    if (code <= 0)
        return 0;
    if (code <= 6)
        return 16 << (code - 1);
    return (code - 2) * 128;
}

} // namespace rcvpacket
