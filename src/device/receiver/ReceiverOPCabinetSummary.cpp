// The cabinet summary: every card is detected, then one entry per card of
// the layout the first card keeps, with its place, its model and controller
// versions, its temperature and the module size and driver chip of the
// first card's parameter set.
#include "receiver/ReceiverOP.h"

#include "TQHVNDevice/IRcvLayoutManager.h"
#include "TQHVNDevice/IRcvParamKeeper.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kModelTextBytes = 30;

// The controller's version text by its flags: M3, then the display
// controller, then the ARM controller.
void ControllerText(const SRcvCardRecord& card, char* text, size_t room)
{
    const uint8_t flags = card.bytes[rcvcard::kControllerFlags];
    if (flags & 0x01)
        std::snprintf(text, room, "M3 %d.%02d", card.bytes[rcvcard::kM3Major], card.bytes[rcvcard::kM3Minor]);
    else if (flags & 0x02)
        std::snprintf(text, room, "LCD %d.%02d", card.bytes[rcvcard::kDisplayMajor],
                      card.bytes[rcvcard::kDisplayMinor]);
    else if (flags & 0x04)
        std::snprintf(text, room, "ARM %d.%02d", card.bytes[rcvcard::kArmMajor], card.bytes[rcvcard::kArmMinor]);
    else
        std::snprintf(text, room, "No ARM");
}

} // namespace

void CReceiverOP::SetLayoutManagerSource(LayoutManagerSource source) { m_layoutManagerSource = std::move(source); }

IRcvLayoutManager* CReceiverOP::CabinetLayoutManager()
{
    if (m_layoutManagerSource)
        return m_layoutManagerSource();
    return ManagerServices().GetRcvLayoutManager();
}

int32_t CReceiverOP::GetCabinetSummary(int32_t* count, SRcvCabinetSummary* entries)
{
    if (!count || *count < 1 || !entries)
        return hvn::E_BAD_ARG;
    const int32_t room = *count;
    *count = 0;
    std::memset(entries, 0, sizeof(SRcvCabinetSummary) * size_t(room));

    // 1. Every card, on this thread.
    auto block = std::make_unique<SQuickDetectRcvsParam>();
    block->detectType = 1;
    block->count = 1024;
    const int32_t detected = DetectAllWorker(-1, -1, *block);
    if (detected < 0)
        return detected;

    // 2. The reference card: the first of the store.
    IReceiverInfo* store = m_pReceiverInfo;
    SRcvCardRecord* first = store ? store->GetInfo(0) : nullptr;
    if (!first)
        return hvn::E_NO_DEVICE_OBJECT;
    const int32_t sender = rcvcard::ScIndex(*first);
    const int32_t port = rcvcard::GetI32(*first, rcvcard::kPortIndex);
    const int32_t card = rcvcard::GetI32(*first, rcvcard::kRcvIndex);

    // 3. The layout it keeps.
    IRcvLayoutManager* layouts = CabinetLayoutManager();
    if (!layouts)
        return hvn::E_NO_DEVICE_OBJECT;
    const int32_t init = layouts->InitFromRcv(sender, port);
    if (init < 0)
        return init;
    int32_t placed = layouts->GetRcvCount();
    std::vector<SRcvLayoutInfo> cards(size_t(std::max(placed, 0)));
    if (placed > 0 && layouts->GetRcvInfo(cards.data(), &placed) != 1)
        placed = 0;
    const bool simple = layouts->IsSimpleStyle();

    // 4. The reference card's parameters.
    SRcvBasicParamInfoEx basic{};
    const int32_t read = ReadbackRcvBasicParam(sender, port, card, &basic);
    if (read < 0)
        return read;

    // 5. An entry per placed card.
    const int32_t filled = std::min(room, placed);
    for (int32_t i = 0; i < filled; ++i) {
        const SRcvLayoutInfo& l = cards[size_t(i)];
        SRcvCabinetSummary& e = entries[i];
        e.filled = 1;
        e.simpleStyle = simple ? 1 : 0;
        e.sender = l.sender;
        e.port = l.port;
        e.card = l.card;
        e.x = l.x;
        e.y = l.y;
        e.width = l.width;
        e.height = l.height;
        if (l.height != 0)
            e.row = l.y / l.height;
        if (l.width != 0)
            e.column = l.x / l.width;
        e.moduleWidth = basic.basic.moduleWidth;
        e.moduleHeight = basic.basic.moduleHeight;
        std::memcpy(e.chipName, basic.chipName, sizeof e.chipName);
        const SRcvCardRecord* record = store->FindReceiver(l.sender, l.port, l.card);
        if (!record)
            continue;
        e.inStore = 1;
        store->GetTypeNameAndVersion(l.sender, l.port, l.card, e.model, kModelTextBytes);
        ControllerText(*record, e.controllerVersion, sizeof e.controllerVersion);
        e.temperature = int32_t(rcvcard::GetF32(*record, rcvcard::kTemperature));
        e.cardByte = record->bytes[rcvcard::kPowerByte];
    }
    *count = filled;
    return read;
}
