// Wrapper of the AXS6018 chip configuration library.
#include "chip/AXS6018Lib.h"

const char* const CAXS6018Lib::kLibraryPath = "ChipData/AXS/libAxsChipConf.so";

CAXS6018Lib::CAXS6018Lib()
    : CVendorChipLib(kLibraryPath)
{
}

