/*
 * Holds the editing and geometry of shaped modules: the types with their cells, the modules placed
 * from them, and the grouping of modules into up to 128 data groups. Modules point to a type by
 * its id, and the type and module lists do not update each other. Turning a layout takes both
 * RotateModules for the placements and Rotate on each type. Regroup derives the group count and
 * lengths from the enabled modules, and those values stay as they are until it is called again,
 * whatever happens to the list.
 */
#include "rcvlayout/shape/ShapeModuleTypes.h"

#include "tqcommon/WideMath.h"

#include <algorithm>
#include <utility>

namespace {

// A point turned by a rotation code inside a w x h grid.
std::pair<int, int> TurnPoint(int code, int x, int y, int w, int h)
{
    // w and h are the sizes before the turn. In a 4 x 3 grid, point (1, 0) goes to (2, 1) with
    // code 1, to (2, 2) with code 2 and to (0, 2) with code 3. Codes 1 and 3 undo each other once
    // the sizes are swapped.
    switch (code) {
    case 1: return {h - 1 - y, x};
    case 2: return {w - 1 - x, h - 1 - y};
    case 3: return {y, w - 1 - x};
    default: return {x, y};
    }
}

// A zero or negative size gives no cells; cast straight to size_t, a negative one would ask for a
// huge array.
size_t CellCount(int32_t w, int32_t h) { return w > 0 && h > 0 ? size_t(w) * size_t(h) : 0; }

} // namespace

int ShapeRotationDegrees(unsigned index)
{
    switch (index) {
    case 1: return 90;
    case 2: return 180;
    case 3: return 270;
    default: return 0;
    }
}

// Inverse of ShapeRotationDegrees for the four right angles. The match is exact, with no reduction
// by full turns: 450 and -90 both give 0.
uint8_t ShapeRotationIndex(int degrees)
{
    switch (degrees) {
    case 90: return 1;
    case 180: return 2;
    case 270: return 3;
    default: return 0;
    }
}

// ---- types ---------------------------------------------------------------------

void CShapeModuleType::MakeArrays()
{
    // The sizes have to be set before the call, and all earlier content is lost.
    cells.assign(CellCount(width, height), SShapeCell{});
    const size_t lines = lineCount > 0 ? size_t(lineCount) : 0;
    lineMaps.assign(lines * kShapeLineMapBytes, 0xFF);
    lineValuesA.assign(lines, 0);
    lineValuesB.assign(lines, 0);
}

int64_t CShapeModuleType::BodyBytes() const
{
    // Each line adds its map and two 4-byte values. For 64 x 32 cells and 16 lines that is 14336 +
    // 262272 = 276608 bytes. The line count is taken from lineValuesA, so the three line arrays
    // must agree in size, as MakeArrays leaves them.
    return int64_t(cells.size()) * 7 + int64_t(lineValuesA.size()) * (kShapeLineMapBytes + 8);
}

// Moves each mapped cell to the place its new coordinates call for, which keeps the rule that a
// cell sits at y x width + x. In a 4 x 2 grid, cell (3, 0) turned by code 1 becomes (1, 3) of a 2
// x 4 grid and moves from index 3 to 7. Line and index travel with the cell; the line maps are not
// changed.
void CShapeModuleType::Rotate(int code)
{
    const int w0 = width;
    const int h0 = height;
    if (code == 1 || code == 3)
        std::swap(width, height);
    // Sized after the swap, so it has the new shape; places no cell lands on stay unmapped.
    std::vector<SShapeCell> turned(CellCount(width, height), SShapeCell{0xFF, 0xFFFF, -1, -1});
    for (const SShapeCell old : cells) {
        if (old.x == -1 || old.y == -1)
            continue;
        const auto p = TurnPoint(code, old.x, old.y, w0, h0);
        // A cell that lands outside its grid is dropped.
        if (p.first < 0 || p.second < 0 || p.first >= width || p.second >= height)
            continue;
        SShapeCell c = old;
        c.x = int16_t(p.first);
        c.y = int16_t(p.second);
        turned[size_t(p.second) * size_t(width) + size_t(p.first)] = c;
    }
    cells.swap(turned);
}

void CShapeModuleTypeEx::MakeArrays()
{
    cells.assign(CellCount(width, height), SShapeCell{});
    entries.assign(CellCount(entryRows, entryCols), SShapeChainEntry{});
}

int64_t CShapeModuleTypeEx::BodyBytes() const
{
    // The factors are the packed sizes of a cell and a chain entry, which the header asserts.
    return int64_t(cells.size()) * 7 + int64_t(entries.size()) * 11;
}

void CShapeModuleTypeEx::Rotate(int code)
{
    const int w0 = width;
    const int h0 = height;
    if (code == 1 || code == 3)
        std::swap(width, height);
    // Turned in place, unlike in CShapeModuleType: the conversion reads these cells up to the
    // first unmapped one, so spreading them over the grid could cut the list short.
    for (SShapeCell& c : cells) {
        if (c.x == -1 || c.y == -1)
            continue;
        const auto p = TurnPoint(code, c.x, c.y, w0, h0);
        c.x = int16_t(p.first);
        c.y = int16_t(p.second);
    }
    // A type without cells may store any 32-bit width and height: the new
    // sub-column and row are computed in 64 bits and held at the limits of
    // their 16-bit fields.
    const int64_t wn = width;
    const int64_t hn = height;
    // The same turn as TurnPoint, but with the new sizes and on sub-columns; the colour offset
    // inside a pixel stays. In a 4 x 2 grid, sub-column 7 in row 0 is column 2, colour 1; code 1
    // gives row 2 and sub-column 1 + 3 x (2 - 1 - 0) = 4. Void and empty entries are turned as
    // well, but DoDataConversion does not read these two fields for them.
    for (SShapeChainEntry& e : entries) {
        const int64_t sub = e.subColumn;
        const int64_t row = e.row;
        const int64_t colour = sub % 3;
        const int64_t column = sub / 3;
        switch (code) {
        case 1:
            // Needs no limit: a 16-bit sub-column divided by 3 is at most 21845.
            e.row = uint16_t(column);
            e.subColumn = tq::SaturateTo<uint16_t>(colour + 3 * (wn - 1 - row));
            break;
        case 2:
            e.subColumn = tq::SaturateTo<uint16_t>(colour + 3 * (wn - 1 - column));
            e.row = tq::SaturateTo<uint16_t>(hn - 1 - row);
            break;
        case 3:
            e.subColumn = tq::SaturateTo<uint16_t>(colour + 3 * row);
            e.row = tq::SaturateTo<uint16_t>(hn - 1 - column);
            break;
        default: break;
        }
    }
}

// ---- type lists -----------------------------------------------------------------------

template <typename Type>
void CShapeTypeListT<Type>::RemoveById(int id)
{
    // Removes the first match only; a second type with the same id stays.
    auto it = std::find_if(m_types.begin(), m_types.end(), [id](const auto& t) { return t->id == id; });
    if (it != m_types.end())
        m_types.erase(it);
}

// Gives ids 1 to n in list order. Modules keep their old typeId, so a caller that renumbers types
// has to bring the modules into line.
template <typename Type>
void CShapeTypeListT<Type>::NumberIds()
{
    for (size_t i = 0; i < m_types.size(); ++i)
        m_types[i]->id = int32_t(i + 1);
}

template <typename Type>
int CShapeTypeListT<Type>::GetEnabledCount() const
{
    return int(std::count_if(m_types.begin(), m_types.end(), [](const auto& t) { return t->IsEnabled(); }));
}

template <typename Type>
void CShapeTypeListT<Type>::SortById()
{
    std::sort(m_types.begin(), m_types.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
}

// A deep copy that leaves the enabled flags as they are, where Add would set them. Pointers handed
// out earlier by GetAt or FindById are no longer valid afterwards.
template <typename Type>
void CShapeTypeListT<Type>::CopyFrom(const CShapeTypeListT& src)
{
    if (&src == this)
        return;
    m_types.clear();
    for (const auto& t : src.m_types)
        m_types.push_back(std::make_unique<Type>(*t));
}

// The template bodies are in this source, so another element type needs its own line here to link.
template class CShapeTypeListT<CShapeModuleType>;
template class CShapeTypeListT<CShapeModuleTypeEx>;

// ---- module lists -----------------------------------------------------------------------

template <typename Info>
Info* CShapeModuleListT<Info>::Find(int typeId, int order) const
{
    for (const auto& m : m_modules)
        if (m->typeId == typeId && m->order == order)
            return m.get();
    return nullptr;
}

// The orders of the remaining modules are left with a gap until NumberByType is called.
template <typename Info>
void CShapeModuleListT<Info>::RemoveModule(int typeId, int order)
{
    auto it = std::find_if(m_modules.begin(), m_modules.end(),
        [&](const auto& m) { return m->typeId == typeId && m->order == order; });
    if (it != m_modules.end())
        m_modules.erase(it);
}

template <typename Info>
void CShapeModuleListT<Info>::RemoveModulesOfType(int typeId)
{
    m_modules.erase(std::remove_if(m_modules.begin(), m_modules.end(), [typeId](const auto& m) { return m->typeId == typeId; }),
        m_modules.end());
}

// Entry g holds the sum of group g and entry 0 stays 0. Disabled modules and group indexes outside
// 1 to 128 do not count. The sums are 64-bit because several 32-bit lengths may exceed an int.
template <typename Info>
std::vector<int64_t> CShapeModuleListT<Info>::GroupSums(bool pixels) const
{
    std::vector<int64_t> sums(kMaxGroups + 1, 0);
    for (const auto& m : m_modules) {
        if (!m->IsEnabled() || m->groupIndex < 1 || m->groupIndex > kMaxGroups)
            continue;
        int64_t v = m->chainLength;
        if (pixels) {
            // The standard module has no pixelsPerLine, so this must be dropped at compile time;
            // for it the chain length is summed either way.
            if constexpr (std::is_same<Info, CShapeModuleInfoEx>::value)
                v = m->pixelsPerLine;
        }
        sums[m->groupIndex] += v;
    }
    return sums;
}

// Counts the groups in use below g: with groups 2, 5 and 7 in use, 5 has rank 1 and 7 has rank 2.
// Whether g itself is in use makes no difference, so 6 also gives 2.
template <typename Info>
int CShapeModuleListT<Info>::GetGroupRank(int g) const
{
    if (g > kMaxGroups)
        return 0;
    bool used[kMaxGroups + 1] = {};
    for (const auto& m : m_modules)
        if (m->IsEnabled() && m->groupIndex >= 1 && m->groupIndex <= kMaxGroups)
            used[m->groupIndex] = true;
    int rank = 0;
    for (int i = 1; i < g; ++i)
        rank += used[i] ? 1 : 0;
    return rank;
}

template <typename Info>
int CShapeModuleListT<Info>::GetGroupChainLength(int g) const
{
    if (g < 1 || g > kMaxGroups)
        return 0;
    return int(GroupSums(false)[size_t(g)]);
}

template <typename Info>
std::array<int, CShapeModuleListT<Info>::kMaxGroups + 1> CShapeModuleListT<Info>::GetGroupRanks() const
{
    bool used[kMaxGroups + 1] = {};
    for (const auto& m : m_modules)
        if (m->IsEnabled() && m->groupIndex >= 1 && m->groupIndex <= kMaxGroups)
            used[m->groupIndex] = true;
    std::array<int, kMaxGroups + 1> ranks{};
    int rank = 0;
    for (int g = 1; g <= kMaxGroups; ++g) {
        // Stored before the group counts itself, so a rank covers the lower groups only.
        ranks[size_t(g)] = rank;
        rank += used[g] ? 1 : 0;
    }
    return ranks;
}

template <typename Info>
std::array<int, CShapeModuleListT<Info>::kMaxGroups + 1> CShapeModuleListT<Info>::GetGroupChainLengths() const
{
    const std::vector<int64_t> sums = GroupSums(false);
    std::array<int, kMaxGroups + 1> lengths{};
    for (int g = 1; g <= kMaxGroups; ++g)
        lengths[size_t(g)] = int(sums[size_t(g)]);
    return lengths;
}

// Modules without a group come first. Two modules with equal group and order may end up either way
// round.
template <typename Info>
void CShapeModuleListT<Info>::SortByGroup()
{
    std::sort(m_modules.begin(), m_modules.end(), [](const auto& a, const auto& b) {
        return a->groupIndex != b->groupIndex ? a->groupIndex < b->groupIndex : a->orderInGroup < b->orderInGroup;
    });
}

template <typename Info>
void CShapeModuleListT<Info>::SortByType()
{
    std::sort(m_modules.begin(), m_modules.end(), [](const auto& a, const auto& b) {
        return a->typeId != b->typeId ? a->typeId < b->typeId : a->order < b->order;
    });
}

// Numbers from 1 in the current list order. Disabled modules keep their old order and use up no
// number.
template <typename Info>
void CShapeModuleListT<Info>::NumberByType(int typeId)
{
    int order = 1;
    for (auto& m : m_modules)
        if (m->IsEnabled() && m->typeId == typeId)
            m->order = order++;
}

// Only ever raises right and bottom, so the caller sets the starting values. From 0, the range is
// measured from the origin, and modules lying wholly at negative positions do not change it.
template <typename Info>
void CShapeModuleListT<Info>::GetModuleRange(int& right, int& bottom) const
{
    for (const auto& m : m_modules) {
        if (!m->IsEnabled())
            continue;
        right = std::max(right, tq::SatInt(int64_t(m->x) + m->width));
        bottom = std::max(bottom, tq::SatInt(int64_t(m->y) + m->height));
    }
}

template <typename Info>
void CShapeModuleListT<Info>::RotateModules(int code)
{
    int W = 0, H = 0;
    // Taken before the loop, which changes the very rectangles it is measured from. Disabled
    // modules do not count in the range, but they are turned with the rest.
    GetModuleRange(W, H);
    for (auto& m : m_modules) {
        // Stored positions and sizes are any 32-bit values: the new
        // positions are computed in 64 bits and held at int's limits.
        const int64_t x = m->x, y = m->y, w = m->width, h = m->height;
        switch (code) {
        case 1: m->x = tq::SatInt(H - y - h), m->y = int32_t(x), m->width = int32_t(h), m->height = int32_t(w); break;
        case 2: m->x = tq::SatInt(W - x - w), m->y = tq::SatInt(H - y - h); break;
        case 3: m->x = int32_t(y), m->y = tq::SatInt(W - x - w), m->width = int32_t(h), m->height = int32_t(w); break;
        default: break;
        }
    }
}

// Copies the modules but not groupLength or groupCount; a caller that wants those copies them
// itself or calls Regroup.
template <typename Info>
void CShapeModuleListT<Info>::CopyFrom(const CShapeModuleListT& src)
{
    if (&src == this)
        return;
    m_modules.clear();
    for (const auto& m : src.m_modules)
        m_modules.push_back(std::make_unique<Info>(*m));
}

template class CShapeModuleListT<CShapeModuleInfo>;
template class CShapeModuleListT<CShapeModuleInfoEx>;

namespace {
// Groups in use and the largest sum.
void CountGroups(const std::vector<int64_t>& sums, int32_t& groups, int64_t& largest)
{
    groups = 0;
    largest = 0;
    for (size_t g = 1; g < sums.size(); ++g) {
        // A group whose modules have no chain length is not counted, although GetGroupRanks does
        // count it as in use.
        if (sums[g] != 0)
            ++groups;
        largest = std::max(largest, sums[g]);
    }
}

int32_t ToInt32(int64_t v) { return int32_t(std::min<int64_t>(std::max<int64_t>(v, INT32_MIN), INT32_MAX)); }
} // namespace

void CShapeModuleList::Regroup()
{
    int64_t largest = 0;
    CountGroups(GroupSums(false), groupCount, largest);
    // Rounds up to a multiple of 16, with 16 as the least: 40 becomes 48, 48 stays, 0 becomes 16.
    if (largest <= 0 || largest % 16 != 0)
        largest = (largest > 0 ? largest / 16 + 1 : 1) * 16;
    groupLength = ToInt32(largest);
}

// Needs channelAlign set beforehand, as DoDataConversion does. The chain length is rounded up,
// while entriesPerGroup is the plain largest pixel sum.
void CShapeModuleListEx::Regroup(int channels)
{
    int64_t largest = 0;
    CountGroups(GroupSums(false), groupCount, largest);
    int32_t ignored = 0;
    int64_t pixels = 0;
    CountGroups(GroupSums(true), ignored, pixels);
    entriesPerGroup = ToInt32(pixels);
    if (channelAlign && channels >= 1) {
        // Rounds up to whole chips instead of 16: with 48 channels, 100 becomes 144, 96 stays and
        // 0 becomes 48.
        if (largest <= 0 || largest % channels != 0)
            largest = int64_t(channels) * ((largest > 0 ? largest : 0) / channels + 1);
    } else if (largest <= 0 || largest % 16 != 0) {
        largest = (largest > 0 ? largest / 16 + 1 : 1) * 16;
    }
    groupLength = ToInt32(largest);
}

// Counterpart of GetGroupChainLength that sums pixelsPerLine; a group outside 1 to 128 gives 0.
int CShapeModuleListEx::GetGroupPixelCount(int g) const
{
    if (g < 1 || g > kMaxGroups)
        return 0;
    return int(GroupSums(true)[size_t(g)]);
}
