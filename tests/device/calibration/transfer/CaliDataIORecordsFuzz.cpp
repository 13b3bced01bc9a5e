// Fuzz entry: card and module records of the card store are device data.
// Any bytes become up to eight card records (412 bytes each) and one module
// record (its card rectangle, then 21-byte module entries); every limit,
// capability test, preparation and estimate of the transfer runs over them.
// Lengths never go negative, and a card item is never longer than a card.
#include "calibration/transfer/CaliDataIO.h"

#include "support/ReceiverOPFixture.h"

#include "TQHVNDevice/ReceiverRecords.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr size_t kMaxCards = 8;
constexpr size_t kEntryBytes = 21; // module index, group, present, status, refresh, rectangle
constexpr size_t kMaxEntries = 16;

void CheckLists(CaliDataIO& io)
{
    for (CCCoefData* list : {&io.Items(), &io.SecondItems()}) {
        for (int32_t i = 0; i < list->GetCount(); ++i) {
            const SRcvCoefItem* item = list->GetItem(i);
            if (!item || item->length < 0 || int64_t(item->length) > CaliDataIO::ONE_RCV_COEF_PIXEL_MAX_COUNT * 8)
                __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tqtest::CReceiverOPFixture f(51, 16);
    CaliDataIO& io = *f.op->GetCaliDataIO();
    std::vector<SRcvCardRecord> cards;
    size_t at = 0;
    while (cards.size() < kMaxCards && size - at >= RCV_CARD_RECORD_SIZE) {
        SRcvCardRecord r;
        std::memcpy(r.bytes, data + at, RCV_CARD_RECORD_SIZE);
        cards.push_back(r);
        at += RCV_CARD_RECORD_SIZE;
    }
    for (SRcvCardRecord& r : cards)
        io.CardRecords().push_back(&r);

    // The module record of (port 0, card 0) from the bytes that are left.
    auto module = std::make_unique<SRcvModuleStateRecord>();
    int32_t rect[4] = {};
    if (size - at >= sizeof rect) {
        std::memcpy(rect, data + at, sizeof rect);
        at += sizeof rect;
    }
    module->x = rect[0];
    module->y = rect[1];
    module->right = rect[2];
    module->bottom = rect[3];
    while (module->entries.size() < kMaxEntries && size - at >= kEntryBytes) {
        SRcvModuleStateEntry e{};
        std::memcpy(e.bytes, data + at, kEntryBytes);
        module->entries.push_back(e);
        at += kEntryBytes;
    }
    f.store.AddModuleState(module.release());

    int32_t first = 0;
    int32_t second = 0;
    io.GetCardCoefLimits(first, second);
    io.GetTypeCoefLimits(first, second);
    if (first <= 0 || second <= 0)
        __builtin_trap();
    io.AreRcvsFlashReadCapable();
    io.IsFlashReadAvailable();
    io.IsHighCoefArea();
    io.IsHighModuleAddress();
    io.IsLargeCoefMemory();
    for (bool chroma : {false, true}) {
        io.ClearAllItems();
        io.PrepareWordCardItems(chroma);
        CheckLists(io);
        io.ClearAllItems();
        io.PrepareByteCardItems(chroma);
        CheckLists(io);
        io.ClearAllItems();
        io.PrepareStoreCardItems(chroma);
        CheckLists(io);
        for (bool newFormat : {false, true}) {
            for (int32_t id : {0, 0x0001, 0x0100, 0x1F07, 0x2000, 0xFFFF, -1}) {
                const int32_t result = io.PrepareModuleArea(chroma, newFormat, 0, 0, id);
                if (result == 0 && (io.PendingPorts().size() != 1 || io.ModulePairs().Size() == 0))
                    __builtin_trap();
            }
        }
        io.SelectCards(0, 0);
        io.CardRecords().clear();
        for (SRcvCardRecord& r : cards)
            io.CardRecords().push_back(&r);
        io.EstimateModuleReadUnits(chroma);
        io.BeginModuleSendProgress(chroma, false);
        if (!(io.ProgressTotal() >= 0.0f))
            __builtin_trap();
    }
    return 0;
}
