#pragma once
// The list of the receiving cards of the current processor (in
// network-interface mode, of the cards found on the adapter): one row per
// card with its position, type, serial number, firmware, cable errors,
// operation progress, failed modules, temperature, humidity and voltage.
// The operator's selection is stored in the run-time control, where the
// side panel and the menu bar read it.
//
// The source model's rows stay in the control layer's order (row i belongs
// to record i); the view shows them through a proxy that sorts by the
// user-role value of each cell. Everything runs on the GUI thread; the
// header's reset worker comes back queued.
#include "TQCustomControl/TreeView.h"

#include "view/ReceiverRows.h"

#include <QHash>
#include <QList>

#include <vector>

class CRcvCellItem;
class CReceiverListDelegate;
class CReceiverListHeader;
class QSortFilterProxyModel;
class QStandardItem;
class QStandardItemModel;

class CReceiverListView : public CTreeView {
    Q_OBJECT
public:
    explicit CReceiverListView(QWidget* parent);

    // Full rebuild: layout from the mode preference, rows from the card
    // list, then the header's sort order again.
    void RefreshRows();
    // Refill in place (a full rebuild when the number of cards changed);
    // the sort column and the selection stay, the progress shows "N/A".
    void UpdateRows();
    // The progress column from the receiving-card operation control.
    void UpdateProgress();
    // Between the begin and the end the side panel tells of a long operation
    // the progress column shows it running, whatever the control's state:
    // the control's worker ends before the panel's detection that closes the
    // operation, and the results show only at the operation's end.
    void SetOperationRunning(bool running) { m_bOperationRunning = running; }
    // The view column of the progress (it moves with the layout of the mode).
    int ProgressColumn() const { return rcvlist::enColProgress - m_nColOffset; }
    // Scrolls sideways so that the progress column shows (a list narrower
    // than its columns would hide it at the right).
    void ShowProgressColumn() { ScrollColumnIntoView(ProgressColumn()); }
    // The error column from a fresh card list (after the counters were
    // cleared).
    void UpdateCableError();
    // Header sort clicks and reset icon on or off.
    void SetEnabled(bool bEnable);
    // Titles in the interface language; columns narrower than their title
    // (or the progress column than its texts) are widened, the error column
    // fits its title and icon.
    void Retitle();
    // Whether the progress column shows the operation's results (from the
    // last UpdateProgress on), not "N/A" since the last fill.
    bool ProgressShown() const { return m_bProgressShown; }
    // The cards listed now (rows of positions that do not answer left out).
    int RowCount() const;

    CReceiverListHeader* Header() const { return m_pHeader; }
    QStandardItemModel* SourceModel() const { return m_pModel; }
    QSortFilterProxyModel* ProxyModel() const { return m_pProxy; }
    const QList<SRcvRowInfo>& Rows() const { return m_lstRows; }
    bool IsShowPort() const { return m_bShowPort; }
    int ColumnCount() const { return rcvlist::enColCount - m_nColOffset; }

    // The progress record of a card's operation state, its progress (0 to 1)
    // and its result.
    // A running card of a configuration past its sends, standing at 98 %,
    // also says what the configuration does (`configStep`,
    // IRcvOperationControl::ERcvConfigStep). A card a configuration failed
    // says why in its tool tip (`cardFault`,
    // IRcvOperationControl::EConfigCardFault); a half-written one says so
    // in its text.
    static SRowProgressInfo ProgressOf(int operationState, float fraction, int result, int configStep = 0,
                                       int cardFault = 0);
    // The word for a configuration step (empty for the sends).
    static QString ConfigStepText(int step);
    // Why a configuration failed a card, as its row's tool tip tells (empty
    // for a card configured).
    static QString ConfigFaultText(int cardFault);

signals:
    void RcvSelectChanged();
    // The rows were filled anew (their number may have changed).
    void RowsChanged();
    // The cards were detected again after their counters were cleared:
    // what the selected cards report may have changed.
    void CardsReadAgain();

protected:
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    void LoadRows();
    // Rows for the positions the last detection looked past.
    void LoadSilentRows();
    void InitColumns();
    void FitErrorColumn();
    // The default width of a logical column: the usual one, more where its
    // title or (progress column) its texts need more in the font at hand.
    int FittingWidth(int logical) const;
    // Widens the serial-number column to the widest serial of the rows.
    void FitSerialColumn();
    // The width a cell needs to show `text` whole (the style's padding and
    // text margins included).
    int CellWidthFor(const QString& text) const;
    // Writes one cell of a row from its records.
    static void FillItem(CRcvCellItem* item, int logical, const SRcvRowInfo& info, const SRowProgressInfo& progress);
    // The card of a source row (its port and string position cells) and of
    // a proxy row.
    SRcvCardKey KeyOfSourceRow(int row);
    SRcvCardKey KeyOf(int port, int stringPos);
    int ErrorColumn() const { return rcvlist::enColError - m_nColOffset; }
    // The keys of the selected rows, each once, in the order the selection
    // gives them.
    std::vector<SRcvCardKey> SelectedKeys();
    // Selects the rows of the keys again after a rebuild.
    void Reselect(const std::vector<SRcvCardKey>& keys);
    void SortAgain();

    CReceiverListHeader* m_pHeader = nullptr;
    QStandardItemModel* m_pModel = nullptr;
    CReceiverListDelegate* m_pDelegate = nullptr;
    QList<SRcvRowInfo> m_lstRows;
    QList<SRowProgressInfo> m_lstProgress;
    // Rows of m_lstRows that are cards (the others, of the places the last
    // detection looked past, stand among them).
    int m_nCardRows = 0;
    bool m_bShowPort = true;
    int m_nColOffset = 0;

    QSortFilterProxyModel* m_pProxy = nullptr;
    // The mode of the previous rebuild (none before the first).
    bool m_bRebuilt = false;
    bool m_bPrevNetworkMode = false;
    // Set while the view fills itself: selection changes are its own.
    bool m_bRefreshing = false;
    bool m_bProgressShown = false;
    bool m_bOperationRunning = false;
    // Port records asked of the control during one pass.
    QHash<int, SOutputMask> m_portCache;
};
