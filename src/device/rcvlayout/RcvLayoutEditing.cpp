// CRcvLayout: turning regions into cards and back, appending and inserting
// cards on the current port in the eight wiring orders, selection,
// alignment and sorting of the selected cards.
#include "TQHVNDevice/RcvLayout.h"

#include "tqcommon/Assert.h"
#include "tqcommon/WideMath.h"

#include <algorithm>

namespace {

// Edits the region table in place: regions become cards by getting the inited flag, a sender, a
// port and an index that gives their place in that port's chain. The add and insert methods first
// let growForCards provide free regions and then fill these, while releaseCard and the remove
// methods turn cards back into free regions. Selection is a flag on the region itself, which the
// alignment, sorting and bulk edit methods use to find their targets. Methods that take out or
// insert single cards also shift the indices behind them, so that the chain stays without gaps.
constexpr int kWrap = 30000;  // card positions beyond this wrap around
constexpr uint16_t kNewCardSize = 128;

int64_t wrap(int64_t v)
{
    // 30000 itself stays, 30100 becomes 100, and a negative value is returned unchanged.
    return v > kWrap ? v % kWrap : v;
}

void setFlag(SRcvRegionData& r, uint8_t bit, bool on)
{
    // `bit` may combine several flags, which are then set or cleared together.
    r.flags = on ? uint8_t(r.flags | bit) : uint8_t(r.flags & ~bit);
}

bool hasFlag(const SRcvRegionData& r, uint8_t bit)
{
    // With a combined mask this is true as soon as one of the bits is set.
    return (r.flags & bit) != 0;
}

// The records are packed, so their fields are read and written by name (by
// value); a member pointer would lose the packing and load misaligned.
enum class Axis { X, Y };

int nearEdge(const SRcvRegionData& r, Axis a)
{
    return a == Axis::X ? r.x : r.y;
}

int extent(const SRcvRegionData& r, Axis a)
{
    return a == Axis::X ? r.width : r.height;
}

void setNearEdge(SRcvRegionData& r, Axis a, uint16_t v)
{
    if (a == Axis::X)
        r.x = v;
    else
        r.y = v;
}

// Lines the selected regions up along one axis: their near edges on the
// smallest near edge, or with `farEdge` their far edges (pos + size) on the
// largest far edge. True when any region moved.
bool alignSelected(std::vector<SRcvRegionData>& regions, Axis axis, bool farEdge)
{
    // Edges are never negative, so -1 can stand for no selected region seen yet.
    int target = -1;
    for (const auto& r : regions) {
        if (!hasFlag(r, RCV_REGION_SELECTED))
            continue;
        const int pos = nearEdge(r, axis);
        if (farEdge)
            target = std::max(target, pos + extent(r, axis));
        else if (target < 0 || pos < target)
            target = pos;
    }
    bool changed = false;
    for (auto& r : regions) {
        if (!hasFlag(r, RCV_REGION_SELECTED))
            continue;
        // With x 10, width 100 and x 50, width 80 the far edges are 110 and 130. The target is
        // 130, so the first region moves to x 30 and the second stays.
        const uint16_t v = uint16_t(farEdge ? target - extent(r, axis) : target);
        if (nearEdge(r, axis) != v) {
            setNearEdge(r, axis, v);
            changed = true;
        }
    }
    return changed;
}

} // namespace

// ---------------------------------------------------------------------------
// Assigning and releasing single regions

bool CRcvLayout::InitRcv(uint16_t pos, int width, int height, bool useBackup)
{
    if (pos >= m_regions.size() || hasFlag(m_regions[pos], RCV_REGION_INITED))
        return false;
    int s = m_curSender;
    int p = m_curPort;
    // Looked up before the region is marked, so the region itself does not take part in the search
    // for the highest index.
    int k = GetMaxInitedIndex(s, p);
    if (useBackup) {
        // The sender is replaced first and the port is then looked up on the new sender. The
        // highest index is fetched again after each change, because it belongs to the sender and
        // port together.
        const int srcSender = GetBackupSrcSender(s);
        if (srcSender != -1) {
            s = srcSender;
            k = GetMaxInitedIndex(s, p);
        }
        const int srcPort = GetBackupSrcPort(s, p);
        if (srcPort != -1) {
            p = srcPort;
            k = GetMaxInitedIndex(s, p);
        }
    }
    SRcvRegionData& r = m_regions[pos];
    setFlag(r, RCV_REGION_INITED, true);
    r.senderIndex = uint16_t(s);
    r.portIndex = uint16_t(p);
    r.index = int16_t(k + 1);
    bool resized = false;
    // -1 keeps the present size. The grid positions are recalculated only if a size really
    // changed.
    if (width != -1 && width != r.width) {
        r.width = uint16_t(width);
        resized = true;
    }
    if (height != -1 && height != r.height) {
        r.height = uint16_t(height);
        resized = true;
    }
    if (resized)
        ReCalSimpleTopLeft();
    return true;
}

bool CRcvLayout::InitRcv(uint16_t col, uint16_t row, int width, int height, bool useBackup)
{
    const int pos = cellPos(col, row);
    // A cell outside the grid gives a negative position and the call fails without a change.
    return pos >= 0 && InitRcv(uint16_t(pos), width, height, useBackup);
}

// Takes a card out of its chain: the cards behind it move up by one, and
// the card (with any duplicate of its index) becomes an unassigned region.
void CRcvLayout::releaseCard(size_t pos)
{
    // With indices 0, 1, 2, 3 in a chain, releasing card 1 turns 2 into 1 and 3 into 2. Sender,
    // port and index are copied because `released` refers to a record the loops also visit.
    SRcvRegionData& released = m_regions[pos];
    setFlag(released, RCV_REGION_INITED, false);
    const uint16_t sender = released.senderIndex;
    const uint16_t port = released.portIndex;
    const int16_t index = released.index;
    std::vector<size_t> same;
    for (size_t i = 0; i < m_regions.size(); ++i) {
        SRcvRegionData& r = m_regions[i];
        if (r.senderIndex != sender || r.portIndex != port)
            continue;
        if (r.index == index)
            same.push_back(i);
        else if (r.index > index)
            --r.index;
    }
    for (size_t i : same) {
        SRcvRegionData& r = m_regions[i];
        r.index = 0;
        r.portIndex = 0;
        setFlag(r, RCV_REGION_INITED, false);
    }
}

bool CRcvLayout::SetRcvRegionInfo(int pos, SRcvRegionEx& info, bool wholeLine)
{
    if (pos < 0 || size_t(pos) >= m_regions.size())
        return false;
    // Only fields named in the mask are applied, in a fixed order: later steps see what earlier
    // ones wrote, so releaseCard below works with an index set in the same call.
    const uint32_t mask = info.mask;
    SRcvRegionData& r = m_regions[size_t(pos)];
    if (mask & RCV_MASK_X)
        r.x = info.x;
    if (mask & RCV_MASK_Y)
        r.y = info.y;
    // Sizes go through the setters, which receive wholeLine, while positions are written straight
    // into the record.
    if (mask & RCV_MASK_WIDTH)
        SetRcvRegionWidth(uint16_t(pos), info.width, wholeLine);
    if (mask & RCV_MASK_HEIGHT)
        SetRcvRegionHeight(uint16_t(pos), info.height, wholeLine);
    if (mask & RCV_MASK_INDEX)
        r.index = info.index;
    if (mask & RCV_MASK_MARKED)
        setFlag(r, RCV_REGION_MARKED, hasFlag(info, RCV_REGION_MARKED));
    if (mask & RCV_MASK_INITED) {
        if (hasFlag(info, RCV_REGION_INITED)) {
            setFlag(r, RCV_REGION_INITED, true);
            // The region joins the current sender and port, or the backup source port if there is
            // one. Its index is not assigned here; it keeps the present value or the one from the
            // mask.
            r.senderIndex = uint16_t(m_curSender);
            const int src = GetBackupSrcPort(m_curSender, m_curPort);
            r.portIndex = uint16_t(src != -1 ? src : m_curPort);
        } else {
            releaseCard(size_t(pos));
        }
    }
    if (mask & RCV_MASK_NOUSE) {
        const bool wantNoUse = hasFlag(info, RCV_REGION_NOUSE);
        if (isInited(r)) {
            if (wantNoUse) {
                // The cards behind this one move up while its sender, port and index are still
                // intact; they are cleared further down.
                for (auto& other : m_regions)
                    if (isInited(other) && other.senderIndex == r.senderIndex && other.portIndex == r.portIndex &&
                        other.index > r.index)
                        --other.index;
                setFlag(r, RCV_REGION_NOUSE, true);
            } else {
                setFlag(r, RCV_REGION_NOUSE, false);
            }
        } else {
            setFlag(r, RCV_REGION_NOUSE, wantNoUse);
        }
        // Reached for both values of the flag: the region ends unassigned, so this mask bit
        // overrides inited and index settings made in the same call.
        setFlag(r, RCV_REGION_INITED, false);
        r.senderIndex = 0;
        r.portIndex = 0;
        r.index = 0;
    }
    return true;
}

bool CRcvLayout::SetIsInited(uint16_t pos, bool inited)
{
    // Only the inited bit is in the mask, so size, position and index settings are left out.
    // Unlike InitRcv, marking a region this way does not give it the next free index.
    SRcvRegionEx info;
    info.mask = RCV_MASK_INITED;
    info.flags = inited ? RCV_REGION_INITED : 0;
    return SetRcvRegionInfo(pos, info, true);
}

bool CRcvLayout::SetIsInited(uint16_t col, uint16_t row, bool inited)
{
    const int pos = cellPos(col, row);
    return pos >= 0 && SetIsInited(uint16_t(pos), inited);
}

bool CRcvLayout::SetNoUse(uint16_t pos, bool noUse)
{
    // Placeholders are set only in a grid; the free style is refused.
    if (!m_bSimpleStyle)
        return false;
    SRcvRegionEx info;
    info.mask = RCV_MASK_NOUSE;
    info.flags = noUse ? RCV_REGION_NOUSE : 0;
    return SetRcvRegionInfo(pos, info, false);
}

bool CRcvLayout::SetSelectedRcvRegionInfo(SRcvRegionEx& info, bool wholeLine)
{
    bool any = false;
    for (size_t i = 0; i < m_regions.size(); ++i) {
        if (!hasFlag(m_regions[i], RCV_REGION_SELECTED))
            continue;
        // The result tells whether anything was selected, not whether each single change was
        // accepted.
        SetRcvRegionInfo(int(i), info, wholeLine);
        any = true;
    }
    return any;
}

bool CRcvLayout::GetSelectedRcvRegionInfo(SRcvRegionEx& info) const
{
    const SRcvRegionData* first = nullptr;
    for (const auto& r : m_regions) {
        if (!hasFlag(r, RCV_REGION_SELECTED))
            continue;
        if (!first) {
            first = &r;
            static_cast<SRcvRegionData&>(info) = r;
            // Starts with all fields counted as common; each further selected region clears the
            // bits of fields in which it differs from the first. Two cards of equal width at
            // different x leave the width bit set and the x bit clear.
            info.mask = 0xFFFFFFFFu;
            continue;
        }
        auto differs = [&](uint32_t bit, bool diff) {
            if (diff)
                info.mask &= ~bit;
        };
        differs(RCV_MASK_X, r.x != first->x);
        differs(RCV_MASK_Y, r.y != first->y);
        differs(RCV_MASK_WIDTH, r.width != first->width);
        differs(RCV_MASK_HEIGHT, r.height != first->height);
        differs(RCV_MASK_INDEX, r.index != first->index);
        differs(RCV_MASK_INITED, hasFlag(r, RCV_REGION_INITED) != hasFlag(*first, RCV_REGION_INITED));
        differs(RCV_MASK_NOUSE, hasFlag(r, RCV_REGION_NOUSE) != hasFlag(*first, RCV_REGION_NOUSE));
        differs(RCV_MASK_MARKED, hasFlag(r, RCV_REGION_MARKED) != hasFlag(*first, RCV_REGION_MARKED));
    }
    if (!first) {
        // With nothing selected only the flags are reset; the other fields, including the mask,
        // keep the caller's values.
        info.flags = 0;
        return false;
    }
    return true;
}

bool CRcvLayout::RemoveSel()
{
    if (m_bSimpleStyle)
        return false;
    if (m_regions.empty())
        return true;
    bool released = false;
    int port = 0, index = 0;
    for (size_t i = 0; i < m_regions.size(); ++i) {
        const SRcvRegionData& r = m_regions[i];
        if (!hasFlag(r, RCV_REGION_SELECTED) || !isInited(r))
            continue;
        // Read before releaseCard, which clears these fields through the same record.
        port = r.portIndex;
        index = r.index;
        releaseCard(i);
        released = true;
    }
    if (!released)
        return true;
    // The neighbour before the last released card is selected next. If cards 1 and 2 of a chain go
    // in table order, card 2 has already become 1 when it is released, so card 0 is chosen. After
    // index 0 the search continues at the port's highest index.
    const int next = index > 0 ? index - 1 : GetMaxRcvIndex(port);
    if (next == -1) {
        SelectNone();
        return true;
    }
    for (size_t i = 0; i < m_regions.size(); ++i) {
        const SRcvRegionData& r = m_regions[i];
        if (isInited(r) && r.portIndex == port && r.index == next) {
            // The old selection is dropped only once the new card is found, and the first match
            // ends the search.
            SelectNone();
            setFlag(m_regions[i], RCV_REGION_SELECTED, true);
            SetLastSelIndex(int(i));
            break;
        }
    }
    return true;
}

bool CRcvLayout::DeletePort(int sender, int port)
{
    bool any = false;
    for (auto& r : m_regions) {
        // No indices are shifted, since the whole chain of this port goes. Position and size of
        // the regions stay.
        if (!hasFlag(r, RCV_REGION_INITED) || r.senderIndex != sender || r.portIndex != port)
            continue;
        setFlag(r, RCV_REGION_INITED, false);
        r.senderIndex = 0;
        r.portIndex = 0;
        r.index = 0;
        any = true;
    }
    return any;
}

bool CRcvLayout::DeleteCurPort()
{
    return DeletePort(m_curSender, m_curPort);
}

bool CRcvLayout::DeleteAllPort()
{
    // A single region keeps its place and size and only loses its assignment; the result is false
    // if it had none. A table of another size, even an empty one, is replaced by one default
    // region in a 1 x 1 grid.
    if (m_regions.size() == 1) {
        SRcvRegionData& r = m_regions[0];
        if (!hasFlag(r, RCV_REGION_INITED))
            return false;
        setFlag(r, RCV_REGION_INITED, false);
        setFlag(r, RCV_REGION_SELECTED, false);
        r.senderIndex = 0;
        r.portIndex = 0;
        r.index = 0;
        return true;
    }
    m_regions.assign(1, SRcvRegionData());
    m_colCount = 1;
    m_rowCount = 1;
    return true;
}

void CRcvLayout::ResetIndex()
{
    for (auto& r : m_regions) {
        // Sender and port stay as they are; only the flags and the index are cleared.
        setFlag(r, RCV_REGION_INITED | RCV_REGION_NOUSE, false);
        r.index = 0;
    }
}

void CRcvLayout::ResetNoUse()
{
    for (auto& r : m_regions) {
        if (!hasFlag(r, RCV_REGION_NOUSE))
            continue;
        setFlag(r, RCV_REGION_INITED | RCV_REGION_NOUSE, false);
        r.senderIndex = 0;
        r.portIndex = 0;
    }
}

// ---------------------------------------------------------------------------
// Adding and removing cards of the current port

// Grows a complex table so that `count` more cards fit beside the inited
// ones; beyond the region limit only the free positions are used. False
// when the table is empty afterwards.
bool CRcvLayout::growForCards(int count)
{
    // With 10 regions, 8 of them inited, and 5 new cards, 13 are needed and the table grows by 3,
    // which gives 5 free ones. The table is never made smaller here. Growing may move the records,
    // so references into the table must not be kept across this call.
    const long need = long(count) + GetInitedCount();
    if (long(m_regions.size()) < need && need <= RCV_MAX_REGIONS)
        ChangeTotalCount(uint16_t(need));
    return !m_regions.empty();
}

bool CRcvLayout::AddRcvToCurPort(int count)
{
    if (m_bSimpleStyle || count < 1)
        return false;
    // An empty table still counts as handled; false is kept for a wrong style or count.
    if (!growForCards(count))
        return true;
    int added = 0;
    for (size_t i = 0; i < m_regions.size() && added < count; ++i) {
        if (hasFlag(m_regions[i], RCV_REGION_INITED))
            continue;
        // Index and last card are looked up for each new card, so that a card placed in the
        // previous pass can be the one to continue from.
        const int index = GetValidRcvCount(m_curSender, m_curPort);
        int x, y, w, h;
        const int last = GetCurPortLastOne();
        if (last < 0) {
            // The first card of a port goes to the right of the existing cards, level with their
            // lower edge: bounds ending at 512 and 384 put it at x 512, y 256.
            const SRect bound = GetInitedBound();
            x = bound.right;
            y = std::max(bound.bottom - kNewCardSize, 0);
            w = h = kNewCardSize;
        } else {
            const SRcvRegionData& prev = m_regions[size_t(last)];
            // Further cards take the size of the last one and continue the row to its right.
            x = int(wrap(prev.x + prev.width));
            y = int(wrap(prev.y));
            w = prev.width;
            h = prev.height;
        }
        SRcvRegionData& r = m_regions[i];
        r.index = int16_t(index);
        setFlag(r, RCV_REGION_INITED, true);
        setFlag(r, RCV_REGION_NOUSE, false);
        r.senderIndex = uint16_t(m_curSender);
        r.portIndex = uint16_t(m_curPort);
        r.x = uint16_t(x);
        r.y = uint16_t(y);
        r.width = uint16_t(w);
        r.height = uint16_t(h);
        ++added;
    }
    return true;
}

bool CRcvLayout::RemoveRcvFromCurPort(int count)
{
    if (m_bSimpleStyle)
        return false;
    // Removes from the end of the chain: with 10 cards and count 3, keep is 7 and indices 7, 8 and
    // 9 go. A count above the number of cards gives 0 and clears the port.
    const int keep = std::max(int(GetCurPortRcvCount()) - count, 0);
    for (auto& r : m_regions) {
        if (!isInited(r) || r.senderIndex != m_curSender || r.portIndex != m_curPort || r.index < keep)
            continue;
        setFlag(r, RCV_REGION_INITED | RCV_REGION_NOUSE, false);
        r.index = 0;
    }
    return true;
}

bool CRcvLayout::RemoveRcvFromCurSender(int count)
{
    if (m_bSimpleStyle)
        return false;
    const int keep = std::max(int(GetCurSenderRcvCount()) - count, 0);
    for (auto& r : m_regions) {
        if (!isInited(r) || r.senderIndex != m_curSender || r.index < keep)
            continue;
        setFlag(r, RCV_REGION_INITED | RCV_REGION_NOUSE, false);
        r.index = 0;
    }
    return true;
}

int CRcvLayout::WiringOffset(int order, int rows, int cols, int j)
{
    // Guards the divisions below; j is the cell number counted row by row from the top left and is
    // expected to be below rows * cols.
    if (rows < 1 || cols < 1)
        return 0;
    const int t = j / cols;         // row from the top
    const int v = j % cols;         // column from the left
    const int w = cols - 1 - v;     // column from the right
    const int d = rows - 1 - t;     // row from the bottom
    // Gives the place of cell j in a chain that turns at the end of each line, so consecutive
    // cards are neighbours. Orders 0 to 3 run along rows, starting top left, top right, bottom
    // left and bottom right. Orders 4 to 7 run along columns, starting top left, bottom left, top
    // right and bottom right. In a grid of 2 rows and 3 columns, j = 3 is the lower left cell:
    // order 0 gives 5, order 2 gives 0 and order 7 gives 4.
    switch (order) {
    case 0: return t % 2 == 0 ? cols * t + v : cols * t + w;
    case 1: return t % 2 == 0 ? cols * t + w : cols * t + v;
    case 2: return d % 2 == 0 ? cols * d + v : cols * d + w;
    case 3: return d % 2 == 0 ? cols * d + w : cols * d + v;
    case 4: return v % 2 == 0 ? rows * v + t : rows * v + d;
    case 5: return v % 2 == 0 ? rows * v + d : rows * v + t;
    case 6: return w % 2 == 0 ? rows * w + t : rows * w + d;
    case 7: return w % 2 == 0 ? rows * w + d : rows * w + t;
    // An unknown order puts every cell at offset 0, so all cards of a batch would share one index.
    default: return 0;
    }
}

bool CRcvLayout::AddBatchRcvToCurPort(int rows, int cols, int x0, int y0, int width, int height, int order)
{
    if (m_bSimpleStyle || rows < 1 || cols < 1 || long(rows) * cols > RCV_MAX_REGIONS)
        return false;
    const int count = rows * cols;
    if (!growForCards(count))
        return true;
    const int src = GetBackupSrcPort(m_curSender, m_curPort);
    const int port = src != -1 ? src : m_curPort;
    // The batch continues the chain of the port it is written to. The value is taken once, before
    // new cards are marked, because WiringOffset already supplies each card's place within the
    // batch.
    const int first = GetMaxInitedIndex(m_curSender, port) + 1;
    int j = 0;
    for (size_t i = 0; i < m_regions.size() && j < count; ++i) {
        SRcvRegionData& r = m_regions[i];
        if (hasFlag(r, RCV_REGION_INITED)) {
            // Occupied regions passed on the way to the free ones lose their selection, while the
            // new cards come out selected.
            setFlag(r, RCV_REGION_SELECTED, false);
            continue;
        }
        const int t = j / cols;
        const int v = j % cols;
        setFlag(r, RCV_REGION_INITED | RCV_REGION_SELECTED, true);
        setFlag(r, RCV_REGION_NOUSE, false);
        r.senderIndex = uint16_t(m_curSender);
        r.portIndex = uint16_t(port);
        // The sum is formed in 64 bits, so a large width or start cannot overflow before wrapping.
        // With x0 100, width 256 and 3 columns, j = 4 lands in column 1 at x 356.
        r.x = uint16_t(wrap(x0 + int64_t(width) * v));
        r.y = uint16_t(wrap(y0 + int64_t(height) * t));
        r.width = uint16_t(width);
        r.height = uint16_t(height);
        r.index = int16_t(first + WiringOffset(order, rows, cols, j));
        ++j;
    }
    return true;
}

bool CRcvLayout::InsertBatchRcvToCurPort(int before, int rows, int cols, int x0, int y0, int width, int height,
                                         int order)
{
    if (m_bSimpleStyle || rows < 1 || cols < 1 || long(rows) * cols > RCV_MAX_REGIONS)
        return false;
    // Exactly one card must be selected, as it marks the place of insertion; the check also
    // guarantees that GetFirstSelect has something to find.
    if (GetSelectedCount() != 1)
        return false;
    const SRcvRegionData& sel = m_regions[size_t(GetFirstSelect())];
    if (!hasFlag(sel, RCV_REGION_INITED))
        return false;
    const int count = rows * cols;
    // Copied because `sel` refers into the table: the loop below may raise its index, and
    // growForCards may move the records.
    const int q = sel.index;
    const uint16_t s = sel.senderIndex;
    const uint16_t p = sel.portIndex;
    for (auto& r : m_regions) {
        if (r.senderIndex != s || r.portIndex != p)
            continue;
        // Opens a gap before the new cards are written, which would otherwise be shifted as well.
        // Inserting 4 cards before index 2 moves 2 and up to 6 and up, and the new ones take 2 to
        // 5. Inserting behind it leaves 2 in place and the new ones take 3 to 6.
        if (before == 1 ? r.index >= q : r.index > q)
            r.index = int16_t(r.index + count);
    }
    if (!growForCards(count))
        return true;
    // The first index of the gap opened above; both expressions must follow the same rule for
    // `before`.
    const int base = before == 1 ? q : q + 1;
    int j = 0;
    for (size_t i = 0; i < m_regions.size() && j < count; ++i) {
        SRcvRegionData& r = m_regions[i];
        if (hasFlag(r, RCV_REGION_INITED))
            continue;
        setFlag(r, RCV_REGION_INITED, true);
        setFlag(r, RCV_REGION_NOUSE, false);
        r.senderIndex = uint16_t(m_curSender);
        r.portIndex = uint16_t(m_curPort);
        // Not wrapped: held at the limits of the 16-bit fields.
        r.x = tq::SaturateTo<uint16_t>(x0 + int64_t(width) * (j % cols));
        r.y = tq::SaturateTo<uint16_t>(y0 + int64_t(height) * (j / cols));
        r.width = uint16_t(width);
        r.height = uint16_t(height);
        r.index = int16_t(base + WiringOffset(order, rows, cols, j));
        ++j;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Selection

bool CRcvLayout::SelectNone()
{
    // The result tells whether something was selected before, so a caller can see if the call
    // changed anything.
    bool any = false;
    for (auto& r : m_regions) {
        if (hasFlag(r, RCV_REGION_SELECTED)) {
            setFlag(r, RCV_REGION_SELECTED, false);
            any = true;
        }
    }
    return any;
}

void CRcvLayout::SelectAll()
{
    for (auto& r : m_regions)
        setFlag(r, RCV_REGION_SELECTED, true);
}

void CRcvLayout::SelectCol(int col)
{
    if (col < 0 || col >= m_colCount)
        return;
    // Adds to the present selection; regions outside the column keep their state.
    for (int r = 0; r < m_rowCount; ++r)
        if (SRcvRegionData* p = cell(col, r))
            setFlag(*p, RCV_REGION_SELECTED, true);
}

void CRcvLayout::SelectRow(int row)
{
    if (row < 0 || row >= m_rowCount)
        return;
    for (int c = 0; c < m_colCount; ++c)
        if (SRcvRegionData* p = cell(c, row))
            setFlag(*p, RCV_REGION_SELECTED, true);
}

bool CRcvLayout::SelectPort(int sender, int port)
{
    bool changed = false;
    for (auto& r : m_regions) {
        if (!isInited(r))
            continue;
        // Both directions are handled: cards of this port are selected and other cards deselected.
        // Regions skipped above keep their state.
        const bool want = r.senderIndex == sender && r.portIndex == port;
        if (hasFlag(r, RCV_REGION_SELECTED) != want) {
            setFlag(r, RCV_REGION_SELECTED, want);
            changed = true;
        }
    }
    return changed;
}

bool CRcvLayout::SelectCurPort()
{
    return SelectPort(m_curSender, m_curPort);
}

bool CRcvLayout::SelectRcvByRect(SRect rect)
{
    bool changed = false;
    for (auto& r : m_regions) {
        if (!isInited(r))
            continue;
        // The comparisons are strict, so touching edges count as a hit: a card at x 0 with width
        // 128 is still selected by a rectangle whose left is 128, but not by one starting at 129.
        // The rectangle needs left <= right and top <= bottom.
        const bool outside = r.x + r.width < rect.left || r.y + r.height < rect.top || rect.right < r.x ||
                             rect.bottom < r.y;
        if (hasFlag(r, RCV_REGION_SELECTED) != !outside) {
            setFlag(r, RCV_REGION_SELECTED, !outside);
            changed = true;
        }
    }
    return changed;
}

bool CRcvLayout::SetSelectedRcvRegionStartX(int dx)
{
    bool any = false;
    for (auto& r : m_regions)
        if (hasFlag(r, RCV_REGION_SELECTED)) {
            // `dx` is a distance, not a new position. The sum is held within the field: x 20 moved
            // by -50 ends at 0.
            r.x = tq::SaturateTo<uint16_t>(int64_t(r.x) + dx);
            any = true;
        }
    return any;
}

bool CRcvLayout::SetSelectedRcvRegionStartY(int dy)
{
    bool any = false;
    for (auto& r : m_regions)
        if (hasFlag(r, RCV_REGION_SELECTED)) {
            r.y = tq::SaturateTo<uint16_t>(int64_t(r.y) + dy);
            any = true;
        }
    return any;
}

template <typename Test>
bool CRcvLayout::allListed(const std::vector<int>& positions, Test test) const
{
    // An empty list gives false, so the three callers never report a property for no regions at
    // all.
    if (positions.empty())
        return false;
    for (int pos : positions) {
        // A position outside the table is reported as an assertion and makes the answer false; it
        // is not skipped.
        if (pos < 0 || size_t(pos) >= m_regions.size()) {
            tq::ReportAssert("pRegionData", "RcvLayout", __LINE__);
            return false;
        }
        if (!test(m_regions[size_t(pos)]))
            return false;
    }
    return true;
}

bool CRcvLayout::IsAllInited(std::vector<int>& positions) const
{
    return allListed(positions, [](const SRcvRegionData& r) {
        // A placeholder passes as well, so a list that mixes cards and placeholders is accepted.
        return hasFlag(r, RCV_REGION_INITED) || hasFlag(r, RCV_REGION_NOUSE);
    });
}

bool CRcvLayout::IsAllNoUse(std::vector<int>& positions) const
{
    return allListed(positions, [](const SRcvRegionData& r) { return hasFlag(r, RCV_REGION_NOUSE); });
}

bool CRcvLayout::IsAllInUse(std::vector<int>& positions) const
{
    // Only the no-use flag is looked at: a region that is not assigned to a port passes too.
    return allListed(positions, [](const SRcvRegionData& r) { return !hasFlag(r, RCV_REGION_NOUSE); });
}

// ---------------------------------------------------------------------------
// Alignment and sorting of the selected regions

bool CRcvLayout::SelectedRcvLeftAlign()
{
    return alignSelected(m_regions, Axis::X, false);
}

bool CRcvLayout::SelectedRcvRightAlign()
{
    return alignSelected(m_regions, Axis::X, true);
}

bool CRcvLayout::SelectedRcvTopAlign()
{
    return alignSelected(m_regions, Axis::Y, false);
}

bool CRcvLayout::SelectedRcvBottomAlign()
{
    return alignSelected(m_regions, Axis::Y, true);
}

bool CRcvLayout::sortSelected(bool horizontal)
{
    // Table positions of the cards to sort, in ascending order. They stay fixed while the records
    // are exchanged between them.
    std::vector<size_t> slots;
    for (size_t i = 0; i < m_regions.size(); ++i)
        if (hasFlag(m_regions[i], RCV_REGION_SELECTED) && isInited(m_regions[i]))
            slots.push_back(i);
    bool changed = false;
    // Selection sort by index over the positions these cards occupy.
    for (size_t a = 0; a < slots.size(); ++a) {
        size_t best = a;
        for (size_t b = a + 1; b < slots.size(); ++b)
            if (m_regions[slots[b]].index < m_regions[slots[best]].index)
                best = b;
        if (best != a) {
            // Whole records change places, so size, flags and index travel together and table
            // order becomes chain order.
            std::swap(m_regions[slots[a]], m_regions[slots[best]]);
            changed = true;
        }
    }
    for (size_t a = 1; a < slots.size(); ++a) {
        // After sorting, the card with the lowest index anchors the line and keeps its position.
        const SRcvRegionData& first = m_regions[slots[0]];
        const SRcvRegionData& prev = m_regions[slots[a - 1]];
        SRcvRegionData& r = m_regions[slots[a]];
        // Each card starts where the previous one ends, so the loop must run in order and read
        // prev after its move. With first x 10 and widths 128 and 256, the next cards start at 138
        // and 394. The other coordinate is taken from the first card.
        const uint16_t x = horizontal ? uint16_t(prev.x + prev.width) : first.x;
        const uint16_t y = horizontal ? first.y : uint16_t(prev.y + prev.height);
        if (r.x != x || r.y != y) {
            r.x = x;
            r.y = y;
            changed = true;
        }
    }
    return changed;
}

bool CRcvLayout::SelectedRcvHorizontalSort()
{
    return sortSelected(true);
}

bool CRcvLayout::SelectedRcvVerticalSort()
{
    return sortSelected(false);
}
