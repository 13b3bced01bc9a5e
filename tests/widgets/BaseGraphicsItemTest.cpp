// Canvas items with handles: the handle rectangles at any zoom, which
// handle wins where they overlap, stretching by edges and corners with the
// minimum size, moving with the position hooks, presses inside refused,
// and locking. Mouse events go through a real view.
#include "TQCustomControl/BaseGraphicsItem.h"

#include "support/gui/GuiTest.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Records the hooks.
class CTestItem : public CBaseGraphicsItem {
public:
    using CBaseGraphicsItem::CBaseGraphicsItem;
    void DealPosChange(QPoint pos) override { moves.append(pos); }
    void ReleasePosChange(QPoint pos) override { releases.append(pos); }
    void DealStretchChange() override { ++stretches; }
    void ReleaseStretchChange() override { ++dragEnds; }
    QList<QPoint> moves;
    QList<QPoint> releases;
    int stretches = 0;
    int dragEnds = 0;
};

struct Canvas {
    Canvas()
    {
        scene.setSceneRect(0, 0, 1920, 1080);
        view.setScene(&scene);
        view.resize(400, 300);
        view.show();
        exposed = QTest::qWaitForWindowExposed(&view, 3000);
    }
    CTestItem* Add(QPointF at, int w = 100, int h = 50)
    {
        auto* item = new CTestItem(w, h);
        scene.addItem(item);
        item->setPos(at);
        view.centerOn(item);
        return item;
    }
    void Mouse(QEvent::Type type, QPointF scenePos, Qt::MouseButtons held)
    {
        const QPoint at = view.mapFromScene(scenePos);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), QPointF(view.viewport()->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    }
    // Hover to find the handle, then press, move through the points, release.
    void Drag(QPointF from, std::initializer_list<QPointF> path)
    {
        Mouse(QEvent::MouseMove, from, Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        QPointF last = from;
        for (QPointF p : path) {
            Mouse(QEvent::MouseMove, p, Qt::LeftButton);
            last = p;
        }
        Mouse(QEvent::MouseButtonRelease, last, Qt::NoButton);
    }
    QGraphicsScene scene;
    QGraphicsView view;
    bool exposed = false;
};

QRect SceneRect(const CBaseGraphicsItem& item)
{
    return item.sceneBoundingRect().toRect();
}

} // namespace

// Protects: the handle rectangles of a 100 x 50 item (right and bottom
// edges 2 thicker), 4 screen pixels at zoom 1, 2 at zoom 2, 8 at zoom 0.5;
// a zero, mirrored, huge or tiny zoom still gives a handle of at least one
// unit and no overflow.
TEST(BaseGraphicsItem, HandlesKeepTheirScreenSize)
{
    Canvas canvas;
    CTestItem outside(100, 50);
    EXPECT_EQ(outside.GetHandleRect(4), QRectF(96, 4, 6, 42));
    CTestItem* item = canvas.Add({500, 500});
    item->AdjustArea();
    EXPECT_EQ(item->GetHandleRect(4), QRectF(96, 4, 6, 42));
    EXPECT_EQ(item->GetHandleRect(6), QRectF(4, 46, 92, 6));
    EXPECT_EQ(item->GetHandleRect(1), QRectF(0, 0, 4, 4));
    EXPECT_EQ(item->GetHandleRect(5), QRectF(96, 46, 4, 4));

    struct Case {
        double scale;
        double size;
    } cases[] = {{2, 2}, {0.5, 8}, {1.6, 3}, {8, 1}, {16, 1}, {-2, 2}, {1e9, 1}};
    for (const Case& c : cases) {
        canvas.view.setTransform(QTransform::fromScale(c.scale, c.scale));
        item->AdjustArea();
        EXPECT_EQ(item->GetHandleRect(1), QRectF(0, 0, c.size, c.size)) << c.scale;
    }
    for (double scale : {0.0, 1e-300, std::numeric_limits<double>::quiet_NaN()}) {
        canvas.view.setTransform(QTransform(scale, 0, 0, scale, 0, 0));
        item->AdjustArea();
        const double size = item->GetHandleRect(1).width();
        EXPECT_GE(size, 1.0) << scale;
        EXPECT_LE(size, double(1 << 20)) << scale;
    }
}

// Protects: where handles 4 and 5 overlap, 4 (the lower number) wins,
// except near the scene's top-left corner, where 5 does; inside is 0.
TEST(BaseGraphicsItem, HandleOrderWhereTheyOverlap)
{
    Canvas canvas;
    CTestItem* far = canvas.Add({500, 500});
    CTestItem* near = canvas.Add({10, 10});
    far->AdjustArea();
    near->AdjustArea();
    EXPECT_EQ(far->GetState({97, 46}), 4);
    EXPECT_EQ(near->GetState({97, 46}), 5);
    EXPECT_EQ(far->GetState({50, 25}), 0);
    EXPECT_EQ(far->GetState({2, 2}), 1);
    EXPECT_EQ(far->GetState({50, 48}), 6);
    EXPECT_EQ(far->GetState({1, 25}), 8);
}

// Protects: the top edge dragged past the bottom stops at the minimum
// height, the right edge dragged past the left at the minimum width
// (mended: 32, not 31); the left and bottom likewise; the hooks run.
TEST(BaseGraphicsItem, EdgesKeepTheMinimumSize)
{
    struct Case {
        const char* name;
        QPointF grab;  // in the item
        QPointF to;    // in the scene
        QRect result;
    } cases[] = {
        {"top", {50, 1}, {550, 700}, QRect(500, 518, 100, 32)},
        {"right", {99, 25}, {300, 525}, QRect(500, 500, 32, 50)},
        {"bottom", {50, 49}, {550, 300}, QRect(500, 500, 100, 32)},
        {"left", {1, 25}, {900, 525}, QRect(568, 500, 32, 50)},
        {"right, wider", {99, 25}, {640, 525}, QRect(500, 500, 140, 50)},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        CTestItem* item = canvas.Add({500, 500});
        canvas.Drag(item->mapToScene(c.grab), {c.to});
        EXPECT_EQ(SceneRect(*item), c.result) << c.name;
        EXPECT_EQ(item->stretches, 1) << c.name;
        EXPECT_EQ(item->dragEnds, 1) << c.name;
        EXPECT_FALSE(item->IsStretch()) << c.name;
    }
}

// Protects: a corner applies both its edges with one mouse position.
TEST(BaseGraphicsItem, CornerMovesBothEdges)
{
    Canvas canvas;
    CTestItem* item = canvas.Add({500, 500});
    canvas.Drag(item->mapToScene(QPointF(98, 48)), {{620, 560}});
    EXPECT_EQ(SceneRect(*item), QRect(500, 500, 120, 60));
    canvas.Drag(item->mapToScene(QPointF(1, 1)), {{480, 470}});
    EXPECT_EQ(SceneRect(*item), QRect(480, 470, 140, 90));
    EXPECT_EQ(item->GetConnerStretchList(3), (QList<int>{4, 2}));
    EXPECT_EQ(item->GetConnerStretchList(7), (QList<int>{8, 6}));
    EXPECT_TRUE(item->GetConnerStretchList(4).isEmpty());
}

// Protects: moving reports whole-pixel positions and the last one at the
// release; a move that ends where it started reports nothing.
TEST(BaseGraphicsItem, MovesReportWholePixels)
{
    Canvas canvas;
    CTestItem* item = canvas.Add({500, 500});
    canvas.Drag({550, 525}, {{580.0, 545.0}});
    EXPECT_EQ(item->pos(), QPointF(530, 520));
    ASSERT_FALSE(item->moves.isEmpty());
    EXPECT_EQ(item->moves.last(), QPoint(530, 520));
    EXPECT_EQ(item->releases, (QList<QPoint>{QPoint(530, 520)}));

    item->moves.clear();
    item->releases.clear();
    canvas.Drag({560, 540}, {{560.3, 540.2}});
    EXPECT_EQ(item->pos(), QPointF(530, 520));
    EXPECT_TRUE(item->moves.isEmpty());
    EXPECT_TRUE(item->releases.isEmpty());
}

// Protects: with presses inside refused, a drag inside neither selects nor
// moves the item while its handles still stretch it; a locked item neither
// moves nor stretches but still shows the handle cursors.
TEST(BaseGraphicsItem, PressInsideRefusedAndLock)
{
    Canvas canvas;
    CTestItem* item = canvas.Add({500, 500});
    item->SetAcceptPressInside(false);
    EXPECT_FALSE(item->IsAcceptPressInside());
    canvas.Drag({550, 525}, {{600, 560}});
    EXPECT_EQ(item->pos(), QPointF(500, 500));
    EXPECT_FALSE(item->isSelected());
    canvas.Drag(item->mapToScene(QPointF(99, 25)), {{650, 525}});
    EXPECT_EQ(SceneRect(*item), QRect(500, 500, 150, 50));

    item->SetAcceptPressInside(true);
    item->SetLock(true);
    EXPECT_TRUE(item->GetLock());
    canvas.Drag({550, 525}, {{600, 560}});
    EXPECT_EQ(item->pos(), QPointF(500, 500));
    canvas.Drag(item->mapToScene(QPointF(148, 25)), {{700, 525}});
    EXPECT_EQ(SceneRect(*item), QRect(500, 500, 150, 50));
    canvas.Mouse(QEvent::MouseMove, item->mapToScene(QPointF(148, 25)), Qt::NoButton);
    EXPECT_EQ(item->GetHandleState(), 4);
    EXPECT_EQ(item->cursor().shape(), Qt::SizeHorCursor);
}
