#pragma once
// For fuzz entry points that hand their input to a reader as a file: the
// file is made once and rewritten in place for every input, then cut to
// the input's length. A file created or emptied afresh for every input
// costs more than most readers do (the file system flushes a file emptied
// before it was written as soon as it is closed).
#include <cstddef>
#include <cstdint>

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

} // namespace tqfuzz
