/*
 * A two-level list is rebuilt from the cabinet-library control whenever another pack is chosen.
 * updateCabinetPackage turns a package row into a pack id in m_packId, and LoadPackTypes empties
 * the model and fills it with one group per maker and a three-cell row per type. Without a control
 * or with a null id the model stays empty.
 */
#include "cabinetlibrary/CabinetTreeView.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStandardItemModel>

#include "VelmoraTQControl/ICabinetLibraryControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

namespace {
constexpr int kColumnWidths[] = {300, 100, 300};
}

CCabinetTreeView::CCabinetTreeView(QWidget* parent)
    : CCabinetRowsView(parent)
{
    setObjectName(QStringLiteral("CabinetView"));
    m_pHeader = new QHeaderView(Qt::Horizontal, this);
    m_pHeader->setObjectName(QStringLiteral("CabinetView"));
    m_pHeader->setHighlightSections(false);
    m_pHeader->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pHeader->setStretchLastSection(true);
    m_pHeader->setSortIndicator(0, Qt::AscendingOrder);
    setHeader(m_pHeader);
    m_pModel = new QStandardItemModel(this);
    setModel(m_pModel);
    m_pHeader->setSectionResizeMode(QHeaderView::Fixed);
    setIndentation(18);
    setRootIsDecorated(true);
    // The model has no columns until the labels are set, so this must come before the widths,
    // which would otherwise find no section to act on.
    SetLabels();
    for (int column = 0; column < 3; ++column)
        setColumnWidth(column, kColumnWidths[column]);
}

void CCabinetTreeView::SetLabels()
{
    if (m_pModel)
        m_pModel->setHorizontalHeaderLabels({tr("Type"), tr("Status"), tr("Revision")});
}

void CCabinetTreeView::updateCabinetPackage(QModelIndex current)
{
    // The id is cleared first, so each path that finds no pack ends in an empty list instead of
    // the previous pack's types.
    m_packId = SUUID();
    ICabinetLibraryControl* library = g_pCabinetLibControl;
    if (current != QModelIndex() && library) {
        QMap<int32_t, SCabinetPackInfo> packs;
        library->GetPackMap(packs);
        const int row = current.row();
        // The row number is used as the map's key, the pack's order. Row and key agree as long as
        // the orders run 0, 1, 2 without a gap.
        if (row >= 0 && row < packs.size())
            m_packId = packs.value(row).PackId;
    }
    LoadPackTypes();
}

void CCabinetTreeView::LoadPackTypes()
{
    // Removing the rows, unlike clearing the model, keeps the columns with their labels and
    // widths.
    m_pModel->removeRows(0, m_pModel->rowCount());
    ICabinetLibraryControl* library = g_pCabinetLibControl;
    if (m_packId == SUUID() || !library)
        return;
    CabinetTypesByMaker makers;
    library->GetPackCabinetTypes(m_packId, makers);
    for (auto maker = makers.cbegin(); maker != makers.cend(); ++maker) {
        auto* group = new QStandardItem(maker.key());
        m_pModel->appendRow(group);
        for (const SCabinetParam& type : maker.value()) {
            auto* name = new QStandardItem(Utf8(type.paramName));
            name->setToolTip(name->text());
            group->appendRow({name, new QStandardItem(Utf8(type.status)),
                              new QStandardItem(Utf8(type.version))});
        }
    }
}

void CCabinetTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // QTreeView goes first and handles column 0; ToggleGroupAt then covers the other columns of a
    // group row.
    QTreeView::mouseDoubleClickEvent(event);
    ToggleGroupAt(event->localPos().toPoint());
}

void CCabinetTreeView::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // tr() looks a text up when it is called, so the labels have to be set again to follow a new
    // language.
    SetLabels();
}

void CCabinetTreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The plate and the strip come before the cells, because painted later they would cover the
    // texts.
    PaintRowPlate(painter, option, index);
    if (EndsGroup(index))
        PaintSeparator(painter, option.rect);
    QTreeView::drawRow(painter, option, index);
}
