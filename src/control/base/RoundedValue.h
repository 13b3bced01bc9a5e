#pragma once
// Scaled values the processor takes as rounded 32-bit integers: the product
// is rounded to the nearest whole number, halves away from zero. The twin
// of ScaledValue.h's truncation, with the same allowance: a product within
// 1e-6 below a half (in magnitude) counts as the half, so 0.5005 times 1000
// gives 501 although the double product lies a hair below 500.5.
//
// The result saturates at the int32 limits instead of wrapping, and a NaN
// gives 0.
#include <cmath>
#include <cstdint>
#include <limits>

namespace tqctl {

inline int32_t Rounded(double value, double factor)
{
    const double product = value * factor;
    if (std::isnan(product))
        return 0;
    const double magnitude = std::floor(std::fabs(product) + 0.5 + 1e-6);
    const double result = product < 0 ? -magnitude : magnitude;
    if (result >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (result <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(result);
}

// Integer factors read as doubles (Rounded(x, 1000) is Rounded(x, 1000.0)).
inline int32_t Rounded(double value, int factor) { return Rounded(value, double(factor)); }

} // namespace tqctl
