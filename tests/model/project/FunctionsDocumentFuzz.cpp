// Fuzz entry point: any bytes as a project's "Functions" document, read
// into a device with inputs, ports and cabinets. Must never crash; a
// document that does not parse changes nothing.
#include <cstdint>
#include <string>

#include "ProjectFixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Every input starts from the same fixture: its document is written once.
    static const std::string before = tqtest::ProjectFixture().device.FormatFunctionsXml();
    tqtest::ProjectFixture f;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const bool read = f.device.ApplyFunctionsXml(bytes);
    const std::string after = f.device.FormatFunctionsXml();
    if (!read && after != before)
        __builtin_trap();
    // What was read is written again and reads back.
    if (!f.device.ApplyFunctionsXml(after))
        __builtin_trap();
    return 0;
}
