// Fake ICN2053-family gamma library: records the arguments as received.
#include "FakeRecorder.h"

#include <cstdint>
#include <string>

FAKE_EXPORT int SetConfigFile(const char16_t* path)
{
    std::string s;
    for (; path && *path; ++path)
        s.push_back(*path < 0x80 ? char(*path) : '?');
    return FAKE_CALL("SetConfigFile", s);
}

FAKE_EXPORT int GammaV2_Variable_BitWidth(int* out, int bits, int a, int b, uint8_t flag)
{
    out[255] = 1;
    return FAKE_CALL("GammaV2_Variable_BitWidth", bits, a, b, int(flag));
}

FAKE_EXPORT int ExtendedGamma_Variable_BitWidth(int* out, int bits, int maxGray, int count, int mode, uint8_t flag,
                                                uint8_t flag2)
{
    return FAKE_CALL("ExtendedGamma_Variable_BitWidth", bits, maxGray, count, mode, int(flag), int(flag2));
}

FAKE_EXPORT int Gamma_Icn2163_Compatible_Series(int* out, int bits, int maxGray, int count, int mode, uint8_t flag,
                                                uint8_t flag2, double gamma)
{
    return FAKE_CALL("Gamma_Icn2163_Compatible_Series", bits, maxGray, count, mode, int(flag), int(flag2), gamma);
}

FAKE_EXPORT int Gamma_Icn2112_Compatible_Series(int* out, int bits, int maxGray, int groups, int steps,
                                                uint8_t flag, double gamma)
{
    return FAKE_CALL("Gamma_Icn2112_Compatible_Series", bits, maxGray, groups, steps, int(flag), gamma);
}

FAKE_EXPORT int GammaV3_Variable_BitWidth_Exponent(int* out, int bits, int a, int b, uint8_t flag, double gamma)
{
    return FAKE_CALL("GammaV3_Variable_BitWidth_Exponent", bits, a, b, int(flag), gamma);
}

FAKE_EXPORT int NbitGamma(int* out, int bits, int n, int top, double value)
{
    return FAKE_CALL("NbitGamma", bits, n, top, value);
}
