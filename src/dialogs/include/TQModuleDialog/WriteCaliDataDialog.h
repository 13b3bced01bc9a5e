#pragma once
// Writes per-pixel calibration coefficient files into the receiving cards
// of the current processor, whole cabinets or single modules. One dialog
// writes one kind of data, brightness or chroma. Up to four tabs (normal,
// or high and low layer of double-layer data, and the driver chip's
// low-brightness data) each take the files of a folder, matched to the
// cabinets or modules by the serial number in their header; the write
// writes the checked rows of every tab in one run on the thread pool and
// shows each row's result and, per tab, how many failed.
//
// Made to read the cards when it opens (as the menu bar makes it), the
// dialog shows at once and reads the module serial numbers of every card
// and the chip type under its overlay (CaliOpeningRead.h); its rows and the
// low-brightness tab are those of the cards as read once that has ended,
// and until then nothing is chosen or written and the dialog does not close.
#include "TQModuleDialog/TQModuleDialogExport.h"

#include "TQCustomControl/CustomDialog.h"

#include <QList>
#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>

#include <atomic>

struct SCaliRowInfo;
struct SCaliCoefFileOption;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class CCaliDataListView;
class CMainOperationProgressBar;
class CMultiSelectOneBtnRoundCap;
class CSearchBox;
class CSeparator;
class CToolButton;

class TQMODULEDIALOG_EXPORT CWriteCaliDataDialog : public CCustomDialog {
    Q_OBJECT
public:
    enum EnTabId { enTabNormal = 0, enTabHighLayer = 1, enTabLowLayer = 2, enTabLowBright = 3 };
    enum EnButtonId { enBtnBrowse = 4, enBtnClear = 5, enBtnWrite = 6 };
    enum EnTargetId { enTargetModule = 7, enTargetCabinet = 8 };
    static constexpr int kTabCount = 4;

    // `readCards`: read the cards when the dialog is first shown; otherwise
    // the chip type is read here and the rows are the model's.
    CWriteCaliDataDialog(bool chroma, QWidget* parent, bool readCards = false);
    ~CWriteCaliDataDialog() override;

    QString GetTextByID(int id) const;
    void InitControl() override;
    void SetText() override;
    void InitMenu();
    void UpdateShow();
    void InitLayout();
    void InitConnections();
    // Keeps the files of the folder that fit the current tab and target,
    // and those of the tab's kind that a read into that folder wrote
    // (ImportFolders); the candidates whose header cannot be read go into
    // UnreadableFiles.
    void DealImportFile(QString folder);
    // The write run (on a pool thread).
    void WriteCaliData();
    bool CheckRcvSupportMultiCali() const;

    // The file types a tab takes in a brightness or chroma dialog.
    static QStringList CandidateSuffixes(bool chroma, int tab);
    // A folder as the dialog stores it: ending with one "/".
    static QString NormalisedFolder(QString folder);
    // Where a tab's files are looked for: the chosen folder, then the
    // folder of the tab's kind that a read into it made
    // ("CalibrationParam/Normal/", ".../HighLayer/", ".../LowLayer/",
    // ".../LowBrightness/"), or that kind's folder when the chosen folder
    // is the read's "CalibrationParam/" itself; only folders that exist.
    static QStringList ImportFolders(const QString& folder, int tab);
    // The option record a tab writes with.
    static SCaliCoefFileOption TabOption(int tab, bool chroma, bool fccl);

    // The parts, for those who look at the dialog from outside.
    CToolButton* TabButton(int tab) const { return m_mapTabButton.value(tab); }
    QLabel* FailIcon(int tab) const { return m_mapFailIcon.value(tab); }
    QPushButton* Button(int id) const { return m_mapButton.value(id); }
    CMultiSelectOneBtnRoundCap* TargetSelector() const { return m_pTargetSelector; }
    QLineEdit* PathEdit() const { return m_pPathEdit; }
    CCaliDataListView* ListView() const { return m_pListView; }
    CSearchBox* SearchBox() const { return m_pSearchBox; }
    CMainOperationProgressBar* ProgressBar() const { return m_pProgressBar; }
    QMenu* OptionMenu() const { return m_pOptionMenu; }
    QRect ArrowRect() const { return m_rectArrow; }
    bool HasArrow() const { return m_bArrow; }
    QString OptionTabText() const { return m_strOptionText; }
    QStringList ImportFiles() const { return m_listImportFiles; }
    QStringList UnreadableFiles() const { return m_listUnreadableFiles; }
    QString Folder(int tab) const { return m_mapFolder.value(tab); }
    int CurrentTab() const { return m_nCurTab; }
    bool IsModuleTarget() const { return m_bModule; }
    bool IsChroma() const { return m_bChroma; }
    bool IsFCCL() const { return m_bFCCL; }
    bool IsAllWritten() const { return m_bAllWritten; }
    bool IsSingleLayer() const { return m_bSingleLayer; }
    bool IsWriting() const { return m_bWriting.load(); }
    // True from construction until the cards read on opening are shown
    // (with `readCards`).
    bool IsOpening() const { return m_bOpening; }

signals:
    void UpdateListShow();
    // The cards read on opening; the chip type read (from the pool thread).
    void OpeningReadEnded(int chipType);
    // From the run, queued to the GUI thread ahead of UpdateListShow: the
    // write of checked row `index` of the tab succeeded or failed (why).
    void RowWritten(int tab, int index, bool ok, const QString& reason);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Not closed while a write runs: the run uses the dialog until it ends.
    void done(int result) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // A write runs, or the cards are read on opening: the choices stay.
    bool Busy() const { return m_bWriting.load() || m_bOpening; }
    void StartOpeningRead();
    void OnOpeningReadEnded(int chipType);
    void OnTargetChecked(int id);
    void OnTabClicked(int tab);
    void OnBrowse();
    void OnClear();
    void OnWriteStart();
    void OnWriteEnd();
    void OnFCCLChosen();
    void OnXMChosen();
    void SetOptionText(const QString& text);
    void UpdateArrow(bool current);
    void PlaceArrowZone();
    void ShowTab(int tab);
    void RefreshTabRows(int tab);
    void ShowFailIcons();
    void MarkRow(int tab, int index, int32_t result, const SCaliRowInfo& row);
    // Why the write of `row` failed with `result`, in the operator's words.
    QString WriteFailure(int32_t result, const SCaliRowInfo& row) const;
    // Tells which of the chosen files cannot be read (and fit no row).
    void TellUnreadableFiles(const QStringList& files);
    void SendProgress(int state, int value);
    // The question before a write: it names the one tab shown, or speaks
    // of all tabs when several are shown.
    QString WriteQuestion() const;

    QMap<int, CToolButton*> m_mapTabButton;
    QMap<int, QLabel*> m_mapFailIcon;
    QMap<int, QPushButton*> m_mapButton;
    QButtonGroup* m_pTabGroup = nullptr;
    CMultiSelectOneBtnRoundCap* m_pTargetSelector = nullptr;
    QWidget* m_pTargetRow = nullptr;
    QLabel* m_pPathLabel = nullptr;
    QLineEdit* m_pPathEdit = nullptr;
    CCaliDataListView* m_pListView = nullptr;
    CSearchBox* m_pSearchBox = nullptr;
    QList<CSeparator*> m_listSeparator;
    CMainOperationProgressBar* m_pProgressBar = nullptr;
    QMenu* m_pOptionMenu = nullptr;
    QMap<int, QList<SCaliRowInfo>> m_mapRows;
    QMap<int, QList<bool>> m_mapHandled;
    // Which tab buttons were shown when the write started (read by the run).
    QMap<int, bool> m_mapTabShown;
    QStringList m_listImportFiles;
    QStringList m_listUnreadableFiles;
    QMap<int, QString> m_mapFolder;
    QString m_strOptionText;
    bool m_bSingleLayer = true;
    QRect m_rectArrow;
    bool m_bArrow = false;
    int m_nCurTab = -1;
    bool m_bFCCL = false;
    bool m_bModule = true;
    bool m_bChroma = false;
    bool m_bAllWritten = true;
    int m_nChipType = -1;
    bool m_bOpening = false;
    bool m_bOpeningStarted = false;
    // From the confirmed write start until its end is handled.
    std::atomic<bool> m_bWriting{false};
    // While the run's task, or the read on opening, has not returned (the
    // destructor waits for it).
    std::atomic<bool> m_bRunActive{false};
};
