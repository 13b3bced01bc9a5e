/*
 * Draws one row's status text by its status code, changing the font and pen only between a save
 * and a restore of the painter.
 */
#include "calibration/CaliListStatusPaint.h"

#include "calibration/CaliRowInfo.h"

#include <QPainter>

namespace {

constexpr int kStatusTextIndent = 12;
constexpr int kNotRunStatusWidth = 101;

} // namespace

namespace tqcali {

void PaintStatusText(QPainter* painter, const QRect& cell, const SRowStatusInfo& status)
{
    painter->save();
    QFont font = painter->font();
    font.setPixelSize(12);
    painter->setFont(font);
    const int left = cell.left() + kStatusTextIndent;
    if (status.iStatus == 0) {
        painter->drawText(QRect(left, cell.top(), kNotRunStatusWidth, cell.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          status.strText);
    } else {
        // A code other than 0, 1 or 2 is drawn here too, in the pen the caller set.
        if (status.iStatus == 1)
            painter->setPen(StatusSucceededColor());
        else if (status.iStatus == 2)
            painter->setPen(StatusFailedColor());
        // A cell no wider than the indent leaves no room for text, so nothing is drawn.
        if (left < cell.right()) {
            painter->drawText(QRect(QPoint(left, cell.top()), cell.bottomRight()),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, status.strText);
        }
    }
    painter->restore();
}

} // namespace tqcali
