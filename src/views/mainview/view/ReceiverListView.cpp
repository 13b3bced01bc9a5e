/*
 * Turns the control's card data into rows and shows them through a sorting proxy. Cards are first
 * read into the parallel lists m_lstRows and m_lstProgress, then written as items of a source
 * model whose row numbers match those lists however the view is sorted. RefreshRows rebuilds the
 * model, UpdateRows rewrites its cells in place while the set of rows keeps its shape, and
 * UpdateCableError and UpdateProgress normally touch one column each. A card is known by the key
 * of its port and string position, which carries the selection across a rebuild. While the list
 * changes its own model, m_bRefreshing holds back the selection reports.
 */
#include "view/ReceiverListView.h"

#include "view/ReceiverListDelegate.h"
#include "view/RcvCellItem.h"
#include "view/ReceiverListHeader.h"

#include "TQCustomControl/TextFit.h"
#include "VelmoraTQControl/ICabinetLibraryControl.h"
#include "VelmoraTQControl/IPreferenceControl.h"
#include "VelmoraTQControl/IRcvOperationControl.h"
#include "VelmoraTQControl/IReceiverControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

#include <QItemSelection>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

using namespace rcvlist;

// The operation state the control reports while a worker runs.
constexpr int kOperationRunning = 1;
// ProgressOf shows results under this state; LoadRows passes it to bring back a failure mark.
constexpr int kOperationIdle = 2;
// Where a card a configuration has not finished stands once the sends are
// out and the processor has taken them.
constexpr int kStepPercentage = 98;

bool IsNetworkMode()
{
    // Without a preference control the list behaves as in processor mode, with the port column
    // shown.
    return g_pPreferenceControl && g_pPreferenceControl->GetDefaultNetworkMode();
}

QString Utf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

QList<SReceiverStatus> CardList()
{
    QList<SReceiverStatus> cards;
    if (g_pReceiverControl)
        g_pReceiverControl->GetRcvList(cards);
    return cards;
}

void SetErrorCounts(CRcvCellItem* item, uint32_t errors, uint32_t total)
{
    // The cell gets no display text, only a sort key built from both counts and the digit count of
    // the total. FillItem and UpdateCableError both write through here, so the cells stay alike.
    item->SetValues(QString(), CableErrorKey(errors, total), DigitCount(total), false);
}

CRcvCellItem* CellOf(QStandardItem* item)
{
    // The type is tested before the cast, so a missing or foreign item gives null and callers skip
    // the cell.
    return item && item->type() == QStandardItem::UserType + 1 ? static_cast<CRcvCellItem*>(item) : nullptr;
}

int SortKeyOf(const QStandardItem* item)
{
    // Reads the number stored for sorting, not the formatted text on display; a missing item
    // counts as 0.
    return item ? item->data(kSortRole).toInt() : 0;
}

// The progress cell's tool tip: none without a reason.
QVariant ToolTipOf(const SRowProgressInfo& progress)
{
    return progress.strToolTip.isEmpty() ? QVariant() : QVariant(progress.strToolTip);
}

} // namespace

CReceiverListView::CReceiverListView(QWidget* parent)
    : CTreeView(parent)
{
    qRegisterMetaType<SRowProgressInfo>("SRowProgressInfo");
    const bool network = IsNetworkMode();
    // A view column is the logical column minus this offset, so network mode drops logical column
    // 0, the port, and moves the others one to the left.
    m_nColOffset = network ? 1 : 0;
    m_bShowPort = !network;

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pModel = new QStandardItemModel(this);
    m_pProxy = new QSortFilterProxyModel(this);
    m_pProxy->setSortRole(kSortRole);
    // The list sorts after each fill, not on every cell it writes.
    m_pProxy->setDynamicSortFilter(false);
    m_pProxy->setSourceModel(m_pModel);
    setModel(m_pProxy);
    m_pDelegate = new CReceiverListDelegate(this);
    setItemDelegate(m_pDelegate);
    m_pHeader = new CReceiverListHeader(this);
    setHeader(m_pHeader);
    // Replaces the height the header gave itself in its constructor.
    m_pHeader->setFixedHeight(kRowHeight);
    setSortingEnabled(true);

    InitColumns();

    // With the view as context, an emission from another thread is queued and the update runs in
    // the view's own thread.
    connect(m_pHeader, &CReceiverListHeader::ClearCableError, this, [this]() { UpdateCableError(); });
}

void CReceiverListView::InitColumns()
{
    m_pDelegate->SetShowPort(m_bShowPort);
    // Sections exist only once the model has its columns, so the count is set before any width.
    m_pModel->setColumnCount(ColumnCount());
    // The titles first: the widths follow them.
    m_pHeader->SetShowPort(m_bShowPort);
    for (int logical = m_nColOffset; logical < enColCount; ++logical)
        m_pHeader->resizeSection(logical - m_nColOffset, FittingWidth(logical));
    m_pHeader->setMinimumSectionSize(100);
    // The error column cannot be dragged, so the reset icon always keeps its room after the title.
    m_pHeader->setSectionResizeMode(ErrorColumn(), QHeaderView::Fixed);
    FitErrorColumn();
}

int CReceiverListView::FittingWidth(int logical) const
{
    int width = std::max(ColumnWidth(logical), m_pHeader->TitleWidth(logical - m_nColOffset));
    if (logical == enColProgress) {
        QStringList texts = {tr("Succeeded"), tr("Failed"), tr("Half-written"), QStringLiteral("100%")};
        // Relies on the steps from restarting to checking being consecutive values; a step added
        // outside that range would not be measured. The widest candidates look like "98% "
        // followed by the step's name.
        for (int step = IRcvOperationControl::enConfigRestarting; step <= IRcvOperationControl::enConfigChecking; ++step)
            texts << QStringLiteral("%1% ").arg(kStepPercentage) + ConfigStepText(step);
        width = std::max(width, CReceiverListDelegate::ProgressWidth(viewport()->font(), texts));
    }
    return width;
}

// Measures what the style takes away by laying out a cell of known width. If a 1000 pixel cell
// leaves a text rectangle of 994 and the margin is 3, a text of 120 pixels needs 6 + 2 * 3 + 120 =
// 132.
int CReceiverListView::CellWidthFor(const QString& text) const
{
    QStyleOptionViewItem option = viewOptions();
    constexpr int kProbeWidth = 1000;
    option.rect = QRect(0, 0, kProbeWidth, kRowHeight);
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = text;
    // The style draws the text inside its text rectangle less a margin on
    // each side, and shortens it when it is wider.
    const QRect textRect = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return kProbeWidth - textRect.width() + 2 * margin + tqlook::TextWidth(option.font, text);
}

void CReceiverListView::FitSerialColumn()
{
    // The column only grows: a width the operator has dragged wider stays, and an empty list
    // changes nothing.
    int needed = 0;
    for (const SRcvRowInfo& row : m_lstRows)
        needed = std::max(needed, CellWidthFor(Utf8(row.strCabinetSN)));
    const int column = enColSerial - m_nColOffset;
    if (needed > m_pHeader->sectionSize(column))
        m_pHeader->resizeSection(column, needed);
}

void CReceiverListView::FitErrorColumn()
{
    // Set without comparison, so unlike the serial column this one also shrinks again when the
    // title gets shorter.
    m_pHeader->resizeSection(ErrorColumn(), m_pHeader->ErrorColumnWidth());
}

void CReceiverListView::LoadRows()
{
    // Both lists are cleared and filled together, because one index addresses a card in both.
    m_lstRows.clear();
    m_lstProgress.clear();
    m_bProgressShown = false;
    const QList<SReceiverStatus> cards = CardList();
    rcvlist::CabinetTypeMap types;
    if (g_pCabinetLibControl)
        g_pCabinetLibControl->GetCabinetTypeMap(types);
    const bool fahrenheit = g_pPreferenceControl && g_pPreferenceControl->GetUseFahrenheit();
    CRcvTypeNames typeNames(g_pReceiverControl);
    // A card whose last update or configuration failed keeps its failure
    // mark when it is listed again (it may not run its program), until the
    // next operation begins; every other row starts without a mark.
    IRcvOperationControl* control = g_pRcvOpControl;
    // Stays empty without a control or while an operation runs, and then no row gets a mark. It
    // also guards the loop below: a key found in it proves that control is not null.
    std::set<SRcvCardKey> withProgress;
    if (control && !m_bOperationRunning && control->GetOperationState() != kOperationRunning) {
        std::vector<SRcvCardKey> keys;
        control->GetRcvProgressList(keys);
        withProgress.insert(keys.begin(), keys.end());
    }
    m_lstRows.reserve(cards.size());
    m_lstProgress.reserve(cards.size());
    for (const SReceiverStatus& s : cards) {
        m_lstRows.append(RowFromStatus(s, types, fahrenheit, typeNames));
        SRcvCardKey key;
        key.sPortMask = s.sPortMask;
        key.index = s.index;
        const int result = withProgress.count(key) != 0 ? control->GetRcvOperationResult(key) : 0;
        // Only a negative result brings a mark back; zero or a positive one leaves the row blank.
        m_lstProgress.append(result < 0 ? ProgressOf(kOperationIdle, control->GetRcvProgressValue(key), result, 0,
                                                     control->GetConfigCardFault(key))
                                        : SRowProgressInfo());
    }
    // Counted before the silent positions are added: with 5 cards and 2 silent positions this is 5
    // while m_lstRows holds 7.
    m_nCardRows = m_lstRows.size();
    LoadSilentRows();
}

void CReceiverListView::LoadSilentRows()
{
    if (!g_pRcvOpControl)
        return;
    std::vector<SRcvCardKey> silent;
    int32_t unanswered = 0;
    g_pRcvOpControl->GetDetectionGaps(silent, unanswered);
    const std::string text = tr("No answer").toStdString();
    for (const SRcvCardKey& key : silent) {
        SRcvRowInfo row;
        // Network mode has no port column and uses 0, the same value KeyOfSourceRow takes there.
        row.nPort = m_bShowPort ? key.sPortMask.globalPortIndex : 0;
        row.nStringPos = key.index;
        row.strType = text;
        row.bAnswers = false;
        // Its place among the cards of its port: before the first one after
        // it (the list sorts stably, by port first).
        int at = m_lstRows.size();
        int lastOfPort = -1;
        // With positions 0, 1 and 3 on a port, a silent 2 goes before the 3, at index 2 if the
        // port comes first. A silent 4 finds no later position and goes right after the port's
        // last row. A port without any row puts it at the end of the list.
        for (int i = 0; i < m_lstRows.size(); ++i) {
            if (m_lstRows.at(i).nPort != row.nPort)
                continue;
            lastOfPort = i;
            if (m_lstRows.at(i).nStringPos > row.nStringPos) {
                at = i;
                break;
            }
        }
        if (at == m_lstRows.size() && lastOfPort >= 0)
            at = lastOfPort + 1;
        m_lstRows.insert(at, row);
        // Inserted at the same index as the row, or the progress of all later rows would shift to
        // the wrong cards.
        m_lstProgress.insert(at, SRowProgressInfo{0, 0, QString()});
    }
}

void CReceiverListView::FillItem(CRcvCellItem* item, int logical, const SRcvRowInfo& info,
                                 const SRowProgressInfo& progress)
{
    // For plain text columns the shown text is also the sort key, so they sort as text.
    auto text = [item](const std::string& value, bool toolTip = false) {
        const QString shown = Utf8(value);
        item->SetValues(shown, shown, QVariant(), toolTip);
    };
    switch (logical) {
    case enColPort:
        // Sorted by the number, so port 10 comes after port 9 whatever the shown text looks like.
        item->SetValues(PositionText(info.nPort), info.nPort, QVariant(), false);
        break;
    case enColStringPos:
        item->SetValues(PositionText(info.nStringPos), info.nStringPos, QVariant(), false);
        break;
    case enColType:
        text(info.strType);
        break;
    case enColSerial:
        text(info.strCabinetSN, true);
        break;
    case enColFirmware:
        text(info.strFirmware);
        break;
    case enColError:
        SetErrorCounts(item, info.uiErrorFrameCount, info.uiFrameSum);
        break;
    case enColProgress:
        // The progress travels as a whole value for the delegate; the cell has neither display
        // text nor a sort key. The tool tip is set separately, since an invalid value must also
        // remove an earlier one.
        item->SetValues(QString(), QVariant(), QVariant::fromValue(progress), false);
        item->setData(ToolTipOf(progress), Qt::ToolTipRole);
        break;
    case enColFailedModule:
        text(info.strFailedModule, true);
        break;
    case enColTemperature:
        text(info.strTemperature);
        break;
    case enColHumidity:
        text(info.strHumidity);
        break;
    case enColVoltage:
        text(info.strVoltage);
        break;
    case enColAuthor:
        text(info.strAuthor);
        break;
    case enColTimestamp:
        text(info.strTimestamp);
        break;
    default:
        break;
    }
}

void CReceiverListView::RefreshRows()
{
    // Taken first, because the keys are read from the old rows with the old column layout.
    const std::vector<SRcvCardKey> selected = SelectedKeys();
    m_bRefreshing = true;
    // Set before LoadRows, which gives silent rows their port by it; the offset follows before any
    // column is addressed.
    m_bShowPort = !IsNetworkMode();
    LoadRows();
    m_nColOffset = m_bShowPort ? 0 : 1;
    // The count differs on a change of mode, 13 columns with the port and 12 without, and the
    // widths are then set up anew.
    if (m_pModel->columnCount() != ColumnCount())
        InitColumns();
    m_pModel->setHorizontalHeaderLabels(m_pHeader->Titles());

    // The rows are replaced while the proxy is detached, so that neither it
    // nor the view follows each row; the header's sections (widths, resize
    // modes) come back as they were.
    const QByteArray sections = m_pHeader->saveState();
    m_pProxy->setSourceModel(nullptr);
    m_pModel->removeRows(0, m_pModel->rowCount());
    for (int i = 0; i < m_lstRows.size(); ++i) {
        QList<QStandardItem*> cells;
        cells.reserve(ColumnCount());
        for (int logical = m_nColOffset; logical < enColCount; ++logical) {
            auto* item = new CRcvCellItem(ColumnWidth(logical));
            FillItem(item, logical, m_lstRows.at(i), m_lstProgress.at(i));
            if (!m_lstRows.at(i).bAnswers) {
                // Enabled but not selectable: a silent position has no card to act on.
                item->setFlags(Qt::ItemIsEnabled);
                item->setData(true, kSilentRole);
            }
            cells.append(item);
        }
        m_pModel->appendRow(cells);
    }
    m_pProxy->setSourceModel(m_pModel);
    m_pHeader->restoreState(sections);
    // Comes after restoreState, which would otherwise put the old, narrower width back.
    FitSerialColumn();

    // The same logical column stays sorted across a change of layout when
    // the operator chose it; the first column's sort, which he did not
    // choose, stays with the first column (by port in processor mode), as a
    // start in the new mode sorts.
    const bool network = !m_bShowPort;
    int column = m_pHeader->GetSortColumn();
    // The first build has no earlier mode to compare with, so it only records the present one and
    // does not move the column.
    if (!m_bRebuilt) {
        m_bRebuilt = true;
        m_bPrevNetworkMode = network;
    }
    if (network != m_bPrevNetworkMode) {
        // Going to network mode, a chosen column 5 becomes 4, and 5 again on the way back.
        if (m_pHeader->IsSortChosen())
            column += network ? -1 : 1;
        m_bPrevNetworkMode = network;
    }
    // A chosen port column would become -1 in network mode; it ends on column 0 instead.
    column = std::clamp(column, 0, ColumnCount() - 1);
    m_pHeader->SetSortColumn(column);
    const Qt::SortOrder order = m_pHeader->GetSortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder;
    // The indicator sorts only when it changes; the new rows need it anyway.
    sortByColumn(column, order);
    m_pProxy->sort(column, order);
    // Port masks read before the rebuild must not go into the keys that Reselect builds next.
    m_portCache.clear();

    // Done after the sort and still under m_bRefreshing, so selectionChanged stays quiet and
    // Reselect alone decides whether to report.
    Reselect(selected);
    m_bRefreshing = false;
    emit RowsChanged();
}

int CReceiverListView::RowCount() const
{
    // Silent positions are not counted, so this can be less than the number of rows on screen.
    return m_nCardRows;
}

void CReceiverListView::UpdateRows()
{
    // LoadRows overwrites the count, so the old one is kept for the comparison.
    const int cardRows = m_nCardRows;
    LoadRows();
    // Rows of cards and of silent positions differ in their cells' flags.
    if (m_lstRows.size() != m_pModel->rowCount() || m_nCardRows != cardRows) {
        // The total alone is not enough: 5 cards with 1 silent position and then 6 cards both make
        // 6 rows, but the silent row's cells would stay unselectable.
        RefreshRows();
        return;
    }
    m_bRefreshing = true;
    for (int i = 0; i < m_lstRows.size(); ++i) {
        for (int logical = m_nColOffset; logical < enColCount; ++logical) {
            if (CRcvCellItem* item = CellOf(m_pModel->item(i, logical - m_nColOffset)))
                FillItem(item, logical, m_lstRows.at(i), m_lstProgress.at(i));
        }
    }
    // The proxy does not sort on its own when cells change, so new sort keys need this call.
    SortAgain();
    m_bRefreshing = false;
    viewport()->update();
}

void CReceiverListView::SortAgain()
{
    // The proxy reports -1 while it is unsorted, and then the source order stays.
    const int column = m_pProxy->sortColumn();
    if (column >= 0)
        m_pProxy->sort(column, m_pProxy->sortOrder());
}

// Asks the control for a port's mask once and reuses it for the port's other cards. The cache is
// meant to last for one pass over the rows, so the passes clear it around their work, and a new
// caller has to do the same or may build keys from an outdated mask.
SRcvCardKey CReceiverListView::KeyOf(int port, int stringPos)
{
    auto it = m_portCache.find(port);
    if (it == m_portCache.end()) {
        const SOutputMask mask = g_pRcvOpControl ? g_pRcvOpControl->GetPortInfo(port) : SOutputMask{0, 0, 0, port};
        it = m_portCache.insert(port, mask);
    }
    SRcvCardKey key;
    key.sPortMask = *it;
    key.index = stringPos;
    return key;
}

// Takes a source model row, not a view row; a view index has to go through the proxy first. The
// key is rebuilt from the numbers in the port and position cells, so it depends on FillItem having
// stored them as sort keys.
SRcvCardKey CReceiverListView::KeyOfSourceRow(int row)
{
    const int port = m_bShowPort ? SortKeyOf(m_pModel->item(row, enColPort)) : 0;
    const int stringPos = SortKeyOf(m_pModel->item(row, enColStringPos - m_nColOffset));
    return KeyOf(port, stringPos);
}

void CReceiverListView::UpdateCableError()
{
    const QList<SReceiverStatus> cards = CardList();
    // When the number of cards has changed, the rows no longer stand for the same cards and
    // writing counts alone is not enough. CardsReadAgain is emitted on this way out too.
    if (cards.size() != m_nCardRows || m_lstRows.size() != m_pModel->rowCount()) {
        RefreshRows();
        emit CardsReadAgain();
        return;
    }
    // The map points into the local list, which must stay alive and unchanged until the loop below
    // ends.
    std::map<SRcvCardKey, const SReceiverStatus*> byKey;
    for (const SReceiverStatus& s : cards) {
        SRcvCardKey key;
        key.sPortMask = s.sPortMask;
        key.index = s.index;
        byKey.emplace(key, &s);
    }
    m_portCache.clear();
    m_bRefreshing = true;
    for (int row = 0; row < m_pModel->rowCount(); ++row) {
        const auto it = byKey.find(KeyOfSourceRow(row));
        // A row with no card behind its key, such as a silent position, keeps what it shows.
        if (it == byKey.end())
            continue;
        if (CRcvCellItem* item = CellOf(m_pModel->item(row, ErrorColumn())))
            SetErrorCounts(item, it->second->uiErrorFrameCount, it->second->uiFrameSum);
    }
    // Only the error column's keys have changed, so any other sort order still holds.
    if (m_pProxy->sortColumn() == ErrorColumn())
        SortAgain();
    m_bRefreshing = false;
    m_portCache.clear();
    emit CardsReadAgain();
}

QString CReceiverListView::ConfigStepText(int step)
{
    switch (step) {
    case IRcvOperationControl::enConfigRestarting:
        return tr("Restarting");
    case IRcvOperationControl::enConfigDetecting:
        return tr("Detecting");
    case IRcvOperationControl::enConfigWriting:
        return tr("Writing");
    case IRcvOperationControl::enConfigChecking:
        return tr("Checking");
    default:
        // Sending and unknown steps give no text, and ProgressOf then shows the bare percentage.
        return QString();
    }
}

QString CReceiverListView::ConfigFaultText(int cardFault)
{
    switch (cardFault) {
    case IRcvOperationControl::enCardUnanswered:
        return tr("Not configured: the card did not answer, so what it holds is not known.");
    case IRcvOperationControl::enCardRefused:
        return tr("Not configured: a write to the card was refused.");
    case IRcvOperationControl::enCardReadBackDifferent:
        return tr("Not configured: the card reads back none of what was sent.");
    case IRcvOperationControl::enCardHalfWritten:
        return tr("Half-written: the card holds only part of what was sent. Configure it again to repair it.");
    default:
        // Without a known fault the text is empty, and ToolTipOf turns that into no tool tip.
        return QString();
    }
}

SRowProgressInfo CReceiverListView::ProgressOf(int operationState, float fraction, int result, int configStep,
                                               int cardFault)
{
    int percentage = 0;
    // NaN, infinity, zero and negative fractions give 0. Others are cut, not rounded: 0.995 shows
    // 99, so 100 appears only when the fraction reaches 1.
    if (std::isfinite(fraction) && fraction > 0.0f)
        percentage = fraction >= 1.0f ? 100 : int(double(fraction) * 100.0);
    switch (operationState) {
    case 1: {
        // A card the configuration has not finished says what it waits for
        // once the sends are out and taken, at the one value every such card
        // stands at then. Below it the figure is still that of the sends (in
        // processor mode, those the processor answered after), and a card
        // ended failed keeps what it reached: neither shows a step.
        const QString step = percentage == kStepPercentage ? ConfigStepText(configStep) : QString();
        const QString shown = QStringLiteral("%1%").arg(percentage);
        return SRowProgressInfo{2, percentage, step.isEmpty() ? shown : shown + QLatin1Char(' ') + step};
    }
    case 2:
        // A negative result wins over the percentage: -1 at 0.4 gives state 3, 40 and "Failed". A
        // half-written card differs only in its texts, not in the state.
        if (result < 0) {
            const bool half = cardFault == IRcvOperationControl::enCardHalfWritten;
            return SRowProgressInfo{3, percentage, half ? tr("Half-written") : tr("Failed"), ConfigFaultText(cardFault)};
        }
        // Nothing failed but nothing was reached either, so the row must not claim success.
        if (percentage == 0)
            return SRowProgressInfo{4, 0, QString()};
        return SRowProgressInfo{4, percentage, tr("Succeeded")};
    default:
        return SRowProgressInfo{0, percentage, QString()};
    }
}

void CReceiverListView::UpdateProgress()
{
    IRcvOperationControl* control = g_pRcvOpControl;
    std::set<SRcvCardKey> withProgress;
    int state = 0;
    int step = IRcvOperationControl::enConfigSending;
    if (control) {
        std::vector<SRcvCardKey> keys;
        control->GetRcvProgressList(keys);
        withProgress.insert(keys.begin(), keys.end());
        // With no card in progress the state stays 0, and each answering row is reset to a blank
        // mark below.
        if (!withProgress.empty()) {
            // The list's own flag goes before the control's state, so rows count as running as
            // long as it is set.
            state = m_bOperationRunning ? kOperationRunning : control->GetOperationState();
            step = control->GetConfigStep();
        }
    }
    m_portCache.clear();
    for (int row = 0; row < m_pModel->rowCount(); ++row) {
        if (row < m_lstRows.size() && !m_lstRows.at(row).bAnswers)
            continue;
        const SRcvCardKey key = KeyOfSourceRow(row);
        // A card not in the control's list gets this default value, which clears a mark left from
        // an earlier operation.
        SRowProgressInfo info;
        if (control && withProgress.count(key) != 0)
            info = ProgressOf(state, control->GetRcvProgressValue(key), control->GetRcvOperationResult(key), step,
                              control->GetConfigCardFault(key));
        if (QStandardItem* item = m_pModel->item(row, ProgressColumn())) {
            // Written straight into the two roles, leaving the other contents of the cell as they
            // are.
            item->setData(QVariant::fromValue(info), kExtraRole);
            item->setData(ToolTipOf(info), Qt::ToolTipRole);
        }
    }
    m_portCache.clear();
    m_bProgressShown = true;
}

void CReceiverListView::Retitle()
{
    // Fetches the titles again in the current language for an unchanged layout.
    m_pHeader->SetShowPort(m_bShowPort);
    for (int logical = m_nColOffset; logical < enColCount; ++logical) {
        const int column = logical - m_nColOffset;
        const int needed = FittingWidth(logical);
        // Columns only grow here, so a width set by the operator is kept when it is enough. The
        // error column is left to FitErrorColumn, which may also narrow it.
        if (column != ErrorColumn() && m_pHeader->sectionSize(column) < needed)
            m_pHeader->resizeSection(column, needed);
    }
    FitErrorColumn();
}

void CReceiverListView::SetEnabled(bool bEnable)
{
    // Only the header is switched; rows can still be selected while it is off.
    m_pHeader->SetEnabled(bEnable);
}

std::vector<SRcvCardKey> CReceiverListView::SelectedKeys()
{
    std::vector<SRcvCardKey> keys;
    if (!selectionModel())
        return keys;
    m_portCache.clear();
    std::set<int> rowsSeen;
    // A selected row yields one index for each of its cells, so the set of source rows reduces
    // them to one key per card.
    for (const QModelIndex& index : selectedIndexes()) {
        const QModelIndex source = m_pProxy->mapToSource(index);
        if (!source.isValid() || !rowsSeen.insert(source.row()).second)
            continue;
        keys.push_back(KeyOfSourceRow(source.row()));
    }
    m_portCache.clear();
    return keys;
}

void CReceiverListView::Reselect(const std::vector<SRcvCardKey>& keys)
{
    // With nothing selected before, there is nothing to restore and nothing to report.
    if (keys.empty())
        return;
    std::set<SRcvCardKey> wanted(keys.begin(), keys.end());
    QItemSelection selection;
    for (int row = 0; row < m_pModel->rowCount(); ++row) {
        if ((row < m_lstRows.size() && !m_lstRows.at(row).bAnswers) || wanted.count(KeyOfSourceRow(row)) == 0)
            continue;
        // Mapped through the proxy because the view selects by its own sorted rows; first and last
        // cell together cover the whole row.
        const QModelIndex first = m_pProxy->mapFromSource(m_pModel->index(row, 0));
        const QModelIndex last = m_pProxy->mapFromSource(m_pModel->index(row, ColumnCount() - 1));
        selection.select(first, last);
    }
    if (!selection.isEmpty())
        selectionModel()->select(selection, QItemSelectionModel::Select);
    // What is selected now is what the others act on.
    const std::vector<SRcvCardKey> now = SelectedKeys();
    // Only rows with a wanted key were selected, so a smaller number means that cards have gone.
    // With 3 selected before and 2 found again, the runtime control gets the 2 and listeners are
    // told; with all 3 back, nobody is disturbed.
    if (now.size() != keys.size()) {
        if (g_pRuntimeControl)
            g_pRuntimeControl->SetSelectedRcvList(now);
        emit RcvSelectChanged();
    }
}

void CReceiverListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    CTreeView::selectionChanged(selected, deselected);
    // Changes the list causes while it rewrites its rows are not the operator's and must not
    // overwrite the selection held by the runtime control.
    if (m_bRefreshing)
        return;
    // Reads the whole selection, as the two arguments hold only what changed.
    const std::vector<SRcvCardKey> keys = SelectedKeys();
    if (g_pRuntimeControl)
        g_pRuntimeControl->SetSelectedRcvList(keys);
    // Emitted after the runtime control has the new list, so a listener that asks it gets the
    // current selection.
    emit RcvSelectChanged();
}
