/*
 * Declares the event record and the host that collects such records, with a callback side and a
 * test side. The overrides feed the protected Record and Add, which fill one shared list; the test
 * reads it through Events and EventsNamed, blocks in WaitFor and empties it with Clear. A typical
 * test sets compareResult, starts the action, waits for the expected event by name and then looks
 * at its values and texts.
 */
#pragma once
// A host sink for tests: records every call the device library makes on
// IHostCallBack, in order, with the identity text and the plain values
// (numbers, flags, texts, byte counts). Records passed by reference are not
// copied; a test that needs their contents overrides the operation.
// Thread-safe: the Pelorin link calls it from the connections' receive threads.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "TQHVNDevice/IHostCallBack.h"

namespace tqtest {

// One recorded call. Numbers and texts are indexed separately, so an operation with a text
// followed by a number puts both at index 0 of their own vectors.
struct SHostEvent {
    std::string op;                 // the operation's name, e.g. "OnPrcDisconnected"
    std::string id;                 // identity text (empty for the first two operations)
    std::vector<int64_t> values;    // numbers, flags and byte counts, in argument order
    std::vector<std::string> texts; // further texts, in argument order
};

// Usable as it is or as a base class. The mutex, condition variable and atomic make it
// non-copyable, so pass it by reference or pointer. An override in a derived class should call the
// base version or Record; otherwise the call is missing from the list and WaitFor does not see it.
class CRecordingHost : public IHostCallBack {
public:
    CRecordingHost() = default;
    virtual ~CRecordingHost() = default;

    // Returns a snapshot; events recorded later do not appear in it.
    std::vector<SHostEvent> Events();
    std::vector<SHostEvent> EventsNamed(const std::string& op);
    void Clear();
    // Waits (real time, bounded) until `count` events named `op` were recorded.
    bool WaitFor(const std::string& op, size_t count, int timeoutMs);

    // Result of the three Compare operations.
    bool compareResult = false;

    void SetStatusFlag(bool flag) override;
    bool GetStatusFlag() override;
    // values holds processorType, simulator, online, address, tcpPort and udpPort at indexes 0 to
    // 5; simulator is 0 or 1.
    void OnPrcDetected(const std::string& id, int32_t processorType, bool simulator, int32_t online, uint32_t address, int32_t tcpPort, int32_t udpPort) override;
    void OnPrcMacAddress(const std::string& id, const std::string& mac) override;
    void OnPrcPreviewAddress(const std::string& id, const std::string& address) override;
    // Not even the size of the list is kept, so an empty list and a full one give the same event.
    void OnPrcFirmwareInfos(const std::string& id, const std::vector<SPrcFirmwareInfo>& infos) override;
    void OnPrcCapability(const std::string& id, const SPrcCapability& capability) override;
    void OnPrcMaxLoad(const std::string& id, uint64_t value) override;
    void OnPrcVsyncFrameRate(const std::string& id, double hertz) override;
    void OnPrcName(const std::string& id, const std::string& name) override;
    // flag is values[0] and projectId is texts[0].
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
    // values[0] is the length just as passed, without a check against data.
    void OnPrcProjectFile(const std::string& id, const uint8_t* data, int32_t length, const SProjectFileFlags& flags) override;
    void OnPrcCurrentProject(const std::string& id) override;
    // Answers with compareResult, a plain bool read without the mutex; set it before another
    // thread can make this call.
    bool CompareBkImage(const std::string& id, const std::string& text) override;
    bool CompareTestImage(const std::string& id, const std::string& text) override;
    bool CompareFrameImages(const std::string& id, const std::vector<std::string>& texts, std::vector<bool>& same) override;
    void OnCabiParamPacksClear(const std::string& id) override;
    void OnCabiParamPackAdd(const std::string& id, const uint8_t* data, int32_t length) override;
    void OnCabiParamPackInfo(const std::string& id, const uint8_t* data, int32_t length) override;
    void OnPrcHistoryLog(const std::string& id, const std::vector<std::string>& lines) override;
    void OnPrcTranscInfo(const std::string& id, const std::vector<SPrcTranscInfo>& transceivers) override;
    // progress is values[0] and status is values[1].
    void OnPrcUpgradeAsyncReq(const std::string& id, const SPrcUpgradeInfo& board, int32_t progress, int32_t status) override;
    void OnPrcDisconnected(const std::string& id) override;
    void OnPrcSlotInfos(const std::string& id, const std::vector<SPrcFirmwareInfo>& slots) override;
    void OnPrcSubBoardMiss(const std::string& id, const SBoardMask& board) override;
    void OnPrcSubBoardTemp(const std::string& id, const SSubBoardTemp& temp) override;
    void OnCurPrjBright(const std::string& id, int32_t brightness) override;
    void OnCurPrjColorTemperature(const std::string& id, int32_t colorTemperature) override;
    void OnCurPrjGenlock(const std::string& id, const SGenlockInfo& genlock) override;
    void OnCurPrjSignalColorAdjust(const std::string& id, const SSignalMask& signal, const SColorAdjustInfo& adjust) override;
    void OnInputSourceUpdate(const std::string& id, const SInputSourceInfo& input) override;
    void OnInputSourceMiss(const std::string& id, const SSignalMask& signal) override;
    void OnOutputPortAdd(const std::string& id, const std::vector<SPortStatusInfo>& ports) override;
    void OnOutputPortMiss(const std::string& id, const std::vector<SOutputMask>& ports) override;
    void OnOutputFiberAdd(const std::string& id, const std::vector<SFiberStatusInfo>& fibers) override;
    void OnOutputFiberMiss(const std::string& id, const std::vector<SOutputMask>& fibers) override;
    void OnReceiverStatus(const std::string& id, const SReceiverStatus& receiver) override;
    void OnReceiverUpdate(const std::string& id, const std::vector<SReceiverStatus>& receivers) override;
    // Only value is recorded, so reports for different ports under one id look alike.
    void OnPortReceiversUpdate(const std::string& id, const SOutputMask& port, int32_t value) override;
    void OnReceiverMiss(const std::string& id, const std::vector<SRcvCardKey>& receivers) override;
    void OnRunLogChange(const std::string& id, const std::string& text) override;
    void OnCurProjectChange(const std::string& id, const std::string& projectId, const uint8_t* data, int32_t length) override;
    void OnProjectNew(const std::string& id, const SProjectInfo& project) override;
    void OnProjectClose(const std::string& id, const SProjectInfo& project) override;
    void OnProjectDelete(const std::string& id, const std::string& projectId) override;
    // projectId is texts[0] and name is texts[1]; both are plain strings, so only the position
    // tells them apart.
    void OnProjectRename(const std::string& id, const std::string& projectId, const std::string& name) override;
    void OnPresetLoad(const std::string& id, const uint8_t* data, int32_t length) override;
    void OnCabiParamPackDelete(const std::string& id, const std::string& packId) override;
    void OnPrcTransferProgress(const std::string& id, int32_t percent) override;
    void OnPrcTransferState(const std::string& id, int32_t state) override;
    void OnTaskProgress(const std::string& id, const STaskProgress& progress) override;
    // status is values[0], and p1 to p4 follow as values[1] to values[4].
    void OnTaskStatus(const std::string& id, int32_t status, int32_t p1, int32_t p2, int32_t p3, int32_t p4) override;

protected:
    // The single way into the list. As m_events is private, a derived class has to go through this
    // or Record, so the lock and the wake-up cannot be skipped.
    void Add(SHostEvent e);
    // Records one call: its name, the identity text, then numbers and texts in argument order.
    void Record(const char* op, const std::string& id, std::vector<int64_t> values = {},
                std::vector<std::string> texts = {});

private:
    // Guards m_events and is the mutex that m_changed waits with. It is not held while Record
    // builds an event.
    std::mutex m_mutex;
    // Signalled once per added event. Clear does not signal, since removing events cannot make a
    // wait succeed.
    std::condition_variable m_changed;
    // Oldest first, in the order in which threads got the lock. Nothing is dropped until Clear, so
    // the list keeps growing over a long run.
    std::vector<SHostEvent> m_events;
    // Atomic because it is read and written outside m_mutex.
    std::atomic<bool> m_statusFlag{false};
};

} // namespace tqtest
