// Fake ICN2053-family gamma library: records the arguments as received and
// fills the curve (2^bits entries, 256 for the entries without a bit width)
// from the scripted curve. The plain variant leaves out Gamma; the full one
// (FAKE_WITH_Gamma) has every entry.
#include "FakeRecorder.h"

#include <cstdint>
#include <string>

namespace {
int entries(int bits)
{
    return bits >= 0 && bits <= 16 ? 1 << bits : 0;
}
} // namespace

FAKE_EXPORT int SetConfigFile(const char16_t* path)
{
    std::string s;
    for (; path && *path; ++path)
        s.push_back(*path < 0x80 ? char(*path) : '?');
    return FAKE_CALL("SetConfigFile", s);
}

#ifdef FAKE_WITH_Gamma
FAKE_EXPORT int Gamma(int* out, int maxGray, int count, int mode, uint8_t flag)
{
    fakechip::FillCurve(out, 256);
    return FAKE_CALL("Gamma", maxGray, count, mode, int(flag));
}
#endif

FAKE_EXPORT int GammaV2(int* out, int a, int b)
{
    fakechip::FillCurve(out, 256);
    return FAKE_CALL("GammaV2", a, b);
}

// Without a script, entry 255 becomes 1.
FAKE_EXPORT int GammaV2_Variable_BitWidth(int* out, int bits, int a, int b, uint8_t flag)
{
    if (!fakechip::FillCurve(out, entries(bits)))
        out[255] = 1;
    return FAKE_CALL("GammaV2_Variable_BitWidth", bits, a, b, int(flag));
}

FAKE_EXPORT int GammaV2_Variable_BitWidth_Exponent(int* out, int bits, int a, int b, uint8_t flag, double gamma)
{
    fakechip::FillCurve(out, entries(bits));
    return FAKE_CALL("GammaV2_Variable_BitWidth_Exponent", bits, a, b, int(flag), gamma);
}

FAKE_EXPORT int GammaV3_Variable_BitWidth_Exponent(int* out, int bits, int a, int b, uint8_t flag, double gamma)
{
    fakechip::FillCurve(out, entries(bits));
    return FAKE_CALL("GammaV3_Variable_BitWidth_Exponent", bits, a, b, int(flag), gamma);
}

FAKE_EXPORT int ExtendedGamma_Variable_BitWidth(int* out, int bits, int maxGray, int count, int mode, uint8_t flag,
                                                uint8_t flag2)
{
    fakechip::FillCurve(out, entries(bits));
    return FAKE_CALL("ExtendedGamma_Variable_BitWidth", bits, maxGray, count, mode, int(flag), int(flag2));
}

FAKE_EXPORT int ExtendedGamma_Variable_BitWidth_Exponent(int* out, int bits, int maxGray, int count, int mode,
                                                         uint8_t flag, uint8_t flag2, double gamma)
{
    fakechip::FillCurve(out, entries(bits));
    return FAKE_CALL("ExtendedGamma_Variable_BitWidth_Exponent", bits, maxGray, count, mode, int(flag), int(flag2),
                     gamma);
}

FAKE_EXPORT int ExtendedGamma_Variable_BitWidth_Exponent_Mode(int* out, int bits, int maxGray, int count, int mode,
                                                              uint8_t flag, uint8_t flag2, double gamma, int mode2)
{
    fakechip::FillCurve(out, entries(bits));
    return FAKE_CALL("ExtendedGamma_Variable_BitWidth_Exponent_Mode", bits, maxGray, count, mode, int(flag),
                     int(flag2), gamma, mode2);
}

FAKE_EXPORT int Gamma_Icn2163_Compatible_Series(int* out, int bits, int maxGray, int count, int mode, uint8_t flag,
                                                uint8_t flag2, double gamma)
{
    fakechip::FillCurve(out, entries(bits));
    return FAKE_CALL("Gamma_Icn2163_Compatible_Series", bits, maxGray, count, mode, int(flag), int(flag2), gamma);
}

FAKE_EXPORT int Gamma_Icn2163_Compatible_Series_Variable_Mode(int* out, int bits, int maxGray, int count, int mode,
                                                              uint8_t flag, uint8_t flag2, double gamma, int mode2)
{
    fakechip::FillCurve(out, entries(bits));
    return FAKE_CALL("Gamma_Icn2163_Compatible_Series_Variable_Mode", bits, maxGray, count, mode, int(flag),
                     int(flag2), gamma, mode2);
}

FAKE_EXPORT int Gamma_Icn2112_Compatible_Series(int* out, int bits, int maxGray, int groups, int steps,
                                                uint8_t flag, double gamma)
{
    fakechip::FillCurve(out, entries(bits));
    return FAKE_CALL("Gamma_Icn2112_Compatible_Series", bits, maxGray, groups, steps, int(flag), gamma);
}

// With "NbitGamma.widen" scripted, every entry is multiplied by 2^(n - 16),
// as the widened curve of the screen shake.
FAKE_EXPORT int NbitGamma(int* out, int bits, int n, int top, double value)
{
    if (fakechip::Value("NbitGamma.widen", 0) != 0)
        for (int i = 0; i < entries(bits); ++i)
            out[i] = int(int64_t(out[i]) * (int64_t(1) << (n - 16)));
    return FAKE_CALL("NbitGamma", bits, n, top, value);
}
