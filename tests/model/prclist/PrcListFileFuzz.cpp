// Fuzz entry point: any bytes as a processor list file, checked and loaded.
// Must never crash; a refused file leaves the list as it was.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "prclist/PrcListData.h"
#include "runtime/RuntimeData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One folder per run, removed when the program ends.
    struct Folder {
        Folder()
        {
            std::string base = (std::filesystem::temp_directory_path() / "tqfuzz-list-XXXXXX").string();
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
    const std::string path = folder.path + "/list.dplf";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    CRuntimeData runtime(nullptr);
    CPrcListData list(&runtime);
    SProcessorNode keep;
    keep.name = "keep";
    list.AddProcessor(keep, false);
    list.CheckListFile(path);
    if (list.LoadListFile(path) != 0 && list.GetProcessorCount() != 1)
        __builtin_trap();
    return 0;
}
