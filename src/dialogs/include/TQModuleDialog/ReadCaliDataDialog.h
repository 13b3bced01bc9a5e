#pragma once
// Reads the calibration coefficients stored in the receiving cards of the
// current processor back into coefficient files on this computer, per LED
// module or per cabinet, brightness or chroma (chosen at construction). The
// operator checks the rows to read, presses Read and chooses an export
// folder; the dialog makes "CalibrationParam/" and its kind folders there
// and reads the rows one after another on the thread pool under its own
// progress overlay. Each row then shows "Succeeded" or "Fail".
//
// While a read runs the dialog does not close (Escape, the close button)
// and keeps its list, search and mode as they are.
//
// Made to read the cards when it opens (as the menu bar makes it), the
// dialog shows at once and reads the module serial numbers of every card
// and the chip type under its overlay (CaliOpeningRead.h); its rows are
// those of the cards as read once that has ended, and until then nothing
// can be read and the dialog does not close.
#include "TQModuleDialog/TQModuleDialogExport.h"

#include "TQCustomControl/CustomDialog.h"

#include <QList>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

struct SCaliRowInfo;
class QPushButton;
class CMainOperationProgressBar;
class CMultiSelectOneBtnRoundCap;
class CReadCaliListView;
class CSearchBox;
class CSeparator;

class TQMODULEDIALOG_EXPORT CReadCaliDataDialog : public CCustomDialog {
    Q_OBJECT
public:
    // `readCards`: read the cards when the dialog is first shown; otherwise
    // the chip type is read here and the rows are the model's.
    CReadCaliDataDialog(bool chroma, QWidget* parent, bool readCards = false);
    ~CReadCaliDataDialog() override;

    void InitControl() override;
    void SetText() override;
    void InitLayout();
    void InitConnections();
    // The checked rows become the rows of the next read; Read is enabled
    // exactly when there is one.
    void UpdateShow();
    // The read of the rows, into files under the base folder (ending with
    // "CalibrationParam/"); run on a pool thread, ends with UpdateListShow.
    void ReadCaliData(QString folder);

    // The parts, for those who look at the dialog from outside.
    QPushButton* ReadButton() const { return m_pBtnRead; }
    CMultiSelectOneBtnRoundCap* ModeSelect() const { return m_pModeSelect; }
    CReadCaliListView* ListView() const { return m_pListView; }
    CSearchBox* SearchBox() const { return m_pSearchBox; }
    CMainOperationProgressBar* ProgressBar() const { return m_pProgressBar; }
    bool IsChroma() const { return m_bChroma; }
    bool IsModuleMode() const { return m_bModuleMode; }
    bool IsDoubleLayer() const { return m_bDoubleLayer; }
    bool IsReading() const { return m_bReading; }
    // True from construction until the cards read on opening are shown
    // (with `readCards`).
    bool IsOpening() const { return m_bOpening; }
    int ChipType() const { return m_nChipType; }
    int ReadRowCount() const;

signals:
    void UpdateListShow();
    // One read's result for read row `index`, and why it failed (emitted
    // on the read's thread, taken by the list on the GUI thread).
    void ReadResult(int index, bool ok, const QString& reason);
    // The cards read on opening; the chip type read (from the pool thread).
    void OpeningReadEnded(int chipType);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Not closed while a read runs.
    void done(int result) override;

private:
    void OnModeChecked(int id);
    void OnReadClicked();
    void OnReadEnded();
    void StartOpeningRead();
    void OnOpeningReadEnded(int chipType);
    // Runs the work on the pool; the destructor waits for it.
    void StartWorker(std::function<void()> work);
    // The rows of the cards as the model holds them now.
    void LoadList();
    // Makes the folder unless it exists; false when it cannot be made.
    static bool MakeFolder(const QString& path);
    void SetInputEnabled(bool on);

    QPushButton* m_pBtnRead = nullptr;
    CMultiSelectOneBtnRoundCap* m_pModeSelect = nullptr;
    CReadCaliListView* m_pListView = nullptr;
    CSearchBox* m_pSearchBox = nullptr;
    QList<CSeparator*> m_listSeparator;
    CMainOperationProgressBar* m_pProgressBar = nullptr;
    bool m_bModuleMode = true;
    // Written on the GUI thread only while no read runs; the read works on them.
    std::vector<SCaliRowInfo> m_listReadRows;
    bool m_bChroma = false;
    bool m_bDoubleLayer = false;
    int m_nChipType = -1;
    bool m_bReading = false;
    bool m_bOpening = false;
    bool m_bOpeningStarted = false;
    // The pool task of a read, waited for by the destructor.
    std::mutex m_workerMutex;
    std::condition_variable m_workerEnded;
    bool m_bWorkerRunning = false;
};
