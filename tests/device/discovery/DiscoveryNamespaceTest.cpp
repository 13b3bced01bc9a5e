// The broadcast search and the media-player query inside a network
// namespace of the test's own (a veth pair, one end addressed), so no
// request ever reaches a real adapter's network. Skipped when not root.
#include "support/DiscoveryTestSupport.h"
#include "support/FakeDevices.h"

#include "discovery/DetectionRuns.h"
#include "discovery/DeviceDiscovery.h"
#include "assembly/DeviceManager.h"
#include "core/OperationTable.h"
#include "TQHVNDevice/ProgressRange.h"
#include "wire/SearchFrames.h"
#include "support/VethPairNamespace.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>

using namespace disctest;
using fakedev::Bytes;

namespace {

constexpr const char* kLocalAddress = "10.231.7.1";

class NamespaceFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root to create a network namespace";
        m_ns = std::make_unique<tqtest::CVethPairNamespace>();
        if (!m_ns->SkipReason().empty())
            GTEST_SKIP() << m_ns->SkipReason();
        const std::string in = "ip -n " + m_ns->Name() + " ";
        if (std::system((in + "addr add " + kLocalAddress + "/24 dev " + m_ns->EndA() + " >/dev/null 2>&1").c_str())
            != 0)
            GTEST_SKIP() << "cannot address the veth end";
        // Replies to the namespace's own address are delivered through its loopback.
        if (std::system((in + "link set lo up >/dev/null 2>&1").c_str()) != 0)
            GTEST_SKIP() << "cannot bring up the namespace's loopback";
        m_enter = std::make_unique<tqtest::CVethPairNamespace::ScopedEnter>(*m_ns);
        if (!m_enter->Entered())
            GTEST_SKIP() << "cannot enter the namespace";
    }
    void TearDown() override
    {
        m_enter.reset();
        m_ns.reset();
    }

    std::unique_ptr<tqtest::CVethPairNamespace> m_ns;
    std::unique_ptr<tqtest::CVethPairNamespace::ScopedEnter> m_enter;
};

} // namespace

// The namespace's own adapter is the only address the search uses; a device
// answering the broadcast on port 9099 is found and detected over UDP.
TEST_F(NamespaceFixture, BroadcastSearchFindsAndDetectsDevice)
{
    std::vector<SLocalAddress> locals;
    ASSERT_EQ(CDiscoveryPlatform::Default().GetLocalAddresses(locals), 0);
    ASSERT_EQ(locals.size(), 1u);
    EXPECT_EQ(locals[0].text, kLocalAddress);
    EXPECT_EQ(locals[0].broadcast, Ip("10.231.7.255"));

    fakedev::UdpResponder detector([](const Bytes& request) {
        std::vector<Bytes> out;
        if (request.size() == 128)
            out.push_back(VReply(22, false));
        return out;
    }, 0);
    const uint16_t commandPort = detector.Port();
    fakedev::UdpResponder device(fakedev::SearchAnswer(commandPort, 0, 2), kSearchPort);

    FakeHost host;
    CDeviceDiscovery d("h", &host);
    EXPECT_EQ(d.Search(false, nullptr), hvn::E_SEARCH_RAN);
    ASSERT_EQ(d.Records().size(), 1u);
    const SDiscoveryRecord* r = d.Records()[0];
    EXPECT_EQ(r->ip, Ip(kLocalAddress));
    EXPECT_EQ(r->udpPort, kSearchPort);
    EXPECT_EQ(r->typeCode, 22);
    EXPECT_EQ(r->classCode, kClassNetUdp);
    ASSERT_EQ(device.Requests().size(), 1u);
    EXPECT_EQ(device.Requests()[0], BuildSearchRequest());
}

// With bit 1 of the detect mask the broadcast is the JSON player query on
// port 9041; a player's answer becomes a record.
TEST_F(NamespaceFixture, PlayerQueryFindsPlayer)
{
    fakedev::UdpResponder player([](const Bytes& request) {
        std::vector<Bytes> out;
        const std::string text(request.begin(), request.end());
        if (text == BuildPlayerQuery()) {
            const std::string a =
                "{\"mType\":74,\"password\":\"1\",\"terminateName\":\"Lobby\",\"modelName\":\"t2\","
                "\"serial\":\"P-9\",\"imgVersion\":\"3\"}";
            out.emplace_back(a.begin(), a.end());
            out.push_back(Bytes{'{', '}'}); // too short: counts as empty
        }
        return out;
    }, kPlayerQueryPort);

    FakeHost host;
    host.detectMask = 2;
    CDeviceDiscovery d("h", &host);
    EXPECT_EQ(d.FindByBroadcast(0, false, true), 0);
    ASSERT_EQ(d.Records().size(), 1u);
    EXPECT_STREQ(d.Records()[0]->info.terminalName, "Lobby");
    EXPECT_EQ(d.Records()[0]->ip, Ip(kLocalAddress));
    EXPECT_EQ(d.Records()[0]->processorType, kProcessorZ);
    ASSERT_EQ(player.Requests().size(), 1u);
}

// Nothing answers: the broadcast search reports that no device answered.
TEST_F(NamespaceFixture, SilentNetworkGivesNoAnswer)
{
    FakeHost host;
    CDeviceDiscovery d("h", &host);
    EXPECT_EQ(d.FindByBroadcast(0, false, true), hvn::E_NO_ANSWER);
    host.detectMask = 2;
    EXPECT_EQ(d.FindByBroadcast(0, false, true), hvn::E_REPLY_INCOMPLETE);
}

// Search mode 2: the broadcast admits only listed senders, and only listed
// addresses outside the PC's own subnets are probed by unicast (progress is
// reported for those).
TEST_F(NamespaceFixture, SweepProbesOnlyAddressesOutsideOwnSubnets)
{
    fakedev::UdpResponder device(fakedev::SearchAnswer(9000, 0, 2), kSearchPort);
    struct Sink : IProgressSink {
        void OnStarted(uint32_t, uint32_t) override {}
        void OnProgress(uint32_t, uint32_t, float, int32_t) override {}
        void OnNotify(uint32_t, uint32_t, int32_t, int32_t, int32_t, int32_t) override {}
        void OnFinished(uint32_t, uint32_t, int32_t, int32_t, int32_t) override {}
    } sink;
    SProgressRange range;
    range.pSink = &sink;

    FakeHost host;
    host.searchMode = 2;
    host.ipList = {Ip("10.231.9.9"), Ip(kLocalAddress)};
    {
        CDeviceDiscovery d("h", &host);
        d.Search(false, &range);
        ASSERT_EQ(host.progress.size(), 1u); // only 10.231.9.9 (index 0 of 2) was probed
        EXPECT_FLOAT_EQ(host.progress[0], 0.0f);
        EXPECT_EQ(device.Requests().size(), 1u);
    }
    host.ipList = {Ip("10.231.7.77")};
    {
        CDeviceDiscovery d("h", &host);
        EXPECT_EQ(d.FindByBroadcast(0, true, true), hvn::E_NO_ANSWER); // the sender is not listed
    }
}

// SearchProcessors: one network pass; the processors found are reported and
// become known links, but no device set is built.
TEST_F(NamespaceFixture, SearchProcessorsReportsWithoutBuildingSets)
{
    fakedev::UdpResponder detector([](const Bytes& request) {
        std::vector<Bytes> out;
        if (request.size() == 128)
            out.push_back(VReply(22, true));
        return out;
    }, 0);
    const uint16_t commandPort = detector.Port();
    fakedev::UdpResponder device(fakedev::SearchAnswer(commandPort, 0, 2), kSearchPort);

    ScopedTestParsers parsers;
    COperationTable table;
    CDeviceManager manager(&table);
    auto runs = std::make_unique<CDetectionRuns>(&manager);
    CDetectionRuns* r = runs.get();
    manager.SetDetectionRuns(std::move(runs));
    uint32_t found[4] = {};
    EXPECT_EQ(manager.SearchProcessors(found), 1);
    EXPECT_EQ(found[0], Ip(kLocalAddress));
    EXPECT_TRUE(manager.DeviceSetList().empty());
    EXPECT_EQ(r->KnownLinks().size(), 1u);
    EXPECT_EQ(manager.SearchProcessors(nullptr), 1);
    EXPECT_EQ(r->KnownLinks().size(), 1u);
    manager.DisconnectAllDevice();
}
