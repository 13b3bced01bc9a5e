// The processor list over a network that loses, doubles, delays and stalls
// datagrams: the simulated V processor behind the relay, five cards on two
// ports. A processor that answers within the rule (a lost or late datagram
// asked again within the refresh, at most two refreshes without an answer)
// stays listed, once, under the identity it was found with, with its cards;
// one silent for longer leaves and comes back as itself. Each setting ends
// with the relay clean: the processor listed as before and its cards found.
// The card search behind the processor (its own faults, the relay clean):
// a card that does not answer is looked past, and under lost requests and
// answers every card is listed or what was not settled is told, each list
// checked against the cards' state files.
#include <cstring>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "TQHVNDevice/RcvDetectData.h"

#include "LossyScene.h"
#include "ModuleBlocks.h"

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

// Cards detected through a network that loses a twentieth of the datagrams
// and holds each 20-100 ms: a lost or late answer is asked again, so every
// card is listed, each at its own place (the serial number its state file
// holds), and none twice.
TEST_F(LossyDetection, CardsDetectedUnderLossAndDelayKeepTheirPlaces)
{
    ASSERT_TRUE(StartSim(kChains));
    ASSERT_EQ(FindCards().size(), kCards);
    std::map<SRcvCardKey, std::string> serials;
    for (const SRcvCardKey& key : ListedCards()) {
        cardsim::SSimCard state;
        ASSERT_TRUE(LoadStateOf(key, state));
        const char* at = reinterpret_cast<const char*>(state.detect.bytes + rcvdetect::kSerialNumber);
        serials[key] = std::string(at, strnlen(at, rcvdetect::kSerialNumberSize));
    }
    SRelayFaults faults = Faults(ERelayTraffic::Every, 0.05, 0, 100, 0);
    faults.delayMinMs = 20;
    net->Relay().SetFaults(ERelayDirection::ToDevice, faults);
    net->Relay().SetFaults(ERelayDirection::ToHost, faults);
    control->DetectReceivers(m_processor, nullptr, false);
    RcvStatusMap cards;
    ASSERT_NE(Cards(), nullptr);
    Cards()->GetRcvStatusList(cards);
    size_t listed = 0;
    for (const auto& port : cards) {
        for (const auto& [index, card] : port.second) {
            ++listed;
            const SRcvCardKey key{card.sPortMask, card.index};
            const auto serial = serials.find(key);
            ASSERT_NE(serial, serials.end()) << "a card listed that is not there, at index " << index;
            EXPECT_EQ(card.sSerialNum, serial->second) << "card " << index << " holds another card's record";
        }
    }
    EXPECT_EQ(listed, kCards);
    net->Relay().Clean();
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

// One card detected again, eight times, while a fifth of the card frames
// are doubled on the way (requests and answers): each time the card's
// record holds the modules its module table names, at their places, and
// its own serial number, as its state file holds them (some 2 s).
TEST_F(LossyDetection, ACardDetectedAgainUnderDoubledAnswersKeepsItsModules)
{
    ASSERT_TRUE(StartSim(kChains));
    const std::vector<SRcvCardKey> keys = FindCards();
    ASSERT_EQ(keys.size(), kCards);
    const SRcvCardKey card = keys.back();
    cardsim::SSimCard state;
    ASSERT_TRUE(LoadStateOf(card, state));
    const std::vector<selection::SModuleEntry> table = selection::ModuleTableOf(state);
    ASSERT_FALSE(table.empty());
    const char* at = reinterpret_cast<const char*>(state.detect.bytes + rcvdetect::kSerialNumber);
    const std::string serial(at, strnlen(at, rcvdetect::kSerialNumberSize));

    net->Relay().SetFaults(Faults(ERelayTraffic::Card, 0, 0.2, 0, 0));
    constexpr int kRounds = 8;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(control->DetectOneReceiver(card.sPortMask.globalPortIndex, card.index));
        SReceiverStatus status;
        ASSERT_TRUE(Cards()->GetRcvStatus(card.sPortMask, card.index, status));
        EXPECT_EQ(status.sSerialNum, serial);
        ASSERT_EQ(status.moduleInfos.size(), table.size()) << "the card's record lost modules";
        for (const selection::SModuleEntry& e : table) {
            const auto found = std::find_if(status.moduleInfos.begin(), status.moduleInfos.end(), [&e](const auto& m) {
                return m.second.jxIndex == e.index && m.second.inIndex == e.group;
            });
            ASSERT_NE(found, status.moduleInfos.end()) << "module " << e.index << " of group " << e.group;
            EXPECT_TRUE(found->second.bValid);
            EXPECT_EQ(found->second.offsetX, e.x);
            EXPECT_EQ(found->second.offsetY, e.y);
            EXPECT_EQ(found->second.width, e.width);
            EXPECT_EQ(found->second.height, e.height);
        }
    }
    EXPECT_GT(net->Relay().Counts(ERelayDirection::ToHost).duplicated, 0u);
    net->Relay().Clean();
}

// The card search behind the processor: the simulated V processor's own
// faults, the relay clean.
using LossySearch = LossyDetection;

// The serial number a card's state file holds.
std::string SerialOf(const cardsim::SSimCard& state)
{
    const char* at = reinterpret_cast<const char*>(state.detect.bytes + rcvdetect::kSerialNumber);
    return std::string(at, strnlen(at, rcvdetect::kSerialNumberSize));
}

// A card behind the processor that answers none of its queries (the quick
// detection's included) hides none after it: the search looks past it and
// lists the cards that answer, each at its own place and with its modules
// as its state file's module table places them; the place is told, and no
// query of a card that answered was lost.
TEST_F(LossySearch, ACardThatDoesNotAnswerIsLookedPastBehindTheProcessor)
{
    ASSERT_TRUE(StartSim({"--chain=0:4", "--chain=1:2", "--silent-after=1:7@0"}));
    const std::vector<SRcvCardKey> keys = FindCards();
    std::vector<std::pair<int32_t, int32_t>> places;
    for (const SRcvCardKey& key : keys)
        places.emplace_back(key.sPortMask.globalPortIndex, key.index);
    EXPECT_EQ(places, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {0, 2}, {0, 3}, {1, 0}, {1, 1}}));
    for (const SRcvCardKey& key : keys) {
        SCOPED_TRACE("port " + std::to_string(key.sPortMask.globalPortIndex) + ", card " + std::to_string(key.index));
        cardsim::SSimCard state;
        ASSERT_TRUE(LoadStateOf(key, state));
        SReceiverStatus status;
        ASSERT_TRUE(Cards()->GetRcvStatus(key.sPortMask, key.index, status));
        EXPECT_EQ(status.sSerialNum, SerialOf(state));
        EXPECT_EQ(status.moduleInfos.size(), selection::ModuleTableOf(state).size());
    }
    std::vector<SRcvCardKey> silent;
    int32_t unanswered = -1;
    control->GetDetectionGaps(silent, unanswered);
    ASSERT_EQ(silent.size(), 1u);
    EXPECT_EQ(silent.front().sPortMask.globalPortIndex, 0);
    EXPECT_EQ(silent.front().index, 1);
    EXPECT_EQ(unanswered, 0);
}

// Requests and answers lost, and one card losing half its answers among
// healthy ones: each Detect lists only cards that are there, each at its
// own place, and lists every card or tells what it could not settle.
TEST_F(LossySearch, UnderRequestAndAnswerLossEveryCardIsListedOrTheLossTold)
{
    struct SCase {
        const char* what;
        std::vector<std::string> faults;
        int detects;
    };
    const SCase cases[] = {
        {"a tenth of the requests and of the answers lost", {"--request-drop-rate=10", "--drop-rate=10"}, 2},
        {"the second card of port 2 losing half its answers", {"--fault-card=1@1", "--drop-rate=50"}, 2},
    };
    std::map<std::pair<int32_t, int32_t>, std::string> serials;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> arguments = kChains;
        arguments.insert(arguments.end(), c.faults.begin(), c.faults.end());
        arguments.push_back("--fault-seed=11");
        net->Sim().Stop();
        ASSERT_TRUE(StartSim(arguments));
        if (serials.empty()) {
            for (const auto& [port, cards] : std::vector<std::pair<int, int>>{{1, 3}, {0, 2}}) {
                for (int k = 0; k < cards; ++k) {
                    cardsim::SSimCard state;
                    ASSERT_TRUE(net->LoadCard(port, k, state));
                    serials[{port, k}] = SerialOf(state);
                }
            }
        }
        for (int d = 0; d < c.detects; ++d) {
            SCOPED_TRACE("Detect " + std::to_string(d + 1));
            const std::vector<SRcvCardKey> listed = FindCards();
            for (const SRcvCardKey& key : listed) {
                const auto serial = serials.find({key.sPortMask.globalPortIndex, key.index});
                ASSERT_NE(serial, serials.end()) << "a card listed that is not there";
                SReceiverStatus status;
                ASSERT_TRUE(Cards()->GetRcvStatus(key.sPortMask, key.index, status));
                EXPECT_EQ(status.sSerialNum, serial->second) << "a card holds another card's record";
            }
            std::vector<SRcvCardKey> silent;
            int32_t unanswered = 0;
            control->GetDetectionGaps(silent, unanswered);
            EXPECT_TRUE(listed.size() == kCards || unanswered > 0 || !silent.empty() ||
                        control->GetDetectionFault() == IRcvOperationControl::enDetectionUnanswered)
                << listed.size() << " of " << kCards << " cards listed and nothing under the list says so";
        }
    }
}

} // namespace
} // namespace lossy_e2e
