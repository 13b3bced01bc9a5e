#pragma once
// Paints the read-calibration list's cells; the status column shows the
// row's status text in green (succeeded) or red (failed).
#include "calibration/CaliListStatusPaint.h"

#include <QStyledItemDelegate>

class CReadCaliListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CReadCaliListDelegate(QObject* parent);

    void SetModuleMode(bool moduleMode) { m_bModuleMode = moduleMode; }
    int StatusColumn() const { return m_bModuleMode ? 6 : 4; }

    static QColor SucceededColor() { return tqcali::StatusSucceededColor(); }
    static QColor FailedColor() { return tqcali::StatusFailedColor(); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool m_bModuleMode = false;
};
