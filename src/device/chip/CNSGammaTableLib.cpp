// Wrapper of the CNS gamma-curve library.
#include "chip/CNSGammaTableLib.h"

// Forwards a gamma-curve request to a library function bound by name, after turning the chip code
// into the library's own model number.
const char* const CCNSGammaTableLib::kLibraryPath = "ChipData/cks/libCKSCNSCamma.so";

CCNSGammaTableLib::CCNSGammaTableLib()
    : CVendorChipLib(kLibraryPath, {"GeneratedGammaCurve"})
{
}

int CCNSGammaTableLib::ModelOfChip(int chipCode)
{
    switch (chipCode) {
    case 206: return 0;
    case 226: return 1;
    case 266: return 2;
    case 302: return 3;
    // An unlisted code shares model 0 with chip 206, so the result cannot tell them apart.
    default: return 0;
    }
}

int CCNSGammaTableLib::GeneratedGammaCurve(double* curve, double gamma, int refresh, int brightLevel, int chipCode,
                                           int mode)
{
    return Forward(k_GeneratedGammaCurve, -2, curve, gamma, refresh, brightLevel, ModelOfChip(chipCode), mode);
}
