#pragma once
// The lower list of the pack-management view: the cabinet types of the
// pack that is current in the package list, under their makers, with their
// short name, status and revision. Empty while no pack is current. Rows
// are painted, hovered and opened as in the library tree.
#include "cabinetlibrary/CabinetRowsView.h"

#include "VelmoraTQModel/ModelTypes.h"

class QHeaderView;
class QStandardItemModel;

class CCabinetTreeView : public CCabinetRowsView {
    Q_OBJECT
public:
    explicit CCabinetTreeView(QWidget* parent);

    void LoadPackTypes();

    QStandardItemModel* Model() const { return m_pModel; }
    const SUUID& PackId() const { return m_packId; }

public slots:
    // Takes the pack of a package-list row (row r: the pack of order r)
    // and reloads; an invalid index shows nothing.
    void updateCabinetPackage(QModelIndex current);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void SetLabels();

    QStandardItemModel* m_pModel = nullptr;
    QHeaderView* m_pHeader = nullptr;
    SUUID m_packId;
};
