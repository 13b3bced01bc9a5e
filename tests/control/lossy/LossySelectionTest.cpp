// A card selection is a frame no card answers: one lost on the way keeps a
// send from becoming a send to cards that were not chosen, in both modes.
// Each case loses exactly one frame: through the simulated V processor the
// relay drops the one datagram of its pack kind (a selection, kind 114, or
// the test-pattern pack, kind 51); in network-interface mode the card
// simulator loses requests at a seeded rate whose draws lose exactly the
// one named (its count of lost requests is checked). The cases:
//  - the selection of the chosen card lost: the brightness reaches every
//    card of the port; the cards beside it are read back, put back to what
//    they held and told;
//  - the selection of every card again lost after a brightness: the port
//    stays narrowed to the card it chose, and the next writes (a test
//    pattern to another card, a brightness to a third) still reach their
//    cards alone;
//  - the test-pattern pack itself lost (processor mode): it is read back
//    and sent again.
// Every card is checked in its state file, decoded by this test's own
// reader: the card chosen holds what was sent, every other card's file is
// byte for byte what it was but for its frame counters.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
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
bool PickRed(CRcvOperationControl& control, const SRcvCardKey& card)
{
    return control.SetBeaconEnable({card}, false) == 0 && control.SetRcvTestMode({card}, 4, 60.0f) == 0;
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
    // One datagram of the pack kind lost, after `pass` of them went.
    void LoseOne(uint8_t kind, int pass)
    {
        SRelayFaults faults;
        faults.traffic = ERelayTraffic::Card;
        faults.packKind = kind;
        faults.passFirst = pass;
        faults.dropFirst = 1;
        net->Relay().SetFaults(ERelayDirection::ToDevice, faults);
        m_droppedBefore = net->Relay().Counts(ERelayDirection::ToDevice).dropped;
    }
    void ExpectOneLost()
    {
        EXPECT_EQ(net->Relay().Counts(ERelayDirection::ToDevice).dropped - m_droppedBefore, 1u)
            << "the case did not lose its one datagram";
        net->Relay().Clean();
    }
    uint64_t m_droppedBefore = 0;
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

    {
        SCOPED_TRACE("the selection of the middle card lost");
        LoseOne(kSelectionKind, 0);
        EXPECT_EQ(control->SetCurBrightness({keys[1]}, 0.5f), 0);
        ExpectOneLost();
        EXPECT_EQ(PutBack(*control), std::make_pair(2, 0)) << "the two cards beside it are put back and told";
        const Files after = Settle();
        EXPECT_EQ(after.at(1).Brightness(), 2048);
        ExpectOthersKept(before, after, {1});
        before = after;
    }
    {
        SCOPED_TRACE("the selection of every card again lost");
        LoseOne(kSelectionKind, 1);
        EXPECT_EQ(control->SetCurBrightness({keys[1]}, 0.25f), 0);
        ExpectOneLost();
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
        LoseOne(kMarksKind, 1);   // the beacon's pack goes, the pattern's is lost
        EXPECT_TRUE(PickRed(*control, keys[0])) << "read back, sent again, and held";
        ExpectOneLost();
        const Files after = Settle();
        EXPECT_EQ(after.at(0).TestMode(), kRedShown);
        ExpectOthersKept(before, after, {0});
    }
}

// --- network-interface mode: the card simulator loses one request ----------------------

class LossySelectionNetwork : public selection::CNetworkCell {
protected:
    static constexpr int kCards = selection::CNetworkCell::kCards;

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
    // The seeds with which the simulator's draws at 5 % lose the second,
    // and the fourth, request it takes and none of the forty after it. The
    // first is the card query with which the scene wakes the sender after
    // the restart; then come the selection of the card chosen, the
    // brightness, and the selection of every card again.
    static constexpr const char* kLosesTheSecond = "--fault-seed=51";
    static constexpr const char* kLosesTheFourth = "--fault-seed=274";
};

TEST_F(LossySelectionNetwork, ALostSelectionOrReselectionChangesNoCardThatWasNotChosen)
{
    StartCards({});
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<SRcvCardKey> keys = Detect();
    ASSERT_EQ(keys.size(), size_t(kCards));
    g_pRuntimeData->SetSelectedRcvList(keys);
    ASSERT_EQ(control->SetCurBrightness(keys, 1.0f), 0);
    Files before = Stopped();

    {
        SCOPED_TRACE("the selection of card 1 lost");
        ResumeCards({"--request-drop-rate=5", kLosesTheSecond});
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(control->SetCurBrightness({keys[1]}, 0.5f), 0);
        EXPECT_EQ(PutBack(*control), std::make_pair(3, 0)) << "the three cards beside it are put back and told";
        const Files after = Stopped();
        EXPECT_EQ(RequestsLost(), 1) << "the case did not lose its one request";
        EXPECT_EQ(after.at(1).Brightness(), 2048);
        ExpectOthersKept(before, after, {1});
        before = after;
    }
    {
        SCOPED_TRACE("the selection of every card again lost");
        ResumeCards({"--request-drop-rate=5", kLosesTheFourth});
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

} // namespace
} // namespace lossy_e2e
