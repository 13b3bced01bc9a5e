#pragma once
// Wrapper of the SC6618 configuration library, loaded beside the program.
#include "chip/VendorChipLib.h"

class CSC6618Lib : public CVendorChipLib {
public:
    CSC6618Lib();
    static const char* const kLibraryPath;
};
