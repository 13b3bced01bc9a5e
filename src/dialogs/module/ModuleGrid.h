#pragma once
// Where a card's modules sit in the module dialogs' grid: a module's cell
// is row offsetY / height, column offsetX / width, for modules of positive
// width and height. The card's figures are taken as they come, so the grid
// is bounded: a module whose cell lies outside 0 to kMaxRows - 1 and
// 0 to kMaxColumns - 1 gets no cell (the dialogs log it as not shown).
#include "tqcommon/DevicesDataDefine.h"

#include <QPair>

namespace tqmodule {

constexpr int kMaxRows = 64;
constexpr int kMaxColumns = 64;

using GridPos = QPair<int, int>;  // (row, column)

enum class EPlace {
    NoSize,     // width or height not above 0: the module is left out
    Outside,    // beyond the grid's bounds: logged, not shown
    InGrid,
};

// The module's cell; `pos` is set for InGrid only.
EPlace PlaceOf(const SPModuleInfo& module, GridPos& pos);

// Visits the card's valid modules whose cell is one of `shown` (any set
// of cells with contains()), in key order; `visit(module, pos)` answers
// false to stop.
template <class Shown, class Visit>
void ForEachShownModule(const SReceiverStatus& card, const Shown& shown, Visit visit)
{
    for (const auto& entry : card.moduleInfos) {
        GridPos pos;
        if (!entry.second.bValid || PlaceOf(entry.second, pos) != EPlace::InGrid || !shown.contains(pos))
            continue;
        if (!visit(entry.second, pos))
            return;
    }
}

// Whether the card shows at least one of `shown` and every such module
// passes `same(module, pos)` (the read-back check after a write).
template <class Shown, class Same>
bool AllShownModulesMatch(const SReceiverStatus& card, const Shown& shown, Same same)
{
    bool passed = true;
    int compared = 0;
    ForEachShownModule(card, shown, [&](const SPModuleInfo& module, const GridPos& pos) {
        ++compared;
        passed = same(module, pos);
        return passed;
    });
    return passed && compared > 0;
}

// The module record whose cell is pos (the first in key order); null
// when none is.
const SPModuleInfo* ModuleAtPos(const SReceiverStatus& card, const GridPos& pos);

} // namespace tqmodule
