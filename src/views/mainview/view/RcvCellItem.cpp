/*
 * Serves the list's own roles from members and passes the other roles to the base item. Both ways
 * of writing a cell announce the change to the model.
 */
#include "view/RcvCellItem.h"

#include "view/ReceiverRows.h"

#include <QSize>

QVariant CRcvCellItem::data(int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // A null text yields an invalid variant, as if no text were set; an empty but non-null one
        // is still a string.
        return m_strText.isNull() ? QVariant() : QVariant(m_strText);
    case Qt::ToolTipRole:
        return m_bToolTip ? QVariant(m_strText) : QStandardItem::data(role);
    case Qt::SizeHintRole:
        return QSize(m_nWidth, rcvlist::kRowHeight);
    case rcvlist::kSortRole:
        return m_sortKey;
    case rcvlist::kExtraRole:
        return m_extra;
    default:
        return QStandardItem::data(role);
    }
}

void CRcvCellItem::setData(const QVariant& value, int role)
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        m_strText = value.toString();
        break;
    case rcvlist::kSortRole:
        m_sortKey = value;
        break;
    case rcvlist::kExtraRole:
        m_extra = value;
        break;
    default:
        QStandardItem::setData(value, role);
        // The base class sends its own change notice, so leaving here avoids a second one.
        return;
    }
    emitDataChanged();
}

void CRcvCellItem::SetValues(const QString& text, const QVariant& sortKey, const QVariant& extra, bool textIsToolTip)
{
    m_strText = text;
    m_sortKey = sortKey;
    m_extra = extra;
    m_bToolTip = textIsToolTip;
    // A cell being filled before it joins a model has no one to notify.
    if (model())
        emitDataChanged();
}
