// Sortable header: section widgets per column, the active sort column and
// its direction, the separators between sections.
#include "TQCustomControl/HeaderView.h"

#include "header/HeaderSection.h"
#include "support/gui/GuiTest.h"

#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct HeaderFixture {
    QStandardItemModel model{0, 3};
    CHeaderView header;

    HeaderFixture()
    {
        header.setModel(&model);
        header.SetHeaderList({"Name", "Size", "Date"});
        header.resize(300, 30);
        header.show();
        tqtest::ProcessEvents();
    }
    CHeaderSection* At(int i) const { return static_cast<CHeaderSection*>(header.Section(i)); }
    void Click(int i) { QTest::mouseClick(At(i), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10)); }
};

using Toggles = QList<QList<QVariant>>;

Toggles Taken(QSignalSpy& spy)
{
    Toggles out;
    while (!spy.isEmpty())
        out << spy.takeFirst();
    return out;
}

} // namespace

// Protects: sections are created once per index and reused by a shorter list.
TEST(HeaderView, HeaderListCreatesThenRenames)
{
    CHeaderView header;
    header.SetHeaderList({"A", "B", "C"});
    ASSERT_NE(header.Section(2), nullptr);
    QWidget* first = header.Section(0);
    header.SetHeaderList({"X", "Y"});
    EXPECT_EQ(header.Section(0), first);
    EXPECT_EQ(static_cast<CHeaderSection*>(header.Section(0))->Text(), "X");
    EXPECT_EQ(static_cast<CHeaderSection*>(header.Section(1))->Text(), "Y");
    EXPECT_EQ(static_cast<CHeaderSection*>(header.Section(2))->Text(), "C");
    EXPECT_EQ(header.Section(3), nullptr);
    header.SetColumnCanSort(7, true); // no section there: nothing happens
    header.SetDefaultSortBy(7);
    EXPECT_EQ(header.Section(7), nullptr);
}

// Protects: the first click reports the column with the down arrow, the
// second flips it; a click elsewhere moves the active arrow; columns that
// cannot sort are silent; a column made sortable twice reports once.
TEST(HeaderView, ClicksReportColumnAndDirection)
{
    HeaderFixture f;
    f.header.SetColumnCanSort(1, true);
    f.header.SetColumnCanSort(2, true);
    f.header.SetColumnCanSort(2, true);
    QSignalSpy spy(&f.header, &CHeaderView::SignalToggled);

    f.Click(1);
    f.Click(1);
    EXPECT_EQ(Taken(spy), (Toggles{{1, false}, {1, true}}));
    EXPECT_TRUE(f.At(1)->IsArrowVisible());

    f.Click(2);
    EXPECT_EQ(Taken(spy), (Toggles{{2, false}}));
    EXPECT_FALSE(f.At(1)->IsArrowVisible());
    EXPECT_FALSE(f.At(1)->IsActive());
    EXPECT_TRUE(f.At(2)->IsActive());

    f.Click(0);
    QTest::mouseMove(f.At(0), QPoint(10, 10));
    EXPECT_TRUE(Taken(spy).isEmpty());
    EXPECT_FALSE(f.At(0)->IsArrowVisible());
}

// Protects: hover shows the arrow on a sortable column and leaving hides
// it unless the column is the active one.
TEST(HeaderView, HoverShowsArrowUntilLeave)
{
    HeaderFixture f;
    f.header.SetColumnCanSort(0, true);
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.At(0), &move);
    EXPECT_TRUE(f.At(0)->IsArrowVisible());
    QApplication::sendEvent(f.At(0), &leave);
    EXPECT_FALSE(f.At(0)->IsArrowVisible());

    f.Click(0);
    QApplication::sendEvent(f.At(0), &leave);
    EXPECT_TRUE(f.At(0)->IsArrowVisible()) << "the active column keeps its arrow";
}

// Protects: a default sort column shows its arrow without a signal and,
// having no forwarder, never reports clicks.
TEST(HeaderView, DefaultSortColumnIsSilent)
{
    HeaderFixture f;
    QSignalSpy spy(&f.header, &CHeaderView::SignalToggled);
    f.header.SetDefaultSortBy(0);
    EXPECT_TRUE(f.At(0)->IsArrowVisible());
    EXPECT_TRUE(f.At(0)->IsActive());
    f.Click(0);
    EXPECT_TRUE(f.At(0)->IsArrowChecked());
    EXPECT_EQ(spy.count(), 0);
}

// Protects: setModel marks every section's user-role header data with 0.
TEST(HeaderView, ModelHeaderDataMarked)
{
    QStandardItemModel model(0, 4);
    CHeaderView header;
    header.setModel(&model);
    for (int i = 0; i < 4; ++i) {
        const QVariant v = model.headerData(i, Qt::Horizontal, Qt::UserRole);
        EXPECT_TRUE(v.isValid()) << i;
        EXPECT_EQ(v.toInt(), 0) << i;
    }
}

// Protects: with resizing marked each section but the last ends in a dark
// and a black line; without it no separator is drawn.
TEST(HeaderView, SeparatorsExceptAfterLastSection)
{
    HeaderFixture f;
    const QColor background("#2F3237");
    const int y = 15;
    auto pixel = [&](int x) { return f.header.grab().toImage().pixelColor(x, y); };

    EXPECT_EQ(pixel(99), background);
    f.header.SetColumnCanResize(true);
    f.header.viewport()->update();
    for (int i = 0; i < 2; ++i) {
        const int right = f.header.sectionViewportPosition(i) + f.header.sectionSize(i) - 1;
        EXPECT_EQ(pixel(right - 1), QColor("#51575F")) << i;
        EXPECT_EQ(pixel(right), QColor(Qt::black)) << i;
    }
    const int last = qMin(f.header.sectionViewportPosition(2) + f.header.sectionSize(2), f.header.width()) - 1;
    EXPECT_EQ(pixel(last), background);
    EXPECT_EQ(pixel(last - 1), background);
}
