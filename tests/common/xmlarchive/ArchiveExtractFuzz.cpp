// Fuzz entry point: any bytes as an archive, unpacked into a fresh folder
// under small caps. Must never crash, hang or write outside the folder.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tqxmlarchive/ArchiveHelper.h"
#include "tqxmlarchive/FileHelpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string base = (std::filesystem::temp_directory_path() / "tqfuzz-XXXXXX").string();
    if (!mkdtemp(&base[0]))
        return 0;
    const std::string archive = base + "/in.zip";
    std::ofstream(archive, std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                   static_cast<std::streamsize>(size));
    CArchiveHelper helper;
    CArchiveHelper::SLimits limits;
    // Small caps: an input of a few kilobytes must not make every run
    // inflate megabytes; the checks against them are the same at any size.
    limits.maxEntries = 16;
    limits.maxEntryBytes = 64 << 10;
    limits.maxTotalBytes = 256 << 10;
    helper.SetLimits(limits);
    helper.UnzipToFolder(archive, base + "/out");
    tqfile::RemoveFolder(base);
    return 0;
}
