// Fuzz entry point: any bytes as a preset document, applied to a device
// with inputs, ports and cabinets, then saved and applied again. Must
// never crash.
#include <cstdint>
#include <string>

#include "ProjectFixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tqtest::ProjectFixture f;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    f.device.ApplyPresetDocument(bytes);
    SPresetInfo info;
    info.Valid = info.bColorMask = info.bPositionMask = info.bVideoMask = info.bDynamicColorMask = true;
    if (!f.device.SavePreset(0, info) && !f.device.GetPresetInfo(0).Valid)
        __builtin_trap();
    if (!f.device.LoadPreset(0))
        __builtin_trap();
    return 0;
}
