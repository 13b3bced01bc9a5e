#pragma once
// Scaled values the processor takes as integers: the product is truncated
// toward zero, except that one within 1e-6 below an integer counts as that
// integer (gamma 2.3 times 100 gives 230), so an edit and its undo send the
// same number.
#include <cmath>
#include <cstdint>

namespace tqctl {

inline int32_t Scaled(double value, double factor)
{
    const double product = value * factor;
    const double rounded = std::round(product);
    if (std::fabs(product - rounded) < 1e-6)
        return static_cast<int32_t>(rounded);
    return static_cast<int32_t>(product);
}

} // namespace tqctl
