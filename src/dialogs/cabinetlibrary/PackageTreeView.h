#pragma once
// The packs of the cabinet library in their order, one row each (row r is
// the pack of order r), in the pack-management view. The header's buttons
// add a pack from a file, delete the current pack after a question, export
// it to a file, and move it one place down or up; after each change the
// list reloads from the cabinet-library control. Every show reloads it
// too, leaving no current row. The current row is told with
// currentIndexChange, to the header and to the cabinet type tree.
#include "cabinetlibrary/CabinetRowsView.h"

#include "VelmoraTQModel/CabinetRecords.h"

class QStandardItemModel;
class CPackageHeaderView;

class CPackageTreeView : public CCabinetRowsView {
    Q_OBJECT
public:
    explicit CPackageTreeView(QWidget* parent);

    void LoadPacks();

    QStandardItemModel* Model() const { return m_pModel; }
    CPackageHeaderView* Header() const { return m_pHeader; }

signals:
    void currentIndexChange(QModelIndex index);

public slots:
    // Ids of CPackageHeaderView::EButton; others are ignored.
    void ActionSlot(int id);

protected slots:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

protected:
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void AddPack();
    void DeletePack();
    void ExportPack();
    void MovePack(bool up);
    // The pack of the current row (by its order), false without one.
    bool CurrentPack(SCabinetPackInfo& pack, int& row) const;
    void TellFailure(const QString& text);
    // Why an import failed, for the operator (empty for an unknown fault).
    static QString ImportFaultText(int32_t fault);

    QStandardItemModel* m_pModel = nullptr;
    CPackageHeaderView* m_pHeader = nullptr;
};
