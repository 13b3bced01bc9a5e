// End to end over real sockets on 127.0.0.1: a fake chain of three V
// processors is found by the search, its device set hands out the V views,
// and detection as the control layer runs it (mode 4, clear-first 0) fills
// the V information from the chain's replies, over TCP and over UDP.
#include "support/DiscoveryTestSupport.h"
#include "support/FakeDevices.h"
#include "support/FakeVChain.h"
#include "support/RepeatUntil.h"

#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/IProcessorOP.h"
#include "TQHVNDevice/IProcessorVInfo.h"
#include "TQHVNDevice/IProcessorVOP.h"
#include "discovery/DetectionRuns.h"
#include "discovery/DeviceDiscovery.h"
#include "discovery/DiscoveryRecord.h"
#include "manager/DeviceInfo.h"
#include "core/DeviceLink.h"
#include "assembly/DeviceManager.h"
#include "manager/DeviceSet.h"
#include "core/OperationTable.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using tqtest::FakeVChain;
namespace vb = vblocks;

namespace {

// Processor i: model A, named "Wall i", 12 ports, one input and one net-port
// output board (two ports each, numbered from 0), the last one marked.
FakeVChain::SProcessor ChainProcessor(int i, int count)
{
    FakeVChain::SProcessor p;
    p.basic.model = 2;
    p.basic.portCount = 12;
    p.basic.last = i == count - 1;
    p.basic.name = "Wall " + std::to_string(i);
    p.boards = {{4, 1, 1, 0x11, 0}, {5, 1, 2, 0x81, 0}};
    p.netPortsPerBoard = 2;
    p.groups = {0};
    return p;
}

// The fake chain and its search port answer from threads of this process,
// which a loaded machine can hold past the search's reply window or the
// detection's wait: the port goes in with the retry flag, as the manager adds
// a simulator's port, and a discovery that kept no record is made again, a
// few times at most.
std::unique_ptr<CDeviceDiscovery> FindChain(disctest::FakeHost& host, disctest::FakePlatform& platform)
{
    std::unique_ptr<CDeviceDiscovery> discovery;
    tqtest::RepeatUntil(
        [&] {
            discovery = std::make_unique<CDeviceDiscovery>("h", &host, &platform);
            EXPECT_EQ(discovery->Search(true, nullptr), hvn::E_SEARCH_RAN);
        },
        [&] { return !discovery->Records().empty(); });
    return discovery;
}

void RunChain(FakeVChain::Transport transport, int32_t expectedClass)
{
    FakeVChain chain(transport);
    for (int i = 0; i < 3; ++i)
        chain.SetProcessor(uint16_t(i), ChainProcessor(i, 3));
    // Index 3 exists but lies past the marked end of the cascade.
    chain.SetProcessor(3, ChainProcessor(3, 4));
    const uint8_t link = transport == FakeVChain::Transport::Tcp ? 1 : 0;
    fakedev::UdpResponder search(fakedev::SearchAnswer(chain.Port(), link, 2));

    disctest::FakeHost host;
    host.localPorts = {{search.Port(), true}};
    host.altClass = true;
    disctest::FakePlatform platform;
    platform.realChains = true;
    const auto found = FindChain(host, platform);
    const CDeviceDiscovery& discovery = *found;
    ASSERT_EQ(discovery.Records().size(), 1u);
    const SDiscoveryRecord* record = discovery.Records()[0];
    EXPECT_EQ(record->processorType, kProcessorV);
    // Processor 0 does not end the cascade: the plain class.
    EXPECT_EQ(record->classCode, expectedClass);
    EXPECT_EQ(record->typeCode, 2);
    SDeviceLink deviceLink;
    deviceLink.altClass = true;
    deviceLink.deviceClass = record->classCode;
    deviceLink.processorType = record->processorType;
    deviceLink.subType = record->subType;
    deviceLink.typeCode = record->typeCode;
    deviceLink.pChain = record->pChain;
    deviceLink.pDetectData = new uint8_t[kDetectDataSize];
    std::memcpy(deviceLink.pDetectData, &record->info, size_t(kDetectDataSize));

    disctest::FakePlatform quiet;
    quiet.localsResult = hvn::E_HOST_NO_ADDRESS;
    COperationTable table;
    CDeviceManager manager(&table);
    manager.SetDetectionRuns(std::make_unique<CDetectionRuns>(&manager, &quiet));
    ASSERT_EQ(manager.SearchAllDevice(true, nullptr), 0);
    manager.DeviceSetList().push_back(new CDeviceSet(deviceLink));
    const GUID id = manager.DeviceSetList()[0]->GetDeviceId();
    ASSERT_EQ(manager.SetCurDevice(&id), 0);

    IProcessorVOP* op = manager.GetProcessorVOP();
    IProcessorVInfo* info = manager.GetProcessorVInfo();
    ASSERT_NE(op, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_NE(manager.GetProcessorVUpgrade(), nullptr);
    EXPECT_EQ(manager.GetProcessorSOP(), nullptr);
    ASSERT_NE(manager.GetProcessorInfo(), nullptr);
    EXPECT_EQ(manager.GetProcessorInfo()->GetProcessorVInfo(), info);

    for (int run = 0; run < 2; ++run) {
        chain.ClearQueries();
        SDetectParam param{};
        param.mode = 4;
        param.clearFirst = 0;
        EXPECT_EQ(op->DetectAll(&param), 1) << run;
        std::vector<uint8_t> expected;
        for (int i = 0; i < 3; ++i)
            expected.insert(expected.end(), {0x60, 0x62, 0x60, 0x62, 0x64, 0xA1, 0xA2});
        EXPECT_EQ(chain.InfoCodes(), expected) << run;
        for (const FakeVChain::SQuery& q : chain.Queries())
            EXPECT_LT(q.target, 3);

        ASSERT_EQ(info->GetCount(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(info->GetIdByIndex(i), i);
            const SVBasicInfo* basic = info->GetProcessorBasicInfo(uint32_t(i));
            ASSERT_NE(basic, nullptr);
            EXPECT_EQ(basic->modelCode, 0x20002u);
            EXPECT_EQ(std::string(basic->name), "Wall " + std::to_string(i));
            EXPECT_EQ(info->GetPortCount(i, 0), 12);
            for (int32_t port = 0; port < 2; ++port) {
                const SNetPortRecord* net = info->GetNetPortInfoByAbsPortIndex(uint32_t(i), port);
                ASSERT_NE(net, nullptr);
                const int32_t x = net->x;
                const int32_t width = net->width;
                const uint8_t online = net->online;
                EXPECT_EQ(x, 640 * port);
                EXPECT_EQ(width, 640);
                EXPECT_EQ(online, 1);
            }
            EXPECT_EQ(info->GetNetPortInfoByAbsPortIndex(uint32_t(i), 2), nullptr);
        }
        EXPECT_EQ(info->GetProcessorBasicInfo(3), nullptr);
    }

    // The base dispatch runs the V detection too (mode 2: everything); once
    // is enough, over TCP.
    if (transport == FakeVChain::Transport::Tcp) {
        EXPECT_EQ(manager.GetProcessorOP()->DetectAll(0), 1);
        EXPECT_EQ(info->GetCount(), 3);
        EXPECT_NE(info->GetScreenStateInfo(2, 0), nullptr);
        EXPECT_NE(info->GetInputVideoSignalInfo(2, 1, 0), nullptr);
    }

    CDeviceSet* set = manager.DeviceSetList()[0];
    manager.DeviceSetList().clear();
    delete set;
}

} // namespace

// Three processors on one TCP link (class 17).
TEST(VFamilyEndToEnd, ChainOverTcp) { RunChain(FakeVChain::Transport::Tcp, kClassNetTcp); }

// The same chain over UDP (class 33).
TEST(VFamilyEndToEnd, ChainOverUdp) { RunChain(FakeVChain::Transport::Udp, kClassNetUdp); }

// A Pelorin link keeps null V views: its analyser cannot carry V frames.
TEST(VFamilyEndToEnd, PelorinLinkHasNoVViews)
{
    SDeviceLink link;
    link.deviceClass = kClassNetTcp;
    link.processorType = kProcessorV;
    link.subType = kSubTypePelorin;
    link.typeCode = 12;
    CDeviceInfo info(link);
    EXPECT_EQ(info.GetProcessorInfo(), nullptr);

    SDeviceLink plain = link;
    plain.subType = 0;
    plain.typeCode = 2;
    CDeviceInfo vInfo(plain);
    ASSERT_NE(vInfo.GetProcessorInfo(), nullptr);
    EXPECT_NE(vInfo.GetProcessorInfo()->GetProcessorVInfo(), nullptr);
}

// A processor of a Pelorin model (type code 12) is a Pelorin link on TCP
// only: found over UDP it is a V-family link with V views.
TEST(VFamilyEndToEnd, PelorinModelsTakeTheirSubTypeFromTheLink)
{
    struct SCase {
        FakeVChain::Transport transport;
        uint8_t link;
        int32_t subType;
        bool vViews;
    };
    const SCase cases[] = {
        {FakeVChain::Transport::Tcp, 1, kSubTypePelorin, false},
        {FakeVChain::Transport::Udp, 0, 0, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.link);
        FakeVChain chain(c.transport);
        FakeVChain::SProcessor p = ChainProcessor(0, 1);
        p.basic.model = 12;
        chain.SetProcessor(0, p);
        fakedev::UdpResponder search(fakedev::SearchAnswer(chain.Port(), c.link, 2));
        disctest::FakeHost host;
        host.localPorts = {{search.Port(), true}};
        host.altClass = true;
        disctest::FakePlatform platform;
        platform.realChains = true;
        const auto found = FindChain(host, platform);
        const CDeviceDiscovery& discovery = *found;
        ASSERT_EQ(discovery.Records().size(), 1u);
        const SDiscoveryRecord* record = discovery.Records()[0];
        EXPECT_EQ(record->typeCode, 12);
        EXPECT_EQ(record->subType, c.subType);

        SDeviceLink link;
        link.altClass = true;
        link.deviceClass = record->classCode;
        link.processorType = record->processorType;
        link.subType = record->subType;
        link.typeCode = record->typeCode;
        CDeviceInfo info(link);
        ASSERT_EQ(info.GetProcessorInfo() != nullptr, c.vViews);
        if (c.vViews) {
            EXPECT_NE(info.GetProcessorInfo()->GetProcessorVInfo(), nullptr);
        }
    }
}
