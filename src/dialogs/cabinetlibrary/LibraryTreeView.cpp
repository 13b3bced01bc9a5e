/*
 * Showing the tree triggers a full reload: LoadLibrary asks the control for the types by maker,
 * looks up the source pack of each type and builds one group per maker. The type's record travels
 * in the items under kParamRole, so a receiver of currentIndexChange can read it from the index
 * without asking the control. Painting, hover and group toggling come from the base class.
 */
#include "cabinetlibrary/LibraryTreeView.h"

#include "cabinetlibrary/LibraryHeaderView.h"

#include <QEvent>
#include <QMouseEvent>
#include <QStandardItemModel>

#include "VelmoraTQControl/ControlMetaTypes.h"
#include "VelmoraTQControl/ICabinetLibraryControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

namespace {

constexpr int kColumns = 7;
constexpr int kColumnWidths[kColumns] = {200, 100, 100, 100, 250, 100, 200};

} // namespace

CLibraryTreeView::CLibraryTreeView(QWidget* parent)
    : CCabinetRowsView(parent)
{
    qRegisterMetaType<SCabinetParam>("SCabinetParam");
    setObjectName(QStringLiteral("CabinetView"));
    m_pHeader = new CLibraryHeaderView(this);
    setHeader(m_pHeader);
    // The seven columns exist from the start, so the widths set below have sections to act on.
    m_pModel = new QStandardItemModel(0, kColumns, this);
    setModel(m_pModel);
    m_pHeader->setSectionResizeMode(QHeaderView::Interactive);
    setIndentation(18);
    setRootIsDecorated(true);
    for (int column = 0; column < kColumns; ++column)
        setColumnWidth(column, kColumnWidths[column]);
}

void CLibraryTreeView::LoadLibrary()
{
    m_pModel->removeRows(0, m_pModel->rowCount());
    ICabinetLibraryControl* library = g_pCabinetLibControl;
    // The old rows are gone by now, so without a control the tree is empty rather than out of
    // date.
    if (!library)
        return;
    CabinetTypesByMaker makers;
    library->GetCabinetTypeList(makers);
    for (auto maker = makers.cbegin(); maker != makers.cend(); ++maker) {
        // A group row has a single item; its other columns are empty cells, yet ToggleGroupAt
        // still gets valid indexes for them.
        auto* group = new QStandardItem(maker.key());
        m_pModel->appendRow(group);
        for (const SCabinetParam& type : maker.value()) {
            // The source pack's firmware and name, and the name again as
            // the tool tip of its cell.
            const SCabinetPackInfo pack = library->GetPack(type.packID);
            const QString packName = Utf8(pack.Name);
            QList<QStandardItem*> row;
            // The order of the cells must match CLibraryHeaderView::Labels(). A type of 640 by 360
            // at 60 shows "640x360" and "60.00Hz".
            row << new QStandardItem(Utf8(type.paramName)) << new QStandardItem(Utf8(pack.FirmwareVersion))
                << new QStandardItem(Utf8(type.status)) << new QStandardItem(Utf8(type.version))
                << new QStandardItem(packName)
                << new QStandardItem(QStringLiteral("%1x%2").arg(type.width).arg(type.height))
                << new QStandardItem(QStringLiteral("%1Hz").arg(type.maxFrequence, 0, 'f', 2));
            row.at(0)->setToolTip(row.at(0)->text());
            row.at(4)->setToolTip(packName);
            const QVariant param = QVariant::fromValue(type);
            // All seven items get the record, so an index of any column in the row gives it.
            for (QStandardItem* item : row)
                item->setData(param, kParamRole);
            group->appendRow(row);
        }
    }
}

void CLibraryTreeView::currentChanged(const QModelIndex& current, const QModelIndex&)
{
    emit currentIndexChange(current);
}

bool CLibraryTreeView::event(QEvent* event)
{
    // The rows are replaced before the base class handles the event, so the tree appears with the
    // new contents.
    if (event->type() == QEvent::Show)
        LoadLibrary();
    return CCabinetRowsView::event(event);
}

void CLibraryTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    // This must follow QTreeView's handling, which already toggles a group double-clicked in
    // column 0.
    ToggleGroupAt(event->localPos().toPoint());
}

void CLibraryTreeView::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
}

void CLibraryTreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The plate goes below the cells; the strip follows where a group ends, which for an open
    // group is its last type.
    PaintRowPlate(painter, option, index);
    if (EndsGroup(index))
        PaintSeparator(painter, option.rect);
    QTreeView::drawRow(painter, option, index);
}
