#pragma once
// The side panel at the right of the main window: the settings of the
// cabinets selected in the main view and the long operations on them
// (firmware update, cabinet configuration). It answers the tool bar, through
// IInterfaceAsk, whether one of its operations is running.
//
// Controls carry the ids of GetTextByID: labels 0 to 5, drop-downs 6
// (cabinet type), 7 (parameter pack), 8 (test pattern), 9 (calibration
// mode), buttons 10 (write the serial number), 11 (update firmware), 12
// (configure), 13 (hidden), check box 14, serial-number field 15,
// brightness slider and spin box 16, frame-rate label, spin box and
// drop-down 17 (hidden). Work that talks to the cards for long runs on
// Qt's global thread pool and reaches the panel only through queued
// signals; the panel waits for its tasks before it goes.
#include "TQSidePanelView/TQSidePanelViewExport.h"
#include "TQViews/IInterfaceAsk.h"
#include "VelmoraTQControl/RcvOperationRecords.h"
#include "VelmoraTQModel/CabinetRecords.h"
#include "tqcommon/DevicesDataDefine.h"

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CCustomSlider;
class CDropDownCombox;
class CSeparator;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;

class TQSIDEPANELVIEW_EXPORT CTQSidePanelView : public QWidget, public IInterfaceAsk {
    Q_OBJECT
public:
    explicit CTQSidePanelView(QWidget* parent);
    ~CTQSidePanelView() override;

    // True while a configuration or firmware update runs, while a
    // brightness is being sent and confirmed, or for a short while after a
    // brightness or frame-rate command.
    bool IsProgressRunning() override;
    bool GetUpgradeStatus() const { return m_bUpgrading; }
    bool GetConfigStatus() const { return m_bConfiguring; }

    // The translated text of a control id, of a test-pattern entry (18 to
    // 40) or of a calibration entry (41 to 45); empty for any other id.
    static QString GetTextByID(int id);

    // Every control on or off (off while a long operation runs; the
    // refresh at its end enables them again by the selection).
    void SetUpgradeControlEnable(bool on);

    // The firmware update of the selected cards with the firmware of a
    // cabinet type's pack: checks, reads the file and starts the control's
    // upgrade. Runs on a pool thread.
    void UpdateFirmware(uint32_t typeKey, const QUuid& packId);
    // Starts the cabinet configuration with the working cabinet type. With
    // the parameter sends, a parameter package that does not load refuses
    // it before anything starts: the cards' rows keep what they showed.
    void Configuration();
    // The box of a configuration whose parameter package did not load
    // (one of IRcvOperationControl's EConfigPackageFault).
    void TellConfigPackageFault(int32_t fault, const SCabinetParam& cabinet);
    // The end of a configuration that failed cards: how many, and why.
    void TellConfigCardFaults(const std::vector<SRcvCardKey>& cards);
    // The end of an update: success when every card took it, else how many
    // cards did not, and why.
    void TellUpgradeCardFaults(const std::vector<SRcvCardKey>& cards);
    // One 100-ms polling step of a running update or configuration.
    void DealWithUpgradeProgress();
    void DealWithConfigProgress();

    void UpdateCabinetType();
    void UpdateCabinetPack();
    // Shows that cabinet type again as the working one (after a
    // configuration the cards did not take).
    void KeepChosenType(const SCabinetParam& cabinet);
    void UpdateTestPattern();
    void UpdateCalibration();
    // Sends the calibration mode of a calibration entry (41 to 45).
    void DealCalibration(int id);

signals:
    void DataChanged();
    void ProgressBegin();
    void ProgressChanged();
    void ProgressFinished();
    void UpgradeDetectFinished();
    void ConfigDetectFinished();
    // A refused firmware update, with the text to show.
    void ErrorMessage(const QString& text);
    // The end of the card task's last send of a setting (an ECardJob;
    // SidePanelCardJobs.cpp): whether every card confirmed it. What became
    // of the cards as their read-back found is handed over beside it, under
    // the job lock (m_toldFaults).
    void CardSettingSent(int job, bool confirmed);
    // The end of a read-back of brightnesses not known: how many are still
    // not known.
    void BrightnessReadBack(int unknown);

public slots:
    void RefreshWindow();
    // What the cards report after a detection or a change of their states;
    // a cabinet type (and pack) the operator has picked for the same cards
    // and not yet sent stays chosen.
    void RefreshKeepingChoice();
    void UpgradeDetectFinishedSlot();
    void ConfigDetectFinishedSlot();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

    std::atomic<bool> m_bUpgrading{false};
    std::atomic<bool> m_bConfiguring{false};
    std::atomic<bool> m_bBrightnessPending{false};
    std::atomic<bool> m_bFrameRatePending{false};
    // A box about a setting the cards did not confirm is up.
    bool m_bSettingTold = false;

private:
    friend struct SidePanelTestAccess;
    enum EDetectKind { enDetectPlain = 0, enDetectUpgrade = 1, enDetectConfig = 2 };

    void InitControl();
    void SetLayout();
    void SetConnect();

    // Refresh steps.
    void ReadSelection(bool& samePattern, bool& sameCalibration);
    void SetEnabledBySelection(int count);
    void FillBrightness(int count);
    void ShowPatternAndCalibration();

    // Operator actions.
    void OnUpdateFirmwareClicked();
    void OnConfigureClicked();
    void OnWriteSerialClicked();
    void OnTypePicked(const SCabinetParam& cabinet);
    void OnPackPicked(const SUUID& packId, const QString& name);
    void OnTestPatternPicked(int id);
    // The beacon and test pattern to the selected cards on the card task.
    void SendPattern(bool beacon, int pattern, float rate);
    void OnBrightnessChanged();
    // The panel's end of a setting's send: what the cards hold shown, a
    // setting some card did not confirm told with its reasons.
    void OnCardSettingSent(int job, bool confirmed);
    // The brightness box and slider as the model holds the selected cards
    // ("--" while the brightness of one of them is not known).
    void ShowHeldBrightness();
    // The test pattern and calibration mode the selected cards hold, each
    // empty where they differ.
    void ShowHeldSettings();
    // While a selected card's brightness is not known, it is read back
    // every few seconds on the card task, a bounded number of times from
    // the set that left it not known or the refresh that chose its card
    // (`anew`, or cards other than the last read back).
    void StartBrightnessReadBack(bool anew);
    void OnBrightnessReadBackTick();
    bool SelectedBrightnessUnknown() const;
    void OnFrameRateChanged();
    void OnProgressBegin();
    void OnProgressTick();
    void OnErrorMessage(const QString& text);
    void EnableByPack(bool updateToo);
    void DealWithProgress(bool upgrade);

    // Detects the cards on the pool, then emits the kind's signal; a
    // detection of the same kind still running makes it return at once.
    void StartDetection(EDetectKind kind);
    void RunDetection(EDetectKind kind);
    // Runs work on the global thread pool; the destructor waits for it.
    void StartTask(std::function<void()> work);

    QLabel* Label(int id) const { return m_mapLabel.value(id); }
    CDropDownCombox* DropDown(int id) const { return m_mapDropDown.value(id); }
    QPushButton* Button(int id) const { return m_mapButton.value(id); }

    std::vector<SRcvCardKey> m_lstSelectedRcv;
    std::unique_ptr<SCabinetParam> m_pCabinetParam;
    bool m_bRefreshing = false;
    // The test-pattern and calibration entries the last refresh showed (-1:
    // none, the cards differ); a language change shows them again.
    int m_nShownPatternId = -1;
    int m_nShownCalibrationId = -1;
    // The configuration step the rows showed last: a new one is shown
    // though no card's record changed with it.
    int32_t m_nShownConfigStep = 0;
    QMap<int, QLabel*> m_mapLabel;
    QMap<int, CDropDownCombox*> m_mapDropDown;
    QMap<int, QPushButton*> m_mapButton;
    QMap<int, QLineEdit*> m_mapLineEdit;
    QMap<int, CCustomSlider*> m_mapSlider;
    QMap<int, QDoubleSpinBox*> m_mapSpinBox;
    QMap<int, QCheckBox*> m_mapCheckBox;
    CSeparator* m_pSeparatorTop = nullptr;
    CSeparator* m_pSeparatorMiddle = nullptr;
    CSeparator* m_pSeparatorBottom = nullptr;
    QLabel* m_pTipIcon = nullptr;
    QTimer* m_pProgressTimer = nullptr;
    // Clear the pending flags 100 ms after the earliest change not yet cleared.
    QTimer* m_pBrightnessTimer = nullptr;
    QTimer* m_pFrameRateTimer = nullptr;
    std::unique_ptr<SReceiverStatus> m_pRcvStatus;

    // The card settings the panel sends (test pattern, calibration mode,
    // brightness) and the read-back of brightnesses not known go out on
    // one pool task, one at a time, so that no send is read back while
    // another changes the same cards; a change while the task runs
    // replaces the one of its kind not yet taken, so a run of changes sends
    // its last value, not every step.
    enum ECardJob { enJobPattern = 0, enJobCalibration = 1, enJobBrightness = 2, enJobReadBack = 3, enJobKinds = 4 };
    void PostCardJob(ECardJob kind, std::function<void()> job);
    void RunCardJobs();
    // Whether a job of the kind is due, not yet taken.
    bool CardJobDue(ECardJob kind);
    std::mutex m_jobMutex;
    std::function<void()> m_cardJobs[enJobKinds];
    // What each kind's last told send found of the cards, set by the card
    // task before it tells the end.
    SCardWriteFaults m_toldFaults[enJobKinds];
    bool m_bJobsRunning = false;
    // A brightness is due or being sent; the ratio and cards of the last.
    bool m_bBrightnessSending = false;
    std::vector<SRcvCardKey> m_brightnessCards;
    float m_fBrightnessRatio = 0.0f;
    // The read-back of brightnesses not known: its timer and the reads left.
    QTimer* m_pBrightnessReadTimer = nullptr;
    int m_nBrightnessReadsLeft = 0;
    std::vector<SRcvCardKey> m_readBackCards;

    // Pool tasks still running (the destructor waits until none is).
    std::mutex m_taskMutex;
    std::condition_variable m_taskDone;
    int m_nTasks = 0;
};

Q_DECLARE_METATYPE(SCardWriteFaults)
