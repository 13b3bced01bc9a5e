// The standard shaped-module layout: life, turning, and its mapping table.
#include "rcvlayout/shape/ShapeModuleLayout.h"

#include "TQHVNDevice/ResultCodes.h"

#include <algorithm>
#include <array>
#include <cstring>

using namespace shapeblock;

namespace {

// Chain positions of the pixel positions of one line map: the pixel counted
// i sits at position i + voids before it; pixels past the map at i + all voids.
struct SLinePositions {
    std::vector<int32_t> voidsBefore;
    int32_t totalVoids = 0;

    int Position(int index) const
    {
        return index < int(voidsBefore.size()) ? index + voidsBefore[size_t(index)] : index + totalVoids;
    }
};

// What one type contributes, worked out once per conversion.
struct STypePlan {
    std::vector<int32_t> cells;           // mapped cells the walk yields, in grid order
    std::vector<SLinePositions> lines;    // per line map
};

STypePlan PlanType(const CShapeModuleType& t, int scanCount)
{
    STypePlan plan;
    const int lineMaps = int(std::min<size_t>(size_t(std::max(t.lineCount, 0)), t.lineMaps.size() / kShapeLineMapBytes));
    plan.lines.resize(size_t(lineMaps));
    for (int b = 0; b < lineMaps; ++b) {
        SLinePositions& lp = plan.lines[size_t(b)];
        const uint8_t* map = t.lineMaps.data() + size_t(b) * kShapeLineMapBytes;
        int voids = 0;
        for (int j = 0; j < kShapeLineMapBytes; ++j) {
            if (map[j] == 0)
                lp.voidsBefore.push_back(voids);
            else if (map[j] == 1)
                ++voids;
        }
        lp.totalVoids = voids;
    }
    // Pair the pixel positions of the first S line maps with the mapped cells.
    const int64_t cellCount = int64_t(t.cells.size());
    const int64_t end = int64_t(std::min(std::max(scanCount, 0), lineMaps)) * kShapeLineMapBytes;
    int64_t c = -1;
    for (int64_t k = 0; k < end;) {
        const uint8_t byte = t.lineMaps[size_t(k)];
        if (byte == 1 || byte == 0xFF) {
            ++k;
            continue;
        }
        ++c;
        if (c >= cellCount) {
            ++k;
            continue;
        }
        const SShapeCell cell = t.cells[size_t(c)];
        if (cell.x != -1 || cell.y != -1) {
            plan.cells.push_back(int32_t(c));
            ++k;
        }
    }
    return plan;
}

} // namespace

void CShapeModuleLayout::Clear()
{
    m_types.Clear();
    m_modules.Clear();
    m_builder.lines.clear();
}

void CShapeModuleLayout::CopyFrom(const CShapeModuleLayout& src)
{
    if (&src == this)
        return;
    const uint8_t rotation = settings.rotation;
    settings = src.settings;
    settings.rotation = rotation;
    m_types.CopyFrom(src.m_types);
    m_modules.CopyFrom(src.m_modules);
    m_modules.groupLength = 0;
    m_modules.groupCount = 0;
    m_builder = src.m_builder;
}

void CShapeModuleLayout::Rotate(int code)
{
    m_modules.RotateModules(code);
    for (auto& t : m_types.Items())
        t->Rotate(code);
}

int CShapeModuleLayout::DoDataConversion()
{
    m_modules.Regroup();
    m_modules.SortByGroup();
    CShapeMapBuilder& b = m_builder;
    b.groupLength = m_modules.groupLength;
    b.groupCount = m_modules.groupCount;
    b.scanCount = settings.scanCount;
    b.channels = settings.chipChannels;
    b.sendType = settings.sendType;
    const int L = std::max(b.groupLength, 0);
    const int G = std::max(b.groupCount, 0);
    const int S = std::max(b.scanCount, 0);
    if (int64_t(S) * G * 2 * L > kMaxBuilderCells) {
        b.lines.clear();
        b.groupCount = 0;
        return hvn::E_UNKNOWN_SUBTYPE;
    }
    // The lines of the last conversion are reused where they fit. An item
    // gets its 2 x L slots when a cell is placed in it; an item without
    // slots has every slot empty.
    b.lines.resize(size_t(S));
    for (int a = 0; a < S; ++a) {
        b.lines[size_t(a)].line = a;
        b.lines[size_t(a)].items.resize(size_t(G));
        for (int g = 0; g < G; ++g) {
            CLayoutCardItem& item = b.lines[size_t(a)].items[size_t(g)];
            item.rank = g;
            item.base = 0;
            item.used = 0;
            item.slots.clear();
        }
    }

    const std::array<int, 129> rank = m_modules.GetGroupRanks();
    const std::array<int, 129> chain = m_modules.GetGroupChainLengths();
    std::vector<STypePlan> plans;
    for (const auto& t : m_types.Items())
        plans.push_back(t->IsEnabled() ? PlanType(*t, S) : STypePlan{});

    for (const auto& m : m_modules.Items()) {
        // Modules outside the data groups 1..128 take no part.
        if (!m->IsEnabled() || m->groupIndex < 1 || m->groupIndex > 128)
            continue;
        const int r = rank[m->groupIndex];
        const int u = chain[m->groupIndex];
        int advance = 0;
        for (size_t ti = 0; ti < m_types.Items().size(); ++ti) {
            const CShapeModuleType& t = *m_types.Items()[ti];
            if (!t.IsEnabled() || t.id != m->typeId)
                continue;
            advance = t.groupAdvance;
            for (int32_t c : plans[ti].cells) {
                const SShapeCell cell = t.cells[size_t(c)];
                // Cells on a line without a map or scan line, or past the slots, place nothing.
                if (cell.line >= S || cell.line >= int(plans[ti].lines.size()) || r >= G)
                    continue;
                CLayoutCardItem& item = b.lines[cell.line].items[size_t(r)];
                item.used = u;
                const int64_t slot = int64_t(plans[ti].lines[cell.line].Position(cell.index)) + item.base;
                if (slot < 0 || slot >= 2 * int64_t(L))
                    continue;
                if (item.slots.empty())
                    item.slots.assign(size_t(2) * size_t(L), SShapeSlot{});
                // A module's position is any 32-bit value; the pixel keeps the
                // low 16 bits of the full sum.
                item.slots[size_t(slot)] = {int16_t(int64_t(cell.x) + m->x), int16_t(int64_t(cell.y) + m->y)};
            }
        }
        if (r < G)
            for (CShapeScanLine& line : b.lines)
                line.items[size_t(r)].base += advance;
    }

    if (b.sendType != 0 && b.sendType != 3) {
        for (CShapeScanLine& line : b.lines) {
            for (CLayoutCardItem& item : line.items) {
                if (item.slots.empty())
                    continue;
                const int used = std::min(std::max(item.used, 0), L);
                std::copy_backward(item.slots.begin(), item.slots.begin() + used, item.slots.begin() + L);
                std::fill(item.slots.begin(), item.slots.begin() + (L - used), SShapeSlot{});
            }
        }
    }
    return 0;
}

int64_t CShapeModuleLayout::GetMapTableSize() const
{
    return int64_t(std::max(settings.scanCount, 0)) * std::max(m_modules.groupLength, 0) *
        std::max(m_modules.groupCount, 0) * 3;
}

namespace {
void PutEntry(uint8_t* dst, int64_t length, int64_t entry, const SShapeSlot s)
{
    const int64_t at = entry * 3;
    if (at < 0 || at + 3 > length)
        return;
    if (int16_t(s.x) == -1 || int16_t(s.y) == -1) {
        dst[at] = dst[at + 1] = dst[at + 2] = 0xFF;
        return;
    }
    const uint32_t v = ((uint32_t(s.x) & 0x7FF) << 11) | (uint32_t(s.y) & 0x7FF);
    dst[at] = uint8_t(v >> 16);
    dst[at + 1] = uint8_t(v >> 8);
    dst[at + 2] = uint8_t(v);
}

// `count` empty entries from `entry` on, those that fit the length.
void PutEmptyEntries(uint8_t* dst, int64_t length, int64_t entry, int64_t count)
{
    const int64_t first = std::max<int64_t>(entry, 0);
    const int64_t end = std::min(entry + count, length / 3);
    if (end > first)
        std::memset(dst + 3 * first, 0xFF, size_t(3 * (end - first)));
}
} // namespace

void CShapeModuleLayout::FillMapTable(uint8_t* dst, int64_t length) const
{
    if (!dst)
        return;
    const CShapeMapBuilder& b = m_builder;
    const int64_t L = std::max(b.groupLength, 0);
    const int64_t G = int64_t(b.lines.empty() ? 0 : b.lines.front().items.size());
    const int64_t C = b.channels;
    const int64_t n = C > 0 ? L / C : 0;
    // Positions 0 to T - 1 of every group are written. Where those are all
    // of a line's positions, the lines together are the whole table: it is
    // made empty at once and only the items with slots are written over it.
    const int64_t T = b.sendType != 1 ? 16 * (L / 16) : C * n;
    const bool whole = T == L && L % 8 == 0;
    if (whole)
        PutEmptyEntries(dst, length, 0, int64_t(b.lines.size()) * L * G);
    for (size_t a = 0; a < b.lines.size(); ++a) {
        for (int64_t g = 0; g < G; ++g) {
            const CLayoutCardItem& item = b.lines[a].items[size_t(g)];
            // Position t (never negative) of the group is entry t % 8 of its
            // run t / 8, after run t / 8 of the groups before it.
            const int64_t first = int64_t(a) * L * G + g * 8;
            auto entryOf = [&](int64_t t) { return first + (t >> 3) * G * 8 + (t & 7); };
            if (item.slots.empty()) {
                if (whole)
                    continue;
                // All empty, in runs of up to 8 entries.
                for (int64_t t = 0; t < T; t += 8)
                    PutEmptyEntries(dst, length, entryOf(t), std::min<int64_t>(8, T - t));
                continue;
            }
            if (b.sendType != 1) {
                for (int64_t t = 0; t < T; ++t)
                    PutEntry(dst, length, entryOf(t), item.slots[size_t(t)]);
                continue;
            }
            for (int64_t ch = 0; ch < C && n > 0; ++ch)
                for (int64_t k = 0; k < n; ++k)
                    PutEntry(dst, length, entryOf(ch * n + k), item.slots[size_t(k * C + ch)]);
        }
    }
}
