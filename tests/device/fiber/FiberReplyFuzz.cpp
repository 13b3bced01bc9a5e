// Fuzz entry: a fibre converter's information answer as received.
#include "fiber/FiberReply.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> reply(2048, 0);
    std::copy(data, data + std::min<size_t>(size, reply.size()), reply.begin());
    if (reply[kFiberInfoKindOffset] != kFiberInfoKind)
        return 0;
    SFiberSRInfo info{};
    ParseFiberSRInfo(reply.data(), std::min<size_t>(size, reply.size()), info);
    return 0;
}
