// The extended shaped-module layout: life, turning, and its mapping and index tables.
#include "rcvlayout/shape/ShapeModuleLayout.h"

#include "TQHVNDevice/ResultCodes.h"

#include <algorithm>
#include <array>
#include <map>

using namespace shapeblock;

// Drops the types, the modules and the built lines. The settings and the group counts held in
// m_modules stay, so the two table size methods keep answering from them.
void CShapeModuleLayoutEx::Clear()
{
    m_types.Clear();
    m_modules.Clear();
    m_builder.lines.clear();
}

void CShapeModuleLayoutEx::CopyFrom(const CShapeModuleLayoutEx& src)
{
    if (&src == this)
        return;
    // The target keeps its own rotation: the settings are copied whole and the saved value is put
    // back afterwards.
    const uint8_t rotation = settings.rotation;
    settings = src.settings;
    settings.rotation = rotation;
    channelAlign = src.channelAlign;
    m_types.CopyFrom(src.m_types);
    m_modules.CopyFrom(src.m_modules);
    // The list's CopyFrom takes over just the modules, so the derived group values and
    // channelAlign are carried over one by one. Without them the table sizes would not fit the
    // copied builder.
    m_modules.groupLength = src.m_modules.groupLength;
    m_modules.groupCount = src.m_modules.groupCount;
    m_modules.entriesPerGroup = src.m_modules.entriesPerGroup;
    m_modules.channelAlign = src.m_modules.channelAlign;
    m_builder = src.m_builder;
}

// Turns placements and types by the same code, because a pixel's place is the sum of the two. The
// built slots and records keep the old orientation until DoDataConversion runs again, and
// settings.rotation is not touched.
void CShapeModuleLayoutEx::Rotate(int code)
{
    m_modules.RotateModules(code);
    for (auto& t : m_types.Items())
        t->Rotate(code);
}

// Builds m_builder: one entry per scan line, in it one item per group rank, each with M map slots
// and L chain records. Everything is reset first, then each enabled module writes the cells and
// entries of its type into the item of its group. Both Fill methods read this result alone, so a
// change to modules, types or settings needs a new conversion before it shows in the tables.
int CShapeModuleLayoutEx::DoDataConversion()
{
    m_modules.channelAlign = channelAlign;
    m_modules.Regroup(settings.chipChannels);
    // The loops below stop at the first module of the group with a higher order, so they rely on
    // this sorting.
    m_modules.SortByGroup();
    CShapeMapBuilderEx& b = m_builder;
    b.scanCount = settings.scanCount;
    b.sendType = settings.sendType;
    b.groupCount = m_modules.groupCount;
    b.entriesPerGroup = m_modules.entriesPerGroup;
    b.groupLength = m_modules.groupLength;
    const int S = std::max(b.scanCount, 0);
    const int G = std::max(b.groupCount, 0);
    const int M = std::max(b.entriesPerGroup, 0);
    const int L = std::max(b.groupLength, 0);
    // Tested before anything is allocated. On refusal the builder has no lines, so both Fill
    // methods write nothing.
    if (int64_t(S) * G * (int64_t(M) + L) > kMaxBuilderCells) {
        b.lines.clear();
        b.groupCount = 0;
        return hvn::E_UNKNOWN_SUBTYPE;
    }
    // The lines of the last conversion are reused where they fit.
    b.lines.resize(size_t(S));
    for (int a = 0; a < S; ++a) {
        CShapeScanLineEx& line = b.lines[size_t(a)];
        line.line = a;
        line.items.resize(size_t(G));
        for (int g = 0; g < G; ++g) {
            CLayoutPortItem& item = line.items[size_t(g)];
            item.rank = g;
            item.line = a;
            // assign also overwrites reused items, so no slot, record or emitted mark of an
            // earlier conversion survives.
            item.slots.assign(size_t(M), SShapeSlot{});
            item.records.assign(size_t(L), SShapeChainRecord{});
            for (int c = 0; c < L; ++c) {
                SShapeChainRecord& rec = item.records[size_t(c)];
                rec.rank = g;
                rec.line = a;
                // Send type 1 deals the chain out over 16 runs of L / 16 positions: with L = 32,
                // chain indexes 0, 1, 16 and 17 get positions 0, 2, 1 and 3.
                rec.position = b.sendType == 1 ? (c % 16) * (L / 16) + c / 16 : c;
            }
        }
    }

    const std::array<int, 129> rank = m_modules.GetGroupRanks();
    // Per type and line, the indexes of all its cells, sorted: a cell's map
    // index is the number of cells of its line with a smaller index.
    std::vector<std::map<int, std::vector<int>>> lineIndexes(m_types.Items().size());
    for (size_t ti = 0; ti < m_types.Items().size(); ++ti) {
        for (const SShapeCell cell : m_types.Items()[ti]->cells)
            lineIndexes[ti][cell.line].push_back(cell.index);
        for (auto& entry : lineIndexes[ti])
            std::sort(entry.second.begin(), entry.second.end());
    }

    const auto& modules = m_modules.Items();
    for (size_t si = 0; si < modules.size(); ++si) {
        const CShapeModuleInfoEx& s = *modules[si];
        if (!s.IsEnabled() || s.groupIndex < 1 || s.groupIndex > 128)
            continue;
        const int r = rank[s.groupIndex];
        // Ranks count each group with an enabled module, but groupCount counts just those whose
        // chain lengths sum to non-zero. A rank can therefore reach G, where no item exists.
        if (r >= G)
            continue;
        // Pixels of the earlier modules of the group, and the chain offset.
        int64_t pixelsBefore = 0;
        // With orders 1, 2 and 3 of 64 pixels each, the third module starts at map index 128.
        for (size_t j = 0; j < si; ++j) {
            const CShapeModuleInfoEx& o = *modules[j];
            if (!o.IsEnabled() || o.groupIndex != s.groupIndex)
                continue;
            if (o.orderInGroup >= s.orderInGroup)
                break;
            pixelsBefore += o.pixelsPerLine;
        }
        int64_t offset = 0;
        if (b.sendType == 1 || b.sendType == 2) {
            // These send types fill the chain from its end: with L = 64 and chain lengths 16 and
            // 32, the first module gets offset 48 and the second 16. The module's own length is
            // subtracted too, as the loop stops only at a higher order.
            offset = L;
            for (const auto& o : modules) {
                if (!o->IsEnabled() || o->groupIndex != s.groupIndex)
                    continue;
                if (o->orderInGroup > s.orderInGroup)
                    break;
                offset -= o->chainLength;
            }
        }
        for (size_t ti = 0; ti < m_types.Items().size(); ++ti) {
            const CShapeModuleTypeEx& t = *m_types.Items()[ti];
            if (!t.IsEnabled() || t.id != s.typeId)
                continue;
            for (const SShapeCell cell : t.cells) {
                // The first unmapped cell ends the list, so the order of the cells matters, not
                // just their content.
                if (cell.x == -1 || cell.y == -1)
                    break;
                const std::vector<int>& same = lineIndexes[ti][cell.line];
                // If the line's cells have indexes 4, 9 and 12, the cell with 12 gets 2, plus the
                // pixels of the earlier modules. Gaps in the stored indexes thus leave no gaps in
                // the map.
                const int64_t mapIndex = int64_t(std::lower_bound(same.begin(), same.end(), int(cell.index)) - same.begin()) + pixelsBefore;
                if (cell.line >= S || mapIndex < 0 || mapIndex >= M)
                    continue;
                // The low 16 bits of the full sum (a module's position is any 32-bit value).
                b.lines[cell.line].items[size_t(r)].slots[size_t(mapIndex)] = {
                    int16_t(int64_t(cell.x) + s.x), int16_t(int64_t(cell.y) + s.y)};
            }
            for (const SShapeChainEntry e : t.entries) {
                if (e.line == 0xFF || e.chainIndex == 0xFFFF || e.line >= S)
                    continue;
                const int64_t index = offset + e.chainIndex;
                // Records past the group's chain are not placed.
                if (index < 0 || index >= L)
                    continue;
                SShapeChainRecord& rec = b.lines[e.line].items[size_t(r)].records[size_t(index)];
                rec.colour = e.colour;
                rec.line = e.line;
                rec.pixelIndex = e.pixelIndex;
                rec.index = int32_t(index);
                // A void position belongs to no pixel; 0xFFFF in both fields is what
                // FillIndexTable recognises it by.
                if (e.pixelIndex == 0xFFFF) {
                    rec.column = rec.row = 0xFFFF;
                } else {
                    // Computed in 64 bits; records are matched on the low
                    // 16 bits, which the 32-bit fields keep.
                    rec.column = int32_t((int64_t(e.subColumn) + 3 * int64_t(s.x)) / 3);
                    rec.row = int32_t(int64_t(e.row) + s.y);
                }
            }
        }
    }
    return 0;
}

// Bytes FillMapTable needs, three per slot: 16 scan lines, 128 entries and 4 groups give 24576. It
// reads the settings and the module list, not the builder, so it fits the built lines only while
// neither has changed since a successful DoDataConversion.
int64_t CShapeModuleLayoutEx::GetMapTableSize() const
{
    return int64_t(std::max(settings.scanCount, 0)) * std::max(m_modules.entriesPerGroup, 0) *
        std::max(m_modules.groupCount, 0) * 3;
}

// Room for one 16-bit word per chain record, under the same condition as the map table size.
int64_t CShapeModuleLayoutEx::GetIndexTableSize() const
{
    return int64_t(std::max(settings.scanCount, 0)) * std::max(m_modules.groupLength, 0) *
        std::max(m_modules.groupCount, 0) * 2;
}

namespace {

// Visits the slots of one line in the card's order: blocks of four ranks,
// each written in passes of 64 slots, rank by rank; after a block's last
// pass, done(first rank, end rank) is called.
template <typename Slot, typename Done>
void WalkLine(const CShapeScanLineEx& line, int M, Slot slot, Done done)
{
    const int G = int(line.items.size());
    // With 6 ranks and M = 100, ranks 0 to 3 give slots 0 to 63 each, then 64 to 99 each, then
    // done(0, 4) runs; ranks 4 and 5 follow the same way and end with done(4, 6).
    for (int b0 = 0; b0 < G; b0 += 4) {
        const int b1 = std::min(b0 + 4, G);
        for (int p = 0; 64 * p < M; ++p)
            for (int r = b0; r < b1; ++r)
                for (int i = 64 * p; i < std::min(64 * p + 64, M); ++i)
                    slot(r, i);
        done(b0, b1);
    }
}

} // namespace

void CShapeModuleLayoutEx::FillMapTable(uint8_t* dst) const
{
    if (!dst)
        return;
    const int M = std::max(m_builder.entriesPerGroup, 0);
    int64_t at = 0;
    for (const CShapeScanLineEx& line : m_builder.lines) {
        WalkLine(line, M,
            [&](int r, int i) {
                const SShapeSlot s = line.items[size_t(r)].slots[size_t(i)];
                if (int16_t(s.x) == -1 || int16_t(s.y) == -1) {
                    dst[at] = dst[at + 1] = dst[at + 2] = 0xFF;
                } else {
                    // Eleven bits each for x and y: x = 5, y = 3 gives 0x002803, stored high byte
                    // first. The top two bits stay 0, so a real pixel cannot look like the FF FF
                    // FF of an empty slot.
                    const uint32_t v = ((uint32_t(s.x) & 0x7FF) << 11) | (uint32_t(s.y) & 0x7FF);
                    dst[at] = uint8_t(v >> 16);
                    dst[at + 1] = uint8_t(v >> 8);
                    dst[at + 2] = uint8_t(v);
                }
                at += 3;
            },
            [](int, int) {});
    }
}

// Writes the chain positions in the order in which WalkLine visits their pixels, as big-endian
// words with the colour in the top two bits and the position in the low twelve. Words are packed
// without gaps, and bytes after the last one are left as they were. The emitted marks it sets stay
// in the builder, so each fill expects a fresh DoDataConversion.
void CShapeModuleLayoutEx::FillIndexTable(uint8_t* dst)
{
    if (!dst)
        return;
    const int M = std::max(m_builder.entriesPerGroup, 0);
    // Never more words than the table has room for.
    const int64_t maxWords = int64_t(m_builder.lines.size()) * std::max(m_builder.groupLength, 0) *
        int64_t(m_builder.lines.empty() ? 0 : m_builder.lines.front().items.size());
    int64_t words = 0;
    auto put = [&](uint16_t w) {
        if (words >= maxWords)
            return;
        dst[2 * words] = uint8_t(w >> 8);
        dst[2 * words + 1] = uint8_t(w);
        ++words;
    };
    // A void word carries 3 in the colour bits: position 5 becomes 0xC005.
    auto noColour = [](const SShapeChainRecord& rec) { return uint16_t(0xC000 | (rec.position & 0xFFF)); };

    for (CShapeScanLineEx& line : m_builder.lines) {
        // Per item: the records of each pixel, and the void records in index order.
        std::vector<std::map<std::pair<uint16_t, uint16_t>, std::vector<int>>> byPixel(line.items.size());
        std::vector<std::vector<int>> voids(line.items.size());
        std::vector<size_t> voidCursor(line.items.size(), 0);
        for (size_t r = 0; r < line.items.size(); ++r) {
            const auto& records = line.items[r].records;
            for (size_t c = 0; c < records.size(); ++c) {
                const uint16_t col = uint16_t(records[c].column);
                const uint16_t row = uint16_t(records[c].row);
                if (col == 0xFFFF && row == 0xFFFF)
                    voids[r].push_back(int(c));
                else
                    byPixel[r][{col, row}].push_back(int(c));
            }
        }
        WalkLine(line, M,
            [&](int r, int i) {
                CLayoutPortItem& item = line.items[size_t(r)];
                const SShapeSlot s = item.slots[size_t(i)];
                if (int16_t(s.x) != -1 && int16_t(s.y) != -1) {
                    auto found = byPixel[size_t(r)].find({uint16_t(s.x), uint16_t(s.y)});
                    // A pixel without chain records adds no word, so a word's place in the table
                    // does not follow from its slot number.
                    if (found == byPixel[size_t(r)].end())
                        return;
                    for (int c : found->second) {
                        const SShapeChainRecord& rec = item.records[size_t(c)];
                        put(uint16_t(((rec.colour & 3) << 14) | (rec.position & 0xFFF)));
                    }
                    return;
                }
                // An empty slot takes up to three void records, as many as a pixel has
                // sub-columns. The cursor lives on between slots, so the next empty slot of this
                // rank goes on where this one stopped.
                int given = 0;
                size_t& cursor = voidCursor[size_t(r)];
                while (given < 3 && cursor < voids[size_t(r)].size()) {
                    SShapeChainRecord& rec = item.records[size_t(voids[size_t(r)][cursor++])];
                    if (rec.emitted == 1)
                        continue;
                    put(noColour(rec));
                    rec.emitted = 1;
                    ++given;
                }
            },
            [&](int b0, int b1) {
                // Void records that found no empty slot still go out with their own block. With
                // ten of colour 3 and two empty slots, six were written during the walk and four
                // follow here.
                for (int r = b0; r < b1; ++r)
                    for (const SShapeChainRecord& rec : line.items[size_t(r)].records)
                        if (rec.colour == 3 && rec.emitted == -1)
                            put(noColour(rec));
            });
    }
}
