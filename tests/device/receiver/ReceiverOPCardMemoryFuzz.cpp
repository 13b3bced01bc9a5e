// Fuzz entry: any bytes as the reply of every exchange a card-memory,
// register, seam or command exchange operation makes (at most the 4096
// bytes a read takes). Stored records never reach past the caller's buffer
// and hand out a length that fits it; an exchange's reply array holds what
// its length says; nothing reads past a reply.
#include "receiver/ReceiverOP.h"

#include "support/ReceiverOPFixture.h"

#include "tqcommon/Clock.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    const size_t length = std::min<size_t>(size, CReceiverOP::kReadReplySize);
    tqtest::CReceiverOPFixture f(51, 16);
    f.path.SetDefaultAnswer({0, std::vector<uint8_t>(data, data + length)});

    // Stored records into buffers of exactly their capacity.
    for (int32_t capacity : {1024, 1500, 4096}) {
        using Read = int32_t (CReceiverOP::*)(int32_t, int32_t, int32_t, SStoredRecordBuffer*);
        for (Read read : {&CReceiverOP::ReadStoredLayout, &CReceiverOP::ReadStoredParam,
                          &CReceiverOP::ReadStoredParamPart2, &CReceiverOP::ReadStoredParamPart3}) {
            std::unique_ptr<uint8_t[]> buffer(new uint8_t[size_t(capacity)]);
            int32_t n = capacity;
            SStoredRecordBuffer stored{buffer.get(), &n};
            const int32_t result = ((*f.op).*read)(0, 0, 0, &stored);
            Check(result != 0 ? n == capacity : n >= 0 && n <= capacity);
        }
        std::unique_ptr<uint8_t[]> buffer(new uint8_t[size_t(capacity)]);
        int32_t n = capacity;
        if (f.op->ReadStoredLayoutEx(1, 0, 0, buffer.get(), &n) == 0)
            Check(n >= 0 && n <= capacity - 10);
    }

    // The exchange.
    std::vector<uint8_t> body(64, 0x5A);
    SCommandExchange ex;
    ex.length = 64;
    ex.data = body.data();
    const int32_t result = f.op->ExchangeCommand(0, 0, 0, &ex);
    Check(result == 0 ? ex.reply != nullptr && ex.replyLength >= 0 && ex.replyLength <= 1021
                      : ex.reply == nullptr && ex.replyLength == 0);
    if (ex.reply) {
        volatile uint8_t sum = 0;
        for (int32_t i = 0; i < ex.replyLength; ++i)
            sum = uint8_t(sum + ex.reply[i]);
        delete[] ex.reply;
    }

    // Rectangles, records and reads that take the reply's bytes.
    for (SRect rect : {SRect{0, 0, 0, 0}, SRect{0, 0, 1, 1}, SRect{2, 3, 66, 19}, SRect{0, 0, 1024, 4}}) {
        const size_t bytes = size_t(rect.right - rect.left) * size_t(rect.bottom - rect.top);
        std::unique_ptr<uint8_t[]> out(new uint8_t[std::max<size_t>(bytes, 1)]);
        SSeamRegionData region;
        region.rtRect = rect;
        region.data = out.get();
        f.op->ReadbackRegionSeamCoef(0, 0, 0, &region);
    }
    SRegister127Record r127;
    f.op->GetRegister127Record(0, 0, 0, &r127);
    SRegister280Record r280;
    f.op->GetRegister280Record(0, 0, 0, &r280);
    uint16_t word = 0;
    f.op->QueryPortWord(0, 0, 0, &word);
    std::unique_ptr<uint8_t[]> read(new uint8_t[1500]);
    f.op->ReadRcvBlock(0, 0, 0, 7, 0, 1500, read.get());
    f.op->ReadRcvBlockWithCommand(0, 0, 0, 7, 0, 1500, read.get(), 0x45);
    SRcvParamHeader header;
    f.op->ReadParamHeader(0, 0, 0, &header);
    return 0;
}
