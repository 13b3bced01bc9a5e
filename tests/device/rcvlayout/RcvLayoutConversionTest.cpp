// Tests of the conversion of a free list of cards into a grid.
#include "TQHVNDevice/RcvLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds small free-form card tables and checks what Complex2SimpleStyle makes of them. Each test
// loads a new layout through FillRects, converts it, then reads the cells back by position in the
// table. The first three tests expect a grid, with filler cells where no card lies. The last
// expects refusal, with the table and the row output as they were.
struct Rect { int index, x, y, w, h; };

void FillRects(CRcvLayout& layout, const std::vector<Rect>& cards)
{
    layout.SetSimpleStyle(false);
    // Emptying the table first drops whatever regions the layout held. A failing ASSERT here
    // leaves only this helper, so the calling test runs on.
    ASSERT_TRUE(layout.ChangeTotalCount(0));
    if (cards.empty())
        return;
    ASSERT_TRUE(layout.ChangeTotalCount(uint16_t(cards.size())));
    for (size_t i = 0; i < cards.size(); ++i) {
        SRcvRegionData r;
        r.index = int16_t(cards[i].index);
        r.flags = RCV_REGION_INITED;
        // Sender and port are nonzero so that a test can tell a conversion that clears them from
        // one that leaves them alone.
        r.senderIndex = 3;
        r.portIndex = 4;
        r.x = uint16_t(cards[i].x);
        r.y = uint16_t(cards[i].y);
        r.width = uint16_t(cards[i].w);
        r.height = uint16_t(cards[i].h);
        ASSERT_TRUE(layout.SetRcvRegion(uint16_t(i), r));
    }
}

} // namespace

// Four cards in a square become a 2 x 2 grid in row-major order, all unassigned and in use.
TEST(RcvLayoutConversion, SquareOfFour)
{
    CRcvLayout layout;
    // The cards are listed out of order. Sorted by y and then x, their indexes read 4, 5, 6, 7,
    // which is the order expected below.
    FillRects(layout, {{7, 100, 100, 100, 100}, {4, 0, 0, 100, 100}, {6, 0, 100, 100, 100}, {5, 100, 0, 100, 100}});
    uint16_t rows = 0, cols = 0;
    ASSERT_TRUE(layout.Complex2SimpleStyle(&rows, &cols));
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(cols, 2);
    EXPECT_TRUE(layout.IsSimpleStyle());
    EXPECT_EQ(layout.GetColCount(), 2);
    EXPECT_EQ(layout.GetRowCount(), 2);
    const int indexes[] = {4, 5, 6, 7};
    for (uint16_t i = 0; i < 4; ++i) {
        const SRcvRegionData* r = layout.GetRcvRegion(i);
        EXPECT_EQ(+r->index, indexes[i]);
        EXPECT_EQ(+r->flags, 0);
        EXPECT_EQ(+r->senderIndex, 0);
        EXPECT_EQ(+r->portIndex, 0);
    }
    // Flags of 0 still count as valid here: the count leaves out no-use cells, not unassigned
    // ones.
    EXPECT_EQ(layout.GetValidRcvCount(), 4);
}

// A missing corner becomes a no-use cell of the row's height and the column's width.
TEST(RcvLayoutConversion, MissingCellBecomesPlaceholder)
{
    CRcvLayout layout;
    FillRects(layout, {{0, 0, 0, 100, 100}, {1, 100, 0, 100, 100}, {2, 0, 100, 100, 100}});
    uint16_t rows = 0, cols = 0;
    ASSERT_TRUE(layout.Complex2SimpleStyle(&rows, &cols));
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(cols, 2);
    const SRcvRegionData* filler = layout.GetRcvRegion(uint16_t(1), uint16_t(1));
    ASSERT_NE(filler, nullptr);
    EXPECT_TRUE(filler->flags & RCV_REGION_NOUSE);
    EXPECT_EQ(+filler->x, 100);
    EXPECT_EQ(+filler->y, 100);
    EXPECT_EQ(+filler->width, 100);
    EXPECT_EQ(+filler->height, 100);
    EXPECT_EQ(layout.GetValidRcvCount(), 3);
}

// A layout not starting at 0, 0 gets a corner filler row and column.
TEST(RcvLayoutConversion, OffsetLayoutGetsCornerFiller)
{
    CRcvLayout layout;
    FillRects(layout, {{0, 50, 40, 100, 100}});
    uint16_t rows = 0, cols = 0;
    ASSERT_TRUE(layout.Complex2SimpleStyle(&rows, &cols));
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(cols, 2);
    // The card at 50, 40 leaves a 50 x 40 corner, which is cell 0; the card itself lands in row 1,
    // column 1, so at 1 * 2 + 1 = 3.
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(0))->width, 50);
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(0))->height, 40);
    EXPECT_TRUE(layout.IsNoUse(uint16_t(0)));
    EXPECT_FALSE(layout.IsNoUse(uint16_t(3)));
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(3))->x, 50);
}

// Layouts that cannot form a grid are refused and left as they were.
TEST(RcvLayoutConversion, RefusedLayoutsStayUnchanged)
{
    struct Case { const char* name; std::vector<Rect> cards; };
    // In the last case each start and width fits 16 bits, but the right edge, 40000 + 40000 =
    // 80000, does not.
    const Case cases[] = {
        {"row ends differ", {{0, 0, 0, 100, 100}, {1, 0, 100, 100, 50}, {2, 100, 0, 100, 150}}},
        {"gap column", {{0, 0, 0, 100, 100}, {1, 300, 0, 100, 100}}},
        {"corner inside another card", {{0, 0, 0, 100, 100}, {1, 50, 50, 100, 100}}},
        {"card starts inside a row", {{0, 0, 0, 100, 100}, {1, 100, 50, 100, 100}}},
        {"empty table", {}},
        {"wider than 65535 pixels", {{0, 0, 0, 40000, 10}, {1, 40000, 0, 40000, 10}}},
    };
    for (const Case& c : cases) {
        CRcvLayout layout;
        FillRects(layout, c.cards);
        // 99 is a marker no case could yield as a row count, so finding it afterwards shows that
        // rows was not written.
        uint16_t rows = 99, cols = 99;
        EXPECT_FALSE(layout.Complex2SimpleStyle(&rows, &cols)) << c.name;
        EXPECT_EQ(rows, 99) << c.name;
        EXPECT_FALSE(layout.IsSimpleStyle()) << c.name;
        EXPECT_EQ(layout.GetTotalCount(), c.cards.size()) << c.name;
        // FillRects marks each card as inited and a successful conversion clears that flag, so a
        // full count shows the cards were not touched.
        EXPECT_EQ(layout.GetInitedCount(), c.cards.size()) << c.name;
    }
}
