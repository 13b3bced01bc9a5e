// CRcvLayout::Complex2SimpleStyle: turns a free list of card rectangles into
// a grid when the cards tile one, filling empty cells with placeholders.
#include "TQHVNDevice/RcvLayout.h"

#include <algorithm>

namespace {

struct Item {
    int index = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int row = -1, col = -1;
    bool placeholder = false;
};

struct Band {
    int start = 0;
    int size = 0;
};

// Assigns bands (rows or columns) along one axis: the items starting at the
// running edge form a band and must all end at the same place; where no item
// starts, a gap band reaches to the next item. False when the items do not
// line up.
template <typename Start, typename Size, typename Slot>
bool assignBands(std::vector<Item>& items, std::vector<Band>& bands, Start start, Size size, Slot slot)
{
    int edge = 0;
    size_t assigned = 0;
    while (assigned < items.size()) {
        const int band = int(bands.size());
        int end = -1;
        bool any = false;
        for (Item& it : items) {
            if (slot(it) != -1 || start(it) != edge)
                continue;
            const int itemEnd = start(it) + size(it);
            if (any && itemEnd != end)
                return false;
            end = itemEnd;
            any = true;
            slot(it) = band;
            ++assigned;
        }
        if (any) {
            bands.push_back({edge, end - edge});
            edge = end;
            continue;
        }
        int next = -1;
        for (Item& it : items)
            if (slot(it) == -1 && (next == -1 || start(it) < next))
                next = start(it);
        // An unplaced item that starts before the running edge overlaps the
        // band above (left of) it: the cards do not form a grid.
        if (next < edge)
            return false;
        bands.push_back({edge, next - edge});
        edge = next;
    }
    return true;
}

} // namespace

bool CRcvLayout::Complex2SimpleStyle(uint16_t* rows, uint16_t* cols)
{
    if (!rows || !cols || m_regions.empty())
        return false;

    std::vector<Item> items;
    items.reserve(m_regions.size() + 1);
    for (const auto& r : m_regions) {
        Item it;
        it.index = r.index;
        it.x = r.x;
        it.y = r.y;
        it.width = r.width;
        it.height = r.height;
        items.push_back(it);
    }
    int minX = items[0].x, minY = items[0].y;
    for (const Item& it : items) {
        minX = std::min(minX, it.x);
        minY = std::min(minY, it.y);
    }

    // No card's top-left corner may lie inside another card.
    for (const Item& a : items)
        for (const Item& b : items)
            if (&a != &b && b.y < a.y && b.x < a.x && a.x < b.x + b.width - 1 && a.y < b.y + b.height - 1)
                return false;

    // Fill the corner up to the first cards.
    if (minX != 0) {
        Item filler;
        filler.placeholder = true;
        filler.width = minX;
        if (minY != 0) {
            filler.height = minY;
        } else {
            for (const Item& it : items)
                if (it.y == 0) {
                    filler.height = it.height;
                    break;
                }
        }
        items.push_back(filler);
    } else if (minY != 0) {
        Item filler;
        filler.placeholder = true;
        filler.height = minY;
        for (const Item& it : items)
            if (it.x == 0) {
                filler.width = it.width;
                break;
            }
        items.push_back(filler);
    }

    std::vector<Band> rowBands, colBands;
    if (!assignBands(items, rowBands, [](const Item& it) { return it.y; },
                     [](const Item& it) { return it.height; }, [](Item& it) -> int& { return it.row; }))
        return false;
    if (!assignBands(items, colBands, [](const Item& it) { return it.x; },
                     [](const Item& it) { return it.width; }, [](Item& it) -> int& { return it.col; }))
        return false;

    // A gap row or column, one that no item starts, is no grid.
    const int rowCount = int(rowBands.size());
    const int colCount = int(colBands.size());
    std::vector<bool> rowUsed(size_t(rowCount), false), colUsed(size_t(colCount), false);
    for (const Item& it : items) {
        rowUsed[size_t(it.row)] = true;
        colUsed[size_t(it.col)] = true;
    }
    if (std::find(rowUsed.begin(), rowUsed.end(), false) != rowUsed.end() ||
        std::find(colUsed.begin(), colUsed.end(), false) != colUsed.end())
        return false;

    // The grid must fit the limits of a simple layout.
    if (colCount > RCV_MAX_GRID_SIDE || rowCount > RCV_MAX_GRID_SIDE || colCount * rowCount > RCV_MAX_REGIONS)
        return false;
    long width = 0, height = 0;
    for (const Band& b : colBands)
        width += b.size;
    for (const Band& b : rowBands)
        height += b.size;
    if (width > 0xFFFF || height > 0xFFFF)
        return false;

    // Empty cells become placeholders; the first item of each cell is kept.
    std::vector<const Item*> cells(size_t(rowCount) * colCount, nullptr);
    for (const Item& it : items) {
        const Item*& slot = cells[size_t(it.row) * colCount + it.col];
        if (!slot)
            slot = &it;
    }
    std::vector<SRcvRegionData> table(cells.size());
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < colCount; ++c) {
            SRcvRegionData& dst = table[size_t(r) * colCount + c];
            const Item* it = cells[size_t(r) * colCount + c];
            if (it) {
                dst.index = int16_t(it->index);
                dst.flags = it->placeholder ? RCV_REGION_NOUSE : 0;
                dst.x = uint16_t(it->x);
                dst.y = uint16_t(it->y);
                dst.width = uint16_t(it->width);
                dst.height = uint16_t(it->height);
            } else {
                dst.index = 0;
                dst.flags = RCV_REGION_NOUSE;
                dst.x = uint16_t(colBands[size_t(c)].start);
                dst.y = uint16_t(rowBands[size_t(r)].start);
                dst.width = uint16_t(colBands[size_t(c)].size);
                dst.height = uint16_t(rowBands[size_t(r)].size);
            }
        }
    }

    m_bSimpleStyle = true;
    m_colCount = uint16_t(colCount);
    m_rowCount = uint16_t(rowCount);
    m_regions.swap(table);
    *rows = uint16_t(rowCount);
    *cols = uint16_t(colCount);
    return true;
}
