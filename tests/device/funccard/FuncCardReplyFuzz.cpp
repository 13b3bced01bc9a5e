// Fuzz entry: a processor's relayed function-card reply. The first byte picks
// the processor family; the rest is the reply as received. It goes through
// the same steps as detection and the read-backs: a zeroed reply buffer of the
// operation's size, frame location, record parsing and timing decoding.
#include "funccard/FuncCardFrame.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const int32_t kTypes[8] = {1, 2, 4, 16, 7, 1, 2, 4};
    const int32_t type = kTypes[data[0] & 7];
    const int32_t subType = (data[0] >> 3) & 3;
    const size_t replyLength = std::min<size_t>(size - 1, 4096);
    std::vector<uint8_t> reply(4096, 0);
    std::copy(data + 1, data + 1 + replyLength, reply.begin());

    for (EFuncCardReplyCheck check :
         {EFuncCardReplyCheck::Detection, EFuncCardReplyCheck::Readback, EFuncCardReplyCheck::NameReadback}) {
        size_t start = 0;
        bool unknown = false;
        if (!LocateFuncCardFrame(check, type, subType, reply.data(), reply.size(), int32_t(replyLength), start,
                                 &unknown))
            continue;
        const CFuncCardFrame frame = CFuncCardFrame(reply.data(), reply.size()).From(start);
        SFuncCardInfo record{};
        ParseFuncCardFrame(frame, record);
        SRelayTimingGroup groups[4] = {};
        DecodeRelayTiming(frame.From(27), groups);
        frame.From(31).Copy(0, record.relayNames, sizeof(record.relayNames));
    }
    return 0;
}
