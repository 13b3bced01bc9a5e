#include "calibration/ReadCaliListDelegate.h"

#include "calibration/CaliRowInfo.h"

#include <QPainter>

namespace {

constexpr int kTextIndent = 12;
constexpr int kPlainStatusWidth = 101;

} // namespace

CReadCaliListDelegate::CReadCaliListDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void CReadCaliListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (index.column() != StatusColumn())
        return;
    painter->save();
    QFont font = painter->font();
    font.setPixelSize(12);
    painter->setFont(font);
    const SRowStatusInfo status = tqcali::RowStatusOf(index.data(tqcali::kStatusRole));
    const QRect cell = option.rect;
    if (status.iStatus == 0) {
        painter->drawText(QRect(cell.left() + kTextIndent, cell.top(), kPlainStatusWidth, cell.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, status.strText);
    } else {
        if (status.iStatus == 1)
            painter->setPen(SucceededColor());
        else if (status.iStatus == 2)
            painter->setPen(FailedColor());
        if (cell.left() + kTextIndent < cell.right()) {
            painter->drawText(QRect(QPoint(cell.left() + kTextIndent, cell.top()), cell.bottomRight()),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, status.strText);
        }
    }
    painter->restore();
}
