// Fuzz entry point: any bytes as a preference file. Must never crash; a
// refused file leaves the defaults.
#include <cstdint>
#include <string>

#include "config/ConfigData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SPreferences prefs;
    if (!CConfigData::ParsePreferences(std::string(reinterpret_cast<const char*>(data), size), prefs)) {
        const SPreferences defaults;
        if (prefs.MoveMode != defaults.MoveMode || prefs.eCabinetSelectMode != defaults.eCabinetSelectMode)
            __builtin_trap();
    }
    return 0;
}
