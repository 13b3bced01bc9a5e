/*
 * Keeps a list of small-card types, converts them into a group table and writes that table out as
 * the bytes of the pixel mapping table. Reset creates the list and the table; a new object has
 * neither, and its methods then do nothing or return an error code or an empty result. Types enter
 * through AddType or LoadFromBuffer. DoDataConversion turns their mapped items and scan lines into
 * the group table, using the scan count, channels, mode and send type set beforehand.
 * GetMapTableSize and FillMapTable read only that table, so a change to the types shows in their
 * output after the next conversion.
 */
#include "rcvlayout/smallcard/SmallCardData.h"

#include "TQHVNDevice/ResultCodes.h"

#include "tqcommon/RoomClampedFields.h"
#include "tqcommon/WideMath.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

using namespace smallcard;

using tq::SatMul64;

// Negative fields count as 0, so the product never turns negative. With 16 entries, 3 groups, 8
// scan lines and mode 0 (3 planes) the result is 16 x 3 x 8 x 3 = 1152.
int64_t CSmallCardGroupTable::EntriesPerType() const
{
    const int64_t l = std::max(cardScanLen, 0);
    const int64_t g = std::max(groupCount, 0);
    const int64_t s = std::max(scanCount, 0);
    return SatMul64(SatMul64(SatMul64(l, g), s), Planes());
}

void CSmallCardGroupTable::CopyFrom(const CSmallCardGroupTable* src)
{
    if (!src || src == this)
        return;
    cardScanLen = src->cardScanLen;
    groupCount = src->groupCount;
    scanCount = src->scanCount;
    typeCount = src->typeCount;
    channels = src->channels;
    typeMaps = src->typeMaps;
}

void CSmallCardData::Reset()
{
    m_scanCount = 0;
    m_channels = 0;
    m_mode = 0;
    m_sendType = 0;
    m_types = std::make_unique<TypeList>();
    m_groups = std::make_unique<CSmallCardGroupTable>();
}

void CSmallCardData::Release()
{
    m_types.reset();
    m_groups.reset();
}

// Copies only into the parts this object already has: without a type list or group table of its
// own that part is skipped, so Reset comes first.
void CSmallCardData::CopyFrom(CSmallCardData* src)
{
    if (!src || src == this)
        return;
    if (m_types) {
        m_types->clear();
        if (src->m_types) {
            for (int n = 0; n < int(src->m_types->size()); ++n)
                if (CSmallCardTypeInfo* t = src->GetType(n))
                    AddType(t);
        }
    }
    if (m_groups) {
        *m_groups = CSmallCardGroupTable();
        m_groups->CopyFrom(src->m_groups.get());
    }
}

// Finds a type by the number it carries, which need not be its position; of two with the same
// number the first wins. The list keeps ownership.
CSmallCardTypeInfo* CSmallCardData::GetType(int n) const
{
    if (!m_types)
        return nullptr;
    for (const auto& t : *m_types)
        if (t->GetSmallCardType() == n)
            return t.get();
    return nullptr;
}

CSmallCardTypeInfo* CSmallCardData::GetTypeAt(int pos) const
{
    return m_types && pos >= 0 && pos < GetTypeCount() ? (*m_types)[size_t(pos)].get() : nullptr;
}

void CSmallCardData::ClearTypes()
{
    if (m_types)
        m_types->clear();
}

void CSmallCardData::AddType(CSmallCardTypeInfo* type)
{
    if (!type || !m_types)
        return;
    auto copy = std::make_unique<CSmallCardTypeInfo>();
    copy->CopyFrom(type);
    m_types->push_back(std::move(copy));
}

void CSmallCardData::RemoveType(int n)
{
    if (!m_types)
        return;
    auto it = std::find_if(m_types->begin(), m_types->end(), [n](const auto& t) { return t->GetSmallCardType() == n; });
    if (it == m_types->end())
        return;
    m_types->erase(it);
    // Closes the gap in the numbering: after removing 1 from 0, 1, 2, 3 the types 2 and 3 become 1
    // and 2, so a walk from 0 to the count still reaches them.
    for (auto& t : *m_types)
        if (t->GetSmallCardType() > n)
            t->SetSmallCardType(t->GetSmallCardType() - 1);
}

void CSmallCardData::SetTypeName(int n, const char* name, int len)
{
    if (CSmallCardTypeInfo* t = GetType(n))
        t->SetName(name, len);
}

// One more than the largest group, because items use groups from 1 up and the table also has a
// region for number 0. Items in groups 2 and 4 give 5; no items, or only unassigned ones (-1),
// give 1.
int CSmallCardData::GetDataGroupCount() const
{
    int largest = 0;
    for (int pos = 0; pos < GetTypeCount(); ++pos) {
        const CSmallCardTypeInfo* t = GetTypeAt(pos);
        for (int i = 0; i < t->GetItemCountHeld(); ++i)
            largest = std::max(largest, t->GetItemAt(i)->GetDataGroup());
    }
    // Kept in range: the largest group a stored item names may be any 32-bit value.
    return largest < (1 << 30) ? largest + 1 : (1 << 30);
}

// Gives one length for all types, since every slot of the table has the same number of entries.
// Not const: asking a module type for its length may raise its stored maximum.
int CSmallCardData::GetCardScanLen()
{
    int len = 0;
    for (int pos = 0; pos < GetTypeCount(); ++pos) {
        CSmallCardTypeInfo* t = GetTypeAt(pos);
        for (int m = 0; m < t->GetModuleTypeCountHeld(); ++m)
            len = std::max(len, t->GetModuleTypeAt(m)->RaiseMaxScanLength());
    }
    return len;
}

int64_t CSmallCardData::GetBufferLength() const
{
    int64_t len = 0;
    for (int pos = 0; pos < GetTypeCount(); ++pos)
        len += GetTypeAt(pos)->GetBufferLength();
    return len;
}

// Takes no size, so buf must hold at least GetBufferLength() bytes.
int CSmallCardData::SaveToBuffer(uint8_t* buf)
{
    if (!buf || !m_types)
        return hvn::E_MALFORMED;
    const int64_t total = GetBufferLength();
    tq::RoomClampedWriter w(buf, total);
    for (auto& t : *m_types) {
        if (w.Left() <= 0)
            break;
        t->SaveToBuffer(w.Here(), w.Left());
        w.Skip(std::min(t->GetBufferLength(), w.Left()));
    }
    return 0;
}

int CSmallCardData::LoadFromBuffer(const uint8_t* buf, int count, int64_t length)
{
    if (!buf || !m_types)
        return hvn::E_MALFORMED;
    m_types->clear();
    tq::RoomClampedReader r(buf, length);
    while (int(m_types->size()) < count && r.Left() > 0) {
        auto t = std::make_unique<CSmallCardTypeInfo>();
        t->LoadFromBuffer(r.Here(), r.Left());
        // The length is known only after loading, when the type holds its items and module types.
        // It is at least the 116-byte header, so the loop ends with the bytes, whatever count
        // says.
        r.Skip(std::min(t->GetBufferLength(), r.Left()));
        m_types->push_back(std::move(t));
    }
    return 0;
}

// ---- conversion ----------------------------------------------------------------------------

namespace {

// Copies a scan line into a slot of L entries: to the start, or for send types
// 1 and 2 right-aligned; never past the slot's entries.
void CopyLineIntoSlot(const CSmallCardScanLine& line, SSmallCardScanSlot& slot, bool oneDatumPerPixel, uint8_t sendType)
{
    slot.number = line.GetNumber();
    slot.entryCount = line.GetEntryCount();
    const std::vector<uint32_t>& src = line.Entries();
    const size_t L = slot.entries.size();
    const size_t n = std::min(src.size(), L);
    // With L = 8 and a line of 6 entries, send types 1 and 2 start at 2 and leave entries 0 and 1
    // free; the others start at 0 and leave 6 and 7.
    const size_t first = (sendType == 1 || sendType == 2) ? L - n : 0;
    if (n > 0) {
        // An empty range means nothing was set yet. Otherwise the range grows to cover both lines,
        // as when two items name the same group.
        const bool none = slot.setFrom >= slot.setTo;
        slot.setFrom = none ? int32_t(first) : std::min(slot.setFrom, int32_t(first));
        slot.setTo = none ? int32_t(first + n) : std::max(slot.setTo, int32_t(first + n));
    }
    for (size_t i = 0; i < n; ++i) {
        uint32_t e = src[i];
        // Three neighbouring columns fall on one: x 6, 7 and 8 all become 2. Entries without a
        // pixel keep their bits.
        if (oneDatumPerPixel && EntryColour(e) != 3)
            e = WithXY(e, EntryX(e) / 3, EntryY(e));
        slot.entries[first + i] = e;
    }
}

// Lets one scan line serve planes 0, 1 and 2. Colour 3 must stay, or an empty entry would turn
// into a pixel.
void SetSlotColour(SSmallCardScanSlot& slot, int plane)
{
    for (uint32_t& e : slot.entries)
        if (EntryColour(e) != 3)
            e = WithColour(e, plane);
}

// The sums keep 11 bits (modulo 2048), the entry's own width. An item's
// position may be any 32-bit value, so the sum is taken in unsigned
// arithmetic, where it wraps by definition: the low 11 bits are those of the
// true sum.
void AddSlotOffset(SSmallCardScanSlot& slot, int32_t dx, int32_t dy)
{
    for (uint32_t& e : slot.entries)
        if (EntryColour(e) != 3)
            e = WithXY(e, int((uint32_t(EntryX(e)) + uint32_t(dx)) & 0x7FFu), int((uint32_t(EntryY(e)) + uint32_t(dy)) & 0x7FFu));
}

} // namespace

int CSmallCardData::DoDataConversion()
{
    if (!m_types || !m_groups)
        return 0;
    CSmallCardGroupTable& table = *m_groups;
    table.cardScanLen = GetCardScanLen();
    table.groupCount = GetDataGroupCount();
    table.typeCount = GetTypeCount();
    table.scanCount = m_scanCount;
    table.channels = m_channels;
    table.mode = m_mode;
    table.sendType = m_sendType;
    table.typeMaps.clear();

    // Every group and slot is built even where the entries are none (no scan
    // lines, no length), so each factor counts as at least 1: 2^30 empty
    // groups are refused as surely as 2^30 entries.
    const int64_t slots =
        SatMul64(SatMul64(SatMul64(std::max(table.groupCount, 1), std::max(table.scanCount, 1)), table.Planes()),
                 std::max(table.typeCount, 1));
    // 5 groups, 16 scan lines, 3 planes and 1 type make 240 slots, and at 128 entries each 30720
    // entries. Both figures are checked before anything is allocated.
    const int64_t built = SatMul64(slots, std::max(table.cardScanLen, 1));
    if (built > kMaxMapEntries || slots > kMaxMapSlots) {
        // Refused: sized by stored values no card table can have.
        table.groupCount = 0;
        // With the counts at 0 and the maps cleared, GetMapTableSize gives 0 and FillMapTable
        // writes just its header.
        table.typeCount = 0;
        return hvn::E_UNKNOWN_SUBTYPE;
    }
    const int L = std::max(table.cardScanLen, 0);
    const int S = std::max(table.scanCount, 0);
    const int P = table.Planes();
    const int G = table.groupCount;

    // A group gets its slots when an item fills it; the others stay blank
    // (number 0, no slots) and read as empty entries. Every slot starts as a
    // copy of one row of empty entries.
    table.typeMaps.assign(size_t(table.typeCount), std::vector<SSmallCardDataGroup>(size_t(G)));
    std::vector<uint32_t> emptyRow;

    for (int n = 0; n < table.typeCount; ++n) {
        CSmallCardTypeInfo* type = GetType(n);
        if (!type)
            continue;
        std::vector<SSmallCardDataGroup>& groups = table.typeMaps[size_t(n)];
        for (int i = 0; i < type->GetItemCountHeld(); ++i) {
            // Items are fetched by index, so the indexes from 0 to the count - 1 are the ones
            // reached. Of those, only items flagged as mapped are used.
            const CSmallCardModuleItem* item = type->GetItem(i);
            if (!item || !(item->GetFlags() & CSmallCardModuleItem::kMapped))
                continue;
            const int g = item->GetDataGroup();
            const CSmallCardModuleType* mt = type->GetModuleType(item->GetModuleType());
            if (!mt || g < 1 || g > G)
                continue;
            SSmallCardDataGroup& group = groups[size_t(g - 1)];
            // The slots are made for the first item of a group. A later item with the same group
            // writes into the same slots, and its position and module size replace the earlier
            // ones.
            if (group.number != g) {
                if (emptyRow.size() != size_t(L))
                    emptyRow.assign(size_t(L), kEmptyEntry);
                group.slots.resize(size_t(P) * size_t(S));
                for (SSmallCardScanSlot& slot : group.slots)
                    slot.entries = emptyRow;
            }
            const SSmallCardRect rect = item->GetRect();
            group.number = g;
            group.x = rect.x;
            group.y = rect.y;
            group.moduleType = mt->GetNumber();
            group.width = mt->GetWidth();
            group.height = mt->GetHeight();
            for (int p = 0; p < P; ++p) {
                for (int s = 0; s < S; ++s) {
                    SSmallCardScanSlot& slot = group.slots[size_t(p * S + s)];
                    const CSmallCardScanLine* line = mt->GetScanLine(s);
                    if (!line)
                        continue;
                    // The order matters: x is divided within the module before the item's position
                    // is added. With mode set, x = 7 and an item at 64, the result is 7 / 3 + 64 =
                    // 66; adding first would give 71 / 3 = 23.
                    CopyLineIntoSlot(*line, slot, m_mode != 0, m_sendType);
                    if (!m_mode)
                        SetSlotColour(slot, p);
                    AddSlotOffset(slot, rect.x, rect.y);
                }
            }
        }
    }
    return 0;
}

// Counts entries, not bytes: for 1152 entries FillMapTable needs 1024 + 3 x 1152 = 4480 bytes.
int64_t CSmallCardData::GetMapTableSize() const
{
    return m_groups ? m_groups->EntriesPerType() : 0;
}

int CSmallCardData::FillMapTable(uint8_t* out, int64_t size) const
{
    if (!out || !m_groups)
        return hvn::E_NULL_ARG;
    const CSmallCardGroupTable& table = *m_groups;
    const int64_t E = table.EntriesPerType();
    const int64_t need = tq::SatAdd64(kHeaderBytes, SatMul64(3, E));
    if (size < need)
        return hvn::E_UNKNOWN_SUBTYPE;
    std::memset(out, 0, size_t(need));
    out[0] = uint8_t(E >> 8);
    out[1] = uint8_t(E);
    out[2] = uint8_t(table.typeCount);
    if (table.typeMaps.empty())
        return 0;

    // Only the type numbered 0 is written; regions of groups no item filled stay zero.
    const int L = std::max(table.cardScanLen, 0);
    const int S = std::max(table.scanCount, 0);
    const int P = table.Planes();
    const std::vector<SSmallCardDataGroup>& groups = table.typeMaps[0];
    uint8_t* at = out + kHeaderBytes;
    auto put = [&at](uint32_t e) {
        at[0] = uint8_t(e >> 16);
        at[1] = uint8_t(e >> 8);
        at[2] = uint8_t(e);
        at += 3;
    };
    // Group g is stored at g - 1, so region 0 has no group and stays zero. With 4 as the largest
    // group the loop runs from 0 to 4, and the last region comes from groups[3].
    for (int g = 0; g < table.groupCount; ++g) {
        const SSmallCardDataGroup* group = g >= 1 && groups[size_t(g - 1)].number == g ? &groups[size_t(g - 1)] : nullptr;
        for (int slot = 0; slot < P * S; ++slot) {
            if (!group) {
                // Stepping over the zeroed slot keeps the later regions at their fixed offsets.
                at += 3 * L;
                continue;
            }
            const SSmallCardScanSlot& s = group->slots[size_t(slot)];
            const std::vector<uint32_t>& e = s.entries;
            if (table.sendType != 1) {
                // Only the entries a scan line set are written one by one.
                const int from = std::clamp(int(s.setFrom), 0, L);
                const int to = std::clamp(int(s.setTo), from, L);
                // Three 0xFF bytes are one empty entry, so this gives the same bytes as writing
                // the empty entries one by one.
                std::memset(at, 0xFF, 3 * size_t(from));
                at += 3 * from;
                for (int i = from; i < to; ++i)
                    put(e[size_t(i)]);
                std::memset(at, 0xFF, 3 * size_t(L - to));
                at += 3 * (L - to);
                continue;
            }
            const int K = table.channels;
            const int Q = K > 0 ? L / K : 0;
            // Send type 1 takes every K-th entry in turn: with L = 6 and K = 2, Q is 3 and the
            // order is 0, 2, 4, 1, 3, 5.
            for (int k = 0; k < K && Q > 0; ++k)
                for (int q = 0; q < Q; ++q)
                    put(e[size_t(k + K * q)]);
            // Entries beyond the last whole round of K are not written and stay zero: L = 7 and K
            // = 2 leave one. If Q is 0 the whole slot is skipped.
            at += 3 * (L - (Q > 0 ? K * Q : 0));
        }
    }
    return 0;
}
