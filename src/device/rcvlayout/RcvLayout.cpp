// CRcvLayout: construction, copying, the two styles, the grid, the region
// table and the read-only queries.
#include "TQHVNDevice/RcvLayout.h"
#include "TQHVNDevice/J9MappingDataManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint16_t kNone = 0xFFFF;

void clearAssignment(SRcvRegionData& r)
{
    r.flags = uint8_t(r.flags & ~(RCV_REGION_INITED | RCV_REGION_NOUSE));
    r.index = 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Construction, copying, modification

CRcvLayout::CRcvLayout(IModify* owner) : m_pOwner(owner)
{
    m_header[0] = 2;
    m_header[1] = 1;
    ChangeSenderInfoV2(1);
    Reset();
    ChangeColRowCount(1, 1);
}

CRcvLayout::CRcvLayout(const CRcvLayout& other) : CRcvLayout(nullptr)
{
    *this = other;
}

CRcvLayout& CRcvLayout::operator=(const CRcvLayout& other)
{
    if (this == &other)
        return *this;
    std::memcpy(m_header, other.m_header, sizeof(m_header));
    m_bSimpleStyle = other.m_bSimpleStyle;
    m_colCount = other.m_colCount;
    m_rowCount = other.m_rowCount;
    m_regions = other.m_regions;
    m_xOffset = other.m_xOffset;
    m_yOffset = other.m_yOffset;
    m_lastSelCol = other.m_lastSelCol;
    m_lastSelRow = other.m_lastSelRow;
    m_lastSelIndex = other.m_lastSelIndex;
    m_curSender = other.m_curSender;
    m_curPort = other.m_curPort;
    m_senders = other.m_senders;
    m_fixedSenderFlag = other.m_fixedSenderFlag;
    m_fixedSenderId = other.m_fixedSenderId;
    return *this;
}

void CRcvLayout::AdoptJ9MappingManager(std::unique_ptr<CJ9MappingDataManager> manager)
{
    m_ownedJ9Manager = std::move(manager);
    m_pJ9MappingManager = m_ownedJ9Manager.get();
}

CRcvLayout::~CRcvLayout()
{
    Reset();
    m_senders.clear();
    m_senderIdList.clear();
}

void CRcvLayout::Reset()
{
    m_regions.clear();
    m_colCount = 0;
    m_rowCount = 0;
    m_lastSelCol = m_lastSelRow = m_lastSelIndex = kNone;
    m_xOffset = 0;
    m_yOffset = 0;
    m_curSender = 0;
    m_curPort = 0;
}

bool CRcvLayout::IsModified()
{
    return m_pOwner ? m_pOwner->IsModified() : m_bModified;
}

void CRcvLayout::SetModified(bool modified)
{
    if (m_pOwner)
        m_pOwner->SetModified(modified);
    else
        m_bModified = modified;
}

uint16_t CRcvLayout::maxWidth() const
{
    uint16_t best = 0;
    for (const auto& r : m_regions)
        if (isInUse(r))
            best = std::max(best, uint16_t(r.width));
    return best;
}

uint16_t CRcvLayout::maxHeight() const
{
    uint16_t best = 0;
    for (const auto& r : m_regions)
        if (isInUse(r))
            best = std::max(best, uint16_t(r.height));
    return best;
}

// ---------------------------------------------------------------------------
// Helpers

bool CRcvLayout::isInited(const SRcvRegionData& r)
{
    return (r.flags & RCV_REGION_INITED) && !(r.flags & RCV_REGION_NOUSE);
}

bool CRcvLayout::isInUse(const SRcvRegionData& r)
{
    return !(r.flags & RCV_REGION_NOUSE);
}

int CRcvLayout::cellPos(uint16_t col, uint16_t row) const
{
    if (!m_bSimpleStyle || col >= m_colCount || row >= m_rowCount)
        return -1;
    const int pos = int(col) + int(row) * int(m_colCount);
    return pos < int(m_regions.size()) ? pos : -1;
}

SRcvRegionData* CRcvLayout::cell(int col, int row)
{
    const size_t pos = size_t(col) + size_t(row) * m_colCount;
    return pos < m_regions.size() ? &m_regions[pos] : nullptr;
}

const SRcvRegionData* CRcvLayout::cell(int col, int row) const
{
    const size_t pos = size_t(col) + size_t(row) * m_colCount;
    return pos < m_regions.size() ? &m_regions[pos] : nullptr;
}

SRcvShowRect CRcvLayout::showRect(int pos) const
{
    const SRcvRegionData& r = m_regions[size_t(pos)];
    SRcvShowRect rect;
    rect.x = r.x;
    rect.y = r.y;
    rect.width = r.width;
    rect.height = r.height;
    if (m_bSimpleStyle && m_colCount > 0) {
        const int col = pos % m_colCount;
        const int row = pos / m_colCount;
        uint16_t x = 0;
        for (int c = 0; c < col; ++c)
            if (const SRcvRegionData* p = cell(c, row))
                x = uint16_t(x + p->width);
        uint16_t y = 0;
        for (int k = 0; k < row; ++k)
            if (const SRcvRegionData* p = cell(col, k))
                y = uint16_t(y + p->height);
        rect.x = x;
        rect.y = y;
    }
    return rect;
}

template <typename Pred>
SRect CRcvLayout::boundOf(Pred pred) const
{
    SRect bound;
    bool any = false;
    for (size_t i = 0; i < m_regions.size(); ++i) {
        if (!pred(m_regions[i]))
            continue;
        const SRcvShowRect r = showRect(int(i));
        const int right = uint16_t(r.x + r.width);
        const int bottom = uint16_t(r.y + r.height);
        if (!any) {
            bound.left = r.x;
            bound.top = r.y;
            bound.right = right;
            bound.bottom = bottom;
            any = true;
            continue;
        }
        bound.left = std::min<int32_t>(bound.left, r.x);
        bound.top = std::min<int32_t>(bound.top, r.y);
        bound.right = std::max<int32_t>(bound.right, right);
        bound.bottom = std::max<int32_t>(bound.bottom, bottom);
    }
    return bound;
}

template <typename Pred>
uint16_t CRcvLayout::countOf(Pred pred) const
{
    uint16_t n = 0;
    for (const auto& r : m_regions)
        if (pred(r))
            ++n;
    return n;
}

// ---------------------------------------------------------------------------
// Style and grid

void CRcvLayout::SetSimpleStyle(bool simple)
{
    if (simple) {
        if (m_bSimpleStyle)
            return;
        if (size_t(m_colCount) * m_rowCount != m_regions.size()) {
            m_regions.assign(1, SRcvRegionData());
            m_colCount = 1;
            m_rowCount = 1;
        }
        m_bSimpleStyle = true;
        return;
    }
    if (!m_bSimpleStyle)
        return;
    m_bSimpleStyle = false;
    MoveInitedRcvToPrev();
    GetRidOfVoidCard();
}

int CRcvLayout::ChangeColRowCount(uint16_t cols, uint16_t rows)
{
    if (!m_bSimpleStyle)
        return 4;
    if (cols > RCV_MAX_GRID_SIDE || rows > RCV_MAX_GRID_SIDE)
        return 0;
    if (int(cols) * int(rows) > RCV_MAX_REGIONS)
        return 1;
    if (cols == m_colCount && rows == m_rowCount) {
        for (auto& r : m_regions)
            clearAssignment(r);
        return 0;
    }
    if (cols == 0 || rows == 0) {
        Reset();
        m_colCount = cols;
        m_rowCount = rows;
        return 0;
    }

    const int oldCols = m_colCount;
    const int oldRows = m_rowCount;
    std::vector<SRcvRegionData> table(size_t(cols) * rows);
    auto at = [&](int c, int r) -> SRcvRegionData& { return table[size_t(c) + size_t(r) * cols]; };
    const int c0 = std::min<int>(cols, oldCols);
    const int r0 = std::min<int>(rows, oldRows);
    for (int r = 0; r < r0; ++r)
        for (int c = 0; c < c0; ++c)
            if (const SRcvRegionData* old = cell(c, r))
                at(c, r) = *old;

    if (c0 > 0 && r0 > 0) {
        // Added columns repeat the size of the last kept column.
        if (cols > c0) {
            uint32_t sum = 0;
            for (int c = 0; c < c0; ++c)
                if (const SRcvRegionData* old = cell(c, 0))
                    sum += old->width;
            for (int c = c0; c < cols; ++c) {
                sum += at(c0 - 1, 0).width;
                if (sum > 0xFFFF)
                    return 2;
            }
            for (int r = 0; r < r0; ++r)
                for (int c = c0; c < cols; ++c) {
                    at(c, r).width = at(c0 - 1, r).width;
                    at(c, r).height = at(c0 - 1, r).height;
                    at(c, r).flags = 0;
                }
        }
        // Added rows repeat the size of the last kept row.
        if (rows > r0) {
            uint32_t sum = 0;
            for (int r = 0; r < r0; ++r)
                if (const SRcvRegionData* old = cell(0, r))
                    sum += old->height;
            for (int r = r0; r < rows; ++r) {
                sum += at(0, r0 - 1).height;
                if (sum > 0xFFFF)
                    return 3;
            }
            for (int r = r0; r < rows; ++r)
                for (int c = 0; c < cols; ++c) {
                    at(c, r).width = at(c, r0 - 1).width;
                    at(c, r).height = at(c, r0 - 1).height;
                    at(c, r).flags = 0;
                }
        }
    }

    m_regions.swap(table);
    m_colCount = cols;
    m_rowCount = rows;
    for (auto& r : m_regions)
        clearAssignment(r);
    // Added cells get their places in the grid now, as a load of the saved
    // grid would give them, so the layout and its saved image agree.
    ReCalSimpleTopLeft();
    return 0;
}

int CRcvLayout::ReCalSimpleTopLeft()
{
    if (!m_bSimpleStyle)
        return 0;
    for (int c = 0; c < m_colCount; ++c) {
        uint32_t sum = 0;
        for (int r = 0; r < m_rowCount; ++r) {
            SRcvRegionData* p = cell(c, r);
            if (!p)
                break;
            if (sum > 0xFFFF)
                return 3;
            p->y = uint16_t(sum);
            sum += p->height;
        }
    }
    for (int r = 0; r < m_rowCount; ++r) {
        uint32_t sum = 0;
        for (int c = 0; c < m_colCount; ++c) {
            SRcvRegionData* p = cell(c, r);
            if (!p)
                break;
            if (sum > 0xFFFF)
                return 2;
            p->x = uint16_t(sum);
            sum += p->width;
        }
    }
    return 0;
}

// Reshapes the grid and confirms that it now has the asked size (a request
// beyond the grid limits answers 0 without changing anything).
bool CRcvLayout::growGrid(int cols, int rows)
{
    if (cols > 0xFFFF || rows > 0xFFFF)
        return false;
    if (ChangeColRowCount(uint16_t(cols), uint16_t(rows)) != 0)
        return false;
    return m_colCount == cols && m_rowCount == rows;
}

bool CRcvLayout::AddCol()
{
    return growGrid(m_colCount + 1, m_rowCount);
}

bool CRcvLayout::AddRow()
{
    return growGrid(m_colCount, m_rowCount + 1);
}

bool CRcvLayout::InsertCol(int col)
{
    if (col < 0 || col > m_colCount)
        return false;
    if (!growGrid(m_colCount + 1, m_rowCount))
        return false;
    for (int r = 0; r < m_rowCount; ++r)
        for (int c = m_colCount - 1; c > col; --c)
            *cell(c, r) = *cell(c - 1, r);
    return true;
}

bool CRcvLayout::InsertRow(int row)
{
    if (row < 0 || row > m_rowCount)
        return false;
    if (!growGrid(m_colCount, m_rowCount + 1))
        return false;
    for (int r = m_rowCount - 1; r > row; --r)
        for (int c = 0; c < m_colCount; ++c)
            *cell(c, r) = *cell(c, r - 1);
    return true;
}

bool CRcvLayout::RemoveCol(int col)
{
    if (!m_bSimpleStyle || col < 0 || col >= m_colCount)
        return false;
    for (int r = 0; r < m_rowCount; ++r)
        for (int c = col; c + 1 < m_colCount; ++c)
            *cell(c, r) = *cell(c + 1, r);
    return ChangeColRowCount(uint16_t(m_colCount - 1), m_rowCount) == 0;
}

bool CRcvLayout::RemoveRow(int row)
{
    if (!m_bSimpleStyle || row < 0 || row >= m_rowCount)
        return false;
    for (int r = row; r + 1 < m_rowCount; ++r)
        for (int c = 0; c < m_colCount; ++c)
            *cell(c, r) = *cell(c, r + 1);
    return ChangeColRowCount(m_colCount, uint16_t(m_rowCount - 1)) == 0;
}

bool CRcvLayout::RemoveCol()
{
    return m_colCount > 0 && RemoveCol(m_colCount - 1);
}

bool CRcvLayout::RemoveRow()
{
    return m_rowCount > 0 && RemoveRow(m_rowCount - 1);
}

void CRcvLayout::MoveInitedRcvToPrev()
{
    if (m_bSimpleStyle)
        return;
    size_t next = 0;
    for (size_t i = 0; i < m_regions.size(); ++i) {
        if (!isInited(m_regions[i]))
            continue;
        if (i != next)
            std::swap(m_regions[i], m_regions[next]);
        ++next;
    }
}

void CRcvLayout::GetRidOfVoidCard()
{
    if (m_bSimpleStyle)
        return;
    m_regions.erase(std::remove_if(m_regions.begin(), m_regions.end(),
                                   [](const SRcvRegionData& r) { return !isInUse(r); }),
                    m_regions.end());
}

void CRcvLayout::ReArraneByIndex()
{
    if (m_bSimpleStyle || m_regions.empty())
        return;
    // Each region goes to the position equal to its index; a region whose
    // index repeats an earlier one or lies outside the table fills the free
    // positions in table order, so no region is lost.
    const size_t n = m_regions.size();
    std::vector<SRcvRegionData> table(n);
    std::vector<bool> taken(n, false);
    std::vector<size_t> leftovers;
    for (size_t i = 0; i < n; ++i) {
        const int k = m_regions[i].index;
        if (k >= 0 && size_t(k) < n && !taken[size_t(k)]) {
            table[size_t(k)] = m_regions[i];
            taken[size_t(k)] = true;
        } else {
            leftovers.push_back(i);
        }
    }
    size_t free = 0;
    for (size_t i : leftovers) {
        while (taken[free])
            ++free;
        table[free] = m_regions[i];
        taken[free] = true;
    }
    m_regions.swap(table);
}

// ---------------------------------------------------------------------------
// Complex-style table

bool CRcvLayout::ChangeTotalCount(uint16_t count)
{
    if (m_bSimpleStyle || count > RCV_MAX_REGIONS)
        return false;
    if (count == m_regions.size())
        return true;
    if (count == 0) {
        Reset();
        return true;
    }
    MoveInitedRcvToPrev();
    m_regions.resize(count);
    return true;
}

bool CRcvLayout::AddRegion2Right(uint16_t count)
{
    if (m_bSimpleStyle || count > RCV_MAX_REGIONS)
        return false;
    if (count == m_regions.size())
        return true;
    if (count == 0) {
        Reset();
        return true;
    }
    size_t start = m_regions.size();
    m_regions.resize(count);
    if (start == 0)
        start = 1;  // region 0 is a new region at 0, 0
    for (size_t i = start; i < m_regions.size(); ++i) {
        const SRcvRegionData& prev = m_regions[i - 1];
        SRcvRegionData& r = m_regions[i];
        r = SRcvRegionData();
        r.index = int16_t(i);
        r.width = prev.width;
        r.height = prev.height;
        r.x = uint16_t(prev.x + prev.width);
        r.y = prev.y;
    }
    return true;
}

bool CRcvLayout::Remove()
{
    return ChangeTotalCount(uint16_t(m_regions.size() - 1));
}

bool CRcvLayout::Remove(int pos)
{
    if (m_bSimpleStyle || pos < 0 || size_t(pos) >= m_regions.size())
        return false;
    m_regions.erase(m_regions.begin() + pos);
    m_regions.push_back(SRcvRegionData());
    return ChangeTotalCount(uint16_t(m_regions.size() - 1));
}

// ---------------------------------------------------------------------------
// Region access

SRcvRegionData* CRcvLayout::GetRcvRegion(uint16_t pos)
{
    return pos < m_regions.size() ? &m_regions[pos] : nullptr;
}

const SRcvRegionData* CRcvLayout::GetRcvRegion(uint16_t pos) const
{
    return pos < m_regions.size() ? &m_regions[pos] : nullptr;
}

SRcvRegionData* CRcvLayout::GetRcvRegion(uint16_t col, uint16_t row)
{
    const int pos = cellPos(col, row);
    return pos < 0 ? nullptr : &m_regions[size_t(pos)];
}

bool CRcvLayout::GetRcvRegion(uint16_t pos, SRcvRegionData& out) const
{
    if (pos >= m_regions.size())
        return false;
    out = m_regions[pos];
    return true;
}

bool CRcvLayout::GetRcvRegion(uint16_t col, uint16_t row, SRcvRegionData& out) const
{
    const int pos = cellPos(col, row);
    if (pos < 0)
        return false;
    out = m_regions[size_t(pos)];
    return true;
}

bool CRcvLayout::SetRcvRegion(uint16_t pos, const SRcvRegionData& data)
{
    if (pos >= m_regions.size())
        return false;
    m_regions[pos] = data;
    if (m_bSimpleStyle && m_colCount > 0) {
        const int col = pos % m_colCount;
        const int row = pos / m_colCount;
        for (int c = 0; c < m_colCount; ++c)
            if (SRcvRegionData* p = cell(c, row))
                p->height = data.height;
        for (int r = 0; r < m_rowCount; ++r)
            if (SRcvRegionData* p = cell(col, r))
                p->width = data.width;
    }
    return true;
}

bool CRcvLayout::SetRcvRegion(uint16_t col, uint16_t row, const SRcvRegionData& data)
{
    const int pos = cellPos(col, row);
    return pos >= 0 && SetRcvRegion(uint16_t(pos), data);
}

bool CRcvLayout::GetRcvShowRect(uint16_t pos, SRcvShowRect& out) const
{
    if (pos >= m_regions.size())
        return false;
    out = showRect(pos);
    return true;
}

bool CRcvLayout::GetRcvShowRect(uint16_t col, uint16_t row, SRcvShowRect& out) const
{
    const int pos = cellPos(col, row);
    if (pos < 0)
        return false;
    out = showRect(pos);
    return true;
}

bool CRcvLayout::SetRcvRegionWidth(uint16_t pos, int width, bool wholeColumn)
{
    if (pos >= m_regions.size())
        return false;
    m_regions[pos].width = uint16_t(width);
    if (m_bSimpleStyle && wholeColumn && m_colCount > 0) {
        const int col = pos % m_colCount;
        for (int r = 0; r < m_rowCount; ++r)
            if (SRcvRegionData* p = cell(col, r))
                p->width = uint16_t(width);
    }
    return true;
}

bool CRcvLayout::SetRcvRegionWidth(uint16_t col, uint16_t row, int width, bool wholeColumn)
{
    const int pos = cellPos(col, row);
    return pos >= 0 && SetRcvRegionWidth(uint16_t(pos), width, wholeColumn);
}

bool CRcvLayout::SetRcvRegionHeight(uint16_t pos, int height, bool wholeRow)
{
    if (pos >= m_regions.size())
        return false;
    m_regions[pos].height = uint16_t(height);
    if (m_bSimpleStyle && wholeRow && m_colCount > 0) {
        const int row = pos / m_colCount;
        for (int c = 0; c < m_colCount; ++c)
            if (SRcvRegionData* p = cell(c, row))
                p->height = uint16_t(height);
    }
    return true;
}

bool CRcvLayout::SetRcvRegionHeight(uint16_t col, uint16_t row, int height, bool wholeRow)
{
    const int pos = cellPos(col, row);
    return pos >= 0 && SetRcvRegionHeight(uint16_t(pos), height, wholeRow);
}

bool CRcvLayout::SetRcvRegionStartX(uint16_t pos, int x)
{
    if (m_bSimpleStyle || pos >= m_regions.size())
        return false;
    m_regions[pos].x = uint16_t(x);
    return true;
}

bool CRcvLayout::SetRcvRegionStartY(uint16_t pos, int y)
{
    if (m_bSimpleStyle || pos >= m_regions.size())
        return false;
    m_regions[pos].y = uint16_t(y);
    return true;
}

void CRcvLayout::SetXOffset(uint16_t offset)
{
    if (m_bSimpleStyle)
        m_xOffset = int16_t(offset);
}

void CRcvLayout::SetYOffset(uint16_t offset)
{
    if (m_bSimpleStyle)
        m_yOffset = int16_t(offset);
}

int CRcvLayout::GetValidRcvMinX() const
{
    int best = -1;
    for (const auto& r : m_regions)
        if (isInUse(r) && (best < 0 || r.x < best))
            best = r.x;
    return best < 0 ? 0 : best;
}

int CRcvLayout::GetValidRcvMinY() const
{
    int best = -1;
    for (const auto& r : m_regions)
        if (isInUse(r) && (best < 0 || r.y < best))
            best = r.y;
    return best < 0 ? 0 : best;
}

int CRcvLayout::GetValidRcvMinX(int sender, int port) const
{
    int best = -1;
    for (const auto& r : m_regions)
        if (isInited(r) && r.senderIndex == sender && r.portIndex == port && (best < 0 || r.x < best))
            best = r.x;
    return best < 0 ? 0 : best;
}

int CRcvLayout::GetValidRcvMinY(int sender, int port) const
{
    int best = -1;
    for (const auto& r : m_regions)
        if (isInited(r) && r.senderIndex == sender && r.portIndex == port && (best < 0 || r.y < best))
            best = r.y;
    return best < 0 ? 0 : best;
}

#define TQ_FLAG_QUERY(name, bit)                                        \
    bool CRcvLayout::name(uint16_t pos) const                           \
    {                                                                   \
        return pos < m_regions.size() && (m_regions[pos].flags & bit);  \
    }                                                                   \
    bool CRcvLayout::name(uint16_t col, uint16_t row) const             \
    {                                                                   \
        const int pos = cellPos(col, row);                              \
        return pos >= 0 && (m_regions[size_t(pos)].flags & bit);        \
    }
TQ_FLAG_QUERY(IsInited, RCV_REGION_INITED)
TQ_FLAG_QUERY(IsNoUse, RCV_REGION_NOUSE)
TQ_FLAG_QUERY(IsRcvRegionSelected, RCV_REGION_SELECTED)
TQ_FLAG_QUERY(IsRcvRegionOutOffset, RCV_REGION_OUTOFFSET)
#undef TQ_FLAG_QUERY

bool CRcvLayout::SelectRcvRegion(uint16_t pos, bool select)
{
    if (pos >= m_regions.size())
        return false;
    uint8_t& f = m_regions[pos].flags;
    f = select ? uint8_t(f | RCV_REGION_SELECTED) : uint8_t(f & ~RCV_REGION_SELECTED);
    return true;
}

bool CRcvLayout::SelectRcvRegion(uint16_t col, uint16_t row, bool select)
{
    const int pos = cellPos(col, row);
    return pos >= 0 && SelectRcvRegion(uint16_t(pos), select);
}

// ---------------------------------------------------------------------------
// Queries

uint16_t CRcvLayout::GetValidRcvCount() const
{
    return countOf(isInUse);
}

uint16_t CRcvLayout::GetInitedCount() const
{
    return countOf(isInited);
}

uint16_t CRcvLayout::GetValidRcvCount(int sender, int port) const
{
    return countOf([&](const SRcvRegionData& r) {
        return isInited(r) && r.senderIndex == sender && r.portIndex == port;
    });
}

uint16_t CRcvLayout::GetInitedCount(int sender, int port) const
{
    return GetValidRcvCount(sender, port);
}

uint16_t CRcvLayout::GetSelectedCount() const
{
    return countOf([](const SRcvRegionData& r) { return (r.flags & RCV_REGION_SELECTED) != 0; });
}

uint16_t CRcvLayout::GetNoUseCount() const
{
    return countOf([](const SRcvRegionData& r) { return (r.flags & RCV_REGION_NOUSE) != 0; });
}

uint16_t CRcvLayout::GetValidMarkedCount() const
{
    return countOf([](const SRcvRegionData& r) { return isInUse(r) && (r.flags & RCV_REGION_MARKED); });
}

uint16_t CRcvLayout::GetOutOffsetCount() const
{
    return countOf([](const SRcvRegionData& r) { return (r.flags & RCV_REGION_OUTOFFSET) != 0; });
}

uint16_t CRcvLayout::GetCurPortRcvCount() const
{
    return GetValidRcvCount(m_curSender, m_curPort);
}

uint16_t CRcvLayout::GetCurSenderRcvCount() const
{
    return GetSenderRcvCount(m_curSender);
}

uint16_t CRcvLayout::GetSenderRcvCount(int sender) const
{
    return countOf([&](const SRcvRegionData& r) { return isInited(r) && r.senderIndex == sender; });
}

bool CRcvLayout::IsAllUninit() const
{
    return GetInitedCount() == 0;
}

bool CRcvLayout::IsAllSelected() const
{
    return !m_regions.empty() && GetSelectedCount() == m_regions.size();
}

bool CRcvLayout::GetValidRcvRegion(uint16_t n, SRcvRegionData& out) const
{
    uint16_t seen = 0;
    for (const auto& r : m_regions) {
        if (!isInUse(r))
            continue;
        if (seen++ == n) {
            out = r;
            return true;
        }
    }
    return false;
}

bool CRcvLayout::GetValidRcvShowRect(uint16_t n, SRcvShowRect& out) const
{
    uint16_t seen = 0;
    for (size_t i = 0; i < m_regions.size(); ++i) {
        if (!isInUse(m_regions[i]))
            continue;
        if (seen++ == n) {
            out = showRect(int(i));
            return true;
        }
    }
    return false;
}

bool CRcvLayout::GetValidRcvShowRect(uint16_t n, SRcvShowRect* out) const
{
    return out && GetValidRcvShowRect(n, *out);
}

bool CRcvLayout::GetValidRcvRegion(int sender, int port, uint16_t n, SRcvRegionData& out) const
{
    uint16_t seen = 0;
    for (const auto& r : m_regions) {
        if (!isInited(r) || r.senderIndex != sender || r.portIndex != port)
            continue;
        if (seen++ == n) {
            out = r;
            return true;
        }
    }
    return false;
}

bool CRcvLayout::GetValidRcvShowRect(int sender, int port, uint16_t n, SRcvShowRect& out) const
{
    uint16_t seen = 0;
    for (size_t i = 0; i < m_regions.size(); ++i) {
        const SRcvRegionData& r = m_regions[i];
        if (!isInUse(r) || r.senderIndex != sender || r.portIndex != port)
            continue;
        if (seen++ == n) {
            out = showRect(int(i));
            return true;
        }
    }
    return false;
}

int CRcvLayout::FindByCardIndex(int sender, int port, int index) const
{
    for (size_t i = 0; i < m_regions.size(); ++i) {
        const SRcvRegionData& r = m_regions[i];
        if (isInUse(r) && r.senderIndex == sender && r.portIndex == port && r.index == index)
            return int(i);
    }
    return -1;
}

int CRcvLayout::FindByCardIndexInCurPort(int index) const
{
    return FindByCardIndex(m_curSender, m_curPort, index);
}

SRcvRegionData* CRcvLayout::GetRcvRgnData(int sender, int port, int index)
{
    for (auto& r : m_regions)
        if (isInited(r) && r.senderIndex == sender && r.portIndex == port && r.index == index)
            return &r;
    return nullptr;
}

int CRcvLayout::GetMaxInitedIndex(int sender, int port) const
{
    int best = -1;
    for (const auto& r : m_regions)
        if (isInited(r) && r.senderIndex == sender && r.portIndex == port && r.index > best)
            best = r.index;
    return best;
}

int CRcvLayout::GetCurPortMaxInitedIndex() const
{
    return GetMaxInitedIndex(m_curSender, m_curPort);
}

int CRcvLayout::GetMaxRcvIndex(int port) const
{
    int best = -1;
    for (const auto& r : m_regions)
        if (isInited(r) && r.portIndex == port && r.index > best)
            best = r.index;
    return best;
}

int CRcvLayout::GetMaxscIndex() const
{
    int best = -1;
    for (const auto& r : m_regions)
        if (isInited(r) && int(r.senderIndex) > best)
            best = r.senderIndex;
    return best;
}

int CRcvLayout::GetCurPortLastOne() const
{
    for (size_t i = m_regions.size(); i-- > 0;) {
        const SRcvRegionData& r = m_regions[i];
        if (isInited(r) && r.senderIndex == m_curSender && r.portIndex == m_curPort)
            return int(i);
    }
    return -1;
}

int CRcvLayout::GetFirstSelect() const
{
    for (size_t i = 0; i < m_regions.size(); ++i)
        if (m_regions[i].flags & RCV_REGION_SELECTED)
            return int(i);
    return -1;
}

int CRcvLayout::GetFirstSelect(int sender, int port) const
{
    bool any = false;
    int best = 0;
    for (const auto& r : m_regions) {
        if (!(r.flags & RCV_REGION_SELECTED) || !isInited(r))
            continue;
        if (r.senderIndex != sender && r.portIndex != port)
            continue;
        if (!any || r.index < best)
            best = r.index;
        any = true;
    }
    return any ? best : -1;
}

int CRcvLayout::GetTopLeftSelect() const
{
    int found = -1;
    for (size_t i = 0; i < m_regions.size(); ++i) {
        const SRcvRegionData& r = m_regions[i];
        if (!(r.flags & RCV_REGION_SELECTED))
            continue;
        if (found < 0) {
            found = int(i);
            continue;
        }
        const SRcvRegionData& b = m_regions[size_t(found)];
        if (r.y < b.y || (r.y == b.y && r.x < b.x))
            found = int(i);
    }
    return found;
}

bool CRcvLayout::IsInSameColOrRow(int a, int b) const
{
    if (!m_bSimpleStyle || m_colCount == 0 || a < 0 || b < 0)
        return false;
    return a / m_colCount == b / m_colCount || a % m_colCount == b % m_colCount;
}

SRect CRcvLayout::GetBound() const
{
    return boundOf([](const SRcvRegionData&) { return true; });
}

SRect CRcvLayout::GetInitedBound() const
{
    return boundOf(isInited);
}

SRect CRcvLayout::GetInitedSenderBound(int sender) const
{
    return boundOf([&](const SRcvRegionData& r) { return isInited(r) && r.senderIndex == sender; });
}

SRect CRcvLayout::GetInitedPortBound(int sender, int port) const
{
    return boundOf([&](const SRcvRegionData& r) {
        return isInited(r) && r.senderIndex == sender && r.portIndex == port;
    });
}

// ---------------------------------------------------------------------------
// Selection marks and lists

void CRcvLayout::GetSelectedRectRegion(int& row0, int& col0, int& row1, int& col1) const
{
    row0 = col0 = row1 = col1 = -1;
    if (m_colCount == 0)
        return;
    bool first = true;
    for (size_t i = 0; i < m_regions.size(); ++i) {
        if (!(m_regions[i].flags & RCV_REGION_SELECTED))
            continue;
        const int row = int(i) / m_colCount;
        const int col = int(i) % m_colCount;
        if (first) {
            row0 = row1 = row;
            col0 = col1 = col;
            first = false;
            continue;
        }
        row1 = row;
        if (col < col0) {
            col1 = col0;
            col0 = col;
        } else if (col != col0) {
            col1 = col;
        }
    }
}

int CRcvLayout::GetSameColOrRowRcvList(int a, int b, std::vector<int>& out) const
{
    out.clear();
    if (!m_bSimpleStyle || m_colCount == 0 || a < 0 || b < 0)
        return 0;
    const int cols = m_colCount;
    const int total = int(m_regions.size());
    if (a / cols == b / cols) {
        const int row = a / cols;
        const int c1 = std::min(std::min(a % cols, b % cols), cols - 1);
        const int c2 = std::min(std::max(a % cols, b % cols), cols - 1);
        for (int c = c1; c <= c2; ++c)
            if (row * cols + c < total)
                out.push_back(row * cols + c);
    } else if (a % cols == b % cols) {
        const int col = a % cols;
        const int r1 = std::min(std::min(a / cols, b / cols), m_rowCount - 1);
        const int r2 = std::min(std::max(a / cols, b / cols), m_rowCount - 1);
        for (int r = r1; r <= r2; ++r)
            if (r * cols + col < total)
                out.push_back(r * cols + col);
    }
    return int(out.size());
}

void CRcvLayout::SetLastSelColRow(int col, int row)
{
    if (!m_bSimpleStyle)
        return;
    m_lastSelCol = (col < 0 || col > m_colCount) ? kNone : uint16_t(col);
    m_lastSelRow = (row < 0 || row > m_rowCount) ? kNone : uint16_t(row);
    m_lastSelIndex = uint16_t(m_colCount * m_lastSelRow + m_lastSelCol);
}

void CRcvLayout::SetLastSelIndex(int pos)
{
    if (pos < 0 || pos > int(m_regions.size())) {
        m_lastSelCol = m_lastSelRow = m_lastSelIndex = kNone;
        return;
    }
    m_lastSelIndex = uint16_t(pos);
    if (m_bSimpleStyle && m_colCount > 0) {
        m_lastSelCol = uint16_t(pos % m_colCount);
        const int row = pos / m_colCount;
        m_lastSelRow = row > m_rowCount ? kNone : uint16_t(row);
        m_lastSelIndex = uint16_t(m_lastSelCol + m_colCount * m_lastSelRow);
    }
}

void CRcvLayout::GetLastSelColRow(int& col, int& row) const
{
    col = m_lastSelCol;
    row = m_lastSelRow;
}

namespace {

// round(size / module) * module in single precision, halves away from zero;
// a result of 0 becomes one module; a result beyond 16 bits keeps the size.
uint16_t roundToModule(uint16_t size, int module)
{
    if (module <= 0)
        return size;
    const float units = std::round(float(size) / float(module));
    const float value = units * float(module);
    if (!(value < 65536.0f))
        return size;
    const int v = int(value);
    return v == 0 ? uint16_t(std::min(module, 0xFFFF)) : uint16_t(v);
}

} // namespace

void CRcvLayout::RoundAreaByModuleSize(int moduleWidth, int moduleHeight)
{
    for (auto& r : m_regions) {
        r.width = roundToModule(r.width, moduleWidth);
        r.height = roundToModule(r.height, moduleHeight);
    }
    if (m_bSimpleStyle)
        ReCalSimpleTopLeft();
}
