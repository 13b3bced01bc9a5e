#pragma once
// The data-swap curve of a receiving card: up to three straight segments
// over the gamma values, each sent as a fixed-point slope and intercept.
#include <cmath>
#include <cstdint>

namespace rcvpacket {

// Values closer to 0 than this count as 0 when the sign is decided.
constexpr double kCurveSignEpsilon = 1.0 / 8388608.0; // 2^-23

// Slope code: the fraction of |f| in bits 0-28, its integer part in bits
// 29-30; negated (two's complement) for a negative slope.
inline uint32_t DataSwapSlopeCode(double f)
{
    if (!std::isfinite(f))
        return 0;
    const double a = std::fabs(f);
    const double whole = std::floor(a);
    const uint32_t fraction = uint32_t((a - whole) * 536870912.0); // 2^29
    const uint32_t integer = uint32_t(std::fmod(whole, 4.0));
    const uint32_t code = (integer << 29) | (fraction & 0x1FFFFFFFu);
    return f < -kCurveSignEpsilon ? uint32_t(0u - code) : code;
}

// Intercept code: the fraction of |y| in bits 0-7, its integer part in
// bits 8-14; negated (16 bits) for a negative intercept.
inline uint16_t DataSwapInterceptCode(double y)
{
    if (!std::isfinite(y))
        return 0;
    const double a = std::fabs(y);
    const double whole = std::floor(a);
    const unsigned fraction = unsigned((a - whole) * 256.0);
    const unsigned integer = unsigned(std::fmod(whole, 128.0));
    const unsigned code = (integer << 8) | (fraction & 0xFF);
    return uint16_t(y < -kCurveSignEpsilon ? 0u - code : code);
}

} // namespace rcvpacket
