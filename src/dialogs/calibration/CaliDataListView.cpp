/*
 * Holds the rows of the write-calibration list per tab and shows the current tab's rows in a tree
 * view with check boxes. The steps build on each other: RefreshRows loads the rows, MatchFiles
 * attaches files, MarkUnreadableFiles labels rows whose file could not be read, and ShowRows
 * builds the cells. Model row r stands for entry r of the tab's row list, so the model must not be
 * sorted. Ticks arrive through itemChanged and keep three structures in step: the list of checked
 * rows, a count index of it and the set of ticked row numbers. SetRowResult enters the results of
 * a write.
 */
#include "calibration/CaliDataListView.h"

#include "calibration/CaliDataListDelegate.h"
#include "calibration/CaliDataListHeader.h"
#include "calibration/CaliFailureText.h"
#include "calibration/CaliRows.h"

#include <QFileInfo>
#include <QStandardItemModel>

#include "VelmoraTQControl/IRcvOperationControl.h"
#include "VelmoraTQControl/IReceiverControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

namespace {

constexpr int kListRowHeight = 36;
constexpr int kSerialColumn = 0;
constexpr int kFirstRole = Qt::UserRole + 1;
constexpr int kSecondRole = Qt::UserRole + 2;
constexpr int kModuleColumnWidths[] = {177, 77, 125, 88, 113, 165, 243, 101};
constexpr int kCabinetColumnWidths[] = {177, 77, 151, 281, 323, 101};

QStandardItem* NewCell()
{
    auto* item = new QStandardItem;
    item->setData(QSize(0, kListRowHeight), Qt::SizeHintRole);
    item->setEditable(false);
    return item;
}

// A place shown from 1, the 0-based value under user role + 1.
QStandardItem* PlaceCell(int value)
{
    QStandardItem* item = NewCell();
    item->setData(value + 1, Qt::DisplayRole);
    item->setData(value, kFirstRole);
    return item;
}

// 0 of 5 gives 0, 3 of 5 gives 1 and 5 of 5 gives 2. Testing for zero first makes 0 of 0 unchecked
// instead of fully checked.
int HeaderState(int checked, int checkable)
{
    if (checked == 0)
        return 0;
    return checked == checkable ? 2 : 1;
}

} // namespace

CCaliDataListView::CCaliDataListView(int tab, bool module, QWidget* parent)
    : CTreeView(parent), m_bModule(module), m_nTab(tab)
{
    tqcali::RegisterRowStatusType();
    for (int t = 0; t < kTabCount; ++t)
        m_mapTabFailed.insert(t, false);
    InitView();
    InitConnections();
    SetCurrentTab(m_nTab);
}

void CCaliDataListView::InitView()
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMouseTracking(true);
    m_pModel = new QStandardItemModel(this);
    setModel(m_pModel);
    m_pDelegate = new CCaliDataListDelegate(this);
    setItemDelegate(m_pDelegate);
    m_pHeader = new CCaliDataListHeader(this);
    setHeader(m_pHeader);
    setStyleSheet(QStringLiteral("QTreeView{ border: 1px solid;}"));
    m_pHeader->setFixedHeight(kListRowHeight);
}

void CCaliDataListView::InitConnections()
{
    connect(m_pHeader, &CCaliDataListHeader::SignalSelectAll, this, &CCaliDataListView::OnSelectAll);
    connect(m_pHeader, &CCaliDataListHeader::FindStatusFail, this, &CCaliDataListView::LocateNextFailedRow);
    connect(m_pModel, &QStandardItemModel::itemChanged, this, &CCaliDataListView::OnItemChanged);
}

// Sets up columns, titles and locate icon for a tab but leaves the rows alone. MakeRowItems and
// OnItemChanged go by the tab stored here, so it has to be set before ShowRows is called for that
// tab.
void CCaliDataListView::SetCurrentTab(int tab)
{
    m_nTab = tab;
    m_pDelegate->SetModuleMode(m_bModule);
    const int count = m_bModule ? 8 : 6;
    // The columns have to exist before their widths are set; a width for a missing section is
    // ignored.
    m_pModel->setColumnCount(count);
    for (int c = 0; c < count; ++c)
        setColumnWidth(c, m_bModule ? kModuleColumnWidths[c] : kCabinetColumnWidths[c]);
    m_pHeader->setMinimumSectionSize(100);
    m_pHeader->SetModuleMode(m_bModule);
    m_pHeader->setSectionResizeMode(0, QHeaderView::Fixed);
    m_pHeader->SetShowLocate(m_mapTabFailed.value(tab));
}

// The checked lists go together with the rows they were copied from. The model keeps its old cells
// until ShowRows runs, so the two disagree in between.
void CCaliDataListView::RefreshRows(int tab)
{
    m_mapTabRows[tab].clear();
    m_mapCheckedRows[tab].clear();
    m_mapCheckedModelRows[tab].clear();
    m_mapCheckedIndex[tab].clear();
    for (int t = 0; t < kTabCount; ++t)
        m_mapTabFailed[t] = false;
    // The locate icon goes with the failures it finds (drawn anew by the
    // next ShowRows).
    m_pHeader->SetShowLocate(false);

    tqcali::SRowSource source;
    source.moduleMode = m_bModule;
    // Module rows do not depend on the card's own serial number.
    source.requireCabinetSN = false;
    if (IReceiverControl* receivers = g_pReceiverControl) {
        source.chipLowBright = receivers->IsFCCLChip(m_nChipType);
        source.chipSpecial = source.chipLowBright && receivers->IsFCCLChipSpecial(m_nChipType);
    }
    m_mapTabRows[tab] = tqcali::LoadRows(source);
}

// Reads each file's serial once into a hash, then looks the rows up in it. If files 1 and 2 both
// hold serial 123, the row with 123 gets file 1. Without the control the hash stays empty and
// every row becomes not found.
void CCaliDataListView::MatchFiles(int tab, const QStringList& files)
{
    // The first file of the list that holds a serial wins.
    QHash<QString, int> firstFile;
    if (IRcvOperationControl* control = g_pRcvOpControl) {
        firstFile.reserve(files.size());
        for (int i = 0; i < files.size(); ++i) {
            const QString serial = control->GetCoefFileSN(files[i]);
            if (!serial.isEmpty() && !firstFile.contains(serial))
                firstFile.insert(serial, i);
        }
    }
    const QString notFound = tr("Not found");
    for (SCaliRowInfo& row : m_mapTabRows[tab]) {
        row.bFileFound = false;
        row.strFileTip.clear();
        const QString serial = QString::fromStdString(m_bModule ? row.sModuleSN : row.sCabinetSN);
        const auto found = serial.isEmpty() ? firstFile.constEnd() : firstFile.constFind(serial);
        if (found != firstFile.constEnd()) {
            row.strFilePath = files[found.value()];
            // The name after the folder (the paths come from one folder
            // listing, with "/" between folder and name).
            row.strFileName = row.strFilePath.mid(row.strFilePath.lastIndexOf(QLatin1Char('/')) + 1);
            row.bFileFound = true;
        } else {
            row.strFilePath.clear();
            // This text also marks the row as handled: OnSelectAll takes an empty file name in the
            // first row as nothing imported yet.
            row.strFileName = notFound;
        }
    }
}

// Runs after MatchFiles, which resets the tips and found flags used here. A file belongs to a row
// by name alone: serial 123 is matched by the base names 123, C_123 and M_123, case-sensitively.
// Returned are the files that fit no row still lacking a file.
QStringList CCaliDataListView::MarkUnreadableFiles(int tab, const QStringList& files)
{
    QStringList loose;
    for (const QString& path : files) {
        const QString base = QFileInfo(path).completeBaseName();
        bool named = false;
        for (SCaliRowInfo& row : m_mapTabRows[tab]) {
            const QString serial = QString::fromStdString(m_bModule ? row.sModuleSN : row.sCabinetSN);
            if (row.bFileFound || serial.isEmpty() ||
                (base != serial && base != QStringLiteral("C_") + serial && base != QStringLiteral("M_") + serial))
                continue;
            named = true;
            if (row.strFileTip.isEmpty()) {
                row.strFileName = CCaliFailureText::UnreadableLabel(QFileInfo(path).fileName());
                row.strFileTip = CCaliFailureText::UnreadableTip(path);
            }
        }
        if (!named)
            loose << path;
    }
    return loose;
}

// Builds one cell per column, in column order; the items belong to the caller until appendRow
// hands them to the model. checkable comes back true for a row with a matched file which, on the
// low-bright and low-layer tabs, must also be supported there.
QList<QStandardItem*> CCaliDataListView::MakeRowItems(const SCaliRowInfo& row, bool& checkable) const
{
    QStandardItem* serial = NewCell();
    serial->setData(QString::fromStdString(m_bModule ? row.sModuleSN : row.sCabinetSN), Qt::DisplayRole);
    serial->setData(m_nTab, kSecondRole);
    checkable = !row.strFileName.isEmpty() && row.bFileFound;
    if (m_nTab == kLowBrightTab) {
        const bool supported = (row.bFCCLChip && m_nLowBrightMode == enLowBrightFCCL) ||
                               (!row.bFCCLChip && m_nLowBrightMode == enLowBrightXM);
        serial->setData(row.bFCCLChip, kFirstRole);
        serial->setData(GetUnsupportedText(!supported), Qt::ToolTipRole);
        checkable = checkable && supported;
    } else if (m_nTab == kLowLayerTab) {
        serial->setData(row.bSupportMultiCali, kFirstRole);
        serial->setData(GetUnsupportedText(!row.bSupportMultiCali), Qt::ToolTipRole);
        checkable = checkable && row.bSupportMultiCali;
    }
    // The delegate recognises rows without a check box by the missing flag. The item is not in a
    // model yet, so ticking it here raises no itemChanged.
    if (checkable) {
        serial->setCheckable(true);
        serial->setCheckState(row.bChecked ? Qt::Checked : Qt::Unchecked);
    }

    QList<QStandardItem*> items{serial, PlaceCell(row.iPort), PlaceCell(row.iStringPos)};
    if (m_bModule)
        items << PlaceCell(row.iModuleRow) << PlaceCell(row.iModuleColumn);
    QStandardItem* type = NewCell();
    const QString typeName = QString::fromStdString(row.sType);
    type->setData(typeName, Qt::DisplayRole);
    type->setData(typeName, Qt::ToolTipRole);
    QStandardItem* file = NewCell();
    // The texts are shown in the display role too (the delegate paints
    // them itself), for whoever reads the list as text.
    file->setData(row.strFileName, Qt::DisplayRole);
    file->setData(row.strFileName, kFirstRole);
    file->setData(row.bFileFound, kSecondRole);
    file->setData(row.strFileTip.isEmpty() ? row.strFileName : row.strFileTip, Qt::ToolTipRole);
    QStandardItem* status = NewCell();
    status->setData(row.strStatus, Qt::DisplayRole);
    if (row.iStatus == enFailed && !row.strReason.isEmpty())
        status->setData(row.strReason, Qt::ToolTipRole);
    status->setData(tqcali::RowStatusValue(row), tqcali::kStatusRole);
    items << type << file << status;
    return items;
}

// The tab has to be the current one, because the cells are built for m_nTab. New rows start out
// unhidden and the counts cover all of them, so a filter has to be applied again with FilterRows.
void CCaliDataListView::ShowRows(int tab)
{
    m_nNextFailRow = 0;
    // removeRows keeps the columns and their widths; clear() would drop them.
    m_pModel->removeRows(0, m_pModel->rowCount());
    m_nCheckableCount = 0;
    m_nCheckedCount = 0;
    for (const SCaliRowInfo& row : m_mapTabRows.value(tab)) {
        bool checkable = false;
        const QList<QStandardItem*> items = MakeRowItems(row, checkable);
        if (checkable) {
            ++m_nCheckableCount;
            if (row.bChecked)
                ++m_nCheckedCount;
        }
        m_pModel->appendRow(items);
    }
    m_pHeader->SetCheckBoxHidden(m_pModel->rowCount() == 0);
    m_pHeader->SetCheckBoxEnabled(m_nCheckableCount > 0);
    m_pHeader->SetCheckState(HeaderState(m_nCheckedCount, m_nCheckableCount), false);
}

void CCaliDataListView::ShowHeaderCheckState()
{
    m_pHeader->SetCheckState(HeaderState(m_nCheckedCount, m_nCheckableCount), false);
}

// The text names the chosen mode, not the chip: in XM mode an FCCL chip gets "XM not supported".
// An empty text leaves the cell without a tooltip.
QString CCaliDataListView::GetUnsupportedText(bool unsupported) const
{
    if (!unsupported)
        return QString();
    if (m_nTab == kLowLayerTab)
        return tr("Double-layer calibration not supported");
    if (m_nTab == kLowBrightTab) {
        if (m_nLowBrightMode == enLowBrightXM)
            return tr("XM not supported");
        if (m_nLowBrightMode == enLowBrightFCCL)
            return tr("FCCL not supported");
    }
    return QString();
}

// The position of a row in its tab's list is the index that SetRowResult expects, so the checked
// rows must not change between the two calls.
void CCaliDataListView::GetCheckedRows(QMap<int, QList<SCaliRowInfo>>& rows) const
{
    rows = m_mapCheckedRows;
}

void CCaliDataListView::AddChecked(int tab, const SCaliRowInfo& row)
{
    m_mapCheckedRows[tab].append(row);
    ++m_mapCheckedIndex[tab][row];
}

// Takes one copy of the row out of the index and the list. During a select-all the index is
// updated at once but the list removal is queued, since searching the list for each row would make
// unticking n rows cost about n times n steps.
void CCaliDataListView::ForgetChecked(int tab, const SCaliRowInfo& row)
{
    QHash<SCaliRowInfo, int>& index = m_mapCheckedIndex[tab];
    auto counted = index.find(row);
    if (counted == index.end())
        return;
    if (--*counted <= 0)
        index.erase(counted);
    if (m_bSelectingAll) {
        // Taken out of the list when the select-all ends.
        ++m_hashUnchecking[row];
        return;
    }
    QList<SCaliRowInfo>& checked = m_mapCheckedRows[tab];
    const int at = checked.indexOf(row);
    if (at >= 0)
        checked.removeAt(at);
}

void CCaliDataListView::RebuildCheckedIndex(int tab)
{
    QHash<SCaliRowInfo, int>& index = m_mapCheckedIndex[tab];
    index.clear();
    for (const SCaliRowInfo& row : qAsConst(m_mapCheckedRows[tab]))
        ++index[row];
}

void CCaliDataListView::OnItemChanged(QStandardItem* item)
{
    if (!item || !item->index().isValid() || item->column() != kSerialColumn || !item->isCheckable())
        return;
    QList<SCaliRowInfo>& rows = m_mapTabRows[m_nTab];
    const int r = item->row();
    if (r < 0 || r >= rows.size())
        return;
    if (item->checkState() == Qt::Checked) {
        // itemChanged also fires for other data of the cell, so a row already known as checked is
        // skipped instead of being counted twice.
        if (!m_mapCheckedIndex[m_nTab].contains(rows[r])) {
            m_mapCheckedModelRows[m_nTab].insert(r);
            rows[r].bChecked = true;
            AddChecked(m_nTab, rows[r]);
            ++m_nCheckedCount;
        }
    } else if (m_mapCheckedModelRows[m_nTab].contains(r)) {
        // bChecked changes before the lookup, which works only if row equality and hash leave it
        // out.
        rows[r].bChecked = false;
        ForgetChecked(m_nTab, rows[r]);
        m_mapCheckedModelRows[m_nTab].remove(r);
        --m_nCheckedCount;
    }
    // A select-all keeps the state the header took on the click; the signal below still goes out
    // for each changed row.
    if (!m_bSelectingAll)
        ShowHeaderCheckState();
    emit SignalSelectChanged();
}

void CCaliDataListView::OnSelectAll(bool checked)
{
    if (m_bSelectingAll)
        return;
    m_bSelectingAll = true;
    const QList<SCaliRowInfo>& rows = m_mapTabRows[m_nTab];
    if (!rows.isEmpty() && rows.first().strFileName.isEmpty()) {
        // Nothing imported yet.
        m_pHeader->SetCheckState(0, false);
        m_bSelectingAll = false;
        return;
    }
    for (int r = 0; r < m_pModel->rowCount(); ++r) {
        QStandardItem* serial = m_pModel->item(r, kSerialColumn);
        if (isRowHidden(r, QModelIndex()) || !serial || !serial->isCheckable())
            continue;
        serial->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    if (!m_hashUnchecking.isEmpty()) {
        // Rows hidden by the filter keep their check marks and stay among
        // the checked rows, which are written; the unchecked ones leave in
        // one pass.
        QList<SCaliRowInfo> kept;
        // Each pending count removes one equal entry: with [A, B, C] checked and B hidden, A and C
        // are pending and [B] remains.
        for (const SCaliRowInfo& row : qAsConst(m_mapCheckedRows[m_nTab])) {
            auto pending = m_hashUnchecking.find(row);
            if (pending != m_hashUnchecking.end()) {
                if (--*pending <= 0)
                    m_hashUnchecking.erase(pending);
                continue;
            }
            kept.append(row);
        }
        m_mapCheckedRows[m_nTab] = kept;
        m_hashUnchecking.clear();
    }
    m_bSelectingAll = false;
    viewport()->update();
}

// Looks for the text in serial and type, ignoring case; an empty one shows all rows. The header
// state then speaks for the shown rows alone: with 5 checkable rows, 3 of them shown and ticked,
// the box is fully checked. Hidden rows keep their ticks and stay in the checked list.
void CCaliDataListView::FilterRows(QString text)
{
    m_nCheckableCount = 0;
    m_nCheckedCount = 0;
    const int typeColumn = TypeColumn();
    for (int r = 0; r < m_pModel->rowCount(); ++r) {
        QStandardItem* serial = m_pModel->item(r, kSerialColumn);
        QStandardItem* type = m_pModel->item(r, typeColumn);
        const bool shown = text.isEmpty() || (serial && serial->text().contains(text, Qt::CaseInsensitive)) ||
                           (type && type->text().contains(text, Qt::CaseInsensitive));
        setRowHidden(r, QModelIndex(), !shown);
        if (!shown || !serial || !serial->isCheckable())
            continue;
        ++m_nCheckableCount;
        if (serial->checkState() == Qt::Checked)
            ++m_nCheckedCount;
    }
    m_pHeader->SetCheckBoxHidden(m_nCheckableCount == 0);
    m_pHeader->SetCheckBoxEnabled(m_nCheckableCount > 0);
    ShowHeaderCheckState();
}

// index is a position in the tab's checked list. The result goes into the tab's rows and from
// there into the checked copy; the cells show it after the next ShowRows.
void CCaliDataListView::SetRowResult(int tab, int index, bool ok, const QString& reason)
{
    QList<SCaliRowInfo>& checked = m_mapCheckedRows[tab];
    if (index < 0 || index >= checked.size())
        return;
    QList<SCaliRowInfo>& rows = m_mapTabRows[tab];
    const int d = rows.indexOf(checked[index]);
    if (d < 0)
        return;
    if (ok) {
        rows[d].strStatus = tr("Succeeded");
        rows[d].iStatus = enSucceeded;
        rows[d].strReason.clear();
    } else {
        rows[d].strStatus = tr("Fail");
        rows[d].iStatus = enFailed;
        rows[d].strReason = reason;
        m_mapTabFailed[tab] = true;
    }
    QHash<SCaliRowInfo, int>& countIndex = m_mapCheckedIndex[tab];
    // The index is keyed by the row's value, so the old value is taken out before the entry
    // changes and the new one is counted after.
    auto counted = countIndex.find(checked[index]);
    if (counted != countIndex.end() && --*counted <= 0)
        countIndex.erase(counted);
    checked[index] = rows[d];
    ++countIndex[checked[index]];
}

// The checked lists hold copies, so both are cleared, and the index is rebuilt because its keys
// were taken from the old values.
void CCaliDataListView::ClearStatusTexts()
{
    for (int t = 0; t < kTabCount; ++t) {
        for (SCaliRowInfo& row : m_mapTabRows[t]) {
            row.iStatus = enNotWritten;
            row.strStatus.clear();
            row.strReason.clear();
        }
        for (SCaliRowInfo& row : m_mapCheckedRows[t]) {
            row.iStatus = enNotWritten;
            row.strStatus.clear();
            row.strReason.clear();
        }
        RebuildCheckedIndex(t);
    }
}

// Steps through the failed rows and starts over at the end. With rows 1 and 3 of 5 failed, the
// first call finds 1 and the next 3; then the search from 4 finds nothing and wraps round to 1.
// With no failed row the current row stays.
void CCaliDataListView::LocateNextFailedRow()
{
    const QList<SCaliRowInfo>& rows = m_mapTabRows[m_nTab];
    const int count = rows.size();
    auto firstFailedFrom = [&rows, count](int from) {
        for (int i = from; i < count; ++i) {
            if (rows[i].iStatus == enFailed)
                return i;
        }
        return -1;
    };
    int found = firstFailedFrom(m_nNextFailRow);
    if (found >= 0) {
        m_nNextFailRow = found == count - 1 ? 0 : found + 1;
    } else {
        found = firstFailedFrom(0);
        m_nNextFailRow = found >= 0 ? found + 1 : 0;
    }
    if (found >= 0)
        setCurrentIndex(m_pModel->index(found, kSerialColumn));
}
