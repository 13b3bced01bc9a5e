/*
 * The package list shows the control's packs in their order and carries out the header's button
 * actions. A press reaches ActionSlot, which runs the matching action; add, delete and move change
 * the library through the control and then rebuild the rows with LoadPacks. A row has no id of its
 * own: CurrentPack finds its record by using the row number as the order number. Changes of the
 * current row go out as currentIndexChange, which the header uses to enable its buttons.
 */
#include "cabinetlibrary/PackageTreeView.h"

#include "cabinetlibrary/PackageHeaderView.h"

#include <QEvent>
#include <QFileInfo>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStandardPaths>

#include "TQCustomControl/FileDialogs.h"
#include "TQCustomControl/MessageBox.h"
#include "VelmoraTQControl/ICabinetLibraryControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

namespace {

constexpr int kColumns = 7;
constexpr int kColumnWidths[kColumns] = {150, 80, 60, 100, 100, 150, 150};

} // namespace

CPackageTreeView::CPackageTreeView(QWidget* parent)
    : CCabinetRowsView(parent)
{
    setObjectName(QStringLiteral("CabinetView"));
    m_pHeader = new CPackageHeaderView(this);
    setHeader(m_pHeader);
    m_pModel = new QStandardItemModel(0, kColumns, this);
    setModel(m_pModel);
    // The two connections close a loop: the header's presses come here, and the current row goes
    // back to the header to set its buttons.
    connect(m_pHeader, &CPackageHeaderView::ActionSignal, this, &CPackageTreeView::ActionSlot);
    connect(this, &CPackageTreeView::currentIndexChange, m_pHeader, &CPackageHeaderView::UpdateImageState);
    m_pHeader->setSectionResizeMode(QHeaderView::Fixed);
    // The list is flat, so no room is kept for branches.
    setIndentation(0);
    for (int column = 0; column < kColumns; ++column)
        setColumnWidth(column, kColumnWidths[column]);
}

// Rebuilding drops the current row, so a caller that wants one afterwards must set it again.
void CPackageTreeView::LoadPacks()
{
    m_pModel->removeRows(0, m_pModel->rowCount());
    ICabinetLibraryControl* library = g_pCabinetLibControl;
    if (!library)
        return;
    QMap<int32_t, SCabinetPackInfo> packs;
    library->GetPackMap(packs);
    // QMap runs in ascending key order, so the row of a pack equals its order number while the
    // orders run 0, 1, 2 without a gap. CurrentPack depends on that.
    for (const SCabinetPackInfo& pack : packs) {
        QList<QStandardItem*> row;
        row << new QStandardItem(Utf8(pack.Name)) << new QStandardItem(Utf8(pack.FirmwareVersion))
            << new QStandardItem(Utf8(pack.Issue)) << new QStandardItem(Utf8(pack.Type))
            << new QStandardItem(Utf8(pack.Organisation)) << new QStandardItem(Utf8(pack.CreationDate))
            << new QStandardItem(Utf8(pack.reservedText));
        row.at(0)->setToolTip(row.at(0)->text());
        m_pModel->appendRow(row);
    }
}

// This runs inside the header's signal, so the button stays pressed until the action, with its
// dialogs, returns. Unknown ids do nothing.
void CPackageTreeView::ActionSlot(int id)
{
    switch (id) {
    case CPackageHeaderView::enAdd:
        AddPack();
        break;
    case CPackageHeaderView::enDelete:
        DeletePack();
        break;
    case CPackageHeaderView::enExport:
        ExportPack();
        break;
    case CPackageHeaderView::enMoveDown:
        MovePack(false);
        break;
    case CPackageHeaderView::enMoveUp:
        MovePack(true);
        break;
    default:
        break;
    }
}

// The packs are read afresh from the control, not from the cells. On false the pack is left
// untouched, though the row may already be set. True also means that the control existed, which is
// why the actions use the pointer afterwards without a test of their own.
bool CPackageTreeView::CurrentPack(SCabinetPackInfo& pack, int& row) const
{
    ICabinetLibraryControl* library = g_pCabinetLibControl;
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !library)
        return false;
    row = current.row();
    QMap<int32_t, SCabinetPackInfo> packs;
    library->GetPackMap(packs);
    if (row < 0 || row >= packs.size())
        return false;
    // Order numbers with a gap give the empty record, and its null id goes on.
    pack = packs.value(row);
    return true;
}

void CPackageTreeView::TellFailure(const QString& text)
{
    CMessageBox::critical(this, tr("Cabinet library"), text);
}

// These are the general sentences, empty for a code without one. For a value out of range or a
// wrong card size, AddPack replaces the sentence with a detailed one if the control can supply the
// details.
QString CPackageTreeView::ImportFaultText(int32_t fault)
{
    switch (fault) {
    case ICabinetLibraryControl::enImportUnreadable:
        return tr("The file cannot be read.");
    case ICabinetLibraryControl::enImportNoPack:
        return tr("The file is not a cabinet pack.");
    case ICabinetLibraryControl::enImportChecksum:
        return tr("The pack is damaged: a checksum does not match its contents.");
    case ICabinetLibraryControl::enImportDamaged:
        return tr("The pack is damaged: it is cut short or cannot be unpacked.");
    case ICabinetLibraryControl::enImportOutside:
        return tr("The pack names files outside its own folder.");
    case ICabinetLibraryControl::enImportNoManifest:
        return tr("The pack has no readable manifest.");
    case ICabinetLibraryControl::enImportFormat:
        return tr("The pack's manifest is of a format this program does not read.");
    case ICabinetLibraryControl::enImportNoPackId:
        return tr("The pack's manifest names no pack id.");
    case ICabinetLibraryControl::enImportTooLarge:
        return tr("The pack is larger than the cabinet library takes.");
    case ICabinetLibraryControl::enImportOutOfRange:
        return tr("A cabinet type of the pack holds a value outside its range.");
    case ICabinetLibraryControl::enImportCardSize:
        return tr("The receiving-card parameter file of a cabinet type of the pack is for cards of another size.");
    case ICabinetLibraryControl::enImportNotStored:
        return tr("The cabinet library cannot take the pack: its files could not be stored in the library folder.");
    default:
        return QString();
    }
}

void CPackageTreeView::AddPack()
{
    const QString path = CFileDialogs::GetOpenFileName(nullptr, tr("Add..."), QString(), QStringLiteral("*.cbp"));
    ICabinetLibraryControl* library = g_pCabinetLibControl;
    // A cancelled dialog gives an empty path and ends here without a message.
    if (path.isEmpty() || !library)
        return;
    const bool imported = library->ImportPackFile(path, true);
    // The fault is fetched before LoadPacks calls the control again, so it is the one of this
    // import.
    const int32_t fault = imported ? int32_t(ICabinetLibraryControl::enImportDone) : library->GetImportFault();
    // The reload comes before the result is judged, because a pack that the processor refused is
    // in the library all the same and must be listed.
    LoadPacks();
    if (imported)
        return;
    // Kept here and listed, refused by the processor only: no failure.
    if (fault == ICabinetLibraryControl::enImportProcessorRefused) {
        CMessageBox::warning(this, tr("Cabinet library"),
                             CMessageBox::WithReason(
                                 tr("The cabinet pack was imported here, but the processor did not take it."),
                                 tr("After a restart, processor mode lists only the packs the processor holds.")));
        return;
    }
    QString why = ImportFaultText(fault);
    ICabinetLibraryControl::SPackFieldFault field;
    // The code alone is not enough: when the control has no details, the general sentence stays.
    if (fault == ICabinetLibraryControl::enImportOutOfRange && library->GetImportFieldFault(field)) {
        const QString type = field.typeName.isEmpty() ? tr("A cabinet type of the pack")
                                                      : tr("The cabinet type %1").arg(field.typeName);
        // A type P2 whose field "width" is 5000 with limits 1 and 4096 reads "The cabinet type P2
        // gives width as 5000; it must lie between 1 and 4096."
        why = tr("%1 gives %2 as %3; it must lie between %4 and %5.")
                  .arg(type, field.field)
                  .arg(field.value)
                  .arg(field.low)
                  .arg(field.high);
    }
    ICabinetLibraryControl::SPackCardSizeFault sizes;
    if (fault == ICabinetLibraryControl::enImportCardSize && library->GetImportCardSizeFault(sizes)) {
        const QString type = sizes.typeName.isEmpty() ? tr("A cabinet type of the pack")
                                                      : tr("The cabinet type %1").arg(sizes.typeName);
        // The type's own size comes first and the file's second, so 128 x 256 against 64 x 64
        // means that the file is the one for 64 x 64.
        why = tr("%1 is %2 x %3 pixels, but its receiving-card parameter file is for cards of %4 x %5 pixels.")
                  .arg(type)
                  .arg(sizes.typeWidth)
                  .arg(sizes.typeHeight)
                  .arg(sizes.fileWidth)
                  .arg(sizes.fileHeight);
    }
    const QString lead = tr("Failed to import the cabinet pack.");
    TellFailure(CMessageBox::WithReason(lead, why));
}

// The question comes first, with No as its default, and the pack is looked up after the answer, so
// the record is the one current at that moment. Without a current row nothing is deleted.
void CPackageTreeView::DeletePack()
{
    const StandardButton answer =
        CMessageBox::question(this, tr("Remove cabinet packs"), tr("Are you sure you want to delete all the selected packs?"),
                              CMB_Yes | CMB_No, CMB_No);
    SCabinetPackInfo pack;
    int row = 0;
    if (answer != CMB_Yes || !CurrentPack(pack, row))
        return;
    g_pCabinetLibControl->DeletePack(pack.PackId);
    // After the reload no row is current, so a further delete needs a new choice first.
    LoadPacks();
}

void CPackageTreeView::ExportPack()
{
    SCabinetPackInfo pack;
    int row = 0;
    if (!CurrentPack(pack, row))
        return;
    // The dialog opens with the pack's name on the desktop as its proposal.
    const QString proposed =
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + QLatin1Char('/') + Utf8(pack.Name);
    const QString chosen = CFileDialogs::GetSaveFileName(this, tr("Export..."), proposed, QStringLiteral("File(*.cbp)"));
    if (chosen.isEmpty())
        return;
    // The control adds ".cbp" to the name without its last suffix.
    const QFileInfo file(chosen);
    // completeBaseName cuts the last suffix alone, so "/tmp/wall.v2.cbp" becomes "/tmp/wall.v2"
    // and the name does not end in ".cbp" twice.
    const QString target = QStringLiteral("%1/%2").arg(file.absolutePath(), file.completeBaseName());
    if (!g_pCabinetLibControl->ExportPack(pack.PackId, target))
        TellFailure(tr("Failed to export the cabinet pack."));
}

void CPackageTreeView::MovePack(bool up)
{
    SCabinetPackInfo pack;
    int row = 0;
    if (!CurrentPack(pack, row))
        return;
    // The row was saved by CurrentPack before this, since the reload below loses it.
    g_pCabinetLibControl->MovePack(pack.PackId, up);
    LoadPacks();
    // The selection follows the moved pack: from row 2 up, row 1 becomes current, and that change
    // lets the header set its move buttons anew. A target outside the list, such as -1, is an
    // invalid index and leaves no current row.
    setCurrentIndex(m_pModel->index(up ? row - 1 : row + 1, 0));
}

void CPackageTreeView::currentChanged(const QModelIndex& current, const QModelIndex&)
{
    // The signal feeds the header's UpdateImageState as well as other listeners.
    emit currentIndexChange(current);
}

bool CPackageTreeView::event(QEvent* event)
{
    if (event->type() == QEvent::Show) {
        LoadPacks();
        // Sent by hand because a list that had no current row before the reload reports no change.
        // Without it the header would keep its initial state, in which no button is disabled.
        emit currentIndexChange(currentIndex());
    }
    return CCabinetRowsView::event(event);
}

void CPackageTreeView::mouseMoveEvent(QMouseEvent* event)
{
    CheckHoverIndex(event);
    // Unlike the base class, this list passes the move on to QTreeView after tracking the hover.
    QTreeView::mouseMoveEvent(event);
}

void CPackageTreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    PaintRowPlate(painter, option, index);
    // There are no groups here, so the strip is drawn below each row without asking EndsGroup.
    PaintSeparator(painter, option.rect);
    QTreeView::drawRow(painter, option, index);
}
