#include "RecordingHost.h"

#include <chrono>

namespace tqtest {

std::vector<SHostEvent> CRecordingHost::Events()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
}

std::vector<SHostEvent> CRecordingHost::EventsNamed(const std::string& op)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<SHostEvent> out;
    for (const SHostEvent& e : m_events)
        if (e.op == op)
            out.push_back(e);
    return out;
}

void CRecordingHost::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.clear();
}

bool CRecordingHost::WaitFor(const std::string& op, size_t count, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        size_t n = 0;
        for (const SHostEvent& e : m_events)
            n += e.op == op ? 1 : 0;
        return n >= count;
    });
}

void CRecordingHost::Add(SHostEvent e)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.push_back(std::move(e));
    m_changed.notify_all();
}

void CRecordingHost::SetStatusFlag(bool flag)
{
    SHostEvent e;
    e.op = "SetStatusFlag";
    e.values.push_back(int64_t(flag));
    m_statusFlag = flag;
    Add(std::move(e));
}

bool CRecordingHost::GetStatusFlag()
{
    SHostEvent e;
    e.op = "GetStatusFlag";
    Add(std::move(e));
    return m_statusFlag;
}

void CRecordingHost::OnPrcDetected(const std::string& id, int32_t processorType, bool simulator, int32_t online, uint32_t address, int32_t tcpPort, int32_t udpPort)
{
    SHostEvent e;
    e.op = "OnPrcDetected";
    e.id = id;
    e.values.push_back(int64_t(processorType));
    e.values.push_back(int64_t(simulator));
    e.values.push_back(int64_t(online));
    e.values.push_back(int64_t(address));
    e.values.push_back(int64_t(tcpPort));
    e.values.push_back(int64_t(udpPort));
    Add(std::move(e));
}

void CRecordingHost::OnPrcMacAddress(const std::string& id, const std::string& mac)
{
    SHostEvent e;
    e.op = "OnPrcMacAddress";
    e.id = id;
    e.texts.push_back(mac);
    Add(std::move(e));
}

void CRecordingHost::OnPrcPreviewAddress(const std::string& id, const std::string& address)
{
    SHostEvent e;
    e.op = "OnPrcPreviewAddress";
    e.id = id;
    e.texts.push_back(address);
    Add(std::move(e));
}

void CRecordingHost::OnPrcFirmwareInfos(const std::string& id, const std::vector<SPrcFirmwareInfo>& infos)
{
    SHostEvent e;
    e.op = "OnPrcFirmwareInfos";
    e.id = id;
    Add(std::move(e));
}

void CRecordingHost::OnPrcCapability(const std::string& id, const SPrcCapability& capability)
{
    SHostEvent e;
    e.op = "OnPrcCapability";
    e.id = id;
    Add(std::move(e));
}

void CRecordingHost::OnPrcMaxLoad(const std::string& id, uint64_t value)
{
    SHostEvent e;
    e.op = "OnPrcMaxLoad";
    e.id = id;
    e.values.push_back(int64_t(value));
    Add(std::move(e));
}

void CRecordingHost::OnPrcVsyncFrameRate(const std::string& id, double hertz)
{
    SHostEvent e;
    e.op = "OnPrcVsyncFrameRate";
    e.id = id;
    e.values.push_back(int64_t(hertz * 1000.0));  // thousandths
    Add(std::move(e));
}

void CRecordingHost::OnPrcName(const std::string& id, const std::string& name)
{
    SHostEvent e;
    e.op = "OnPrcName";
    e.id = id;
    e.texts.push_back(name);
    Add(std::move(e));
}

void CRecordingHost::OnPrcCurrentProjectId(const std::string& id, const std::string& projectId, int32_t flag)
{
    SHostEvent e;
    e.op = "OnPrcCurrentProjectId";
    e.id = id;
    e.texts.push_back(projectId);
    e.values.push_back(int64_t(flag));
    Add(std::move(e));
}

void CRecordingHost::OnPrcNetwork(const std::string& id, const SPrcNetworkParam& network)
{
    SHostEvent e;
    e.op = "OnPrcNetwork";
    e.id = id;
    Add(std::move(e));
}

void CRecordingHost::OnPrcCabinetRearLed(const std::string& id, bool on)
{
    SHostEvent e;
    e.op = "OnPrcCabinetRearLed";
    e.id = id;
    e.values.push_back(int64_t(on));
    Add(std::move(e));
}

void CRecordingHost::OnPrcOnlyRearIndicator(const std::string& id, bool on)
{
    SHostEvent e;
    e.op = "OnPrcOnlyRearIndicator";
    e.id = id;
    e.values.push_back(int64_t(on));
    Add(std::move(e));
}

void CRecordingHost::OnPrcScrFreeze(const std::string& id, bool on)
{
    SHostEvent e;
    e.op = "OnPrcScrFreeze";
    e.id = id;
    e.values.push_back(int64_t(on));
    Add(std::move(e));
}

void CRecordingHost::OnPrcScrBlackout(const std::string& id, bool on)
{
    SHostEvent e;
    e.op = "OnPrcScrBlackout";
    e.id = id;
    e.values.push_back(int64_t(on));
    Add(std::move(e));
}

void CRecordingHost::OnPrcTestPatternEnable(const std::string& id, bool on)
{
    SHostEvent e;
    e.op = "OnPrcTestPatternEnable";
    e.id = id;
    e.values.push_back(int64_t(on));
    Add(std::move(e));
}

void CRecordingHost::OnPrcTestPatternType(const std::string& id, int32_t type)
{
    SHostEvent e;
    e.op = "OnPrcTestPatternType";
    e.id = id;
    e.values.push_back(int64_t(type));
    Add(std::move(e));
}

void CRecordingHost::OnPrcLogLimits(const std::string& id, uint64_t value)
{
    SHostEvent e;
    e.op = "OnPrcLogLimits";
    e.id = id;
    e.values.push_back(int64_t(value));
    Add(std::move(e));
}

void CRecordingHost::OnPrcTemperature(const std::string& id, const std::vector<SSubBoardTemp>& temps)
{
    SHostEvent e;
    e.op = "OnPrcTemperature";
    e.id = id;
    Add(std::move(e));
}

void CRecordingHost::OnPrcProjectInfos(const std::string& id, const std::multimap<GUID, SProjectInfo>& projects)
{
    SHostEvent e;
    e.op = "OnPrcProjectInfos";
    e.id = id;
    Add(std::move(e));
}

void CRecordingHost::OnPrcCustomColorGamut(const std::string& id, const SPColorGamutInfo& gamut)
{
    SHostEvent e;
    e.op = "OnPrcCustomColorGamut";
    e.id = id;
    Add(std::move(e));
}

void CRecordingHost::OnPrcExistOtherSoftwareConnect(const std::string& id, bool exists)
{
    SHostEvent e;
    e.op = "OnPrcExistOtherSoftwareConnect";
    e.id = id;
    e.values.push_back(int64_t(exists));
    Add(std::move(e));
}

void CRecordingHost::OnPrcCurGenlockSource(const std::string& id, const SGenlockInfo& genlock)
{
    SHostEvent e;
    e.op = "OnPrcCurGenlockSource";
    e.id = id;
    Add(std::move(e));
}

void CRecordingHost::OnPrcCabinetRealMaxBright(const std::string& id, const std::map<uint32_t, int32_t>& bright)
{
    SHostEvent e;
    e.op = "OnPrcCabinetRealMaxBright";
    e.id = id;
    e.values.push_back(int64_t(bright.size()));
    Add(std::move(e));
}

void CRecordingHost::OnPrcReferenceIn(const std::string& id, const SReferenceInInfo& reference)
{
    SHostEvent e;
    e.op = "OnPrcReferenceIn";
    e.id = id;
    Add(std::move(e));
}

void CRecordingHost::OnPrcInputSignals(const std::string& id, const std::vector<SInputSourceInfo>& inputs)
{
    SHostEvent e;
    e.op = "OnPrcInputSignals";
    e.id = id;
    Add(std::move(e));
}

void CRecordingHost::OnPrcOutputPorts(const std::string& id, const std::vector<SPortStatusInfo>& ports)
{
    SHostEvent e;
    e.op = "OnPrcOutputPorts";
    e.id = id;
    Add(std::move(e));
}

void CRecordingHost::OnPrcFibers(const std::string& id, const std::vector<SFiberStatusInfo>& fibers)
{
    SHostEvent e;
    e.op = "OnPrcFibers";
    e.id = id;
    Add(std::move(e));
}

void CRecordingHost::OnPrcReceivers(const std::string& id, const std::vector<SReceiverStatus>& receivers)
{
    SHostEvent e;
    e.op = "OnPrcReceivers";
    e.id = id;
    Add(std::move(e));
}

void CRecordingHost::OnPrcProjectFile(const std::string& id, const uint8_t* data, int32_t length, const SProjectFileFlags& flags)
{
    SHostEvent e;
    e.op = "OnPrcProjectFile";
    e.id = id;
    e.values.push_back(int64_t(length));
    Add(std::move(e));
}

void CRecordingHost::OnPrcCurrentProject(const std::string& id)
{
    SHostEvent e;
    e.op = "OnPrcCurrentProject";
    e.id = id;
    Add(std::move(e));
}

bool CRecordingHost::CompareBkImage(const std::string& id, const std::string& text)
{
    SHostEvent e;
    e.op = "CompareBkImage";
    e.id = id;
    e.texts.push_back(text);
    Add(std::move(e));
    return compareResult;
}

bool CRecordingHost::CompareTestImage(const std::string& id, const std::string& text)
{
    SHostEvent e;
    e.op = "CompareTestImage";
    e.id = id;
    e.texts.push_back(text);
    Add(std::move(e));
    return compareResult;
}

bool CRecordingHost::CompareFrameImages(const std::string& id, const std::vector<std::string>& texts, std::vector<bool>& same)
{
    SHostEvent e;
    e.op = "CompareFrameImages";
    e.id = id;
    e.texts.insert(e.texts.end(), texts.begin(), texts.end());
    Add(std::move(e));
    return compareResult;
}

void CRecordingHost::OnCabiParamPacksClear(const std::string& id)
{
    SHostEvent e;
    e.op = "OnCabiParamPacksClear";
    e.id = id;
    Add(std::move(e));
}

void CRecordingHost::OnCabiParamPackAdd(const std::string& id, const uint8_t* data, int32_t length)
{
    SHostEvent e;
    e.op = "OnCabiParamPackAdd";
    e.id = id;
    e.values.push_back(int64_t(length));
    Add(std::move(e));
}

void CRecordingHost::OnCabiParamPackInfo(const std::string& id, const uint8_t* data, int32_t length)
{
    SHostEvent e;
    e.op = "OnCabiParamPackInfo";
    e.id = id;
    e.values.push_back(int64_t(length));
    Add(std::move(e));
}

void CRecordingHost::OnPrcHistoryLog(const std::string& id, const std::vector<std::string>& lines)
{
    SHostEvent e;
    e.op = "OnPrcHistoryLog";
    e.id = id;
    e.texts.insert(e.texts.end(), lines.begin(), lines.end());
    Add(std::move(e));
}

void CRecordingHost::OnPrcTranscInfo(const std::string& id, const std::vector<SPrcTranscInfo>& transceivers)
{
    SHostEvent e;
    e.op = "OnPrcTranscInfo";
    e.id = id;
    Add(std::move(e));
}

void CRecordingHost::OnPrcUpgradeAsyncReq(const std::string& id, const SPrcUpgradeInfo& board, int32_t progress, int32_t status)
{
    SHostEvent e;
    e.op = "OnPrcUpgradeAsyncReq";
    e.id = id;
    e.values.push_back(int64_t(progress));
    e.values.push_back(int64_t(status));
    Add(std::move(e));
}

void CRecordingHost::OnPrcDisconnected(const std::string& id)
{
    SHostEvent e;
    e.op = "OnPrcDisconnected";
    e.id = id;
    Add(std::move(e));
}

void CRecordingHost::OnPrcSlotInfos(const std::string& id, const std::vector<SPrcFirmwareInfo>& slots)
{
    SHostEvent e;
    e.op = "OnPrcSlotInfos";
    e.id = id;
    Add(std::move(e));
}

void CRecordingHost::OnPrcSubBoardMiss(const std::string& id, const SBoardMask& board)
{
    SHostEvent e;
    e.op = "OnPrcSubBoardMiss";
    e.id = id;
    Add(std::move(e));
}

void CRecordingHost::OnPrcSubBoardTemp(const std::string& id, const SSubBoardTemp& temp)
{
    SHostEvent e;
    e.op = "OnPrcSubBoardTemp";
    e.id = id;
    Add(std::move(e));
}

void CRecordingHost::OnCurPrjBright(const std::string& id, int32_t brightness)
{
    SHostEvent e;
    e.op = "OnCurPrjBright";
    e.id = id;
    e.values.push_back(int64_t(brightness));
    Add(std::move(e));
}

void CRecordingHost::OnCurPrjColorTemperature(const std::string& id, int32_t colorTemperature)
{
    SHostEvent e;
    e.op = "OnCurPrjColorTemperature";
    e.id = id;
    e.values.push_back(int64_t(colorTemperature));
    Add(std::move(e));
}

void CRecordingHost::OnCurPrjGenlock(const std::string& id, const SGenlockInfo& genlock)
{
    SHostEvent e;
    e.op = "OnCurPrjGenlock";
    e.id = id;
    Add(std::move(e));
}

void CRecordingHost::OnCurPrjSignalColorAdjust(const std::string& id, const SSignalMask& signal, const SColorAdjustInfo& adjust)
{
    SHostEvent e;
    e.op = "OnCurPrjSignalColorAdjust";
    e.id = id;
    Add(std::move(e));
}

void CRecordingHost::OnInputSourceUpdate(const std::string& id, const SInputSourceInfo& input)
{
    SHostEvent e;
    e.op = "OnInputSourceUpdate";
    e.id = id;
    Add(std::move(e));
}

void CRecordingHost::OnInputSourceMiss(const std::string& id, const SSignalMask& signal)
{
    SHostEvent e;
    e.op = "OnInputSourceMiss";
    e.id = id;
    Add(std::move(e));
}

void CRecordingHost::OnOutputPortAdd(const std::string& id, const std::vector<SPortStatusInfo>& ports)
{
    SHostEvent e;
    e.op = "OnOutputPortAdd";
    e.id = id;
    Add(std::move(e));
}

void CRecordingHost::OnOutputPortMiss(const std::string& id, const std::vector<SOutputMask>& ports)
{
    SHostEvent e;
    e.op = "OnOutputPortMiss";
    e.id = id;
    Add(std::move(e));
}

void CRecordingHost::OnOutputFiberAdd(const std::string& id, const std::vector<SFiberStatusInfo>& fibers)
{
    SHostEvent e;
    e.op = "OnOutputFiberAdd";
    e.id = id;
    Add(std::move(e));
}

void CRecordingHost::OnOutputFiberMiss(const std::string& id, const std::vector<SOutputMask>& fibers)
{
    SHostEvent e;
    e.op = "OnOutputFiberMiss";
    e.id = id;
    Add(std::move(e));
}

void CRecordingHost::OnReceiverStatus(const std::string& id, const SReceiverStatus& receiver)
{
    SHostEvent e;
    e.op = "OnReceiverStatus";
    e.id = id;
    Add(std::move(e));
}

void CRecordingHost::OnReceiverUpdate(const std::string& id, const std::vector<SReceiverStatus>& receivers)
{
    SHostEvent e;
    e.op = "OnReceiverUpdate";
    e.id = id;
    Add(std::move(e));
}

void CRecordingHost::OnPortReceiversUpdate(const std::string& id, const SOutputMask& port, int32_t value)
{
    SHostEvent e;
    e.op = "OnPortReceiversUpdate";
    e.id = id;
    e.values.push_back(int64_t(value));
    Add(std::move(e));
}

void CRecordingHost::OnReceiverMiss(const std::string& id, const std::vector<SRcvCardKey>& receivers)
{
    SHostEvent e;
    e.op = "OnReceiverMiss";
    e.id = id;
    Add(std::move(e));
}

void CRecordingHost::OnRunLogChange(const std::string& id, const std::string& text)
{
    SHostEvent e;
    e.op = "OnRunLogChange";
    e.id = id;
    e.texts.push_back(text);
    Add(std::move(e));
}

void CRecordingHost::OnCurProjectChange(const std::string& id, const std::string& projectId, const uint8_t* data, int32_t length)
{
    SHostEvent e;
    e.op = "OnCurProjectChange";
    e.id = id;
    e.texts.push_back(projectId);
    e.values.push_back(int64_t(length));
    Add(std::move(e));
}

void CRecordingHost::OnProjectNew(const std::string& id, const SProjectInfo& project)
{
    SHostEvent e;
    e.op = "OnProjectNew";
    e.id = id;
    Add(std::move(e));
}

void CRecordingHost::OnProjectClose(const std::string& id, const SProjectInfo& project)
{
    SHostEvent e;
    e.op = "OnProjectClose";
    e.id = id;
    Add(std::move(e));
}

void CRecordingHost::OnProjectDelete(const std::string& id, const std::string& projectId)
{
    SHostEvent e;
    e.op = "OnProjectDelete";
    e.id = id;
    e.texts.push_back(projectId);
    Add(std::move(e));
}

void CRecordingHost::OnProjectRename(const std::string& id, const std::string& projectId, const std::string& name)
{
    SHostEvent e;
    e.op = "OnProjectRename";
    e.id = id;
    e.texts.push_back(projectId);
    e.texts.push_back(name);
    Add(std::move(e));
}

void CRecordingHost::OnPresetLoad(const std::string& id, const uint8_t* data, int32_t length)
{
    SHostEvent e;
    e.op = "OnPresetLoad";
    e.id = id;
    e.values.push_back(int64_t(length));
    Add(std::move(e));
}

void CRecordingHost::OnCabiParamPackDelete(const std::string& id, const std::string& packId)
{
    SHostEvent e;
    e.op = "OnCabiParamPackDelete";
    e.id = id;
    e.texts.push_back(packId);
    Add(std::move(e));
}

void CRecordingHost::OnPrcTransferProgress(const std::string& id, int32_t percent)
{
    SHostEvent e;
    e.op = "OnPrcTransferProgress";
    e.id = id;
    e.values.push_back(int64_t(percent));
    Add(std::move(e));
}

void CRecordingHost::OnPrcTransferState(const std::string& id, int32_t state)
{
    SHostEvent e;
    e.op = "OnPrcTransferState";
    e.id = id;
    e.values.push_back(int64_t(state));
    Add(std::move(e));
}

void CRecordingHost::OnTaskProgress(const std::string& id, const STaskProgress& progress)
{
    SHostEvent e;
    e.op = "OnTaskProgress";
    e.id = id;
    Add(std::move(e));
}

void CRecordingHost::OnTaskStatus(const std::string& id, int32_t status, int32_t p1, int32_t p2, int32_t p3, int32_t p4)
{
    SHostEvent e;
    e.op = "OnTaskStatus";
    e.id = id;
    e.values.push_back(int64_t(status));
    e.values.push_back(int64_t(p1));
    e.values.push_back(int64_t(p2));
    e.values.push_back(int64_t(p3));
    e.values.push_back(int64_t(p4));
    Add(std::move(e));
}

} // namespace tqtest
