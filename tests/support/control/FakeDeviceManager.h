#pragma once
// A device manager for control tests, installed in place of the real one
// for the lifetime of a CScopedFakeManager. Its lock is a real recursive
// mutex whose use can be observed; the current device set is whatever the
// test switches in; search addresses, local ports, the UDP-to-TCP port map
// and the host callback are kept as a real manager keeps them. Every call is
// recorded by name. Receiving-card interfaces stay null.
#include <atomic>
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
    IPelorinOP* Pelorin() const { return m_pelorin; }

    GUID GetDeviceId() override { return m_id; }
    int32_t GetDeviceClass() override { return 0; }
    int32_t GetProcessorType() override { return 0; }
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
    // V-family objects handed out while a set is current (null: none).
    void SetProcessorV(IProcessorVInfo* info, IProcessorVOP* op);
    // Runs during every SearchAllDevice (a test switches sets there).
    void OnSearchAll(std::function<void()> action);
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
    std::function<void()> m_searchAction;
    std::vector<std::vector<std::pair<uint32_t, int32_t>>> m_addressSearches;
    std::vector<uint32_t> m_removedAddresses;
};

// Makes the controls use `manager` for the lifetime of the scope.
class CScopedFakeManager {
public:
    explicit CScopedFakeManager(CFakeDeviceManager* manager);
    ~CScopedFakeManager();
    CScopedFakeManager(const CScopedFakeManager&) = delete;
    CScopedFakeManager& operator=(const CScopedFakeManager&) = delete;
};

} // namespace tqtest
