#include "TQCustomControl/ChooseList.h"

#include <QStandardItemModel>

CChooseList::CChooseList(QWidget* parent)
    : QListView(parent)
{
    qRegisterMetaType<QItemSelection>("QItemSelection");
    m_pModel = new QStandardItemModel(this);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setModel(m_pModel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void CChooseList::AddItem(QStandardItem* item)
{
    if (item)
        m_pModel->appendRow(item);
}

void CChooseList::SelectItem(QStandardItem* item)
{
    if (item && item->model() == m_pModel)
        setCurrentIndex(m_pModel->indexFromItem(item));
}

void CChooseList::SelectIndex(int row)
{
    const QModelIndex index = m_pModel->index(row, 0);
    if (index.isValid())
        setCurrentIndex(index);
}

void CChooseList::Clear()
{
    m_pModel->removeRows(0, m_pModel->rowCount());
}

int CChooseList::GetItemCount() const
{
    return m_pModel->rowCount();
}

void CChooseList::selectionChanged(const QItemSelection&, const QItemSelection&)
{
    QList<QVariant> values;
    const QModelIndexList indexes = selectedIndexes();
    for (const QModelIndex& index : indexes)
        values.append(index.data(Qt::UserRole + 1));
    emit SignalSelectionChanged(values);
    viewport()->update();
}
