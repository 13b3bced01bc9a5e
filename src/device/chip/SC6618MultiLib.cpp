// Wrapper of the SC6618-multi configuration library.
#include "chip/SC6618MultiLib.h"

const char* const CSC6618MultiLib::kLibraryPath = "ChipData/LS/Win/x64/libconfigDLL6619.so";

CSC6618MultiLib::CSC6618MultiLib()
    : CVendorChipLib(kLibraryPath)
{
}

int CSC6618MultiLib::SetGammaBits(int bits)
{
    using Fn = int (*)(int);
    auto fn = reinterpret_cast<Fn>(Entry("SetGammaBits"));
    return fn ? fn(bits) : -1;
}
