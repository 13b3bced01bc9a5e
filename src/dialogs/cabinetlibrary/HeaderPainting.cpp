/*
 * One section is filled with the background and its label drawn over it; the painter keeps the new
 * pen, brush and font afterwards.
 */
#include "cabinetlibrary/HeaderPainting.h"

#include <QFont>
#include <QPainter>

namespace tqcablib {

void PaintHeaderLabel(QPainter* painter, const QRect& rect, const QString& label, int indent, const QColor& back,
                      const QColor& text)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(back);
    painter->drawRect(rect);

    QFont font(QStringLiteral("normal"));
    font.setPixelSize(12);
    font.setWeight(75);
    painter->setFont(font);
    painter->setPen(text);
    painter->setBrush(Qt::NoBrush);
    // The indent moves the left edge alone, so the label's room still ends at the section's right
    // edge.
    const QRect room(QPoint(rect.left() + indent, rect.top()), QPoint(rect.right(), rect.bottom()));
    painter->drawText(room, Qt::AlignLeft | Qt::AlignVCenter, label);
}

} // namespace tqcablib
