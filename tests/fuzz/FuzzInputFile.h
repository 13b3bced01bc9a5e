#pragma once
// For fuzz entry points that hand their input to a reader as a file: the
// file is made once and rewritten in place for every input, then cut to
// the input's length. A file created or emptied afresh for every input
// costs more than most readers do (the file system flushes a file emptied
// before it was written as soon as it is closed).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace tqfuzz {

// False when the file could not be written whole.
inline bool WriteInputFile(const char* path, const uint8_t* data, size_t size)
{
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    const bool cut = ::ftruncate(fd, off_t(done)) == 0;
    ::close(fd);
    return cut && done == size;
}

// For readers that take a path and no folder of their own: one scratch file
// per process in the temporary folder (TMPDIR, else /tmp), removed at exit,
// rewritten with the bytes; returns its path.
inline const char* WriteScratchFile(const uint8_t* data, size_t size)
{
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/tq_fuzz_XXXXXX";
        const int fd = ::mkstemp(&name[0]);
        if (fd >= 0)
            ::close(fd);
        static std::string removeAtExit;
        removeAtExit = name;
        std::atexit([] { std::remove(removeAtExit.c_str()); });
        return name;
    }();
    WriteInputFile(path.c_str(), data, size);
    return path.c_str();
}

} // namespace tqfuzz
