#pragma once
// Scaled values sent to a processor: a double times a factor, truncated
// toward zero, where a product within 1e-6 of the next whole number away
// from zero counts as that number (0.3127 x 100000 gives 31270, not 31269),
// so an edit and its undo send the same integer. Saturates at the int32
// limits; a NaN gives 0.
#include <cmath>
#include <cstdint>
#include <limits>

namespace tqmodel {

inline int32_t ScaleToInt(double value, double factor)
{
    const double product = value * factor;
    if (std::isnan(product))
        return 0;
    double magnitude = std::trunc(std::fabs(product));
    if (magnitude + 1.0 - std::fabs(product) <= 1e-6)
        magnitude += 1.0;
    const double result = product < 0 ? -magnitude : magnitude;
    if (result >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (result <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(result);
}

} // namespace tqmodel
