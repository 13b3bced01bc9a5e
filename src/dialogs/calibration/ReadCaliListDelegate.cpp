/*
 * Draws each cell the standard way, then adds the status text in the status column, whose number
 * follows SetModuleMode; a cell without a stored status counts as "N/A".
 */
#include "calibration/ReadCaliListDelegate.h"

#include "calibration/CaliListStatusPaint.h"
#include "calibration/CaliRowInfo.h"

CReadCaliListDelegate::CReadCaliListDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void CReadCaliListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (index.column() != StatusColumn())
        return;
    tqcali::PaintStatusText(painter, option.rect, tqcali::RowStatusOf(index.data(tqcali::kStatusRole)));
}
