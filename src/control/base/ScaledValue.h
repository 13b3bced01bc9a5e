#pragma once
// Scaled values the processor takes as 32-bit integers: the product is
// truncated toward zero, except that one within a hair below the next whole
// number away from zero counts as that number (gamma 2.3 times 100 gives
// 230, white x 0.3127 times 100000 gives 31270), so an edit and its undo send
// the same number. The hair is 1e-6 for a double; for a value held in a
// float it is the float's own precision, |product| x 2^-23 (at least 1e-6),
// so a view scaling of 0.7f times 1000 gives 700.
//
// The result saturates at the int32 limits instead of wrapping, and a NaN
// gives 0.
#include <cmath>
#include <cstdint>
#include <limits>

namespace tqctl {

namespace detail {

inline int32_t ScaledWithin(double product, double hair)
{
    if (std::isnan(product))
        return 0;
    double magnitude = std::trunc(std::fabs(product));
    if (magnitude + 1.0 - std::fabs(product) <= hair)
        magnitude += 1.0;
    const double result = product < 0 ? -magnitude : magnitude;
    if (result >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (result <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(result);
}

} // namespace detail

inline int32_t Scaled(double value, double factor) { return detail::ScaledWithin(value * factor, 1e-6); }

inline int32_t Scaled(float value, double factor)
{
    const double product = double(value) * factor;
    const double hair = std::fabs(product) * std::ldexp(1.0, -23);
    return detail::ScaledWithin(product, hair > 1e-6 ? hair : 1e-6);
}

// Integer factors read as doubles (Scaled(x, 100) is Scaled(x, 100.0)).
inline int32_t Scaled(double value, int factor) { return Scaled(value, double(factor)); }
inline int32_t Scaled(float value, int factor) { return Scaled(value, double(factor)); }

// A value the processor takes in whole units, truncated toward zero without
// the allowance above (99.9 gives 99, 99.9999999 gives 99); saturating at
// the int32 limits, 0 for NaN.
inline int32_t Truncated(double value)
{
    if (std::isnan(value))
        return 0;
    const double whole = std::trunc(value);
    if (whole >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (whole <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(whole);
}

} // namespace tqctl
