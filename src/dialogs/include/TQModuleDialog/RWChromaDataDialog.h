#pragma once
// "Read/Write cabinet gamut data": the colour gamut of the receiving cards
// selected in the main view, for red, green, blue and white the luminance
// Lv and the chromaticity x and y, once before calibration (the origin
// gamut, table 9) and once after it (the target gamut, table 10). The
// operator reads them back from the cabinets, edits them, fills a table
// from a colour meter, imports and exports them as ".tqcgf" files, writes
// them to the cabinets and switches the cabinets' calibration mode.
//
// The selected cabinets (their modules when they have valid ones) are
// merged: a value they do not share shows as "--" (-1 in the records), and
// then neither Export nor Write is offered until it is filled in. Write is
// offered once the tables differ from what was last read or written.
// Reading back and writing run on the global thread pool, one at a time.
// A write goes to several cards at once, the modules of a card one after
// the other, and the progress moves with each module written. While a
// write runs the window stays: a close is told once and done when the
// write has ended.
//
// Asked to read the cabinets when it opens (ReadOnShow, as the tools entry
// does), the window shows at once with no value, reads under its overlay
// and then shows what the cabinets hold, or says how many did not answer
// and shows no value; a close asked meanwhile is done when the read has
// ended.
#include "TQModuleDialog/TQModuleDialogExport.h"

#include "TQCustomControl/CustomDialog.h"
#include "tqcommon/DevicesDataDefine.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QPointer>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

class QLabel;
class QPushButton;
class CDropDownCombox;
class CMainOperationProgressBar;
class CMessageBox;
class CRWChromaDataTableWidget;

class TQMODULEDIALOG_EXPORT CRWChromaDataDialog : public CCustomDialog {
    Q_OBJECT
public:
    // Buttons, texts and menu entries by id.
    enum {
        enBtnImport = 0,
        enBtnExport = 1,
        enBtnReread = 2,
        enBtnWrite = 3,
        enModeDisable = 4,
        enModeModuleBright = 5,
        enModeRcvBright = 6,
        enModeModuleChroma = 7,
        enModeRcvChroma = 8,
        enTableOrigin = 9,
        enTableTarget = 10,
    };
    static constexpr int kWidth = 576;
    static constexpr int kHeight = 310;
    static constexpr int kProgressType = 8;
    // Cards a write reaches side by side.
    static constexpr int kCardsAtOnce = 16;
    // The stages a write tells the overlay of, with the cards left.
    enum EWriteStage { enStageWrite = 0, enStageReadBack = 1, enStageDone = 2 };
    // The frame rate sent with the meter's test colours.
    static constexpr float kTestFrameRate = 60.0f;

    explicit CRWChromaDataDialog(QWidget* parent);
    // Waits for a read-back or write still running.
    ~CRWChromaDataDialog() override;

    // (Re)builds the calibration-mode menu from the selected cards; the
    // item shown follows their common mode and sends nothing.
    void InitMenu();
    // Closing while a write runs: told once, done when the write has ended.
    void done(int result) override;
    void SetText() override;
    QString GetTextByID(int id) const;
    void InitControl() override;
    void InitLayout();
    void SetConnections();

    // The records into the tables, the tables into the records.
    void SetControlStatus();
    void GetControlStatus();
    // Export and Write by the tables and the as-read records.
    void SetBtnEnabled();
    // The measured gamut into the origin record (9) or the target record.
    void RefreshControlStatus(int id);
    // The records of the selected cabinets, merged.
    void UpdateCabinetData();
    // The next show reads the selected cabinets' gamuts (on the pool, under
    // the overlay) before it shows any value. A read that cards did not
    // answer offers no value (which cards answered is not known, so no
    // value is known to be theirs) and says so.
    void ReadOnShow() { m_bReadOnShow = true; }
    // True from such a show until the values read are shown.
    bool IsOpeningRead() const { return m_bOpeningRead; }
    // The overlay's message while the cabinets are read.
    static QString ReadingText();
    void ChangeCabinetData(SPColorGamutInfo origin, SPColorGamutInfo target);

    void ImportGamutData();
    void ExportGamutData();
    void ReReadGamutData();
    void SaveCabinetData();
    void DealActionTriggered(int id);

    // The parts and the state, for those who look at the dialog from outside.
    QPushButton* Button(int id) const { return m_mapBtn.value(id); }
    CRWChromaDataTableWidget* Table(int id) const { return m_mapTable.value(id); }
    CDropDownCombox* ModeCombox() const { return m_pModeCombox; }
    QLabel* ModeLabel() const { return m_pModeLabel; }
    CMainOperationProgressBar* Progress() const { return m_pProgress; }
    SPColorGamutInfo Origin() const { return m_sOrigin; }
    SPColorGamutInfo Target() const { return m_sTarget; }
    SPColorGamutInfo OriginRead() const { return m_sOriginRead; }
    SPColorGamutInfo TargetRead() const { return m_sTargetRead; }
    int SavedTestMode() const { return int(m_eSavedTestMode); }
    // True while a read-back or a write runs.
    bool IsWorking() const { return m_bWorking.load(); }
    // True from a Write until its answer is in (GUI thread).
    bool IsWriting() const { return m_bWriting; }
    // The overlay's message for a stage of a write with `left` cards to go.
    static QString WriteStageText(int stage, int left);
    // Whether the Export button shows its enabled picture.
    bool ExportIconEnabled() const { return m_bExportIconOn; }

    // The name a save answer is written under: ".tqcgf" added when the
    // file name has no suffix of its own.
    static QString ExportPath(const QString& answer);
    // The second line of a refused import: why the control refused the file
    // (an IRcvOperationControl::EGamutImportFault; empty for none), and the
    // one for values the tables cannot hold.
    static QString ImportFaultText(int32_t fault);
    static QString OutOfRangeText();

signals:
    // A Reread has ended; `unanswered` cards did not answer it.
    void RefreshData(int unanswered);
    // The write's answer; why it failed (empty when it held).
    void WriteAnswer(bool bRet, const QString& reason);
    // A write's stage and the cards it has left (from the write's threads).
    void WriteStage(int stage, int left);
    // The operator chose a calibration mode and it was sent to the cards.
    void CalibrationModeChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void DetectColorGamut();
    void SendTestMode(QColor clr);
    void MeasureDlgClose();

private:
    void Measure(int id);
    void ShowWriteAnswer(bool ok, const QString& reason);
    // The answer of a write told, and a close asked meanwhile then done.
    void OnWriteAnswer(bool ok, const QString& reason);
    void ShowWriteStage(int stage, int left);
    // A Reread's values shown; one that a card did not answer keeps what
    // the window showed and says so.
    void OnReread(int unanswered);
    // The read started by a show has ended: its values shown, or, when
    // `unanswered` cards did not answer it, no value, and that told.
    void EndOpeningRead(int unanswered);
    // The controls from the values now held, taken as those read.
    void ShowAsRead();
    // The window stays until the write has ended: says so (modal).
    void ShowCloseNotice();
    void SetExportIcon(bool on);
    std::vector<SRcvCardKey> Cards() const;
    // Claims the one worker slot; false while a read-back or write runs.
    bool ClaimWorker();
    // Runs the work on the pool; it may use only what it was given and the
    // controls' own (locked) state, and hands its result back by a signal.
    void StartWorker(std::function<void()> work);
    void WriteColorGamut(const std::vector<SRcvCardKey>& cards, const SPColorGamutInfo& origin,
                         const SPColorGamutInfo& target);
    // The answer of a write, on the GUI thread.
    void WriteDone(bool ok);
    void ReleaseWorker();
    // The busy cursor of a read-back, off again when its values are in.
    void EndBusyCursor();

    QMap<int, QPushButton*> m_mapBtn;
    QMap<int, CRWChromaDataTableWidget*> m_mapTable;
    QLabel* m_pModeLabel = nullptr;
    CDropDownCombox* m_pModeCombox = nullptr;
    CMainOperationProgressBar* m_pProgress = nullptr;
    QList<SRcvCardKey> m_listRcv;
    SPColorGamutInfo m_sOrigin;
    SPColorGamutInfo m_sTarget;
    SPColorGamutInfo m_sOriginRead;
    SPColorGamutInfo m_sTargetRead;
    SPColorGamutInfo m_sMeasured;
    // The pair the running write sends (GUI thread only).
    SPColorGamutInfo m_sWriteOrigin;
    SPColorGamutInfo m_sWriteTarget;
    bool m_bFirstMerge = true;
    bool m_bReadOnShow = false;
    bool m_bOpeningRead = false;
    // A close asked while the read of a show runs, done when it has ended.
    bool m_bCloseWhenRead = false;
    ERcvTestMode m_eSavedTestMode = enTest_None;
    bool m_bMenuBusy = false;

    bool m_bExportIconOn = false;
    bool m_bWriting = false;
    bool m_bCloseWhenDone = false;
    // The answer of a write that ended while the close notice was up.
    bool m_bAnswerPending = false;
    bool m_bPendingAnswer = false;
    QString m_sPendingReason;
    QPointer<CMessageBox> m_pCloseNotice;
    bool m_bBusyCursor = false;
    std::atomic<bool> m_bWorking{false};
    std::mutex m_workerMutex;
    std::condition_variable m_workerEnded;
};
