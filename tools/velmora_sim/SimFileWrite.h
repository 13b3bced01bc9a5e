#pragma once
// Writing a file of the simulator folder whole: the bytes go to a temporary
// file beside it, which is then renamed over the old one, so a crash never
// leaves half a file behind.
#include <cstddef>
#include <cstdio>
#include <string>

namespace velmorasim {

// False (and the temporary file removed, the old file untouched) when
// anything fails.
inline bool WriteFileWhole(const std::string& file, const std::string& temp, const void* data, size_t n)
{
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return false;
    const bool written = n == 0 || std::fwrite(data, 1, n, f) == n;
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed || std::rename(temp.c_str(), file.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace velmorasim
