#pragma once
// Wrapper of the SC6660 configuration library, loaded beside the program.
#include "chip/VendorChipLib.h"

class CSC6660Lib : public CVendorChipLib {
public:
    CSC6660Lib();
    static const char* const kLibraryPath;
};
