#pragma once
// The list of the write-calibration-data dialog. For each of the dialog's
// four tabs it keeps the targets of the current processor (one row per
// cabinet with a serial number, or per valid module with one), matches the
// coefficient files the dialog imported to them by serial number, keeps the
// checked rows in the order they were checked and shows what each write
// did. Only rows with a file get a check box; on the low-layer tab only
// cabinets with double-layer support, on the low-brightness tab only those
// whose driver chip suits the chosen option.
#include "calibration/CaliRowInfo.h"

#include "TQCustomControl/TreeView.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

class QStandardItem;
class QStandardItemModel;
class CCaliDataListDelegate;
class CCaliDataListHeader;

class CCaliDataListView : public CTreeView {
    Q_OBJECT
public:
    static constexpr int kTabCount = 4;
    static constexpr int kLowLayerTab = 2;
    static constexpr int kLowBrightTab = 3;
    // The low-brightness options.
    enum EnLowBrightMode { enLowBrightNone = -1, enLowBrightFCCL = 0, enLowBrightXM = 1 };
    // Row status codes.
    enum EnStatus { enNotWritten = 0, enSucceeded = 1, enFailed = 2 };

    CCaliDataListView(int tab, bool module, QWidget* parent);

    void SetChipType(int chipType) { m_nChipType = chipType; }
    void SetLowBrightMode(int mode) { m_nLowBrightMode = mode; }
    // Only stored: the caller rebuilds every tab afterwards.
    void SetModuleMode(bool module) { m_bModule = module; }
    // Makes the tab current and lays out the columns of the mode.
    void SetCurrentTab(int tab);
    // Rebuilds the tab's rows from the control layer (no file, nothing
    // checked, no status) and forgets the failures of every tab.
    void RefreshRows(int tab);
    // Gives each row of the tab the first file whose header holds the row's
    // serial; the others show "Not found". Each file's header is read once.
    void MatchFiles(int tab, const QStringList& files);
    // Files whose header cannot be read: a row still without a file that
    // one of them is named after (its serial, or "C_"/"M_" and its serial,
    // as a read names its files) shows that it cannot be read. The files
    // named after no row are returned.
    QStringList MarkUnreadableFiles(int tab, const QStringList& files);
    // Refills the model from the tab's rows.
    void ShowRows(int tab);
    // The checked rows of every tab, each tab's in the order checked.
    void GetCheckedRows(QMap<int, QList<SCaliRowInfo>>& rows) const;
    // The write of checked row `index` of the tab succeeded or failed (and
    // why); the model shows it at the next ShowRows.
    void SetRowResult(int tab, int index, bool ok, const QString& reason = QString());
    // Every row and checked row of every tab back to "not written".
    void ClearStatusTexts();
    // Hides the rows whose S/N and type both lack the text (any case).
    void FilterRows(QString text);
    QString GetUnsupportedText(bool unsupported) const;

    // The header's locate icon: the next failed row (in list order, from
    // the start again after the last) becomes current.
    void LocateNextFailedRow();
    void OnItemChanged(QStandardItem* item);
    void OnSelectAll(bool checked);

    int CurrentTab() const { return m_nTab; }
    bool IsModuleMode() const { return m_bModule; }
    int ChipType() const { return m_nChipType; }
    int LowBrightMode() const { return m_nLowBrightMode; }
    int TypeColumn() const { return m_bModule ? 5 : 3; }
    int FileColumn() const { return m_bModule ? 6 : 4; }
    int StatusColumn() const { return m_bModule ? 7 : 5; }
    QList<SCaliRowInfo> TabRows(int tab) const { return m_mapTabRows.value(tab); }
    bool TabFailed(int tab) const { return m_mapTabFailed.value(tab); }
    int NextFailRow() const { return m_nNextFailRow; }
    int CheckableCount() const { return m_nCheckableCount; }
    int CheckedCount() const { return m_nCheckedCount; }
    QStandardItemModel* Model() const { return m_pModel; }
    CCaliDataListHeader* Header() const { return m_pHeader; }
    CCaliDataListDelegate* Delegate() const { return m_pDelegate; }

signals:
    void SignalSelectChanged();

private:
    void InitView();
    void InitConnections();
    QList<QStandardItem*> MakeRowItems(const SCaliRowInfo& row, bool& checkable) const;
    void ShowHeaderCheckState();
    void AddChecked(int tab, const SCaliRowInfo& row);
    void ForgetChecked(int tab, const SCaliRowInfo& row);
    void RebuildCheckedIndex(int tab);

    CCaliDataListHeader* m_pHeader = nullptr;
    QStandardItemModel* m_pModel = nullptr;
    CCaliDataListDelegate* m_pDelegate = nullptr;
    QMap<int, QList<SCaliRowInfo>> m_mapTabRows;
    QMap<int, QList<SCaliRowInfo>> m_mapCheckedRows;
    QMap<int, QSet<int>> m_mapCheckedModelRows;
    // How many copies of a record each tab's checked rows hold: finds a row
    // among thousands of checked ones without walking them.
    QMap<int, QHash<SCaliRowInfo, int>> m_mapCheckedIndex;
    // Rows unchecked by a running select-all, taken out of the checked
    // rows in one pass when it ends.
    QHash<SCaliRowInfo, int> m_hashUnchecking;
    QMap<int, bool> m_mapTabFailed;
    bool m_bModule = true;
    int m_nTab = 0;
    bool m_bSelectingAll = false;
    int m_nNextFailRow = 0;
    int m_nLowBrightMode = enLowBrightNone;
    int m_nChipType = -1;
    int m_nCheckableCount = 0;
    int m_nCheckedCount = 0;
};
