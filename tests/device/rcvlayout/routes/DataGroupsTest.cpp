#include "RouteTestBytes.h"

#include "TQHVNDevice/ResultCodes.h"
#include "rcvlayout/routes/NormalDataGroup.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>

namespace {

std::unique_ptr<CNormalDataGroup> Template(int w, int h, int items)
{
    auto g = std::make_unique<CNormalDataGroup>();
    g->SetRect({0, 0, w, h});
    g->SetItemCount(items);
    g->CreateItems(items);
    return g;
}

SRouteRect RectOf(const CNormalDataGroupList& list, int index)
{
    const CNormalDataGroup* g = list.FindByIndex(index);
    return g ? g->GetRect() : SRouteRect{-1, -1, -1, -1};
}

} // namespace

// Protects: group and list image sizes, and a hand-written data-group list
// image that loads and saves back byte for byte (an invalid group stores nothing).
TEST(DataGroups, ImagesAndFixtureRoundTrip)
{
    auto two = Template(16, 16, 2);
    EXPECT_EQ(two->GetSize(), 235);
    CNormalDataGroupList invalidOnly;
    invalidOnly.Add(two.get());
    invalidOnly.GetAt(0)->SetValid(false);
    EXPECT_EQ(invalidOnly.GetSize(), 0);
    uint8_t guard[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    invalidOnly.SaveToBuffer(guard, 4);
    EXPECT_EQ(guard[0], 0xEE);

    const Bytes item = Le32(0) + Le32(3) + Le32(0) + Le32(2) + Hex("09") + Le32(1) + Le32(2) + Le32(16) + Le32(8) +
        Zeros(48) + Le32(1);
    ASSERT_EQ(item.size(), 85u);
    const Bytes group = Le32(4) + Le32(1) + Le32(1) + Hex("03") + Le32(64) + Le32(32) + Le32(16) + Le32(16) + Zeros(32) +
        Le32(0) + item;
    ASSERT_EQ(group.size(), 150u);
    const Bytes image = group + group;

    CNormalDataGroupList list;
    EXPECT_EQ(list.LoadFromBuffer(image.data(), 2, int64_t(image.size())), 0);
    ASSERT_EQ(list.GetCount(), 2);
    const CNormalDataGroupItem* it = list.GetItem(4, 0);
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->GetOutput(), 3);
    EXPECT_TRUE(it->IsAssigned());
    EXPECT_EQ(it->GetRouteNumber(), 2);
    EXPECT_EQ(it->GetModuleType(), 1);
    SRouteRect r;
    list.GetItemRect(4, 0, r);
    EXPECT_EQ(r.x, 65);
    EXPECT_EQ(r.y, 34);
    EXPECT_TRUE(list.IsSelected(4));
    Bytes saved(image.size());
    list.SaveToBuffer(saved.data(), int64_t(saved.size()));
    EXPECT_EQ(saved, image);

    // A hostile item count reads only the items present.
    Bytes hostile = group;
    hostile[8] = 0xFF;
    hostile[9] = 0xFF;
    hostile[10] = 0xFF;
    hostile[11] = 0x7F;
    CNormalDataGroup g;
    g.LoadFromBuffer(hostile.data(), int64_t(hostile.size()));
    EXPECT_EQ(g.GetItemCount(), 1);
    EXPECT_EQ(g.GetHeldItemCount(), 1);
}

// Protects: a grid is laid out column by column, its groups valid and
// unassigned; outputs set and cleared the assigned bit; the free output.
TEST(DataGroups, GridOutputsAndFreeOutput)
{
    CNormalDataGroupList list;
    auto t = Template(64, 32, 1);
    t->GetItem(0)->SetOutput(7);
    t->GetItem(0)->SetAssigned(true);
    list.AddGrid(t.get(), 0, 0, 2, 3);
    ASSERT_EQ(list.GetCount(), 6);
    const int expected[6][2] = {{0, 0}, {0, 32}, {64, 0}, {64, 32}, {128, 0}, {128, 32}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(RectOf(list, i).x, expected[i][0]);
        EXPECT_EQ(RectOf(list, i).y, expected[i][1]);
        EXPECT_TRUE(list.FindByIndex(i)->IsValid());
        EXPECT_EQ(list.GetItem(i, 0)->GetOutput(), -1);
        EXPECT_FALSE(list.GetItem(i, 0)->IsAssigned());
    }

    list.SetItemOutput(0, 0, 5);
    EXPECT_TRUE(list.GetItem(0, 0)->IsAssigned());
    list.SetItemOutput(0, 0, -1);
    EXPECT_FALSE(list.GetItem(0, 0)->IsAssigned());

    list.SetItemOutput(0, 0, 0);
    list.SetItemOutput(1, 0, 2);
    EXPECT_EQ(list.GetFreeOutput(4), 1);
    list.SetItemOutput(2, 0, 1);
    list.SetItemOutput(3, 0, 3);
    EXPECT_EQ(list.GetFreeOutput(4), -1);
    EXPECT_EQ(list.GetAssignedTotal(), 4);
    list.UnassignAbove(1);
    EXPECT_EQ(list.GetAssignedTotal(), 2);
}

// Protects: selection by rectangle (touching counts), alignment, stacking and
// turning, with the positions written out.
TEST(DataGroups, SelectionAlignmentStackingAndTurning)
{
    CNormalDataGroupList list;
    auto t = Template(20, 10, 1);
    t->GetItem(0)->SetRect({0, 0, 20, 10});
    list.AddGrid(t.get(), 0, 0, 1, 2); // groups at x 0 and 20
    list.SetX(0, 10);
    list.SetX(1, 30);
    list.SetY(1, 40);

    // Bounds whose left equals group 0's right edge (10 + 20) select it and group 1.
    EXPECT_TRUE(list.SelectInRect(30, 0, 100, 100));
    EXPECT_TRUE(list.IsSelected(0));
    EXPECT_TRUE(list.IsSelected(1));
    EXPECT_TRUE(list.IsItemSelected(0, 0));
    EXPECT_FALSE(list.SelectInRect(30, 0, 100, 100));
    EXPECT_TRUE(list.SelectInRect(31, 0, 100, 100));
    EXPECT_FALSE(list.IsSelected(0));
    list.SelectAll();

    EXPECT_EQ(list.AlignSelected(2), 1);
    EXPECT_EQ(RectOf(list, 0).x, 10);
    EXPECT_EQ(RectOf(list, 1).x, 10);
    EXPECT_EQ(list.AlignSelected(2), 0);
    EXPECT_EQ(list.AlignSelected(7), 0);

    EXPECT_EQ(list.StackSelectedHorizontally(), 1);
    EXPECT_EQ(RectOf(list, 1).x, 30);
    EXPECT_EQ(RectOf(list, 1).y, 0);
    EXPECT_EQ(list.StackSelectedVertically(), 1);
    EXPECT_EQ(RectOf(list, 1).x, 10);
    EXPECT_EQ(RectOf(list, 1).y, 10);
    list.DeselectAll();
    EXPECT_EQ(list.StackSelectedVertically(), 0);

    // Extent 128 x 64: a group at (0, 0, 64, 32) turns to (32, 0, 32, 64).
    CNormalDataGroupList turn;
    auto big = Template(64, 32, 1);
    big->GetItem(0)->SetRect({0, 0, 16, 32});
    turn.AddGrid(big.get(), 0, 0, 2, 2);
    turn.Rotate(1);
    const SRouteRect r = RectOf(turn, 0);
    EXPECT_EQ(r.x, 32);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.width, 32);
    EXPECT_EQ(r.height, 64);
    const SRouteRect ir = turn.GetItem(0, 0)->GetRect();
    EXPECT_EQ(ir.x, 0);
    EXPECT_EQ(ir.y, 0);
    EXPECT_EQ(ir.width, 32);
    EXPECT_EQ(ir.height, 16);
}

// Protects: copying a group marks every copied item valid and clears the
// reserved bytes of the group and its items.
TEST(DataGroups, CopyMarksItemsValidAndClearsReserved)
{
    const Bytes item = Le32(0) + Le32(-1) + Le32(0) + Le32(0) + Hex("00") + Zeros(16) + Hex("AA") + Zeros(47) + Le32(0);
    const Bytes group = Le32(0) + Le32(0) + Le32(1) + Hex("01") + Zeros(16) + Hex("BB") + Zeros(31) + Le32(0) + item;
    CNormalDataGroup loaded;
    loaded.LoadFromBuffer(group.data(), int64_t(group.size()));
    ASSERT_EQ(loaded.Reserved()[0], 0xBB);
    ASSERT_EQ(loaded.GetItem(0)->Reserved()[0], 0xAA);
    EXPECT_FALSE(loaded.GetItem(0)->IsValid());
    CNormalDataGroup copy;
    copy.CopyFrom(&loaded);
    EXPECT_EQ(copy.Reserved()[0], 0);
    EXPECT_EQ(copy.GetItem(0)->Reserved()[0], 0);
    EXPECT_TRUE(copy.GetItem(0)->IsValid());
}

// Protects: a group's or an item's rectangle from an image, which the extent
// and the cabinet offsets sum (x + width and the like), is refused where it
// is read when it leaves the 2048-pixel layout; the edges still load.
TEST(DataGroups, GeometryOutsideTheLayoutIsRefused)
{
    // Group rect at 13, its item's rect at 65 + 17.
    constexpr size_t kGx = 13, kGy = 17, kGw = 21, kGh = 25, kIx = 82, kIy = 86, kIw = 90, kIh = 94;
    const struct {
        const char* name;
        std::vector<std::pair<size_t, int32_t>> fields;
        int expected;
    } cases[] = {
        {"group x INT_MAX", {{kGx, INT_MAX}}, hvn::E_MALFORMED},
        {"group width INT_MAX", {{kGw, INT_MAX}}, hvn::E_MALFORMED},
        {"group y INT_MIN", {{kGy, INT_MIN}}, hvn::E_MALFORMED},
        {"group height -1", {{kGh, -1}}, hvn::E_MALFORMED},
        {"group right edge 2049", {{kGx, 2040}, {kGw, 9}}, hvn::E_MALFORMED},
        {"item x INT_MAX", {{kIx, INT_MAX}}, hvn::E_MALFORMED},
        {"item width INT_MIN", {{kIw, INT_MIN}}, hvn::E_MALFORMED},
        {"item bottom edge 2049", {{kIy, 2048}, {kIh, 1}}, hvn::E_MALFORMED},
        {"group and item at the edges", {{kGx, 2032}, {kGw, 16}, {kGy, 0}, {kGh, 2048}, {kIx, 0}, {kIw, 2048}, {kIy, 2047}, {kIh, 1}}, 0},
    };
    const Bytes item = Le32(0) + Le32(3) + Le32(0) + Le32(2) + Hex("09") + Le32(1) + Le32(2) + Le32(16) + Le32(8) +
        Zeros(48) + Le32(1);
    const Bytes group = Le32(0) + Le32(0) + Le32(1) + Hex("01") + Le32(64) + Le32(32) + Le32(16) + Le32(16) + Zeros(32) +
        Le32(0) + item;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes image = group;
        for (const auto& f : c.fields) {
            const Bytes b = Le32(f.second);
            std::copy(b.begin(), b.end(), image.begin() + long(f.first));
        }
        CNormalDataGroup g;
        EXPECT_EQ(g.LoadFromBuffer(image.data(), int64_t(image.size())), c.expected);
        CNormalDataGroupList list;
        EXPECT_EQ(list.LoadFromBuffer(image.data(), 1, int64_t(image.size())), c.expected);
        if (c.expected != 0)
            continue;
        int width = 0, height = 0;
        list.GetExtent(width, height);
        EXPECT_EQ(width, 2048);
        EXPECT_EQ(height, 2048);
        list.Rotate(1);
        EXPECT_EQ(RectOf(list, 0).x, 0);
    }
}

// Protects: data-group geometry set near int's limits (turning, extents,
// item places, alignment, stacking, grids) is computed in 64 bits and held
// at int's limits; expected values worked out by hand.
TEST(DataGroups, GeometryAtIntLimitsHolds)
{
    struct TurnCase {
        SRouteRect r;
        int code, W, H;
        SRouteRect out;
    };
    const TurnCase turns[] = {
        {{10, 20, 30, 40}, 1, 200, 100, {40, 10, 40, 30}},
        {{10, 20, 30, 40}, 2, 200, 100, {160, 40, 30, 40}},
        {{10, 20, 30, 40}, 3, 200, 100, {20, 160, 40, 30}},
        {{10, 20, 30, 40}, 4, 200, 100, {160, 20, 30, 40}},
        // 0 - (-2^31) - 0 = 2^31 held; 100 - (-2^31) - 10 = 2^31 + 90 held.
        {{INT32_MIN, INT32_MIN, 10, 0}, 1, 100, 0, {INT32_MAX, INT32_MIN, 0, 10}},
        {{INT32_MIN, 0, 10, 10}, 4, 100, 0, {INT32_MAX, 0, 10, 10}},
        // INT32_MIN - 2147483647 - 2147483647 held at INT32_MIN.
        {{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}, 2, INT32_MIN, INT32_MIN, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}},
    };
    for (const TurnCase& c : turns) {
        const SRouteRect o = TurnRect(c.r, c.code, c.W, c.H);
        EXPECT_EQ(o.x, c.out.x) << c.code << " " << c.r.x;
        EXPECT_EQ(o.y, c.out.y) << c.code << " " << c.r.x;
        EXPECT_EQ(o.width, c.out.width);
        EXPECT_EQ(o.height, c.out.height);
    }

    auto t = Template(10, 5, 1);
    t->GetItem(0)->SetRect({1, -1, 2, 2});
    CNormalDataGroupList list;
    list.AddGrid(t.get(), 0, 0, 1, 2);
    list.SetRect(0, {INT32_MAX - 5, 10, 10, INT32_MAX}); // right 2^31 + 4, bottom 2^31 + 9
    list.SetRect(1, {0, 0, 10, 5});
    int width = 0, height = 0;
    list.GetExtent(width, height);
    EXPECT_EQ(width, INT32_MAX);
    EXPECT_EQ(height, INT32_MAX);

    list.SetRect(0, {INT32_MAX, INT32_MIN, 10, 5});
    SRouteRect item;
    list.GetItemRect(0, 0, item); // (2^31 - 1 + 1, -2^31 - 1) held
    EXPECT_EQ(item.x, INT32_MAX);
    EXPECT_EQ(item.y, INT32_MIN);
    EXPECT_EQ(item.width, 2);

    // Right edges: 2147483637 + 20 = 2^31 + 9 held at INT32_MAX, and 10; both
    // then end at INT32_MAX: x = INT32_MAX - 20 and INT32_MAX - 10.
    list.SetRect(0, {INT32_MAX - 10, 0, 20, 5});
    list.SetRect(1, {0, 0, 10, 5});
    list.SelectAll();
    EXPECT_EQ(list.AlignSelected(3), 1);
    EXPECT_EQ(RectOf(list, 0).x, INT32_MAX - 20);
    EXPECT_EQ(RectOf(list, 1).x, INT32_MAX - 10);

    // Stacked beside (INT32_MAX - 5) + 10 = 2^31 + 4, held.
    list.SetRect(0, {INT32_MAX - 5, 0, 10, 5});
    EXPECT_EQ(list.StackSelectedHorizontally(), 1);
    EXPECT_EQ(RectOf(list, 1).x, INT32_MAX);
    // Stacked below INT32_MAX - 1 + 5, held.
    list.SetRect(0, {0, INT32_MAX - 1, 10, 5});
    EXPECT_EQ(list.StackSelectedVertically(), 1);
    EXPECT_EQ(RectOf(list, 1).y, INT32_MAX);

    // A grid of groups INT32_MAX wide: x = 0, 2^31 - 1, then 2^32 - 2 held.
    CNormalDataGroupList grid;
    auto wide = Template(INT32_MAX, 1, 0);
    grid.AddGrid(wide.get(), 0, 0, 1, 3);
    ASSERT_EQ(grid.GetCount(), 3);
    EXPECT_EQ(RectOf(grid, 0).x, 0);
    EXPECT_EQ(RectOf(grid, 1).x, INT32_MAX);
    EXPECT_EQ(RectOf(grid, 2).x, INT32_MAX);
}
