/*
 * Stands in for the device manager and a device set in tests, with no device behind them. Apart
 * from the lock methods, the manager's interface calls record their name and then give a fixed
 * reply or one the test has set up; tests later read back the calls and arguments. One mutex
 * guards this state and the readers return copies, so a test can look while other threads still
 * call. The lock that callers take through Lock, TryLock and Unlock is a separate one, and its
 * hold depth is tracked so a test can see whether it was held during a call.
 */
#include "support/FakeDeviceManager.h"

#include <algorithm>

namespace tqtest {

// With a null buffer only the count is returned, so a caller can ask for the size, allocate and
// call again. The buffer must have room for all chains.
int32_t CFakeDeviceSet::GetChainIps(uint32_t* out)
{
    if (out) {
        for (size_t i = 0; i < m_chains.size(); ++i)
            out[i] = m_chains[i].first;
    }
    return static_cast<int32_t>(m_chains.size());
}

int32_t CFakeDeviceSet::GetChainAddresses(uint32_t* addresses, int32_t* channels)
{
    // Both arrays are needed; if either is null nothing is written and only the count comes back.
    // Entry i of one array belongs to entry i of the other.
    if (addresses && channels) {
        for (size_t i = 0; i < m_chains.size(); ++i) {
            addresses[i] = m_chains[i].first;
            channels[i] = m_chains[i].second;
        }
    }
    return static_cast<int32_t>(m_chains.size());
}

bool CFakeDeviceSet::IsChainConnected(uint32_t address)
{
    // Being in the list is all that counts as connected; the channel plays no part.
    return std::any_of(m_chains.begin(), m_chains.end(), [&](const auto& c) { return c.first == address; });
}

// Takes the state mutex itself. That mutex is not recursive, so a method must call Record before
// it takes its own guard; the other way round it would block on itself.
void CFakeDeviceManager::Record(const char* name)
{
    std::lock_guard<std::mutex> guard(m_stateMutex);
    m_calls.emplace_back(name);
}

// Keeps a bare pointer that the test must keep alive for as long as it is current. Null means no
// current device, and then the processor, receiver and function card getters return null even if
// their objects were set.
void CFakeDeviceManager::SetCurrentSet(CFakeDeviceSet* set)
{
    std::lock_guard<std::mutex> guard(m_stateMutex);
    m_current = set;
}

void CFakeDeviceManager::SetTcpPortFor(int32_t udpPort, int32_t tcpPort)
{
    std::lock_guard<std::mutex> guard(m_stateMutex);
    m_udpToTcp[udpPort] = tcpPort;
}

std::vector<int32_t> CFakeDeviceManager::LocalPorts() const
{
    std::lock_guard<std::mutex> guard(m_stateMutex);
    return m_localPorts;
}

std::vector<std::string> CFakeDeviceManager::CallNames() const
{
    std::lock_guard<std::mutex> guard(m_stateMutex);
    return m_calls;
}

// Counts exact matches of the method name, so overloads or variants such as SetSearchIpList and
// SetSearchIpListEx are counted apart.
size_t CFakeDeviceManager::CountOf(const std::string& name) const
{
    std::lock_guard<std::mutex> guard(m_stateMutex);
    return static_cast<size_t>(std::count(m_calls.begin(), m_calls.end(), name));
}

void CFakeDeviceManager::ClearCalls()
{
    std::lock_guard<std::mutex> guard(m_stateMutex);
    m_calls.clear();
}

bool CFakeDeviceManager::Lock()
{
    // The counters change only while the lock is held, after taking it here and before releasing
    // it in Unlock, so the depth never includes a caller that is still waiting.
    m_lock.lock();
    ++m_lockCalls;
    ++m_depth;
    return true;
}

void CFakeDeviceManager::Unlock()
{
    ++m_unlockCalls;
    --m_depth;
    m_lock.unlock();
}

bool CFakeDeviceManager::TryLock()
{
    // A failed attempt changes no counter, so the lock and unlock counts match once all holds are
    // released.
    if (!m_lock.try_lock())
        return false;
    ++m_lockCalls;
    ++m_depth;
    return true;
}

int32_t CFakeDeviceManager::AddLocalPorts(const int32_t* ports, int32_t count)
{
    Record("AddLocalPorts");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    // A null list or a count of 0 adds nothing. Ports already present are skipped and the order of
    // first adding is kept: 9100, 9200, 9100 leaves 9100, 9200.
    for (int32_t i = 0; ports && i < count; ++i) {
        if (std::find(m_localPorts.begin(), m_localPorts.end(), ports[i]) == m_localPorts.end())
            m_localPorts.push_back(ports[i]);
    }
    return 0;
}

int32_t CFakeDeviceManager::RemoveLocalPort(int32_t port)
{
    Record("RemoveLocalPort");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    // Port 9099 stays in the list when its removal is asked for, and the call still returns 0, as
    // it does for an unknown port.
    if (port != 9099)
        m_localPorts.erase(std::remove(m_localPorts.begin(), m_localPorts.end(), port), m_localPorts.end());
    return 0;
}

int32_t CFakeDeviceManager::GetUdpPortByTcpPort(int32_t tcpPort)
{
    Record("GetUdpPortByTcpPort");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    // The table is keyed by UDP port, so this direction needs a scan. If several UDP ports share
    // the TCP port, the first one met is returned; -1 means no pair was set with SetTcpPortFor.
    for (const auto& entry : m_udpToTcp) {
        if (entry.second == tcpPort)
            return entry.first;
    }
    return -1;
}

int32_t CFakeDeviceManager::GetTcpPortByUdpPort(int32_t udpPort)
{
    Record("GetTcpPortByUdpPort");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    auto found = m_udpToTcp.find(udpPort);
    return found == m_udpToTcp.end() ? -1 : found->second;
}

int32_t CFakeDeviceManager::SetHostCallBack(IHostCallBack* sink)
{
    Record("SetHostCallBack");
    // The sink is an atomic of its own and is stored without the state mutex.
    m_host.store(sink);
    return 0;
}

int32_t CFakeDeviceManager::SetSearchIpList(const uint32_t* addresses, int32_t count)
{
    Record("SetSearchIpList");
    std::vector<uint32_t> list;
    // A null list counts as empty, which clears the search list.
    for (int32_t i = 0; addresses && i < count; ++i)
        list.push_back(addresses[i]);
    // unique removes only neighbouring equals, so the sort must come first: 5, 3, 5 is stored as
    // 3, 5. The work is done on a local list, before the mutex is taken.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    std::lock_guard<std::mutex> guard(m_stateMutex);
    m_searchList = list;
    return 0;
}

int32_t CFakeDeviceManager::SetSearchIpListEx(const std::vector<uint32_t>& addresses)
{
    Record("SetSearchIpListEx");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    // Unlike SetSearchIpList, this keeps the order and the duplicates as given.
    m_searchList = addresses;
    return 0;
}

int32_t CFakeDeviceManager::GetSearchIpList(std::vector<uint32_t>& addresses)
{
    Record("GetSearchIpList");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    addresses = m_searchList;
    return 0;
}

IDeviceSet* CFakeDeviceManager::GetCurDeviceSet()
{
    Record("GetCurDeviceSet");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    return m_current;
}

IPelorinOP* CFakeDeviceManager::GetPelorinOP()
{
    Record("GetPelorinOP");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    // Pelorin() runs while the state mutex is held, so it must not call back into this manager.
    return m_current ? m_current->Pelorin() : nullptr;
}

// One poll uses up one scripted step. With a script of 0.2 and 0.6, the first two calls return
// false and set the progress to 0.2 and then 0.6; the third finds the script empty and answers
// from the flag that BeginOperation and EndOperation keep.
bool CFakeDeviceManager::IsOperationIdle(int32_t kind)
{
    Record("IsOperationIdle");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    auto script = m_opScripts.find(kind);
    if (script == m_opScripts.end() || script->second.empty()) {
        const auto begun = m_opIdle.find(kind);
        // A kind that was never begun counts as idle, so code that waits for it goes on at once.
        return begun == m_opIdle.end() || begun->second;
    }
    // The progress is stored before the step is dropped, so a GetOperationProgress call after this
    // poll sees the value that belongs to it.
    m_opProgress[kind] = script->second.front();
    script->second.pop_front();
    return false;
}

bool CFakeDeviceManager::IsAllIdle()
{
    Record("IsAllIdle");
    return true;
}

int32_t CFakeDeviceManager::SetHostType(int32_t code)
{
    Record("SetHostType");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    m_hostTypes.push_back(code);
    return 0;
}

int32_t CFakeDeviceManager::SearchAllDevice(bool localFirst, SProgressRange* options)
{
    Record("SearchAllDevice");
    std::function<void()> action;
    int32_t result;
    {
        // Action and result are copied under the mutex and used after its release, because the
        // action may call setters of this object, which take the same mutex. A result set from
        // inside the action therefore counts from the next search on.
        std::lock_guard<std::mutex> guard(m_stateMutex);
        action = m_searchAction;
        result = m_searchResult;
        // Only the pointer to the options is kept, for comparison; what it points at may be gone
        // when the test looks.
        m_searches.emplace_back(localFirst, options);
    }
    if (action)
        action();
    return result;
}

int32_t CFakeDeviceManager::SearchDevicesByIp(const uint32_t*, int32_t)
{
    Record("SearchDevicesByIp");
    return 0;
}

int32_t CFakeDeviceManager::SearchDevicesByAddress(const uint32_t* addresses, const int32_t* ports, int32_t count)
{
    Record("SearchDevicesByAddress");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    std::vector<std::pair<uint32_t, int32_t>> search;
    // Both arrays are read for the full count, so they must hold that many entries. A count of 0
    // still logs an empty search.
    for (int32_t i = 0; i < count; ++i)
        search.emplace_back(addresses[i], ports[i]);
    m_addressSearches.push_back(search);
    return 0;
}

int32_t CFakeDeviceManager::RemoveDeviceByAddress(uint32_t address)
{
    Record("RemoveDeviceByAddress");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    // Only logged; neither the current set nor the device list changes.
    m_removedAddresses.push_back(address);
    return 0;
}

int32_t CFakeDeviceManager::DisconnectAllDevice()
{
    Record("DisconnectAllDevice");
    return 0;
}

int32_t CFakeDeviceManager::SetSearchMode(int32_t mode)
{
    Record("SetSearchMode");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    m_searchModes.push_back(mode);
    return 0;
}

int32_t CFakeDeviceManager::SearchOneDeviceByIp(uint32_t)
{
    Record("SearchOneDeviceByIp");
    return 0;
}

bool CFakeDeviceManager::IsPcapInstalled()
{
    // Reports no capture driver, whatever adapters the test has set.
    Record("IsPcapInstalled");
    return false;
}

int32_t CFakeDeviceManager::GetNetAdapters(std::vector<SNetAdapter>& adapters)
{
    Record("GetNetAdapters");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    adapters = m_adapters;
    return 0;
}

void CFakeDeviceManager::StartSender(const std::string& adapterName)
{
    Record("StartSender");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    // Two records are kept: the history of starts, which only grows, and the current name, which
    // the stop and clear calls empty. After a start on A and a stop, the history holds A and the
    // current name is empty.
    m_senderStarts.push_back(adapterName);
    m_senderName = adapterName;
}

int32_t CFakeDeviceManager::ClearSendCache()
{
    Record("ClearSendCache");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    // Clearing the cache also forgets the current sender name, just as StopSender and
    // DestroyAllScreen do.
    m_senderName.clear();
    return 0;
}

int32_t CFakeDeviceManager::StopSender()
{
    Record("StopSender");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    m_senderName.clear();
    return 0;
}

int32_t CFakeDeviceManager::DestroyAllScreen()
{
    Record("DestroyAllScreen");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    m_senderName.clear();
    return 0;
}

std::string CFakeDeviceManager::GetCurSenderName()
{
    Record("GetCurSenderName");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    return m_senderName;
}

int32_t CFakeDeviceManager::SetDetectMask(int32_t)
{
    Record("SetDetectMask");
    return 0;
}

int32_t CFakeDeviceManager::SetAltClassFlag(bool)
{
    Record("SetAltClassFlag");
    return 0;
}

int32_t CFakeDeviceManager::SetCurDevice(const GUID*)
{
    Record("SetCurDevice");
    return 0;
}

int32_t CFakeDeviceManager::SetCustomID(int32_t)
{
    Record("SetCustomID");
    return 0;
}

int32_t CFakeDeviceManager::SetCurDeviceByIp(uint32_t)
{
    Record("SetCurDeviceByIp");
    return 0;
}

int32_t CFakeDeviceManager::SearchProcessors(uint32_t*)
{
    Record("SearchProcessors");
    return 0;
}

int32_t CFakeDeviceManager::GetAllDeviceIp(SDeviceBrief* out)
{
    Record("GetAllDeviceIp");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    // Notes how deep the manager lock was held at this moment; 0 means nobody held it. The depth
    // is not tied to a thread, so a hold by another thread counts too.
    m_briefDepths.push_back(m_depth.load());
    // A null buffer gives only the count. Otherwise the buffer must have room for all the entries,
    // since the caller passes no size.
    for (size_t i = 0; out && i < m_briefs.size(); ++i)
        out[i] = m_briefs[i];
    return static_cast<int32_t>(m_briefs.size());
}

int32_t CFakeDeviceManager::GetCurDeviceIp(uint32_t* address)
{
    Record("GetCurDeviceIp");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    // The pointer itself is logged, null included, so a test can check what the caller passed. It
    // must not be followed later, as it may point at a local variable that is gone.
    m_curIpPointers.push_back(address);
    // Until SetCurDeviceIpAnswer is called, the result is 0 and the caller's variable is left as
    // it was.
    if (!m_curIpSet)
        return 0;
    // The address is written only along with a result of 0; on another result the caller keeps its
    // old value.
    if (m_curIpResult == 0 && address)
        *address = m_curIp;
    return m_curIpResult;
}

int32_t CFakeDeviceManager::GetChainIdsById(const GUID*, uint32_t*)
{
    Record("GetChainIdsById");
    return 0;
}

IDeviceSet* CFakeDeviceManager::GetDeviceSetById(const GUID*)
{
    Record("GetDeviceSetById");
    return nullptr;
}

int32_t CFakeDeviceManager::GetProcessorIdList(int32_t*, int32_t*)
{
    Record("GetProcessorIdList");
    return 0;
}

int32_t CFakeDeviceManager::SelectDeviceByNo(const uint8_t*)
{
    Record("SelectDeviceByNo");
    return 0;
}

int32_t CFakeDeviceManager::ReservedOperation()
{
    Record("ReservedOperation");
    return 0;
}

bool CFakeDeviceManager::HasProcessorIds()
{
    Record("HasProcessorIds");
    return false;
}

int32_t CFakeDeviceManager::ExportEmulationData(CHWParamReceiver*, int32_t)
{
    Record("ExportEmulationData");
    return 0;
}

IDeviceInfo* CFakeDeviceManager::GetCurDeviceInfo()
{
    Record("GetCurDeviceInfo");
    return nullptr;
}

IProcessorInfo* CFakeDeviceManager::GetProcessorInfo()
{
    Record("GetProcessorInfo");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    // The object set by the test is shown only while there is a current set. The other processor,
    // receiver and function card getters follow the same rule, so a test must call SetCurrentSet
    // as well as the matching setter.
    return m_current ? m_prcInfo : nullptr;
}

IProcessorSInfo* CFakeDeviceManager::GetProcessorSInfo()
{
    Record("GetProcessorSInfo");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    return m_current ? m_sInfo : nullptr;
}

IProcessorZInfo* CFakeDeviceManager::GetProcessorZInfo()
{
    Record("GetProcessorZInfo");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    return m_current ? m_zInfo : nullptr;
}

IProcessorVInfo* CFakeDeviceManager::GetProcessorVInfo()
{
    Record("GetProcessorVInfo");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    return m_current ? m_vInfo : nullptr;
}

IReceiverInfo* CFakeDeviceManager::GetReceiverInfo()
{
    Record("GetReceiverInfo");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    return m_current ? m_rcvInfo : nullptr;
}

IFuncCardInfo* CFakeDeviceManager::GetFuncCardInfo()
{
    Record("GetFuncCardInfo");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    return m_current ? m_cardInfo : nullptr;
}

IFiberSRInfo* CFakeDeviceManager::GetFiberSRInfo()
{
    Record("GetFiberSRInfo");
    return nullptr;
}

IProcessorOP* CFakeDeviceManager::GetProcessorOP()
{
    Record("GetProcessorOP");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    return m_current ? m_prcOp : nullptr;
}

IProcessorSOP* CFakeDeviceManager::GetProcessorSOP()
{
    Record("GetProcessorSOP");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    return m_current ? m_sOp : nullptr;
}

IProcessorSUpgrade* CFakeDeviceManager::GetProcessorSUpgrade()
{
    Record("GetProcessorSUpgrade");
    return nullptr;
}

IProcessorZOP* CFakeDeviceManager::GetProcessorZOP()
{
    Record("GetProcessorZOP");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    return m_current ? m_zOp : nullptr;
}

IProcessorZUpgrade* CFakeDeviceManager::GetProcessorZUpgrade()
{
    Record("GetProcessorZUpgrade");
    return nullptr;
}

IProcessorVOP* CFakeDeviceManager::GetProcessorVOP()
{
    Record("GetProcessorVOP");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    return m_current ? m_vOp : nullptr;
}

IProcessorVUpgrade* CFakeDeviceManager::GetProcessorVUpgrade()
{
    Record("GetProcessorVUpgrade");
    return nullptr;
}

IReceiverOP* CFakeDeviceManager::GetReceiverOP()
{
    Record("GetReceiverOP");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    return m_current ? m_rcvOp : nullptr;
}

IReceiverUpgrade* CFakeDeviceManager::GetReceiverUpgrade()
{
    Record("GetReceiverUpgrade");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    return m_current ? m_rcvUpgrade : nullptr;
}

IFuncCardOP* CFakeDeviceManager::GetFuncCardOP()
{
    Record("GetFuncCardOP");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    return m_current ? m_cardOp : nullptr;
}

IFuncCardUpgrade* CFakeDeviceManager::GetFuncCardUpgrade()
{
    Record("GetFuncCardUpgrade");
    return nullptr;
}

IFiberSROP* CFakeDeviceManager::GetFiberSROP()
{
    Record("GetFiberSROP");
    return nullptr;
}

IFiberSRUpgrade* CFakeDeviceManager::GetFiberSRUpgrade()
{
    Record("GetFiberSRUpgrade");
    return nullptr;
}

IRcvParamKeeper* CFakeDeviceManager::GetRcvParamKeeper()
{
    Record("GetRcvParamKeeper");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    // This and the next two managers do not depend on the current set; they are returned as soon
    // as SetRcvManagers has stored them.
    return m_rcvKeeper;
}

IRcvLayoutManager* CFakeDeviceManager::GetRcvLayoutManager()
{
    Record("GetRcvLayoutManager");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    return m_rcvLayout;
}

IRcvUpgradeCmdManager* CFakeDeviceManager::GetRcvUpgradeCmdManager()
{
    Record("GetRcvUpgradeCmdManager");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    return m_rcvUpgradeCmds;
}

// Resets the kind to progress 0, result 1 and busy. The result stays 1 until SetOperation changes
// it, because EndOperation does not touch it. Steps already scripted for the kind are kept.
int32_t CFakeDeviceManager::BeginOperation(int32_t kind)
{
    Record("BeginOperation");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    m_opProgress[kind] = 0.0f;
    m_opResult[kind] = 1;
    m_opIdle[kind] = false;
    m_opCalls.emplace_back(kind, "Begin");
    return 0;
}

int32_t CFakeDeviceManager::EndOperation(int32_t kind, bool idle)
{
    Record("EndOperation");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    // The caller decides whether the kind becomes idle: ending with false leaves it busy, and
    // IsOperationIdle goes on returning false. The log tells the two apart as "End idle" and
    // "End".
    m_opIdle[kind] = idle;
    m_opCalls.emplace_back(kind, idle ? "End idle" : "End");
    return 0;
}

float CFakeDeviceManager::GetOperationProgress(int32_t kind)
{
    Record("GetOperationProgress");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    const auto found = m_opProgress.find(kind);
    // A kind with no progress stored reads as 0, the same as one that has just begun.
    return found == m_opProgress.end() ? 0.0f : found->second;
}

int32_t CFakeDeviceManager::GetOperationResult(int32_t kind)
{
    Record("GetOperationResult");
    std::lock_guard<std::mutex> guard(m_stateMutex);
    const auto found = m_opResult.find(kind);
    // An unknown kind gives 0, while one that has begun gives 1 until another result is set.
    return found == m_opResult.end() ? 0 : found->second;
}

bool CFakeDeviceManager::CancelOperation(int32_t)
{
    Record("CancelOperation");
    // Cancelling is refused and changes nothing, and IsOperationCancelled agrees by returning
    // false too.
    return false;
}

bool CFakeDeviceManager::IsOperationCancelled(int32_t)
{
    Record("IsOperationCancelled");
    return false;
}

} // namespace tqtest

namespace tqtest {

// The objects stay owned by the test. They are swapped together under one lock, so no caller sees
// the new info object stored without its operation object.
void CFakeDeviceManager::SetProcessorV(IProcessorVInfo* info, IProcessorVOP* op)
{
    std::lock_guard<std::mutex> guard(m_stateMutex);
    m_vInfo = info;
    m_vOp = op;
}

// The action runs on the thread that calls SearchAllDevice, in each search until it is replaced;
// an empty function turns it off. It can, for example, set a new current set to play a device
// being found.
void CFakeDeviceManager::OnSearchAll(std::function<void()> action)
{
    std::lock_guard<std::mutex> guard(m_stateMutex);
    m_searchAction = std::move(action);
}

// One inner list per SearchDevicesByAddress call, with address and port pairs in the order passed.
std::vector<std::vector<std::pair<uint32_t, int32_t>>> CFakeDeviceManager::AddressSearches() const
{
    std::lock_guard<std::mutex> guard(m_stateMutex);
    return m_addressSearches;
}

std::vector<uint32_t> CFakeDeviceManager::RemovedAddresses() const
{
    std::lock_guard<std::mutex> guard(m_stateMutex);
    return m_removedAddresses;
}

// The list as stored, so sorted and without duplicates after SetSearchIpList but unchanged after
// SetSearchIpListEx.
std::vector<uint32_t> CFakeDeviceManager::SearchList() const
{
    std::lock_guard<std::mutex> guard(m_stateMutex);
    return m_searchList;
}

void CFakeDeviceManager::SetFuncCard(IFuncCardInfo* info, IFuncCardOP* op)
{
    std::lock_guard<std::mutex> guard(m_stateMutex);
    m_cardInfo = info;
    m_cardOp = op;
}

void CFakeDeviceManager::SetProcessor(IProcessorInfo* info, IProcessorOP* op)
{
    std::lock_guard<std::mutex> guard(m_stateMutex);
    m_prcInfo = info;
    m_prcOp = op;
}

void CFakeDeviceManager::SetProcessorS(IProcessorSInfo* info, IProcessorSOP* op)
{
    std::lock_guard<std::mutex> guard(m_stateMutex);
    m_sInfo = info;
    m_sOp = op;
}

void CFakeDeviceManager::SetProcessorZ(IProcessorZInfo* info, IProcessorZOP* op)
{
    std::lock_guard<std::mutex> guard(m_stateMutex);
    m_zInfo = info;
    m_zOp = op;
}

// Holds for all later searches, not just the next one.
void CFakeDeviceManager::SetSearchResult(int32_t result)
{
    std::lock_guard<std::mutex> guard(m_stateMutex);
    m_searchResult = result;
}

std::vector<std::pair<bool, SProgressRange*>> CFakeDeviceManager::AllSearches() const
{
    std::lock_guard<std::mutex> guard(m_stateMutex);
    return m_searches;
}

void CFakeDeviceManager::SetDeviceBriefs(std::vector<SDeviceBrief> briefs)
{
    std::lock_guard<std::mutex> guard(m_stateMutex);
    m_briefs = std::move(briefs);
}

// One depth per GetAllDeviceIp call, in call order; an entry of 1 or more shows that the manager
// lock was held.
std::vector<int> CFakeDeviceManager::DeviceBriefLockDepths() const
{
    std::lock_guard<std::mutex> guard(m_stateMutex);
    return m_briefDepths;
}

void CFakeDeviceManager::SetCurDeviceIpAnswer(int32_t result, uint32_t address)
{
    std::lock_guard<std::mutex> guard(m_stateMutex);
    // The flag is needed because a result of 0 with address 0 is a valid answer, different from no
    // answer set.
    m_curIpSet = true;
    m_curIpResult = result;
    m_curIp = address;
}

std::vector<uint32_t*> CFakeDeviceManager::CurDeviceIpPointers() const
{
    std::lock_guard<std::mutex> guard(m_stateMutex);
    return m_curIpPointers;
}

void CFakeDeviceManager::SetReceiver(IReceiverOP* op, IReceiverUpgrade* upgrade, IReceiverInfo* info)
{
    std::lock_guard<std::mutex> guard(m_stateMutex);
    m_rcvOp = op;
    m_rcvUpgrade = upgrade;
    m_rcvInfo = info;
}

// Replaces all three at once, so a manager that is to stay must be passed again.
void CFakeDeviceManager::SetRcvManagers(IRcvParamKeeper* keeper, IRcvLayoutManager* layout,
                                        IRcvUpgradeCmdManager* upgrade)
{
    std::lock_guard<std::mutex> guard(m_stateMutex);
    m_rcvKeeper = keeper;
    m_rcvLayout = layout;
    m_rcvUpgradeCmds = upgrade;
}

void CFakeDeviceManager::SetAdapters(std::vector<SNetAdapter> adapters)
{
    std::lock_guard<std::mutex> guard(m_stateMutex);
    m_adapters = std::move(adapters);
}

std::vector<int32_t> CFakeDeviceManager::SearchModes() const
{
    std::lock_guard<std::mutex> guard(m_stateMutex);
    return m_searchModes;
}

std::vector<int32_t> CFakeDeviceManager::HostTypes() const
{
    std::lock_guard<std::mutex> guard(m_stateMutex);
    return m_hostTypes;
}

std::vector<std::string> CFakeDeviceManager::SenderStarts() const
{
    std::lock_guard<std::mutex> guard(m_stateMutex);
    return m_senderStarts;
}

// Sets progress and result but not the idle flag, so the kind does not become busy or idle by
// this. A scripted step used up later overwrites the progress set here.
void CFakeDeviceManager::SetOperation(int32_t kind, float progress, int32_t result)
{
    std::lock_guard<std::mutex> guard(m_stateMutex);
    m_opProgress[kind] = progress;
    m_opResult[kind] = result;
}

// Begin and end calls of all kinds in one list, so the order between different operations can be
// checked.
std::vector<std::pair<int32_t, std::string>> CFakeDeviceManager::OperationCalls() const
{
    std::lock_guard<std::mutex> guard(m_stateMutex);
    return m_opCalls;
}

void CFakeDeviceManager::ScriptOperation(int32_t kind, std::vector<float> progress)
{
    std::lock_guard<std::mutex> guard(m_stateMutex);
    auto& script = m_opScripts[kind];
    // Steps are added behind those not yet used: scripting 0.1 and later 0.5 gives two busy polls
    // in that order. An empty list changes nothing.
    script.insert(script.end(), progress.begin(), progress.end());
}

} // namespace tqtest
