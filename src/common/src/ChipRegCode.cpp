#include "tqcommon/ChipRegCode.h"

#include <algorithm>
#include <cmath>

namespace {
int32_t wrapped(int32_t a, int32_t start)
{
    if (a == 0)
        return start; // no k exists when start < 0; start itself when it is >= 0
    if (start >= 0)
        return start + a; // at least one a is always added
    const int32_t k = (-start + a - 1) / a; // smallest k with k*a + start >= 0
    return std::max(k, 1) * a + start;
}

float orOne(int v) { return float(v == 0 ? 1 : v); }
} // namespace

int32_t CalcWrappedIndex8(uint8_t a, uint8_t b, uint8_t c) { return wrapped(a, int32_t(b) - 8 * int32_t(c)); }

int32_t CalcWrappedIndex16(uint8_t a, uint8_t b, uint8_t c) { return wrapped(a, int32_t(b) - 16 * int32_t(c)); }

float RegCode6ToFloat(uint8_t code)
{
    const float sum = 16.0f * float((code >> 5) & 1) + 8.0f * float((code >> 4) & 1) + 4.0f * float((code >> 3) & 1) +
                      2.0f * float((code >> 2) & 1) + float((code >> 1) & 1) + 0.5f * float(code & 1) + 8.5f;
    return sum / 40.0f;
}

uint8_t FloatToRegCode6(float x)
{
    // x * 400 - 85 lands on whole numbers for every code's value, but in
    // single precision it can fall just below them (0.2625f gives 19.99999),
    // and truncating that would lose a code on the way back. A margin far
    // below one step keeps every code's value mapping to the code itself.
    const float scaled = x * 400.0f - 85.0f;
    // Out-of-range fractions saturate (every bit at 1.0 and above, none below
    // 0.2125 and for NaN) instead of overflowing the conversion.
    if (!(scaled < 1e6f))
        return scaled >= 1e6f ? 63 : 0;
    if (scaled < 0.0f)
        return 0;
    int32_t v = int32_t(double(scaled) + 1e-3);
    uint8_t code = 0;
    for (int i = 0; i < 6; ++i) {
        const int32_t w = 160 >> i;
        if (v >= w) {
            v -= w;
            code |= uint8_t(1u << (5 - i));
        }
    }
    return code;
}

float CalcClockRatio(const uint8_t* r)
{
    const double num = orOne(r[13] & 0x1F);
    const double den = orOne(r[9] & 0x1F);
    const int sel = r[17] & 3;
    const double m = sel == 0 ? 1.0 : double(1 << (sel - 1));
    return float(num / (den * m));
}

int32_t SumChipRegTimes(const uint8_t* r)
{
    const float R = CalcClockRatio(r);
    auto term = [&](int a, int b, int c, int d) {
        float t = 2.0f * float(r[a] & 0x1F) / R;
        t = t + (4.0f * float(r[b]) / R + 1.0f);
        t = t + 2.0f * float(r[c] & 0x0F) / R;
        t = t + 2.0f * float(r[d] & 0x1F) / R;
        return int32_t(std::round(t));
    };
    const int32_t t1 = term(49, 21, 53, 45);
    const int32_t t2 = term(50, 22, 54, 46);
    const int32_t t3 = term(51, 23, 55, 47);
    return std::max(t1, std::max(t2, t3));
}

void ResetChipRegDefaults(uint8_t* block)
{
    for (int i = 2; i < 16; ++i)
        block[i] = 0;
    block[2] = block[4] = block[6] = 0xC0;
    block[3] = block[5] = block[7] = 0xFF;
}
