// The card and module items of a coefficient transfer.
#include "calibration/transfer/CoefItemList.h"

#include "calibration/ModuleItemSearch.h"

namespace {

// Compares in 32 bits, so a port above 255 or a card above 65535 matches no item instead of
// wrapping round to a stored one. A null item matches nothing.
bool Matches(const SRcvCoefItem* item, int32_t port, int32_t card)
{
    return item && int32_t(item->port) == port && int32_t(item->card) == card;
}

} // namespace

SRcvCoefItem::~SRcvCoefItem()
{
    for (SModuleCoefItem* m : m_itemMoudleDatas)
        delete m;
}

SModuleCoefItem* SRcvCoefItem::FindModuleItem(int32_t idHigh, int32_t idLow) const
{
    return ::FindModuleItem(m_itemMoudleDatas, idHigh, idLow);
}

// An erase moves the next entry into slot i, so i advances only when the entry stays. Null entries
// are dropped along the way, whatever ids were asked for.
void SRcvCoefItem::RemoveModuleItems(int32_t idHigh, int32_t idLow)
{
    auto& modules = m_itemMoudleDatas;
    for (size_t i = 0; i < modules.size();) {
        SModuleCoefItem* m = modules[i];
        if (!m || (int32_t(m->idHigh) == idHigh && int32_t(m->idLow) == idLow)) {
            delete m;
            modules.erase(modules.begin() + long(i));
        } else {
            ++i;
        }
    }
}

int32_t CCCoefData::FindItemIndex(int32_t port, int32_t card) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (Matches(m_items[i], port, card))
            return static_cast<int32_t>(i);
    }
    return -1;
}

void CCCoefData::SetItem(int32_t port, int32_t card, const SRect& rect, int32_t length)
{
    // Without a place of its own, the card is read at its own area.
    SetItem(port, card, rect, length, rect);
}

void CCCoefData::SetItem(int32_t port, int32_t card, const SRect& rect, int32_t length, const SRect& source)
{
    const int32_t old = FindItemIndex(port, card);
    // The old item is freed with its modules, so a pointer that GetItem gave for it is dead from
    // here on. The new item goes to the end, which also shifts the index of every item behind the
    // old one.
    if (old >= 0) {
        delete m_items[size_t(old)];
        m_items.erase(m_items.begin() + old);
    }
    auto* item = new SRcvCoefItem;
    item->port = uint8_t(port);
    item->card = uint16_t(card);
    item->length = length;
    item->rect = rect;
    item->source = source;
    m_items.push_back(item);
}

void CCCoefData::AddModuleItem(int32_t port, int32_t card, int32_t idHigh, int32_t idLow, const SRect& rect,
                               uint32_t length)
{
    // Removes the modules but leaves their card item in the list, so the search below still finds
    // a card whose last module has just gone.
    RemoveModuleItems(port, card, idHigh, idLow);
    SRcvCoefItem* item = nullptr;
    for (SRcvCoefItem* candidate : m_items) {
        if (Matches(candidate, port, card))
            item = candidate; // the last one when several match
    }
    // A card item made here has length 0 and carries only modules; its card-level length comes
    // from SetItem, which would drop those modules again.
    const bool created = item == nullptr;
    if (created) {
        item = new SRcvCoefItem;
        item->port = uint8_t(port);
        item->card = uint16_t(card);
    }
    auto* module = new SModuleCoefItem;
    module->idHigh = uint8_t(idHigh);
    module->idLow = uint8_t(idLow);
    module->rect = rect;
    module->length = length;
    item->m_itemMoudleDatas.push_back(module);
    if (created)
        m_items.push_back(item);
}

void CCCoefData::RemoveModuleItems(int32_t port, int32_t card, int32_t idHigh, int32_t idLow)
{
    for (SRcvCoefItem* item : m_items) {
        if (Matches(item, port, card))
            item->RemoveModuleItems(idHigh, idLow);
    }
}

SRcvCoefItem* CCCoefData::GetItem(int32_t index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_items[size_t(index)];
}

// Frees the items and then empties the vector, so the list can be filled again and a second call,
// such as the destructor's, finds nothing to free.
void CCCoefData::Clear()
{
    for (SRcvCoefItem* item : m_items)
        delete item;
    m_items.clear();
}

int32_t CCCoefData::GetMaxItemLength(SRect* rect) const
{
    int32_t best = 0;
    const SRcvCoefItem* first = nullptr;
    for (const SRcvCoefItem* item : m_items) {
        // The `!first` test takes the first item even when its length is 0, so its area is still
        // reported. The strict comparison keeps the earlier of equals: lengths 300, 500, 500 give
        // 500 and the area of the second item.
        if (item && (!first || item->length > best)) {
            best = item->length;
            first = item;
        }
    }
    if (!first)
        return 0;
    if (rect)
        *rect = first->rect;
    return best;
}

// Runs through the modules of all cards as one sequence, in list order, with the same tie rule as
// GetMaxItemLength. Cards without modules add nothing, and if no module exists `rect` stays
// untouched.
uint32_t CCCoefData::GetMaxModuleLength(SRect* rect) const
{
    uint32_t best = 0;
    const SModuleCoefItem* first = nullptr;
    for (const SRcvCoefItem* item : m_items) {
        if (!item)
            continue;
        for (const SModuleCoefItem* m : item->m_itemMoudleDatas) {
            if (m && (!first || m->length > best)) {
                best = m->length;
                first = m;
            }
        }
    }
    if (!first)
        return 0;
    if (rect)
        *rect = first->rect;
    return best;
}
