/*
 * Shows a table of calibration rows with check boxes and keeps the row records behind it. LoadRows
 * fetches the records and FillModel turns them into items in the same order, so a model row number
 * is also the index of its record. A check mark changed by hand or by the header's select-all
 * arrives as itemChanged in OnItemChanged, which keeps the record, the list of checked copies and
 * the hash over them in step. A read reports through SetReadResult by place in the checked list;
 * the items show the new status after the next FillModel.
 */
#include "calibration/ReadCaliListView.h"

#include "calibration/CaliRows.h"
#include "calibration/ReadCaliListDelegate.h"
#include "calibration/ReadCaliListHeader.h"

#include <QStandardItemModel>

#include "VelmoraTQControl/IReceiverControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

namespace {

constexpr int kRowHeight = 36;
// One width per column, in the order FillModel appends the items: S/N, port, place on the port,
// module row, module column, type, status. InitColumns reads 7 entries here and 5 from the cabinet
// widths, so a new column changes the array, the count there and the column numbers in the header.
constexpr int kModuleWidths[] = {177, 77, 125, 88, 113, 177, 101};
constexpr int kCabinetWidths[] = {177, 77, 133, 382, 101};

QStandardItem* MakeItem()
{
    auto* item = new QStandardItem;
    // The width of 0 asks for nothing, as InitColumns sets the widths; the height is what makes
    // the rows equally tall.
    item->setData(QSize(0, kRowHeight), Qt::SizeHintRole);
    item->setEditable(false);
    return item;
}

QStandardItem* TextItem(const std::string& text)
{
    QStandardItem* item = MakeItem();
    const QString shown = QString::fromStdString(text);
    item->setData(shown, Qt::DisplayRole);
    item->setData(shown, Qt::ToolTipRole);
    return item;
}

// A place shown from 1 with the 0-based value under the status role.
QStandardItem* PlaceItem(int value)
{
    QStandardItem* item = MakeItem();
    item->setData(value + 1, Qt::DisplayRole);
    item->setData(value, tqcali::kStatusRole);
    return item;
}

} // namespace

CReadCaliListView::CReadCaliListView(bool moduleMode, QWidget* parent) : CTreeView(parent), m_bModuleMode(moduleMode)
{
    // Done before a row is filled, because FillModel stores a status value in the item data.
    tqcali::RegisterRowStatusType();
    // InitView makes the model, delegate and header that the next two calls dereference, so it has
    // to come first.
    InitView();
    InitConnections();
    InitColumns();
}

void CReadCaliListView::InitView()
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    m_pModel = new QStandardItemModel(this);
    setModel(m_pModel);
    m_pDelegate = new CReadCaliListDelegate(this);
    setItemDelegate(m_pDelegate);
    m_pHeader = new CReadCaliListHeader(this);
    setHeader(m_pHeader);
    setStyleSheet(QStringLiteral("QTreeView{ border: 1px solid;}"));
    m_pHeader->setFixedHeight(kRowHeight);
}

void CReadCaliListView::InitConnections()
{
    connect(m_pHeader, &CReadCaliListHeader::SignalSelectAll, this, &CReadCaliListView::OnSelectAll);
    connect(m_pHeader, &CReadCaliListHeader::FindStatusFail, this, &CReadCaliListView::LocateNextFailed);
    connect(m_pModel, &QStandardItemModel::itemChanged, this, &CReadCaliListView::OnItemChanged);
}

void CReadCaliListView::InitColumns()
{
    // The delegate and the header both hold the mode themselves, so after SetModuleMode this
    // method must run again before the model is filled.
    m_pDelegate->SetModuleMode(m_bModuleMode);
    const int count = m_bModuleMode ? 7 : 5;
    m_pModel->setColumnCount(count);
    for (int c = 0; c < count; ++c)
        setColumnWidth(c, m_bModuleMode ? kModuleWidths[c] : kCabinetWidths[c]);
    m_pHeader->setMinimumSectionSize(100);
    m_pHeader->SetModuleMode(m_bModuleMode);
    m_pHeader->SetHasFailed(m_bHasFailed);
}

void CReadCaliListView::LoadRows()
{
    // The checked list, its map and its hash describe the old records and are emptied with them.
    m_listRows.clear();
    m_listChecked.clear();
    m_mapChecked.clear();
    m_hashChecked.clear();
    m_bHasFailed = false;

    tqcali::SRowSource source;
    source.moduleMode = m_bModuleMode;
    source.requireCabinetSN = true;
    // One low-brightness option for the whole wall, from its driver chip.
    if (IReceiverControl* receivers = g_pReceiverControl) {
        // The chip type has to be set before this call; for other chips, or without a receiver
        // control, the source keeps its default flags.
        if (receivers->IsFCCLChip(m_nChipType) || receivers->IsXMChip(m_nChipType)) {
            source.chipLowBright = true;
            source.chipSpecial = receivers->IsFCCLChipSpecial(m_nChipType);
        }
    }
    m_listRows = tqcali::LoadRows(source);
}

void CReadCaliListView::FillModel()
{
    m_nLocateIndex = 0;
    m_nRowCount = 0;
    m_nCheckedCount = 0;
    // Removing the rows leaves the column count of InitColumns in place, which clear() would reset
    // to 0.
    m_pModel->removeRows(0, m_pModel->rowCount());
    for (const SCaliRowInfo& row : m_listRows) {
        QList<QStandardItem*> items;
        // The items get their data before they belong to the model, so filling sends no
        // itemChanged and OnItemChanged does not run; the checked count is therefore kept by hand
        // below.
        QStandardItem* sn = TextItem(m_bModuleMode ? row.sModuleSN : row.sCabinetSN);
        sn->setCheckable(true);
        sn->setCheckState(row.bChecked ? Qt::Checked : Qt::Unchecked);
        // The order must match TypeColumn and StatusColumn: with the two module places the type
        // lands in column 5 and the status in 6, without them in 3 and 4.
        items << sn << PlaceItem(row.iPort) << PlaceItem(row.iStringPos);
        if (m_bModuleMode)
            items << PlaceItem(row.iModuleRow) << PlaceItem(row.iModuleColumn);
        items << TextItem(row.sType);
        QStandardItem* status = MakeItem();
        status->setData(tqcali::RowStatusValue(row), tqcali::kStatusRole);
        if (row.iStatus == 2 && !row.strReason.isEmpty())
            status->setData(row.strReason, Qt::ToolTipRole);
        items << status;
        if (row.bChecked)
            ++m_nCheckedCount;
        m_pModel->appendRow(items);
        ++m_nRowCount;
    }
    ShowCheckState();
}

void CReadCaliListView::ShowCheckState()
{
    m_pHeader->SetEmpty(m_nRowCount == 0);
    // 0 is none, 1 some, 2 all: 3 of 5 rows give 1, 5 of 5 give 2. Testing for 0 first makes an
    // empty list unchecked rather than fully checked.
    const int state = m_nCheckedCount == 0 ? 0 : (m_nCheckedCount == m_nRowCount ? 2 : 1);
    m_pHeader->SetCheckState(state, false);
}

void CReadCaliListView::FilterRows(QString text)
{
    // Both counts start again over the visible rows, so the header's box speaks for what is shown:
    // with 4 of 10 rows visible and those 4 checked it is fully checked. The checked list is not
    // touched by filtering.
    m_nRowCount = 0;
    m_nCheckedCount = 0;
    const int typeColumn = TypeColumn();
    for (int r = 0; r < m_pModel->rowCount(); ++r) {
        QStandardItem* sn = m_pModel->item(r, kSnColumn);
        QStandardItem* type = m_pModel->item(r, typeColumn);
        const bool shown = text.isEmpty() || (type && type->text().contains(text, Qt::CaseInsensitive)) ||
                           (sn && sn->text().contains(text, Qt::CaseInsensitive));
        setRowHidden(r, QModelIndex(), !shown);
        if (!shown)
            continue;
        ++m_nRowCount;
        if (sn && sn->checkState() == Qt::Checked)
            ++m_nCheckedCount;
    }
    ShowCheckState();
}

void CReadCaliListView::GetCheckedRows(QList<SCaliRowInfo>& rows) const
{
    rows = m_listChecked;
}

void CReadCaliListView::AddChecked(const SCaliRowInfo& row)
{
    m_listChecked.append(row);
    // A record not yet in the hash starts from 0, so this makes its count 1.
    ++m_hashChecked[row];
}

void CReadCaliListView::RemoveChecked(const SCaliRowInfo& row)
{
    auto counted = m_hashChecked.find(row);
    if (counted != m_hashChecked.end() && --*counted <= 0)
        m_hashChecked.erase(counted);
    // Searching the list for one row walks it, and doing so for each row of a long select-all
    // would grow with the square of the rows.
    if (m_bUpdating) {
        // Taken out of the list when the select-all ends.
        ++m_hashUnchecking[row];
        return;
    }
    const int at = m_listChecked.indexOf(row);
    if (at >= 0)
        m_listChecked.removeAt(at);
}

void CReadCaliListView::OnItemChanged(QStandardItem* item)
{
    // itemChanged comes for changes in other columns too; the check box sits in the S/N column
    // alone.
    if (!item || !item->index().isValid() || item->column() != kSnColumn)
        return;
    const int r = item->row();
    if (r < 0 || r >= m_listRows.size())
        return;
    if (item->checkState() == Qt::Checked) {
        // A further change of a row already checked must not append it a second time.
        if (!m_hashChecked.contains(m_listRows[r])) {
            m_mapChecked.insert(r, m_listChecked.size());
            // Set before the record is copied into the checked list, so the copy carries the mark
            // as well.
            m_listRows[r].bChecked = true;
            AddChecked(m_listRows[r]);
            ++m_nCheckedCount;
        }
    } else if (m_mapChecked.contains(r)) {
        m_listRows[r].bChecked = false;
        RemoveChecked(m_listRows[r]);
        m_mapChecked.remove(r);
        --m_nCheckedCount;
    }
    if (!m_bUpdating)
        ShowCheckState();
    emit SignalSelectChanged();
}

void CReadCaliListView::OnSelectAll(bool check)
{
    if (m_bUpdating)
        return;
    m_bUpdating = true;
    for (int r = 0; r < m_pModel->rowCount(); ++r) {
        if (isRowHidden(r, QModelIndex()))
            continue;
        // The model reports the change at once, so OnItemChanged has handled this row before the
        // loop goes on.
        m_pModel->setData(m_pModel->index(r, kSnColumn), check ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    if (!m_hashUnchecking.isEmpty()) {
        // Rows hidden by the filter keep their check marks and stay among
        // the checked rows; the unchecked ones leave in one pass.
        QList<SCaliRowInfo> kept;
        kept.reserve(m_listChecked.size());
        for (const SCaliRowInfo& row : qAsConst(m_listChecked)) {
            auto pending = m_hashUnchecking.find(row);
            if (pending != m_hashUnchecking.end()) {
                // The count takes out as many copies as were unchecked: with a count of 1 and two
                // equal records, the first leaves and the second is kept.
                if (--*pending <= 0)
                    m_hashUnchecking.erase(pending);
                continue;
            }
            kept.append(row);
        }
        m_listChecked = kept;
        m_hashUnchecking.clear();
        // Model rows of the checked list moved: their numbers in the map
        // are only keys, which still hold.
    }
    m_bUpdating = false;
    viewport()->update();
}

void CReadCaliListView::ResetStatus()
{
    for (SCaliRowInfo& row : m_listRows) {
        row.iStatus = 0;
        row.strStatus.clear();
        row.strReason.clear();
    }
    // The records are the keys of this hash, so it is built again from the changed copies instead
    // of being edited.
    m_hashChecked.clear();
    for (SCaliRowInfo& row : m_listChecked) {
        row.iStatus = 0;
        row.strStatus.clear();
        row.strReason.clear();
        ++m_hashChecked[row];
    }
    m_bHasFailed = false;
}

void CReadCaliListView::SetReadResult(int index, bool ok, const QString& reason)
{
    // The index counts in the checked list, so that list must keep its order from the start of a
    // read to its last result.
    if (index < 0 || index >= m_listChecked.size())
        return;
    // The master record is found by comparing with the checked copy, which is why both are made
    // equal again at the end.
    const int g = m_listRows.indexOf(m_listChecked[index]);
    if (g < 0)
        return;
    SCaliRowInfo& row = m_listRows[g];
    if (ok) {
        // A failure sticks.
        if (row.iStatus == 2)
            return;
        row.strStatus = tr("Succeeded");
        row.iStatus = 1;
    } else {
        if (row.iStatus != 2)
            row.strReason = reason;
        row.strStatus = tr("Fail");
        row.iStatus = 2;
        m_bHasFailed = true;
    }
    // The old record leaves the hash before the copy is overwritten; afterwards its key could no
    // longer be looked up.
    auto counted = m_hashChecked.find(m_listChecked[index]);
    if (counted != m_hashChecked.end() && --*counted <= 0)
        m_hashChecked.erase(counted);
    m_listChecked[index] = row;
    ++m_hashChecked[row];
}

void CReadCaliListView::LocateNextFailed()
{
    const int count = m_listRows.size();
    auto findFrom = [this, count](int from) {
        for (int i = from; i < count; ++i) {
            if (m_listRows[i].iStatus == 2)
                return i;
        }
        return -1;
    };
    // Searches on from the last hit, then once from the top. With failures in rows 2 and 7 of 10,
    // repeated calls give 2, 7, 2: the third starts at 8, finds nothing and wraps.
    int found = findFrom(m_nLocateIndex);
    if (found < 0)
        found = findFrom(0);
    if (found < 0)
        return;
    setCurrentIndex(m_pModel->index(found, kSnColumn));
    m_nLocateIndex = found == count - 1 ? 0 : found + 1;
}
