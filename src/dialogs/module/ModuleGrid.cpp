#include "module/ModuleGrid.h"

namespace tqmodule {

EPlace PlaceOf(const SPModuleInfo& module, GridPos& pos)
{
    if (module.width <= 0 || module.height <= 0)
        return EPlace::NoSize;
    const int row = module.offsetY / module.height;
    const int column = module.offsetX / module.width;
    if (row < 0 || column < 0 || row >= kMaxRows || column >= kMaxColumns)
        return EPlace::Outside;
    pos = GridPos(row, column);
    return EPlace::InGrid;
}

const SPModuleInfo* ModuleAtPos(const SReceiverStatus& card, const GridPos& pos)
{
    for (const auto& entry : card.moduleInfos) {
        GridPos at;
        if (PlaceOf(entry.second, at) == EPlace::InGrid && at == pos)
            return &entry.second;
    }
    return nullptr;
}

} // namespace tqmodule
