// Fuzz entry: module-state answers and module tables (any bytes) as a card
// chain and the processors' quick detection deliver them: the records of a
// port stay within the 256 positions a card has, the result list within
// its entries, and a wrong number of records fails the port.
#include "receiver/ReceiverOP.h"

#include "support/ReceiverOPFixture.h"

#include "TQHVNDevice/ModuleDataParams.h"
#include "TQHVNDevice/ModuleStateData.h"
#include "tqcommon/Clock.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

void CheckEntries(const SRcvModuleStateRecord& state)
{
    if (state.entries.size() > 256)
        __builtin_trap();
}

void Run(int32_t deviceClass, int32_t processorType, const std::vector<uint8_t>& bytes)
{
    constexpr int32_t kCards = 3;
    tqtest::CReceiverOPFixture f(deviceClass, processorType);
    for (int32_t k = 0; k < kCards; ++k) {
        auto* card = new SRcvCardRecord{};
        rcvcard::SetKeys(*card, 0, 0, k);
        f.store.AddReceiver(card);
    }
    f.path.SetDefaultAnswer({0, bytes});
    for (uint8_t mode : {uint8_t(1), uint8_t(2)}) {
        auto block = std::make_unique<SDetectModuleStateParam>();
        block->mode = mode;
        const int32_t result = f.op->ReadPortModuleState(0, 0, block.get());
        if (block->count < 0 || block->count > kCards || (result != 0 && mode == 1 && block->count != 0))
            __builtin_trap();
        for (int32_t k = 0; k < block->count; ++k)
            CheckEntries(*block->results[k]);
        block->mode = 1;
        f.op->KorvishReadPortModuleState(0, 0, block.get());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    const std::vector<uint8_t> bytes(data, data + std::min<size_t>(size, 8192));
    // The table reader alone: a record and a table from the same bytes.
    std::vector<uint8_t> table(modulestate::kTableBytes, 0);
    // An empty input may come as a null pointer: copied, never handed to memcpy.
    std::copy_n(data, std::min(size, table.size()), table.begin());
    std::vector<uint8_t> record(modulestate::kRecordSize, 0);
    std::copy_n(data, std::min(size, record.size()), record.begin());
    for (bool korvish : {false, true}) {
        SRcvModuleStateRecord state;
        CReceiverOP::FillModuleStateEntries(table.data(), record.data(), korvish, state);
        CheckEntries(state);
    }
    Run(51, 16, bytes);
    Run(17, 1, bytes);
    return 0;
}
