// Wrapper of the ICN2053-family gamma library.
#include "chip/ICN2053Lib.h"

#include "chiplibs/ChipLibLoader.h"
#include "tqcommon/ByteWriter.h"

#include <algorithm>

namespace {

const std::vector<const char*> kNames = {
    "Gamma",
    "ExtendedGamma",
    "CalibrationGamma",
    "GammaV2",
    "ExtendedGamma_Variable_BitWidth",
    "ExtendedGamma_Variable_BitWidth_Exponent",
    "ExtendedGamma_Variable_BitWidth_Exponent_Mode",
    "GammaV2_Variable_BitWidth",
    "GammaV2_Variable_BitWidth_Exponent",
    "GammaV3_Variable_BitWidth_Exponent",
    "Gamma_Icn2112_Compatible_Series",
    "Gamma_Icn2163_Compatible_Series",
    "Gamma_Icn2163_Compatible_Series_Variable_Mode",
    "SetConfigFile",
    "NbitGamma",
};

bool bitsOk(int bits)
{
    return bits >= 8 && bits <= 16;
}

bool spanOk(int a, int b)
{
    return a <= 127 && b >= 1 && b <= 255;
}

// The lower bound is the single-precision 1e-6 the library was built
// against; NaN is refused as well.
bool gammaOk(double gamma)
{
    const double eps = double(1e-6f);
    return gamma >= eps && gamma <= 5.0 + eps;
}

uint8_t flagByte(int flag)
{
    return uint8_t(flag & 0xFF);
}

} // namespace

const char* const CICN2053Lib::kLibraryPath = "ChipData/chipone/Win/x64/libIcnGamma.so";
const char* const CICN2053Lib::kDataFilePath = "ChipData/chipone/chipone_gamma.bin";

CICN2053Lib::CICN2053Lib()
    : CVendorChipLib(kLibraryPath, kNames)
{
    if (!EntryAt(k_SetConfigFile))
        return;
    const std::u16string path = tq::Utf8ToUtf16(chiplibs::BaseFolder() + kDataFilePath);
    SetConfigFile(path.c_str());
}

int CICN2053Lib::Gamma(int* out, int maxGray, int count, int mode, int flag)
{
    if (!EntryAt(k_Gamma))
        return -2;
    return Forward(k_Gamma, -2, out, maxGray, std::min(count, kMaxCount), mode, flagByte(flag));
}

int CICN2053Lib::ExtendedGamma(int* out, int maxGray, int count, int mode, int flag, int flag2)
{
    if (!EntryAt(k_ExtendedGamma))
        return -2;
    return Forward(k_ExtendedGamma, -2, out, maxGray, std::min(count, kMaxCount), mode, flagByte(flag),
                   flagByte(flag2));
}

int CICN2053Lib::CalibrationGamma(int* out, int count)
{
    if (!EntryAt(k_CalibrationGamma))
        return -2;
    return Forward(k_CalibrationGamma, -2, out, std::min(count, kMaxCount));
}

int CICN2053Lib::GammaV2(int* out, int a, int b)
{
    if (!EntryAt(k_GammaV2))
        return -2;
    if (!spanOk(a, b))
        return -1;
    return Forward(k_GammaV2, -2, out, a, b);
}

int CICN2053Lib::ExtendedGamma_Variable_BitWidth(int* out, int bits, int maxGray, int count, int mode, int flag,
                                                 int flag2)
{
    if (!EntryAt(k_ExtendedGamma_Variable_BitWidth))
        return -2;
    if (!bitsOk(bits))
        return -1;
    return Forward(k_ExtendedGamma_Variable_BitWidth, -2, out, bits, maxGray, std::min(count, kMaxCount), mode,
                   flagByte(flag), flagByte(flag2));
}

int CICN2053Lib::ExtendedGamma_Variable_BitWidth_Exponent(int* out, int bits, int maxGray, int count, int mode,
                                                          int flag, int flag2, double gamma)
{
    if (!EntryAt(k_ExtendedGamma_Variable_BitWidth_Exponent))
        return -2;
    if (!bitsOk(bits) || !gammaOk(gamma))
        return -1;
    return Forward(k_ExtendedGamma_Variable_BitWidth_Exponent, -2, out, bits, maxGray, std::min(count, kMaxCount),
                   mode, flagByte(flag), flagByte(flag2), gamma);
}

int CICN2053Lib::ExtendedGamma_Variable_BitWidth_Exponent_Mode(int* out, int bits, int maxGray, int count, int mode,
                                                               int flag, int flag2, double gamma, int mode2)
{
    if (!EntryAt(k_ExtendedGamma_Variable_BitWidth_Exponent_Mode))
        return -2;
    if (!bitsOk(bits) || !gammaOk(gamma))
        return -1;
    return Forward(k_ExtendedGamma_Variable_BitWidth_Exponent_Mode, -2, out, bits, maxGray,
                   std::min(count, kMaxCount), mode, flagByte(flag), flagByte(flag2), gamma, mode2);
}

int CICN2053Lib::GammaV2_Variable_BitWidth(int* out, int bits, int a, int b, int flag)
{
    if (!EntryAt(k_GammaV2_Variable_BitWidth))
        return -2;
    if (!bitsOk(bits) || !spanOk(a, b))
        return -1;
    return Forward(k_GammaV2_Variable_BitWidth, -2, out, bits, a, b, flagByte(flag));
}

int CICN2053Lib::GammaV2_Variable_BitWidth_Exponent(int* out, int bits, int a, int b, int flag, double gamma)
{
    if (!EntryAt(k_GammaV2_Variable_BitWidth_Exponent))
        return -2;
    if (!bitsOk(bits) || !spanOk(a, b) || !gammaOk(gamma))
        return -1;
    return Forward(k_GammaV2_Variable_BitWidth_Exponent, -2, out, bits, a, b, flagByte(flag), gamma);
}

int CICN2053Lib::GammaV3_Variable_BitWidth_Exponent(int* out, int bits, int a, int b, int flag, double gamma)
{
    if (!EntryAt(k_GammaV3_Variable_BitWidth_Exponent))
        return -2;
    if (!bitsOk(bits) || !spanOk(a, b) || !gammaOk(gamma))
        return -1;
    return Forward(k_GammaV3_Variable_BitWidth_Exponent, -2, out, bits, a, b, flagByte(flag), gamma);
}

int CICN2053Lib::Gamma_Icn2112_Compatible_Series(int* out, int bits, int maxGray, int groups, int steps, int flag,
                                                 double gamma)
{
    if (!EntryAt(k_Gamma_Icn2112_Compatible_Series))
        return -2;
    if (!bitsOk(bits) || !gammaOk(gamma))
        return -1;
    return Forward(k_Gamma_Icn2112_Compatible_Series, -2, out, bits, maxGray, groups, steps, flagByte(flag), gamma);
}

int CICN2053Lib::Gamma_Icn2163_Compatible_Series(int* out, int bits, int maxGray, int count, int mode, int flag,
                                                 int flag2, double gamma)
{
    if (!EntryAt(k_Gamma_Icn2163_Compatible_Series))
        return -2;
    if (!bitsOk(bits) || !gammaOk(gamma))
        return -1;
    return Forward(k_Gamma_Icn2163_Compatible_Series, -2, out, bits, maxGray, std::min(count, kMaxCount2163), mode,
                   flagByte(flag), flagByte(flag2), gamma);
}

int CICN2053Lib::Gamma_Icn2163_Compatible_Series_Variable_Mode(int* out, int bits, int maxGray, int count, int mode,
                                                               int flag, int flag2, double gamma, int mode2)
{
    if (!EntryAt(k_Gamma_Icn2163_Compatible_Series_Variable_Mode))
        return -2;
    if (!bitsOk(bits) || !gammaOk(gamma))
        return -1;
    return Forward(k_Gamma_Icn2163_Compatible_Series_Variable_Mode, -2, out, bits, maxGray,
                   std::min(count, kMaxCount2163), mode, flagByte(flag), flagByte(flag2), gamma, mode2);
}

int CICN2053Lib::SetConfigFile(const char16_t* path)
{
    return Forward(k_SetConfigFile, -2, path);
}

int CICN2053Lib::NbitGamma(int* out, int bits, int n, int top, double value)
{
    if (!EntryAt(k_NbitGamma))
        return -2;
    if (!bitsOk(bits) || n < 16 || n > 31)
        return -1;
    return Forward(k_NbitGamma, -2, out, bits, n, top, value);
}
