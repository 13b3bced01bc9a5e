#pragma once
// Search of a card item's module list (m_itemMoudleDatas) by the module's two
// identifiers. TItem is the module-item record; its first two fields are the
// identifier bytes `idHigh` and `idLow`.
#include "tqcommon/Assert.h"

#include <cstdint>
#include <vector>

// The first item whose idHigh equals id0 and idLow equals id1 (each compared as
// an unsigned byte widened to int, so only 0..255 can match), or null. The list
// must not hold null entries; one that does is reported as a consistency
// failure and skipped.
template <typename TItem>
TItem* FindModuleItem(const std::vector<TItem*>& items, int id0, int id1)
{
    for (size_t i = 0; i < items.size(); ++i) {
        TItem* item = items[i];
        if (!item) {
            tq::ReportAssert("m_itemMoudleDatas[i]", "CCCoefData", 81);
            continue;
        }
        if (int(uint8_t(item->idHigh)) == id0 && int(uint8_t(item->idLow)) == id1)
            return item;
    }
    return nullptr;
}
