// Fuzz entry point: any bytes as a cabinet layout part, read into a device
// with ports and cabinets. Must never crash; a document that does not parse
// changes nothing, and one that does reads back as it writes.
#include <cstdint>
#include <string>

#include "ProjectFixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tqtest::ProjectFixture f;
    const std::string before = f.device.FormatCabinetLayoutXml();
    if (!f.device.ApplyCabinetLayoutXml(std::string(reinterpret_cast<const char*>(data), size))) {
        if (f.device.FormatCabinetLayoutXml() != before)
            __builtin_trap();
        return 0;
    }
    const std::string written = f.device.FormatCabinetLayoutXml();
    if (!f.device.ApplyCabinetLayoutXml(written) || f.device.FormatCabinetLayoutXml() != written)
        __builtin_trap();
    return 0;
}
