#pragma once
// A device manager for tests of code that only talks to the manager's
// interface (the control layer installs it with its CScopedFakeManager, the
// flat C functions through their manager entry). Its lock is a real
// recursive mutex whose use can be observed; the current device set is
// whatever the test switches in; search addresses, local ports, the
// UDP-to-TCP port map and the host callback are kept as a real manager keeps
// them. Every call is recorded by name. The family objects (function cards,
// processor information and operations, the S, Z and V views, the
// receiving-card interfaces) are the ones a test hands in, answered only
// while a set is current. The raw-Ethernet side keeps a scripted adapter
// list and the current sender name as a real manager does; the table of long
// operations answers idle unless a test scripts a kind's progress or an
// operation began and has not ended idle; it keeps each kind's progress and
// result as a real table does (BeginOperation: progress 0, result 1), and a
// test may set both.
#include <atomic>
#include <deque>
#include <functional>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IDeviceSet.h"

namespace tqtest {

// One device set: its identity, its connections and its Pelorin object.
class CFakeDeviceSet final : public IDeviceSet {
public:
    explicit CFakeDeviceSet(const GUID& id = GUID(), IPelorinOP* pelorin = nullptr) : m_id(id), m_pelorin(pelorin) {}

    void SetChainAddresses(std::vector<std::pair<uint32_t, int32_t>> chains) { m_chains = std::move(chains); }
    void SetDeviceClass(int32_t deviceClass) { m_class = deviceClass; }
    void SetProcessorType(int32_t type) { m_type = type; }
    IPelorinOP* Pelorin() const { return m_pelorin; }

    GUID GetDeviceId() override { return m_id; }
    int32_t GetDeviceClass() override { return m_class; }
    int32_t GetProcessorType() override { return m_type; }
    int32_t GetSubType() override { return 2; }
    int32_t GetTypeCode() override { return 12; }
    int32_t GetChainIps(uint32_t* out) override;
    int32_t GetChainAddresses(uint32_t* addresses, int32_t* channels) override;
    bool IsNetConnected() override { return !m_chains.empty(); }
    bool IsChainConnected(uint32_t address) override;
    IDeviceInfo* GetDeviceInfo() override { return nullptr; }
    IDeviceOP* GetDeviceOP() override { return nullptr; }

private:
    GUID m_id;
    IPelorinOP* m_pelorin;
    int32_t m_class = 0;
    int32_t m_type = 0;
    std::vector<std::pair<uint32_t, int32_t>> m_chains;  // address (network order), channel
};

class CFakeDeviceManager final : public IDeviceManager {
public:
    CFakeDeviceManager() = default;
    ~CFakeDeviceManager() override = default;

    // The set GetCurDeviceSet and the interface getters answer from (null: none).
    void SetCurrentSet(CFakeDeviceSet* set);
    void SetTcpPortFor(int32_t udpPort, int32_t tcpPort);
    std::vector<int32_t> LocalPorts() const;
    // Family objects handed out while a set is current (null: none).
    void SetProcessorV(IProcessorVInfo* info, IProcessorVOP* op);
    void SetFuncCard(IFuncCardInfo* info, IFuncCardOP* op);
    void SetProcessor(IProcessorInfo* info, IProcessorOP* op);
    void SetProcessorS(IProcessorSInfo* info, IProcessorSOP* op);
    void SetProcessorZ(IProcessorZInfo* info, IProcessorZOP* op);
    void SetReceiver(IReceiverOP* op, IReceiverUpgrade* upgrade = nullptr, IReceiverInfo* info = nullptr);
    // The keeper, layout manager and upgrade command manager, handed out
    // with or without a current set (null: none).
    void SetRcvManagers(IRcvParamKeeper* keeper, IRcvLayoutManager* layout, IRcvUpgradeCmdManager* upgrade);
    // What GetNetAdapters lists.
    void SetAdapters(std::vector<SNetAdapter> adapters);
    // The arguments of every SetSearchMode, SetHostType and StartSender call.
    std::vector<int32_t> SearchModes() const;
    std::vector<int32_t> HostTypes() const;
    std::vector<std::string> SenderStarts() const;
    // The next polls of IsOperationIdle(kind) answer "running", one poll per
    // value; each makes GetOperationProgress(kind) answer that value. After
    // the last the kind is idle again (its progress stays the last value).
    void ScriptOperation(int32_t kind, std::vector<float> progress);
    // What GetOperationProgress and GetOperationResult answer for the kind
    // from now on (until a script or a BeginOperation changes them).
    void SetOperation(int32_t kind, float progress, int32_t result);
    // Every BeginOperation ("Begin") and EndOperation ("End idle", "End")
    // with its kind, in order.
    std::vector<std::pair<int32_t, std::string>> OperationCalls() const;
    // Runs during every SearchAllDevice (a test switches sets there).
    void OnSearchAll(std::function<void()> action);
    // What SearchAllDevice returns (0 unless set).
    void SetSearchResult(int32_t result);
    // The arguments of every SearchAllDevice call.
    std::vector<std::pair<bool, SProgressRange*>> AllSearches() const;
    // The device sets GetAllDeviceIp reports, and the lock depth seen by
    // each of its calls.
    void SetDeviceBriefs(std::vector<SDeviceBrief> briefs);
    std::vector<int> DeviceBriefLockDepths() const;
    // GetCurDeviceIp's answer: the result, and the address written with 0.
    // Until set it returns 0 and writes nothing. The pointers it was given.
    void SetCurDeviceIpAnswer(int32_t result, uint32_t address);
    std::vector<uint32_t*> CurDeviceIpPointers() const;
    // Every SearchDevicesByAddress call: its (address, port) pairs.
    std::vector<std::vector<std::pair<uint32_t, int32_t>>> AddressSearches() const;
    std::vector<uint32_t> RemovedAddresses() const;
    std::vector<uint32_t> SearchList() const;
    IHostCallBack* HostCallBack() const { return m_host.load(); }

    // Lock observation: calls so far, and the depth held now by any thread.
    int LockCalls() const { return m_lockCalls.load(); }
    int UnlockCalls() const { return m_unlockCalls.load(); }
    int LockDepth() const { return m_depth.load(); }

    std::vector<std::string> CallNames() const;
    size_t CountOf(const std::string& name) const;
    void ClearCalls();

    bool Lock() override;
    void Unlock() override;
    bool TryLock() override;
    int32_t SetHostType(int32_t code) override;
    int32_t AddLocalPorts(const int32_t* ports, int32_t count) override;
    int32_t RemoveLocalPort(int32_t port) override;
    int32_t GetUdpPortByTcpPort(int32_t tcpPort) override;
    int32_t GetTcpPortByUdpPort(int32_t udpPort) override;
    int32_t SearchAllDevice(bool localFirst, SProgressRange* options) override;
    int32_t SearchDevicesByIp(const uint32_t* addresses, int32_t count) override;
    int32_t SearchDevicesByAddress(const uint32_t* addresses, const int32_t* ports, int32_t count) override;
    int32_t RemoveDeviceByAddress(uint32_t address) override;
    int32_t DisconnectAllDevice() override;
    int32_t SetHostCallBack(IHostCallBack* sink) override;
    int32_t SetSearchMode(int32_t mode) override;
    int32_t SearchOneDeviceByIp(uint32_t address) override;
    bool IsPcapInstalled() override;
    int32_t GetNetAdapters(std::vector<SNetAdapter>& adapters) override;
    void StartSender(const std::string& adapterName) override;
    int32_t ClearSendCache() override;
    int32_t StopSender() override;
    int32_t DestroyAllScreen() override;
    std::string GetCurSenderName() override;
    int32_t SetDetectMask(int32_t mask) override;
    int32_t SetSearchIpList(const uint32_t* addresses, int32_t count) override;
    int32_t SetSearchIpListEx(const std::vector<uint32_t>& addresses) override;
    int32_t GetSearchIpList(std::vector<uint32_t>& addresses) override;
    int32_t SetAltClassFlag(bool on) override;
    int32_t SetCurDevice(const GUID* id) override;
    int32_t SetCustomID(int32_t id) override;
    int32_t SetCurDeviceByIp(uint32_t address) override;
    int32_t SearchProcessors(uint32_t* addresses) override;
    int32_t GetAllDeviceIp(SDeviceBrief* out) override;
    int32_t GetCurDeviceIp(uint32_t* address) override;
    int32_t GetChainIdsById(const GUID* id, uint32_t* addresses) override;
    IDeviceSet* GetCurDeviceSet() override;
    IDeviceSet* GetDeviceSetById(const GUID* id) override;
    int32_t GetProcessorIdList(int32_t* ids, int32_t* count) override;
    int32_t SelectDeviceByNo(const uint8_t* record) override;
    int32_t ReservedOperation() override;
    bool HasProcessorIds() override;
    int32_t ExportEmulationData(CHWParamReceiver* receiver, int32_t flag) override;
    IDeviceInfo* GetCurDeviceInfo() override;
    IProcessorInfo* GetProcessorInfo() override;
    IProcessorSInfo* GetProcessorSInfo() override;
    IProcessorZInfo* GetProcessorZInfo() override;
    IProcessorVInfo* GetProcessorVInfo() override;
    IReceiverInfo* GetReceiverInfo() override;
    IFuncCardInfo* GetFuncCardInfo() override;
    IFiberSRInfo* GetFiberSRInfo() override;
    IProcessorOP* GetProcessorOP() override;
    IProcessorSOP* GetProcessorSOP() override;
    IProcessorSUpgrade* GetProcessorSUpgrade() override;
    IProcessorZOP* GetProcessorZOP() override;
    IProcessorZUpgrade* GetProcessorZUpgrade() override;
    IProcessorVOP* GetProcessorVOP() override;
    IProcessorVUpgrade* GetProcessorVUpgrade() override;
    IPelorinOP* GetPelorinOP() override;
    IReceiverOP* GetReceiverOP() override;
    IReceiverUpgrade* GetReceiverUpgrade() override;
    IFuncCardOP* GetFuncCardOP() override;
    IFuncCardUpgrade* GetFuncCardUpgrade() override;
    IFiberSROP* GetFiberSROP() override;
    IFiberSRUpgrade* GetFiberSRUpgrade() override;
    IRcvParamKeeper* GetRcvParamKeeper() override;
    IRcvLayoutManager* GetRcvLayoutManager() override;
    IRcvUpgradeCmdManager* GetRcvUpgradeCmdManager() override;
    int32_t BeginOperation(int32_t kind) override;
    int32_t EndOperation(int32_t kind, bool idle) override;
    float GetOperationProgress(int32_t kind) override;
    bool IsOperationIdle(int32_t kind) override;
    int32_t GetOperationResult(int32_t kind) override;
    bool CancelOperation(int32_t kind) override;
    bool IsOperationCancelled(int32_t kind) override;
    bool IsAllIdle() override;

private:
    void Record(const char* name);

    std::recursive_mutex m_lock;
    std::atomic<int> m_lockCalls{0};
    std::atomic<int> m_unlockCalls{0};
    std::atomic<int> m_depth{0};

    mutable std::mutex m_stateMutex;
    std::vector<std::string> m_calls;
    CFakeDeviceSet* m_current = nullptr;
    std::vector<uint32_t> m_searchList;
    std::vector<int32_t> m_localPorts{9099};
    std::map<int32_t, int32_t> m_udpToTcp;
    std::atomic<IHostCallBack*> m_host{nullptr};
    IProcessorVInfo* m_vInfo = nullptr;
    IProcessorVOP* m_vOp = nullptr;
    IFuncCardInfo* m_cardInfo = nullptr;
    IFuncCardOP* m_cardOp = nullptr;
    IProcessorInfo* m_prcInfo = nullptr;
    IProcessorOP* m_prcOp = nullptr;
    IProcessorSInfo* m_sInfo = nullptr;
    IProcessorSOP* m_sOp = nullptr;
    IProcessorZInfo* m_zInfo = nullptr;
    IProcessorZOP* m_zOp = nullptr;
    std::function<void()> m_searchAction;
    int32_t m_searchResult = 0;
    std::vector<std::pair<bool, SProgressRange*>> m_searches;
    std::vector<SDeviceBrief> m_briefs;
    std::vector<int> m_briefDepths;
    bool m_curIpSet = false;
    int32_t m_curIpResult = 0;
    uint32_t m_curIp = 0;
    std::vector<uint32_t*> m_curIpPointers;
    std::vector<std::vector<std::pair<uint32_t, int32_t>>> m_addressSearches;
    std::vector<uint32_t> m_removedAddresses;
    IReceiverOP* m_rcvOp = nullptr;
    IReceiverUpgrade* m_rcvUpgrade = nullptr;
    IReceiverInfo* m_rcvInfo = nullptr;
    IRcvParamKeeper* m_rcvKeeper = nullptr;
    IRcvLayoutManager* m_rcvLayout = nullptr;
    IRcvUpgradeCmdManager* m_rcvUpgradeCmds = nullptr;
    std::vector<SNetAdapter> m_adapters;
    std::string m_senderName;
    std::vector<int32_t> m_searchModes;
    std::vector<int32_t> m_hostTypes;
    std::vector<std::string> m_senderStarts;
    std::map<int32_t, std::deque<float>> m_opScripts;
    std::map<int32_t, float> m_opProgress;
    std::map<int32_t, int32_t> m_opResult;
    std::map<int32_t, bool> m_opIdle;
    std::vector<std::pair<int32_t, std::string>> m_opCalls;
};

} // namespace tqtest
