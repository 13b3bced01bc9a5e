// Tests of card editing: assigning and releasing cards, appending cards and
// blocks in the wiring orders, selection, alignment and sorting.
#include "TQHVNDevice/RcvLayout.h"
#include "RcvLayoutTestRegions.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <vector>

using rcvlayouttest::Card;
using rcvlayouttest::FillComplex;

namespace {

// Indexes of the cards of (sender, port) laid out as rows x cols by position (rows from the top).
std::vector<std::vector<int>> IndexGrid(const CRcvLayout& layout, int rows, int cols, int w, int h)
{
    std::vector<std::vector<int>> grid(size_t(rows), std::vector<int>(size_t(cols), -99));
    for (uint16_t i = 0; i < layout.GetTotalCount(); ++i) {
        SRcvRegionData r;
        layout.GetRcvRegion(i, r);
        if (!(r.flags & RCV_REGION_INITED))
            continue;
        grid[size_t(r.y / h)][size_t(r.x / w)] = r.index;
    }
    return grid;
}

using Grid = std::vector<std::vector<int>>;

} // namespace

// The eight wiring orders on a 2 x 3 block, card indexes written out row by row from the top.
TEST(RcvLayoutEditing, BatchWiringOrders)
{
    struct Case { int order; Grid expected; };
    const Case cases[] = {
        {0, {{0, 1, 2}, {5, 4, 3}}},
        {1, {{2, 1, 0}, {3, 4, 5}}},
        {2, {{5, 4, 3}, {0, 1, 2}}},
        {3, {{3, 4, 5}, {2, 1, 0}}},
        {4, {{0, 3, 4}, {1, 2, 5}}},
        {5, {{1, 2, 5}, {0, 3, 4}}},
        {6, {{4, 3, 0}, {5, 2, 1}}},
        {7, {{5, 2, 1}, {4, 3, 0}}},
        {9, {{0, 0, 0}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        CRcvLayout layout;
        FillComplex(layout, {});
        ASSERT_TRUE(layout.AddBatchRcvToCurPort(2, 3, 0, 0, 100, 50, c.order));
        EXPECT_EQ(IndexGrid(layout, 2, 3, 100, 50), c.expected) << "order " << c.order;
        EXPECT_EQ(layout.GetSelectedCount(), 6);
    }
    // A 3 x 2 block in order 4 snakes down the first column and up the second.
    CRcvLayout tall;
    FillComplex(tall, {});
    ASSERT_TRUE(tall.AddBatchRcvToCurPort(3, 2, 0, 0, 10, 10, 4));
    EXPECT_EQ(IndexGrid(tall, 3, 2, 10, 10), (Grid{{0, 5}, {1, 4}, {2, 3}}));
}

// A batch continues the chain of its port, deselects earlier cards and goes to the port a backup port stands for.
TEST(RcvLayoutEditing, BatchContinuesChainOnBackedUpPort)
{
    CRcvLayout layout;
    FillComplex(layout, {Card(0, 0, 1, 0, 0, 100, 100, RCV_REGION_INITED | RCV_REGION_SELECTED)});
    ASSERT_TRUE(layout.SetBackupPort(0, 1, 2));
    layout.SetCurPort(2);
    ASSERT_TRUE(layout.AddBatchRcvToCurPort(1, 2, 29950, 0, 100, 100, 0));
    ASSERT_EQ(layout.GetTotalCount(), 3);
    EXPECT_FALSE(layout.IsRcvRegionSelected(uint16_t(0)));
    const SRcvRegionData* a = layout.GetRcvRegion(uint16_t(1));
    const SRcvRegionData* b = layout.GetRcvRegion(uint16_t(2));
    EXPECT_EQ(+a->portIndex, 1);
    EXPECT_EQ(+a->index, 1);
    EXPECT_EQ(+b->index, 2);
    EXPECT_EQ(+a->x, 29950);
    EXPECT_EQ(+b->x, 50);  // 30050 wraps
    EXPECT_FALSE(layout.AddBatchRcvToCurPort(0, 3, 0, 0, 1, 1, 0));
    CRcvLayout simple;
    EXPECT_FALSE(simple.AddBatchRcvToCurPort(1, 1, 0, 0, 1, 1, 0));
}

// Appending cards to the current port: placement, indexes and wrap-around.
TEST(RcvLayoutEditing, AddRcvToCurPort)
{
    CRcvLayout layout;
    FillComplex(layout, {});
    layout.SetCurPort(3);
    ASSERT_TRUE(layout.AddRcvToCurPort(3));
    ASSERT_EQ(layout.GetTotalCount(), 3);
    for (uint16_t i = 0; i < 3; ++i) {
        const SRcvRegionData* r = layout.GetRcvRegion(i);
        EXPECT_EQ(+r->index, i);
        EXPECT_EQ(+r->portIndex, 3);
        EXPECT_EQ(+r->x, 128 * i);
        EXPECT_EQ(+r->y, 0);
        EXPECT_EQ(+r->width, 128);
    }
    // A new port starts right of everything placed so far.
    layout.SetCurPort(4);
    ASSERT_TRUE(layout.AddRcvToCurPort(1));
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(3))->x, 384);
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(3))->index, 0);

    CRcvLayout wrapping;
    FillComplex(wrapping, {Card(0, 0, 0, 29900, 0, 200, 100)});
    ASSERT_TRUE(wrapping.AddRcvToCurPort(1));
    EXPECT_EQ(+wrapping.GetRcvRegion(uint16_t(1))->x, 100);
    EXPECT_FALSE(wrapping.AddRcvToCurPort(0));

    // Removing from the end of the chain.
    layout.SetCurPort(3);
    layout.RemoveRcvFromCurPort(2);
    EXPECT_EQ(layout.GetCurPortRcvCount(), 1);
    EXPECT_TRUE(layout.IsInited(uint16_t(0)));
    layout.RemoveRcvFromCurSender(5);
    EXPECT_EQ(layout.GetCurSenderRcvCount(), 0);
}

// Releasing a card closes the gap in its chain.
TEST(RcvLayoutEditing, ReleaseKeepsChainWithoutGaps)
{
    CRcvLayout layout;
    FillComplex(layout, {Card(0, 0, 0), Card(1, 0, 0, 100), Card(2, 0, 0, 200)});
    ASSERT_TRUE(layout.SetIsInited(uint16_t(1), false));
    EXPECT_EQ(layout.GetInitedCount(), 2);
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(0))->index, 0);
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(2))->index, 1);
    EXPECT_TRUE(layout.IsInited(uint16_t(2)));
    EXPECT_FALSE(layout.IsInited(uint16_t(1)));
    EXPECT_FALSE(layout.SetIsInited(uint16_t(3), false));

    // Assigning again puts it on the current port, index unchanged.
    layout.SetCurPort(5);
    ASSERT_TRUE(layout.SetIsInited(uint16_t(1), true));
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(1))->portIndex, 5);
}

// InitRcv numbers cards after the chain's last and follows sender and port backups.
TEST(RcvLayoutEditing, InitRcv)
{
    CRcvLayout layout;
    ASSERT_EQ(layout.ChangeColRowCount(3, 1), 0);
    layout.ChangeSenderInfoV2(2);
    layout.SetCurSender(1);
    layout.SetCurPort(2);
    ASSERT_TRUE(layout.InitRcv(uint16_t(0), -1, -1, false));
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(0))->index, 0);
    EXPECT_FALSE(layout.InitRcv(uint16_t(0), -1, -1, false));
    ASSERT_TRUE(layout.InitRcv(uint16_t(1), uint16_t(0), 64, -1, false));
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(1))->index, 1);
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(2))->x, 128 + 64);  // positions recomputed

    ASSERT_TRUE(layout.SetBackupSender(0, 1));
    ASSERT_TRUE(layout.SetBackupPort(0, 1, 2));
    ASSERT_TRUE(layout.InitRcv(uint16_t(2), -1, -1, true));
    const SRcvRegionData* r = layout.GetRcvRegion(uint16_t(2));
    EXPECT_EQ(+r->senderIndex, 0);
    EXPECT_EQ(+r->portIndex, 1);
    EXPECT_EQ(+r->index, 0);
}

// No-use marking works in simple style only and takes the card out of its chain.
TEST(RcvLayoutEditing, NoUse)
{
    CRcvLayout complex;
    FillComplex(complex, {Card(0, 0, 0)});
    EXPECT_FALSE(complex.SetNoUse(uint16_t(0), true));
    EXPECT_FALSE(complex.IsNoUse(uint16_t(0)));

    CRcvLayout layout;
    ASSERT_EQ(layout.ChangeColRowCount(3, 1), 0);
    for (uint16_t i = 0; i < 3; ++i)
        ASSERT_TRUE(layout.InitRcv(i, -1, -1, false));
    ASSERT_TRUE(layout.SetNoUse(uint16_t(0), true));
    EXPECT_TRUE(layout.IsNoUse(uint16_t(0)));
    EXPECT_FALSE(layout.IsInited(uint16_t(0)));
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(1))->index, 0);
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(2))->index, 1);
    EXPECT_EQ(layout.GetValidRcvCount(), 2);
    layout.ResetNoUse();
    EXPECT_EQ(layout.GetValidRcvCount(), 3);
}

// Inserting a block before or after the selected card of a chain.
TEST(RcvLayoutEditing, InsertBatch)
{
    struct Case { int before; std::vector<int> oldIndexes; std::vector<int> newIndexes; };
    const Case cases[] = {
        {1, {0, 1, 2, 5, 6}, {3, 4}},
        {0, {0, 1, 2, 3, 6}, {4, 5}},
    };
    for (const Case& c : cases) {
        CRcvLayout layout;
        FillComplex(layout, {Card(0, 0, 0), Card(1, 0, 0), Card(2, 0, 0),
                             Card(3, 0, 0, 0, 0, 100, 100, RCV_REGION_INITED | RCV_REGION_SELECTED), Card(4, 0, 0)});
        ASSERT_TRUE(layout.InsertBatchRcvToCurPort(c.before, 1, 2, 0, 500, 100, 100, 0));
        ASSERT_EQ(layout.GetTotalCount(), 7);
        for (uint16_t i = 0; i < 5; ++i)
            EXPECT_EQ(+layout.GetRcvRegion(i)->index, c.oldIndexes[i]) << "before " << c.before << " card " << i;
        for (uint16_t i = 5; i < 7; ++i) {
            EXPECT_EQ(+layout.GetRcvRegion(i)->index, c.newIndexes[i - 5u]) << "before " << c.before;
            EXPECT_FALSE(layout.IsRcvRegionSelected(i));
            EXPECT_EQ(+layout.GetRcvRegion(i)->y, 500);
        }
    }
    CRcvLayout two;
    FillComplex(two, {Card(0, 0, 0, 0, 0, 1, 1, RCV_REGION_INITED | RCV_REGION_SELECTED),
                      Card(1, 0, 0, 0, 0, 1, 1, RCV_REGION_INITED | RCV_REGION_SELECTED)});
    EXPECT_FALSE(two.InsertBatchRcvToCurPort(1, 1, 1, 0, 0, 1, 1, 0));
}

// Removing the selected cards selects the card before the last removed one.
TEST(RcvLayoutEditing, RemoveSel)
{
    CRcvLayout layout;
    FillComplex(layout, {Card(0, 0, 0), Card(1, 0, 0), Card(2, 0, 0, 0, 0, 100, 100, RCV_REGION_INITED | RCV_REGION_SELECTED)});
    ASSERT_TRUE(layout.RemoveSel());
    EXPECT_EQ(layout.GetInitedCount(), 2);
    EXPECT_TRUE(layout.IsRcvRegionSelected(uint16_t(1)));
    EXPECT_EQ(layout.GetSelectedCount(), 1);
    EXPECT_EQ(layout.GetLastSelIndex(), 1);
    CRcvLayout simple;
    EXPECT_FALSE(simple.RemoveSel());
}

// Deleting ports and all cards.
TEST(RcvLayoutEditing, DeletePorts)
{
    CRcvLayout layout;
    FillComplex(layout, {Card(0, 0, 0), Card(0, 0, 1), Card(1, 0, 1)});
    EXPECT_TRUE(layout.DeletePort(0, 1));
    EXPECT_EQ(layout.GetInitedCount(), 1);
    EXPECT_FALSE(layout.DeletePort(0, 1));
    EXPECT_TRUE(layout.DeleteCurPort());
    EXPECT_TRUE(layout.DeleteAllPort());
    EXPECT_EQ(layout.GetTotalCount(), 1);
    EXPECT_FALSE(layout.DeleteAllPort());  // the single region is no card
    layout.SetRcvRegion(uint16_t(0), Card(0, 2, 2, 0, 0, 10, 10, RCV_REGION_INITED | RCV_REGION_SELECTED));
    EXPECT_TRUE(layout.DeleteAllPort());
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(0))->flags, 0);
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(0))->senderIndex, 0);
}

// Editing selected cards through a field mask, and reading back what they share.
TEST(RcvLayoutEditing, SelectedRegionInfo)
{
    CRcvLayout layout;
    FillComplex(layout, {Card(0, 0, 0, 10, 5, 100, 50, RCV_REGION_INITED | RCV_REGION_SELECTED),
                         Card(1, 0, 0, 20, 5, 100, 50, RCV_REGION_INITED | RCV_REGION_SELECTED),
                         Card(2, 0, 0, 30, 5, 100, 50)});
    SRcvRegionEx info;
    ASSERT_TRUE(layout.GetSelectedRcvRegionInfo(info));
    EXPECT_EQ(info.mask & RCV_MASK_X, 0u);
    EXPECT_EQ(info.mask & (RCV_MASK_Y | RCV_MASK_WIDTH | RCV_MASK_HEIGHT), RCV_MASK_Y | RCV_MASK_WIDTH | RCV_MASK_HEIGHT);
    EXPECT_EQ(info.mask & RCV_MASK_INDEX, 0u);

    SRcvRegionEx edit;
    edit.mask = RCV_MASK_WIDTH | RCV_MASK_MARKED;
    edit.width = 77;
    edit.flags = RCV_REGION_MARKED;
    ASSERT_TRUE(layout.SetSelectedRcvRegionInfo(edit, false));
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(0))->width, 77);
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(1))->width, 77);
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(2))->width, 100);
    EXPECT_EQ(layout.GetValidMarkedCount(), 2);

    layout.SelectNone();
    SRcvRegionEx none;
    none.flags = 0xFF;
    EXPECT_FALSE(layout.GetSelectedRcvRegionInfo(none));
    EXPECT_EQ(+none.flags, 0);
    EXPECT_FALSE(layout.SetSelectedRcvRegionInfo(edit, false));
}

// Selection by port, by rectangle (borders touching count), by grid column and row.
TEST(RcvLayoutEditing, Selection)
{
    CRcvLayout layout;
    FillComplex(layout, {Card(0, 0, 0, 0, 0, 100, 100), Card(0, 0, 1, 100, 0, 100, 100), Card(0, 0, 0, 0, 0, 5, 5, 0)});
    EXPECT_TRUE(layout.SelectPort(0, 1));
    EXPECT_FALSE(layout.SelectPort(0, 1));
    EXPECT_TRUE(layout.IsRcvRegionSelected(uint16_t(1)));
    EXPECT_FALSE(layout.IsRcvRegionSelected(uint16_t(0)));

    SRect touch{200, 50, 300, 60};  // touches card 1's right edge only
    EXPECT_TRUE(layout.SelectRcvByRect({0, 0, 0, 0}));  // touches card 0's corner
    EXPECT_TRUE(layout.IsRcvRegionSelected(uint16_t(0)));
    EXPECT_TRUE(layout.SelectRcvByRect(touch));
    EXPECT_TRUE(layout.IsRcvRegionSelected(uint16_t(1)));
    EXPECT_FALSE(layout.IsRcvRegionSelected(uint16_t(0)));
    EXPECT_TRUE(layout.SelectRcvByRect({201, 0, 300, 10}));
    EXPECT_EQ(layout.GetSelectedCount(), 0);

    layout.SelectAll();
    EXPECT_TRUE(layout.IsAllSelected());
    EXPECT_TRUE(layout.SetSelectedRcvRegionStartX(5));
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(1))->x, 105);

    CRcvLayout grid;
    ASSERT_EQ(grid.ChangeColRowCount(3, 2), 0);
    grid.SelectCol(1);
    grid.SelectRow(5);
    EXPECT_EQ(grid.GetSelectedCount(), 2);
    EXPECT_TRUE(grid.IsRcvRegionSelected(uint16_t(4)));
    grid.SelectRow(1);
    EXPECT_EQ(grid.GetSelectedCount(), 4);
}

// The list tests: empty lists are false, a position outside the table is reported.
TEST(RcvLayoutEditing, ListTests)
{
    tqtest::AssertCapture capture;
    CRcvLayout layout;
    FillComplex(layout, {Card(0, 0, 0), Card(0, 0, 0, 0, 0, 1, 1, RCV_REGION_NOUSE), Card(0, 0, 0, 0, 0, 1, 1, 0)});
    std::vector<int> empty;
    EXPECT_FALSE(layout.IsAllInited(empty));
    EXPECT_FALSE(layout.IsAllNoUse(empty));
    std::vector<int> first2{0, 1};
    EXPECT_TRUE(layout.IsAllInited(first2));
    EXPECT_FALSE(layout.IsAllInUse(first2));
    std::vector<int> one{1};
    EXPECT_TRUE(layout.IsAllNoUse(one));
    std::vector<int> last{2};
    EXPECT_FALSE(layout.IsAllInited(last));
    EXPECT_TRUE(layout.IsAllInUse(last));
    std::vector<int> outside{0, 7};
    EXPECT_FALSE(layout.IsAllInUse(outside));
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Reports()[0].expression, "pRegionData");
}

// Each alignment lines up only the selected cards on the outermost edge and reports no change the second time.
TEST(RcvLayoutEditing, AlignEachEdgeMovesOnlySelected)
{
    struct Case {
        const char* what;
        bool (CRcvLayout::*align)();
        int x[3]; // selected, selected, unselected card after the alignment
        int y[3];
    };
    const Case cases[] = {
        {"left", &CRcvLayout::SelectedRcvLeftAlign, {10, 10, 5}, {40, 20, 7}},
        {"right", &CRcvLayout::SelectedRcvRightAlign, {50, 70, 5}, {40, 20, 7}},
        {"top", &CRcvLayout::SelectedRcvTopAlign, {50, 10, 5}, {20, 20, 7}},
        {"bottom", &CRcvLayout::SelectedRcvBottomAlign, {50, 10, 5}, {50, 20, 7}},
    };
    const uint8_t sel = RCV_REGION_INITED | RCV_REGION_SELECTED;
    for (const Case& c : cases) {
        CRcvLayout layout;
        // Right edges 150 and 90, bottom edges 70 and 80; the unselected card lies beyond both.
        FillComplex(layout, {Card(0, 0, 0, 50, 40, 100, 30, sel), Card(1, 0, 0, 10, 20, 80, 60, sel),
                             Card(2, 0, 0, 5, 7, 300, 300)});
        EXPECT_TRUE((layout.*c.align)()) << c.what;
        for (uint16_t i = 0; i < 3; ++i) {
            EXPECT_EQ(+layout.GetRcvRegion(i)->x, c.x[i]) << c.what << " " << i;
            EXPECT_EQ(+layout.GetRcvRegion(i)->y, c.y[i]) << c.what << " " << i;
        }
        EXPECT_FALSE((layout.*c.align)()) << c.what;
    }
}

// Aligning and sorting the selected cards.
TEST(RcvLayoutEditing, AlignAndSort)
{
    CRcvLayout layout;
    const uint8_t sel = RCV_REGION_INITED | RCV_REGION_SELECTED;
    FillComplex(layout, {Card(2, 0, 0, 50, 40, 100, 30, sel), Card(0, 0, 0, 10, 20, 80, 60, sel),
                         Card(1, 0, 0, 70, 0, 60, 10, sel), Card(9, 0, 0, 0, 0, 5, 5)});
    EXPECT_TRUE(layout.SelectedRcvLeftAlign());
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(0))->x, 10);
    EXPECT_FALSE(layout.SelectedRcvLeftAlign());
    EXPECT_TRUE(layout.SelectedRcvRightAlign());
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(2))->x, 110 - 60);
    EXPECT_TRUE(layout.SelectedRcvBottomAlign());
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(2))->y, 80 - 10);
    EXPECT_TRUE(layout.SelectedRcvTopAlign());
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(1))->y, 20);

    ASSERT_TRUE(layout.SelectedRcvHorizontalSort());
    const int indexes[] = {0, 1, 2, 9};
    for (uint16_t i = 0; i < 4; ++i)
        EXPECT_EQ(+layout.GetRcvRegion(i)->index, indexes[i]);
    const SRcvRegionData* a = layout.GetRcvRegion(uint16_t(0));
    const SRcvRegionData* b = layout.GetRcvRegion(uint16_t(1));
    const SRcvRegionData* c = layout.GetRcvRegion(uint16_t(2));
    EXPECT_EQ(+b->x, +a->x + a->width);
    EXPECT_EQ(+c->x, +b->x + b->width);
    EXPECT_EQ(+b->y, +a->y);
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(3))->x, 0);  // not selected: untouched

    ASSERT_TRUE(layout.SelectedRcvVerticalSort());
    EXPECT_EQ(+b->x, +a->x);
    EXPECT_EQ(+b->y, +a->y + a->height);
    EXPECT_EQ(+c->y, +b->y + b->height);
}

// Batch places x0 + w·v and moves x + dx with arguments near int's limits:
// computed in 64 bits, then wrapped at 30000 (a batch) or held at the 16-bit
// field's limits (an insert, a move). Values worked out by hand.
TEST(RcvLayoutEditing, PlacesAndMovesAtIntLimits)
{
    // 2147483647 mod 30000 = 23647; 4294967294 mod 30000 = 17294.
    CRcvLayout batch;
    FillComplex(batch, {});
    ASSERT_TRUE(batch.AddBatchRcvToCurPort(1, 3, 0, 0, INT32_MAX, 10, 0));
    ASSERT_EQ(batch.GetTotalCount(), 3);
    const int xs[] = {0, 23647, 17294};
    for (uint16_t i = 0; i < 3; ++i)
        EXPECT_EQ(+batch.GetRcvRegion(i)->x, xs[i]) << i;

    // 65000 + 300 x (0, 1, 2): 65000, 65300, then 65600 held at 65535.
    CRcvLayout insert;
    FillComplex(insert, {Card(0, 0, 0, 0, 0, 100, 100, RCV_REGION_INITED | RCV_REGION_SELECTED)});
    ASSERT_TRUE(insert.InsertBatchRcvToCurPort(0, 1, 3, 65000, 0, 300, 10, 0));
    ASSERT_EQ(insert.GetTotalCount(), 4);
    const int inserted[] = {65000, 65300, 65535};
    for (uint16_t i = 1; i < 4; ++i)
        EXPECT_EQ(+insert.GetRcvRegion(i)->x, inserted[i - 1]) << i;

    struct Move { int dx; int x; };
    const Move moves[] = {{5, 105}, {INT32_MAX, 65535}, {-200, 0}, {INT32_MIN, 0}, {65435, 65535}, {65434, 65534}};
    for (const Move& m : moves) {
        CRcvLayout layout;
        FillComplex(layout, {Card(0, 0, 0, 100, 100, 100, 100, RCV_REGION_INITED | RCV_REGION_SELECTED)});
        EXPECT_TRUE(layout.SetSelectedRcvRegionStartX(m.dx));
        EXPECT_TRUE(layout.SetSelectedRcvRegionStartY(m.dx));
        EXPECT_EQ(+layout.GetRcvRegion(uint16_t(0))->x, m.x) << m.dx;
        EXPECT_EQ(+layout.GetRcvRegion(uint16_t(0))->y, m.x) << m.dx;
    }
}
