#include "TQHVNDevice/PelorinTransferFile.h"

#include "tqcommon/Crc32.h"
#include "tqcommon/ResultCodes.h"

#include <cstdio>
#include <memory>
#include <sys/stat.h>

int32_t ReadPelorinTransferFile(const std::string& path, std::vector<uint8_t>& bytes, uint32_t& checksum)
{
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f)
        return hvn::E_FILE_CANNOT_OPEN;
    struct stat st {};
    if (::fstat(::fileno(f.get()), &st) != 0 || !S_ISREG(st.st_mode))
        return hvn::E_FILE_CANNOT_OPEN;
    if (st.st_size < 0 || int64_t(st.st_size) > kPelorinMaxTransferFileBytes)
        return hvn::E_BAD_ARG;
    std::vector<uint8_t> data(size_t(st.st_size));
    if (!data.empty() && std::fread(data.data(), 1, data.size(), f.get()) != data.size())
        return hvn::E_BAD_MAGIC;  // shorter than its size, or a read error
    checksum = Crc32(data.empty() ? static_cast<const void*>("") : data.data(), data.size());
    bytes.swap(data);
    return 0;
}
