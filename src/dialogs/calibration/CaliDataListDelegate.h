#pragma once
// Paints the write-calibration list's cells: serial numbers of rows without
// a check box line up with those that have one, a tips icon follows the
// serial of a cabinet that cannot take double-layer data on the low-layer
// tab, a file that was not found is red, and the status is green
// (succeeded) or red (failed).
#include "calibration/CaliListStatusPaint.h"

#include <QColor>
#include <QStyledItemDelegate>

class CCaliDataListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Under the S/N column's user role + 2: the tab of the row.
    static constexpr int kLowLayerTab = 2;
    // How far the text of a row without check box moves right.
    static constexpr int kUncheckableIndent = 22;

    explicit CCaliDataListDelegate(QObject* parent);

    void SetModuleMode(bool moduleMode) { m_bModule = moduleMode; }
    bool IsModuleMode() const { return m_bModule; }
    int FileColumn() const { return m_bModule ? 6 : 4; }
    int StatusColumn() const { return m_bModule ? 7 : 5; }

    static QColor FailedColor() { return tqcali::StatusFailedColor(); }
    static QColor SucceededColor() { return tqcali::StatusSucceededColor(); }

    // Where the tips icon of an S/N cell goes (an empty rectangle when the
    // cell shows none), for a text advance of textWidth pixels.
    static QRect TipsRect(const QStyleOptionViewItem& option, const QModelIndex& index, int textWidth);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void PaintSerial(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void PaintCellBackground(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void PaintFile(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void PaintStatus(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    bool m_bModule = false;
};
