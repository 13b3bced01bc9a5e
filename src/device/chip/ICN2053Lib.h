#pragma once
// Wrapper of the ICN2053-family gamma library, made on the stack for one
// gamma calculation. At construction it hands the library its data file.
//
// Every forwarder answers -2 when its entry is unbound (checked first), -1
// without calling the library when an argument is out of range (bits 8 to
// 16, A at most 127, B 1 to 255, n 16 to 31, gamma 1e-6 to 5 + 1e-6), and
// the library's answer otherwise. Group and refresh counts are limited to
// 30720 (3840 for the ICN2163-compatible entries) rather than refused.
#include "chip/VendorChipLib.h"

#include <cstdint>

class CICN2053Lib : public CVendorChipLib {
public:
    enum Entry {
        k_Gamma,
        k_ExtendedGamma,
        k_CalibrationGamma,
        k_GammaV2,
        k_ExtendedGamma_Variable_BitWidth,
        k_ExtendedGamma_Variable_BitWidth_Exponent,
        k_ExtendedGamma_Variable_BitWidth_Exponent_Mode,
        k_GammaV2_Variable_BitWidth,
        k_GammaV2_Variable_BitWidth_Exponent,
        k_GammaV3_Variable_BitWidth_Exponent,
        k_Gamma_Icn2112_Compatible_Series,
        k_Gamma_Icn2163_Compatible_Series,
        k_Gamma_Icn2163_Compatible_Series_Variable_Mode,
        k_SetConfigFile,
        k_NbitGamma,
        kEntryCount
    };
    static const char* const kLibraryPath;
    static const char* const kDataFilePath;
    static constexpr int kMaxCount = 30720;
    static constexpr int kMaxCount2163 = 3840;

    CICN2053Lib();

    int Gamma(int* out, int maxGray, int count, int mode, int flag);
    int ExtendedGamma(int* out, int maxGray, int count, int mode, int flag, int flag2);
    int CalibrationGamma(int* out, int count);
    int GammaV2(int* out, int a, int b);
    int ExtendedGamma_Variable_BitWidth(int* out, int bits, int maxGray, int count, int mode, int flag, int flag2);
    int ExtendedGamma_Variable_BitWidth_Exponent(int* out, int bits, int maxGray, int count, int mode, int flag,
                                                 int flag2, double gamma);
    int ExtendedGamma_Variable_BitWidth_Exponent_Mode(int* out, int bits, int maxGray, int count, int mode,
                                                      int flag, int flag2, double gamma, int mode2);
    int GammaV2_Variable_BitWidth(int* out, int bits, int a, int b, int flag);
    int GammaV2_Variable_BitWidth_Exponent(int* out, int bits, int a, int b, int flag, double gamma);
    int GammaV3_Variable_BitWidth_Exponent(int* out, int bits, int a, int b, int flag, double gamma);
    int Gamma_Icn2112_Compatible_Series(int* out, int bits, int maxGray, int groups, int steps, int flag,
                                        double gamma);
    int Gamma_Icn2163_Compatible_Series(int* out, int bits, int maxGray, int count, int mode, int flag, int flag2,
                                        double gamma);
    int Gamma_Icn2163_Compatible_Series_Variable_Mode(int* out, int bits, int maxGray, int count, int mode,
                                                      int flag, int flag2, double gamma, int mode2);
    int SetConfigFile(const char16_t* path);
    int NbitGamma(int* out, int bits, int n, int top, double value);
};
