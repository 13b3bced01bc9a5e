#pragma once
// A single-choice list over its own item model; every selection change is
// signalled once with the values (Qt::UserRole + 1) of the selected items.
#include "TQCustomControl/TQCustomControlExport.h"

#include <QItemSelection>
#include <QListView>
#include <QVariant>

class QStandardItem;
class QStandardItemModel;

class TQCUSTOMCONTROL_EXPORT CChooseList : public QListView {
    Q_OBJECT
public:
    explicit CChooseList(QWidget* parent = nullptr);

    void AddItem(QStandardItem* item);
    void SelectItem(QStandardItem* item);
    void SelectIndex(int row);
    void Clear();
    int GetItemCount() const;

signals:
    void SignalSelectionChanged(QList<QVariant> varList);

protected slots:
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    QStandardItemModel* m_pModel = nullptr;
};
