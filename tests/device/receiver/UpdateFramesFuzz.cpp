// Fuzz entry: the reply of a raw-path update read (any bytes, at most the
// 2 MiB a read takes) made into update records, directly and through the
// operation on a scripted path: never more entries than whole frames or
// room, entries past the count untouched, each filled entry carrying its
// own position.
#include "receiver/ReceiverOP.h"

#include "support/ReceiverOPFixture.h"

#include "TQHVNDevice/ReceiverRecords.h"
#include "tqcommon/ByteReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr int32_t kRoom = 8;
    const int32_t length = int32_t(std::min<size_t>(size, CReceiverOP::kUpdateReplySize));
    const std::vector<uint8_t> reply(data, data + length);
    const int32_t frames = length / CReceiverOP::kUpdateFrameSize;

    std::vector<SRcvUpdateInfo> entries(kRoom + 1);
    for (SRcvUpdateInfo& e : entries)
        std::memset(e.bytes, 0xAB, sizeof e.bytes);
    const int32_t count = CReceiverOP::TakeUpdateFrames(reply.data(), length, 4, entries.data(), kRoom);
    if (count != std::min(frames, kRoom))
        __builtin_trap();
    for (int32_t i = 0; i <= kRoom; ++i) {
        const bool filled = entries[size_t(i)].bytes[0] != 0xAB;
        if (filled && (i >= count || tq::LoadU32LE(entries[size_t(i)].bytes + rcvupdate::kCardPosition) != uint32_t(i)))
            __builtin_trap();
        if (entries[size_t(i)].bytes[26] != 0xAB || entries[size_t(i)].bytes[27] != 0xAB)
            __builtin_trap();
    }

    tqtest::CReceiverOPFixture f(51, 16);
    f.path.SetDefaultAnswer({0, reply});
    SRcvUpdateQuery query;
    query.entries = entries.data();
    query.count = kRoom;
    if (f.op->DetectUpdateInfo(0, 0, query) != 0 || query.count != std::min(frames, kRoom))
        __builtin_trap();
    return 0;
}
