#pragma once
// Wrapper of the AXS6018 chip configuration library, loaded beside the program.
#include "chip/VendorChipLib.h"

class CAXS6018Lib : public CVendorChipLib {
public:
    CAXS6018Lib();
    static const char* const kLibraryPath;
};
