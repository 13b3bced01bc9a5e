/*
 * Keeps the data groups of a layout, where each group is a rectangle with items placed relative to
 * its corner, and edits, selects, assigns, rotates and serialises them. Calls enter at the list,
 * which finds a group by its stored index, not its place in the vector, and hands the work down to
 * the group and its items. Each level owns the one below through unique_ptr, so returned pointers
 * are borrowed. An item's output number and assigned flag are set together, with -1 standing for
 * no output. Copying and rectangle selection count through indexes from 0, so Renumber must follow
 * a removal.
 */
#include "rcvlayout/routes/NormalDataGroup.h"

#include "rcvlayout/routes/RouteImage.h"

#include "tqcommon/WideMath.h"

#include <algorithm>
#include <cstring>

// ---- items -----------------------------------------------------------------

void CNormalDataGroupItem::CopyFrom(const CNormalDataGroupItem* src)
{
    if (!src || src == this)
        return;
    m_index = src->m_index;
    m_output = src->m_output;
    m_spare = src->m_spare;
    m_routeNumber = src->m_routeNumber;
    m_flags = src->m_flags;
    m_rect = src->m_rect;
    m_moduleType = src->m_moduleType;
    // Reserved bytes are zeroed, not copied. An item loaded from an image writes its own reserved
    // bytes back, while a copy of it writes zeros.
    std::memset(m_reserved, 0, sizeof m_reserved);
}

int CNormalDataGroupItem::SaveToBuffer(uint8_t* buf, int64_t room) const
{
    if (!buf)
        return hvn::E_LIST_MISSING;
    // The order of fields here is the image format and must match LoadFromBuffer line for line.
    // The group steps from item to item by kImageBytes, so a new field also has to be reflected in
    // that constant.
    tq::RoomClampedWriter w(buf, room);
    w.Field(m_index);
    w.Field(m_output);
    w.Field(m_spare);
    w.Field(m_routeNumber);
    w.Field(m_flags);
    WriteRect(w, m_rect);
    w.Bytes(m_reserved, sizeof m_reserved);
    w.Field(m_moduleType);
    return 0;
}

int CNormalDataGroupItem::LoadFromBuffer(const uint8_t* bytes, int64_t room)
{
    tq::RoomClampedReader r(bytes, room);
    r.Field(m_index);
    r.Field(m_output);
    r.Field(m_spare);
    r.Field(m_routeNumber);
    r.Field(m_flags);
    ReadRect(r, m_rect);
    r.Bytes(m_reserved, sizeof m_reserved);
    r.Field(m_moduleType);
    // The rectangle is judged after the whole record is read, so an item that reports E_MALFORMED
    // still holds the values from the image.
    return RectInLayout(m_rect) ? 0 : hvn::E_MALFORMED;
}

// ---- one group ---------------------------------------------------------------

CNormalDataGroupItem* CNormalDataGroup::GetItem(int index) const
{
    // Linear search on the stored index; with duplicates the first one in the vector wins.
    for (const auto& it : m_items)
        if (it->GetIndex() == index)
            return it.get();
    return nullptr;
}

void CNormalDataGroup::CreateItems(int count)
{
    // Existing items are destroyed first, so pointers obtained earlier from GetItem dangle. The
    // new indexes run from 0 to count - 1, the gap-free numbering CopyFrom looks for; a zero or
    // negative count leaves the group empty.
    ClearItems();
    for (int i = 0; i < count; ++i) {
        auto item = std::make_unique<CNormalDataGroupItem>();
        item->SetIndex(i);
        m_items.push_back(std::move(item));
    }
}

void CNormalDataGroup::CopyFrom(const CNormalDataGroup* src)
{
    // The self test matters: ClearItems below would destroy the source's items before they could
    // be copied.
    if (!src || src == this)
        return;
    ClearItems();
    m_index = src->m_index;
    m_routeType = src->m_routeType;
    m_itemCount = src->m_itemCount;
    m_flags = src->m_flags;
    m_rect = src->m_rect;
    std::memset(m_reserved, 0, sizeof m_reserved);
    for (int i = 0; i < src->GetHeldItemCount(); ++i) {
        auto item = std::make_unique<CNormalDataGroupItem>();
        // Looked up by index, so the copy ends up in index order even if the source is not. An
        // index the source lacks leaves a default item in that place.
        if (const CNormalDataGroupItem* from = src->GetItem(i))
            item->CopyFrom(from);
        item->SetValid(true);
        m_items.push_back(std::move(item));
    }
}

void CNormalDataGroup::SelectItems()
{
    for (auto& it : m_items)
        it->SetSelected(true);
}

void CNormalDataGroup::DeselectItems()
{
    for (auto& it : m_items)
        it->SetSelected(false);
}

bool CNormalDataGroup::AreAllItemsSelected() const
{
    return std::all_of(m_items.begin(), m_items.end(), [](const auto& it) { return it->IsSelected(); });
}

int CNormalDataGroup::GetSelectedItemCount() const
{
    return int(std::count_if(m_items.begin(), m_items.end(), [](const auto& it) { return it->IsSelected(); }));
}

bool CNormalDataGroup::SelectItemsInRect(int left, int top, int right, int bottom)
{
    bool changed = false;
    for (auto& it : m_items) {
        SRouteRect r = it->GetRect();
        // Item rectangles are relative to the group, while the selection rectangle is in layout
        // coordinates. An item at x 16 in a group at x 64 is tested at x 80. The sum is formed in
        // 64 bits so that it cannot overflow before SatInt narrows it.
        r.x = tq::SatInt(int64_t(r.x) + m_rect.x);
        r.y = tq::SatInt(int64_t(r.y) + m_rect.y);
        const bool inside = !RectOutside(r, left, top, right, bottom);
        // Selection is replaced, not added to: an item outside the rectangle loses its mark. The
        // result reports whether an item's mark really changed.
        if (inside != it->IsSelected()) {
            it->SetSelected(inside);
            changed = true;
        }
    }
    return changed;
}

int CNormalDataGroup::GetAssignedCount() const
{
    return int(std::count_if(m_items.begin(), m_items.end(), [](const auto& it) { return it->IsAssigned(); }));
}

void CNormalDataGroup::UnassignItems()
{
    // Clears the number as well as the flag, keeping the rule that an unassigned item carries -1.
    for (auto& it : m_items) {
        it->SetOutput(-1);
        it->SetAssigned(false);
    }
}

void CNormalDataGroup::UnassignAbove(int output)
{
    for (auto& it : m_items) {
        // The limit itself is kept: UnassignAbove(15) leaves output 15 alone and clears 16 and up.
        if (it->IsAssigned() && it->GetOutput() > output) {
            it->SetOutput(-1);
            it->SetAssigned(false);
        }
    }
}

bool CNormalDataGroup::AreAllItemsAssigned() const
{
    // A group without items gives true, so HasUnassigned is false for it.
    return std::all_of(m_items.begin(), m_items.end(), [](const auto& it) { return it->IsAssigned(); });
}

bool CNormalDataGroup::IsOutputUsed(int output) const
{
    return std::any_of(m_items.begin(), m_items.end(),
        [output](const auto& it) { return it->IsAssigned() && it->GetOutput() == output; });
}

bool CNormalDataGroup::HasSelectedUnassigned() const
{
    return std::any_of(m_items.begin(), m_items.end(),
        [](const auto& it) { return it->IsSelected() && !it->IsAssigned(); });
}

bool CNormalDataGroup::HasUnassigned() const { return !AreAllItemsAssigned(); }

bool CNormalDataGroup::HasAssigned() const { return GetAssignedCount() > 0; }

int CNormalDataGroup::SaveToBuffer(uint8_t* buf, int64_t room) const
{
    if (!buf)
        return hvn::E_LIST_MISSING;
    tq::RoomClampedWriter w(buf, room);
    w.Field(m_index);
    w.Field(m_routeType);
    // The count written is the number of item records that follow.
    w.Field(int32_t(m_items.size()));
    w.Field(m_flags);
    WriteRect(w, m_rect);
    w.Bytes(m_reserved, sizeof m_reserved);
    // Stores the first item's index, or 0 for an empty group. LoadFromBuffer steps over these 4
    // bytes, but they must stay in place or the item records behind them would shift.
    w.Field(int32_t(m_items.empty() ? 0 : m_items.front()->GetIndex()));
    for (const auto& it : m_items) {
        // Running out of room ends the loop and the method still returns 0, so the caller has to
        // size the buffer beforehand.
        if (w.Left() <= 0)
            break;
        it->SaveToBuffer(w.Here(), w.Left());
        w.Skip(std::min<int64_t>(CNormalDataGroupItem::kImageBytes, w.Left()));
    }
    return 0;
}

int CNormalDataGroup::LoadFromBuffer(const uint8_t* bytes, int64_t room)
{
    if (!bytes)
        return hvn::E_MALFORMED;
    tq::RoomClampedReader r(bytes, room);
    r.Field(m_index);
    r.Field(m_routeType);
    r.Field(m_itemCount);
    r.Field(m_flags);
    ReadRect(r, m_rect);
    r.Bytes(m_reserved, sizeof m_reserved);
    r.Skip(4);
    // Done only after the header is read, so a null image leaves the group as it was, while any
    // other load replaces its items.
    ClearItems();
    // Only the item records that are present are created.
    int loaded = 0;
    int rc = RectInLayout(m_rect) ? 0 : hvn::E_MALFORMED;
    // The count from the image is only an upper limit. A count of 5 with bytes for 2 records gives
    // 2 items, and a negative count or a bad group rectangle gives none.
    while (rc == 0 && loaded < m_itemCount && r.Left() > 0) {
        auto item = std::make_unique<CNormalDataGroupItem>();
        rc = item->LoadFromBuffer(r.Here(), r.Left());
        r.Skip(std::min<int64_t>(CNormalDataGroupItem::kImageBytes, r.Left()));
        // A malformed item is kept and counted before the loop stops, so after a failure
        // m_itemCount still equals the number of items held.
        m_items.push_back(std::move(item));
        ++loaded;
    }
    m_itemCount = loaded;
    return rc;
}

void CNormalDataGroup::Rotate(int code, int W, int H)
{
    // The size from before the turn is saved because the items are turned within the group's old
    // box, and m_rect is overwritten before they get their turn.
    const int w0 = m_rect.width;
    const int h0 = m_rect.height;
    m_rect = TurnRect(m_rect, code, W, H);
    for (auto& it : m_items)
        it->Rotate(code, w0, h0);
}

// ---- the list ----------------------------------------------------------------

CNormalDataGroup* CNormalDataGroupList::FindByIndex(int index) const
{
    for (const auto& g : m_groups)
        if (g->GetIndex() == index)
            return g.get();
    return nullptr;
}

CNormalDataGroupItem* CNormalDataGroupList::GetItem(int group, int item) const
{
    const CNormalDataGroup* g = FindByIndex(group);
    return g ? g->GetItem(item) : nullptr;
}

void CNormalDataGroupList::Add(const CNormalDataGroup* group)
{
    if (!group)
        return;
    auto copy = std::make_unique<CNormalDataGroup>();
    // The copy keeps the source's index, unlike AddGrid, which assigns new ones. The caller must
    // choose an index not yet in use, or FindByIndex will return the earlier group.
    copy->CopyFrom(group);
    copy->SetValid(true);
    m_groups.push_back(std::move(copy));
}

void CNormalDataGroupList::AddGrid(const CNormalDataGroup* tmpl, int x0, int y0, int rows, int cols)
{
    if (!tmpl)
        return;
    const SRouteRect t = tmpl->GetRect();
    // Fills column by column. With a 64x32 template at (0,0), 2 rows and 3 columns, index 0 lands
    // at (0,0), 1 at (0,32) and 2 at (64,0).
    for (int i = 0; i < cols; ++i) {
        for (int j = 0; j < rows; ++j) {
            auto copy = std::make_unique<CNormalDataGroup>();
            copy->CopyFrom(tmpl);
            // The next index is the current count, which is unique only while numbering has no
            // gaps. After removing 1 from groups 0, 1 and 2, the new group would get 2 a second
            // time; Renumber avoids that.
            copy->SetIndex(GetCount());
            copy->SetRect({tq::SatInt(x0 + int64_t(i) * t.width), tq::SatInt(y0 + int64_t(j) * t.height), t.width, t.height});
            copy->SetValid(true);
            // The template's outputs would otherwise be repeated in each cell of the grid.
            copy->UnassignItems();
            m_groups.push_back(std::move(copy));
        }
    }
}

void CNormalDataGroupList::RemoveByIndex(int index)
{
    // Removes the first match only and leaves the other indexes alone, so a gap remains until
    // Renumber runs.
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it) {
        if ((*it)->GetIndex() == index) {
            m_groups.erase(it);
            return;
        }
    }
}

void CNormalDataGroupList::RemoveByRouteType(int type)
{
    m_groups.erase(std::remove_if(m_groups.begin(), m_groups.end(),
                       [type](const auto& g) { return g->GetRouteType() == type; }),
        m_groups.end());
}

void CNormalDataGroupList::Renumber()
{
    // Gives each group its place in the vector as index. Indexes a caller noted before this may
    // now name a different group.
    for (size_t i = 0; i < m_groups.size(); ++i)
        m_groups[i]->SetIndex(int(i));
}

void CNormalDataGroupList::SetRouteType(int group, int type)
{
    if (CNormalDataGroup* g = FindByIndex(group))
        g->SetRouteType(type);
}

void CNormalDataGroupList::SetRect(int group, const SRouteRect& r)
{
    if (CNormalDataGroup* g = FindByIndex(group))
        g->SetRect(r);
}

void CNormalDataGroupList::SetX(int group, int x)
{
    if (CNormalDataGroup* g = FindByIndex(group))
        g->SetX(x);
}

void CNormalDataGroupList::SetY(int group, int y)
{
    if (CNormalDataGroup* g = FindByIndex(group))
        g->SetY(y);
}

void CNormalDataGroupList::SetItemOutput(int group, int item, int output)
{
    if (CNormalDataGroupItem* it = GetItem(group, item)) {
        it->SetOutput(output);
        // An output of -1 is the way to unassign an item; any other value marks it assigned,
        // without a check against the number of outputs.
        it->SetAssigned(output != -1);
    }
}

void CNormalDataGroupList::GetItemRect(int group, int item, SRouteRect& out) const
{
    const CNormalDataGroup* g = FindByIndex(group);
    // When the group or item is not found, out keeps whatever the caller put in it.
    const CNormalDataGroupItem* it = g ? g->GetItem(item) : nullptr;
    if (!it)
        return;
    const SRouteRect gr = g->GetRect();
    const SRouteRect ir = it->GetRect();
    out = {tq::SatInt(int64_t(gr.x) + ir.x), tq::SatInt(int64_t(gr.y) + ir.y), ir.width, ir.height};
}

void CNormalDataGroupList::GetExtent(int& width, int& height) const
{
    // Only ever enlarges the values passed in, so callers must initialise both. Starting at 0,
    // groups at x 0 and 64 that are 64 wide give a width of 128.
    for (const auto& g : m_groups) {
        const SRouteRect r = g->GetRect();
        width = std::max(width, tq::SatInt(int64_t(r.x) + r.width));
        height = std::max(height, tq::SatInt(int64_t(r.y) + r.height));
    }
}

int CNormalDataGroupList::GetAssignedTotal() const
{
    int total = 0;
    // Invalid groups are skipped, as they are in UnassignAbove and when saving.
    for (const auto& g : m_groups)
        if (g->IsValid())
            total += g->GetAssignedCount();
    return total;
}

void CNormalDataGroupList::UnassignAbove(int output)
{
    for (auto& g : m_groups)
        if (g->IsValid())
            g->UnassignAbove(output);
}

bool CNormalDataGroupList::AreAllAssigned() const
{
    return std::all_of(m_groups.begin(), m_groups.end(), [](const auto& g) { return g->AreAllItemsAssigned(); });
}

bool CNormalDataGroupList::IsOutputUsed(int output) const
{
    return std::any_of(m_groups.begin(), m_groups.end(), [output](const auto& g) { return g->IsOutputUsed(output); });
}

bool CNormalDataGroupList::HasSelectedUnassigned() const
{
    return std::any_of(m_groups.begin(), m_groups.end(), [](const auto& g) { return g->HasSelectedUnassigned(); });
}

bool CNormalDataGroupList::HasAssigned() const
{
    return std::any_of(m_groups.begin(), m_groups.end(), [](const auto& g) { return g->HasAssigned(); });
}

bool CNormalDataGroupList::HasUnassigned(int group) const
{
    const CNormalDataGroup* g = FindByIndex(group);
    return g && g->HasUnassigned();
}

int CNormalDataGroupList::GetFreeOutput(int count) const
{
    // Takes the lowest free number: with outputs 0, 1 and 3 used and a count of 4 the answer is 2.
    // If none is free, or count is 0, the result is -1, the same value that means unassigned.
    for (int n = 0; n < count; ++n)
        if (!IsOutputUsed(n))
            return n;
    return -1;
}

void CNormalDataGroupList::SelectAll()
{
    for (auto& g : m_groups) {
        g->SetSelected(true);
        g->SelectItems();
    }
}

void CNormalDataGroupList::DeselectAll()
{
    for (auto& g : m_groups) {
        g->SetSelected(false);
        g->DeselectItems();
    }
}

bool CNormalDataGroupList::AreAllSelected() const
{
    // A group counts only if it and its items are both marked. An empty list gives true.
    return std::all_of(m_groups.begin(), m_groups.end(),
        [](const auto& g) { return g->IsSelected() && g->AreAllItemsSelected(); });
}

bool CNormalDataGroupList::IsSelected(int group) const
{
    const CNormalDataGroup* g = FindByIndex(group);
    return g && g->IsSelected();
}

bool CNormalDataGroupList::IsItemSelected(int group, int item) const
{
    const CNormalDataGroupItem* it = GetItem(group, item);
    return it && it->IsSelected();
}

int CNormalDataGroupList::GetSelectedCount() const
{
    return int(std::count_if(m_groups.begin(), m_groups.end(), [](const auto& g) { return g->IsSelected(); }));
}

int CNormalDataGroupList::GetSelectedItemCount() const
{
    int n = 0;
    for (const auto& g : m_groups)
        n += g->GetSelectedItemCount();
    return n;
}

bool CNormalDataGroupList::SelectInRect(int left, int top, int right, int bottom)
{
    bool changed = false;
    // Goes by index and not by vector position, so the indexes must run without gaps from 0; the
    // first missing one ends the pass.
    for (int index = 0; index < GetCount(); ++index) {
        CNormalDataGroup* g = FindByIndex(index);
        if (!g)
            return false;
        const bool inside = !RectOutside(g->GetRect(), left, top, right, bottom);
        if (inside != g->IsSelected()) {
            g->SetSelected(inside);
            changed = true;
        }
        // Items are tested only when their group overlaps the rectangle, using the group mark just
        // updated above.
        if (g->IsSelected() && g->SelectItemsInRect(left, top, right, bottom))
            changed = true;
    }
    return changed;
}

int CNormalDataGroupList::AlignSelected(int edge)
{
    if (edge < 0 || edge > 3)
        return 0;
    std::vector<CNormalDataGroup*> picked;
    for (auto& g : m_groups)
        if (g->IsValid() && g->IsSelected())
            picked.push_back(g.get());
    if (picked.empty())
        return 0;
    // Edges are 0 top, 1 bottom, 2 left and 3 right, with y growing downwards.
    auto edgeOf = [edge](const SRouteRect& r) {
        switch (edge) {
        case 0: return r.y;
        case 1: return tq::SatInt(int64_t(r.y) + r.height);
        case 2: return r.x;
        default: return tq::SatInt(int64_t(r.x) + r.width);
        }
    };
    int target = edgeOf(picked.front()->GetRect());
    for (const CNormalDataGroup* g : picked) {
        const int e = edgeOf(g->GetRect());
        // Top and left align to the smallest edge, bottom and right to the largest. For edge 1,
        // groups with bottoms at 64 and 96 and heights 64 and 32 get target 96 and move to y 32
        // and 64.
        target = (edge == 0 || edge == 2) ? std::min(target, e) : std::max(target, e);
    }
    // Returning 0 here tells the caller that nothing moved; a single selected group ends here too,
    // being its own target.
    if (std::all_of(picked.begin(), picked.end(), [&](const CNormalDataGroup* g) { return edgeOf(g->GetRect()) == target; }))
        return 0;
    for (CNormalDataGroup* g : picked) {
        const SRouteRect r = g->GetRect();
        switch (edge) {
        case 0: g->SetY(target); break;
        case 1: g->SetY(tq::SatInt(int64_t(target) - r.height)); break;
        case 2: g->SetX(target); break;
        default: g->SetX(tq::SatInt(int64_t(target) - r.width)); break;
        }
    }
    return 1;
}

int CNormalDataGroupList::StackSelected(bool vertical)
{
    // Stacking follows index order, so the vector itself is sorted, even when fewer than two
    // groups are selected. Saving walks the vector and therefore follows the new order as well.
    std::stable_sort(m_groups.begin(), m_groups.end(),
        [](const auto& a, const auto& b) { return a->GetIndex() < b->GetIndex(); });
    const CNormalDataGroup* first = nullptr;
    const CNormalDataGroup* prev = nullptr;
    int walked = 0;
    for (auto& g : m_groups) {
        if (!g->IsValid() || !g->IsSelected())
            continue;
        ++walked;
        if (!first) {
            first = prev = g.get();
            continue;
        }
        const SRouteRect f = first->GetRect();
        const SRouteRect p = prev->GetRect();
        if (vertical) {
            g->SetX(f.x);
            // prev has already been moved, so the positions build on one another. With the first
            // group at y 10 and heights 32, 16 and 32, the groups end up at y 10, 42 and 58.
            g->SetY(tq::SatInt(int64_t(p.y) + p.height));
        } else {
            g->SetY(f.y);
            g->SetX(tq::SatInt(int64_t(p.x) + p.width));
        }
        prev = g.get();
    }
    // Means that two or more groups were stacked, not that a position changed; groups already in
    // place also give 1.
    return walked >= 2 ? 1 : 0;
}

void CNormalDataGroupList::Rotate(int code)
{
    int W = 0;
    int H = 0;
    // Measured once before the loop, because the groups must turn within the same frame; measuring
    // again after one has turned would mix old and new positions.
    GetExtent(W, H);
    for (auto& g : m_groups)
        g->Rotate(code, W, H);
}

void CNormalDataGroupList::CopyFrom(const CNormalDataGroupList* src)
{
    // Without the self test, Clear would empty the list that is about to be read.
    if (!src || src == this)
        return;
    Clear();
    for (int i = 0; i < src->GetCount(); ++i) {
        auto copy = std::make_unique<CNormalDataGroup>();
        // Groups are fetched by index, so the copy is in index order, and a gap in the source
        // leaves a default group there.
        if (const CNormalDataGroup* from = src->FindByIndex(i))
            copy->CopyFrom(from);
        m_groups.push_back(std::move(copy));
    }
}

int64_t CNormalDataGroupList::GetSize() const
{
    int64_t size = 0;
    for (const auto& g : m_groups)
        if (g->IsValid())
            size += g->GetSize();
    return size;
}

int CNormalDataGroupList::SaveToBuffer(uint8_t* buf, int64_t room) const
{
    tq::RoomClampedWriter w(buf, room);
    for (const auto& g : m_groups) {
        if (!g->IsValid())
            continue;
        if (w.Left() <= 0)
            break;
        g->SaveToBuffer(w.Here(), w.Left());
        w.Skip(std::min(g->GetSize(), w.Left()));
    }
    return 0;
}

int CNormalDataGroupList::LoadFromBuffer(const uint8_t* bytes, int count, int64_t room)
{
    Clear();
    tq::RoomClampedReader r(bytes, room);
    for (int i = 0; i < count && r.Left() > 0; ++i) {
        auto g = std::make_unique<CNormalDataGroup>();
        const int rc = g->LoadFromBuffer(r.Here(), r.Left());
        // The size is asked for after loading, when the group holds the items its record really
        // contained; that gives the start of the next group.
        r.Skip(std::min(g->GetSize(), r.Left()));
        m_groups.push_back(std::move(g));
        // The group that failed stays in the list with those before it, so a caller that gets an
        // error has to discard the contents itself. Data that ends before count groups were read
        // is not an error and returns 0.
        if (rc != 0)
            return rc;
    }
    return 0;
}
