/*
 * A base for scene items that can be moved and stretched with the mouse. Hovering picks a handle
 * into m_nHandleState, where 0 means the interior; a drag then moves the item through itemChange()
 * or stretches it through UpdateSize() and SetRect(). Handles are numbered clockwise from the top
 * left corner, with odd numbers for corners and even ones for edges. Empty hooks let derived items
 * adjust or follow these steps, and release resets the state.
 */
#include "TQCustomControl/BaseGraphicsItem.h"

#include "look/EdgeCursor.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>

#include <cmath>

namespace {
// Handles never grow beyond this many units, whatever the zoom (a view
// scaled to nothing would otherwise ask for an endless handle).
constexpr double kMaxHandleSize = 1 << 20;
// The first setPos of a stretch step is off by this much, so the item sees a
// position change even when its left edge stays.
constexpr double kNudge = 0.00001;

// Rounded to the nearest integer, halves away from zero.
int Round(double v)
{
    return static_cast<int>(std::lround(v));
}

bool Same(double a, double b)
{
    // qFuzzyCompare() compares relative to the operands and so fails against zero; the test of the
    // difference covers that case.
    return qFuzzyIsNull(a - b) || qFuzzyCompare(a, b);
}
} // namespace

CBaseGraphicsItem::CBaseGraphicsItem(int width, int height)
    : QGraphicsItem(nullptr)
{
    // Without ItemSendsGeometryChanges, itemChange() would not be told of position changes, and
    // neither snapping nor LimitMovePos() would take effect.
    setFlags(ItemIsMovable | ItemIsSelectable | ItemIsFocusable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    setAcceptTouchEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    m_rectW = width;
    m_rectH = height;
    AdjustArea();
}

// Called by SetRect() once the new size is stored, but before the handles are laid out again.
void CBaseGraphicsItem::SizeChange() {}

void CBaseGraphicsItem::UpdateMouseStyle(int state)
{
    setCursor(EdgeCursorShape(state));
}

// Runs before the minimum size is applied, so a point moved here is still held to that minimum.
void CBaseGraphicsItem::DealStretchAttach(QPoint&, int) {}

// Sees the whole rectangle after the dragged edges were set, just before it is applied to the
// item.
void CBaseGraphicsItem::LimitStretch(QRect&) {}

bool CBaseGraphicsItem::LimitMovePos(QPoint&)
{
    return false;
}

void CBaseGraphicsItem::DealPosChange(QPoint) {}

void CBaseGraphicsItem::DealStretchChange() {}

// Holds the dragged point so the item keeps at least m_sizeMin. With a left edge at 100 and a
// minimum width of 60, handle 4 cannot go below x 160, which UpdateSize() turns into an inclusive
// right edge of 159.
void CBaseGraphicsItem::LimitStretchMinAndMax(QRect& rect, QPoint& point, int handle)
{
    const int w = m_sizeMin.width();
    const int h = m_sizeMin.height();
    // Edges are inclusive: each dragged edge stops where the item is still
    // w x h.
    switch (handle) {
    case 2:
        point.setY(qMin(point.y(), rect.bottom() - h + 1));
        break;
    case 4:
        point.setX(qMax(point.x(), rect.left() + w));
        break;
    case 6:
        point.setY(qMax(point.y(), rect.top() + h));
        break;
    case 8:
        point.setX(qMin(point.x(), rect.right() - w + 1));
        break;
    default:
        break;
    }
}

// Splits a corner into its two edges: 1, the top left, becomes left (8) and top (2).
QList<int> CBaseGraphicsItem::GetConnerStretchList(int corner)
{
    switch (corner) {
    case 1:
        return {8, 2};
    case 3:
        return {4, 2};
    case 5:
        return {4, 6};
    case 7:
        return {8, 6};
    default:
        return {};
    }
}

void CBaseGraphicsItem::ReleasePosChange(QPoint) {}

void CBaseGraphicsItem::ReleaseStretchChange() {}

QRectF CBaseGraphicsItem::boundingRect() const
{
    const int left = Round(m_rectX);
    const int top = Round(m_rectY);
    // Rounds the edges rather than the size: x 0.4 with width 10.2 ends at 10.6, so the rectangle
    // runs from 0 to 11.
    return QRectF(left, top, Round(m_rectX + m_rectW) - left, Round(m_rectY + m_rectH) - top);
}

void CBaseGraphicsItem::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

// Takes over only the size; the item's place in the scene is set through setPos().
void CBaseGraphicsItem::SetRect(QRectF rect)
{
    if (Same(m_rectX, 0) && Same(m_rectY, 0) && Same(m_rectW, rect.width()) && Same(m_rectH, rect.height())) {
        AdjustArea();
        update();
        return;
    }
    // Has to come before the fields change, because boundingRect() is computed from them and the
    // scene needs to know the old area.
    prepareGeometryChange();
    m_rectX = 0;
    m_rectY = 0;
    m_rectW = Round(rect.width());
    m_rectH = Round(rect.height());
    SizeChange();
    AdjustArea();
    update();
}

void CBaseGraphicsItem::SetLock(bool lock)
{
    m_bLock = lock;
    // This flag stops moving only; stretching is stopped by the m_bLock test in mouseMoveEvent().
    setFlag(ItemIsMovable, !lock);
}

void CBaseGraphicsItem::SetSelOffset(QPointF first, QPointF second)
{
    m_ptSelOffset1 = first;
    m_ptSelOffset2 = second;
    // With several items selected the handle is dropped, so a drag moves rather than stretches.
    if (scene() != nullptr && scene()->selectedItems().size() > 1)
        m_nHandleState = 0;
}

// Divides by the first view's scale so handles keep their size on screen: at scale 2 they take
// half as many units. A scale of 0 gives infinity, which the cap catches.
int CBaseGraphicsItem::HandleSize() const
{
    if (scene() == nullptr || scene()->views().isEmpty())
        return kHandleSize;
    const double scale = std::fabs(scene()->views().first()->transform().m11());
    double size = kHandleSize / scale;
    if (!std::isfinite(size) || size > kMaxHandleSize)
        size = kMaxHandleSize;
    return qMax(1, Round(size));
}

// For a 100 x 50 item and a handle size of 8, handle 4 spans x 92 to 102 and y 8 to 42. The size
// depends on the zoom, so the hover events call this again.
void CBaseGraphicsItem::AdjustArea()
{
    const int v = HandleSize();
    const QRectF bounds = boundingRect();
    const double w = bounds.width();
    const double h = bounds.height();
    m_mapHandleRects.insert(1, QRectF(0, 0, v, v));
    m_mapHandleRects.insert(2, QRectF(v, 0, w - 2 * v, v));
    m_mapHandleRects.insert(3, QRectF(w - v, 0, v, v));
    m_mapHandleRects.insert(4, QRectF(w - v, v, v + 2, h - 2 * v));
    m_mapHandleRects.insert(5, QRectF(w - v, h - v, v, v));
    m_mapHandleRects.insert(6, QRectF(v, h - v, w - 2 * v, v + 2));
    m_mapHandleRects.insert(7, QRectF(0, h - v, v, v));
    m_mapHandleRects.insert(8, QRectF(0, v, v, h - 2 * v));
}

int CBaseGraphicsItem::GetState(QPoint point)
{
    const QPointF p(point);
    const QPointF at = scenePos();
    // On a small item the handles overlap. Near the scene's top or left, the handles facing away
    // from that border are tried first; otherwise the lowest number wins.
    if (at.x() < 100 && at.y() < 100) {
        if (m_mapHandleRects.value(5).contains(p))
            return 5;
    } else if (at.y() < 100) {
        if (m_mapHandleRects.value(6).contains(p))
            return 6;
    }
    if (scene() != nullptr && at.x() + sceneBoundingRect().width() > scene()->sceneRect().width() - 100) {
        if (m_mapHandleRects.value(8).contains(p))
            return 8;
    }
    for (int handle = 1; handle <= 8; ++handle) {
        if (m_mapHandleRects.value(handle).contains(p))
            return handle;
    }
    return 0;
}

void CBaseGraphicsItem::UpdateSize(QRect& rect, QPoint point, int handle)
{
    switch (handle) {
    case 2:
    case 4:
    case 6:
    case 8:
        DealStretchAttach(point, handle);
        LimitStretchMinAndMax(rect, point, handle);
        if (handle == 2)
            rect.setTop(point.y());
        else if (handle == 4)
            rect.setRight(point.x() - 1);
        else if (handle == 6)
            rect.setBottom(point.y() - 1);
        else
            rect.setLeft(point.x());
        break;
    case 1:
    case 3:
    case 5:
    case 7: {
        const QList<int> edges = GetConnerStretchList(handle);
        // The point is passed by value, so a limit applied for one edge does not carry over to the
        // other.
        for (int edge : edges)
            UpdateSize(rect, point, edge);
        break;
    }
    default:
        break;
    }
}

void CBaseGraphicsItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    AdjustArea();
    QGraphicsItem::hoverEnterEvent(event);
}

void CBaseGraphicsItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    AdjustArea();
    QGraphicsItem::hoverMoveEvent(event);
    // The handle stays fixed during a drag, even when the pointer leaves its area.
    if (!m_bDragging) {
        m_nHandleState = GetState(event->pos().toPoint());
        UpdateMouseStyle(m_nHandleState);
    }
}

void CBaseGraphicsItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Marks that no move has been recorded since this press; itemChange() overwrites it.
    m_ptLastPos = QPoint(-1, -1);
    if (event->button() == Qt::LeftButton && m_nHandleState == 0) {
        if (m_bIgnorePressInside) {
            event->ignore();
            return;
        }
        m_bDragging = true;
        m_ptPressOffset = boundingRect().topLeft() - event->pos();
    }
    QGraphicsItem::mousePressEvent(event);
}

void CBaseGraphicsItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || m_bLock) {
        m_bDragging = false;
        QGraphicsItem::mouseMoveEvent(event);
        return;
    }
    m_bDragging = true;
    if (m_nHandleState == 0) {
        if (m_bIgnorePressInside)
            event->ignore();
        else
            QGraphicsItem::mouseMoveEvent(event);
        return;
    }
    const QRectF bounds = sceneBoundingRect();
    const int left = Round(bounds.x());
    const int top = Round(bounds.y());
    // Inclusive edges again: x 100 with width 50 gives a right edge of 149, and SetRect() below
    // gets 149 - 100 + 1 = 50.
    QRect rect(QPoint(left, top), QPoint(Round(bounds.x() + bounds.width()) - 1, Round(bounds.y() + bounds.height()) - 1));
    UpdateSize(rect, event->scenePos().toPoint(), m_nHandleState);
    LimitStretch(rect);
    // The handle state is not 0 here, so itemChange() lets both positions through without rounding
    // away the nudge or calling LimitMovePos().
    setPos(rect.left() + kNudge, rect.top());
    setPos(rect.left(), rect.top());
    SetRect(QRectF(0, 0, rect.right() - rect.left() + 1, rect.bottom() - rect.top() + 1));
    if (scene() != nullptr)
        scene()->update();
    DealStretchChange();
}

void CBaseGraphicsItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_ptLastPos != QPoint(-1, -1)) {
        // The hooks run before m_nHandleState is cleared, so they can still see which handle was
        // used.
        ReleasePosChange(m_ptLastPos);
        m_ptLastPos = QPoint(-1, -1);
    }
    if (m_bDragging) {
        ReleaseStretchChange();
        m_bDragging = false;
    }
    m_nHandleState = 0;
    AdjustArea();
    setCursor(Qt::ArrowCursor);
    QGraphicsItem::mouseReleaseEvent(event);
}

QVariant CBaseGraphicsItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Also reached by setPos() from code, not only by mouse moves. The returned point replaces the
    // requested one: 10.6, 3.2 becomes 11, 3 unless LimitMovePos() changes it.
    if (change == ItemPositionChange && m_nHandleState == 0) {
        QPoint p = value.toPointF().toPoint();
        LimitMovePos(p);
        const QPointF now = pos();
        // A move that rounds back to the current position is not reported or recorded.
        if (!(Same(now.x(), p.x()) && Same(now.y(), p.y()))) {
            DealPosChange(p);
            m_ptLastPos = p;
        }
        return QPoint(p);
    }
    return QGraphicsItem::itemChange(change, value);
}
