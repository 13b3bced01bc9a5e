// Detection runs of the device manager: merging discovery records into the
// known links, building, pruning and sorting the device sets, keeping their
// identities from run to run, against fake simulators on 127.0.0.1 and
// scripted raw-Ethernet chains. No test reaches a real adapter: the fake
// platform reports no address of the PC.
#include "support/DiscoveryTestSupport.h"
#include "support/FakeDevices.h"
#include "support/RepeatUntil.h"

#include "discovery/DetectionRuns.h"
#include "discovery/DeviceDiscovery.h"
#include "link/DeviceChainIO.h"
#include "core/DeviceLink.h"
#include "assembly/DeviceManager.h"
#include "manager/DeviceSet.h"
#include "manager/DeviceSetIO.h"
#include "core/OperationTable.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace disctest;
using fakedev::Bytes;

namespace {

// A simulated V processor: answers the search on its own port and the V
// detection on a second UDP port, with its type code.
struct Simulator {
    Simulator(uint8_t typeCode, uint32_t address = 0)
        : detector(
              [typeCode](const Bytes& r) {
                  std::vector<Bytes> out;
                  if (r.size() == 128)
                      out.push_back(VReply(typeCode, true));
                  return out;
              },
              0, address ? address : fakedev::LoopbackAddress()),
          search(
              [this](const Bytes& r) {
                  std::vector<Bytes> out;
                  if (silent.load())
                      return out;
                  if (fakedev::IsSearchRequest(r))
                      out.push_back(fakedev::SearchReply(detector.Port(), 0, 2));
                  return out;
              },
              0, address ? address : fakedev::LoopbackAddress())
    {
    }
    int32_t Port() const { return search.Port(); }
    std::atomic<bool> silent{false};
    fakedev::UdpResponder detector;
    fakedev::UdpResponder search;
};

// A V processor of the simulators' kind: found by the search as a TCP link,
// detected over TCP (a Pelorin model on TCP is of the Pelorin sub-type).
struct TcpSimulator {
    explicit TcpSimulator(uint8_t typeCode)
        : detector([typeCode](const Bytes& r) {
              std::vector<Bytes> out;
              if (r.size() == 128)
                  out.push_back(VReply(typeCode, true));
              return out;
          }),
          search(fakedev::SearchAnswer(detector.Port(), 1, 2), 0, fakedev::LoopbackAddress())
    {
    }
    int32_t Port() const { return search.Port(); }
    fakedev::TcpResponder detector;
    fakedev::UdpResponder search;
};

struct RunsFixture : ::testing::Test {
    RunsFixture() : manager(&table)
    {
        platform.realChains = true;
        platform.localsResult = hvn::E_HOST_NO_ADDRESS; // never the machine's adapters
        auto r = std::make_unique<CDetectionRuns>(&manager, &platform);
        runs = r.get();
        manager.SetDetectionRuns(std::move(r));
    }
    ~RunsFixture() override
    {
        manager.DisconnectAllDevice();
    }

    void AddPort(int32_t port) { manager.AddLocalPorts(&port, 1); }
    // A full search, made again (at most three times in all) until `count`
    // sets are there: on a loaded machine a fake processor can miss the
    // reply window or the detection's time-out.
    void SearchAllUntil(bool localFirst, size_t count)
    {
        tqtest::RepeatUntil([&] { ASSERT_EQ(manager.SearchAllDevice(localFirst, nullptr), 0); },
                            [&] { return Sets().size() == count; });
    }
    std::vector<CDeviceSet*>& Sets() { return manager.DeviceSetList(); }
    size_t Chains(CDeviceSet* s)
    {
        std::vector<CDeviceChainIO*> c;
        s->GetSetIO()->GetChains(c);
        return c.size();
    }

    ScopedTestParsers parsers;
    FakePlatform platform;
    COperationTable table;
    CDeviceManager manager;
    CDetectionRuns* runs = nullptr;
};

} // namespace

// A run that finds the same device again keeps its set and identity; when
// the device no longer answers its set goes and the current device moves to
// the first remaining set.
TEST_F(RunsFixture, IdentityKeptAndLostDevicesDropped)
{
    Simulator a(22), b(12);
    AddPort(a.Port());
    AddPort(b.Port());
    SearchAllUntil(true, 2);
    ASSERT_EQ(Sets().size(), 2u);
    ASSERT_EQ(runs->KnownLinks().size(), 2u);

    // The run checked is one that started from both sets and found both
    // again. On a loaded machine a run can miss a device, whose set and
    // chain then go: runs are made again, three in all at most.
    CDeviceSet* setA = nullptr;
    GUID idA{};
    std::vector<CDeviceChainIO*> chainsBefore;
    for (int run = 0; run < 3; ++run) {
        const size_t setsBefore = Sets().size();
        setA = nullptr;
        for (CDeviceSet* s : Sets())
            if (s->GetTypeCode() == 22)
                setA = s;
        if (setA) {
            idA = setA->GetDeviceId();
            ASSERT_EQ(manager.SetCurDevice(&idA), 0);
        }
        chainsBefore.clear();
        for (const SDiscoveryRecord* k : runs->KnownLinks())
            chainsBefore.push_back(k->pChain);
        ASSERT_EQ(manager.SearchAllDevice(false, nullptr), 0);
        if (setsBefore == 2u && Sets().size() == 2u)
            break;
    }
    ASSERT_NE(setA, nullptr);
    ASSERT_EQ(Sets().size(), 2u);
    bool stillThere = false;
    for (CDeviceSet* s : Sets())
        stillThere = stillThere || (s == setA && tq::GuidToText(s->GetDeviceId()) == tq::GuidToText(idA));
    EXPECT_TRUE(stillThere);
    // The chains were reused (detected again over them), not opened again.
    ASSERT_EQ(runs->KnownLinks().size(), 2u);
    for (const SDiscoveryRecord* k : runs->KnownLinks())
        EXPECT_NE(std::find(chainsBefore.begin(), chainsBefore.end(), k->pChain), chainsBefore.end());
    EXPECT_GE(a.detector.Requests().size(), 2u);

    a.silent = true;
    SearchAllUntil(false, 1);
    ASSERT_EQ(Sets().size(), 1u);
    EXPECT_EQ(Sets()[0]->GetTypeCode(), 12);
    EXPECT_EQ(runs->KnownLinks().size(), 1u);
    uint32_t ip = 0;
    EXPECT_EQ(manager.GetCurDeviceIp(&ip), 0);
    IDeviceSet* cur = manager.GetCurDeviceSet();
    ASSERT_NE(cur, nullptr);
    EXPECT_EQ(cur->GetTypeCode(), 12);
}

// A full search keeps only raw-Ethernet processors and type codes 12 and 22.
TEST_F(RunsFixture, FullSearchKeepsOnlyPelorinModelsAndRawProcessors)
{
    Simulator a(22), b(12), c(7);
    AddPort(a.Port());
    AddPort(b.Port());
    AddPort(c.Port());
    SearchAllUntil(true, 2);
    ASSERT_EQ(Sets().size(), 2u);
    for (CDeviceSet* s : Sets())
        EXPECT_NE(s->GetTypeCode(), 7);
    EXPECT_GE(c.detector.Requests().size(), 1u); // it was detected, then discarded
}

// With the alternative class (the default) processors of one type code on
// several local ports share one set, one connection each; removing one
// simulator port removes only that connection.
TEST_F(RunsFixture, AlternativeClassGroupsLocalSimulators)
{
    Simulator a(22), b(22);
    AddPort(a.Port());
    AddPort(b.Port());
    tqtest::RepeatUntil([&] { ASSERT_EQ(manager.SearchAllDevice(true, nullptr), 0); },
                        [&] { return Sets().size() == 1u && Chains(Sets()[0]) == 2u; });
    ASSERT_EQ(Sets().size(), 1u);
    CDeviceSet* set = Sets()[0];
    const GUID id = set->GetDeviceId();
    EXPECT_EQ(set->GetDeviceClass(), kClassNetUdpAlt);
    EXPECT_EQ(Chains(set), 2u);
    EXPECT_EQ(manager.GetTcpPortByUdpPort(a.Port()), a.detector.Port());
    EXPECT_EQ(manager.GetUdpPortByTcpPort(b.detector.Port()), b.Port());

    ASSERT_EQ(manager.RemoveLocalPort(a.Port()), 0);
    ASSERT_EQ(Sets().size(), 1u);
    EXPECT_EQ(tq::GuidToText(Sets()[0]->GetDeviceId()), tq::GuidToText(id));
    EXPECT_EQ(Chains(Sets()[0]), 1u);
    EXPECT_EQ(manager.GetTcpPortByUdpPort(a.Port()), -1);
}

// The program's simulators (TCP links of the Pelorin sub-type) and a V
// processor of the same type code answering over UDP are two devices: the
// processor gets a set of its own beside the simulators' one, which keeps
// both simulators, and both sets keep their identities in the next run.
// With the flag clear the same holds for one simulator and the processor
// at one address.
TEST_F(RunsFixture, SimulatorsAndAProcessorOfAnotherLinkKindAreTwoSets)
{
    for (bool alt : {true, false}) {
        SCOPED_TRACE(alt ? "alternative class" : "plain class");
        manager.DisconnectAllDevice();
        manager.SetAltClassFlag(alt);
        TcpSimulator first(12), second(12);
        Simulator processor(12);
        AddPort(first.Port());
        if (alt)
            AddPort(second.Port());
        AddPort(processor.Port());
        const size_t simulatorChains = alt ? 2u : 1u;
        auto setOf = [&](int32_t kind) -> CDeviceSet* {
            for (CDeviceSet* s : Sets())
                if ((s->GetDeviceClass() & 0xF0) == kind)
                    return s;
            return nullptr;
        };
        auto bothThere = [&] {
            CDeviceSet* tcp = setOf(0x10);
            CDeviceSet* udp = setOf(0x20);
            return Sets().size() == 2u && tcp && udp && Chains(tcp) == simulatorChains && Chains(udp) == 1u;
        };
        tqtest::RepeatUntil([&] { ASSERT_EQ(manager.SearchAllDevice(true, nullptr), 0); }, bothThere);
        ASSERT_TRUE(bothThere()) << Sets().size();
        CDeviceSet* simulators = setOf(0x10);
        CDeviceSet* network = setOf(0x20);
        EXPECT_EQ(simulators->GetDeviceClass(), alt ? kClassNetTcpAlt : kClassNetTcp);
        EXPECT_EQ(simulators->GetSubType(), kSubTypePelorin);
        EXPECT_EQ(network->GetDeviceClass(), alt ? kClassNetUdpAlt : kClassNetUdp);
        EXPECT_EQ(network->GetSubType(), 0);
        for (CDeviceSet* s : Sets())
            EXPECT_EQ(s->GetTypeCode(), 12);

        // The run checked is one that started from both sets and found both
        // again (a loaded machine can make a run miss a device, whose set
        // then goes): three runs at most.
        std::string simulatorsId, networkId;
        bool again = false;
        for (int run = 0; run < 3 && !again; ++run) {
            const bool before = bothThere();
            if (before) {
                simulatorsId = tq::GuidToText(setOf(0x10)->GetDeviceId());
                networkId = tq::GuidToText(setOf(0x20)->GetDeviceId());
            }
            ASSERT_EQ(manager.SearchAllDevice(false, nullptr), 0);
            again = before && bothThere();
        }
        ASSERT_TRUE(again) << Sets().size();
        EXPECT_EQ(tq::GuidToText(setOf(0x10)->GetDeviceId()), simulatorsId);
        EXPECT_EQ(tq::GuidToText(setOf(0x20)->GetDeviceId()), networkId);
        manager.DisconnectAllDevice();
        for (int32_t port : {first.Port(), second.Port(), processor.Port()})
            manager.RemoveLocalPort(port);
    }
}

// With the flag clear, two processors of one type code at different
// addresses are two sets; the address search and the IP search never drop a
// known link.
TEST_F(RunsFixture, PlainClassSeparatesAddressesAndAddressSearchKeepsLinks)
{
    manager.SetAltClassFlag(false);
    Simulator a(22), b(22, disctest::Ip("127.0.0.2"));
    const uint32_t addresses[2] = {fakedev::LoopbackAddress(), disctest::Ip("127.0.0.2")};
    const int32_t ports[2] = {a.Port(), b.Port()};
    tqtest::RepeatUntil([&] { ASSERT_EQ(manager.SearchDevicesByAddress(addresses, ports, 2), 0); },
                        [&] { return Sets().size() == 2u; });
    ASSERT_EQ(Sets().size(), 2u);
    EXPECT_EQ(Sets()[0]->GetDeviceClass(), kClassNetUdp);
    EXPECT_EQ(Sets()[1]->GetDeviceClass(), kClassNetUdp);
    EXPECT_NE(Sets()[0]->GetChainIps(nullptr), 0);

    a.silent = true;
    b.silent = true;
    ASSERT_EQ(manager.SearchDevicesByAddress(addresses, ports, 0), 0);
    EXPECT_EQ(Sets().size(), 2u);
    ASSERT_EQ(manager.SearchDevicesByIp(nullptr, 0), 0);
    EXPECT_EQ(Sets().size(), 2u);
    EXPECT_EQ(runs->KnownLinks().size(), 2u);

    ASSERT_EQ(manager.RemoveDeviceByAddress(disctest::Ip("127.0.0.2")), 0);
    ASSERT_EQ(Sets().size(), 1u);
    EXPECT_EQ(runs->KnownLinks().size(), 1u);
}

// Two known links on one connection: a second search port answering with
// the first one's processor port finds the first link's connection.
struct SharedConnection {
    explicit SharedConnection(CDeviceManager& manager, CDetectionRuns& runs)
        : second(
              [this](const Bytes& r) {
                  std::vector<Bytes> out;
                  if (fakedev::IsSearchRequest(r))
                      out.push_back(fakedev::SearchReply(a.detector.Port(), 0, 2));
                  return out;
              },
              0, fakedev::LoopbackAddress())
    {
        manager.SetAltClassFlag(false);
        const uint32_t addresses[2] = {fakedev::LoopbackAddress(), fakedev::LoopbackAddress()};
        const int32_t ports[2] = {a.Port(), second.Port()};
        tqtest::RepeatUntil([&] { ASSERT_EQ(manager.SearchDevicesByAddress(addresses, ports, 1), 0); },
                            [&] { return runs.KnownLinks().size() == 1u; });
        tqtest::RepeatUntil([&] { ASSERT_EQ(manager.SearchDevicesByAddress(addresses, ports, 2), 0); },
                            [&] { return runs.KnownLinks().size() == 2u; });
        shared = runs.KnownLinks().size() == 2u && runs.KnownLinks()[0]->pChain
                 && runs.KnownLinks()[0]->pChain == runs.KnownLinks()[1]->pChain;
    }
    Simulator a{22};
    fakedev::UdpResponder second;
    bool shared = false;
};

// Removing one of them closes the connection: the other keeps no pointer to
// it, and no set is given it again.
TEST_F(RunsFixture, RemovingALinkLeavesNoOtherOnItsClosedConnection)
{
    SharedConnection links(manager, *runs);
    ASSERT_TRUE(links.shared);
    ASSERT_EQ(manager.RemoveDeviceByAddress(fakedev::LoopbackAddress()), 0);
    for (const SDiscoveryRecord* k : runs->KnownLinks())
        EXPECT_EQ(k->pChain, nullptr);
    for (CDeviceSet* s : Sets())
        EXPECT_EQ(Chains(s), 0u);
}

// Disconnecting everything closes the shared connection once (the
// address checker of the sanitizer build sees a second close).
TEST_F(RunsFixture, DisconnectClosesASharedConnectionOnce)
{
    SharedConnection links(manager, *runs);
    ASSERT_TRUE(links.shared);
    ASSERT_EQ(manager.DisconnectAllDevice(), 0);
    EXPECT_TRUE(runs->KnownLinks().empty());
    EXPECT_TRUE(Sets().empty());
}

// Raw Ethernet (search mode 3): the processor's set keeps its identity while
// an adapter is there and goes with the last adapter.
TEST_F(RunsFixture, RawEthernetProcessor)
{
    manager.SetSearchMode(3);
    platform.adapters = 1;
    auto* chain = new ScriptedChain();
    platform.chains.push_back(chain);
    ASSERT_EQ(manager.SearchAllDevice(false, nullptr), 0);
    ASSERT_EQ(Sets().size(), 1u);
    const GUID id = Sets()[0]->GetDeviceId();
    EXPECT_EQ(Sets()[0]->GetDeviceClass(), kClassRawProcessor);
    ASSERT_EQ(manager.SearchAllDevice(false, nullptr), 0); // finds the known chain again
    ASSERT_EQ(Sets().size(), 1u);
    EXPECT_EQ(tq::GuidToText(Sets()[0]->GetDeviceId()), tq::GuidToText(id));
    EXPECT_TRUE(platform.chains.empty());

    const int before = ScriptedChain::destroyed;
    platform.adapters = 0;
    ASSERT_EQ(manager.SearchAllDevice(false, nullptr), 0);
    EXPECT_TRUE(Sets().empty());
    EXPECT_TRUE(runs->KnownLinks().empty());
    EXPECT_EQ(ScriptedChain::destroyed, before + 1);
}

// Search mode 2: a link whose address is not in the search list is never
// attached to a set and is dropped by the next run.
TEST_F(RunsFixture, SearchListFiltersLinks)
{
    Simulator a(22);
    AddPort(a.Port());
    manager.SetSearchMode(2);
    const uint32_t other = disctest::Ip("10.9.9.9");
    manager.SetSearchIpList(&other, 1);
    tqtest::RepeatUntil([&] { ASSERT_EQ(manager.SearchAllDevice(true, nullptr), 0); },
                        [&] { return runs->KnownLinks().size() == 1u; });
    EXPECT_TRUE(Sets().empty());
    EXPECT_EQ(runs->KnownLinks().size(), 1u);
    ASSERT_EQ(manager.SearchAllDevice(true, nullptr), 0);
    EXPECT_TRUE(Sets().empty());
    EXPECT_TRUE(runs->KnownLinks().empty());

    const uint32_t loop = fakedev::LoopbackAddress();
    manager.SetSearchIpList(&loop, 1);
    SearchAllUntil(true, 1);
    EXPECT_EQ(Sets().size(), 1u);
}

// Sets are ordered: class 0 and flagged media players, network sets,
// alternative-class sets, raw Ethernet, information only.
TEST_F(RunsFixture, SortOrder)
{
    struct Made { int32_t cls; int32_t sub; bool flagged; };
    const Made made[] = {{kClassInfoOnly, 0, false}, {kClassRawProcessor, 0, false}, {kClassNetUdpAlt, 0, false},
                         {kClassNetTcp, 1, false},   {kClassNetTcp, 1, true},        {kClassNetUdp, 0, false}};
    for (const Made& m : made) {
        SDeviceLink link;
        link.altClass = true;
        link.deviceClass = m.cls;
        link.processorType = kProcessorV;
        link.subType = m.sub;
        link.pDetectData = new uint8_t[kDetectDataSize]();
        link.pDetectData[kDiscoveryInfoDefaultAddressOffset] = m.flagged ? 1 : 0;
        Sets().push_back(new CDeviceSet(link));
    }
    runs->SortDeviceSets();
    std::vector<int32_t> keys, classes;
    for (CDeviceSet* s : Sets()) {
        keys.push_back(CDetectionRuns::SortKey(s));
        classes.push_back(s->GetDeviceClass());
    }
    EXPECT_EQ(keys, (std::vector<int32_t>{0, 1, 1, 2, 3, 4}));
    EXPECT_EQ(classes, (std::vector<int32_t>{17, 17, 33, 34, 51, 68}));
    manager.DestroyAllDeviceSets();
}

// The address search groups pairs by index modulo 10: 25 pairs give 10
// groups, and pairs 0, 10 and 20 fall in the same group.
TEST(DetectionRunsGroups, AddressPairsByIndexModuloTen)
{
    std::vector<uint32_t> addresses(25);
    std::vector<int32_t> ports(25);
    for (int i = 0; i < 25; ++i) {
        addresses[size_t(i)] = uint32_t(i);
        ports[size_t(i)] = 1000 + i;
    }
    const auto groups = CDetectionRuns::GroupAddressPairs(addresses.data(), ports.data(), 25);
    ASSERT_EQ(groups.size(), 10u);
    EXPECT_EQ(groups[0].addresses, (std::vector<uint32_t>{0, 10, 20}));
    EXPECT_EQ(groups[0].ports, (std::vector<int32_t>{1000, 1010, 1020}));
    EXPECT_EQ(groups[9].addresses, (std::vector<uint32_t>{9, 19}));
    EXPECT_EQ(CDetectionRuns::GroupAddressPairs(addresses.data(), ports.data(), 3).size(), 3u);
    EXPECT_TRUE(CDetectionRuns::GroupAddressPairs(addresses.data(), ports.data(), 0).empty());
    EXPECT_TRUE(CDetectionRuns::GroupAddressPairs(nullptr, ports.data(), 5).empty());
}

// The automatic search of a new manager finds the simulators before the
// current device is chosen by address; the address checks keep their codes.
TEST_F(RunsFixture, CurrentDeviceByAddressSearchesFirst)
{
    Simulator a(22);
    AddPort(a.Port());
    EXPECT_EQ(manager.SetCurDeviceByIp(0), hvn::E_ADDRESS_ZERO);
    // The automatic search ran: it asked the simulator. On a loaded machine
    // the simulator can miss that search's reply window; searches of the
    // test's own (two at most) then find it.
    EXPECT_TRUE(a.search.WaitForRequests(1));
    if (Sets().empty())
        tqtest::RepeatUntil([&] { ASSERT_EQ(manager.SearchAllDevice(false, nullptr), 0); },
                            [&] { return Sets().size() == 1u; }, 2);
    ASSERT_EQ(Sets().size(), 1u);
    EXPECT_EQ(manager.SetCurDeviceByIp(disctest::Ip("127.0.0.9")), hvn::E_NO_SUCH_ADDRESS);
    EXPECT_EQ(manager.SetCurDeviceByIp(fakedev::LoopbackAddress()), 0);
    uint32_t ip = 0;
    EXPECT_EQ(manager.GetCurDeviceIp(&ip), 0);
    EXPECT_EQ(ip, fakedev::LoopbackAddress());
    const size_t asked = a.search.Requests().size();
    EXPECT_EQ(manager.SearchOneDeviceByIp(fakedev::LoopbackAddress()), 1);
    EXPECT_EQ(Sets().size(), 1u);
    EXPECT_EQ(a.search.Requests().size(), asked); // the IP search never asks the simulators
}

// Switching the alternative-class flag makes the next accessor search again:
// the known links take the new class codes and the device keeps a set, now
// of the plain class.
TEST_F(RunsFixture, AltClassSwitchSearchesAgain)
{
    Simulator a(22);
    AddPort(a.Port());
    SearchAllUntil(true, 1);
    ASSERT_EQ(Sets().size(), 1u);
    EXPECT_EQ(Sets()[0]->GetDeviceClass(), kClassNetUdpAlt);
    const size_t searchesBefore = a.search.Requests().size();

    manager.SetAltClassFlag(false);
    IDeviceSet* set = manager.GetCurDeviceSet();
    EXPECT_TRUE(a.search.WaitForRequests(searchesBefore + 1));
    // On a loaded machine the simulator can miss that search's reply window;
    // searches of the test's own (two at most) then find it again.
    if (Sets().empty()) {
        tqtest::RepeatUntil([&] { ASSERT_EQ(manager.SearchAllDevice(false, nullptr), 0); },
                            [&] { return Sets().size() == 1u; }, 2);
        set = manager.GetCurDeviceSet();
    }
    ASSERT_EQ(runs->KnownLinks().size(), 1u);
    EXPECT_EQ(runs->KnownLinks()[0]->classCode, kClassNetUdp);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetDeviceClass(), kClassNetUdp);
    ASSERT_EQ(Sets().size(), 1u);
}
