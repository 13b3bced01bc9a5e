// Fuzz entry point: any bytes as a project's "Functions" document, read
// into a device with inputs, ports and cabinets. Must never crash; a
// document that does not parse changes nothing.
#include <cstdint>
#include <string>

#include "ProjectFixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tqtest::ProjectFixture f;
    const std::string before = f.device.FormatFunctionsXml();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!f.device.ApplyFunctionsXml(bytes) && f.device.FormatFunctionsXml() != before)
        __builtin_trap();
    // What was read is written again and reads back.
    if (!f.device.ApplyFunctionsXml(f.device.FormatFunctionsXml()))
        __builtin_trap();
    return 0;
}
