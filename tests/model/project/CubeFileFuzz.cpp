// Fuzz entry point: any bytes as a 3D LUT cube file. Must never crash. The
// table is written out again when the input named a file or a title (the
// only text of the input the writer copies); writing the 17 x 17 x 17 rows
// for every input would be most of its cost and reaches nothing new.
#include <cstdint>
#include <string>

#include "ProjectFixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    tqtest::ProjectFixture f;
    f.device.ApplyCubeFile(bytes);
    if (bytes.find("FILENAME") != std::string::npos || bytes.find("TITLE") != std::string::npos)
        f.device.FormatCubeFile();
    return 0;
}
