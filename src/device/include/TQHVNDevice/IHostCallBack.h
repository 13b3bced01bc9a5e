#pragma once
// The host sink: how the device library reports processor events to the
// application. The control layer implements it and registers it with
// IDeviceManager::SetHostCallBack; the Pelorin link fetches it before every
// report and calls nothing when none is registered.
//
// The slot order is a contract between the libraries; do not reorder.
// Every operation except the first two receives the processor's identity
// text (the 35-character GUID text) first. Records are passed by reference
// and stay owned by the caller; the host copies what it keeps. Operations
// return promptly: the host hands longer work to its own threads. No result
// is used unless one is named.
//
// The records are the processor status records of the Pelorin link; they are
// declared here and defined with the link (TQHVNDevice/PrcStatusRecords.h).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tqcommon/Guid.h"

struct SPrcFirmwareInfo;
struct SPrcCapability;
struct SPrcNetworkParam;
struct SSubBoardTemp;
struct SProjectInfo;
struct SPColorGamutInfo;
struct SGenlockInfo;
struct SReferenceInInfo;
struct SInputSourceInfo;
struct SPortStatusInfo;
struct SFiberStatusInfo;
struct SReceiverStatus;
struct SProjectFileFlags;
struct SPrcTranscInfo;
struct SPrcUpgradeInfo;
struct SBoardMask;
struct SSignalMask;
struct SColorAdjustInfo;
struct SOutputMask;
struct SRcvCardKey;
struct STaskProgress;

class IHostCallBack {
public:
    // 0: stores the status flag (the status detection passes 0 before its first report, 1 after its last).
    virtual void SetStatusFlag(bool flag) = 0;
    // 1: whether the stored flag is set; not called by the device library.
    virtual bool GetStatusFlag() = 0;
    // 2: a processor answered the basic-info detection on a link. `online` is 1 from the
    // link; address in network byte order; `tcpPort` the link's port, `udpPort` its channel.
    virtual void OnPrcDetected(const std::string& id, int32_t processorType, bool simulator, int32_t online,
                               uint32_t address, int32_t tcpPort, int32_t udpPort) = 0;
    // 3
    virtual void OnPrcMacAddress(const std::string& id, const std::string& mac) = 0;
    // 4
    virtual void OnPrcPreviewAddress(const std::string& id, const std::string& address) = 0;
    // 5
    virtual void OnPrcFirmwareInfos(const std::string& id, const std::vector<SPrcFirmwareInfo>& infos) = 0;
    // 6
    virtual void OnPrcCapability(const std::string& id, const SPrcCapability& capability) = 0;
    // 7: low 32 bits the low half of work_time, high 32 bits crypto_status.
    virtual void OnPrcMaxLoad(const std::string& id, uint64_t value) = 0;
    // 8: hertz.
    virtual void OnPrcVsyncFrameRate(const std::string& id, double hertz) = 0;
    // 9
    virtual void OnPrcName(const std::string& id, const std::string& name) = 0;
    // 10: flag 0 from the status detection, 1 (with the all-zero id) after a factory reset.
    virtual void OnPrcCurrentProjectId(const std::string& id, const std::string& projectId, int32_t flag) = 0;
    // 11
    virtual void OnPrcNetwork(const std::string& id, const SPrcNetworkParam& network) = 0;
    // 12
    virtual void OnPrcCabinetRearLed(const std::string& id, bool on) = 0;
    // 13
    virtual void OnPrcOnlyRearIndicator(const std::string& id, bool on) = 0;
    // 14
    virtual void OnPrcScrFreeze(const std::string& id, bool on) = 0;
    // 15
    virtual void OnPrcScrBlackout(const std::string& id, bool on) = 0;
    // 16
    virtual void OnPrcTestPatternEnable(const std::string& id, bool on) = 0;
    // 17
    virtual void OnPrcTestPatternType(const std::string& id, int32_t type) = 0;
    // 18: low 32 bits the maximum duration, high 32 bits the maximum saved size.
    virtual void OnPrcLogLimits(const std::string& id, uint64_t value) = 0;
    // 19: all board and chip temperatures of one answer.
    virtual void OnPrcTemperature(const std::string& id, const std::vector<SSubBoardTemp>& temps) = 0;
    // 20: the projects stored on the processor, keyed by project id.
    virtual void OnPrcProjectInfos(const std::string& id, const std::multimap<GUID, SProjectInfo>& projects) = 0;
    // 21: values already divided by 100000.
    virtual void OnPrcCustomColorGamut(const std::string& id, const SPColorGamutInfo& gamut) = 0;
    // 22
    virtual void OnPrcExistOtherSoftwareConnect(const std::string& id, bool exists) = 0;
    // 23
    virtual void OnPrcCurGenlockSource(const std::string& id, const SGenlockInfo& genlock) = 0;
    // 24: cabinet type id to maximum brightness.
    virtual void OnPrcCabinetRealMaxBright(const std::string& id, const std::map<uint32_t, int32_t>& bright) = 0;
    // 25
    virtual void OnPrcReferenceIn(const std::string& id, const SReferenceInInfo& reference) = 0;
    // 26
    virtual void OnPrcInputSignals(const std::string& id, const std::vector<SInputSourceInfo>& inputs) = 0;
    // 27
    virtual void OnPrcOutputPorts(const std::string& id, const std::vector<SPortStatusInfo>& ports) = 0;
    // 28
    virtual void OnPrcFibers(const std::string& id, const std::vector<SFiberStatusInfo>& fibers) = 0;
    // 29
    virtual void OnPrcReceivers(const std::string& id, const std::vector<SReceiverStatus>& receivers) = 0;
    // 30: the current project file (only the parts flagged were requested).
    virtual void OnPrcProjectFile(const std::string& id, const uint8_t* data, int32_t length,
                                  const SProjectFileFlags& flags) = 0;
    // 31: the current-project detection ended without a project file.
    virtual void OnPrcCurrentProject(const std::string& id) = 0;
    // 32: true only when the host holds the processor and its background picture text equals `text`.
    virtual bool CompareBkImage(const std::string& id, const std::string& text) = 0;
    // 33: the same for the test-pattern picture.
    virtual bool CompareTestImage(const std::string& id, const std::string& text) = 0;
    // 34: fills `same` with one entry per text (see the host); the caller uses only the list.
    virtual bool CompareFrameImages(const std::string& id, const std::vector<std::string>& texts,
                                    std::vector<bool>& same) = 0;
    // 35: start of the cabinet parameter pack list.
    virtual void OnCabiParamPacksClear(const std::string& id) = 0;
    // 36
    virtual void OnCabiParamPackAdd(const std::string& id, const uint8_t* data, int32_t length) = 0;
    // 37
    virtual void OnCabiParamPackInfo(const std::string& id, const uint8_t* data, int32_t length) = 0;
    // 38
    virtual void OnPrcHistoryLog(const std::string& id, const std::vector<std::string>& lines) = 0;
    // 39
    virtual void OnPrcTranscInfo(const std::string& id, const std::vector<SPrcTranscInfo>& transceivers) = 0;
    // 40
    virtual void OnPrcUpgradeAsyncReq(const std::string& id, const SPrcUpgradeInfo& board, int32_t progress,
                                      int32_t status) = 0;
    // 41: the link timed out.
    virtual void OnPrcDisconnected(const std::string& id) = 0;
    // 42: slot firmware records; never called by the device library.
    virtual void OnPrcSlotInfos(const std::string& id, const std::vector<SPrcFirmwareInfo>& slots) = 0;
    // 43
    virtual void OnPrcSubBoardMiss(const std::string& id, const SBoardMask& board) = 0;
    // 44
    virtual void OnPrcSubBoardTemp(const std::string& id, const SSubBoardTemp& temp) = 0;
    // 45
    virtual void OnCurPrjBright(const std::string& id, int32_t brightness) = 0;
    // 46
    virtual void OnCurPrjColorTemperature(const std::string& id, int32_t colorTemperature) = 0;
    // 47
    virtual void OnCurPrjGenlock(const std::string& id, const SGenlockInfo& genlock) = 0;
    // 48
    virtual void OnCurPrjSignalColorAdjust(const std::string& id, const SSignalMask& signal,
                                           const SColorAdjustInfo& adjust) = 0;
    // 49
    virtual void OnInputSourceUpdate(const std::string& id, const SInputSourceInfo& input) = 0;
    // 50
    virtual void OnInputSourceMiss(const std::string& id, const SSignalMask& signal) = 0;
    // 51
    virtual void OnOutputPortAdd(const std::string& id, const std::vector<SPortStatusInfo>& ports) = 0;
    // 52
    virtual void OnOutputPortMiss(const std::string& id, const std::vector<SOutputMask>& ports) = 0;
    // 53
    virtual void OnOutputFiberAdd(const std::string& id, const std::vector<SFiberStatusInfo>& fibers) = 0;
    // 54
    virtual void OnOutputFiberMiss(const std::string& id, const std::vector<SOutputMask>& fibers) = 0;
    // 55: one receiving-card status record; never called by the device library.
    virtual void OnReceiverStatus(const std::string& id, const SReceiverStatus& receiver) = 0;
    // 56: one call per notification.
    virtual void OnReceiverUpdate(const std::string& id, const std::vector<SReceiverStatus>& receivers) = 0;
    // 57: never called by the device library.
    virtual void OnPortReceiversUpdate(const std::string& id, const SOutputMask& port, int32_t value) = 0;
    // 58
    virtual void OnReceiverMiss(const std::string& id, const std::vector<SRcvCardKey>& receivers) = 0;
    // 59
    virtual void OnRunLogChange(const std::string& id, const std::string& text) = 0;
    // 60
    virtual void OnCurProjectChange(const std::string& id, const std::string& projectId, const uint8_t* data,
                                    int32_t length) = 0;
    // 61
    virtual void OnProjectNew(const std::string& id, const SProjectInfo& project) = 0;
    // 62
    virtual void OnProjectClose(const std::string& id, const SProjectInfo& project) = 0;
    // 63
    virtual void OnProjectDelete(const std::string& id, const std::string& projectId) = 0;
    // 64
    virtual void OnProjectRename(const std::string& id, const std::string& projectId, const std::string& name) = 0;
    // 65
    virtual void OnPresetLoad(const std::string& id, const uint8_t* data, int32_t length) = 0;
    // 66
    virtual void OnCabiParamPackDelete(const std::string& id, const std::string& packId) = 0;
    // 67: upload progress in percent.
    virtual void OnPrcTransferProgress(const std::string& id, int32_t percent) = 0;
    // 68: 1 when an upload starts, 0 when it ends.
    virtual void OnPrcTransferState(const std::string& id, int32_t state) = 0;
    // 69
    virtual void OnTaskProgress(const std::string& id, const STaskProgress& progress) = 0;
    // 70
    virtual void OnTaskStatus(const std::string& id, int32_t status, int32_t p1, int32_t p2, int32_t p3,
                              int32_t p4) = 0;

protected:
    ~IHostCallBack() = default;
};
