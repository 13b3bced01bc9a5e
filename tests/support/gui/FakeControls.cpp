#include "support/gui/FakeControls.h"

#include <algorithm>

namespace tqtest {

namespace {
std::mutex g_logMutex;
std::vector<std::string> g_log;
bool g_recording = true;
} // namespace

void ControlCallLog::Add(const std::string& call)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    if (g_recording)
        g_log.push_back(call);
}

void ControlCallLog::SetRecording(bool on)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_recording = on;
}

std::vector<std::string> ControlCallLog::Calls()
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    return g_log;
}

int ControlCallLog::CountOf(const std::string& call)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    return static_cast<int>(std::count(g_log.begin(), g_log.end(), call));
}

std::vector<std::string> ControlCallLog::CallsOf(const std::string& prefix)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    std::vector<std::string> out;
    for (const std::string& c : g_log) {
        if (c.compare(0, prefix.size(), prefix) == 0)
            out.push_back(c);
    }
    return out;
}

void ControlCallLog::Clear()
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.clear();
}

bool CFakePreferenceControl::GetUseEnglish()
{
    Record("GetUseEnglish");
    return useEnglish;
}

void CFakePreferenceControl::SetLanguage(bool english, bool keepStored)
{
    Record("SetLanguage");
    lastLanguage = english ? 1 : 0;
    if (!keepStored)
        useEnglish = english;
}

bool CFakePreferenceControl::SetDefaultNetworkMode(bool on)
{
    Record("SetDefaultNetworkMode");
    const bool changed = networkMode != on;
    networkMode = on;
    return changed;
}

bool CFakePreferenceControl::GetDefaultNetworkMode()
{
    Record("GetDefaultNetworkMode");
    return networkMode;
}

void CFakePreferenceControl::OverrideNetworkModeForRun(bool on)
{
    Record("OverrideNetworkModeForRun");
    networkMode = on;
}

bool CFakePreferenceControl::GetUseFahrenheit()
{
    Record("GetUseFahrenheit");
    return useFahrenheit;
}

void CFakePreferenceControl::SetUseFahrenheit(bool on)
{
    Record("SetUseFahrenheit");
    useFahrenheit = on;
}

bool CFakePrcBasicControl::DetectProcessors()
{
    Record("DetectProcessors");
    detectGate.Pass();
    return detectResult;
}

bool CFakePrcBasicControl::StartSimulators(int32_t count)
{
    Record("StartSimulators");
    std::lock_guard<std::mutex> lock(m_mutex);
    m_starts.push_back(count);
    return startResult;
}

std::vector<int32_t> CFakePrcBasicControl::SimulatorStarts() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_starts;
}

void CFakePrcBasicControl::SetLinkInfo(const QUuid& id, const SPrcNetworkParam& link)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_links[id] = link;
}

SPrcNetworkParam CFakePrcBasicControl::GetDeviceLinkInfo(const QUuid& id)
{
    Record("GetDeviceLinkInfo");
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_links.find(id);
    return it == m_links.end() ? SPrcNetworkParam() : it->second;
}

void CFakePrcListControl::SetTree(bool networkTree, const std::vector<SProcessorNode>& nodes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_trees[networkTree ? 1 : 0] = nodes;
}

void CFakePrcListControl::GetProcessorsOfTree(bool networkTree, std::vector<SProcessorNode>& nodes)
{
    Record("GetProcessorsOfTree");
    std::lock_guard<std::mutex> lock(m_mutex);
    nodes = m_trees[networkTree ? 1 : 0];
}

void CFakeReceiverControl::SetTypeName(int32_t type, const QString& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_typeNames.insert(type, name);
}

QString CFakeReceiverControl::GetRcvTypeName(int32_t type)
{
    Record("GetRcvTypeName");
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_typeNames.value(type, QStringLiteral("Unknown"));
}

int32_t CFakeReceiverControl::GetRcvCount(int32_t port)
{
    Record("GetRcvCount");
    if (wall.Count(-1) > 0)
        return wall.Count(port);
    return port < 0 ? int32_t(cardCount) : 0;
}

bool CFakeReceiverControl::GetRcvInfo(int32_t port, int32_t card, SReceiverStatus& status)
{
    Record("GetRcvInfo");
    return port >= 0 && wall.Find(port, card, status);
}

int32_t CFakeReceiverControl::GetRcvList(QList<SReceiverStatus>& list)
{
    ControlCallLog::Add("Receiver.GetRcvList");
    list = wall.Cards();
    if (!list.isEmpty())
        return list.size();
    const int n = cardCount;
    for (int i = 0; i < n; ++i) {
        SReceiverStatus card;
        card.sPortMask.globalPortIndex = 0;
        card.index = i;
        list.append(card);
    }
    return n;
}

void CFakeRcvOpControl::SetAdapters(const std::vector<SNetAdapterInfo>& adapters)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_adapters = adapters;
}

void CFakeRcvOpControl::ApplyNetworkMode(bool on)
{
    Record("ApplyNetworkMode");
    std::lock_guard<std::mutex> lock(m_mutex);
    m_modes.push_back(on);
}

void CFakeRcvOpControl::SetNextAdapters(const std::vector<SNetAdapterInfo>& adapters)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_next = adapters;
    m_hasNext = true;
}

bool CFakeRcvOpControl::RefreshNetAdapterList()
{
    Record("RefreshNetAdapterList");
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_hasNext)
        return adapterListChanged;
    m_hasNext = false;
    const bool changed = m_next != m_adapters;
    m_adapters = m_next;
    return changed;
}

void CFakeRcvOpControl::SetNetAdapterConnected(bool connected)
{
    Record("SetNetAdapterConnected");
    std::lock_guard<std::mutex> lock(m_mutex);
    m_connected.push_back(connected);
}

void CFakeRcvOpControl::GetNetAdapterList(std::vector<SNetAdapterInfo>& list)
{
    Record("GetNetAdapterList");
    std::lock_guard<std::mutex> lock(m_mutex);
    list = m_adapters;
}

void CFakeRcvOpControl::SetCurNetAdapter(const SNetAdapterInfo& adapter)
{
    Record("SetCurNetAdapter");
    std::lock_guard<std::mutex> lock(m_mutex);
    m_current = adapter;
    m_hasCurrent = true;
    m_currentNames.push_back(adapter.name);
}

bool CFakeRcvOpControl::GetCurNetAdapter(SNetAdapterInfo& adapter)
{
    Record("GetCurNetAdapter");
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_hasCurrent)
        adapter = m_current;
    return m_hasCurrent;
}

void CFakeRcvOpControl::DetectReceiversDirect()
{
    Record("DetectReceiversDirect");
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_detections;
    }
    detectGate.Pass();
}

void CFakeRcvOpControl::DetectReceivers(QUuid processorId,
                                        RcvStatusMap* cards, bool collectOnly)
{
    Record("DetectReceivers");
    (void)collectOnly;
    if (cards)
        cards->clear();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lastProcessor = processorId;
        ++m_detections;
    }
    detectGate.Pass();
}

void CFakeRcvOpControl::ClearRcvStatus() { Record("ClearRcvStatus"); }

bool CFakeRcvOpControl::IsOperationFinished()
{
    Record("IsOperationFinished");
    return operationFinished;
}

void CFakeRcvOpControl::UseWall(CFakeCardWall* wall)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pWall = wall;
}

void CFakeRcvOpControl::ClearCableError()
{
    Record("ClearCableError");
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pWall)
        m_pWall->ClearCableErrors();
}

SOutputMask CFakeRcvOpControl::GetPortInfo(int32_t port)
{
    Record("GetPortInfo");
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pWall ? m_pWall->PortMask(port) : SOutputMask{0, 0, 0, port};
}

void CFakeRcvOpControl::SetProgress(const SRcvCardKey& card, float value, int32_t result)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_progress.count(card) == 0)
        m_progressCards.push_back(card);
    m_progress[card] = SProgress{value, result};
}

void CFakeRcvOpControl::ClearProgress()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_progressCards.clear();
    m_progress.clear();
}

void CFakeRcvOpControl::GetRcvProgressList(std::vector<SRcvCardKey>& cards)
{
    Record("GetRcvProgressList");
    std::lock_guard<std::mutex> lock(m_mutex);
    cards = m_progressCards;
}

float CFakeRcvOpControl::GetRcvProgressValue(const SRcvCardKey& card)
{
    Record("GetRcvProgressValue");
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_progress.find(card);
    return it == m_progress.end() ? 1.0f : it->second.value;
}

int32_t CFakeRcvOpControl::GetRcvOperationResult(const SRcvCardKey& card)
{
    Record("GetRcvOperationResult");
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_progress.find(card);
    return it == m_progress.end() ? 0 : it->second.result;
}

int32_t CFakeRcvOpControl::GetOperationState()
{
    Record("GetOperationState");
    return operationState;
}

std::vector<bool> CFakeRcvOpControl::appliedModes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_modes;
}

std::vector<bool> CFakeRcvOpControl::connectedReports() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connected;
}

QUuid CFakeRcvOpControl::lastDetectedProcessor() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastProcessor;
}

SNetAdapterInfo CFakeRcvOpControl::currentAdapter() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_current;
}

std::vector<std::string> CFakeRcvOpControl::currentAdapterNames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_currentNames;
}

int CFakeRcvOpControl::detections() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_detections;
}

} // namespace tqtest
