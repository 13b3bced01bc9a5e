// Fuzz entry point: any bytes as a colour-gamut file and as a parameter
// list, read into a device with a cabinet library. Must never crash.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzInputFile.h"
#include "ProjectFixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    struct Folder {
        Folder()
        {
            std::string base = (std::filesystem::temp_directory_path() / "tqfuzz-gamut-XXXXXX").string();
            if (mkdtemp(&base[0]))
                path = base;
        }
        ~Folder()
        {
            std::error_code ec;
            if (!path.empty())
                std::filesystem::remove_all(path, ec);
        }
        std::string path;
    };
    static const Folder folder;
    if (folder.path.empty())
        return 0;
    const std::string path = folder.path + "/input.xml";
    tqfuzz::WriteInputFile(path.c_str(), data, size);
    tqtest::ProjectFixture f;
    f.device.LoadColorGamutXml(path);
    f.device.LoadParamListXml(path);
    return 0;
}
