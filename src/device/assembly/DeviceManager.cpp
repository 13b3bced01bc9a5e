/*
 * Holds the device sets, the current device's identity and the settings for searching, and is the
 * single entry point to them. Searches are delegated to the detection runs, raw-Ethernet work to
 * the sender control, and the state of long operations to the operation table. Calls that would
 * pull devices away first ask that table whether everything is idle. Accessors of the current
 * device start from CurrentSet, which may run a due search, and walk down from the set, giving
 * null as soon as a step is absent. The settings mutex guards the port map, the address list and
 * the sender name, apart from the lock that callers take through Lock.
 */
#include "assembly/DeviceManager.h"

#include <algorithm>
#include <arpa/inet.h>
#include <set>
#include <unistd.h>

#include "TQHVNDevice/IDeviceInfo.h"
#include "TQHVNDevice/IDeviceOP.h"
#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/IProcessorOP.h"
#include "TQHVNDevice/ResultCodes.h"
#include "manager/DeviceSet.h"
#include "core/OperationTable.h"
#include "tqcommon/Assert.h"
#include "tqcommon/OwnedPtrs.h"

namespace {
const uint32_t kLoopbackAddress = htonl(0x7F000001u); // 127.0.0.1, network order
} // namespace

CDeviceManager* CDeviceManager::GetInstance()
{
    // Built on the first call, which C++ makes thread-safe for a local static, and destroyed at
    // program exit.
    static CDeviceManager manager;
    return &manager;
}

extern "C" TQHVNDEVICE_EXPORT IDeviceManager* GetHwDeviceManager()
{
    return CDeviceManager::GetInstance();
}

// A null table selects the global one, so managers built that way share their operation state.
CDeviceManager::CDeviceManager(COperationTable* table) : m_ops(table ? table : &COperationTable::Global())
{
    if (gethostname(m_hostName, sizeof(m_hostName) - 1) != 0)
        m_hostName[0] = 0;
    // gethostname may leave a truncated name without its terminator, so the last byte is set to
    // zero in any case.
    m_hostName[sizeof(m_hostName) - 1] = 0;
    // The default port is present from the start with the value false; ports given to
    // AddLocalPorts get true.
    m_localPorts[kDefaultLocalPort] = false;
    m_pDetectionRuns = CreateDetectionRuns(this);
    m_pRawSender = CreateRawSenderControl();
}

CDeviceManager::~CDeviceManager()
{
    // Device sets go first, then the links, then the detection runs. The helper managers, which
    // were created with a pointer to this object, are dropped while its other members still exist.
    DestroyAllDeviceSets();
    if (m_pDetectionRuns)
        m_pDetectionRuns->CloseAllLinks();
    m_pDetectionRuns.reset();
    m_rcvUpgradeCmdManager = {};
    m_rcvLayoutManager = {};
    m_rcvParamKeeper = {};
    m_pRawSender.reset();
}

// --- lock ------------------------------------------------------------------

bool CDeviceManager::Lock()
{
    m_lock.lock();
    // Owner and depth are written only after the mutex has been taken, so no other holder can be
    // changing them.
    m_lockOwner = std::this_thread::get_id();
    ++m_lockDepth;
    return true;
}

void CDeviceManager::Unlock()
{
    // The owner is read before it is known that this thread holds the lock. That works because
    // only this thread ever stores its own id, so a match proves ownership.
    if (m_lockOwner.load() != std::this_thread::get_id()) {
        TQ_ASSERT_MSG(false, "Unlock by a thread that does not hold the device manager lock");
        return;
    }
    // After two Locks, the first Unlock leaves depth 1 and keeps the owner; the second clears it.
    // This must come before the mutex is released, or it could wipe the id of the next holder.
    if (--m_lockDepth == 0)
        m_lockOwner = std::thread::id();
    m_lock.unlock();
}

bool CDeviceManager::TryLock()
{
    if (!m_lock.try_lock())
        return false;
    m_lockOwner = std::this_thread::get_id();
    ++m_lockDepth;
    return true;
}

// --- settings ----------------------------------------------------------------

int32_t CDeviceManager::SetHostType(int32_t code)
{
    m_hostType = code;
    return 0;
}

int32_t CDeviceManager::AddLocalPorts(const int32_t* ports, int32_t count)
{
    std::lock_guard<std::mutex> lock(m_settingsMutex);
    // A null array or a count of 0 or less adds nothing and still returns 0. A port already in the
    // map is set to true, the default port included.
    for (int32_t i = 0; ports && i < count; ++i)
        m_localPorts[ports[i]] = true;
    return 0;
}

int32_t CDeviceManager::RemoveLocalPort(int32_t port)
{
    // Removing a port can close a link, so it is refused while an operation runs.
    if (!IsAllIdle())
        return hvn::E_OP_RUNNING;
    {
        std::lock_guard<std::mutex> lock(m_settingsMutex);
        m_localPorts.erase(port);
        // The default port cannot be taken out for good: erasing it puts it back at once with the
        // value false.
        if (m_localPorts.find(kDefaultLocalPort) == m_localPorts.end())
            m_localPorts[kDefaultLocalPort] = false;
    }
    // The settings mutex is already released here, so it is not held while the link is removed.
    // Only the loopback link on this port is meant, not a remote device using the same port
    // number.
    if (m_pDetectionRuns)
        m_pDetectionRuns->RemoveLink(kLoopbackAddress, port);
    // The current device may have gone with the link.
    FixCurrentDevice();
    return 0;
}

std::map<int32_t, bool> CDeviceManager::GetLocalPorts()
{
    std::lock_guard<std::mutex> lock(m_settingsMutex);
    return m_localPorts;
}

int32_t CDeviceManager::GetUdpPortByTcpPort(int32_t tcpPort)
{
    // Without detection runs the answer is -1.
    return m_pDetectionRuns ? m_pDetectionRuns->GetUdpPortByTcpPort(tcpPort) : -1;
}

int32_t CDeviceManager::GetTcpPortByUdpPort(int32_t udpPort)
{
    return m_pDetectionRuns ? m_pDetectionRuns->GetTcpPortByUdpPort(udpPort) : -1;
}

CDeviceChainIO* CDeviceManager::FindLinkChain(int32_t deviceClass, uint32_t address, int32_t typeMask, int32_t port)
{
    return m_pDetectionRuns ? m_pDetectionRuns->FindLinkChain(deviceClass, address, typeMask, port) : nullptr;
}

int32_t CDeviceManager::SetHostCallBack(IHostCallBack* sink)
{
    m_hostCallBack.Set(sink);
    return 0;
}

int32_t CDeviceManager::SetSearchMode(int32_t mode)
{
    m_searchMode = mode;
    // Every mode except 2 drops the address list and reports it as changed, even if it was empty
    // before.
    if (mode != 2) {
        std::lock_guard<std::mutex> lock(m_settingsMutex);
        m_searchIpList.clear();
        m_ipListChanged = true;
    }
    return 0;
}

int32_t CDeviceManager::SetDetectMask(int32_t mask)
{
    // Setting the same mask again returns before the idle check and leaves the connected devices
    // alone.
    if (mask == m_detectMask.load())
        return 0;
    if (!IsAllIdle())
        return hvn::E_OP_RUNNING;
    // Devices found under the old mask are dropped and their links closed before the new mask is
    // stored.
    DestroyAllDeviceSets();
    if (m_pDetectionRuns)
        m_pDetectionRuns->CloseAllLinks();
    // Only 1 to 3 are accepted; 0 or 5, for example, is stored as 1.
    m_detectMask = (mask >= 1 && mask <= 3) ? mask : 1;
    return 0;
}

int32_t CDeviceManager::SetSearchIpList(const uint32_t* addresses, int32_t count)
{
    // The set sorts the addresses and removes duplicates, so {3, 1, 3} and {1, 3} give the same
    // list and the second does not count as a change.
    std::set<uint32_t> ordered;
    for (int32_t i = 0; addresses && i < count; ++i)
        ordered.insert(addresses[i]);
    std::vector<uint32_t> list(ordered.begin(), ordered.end());
    std::lock_guard<std::mutex> lock(m_settingsMutex);
    // The comparison has to come before the move, which takes the contents out of list.
    m_ipListChanged = (list != m_searchIpList);
    m_searchIpList = std::move(list);
    return 0;
}

int32_t CDeviceManager::SetSearchIpListEx(const std::vector<uint32_t>& addresses)
{
    return SetSearchIpList(addresses.data(), static_cast<int32_t>(addresses.size()));
}

int32_t CDeviceManager::GetSearchIpList(std::vector<uint32_t>& addresses)
{
    std::lock_guard<std::mutex> lock(m_settingsMutex);
    addresses = m_searchIpList;
    return 0;
}

bool CDeviceManager::IsIpListChanged()
{
    std::lock_guard<std::mutex> lock(m_settingsMutex);
    return m_ipListChanged;
}

void CDeviceManager::SetIpListChanged(bool changed)
{
    std::lock_guard<std::mutex> lock(m_settingsMutex);
    m_ipListChanged = changed;
}

int32_t CDeviceManager::SetAltClassFlag(bool on)
{
    // Only a real change asks for a new search; it runs when SearchIfNeeded is next called.
    if (on != m_altClassFlag.load())
        m_needSearch = true;
    m_altClassFlag = on;
    return 0;
}

int32_t CDeviceManager::SetCustomID(int32_t id)
{
    ForwardCustomID(id);
    return 0;
}

// --- device sets ----------------------------------------------------------------

CDeviceSet* CDeviceManager::FindSet(const GUID& id)
{
    for (CDeviceSet* s : m_deviceSets)
        if (s && s->GetDeviceId() == id)
            return s;
    return nullptr;
}

void CDeviceManager::FixCurrentDevice()
{
    // A current identity that is still known is kept. With no sets at all the old identity also
    // stays, so it applies again if a set with that id returns.
    if (!FindSet(m_curDeviceId) && !m_deviceSets.empty() && m_deviceSets.front())
        m_curDeviceId = m_deviceSets.front()->GetDeviceId();
}

void CDeviceManager::DestroyAllDeviceSets()
{
    ClearOwnedPtrs(m_deviceSets);
}

void CDeviceManager::SetDetectionRuns(std::unique_ptr<IDetectionRuns> runs)
{
    // Takes ownership and destroys the previous runs. Null is allowed: the methods here test the
    // pointer before using it.
    m_pDetectionRuns = std::move(runs);
}

void CDeviceManager::SetRawSenderControl(std::unique_ptr<IRawSenderControl> control)
{
    m_pRawSender = std::move(control);
}

int32_t CDeviceManager::EndSearch()
{
    // Shared end of the searches. The current device and the search flag are settled before the
    // detect operation is ended, so whoever waits for that end finds both up to date.
    FixCurrentDevice();
    m_needSearch = false;
    m_ops->End(kOpDetect, true);
    return 0;
}

int32_t CDeviceManager::SearchAllDevice(bool localFirst, SProgressRange* options)
{
    // A refused search leaves m_needSearch as it was, so a due search is not lost.
    if (!IsAllIdle())
        return hvn::E_OP_RUNNING;
    m_ops->Begin(kOpDetect);
    if (m_pDetectionRuns)
        m_pDetectionRuns->SearchAll(localFirst, options);
    return EndSearch();
}

int32_t CDeviceManager::SearchDevicesByIp(const uint32_t* addresses, int32_t count)
{
    if (m_pDetectionRuns)
        m_pDetectionRuns->SearchByIp(addresses, count);
    return EndSearch();
}

int32_t CDeviceManager::SearchDevicesByAddress(const uint32_t* addresses, const int32_t* ports, int32_t count)
{
    if (m_pDetectionRuns)
        m_pDetectionRuns->SearchByAddress(addresses, ports, count);
    return EndSearch();
}

// Returns 1 if the address belongs to a set and its chain is connected. 0 covers both an
// unconnected chain and an address that was not found.
int32_t CDeviceManager::SearchOneDeviceByIp(uint32_t address)
{
    SearchDevicesByIp(&address, 1);
    for (CDeviceSet* s : m_deviceSets) {
        // GetChainIps is called twice: with null it only gives the number of addresses, then it
        // fills a buffer of that size.
        const int32_t n = s->GetChainIps(nullptr);
        if (n <= 0)
            break;
        std::vector<uint32_t> ips(static_cast<size_t>(n));
        s->GetChainIps(ips.data());
        if (std::find(ips.begin(), ips.end(), address) != ips.end())
            return s->IsChainConnected(address) ? 1 : 0;
    }
    return 0;
}

int32_t CDeviceManager::SearchProcessors(uint32_t* addresses)
{
    return m_pDetectionRuns ? m_pDetectionRuns->SearchProcessors(addresses) : 0;
}

int32_t CDeviceManager::RemoveDeviceByAddress(uint32_t address)
{
    if (!IsAllIdle())
        return hvn::E_OP_RUNNING;
    if (m_pDetectionRuns)
        m_pDetectionRuns->RemoveLink(address, -1);
    // If the removed link carried the current device, the first remaining set takes its place.
    FixCurrentDevice();
    return 0;
}

int32_t CDeviceManager::DisconnectAllDevice()
{
    if (!IsAllIdle())
        return hvn::E_OP_RUNNING;
    DestroyAllDeviceSets();
    if (m_pDetectionRuns)
        m_pDetectionRuns->CloseAllLinks();
    return 0;
}

void CDeviceManager::SearchIfNeeded()
{
    // The search result is ignored on purpose of the flow here: if an operation is running, the
    // callers go on with the sets already known and the flag stays set for the next call.
    if (m_needSearch.load())
        SearchAllDevice(false, nullptr);
}

int32_t CDeviceManager::SetCurDevice(const GUID* id)
{
    // A null or unknown id leaves the current device unchanged.
    if (!id || !FindSet(*id))
        return hvn::E_NO_DEVICE_OBJECT;
    m_curDeviceId = *id;
    return 0;
}

int32_t CDeviceManager::SetCurDeviceByIp(uint32_t address)
{
    // The due search runs before the address is checked, so even address 0 can trigger one.
    SearchIfNeeded();
    if (address == 0)
        return hvn::E_ADDRESS_ZERO;
    for (CDeviceSet* s : m_deviceSets) {
        const int32_t n = s->GetChainIps(nullptr);
        if (n <= 0)
            continue;
        std::vector<uint32_t> ips(static_cast<size_t>(n));
        s->GetChainIps(ips.data());
        if (std::find(ips.begin(), ips.end(), address) != ips.end()) {
            m_curDeviceId = s->GetDeviceId();
            // Remembers which chain was asked for. In a set with several chains, GetCurDeviceIp
            // then returns this address and not the set's first.
            m_curDeviceIp = address;
            return 0;
        }
    }
    return hvn::E_NO_SUCH_ADDRESS;
}

int32_t CDeviceManager::GetAllDeviceIp(SDeviceBrief* out)
{
    // The count is returned even when out is null, so a caller can ask for it first and then pass
    // an array with at least that many entries.
    const int32_t count = static_cast<int32_t>(m_deviceSets.size());
    for (int32_t i = 0; out && i < count; ++i) {
        CDeviceSet* s = m_deviceSets[static_cast<size_t>(i)];
        SDeviceBrief& b = out[i];
        b.id = s->GetDeviceId();
        b.deviceClass = s->GetDeviceClass();
        b.processorType = s->GetProcessorType();
        b.typeCode = static_cast<uint8_t>(s->GetTypeCode());
        b.address = 0;
        // GetChainIps writes all addresses of the set, and there is room for one here. A set with
        // no chain or with several, say three, therefore reports address 0.
        if (s->GetChainIps(nullptr) == 1)
            s->GetChainIps(&b.address);
    }
    return count;
}

int32_t CDeviceManager::GetCurDeviceIp(uint32_t* address)
{
    if (!address)
        return hvn::E_NULL_ARG;
    // An address chosen through SetCurDeviceByIp takes precedence; otherwise the first chain of
    // the current set is used.
    if (m_curDeviceIp != 0) {
        *address = m_curDeviceIp;
        return 0;
    }
    CDeviceSet* s = FindSet(m_curDeviceId);
    if (!s)
        return hvn::E_NO_SUCH_ADDRESS;
    const int32_t n = s->GetChainIps(nullptr);
    if (n <= 0)
        return hvn::E_NO_SUCH_ADDRESS;
    std::vector<uint32_t> ips(static_cast<size_t>(n));
    s->GetChainIps(ips.data());
    *address = ips.front();
    return 0;
}

int32_t CDeviceManager::GetChainIdsById(const GUID* id, uint32_t* addresses)
{
    SearchIfNeeded();
    CDeviceSet* s = id ? FindSet(*id) : nullptr;
    // A null or unknown id gives 0. With null addresses only the count is returned.
    return s ? s->GetChainIps(addresses) : 0;
}

CDeviceSet* CDeviceManager::CurrentSet()
{
    SearchIfNeeded();
    if (CDeviceSet* s = FindSet(m_curDeviceId))
        return s;
    // Falls back to the first set without making it current: m_curDeviceId is not touched.
    return m_deviceSets.empty() ? nullptr : m_deviceSets.front();
}

IDeviceSet* CDeviceManager::GetCurDeviceSet()
{
    return CurrentSet();
}

IDeviceSet* CDeviceManager::GetDeviceSetById(const GUID* id)
{
    SearchIfNeeded();
    // There is no fallback here, unlike GetCurDeviceSet: an unknown id gives null.
    return id ? FindSet(*id) : nullptr;
}

int32_t CDeviceManager::GetProcessorIdList(int32_t* ids, int32_t* count)
{
    // ids must have room for the whole list; count is only written and is not read as a capacity.
    if (!ids || !count)
        return 0;
    std::copy(m_processorIds.begin(), m_processorIds.end(), ids);
    *count = static_cast<int32_t>(m_processorIds.size());
    return 0;
}

int32_t CDeviceManager::SelectDeviceByNo(const uint8_t* record)
{
    if (!record)
        return 0;
    // The set whose type code equals record[8] is not made current; only an
    // unknown current identity is replaced by the first set's.
    FixCurrentDevice();
    return 0;
}

int32_t CDeviceManager::ReservedOperation()
{
    return 0;
}

bool CDeviceManager::HasProcessorIds()
{
    return !m_processorIds.empty();
}

int32_t CDeviceManager::ExportEmulationData(CHWParamReceiver* receiver, int32_t flag)
{
    return RunEmulationExport(this, receiver, flag);
}

// --- raw-Ethernet adapters and sender ---------------------------------------------

bool CDeviceManager::IsPcapInstalled()
{
    return m_pRawSender && m_pRawSender->IsPcapInstalled();
}

int32_t CDeviceManager::GetNetAdapters(std::vector<SNetAdapter>& adapters)
{
    // Cleared first, so without a sender control the caller gets an empty list and not its old
    // entries.
    adapters.clear();
    if (m_pRawSender)
        m_pRawSender->GetNetAdapters(adapters);
    return 0;
}

void CDeviceManager::StartSender(const std::string& adapterName)
{
    // The name is stored only once the sender has started; after a failed start the previous name
    // stays.
    if (m_pRawSender && m_pRawSender->StartSender(adapterName)) {
        std::lock_guard<std::mutex> lock(m_settingsMutex);
        m_curSenderName = adapterName;
    }
}

int32_t CDeviceManager::ClearSendCache()
{
    if (m_pRawSender)
        m_pRawSender->ClearSendCache();
    // The mutex is taken only for the name, after the call into the sender control. The name is
    // cleared even if there is no such control, and the same holds for StopSender and
    // DestroyAllScreen.
    std::lock_guard<std::mutex> lock(m_settingsMutex);
    m_curSenderName.clear();
    return 0;
}

int32_t CDeviceManager::StopSender()
{
    if (m_pRawSender)
        m_pRawSender->StopSender();
    std::lock_guard<std::mutex> lock(m_settingsMutex);
    m_curSenderName.clear();
    return 0;
}

int32_t CDeviceManager::DestroyAllScreen()
{
    if (m_pRawSender)
        m_pRawSender->DestroyAllScreen();
    std::lock_guard<std::mutex> lock(m_settingsMutex);
    m_curSenderName.clear();
    return 0;
}

std::string CDeviceManager::GetCurSenderName()
{
    std::lock_guard<std::mutex> lock(m_settingsMutex);
    return m_curSenderName;
}

// --- accessors of the current device ------------------------------------------------

IDeviceInfo* CDeviceManager::GetCurDeviceInfo()
{
    // May run a due search first, so this call and the info getters built on it can take as long
    // as a search.
    CDeviceSet* s = CurrentSet();
    return s ? s->GetDeviceInfo() : nullptr;
}

IProcessorInfo* CDeviceManager::GetProcessorInfo()
{
    IDeviceInfo* i = GetCurDeviceInfo();
    return i ? i->GetProcessorInfo() : nullptr;
}

IProcessorSInfo* CDeviceManager::GetProcessorSInfo()
{
    IProcessorInfo* p = GetProcessorInfo();
    return p ? p->GetProcessorSInfo() : nullptr;
}

IProcessorZInfo* CDeviceManager::GetProcessorZInfo()
{
    IProcessorInfo* p = GetProcessorInfo();
    return p ? p->GetProcessorZInfo() : nullptr;
}

IProcessorVInfo* CDeviceManager::GetProcessorVInfo()
{
    IProcessorInfo* p = GetProcessorInfo();
    return p ? p->GetProcessorVInfo() : nullptr;
}

IReceiverInfo* CDeviceManager::GetReceiverInfo()
{
    IDeviceInfo* i = GetCurDeviceInfo();
    return i ? i->GetReceiverInfo() : nullptr;
}

IFuncCardInfo* CDeviceManager::GetFuncCardInfo()
{
    IDeviceInfo* i = GetCurDeviceInfo();
    return i ? i->GetFuncCardInfo() : nullptr;
}

IFiberSRInfo* CDeviceManager::GetFiberSRInfo()
{
    IDeviceInfo* i = GetCurDeviceInfo();
    return i ? i->GetFiberSRInfo() : nullptr;
}

// Each use defines one member function that calls the method of the same name on the current set's
// IDeviceOP. TQ_CURRENT_OP(IReceiverOP, GetReceiverOP), for example, defines
// CDeviceManager::GetReceiverOP, which gives null without a set or without its operation object.
#define TQ_CURRENT_OP(Type, Name)                    \
    Type* CDeviceManager::Name()                     \
    {                                                \
        CDeviceSet* s = CurrentSet();                \
        IDeviceOP* op = s ? s->GetDeviceOP() : nullptr; \
        return op ? op->Name() : nullptr;            \
    }

TQ_CURRENT_OP(IProcessorOP, GetProcessorOP)
TQ_CURRENT_OP(IPelorinOP, GetPelorinOP)
TQ_CURRENT_OP(IReceiverOP, GetReceiverOP)
TQ_CURRENT_OP(IReceiverUpgrade, GetReceiverUpgrade)
TQ_CURRENT_OP(IFuncCardOP, GetFuncCardOP)
TQ_CURRENT_OP(IFuncCardUpgrade, GetFuncCardUpgrade)
TQ_CURRENT_OP(IFiberSROP, GetFiberSROP)
TQ_CURRENT_OP(IFiberSRUpgrade, GetFiberSRUpgrade)
#undef TQ_CURRENT_OP

#define TQ_CURRENT_PROCESSOR_OP(Type, Name)        \
    Type* CDeviceManager::Name()                   \
    {                                              \
        IProcessorOP* p = GetProcessorOP();        \
        return p ? p->Name() : nullptr;            \
    }

TQ_CURRENT_PROCESSOR_OP(IProcessorSOP, GetProcessorSOP)
TQ_CURRENT_PROCESSOR_OP(IProcessorSUpgrade, GetProcessorSUpgrade)
TQ_CURRENT_PROCESSOR_OP(IProcessorZOP, GetProcessorZOP)
TQ_CURRENT_PROCESSOR_OP(IProcessorZUpgrade, GetProcessorZUpgrade)
TQ_CURRENT_PROCESSOR_OP(IProcessorVOP, GetProcessorVOP)
TQ_CURRENT_PROCESSOR_OP(IProcessorVUpgrade, GetProcessorVUpgrade)
#undef TQ_CURRENT_PROCESSOR_OP

// --- auxiliary managers ----------------------------------------------------------------

IRcvParamKeeper* CDeviceManager::GetRcvParamKeeper()
{
    // Created on first use and then kept, so later calls return the same object until the
    // destructor drops it. The other two helper managers work the same way.
    if (!m_rcvParamKeeper.iface)
        m_rcvParamKeeper = CreateRcvParamKeeper(this);
    return m_rcvParamKeeper.iface;
}

IRcvLayoutManager* CDeviceManager::GetRcvLayoutManager()
{
    if (!m_rcvLayoutManager.iface)
        m_rcvLayoutManager = CreateRcvLayoutManager(this);
    return m_rcvLayoutManager.iface;
}

IRcvUpgradeCmdManager* CDeviceManager::GetRcvUpgradeCmdManager()
{
    if (!m_rcvUpgradeCmdManager.iface)
        m_rcvUpgradeCmdManager = CreateRcvUpgradeCmdManager(this);
    return m_rcvUpgradeCmdManager.iface;
}

// --- long operations ----------------------------------------------------------------------

int32_t CDeviceManager::BeginOperation(int32_t kind) { return m_ops->Begin(kind); }

// Searches end their operation with idle set to true, through EndSearch.
int32_t CDeviceManager::EndOperation(int32_t kind, bool idle) { return m_ops->End(kind, idle); }

float CDeviceManager::GetOperationProgress(int32_t kind) { return m_ops->GetProgress(kind); }

bool CDeviceManager::IsOperationIdle(int32_t kind) { return m_ops->IsIdle(kind); }

int32_t CDeviceManager::GetOperationResult(int32_t kind) { return m_ops->GetResult(kind); }

bool CDeviceManager::CancelOperation(int32_t kind) { return m_ops->Cancel(kind); }

bool CDeviceManager::IsOperationCancelled(int32_t kind) { return m_ops->IsCancelled(kind); }

// The gate for calls that search, remove links or drop device sets: one busy operation of whatever
// kind is enough for them to return E_OP_RUNNING.
bool CDeviceManager::IsAllIdle() { return m_ops->IsAllIdle(); }

void CDeviceManager::SetOperationProgress(int32_t kind, float progress) { m_ops->SetProgress(kind, progress); }

void CDeviceManager::SetOperationResult(int32_t kind, int32_t result) { m_ops->SetResult(kind, result); }

// Deliberately empty body: the selection has no effect on this manager.
void CDeviceManager::OnPrcUpgradeSelect(const GUID&, int32_t) {}
