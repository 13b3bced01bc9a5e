// Card writes through the simulated V processor behind the relay with the
// card frames lost at a share: a cabinet gamut write ends with the card
// holding either what it held or the whole new gamut, and is told a
// success exactly when the card holds the new one; once the relay is clean
// the same write is right. Each gamut is read from the card's state file
// (block 0xF3, page 0: the original gamut's twelve floats, then the
// target's, little-endian, in the order red, green, blue, white, each
// brightness, x, y).
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>

#include "LossyScene.h"

namespace lossy_e2e {
namespace {

using tqtest::ERelayDirection;
using tqtest::ERelayTraffic;
using tqtest::SRelayFaults;

const std::vector<std::string> kOnePort = {"--chain=0:2", "--modules=0"};
constexpr uint16_t kGamutPage = 0xF3 << 8;
constexpr size_t kGamutPairBytes = 96;

SPColorGamutInfo Gamut(float base)
{
    SPColorGamutInfo g;
    g.rb = base;
    g.rx = 0.64f;
    g.ry = 0.33f;
    g.gb = base + 1;
    g.gx = 0.30f;
    g.gy = 0.60f;
    g.bb = base + 2;
    g.bx = 0.15f;
    g.by = 0.06f;
    g.wb = base + 3;
    g.wx = 0.3127f;
    g.wy = 0.329f;
    return g;
}

using PairBytes = std::array<uint8_t, kGamutPairBytes>;

// The page bytes of an original and target gamut, as the card keeps them.
PairBytes PageOf(const SPColorGamutInfo& origin, const SPColorGamutInfo& target)
{
    PairBytes bytes{};
    size_t at = 0;
    for (const SPColorGamutInfo* g : {&origin, &target}) {
        const float values[12] = {g->rb, g->rx, g->ry, g->gb, g->gx, g->gy, g->bb, g->bx, g->by, g->wb, g->wx, g->wy};
        for (float v : values) {
            uint32_t bits = 0;
            std::memcpy(&bits, &v, 4);
            for (int k = 0; k < 4; ++k)
                bytes[at++] = uint8_t(bits >> (8 * k));
        }
    }
    return bytes;
}

class LossyCardWrites : public LossyEndToEnd {
protected:
    // The first bytes of the card's gamut page (all 0xFF for a page it
    // does not hold).
    PairBytes HeldPage(const SRcvCardKey& key)
    {
        PairBytes bytes;
        bytes.fill(0xFF);
        cardsim::SSimCard state;
        if (!LoadStateOf(key, state))
            return bytes;
        const auto page = state.flash.find(kGamutPage);
        if (page != state.flash.end())
            std::copy_n(page->second.begin(), bytes.size(), bytes.begin());
        return bytes;
    }
    // The page as the card holds it: the simulator, which saves its cards
    // a moment after their last frame, is stopped (saving them) and started
    // again.
    PairBytes SettledPage(const SRcvCardKey& key)
    {
        EXPECT_EQ(net->Sim().Stop(), 0) << net->Sim().Log();
        const PairBytes held = HeldPage(key);
        EXPECT_TRUE(StartSim(kOnePort));
        return held;
    }
};

TEST_F(LossyCardWrites, AGamutWriteLeavesTheOldGamutOrTheWholeNewOne)
{
    ASSERT_TRUE(StartSim(kOnePort));
    const std::vector<SRcvCardKey> keys = FindCards();
    ASSERT_EQ(keys.size(), 2u);
    const SRcvCardKey card = keys[1];
    g_pRuntimeData->SetSelectedRcvList({card});
    const int32_t port = card.sPortMask.globalPortIndex;

    ASSERT_TRUE(control->WriteCabinetColorGamut(port, card.index, Gamut(100), Gamut(200)));
    PairBytes held = PageOf(Gamut(100), Gamut(200));
    ASSERT_EQ(SettledPage(card), held);

    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        SRelayFaults loss;
        loss.traffic = ERelayTraffic::Card;
        loss.loss = 0.2;
        net->Relay().SetFaults(loss);
        const PairBytes sent = PageOf(Gamut(300 + float(round)), Gamut(400));
        const bool ok = control->WriteCabinetColorGamut(port, card.index, Gamut(300 + float(round)), Gamut(400));
        net->Relay().Clean();
        const PairBytes now = SettledPage(card);
        EXPECT_TRUE(now == held || now == sent) << "neither the old gamut nor the new one";
        EXPECT_EQ(ok, now == sent);
        held = now;
    }
    EXPECT_GT(net->Relay().Counts(ERelayDirection::ToDevice).dropped, 0u);

    // Clean again: the write is right.
    const PairBytes clean = PageOf(Gamut(500), Gamut(600));
    EXPECT_TRUE(control->WriteCabinetColorGamut(port, card.index, Gamut(500), Gamut(600)));
    EXPECT_EQ(SettledPage(card), clean);
}

// A card whose every answer is lost: the write is told failed after the
// reads before and after one write, not after every repeat of the write
// (each of which would wait out the same unanswered reads). The card frames
// counted by the relay are the oracle: three reads, the erase, the write,
// three reads (the repeats would send some twenty more).
TEST_F(LossyCardWrites, AGamutWriteToACardThatAnswersNothingEndsAfterOneWrite)
{
    ASSERT_TRUE(StartSim(kOnePort));
    const std::vector<SRcvCardKey> keys = FindCards();
    ASSERT_EQ(keys.size(), 2u);
    const SRcvCardKey card = keys[1];
    g_pRuntimeData->SetSelectedRcvList({card});
    const int32_t port = card.sPortMask.globalPortIndex;
    const PairBytes held = SettledPage(card);

    SRelayFaults silent;
    silent.traffic = ERelayTraffic::Card;
    silent.loss = 1.0;
    net->Relay().SetFaults(ERelayDirection::ToHost, silent);
    const uint64_t before = net->Relay().Counts(ERelayDirection::ToDevice).received;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(control->WriteCabinetColorGamut(port, card.index, Gamut(700), Gamut(800)));
    const auto took = std::chrono::steady_clock::now() - start;
    const uint64_t frames = net->Relay().Counts(ERelayDirection::ToDevice).received - before;
    net->Relay().Clean();
    EXPECT_GE(frames, 8u);
    EXPECT_LE(frames, 12u) << "the write was repeated to a card that answers nothing";
    // Six reads of 500 ms and the erase's 200 ms; the repeats took 8.5 s.
    EXPECT_LT(took, std::chrono::seconds(20));
    // The frames reached the card: it holds the old page or the whole new one.
    const PairBytes now = SettledPage(card);
    EXPECT_TRUE(now == held || now == PageOf(Gamut(700), Gamut(800))) << "neither the old gamut nor the new one";

    // Answered again: the same write is right.
    EXPECT_TRUE(control->WriteCabinetColorGamut(port, card.index, Gamut(700), Gamut(800)));
    EXPECT_EQ(SettledPage(card), PageOf(Gamut(700), Gamut(800)));
}

} // namespace
} // namespace lossy_e2e
