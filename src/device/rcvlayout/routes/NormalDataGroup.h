#pragma once
// Data groups: instances of a route type placed in the cabinet, one item per
// route of the type naming the card output that feeds it.
#include "rcvlayout/routes/PixelOffset.h"

#include <cstdint>
#include <memory>
#include <vector>

class CNormalDataGroupItem {
public:
    static constexpr int kImageBytes = 85;
    static constexpr uint8_t kValid = 0x01, kSelected = 0x02, kAssigned = 0x08, kSpareFlag = 0x10;

    int GetIndex() const { return m_index; }
    void SetIndex(int v) { m_index = v; }
    int GetOutput() const { return m_output; }
    void SetOutput(int v) { m_output = v; }
    int GetSpare() const { return m_spare; }
    void SetSpare(int v) { m_spare = v; }
    int GetRouteNumber() const { return m_routeNumber; }
    void SetRouteNumber(int v) { m_routeNumber = v; }
    int GetModuleType() const { return m_moduleType; }
    void SetModuleType(int v) { m_moduleType = v; }
    SRouteRect GetRect() const { return m_rect; }
    void SetRect(const SRouteRect& r) { m_rect = r; }
    uint8_t GetFlags() const { return m_flags; }
    bool IsValid() const { return m_flags & kValid; }
    void SetValid(bool on) { SetFlag(kValid, on); }
    bool IsSelected() const { return m_flags & kSelected; }
    void SetSelected(bool on) { SetFlag(kSelected, on); }
    bool IsAssigned() const { return m_flags & kAssigned; }
    void SetAssigned(bool on) { SetFlag(kAssigned, on); }
    bool GetSpareFlag() const { return m_flags & kSpareFlag; }
    void SetSpareFlag(bool on) { SetFlag(kSpareFlag, on); }
    const uint8_t* Reserved() const { return m_reserved; }

    void CopyFrom(const CNormalDataGroupItem* src);
    int GetSize() const { return kImageBytes; }
    int SaveToBuffer(uint8_t* buf, int64_t room) const;
    int LoadFromBuffer(const uint8_t* bytes, int64_t room);
    void Rotate(int code, int W, int H) { m_rect = TurnRect(m_rect, code, W, H); }

private:
    void SetFlag(uint8_t bit, bool on) { m_flags = on ? uint8_t(m_flags | bit) : uint8_t(m_flags & ~bit); }

    int32_t m_index = 0;
    int32_t m_output = -1;
    int32_t m_spare = 0;
    int32_t m_routeNumber = 0;
    uint8_t m_flags = 0;
    SRouteRect m_rect;
    uint8_t m_reserved[48] = {};
    int32_t m_moduleType = 0;
};

class CNormalDataGroup {
public:
    static constexpr int kHeaderBytes = 65;
    static constexpr uint8_t kValid = 0x01, kSelected = 0x02;

    CNormalDataGroup() = default;
    CNormalDataGroup(const CNormalDataGroup&) = delete;
    CNormalDataGroup& operator=(const CNormalDataGroup&) = delete;

    int GetIndex() const { return m_index; }
    void SetIndex(int v) { m_index = v; }
    int GetRouteType() const { return m_routeType; }
    void SetRouteType(int v) { m_routeType = v; }
    int GetItemCount() const { return m_itemCount; }
    void SetItemCount(int v) { m_itemCount = v; }
    SRouteRect GetRect() const { return m_rect; }
    void SetRect(const SRouteRect& r) { m_rect = r; }
    void SetX(int x) { m_rect.x = x; }
    void SetY(int y) { m_rect.y = y; }
    uint8_t GetFlags() const { return m_flags; }
    bool IsValid() const { return m_flags & kValid; }
    void SetValid(bool on) { m_flags = on ? uint8_t(m_flags | kValid) : uint8_t(m_flags & ~kValid); }
    bool IsSelected() const { return m_flags & kSelected; }
    void SetSelected(bool on) { m_flags = on ? uint8_t(m_flags | kSelected) : uint8_t(m_flags & ~kSelected); }
    const uint8_t* Reserved() const { return m_reserved; }

    // Items held, in list order (the item count field is kept apart).
    int GetHeldItemCount() const { return int(m_items.size()); }
    CNormalDataGroupItem* GetHeldItem(int pos) const
    {
        return pos >= 0 && pos < GetHeldItemCount() ? m_items[size_t(pos)].get() : nullptr;
    }
    CNormalDataGroupItem* GetItem(int index) const;
    void CreateItems(int count);
    void ClearItems() { m_items.clear(); }
    void CopyFrom(const CNormalDataGroup* src);

    void SelectItems();
    void DeselectItems();
    bool AreAllItemsSelected() const;
    int GetSelectedItemCount() const;
    bool SelectItemsInRect(int left, int top, int right, int bottom);
    int GetAssignedCount() const;
    void UnassignItems();
    void UnassignAbove(int output);
    bool AreAllItemsAssigned() const;
    bool IsOutputUsed(int output) const;
    bool HasSelectedUnassigned() const;
    bool HasUnassigned() const;
    bool HasAssigned() const;

    int64_t GetSize() const { return kHeaderBytes + int64_t(CNormalDataGroupItem::kImageBytes) * GetHeldItemCount(); }
    int SaveToBuffer(uint8_t* buf, int64_t room) const;
    int LoadFromBuffer(const uint8_t* bytes, int64_t room);
    void Rotate(int code, int W, int H);

private:
    int32_t m_index = 0;
    int32_t m_routeType = 0;
    int32_t m_itemCount = 0;
    uint8_t m_flags = 0;
    SRouteRect m_rect;
    uint8_t m_reserved[32] = {};
    std::vector<std::unique_ptr<CNormalDataGroupItem>> m_items;
};

// Data groups in insertion order (or index order after a stacking operation).
// Operations name groups by index; a missing group or item does nothing.
class CNormalDataGroupList {
public:
    void Clear() { m_groups.clear(); }
    int GetCount() const { return int(m_groups.size()); }
    CNormalDataGroup* GetAt(int pos) const
    {
        return pos >= 0 && pos < GetCount() ? m_groups[size_t(pos)].get() : nullptr;
    }
    CNormalDataGroup* FindByIndex(int index) const;
    CNormalDataGroupItem* GetItem(int group, int item) const;
    void Add(const CNormalDataGroup* group);
    void AddGrid(const CNormalDataGroup* tmpl, int x0, int y0, int rows, int cols);
    void RemoveByIndex(int index);
    void RemoveByRouteType(int type);
    void Renumber();
    void SetRouteType(int group, int type);
    void SetRect(int group, const SRouteRect& r);
    void SetX(int group, int x);
    void SetY(int group, int y);
    void SetItemOutput(int group, int item, int output);
    void GetItemRect(int group, int item, SRouteRect& out) const;
    void GetExtent(int& width, int& height) const;
    int GetAssignedTotal() const;
    void UnassignAbove(int output);
    bool AreAllAssigned() const;
    bool IsOutputUsed(int output) const;
    bool HasSelectedUnassigned() const;
    bool HasAssigned() const;
    bool HasUnassigned(int group) const;
    int GetFreeOutput(int count) const;

    void SelectAll();
    void DeselectAll();
    bool AreAllSelected() const;
    bool IsSelected(int group) const;
    bool IsItemSelected(int group, int item) const;
    int GetSelectedCount() const;
    int GetSelectedItemCount() const;
    bool SelectInRect(int left, int top, int right, int bottom);
    int AlignSelected(int edge);
    int StackSelectedVertically() { return StackSelected(true); }
    int StackSelectedHorizontally() { return StackSelected(false); }
    void Rotate(int code);
    void CopyFrom(const CNormalDataGroupList* src);

    int64_t GetSize() const;
    int SaveToBuffer(uint8_t* buf, int64_t room) const;
    int LoadFromBuffer(const uint8_t* bytes, int count, int64_t room);

private:
    int StackSelected(bool vertical);
    std::vector<std::unique_ptr<CNormalDataGroup>> m_groups;
};

// True when the rectangle lies outside the bounds; touching counts as inside.
inline bool RectOutside(const SRouteRect& r, int left, int top, int right, int bottom)
{
    return int64_t(r.x) + r.width < left || int64_t(r.y) + r.height < top || right < r.x || bottom < r.y;
}
