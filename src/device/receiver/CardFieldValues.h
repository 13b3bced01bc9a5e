#pragma once
// Computed values written into fixed-width fields of card packs: truncated
// toward zero and held to the field (0 .. max), so a value too large or
// negative saturates instead of wrapping, and NaN gives 0.
#include <cmath>
#include <cstdint>

namespace rcvfield {

inline uint32_t TruncHeld(double value, uint32_t max)
{
    if (std::isnan(value) || value <= 0.0)
        return 0;
    const double t = std::trunc(value);
    return t >= double(max) ? max : static_cast<uint32_t>(t);
}

inline uint16_t Word(double value) { return static_cast<uint16_t>(TruncHeld(value, 0xFFFFu)); }

} // namespace rcvfield
