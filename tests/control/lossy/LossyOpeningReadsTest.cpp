// The reads the tool windows make when they open, through the simulated V
// processor behind the relay: the gamut read of the selected cabinets (the
// gamut window's) and the module serial numbers of every card and the chip
// type (the calibration windows'), while the relay delays every datagram
// 20-150 ms each way (it reorders them), delays the answers alone 0-200 ms,
// or loses a tenth of the card frames each way (and the first answer). Each read ends within a
// bounded time, asks no card frame more than a few times (the relay counts
// them: a read given up before its answer came and asked again hundreds of
// times shows there), and what it tells read is what the cards hold: the
// modules' gamut and serial pages are seeded into the cards' state files
// before the simulator starts, each encoding its card and module.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "LossyScene.h"
#include "ModuleBlocks.h"
#include "support/VSimChild.h"

namespace lossy_e2e {
namespace {

using tqtest::ERelayDirection;
using tqtest::SRelayFaults;

// Two cards on port 0 of 64 x 32 pixels, two modules of 32 x 32 each.
const std::vector<std::string> kOpeningCards = {"--chain=0:2", "--width=64", "--height=32", "--modules=2"};
constexpr int kCardCount = 2;

struct SFault {
    const char* name;
    SRelayFaults toDevice;
    SRelayFaults toHost;
    // The longest a read may take, and the most often one card frame is
    // sent: once each where nothing is lost (the quick count once a card),
    // a few askings where datagrams are lost.
    std::chrono::seconds bound;
    uint64_t mostRepeated;
    bool allAnswer;   // every card answers (nothing is lost)
};

SRelayFaults Delay(int fromMs, int toMs)
{
    SRelayFaults f;
    f.delayMinMs = fromMs;
    f.delayMaxMs = toMs;
    return f;
}

// Card frames lost (the processor's own queries pass).
SRelayFaults Loss(double share, int first = 0)
{
    SRelayFaults f;
    f.traffic = tqtest::ERelayTraffic::Card;
    f.loss = share;
    f.dropFirst = first;
    return f;
}

const SFault kFaults[] = {
    {"20-150 ms delay each way", Delay(20, 150), Delay(20, 150), std::chrono::seconds(10), kCardCount, true},
    {"0-200 ms delay on the answers", SRelayFaults{}, Delay(0, 200), std::chrono::seconds(10), kCardCount, true},
    // The first card answer lost too, so that a read is asked again.
    {"a tenth of the card frames lost each way", Loss(0.1), Loss(0.1, 1), std::chrono::seconds(30), 6, false},
};

// A module's gamut pair and serial number, encoding its place.
float OriginBase(int card, int module) { return 100.0f + 10.0f * float(card) + float(module); }
float AfterBase(int card, int module) { return 300.0f + 10.0f * float(card) + float(module); }
std::string SerialOf(int card, int module) { return "LSY-" + std::to_string(card) + "-" + std::to_string(module); }

class LossyOpeningReads : public LossyEndToEnd {
protected:
    // The simulator started with every module of both cards holding its
    // gamuts and serial number, and the cards listed and selected.
    void SeededCards()
    {
        ASSERT_TRUE(StartSim(kOpeningCards));
        ASSERT_EQ(net->Sim().Stop(), 0) << net->Sim().Log();
        for (int card = 0; card < kCardCount; ++card) {
            cardsim::SSimCard state;
            ASSERT_TRUE(net->LoadCard(0, card, state));
            const std::vector<selection::SModuleEntry> table = selection::ModuleTableOf(state);
            ASSERT_EQ(table.size(), 2u);
            for (size_t m = 0; m < table.size(); ++m) {
                const int module = int(m);
                m_moduleAt[card][(table[m].index << 8) | table[m].group] = module;
                selection::PutModuleRecord(state, table[m].index, table[m].group, selection::kOriginGamutSector,
                                           selection::GamutBytes(selection::GamutOf(OriginBase(card, module))));
                selection::PutModuleRecord(state, table[m].index, table[m].group, selection::kAfterGamutSector,
                                           selection::GamutBytes(selection::GamutOf(AfterBase(card, module))));
                const std::string serial = SerialOf(card, module);
                selection::PutModuleRecord(state, table[m].index, table[m].group, selection::kSerialSector,
                                           std::vector<uint8_t>(serial.begin(), serial.end()));
            }
            const std::vector<uint8_t> bytes = cardsim::SaveCard(state);
            std::ofstream out(tqtest::VSimCardFile(net->Home(), tqtest::CRelayedVSim::kName, 0, card),
                              std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            ASSERT_TRUE(out.good());
        }
        ASSERT_TRUE(StartSim(kOpeningCards));
        m_cards = FindCards();
        ASSERT_EQ(m_cards.size(), size_t(kCardCount));
        g_pRuntimeData->SetSelectedRcvList(m_cards);
    }
    // The module records of a card as the model holds them, by the
    // module's place in the card's module table (-1 for one not in it).
    std::map<int, SPModuleInfo> ModulesHeld(const SRcvCardKey& key)
    {
        SReceiverStatus status;
        std::map<int, SPModuleInfo> modules;
        if (Cards() && Cards()->GetRcvStatus(key.sPortMask, key.index, status)) {
            const std::map<int, int>& places = m_moduleAt[key.index];
            for (const auto& entry : status.moduleInfos) {
                const auto place = places.find((entry.second.jxIndex << 8) | entry.second.inIndex);
                modules[place == places.end() ? -1 : place->second] = entry.second;
            }
        }
        return modules;
    }
    // Runs `read` under the fault; the card frames the relay counted and
    // how long it took.
    template <class Read>
    tqtest::CUdpRelay::SCardTally UnderFault(const SFault& fault, Read read, std::chrono::milliseconds& took)
    {
        net->Relay().ResetTally();
        net->Relay().SetFaults(ERelayDirection::ToDevice, fault.toDevice);
        net->Relay().SetFaults(ERelayDirection::ToHost, fault.toHost);
        const auto start = std::chrono::steady_clock::now();
        read();
        took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        net->Relay().Clean();
        return net->Relay().CardTally();
    }

    std::vector<SRcvCardKey> m_cards;
    // Per card, the place in its module table by index << 8 | group.
    std::map<int, std::map<int, int>> m_moduleAt;
};

TEST_F(LossyOpeningReads, TheGamutWindowsReadEndsBoundedAndTellsWhatTheCardsHold)
{
    ASSERT_NO_FATAL_FAILURE(SeededCards());
    for (const SFault& fault : kFaults) {
        SCOPED_TRACE(fault.name);
        // What an earlier read left in the model is no answer to this one.
        for (const SRcvCardKey& key : m_cards) {
            for (const auto& entry : ModulesHeld(key)) {
                Cards()->SetModuleColorGamut(false, key.sPortMask, key.index, entry.second.jxIndex,
                                             entry.second.inIndex, selection::GamutOf(0.0f));
            }
        }
        int32_t unanswered = -1;
        std::chrono::milliseconds took{};
        const auto tally = UnderFault(fault, [&] { unanswered = control->DetectColorGamut(); }, took);
        EXPECT_LT(took, fault.bound);
        EXPECT_LE(tally.mostRepeated, fault.mostRepeated) << tally.frames << " card frames";
        if (fault.allAnswer) {
            EXPECT_EQ(unanswered, 0);
        }
        if (unanswered != 0)
            continue;
        for (size_t c = 0; c < m_cards.size(); ++c) {
            const std::map<int, SPModuleInfo> modules = ModulesHeld(m_cards[c]);
            ASSERT_EQ(modules.size(), 2u);
            for (const auto& [module, info] : modules) {
                EXPECT_TRUE(info.origin == selection::GamutOf(OriginBase(int(c), module)))
                    << "card " << c << " module " << module << " origin rb " << info.origin.rb;
                EXPECT_TRUE(info.after == selection::GamutOf(AfterBase(int(c), module)))
                    << "card " << c << " module " << module << " after rb " << info.after.rb;
            }
        }
    }
}

TEST_F(LossyOpeningReads, TheCalibrationWindowsReadEndsBoundedAndTellsTheSerialsTheCardsHold)
{
    ASSERT_NO_FATAL_FAILURE(SeededCards());
    for (const SFault& fault : kFaults) {
        SCOPED_TRACE(fault.name);
        std::vector<int32_t> answered;
        std::chrono::milliseconds took{};
        const auto tally = UnderFault(
            fault,
            [&] {
                // As the window reads when it opens: every card's module
                // serial numbers, then the chip type.
                for (const SRcvCardKey& key : m_cards)
                    answered.push_back(g_pReceiverControl->ReadModuleUIDs(key.sPortMask.globalPortIndex, key.index));
                control->ReadRcvChipType();
            },
            took);
        EXPECT_LT(took, fault.bound);
        EXPECT_LE(tally.mostRepeated, fault.mostRepeated) << tally.frames << " card frames";
        for (size_t c = 0; c < m_cards.size(); ++c) {
            if (fault.allAnswer) {
                EXPECT_EQ(answered[c], 2) << "card " << c;
            }
            if (answered[c] != 2)
                continue;
            const std::map<int, SPModuleInfo> modules = ModulesHeld(m_cards[c]);
            ASSERT_EQ(modules.size(), 2u);
            for (const auto& [module, info] : modules)
                EXPECT_EQ(info.id, SerialOf(int(c), module)) << "card " << c << " module " << module;
        }
    }
}

} // namespace
} // namespace lossy_e2e
