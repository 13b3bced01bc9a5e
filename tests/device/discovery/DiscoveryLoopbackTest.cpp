// Searches and detections over real sockets and chains, against fake
// devices on 127.0.0.1.
#include "support/DiscoveryTestSupport.h"
#include "support/FakeDevices.h"
#include "support/RepeatUntil.h"

#include "wire/DetectFrames.h"
#include "discovery/DeviceDiscovery.h"
#include "wire/SearchFrames.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace disctest;
using fakedev::Bytes;
using fakedev::SearchAnswer;

namespace {

struct LoopbackFixture : ::testing::Test {
    FakeHost host;
    FakePlatform platform;
    ScopedTestParsers parsers;
    void SetUp() override
    {
        platform.realChains = true;
        // Each test adds its simulator's port with the retry flag, as the
        // manager adds simulator ports: a search reply missed on a loaded
        // machine is asked for again.
        host.localPorts.clear();
    }

    // A fresh discovery in local mode runs `search` (which must give 0);
    // made again, at most three times in all, until `records` are there:
    // ports asked once can miss the reply window on a loaded machine.
    // `searches` counts the runs.
    template <typename Search>
    std::unique_ptr<CDeviceDiscovery> SearchUntil(size_t records, Search search, size_t* searches = nullptr)
    {
        std::unique_ptr<CDeviceDiscovery> d;
        tqtest::RepeatUntil(
            [&] {
                d = std::make_unique<CDeviceDiscovery>("h", &host, &platform);
                d->SetLocalMode(true);
                if (searches)
                    ++*searches;
                EXPECT_EQ(search(*d), 0);
            },
            [&] { return d->Records().size() >= records; });
        return d;
    }
};

} // namespace

// In local mode four simulators answering from 127.0.0.1 on four ports give
// four records, each with the port its request went to.
TEST_F(LoopbackFixture, FourLocalSimulatorsGiveFourRecords)
{
    std::vector<std::unique_ptr<fakedev::UdpResponder>> sims;
    for (int i = 0; i < 4; ++i) {
        sims.push_back(std::make_unique<fakedev::UdpResponder>(SearchAnswer(uint16_t(7000 + i), 0, 2)));
        host.localPorts[sims.back()->Port()] = i == 0;
    }
    // Ports without the retry flag are asked once.
    size_t searches = 0;
    const auto d = SearchUntil(
        4, [](CDeviceDiscovery& discovery) { return discovery.FindByBroadcast(0, false, true); }, &searches);
    ASSERT_EQ(d->Records().size(), 4u);
    for (const SDiscoveryRecord* r : d->Records()) {
        EXPECT_EQ(r->ip, fakedev::LoopbackAddress());
        EXPECT_TRUE(host.localPorts.count(r->udpPort));
        EXPECT_EQ(r->processorType, kProcessorV);
        EXPECT_EQ(r->classCode, kClassNetUdpAlt);
    }
    // The retried port stopped at its first successful attempt: asked once
    // per search, never all four times of each (a reply that missed the
    // window under load costs one more).
    EXPECT_GE(sims[0]->Requests().size(), searches);
    EXPECT_LT(sims[0]->Requests().size(), 4 * searches);
    EXPECT_EQ(sims[0]->Requests()[0], BuildSearchRequest());
}

// A V processor on UDP: the search finds it, a UDP chain to its command port
// carries the 128-byte request, the reply's byte 24 becomes the type code and
// a clear bit 4 of byte 27 lowers class 34 to 33. Local mode sends no hello.
TEST_F(LoopbackFixture, VProcessorOverUdp)
{
    fakedev::UdpResponder device([](const Bytes& request) {
        std::vector<Bytes> out;
        if (request.size() == 128 && request[22] == 0x60)
            out.push_back(VReply(22, false));
        return out;
    });
    fakedev::UdpResponder sim(SearchAnswer(device.Port(), 0, 2));
    host.localPorts[sim.Port()] = true;
    CDeviceDiscovery d("h", &host, &platform);
    EXPECT_EQ(d.Search(true, nullptr), hvn::E_SEARCH_RAN);
    ASSERT_EQ(d.Records().size(), 1u);
    const SDiscoveryRecord* r = d.Records()[0];
    EXPECT_EQ(r->processorType, kProcessorV);
    EXPECT_EQ(r->typeCode, 22);
    EXPECT_EQ(r->classCode, kClassNetUdp);
    EXPECT_EQ(r->tcpPort, device.Port());
    ASSERT_NE(r->pChain, nullptr);
    EXPECT_FALSE(d.IsBorrowedChain(r->pChain));
    // Asked once; an answer that missed its window on a loaded machine costs
    // one more asking, never more than the detection's three.
    ASSERT_GE(device.Requests().size(), 1u);
    EXPECT_LE(device.Requests().size(), 3u);
    for (const Bytes& request : device.Requests())
        EXPECT_EQ(request, BuildVDetectRequest());
}

// A V processor on TCP keeps class 18 when bit 4 of byte 27 is set; with
// the alternative class off it is class 17.
TEST_F(LoopbackFixture, VProcessorOverTcp)
{
    for (bool alt : {true, false}) {
        fakedev::TcpResponder device([](const Bytes& request) {
            std::vector<Bytes> out;
            if (request.size() == 128)
                out.push_back(VReply(12, true));
            return out;
        });
        fakedev::UdpResponder sim(SearchAnswer(device.Port(), 1, 2));
        host.localPorts = {{sim.Port(), true}};
        host.altClass = alt;
        CDeviceDiscovery d("h", &host, &platform);
        EXPECT_EQ(d.Search(true, nullptr), hvn::E_SEARCH_RAN);
        ASSERT_EQ(d.Records().size(), 1u);
        EXPECT_EQ(d.Records()[0]->classCode, alt ? kClassNetTcpAlt : kClassNetTcp);
        EXPECT_EQ(d.Records()[0]->typeCode, 12);
        EXPECT_EQ(device.Connections(), 1);
        ASSERT_FALSE(device.Requests().empty());
        EXPECT_EQ(device.Requests()[0], BuildVDetectRequest());
    }
}

// A device whose command port refuses the connection is dropped without any
// exchange.
TEST_F(LoopbackFixture, UnreachableDeviceIsDroppedWithoutExchange)
{
    fakedev::UdpResponder sim(SearchAnswer(fakedev::UnusedTcpPort(), 1, 2));
    host.localPorts[sim.Port()] = true;
    CDeviceDiscovery d("h", &host, &platform);
    EXPECT_EQ(d.Search(true, nullptr), hvn::E_SEARCH_RAN);
    EXPECT_TRUE(d.Records().empty());
    ASSERT_EQ(platform.made.size(), 1u);
    EXPECT_EQ(platform.made[0].what, 'T');
    EXPECT_EQ(platform.made[0].kind, 4);
}

// A UDP-class device whose S reply carries the Z mark is detected again with
// the 62-byte request and ends as processor type 2.
TEST_F(LoopbackFixture, ZMarkInSReplySwitchesToZRequest)
{
    fakedev::UdpResponder device([](const Bytes& request) {
        std::vector<Bytes> out;
        if (request.size() == 262)
            out.push_back(SReply(0, 0, true, 0, 300));
        else if (request.size() == 62)
            out.push_back(ZReply(33, 0));
        return out;
    });
    fakedev::UdpResponder sim(SearchAnswer(device.Port(), 0, 0));
    host.localPorts[sim.Port()] = true;
    CDeviceDiscovery d("h", &host, &platform);
    EXPECT_EQ(d.Search(true, nullptr), hvn::E_SEARCH_RAN);
    ASSERT_EQ(d.Records().size(), 1u);
    EXPECT_EQ(d.Records()[0]->processorType, kProcessorZ);
    EXPECT_EQ(d.Records()[0]->typeCode, 33);
    EXPECT_EQ(d.Records()[0]->classCode, kClassNetUdp);
    const auto requests = device.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], BuildSDetectRequest());
    EXPECT_EQ(requests[1], BuildZDetectRequest());
}

// A detection reply over 512 bytes on a real chain costs the device.
TEST_F(LoopbackFixture, OverlongSReplyDropsDevice)
{
    fakedev::UdpResponder device([](const Bytes& request) {
        std::vector<Bytes> out;
        if (request.size() == 262)
            out.push_back(SReply(3, 0, false, 0, 600));
        return out;
    });
    fakedev::UdpResponder sim(SearchAnswer(device.Port(), 0, 0));
    host.localPorts[sim.Port()] = true;
    CDeviceDiscovery d("h", &host, &platform);
    EXPECT_EQ(d.Search(true, nullptr), hvn::E_SEARCH_RAN);
    EXPECT_TRUE(d.Records().empty());
    EXPECT_EQ(device.Requests().size(), 1u);
}

// The address search probes each (address, port) pair and detects only V
// processors; progress is not reported without a sink.
TEST_F(LoopbackFixture, AddressSearchDetectsOnlyVProcessors)
{
    fakedev::UdpResponder vdev([](const Bytes& request) {
        std::vector<Bytes> out;
        if (request.size() == 128)
            out.push_back(VReply(22, true));
        return out;
    });
    fakedev::UdpResponder vsim(SearchAnswer(vdev.Port(), 0, 2));
    fakedev::UdpResponder ssim(SearchAnswer(vdev.Port(), 0, 0));
    const uint32_t addresses[2] = {fakedev::LoopbackAddress(), fakedev::LoopbackAddress()};
    const int32_t ports[2] = {vsim.Port(), ssim.Port()};
    // An address search asks each pair once.
    const auto d = SearchUntil(1, [&](CDeviceDiscovery& discovery) { return discovery.SearchByAddresses(addresses, ports, 2); });
    ASSERT_EQ(d->Records().size(), 1u);
    EXPECT_EQ(d->Records()[0]->processorType, kProcessorV);
    EXPECT_EQ(d->Records()[0]->udpPort, vsim.Port());
    EXPECT_TRUE(host.progress.empty());
}

// A newer media player (search category 1) is detected over a TCP link of
// kind 2 with the 62-byte Z request; an older one (from a player answer) over
// the old-style TCP link with the S request, using the first 512 bytes of
// its 1024-byte reply.
TEST_F(LoopbackFixture, MediaPlayersOverTcp)
{
    fakedev::TcpResponder newer([](const Bytes& request) {
        std::vector<Bytes> out;
        if (request.size() == 62)
            out.push_back(ZReply(31, 1, 48));
        return out;
    });
    fakedev::UdpResponder sim(SearchAnswer(newer.Port(), 1, 1));
    host.localPorts[sim.Port()] = true;
    host.detectMask = 2;
    host.altClass = false;
    CDeviceDiscovery d("h", &host, &platform);
    EXPECT_EQ(d.Search(true, nullptr), hvn::E_SEARCH_RAN);
    ASSERT_EQ(d.Records().size(), 1u);
    EXPECT_EQ(d.Records()[0]->processorType, kProcessorZ);
    EXPECT_EQ(d.Records()[0]->subType, 1);
    EXPECT_EQ(d.Records()[0]->typeCode, 31);
    ASSERT_EQ(platform.made.size(), 1u);
    EXPECT_EQ(platform.made[0].kind, 2);
    ASSERT_EQ(newer.Requests().size(), 1u);
    EXPECT_EQ(newer.Requests()[0], BuildZDetectRequest());

    fakedev::TcpResponder older([](const Bytes& request) {
        std::vector<Bytes> out;
        if (request.size() == 262)
            out.push_back(SReply(4, 0, false, 0, 1024));
        return out;
    });
    CDeviceDiscovery p("h", &host, &platform);
    const std::string answer = "{\"mType\":74,\"modelName\":\"old9\",\"serial\":\"X\"}\n";
    p.ParsePlayerReply(answer.data(), answer.size(), fakedev::LoopbackAddress());
    ASSERT_EQ(p.Records().size(), 1u);
    p.Records()[0]->tcpPort = older.Port();
    p.DetectRecords(CDeviceDiscovery::EDetectVariant::Network);
    ASSERT_EQ(p.Records().size(), 1u);
    EXPECT_EQ(p.Records()[0]->processorType, kProcessorS);
    EXPECT_EQ(p.Records()[0]->typeCode, 4);
    EXPECT_EQ(platform.made.back().what, 'O');
    ASSERT_EQ(older.Requests().size(), 1u);
    EXPECT_EQ(older.Requests()[0], BuildSDetectRequest());
}

// With the S family's own parser an S processor on UDP is found with the
// type code of its processor record: byte 0xA1 = 4 wins over byte 0x51.
TEST_F(LoopbackFixture, SProcessorFoundWithRecordTypeCode)
{
    ScopedTestParsers real(&ProcessorSDetectTypeCode, GetZDetectReplyParser());
    fakedev::UdpResponder device([](const Bytes& request) {
        std::vector<Bytes> out;
        if (request.size() == 262) {
            Bytes reply = SReply(9);
            reply[0xA1] = 4;
            out.push_back(reply);
        }
        return out;
    });
    fakedev::UdpResponder sim(SearchAnswer(device.Port(), 0, 0));
    host.localPorts[sim.Port()] = true;
    CDeviceDiscovery d("h", &host, &platform);
    EXPECT_EQ(d.Search(true, nullptr), hvn::E_SEARCH_RAN);
    ASSERT_EQ(d.Records().size(), 1u);
    EXPECT_EQ(d.Records()[0]->processorType, kProcessorS);
    EXPECT_EQ(d.Records()[0]->typeCode, 4);
    ASSERT_EQ(device.Requests().size(), 1u);
    EXPECT_EQ(device.Requests()[0], BuildSDetectRequest());
}

// An address search asks every pair at once but hands out its records in
// the order of the pairs, as asked one after another; the replies of a
// whole group come in within one reply window.
TEST_F(LoopbackFixture, AddressSearchKeepsThePairOrder)
{
    constexpr int kSims = 8;
    std::vector<std::unique_ptr<fakedev::UdpResponder>> devices, sims;
    std::vector<uint32_t> addresses;
    std::vector<int32_t> ports;
    for (int i = 0; i < kSims; ++i) {
        devices.push_back(std::make_unique<fakedev::UdpResponder>([](const Bytes& request) {
            std::vector<Bytes> out;
            if (request.size() == 128)
                out.push_back(VReply(22, true));
            return out;
        }));
        sims.push_back(std::make_unique<fakedev::UdpResponder>(SearchAnswer(devices.back()->Port(), 0, 2)));
        addresses.push_back(fakedev::LoopbackAddress());
        ports.push_back(sims.back()->Port());
    }
    // Asked in the reverse order of their ports.
    std::reverse(ports.begin(), ports.end());
    // Each pair is asked once a search.
    size_t searches = 0;
    const auto d = SearchUntil(
        size_t(kSims),
        [&](CDeviceDiscovery& discovery) { return discovery.SearchByAddresses(addresses.data(), ports.data(), kSims); },
        &searches);
    ASSERT_EQ(d->Records().size(), size_t(kSims));
    for (int i = 0; i < kSims; ++i)
        EXPECT_EQ(int32_t(d->Records()[size_t(i)]->udpPort), ports[size_t(i)]) << i;
    for (const auto& sim : sims)
        EXPECT_EQ(sim->Requests().size(), searches);
}
