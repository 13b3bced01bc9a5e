// Fuzz entry: untrusted compressed streams into CMassiveBuf. The first byte
// picks the stated size mode; the rest is the stream.
#include "tqcommon/MassiveBuf.h"

#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int64_t expected = data[0] & 1 ? int64_t(data[0]) * 64 : -1;
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    CMassiveBuf buf(4096);
    buf.SetSize(10);
    std::istringstream in(bytes);
    buf.LoadCompressed(in, int64_t(bytes.size()), expected);
    return 0;
}
