// Fuzz entry point: any bytes as a cabinet package, imported into a
// device's cabinet library and cut into a sub-package. Must never crash
// and never write outside its own folders.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ProjectFixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    struct Folder {
        Folder()
        {
            std::string base = (std::filesystem::temp_directory_path() / "tqfuzz-package-XXXXXX").string();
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
    const std::string path = folder.path + "/input.cbp";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    tqtest::ProjectFixture f;
    f.device.ImportCabinetPackage(path);
    f.device.BuildSubPackage(path);
    std::error_code ec;
    std::filesystem::remove(folder.path + "/input_sub.scbp", ec);
    return 0;
}
