#pragma once
// Paints the cells of an item view as one rounded bar per row on the dark
// theme: the first column can carry the rounded left end, the last column
// the rounded right end; rows are separated by a gap. Hover and selection
// colours are its own; it offers no editing and reports the hovered row.
#include "TQCustomControl/TQCustomControlExport.h"

#include <QColor>
#include <QStyledItemDelegate>

class TQCUSTOMCONTROL_EXPORT CCustomItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CCustomItemDelegate(QObject* parent = nullptr);

    void SetFirstIndexRound(bool round);
    void SetLastIndex(int column);
    float GetSplitterHeight() const { return 2.0f; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    static QColor HoverColor() { return QColor(66, 70, 77); }
    static QColor SelectedColor() { return QColor(95, 100, 109); }
    static QColor NormalColor() { return QColor(19, 20, 22); }
    static QColor TextColor() { return QColor(186, 190, 196); }

signals:
    void UpdateBranch(QModelIndex index, bool hovered) const;

private:
    int m_nFirstRound = 0;
    int m_nLast = 0;
    bool m_bRowGap = true;
};
