#pragma once
// The protocol control: the application's sink for what the device library
// learns about processors (detections, notifications, link loss, progress).
// Each report is written into the processor's device object in the model;
// where the value changed, observers are told with an event code (for most
// reports only when the processor is the current one). Reports arrive on
// device-library threads; the progress watchdog runs on the thread the
// object lives on (the GUI thread), where its timers live.
#include <atomic>
#include <memory>

#include <QMap>
#include <QObject>
#include <QReadWriteLock>
#include <QString>
#include <QVariant>

#include "TQHVNDevice/IHostCallBack.h"
#include "TQHVNDevice/PrcStatusRecords.h"
#include "VelmoraTQControl/ControlMetaTypes.h"
#include "VelmoraTQControl/IProtocalControl.h"
#include "VelmoraTQControl/ObserverPattern.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/ModelTypes.h"
#include "base/InterfaceControl.h"

class QTimer;

class CProtocalControl final : public QObject,
                               public IHostCallBack,
                               public IProtocalControl,
                               public CSubject,
                               public CInterfaceControl {
    Q_OBJECT
public:
    // How long a running task may stay silent before it counts as failed.
    static constexpr int kProgressTimeoutMs = 10000;

    // Registers the object as the device manager's host callback.
    CProtocalControl();
    // Unregisters it before anything else goes.
    ~CProtocalControl() override;

    void Attach(CObserver* observer) override { CSubject::Attach(observer); }
    void Detach(CObserver* observer) override { CSubject::Detach(observer); }

    // IHostCallBack
    void SetStatusFlag(bool flag) override;
    bool GetStatusFlag() override;
    void OnPrcDetected(const std::string& id, int32_t processorType, bool simulator, int32_t online,
                       uint32_t address, int32_t tcpPort, int32_t udpPort) override;
    void OnPrcMacAddress(const std::string& id, const std::string& mac) override;
    void OnPrcPreviewAddress(const std::string& id, const std::string& address) override;
    void OnPrcFirmwareInfos(const std::string& id, const std::vector<SPrcFirmwareInfo>& infos) override;
    void OnPrcCapability(const std::string& id, const SPrcCapability& capability) override;
    void OnPrcMaxLoad(const std::string& id, uint64_t value) override;
    void OnPrcVsyncFrameRate(const std::string& id, double hertz) override;
    void OnPrcName(const std::string& id, const std::string& name) override;
    void OnPrcCurrentProjectId(const std::string& id, const std::string& projectId, int32_t flag) override;
    void OnPrcNetwork(const std::string& id, const SPrcNetworkParam& network) override;
    void OnPrcCabinetRearLed(const std::string& id, bool on) override;
    void OnPrcOnlyRearIndicator(const std::string& id, bool on) override;
    void OnPrcScrFreeze(const std::string& id, bool on) override;
    void OnPrcScrBlackout(const std::string& id, bool on) override;
    void OnPrcTestPatternEnable(const std::string& id, bool on) override;
    void OnPrcTestPatternType(const std::string& id, int32_t type) override;
    void OnPrcLogLimits(const std::string& id, uint64_t value) override;
    void OnPrcTemperature(const std::string& id, const std::vector<SSubBoardTemp>& temps) override;
    void OnPrcProjectInfos(const std::string& id, const std::multimap<GUID, SProjectInfo>& projects) override;
    void OnPrcCustomColorGamut(const std::string& id, const SPColorGamutInfo& gamut) override;
    void OnPrcExistOtherSoftwareConnect(const std::string& id, bool exists) override;
    void OnPrcCurGenlockSource(const std::string& id, const SGenlockInfo& genlock) override;
    void OnPrcCabinetRealMaxBright(const std::string& id, const std::map<uint32_t, int32_t>& bright) override;
    void OnPrcReferenceIn(const std::string& id, const SReferenceInInfo& reference) override;
    void OnPrcInputSignals(const std::string& id, const std::vector<SInputSourceInfo>& inputs) override;
    void OnPrcOutputPorts(const std::string& id, const std::vector<SPortStatusInfo>& ports) override;
    void OnPrcFibers(const std::string& id, const std::vector<SFiberStatusInfo>& fibers) override;
    void OnPrcReceivers(const std::string& id, const std::vector<SReceiverStatus>& receivers) override;
    void OnPrcProjectFile(const std::string& id, const uint8_t* data, int32_t length,
                          const SProjectFileFlags& flags) override;
    void OnPrcCurrentProject(const std::string& id) override;
    bool CompareBkImage(const std::string& id, const std::string& text) override;
    bool CompareTestImage(const std::string& id, const std::string& text) override;
    bool CompareFrameImages(const std::string& id, const std::vector<std::string>& texts,
                            std::vector<bool>& same) override;
    void OnCabiParamPacksClear(const std::string& id) override;
    void OnCabiParamPackAdd(const std::string& id, const uint8_t* data, int32_t length) override;
    void OnCabiParamPackInfo(const std::string& id, const uint8_t* data, int32_t length) override;
    void OnPrcHistoryLog(const std::string& id, const std::vector<std::string>& lines) override;
    void OnPrcTranscInfo(const std::string& id, const std::vector<SPrcTranscInfo>& transceivers) override;
    void OnPrcUpgradeAsyncReq(const std::string& id, const SPrcUpgradeInfo& board, int32_t progress,
                              int32_t status) override;
    void OnPrcDisconnected(const std::string& id) override;
    void OnPrcSlotInfos(const std::string& id, const std::vector<SPrcFirmwareInfo>& slotList) override;
    void OnPrcSubBoardMiss(const std::string& id, const SBoardMask& board) override;
    void OnPrcSubBoardTemp(const std::string& id, const SSubBoardTemp& temp) override;
    void OnCurPrjBright(const std::string& id, int32_t brightness) override;
    void OnCurPrjColorTemperature(const std::string& id, int32_t colorTemperature) override;
    void OnCurPrjGenlock(const std::string& id, const SGenlockInfo& genlock) override;
    void OnCurPrjSignalColorAdjust(const std::string& id, const SSignalMask& signal,
                                   const SColorAdjustInfo& adjust) override;
    void OnInputSourceUpdate(const std::string& id, const SInputSourceInfo& input) override;
    void OnInputSourceMiss(const std::string& id, const SSignalMask& signal) override;
    void OnOutputPortAdd(const std::string& id, const std::vector<SPortStatusInfo>& ports) override;
    void OnOutputPortMiss(const std::string& id, const std::vector<SOutputMask>& ports) override;
    void OnOutputFiberAdd(const std::string& id, const std::vector<SFiberStatusInfo>& fibers) override;
    void OnOutputFiberMiss(const std::string& id, const std::vector<SOutputMask>& fibers) override;
    void OnReceiverStatus(const std::string& id, const SReceiverStatus& receiver) override;
    void OnReceiverUpdate(const std::string& id, const std::vector<SReceiverStatus>& receivers) override;
    void OnPortReceiversUpdate(const std::string& id, const SOutputMask& port, int32_t value) override;
    void OnReceiverMiss(const std::string& id, const std::vector<SRcvCardKey>& receivers) override;
    void OnRunLogChange(const std::string& id, const std::string& text) override;
    void OnCurProjectChange(const std::string& id, const std::string& projectId, const uint8_t* data,
                            int32_t length) override;
    void OnProjectNew(const std::string& id, const SProjectInfo& project) override;
    void OnProjectClose(const std::string& id, const SProjectInfo& project) override;
    void OnProjectDelete(const std::string& id, const std::string& projectId) override;
    void OnProjectRename(const std::string& id, const std::string& projectId, const std::string& name) override;
    void OnPresetLoad(const std::string& id, const uint8_t* data, int32_t length) override;
    void OnCabiParamPackDelete(const std::string& id, const std::string& packId) override;
    void OnPrcTransferProgress(const std::string& id, int32_t percent) override;
    void OnPrcTransferState(const std::string& id, int32_t state) override;
    void OnTaskProgress(const std::string& id, const STaskProgress& progress) override;
    void OnTaskStatus(const std::string& id, int32_t status, int32_t p1, int32_t p2, int32_t p3,
                      int32_t p4) override;

    // The name (without folder) of the firmware file being imported; taken
    // over by the processor's upgrade record when the import completes.
    void SetLastUpgradeFileName(const QString& name);

    // For tests: the silence after which a running task counts as failed.
    void SetProgressTimeout(int milliseconds) { m_progressTimeoutMs = milliseconds; }
    // For tests: whether a watchdog timer runs for the processor.
    bool HasProgressTimer(const SUUID& id);

signals:
    void ProgressChange(QVariant prcID, QVariant info);

public slots:
    void ProgressTimeOut(QVariant prcID, QVariant info);

private:
    void OnProgressTimeout(QTimer* timer, const SUUID& id, const SProgressInfo& info);
    // Sends the event when the processor is the current one.
    void NotifyIfCurrent(const SUUID& id, int eventCode);
    void NotifyIfCurrentWithFlag(const SUUID& id, int eventCode);
    // The processor's list node state follows its fail-over role.
    static void StoreFailoverRole(const SUUID& id);
    static void TellRuntimeProjectLoaded(const SUUID& id);
    // A working file name in the application folder, unique per call.
    static QString WorkingPath(const char* subFolder, const char* stem, const char* suffix);

    QString m_upgradeFileName;
    QMap<SUUID, QTimer*> m_progressTimers;
    std::unique_ptr<QReadWriteLock> m_lock;
    std::atomic<bool> m_statusFlag{true};
    int m_progressTimeoutMs = kProgressTimeoutMs;
};
