#pragma once
// The main list of the cabinet library dialog: every cabinet type of the
// library under its maker, with the firmware and the name of the pack now
// chosen as the type's source, its resolution and maximum frame rate. Every
// item of a type row carries the type's record (role kParamRole). The tree
// reloads itself from the cabinet-library control each time it is shown,
// with every group closed and no current row, and tells its current row
// with currentIndexChange.
#include "cabinetlibrary/CabinetRowsView.h"

class QStandardItemModel;
class CLibraryHeaderView;

class CLibraryTreeView : public CCabinetRowsView {
    Q_OBJECT
public:
    // The role under which a type row's items carry its SCabinetParam.
    static constexpr int kParamRole = Qt::UserRole + 1;

    explicit CLibraryTreeView(QWidget* parent);

    void LoadLibrary();

    QStandardItemModel* Model() const { return m_pModel; }
    CLibraryHeaderView* Header() const { return m_pHeader; }

signals:
    void currentIndexChange(QModelIndex index);

protected slots:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

protected:
    bool event(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QStandardItemModel* m_pModel = nullptr;
    CLibraryHeaderView* m_pHeader = nullptr;
};
