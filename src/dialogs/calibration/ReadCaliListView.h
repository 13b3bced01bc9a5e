#pragma once
// The list of the read-calibration-data dialog: one row per LED module or
// per cabinet (receiving card) of the current processor, each with a check
// box, its place on the output ports, its type and the status of the last
// read. It keeps the row records behind the model, the checked rows in the
// order they were checked, the search filter, the header's select-all and
// locate-failed functions and the statuses a read reports.
#include "calibration/CaliRowInfo.h"

#include "TQCustomControl/TreeView.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

class QStandardItem;
class QStandardItemModel;
class CReadCaliListDelegate;
class CReadCaliListHeader;

class CReadCaliListView : public CTreeView {
    Q_OBJECT
public:
    CReadCaliListView(bool moduleMode, QWidget* parent);

    void SetChipType(int chipType) { m_nChipType = chipType; }
    void SetModuleMode(bool moduleMode) { m_bModuleMode = moduleMode; }
    // Rebuilds the rows from the control layer (the model is left alone):
    // no check marks, no statuses.
    void LoadRows();
    // Column count, widths and header labels of the current mode.
    void InitColumns();
    // Rebuilds the model from the rows, keeping their check marks.
    void FillModel();
    // Shows only the rows whose type or S/N holds the text (any letter case).
    void FilterRows(QString text);
    // The checked rows, in the order they were checked.
    void GetCheckedRows(QList<SCaliRowInfo>& rows) const;
    // Every row back to "not read"; the model shows the old statuses until
    // the next FillModel.
    void ResetStatus();
    // The result of one read of checked row `index` (its place in the
    // checked rows), and why it failed: a failure sticks until the next
    // reset, and so does the reason of the first failure.
    void SetReadResult(int index, bool ok, const QString& reason = QString());
    // Makes the next failed row (after the one located last) current.
    void LocateNextFailed();
    // Checks (or unchecks) every visible row.
    void OnSelectAll(bool check);
    void OnItemChanged(QStandardItem* item);

    // Columns by mode.
    int StatusColumn() const { return m_bModuleMode ? 6 : 4; }
    int TypeColumn() const { return m_bModuleMode ? 5 : 3; }
    static constexpr int kSnColumn = 0;

    bool IsModuleMode() const { return m_bModuleMode; }
    int ChipType() const { return m_nChipType; }
    const QList<SCaliRowInfo>& Rows() const { return m_listRows; }
    const QList<SCaliRowInfo>& CheckedRows() const { return m_listChecked; }
    bool HasFailed() const { return m_bHasFailed; }
    int LocateIndex() const { return m_nLocateIndex; }
    // Rows in the model (or visible after a filter) and the checked ones among them.
    int RowCount() const { return m_nRowCount; }
    int CheckedCount() const { return m_nCheckedCount; }
    QStandardItemModel* Model() const { return m_pModel; }
    CReadCaliListHeader* Header() const { return m_pHeader; }
    CReadCaliListDelegate* Delegate() const { return m_pDelegate; }

signals:
    void SignalSelectChanged();

private:
    void InitView();
    void InitConnections();
    void ShowCheckState();
    void AddChecked(const SCaliRowInfo& row);
    void RemoveChecked(const SCaliRowInfo& row);

    CReadCaliListHeader* m_pHeader = nullptr;
    QStandardItemModel* m_pModel = nullptr;
    CReadCaliListDelegate* m_pDelegate = nullptr;
    QList<SCaliRowInfo> m_listRows;
    QList<SCaliRowInfo> m_listChecked;
    // Model rows that are checked (only the keys count).
    QMap<int, int> m_mapChecked;
    // How many copies of each record m_listChecked holds: finds a row among
    // the checked ones without walking them.
    QHash<SCaliRowInfo, int> m_hashChecked;
    // Rows unchecked by a running select-all, taken out of m_listChecked
    // in one pass when it ends.
    QHash<SCaliRowInfo, int> m_hashUnchecking;
    bool m_bHasFailed = false;
    bool m_bModuleMode = true;
    bool m_bUpdating = false;
    int m_nLocateIndex = 0;
    int m_nChipType = -1;
    int m_nRowCount = 0;
    int m_nCheckedCount = 0;
};
