#pragma once
// What the three lists of the cabinet library dialog share: rows painted
// as rounded plates in three colours (hovered, selected, any other), the
// row under the mouse tracked also while the list scrolls, and, for the
// grouped trees, the dark strip that ends each group and a double click
// anywhere on a maker's row that opens or closes it.
#include <QColor>
#include <QPersistentModelIndex>
#include <QTreeView>

#include <string>

class CCabinetRowsView : public QTreeView {
    Q_OBJECT
public:
    // A list of uniform rows, one of which can be selected as a whole; it
    // takes no keyboard focus and cannot be edited.
    explicit CCabinetRowsView(QWidget* parent);

    // The row under the event's position, or under the cursor when there
    // is no event (after scrolling); repaints the rows.
    void CheckHoverIndex(QMouseEvent* event);

    bool IsHover() const { return m_bHover; }
    QModelIndex HoverIndex() const { return m_indexHover; }

    // The colour of the strip that separates rows.
    static QColor SeparatorColor() { return QColor(9, 10, 11); }

protected:
    // The records' texts are UTF-8.
    static QString Utf8(const std::string& text) { return QString::fromStdString(text); }

    bool event(QEvent* event) override;
    // Only tracks the hover; QTreeView does not see the move.
    void mouseMoveEvent(QMouseEvent* event) override;

    // The row's plate, below the cells.
    void PaintRowPlate(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // The 2-pixel strip at the bottom of the row's rectangle.
    static void PaintSeparator(QPainter* painter, const QRect& rowRect);
    // Whether a row of a grouped tree ends its group: the last type of a
    // group and a closed group.
    bool EndsGroup(const QModelIndex& index) const;
    // After QTreeView's own double click: a maker's row double-clicked
    // outside its first column opens or closes too.
    void ToggleGroupAt(const QPoint& pos);

protected slots:
    void verticalScrollbarValueChanged(int value) override;

protected:
    QPersistentModelIndex m_indexHover;
    bool m_bHover = false;
    QColor m_colorHover = QColor(66, 70, 77);
    QColor m_colorSelected = QColor(95, 100, 109);
    QColor m_colorNormal = QColor(19, 20, 22);
};
