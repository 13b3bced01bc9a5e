// Wrapper of the SC6618 configuration library.
#include "chip/SC6618Lib.h"

const char* const CSC6618Lib::kLibraryPath = "ChipData/LS/Win/x86/libconfigDLL6618.so";

CSC6618Lib::CSC6618Lib()
    : CVendorChipLib(kLibraryPath)
{
}

