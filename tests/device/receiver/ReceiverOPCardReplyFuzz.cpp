// Fuzz entry: a card query's reply (any bytes, at most the 2048 a query
// takes) made into a stored card record as the detection of one card does,
// for card 0 and another card, directly and through the operation on a
// scripted path; a record is made only from a reply that holds it. The same
// bytes as a port's quick-detection reply: each card stored is handed out
// (copies of a record left out), within the block's entries.
#include "receiver/ReceiverOP.h"

#include "support/ReceiverOPFixture.h"

#include <algorithm>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const size_t length = std::min<size_t>(size, CReceiverOP::kCardQueryReplySize);
    std::vector<uint8_t> reply(CReceiverOP::kCardQueryReplySize, 0);
    if (length > 0)
        std::memcpy(reply.data(), data, length);
    for (int32_t card : {0, 3}) {
        SRcvDetectData record;
        const int32_t result = CReceiverOP::NormaliseCardReply(reply.data(), int32_t(length), card, record);
        if (result != 0) {
            if (length >= size_t(CReceiverOP::kReplyRecordOffset) + RCV_DETECT_DATA_SIZE && reply[13] != 0xFF)
                __builtin_trap(); // a whole record is refused only for the version behind it
            continue;
        }
        if (length < size_t(CReceiverOP::kReplyRecordOffset) + RCV_DETECT_DATA_SIZE)
            __builtin_trap();
        SRcvCardRecord stored;
        std::memset(stored.bytes, 0, sizeof stored.bytes);
        CReceiverInfo::ConvertDetectData(record, stored);
    }

    tqtest::CReceiverOPFixture f(51, 16);
    f.path.SetDefaultAnswer({0, std::vector<uint8_t>(data, data + length)});
    SRcvCardRecord* out = nullptr;
    const int32_t result = f.op->DetectOne(0, 0, 0, &out);
    if ((result == 0) != (out != nullptr) || f.store.GetCount() != (out ? 1 : 0))
        __builtin_trap();

    tqtest::CReceiverOPFixture quick(17);
    quick.processorInfo.ports = {1};
    quick.path.SetDefaultAnswer({0, std::vector<uint8_t>(data, data + size)});
    SQuickDetectRcvsParam block;
    block.detectType = 13;
    block.count = 16;
    quick.op->DetectAll(-1, -1, block);
    const int32_t handed = block.count;  // a packed field: read by value
    if (handed != quick.store.GetCount() || handed < 0)
        __builtin_trap();
    for (int32_t i = 0; i < std::min(handed, int32_t(16)); ++i) {
        if (!block.results[i])
            __builtin_trap();
    }
    return 0;
}
