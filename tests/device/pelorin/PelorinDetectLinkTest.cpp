// Detection, the detect-all sweep and notifications end to end on 127.0.0.1:
// two fake processors behind real TCP chains of one device set.
#include "pelorin/PelorinOP.h"

#include "link/DeviceChainIOTCP.h"
#include "manager/DeviceSetIONet.h"
#include "pelorin/CmdAnalysisProtocolPelorin.h"
#include "pelorin/PelorinMessage.h"
#include "pelorin/proto/ResponseFrame.pb.h"
#include "support/FakePelorinDetectAnswers.h"
#include "support/FakePelorinProcessor.h"
#include "support/RecordKeepingHost.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <memory>

using tqtest::CRecordKeepingHost;
using tqtest::FakePelorinProcessor;

namespace {

// The two identities differ in a single digit and are written in upper case, the canonical form,
// so the tests can compare them directly with the ids passed to the host.
const std::string kLinkA = "0A0B0C0D-1111-2222-3344556677889900";
const std::string kLinkB = "0B0B0C0D-1111-2222-3344556677889900";
constexpr uint16_t kDetectChannel = 9099;

// Members are destroyed in reverse order of declaration: op goes before hostGuard and path, which
// it reaches through its lambda and pointer, and those go before the host and the fakes.
struct PelorinDetectLink : ::testing::Test {
    FakePelorinProcessor fakeA, fakeB;
    CRecordKeepingHost host;
    CDeviceSetIONet path{std::make_unique<CCmdAnalysisProtocolPelorin>(2), FakePelorinProcessor::AddressNetworkOrder(),
                         false};
    CHostCallBackGuard hostGuard{&host};
    CPelorinOP op{&path, [this] { return hostGuard.Lease(); }, [] { return 8; }};
    std::unique_ptr<CDeviceChainIOTCP> chainA, chainB;  // destroyed first: their threads end before the link object

    void SetUp() override
    {
        // Iterates over the addresses of the two pointers, so that the loop can fill each one and
        // tell from its address which fake it belongs to.
        for (auto* pair : {&chainA, &chainB}) {
            FakePelorinProcessor& fake = pair == &chainA ? fakeA : fakeB;
            *pair = std::make_unique<CDeviceChainIOTCP>(4, FakePelorinProcessor::AddressNetworkOrder(), fake.Port(),
                                                        kDetectChannel, [] { return 8; });
            ASSERT_TRUE((*pair)->IsConnected());
            // A TCP connect can succeed before the other side has accepted, so the fake must
            // confirm its link before a test relies on it.
            ASSERT_TRUE(fake.WaitForLinks(1, 2000));
            // The set gets a plain pointer; the fixture keeps ownership of the chain.
            ASSERT_TRUE(path.AddChain(pair->get()));
        }
    }
    void TearDown() override
    {
        // The set must drop its pointers before the chains behind them are deleted.
        path.ClearChains();
        chainA.reset();
        chainB.reset();
    }
    // Rebuilds the key a chain was created with. Both fakes share address and channel, so the port
    // alone tells them apart.
    SChainKey KeyOf(const FakePelorinProcessor& fake)
    {
        SChainKey key;
        key.address = FakePelorinProcessor::AddressNetworkOrder();
        key.port = fake.Port();
        key.channel = kDetectChannel;
        return key;
    }
};

} // namespace

// The sweep finds both processors through every chain, reports their full
// state, sets their clocks, and afterwards their notifications reach the host.
TEST_F(PelorinDetectLink, DetectAllThenNotifications)
{
    tqtest::InstallDetectAnswers(fakeA, kLinkA, "left");
    tqtest::InstallDetectAnswers(fakeB, kLinkB, "right");
    // The empty list leaves no processor out of the sweep.
    ASSERT_EQ(op.DetectAll({}), 0);
    EXPECT_EQ(host.EventsNamed("OnPrcDetected").size(), 2u);
    EXPECT_EQ(host.EventsNamed("OnPrcHistoryLog").size(), 2u);
    EXPECT_EQ(host.EventsNamed("OnPrcProjectFile").size(), 2u);
    EXPECT_EQ(host.projectFile.size(), 40000u);
    EXPECT_TRUE(host.capability.support_HDR);
    EXPECT_EQ(host.receivers.size(), 3u);
    SChainKey key;
    ASSERT_TRUE(op.Links().FindKey(kLinkA, key));
    EXPECT_TRUE(SameChainKey(key, KeyOf(fakeA)));
    ASSERT_TRUE(op.Links().FindKey(kLinkB, key));
    EXPECT_TRUE(SameChainKey(key, KeyOf(fakeB)));
    for (FakePelorinProcessor* fake : {&fakeA, &fakeB}) {
        std::vector<uint32_t> ids;
        for (const auto& r : fake->Requests())
            ids.push_back(r.commandId);
        // Compares the whole list, so a repeated, extra or reordered request fails too. The clock
        // command 0x020800 directly follows the basic query, and receivers (0x010500) come after
        // project and parameter packs. Transceivers (0x010900) are not part of the sweep.
        EXPECT_EQ(ids, (std::vector<uint32_t>{0x010100, 0x020800, 0x010200, 0x010300, 0x010400, 0x010600, 0x010700,
                                              0x010500, 0x010800}));
    }

    // Drops the sweep's calls, so that the count below covers the notification alone.
    host.Clear();
    ResponseFrame::CPrcSetFactory reset;
    reset.set_processor_name("factory");
    fakeB.PushNotification(0x010206, pelorin::SerializeForSend(reset), 3);
    // The notification arrives asynchronously, hence the wait. The events are copied as soon as
    // this call is seen, so all eleven must have been made by then.
    ASSERT_TRUE(host.WaitFor("OnPrcCurrentProjectId", 1, 2000));
    const auto events = host.Events();
    ASSERT_EQ(events.size(), 11u);
    for (const auto& e : events)
        EXPECT_EQ(e.id, kLinkB);
    EXPECT_EQ(host.EventsNamed("OnPrcName")[0].texts[0], "factory");

    // The single queries over the same links.
    host.Clear();
    GUID id;
    ASSERT_TRUE(tq::GuidFromText(kLinkA, id));
    EXPECT_EQ(op.DetectPrcTranscInfo(id), 0);
    EXPECT_EQ(op.DetectPrcStatusInfo(id), 0);
    EXPECT_EQ(host.EventsNamed("OnPrcName")[0].texts[0], "left");
    EXPECT_EQ(host.transceivers.at(0).serdes.at(0).serdes_num, 1);
}

// Two processors claiming one identity: the first link keeps it, the second
// is reported, and commands for that identity keep going to the first.
TEST_F(PelorinDetectLink, DuplicateIdentityAcrossTwoLinks)
{
    tqtest::InstallDetectAnswers(fakeA, kLinkA, "first");
    tqtest::InstallDetectAnswers(fakeB, kLinkA, "impostor");
    GUID id;
    // The order matters: fakeA is detected first and so holds the identity when fakeB claims it.
    ASSERT_EQ(op.DetectPrcBasicInfoByLink(FakePelorinProcessor::AddressNetworkOrder(), fakeA.Port(), kDetectChannel, id), 0);
    EXPECT_EQ(op.DetectPrcBasicInfoByLink(FakePelorinProcessor::AddressNetworkOrder(), fakeB.Port(), kDetectChannel, id),
              E_FAIL);
    EXPECT_EQ(op.DuplicateIdentities().size(), 1u);
    EXPECT_EQ(op.DetectPrcStatusInfo(id), 0);
    // The name tells which link answered, since both fakes report the same identity.
    EXPECT_EQ(host.EventsNamed("OnPrcName")[0].texts[0], "first");

    host.Clear();
    ASSERT_EQ(op.DetectAll({}), 0);
    EXPECT_EQ(host.EventsNamed("OnPrcDetected").size(), 1u);
    // The list grows across calls: one entry from the detection by link and one from the sweep,
    // both for the same identity.
    EXPECT_EQ(op.DuplicateIdentities().size(), 2u);
    EXPECT_EQ(op.Links().Count(), 1u);
}
