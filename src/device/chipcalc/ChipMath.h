#pragma once
// Rounding of the chip calculators. Register blocks and settings come from
// files and cards, so any value may reach a formula: conversions to int
// saturate at the int range and NaN gives 0, never undefined behaviour.
#include "tqcommon/WideMath.h"

#include <climits>
#include <cmath>

namespace chipcalc {

// Truncation toward zero.
inline int Trunc(double x)
{
    return tq::SaturateDoubleTo<int>(x);
}

// Nearest integer, halves away from zero.
inline int Round(double x)
{
    if (std::isnan(x))
        return 0;
    return Trunc(std::round(x));
}

// Integer quotient truncating toward zero; 0 for a zero divisor (and for
// the one quotient that does not fit).
inline long long Div(long long a, long long b)
{
    if (b == 0 || (a == LLONG_MIN && b == -1))
        return 0;
    return a / b;
}

// Quotient of doubles; 0 for a zero divisor, so no infinity reaches a count.
inline double FDiv(double a, double b)
{
    return b == 0.0 ? 0.0 : a / b;
}

} // namespace chipcalc
