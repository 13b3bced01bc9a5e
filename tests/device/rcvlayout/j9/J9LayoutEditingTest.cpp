#include "TQHVNDevice/J9LayoutInfo.h"

#include "tqcommon/Assert.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A layout with one 32 x 16 small-card type at position 0.
std::unique_ptr<CJ9OneLayoutInfo> LayoutWithType()
{
    auto layout = std::make_unique<CJ9OneLayoutInfo>();
    SJ9SmallCardTypeInfo rec;
    rec.type = 4;
    rec.width = 32;
    rec.height = 16;
    std::snprintf(rec.name, sizeof rec.name, "S32");
    layout->InitSmallCardTypeInfo(&rec, 1);
    return layout;
}

// Indexes of a port's cards laid out by grid position, rows top to bottom.
std::vector<std::vector<int>> IndexGrid(const CJ9OnePortLayoutInfo& port, int rows, int cols, int w, int h)
{
    std::vector<std::vector<int>> grid(size_t(rows), std::vector<int>(size_t(cols), -1));
    for (int i = 0; i < port.GetOnePortSmallCardCount(); ++i) {
        const CJ9OneSmallCardLayoutInfo* c = port.QureyOneSmallCardLayoutInfo(i);
        grid[size_t(c->GetY() / h)][size_t(c->GetX() / w)] = c->GetSmallCardIndex();
    }
    return grid;
}

std::vector<int> Indexes(const CJ9OnePortLayoutInfo& port)
{
    std::vector<int> out;
    for (int i = 0; i < port.GetOnePortSmallCardCount(); ++i)
        out.push_back(port.QureyOneSmallCardLayoutInfo(i)->GetSmallCardIndex());
    return out;
}

} // namespace

// Protects: the chain order of a 2 x 3 batch for each of the eight wiring
// orders, the list sorted by index, and the new cards initialised and selected.
TEST(J9Layout, BatchAddWiringOrders)
{
    using Grid = std::vector<std::vector<int>>;
    const Grid expected[8] = {
        {{0, 1, 2}, {5, 4, 3}}, {{2, 1, 0}, {3, 4, 5}}, {{5, 4, 3}, {0, 1, 2}}, {{3, 4, 5}, {2, 1, 0}},
        {{0, 3, 4}, {1, 2, 5}}, {{1, 2, 5}, {0, 3, 4}}, {{4, 3, 0}, {5, 2, 1}}, {{5, 2, 1}, {4, 3, 0}},
    };
    for (int route = 0; route < 8; ++route) {
        SCOPED_TRACE(route);
        auto layout = LayoutWithType();
        layout->BatchAddSmallCard(0, 2, 1, route, 0, 0, 2, 3);
        const CJ9OnePortLayoutInfo* port = layout->QureyPortLayoutInfo(2);
        EXPECT_EQ(IndexGrid(*port, 2, 3, 32, 16), expected[route]);
        EXPECT_EQ(Indexes(*port), (std::vector<int>{0, 1, 2, 3, 4, 5}));
        EXPECT_EQ(port->GetSmallCardCount(), 6);
        const CJ9OneSmallCardLayoutInfo* c = port->QureyOneSmallCardLayoutInfo(0);
        EXPECT_TRUE(c->IsInited());
        EXPECT_TRUE(c->IsSelected());
        EXPECT_EQ(c->GetSmallCardType(), 4);
        EXPECT_EQ(c->GetRotationType(), 1);
        EXPECT_EQ(layout->GetSelectedSmallCardCardCount(), 6);
    }
}

// Protects: a second batch numbers on from the cards present and is the only
// selection; a route outside 0..7 is reported with the expression "0".
TEST(J9Layout, SecondBatchAndBadRoute)
{
    auto layout = LayoutWithType();
    layout->BatchAddSmallCard(0, 0, 0, 0, 0, 0, 2, 3);
    layout->BatchAddSmallCard(0, 0, 0, 4, 96, 0, 2, 1);
    const CJ9OnePortLayoutInfo* port = layout->QureyPortLayoutInfo(0);
    EXPECT_EQ(Indexes(*port), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(port->GetSmallCardCount(), 8);
    EXPECT_EQ(port->QureyOneSmallCardLayoutInfo(6)->GetX(), 96);
    EXPECT_EQ(port->QureyOneSmallCardLayoutInfo(7)->GetY(), 16);
    EXPECT_EQ(layout->GetSelectedSmallCardCardCount(), 2);

    std::vector<tq::AssertReport> reports;
    auto previous = tq::SetAssertSink([&](const tq::AssertReport& r) { reports.push_back(r); });
    layout->BatchAddSmallCard(0, 1, 0, 8, 0, 0, 1, 2);
    tq::SetAssertSink(previous);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].expression, "0");
    EXPECT_EQ(reports[0].file, "J9OnePortLayoutInfo");
    EXPECT_EQ(Indexes(*layout->QureyPortLayoutInfo(1)), (std::vector<int>{0, 0}));
}

// Protects: deleting by index renumbers the cards above it; reversing and
// exchanging ports; selection by a touching rectangle.
TEST(J9Layout, DeleteReverseExchangeAndSelect)
{
    auto layout = LayoutWithType();
    layout->BatchAddSmallCard(0, 0, 0, 0, 0, 0, 1, 5);
    CJ9OnePortLayoutInfo* port = layout->QureyPortLayoutInfo(0);
    port->DeleteOneSmallCardInfo(5);
    EXPECT_EQ(Indexes(*port), (std::vector<int>{0, 1, 2, 3, 4}));
    port->DeleteOneSmallCardInfo(2);
    EXPECT_EQ(Indexes(*port), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(port->QureyOneSmallCardLayoutInfo(2)->GetX(), 96); // the former card 3
    EXPECT_EQ(port->GetSmallCardCount(), 5);                     // the declared count stays

    layout->SetPortReverse(0);
    EXPECT_EQ(Indexes(*port), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(port->QureyOneSmallCardLayoutInfo(0)->GetX(), 128);

    layout->SetPortExchange(0, 5);
    EXPECT_EQ(port->GetOnePortSmallCardCount(), 0);
    EXPECT_EQ(layout->QureyPortLayoutInfo(5)->GetOnePortSmallCardCount(), 4);
    EXPECT_EQ(layout->QureyPortLayoutInfo(5)->GetJ9PortIndex(), 5);

    // Card 0 of port 5 is at x 128, width 32: a rectangle starting at 160 touches it.
    layout->SetSelecteNone();
    layout->SelectCardByRect(SRect{160, 0, 300, 100});
    EXPECT_TRUE(layout->IsCardSelected(5, 0));
    EXPECT_FALSE(layout->IsCardSelected(5, 1));
    layout->SelectCardByRect(SRect{161, 0, 300, 100});
    EXPECT_FALSE(layout->IsCardSelected(5, 0));
}

// Protects: aligning cards already aligned returns false; sorting in a row;
// the rectangle sizes.
TEST(J9Layout, AlignSortAndSizes)
{
    auto layout = LayoutWithType();
    layout->BatchAddSmallCard(0, 0, 0, 0, 0, 0, 1, 3);
    EXPECT_FALSE(layout->SelectedSmallCardAlign(J9_ALIGN_TOP));
    layout->QureySmallCardLayoutInfo(0, 1)->SetY(8);
    EXPECT_TRUE(layout->SelectedSmallCardAlign(J9_ALIGN_BOTTOM));
    EXPECT_EQ(layout->QureySmallCardLayoutInfo(0, 0)->GetY(), 8);
    layout->QureySmallCardLayoutInfo(0, 2)->SetX(300);
    EXPECT_TRUE(layout->SelectedSmallCardSort(J9_SORT_ROW));
    EXPECT_EQ(layout->QureySmallCardLayoutInfo(0, 2)->GetX(), 64);
    EXPECT_FALSE(layout->SelectedSmallCardSort(ESortType(2)));

    int w = 0, h = 0;
    layout->GetSmallCardRectSize(w, h);
    EXPECT_EQ(w, 96);
    EXPECT_EQ(h, 24);

    CJ9OneLayoutInfo sizes;
    CJ9OneSmallCardLayoutInfo card;
    card.SetX(10);
    card.SetY(20);
    card.SetWidth(32);
    card.SetHeight(16);
    sizes.QureyPortLayoutInfo(1)->AddSmallCardInfo(&card);
    w = h = -1;
    sizes.GetPortRectSize(1, w, h);
    EXPECT_EQ(w, 42);
    EXPECT_EQ(h, 20);
    w = h = -1;
    sizes.GetPortRectSize(2, w, h);
    EXPECT_EQ(w, -1);
    EXPECT_EQ(sizes.QureyPortLayoutInfo(8), nullptr);
    EXPECT_EQ(sizes.QureyPortLayoutInfo(-1), nullptr);
}

// Protects: the manager creates a layout once and returns it unchanged
// afterwards; lookups with negative indexes find nothing.
TEST(J9Layout, ManagerCreatesOrReturns)
{
    CJ9AllLayoutManager m;
    CJ9OneLayoutInfo* a = m.GetJ9LayoutInfo(0, 1, 2, 128, 64);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetWidth(), 128);
    EXPECT_EQ(a->GetHeight(), 64);
    EXPECT_FALSE(a->IsInited());
    a->SetWidth(200);
    EXPECT_EQ(m.GetJ9LayoutInfo(0, 1, 2, 10, 10), a);
    EXPECT_EQ(a->GetWidth(), 200);
    EXPECT_EQ(m.GetJ9LayoutInfoCount(), 1);
    EXPECT_EQ(m.QureyJ9LayoutInfo(-1, 1, 2), nullptr);
    m.GetJ9LayoutInfo(-1, 1, 2, 10, 10);
    EXPECT_EQ(m.GetJ9LayoutInfoCount(), 2);
    m.DeleteOneJ9LayoutInfo(0, 1, 2);
    EXPECT_EQ(m.GetJ9LayoutInfoCount(), 1);
}

// Protects: batch positions x + c x width and y + r x height are taken in
// 64 bits and held at the limits of the 16-bit position fields (values
// worked out by hand) instead of wrapping to small positions.
TEST(J9Layout, BatchPositionsHoldAtSixteenBits)
{
    struct Case {
        int x, y;
        uint16_t width, height;
        int rows, cols;
        std::vector<int> xs, ys; // in list order (route 0: row by row)
    };
    const Case cases[] = {
        {96, 0, 32, 16, 1, 3, {96, 128, 160}, {0, 0, 0}},
        {65000, 0, 300, 16, 1, 3, {65000, 65300, 65535}, {0, 0, 0}},     // 65600 held
        {0, 0, 65535, 65535, 1, 3, {0, 65535, 65535}, {0, 0, 0}},          // 131070 held
        {0, 65535, 1, 65535, 2, 1, {0, 0}, {65535, 65535}},                // 131070 held
        {-100, INT32_MAX, 60, 1, 1, 3, {0, 0, 20}, {65535, 65535, 65535}}, // -100, -40 held at 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        CJ9OneSmallCardLayoutInfo tmpl;
        tmpl.SetWidth(c.width);
        tmpl.SetHeight(c.height);
        CJ9OnePortLayoutInfo port;
        port.BatchAddSmallCard(&tmpl, 0, c.x, c.y, c.rows, c.cols);
        ASSERT_EQ(port.GetOnePortSmallCardCount(), int(c.xs.size()));
        for (int i = 0; i < port.GetOnePortSmallCardCount(); ++i) {
            EXPECT_EQ(port.QureyOneSmallCardLayoutInfo(i)->GetX(), c.xs[size_t(i)]) << i;
            EXPECT_EQ(port.QureyOneSmallCardLayoutInfo(i)->GetY(), c.ys[size_t(i)]) << i;
        }
    }
}
