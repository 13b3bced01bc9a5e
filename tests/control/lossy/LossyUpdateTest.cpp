// The firmware update on a slow and lossy network, driven as the side
// panel drives it (the check, the chosen pack's file, the progress polled
// to the end), each card's result checked against its state file, decoded
// by the selection table's reader: a card told updated keeps the image byte
// for byte in its program area, runs it, is ready and tells a higher FPGA
// minor version; a card not chosen keeps every byte it had.
//
// - Processor mode behind the relay, 20-150 ms of delay both ways (answers
//   late, packs reordered): five updates of one card each are not refused
//   for a late card and are told done only where the card holds the image.
// - Processor mode, two cards of three chosen and the update's first card
//   frame (a selection) lost: the card between them takes nothing.
// - Processor mode, a whole port chosen beside a card that never answers
//   and its selection lost: the silent card keeps its program.
// - Network-interface mode, every answer 250 ms late and one in fifty lost:
//   two cards of four updated, the others untouched.
#include <gtest/gtest.h>

#include <QFile>

#include "CardStates.h"
#include "FirmwareUpdate.h"
#include "LossyScene.h"
#include "TQHVNDevice/RcvDetectData.h"

namespace lossy_e2e {
namespace {

using selection::CardStates;
using selection::Lines;
using tqtest::ERelayDirection;
using tqtest::ERelayTraffic;
using tqtest::SRelayFaults;

constexpr uint32_t kImageBytes = 0x20000;  // the simulated cards' program area

// What the update told of each chosen card, and whether its check passed.
struct SUpdateTold {
    int32_t check = -1;
    bool unconnected = false;      // the check named a card that does not answer
    std::map<SRcvCardKey, bool> updated;
    std::map<SRcvCardKey, int32_t> faults;
};

// Whether the card holds what an update of `image` leaves on it: the image
// in its program area, running and ready, a higher FPGA minor version.
std::vector<std::string> NotHeld(const QByteArray& image, const cardsim::SSimCard& before,
                                 const cardsim::SSimCard& after)
{
    std::vector<std::string> wrong;
    const std::map<uint32_t, std::vector<uint8_t>> areas = selection::FlashAreasOf(after);
    const auto program = areas.find(selection::kProgramAreaKey);
    if (program == areas.end() || program->second != std::vector<uint8_t>(image.begin(), image.end()))
        wrong.push_back("its program area does not hold the image");
    const uint8_t status = after.detect.bytes[rcvdetect::kStatusFlags];
    if ((status & 0x03) != 0x03)
        wrong.push_back("it does not run its program and is not ready: status " + std::to_string(status));
    if (after.detect.bytes[rcvdetect::kFpgaMinor] <= before.detect.bytes[rcvdetect::kFpgaMinor])
        wrong.push_back("it still tells FPGA minor version " +
                        std::to_string(after.detect.bytes[rcvdetect::kFpgaMinor]));
    return wrong;
}

// Checks, for each card, that what the update told is what the card holds,
// and that a card not chosen is untouched; the cards told updated.
int ExpectToldAsHeld(const QByteArray& image, const std::vector<SUpdateTold>& runs, const CardStates& before,
                     const CardStates& after)
{
    std::map<SRcvCardKey, bool> told;
    for (const SUpdateTold& run : runs)
        for (const auto& [key, updated] : run.updated) {
            told[key] = updated;
            const auto fault = run.faults.find(key);
            if (!updated)
                std::cerr << "card " << key.index << " told failed: fault "
                          << (fault == run.faults.end() ? -1 : fault->second) << "\n";
        }
    int updated = 0;
    for (const auto& [key, was] : before) {
        SCOPED_TRACE("card " + std::to_string(key.index));
        const auto now = after.find(key);
        if (now == after.end()) {
            ADD_FAILURE() << "no state file read";
            continue;
        }
        const auto chosen = told.find(key);
        if (chosen == told.end()) {
            const std::vector<std::string> changed = selection::Differences(was, now->second);
            EXPECT_TRUE(changed.empty()) << "not chosen, yet:" << Lines(changed);
            continue;
        }
        const std::vector<std::string> wrong = NotHeld(image, was, now->second);
        if (chosen->second) {
            ++updated;
            EXPECT_TRUE(wrong.empty()) << "told updated, yet:" << Lines(wrong);
        } else {
            EXPECT_FALSE(wrong.empty()) << "told failed, yet it holds and runs the image";
        }
    }
    return updated;
}

// --- processor mode behind the relay -------------------------------------------------

class LossyUpdate : public LossyEndToEnd {
protected:
    // The chain of `cards` cards behind port 0 started, found and its
    // cards' state read; the fixture package with firmware for them
    // installed.
    // With `silentFrom` below `cards`, cards silentFrom and later never
    // answer: they are on the chain, not listed, and their state is read
    // all the same.
    void Begin(int cards, int silentFrom = -1)
    {
        m_chain = {"--chain=0:" + std::to_string(cards), "--width=64", "--height=32", "--modules=2"};
        if (silentFrom >= 0)
            m_chain.push_back("--silent-from=" + std::to_string(silentFrom));
        ASSERT_TRUE(StartSim(m_chain));
        m_keys = FindCards();
        const int listed = silentFrom >= 0 ? silentFrom : cards;
        ASSERT_EQ(m_keys.size(), size_t(listed));
        for (int k = listed; k < cards; ++k)
            m_keys.push_back(SRcvCardKey{m_keys.front().sPortMask, k});
        SReceiverStatus first;
        ASSERT_TRUE(Cards() && Cards()->GetRcvStatus(m_keys.front().sPortMask, m_keys.front().index, first));
        m_package.cabinets.front().cardType = first.type;
        m_package.firmware = tqtest::FixtureFirmware(kImageBytes);
        ASSERT_TRUE(InstallPackage(m_package));
        ASSERT_TRUE(Settle(m_before));
    }
    // The cards as they hold them now: the simulator, which saves its cards
    // a moment after their last frame, is stopped (saving them) and started
    // again.
    bool Settle(CardStates& states)
    {
        const bool stopped = net->Sim().Stop() == 0;
        EXPECT_TRUE(stopped) << net->Sim().Log();
        states.clear();
        bool loaded = true;
        for (const SRcvCardKey& key : m_keys)
            loaded = LoadStateOf(key, states[key]) && loaded;
        return StartSim(m_chain) && stopped && loaded;
    }
    // As the side panel's Update firmware of `cards`; `beforeStart` runs
    // between the check and the start of the upgrade.
    SUpdateTold Update(const std::vector<SRcvCardKey>& cards, const std::function<void()>& beforeStart = {})
    {
        SUpdateTold told;
        g_pRuntimeData->SetSelectedRcvList(cards);
        control->InitRcvProgress();
        control->SendRcvPreUpgradePack(int32_t(basic.GetDeviceLinkInfo(m_processor).ipAddress), 0xFFFF);
        uint32_t size = 0;
        told.check = control->CheckRcvUpgrade(size);
        SRcvCardKey named;
        told.unconnected = control->GetUnconnectedCard(named);
        if (told.check != 0)
            return told;
        QFile file(QString::fromStdString(
            control->GetRcvFirmwarePath(m_package.cabinets.front().TypeKey(), ToQUuid(m_package.id))));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        m_image = file.readAll();
        EXPECT_EQ(uint32_t(m_image.size()), size);
        if (beforeStart)
            beforeStart();
        control->StartRcvUpgrade(reinterpret_cast<const uint8_t*>(m_image.constData()), uint32_t(m_image.size()));
        EXPECT_TRUE(FollowUntilFinished(true)) << "the update did not end";
        for (const SRcvCardKey& key : cards) {
            told.updated[key] = control->GetRcvOperationResult(key) == 0;
            told.faults[key] = control->GetUpgradeCardFault(key);
        }
        return told;
    }

    std::vector<std::string> m_chain;
    std::vector<SRcvCardKey> m_keys;
    tqtest::SFixturePackage m_package;
    CardStates m_before;
    QByteArray m_image;
};

// Five updates of one card each, 20-150 ms of delay both ways: the check
// waits for the late answers, the image's packs go out so that the card
// takes them in order, and a card is told updated only once it answers
// again running the image and reads it back. Some 35 s.
TEST_F(LossyUpdate, UnderDelayAnUpdateIsNotRefusedAndIsToldDoneOnlyWhereTheCardHoldsIt)
{
    constexpr int kRuns = 5;
    ASSERT_NO_FATAL_FAILURE(Begin(kRuns + 1));
    SRelayFaults slow;
    slow.delayMinMs = 20;
    slow.delayMaxMs = 150;
    net->Relay().SetFaults(slow);
    std::vector<SUpdateTold> runs;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("update " + std::to_string(run + 1));
        runs.push_back(Update({m_keys[size_t(run)]}));
        EXPECT_EQ(runs.back().check, 0) << "refused";
        EXPECT_FALSE(runs.back().unconnected) << "a card that answers late was called unconnected";
    }
    net->Relay().Clean();
    CardStates after;
    ASSERT_TRUE(Settle(after));
    const int updated = ExpectToldAsHeld(m_image, runs, m_before, after);
    // Late answers cost time, not the update.
    EXPECT_GE(updated, kRuns - 1);
}

// Two cards of three chosen, the first card frame of the update lost on the
// way (its selection of every card of the port; where a selection of the
// two went out first, the card between them took the image when it was
// lost): the packs are addressed to each chosen card, so the card between
// them takes nothing, and each chosen card is told as it holds. Some 5 s.
TEST_F(LossyUpdate, SomeCardsWhoseUpdatesFirstFrameIsLostAloneTakeTheImage)
{
    ASSERT_NO_FATAL_FAILURE(Begin(3));
    const std::vector<SRcvCardKey> chosen = {m_keys[0], m_keys[2]};
    const SUpdateTold told = Update(chosen, [this] {
        SRelayFaults first;
        first.traffic = ERelayTraffic::Card;
        first.dropFirst = 1;
        net->Relay().SetFaults(ERelayDirection::ToDevice, first);
    });
    EXPECT_EQ(told.check, 0);
    net->Relay().Clean();
    CardStates after;
    ASSERT_TRUE(Settle(after));
    EXPECT_EQ(net->Relay().Counts(ERelayDirection::ToDevice).dropped, 1u);
    EXPECT_EQ(ExpectToldAsHeld(m_image, {told}, m_before, after), 2) << "one lost frame is sent again";
}

// Both listed cards of a port chosen, a third on the chain that never
// answers (not listed), and the update's selection of the two lost on the
// way: the image's data packs then reach the silent card too, but the
// packs that open and keep a program and the finish are addressed to each
// chosen card, so the silent card keeps the program it had and still runs
// it. Some 5 s.
TEST_F(LossyUpdate, AWholePortWhoseSelectionIsLostLeavesTheSilentCardBesideItsProgram)
{
    ASSERT_NO_FATAL_FAILURE(Begin(3, 2));
    const std::vector<SRcvCardKey> chosen = {m_keys[0], m_keys[1]};
    const SUpdateTold told = Update(chosen, [this] {
        SRelayFaults selection;
        selection.traffic = ERelayTraffic::Card;
        selection.packKind = 114;
        selection.dropFirst = 1;
        net->Relay().SetFaults(ERelayDirection::ToDevice, selection);
    });
    EXPECT_EQ(told.check, 0);
    net->Relay().Clean();
    CardStates after;
    ASSERT_TRUE(Settle(after));
    EXPECT_EQ(net->Relay().Counts(ERelayDirection::ToDevice).dropped, 1u) << "no selection was lost";
    EXPECT_EQ(ExpectToldAsHeld(m_image, {told}, m_before, after), 2);
}

// --- network-interface mode ----------------------------------------------------------

class LossyUpdateNetworkMode : public rcvop_e2e::EndToEnd {};

// A chain of four whose every answer comes 250 ms late (after the update
// information's wait) and one in fifty of whose answers is lost: two cards
// updated, not refused, each told as it holds; the others untouched. Some
// 10 s.
TEST_F(LossyUpdateNetworkMode, LateAndLostAnswersNeitherRefuseTheUpdateNorTellItWrong)
{
    constexpr int kCards = 4;
    constexpr uint32_t kSmallImage = 0x10000;
    const std::string chain = "lossy-update";
    ASSERT_TRUE(sim.StartFresh(chain, {"--cards=" + std::to_string(kCards), "--program=0x400000,0x10000", "--late=250",
                                       "--drop-rate=2", "--fault-seed=4"}));
    SNetAdapterInfo adapter;
    ASSERT_TRUE(FindAdapter(chain, adapter));
    control->SetCurNetAdapter(adapter);
    // A detection may miss a card whose answer was lost: detected again
    // (bounded) until the chain is listed.
    RcvStatusPortMap listed;
    for (int tries = 0; tries < 8 && listed.size() != size_t(kCards); ++tries)
        listed = Detected();
    ASSERT_EQ(listed.size(), size_t(kCards));
    tqtest::SFixturePackage package;
    package.cabinets.front().cardType = listed.at(0).type;
    package.firmware = tqtest::FixtureFirmware(kSmallImage);
    ASSERT_TRUE(InstallPackage(package));
    // The cards as they started: nothing the detections asked changed them.
    CardStates before;
    cardsim::SChainShape shape;
    shape.cards = kCards;
    for (int k = 0; k < kCards; ++k)
        before[selection::PlaceKey(0, k)] = cardsim::MakeDefaultCard(chain, k, shape);

    const std::vector<SRcvCardKey> chosen = {selection::PlaceKey(0, 0), selection::PlaceKey(0, 2)};
    g_pRuntimeData->SetSelectedRcvList(chosen);
    control->InitRcvProgress();
    control->SendRcvPreUpgradePack(0, 0xFFFF);
    uint32_t size = 0;
    SUpdateTold told;
    told.check = control->CheckRcvUpgrade(size);
    ASSERT_EQ(told.check, 0) << "refused";
    QFile file(QString::fromStdString(control->GetRcvFirmwarePath(package.cabinets.front().TypeKey(),
                                                                  ToQUuid(package.id))));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray image = file.readAll();
    ASSERT_EQ(uint32_t(image.size()), size);
    control->StartRcvUpgrade(reinterpret_cast<const uint8_t*>(image.constData()), uint32_t(image.size()));
    ASSERT_TRUE(FollowUntilFinished(true));
    for (const SRcvCardKey& key : chosen) {
        told.updated[key] = control->GetRcvOperationResult(key) == 0;
        told.faults[key] = control->GetUpgradeCardFault(key);
    }
    ASSERT_TRUE(sim.Stop());
    CardStates after;
    for (int k = 0; k < kCards; ++k)
        ASSERT_TRUE(rcvop_e2e::LoadCardState(chain, k, after[selection::PlaceKey(0, k)]));
    EXPECT_GE(ExpectToldAsHeld(image, {told}, before, after), 1);
}

} // namespace
} // namespace lossy_e2e
