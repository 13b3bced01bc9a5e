/*
 * Declares a purely abstract contract: it holds no data, and what a call does comes from the class
 * that implements it. Many operations come in pairs, one without an id for the current processor
 * and one taking a QUuid for a named one. Data flows down through setters and back through getters
 * or event codes, so a view learns of a change by being attached and then reads the value again.
 * For an upgrade, a pack is imported, entries are selected, the upgrade is started, and progress
 * is kept per processor id.
 */
#pragma once
// Processors as such: detection, simulators, firmware upgrade, board and
// chip names, and the processor's name, network, rear LEDs, logs,
// fail-over and health monitoring. Setters send the processor command
// first and store the value in the model only once the processor accepted
// it. The order of the operations is the contract with the GUI libraries
// (after QObject's twelve): do not reorder. Event codes sent to observers:
//   18 fail-over role or behaviour changed
//   24 processor name changed
//   28 a health setting changed
//   49 upgrade progress of a processor changed
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <QObject>
#include <QString>
#include <QUuid>

#include "VelmoraTQControl/VelmoraTQControlExport.h"
#include "VelmoraTQModel/IHealthSetting.h"
#include "VelmoraTQModel/PrcDataDefine.h"
#include "tqcommon/DevicesDataDefine.h"

class CObserver;

// The numbers on the right are virtual-table positions, so a binary built against this header
// calls by position, not by name. Inserting, removing or swapping a line makes such a binary call
// the wrong operation without a link error; add new ones after 109. Give them new names too: no
// name is overloaded here, and some compilers group overloads together in the table. QObject's
// virtual destructor makes deletion through this type well defined.
class VELMORATQCONTROL_EXPORT IProcessorBasicControl : public QObject {
    Q_OBJECT
public:
    // A raw pointer carries no lifetime, so detach an observer before destroying it.
    virtual void Attach(CObserver* observer) = 0;                                        // 12
    virtual void Detach(CObserver* observer) = 0;                                        // 13
    virtual bool DetectProcessors() = 0;                                                 // 14
    virtual bool DetectListedProcessors() = 0;                                           // 15
    virtual bool StartSimulators(int32_t count) = 0;                                     // 16
    virtual bool StopSimulator(const QUuid& id) = 0;                                     // 17
    virtual bool StopAllSimulators() = 0;                                                // 18
    // Adding takes a 32-bit address, which has room for IPv4 only, while RemoveDetectAddress takes
    // the processor's id. A caller that wants to undo an addition therefore needs the id, not the
    // address it passed in.
    virtual bool AddProcessorByAddress(uint32_t hostIp) = 0;                             // 19
    virtual bool RemoveDetectAddress(const QUuid& id) = 0;                               // 20
    virtual bool DetectPrcStatus(const QUuid& id) = 0;                                   // 21
    virtual bool DetectPrcTransc(const QUuid& id) = 0;                                   // 22
    // All three arguments are int32_t, so the compiler accepts them in any order; keep slot, board
    // type, variant.
    virtual QString GetBoardSlotName(int32_t slot, int32_t boardType, int32_t variant) = 0;  // 23
    virtual QString GetBoardTypeName(int32_t boardType) = 0;                             // 24
    virtual QString GetChipTypeName(int32_t chipType) = 0;                               // 25
    virtual bool IsPrcInModel(const QUuid& id) = 0;                                      // 26
    virtual QString GetCurPrcName() = 0;                                                 // 27
    virtual QString GetPrcName(const QUuid& id) = 0;                                     // 28
    // Returns nothing, so a refusal by the processor is not visible to the caller. Because the
    // model keeps the old name in that case, GetCurPrcName after the call shows whether the new
    // one was taken. SetCurPrcNetwork differs in giving a result directly.
    virtual void SetCurPrcName(const QString& name) = 0;                                 // 29 event 24
    virtual int32_t GetCurPrcType() = 0;                                                 // 30
    virtual int32_t GetPrcType(const QUuid& id) = 0;                                     // 31
    virtual QString GetCurPrcTypeName(bool withVersion) = 0;                             // 32
    virtual QString GetProcessorTypeName(int32_t type) = 0;                              // 33
    virtual QString GetCurProjectIdText() = 0;                                           // 34
    // Pass an empty vector here and to the other list-filling reads: the signature does not
    // promise that earlier entries are dropped.
    virtual void GetTemperatureList(std::vector<SPrcTemperature>& list) = 0;             // 35
    virtual void GetUpgradeBoardList(std::vector<SPrcFirmwareInfo>& list) = 0;           // 36
    virtual uint64_t GetCurMaxLoad() = 0;                                                // 37
    virtual SPrcNetworkParam GetCurNetworkInfo() = 0;                                    // 38
    virtual SPrcNetworkParam GetDeviceLinkInfo(const QUuid& id) = 0;                     // 39
    virtual int32_t SetCurPrcNetwork(const SPrcNetworkParam& network) = 0;               // 40
    virtual int32_t GetCabinetRearLed() = 0;                                             // 41
    virtual void SetCabinetRearLed(uint8_t on) = 0;                                      // 42
    virtual void SetOnlyRearIndicator(int32_t on) = 0;                                   // 43
    virtual int32_t GetOnlyRearIndicator() = 0;                                          // 44
    // Carries both rear LED values in one call, where SetCabinetRearLed and SetOnlyRearIndicator
    // carry one each. The two parameters convert into each other silently, so mind their order.
    virtual void SetRearLedState(uint8_t rearLed, int32_t onlyRear) = 0;                 // 45
    virtual void SetLogLimits(uint64_t limits) = 0;                                      // 46
    virtual uint64_t GetLogLimits() = 0;                                                 // 47
    virtual void GetTranscInfo(std::vector<STranscInfo>& list) = 0;                      // 48
    virtual int32_t GetFramerateMultiMode() = 0;                                         // 49
    virtual SPrcCapability GetCurCanvasInfo() = 0;                                       // 50
    virtual SPrcCapability GetCanvasInfo(const QUuid& id) = 0;                           // 51
    virtual double GetCurFrameRate() = 0;                                                // 52
    virtual bool IsCurPrcAvailable() = 0;                                                // 53
    virtual bool IsPrcAvailable(const QUuid& id) = 0;                                    // 54
    virtual bool IsCurPrcOtherSoftwareConnected() = 0;                                   // 55
    virtual bool IsOtherSoftwareConnected(const QUuid& id) = 0;                          // 56
    virtual SGenlockInfo GetCurGenlockSource() = 0;                                      // 57
    virtual bool GetPrcStatusMap(std::map<int32_t, int32_t>& map) = 0;                   // 58
    virtual void ResetTranscInfo(const std::vector<STranscInfo>& list) = 0;              // 59
    // Shares event 18 with SetFailoverBehavior. The code does not tell which of the two changed,
    // so an observer has to read both GetFailOverRole and GetFailoverBehavior.
    virtual void SetFailOverRole(int32_t role) = 0;                                      // 60 event 18
    virtual int32_t GetFailOverRole() = 0;                                               // 61
    virtual int32_t GetPrcFailOverRole(const QUuid& id) = 0;                             // 62
    virtual void SetFailoverBehavior(int32_t behavior) = 0;                              // 63 event 18
    virtual int32_t GetFailoverBehavior() = 0;                                           // 64
    // The settings are read as one record but written piece by piece through the setters from 67
    // to 79. Saving a whole dialog thus takes 13 calls, can raise event 28 up to 13 times, and can
    // end half applied if the processor refuses one of them.
    virtual void GetHealthSetting(SHealthSetting& out) = 0;                              // 65
    virtual void GetPrcHealthSetting(const QUuid& id, SHealthSetting& out) = 0;          // 66
    virtual void SetAlwaysDisplay(bool on) = 0;                                          // 67 health setters: event 28
    virtual void SetVideoInputAlert(bool on) = 0;                                        // 68
    virtual void SetInputSignalInfo(const SHealthInputAlert& alert) = 0;                 // 69
    virtual void SetNetworkCableAlert(bool on) = 0;                                      // 70
    virtual void SetRcvTemperature(const SRcvTemperatureAlert& alert) = 0;               // 71
    // Unlike the temperature and voltage setters, this takes a bare integer instead of a record,
    // so the compiler cannot catch fields packed in the wrong order.
    virtual void SetRcvHumidity(uint64_t packed) = 0;                                    // 72
    virtual void SetVoltage(const SRcvVoltageAlert& alert) = 0;                          // 73
    virtual void SetPSU(bool on) = 0;                                                    // 74
    virtual void SetFan(bool on) = 0;                                                    // 75
    virtual void SetEmailNotify(bool on) = 0;                                            // 76
    virtual void SetRecoveryNotify(bool on) = 0;                                         // 77
    virtual void SetSenderMail(const SSenderMail& mail) = 0;                             // 78
    virtual void SetReceiverMails(const std::vector<SReceiverMail>& mails) = 0;          // 79
    virtual void ClearUpgradeInfo() = 0;                                                 // 80
    virtual void ImportPrcUpgradeFile(const QString& path) = 0;                          // 81
    virtual void RefreshUpgradePacks(const QUuid& id) = 0;                               // 82
    virtual int32_t CancelPrcUpgradeImport() = 0;                                        // 83
    virtual void SetUpgradeFileName(const QString& name) = 0;                            // 84
    virtual QString GetUpgradeFileName() = 0;                                            // 85
    // SPrcUpgradeInfo is the map key, so its ordering decides what counts as one entry: two
    // entries that compare equivalent share a single state. Changing that comparison changes which
    // rows a view can show and select.
    virtual void GetFirmwareInfo(std::map<SPrcUpgradeInfo, SUpgradeItemState>& out) = 0;  // 86
    virtual void SetAllFirmwareSelected(bool selected) = 0;                              // 87
    virtual void SetAllFirmwareEnabled(bool enabled) = 0;                                // 88
    virtual void SetFirmwareEntryState(const SPrcUpgradeInfo& entry, const SUpgradeItemState& state) = 0;  // 89
    // Takes no arguments, so the file and the entry selection must have been set through the
    // operations above before this call.
    virtual bool StartPrcUpgrade() = 0;                                                  // 90
    // Reports come per processor and per firmware entry, whereas SetPrcUpgradePercent holds one
    // figure per processor. A processor with three entries can therefore report three separate
    // progress values that have to be brought into one.
    virtual void OnPrcUpgradeProgress(const QUuid& id, const SPrcUpgradeInfo& entry, int32_t progress,
                                      int32_t status) = 0;                               // 91
    virtual bool IsCurPrcUpgradePending() = 0;                                           // 92
    virtual bool IsAnyOnlinePrcUpgradePending() = 0;                                     // 93
    virtual bool IsPrcUpgradePending(const QUuid& id) = 0;                               // 94
    virtual void QueryPrcUpgradeProgress(const QUuid& id) = 0;                           // 95
    virtual void BeginPrcUpgrade(bool on) = 0;                                           // 96
    virtual bool IsCurPrcUpgrading() = 0;                                                // 97
    virtual bool IsAnyOnlinePrcUpgrading() = 0;                                          // 98
    // Writes the whole upgrade record at once. It is not marked with event 49, while the setters
    // below for upgrading, percent, done and transferring are, so do not count on observers
    // hearing of a change made here.
    virtual void SetPrcUpgradeState(const QUuid& id, const SUpgradeState& state) = 0;    // 99
    virtual SUpgradeState GetPrcUpgradeState(const QUuid& id) = 0;                       // 100
    virtual void SetPrcUpgrading(const QUuid& id, bool on) = 0;                          // 101 event 49
    virtual bool IsPrcUpgrading(const QUuid& id) = 0;                                    // 102
    virtual void SetPrcUpgradePercent(const QUuid& id, int32_t percent) = 0;             // 103 event 49
    virtual int32_t GetPrcUpgradePercent(const QUuid& id) = 0;                           // 104
    virtual void SetPrcUpgradeDone(const QUuid& id, bool done) = 0;                      // 105 event 49
    virtual bool IsPrcUpgradeDone(const QUuid& id) = 0;                                  // 106
    virtual void SetPrcTransferring(const QUuid& id, bool on) = 0;                       // 107 event 49
    virtual bool IsPrcTransferring(const QUuid& id) = 0;                                 // 108
    // Treat this as a consuming read, unlike the Is operations: keep the result in a variable
    // instead of asking twice, and let one caller poll a given id.
    virtual bool TakePrcUpgradeChanged(const QUuid& id) = 0;                             // 109
};
