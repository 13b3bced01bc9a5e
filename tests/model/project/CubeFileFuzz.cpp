// Fuzz entry point: any bytes as a 3D LUT cube file. Must never crash.
#include <cstdint>
#include <string>

#include "ProjectFixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tqtest::ProjectFixture f;
    f.device.ApplyCubeFile(std::string(reinterpret_cast<const char*>(data), size));
    f.device.FormatCubeFile();
    return 0;
}
