#pragma once
// Helpers of the coefficient file tests: whole files as byte strings,
// little-endian fields of them, the files in a folder, and one operation
// table for the whole program (building it is the costly part).
#include "CoefClasses.h"

#include "TQHVNDevice/CaliOperationData.h"

#include <cstdint>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>

namespace coeftest {

// The program's one operation table (CoefClasses.h).
using coefclasses::SharedData;

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline uint32_t U32(const std::string& f, size_t at)
{
    return uint32_t(uint8_t(f[at])) | uint32_t(uint8_t(f[at + 1])) << 8 | uint32_t(uint8_t(f[at + 2])) << 16 |
           uint32_t(uint8_t(f[at + 3])) << 24;
}

inline uint16_t U16(const std::string& f, size_t at) { return uint16_t(uint8_t(f[at]) | uint8_t(f[at + 1]) << 8); }

// Entries of a folder other than "." and "..".
inline size_t FilesIn(const std::string& dir)
{
    size_t n = 0;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            n += e->d_name[0] != '.';
        closedir(d);
    }
    return n;
}

} // namespace coeftest
