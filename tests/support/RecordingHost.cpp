/*
 * Turns host callbacks into a growing list of events that a test can query, wait on or reset. Each
 * callback hands its own name, the identity text and its plain arguments to Record, which builds
 * one event and passes it to Add; Add stores it under the mutex and wakes waiting threads. Events
 * and EventsNamed take the same mutex and return copies, so callbacks may keep arriving while a
 * test inspects a result. Operation names are plain literals, so a test must spell them exactly as
 * the methods are named.
 */
#include "RecordingHost.h"

#include <chrono>

namespace tqtest {

std::vector<SHostEvent> CRecordingHost::Events()
{
    // The lock lasts through the return, so the copy is finished before another append can
    // reallocate the vector.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
}

// Matches the exact, case-sensitive name and keeps the recorded order. For events A, B, A a query
// for A returns the first and third; an unknown name gives an empty vector.
std::vector<SHostEvent> CRecordingHost::EventsNamed(const std::string& op)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<SHostEvent> out;
    for (const SHostEvent& e : m_events)
        if (e.op == op)
            out.push_back(e);
    return out;
}

// Resets only the event list: the status flag and compareResult keep their values. WaitFor counts
// from zero again afterwards, so clear before triggering the awaited action; clearing later can
// drop an event that has already arrived.
void CRecordingHost::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.clear();
}

// Counts events already stored as well as those that arrive during the wait, whatever their
// identity text. With count 2 and one match on record, one more is enough. A count of 0 succeeds
// at once, and a timeout of 0 merely checks the present state.
bool CRecordingHost::WaitFor(const std::string& op, size_t count, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // wait_for releases the mutex while it sleeps, which lets Add get in, and holds it whenever
    // the predicate runs, so m_events can be read here without another lock. The predicate is
    // tested before the first sleep, after each wake-up and on timeout, so a spurious wake-up
    // cannot give a false success.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        size_t n = 0;
        for (const SHostEvent& e : m_events)
            n += e.op == op ? 1 : 0;
        return n >= count;
    });
}

// Takes the event by value so that Record can move it in without copying its strings. m_mutex is
// not recursive, so the caller must not already hold it.
void CRecordingHost::Add(SHostEvent e)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.push_back(std::move(e));
    // Waiters may want different names or counts, so all are woken; a single wake-up could reach
    // one whose condition is still false and leave the right one asleep.
    m_changed.notify_all();
}

// Builds the event outside the lock, as only Add touches the shared list. op must not be null,
// since it is assigned to a std::string.
void CRecordingHost::Record(const char* op, const std::string& id, std::vector<int64_t> values,
                            std::vector<std::string> texts)
{
    SHostEvent e;
    e.op = op;
    e.id = id;
    e.values = std::move(values);
    e.texts = std::move(texts);
    Add(std::move(e));
}

void CRecordingHost::SetStatusFlag(bool flag)
{
    // Stored before the event is recorded, so a thread that waits for the SetStatusFlag event and
    // then reads the flag finds this value or a later one.
    m_statusFlag = flag;
    Record("SetStatusFlag", "", {int64_t(flag)});
}

bool CRecordingHost::GetStatusFlag()
{
    // The query itself leaves an event, but the answer is not in it: values stays empty.
    Record("GetStatusFlag", "");
    return m_statusFlag;
}

void CRecordingHost::OnPrcDetected(const std::string& id, int32_t processorType, bool simulator, int32_t online, uint32_t address, int32_t tcpPort, int32_t udpPort)
{
    // All arguments are widened to int64_t so that one vector type fits them. The unsigned address
    // keeps its value: 0x80000000 is stored as 2147483648, not as a negative number.
    Record("OnPrcDetected", id, {int64_t(processorType), int64_t(simulator), int64_t(online), int64_t(address), int64_t(tcpPort), int64_t(udpPort)});
}

void CRecordingHost::OnPrcMacAddress(const std::string& id, const std::string& mac)
{
    // The empty first braces stand for the values vector, which has to be given to reach the texts
    // parameter after it.
    Record("OnPrcMacAddress", id, {}, {mac});
}

void CRecordingHost::OnPrcPreviewAddress(const std::string& id, const std::string& address)
{
    Record("OnPrcPreviewAddress", id, {}, {address});
}

void CRecordingHost::OnPrcFirmwareInfos(const std::string& id, const std::vector<SPrcFirmwareInfo>& infos)
{
    Record("OnPrcFirmwareInfos", id);
}

void CRecordingHost::OnPrcCapability(const std::string& id, const SPrcCapability& capability)
{
    Record("OnPrcCapability", id);
}

void CRecordingHost::OnPrcMaxLoad(const std::string& id, uint64_t value)
{
    // The explicit cast is needed because a brace list does not allow narrowing from uint64_t.
    // Values up to 2^63 - 1 are kept; a larger one shows up as negative.
    Record("OnPrcMaxLoad", id, {int64_t(value)});
}

void CRecordingHost::OnPrcVsyncFrameRate(const std::string& id, double hertz)
{
    // The cast cuts toward zero after scaling: 62.5 gives 62500, and 59.9375 gives 59937 with the
    // last half thousandth dropped. A rate with no exact binary form can land one lower than
    // expected.
    Record("OnPrcVsyncFrameRate", id, {int64_t(hertz * 1000.0)});  // thousandths
}

void CRecordingHost::OnPrcName(const std::string& id, const std::string& name)
{
    Record("OnPrcName", id, {}, {name});
}

void CRecordingHost::OnPrcCurrentProjectId(const std::string& id, const std::string& projectId, int32_t flag)
{
    Record("OnPrcCurrentProjectId", id, {int64_t(flag)}, {projectId});
}

void CRecordingHost::OnPrcNetwork(const std::string& id, const SPrcNetworkParam& network)
{
    Record("OnPrcNetwork", id);
}

void CRecordingHost::OnPrcCabinetRearLed(const std::string& id, bool on)
{
    Record("OnPrcCabinetRearLed", id, {int64_t(on)});
}

void CRecordingHost::OnPrcOnlyRearIndicator(const std::string& id, bool on)
{
    Record("OnPrcOnlyRearIndicator", id, {int64_t(on)});
}

void CRecordingHost::OnPrcScrFreeze(const std::string& id, bool on)
{
    Record("OnPrcScrFreeze", id, {int64_t(on)});
}

void CRecordingHost::OnPrcScrBlackout(const std::string& id, bool on)
{
    Record("OnPrcScrBlackout", id, {int64_t(on)});
}

void CRecordingHost::OnPrcTestPatternEnable(const std::string& id, bool on)
{
    Record("OnPrcTestPatternEnable", id, {int64_t(on)});
}

void CRecordingHost::OnPrcTestPatternType(const std::string& id, int32_t type)
{
    Record("OnPrcTestPatternType", id, {int64_t(type)});
}

void CRecordingHost::OnPrcLogLimits(const std::string& id, uint64_t value)
{
    Record("OnPrcLogLimits", id, {int64_t(value)});
}

void CRecordingHost::OnPrcTemperature(const std::string& id, const std::vector<SSubBoardTemp>& temps)
{
    Record("OnPrcTemperature", id);
}

void CRecordingHost::OnPrcProjectInfos(const std::string& id, const std::multimap<GUID, SProjectInfo>& projects)
{
    Record("OnPrcProjectInfos", id);
}

void CRecordingHost::OnPrcCustomColorGamut(const std::string& id, const SPColorGamutInfo& gamut)
{
    Record("OnPrcCustomColorGamut", id);
}

void CRecordingHost::OnPrcExistOtherSoftwareConnect(const std::string& id, bool exists)
{
    Record("OnPrcExistOtherSoftwareConnect", id, {int64_t(exists)});
}

void CRecordingHost::OnPrcCurGenlockSource(const std::string& id, const SGenlockInfo& genlock)
{
    Record("OnPrcCurGenlockSource", id);
}

void CRecordingHost::OnPrcCabinetRealMaxBright(const std::string& id, const std::map<uint32_t, int32_t>& bright)
{
    // Stores the number of entries, but no key or brightness: a map with three entries gives
    // values {3}, an empty one {0}.
    Record("OnPrcCabinetRealMaxBright", id, {int64_t(bright.size())});
}

void CRecordingHost::OnPrcReferenceIn(const std::string& id, const SReferenceInInfo& reference)
{
    Record("OnPrcReferenceIn", id);
}

void CRecordingHost::OnPrcInputSignals(const std::string& id, const std::vector<SInputSourceInfo>& inputs)
{
    Record("OnPrcInputSignals", id);
}

void CRecordingHost::OnPrcOutputPorts(const std::string& id, const std::vector<SPortStatusInfo>& ports)
{
    Record("OnPrcOutputPorts", id);
}

void CRecordingHost::OnPrcFibers(const std::string& id, const std::vector<SFiberStatusInfo>& fibers)
{
    Record("OnPrcFibers", id);
}

void CRecordingHost::OnPrcReceivers(const std::string& id, const std::vector<SReceiverStatus>& receivers)
{
    Record("OnPrcReceivers", id);
}

void CRecordingHost::OnPrcProjectFile(const std::string& id, const uint8_t* data, int32_t length, const SProjectFileFlags& flags)
{
    // A single number in braces makes a one-element vector, not a vector of that length: a length
    // of 1024 gives values {1024}. The data pointer is not dereferenced.
    Record("OnPrcProjectFile", id, {int64_t(length)});
}

void CRecordingHost::OnPrcCurrentProject(const std::string& id)
{
    Record("OnPrcCurrentProject", id);
}

bool CRecordingHost::CompareBkImage(const std::string& id, const std::string& text)
{
    Record("CompareBkImage", id, {}, {text});
    return compareResult;
}

bool CRecordingHost::CompareTestImage(const std::string& id, const std::string& text)
{
    Record("CompareTestImage", id, {}, {text});
    return compareResult;
}

bool CRecordingHost::CompareFrameImages(const std::string& id, const std::vector<std::string>& texts, std::vector<bool>& same)
{
    // The texts are copied into the event, but same is left exactly as the caller passed it; the
    // answer lies in the return value alone.
    Record("CompareFrameImages", id, {}, texts);
    return compareResult;
}

void CRecordingHost::OnCabiParamPacksClear(const std::string& id)
{
    Record("OnCabiParamPacksClear", id);
}

void CRecordingHost::OnCabiParamPackAdd(const std::string& id, const uint8_t* data, int32_t length)
{
    Record("OnCabiParamPackAdd", id, {int64_t(length)});
}

void CRecordingHost::OnCabiParamPackInfo(const std::string& id, const uint8_t* data, int32_t length)
{
    Record("OnCabiParamPackInfo", id, {int64_t(length)});
}

void CRecordingHost::OnPrcHistoryLog(const std::string& id, const std::vector<std::string>& lines)
{
    // Each line becomes one text. An empty log still leaves an event, with empty texts.
    Record("OnPrcHistoryLog", id, {}, lines);
}

void CRecordingHost::OnPrcTranscInfo(const std::string& id, const std::vector<SPrcTranscInfo>& transceivers)
{
    Record("OnPrcTranscInfo", id);
}

void CRecordingHost::OnPrcUpgradeAsyncReq(const std::string& id, const SPrcUpgradeInfo& board, int32_t progress, int32_t status)
{
    // The board description is dropped, so upgrades of two boards under one id cannot be told
    // apart by their events.
    Record("OnPrcUpgradeAsyncReq", id, {int64_t(progress), int64_t(status)});
}

void CRecordingHost::OnPrcDisconnected(const std::string& id)
{
    Record("OnPrcDisconnected", id);
}

void CRecordingHost::OnPrcSlotInfos(const std::string& id, const std::vector<SPrcFirmwareInfo>& slots)
{
    Record("OnPrcSlotInfos", id);
}

void CRecordingHost::OnPrcSubBoardMiss(const std::string& id, const SBoardMask& board)
{
    Record("OnPrcSubBoardMiss", id);
}

void CRecordingHost::OnPrcSubBoardTemp(const std::string& id, const SSubBoardTemp& temp)
{
    Record("OnPrcSubBoardTemp", id);
}

void CRecordingHost::OnCurPrjBright(const std::string& id, int32_t brightness)
{
    Record("OnCurPrjBright", id, {int64_t(brightness)});
}

void CRecordingHost::OnCurPrjColorTemperature(const std::string& id, int32_t colorTemperature)
{
    Record("OnCurPrjColorTemperature", id, {int64_t(colorTemperature)});
}

void CRecordingHost::OnCurPrjGenlock(const std::string& id, const SGenlockInfo& genlock)
{
    Record("OnCurPrjGenlock", id);
}

void CRecordingHost::OnCurPrjSignalColorAdjust(const std::string& id, const SSignalMask& signal, const SColorAdjustInfo& adjust)
{
    Record("OnCurPrjSignalColorAdjust", id);
}

void CRecordingHost::OnInputSourceUpdate(const std::string& id, const SInputSourceInfo& input)
{
    Record("OnInputSourceUpdate", id);
}

void CRecordingHost::OnInputSourceMiss(const std::string& id, const SSignalMask& signal)
{
    Record("OnInputSourceMiss", id);
}

void CRecordingHost::OnOutputPortAdd(const std::string& id, const std::vector<SPortStatusInfo>& ports)
{
    Record("OnOutputPortAdd", id);
}

void CRecordingHost::OnOutputPortMiss(const std::string& id, const std::vector<SOutputMask>& ports)
{
    Record("OnOutputPortMiss", id);
}

void CRecordingHost::OnOutputFiberAdd(const std::string& id, const std::vector<SFiberStatusInfo>& fibers)
{
    Record("OnOutputFiberAdd", id);
}

void CRecordingHost::OnOutputFiberMiss(const std::string& id, const std::vector<SOutputMask>& fibers)
{
    Record("OnOutputFiberMiss", id);
}

void CRecordingHost::OnReceiverStatus(const std::string& id, const SReceiverStatus& receiver)
{
    Record("OnReceiverStatus", id);
}

void CRecordingHost::OnReceiverUpdate(const std::string& id, const std::vector<SReceiverStatus>& receivers)
{
    Record("OnReceiverUpdate", id);
}

void CRecordingHost::OnPortReceiversUpdate(const std::string& id, const SOutputMask& port, int32_t value)
{
    Record("OnPortReceiversUpdate", id, {int64_t(value)});
}

void CRecordingHost::OnReceiverMiss(const std::string& id, const std::vector<SRcvCardKey>& receivers)
{
    Record("OnReceiverMiss", id);
}

void CRecordingHost::OnRunLogChange(const std::string& id, const std::string& text)
{
    Record("OnRunLogChange", id, {}, {text});
}

void CRecordingHost::OnCurProjectChange(const std::string& id, const std::string& projectId, const uint8_t* data, int32_t length)
{
    Record("OnCurProjectChange", id, {int64_t(length)}, {projectId});
}

void CRecordingHost::OnProjectNew(const std::string& id, const SProjectInfo& project)
{
    Record("OnProjectNew", id);
}

void CRecordingHost::OnProjectClose(const std::string& id, const SProjectInfo& project)
{
    Record("OnProjectClose", id);
}

void CRecordingHost::OnProjectDelete(const std::string& id, const std::string& projectId)
{
    Record("OnProjectDelete", id, {}, {projectId});
}

void CRecordingHost::OnProjectRename(const std::string& id, const std::string& projectId, const std::string& name)
{
    Record("OnProjectRename", id, {}, {projectId, name});
}

void CRecordingHost::OnPresetLoad(const std::string& id, const uint8_t* data, int32_t length)
{
    Record("OnPresetLoad", id, {int64_t(length)});
}

void CRecordingHost::OnCabiParamPackDelete(const std::string& id, const std::string& packId)
{
    Record("OnCabiParamPackDelete", id, {}, {packId});
}

void CRecordingHost::OnPrcTransferProgress(const std::string& id, int32_t percent)
{
    Record("OnPrcTransferProgress", id, {int64_t(percent)});
}

void CRecordingHost::OnPrcTransferState(const std::string& id, int32_t state)
{
    Record("OnPrcTransferState", id, {int64_t(state)});
}

void CRecordingHost::OnTaskProgress(const std::string& id, const STaskProgress& progress)
{
    Record("OnTaskProgress", id);
}

void CRecordingHost::OnTaskStatus(const std::string& id, int32_t status, int32_t p1, int32_t p2, int32_t p3, int32_t p4)
{
    Record("OnTaskStatus", id, {int64_t(status), int64_t(p1), int64_t(p2), int64_t(p3), int64_t(p4)});
}

} // namespace tqtest
