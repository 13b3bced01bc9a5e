#pragma once
// The processor-basic control: names of boards and chips, and the
// processor's name, network, rear LEDs, logs, fail-over and health
// monitoring, read from the model and set on the processor first; the
// detection of processors and the local simulators (ProcessorDetection.cpp,
// ProcessorSimulators.cpp); the board-by-board firmware upgrade
// (ProcessorUpgrade.cpp).
#include <map>
#include <memory>

#include <QReadWriteLock>
#include <QString>
#include <QUuid>

#include "VelmoraTQControl/IProcessorBasicControl.h"
#include "VelmoraTQControl/ObserverPattern.h"
#include "base/InterfaceControl.h"
#include "prcbasic/SimulatorProcess.h"

class CProcessorBasicControl final : public IProcessorBasicControl, public CInterfaceControl, public CSubject {
    Q_OBJECT
public:
    static constexpr int kEventFailover = 18;
    static constexpr int kEventName = 24;
    static constexpr int kEventHealth = 28;
    static constexpr int kEventUpgrade = 49;

    CProcessorBasicControl() = default;
    ~CProcessorBasicControl() override;
    CProcessorBasicControl(const CProcessorBasicControl&) = delete;
    CProcessorBasicControl& operator=(const CProcessorBasicControl&) = delete;

    void Attach(CObserver* observer) override { CSubject::Attach(observer); }
    void Detach(CObserver* observer) override { CSubject::Detach(observer); }
    bool DetectPrcStatus(const QUuid& id) override;
    bool DetectPrcTransc(const QUuid& id) override;
    QString GetBoardSlotName(int32_t slot, int32_t boardType, int32_t variant) override;
    QString GetBoardTypeName(int32_t boardType) override;
    QString GetChipTypeName(int32_t chipType) override;
    bool IsPrcInModel(const QUuid& id) override;
    QString GetCurPrcName() override;
    QString GetPrcName(const QUuid& id) override;
    void SetCurPrcName(const QString& name) override;
    int32_t GetCurPrcType() override;
    int32_t GetPrcType(const QUuid& id) override;
    QString GetCurPrcTypeName(bool withVersion) override;
    QString GetProcessorTypeName(int32_t type) override;
    QString GetCurProjectIdText() override;
    void GetTemperatureList(std::vector<SPrcTemperature>& list) override;
    uint64_t GetCurMaxLoad() override;
    SPrcNetworkParam GetCurNetworkInfo() override;
    SPrcNetworkParam GetDeviceLinkInfo(const QUuid& id) override;
    int32_t SetCurPrcNetwork(const SPrcNetworkParam& network) override;
    int32_t GetCabinetRearLed() override;
    void SetCabinetRearLed(uint8_t on) override;
    void SetOnlyRearIndicator(int32_t on) override;
    int32_t GetOnlyRearIndicator() override;
    void SetRearLedState(uint8_t rearLed, int32_t onlyRear) override;
    void SetLogLimits(uint64_t limits) override;
    uint64_t GetLogLimits() override;
    void GetTranscInfo(std::vector<STranscInfo>& list) override;
    int32_t GetFramerateMultiMode() override;
    SPrcCapability GetCurCanvasInfo() override;
    SPrcCapability GetCanvasInfo(const QUuid& id) override;
    double GetCurFrameRate() override;
    bool IsCurPrcAvailable() override { return true; }
    bool IsPrcAvailable(const QUuid&) override { return true; }
    bool IsCurPrcOtherSoftwareConnected() override;
    bool IsOtherSoftwareConnected(const QUuid& id) override;
    SGenlockInfo GetCurGenlockSource() override;
    bool GetPrcStatusMap(std::map<int32_t, int32_t>& map) override;
    void ResetTranscInfo(const std::vector<STranscInfo>& list) override;
    void SetFailOverRole(int32_t role) override;
    int32_t GetFailOverRole() override;
    int32_t GetPrcFailOverRole(const QUuid& id) override;
    void SetFailoverBehavior(int32_t behavior) override;
    int32_t GetFailoverBehavior() override;
    void GetHealthSetting(SHealthSetting& out) override;
    void GetPrcHealthSetting(const QUuid& id, SHealthSetting& out) override;
    void SetAlwaysDisplay(bool on) override;
    void SetVideoInputAlert(bool on) override;
    void SetInputSignalInfo(const SHealthInputAlert& alert) override;
    void SetNetworkCableAlert(bool on) override;
    void SetRcvTemperature(const SRcvTemperatureAlert& alert) override;
    void SetRcvHumidity(uint64_t packed) override;
    void SetVoltage(const SRcvVoltageAlert& alert) override;
    void SetPSU(bool on) override;
    void SetFan(bool on) override;
    void SetEmailNotify(bool on) override;
    void SetRecoveryNotify(bool on) override;
    void SetSenderMail(const SSenderMail& mail) override;
    void SetReceiverMails(const std::vector<SReceiverMail>& mails) override;
    bool IsCurPrcUpgrading() override;
    SUpgradeState GetPrcUpgradeState(const QUuid& id) override;
    void SetPrcUpgrading(const QUuid& id, bool on) override;
    bool IsPrcUpgrading(const QUuid& id) override;
    void SetPrcUpgradePercent(const QUuid& id, int32_t percent) override;
    int32_t GetPrcUpgradePercent(const QUuid& id) override;
    void SetPrcUpgradeDone(const QUuid& id, bool done) override;
    bool IsPrcUpgradeDone(const QUuid& id) override;
    void SetPrcTransferring(const QUuid& id, bool on) override;
    bool IsPrcTransferring(const QUuid& id) override;
    bool TakePrcUpgradeChanged(const QUuid& id) override;

    // ---- Detection and simulators (ProcessorDetection.cpp, ProcessorSimulators.cpp) ----
    bool DetectProcessors() override;
    bool DetectListedProcessors() override;
    bool StartSimulators(int32_t count) override;
    bool StopSimulator(const QUuid& id) override;
    bool StopAllSimulators() override;
    bool AddProcessorByAddress(uint32_t address) override;
    bool RemoveDetectAddress(const QUuid& id) override;

private:
    // Detection: every processor model, list node and selection dropped.
    void ClearProcessorModels();
    // Detection while a receiving-card operation runs: the listed processors
    // other than the selected one asked, the device sets left as they are.
    void AskListedProcessors(IDeviceManager* manager);
    // Simulators: the started program per UDP port, guarded by the map lock.
    std::map<int32_t, std::unique_ptr<CSimulatorProcess>> m_simulators;
    QReadWriteLock m_simulatorLock{QReadWriteLock::Recursive};
    // ---- end of detection and simulators ----

public:
    // ---- firmware upgrade (ProcessorUpgrade.cpp) ----
    // Observer events of the upgrade: 38 with 40, 47, 48 and 49; 40 the
    // processor's run-time view moved to the upgrade panel; 46 firmware list
    // or its flags changed; 47 upgrade started; 48 no board left upgrading;
    // 50 upgrade record changed.
    static constexpr int kEventUpgradeViews = 38;
    static constexpr int kEventRuntimeView = 40;
    static constexpr int kEventFirmwareList = 46;
    static constexpr int kEventUpgradeStarted = 47;
    static constexpr int kEventUpgradeFinished = 48;
    static constexpr int kEventUpgradeRecord = 50;
    // Upgrade record states this control writes.
    static constexpr int32_t kUpgradeBegun = 1;
    static constexpr int32_t kUpgradeNoDevice = 4;
    static constexpr int32_t kUpgradeCopyFailed = 5;
    static constexpr int32_t kUpgradeReadFailed = 7;
    static constexpr int32_t kUpgradeFileAccepted = 8;
    static constexpr int32_t kUpgradeFileRefused = 9;
    static constexpr int32_t kUpgradeNoPack = 10;
    // A firmware entry in this status is being upgraded.
    static constexpr int32_t kBoardUpgrading = 2;

    void GetUpgradeBoardList(std::vector<SPrcFirmwareInfo>& list) override;
    void ClearUpgradeInfo() override;
    void ImportPrcUpgradeFile(const QString& path) override;
    void RefreshUpgradePacks(const QUuid& id) override;
    int32_t CancelPrcUpgradeImport() override;
    void SetUpgradeFileName(const QString& name) override;
    QString GetUpgradeFileName() override;
    void GetFirmwareInfo(std::map<SPrcUpgradeInfo, SUpgradeItemState>& out) override;
    void SetAllFirmwareSelected(bool selected) override;
    void SetAllFirmwareEnabled(bool enabled) override;
    void SetFirmwareEntryState(const SPrcUpgradeInfo& entry, const SUpgradeItemState& state) override;
    bool StartPrcUpgrade() override;
    void OnPrcUpgradeProgress(const QUuid& id, const SPrcUpgradeInfo& entry, int32_t progress,
                              int32_t status) override;
    bool IsCurPrcUpgradePending() override;
    bool IsAnyOnlinePrcUpgradePending() override;
    bool IsPrcUpgradePending(const QUuid& id) override;
    void QueryPrcUpgradeProgress(const QUuid& id) override;
    void BeginPrcUpgrade(bool on) override;
    bool IsAnyOnlinePrcUpgrading() override;
    void SetPrcUpgradeState(const QUuid& id, const SUpgradeState& state) override;

    // The text of a firmware version: "2.03", "1.05(SVN 1234)".
    static QString VersionText(int32_t major, int32_t minor, int32_t svn);
    // The request's type code of an upgrade file's suffix (fw 0, bin 1,
    // bmp 2, zip 3, compared case-sensitively); -1 for any other suffix.
    static int32_t UpgradeFileType(const QString& suffix);

private:
    void StoreUpgradeState(const QUuid& id, int32_t code);
    // Guards the upgrade-file map.
    QReadWriteLock m_mapLock{QReadWriteLock::Recursive};
    // The file last imported per processor, by name without folder.
    std::map<QUuid, QString> m_upgradeFiles;
    // ---- end of firmware upgrade ----

    // Sends a health command for the current processor; once accepted,
    // stores the value through the health feature and sends event 28 when
    // it changed.
    template <class Send, class Store>
    void SetHealth(Send send, Store store);
    template <class Send>
    bool SendRearLed(Send send);
};
