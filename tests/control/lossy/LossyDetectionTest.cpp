// The processor list over a network that loses, doubles, delays and stalls
// datagrams: the simulated V processor behind the relay, five cards on two
// ports. A processor that answers within the rule (a lost or late datagram
// asked again within the refresh, at most two refreshes without an answer)
// stays listed, once, under the identity it was found with, with its cards;
// one silent for longer leaves and comes back as itself. Each setting ends
// with the relay clean: the processor listed as before and its cards found.
#include <gtest/gtest.h>

#include "LossyScene.h"

namespace lossy_e2e {
namespace {

using tqtest::ERelayDirection;
using tqtest::ERelayTraffic;
using tqtest::SRelayFaults;

const std::vector<std::string> kChains = {"--chain=1:3", "--chain=0:2"};
constexpr size_t kCards = 5;

class LossyDetection : public LossyEndToEnd {
protected:
    // The nodes of the processor list.
    static size_t ListedNodes()
    {
        std::vector<QUuid> ids;
        if (g_pPrcListData)
            g_pPrcListData->GetAllProcessorIds(ids);
        return ids.size();
    }
};

struct SSetting {
    const char* what;
    bool toDevice;
    bool toHost;
    SRelayFaults faults;
    int refreshes;
};

SRelayFaults Faults(ERelayTraffic traffic, double loss, double duplicate, int delayMaxMs, int dropFirst)
{
    SRelayFaults f;
    f.traffic = traffic;
    f.loss = loss;
    f.duplicate = duplicate;
    f.delayMaxMs = delayMaxMs;
    f.dropFirst = dropFirst;
    return f;
}

TEST_F(LossyDetection, AProcessorThatAnswersWithinTheRuleStaysListedAsItself)
{
    ASSERT_TRUE(StartSim(kChains));
    ASSERT_EQ(FindCards().size(), kCards);
    const QUuid first = m_processor;
    const SSetting settings[] = {
        {"one search request lost", true, false, Faults(ERelayTraffic::Search, 0, 0, 0, 1), 1},
        {"one processor query lost", true, false, Faults(ERelayTraffic::Processor, 0, 0, 0, 1), 1},
        {"one processor answer lost", false, true, Faults(ERelayTraffic::Processor, 0, 0, 0, 1), 1},
        {"every search answer lost once", false, true, Faults(ERelayTraffic::Search, 0, 0, 0, 4), 1},
        {"20 % doubled", true, true, Faults(ERelayTraffic::Every, 0, 0.2, 0, 0), 4},
        {"5 % lost", true, true, Faults(ERelayTraffic::Every, 0.05, 0, 0, 0), 4},
        {"0-60 ms delays", true, true, Faults(ERelayTraffic::Every, 0, 0, 60, 0), 2},
    };
    for (const SSetting& s : settings) {
        SCOPED_TRACE(s.what);
        net->Relay().Clean();
        if (s.toDevice)
            net->Relay().SetFaults(ERelayDirection::ToDevice, s.faults);
        if (s.toHost)
            net->Relay().SetFaults(ERelayDirection::ToHost, s.faults);
        for (int i = 0; i < s.refreshes; ++i) {
            EXPECT_EQ(Refresh(), first) << "refresh " << i;
            EXPECT_EQ(ListedNodes(), 1u) << "refresh " << i;
            EXPECT_EQ(ListedCards().size(), kCards) << "refresh " << i;
        }
        net->Relay().Clean();
        EXPECT_EQ(Refresh(), first);
        EXPECT_EQ(ListedNodes(), 1u);
    }
    // The relay did what it was set to.
    EXPECT_GT(net->Relay().Counts(ERelayDirection::ToDevice).dropped, 0u);
    EXPECT_GT(net->Relay().Counts(ERelayDirection::ToHost).duplicated, 0u);
    EXPECT_EQ(FindCards().size(), kCards);
    EXPECT_EQ(m_processor, first);
}

// Silent for one refresh: listed with its cards; for a second refresh in a
// row: gone, cards and all; answering again: the same processor, whose
// cards are found again.
TEST_F(LossyDetection, AProcessorSilentForTwoRefreshesLeavesAndComesBackAsItself)
{
    ASSERT_TRUE(StartSim(kChains));
    ASSERT_EQ(FindCards().size(), kCards);
    const QUuid first = m_processor;
    SRelayFaults stall;
    stall.stallAfterMs = 0;
    stall.stallMs = 60000;
    net->Relay().SetFaults(stall);
    EXPECT_EQ(Refresh(), first);
    EXPECT_EQ(ListedCards().size(), kCards);
    EXPECT_TRUE(Refresh().isNull());
    EXPECT_EQ(ListedNodes(), 0u);
    EXPECT_TRUE(ListedCards().empty());
    net->Relay().Clean();
    EXPECT_EQ(FindCards().size(), kCards);
    EXPECT_EQ(m_processor, first);
    EXPECT_EQ(ListedNodes(), 1u);
}

} // namespace
} // namespace lossy_e2e
