#pragma once
// Arithmetic on values read from files and cards. Stored fields of 16 and 32
// bits multiplied, added or shifted in int can leave int's range; these do the
// work in 64 bits, hold the result at the 64-bit limits instead of wrapping,
// and bring a wide result back into a narrower field by saturating at that
// field's limits. Division by zero gives 0 (the callers' "no value").
#include <cstdint>
#include <limits>
#include <type_traits>

namespace tq {

// a x b, held at INT64_MIN / INT64_MAX instead of overflowing.
inline int64_t SatMul64(int64_t a, int64_t b)
{
    int64_t r = 0;
    if (__builtin_mul_overflow(a, b, &r))
        return ((a < 0) != (b < 0)) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return r;
}

// a + b, held at the 64-bit limits.
inline int64_t SatAdd64(int64_t a, int64_t b)
{
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r))
        return b < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return r;
}

// a - b, held at the 64-bit limits.
inline int64_t SatSub64(int64_t a, int64_t b)
{
    int64_t r = 0;
    if (__builtin_sub_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return r;
}

// a / b truncated toward zero as in int; 0 when b is 0, INT64_MAX for
// INT64_MIN / -1.
inline int64_t SatDiv64(int64_t a, int64_t b)
{
    if (b == 0)
        return 0;
    if (a == std::numeric_limits<int64_t>::min() && b == -1)
        return std::numeric_limits<int64_t>::max();
    return a / b;
}

// v x 2^n (n < 0 shifts right, as an arithmetic shift of the value would);
// held at the 64-bit limits. Defined for every n, also n >= 64.
inline int64_t SatShl64(int64_t v, int n)
{
    if (v == 0)
        return 0;
    if (n < 0) {
        if (n <= -63)
            return v < 0 ? -1 : 0;
        return v >> -n;
    }
    if (n >= 63)
        return v < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    const int64_t limit = std::numeric_limits<int64_t>::max() >> n;
    if (v > limit)
        return std::numeric_limits<int64_t>::max();
    if (v < -limit - 1)
        return std::numeric_limits<int64_t>::min();
    return int64_t(uint64_t(v) << n);
}

// v held at the limits of the integer type T.
template <typename T>
constexpr T SaturateTo(int64_t v)
{
    static_assert(std::is_integral<T>::value, "integer fields only");
    if (std::is_unsigned<T>::value) {
        if (v < 0)
            return T(0);
        if (sizeof(T) < sizeof(int64_t) && uint64_t(v) > uint64_t(std::numeric_limits<T>::max()))
            return std::numeric_limits<T>::max();
        return T(v);
    }
    if (v < int64_t(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (v > int64_t(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return T(v);
}

// The common case: a 64-bit result back into an int.
constexpr int SatInt(int64_t v) { return SaturateTo<int>(v); }

// A double into the integer type T: truncated toward zero, held at T's
// limits, 0 for NaN.
template <typename T>
T SaturateDoubleTo(double v)
{
    static_assert(std::is_integral<T>::value, "integer fields only");
    if (!(v == v))
        return T(0);
    if (v <= double(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (v >= double(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return T(v);
}

} // namespace tq
