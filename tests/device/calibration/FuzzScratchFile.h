#pragma once
// The fuzz entries of the coefficient file loaders take paths: each input is
// written to one scratch file per process, removed at exit.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace tqfuzz {

// Writes the bytes to the scratch file and returns its path.
inline const char* WriteScratchFile(const uint8_t* data, size_t size)
{
    static const std::string path = [] {
        char name[] = "/tmp/coef_fuzz_XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0)
            close(fd);
        static std::string removeAtExit;
        removeAtExit = name;
        std::atexit([] { std::remove(removeAtExit.c_str()); });
        return std::string(name);
    }();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return path.c_str();
}

} // namespace tqfuzz
