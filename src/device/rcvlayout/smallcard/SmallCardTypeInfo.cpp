/*
 * Holds the tree behind a small-card type and moves it to and from a packed byte form. A type owns
 * module items and module types, and a module type owns its scan lines; adding or copying makes
 * deep copies. Types, module types and scan lines each write a fixed header followed by what they
 * contain, and loading reads it back in the same order. A parent steps from one child to the next
 * by the child's length, which for module types and scan lines depends on what they hold. Children
 * carry their own numbers, so a lookup by number can differ from one by position.
 */
#include "rcvlayout/smallcard/SmallCardTypeInfo.h"

#include "TQHVNDevice/ResultCodes.h"

#include "tqcommon/RoomClampedFields.h"
#include "tqcommon/WideMath.h"

#include <algorithm>
#include <cstring>

namespace {

// Reads records of a list while the stored count asks for more and bytes
// remain; each record advances by its own length or the bytes left.
template <typename T>
void ReadRecords(tq::RoomClampedReader& r, int count, std::vector<std::unique_ptr<T>>& out)
{
    out.clear();
    while (int(out.size()) < count && r.Left() > 0) {
        auto rec = std::make_unique<T>();
        rec->LoadFromBuffer(r.Here(), r.Left());
        // Measured after loading, when the record holds what was really read: a scan line with 10
        // entries takes 72 + 4 x 10 = 112 bytes. No record is shorter than its header, so the loop
        // ends with the bytes even under a huge count.
        r.Skip(std::min(int64_t(rec->GetBufferLength()), r.Left()));
        out.push_back(std::move(rec));
    }
}

template <typename T>
void WriteRecords(tq::RoomClampedWriter& w, const std::vector<std::unique_ptr<T>>& list)
{
    for (const auto& rec : list) {
        if (w.Left() <= 0)
            return;
        rec->SaveToBuffer(w.Here(), w.Left());
        w.Skip(std::min(int64_t(rec->GetBufferLength()), w.Left()));
    }
}

} // namespace

// ---- scan lines ------------------------------------------------------------------

void CSmallCardScanLine::SetEntryCount(int count)
{
    m_entries.assign(count > 0 ? size_t(count) : 0, smallcard::kEmptyEntry);
}

int CSmallCardScanLine::CountPlainEntries() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(), [](uint32_t e) { return smallcard::EntryColour(e) == 0; }));
}

void CSmallCardScanLine::CopyFrom(const CSmallCardScanLine* src)
{
    if (!src || src == this)
        return;
    m_number = src->m_number;
    m_entries = src->m_entries;
    // The reserved bytes are not carried over: a loaded line saves back the ones it read, while
    // its copy saves zeros.
    std::memset(m_reserved, 0, sizeof m_reserved);
}

void CSmallCardScanLine::SaveToBuffer(uint8_t* buf, int64_t room) const
{
    tq::RoomClampedWriter w(buf, room);
    w.Field(m_number);
    w.Field(int32_t(m_entries.size()));
    w.Bytes(m_reserved, sizeof m_reserved);
    for (uint32_t e : m_entries) {
        if (w.Left() <= 0)
            break;
        w.Field(e);
    }
}

void CSmallCardScanLine::LoadFromBuffer(const uint8_t* buf, int64_t room)
{
    tq::RoomClampedReader r(buf, room);
    r.Field(m_number);
    int32_t count = 0;
    r.Field(count);
    r.Bytes(m_reserved, sizeof m_reserved);
    // Only the entries whose bytes are present (a cut last one counts).
    const int64_t present = (r.Left() + 3) / 4;
    // The stored count cannot claim more than the buffer has: a count of 1000 with 10 bytes left
    // gives (10 + 3) / 4 = 3 entries, so a damaged count causes no huge allocation. A negative
    // count gives none.
    SetEntryCount(int(std::min<int64_t>(std::max(count, 0), present)));
    for (uint32_t& e : m_entries)
        r.Field(e);
}

// ---- module types ------------------------------------------------------------------

int CSmallCardModuleType::RaiseMaxScanLength()
{
    // The length is never lowered: a stored 32 stays 32 with lines of 16 and 24 entries, while a
    // stored 20 becomes 24. Through CSmallCardData::GetCardScanLen it decides the slot length of
    // the group table.
    for (const auto& l : m_lines)
        m_maxScanLength = std::max(m_maxScanLength, l->GetEntryCount());
    return m_maxScanLength;
}

CSmallCardScanLine* CSmallCardModuleType::GetScanLine(int number) const
{
    for (const auto& l : m_lines)
        if (l->GetNumber() == number)
            return l.get();
    return nullptr;
}

void CSmallCardModuleType::CreateScanLines(int count, int length)
{
    m_lines.clear();
    // Raised before the lines are made, because they take this maximum and not length: an earlier
    // 32 and a length of 24 give lines of 32 entries.
    m_maxScanLength = std::max(m_maxScanLength, length);
    for (int s = 0; s < count; ++s) {
        auto line = std::make_unique<CSmallCardScanLine>();
        line->SetNumber(s);
        line->SetEntryCount(m_maxScanLength);
        m_lines.push_back(std::move(line));
    }
    m_lineCount = std::max(count, 0);
}

// The returned line stays owned by the module type; it is held by pointer, so adding more lines
// does not move it. Nothing checks for a line already numbered s, and GetScanLine returns the
// earlier one.
CSmallCardScanLine* CSmallCardModuleType::AddScanLine(int s, int count)
{
    auto line = std::make_unique<CSmallCardScanLine>();
    line->SetNumber(s);
    line->SetEntryCount(count);
    m_maxScanLength = std::max(m_maxScanLength, count);
    m_lines.push_back(std::move(line));
    m_lineCount = GetLineCountHeld();
    return m_lines.back().get();
}

void CSmallCardModuleType::CopyFrom(CSmallCardModuleType* src)
{
    if (!src || src == this)
        return;
    // Writes to the source, which is why src is not const; the copy then gets a length that covers
    // all of the source's lines.
    src->RaiseMaxScanLength();
    m_number = src->m_number;
    m_width = src->m_width;
    m_height = src->m_height;
    std::memcpy(m_name, src->m_name, sizeof m_name);
    m_lineCount = src->m_lineCount;
    m_maxScanLength = src->m_maxScanLength;
    m_flag = src->m_flag;
    std::memset(m_reserved, 0, sizeof m_reserved);
    m_lines.clear();
    // Walks line numbers from 0 up to the count held, so lines stored as 2, 0, 1 arrive as 0, 1,
    // 2; a line numbered outside that range is not copied.
    for (int s = 0; s < src->GetLineCountHeld(); ++s) {
        if (const CSmallCardScanLine* from = src->GetScanLine(s)) {
            auto line = std::make_unique<CSmallCardScanLine>();
            line->CopyFrom(from);
            m_lines.push_back(std::move(line));
        }
    }
}

// For 16 lines of 32 entries this is 85 + 16 x (72 + 4 x 32) = 3285 bytes.
int64_t CSmallCardModuleType::GetBufferLength() const
{
    int64_t len = kHeaderBytes;
    for (const auto& l : m_lines)
        len += l->GetBufferLength();
    return len;
}

void CSmallCardModuleType::SaveToBuffer(uint8_t* buf, int64_t room)
{
    // The count goes into the header ahead of the lines, and ReadRecords later asks for that many,
    // so it must match the list at this moment.
    m_lineCount = GetLineCountHeld();
    tq::RoomClampedWriter w(buf, room);
    w.Field(m_number);
    w.Field(m_width);
    w.Field(m_height);
    w.Bytes(m_name, sizeof m_name);
    w.Field(m_lineCount);
    w.Field(m_maxScanLength);
    w.Field(m_flag);
    w.Bytes(m_reserved, sizeof m_reserved);
    WriteRecords(w, m_lines);
}

void CSmallCardModuleType::LoadFromBuffer(const uint8_t* buf, int64_t room)
{
    tq::RoomClampedReader r(buf, room);
    r.Field(m_number);
    r.Field(m_width);
    r.Field(m_height);
    r.Bytes(m_name, sizeof m_name);
    r.Field(m_lineCount);
    r.Field(m_maxScanLength);
    r.Field(m_flag);
    r.Bytes(m_reserved, sizeof m_reserved);
    ReadRecords(r, m_lineCount, m_lines);
    // Cut data may yield fewer lines than the header claims, so the count is set to what was read.
    m_lineCount = GetLineCountHeld();
}

// ---- module items -----------------------------------------------------------------

void CSmallCardModuleItem::CopyFrom(const CSmallCardModuleItem* src)
{
    if (!src || src == this)
        return;
    m_index = src->m_index;
    m_moduleType = src->m_moduleType;
    m_dataGroup = src->m_dataGroup;
    m_flags = src->m_flags;
    m_rect = src->m_rect;
}

void CSmallCardModuleItem::SaveToBuffer(uint8_t* buf, int64_t room) const
{
    tq::RoomClampedWriter w(buf, room);
    w.Field(m_index);
    w.Field(m_moduleType);
    w.Field(m_dataGroup);
    w.Field(m_flags);
    // The flags field is four bytes wide; its last three repeat x's first three.
    const uint32_t x = uint32_t(m_rect.x);
    // For x = 300 (0x12C) the bytes are 2C, 01, 00. They bring the item to its fixed 96 bytes: 12
    // + 1 + 3 + 16 + 64.
    const uint8_t repeat[3] = {uint8_t(x), uint8_t(x >> 8), uint8_t(x >> 16)};
    w.Bytes(repeat, 3);
    w.Field(m_rect.x);
    w.Field(m_rect.y);
    w.Field(m_rect.width);
    w.Field(m_rect.height);
    w.Bytes(m_reserved, sizeof m_reserved);
}

void CSmallCardModuleItem::LoadFromBuffer(const uint8_t* buf, int64_t room)
{
    tq::RoomClampedReader r(buf, room);
    r.Field(m_index);
    r.Field(m_moduleType);
    r.Field(m_dataGroup);
    r.Field(m_flags);
    // Steps over the repeated bytes of x; the full x follows, so nothing is lost.
    r.Skip(3);
    r.Field(m_rect.x);
    r.Field(m_rect.y);
    r.Field(m_rect.width);
    r.Field(m_rect.height);
    r.Bytes(m_reserved, sizeof m_reserved);
}

// ---- small-card types ------------------------------------------------------------------

void CSmallCardTypeInfo::GetName(char* dst, int len) const
{
    // No terminator is added, so dst needs room for the smaller of len and 32 bytes, and the
    // caller must not count on a closing zero.
    if (dst && len >= 1)
        std::memcpy(dst, m_name, size_t(std::min(len, int(sizeof m_name))));
}

void CSmallCardTypeInfo::SetName(const char* src, int len)
{
    if (src && len >= 1)
        std::memcpy(m_name, src, size_t(std::min(len, int(sizeof m_name))));
}

CSmallCardModuleItem* CSmallCardTypeInfo::GetItem(int index) const
{
    for (const auto& it : m_items)
        if (it->GetIndex() == index)
            return it.get();
    return nullptr;
}

CSmallCardModuleItem* CSmallCardTypeInfo::GetItemAt(int pos) const
{
    return pos >= 0 && pos < GetItemCountHeld() ? m_items[size_t(pos)].get() : nullptr;
}

void CSmallCardTypeInfo::AddItem(const CSmallCardModuleItem* item)
{
    if (!item)
        return;
    auto copy = std::make_unique<CSmallCardModuleItem>();
    copy->CopyFrom(item);
    m_items.push_back(std::move(copy));
}

void CSmallCardTypeInfo::AddItemGrid(int moduleType, int x0, int y0, int rows, int cols)
{
    const CSmallCardModuleType* type = GetModuleType(moduleType);
    if (!type)
        return;
    int x = x0;
    // Fills column by column: 2 rows and 2 columns of a 32 x 16 module from (0, 0) give (0, 0),
    // (0, 16), (32, 0) and (32, 16).
    for (int c = 0; c < cols; ++c) {
        int y = y0;
        for (int r = 0; r < rows; ++r) {
            auto item = std::make_unique<CSmallCardModuleItem>();
            // The next index is the list size, which is free as long as the items are numbered
            // without gaps.
            item->SetIndex(GetItemCountHeld());
            item->SetModuleType(moduleType);
            // With no data group and no kMapped bit (0x08 is not part of 0x03),
            // CSmallCardData::DoDataConversion passes these items over until both are set.
            item->SetDataGroup(-1);
            item->SetFlags(0x03);
            item->SetRect({x, y, type->GetWidth(), type->GetHeight()});
            m_items.push_back(std::move(item));
            // Summed in 64 bits, since a module's height can be any 32-bit value and an int sum
            // could overflow.
            y = tq::SatInt(int64_t(y) + type->GetHeight());
        }
        x = tq::SatInt(int64_t(x) + type->GetWidth());
    }
}

void CSmallCardTypeInfo::RemoveItemByIndex(int index)
{
    auto it = std::find_if(m_items.begin(), m_items.end(), [index](const auto& i) { return i->GetIndex() == index; });
    if (it != m_items.end())
        m_items.erase(it);
}

void CSmallCardTypeInfo::RemoveItemByDataGroup(int group)
{
    auto it = std::find_if(m_items.begin(), m_items.end(), [group](const auto& i) { return i->GetDataGroup() == group; });
    if (it != m_items.end())
        m_items.erase(it);
}

void CSmallCardTypeInfo::RemoveItemsOfModuleType(int moduleType)
{
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(),
                      [moduleType](const auto& i) { return i->GetModuleType() == moduleType; }),
        m_items.end());
    // Closes the gaps left in the indexes, on which GetItem depends: when items 1 and 2 of 0 to 3
    // are removed, the old 3 becomes 1. The two single-item removals leave the indexes as they
    // are.
    RenumberItems();
}

void CSmallCardTypeInfo::RenumberItems()
{
    for (size_t i = 0; i < m_items.size(); ++i)
        m_items[i]->SetIndex(int(i));
}

void CSmallCardTypeInfo::SortItemsByIndex()
{
    // The sort is stable, so among equal indexes GetItem finds the same item before and after it.
    std::stable_sort(m_items.begin(), m_items.end(), [](const auto& a, const auto& b) { return a->GetIndex() < b->GetIndex(); });
}

void CSmallCardTypeInfo::ClearItemSelection()
{
    for (auto& it : m_items)
        it->SetFlags(uint8_t(it->GetFlags() & ~0x02));
}

int CSmallCardTypeInfo::CountItemsOfModuleType(int moduleType) const
{
    return int(std::count_if(m_items.begin(), m_items.end(), [moduleType](const auto& i) { return i->GetModuleType() == moduleType; }));
}

void CSmallCardTypeInfo::GetItemExtent(int& right, int& bottom) const
{
    // Both results only grow from the values passed in, so the caller sets them first; without
    // items they come back unchanged. Starting from 0 and 0, a 32 x 16 item at (32, 16) gives 64
    // and 32.
    for (const auto& it : m_items) {
        const SSmallCardRect r = it->GetRect();
        right = std::max(right, tq::SatInt(int64_t(r.x) + r.width));
        bottom = std::max(bottom, tq::SatInt(int64_t(r.y) + r.height));
    }
}

CSmallCardModuleType* CSmallCardTypeInfo::GetModuleType(int number) const
{
    for (const auto& t : m_moduleTypes)
        if (t->GetNumber() == number)
            return t.get();
    return nullptr;
}

CSmallCardModuleType* CSmallCardTypeInfo::GetModuleTypeAt(int pos) const
{
    return pos >= 0 && pos < GetModuleTypeCountHeld() ? m_moduleTypes[size_t(pos)].get() : nullptr;
}

void CSmallCardTypeInfo::AddModuleType(CSmallCardModuleType* type)
{
    if (!type)
        return;
    auto copy = std::make_unique<CSmallCardModuleType>();
    copy->CopyFrom(type);
    m_moduleTypes.push_back(std::move(copy));
}

void CSmallCardTypeInfo::RemoveModuleType(int m)
{
    auto it = std::find_if(m_moduleTypes.begin(), m_moduleTypes.end(), [m](const auto& t) { return t->GetNumber() == m; });
    if (it == m_moduleTypes.end())
        return;
    m_moduleTypes.erase(it);
    for (auto& t : m_moduleTypes)
        if (t->GetNumber() > m)
            t->SetNumber(t->GetNumber() - 1);
    // Items must follow the renumbering, or they would name the wrong module type: after removing
    // 1, items that held 0, 1 and 2 hold 0, -1 and 1.
    for (auto& item : m_items) {
        if (item->GetModuleType() == m)
            item->SetModuleType(-1);
        else if (item->GetModuleType() > m)
            item->SetModuleType(item->GetModuleType() - 1);
    }
}

void CSmallCardTypeInfo::CopyFrom(CSmallCardTypeInfo* src)
{
    if (!src || src == this)
        return;
    m_number = src->m_number;
    m_width = src->m_width;
    m_height = src->m_height;
    std::memcpy(m_name, src->m_name, sizeof m_name);
    m_itemCount = src->m_itemCount;
    m_moduleTypeCount = src->m_moduleTypeCount;
    std::memset(m_reserved, 0, sizeof m_reserved);
    m_items.clear();
    // Fetched by index, so the copy stands in index order; an item whose index lies outside 0 to
    // the count - 1 is left out.
    for (int i = 0; i < src->GetItemCountHeld(); ++i)
        if (const CSmallCardModuleItem* item = src->GetItem(i))
            AddItem(item);
    m_moduleTypes.clear();
    for (int n = 0; n < src->GetModuleTypeCountHeld(); ++n)
        if (CSmallCardModuleType* t = src->GetModuleType(n))
            AddModuleType(t);
}

int64_t CSmallCardTypeInfo::GetBufferLength() const
{
    // Two items and one module type of 3285 bytes give 116 + 2 x 96 + 3285 = 3593.
    int64_t len = kHeaderBytes + int64_t(CSmallCardModuleItem::kImageBytes) * GetItemCountHeld();
    for (const auto& t : m_moduleTypes)
        len += t->GetBufferLength();
    return len;
}

int CSmallCardTypeInfo::SaveToBuffer(uint8_t* buf, int64_t room)
{
    if (!buf)
        return hvn::E_LIST_MISSING;
    m_itemCount = GetItemCountHeld();
    m_moduleTypeCount = GetModuleTypeCountHeld();
    tq::RoomClampedWriter w(buf, room);
    w.Field(m_number);
    w.Field(m_width);
    w.Field(m_height);
    w.Bytes(m_name, sizeof m_name);
    w.Field(m_itemCount);
    w.Field(m_moduleTypeCount);
    w.Bytes(m_reserved, sizeof m_reserved);
    for (const auto& it : m_items) {
        // Running out of room still returns 0; a caller that needs the whole type passes at least
        // GetBufferLength() bytes.
        if (w.Left() <= 0)
            return 0;
        it->SaveToBuffer(w.Here(), w.Left());
        w.Skip(std::min<int64_t>(CSmallCardModuleItem::kImageBytes, w.Left()));
    }
    WriteRecords(w, m_moduleTypes);
    return 0;
}

int CSmallCardTypeInfo::LoadFromBuffer(const uint8_t* buf, int64_t room)
{
    if (!buf)
        return hvn::E_MALFORMED;
    tq::RoomClampedReader r(buf, room);
    r.Field(m_number);
    r.Field(m_width);
    r.Field(m_height);
    r.Bytes(m_name, sizeof m_name);
    r.Field(m_itemCount);
    r.Field(m_moduleTypeCount);
    r.Bytes(m_reserved, sizeof m_reserved);
    m_items.clear();
    while (GetItemCountHeld() < m_itemCount && r.Left() > 0) {
        auto item = std::make_unique<CSmallCardModuleItem>();
        item->LoadFromBuffer(r.Here(), r.Left());
        r.Skip(std::min<int64_t>(CSmallCardModuleItem::kImageBytes, r.Left()));
        m_items.push_back(std::move(item));
    }
    // Module types begin where the last item ended, so they can be read only after the items, in
    // the order SaveToBuffer writes.
    ReadRecords(r, m_moduleTypeCount, m_moduleTypes);
    m_itemCount = GetItemCountHeld();
    m_moduleTypeCount = GetModuleTypeCountHeld();
    return 0;
}
