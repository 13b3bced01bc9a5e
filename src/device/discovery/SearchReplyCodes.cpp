#include "discovery/SearchReplyCodes.h"

#include "core/DeviceLink.h"

int32_t SearchReplyClassCode(const SSearchReply& reply, bool altClass)
{
    if (reply.link == 1)
        return altClass ? kClassNetTcpAlt : kClassNetTcp;
    return altClass ? kClassNetUdpAlt : kClassNetUdp;
}

int32_t SearchReplyProcessorType(const SSearchReply& reply)
{
    if (reply.category == kCategoryPlayer)
        return kProcessorZ;
    if (reply.category == kCategoryV)
        return kProcessorV;
    return 0;
}
