// A card selection is a frame no card answers: one lost on the way keeps a
// send from becoming a send to cards that were not chosen, in both modes.
// Each case loses the frames it names: through the simulated V processor
// the relay drops datagrams of one pack kind (a selection, kind 114, or
// the test-pattern pack, kind 51); in network-interface mode the card
// simulator loses requests at a seeded rate whose draws lose exactly the
// ones named (its count of lost requests is checked). The cases:
//  - three of the four frames of the selection of the chosen card lost:
//    the fourth keeps the brightness to it;
//  - all four lost: the brightness reaches every card of the port; the
//    cards beside it are read back, put back to what they held and told;
//  - the selection of every card again lost after a brightness: the port
//    stays narrowed to the card it chose, and the next writes (a test
//    pattern to another card, a brightness to a third) still reach their
//    cards alone;
//  - the test-pattern pack itself lost (processor mode): it is read back
//    and sent again;
//  - one request in five lost (the simulator's seeded draws), in a run of
//    brightness writes to some cards of the port and of settings to every
//    card of it: no query lost is taken for a card that does not answer,
//    every card beside the chosen ones that a send reached is put back,
//    and each write is told set.
// Every card is checked in its state file, decoded by this test's own
// reader: the card chosen holds what was sent, every other card's file is
// byte for byte what it was but for its frame counters.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CardFile.h"
#include "CardSimProgram.h"
#include "LossyScene.h"
#include "SelectionScene.h"
#include "SimCard.h"

namespace lossy_e2e {
namespace {

using tqtest::ERelayDirection;
using tqtest::ERelayTraffic;
using tqtest::SRelayFaults;

using Files = std::map<int, SCardFile>;   // by card index on the port worked on

// What the write told of the cards: put back, not put back.
std::pair<int32_t, int32_t> PutBack(CRcvOperationControl& control)
{
    SCardWriteFaults faults;
    control.GetCardWriteFaults(faults);
    EXPECT_EQ(faults.refused + faults.unanswered + faults.different, 0);
    return {faults.putBack, faults.notPutBack};
}

// Every card but `changed` as it was (but for its frame counters).
void ExpectOthersKept(const Files& before, const Files& after, const std::set<int>& changed)
{
    for (const auto& [card, was] : before) {
        if (changed.count(card) != 0)
            continue;
        ASSERT_TRUE(after.at(card).Whole()) << "card " << card;
        EXPECT_TRUE(was.ButCounters() == after.at(card).ButCounters())
            << "card " << card << " was not chosen, yet its state changed (brightness " << was.Brightness() << " -> "
            << after.at(card).Brightness() << ", test mode " << int(was.TestMode()) << " -> "
            << int(after.at(card).TestMode()) << ")";
    }
}

// The panel's pick of "Red": the beacon off, then the pattern (number 4) at 60 Hz.
bool PickRed(CRcvOperationControl& control, const std::vector<SRcvCardKey>& cards)
{
    return control.SetBeaconEnable(cards, false) == 0 && control.SetRcvTestMode(cards, 4, 60.0f) == 0;
}
bool PickRed(CRcvOperationControl& control, const SRcvCardKey& card)
{
    return PickRed(control, std::vector<SRcvCardKey>{card});
}

// The brightness to card 1 with three frames of its selection lost, then all four.
struct SSelectionLost {
    const char* name;
    int lost;
    float ratio;
    uint16_t steps;
};
const SSelectionLost kSelectionLost[] = {
    {"three frames of the selection of card 1 lost", 3, 0.5f, 2048},
    {"every frame of the selection of card 1 lost", 4, 0.75f, 3072},
};
constexpr int kEveryFrame = 4;
const char* const kPutBackTold =
    "one frame of the four keeps it to the card chosen; with all lost every card beside it is put back and told";

// Nothing of the last write left untold: every chosen card confirmed it, no
// card beside them left changed or not checked.
void ExpectEveryCardHeld(CRcvOperationControl& control)
{
    SCardWriteFaults faults;
    control.GetCardWriteFaults(faults);
    EXPECT_EQ((std::vector<int32_t>{faults.refused, faults.unanswered, faults.different, faults.notPutBack,
                                    faults.notChecked}),
              std::vector<int32_t>(5, 0))
        << "refused, unanswered, different, not put back, not checked";
}

// One request in five lost on its way to the cards: the simulator's
// seeded draws, the same requests lost on every run. `restart` starts the
// cards again with the faults it is given; `settle` stops them and gives
// their files (the port worked on), which end the faults. The cards are at
// their full brightness, each module's ratio written. The writes: the
// brightness to card 1 alone, then to cards 0 and 2; the test pattern and
// the calibration mode "Chroma(from receiver)" to every card of the port.
// Each is told set; the cards' files bear it out.
void RunUnderRequestLoss(CRcvOperationControl& control, const std::vector<SRcvCardKey>& keys,
                         const char* brightnessSeed, const char* settingsSeed,
                         const std::function<void(const std::vector<std::string>&)>& restart,
                         const std::function<Files()>& settle)
{
    const Files before = settle();
    restart({"--request-drop-rate=20", brightnessSeed});
    EXPECT_EQ(control.SetCurBrightness({keys[1]}, 0.5f), 0);
    ExpectEveryCardHeld(control);
    EXPECT_EQ(control.SetCurBrightness({keys[0], keys[2]}, 0.25f), 0);
    ExpectEveryCardHeld(control);
    const Files bright = settle();
    for (const auto& [card, was] : before) {
        const uint16_t steps = card == 1 ? 2048 : card == 0 || card == 2 ? 1024 : 4096;
        EXPECT_TRUE(was.WithBrightness(steps).ButCounters() == bright.at(card).ButCounters())
            << "card " << card << " holds brightness " << bright.at(card).Brightness() << " of " << steps
            << ", or something else changed";
    }

    restart({"--request-drop-rate=20", settingsSeed});
    EXPECT_TRUE(PickRed(control, keys));
    ExpectEveryCardHeld(control);
    EXPECT_TRUE(control.SetRcvCaliMode(keys, enRcvColorCabi, 0));
    ExpectEveryCardHeld(control);
    const Files set = settle();
    for (const auto& [card, file] : set) {
        EXPECT_EQ(file.TestMode(), kRedShown) << "card " << card;
        EXPECT_EQ(file.Register(kCorrectionRegister), 0x99) << "card " << card;
        EXPECT_EQ(file.Register(kCorrectionSourceRegister), 0) << "card " << card;
        EXPECT_EQ(file.Brightness(), bright.at(card).Brightness()) << "card " << card;
    }
}

// --- processor mode: the relay loses one datagram -------------------------------------

class LossySelectionProcessor : public LossyEndToEnd {
protected:
    const std::vector<std::string> kChain = {"--chain=0:3", "--modules=0"};
    static constexpr int kCards = 3;

    // The cards as they hold it now: the simulator, which saves its cards a
    // moment after their last frame, is stopped (saving them) and started again.
    Files Settle()
    {
        EXPECT_EQ(net->Sim().Stop(), 0) << net->Sim().Log();
        Files files;
        for (int k = 0; k < kCards; ++k)
            files[k] = SCardFile{net->CardBytes(0, k)};
        EXPECT_TRUE(StartSim(kChain));
        return files;
    }
    // `count` datagrams of the pack kind lost, after `pass` of them went.
    void Lose(uint8_t kind, int pass, int count)
    {
        SRelayFaults faults;
        faults.traffic = ERelayTraffic::Card;
        faults.packKind = kind;
        faults.passFirst = pass;
        faults.dropFirst = count;
        net->Relay().SetFaults(ERelayDirection::ToDevice, faults);
        m_droppedBefore = net->Relay().Counts(ERelayDirection::ToDevice).dropped;
        m_dropping = uint64_t(count);
    }
    void ExpectLost()
    {
        EXPECT_EQ(net->Relay().Counts(ERelayDirection::ToDevice).dropped - m_droppedBefore, m_dropping)
            << "the case did not lose its datagrams";
        net->Relay().Clean();
    }
    uint64_t m_dropping = 0;
    uint64_t m_droppedBefore = 0;
    // The seeds of the simulator's request loss for the run's brightness
    // writes and its settings (UnderOneRequestInFiveLost...): under the
    // first a put-back is lost in more than two rounds, under the second a
    // read-back loses queries one after another.
    static constexpr const char* kBrightnessLossSeed = "--fault-seed=25";
    static constexpr const char* kSettingsLossSeed = "--fault-seed=20";
};

constexpr uint8_t kSelectionKind = 114;
constexpr uint8_t kMarksKind = 51;

TEST_F(LossySelectionProcessor, ALostSelectionOrReselectionChangesNoCardThatWasNotChosen)
{
    ASSERT_TRUE(StartSim(kChain));
    const std::vector<SRcvCardKey> keys = FindCards();
    ASSERT_EQ(keys.size(), size_t(kCards));
    // Every card at its full brightness, the ratio of every module written.
    ASSERT_EQ(control->SetCurBrightness(keys, 1.0f), 0);
    Files before = Settle();

    for (const SSelectionLost& c : kSelectionLost) {
        SCOPED_TRACE(c.name);
        Lose(kSelectionKind, 0, c.lost);
        EXPECT_EQ(control->SetCurBrightness({keys[1]}, c.ratio), 0);
        ExpectLost();
        EXPECT_EQ(PutBack(*control), std::make_pair(c.lost == kEveryFrame ? kCards - 1 : 0, 0)) << kPutBackTold;
        const Files after = Settle();
        EXPECT_EQ(after.at(1).Brightness(), c.steps);
        ExpectOthersKept(before, after, {1});
        before = after;
    }
    {
        SCOPED_TRACE("the selection of every card again lost");
        Lose(kSelectionKind, kEveryFrame, 1);
        EXPECT_EQ(control->SetCurBrightness({keys[1]}, 0.25f), 0);
        ExpectLost();
        EXPECT_EQ(PutBack(*control), std::make_pair(0, 0));
        // The port is left narrowed to card 1: the next writes select what
        // they need themselves.
        EXPECT_TRUE(PickRed(*control, keys[2]));
        EXPECT_EQ(control->SetCurBrightness({keys[0]}, 0.75f), 0);
        EXPECT_EQ(PutBack(*control), std::make_pair(0, 0));
        const Files after = Settle();
        EXPECT_EQ(after.at(0).Brightness(), 3072);
        EXPECT_EQ(after.at(1).Brightness(), 1024);
        EXPECT_EQ(after.at(2).TestMode(), kRedShown);
        EXPECT_EQ(after.at(2).Brightness(), before.at(2).Brightness());
        EXPECT_EQ(after.at(0).TestMode(), before.at(0).TestMode());
        EXPECT_EQ(after.at(1).TestMode(), before.at(1).TestMode());
        before = after;
    }
    {
        SCOPED_TRACE("the test-pattern pack lost");
        Lose(kMarksKind, 1, 1);   // the beacon's pack goes, the pattern's is lost
        EXPECT_TRUE(PickRed(*control, keys[0])) << "read back, sent again, and held";
        ExpectLost();
        const Files after = Settle();
        EXPECT_EQ(after.at(0).TestMode(), kRedShown);
        ExpectOthersKept(before, after, {0});
    }
}

TEST_F(LossySelectionProcessor, UnderOneRequestInFiveLostEveryWriteIsHeldAndNoCardBesideLeftChanged)
{
    ASSERT_TRUE(StartSim(kChain));
    const std::vector<SRcvCardKey> keys = FindCards();
    ASSERT_EQ(keys.size(), size_t(kCards));
    ASSERT_EQ(control->SetCurBrightness(keys, 1.0f), 0);
    RunUnderRequestLoss(
        *control, keys, kBrightnessLossSeed, kSettingsLossSeed,
        [&](const std::vector<std::string>& loss) {
            EXPECT_EQ(net->Sim().Stop(), 0) << net->Sim().Log();
            std::vector<std::string> arguments = kChain;
            arguments.insert(arguments.end(), loss.begin(), loss.end());
            EXPECT_TRUE(StartSim(arguments));
        },
        [&] { return Settle(); });
}

// --- network-interface mode: the card simulator loses one request ----------------------

class LossySelectionNetwork : public selection::CNetworkCell {
protected:
    static constexpr int kCards = selection::CNetworkCell::kCards;

    // The cards started, detected and chosen, each at its full brightness
    // (every module's ratio written); none on a failure.
    std::vector<SRcvCardKey> AtFullBrightness()
    {
        StartCards({});
        if (HasFatalFailure())
            return {};
        const std::vector<SRcvCardKey> keys = Detect();
        g_pRuntimeData->SetSelectedRcvList(keys);
        EXPECT_EQ(control->SetCurBrightness(keys, 1.0f), 0);
        return keys;
    }
    Files Stopped()
    {
        EXPECT_TRUE(StopCards());
        Files files;
        for (int k = 0; k < kCards; ++k)
            files[k] = ReadCardFile(rcvop_e2e::CardFolder(kChain) + cardsim::CardStateFileName(k));
        return files;
    }
    // The requests the simulator lost in its last run (its faults file).
    int RequestsLost()
    {
        std::ifstream in(rcvop_e2e::CardFolder(kChain) + "faults");
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("requests-lost=", 0) == 0)
                return std::stoi(line.substr(std::strlen("requests-lost=")));
        }
        return -1;
    }
    // The seeds with which the simulator's draws at 5 % lose the second to
    // fourth request it takes, the second to fifth, and the seventh, and
    // none of the forty after them. The first is the card query with which
    // the scene wakes the sender after the restart; then come the four
    // frames of the selection of the card chosen, the brightness, and the
    // selection of every card again.
    static constexpr const char* kLosesTheSecondToFourth = "--fault-seed=82779";
    static constexpr const char* kLosesTheSecondToFifth = "--fault-seed=4673967";
    static constexpr const char* kLosesTheSeventh = "--fault-seed=265";
    // The seed of the simulator's request loss for the run of writes
    // (UnderOneRequestInFiveLost...), whose first two draws strike.
    static constexpr const char* kLossSeed = "--fault-seed=62";
};

TEST_F(LossySelectionNetwork, ALostSelectionOrReselectionChangesNoCardThatWasNotChosen)
{
    const std::vector<SRcvCardKey> keys = AtFullBrightness();
    ASSERT_EQ(keys.size(), size_t(kCards));
    Files before = Stopped();

    for (const SSelectionLost& c : kSelectionLost) {
        SCOPED_TRACE(c.name);
        ResumeCards(
            {"--request-drop-rate=5", c.lost == kEveryFrame ? kLosesTheSecondToFifth : kLosesTheSecondToFourth});
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(control->SetCurBrightness({keys[1]}, c.ratio), 0);
        EXPECT_EQ(PutBack(*control), std::make_pair(c.lost == kEveryFrame ? kCards - 1 : 0, 0)) << kPutBackTold;
        const Files after = Stopped();
        EXPECT_EQ(RequestsLost(), c.lost) << "the case did not lose its requests";
        EXPECT_EQ(after.at(1).Brightness(), c.steps);
        ExpectOthersKept(before, after, {1});
        before = after;
    }
    {
        SCOPED_TRACE("the selection of every card again lost");
        ResumeCards({"--request-drop-rate=5", kLosesTheSeventh});
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(control->SetCurBrightness({keys[1]}, 0.25f), 0);
        EXPECT_EQ(PutBack(*control), std::make_pair(0, 0));
        EXPECT_TRUE(PickRed(*control, keys[2]));
        EXPECT_EQ(control->SetCurBrightness({keys[0]}, 0.75f), 0);
        const Files after = Stopped();
        EXPECT_EQ(RequestsLost(), 1) << "the case did not lose its one request";
        EXPECT_EQ(after.at(0).Brightness(), 3072);
        EXPECT_EQ(after.at(1).Brightness(), 1024);
        EXPECT_EQ(after.at(2).TestMode(), kRedShown);
        ExpectOthersKept(before, after, {0, 1, 2});
        EXPECT_EQ(after.at(2).Brightness(), before.at(2).Brightness());
        EXPECT_EQ(after.at(3).TestMode(), before.at(3).TestMode());
    }
    // The chain beside, on an adapter of its own, took nothing.
    selection::CardStates worked;
    selection::CardStates beside;
    ASSERT_TRUE(LoadAfter(worked, beside));
    for (const auto& [key, was] : BesideBefore())
        EXPECT_TRUE(selection::Differences(was, beside.at(key)).empty()) << selection::Place(key);
}

TEST_F(LossySelectionNetwork, UnderOneRequestInFiveLostEveryWriteIsHeldAndNoCardBesideLeftChanged)
{
    const std::vector<SRcvCardKey> keys = AtFullBrightness();
    ASSERT_EQ(keys.size(), size_t(kCards));
    RunUnderRequestLoss(
        *control, keys, kLossSeed, kLossSeed, [&](const std::vector<std::string>& loss) { ResumeCards(loss); },
        [&] { return Stopped(); });
}

} // namespace
} // namespace lossy_e2e
