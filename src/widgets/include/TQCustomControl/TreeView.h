#pragma once
// The base of the flat lists: a tree view that looks like a dark list of
// rounded rows (selected, hovered, odd and even colours), whose odd/even
// stripes continue below the last row to the bottom of the view, and which
// highlights the row under the mouse, also while the list scrolls.
#include "TQCustomControl/TQCustomControlExport.h"

#include <QColor>
#include <QPersistentModelIndex>
#include <QTreeView>

class TQCUSTOMCONTROL_EXPORT CTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit CTreeView(QWidget* parent = nullptr);

    static QColor SelectedColor() { return QColor(56, 59, 66); }
    static QColor HoverColor() { return QColor(34, 37, 41); }
    static QColor OddColor() { return QColor(19, 20, 22); }
    static QColor EvenColor() { return QColor(19, 20, 22, 0); }

    void CheckHoverIndex(QMouseEvent* event);
    QModelIndex GetLastValidIndex() const;
    // Scrolls sideways, and only sideways, so that the column shows whole
    // (one wider than the view from its left edge); a column in view stays
    // where it is. A list narrower than its columns (a small screen, a
    // scaled one) keeps a result column in sight this way.
    void ScrollColumnIntoView(int column);

    bool IsHover() const { return m_bHover; }
    QModelIndex HoverIndex() const { return m_indexHover; }

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

protected slots:
    void verticalScrollbarValueChanged(int value) override;
    void horizontalScrollbarValueChanged(int value) override;

protected:
    bool m_bHover = false;
    QPersistentModelIndex m_indexHover;
    int m_nRowHeight = 36;
};
