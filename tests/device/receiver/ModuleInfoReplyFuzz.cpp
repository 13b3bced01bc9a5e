// Fuzz entry: module-information replies (any bytes) as a raw-Ethernet link
// and a processor deliver them, handed out as 41-byte records and decoded
// into the store's monitor records: never more records than the store has
// cards on the port, never a write outside a monitor record.
#include "receiver/ReceiverOP.h"

#include "support/ReceiverOPFixture.h"

#include <algorithm>
#include <vector>

namespace {

void Run(int32_t deviceClass, int32_t processorType, const std::vector<uint8_t>& reply)
{
    constexpr int32_t kCards = 3;
    tqtest::CReceiverOPFixture f(deviceClass, processorType);
    for (int32_t k = 0; k < kCards; ++k) {
        auto* card = new SRcvCardRecord{};
        rcvcard::SetKeys(*card, 0, 0, k);
        f.store.AddReceiver(card);
        auto* m = new SRcvModuleDataRecord;
        m->rcvIndex = k;
        m->count = 2 + k;   // card 2 claims more entries than its data holds
        m->data.assign(size_t(2) * 39, 0);
        f.store.AddModuleMonitor(m);
    }
    f.path.SetDefaultAnswer({0, reply});
    std::vector<uint8_t> records(size_t(kCards) * 41 + 1, 0xA5);
    int32_t count = -1;
    f.op->QuickDetectPortModuleInfo(0, 0, 1, 0, 1, nullptr, 0, records.data(), &count);
    if (count < 0 || count > kCards || records.back() != 0xA5)
        __builtin_trap();
    f.op->ReadModuleMonitor(0, 0, 1, 0);
    for (int32_t k = 0; k < kCards; ++k) {
        const SRcvModuleDataRecord* m = f.store.GetModuleMonitorInfoEx(0, 0, k);
        if (!m || m->data.size() != size_t(2) * 39)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> reply(data, data + std::min<size_t>(size, 65536));
    Run(51, 16, reply);
    Run(17, 1, reply);
    return 0;
}
