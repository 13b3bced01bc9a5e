// Protects the brightness the side panel sends, end to end in both modes:
// in network-interface mode to the card simulator's chain of three cards on
// its virtual adapter, in processor mode through the simulated V processor
// on a test network (three cards on port 1, two on port 0). A ratio set for
// some cards of a port reaches those cards alone, and one set for every
// card of a port reaches them all; each card holds the nearest of its 4096
// steps, so the nits set come back as set: of a 1500-nit maximum, 600 is
// held as 1638 steps (1638.4), 900 as 2458 (2457.6) and 1000 as 2731
// (2730.67). The next detection reads the cards' ratios back and the state
// files hold them once the simulator has ended. Skipped where no network
// namespace can be made.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "CardReadback.h"
#include "ProcessorModeScene.h"
#include "SimCard.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "tqcommon/ByteReader.h"

namespace rcvop_e2e_brightness {

using rcvop_e2e::EndToEnd;
using rcvop_e2e::LoadCardState;
using rcvop_e2e::ProcessorModeEndToEnd;

constexpr float kMaximum = 1500.0f;

// (port, card) -> the steps the card is to hold.
using Steps = std::map<std::pair<int32_t, int32_t>, uint16_t>;

struct SSetting {
    std::vector<std::pair<int32_t, int32_t>> cards;
    float nits;
};

// The ratio in steps as a detection reads it from a card.
uint16_t StepsOf(const SReceiverStatus& card) { return uint16_t(card.curBrightness * 4096.0f + 0.5f); }

// The steps of a card's state file, as the card answers them.
uint16_t StepsOf(const cardsim::SSimCard& state)
{
    SRcvDetectData record = state.detect;
    cardsim::ApplyReadback(state, record);
    return tq::LoadU16LE(record.bytes + rcvdetect::kCurrentBrightness);
}

std::vector<SRcvCardKey> KeysOf(const std::vector<std::pair<int32_t, int32_t>>& cards,
                                const std::function<SOutputMask(int32_t)>& portOf)
{
    std::vector<SRcvCardKey> keys;
    for (const auto& [port, card] : cards)
        keys.push_back(SRcvCardKey{portOf(port), card});
    return keys;
}

TEST_F(EndToEnd, BrightnessReachesTheCardsSetAloneAndComesBackAsSet)
{
    const std::string chain = "e2e-brightness";
    ASSERT_TRUE(sim.StartFresh(chain, {"--cards=3", "--modules=0"}));
    SNetAdapterInfo adapter;
    ASSERT_TRUE(FindAdapter(chain, adapter));
    control->SetCurNetAdapter(adapter);
    ASSERT_EQ(Detected().size(), 3u);
    const SOutputMask port{0, 0, 0, 0};

    // The whole chain, then card 1, then cards 0 and 2.
    const SSetting settings[] = {{{{0, 0}, {0, 1}, {0, 2}}, 1000.0f}, {{{0, 1}}, 600.0f}, {{{0, 0}, {0, 2}}, 900.0f}};
    for (const SSetting& s : settings)
        EXPECT_EQ(control->SetCurBrightness(KeysOf(s.cards, [&](int32_t) { return port; }), s.nits / kMaximum), 0);
    const Steps expected = {{{0, 0}, 2458}, {{0, 1}, 1638}, {{0, 2}, 2458}};

    const RcvStatusPortMap found = Detected();
    ASSERT_EQ(found.size(), 3u);
    for (const auto& [place, steps] : expected) {
        const auto card = found.find(place.second);
        ASSERT_NE(card, found.end()) << place.second;
        EXPECT_EQ(StepsOf(card->second), steps) << "card " << place.second;
    }
    ASSERT_TRUE(sim.Stop());
    for (const auto& [place, steps] : expected) {
        cardsim::SSimCard state;
        ASSERT_TRUE(LoadCardState(chain, place.second, state)) << place.second;
        EXPECT_EQ(StepsOf(state), steps) << "card " << place.second;
    }
}

class BrightnessProcessorMode : public ProcessorModeEndToEnd {
protected:
    void TearDown() override
    {
        // The processor found here leaves the models with the test.
        ForgetProcessors();
        ProcessorModeEndToEnd::TearDown();
    }
};

TEST_F(BrightnessProcessorMode, BrightnessReachesTheCardsSetAloneAndComesBackAsSet)
{
    ASSERT_TRUE(StartSim({"--chain=1:3", "--chain=0:2", "--modules=0"}));
    const std::vector<SRcvCardKey> keys = FindCards();
    ASSERT_EQ(keys.size(), 5u) << m_vsim.Log();
    std::map<int32_t, SOutputMask> masks;
    for (const SRcvCardKey& key : keys)
        masks[key.sPortMask.globalPortIndex] = key.sPortMask;
    const auto portOf = [&](int32_t port) { return masks[port]; };

    // Port 0 whole, then card 1 of port 1, then cards of both ports.
    const SSetting settings[] = {
        {{{0, 0}, {0, 1}}, 1000.0f}, {{{1, 1}}, 600.0f}, {{{1, 0}, {1, 2}, {0, 1}}, 900.0f}};
    for (const SSetting& s : settings)
        EXPECT_EQ(control->SetCurBrightness(KeysOf(s.cards, portOf), s.nits / kMaximum), 0);
    const Steps expected = {
        {{0, 0}, 2731}, {{0, 1}, 2458}, {{1, 0}, 2458}, {{1, 1}, 1638}, {{1, 2}, 2458}};

    control->DetectReceivers(m_processor, nullptr, false);
    for (const auto& [place, steps] : expected) {
        SReceiverStatus card;
        ASSERT_TRUE(Cards()->GetRcvStatus(masks[place.first], place.second, card)) << place.first << "/" << place.second;
        EXPECT_EQ(StepsOf(card), steps) << "port " << place.first << " card " << place.second;
    }
    ASSERT_EQ(m_vsim.Stop(), 0) << m_vsim.Log();
    for (const auto& [place, steps] : expected) {
        cardsim::SSimCard state;
        ASSERT_TRUE(LoadStateOf(SRcvCardKey{masks[place.first], place.second}, state));
        EXPECT_EQ(StepsOf(state), steps) << "port " << place.first << " card " << place.second;
    }
}

} // namespace rcvop_e2e_brightness
