#pragma once
// Fuzz entry shared by the four quick-detect reply parsers. The first input
// byte picks the processor family (S, Z, V or the raw link); the rest is the
// reply, of any length and content, parsed with a fixed selection. The reply
// and the output sit in heap blocks of exactly their sizes (the output has
// room for replyLength / 64 records), so a read or write past either shows
// under the address sanitizer; a record count outside 0 .. replyLength / 64
// aborts.
#include "manager/DeviceInfo.h"
#include "core/DeviceLink.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace quickdetectfuzz {

// The longest reply tried (the callers' reply buffer).
constexpr size_t kMaxReply = 65536;

// `build(man)` builds the fixed request; `parse(man, reply, length, count)`
// parses into an output of `recordSize`-byte records it gets from `room`.
template <class Man, class Build, class Parse>
int Run(const uint8_t* data, size_t size, Build build, Parse parse)
{
    if (size < 1)
        return 0;
    static const int32_t kTypes[4] = {1, 2, 4, 16};
    SDeviceLink link;
    link.processorType = kTypes[data[0] & 3];
    CDeviceInfo info(link);
    Man man(&info);
    if (!build(man))
        std::abort();

    const size_t length = size - 1 < kMaxReply ? size - 1 : kMaxReply;
    std::unique_ptr<uint8_t[]> reply(new uint8_t[length]);
    if (length > 0)
        std::memcpy(reply.get(), data + 1, length);
    int32_t count = -1;
    const int32_t rc = parse(man, reply.get(), int32_t(length), length / 64, &count);
    if (rc == 0 && (count < 0 || size_t(count) > length / 64))
        std::abort();
    return 0;
}

// The request buffer of a build.
struct Request {
    uint8_t pack[520];
    int32_t length = 0;
};

} // namespace quickdetectfuzz
