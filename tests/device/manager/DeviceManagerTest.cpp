// Tests of the device manager: the one instance, its lock, its search
// configuration, the current device, the accessors, the long-operation table
// it exposes and the refusals while a long operation runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <memory>
#include <thread>

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/IDeviceInfo.h"
#include "TQHVNDevice/IDeviceOP.h"
#include "TQHVNDevice/IDeviceSet.h"
#include "TQHVNDevice/ResultCodes.h"
#include "hvnnic/NicLoop.h"
#include "core/DeviceLink.h"
#include "assembly/DeviceManager.h"
#include "manager/DeviceSet.h"
#include "manager/DeviceSetIO.h"
#include "core/OperationTable.h"
#include "support/AssertCapture.h"
#include "support/NullHostCallBack.h"
#include "support/ScriptedChain.h"

using tqtest::CScriptedChain;

namespace {

uint32_t ManagerIp(const char* text) { return inet_addr(text); }

// Detection runs for tests: every search finds the devices listed in `links`
// (one set per link, each with its own scripted connection).
class FakeDetectionRuns : public IDetectionRuns {
public:
    struct Link {
        int32_t deviceClass;
        int32_t processorType;
        int32_t typeCode;
        std::unique_ptr<CScriptedChain> chain;
        int32_t udpPort;
    };

    explicit FakeDetectionRuns(CDeviceManager* m) : manager(m) {}

    void AddDevice(int32_t deviceClass, int32_t processorType, int32_t typeCode, const char* ip, int32_t tcpPort,
                   int32_t udpPort)
    {
        links.push_back({deviceClass, processorType, typeCode,
                         std::unique_ptr<CScriptedChain>(new CScriptedChain(ManagerIp(ip), tcpPort, udpPort)), udpPort});
    }

    void SearchAll(bool, SProgressRange*) override
    {
        ++searchAllCalls;
        Rebuild();
    }
    void SearchByIp(const uint32_t*, int32_t) override
    {
        ++searchByIpCalls;
        Rebuild();
    }
    void SearchByAddress(const uint32_t*, const int32_t*, int32_t) override { Rebuild(); }
    int32_t SearchProcessors(uint32_t* out) override
    {
        int32_t n = 0;
        for (auto& l : links)
            if (out)
                out[n++] = l.chain->GetIp();
        return n;
    }
    bool RemoveLink(uint32_t address, int32_t udpPort) override
    {
        ++removeCalls;
        for (auto it = links.begin(); it != links.end(); ++it) {
            if (it->chain->GetIp() == address && (udpPort < 0 || it->udpPort == udpPort)) {
                // Like the real runs: remove the address everywhere, then re-attach the links that stay.
                CDeviceChainIO* dropped = it->chain.get();
                for (CDeviceSet* s : manager->DeviceSetList()) {
                    std::vector<CDeviceChainIO*> keep;
                    s->GetSetIO()->GetChains(keep);
                    keep.erase(std::remove(keep.begin(), keep.end(), dropped), keep.end());
                    s->GetSetIO()->RemoveChain(address);
                    for (CDeviceChainIO* c : keep)
                        s->GetSetIO()->AddChain(c);
                }
                links.erase(it);
                Prune();
                return true;
            }
        }
        return false;
    }
    void CloseAllLinks() override
    {
        ++closeAllCalls;
        links.clear();
    }
    int32_t GetUdpPortByTcpPort(int32_t tcpPort) override
    {
        for (auto& l : links)
            if (static_cast<uint16_t>(l.chain->GetPort()) == static_cast<uint16_t>(tcpPort))
                return l.udpPort;
        return -1;
    }
    int32_t GetTcpPortByUdpPort(int32_t udpPort) override
    {
        for (auto& l : links)
            if (static_cast<uint16_t>(l.udpPort) == static_cast<uint16_t>(udpPort))
                return l.chain->GetPort();
        return -1;
    }
    CDeviceChainIO* FindLinkChain(int32_t, uint32_t address, int32_t, int32_t port) override
    {
        for (auto& l : links)
            if (l.chain->GetIp() == address && l.chain->GetPort() == port)
                return l.chain.get();
        return nullptr;
    }

    void Rebuild()
    {
        auto& sets = manager->DeviceSetList();
        for (auto& l : links) {
            bool represented = false;
            for (CDeviceSet* s : sets) {
                std::vector<CDeviceChainIO*> chains;
                s->GetSetIO()->GetChains(chains);
                represented = represented || std::find(chains.begin(), chains.end(), l.chain.get()) != chains.end();
            }
            if (represented)
                continue;
            SDeviceLink link;
            link.altClass = manager->GetAltClassFlag();
            link.deviceClass = l.deviceClass;
            link.processorType = l.processorType;
            link.typeCode = l.typeCode;
            link.pChain = l.chain.get();
            link.pDetectData = new uint8_t[kDetectDataSize]();
            sets.push_back(new CDeviceSet(link));
        }
        Prune();
    }
    void Prune()
    {
        auto& sets = manager->DeviceSetList();
        for (auto it = sets.begin(); it != sets.end();) {
            if ((*it)->GetChainIps(nullptr) == 0) {
                delete *it;
                it = sets.erase(it);
            } else {
                ++it;
            }
        }
    }

    CDeviceManager* manager;
    std::vector<Link> links;
    int searchAllCalls = 0;
    int searchByIpCalls = 0;
    int removeCalls = 0;
    int closeAllCalls = 0;
};

struct ManagerFixture : ::testing::Test {
    ManagerFixture() : manager(&table)
    {
        auto* r = new FakeDetectionRuns(&manager);
        runs = r;
        manager.SetDetectionRuns(std::unique_ptr<IDetectionRuns>(r));
    }
    COperationTable table;
    CDeviceManager manager;
    FakeDetectionRuns* runs = nullptr;
};

// Two threads asking for the manager at once receive the same object.
TEST(DeviceManagerInstance, OneManagerFromTwoThreads)
{
    IDeviceManager* a = nullptr;
    IDeviceManager* b = nullptr;
    std::thread t1([&] { a = GetHwDeviceManager(); });
    std::thread t2([&] { b = GetHwDeviceManager(); });
    t1.join();
    t2.join();
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(static_cast<IDeviceManager*>(CDeviceManager::GetInstance()), a);
    EXPECT_EQ(&COperationTable::Global(), &CDeviceManager::GetInstance()->Operations());
}

// The lock is recursive for its owner, excludes other threads, and an Unlock by a non-owner is reported and ignored.
TEST_F(ManagerFixture, RecursiveLock)
{
    EXPECT_TRUE(manager.Lock());
    EXPECT_TRUE(manager.Lock());
    EXPECT_TRUE(manager.TryLock());
    bool other = true;
    std::thread([&] { other = manager.TryLock(); }).join();
    EXPECT_FALSE(other);
    {
        tqtest::AssertCapture capture;
        std::thread([&] { manager.Unlock(); }).join();
        EXPECT_EQ(1u, capture.Count());
    }
    manager.Unlock();
    manager.Unlock();
    std::thread([&] { other = manager.TryLock(); }).join();
    EXPECT_FALSE(other); // still held once
    manager.Unlock();
    std::thread([&] {
        other = manager.TryLock();
        if (other)
            manager.Unlock();
    }).join();
    EXPECT_TRUE(other);
    { R7AutoLock lock(&manager); }
}

// Local ports: 9099 is always present; AddLocalPorts marks ports for retries; removing 9099 keeps it with false.
TEST_F(ManagerFixture, LocalPorts)
{
    EXPECT_EQ((std::map<int32_t, bool>{{9099, false}}), manager.GetLocalPorts());
    const int32_t ports[] = {9100, 9099, 9101};
    manager.AddLocalPorts(ports, 3);
    EXPECT_EQ((std::map<int32_t, bool>{{9099, true}, {9100, true}, {9101, true}}), manager.GetLocalPorts());
    EXPECT_EQ(0, manager.RemoveLocalPort(9099));
    EXPECT_EQ(0, manager.RemoveLocalPort(9100));
    EXPECT_EQ((std::map<int32_t, bool>{{9099, false}, {9101, true}}), manager.GetLocalPorts());
}

// RemoveLocalPort drops the simulator's link on 127.0.0.1 and the set left without connections.
TEST_F(ManagerFixture, RemoveLocalPortDropsItsLink)
{
    runs->AddDevice(17, 4, 12, "127.0.0.1", 5200, 9100);
    runs->AddDevice(17, 4, 12, "127.0.0.1", 5201, 9101);
    ASSERT_EQ(0, manager.SearchAllDevice(false, nullptr));
    ASSERT_EQ(2, manager.GetAllDeviceIp(nullptr));
    EXPECT_EQ(9100, manager.GetUdpPortByTcpPort(5200));
    EXPECT_EQ(5201, manager.GetTcpPortByUdpPort(9101));
    EXPECT_EQ(0, manager.RemoveLocalPort(9100));
    EXPECT_EQ(1, manager.GetAllDeviceIp(nullptr));
    EXPECT_EQ(-1, manager.GetTcpPortByUdpPort(9100));
}

// The search list is sorted without duplicates, and its changed flag tells whether it differs from the last one.
TEST_F(ManagerFixture, SearchListAndChangedFlag)
{
    const uint32_t list[] = {ManagerIp("10.0.0.2"), ManagerIp("10.0.0.1"), ManagerIp("10.0.0.2")};
    manager.SetSearchIpList(list, 3);
    std::vector<uint32_t> got;
    manager.GetSearchIpList(got);
    std::vector<uint32_t> expected{ManagerIp("10.0.0.1"), ManagerIp("10.0.0.2")};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, got);
    EXPECT_TRUE(manager.IsIpListChanged());
    manager.SetSearchIpList(list, 3);
    EXPECT_FALSE(manager.IsIpListChanged());
    manager.SetSearchIpListEx({ManagerIp("10.0.0.1")});
    EXPECT_TRUE(manager.IsIpListChanged());

    manager.SetSearchIpList(list, 3);
    manager.SetIpListChanged(false);
    manager.SetSearchMode(2);
    manager.GetSearchIpList(got);
    EXPECT_EQ(2u, got.size());
    EXPECT_FALSE(manager.IsIpListChanged());
    manager.SetSearchMode(0);
    manager.GetSearchIpList(got);
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(manager.IsIpListChanged());
    EXPECT_EQ(0, manager.GetSearchMode());
    manager.SetSearchIpList(nullptr, 0);
    manager.GetSearchIpList(got);
    EXPECT_TRUE(got.empty());
}

// A new detect mask destroys every device set; the same mask keeps them; values outside 1..3 store 1.
TEST_F(ManagerFixture, DetectMask)
{
    runs->AddDevice(17, 4, 12, "10.0.0.1", 5200, 9099);
    manager.SearchAllDevice(false, nullptr);
    ASSERT_EQ(1, manager.GetAllDeviceIp(nullptr));
    EXPECT_EQ(0, manager.SetDetectMask(1));
    EXPECT_EQ(1, manager.GetAllDeviceIp(nullptr));
    EXPECT_EQ(0, runs->closeAllCalls);
    EXPECT_EQ(0, manager.SetDetectMask(2));
    EXPECT_EQ(0, manager.GetAllDeviceIp(nullptr));
    EXPECT_EQ(1, runs->closeAllCalls);
    EXPECT_EQ(2, manager.GetDetectMask());
    for (int32_t bad : {0, 4}) {
        manager.SetDetectMask(bad);
        EXPECT_EQ(1, manager.GetDetectMask()) << bad;
        manager.SetDetectMask(3);
        EXPECT_EQ(3, manager.GetDetectMask());
    }
}

// The current device by identity and by address, with their result codes.
TEST_F(ManagerFixture, CurrentDevice)
{
    uint32_t ip = 0;
    EXPECT_EQ(hvn::E_NO_SUCH_ADDRESS, manager.GetCurDeviceIp(&ip));
    GUID unknown = tq::NewGuid();
    EXPECT_EQ(hvn::E_NO_DEVICE_OBJECT, manager.SetCurDevice(&unknown)); // empty list
    EXPECT_EQ(nullptr, manager.GetCurDeviceSet());

    runs->AddDevice(17, 4, 12, "10.0.0.1", 5200, 9099);
    runs->AddDevice(33, 1, 3, "10.0.0.2", 5200, 9099);
    manager.SearchAllDevice(false, nullptr);
    ASSERT_EQ(2, manager.GetAllDeviceIp(nullptr));
    IDeviceSet* first = manager.GetCurDeviceSet();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first->GetDeviceId(), manager.GetCurDeviceId()); // fixed up by the search
    IDeviceSet* second = manager.DeviceSetList()[1];

    EXPECT_EQ(hvn::E_NO_DEVICE_OBJECT, manager.SetCurDevice(&unknown));
    EXPECT_EQ(first, manager.GetCurDeviceSet());
    const GUID id2 = second->GetDeviceId();
    EXPECT_EQ(0, manager.SetCurDevice(&id2));
    EXPECT_EQ(second, manager.GetCurDeviceSet());
    EXPECT_EQ(second, manager.GetDeviceSetById(&id2));
    EXPECT_EQ(0, manager.GetCurDeviceIp(&ip));
    EXPECT_EQ(ManagerIp("10.0.0.2"), ip);

    EXPECT_EQ(hvn::E_ADDRESS_ZERO, manager.SetCurDeviceByIp(0));
    EXPECT_EQ(hvn::E_NO_SUCH_ADDRESS, manager.SetCurDeviceByIp(ManagerIp("10.9.9.9")));
    EXPECT_EQ(second, manager.GetCurDeviceSet());
    EXPECT_EQ(0, manager.SetCurDeviceByIp(ManagerIp("10.0.0.1")));
    EXPECT_EQ(first, manager.GetCurDeviceSet());
    EXPECT_EQ(0, manager.GetCurDeviceIp(&ip));
    EXPECT_EQ(ManagerIp("10.0.0.1"), ip);

    uint32_t ips[4] = {};
    const GUID id1 = first->GetDeviceId();
    EXPECT_EQ(1, manager.GetChainIdsById(&id1, ips));
    EXPECT_EQ(ManagerIp("10.0.0.1"), ips[0]);
    EXPECT_EQ(0, manager.GetChainIdsById(&unknown, ips));

    SDeviceBrief briefs[2];
    briefs[0].reserved1 = 77;
    EXPECT_EQ(2, manager.GetAllDeviceIp(briefs));
    EXPECT_EQ(id1, briefs[0].id);
    EXPECT_EQ(17, briefs[0].deviceClass);
    EXPECT_EQ(4, briefs[0].processorType);
    EXPECT_EQ(12, briefs[0].typeCode);
    EXPECT_EQ(ManagerIp("10.0.0.1"), briefs[0].address);
    EXPECT_EQ(77, briefs[0].reserved1);
    EXPECT_EQ(33, briefs[1].deviceClass);

    // A device that disappears takes the current identity with it; the first set becomes current.
    EXPECT_EQ(0, manager.SetCurDevice(&id2));
    EXPECT_EQ(0, manager.RemoveDeviceByAddress(ManagerIp("10.0.0.2")));
    EXPECT_EQ(id1, manager.GetCurDeviceId());
    EXPECT_EQ(1, manager.SearchOneDeviceByIp(ManagerIp("10.0.0.1")));
    runs->links[0].chain->SetConnected(false);
    EXPECT_EQ(0, manager.SearchOneDeviceByIp(ManagerIp("10.0.0.1")));
    EXPECT_EQ(0, manager.SearchOneDeviceByIp(ManagerIp("10.0.0.7")));

    // SelectDeviceByNo only repairs an unknown current identity.
    const uint8_t record[16] = {};
    EXPECT_EQ(0, manager.SelectDeviceByNo(record));
    EXPECT_EQ(0, manager.SelectDeviceByNo(nullptr));
    EXPECT_EQ(id1, manager.GetCurDeviceId());

    // DisconnectAllDevice keeps the current identity and address.
    EXPECT_EQ(0, manager.DisconnectAllDevice());
    EXPECT_EQ(0, manager.GetAllDeviceIp(nullptr));
    EXPECT_EQ(id1, manager.GetCurDeviceId());
    EXPECT_EQ(0, manager.GetCurDeviceIp(&ip));
    EXPECT_EQ(ManagerIp("10.0.0.1"), ip);
}

// A changed alternative-class flag makes the next accessor search first; while a long
// operation runs that search is refused and the need to search stays.
TEST_F(ManagerFixture, AltClassFlagTriggersSearch)
{
    EXPECT_EQ(nullptr, manager.GetCurDeviceSet()); // a new manager searches first
    EXPECT_EQ(1, runs->searchAllCalls);
    manager.GetCurDeviceSet();
    EXPECT_EQ(1, runs->searchAllCalls);
    manager.SetAltClassFlag(true); // unchanged
    manager.GetCurDeviceSet();
    EXPECT_EQ(1, runs->searchAllCalls);

    manager.SetAltClassFlag(false);
    EXPECT_FALSE(manager.GetAltClassFlag());
    table.Begin(18);
    EXPECT_EQ(hvn::E_OP_RUNNING, manager.SearchAllDevice(false, nullptr));
    manager.GetCurDeviceSet();
    manager.GetProcessorOP();
    EXPECT_EQ(1, runs->searchAllCalls);
    table.End(18, true);
    manager.GetCurDeviceInfo();
    EXPECT_EQ(2, runs->searchAllCalls);
    manager.GetCurDeviceInfo();
    EXPECT_EQ(2, runs->searchAllCalls);
    EXPECT_TRUE(table.IsIdle(kOpDetect));
}

// Operations that destroy device sets or connections refuse while a long operation runs.
TEST_F(ManagerFixture, DestroyingOperationsRefusedWhileLongOperationRuns)
{
    runs->AddDevice(17, 4, 12, "10.0.0.1", 5200, 9099);
    manager.SearchAllDevice(false, nullptr);
    ASSERT_EQ(1, manager.GetAllDeviceIp(nullptr));
    const int32_t port = 9200;
    manager.AddLocalPorts(&port, 1);
    table.Begin(13);
    EXPECT_EQ(hvn::E_OP_RUNNING, manager.DisconnectAllDevice());
    EXPECT_EQ(hvn::E_OP_RUNNING, manager.SetDetectMask(2));
    EXPECT_EQ(0, manager.SetDetectMask(1)); // unchanged mask: nothing to destroy
    EXPECT_EQ(hvn::E_OP_RUNNING, manager.RemoveDeviceByAddress(ManagerIp("10.0.0.1")));
    EXPECT_EQ(hvn::E_OP_RUNNING, manager.RemoveLocalPort(9200));
    EXPECT_EQ(1, manager.GetAllDeviceIp(nullptr));
    EXPECT_EQ(1, manager.GetDetectMask());
    EXPECT_EQ(1u, manager.GetLocalPorts().count(9200));
    EXPECT_EQ(0, runs->removeCalls);
    table.End(13, true);
    EXPECT_EQ(0, manager.RemoveDeviceByAddress(ManagerIp("10.0.0.1")));
    EXPECT_EQ(0, manager.GetAllDeviceIp(nullptr));
}

// The accessors walk the current device's objects; without a current device they give null.
TEST_F(ManagerFixture, AccessorsOfCurrentDevice)
{
    EXPECT_EQ(nullptr, manager.GetCurDeviceInfo());
    EXPECT_EQ(nullptr, manager.GetProcessorVOP());
    EXPECT_EQ(nullptr, manager.GetReceiverUpgrade());
    runs->AddDevice(17, 4, 12, "10.0.0.1", 5200, 9099);
    manager.SearchAllDevice(false, nullptr);
    IDeviceInfo* info = manager.GetCurDeviceInfo();
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(17, info->GetDeviceClass());
    EXPECT_EQ(4, info->GetProcessorType());
    EXPECT_EQ(12, info->GetTypeCode());
    IDeviceSet* set = manager.GetCurDeviceSet();
    ASSERT_NE(nullptr, set->GetDeviceOP());
    EXPECT_EQ(set->GetDeviceOP()->GetProcessorOP(), manager.GetProcessorOP());
    EXPECT_EQ(info->GetProcessorInfo(), manager.GetProcessorInfo());
    EXPECT_EQ(set->GetDeviceOP()->GetPelorinOP(), manager.GetPelorinOP());
    EXPECT_EQ(info->GetReceiverInfo(), manager.GetReceiverInfo());
}

// Fixed answers: no processor ids, no known link for a port, the settings getters.
TEST_F(ManagerFixture, FixedAnswersAndSettings)
{
    int32_t ids[4] = {9, 9, 9, 9};
    int32_t count = -1;
    EXPECT_EQ(0, manager.GetProcessorIdList(ids, &count));
    EXPECT_EQ(0, count);
    EXPECT_EQ(0, manager.GetProcessorIdList(nullptr, &count));
    EXPECT_FALSE(manager.HasProcessorIds());
    EXPECT_EQ(-1, manager.GetTcpPortByUdpPort(9099));
    EXPECT_EQ(-1, manager.GetUdpPortByTcpPort(5200));
    EXPECT_EQ(nullptr, manager.FindLinkChain(17, ManagerIp("10.0.0.1"), 4, 5200));
    EXPECT_EQ(0, manager.ReservedOperation());

    EXPECT_EQ(3, manager.GetHostType());
    manager.SetHostType(8);
    EXPECT_EQ(8, manager.GetHostType());
    EXPECT_TRUE(manager.GetAltClassFlag());
    EXPECT_EQ(1, manager.GetDetectMask());

    tqtest::CNullHostCallBack* none = nullptr;
    EXPECT_EQ(nullptr, manager.GetHostCallBack());
    struct Sink : tqtest::CNullHostCallBack {} sink;
    manager.SetHostCallBack(&sink);
    EXPECT_EQ(&sink, manager.GetHostCallBack());
    manager.SetHostCallBack(none);
    EXPECT_EQ(nullptr, manager.GetHostCallBack());

    // An empty raw-Ethernet loop (no adapter, no capture rights) instead of the
    // real adapters: no adapters, no capture library, the sender never starts.
    hvnnic::CNicLoop loop;
    loop.SetInstalled(false);
    hvnnic::ScopedNicBackend nic(&loop);
    std::vector<SNetAdapter> adapters{{"x", "y", 1}};
    EXPECT_EQ(0, manager.GetNetAdapters(adapters));
    EXPECT_TRUE(adapters.empty());
    EXPECT_FALSE(manager.IsPcapInstalled());
    manager.StartSender("eth0");
    EXPECT_EQ("", manager.GetCurSenderName());
}

// The adapter and sender operations keep the current sender name as the raw-Ethernet control reports.
TEST_F(ManagerFixture, SenderName)
{
    struct Control : IRawSenderControl {
        bool IsPcapInstalled() override { return true; }
        void GetNetAdapters(std::vector<SNetAdapter>& a) override { a.push_back({"p", "t", 100}); }
        bool StartSender(const std::string& name) override { return name == "good"; }
        void ClearSendCache() override {}
        void StopSender() override {}
        void DestroyAllScreen() override {}
    };
    manager.SetRawSenderControl(std::unique_ptr<IRawSenderControl>(new Control));
    EXPECT_TRUE(manager.IsPcapInstalled());
    std::vector<SNetAdapter> adapters{{"old", "old", 0}};
    manager.GetNetAdapters(adapters);
    ASSERT_EQ(1u, adapters.size());
    EXPECT_EQ("p", adapters[0].path);
    manager.StartSender("good");
    EXPECT_EQ("good", manager.GetCurSenderName());
    manager.StartSender("refused");
    EXPECT_EQ("good", manager.GetCurSenderName());
    manager.StopSender();
    EXPECT_EQ("", manager.GetCurSenderName());
    manager.StartSender("good");
    manager.ClearSendCache();
    EXPECT_EQ("", manager.GetCurSenderName());
    manager.StartSender("good");
    manager.DestroyAllScreen();
    EXPECT_EQ("", manager.GetCurSenderName());
}

// The table through the manager's interface: defaults, refusal of kinds outside the table, cancel, progress, result.
TEST_F(ManagerFixture, OperationTableThroughInterface)
{
    IDeviceManager& m = manager;
    EXPECT_TRUE(m.IsAllIdle());
    EXPECT_EQ(1, m.GetOperationResult(0));
    EXPECT_EQ(0, m.BeginOperation(5));
    EXPECT_FALSE(m.IsAllIdle());
    manager.SetOperationProgress(5, 0.4f);
    manager.SetOperationResult(5, -3);
    EXPECT_EQ(0.4f, m.GetOperationProgress(5));
    EXPECT_EQ(0, m.EndOperation(5, true));
    EXPECT_EQ(-3, m.GetOperationResult(5));
    EXPECT_TRUE(m.CancelOperation(13));
    EXPECT_TRUE(m.IsOperationCancelled(13));
    EXPECT_FALSE(m.CancelOperation(13));
    EXPECT_FALSE(m.CancelOperation(11));
    EXPECT_EQ(hvn::E_BAD_ARG, m.BeginOperation(28));
    EXPECT_EQ(hvn::E_BAD_ARG, m.EndOperation(-1, true));
    EXPECT_FALSE(m.IsOperationIdle(99));
    EXPECT_TRUE(m.IsAllIdle());
}

// The auxiliary managers are made on the first request and the same one
// is handed out again; the emulation export refuses a null receiver.
TEST_F(ManagerFixture, AuxiliaryManagersMadeOnce)
{
    IRcvParamKeeper* keeper = manager.GetRcvParamKeeper();
    ASSERT_NE(nullptr, keeper);
    EXPECT_EQ(keeper, manager.GetRcvParamKeeper());
    IRcvLayoutManager* layouts = manager.GetRcvLayoutManager();
    ASSERT_NE(nullptr, layouts);
    EXPECT_EQ(layouts, manager.GetRcvLayoutManager());
    IRcvUpgradeCmdManager* upgrade = manager.GetRcvUpgradeCmdManager();
    ASSERT_NE(nullptr, upgrade);
    EXPECT_EQ(upgrade, manager.GetRcvUpgradeCmdManager());
    EXPECT_EQ(-1, manager.ExportEmulationData(nullptr, 0));
}

// SetCustomID reaches the receiving-card parameter model's customer id.
TEST_F(ManagerFixture, CustomIdForwarded)
{
    const int before = g_GetCustomID();
    EXPECT_EQ(0, manager.SetCustomID(31));
    EXPECT_EQ(31, g_GetCustomID());
    manager.SetCustomID(before);
    EXPECT_EQ(before, g_GetCustomID());
}

} // namespace

namespace {

// Settings that worker and receive threads read without the manager's lock
// can be changed meanwhile (a race here shows under the thread sanitizer).
TEST_F(ManagerFixture, SettingsReadWithoutLockWhileChanged)
{
    std::atomic<bool> stop{false};
    std::atomic<long> reads{0};
    std::thread reader([&] {
        while (!stop) {
            long sum = manager.GetHostType() + manager.GetSearchMode() + manager.GetDetectMask() +
                       (manager.GetAltClassFlag() ? 1 : 0) + (manager.GetHostCallBack() ? 1 : 0) +
                       static_cast<long>(manager.GetLocalPorts().size());
            std::vector<uint32_t> list;
            manager.GetSearchIpList(list);
            reads += sum >= 0 ? 1 : 0;
        }
    });
    struct Sink : tqtest::CNullHostCallBack {} sink;
    for (int i = 0; i < 5000 && reads == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int i = 0; i < 2000; ++i) {
        manager.SetHostType(i % 9);
        manager.SetSearchMode(i % 4);
        manager.SetAltClassFlag(i % 2 == 0);
        manager.SetHostCallBack(i % 2 ? &sink : nullptr);
        const int32_t port = 9100 + i % 5;
        manager.AddLocalPorts(&port, 1);
        const uint32_t ip = static_cast<uint32_t>(i);
        manager.SetSearchIpList(&ip, 1);
    }
    stop = true;
    reader.join();
    EXPECT_GT(reads.load(), 0);
}

} // namespace
