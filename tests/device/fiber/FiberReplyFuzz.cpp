// Fuzz entry: a fibre converter's information answer as received. The
// parser gets exactly the answer's bytes, in a buffer of their size, so a
// read past the answer is a read past the buffer.
#include "fiber/FiberReply.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> reply(data, data + size);
    if (size > kFiberInfoKindOffset && reply[kFiberInfoKindOffset] != kFiberInfoKind)
        return 0;
    SFiberSRInfo info{};
    ParseFiberSRInfo(reply.data(), reply.size(), info);
    return 0;
}
