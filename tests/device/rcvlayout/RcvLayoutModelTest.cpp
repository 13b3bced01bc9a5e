// Tests of the layout model: construction, styles, the grid, the region
// table and the queries.
#include "TQHVNDevice/RcvLayout.h"
#include "RcvLayoutTestRegions.h"
#include "support/RecordingModifyOwner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using rcvlayouttest::Card;
using rcvlayouttest::FillComplex;

namespace {

using FakeOwner = tqtest::CRecordingModifyOwner;

} // namespace

// A new layout is a simple 1 by 1 grid of one unassigned 128 by 128 region with one sender.
TEST(RcvLayoutModel, ConstructionDefaults)
{
    CRcvLayout layout;
    EXPECT_TRUE(layout.IsSimpleStyle());
    EXPECT_EQ(layout.GetColCount(), 1);
    EXPECT_EQ(layout.GetRowCount(), 1);
    EXPECT_EQ(layout.GetTotalCount(), 1);
    EXPECT_EQ(layout.GetValidRcvCount(), 1);
    EXPECT_EQ(layout.GetInitedCount(), 0);
    SRcvRegionData r;
    ASSERT_TRUE(layout.GetRcvRegion(0, r));
    EXPECT_EQ(+r.x, 0);
    EXPECT_EQ(+r.y, 0);
    EXPECT_EQ(+r.width, 128);
    EXPECT_EQ(+r.height, 128);
    EXPECT_EQ(+r.flags, 0);
    EXPECT_EQ(layout.GetSenderInfoCount(), 1);
    EXPECT_EQ(layout.GetPortCount(0), 0);
    EXPECT_EQ(layout.GetHeaderBlock()[0], 2);
    EXPECT_TRUE(layout.GetAutoCalPortArea());
    EXPECT_EQ(layout.GetHeaderBlock()[2], 0);
    EXPECT_EQ(layout.GetLastSelIndex(), 0xFFFF);
    EXPECT_EQ(layout.GetRcvMaxWidth(), 128);
    EXPECT_EQ(layout.GetRcvMaxHeight(), 128);
    EXPECT_FALSE(layout.IsModified());
    EXPECT_EQ(layout.GetJ9MappingManager(), nullptr);
}

// Modification reports go to the owner when there is one; a copy has no owner and starts unmodified.
TEST(RcvLayoutModel, ModifiedFlagFollowsOwner)
{
    FakeOwner owner;
    CRcvLayout layout(&owner);
    layout.SetModified(true);
    EXPECT_TRUE(owner.modified);
    EXPECT_TRUE(layout.IsModified());

    CRcvLayout copy(layout);
    EXPECT_FALSE(copy.IsModified());
    copy.SetModified(true);
    EXPECT_TRUE(copy.IsModified());
    owner.modified = false;
    EXPECT_TRUE(copy.IsModified());
}

// Assignment deep-copies regions, senders and settings but not the identifier list or owner.
TEST(RcvLayoutModel, AssignmentCopiesContentNotIdentity)
{
    CRcvLayout a;
    ASSERT_EQ(a.ChangeColRowCount(2, 2), 0);
    a.SetRcvRegionWidth(uint16_t(1), 77, true);
    a.SetCurSender(3);
    a.SetCurPort(4);
    a.SetAutoCalPortArea(false);
    a.ChangeSenderInfoV2(3);
    a.GetSenderInfo(2, 5)->x = 99;
    std::vector<unsigned long> ids{10, 20};
    a.SetSenderIndexIPList(ids);

    CRcvLayout b;
    b = a;
    EXPECT_EQ(b.GetColCount(), 2);
    EXPECT_EQ(+b.GetRcvRegion(uint16_t(3))->width, 77);
    EXPECT_EQ(b.GetCurSender(), 3);
    EXPECT_EQ(b.GetCurPort(), 4);
    EXPECT_FALSE(b.GetAutoCalPortArea());
    EXPECT_EQ(b.GetSenderInfoCount(), 3);
    EXPECT_EQ(+b.GetSenderInfo(2, 5)->x, 99);
    EXPECT_EQ(b.GetSenderIDByIndex(1), 0u);
    // Deep: changing the source leaves the copy alone.
    a.GetRcvRegion(uint16_t(0))->width = 5;
    EXPECT_NE(+b.GetRcvRegion(uint16_t(0))->width, 5);
}

// Growing a grid repeats the last column's and row's sizes; positions follow from the sizes.
TEST(RcvLayoutModel, GrowGridCopiesSizesAndPositions)
{
    CRcvLayout layout;
    SRcvRegionData r = *layout.GetRcvRegion(uint16_t(0));
    r.width = 100;
    r.height = 50;
    layout.SetRcvRegion(uint16_t(0), r);
    ASSERT_EQ(layout.ChangeColRowCount(3, 2), 0);
    EXPECT_EQ(layout.GetTotalCount(), 6);
    for (uint16_t i = 0; i < 6; ++i) {
        EXPECT_EQ(+layout.GetRcvRegion(i)->width, 100) << i;
        EXPECT_EQ(+layout.GetRcvRegion(i)->height, 50) << i;
    }
    ASSERT_EQ(layout.ReCalSimpleTopLeft(), 0);
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(2), uint16_t(1))->x, 200);
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(2), uint16_t(1))->y, 50);
    SRcvShowRect rect;
    ASSERT_TRUE(layout.GetRcvShowRect(uint16_t(5), rect));
    EXPECT_EQ(+rect.x, 200);
    EXPECT_EQ(+rect.y, 50);
}

// The result codes of ChangeColRowCount and what each leaves behind.
TEST(RcvLayoutModel, ChangeColRowCountCodes)
{
    struct Case { uint16_t cols, rows; int code; uint16_t expCols, expRows; };
    const Case cases[] = {
        {100, 100, 1, 1, 1},   // 10000 cards
        {2049, 1, 0, 1, 1},    // beyond the grid limit: accepted, nothing changes
        {600, 1, 2, 1, 1},     // 600 x 128 px wide
        {1, 600, 3, 1, 1},     // 600 x 128 px high
        {500, 1, 0, 500, 1},   // 64000 px fits
    };
    for (const Case& c : cases) {
        CRcvLayout layout;
        EXPECT_EQ(layout.ChangeColRowCount(c.cols, c.rows), c.code) << c.cols << "x" << c.rows;
        EXPECT_EQ(layout.GetColCount(), c.expCols);
        EXPECT_EQ(layout.GetRowCount(), c.expRows);
        EXPECT_EQ(layout.GetTotalCount(), c.expCols * c.expRows);
    }
    CRcvLayout complex;
    complex.SetSimpleStyle(false);
    EXPECT_EQ(complex.ChangeColRowCount(2, 2), 4);
}

// Reshaping to the present size clears assignments and indexes but keeps sizes and selection.
TEST(RcvLayoutModel, SameSizeReshapeClearsAssignments)
{
    CRcvLayout layout;
    ASSERT_EQ(layout.ChangeColRowCount(2, 1), 0);
    layout.SetRcvRegion(uint16_t(0), Card(4, 1, 2, 0, 0, 90, 60, RCV_REGION_INITED | RCV_REGION_SELECTED | RCV_REGION_NOUSE | RCV_REGION_MARKED));
    ASSERT_EQ(layout.ChangeColRowCount(2, 1), 0);
    const SRcvRegionData* r = layout.GetRcvRegion(uint16_t(0));
    EXPECT_EQ(+r->flags, RCV_REGION_SELECTED | RCV_REGION_MARKED);
    EXPECT_EQ(+r->index, 0);
    EXPECT_EQ(+r->width, 90);
    EXPECT_EQ(+r->height, 60);
}

// Shrinking to zero empties the table and resets current sender and port; the counts stay as given.
TEST(RcvLayoutModel, ZeroGridResets)
{
    CRcvLayout layout;
    layout.SetCurSender(2);
    layout.SetCurPort(3);
    ASSERT_EQ(layout.ChangeColRowCount(0, 5), 0);
    EXPECT_EQ(layout.GetTotalCount(), 0);
    EXPECT_EQ(layout.GetColCount(), 0);
    EXPECT_EQ(layout.GetRowCount(), 5);
    EXPECT_EQ(layout.GetCurSender(), 0);
    EXPECT_EQ(layout.GetCurPort(), 0);
    EXPECT_EQ(layout.GetRcvMaxWidth(), 0);
    // From an empty grid every new cell is a fresh region.
    ASSERT_EQ(layout.ChangeColRowCount(2, 2), 0);
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(3))->width, 128);
}

// In a simple grid a region edit spreads its width down the column and its height along the row.
TEST(RcvLayoutModel, SetRcvRegionPropagatesAlongRowAndColumn)
{
    CRcvLayout layout;
    ASSERT_EQ(layout.ChangeColRowCount(3, 3), 0);
    SRcvRegionData r = *layout.GetRcvRegion(uint16_t(4));
    r.width = 40;
    r.height = 30;
    ASSERT_TRUE(layout.SetRcvRegion(uint16_t(4), r));
    for (uint16_t i = 0; i < 9; ++i) {
        const SRcvRegionData* p = layout.GetRcvRegion(i);
        EXPECT_EQ(+p->width, (i % 3 == 1) ? 40 : 128) << i;
        EXPECT_EQ(+p->height, (i / 3 == 1) ? 30 : 128) << i;
    }
    EXPECT_FALSE(layout.SetRcvRegion(uint16_t(9), r));
    EXPECT_FALSE(layout.SetRcvRegion(uint16_t(3), uint16_t(0), r));
    EXPECT_EQ(layout.GetRcvRegion(uint16_t(3), uint16_t(0)), nullptr);
    EXPECT_EQ(layout.GetRcvRegion(uint16_t(9)), nullptr);

    // Width of one cell only, or of its whole column.
    ASSERT_TRUE(layout.SetRcvRegionWidth(uint16_t(0), 10, false));
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(3))->width, 128);
    ASSERT_TRUE(layout.SetRcvRegionHeight(uint16_t(0), uint16_t(2), 20, true));
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(8))->height, 20);
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(5))->height, 30);
}

// Inserting and removing columns and rows moves cells and keeps sizes with their cells.
TEST(RcvLayoutModel, InsertAndRemoveColumnsAndRows)
{
    CRcvLayout layout;
    ASSERT_EQ(layout.ChangeColRowCount(3, 1), 0);
    layout.SetRcvRegionWidth(uint16_t(0), 10, true);
    layout.SetRcvRegionWidth(uint16_t(1), 20, true);
    layout.SetRcvRegionWidth(uint16_t(2), 30, true);

    ASSERT_TRUE(layout.InsertCol(1));
    ASSERT_EQ(layout.GetColCount(), 4);
    const int afterInsert[] = {10, 20, 20, 30};
    for (uint16_t i = 0; i < 4; ++i)
        EXPECT_EQ(+layout.GetRcvRegion(i)->width, afterInsert[i]) << i;

    ASSERT_TRUE(layout.RemoveCol(0));
    const int afterRemove[] = {20, 20, 30};
    ASSERT_EQ(layout.GetColCount(), 3);
    for (uint16_t i = 0; i < 3; ++i)
        EXPECT_EQ(+layout.GetRcvRegion(i)->width, afterRemove[i]) << i;

    EXPECT_FALSE(layout.InsertCol(-1));
    EXPECT_FALSE(layout.InsertCol(4));
    EXPECT_FALSE(layout.RemoveCol(3));
    ASSERT_TRUE(layout.AddRow());
    ASSERT_TRUE(layout.InsertRow(0));
    EXPECT_EQ(layout.GetRowCount(), 3);
    ASSERT_TRUE(layout.RemoveRow());
    EXPECT_EQ(layout.GetRowCount(), 2);
    ASSERT_TRUE(layout.RemoveCol());
    EXPECT_EQ(layout.GetColCount(), 2);
}

// Adding or inserting beyond the 2048-column limit is refused instead of writing past the table.
TEST(RcvLayoutModel, GrowingBeyondGridLimitIsRefused)
{
    CRcvLayout layout;
    layout.SetRcvRegionWidth(uint16_t(0), 16, true);
    ASSERT_EQ(layout.ChangeColRowCount(2048, 1), 0);
    EXPECT_FALSE(layout.AddCol());
    EXPECT_FALSE(layout.InsertCol(5));
    EXPECT_EQ(layout.GetColCount(), 2048);
    EXPECT_EQ(layout.GetTotalCount(), 2048);
}

// Switching styles: to complex keeps cards first and drops placeholders; back to simple resets a table that is no grid.
TEST(RcvLayoutModel, StyleSwitches)
{
    CRcvLayout layout;
    ASSERT_EQ(layout.ChangeColRowCount(3, 1), 0);
    layout.SetRcvRegion(uint16_t(0), Card(0, 0, 0, 0, 0, 128, 128, 0));
    layout.SetRcvRegion(uint16_t(1), Card(0, 0, 0, 0, 0, 128, 128, RCV_REGION_NOUSE));
    layout.SetRcvRegion(uint16_t(2), Card(7, 0, 1, 0, 0, 128, 128, RCV_REGION_INITED));
    layout.SetSimpleStyle(false);
    EXPECT_FALSE(layout.IsSimpleStyle());
    ASSERT_EQ(layout.GetTotalCount(), 2);
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(0))->index, 7);
    EXPECT_TRUE(layout.IsInited(uint16_t(0)));

    // 3 x 1 columns and rows, 2 regions: no longer a grid.
    layout.SetSimpleStyle(true);
    EXPECT_TRUE(layout.IsSimpleStyle());
    EXPECT_EQ(layout.GetTotalCount(), 1);
    EXPECT_EQ(layout.GetColCount(), 1);
    EXPECT_EQ(layout.GetRowCount(), 1);
    EXPECT_FALSE(layout.IsInited(uint16_t(0)));
}

// The complex table: growth keeps cards in front, limits hold, removal keeps the other regions.
TEST(RcvLayoutModel, ComplexTableCountChanges)
{
    CRcvLayout layout;
    EXPECT_FALSE(layout.ChangeTotalCount(5));  // simple style
    layout.SetSimpleStyle(false);
    EXPECT_FALSE(layout.ChangeTotalCount(10000));
    ASSERT_TRUE(layout.ChangeTotalCount(3));
    layout.SetRcvRegion(uint16_t(2), Card(0, 0, 0, 5, 5, 10, 10));
    ASSERT_TRUE(layout.ChangeTotalCount(4));
    EXPECT_TRUE(layout.IsInited(uint16_t(0)));
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(0))->x, 5);
    layout.SetCurSender(1);
    ASSERT_TRUE(layout.ChangeTotalCount(0));
    EXPECT_EQ(layout.GetTotalCount(), 0);
    EXPECT_EQ(layout.GetCurSender(), 0);
    EXPECT_EQ(+layout.GetBound().right, 0);

    ASSERT_TRUE(layout.AddRegion2Right(3));
    const int xs[] = {0, 128, 256};
    for (uint16_t i = 0; i < 3; ++i) {
        EXPECT_EQ(+layout.GetRcvRegion(i)->x, xs[i]);
        EXPECT_EQ(+layout.GetRcvRegion(i)->index, i);
    }
}

// Removing one position keeps every other region exactly once, cards and placeholders alike.
TEST(RcvLayoutModel, RemoveAtPositionKeepsOtherRegions)
{
    CRcvLayout layout;
    FillComplex(layout, {Card(0, 0, 0, 0, 0, 10, 10), Card(0, 0, 0, 1, 0, 10, 10, 0), Card(1, 0, 0, 2, 0, 10, 10)});
    ASSERT_TRUE(layout.Remove(0));
    ASSERT_EQ(layout.GetTotalCount(), 2);
    std::vector<int> xs{layout.GetRcvRegion(uint16_t(0))->x, layout.GetRcvRegion(uint16_t(1))->x};
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<int>{1, 2}));
    EXPECT_FALSE(layout.Remove(2));
    EXPECT_FALSE(layout.Remove(-1));
    ASSERT_TRUE(layout.Remove());
    EXPECT_EQ(layout.GetTotalCount(), 1);
}

// Counting queries over a mixed table.
TEST(RcvLayoutModel, CountsAndLookups)
{
    CRcvLayout layout;
    FillComplex(layout, {
        Card(0, 0, 1, 0, 0, 100, 50),
        Card(1, 0, 1, 100, 0, 100, 50, RCV_REGION_INITED | RCV_REGION_SELECTED | RCV_REGION_MARKED),
        Card(0, 1, 1, 200, 0, 300, 50, RCV_REGION_INITED | RCV_REGION_OUTOFFSET),
        Card(2, 0, 1, 0, 0, 400, 400, RCV_REGION_INITED | RCV_REGION_NOUSE | RCV_REGION_OUTOFFSET),
        Card(0, 0, 0, 0, 0, 10, 10, RCV_REGION_SELECTED),
    });
    EXPECT_EQ(layout.GetValidRcvCount(), 4);
    EXPECT_EQ(layout.GetInitedCount(), 3);
    EXPECT_EQ(layout.GetValidRcvCount(0, 1), 2);
    EXPECT_EQ(layout.GetInitedCount(1, 1), 1);
    EXPECT_EQ(layout.GetSelectedCount(), 2);
    EXPECT_EQ(layout.GetNoUseCount(), 1);
    EXPECT_EQ(layout.GetValidMarkedCount(), 1);
    EXPECT_EQ(layout.GetOutOffsetCount(), 2);
    EXPECT_EQ(layout.GetSenderRcvCount(0), 2);
    EXPECT_EQ(layout.GetRcvMaxWidth(), 300);  // the 400 px placeholder does not count
    EXPECT_EQ(layout.GetRcvMaxHeight(), 50);
    EXPECT_FALSE(layout.IsAllUninit());
    EXPECT_FALSE(layout.IsAllSelected());
    EXPECT_EQ(layout.GetMaxInitedIndex(0, 1), 1);
    EXPECT_EQ(layout.GetMaxInitedIndex(5, 5), -1);
    EXPECT_EQ(layout.GetMaxRcvIndex(1), 1);
    EXPECT_EQ(layout.GetMaxscIndex(), 1);
    EXPECT_EQ(layout.FindByCardIndex(0, 1, 1), 1);
    EXPECT_EQ(layout.FindByCardIndex(0, 1, 2), -1);  // only on a placeholder
    EXPECT_EQ(layout.GetRcvRgnData(1, 1, 0), layout.GetRcvRegion(uint16_t(2)));
    EXPECT_EQ(layout.GetRcvRgnData(0, 1, 2), nullptr);
    EXPECT_EQ(layout.GetFirstSelect(), 1);
    EXPECT_EQ(layout.GetFirstSelect(7, 1), 1);  // another sender on port 1 is found
    EXPECT_EQ(layout.GetTopLeftSelect(), 4);
    layout.SetCurSender(0);
    layout.SetCurPort(1);
    EXPECT_EQ(layout.GetCurPortRcvCount(), 2);
    EXPECT_EQ(layout.GetCurPortLastOne(), 1);
    EXPECT_EQ(layout.GetCurPortMaxInitedIndex(), 1);
    EXPECT_EQ(layout.FindByCardIndexInCurPort(0), 0);

    SRcvRegionData r;
    ASSERT_TRUE(layout.GetValidRcvRegion(3, r));
    EXPECT_EQ(+r.width, 10);
    EXPECT_FALSE(layout.GetValidRcvRegion(4, r));
    ASSERT_TRUE(layout.GetValidRcvRegion(0, 1, 1, r));
    EXPECT_EQ(+r.x, 100);
    SRcvShowRect rect;
    ASSERT_TRUE(layout.GetValidRcvShowRect(2, &rect));
    EXPECT_EQ(+rect.x, 200);
    EXPECT_FALSE(layout.GetValidRcvShowRect(0, nullptr));

    EXPECT_EQ(layout.GetValidRcvMinX(), 0);
    EXPECT_EQ(layout.GetValidRcvMinY(), 0);
    EXPECT_EQ(layout.GetValidRcvMinX(0, 1), 0);
    EXPECT_EQ(layout.GetValidRcvMinX(1, 1), 200);
    EXPECT_EQ(layout.GetValidRcvMinY(1, 1), 0);
}

// Bounds: empty, one region, and the filters by sender and port.
TEST(RcvLayoutModel, Bounds)
{
    CRcvLayout layout;
    layout.SetSimpleStyle(false);
    ASSERT_TRUE(layout.ChangeTotalCount(0));
    SRect b = layout.GetBound();
    EXPECT_EQ(+b.left, 0);
    EXPECT_EQ(+b.bottom, 0);

    FillComplex(layout, {Card(0, 0, 0, 10, 20, 30, 40), Card(0, 1, 2, 100, 100, 10, 10), Card(0, 0, 0, 0, 0, 5, 5, 0)});
    b = layout.GetBound();
    EXPECT_EQ(+b.left, 0);
    EXPECT_EQ(+b.top, 0);
    EXPECT_EQ(+b.right, 110);
    EXPECT_EQ(+b.bottom, 110);
    b = layout.GetInitedPortBound(0, 0);
    EXPECT_EQ(+b.left, 10);
    EXPECT_EQ(+b.top, 20);
    EXPECT_EQ(+b.right, 40);
    EXPECT_EQ(+b.bottom, 60);
    b = layout.GetInitedSenderBound(1);
    EXPECT_EQ(+b.left, 100);
    b = layout.GetInitedBound();
    EXPECT_EQ(+b.left, 10);
    EXPECT_EQ(+b.right, 110);
    EXPECT_EQ(+layout.GetInitedPortBound(3, 3).right, 0);
}

// The offsets are stored but never reported.
TEST(RcvLayoutModel, OffsetsAnswerZero)
{
    CRcvLayout layout;
    layout.SetXOffset(5);
    layout.SetYOffset(6);
    EXPECT_EQ(layout.GetXOffset(), 0);
    EXPECT_EQ(layout.GetYOffset(), 0);
}

// Selection marks in a grid: last selection by cell or index, and rectangular selections.
TEST(RcvLayoutModel, SelectionMarks)
{
    CRcvLayout layout;
    ASSERT_EQ(layout.ChangeColRowCount(4, 3), 0);
    layout.SetLastSelIndex(6);
    int c = 0, r = 0;
    layout.GetLastSelColRow(c, r);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(layout.GetLastSelIndex(), 6);
    layout.SetLastSelIndex(-1);
    layout.GetLastSelColRow(c, r);
    EXPECT_EQ(c, 65535);
    EXPECT_EQ(layout.GetLastSelIndex(), 65535);
    layout.SetLastSelColRow(3, 2);
    EXPECT_EQ(layout.GetLastSelIndex(), 11);

    int row0, col0, row1, col1;
    layout.GetSelectedRectRegion(row0, col0, row1, col1);
    EXPECT_EQ(row0, -1);
    for (uint16_t pos : {5, 6, 9, 10})
        layout.SelectRcvRegion(pos, true);
    layout.GetSelectedRectRegion(row0, col0, row1, col1);
    EXPECT_EQ(row0, 1);
    EXPECT_EQ(col0, 1);
    EXPECT_EQ(row1, 2);
    EXPECT_EQ(col1, 2);

    EXPECT_TRUE(layout.IsInSameColOrRow(1, 9));
    EXPECT_TRUE(layout.IsInSameColOrRow(4, 7));
    EXPECT_FALSE(layout.IsInSameColOrRow(0, 5));
    std::vector<int> list{42};
    EXPECT_EQ(layout.GetSameColOrRowRcvList(7, 4, list), 4);
    EXPECT_EQ(list, (std::vector<int>{4, 5, 6, 7}));
    EXPECT_EQ(layout.GetSameColOrRowRcvList(9, 1, list), 3);
    EXPECT_EQ(list, (std::vector<int>{1, 5, 9}));
    EXPECT_EQ(layout.GetSameColOrRowRcvList(0, 5, list), 0);
    EXPECT_TRUE(list.empty());
}

// Rounding card sizes to whole modules, with halves away from zero and never to 0.
TEST(RcvLayoutModel, RoundAreaByModuleSize)
{
    struct Case { int size, module, expected; };
    const Case cases[] = {{128, 64, 128}, {128, 40, 120}, {100, 40, 120}, {10, 64, 64}, {96, 64, 128}, {128, 0, 128}};
    for (const Case& c : cases) {
        CRcvLayout layout;
        layout.SetRcvRegionWidth(uint16_t(0), c.size, true);
        layout.RoundAreaByModuleSize(c.module, 32);
        EXPECT_EQ(+layout.GetRcvRegion(uint16_t(0))->width, c.expected) << c.size << "/" << c.module;
        EXPECT_EQ(+layout.GetRcvRegion(uint16_t(0))->height, 128);
    }
}

// Rearranging by index puts each card at its index and keeps regions whose index cannot be placed.
TEST(RcvLayoutModel, ReArrangeByIndex)
{
    CRcvLayout layout;
    FillComplex(layout, {Card(2, 0, 0, 2, 0, 1, 1), Card(0, 0, 0, 0, 0, 1, 1), Card(0, 0, 0, 9, 0, 1, 1)});
    layout.ReArraneByIndex();
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(0))->x, 0);
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(1))->x, 9);
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(2))->x, 2);
}
