// Fuzz entry point: reply frames of any shape fed to the raw-Ethernet chain
// for each kind of exchange must end it with a result, never overrun a buffer.
//
// Input: byte 0 picks the command, bytes 1-2 the expected count (LE), bytes
// 3-4 the per-reply size (LE), byte 5 a match condition offset, byte 6 its
// value; then frames, each a 16-bit LE length followed by that many bytes.
#include "hvnnic/HvnNic.h"
#include "hvnnic/NicLoop.h"
#include "link/DeviceChainIOPcap.h"
#include "core/Transaction.h"
#include "tqcommon/Clock.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const uint32_t kCommands[] = {0x8081, 0x8083, 0x8085, 0x8086, 0x808C, 0x8020};
    if (size < 7)
        return 0;
    tq::VirtualClock clock;
    tq::ScopedClock scopedClock(&clock);
    hvnnic::CNicLoop loop;
    hvnnic::ScopedNicBackend scopedNic(&loop);
    loop.SetAdapters({{"fuzz0", "fuzz", 1000}});
    if (Nic_SenderStart("fuzz0") != 0)
        std::abort();

    std::vector<std::vector<uint8_t>> frames;
    size_t pos = 7;
    while (pos + 2 <= size && frames.size() < 64) {
        const size_t len = static_cast<size_t>(data[pos] | (data[pos + 1] << 8));
        pos += 2;
        const size_t n = len < size - pos ? len : size - pos;
        std::vector<uint8_t> frame = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x22, 0x22, 0x33, 0x44, 0x55, 0x66};
        frame.insert(frame.end(), data + pos, data + pos + n);
        frames.push_back(frame);
        pos += n;
    }
    loop.SetResponder([frames](const std::vector<uint8_t>&, hvnnic::CNicLoop& l) {
        for (const auto& f : frames)
            l.PushFrame(f);
    });

    STransaction t;
    const uint8_t request[60] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x22, 0x22, 0x33, 0x44, 0x55, 0x66, 0x05, 0x01};
    t.SetRequest(request, sizeof request);
    t.SetCommand(kCommands[data[0] % 6]);
    t.SetWaitReply(true);
    t.SetTimeout(100);
    t.SetExpectedReplies(static_cast<int16_t>(data[1] | (data[2] << 8)), static_cast<int16_t>(data[3] | (data[4] << 8)));
    const uint16_t condition = MakeMatchCondition(data[5], data[6]);
    t.AddMatchCondition(&condition);

    CDeviceChainIOPcap chain;
    if (chain.Execute(&t))
        std::abort();   // the raw chain always finishes before it returns
    if (t.GetResult() == 0 && t.GetCommand() == 0x8086 && t.GetReplyCount() == 0)
        std::abort();   // a gathering read without replies is no success
    return 0;
}
