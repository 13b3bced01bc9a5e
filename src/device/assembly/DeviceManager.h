#pragma once
// The root object of the device library: the one process-wide device manager
// that GetHwDeviceManager hands out. It owns the device sets and the
// identity of the current device, the search configuration, the table of
// long operations, the host callback and the auxiliary managers; the known
// links of detection belong to its detection runs (IDetectionRuns).
//
// Locking: callers hold the manager's recursive lock (Lock/Unlock) around
// every use; the manager's operations do not take it themselves. The
// settings that worker, receive and discovery threads read without that lock
// (host type, search mode, detect mask, alternative-class flag) are atomic;
// lists read by those threads are copied under a small settings mutex. The
// host callback sits behind its own guard (HostCallBackGuard.h): reports take
// a lease on it, and SetHostCallBack returns once no other thread still
// reports to the sink it replaced. SetHostCallBack needs no lock; call it
// holding none that a host operation may take (the manager's lock included). Lock order: the manager's lock, then a command path's
// mutex, then a connection's or transaction's mutex; the operation table's
// mutex last.
//
// Operations that destroy device sets or connections (DisconnectAllDevice,
// SetDetectMask with a new mask, RemoveDeviceByAddress, RemoveLocalPort)
// refuse with 0xE083123B while any long operation runs, so no worker keeps
// using a command path or connection that is gone.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TQHVNDevice/IDeviceManager.h"
#include "core/FamilyFactories.h"
#include "core/HostCallBackGuard.h"
#include "discovery/DetectionManager.h"
#include "tqcommon/Guid.h"

class CDeviceSet;
class COperationTable;

class CDeviceManager : public IDeviceManager, public IDetectionManager {
public:
    // The UDP port of the first local simulator; always registered.
    static constexpr int32_t kDefaultLocalPort = 9099;

    // The process-wide manager (the object GetHwDeviceManager returns), built once.
    static CDeviceManager* GetInstance();

    // A manager over the given operation table (null: the process-wide one).
    // The detection runs and the raw-Ethernet control come from their factories.
    explicit CDeviceManager(COperationTable* table = nullptr);
    ~CDeviceManager() override;
    CDeviceManager(const CDeviceManager&) = delete;
    CDeviceManager& operator=(const CDeviceManager&) = delete;

    // IR7Lock
    bool Lock() override;
    void Unlock() override;
    bool TryLock() override;

    // IDeviceManager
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

    // --- used inside the library (no lock needed) ---
    void SetOperationProgress(int32_t kind, float progress) override;
    void SetOperationResult(int32_t kind, int32_t result);
    COperationTable& Operations() { return *m_ops; }
    // The registered host sink, for comparisons; a report takes a lease instead.
    IHostCallBack* GetHostCallBack() const { return m_hostCallBack.Current(); }
    // The host sink for one report (empty when none is registered).
    CHostCallBackLease HostCallBackLease() { return m_hostCallBack.Lease(); }
    int32_t GetDetectMask() override { return m_detectMask.load(); }
    int32_t GetHostType() override { return m_hostType.load(); }
    bool GetAltClassFlag() override { return m_altClassFlag.load(); }
    int32_t GetSearchMode() override { return m_searchMode.load(); }
    // A copy of the local simulator ports (true: added by AddLocalPorts, retried by the discovery).
    std::map<int32_t, bool> GetLocalPorts() override;
    // The connection of the first known link of that class kind (bits 4..7),
    // address, processor type (bit in common with typeMask) and port; null when none.
    CDeviceChainIO* FindLinkChain(int32_t deviceClass, uint32_t address, int32_t typeMask, int32_t port) override;
    // This computer's host name, read at construction.
    const char* GetHostName() const override { return m_hostName; }
    // The Pelorin link after it sent an upgrade selection; nothing to do here.
    void OnPrcUpgradeSelect(const GUID& id, int32_t value);

    // --- for the detection runs (callers hold the manager's lock) ---
    std::vector<CDeviceSet*>& DeviceSetList() override { return m_deviceSets; }
    bool IsIpListChanged() override;
    void SetIpListChanged(bool changed) override;
    // The current device identity (all zero when none was chosen).
    GUID GetCurDeviceId() const { return m_curDeviceId; }
    // Keeps the current identity when a set still has it, else takes the first set's.
    void FixCurrentDevice();
    // Destroys every device set.
    void DestroyAllDeviceSets();
    // Replaces the detection runs or the raw-Ethernet control (wiring and tests).
    void SetDetectionRuns(std::unique_ptr<IDetectionRuns> runs);
    void SetRawSenderControl(std::unique_ptr<IRawSenderControl> control);
    IDetectionRuns* GetDetectionRuns() { return m_pDetectionRuns.get(); }

private:
    CDeviceSet* FindSet(const GUID& id);
    // Runs SearchAllDevice(false, null) when a search is needed.
    void SearchIfNeeded();
    int32_t EndSearch();
    CDeviceSet* CurrentSet();

    // The lock behind Lock/Unlock/TryLock, with its owner so that an Unlock
    // from a thread that does not hold it is reported instead of corrupting it.
    std::recursive_mutex m_lock;
    std::atomic<std::thread::id> m_lockOwner{};
    int32_t m_lockDepth = 0;

    std::atomic<int32_t> m_hostType{3};
    std::vector<CDeviceSet*> m_deviceSets;
    GUID m_curDeviceId;
    std::atomic<int32_t> m_searchMode{0};
    std::atomic<bool> m_altClassFlag{true};
    std::atomic<bool> m_needSearch{true};
    std::atomic<int32_t> m_detectMask{1};
    uint32_t m_curDeviceIp = 0;
    std::vector<uint32_t> m_searchIpList;
    bool m_ipListChanged = false;
    std::vector<int32_t> m_processorIds; // stays empty
    char m_hostName[1024] = {};
    COperationTable* m_ops;
    SFamilyObject<IRcvParamKeeper> m_rcvParamKeeper;
    SFamilyObject<IRcvLayoutManager> m_rcvLayoutManager;
    SFamilyObject<IRcvUpgradeCmdManager> m_rcvUpgradeCmdManager;
    CHostCallBackGuard m_hostCallBack;
    std::map<int32_t, bool> m_localPorts;
    std::string m_curSenderName;
    std::mutex m_settingsMutex; // m_searchIpList, m_ipListChanged, m_localPorts, m_curSenderName
    std::unique_ptr<IDetectionRuns> m_pDetectionRuns;
    std::unique_ptr<IRawSenderControl> m_pRawSender;
};
