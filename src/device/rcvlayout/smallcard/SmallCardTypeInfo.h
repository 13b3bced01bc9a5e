#pragma once
// What sits on each kind of small card a J9 card drives: the small-card types,
// their module types (one pixel list per scan line) and the placed modules.
//
// Pixel entry: y in bits 0-10, x in bits 11-21, colour plane in bits 22-23
// (3 = no pixel); 0xFFFFFF is the empty entry, bits 24-31 are carried along.
#include <cstdint>
#include <memory>
#include <vector>

namespace smallcard {
constexpr uint32_t kEmptyEntry = 0xFFFFFF;
inline int EntryColour(uint32_t e) { return int((e >> 22) & 3u); }
inline int EntryX(uint32_t e) { return int((e >> 11) & 0x7FFu); }
inline int EntryY(uint32_t e) { return int(e & 0x7FFu); }
inline uint32_t WithXY(uint32_t e, int x, int y)
{
    return (e & ~0x3FFFFFu) | ((uint32_t(x) & 0x7FFu) << 11) | (uint32_t(y) & 0x7FFu);
}
inline uint32_t WithColour(uint32_t e, int colour) { return (e & ~(3u << 22)) | ((uint32_t(colour) & 3u) << 22); }
} // namespace smallcard

class CSmallCardScanLine {
public:
    static constexpr int kHeaderBytes = 72;

    int GetNumber() const { return m_number; }
    void SetNumber(int v) { m_number = v; }
    int GetEntryCount() const { return int(m_entries.size()); }
    // Entries are created empty.
    void SetEntryCount(int count);
    uint32_t* GetEntries() { return m_entries.empty() ? nullptr : m_entries.data(); }
    const std::vector<uint32_t>& Entries() const { return m_entries; }
    // Entries whose colour bits are 0.
    int CountPlainEntries() const;

    void CopyFrom(const CSmallCardScanLine* src);
    int64_t GetBufferLength() const { return kHeaderBytes + 4 * int64_t(m_entries.size()); }
    void SaveToBuffer(uint8_t* buf, int64_t room) const;
    void LoadFromBuffer(const uint8_t* buf, int64_t room);

private:
    int32_t m_number = -1;
    uint8_t m_reserved[64] = {};
    std::vector<uint32_t> m_entries;
};

class CSmallCardModuleType {
public:
    static constexpr int kHeaderBytes = 85;

    int GetNumber() const { return m_number; }
    void SetNumber(int v) { m_number = v; }
    int GetWidth() const { return m_width; }
    void SetWidth(int v) { m_width = v; }
    int GetHeight() const { return m_height; }
    void SetHeight(int v) { m_height = v; }
    int GetScanLineCount() const { return m_lineCount; }
    int GetMaxScanLength() const { return m_maxScanLength; }
    void SetMaxScanLength(int v) { m_maxScanLength = v; }
    // Raises the largest scan length to the longest scan line held; returns it.
    int RaiseMaxScanLength();

    int GetLineCountHeld() const { return int(m_lines.size()); }
    CSmallCardScanLine* GetScanLine(int number) const;
    // count lines numbered 0..count-1, each with the largest scan length
    // (first raised to length) of empty entries.
    void CreateScanLines(int count, int length);
    // A line numbered s with count empty entries; raises the largest scan length.
    CSmallCardScanLine* AddScanLine(int s, int count);

    void CopyFrom(CSmallCardModuleType* src);
    int64_t GetBufferLength() const;
    void SaveToBuffer(uint8_t* buf, int64_t room);
    void LoadFromBuffer(const uint8_t* buf, int64_t room);

private:
    int32_t m_number = -1;
    int32_t m_width = 0;
    int32_t m_height = 0;
    char m_name[32] = {};
    int32_t m_lineCount = 1;
    int32_t m_maxScanLength = 0;
    uint8_t m_flag = 0;
    uint8_t m_reserved[32] = {};
    std::vector<std::unique_ptr<CSmallCardScanLine>> m_lines;
};

struct SSmallCardRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
};

class CSmallCardModuleItem {
public:
    static constexpr int kImageBytes = 96;
    static constexpr uint8_t kMapped = 0x08;

    int GetIndex() const { return m_index; }
    void SetIndex(int v) { m_index = v; }
    int GetModuleType() const { return m_moduleType; }
    void SetModuleType(int v) { m_moduleType = v; }
    int GetDataGroup() const { return m_dataGroup; }
    void SetDataGroup(int v) { m_dataGroup = v; }
    uint8_t GetFlags() const { return m_flags; }
    void SetFlags(uint8_t v) { m_flags = v; }
    SSmallCardRect GetRect() const { return m_rect; }
    void SetRect(const SSmallCardRect& r) { m_rect = r; }

    void CopyFrom(const CSmallCardModuleItem* src);
    void SaveToBuffer(uint8_t* buf, int64_t room) const;
    void LoadFromBuffer(const uint8_t* buf, int64_t room);

private:
    int32_t m_index = 0;
    int32_t m_moduleType = -1;
    int32_t m_dataGroup = -1;
    uint8_t m_flags = 0;
    SSmallCardRect m_rect;
    uint8_t m_reserved[64] = {};
};

class CSmallCardTypeInfo {
public:
    static constexpr int kHeaderBytes = 116;

    int GetSmallCardType() const { return m_number; }
    void SetSmallCardType(int v) { m_number = v; }
    int GetWidth() const { return m_width; }
    void SetWidth(int v) { m_width = v; }
    int GetHeight() const { return m_height; }
    void SetHeight(int v) { m_height = v; }
    void GetName(char* dst, int len) const;
    void SetName(const char* src, int len);
    int GetModuleItemCount() const { return m_itemCount; }
    int GetModuleTypeCount() const { return m_moduleTypeCount; }

    // Module items.
    int GetItemCountHeld() const { return int(m_items.size()); }
    CSmallCardModuleItem* GetItem(int index) const;
    CSmallCardModuleItem* GetItemAt(int pos) const;
    void AddItem(const CSmallCardModuleItem* item);
    void ClearItems() { m_items.clear(); }
    void AddItemGrid(int moduleType, int x0, int y0, int rows, int cols);
    void RemoveItemByIndex(int index);
    void RemoveItemByDataGroup(int group);
    void RemoveItemsOfModuleType(int moduleType);
    void RenumberItems();
    void SortItemsByIndex();
    void ClearItemSelection();
    int CountItemsOfModuleType(int moduleType) const;
    void GetItemExtent(int& right, int& bottom) const;

    // Module types.
    int GetModuleTypeCountHeld() const { return int(m_moduleTypes.size()); }
    CSmallCardModuleType* GetModuleType(int number) const;
    CSmallCardModuleType* GetModuleTypeAt(int pos) const;
    void AddModuleType(CSmallCardModuleType* type);
    void ClearModuleTypes() { m_moduleTypes.clear(); }
    // Removes module type m; the module types above it move down by one and
    // the items of the removed type lose their module type (-1).
    void RemoveModuleType(int m);

    void CopyFrom(CSmallCardTypeInfo* src);
    int64_t GetBufferLength() const;
    int SaveToBuffer(uint8_t* buf, int64_t room);
    int LoadFromBuffer(const uint8_t* buf, int64_t room);

private:
    int32_t m_number = -1;
    int32_t m_width = 0;
    int32_t m_height = 0;
    char m_name[32] = {};
    int32_t m_itemCount = 0;
    int32_t m_moduleTypeCount = 0;
    uint8_t m_reserved[64] = {};
    std::vector<std::unique_ptr<CSmallCardModuleItem>> m_items;
    std::vector<std::unique_ptr<CSmallCardModuleType>> m_moduleTypes;
};
