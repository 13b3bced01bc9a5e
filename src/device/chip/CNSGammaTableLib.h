#pragma once
// Wrapper of the CNS gamma-curve library, made on the stack for one gamma
// calculation.
#include "chip/VendorChipLib.h"

class CCNSGammaTableLib : public CVendorChipLib {
public:
    enum Entry { k_GeneratedGammaCurve, kEntryCount };
    static const char* const kLibraryPath;

    CCNSGammaTableLib();

    void UnloadLib() { FreeLib(); }
    // The library's model number of a chip code: 206, 226, 266, 302 give 0
    // to 3, anything else 0.
    static int ModelOfChip(int chipCode);
    // Fills curve (the caller's 512 doubles); -2 when unbound.
    int GeneratedGammaCurve(double* curve, double gamma, int refresh, int brightLevel, int chipCode, int mode);
};
