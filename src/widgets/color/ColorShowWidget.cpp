/*
 * Paints one colour as a rounded swatch, in two triangles over a checkerboard, and repaints
 * whenever SetColor stores a new one.
 */
#include "color/ColorShowWidget.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {
constexpr int kCell = 4;
} // namespace

CColorShowWidget::CColorShowWidget(QWidget* parent)
    : QWidget(parent)
{
}

void CColorShowWidget::SetColor(QColor color)
{
    m_color = color;
    update();
}

void CColorShowWidget::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    const QRectF box(2, 2, w - 4, h - 4);
    QPainterPath path;
    path.addRoundedRect(box, 4, 4);

    QPainter painter(this);
    painter.save();
    painter.setClipPath(path);
    painter.setPen(Qt::NoPen);
    painter.save();
    for (int x = 0; x <= w - 1; x += kCell) {
        for (int y = 0; y <= h - 1; y += kCell) {
            // The cell at (4, 0) has the sum 1 and is grey, the one at (4, 4) has 2 and is nearly
            // white.
            const bool odd = (x / kCell + y / kCell) % 2 != 0;
            painter.fillRect(QRect(QPoint(x, y), QPoint(x + kCell - 1, y + kCell - 1)),
                             odd ? QColor(224, 224, 224) : QColor(253, 253, 253));
        }
    }
    painter.restore();

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(m_color.red(), m_color.green(), m_color.blue()));
    painter.drawPolygon(QPolygonF({box.topLeft(), box.topRight(), box.bottomLeft()}));
    // Unlike the first triangle, this brush keeps the alpha, so the cells painted earlier show
    // through.
    painter.setBrush(m_color);
    painter.drawPolygon(QPolygonF({box.topRight(), box.bottomRight(), box.bottomLeft()}));
    painter.restore();

    // The outline comes after the restore has removed the clip, which would otherwise cut off the
    // outer half of the 2-pixel line.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(137, 137, 137), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}
