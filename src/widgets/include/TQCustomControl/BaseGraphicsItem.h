#pragma once
// The base of rectangular canvas items that the operator moves with the
// mouse and stretches by eight handles (corners and edges, numbered 1 to 8
// clockwise from the top-left corner). The handles are invisible hit areas
// of a constant on-screen size at any zoom. The class paints nothing; a
// derived item paints and steers the interaction through the hooks.
#include "TQCustomControl/TQCustomControlExport.h"

#include <QGraphicsItem>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSize>

class TQCUSTOMCONTROL_EXPORT CBaseGraphicsItem : public QGraphicsItem {
public:
    // Handle size in screen pixels.
    static constexpr int kHandleSize = 4;

    CBaseGraphicsItem(int width, int height);

    // Hooks; the base versions do nothing unless said.
    virtual void SizeChange();
    // Shows the cursor of a handle.
    virtual void UpdateMouseStyle(int state);
    // May move the dragged edge's point (snapping).
    virtual void DealStretchAttach(QPoint& point, int handle);
    // May correct the stretched rectangle.
    virtual void LimitStretch(QRect& rect);
    // May correct a new position; returns whether it did (false here).
    virtual bool LimitMovePos(QPoint& pos);
    virtual void DealPosChange(QPoint pos);
    virtual void DealStretchChange();
    // Keeps the minimum size while an edge is dragged.
    virtual void LimitStretchMinAndMax(QRect& rect, QPoint& point, int handle);
    // The two edges of a corner handle.
    virtual QList<int> GetConnerStretchList(int corner);
    virtual void ReleasePosChange(QPoint pos);
    virtual void ReleaseStretchChange();

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void SetRect(QRectF rect);
    void SetMinSize(QSize size) { m_sizeMin = size; }
    void SetLock(bool lock);
    bool GetLock() const { return m_bLock; }
    void SetCanStretch(bool can) { m_bCanStretch = can; }
    void SetZValue(int z) { m_nZValue = z; }
    void SetAcceptPressInside(bool accept) { m_bIgnorePressInside = !accept; }
    bool IsAcceptPressInside() const { return !m_bIgnorePressInside; }
    bool IsStretch() const { return m_nHandleState != 0 && m_bDragging; }
    void SetSelOffset(QPointF first, QPointF second);

    void AdjustArea();
    // The handle at a point in item coordinates, 0 for none.
    int GetState(QPoint point);
    void UpdateSize(QRect& rect, QPoint point, int handle);

    QRectF GetHandleRect(int handle) const { return m_mapHandleRects.value(handle); }
    int GetHandleState() const { return m_nHandleState; }

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    int HandleSize() const;

    QMap<int, QRectF> m_mapHandleRects;
    int m_nHandleState = 0;
    QSize m_sizeMin{32, 32};
    QPointF m_ptPressOffset;
    bool m_bDragging = false;
    double m_rectX = 0;
    double m_rectY = 0;
    double m_rectW = 0;
    double m_rectH = 0;
    bool m_bIgnorePressInside = false;
    QPointF m_ptSelOffset1;
    QPointF m_ptSelOffset2;
    bool m_bLock = false;
    bool m_bCanStretch = true;
    int m_nZValue = 0;
    QPoint m_ptLastPos{-1, -1};
};
