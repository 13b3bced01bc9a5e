// The flat list base: row colours, the filler stripes below the last row,
// the hover highlight, the view's settings and bringing a column into
// sight.
#include "TQCustomControl/AppLook.h"
#include "TQCustomControl/TreeView.h"

#include "support/gui/GuiTest.h"

#include <QCursor>
#include <QHeaderView>
#include <QScrollBar>
#include <QImage>
#include <QMouseEvent>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ProbeTree : public CTreeView {
public:
    using CTreeView::CTreeView;
    using CTreeView::m_nRowHeight;
    void Hover(QPoint viewportPos)
    {
        QMouseEvent move(QEvent::MouseMove, viewportPos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        CheckHoverIndex(&move);
    }
};

std::unique_ptr<QStandardItemModel> Rows(int count)
{
    auto model = std::make_unique<QStandardItemModel>(count, 2);
    for (int r = 0; r < count; ++r)
        for (int c = 0; c < 2; ++c) {
            auto* item = new QStandardItem();
            item->setSizeHint(QSize(50, 36));
            model->setItem(r, c, item);
        }
    return model;
}

// The colour at a point well inside row band `band` (36-pixel bands).
QColor BandColour(const QImage& image, int band)
{
    return image.pixelColor(image.width() / 2, band * 36 + 18);
}

// Protects: three rows in a 300-pixel view: transparent, dark, transparent,
// then dark and transparent 36-pixel stripes down to the bottom.
TEST(TreeView, RowsAndFillerStripes)
{
    ProbeTree view;
    auto model = Rows(3);
    view.setModel(model.get());
    view.resize(200, 300);
    view.setStyleSheet("QTreeView{background:white; border:none;}");
    view.show();
    const QImage image = view.viewport()->grab().toImage();
    const QColor white(Qt::white);
    const QColor dark = CTreeView::OddColor();
    for (int band = 0; band * 36 + 18 < image.height(); ++band)
        EXPECT_EQ(BandColour(image, band), band % 2 == 1 ? dark : white) << "band " << band;
}

// Protects: an empty model fills the whole view with stripes, transparent
// first.
TEST(TreeView, EmptyModelIsAllStripes)
{
    ProbeTree view;
    QStandardItemModel model(0, 1);
    view.setModel(&model);
    view.resize(200, 150);
    view.setStyleSheet("QTreeView{background:white; border:none;}");
    view.show();
    const QImage image = view.viewport()->grab().toImage();
    EXPECT_EQ(BandColour(image, 0), QColor(Qt::white));
    EXPECT_EQ(BandColour(image, 1), CTreeView::OddColor());
    EXPECT_EQ(BandColour(image, 3), CTreeView::OddColor());
}

// Protects: the hovered row is #222529; a selected row under the mouse
// keeps #383B42; leaving clears the hover.
TEST(TreeView, HoverAndSelectedColours)
{
    ProbeTree view;
    auto model = Rows(4);
    view.setModel(model.get());
    view.setStyleSheet(CAppLook::LoadStyleSheet()); // item backgrounds as in the program
    view.resize(200, 300);
    view.show();
    view.Hover(QPoint(20, 36 * 2 + 10));
    EXPECT_TRUE(view.IsHover());
    EXPECT_EQ(view.HoverIndex().row(), 2);
    QImage image = view.viewport()->grab().toImage();
    EXPECT_EQ(BandColour(image, 2), CTreeView::HoverColor());

    view.selectionModel()->select(model->index(2, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    image = view.viewport()->grab().toImage();
    EXPECT_EQ(BandColour(image, 2), CTreeView::SelectedColor());

    view.Hover(QPoint(20, 36 * 5)); // below the rows
    EXPECT_FALSE(view.IsHover());
    EXPECT_FALSE(view.HoverIndex().isValid());

    QEvent leave(QEvent::Leave);
    view.Hover(QPoint(20, 10));
    QCoreApplication::sendEvent(&view, &leave);
    EXPECT_FALSE(view.IsHover());
}

// Protects: scrolling under a resting cursor moves the highlight to the row
// that comes under it.
TEST(TreeView, ScrollingMovesHoverUnderRestingCursor)
{
    ProbeTree view;
    auto model = Rows(30);
    view.setModel(model.get());
    view.resize(200, 300);
    view.show();
    QCursor::setPos(view.viewport()->mapToGlobal(QPoint(20, 36 + 10)));
    view.CheckHoverIndex(nullptr);
    ASSERT_EQ(view.HoverIndex().row(), 1);
    view.verticalScrollBar()->setValue(2 * 36);
    EXPECT_TRUE(view.IsHover());
    EXPECT_EQ(view.HoverIndex().row(), 3);
}

// Protects: the settings of a flat list and the last-visible-row probe.
TEST(TreeView, FlatListSettingsAndLastVisibleRow)
{
    ProbeTree view;
    EXPECT_TRUE(view.isHeaderHidden());
    EXPECT_FALSE(view.rootIsDecorated());
    EXPECT_EQ(view.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(view.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(view.verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
    EXPECT_FALSE(view.GetLastValidIndex().isValid());

    auto model = Rows(20);
    view.setModel(model.get());
    view.resize(200, 300);
    view.show();
    const QModelIndex last = view.GetLastValidIndex();
    ASSERT_TRUE(last.isValid());
    EXPECT_EQ(last.row(), (300 - 1) / 36);
}

// Protects: bringing a column into sight scrolls only sideways: a column
// right of the view ends at the view's right edge, one left of it starts
// at its left edge, one in view stays, one wider than the view starts at
// its left edge; the rows keep their place.
TEST(TreeView, ScrollColumnIntoViewShowsTheWholeColumn)
{
    ProbeTree view;
    QStandardItemModel model(30, 8);
    view.setModel(&model);
    view.header()->setStretchLastSection(false);
    for (int c = 0; c < 8; ++c)
        view.header()->resizeSection(c, c == 7 ? 500 : 120);
    view.resize(400, 300);
    view.show();
    tqtest::ProcessEvents();
    view.verticalScrollBar()->setValue(100);
    const int room = view.viewport()->width();
    const auto shown = [&](int c) {
        const int left = view.header()->sectionViewportPosition(c);
        return std::make_pair(left, left + view.header()->sectionSize(c));
    };
    view.ScrollColumnIntoView(5);
    EXPECT_EQ(shown(5).second, room);
    EXPECT_GE(shown(5).first, 0);
    view.ScrollColumnIntoView(1);
    EXPECT_EQ(shown(1).first, 0);
    const int before = view.horizontalScrollBar()->value();
    view.ScrollColumnIntoView(2);
    EXPECT_EQ(view.horizontalScrollBar()->value(), before);
    view.ScrollColumnIntoView(7);
    EXPECT_EQ(shown(7).first, 0);
    EXPECT_EQ(view.verticalScrollBar()->value(), 100);
    view.ScrollColumnIntoView(8);  // no such column
    EXPECT_EQ(shown(7).first, 0);
}

} // namespace
