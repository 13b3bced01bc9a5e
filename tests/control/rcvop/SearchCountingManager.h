/*
 * Nearly every call goes straight to the inner manager with the same arguments and hands its
 * result back, so device state, locking and operation progress all stay in the inner object. Two
 * calls do more: SearchAllDevice raises a counter before it forwards, and StartSender first runs a
 * stored callback. A test builds the wrapper around the real manager, sets the callback if it
 * needs one, and then lets the controls use the wrapper while it reads the counter. Only the
 * counter is atomic, so the callback has to be in place before other threads call in.
 */
#pragma once
// The real device manager seen through a wrapper that counts the device
// searches asked of it, can hold a sender's start back for a test, and
// passes every call on unchanged (the controls take it through their
// manager entry).
#include "TQHVNDevice/IDeviceManager.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace rcvop_e2e {

// A virtual added to IDeviceManager needs a forwarder here too. Without one the call ends in the
// base class, or the wrapper can't be created if the virtual is pure, and the inner manager never
// sees it.
class CSearchCountingManager final : public IDeviceManager {
public:
    // The pointer is borrowed: the wrapper never deletes it. It must not be null and must outlive
    // the wrapper, because each forwarder dereferences it directly.
    explicit CSearchCountingManager(IDeviceManager* inner) : m_inner(inner) {}
    // The total since construction, with no reset. A test that wants the searches of one step
    // takes the difference: 2 before and 3 after means the step asked for one.
    int Searches() const { return m_searches.load(); }
    // Runs before each sender start is passed on (set before the controls
    // take the wrapper).
    void SetBeforeSenderStart(std::function<void()> hold) { m_beforeStart = std::move(hold); }

    // The wrapper has no lock of its own. Code that locks through it and code that locks the inner
    // manager directly therefore contend for the same lock.
    bool Lock() override { return m_inner->Lock(); }
    void Unlock() override { m_inner->Unlock(); }
    bool TryLock() override { return m_inner->TryLock(); }
    int32_t SetHostType(int32_t code) override { return m_inner->SetHostType(code); }
    int32_t AddLocalPorts(const int32_t* ports, int32_t count) override { return m_inner->AddLocalPorts(ports, count); }
    int32_t RemoveLocalPort(int32_t port) override { return m_inner->RemoveLocalPort(port); }
    int32_t GetUdpPortByTcpPort(int32_t tcpPort) override { return m_inner->GetUdpPortByTcpPort(tcpPort); }
    int32_t GetTcpPortByUdpPort(int32_t udpPort) override { return m_inner->GetTcpPortByUdpPort(udpPort); }
    int32_t SearchAllDevice(bool localFirst, SProgressRange* options) override
    {
        // Counted before the call goes on, so a search that fails, or is still running when a test
        // looks, is already in the number.
        ++m_searches;
        return m_inner->SearchAllDevice(localFirst, options);
    }
    // Searches for given addresses, here and in SearchDevicesByAddress and SearchOneDeviceByIp,
    // leave the counter alone; it tells of whole-network searches only.
    int32_t SearchDevicesByIp(const uint32_t* addresses, int32_t count) override { return m_inner->SearchDevicesByIp(addresses, count); }
    int32_t SearchDevicesByAddress(const uint32_t* addresses, const int32_t* ports, int32_t count) override { return m_inner->SearchDevicesByAddress(addresses, ports, count); }
    int32_t RemoveDeviceByAddress(uint32_t address) override { return m_inner->RemoveDeviceByAddress(address); }
    int32_t DisconnectAllDevice() override { return m_inner->DisconnectAllDevice(); }
    // The sink is handed to the inner manager itself, so its notifications don't pass through the
    // wrapper.
    int32_t SetHostCallBack(IHostCallBack* sink) override { return m_inner->SetHostCallBack(sink); }
    int32_t SetSearchMode(int32_t mode) override { return m_inner->SetSearchMode(mode); }
    int32_t SearchOneDeviceByIp(uint32_t address) override { return m_inner->SearchOneDeviceByIp(address); }
    bool IsPcapInstalled() override { return m_inner->IsPcapInstalled(); }
    int32_t GetNetAdapters(std::vector<SNetAdapter>& adapters) override { return m_inner->GetNetAdapters(adapters); }
    void StartSender(const std::string& adapterName) override
    {
        // An empty std::function throws when called, so the test lets a sender start normally when
        // no callback was set.
        if (m_beforeStart)
            m_beforeStart();
        // The callback runs on the calling thread and must return first. One that blocks keeps the
        // sender from starting for that long, and one that throws keeps this line from being
        // reached.
        m_inner->StartSender(adapterName);
    }
    int32_t ClearSendCache() override { return m_inner->ClearSendCache(); }
    int32_t StopSender() override { return m_inner->StopSender(); }
    int32_t DestroyAllScreen() override { return m_inner->DestroyAllScreen(); }
    std::string GetCurSenderName() override { return m_inner->GetCurSenderName(); }
    int32_t SetDetectMask(int32_t mask) override { return m_inner->SetDetectMask(mask); }
    int32_t SetSearchIpList(const uint32_t* addresses, int32_t count) override { return m_inner->SetSearchIpList(addresses, count); }
    int32_t SetSearchIpListEx(const std::vector<uint32_t>& addresses) override { return m_inner->SetSearchIpListEx(addresses); }
    int32_t GetSearchIpList(std::vector<uint32_t>& addresses) override { return m_inner->GetSearchIpList(addresses); }
    int32_t SetAltClassFlag(bool on) override { return m_inner->SetAltClassFlag(on); }
    int32_t SetCurDevice(const GUID* id) override { return m_inner->SetCurDevice(id); }
    int32_t SetCustomID(int32_t id) override { return m_inner->SetCustomID(id); }
    int32_t SetCurDeviceByIp(uint32_t address) override { return m_inner->SetCurDeviceByIp(address); }
    int32_t SearchProcessors(uint32_t* addresses) override { return m_inner->SearchProcessors(addresses); }
    int32_t GetAllDeviceIp(SDeviceBrief* out) override { return m_inner->GetAllDeviceIp(out); }
    int32_t GetCurDeviceIp(uint32_t* address) override { return m_inner->GetCurDeviceIp(address); }
    int32_t GetChainIdsById(const GUID* id, uint32_t* addresses) override { return m_inner->GetChainIdsById(id, addresses); }
    // The caller gets the inner manager's own object, as it does from the other getters below that
    // return interfaces. What is then called on that object bypasses the wrapper and can't change
    // the count.
    IDeviceSet* GetCurDeviceSet() override { return m_inner->GetCurDeviceSet(); }
    IDeviceSet* GetDeviceSetById(const GUID* id) override { return m_inner->GetDeviceSetById(id); }
    int32_t GetProcessorIdList(int32_t* ids, int32_t* count) override { return m_inner->GetProcessorIdList(ids, count); }
    int32_t SelectDeviceByNo(const uint8_t* record) override { return m_inner->SelectDeviceByNo(record); }
    int32_t ReservedOperation() override { return m_inner->ReservedOperation(); }
    bool HasProcessorIds() override { return m_inner->HasProcessorIds(); }
    int32_t ExportEmulationData(CHWParamReceiver* receiver, int32_t flag) override { return m_inner->ExportEmulationData(receiver, flag); }
    IDeviceInfo* GetCurDeviceInfo() override { return m_inner->GetCurDeviceInfo(); }
    IProcessorInfo* GetProcessorInfo() override { return m_inner->GetProcessorInfo(); }
    IProcessorSInfo* GetProcessorSInfo() override { return m_inner->GetProcessorSInfo(); }
    IProcessorZInfo* GetProcessorZInfo() override { return m_inner->GetProcessorZInfo(); }
    IProcessorVInfo* GetProcessorVInfo() override { return m_inner->GetProcessorVInfo(); }
    IReceiverInfo* GetReceiverInfo() override { return m_inner->GetReceiverInfo(); }
    IFuncCardInfo* GetFuncCardInfo() override { return m_inner->GetFuncCardInfo(); }
    IFiberSRInfo* GetFiberSRInfo() override { return m_inner->GetFiberSRInfo(); }
    IProcessorOP* GetProcessorOP() override { return m_inner->GetProcessorOP(); }
    IProcessorSOP* GetProcessorSOP() override { return m_inner->GetProcessorSOP(); }
    IProcessorSUpgrade* GetProcessorSUpgrade() override { return m_inner->GetProcessorSUpgrade(); }
    IProcessorZOP* GetProcessorZOP() override { return m_inner->GetProcessorZOP(); }
    IProcessorZUpgrade* GetProcessorZUpgrade() override { return m_inner->GetProcessorZUpgrade(); }
    IProcessorVOP* GetProcessorVOP() override { return m_inner->GetProcessorVOP(); }
    IProcessorVUpgrade* GetProcessorVUpgrade() override { return m_inner->GetProcessorVUpgrade(); }
    IPelorinOP* GetPelorinOP() override { return m_inner->GetPelorinOP(); }
    IReceiverOP* GetReceiverOP() override { return m_inner->GetReceiverOP(); }
    IReceiverUpgrade* GetReceiverUpgrade() override { return m_inner->GetReceiverUpgrade(); }
    IFuncCardOP* GetFuncCardOP() override { return m_inner->GetFuncCardOP(); }
    IFuncCardUpgrade* GetFuncCardUpgrade() override { return m_inner->GetFuncCardUpgrade(); }
    IFiberSROP* GetFiberSROP() override { return m_inner->GetFiberSROP(); }
    IFiberSRUpgrade* GetFiberSRUpgrade() override { return m_inner->GetFiberSRUpgrade(); }
    IRcvParamKeeper* GetRcvParamKeeper() override { return m_inner->GetRcvParamKeeper(); }
    IRcvLayoutManager* GetRcvLayoutManager() override { return m_inner->GetRcvLayoutManager(); }
    IRcvUpgradeCmdManager* GetRcvUpgradeCmdManager() override { return m_inner->GetRcvUpgradeCmdManager(); }
    // The operation calls share state kept by the inner manager under each kind. An operation
    // begun through the wrapper can thus be ended, polled or cancelled by code holding the inner
    // manager, and the other way round.
    int32_t BeginOperation(int32_t kind) override { return m_inner->BeginOperation(kind); }
    int32_t EndOperation(int32_t kind, bool idle) override { return m_inner->EndOperation(kind, idle); }
    float GetOperationProgress(int32_t kind) override { return m_inner->GetOperationProgress(kind); }
    bool IsOperationIdle(int32_t kind) override { return m_inner->IsOperationIdle(kind); }
    int32_t GetOperationResult(int32_t kind) override { return m_inner->GetOperationResult(kind); }
    bool CancelOperation(int32_t kind) override { return m_inner->CancelOperation(kind); }
    bool IsOperationCancelled(int32_t kind) override { return m_inner->IsOperationCancelled(kind); }
    bool IsAllIdle() override { return m_inner->IsAllIdle(); }

private:
    // Set once in the constructor and never changed, so threads can read it without a lock.
    IDeviceManager* m_inner;
    // Atomic because a control may search on a worker thread while the test thread reads the
    // count; two searches at once still add two.
    std::atomic<int> m_searches{0};
    // Read without a lock in StartSender, so replacing it while a sender may be starting would be
    // a data race.
    std::function<void()> m_beforeStart;
};

} // namespace rcvop_e2e
