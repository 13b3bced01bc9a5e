// Wrapper of the AXS6018 chip configuration library.
#include "chip/AXS6018Lib.h"

namespace {
// Binds the library's functions by name and gives each a typed member that forwards the call, or
// falls back when the function is not bound. The names stand in the order of the Entry enum whose
// values the members use to pick a function, so both lists must change together.
const std::vector<const char*> kNames = {
    "axs_GetDLLVersion",     "axs6018_GetDefConf",   "axs6018_GetBitsOrder",  "axs6018_GetGamma",
    "axs6018_GetBlankTime",  "axs6018_GetFreshFreq", "axs6018_GetMaxWidth",
};
} // namespace

const char* const CAXS6018Lib::kLibraryPath = "ChipData/AXS/libAxsChipConf.so";

CAXS6018Lib::CAXS6018Lib()
    : CVendorChipLib(kLibraryPath, kNames)
{
}

int CAXS6018Lib::axs_GetDLLVersion()
{
    return Forward(k_axs_GetDLLVersion, 0);
}

int CAXS6018Lib::axs6018_GetDefConf(double value, int n, void* a, void* b, void* c, void* d, void* e)
{
    return Forward(k_axs6018_GetDefConf, 0, value, n, a, b, c, d, e);
}

void CAXS6018Lib::axs6018_GetBitsOrder(int scanMode, int grayLevel, int* first, int* second, int* firstList,
                                       int* secondList)
{
    using Fn = void (*)(int, int, int*, int*, int*, int*);
    // When unbound, the outputs keep what the caller put there, so they need a preset value if
    // they are read afterwards.
    if (auto fn = reinterpret_cast<Fn>(EntryAt(k_axs6018_GetBitsOrder)))
        fn(scanMode, grayLevel, first, second, firstList, secondList);
}

void CAXS6018Lib::axs6018_GetGamma(int grayLevel, float gamma, int byte48, int colourByte, int byte49, int* curve)
{
    using Fn = void (*)(int, float, int, int, int, int*);
    if (auto fn = reinterpret_cast<Fn>(EntryAt(k_axs6018_GetGamma)))
        fn(grayLevel, gamma, byte48, colourByte, byte49, curve);
}

float CAXS6018Lib::axs6018_GetBlankTime(void* param)
{
    using Fn = float (*)(void*);
    // The cast must match the library's real signature exactly, as the compiler cannot check it;
    // here the result comes back as a float.
    auto fn = reinterpret_cast<Fn>(EntryAt(k_axs6018_GetBlankTime));
    return fn ? fn(param) : -1.0f;
}

void CAXS6018Lib::axs6018_GetFreshFreq(structParamAxs6018* param, int* refresh, float* utilisation)
{
    using Fn = void (*)(structParamAxs6018*, int*, float*);
    if (auto fn = reinterpret_cast<Fn>(EntryAt(k_axs6018_GetFreshFreq)))
        fn(param, refresh, utilisation);
}

int CAXS6018Lib::axs6018_GetMaxWidth(structParamAxs6018* param)
{
    return Forward(k_axs6018_GetMaxWidth, -1, param);
}
