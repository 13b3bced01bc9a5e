#pragma once
// A cell of the receiving-card list. It keeps what the list reads of it (the
// text, the sort key, the painted columns' extra value, whether the text is
// also its tool tip) in members of its own instead of the item's role list,
// and answers its size hint (the column's width, 36 pixels high) without
// storing one: a rebuild creates a dozen cells per card, thousands at a time.
// Other roles behave as in any item.
#include <QStandardItem>
#include <QVariant>

class CRcvCellItem final : public QStandardItem {
public:
    explicit CRcvCellItem(int width) : m_nWidth(width) {}

    QVariant data(int role) const override;
    void setData(const QVariant& value, int role) override;
    int type() const override { return QStandardItem::UserType + 1; }

    // Sets the cell's values at once; the model hears of it once.
    void SetValues(const QString& text, const QVariant& sortKey, const QVariant& extra, bool textIsToolTip);

private:
    QString m_strText;
    QVariant m_sortKey;
    QVariant m_extra;
    bool m_bToolTip = false;
    int m_nWidth;
};
