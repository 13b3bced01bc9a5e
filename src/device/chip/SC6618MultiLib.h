#pragma once
// Wrapper of the SC6618-multi configuration library, loaded beside the program.
#include "chip/VendorChipLib.h"

class CSC6618MultiLib : public CVendorChipLib {
public:
    CSC6618MultiLib();
    static const char* const kLibraryPath;
    // Hands the gamma bit count (16, 18 or 22) to the library; -1 when the
    // entry is not bound.
    int SetGammaBits(int bits);
};
