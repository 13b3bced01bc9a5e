// Wrapper of the SC6660 configuration library.
#include "chip/SC6660Lib.h"

const char* const CSC6660Lib::kLibraryPath = "ChipData/LS/Win/x86/libconfigDLL.so";

CSC6660Lib::CSC6660Lib()
    : CVendorChipLib(kLibraryPath)
{
}

