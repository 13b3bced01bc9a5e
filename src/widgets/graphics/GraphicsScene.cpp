/*
 * Draws optional dotted guide lines over the scene, one horizontal and one vertical, each behind
 * its own flag; the foreground is painted after the items, so the lines stay on top.
 */
#include "TQCustomControl/GraphicsScene.h"

#include <QPainter>

CGraphicsScene::CGraphicsScene(QObject* parent)
    : QGraphicsScene(parent)
{
}

void CGraphicsScene::drawForeground(QPainter* painter, const QRectF& rect)
{
    QGraphicsScene::drawForeground(painter, rect);
    // Keeps the dotted pen from leaking into later painting.
    painter->save();
    // Width 0: one device pixel at any zoom.
    QPen pen(QColor(133, 98, 65), 0, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin);
    painter->setPen(pen);
    const QRectF scene = sceneRect();
    const qreal x = scene.x();
    const qreal y = scene.y();
    const qreal w = scene.width();
    const qreal h = scene.height();
    if (m_bHLineShow)
        painter->drawLine(QPointF(x, h / 2), QPointF(x + w, h / 2));
    if (m_bVLineShow)
        painter->drawLine(QPointF(w / 2, y), QPointF(w / 2, y + h));
    painter->restore();
}
