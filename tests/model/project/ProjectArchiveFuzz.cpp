// Fuzz entry point: any bytes as a project archive handed over by a
// processor, loaded into a device with inputs, ports and cabinets. Must
// never crash and never write outside its own work folder.
#include <cstdint>

#include "ProjectFixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x7FFFFFFF)
        return 0;
    tqtest::ProjectFixture f;
    f.device.LoadProjectFromBuffer(data, int32_t(size));
    return 0;
}
