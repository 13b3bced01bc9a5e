// A configuration of five cards through the simulated V processor behind
// the relay: run clean (each card then holds the pack's card size, the
// type's records and every module's cabinet record, read by offsets of the
// test's own), then, on the cards put back as they were before, with a
// twentieth of the datagrams lost and 20-100 ms of delay either way until
// the cards are read back, then clean again. The faulty run ends within its bound and the processor stays
// listed under its identity, and what it told of each card is true of the
// card's pages (configured, half-written, or another reason); the cards
// detected again, the clean run after it leaves every card holding exactly
// the flash pages the first clean run left (a configuration run again
// repairs what the faulty one left half-written), each card read from its
// state file. With the one datagram selecting the chosen card lost (and,
// in another run, the ones selecting every card again), a configuration of
// the middle card of a port of three leaves its two neighbours byte for
// byte as they were, and the chosen card holds every part of the type.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "LossyScene.h"
#include "TQHVNDevice/CardFlashBlocks.h"
#include "VelmoraTQModel/IProgressData.h"
#include "support/control/CabinetPackFixture.h"
#include "support/control/CabinetTypeParts.h"
#include "support/control/SavedParameterPackage.h"

namespace lossy_e2e {
namespace {

using tqtest::ERelayDirection;
using tqtest::SRelayFaults;

const std::vector<std::string> kFiveCards = {"--chain=1:3", "--chain=0:2"};
constexpr uint32_t kPackType = 0x000A0345;
constexpr int kConfigureLimitMs = 120000;
// The type's cards of 64 x 32 pixels: a few modules a card, every one
// written and read back under the faults.
constexpr unsigned short kPackWidth = 64;
constexpr unsigned short kPackHeight = 32;

using FlashPages = std::map<uint16_t, cardsim::Page>;
constexpr uint16_t kColourRecordPage = 0xF000;

// The pages (block << 8 | page, in hexadecimal) two cards' flash differs in.
std::string DifferentPages(const FlashPages& a, const FlashPages& b)
{
    std::string text;
    auto note = [&text](uint16_t key) {
        char name[8];
        std::snprintf(name, sizeof name, " %04X", unsigned(key));
        text += name;
    };
    for (const auto& [key, page] : a) {
        const auto other = b.find(key);
        if (other == b.end() || other->second != page)
            note(key);
    }
    for (const auto& entry : b) {
        if (a.count(entry.first) == 0)
            note(entry.first);
    }
    return text;
}

std::string Joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& p : parts)
        text += " " + p + ";";
    return text;
}

class LossyConfigure : public LossyEndToEnd {
protected:
    // Every card's flash pages, the simulator stopped (it saves its cards)
    // and started again.
    std::vector<FlashPages> CardPages(const std::vector<SRcvCardKey>& keys)
    {
        EXPECT_EQ(net->Sim().Stop(), 0) << net->Sim().Log();
        std::vector<FlashPages> pages;
        for (const SRcvCardKey& key : keys) {
            cardsim::SSimCard state;
            EXPECT_TRUE(LoadStateOf(key, state));
            pages.emplace_back(state.flash.begin(), state.flash.end());
        }
        EXPECT_TRUE(StartSim(kFiveCards));
        return pages;
    }
    // Every card's state, the simulator stopped (it saves its cards) and
    // started again.
    std::vector<cardsim::SSimCard> CardStates(const std::vector<SRcvCardKey>& keys)
    {
        EXPECT_EQ(net->Sim().Stop(), 0) << net->Sim().Log();
        std::vector<cardsim::SSimCard> states(keys.size());
        for (size_t i = 0; i < keys.size(); ++i)
            EXPECT_TRUE(LoadStateOf(keys[i], states[i]));
        EXPECT_TRUE(StartSim(kFiveCards));
        return states;
    }
    // Each card's state file as it is now, the simulator stopped and started
    // again; and each put back, the simulator stopped and started again.
    std::vector<std::vector<uint8_t>> StateFiles(const std::vector<SRcvCardKey>& keys)
    {
        EXPECT_EQ(net->Sim().Stop(), 0) << net->Sim().Log();
        std::vector<std::vector<uint8_t>> files;
        for (const SRcvCardKey& key : keys)
            files.push_back(net->CardBytes(key.sPortMask.globalPortIndex, key.index));
        EXPECT_TRUE(StartSim(kFiveCards));
        return files;
    }
    void PutBack(const std::vector<SRcvCardKey>& keys, const std::vector<std::vector<uint8_t>>& files)
    {
        EXPECT_EQ(net->Sim().Stop(), 0) << net->Sim().Log();
        for (size_t i = 0; i < keys.size(); ++i) {
            std::ofstream out(tqtest::VSimCardFile(net->Home(), tqtest::CRelayedVSim::kName,
                                                   keys[i].sPortMask.globalPortIndex, keys[i].index),
                              std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(files[i].data()), std::streamsize(files[i].size()));
            EXPECT_TRUE(out.good());
        }
        EXPECT_TRUE(StartSim(kFiveCards));
    }
    // Configures the selected cards; their results (0 configured).
    // `checking`, when given, is called once the configuration reads the
    // cards back (or when it ended before).
    std::vector<int32_t> Configure(const SCabinetParam& cabinet, const std::vector<SRcvCardKey>& keys,
                                   const std::function<void()>& checking = {})
    {
        control->InitRcvProgress();
        control->StartCabinetConfig(cabinet, true);
        if (checking) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kConfigureLimitMs);
            while (std::chrono::steady_clock::now() < until &&
                   control->GetConfigStep() != IRcvOperationControl::enConfigChecking && !control->WaitForWorkers(0))
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            checking();
        }
        EXPECT_TRUE(control->WaitForWorkers(kConfigureLimitMs)) << "the configuration did not end";
        // The package is this test's own (its HOME is): one that does not
        // load refuses the run before anything goes out.
        EXPECT_EQ(control->GetConfigPackageFault(), IRcvOperationControl::enPackageLoaded)
            << "the configuration refused the cabinet type's package";
        control->UpdateConfigProgress();
        std::vector<int32_t> results;
        for (const SRcvCardKey& key : keys)
            results.push_back(control->GetRcvOperationResult(key));
        return results;
    }
};

TEST_F(LossyConfigure, AConfigurationRunAgainRepairsWhatAFaultyOneLeft)
{
    ASSERT_TRUE(StartSim(kFiveCards));
    const std::vector<SRcvCardKey> keys = FindCards();
    ASSERT_EQ(keys.size(), 5u);
    const QUuid listed = m_processor;
    tqtest::SFixturePackage package;
    tqtest::GiveParameterPackage(package.cabinets.front(), kPackWidth, kPackHeight);
    ASSERT_TRUE(InstallPackage(package));
    const SCabinetParam cabinet = cabinetLibrary.GetCabinetType(kPackType);
    ASSERT_EQ(cabinet.paramID, kPackType);
    g_pRuntimeData->SetSelectedRcvList(keys);
    const std::vector<int32_t> done(keys.size(), 0);

    const std::vector<std::vector<uint8_t>> fresh = StateFiles(keys);
    ASSERT_EQ(FindCards(), keys);
    g_pRuntimeData->SetSelectedRcvList(keys);
    ASSERT_EQ(Configure(cabinet, keys), done);
    const std::vector<FlashPages> clean = CardPages(keys);
    // The reference is the pack's: each card holds the type's card size,
    // its records and every module's cabinet record.
    for (size_t i = 0; i < keys.size(); ++i) {
        cardsim::SSimCard state;
        ASSERT_TRUE(cardsim::LoadCard(net->CardBytes(keys[i].sPortMask.globalPortIndex, keys[i].index), state));
        const std::vector<std::string> missing = tqtest::PartsNotHeld(state, kPackWidth, kPackHeight);
        EXPECT_TRUE(missing.empty()) << "card " << i << " configured clean does not hold" << Joined(missing);
    }
    // The cards as they were before, so that the faulty run has everything
    // to write again.
    PutBack(keys, fresh);
    ASSERT_EQ(FindCards(), keys);
    g_pRuntimeData->SetSelectedRcvList(keys);

    SRelayFaults faults;
    faults.loss = 0.05;
    faults.delayMinMs = 20;
    faults.delayMaxMs = 100;
    net->Relay().SetFaults(faults);
    // The loss lasts until the cards are read back (some 400 reads a card,
    // which at 20-100 ms of delay would take a minute): the read-back
    // then finds each card as the faulty sends and writes left it.
    size_t dropped = 0;
    const std::vector<int32_t> told = Configure(cabinet, keys, [&] {
        dropped = net->Relay().Counts(ERelayDirection::ToDevice).dropped;
        net->Relay().Clean();
    });
    // The operation is over and every row has its end (none stands at
    // "Checking").
    EXPECT_EQ(control->GetOperationState(), 2);
    std::vector<int32_t> why;
    for (const SRcvCardKey& key : keys) {
        why.push_back(control->GetConfigCardFault(key));
        EXPECT_TRUE(g_pRcvProgressData->IsRcvFinished(&key)) << "card " << key.index;
    }
    net->Relay().Clean();
    EXPECT_GT(dropped, 0u);
    EXPECT_EQ(Refresh(), listed);

    // What the faulty run told is true of each card: configured, it holds
    // what a clean configuration left; failed, it says why, and a card
    // told half-written holds some of that and not all.
    const std::vector<FlashPages> faulty = CardPages(keys);
    ASSERT_EQ(faulty.size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE("card " + std::to_string(i) + ", told " + std::to_string(told[i]) + ", fault " +
                     std::to_string(why[i]));
        EXPECT_EQ(told[i] == 0, why[i] == IRcvOperationControl::enCardConfigured);
        // The colour block's parameter id tells whether every module took
        // it, which lost module writes change; the port's layout record is
        // not among what the configuration reads back (each port's is its
        // own). The other pages are compared.
        FlashPages held = faulty[i];
        FlashPages left = clean[i];
        for (FlashPages* pages : {&held, &left}) {
            pages->erase(kColourRecordPage);
            for (auto it = pages->begin(); it != pages->end();)
                it = (it->first >> 8) == cardflash::kLayoutRecordBlock ? pages->erase(it) : std::next(it);
        }
        if (told[i] == 0) {
            EXPECT_TRUE(held == left) << "told configured, it holds other pages than a clean configuration left:"
                                      << DifferentPages(held, left);
        }
        if (why[i] == IRcvOperationControl::enCardHalfWritten) {
            EXPECT_FALSE(faulty[i] == clean[i]) << "told half-written, it holds what a clean configuration left";
            const bool some = std::any_of(clean[i].begin(), clean[i].end(), [&](const auto& page) {
                const auto held = faulty[i].find(page.first);
                return held != faulty[i].end() && held->second == page.second;
            });
            EXPECT_TRUE(some) << "told half-written, it holds none of the pages a clean configuration left";
        }
    }

    // Detected again and configured again, clean.
    ASSERT_EQ(FindCards(), keys);
    EXPECT_EQ(m_processor, listed);
    g_pRuntimeData->SetSelectedRcvList(keys);
    EXPECT_EQ(Configure(cabinet, keys), done);
    const std::vector<FlashPages> repaired = CardPages(keys);
    ASSERT_EQ(repaired.size(), clean.size());
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_TRUE(repaired[i] == clean[i]) << "card " << i << " holds other pages than a clean configuration left";
}

TEST_F(LossyConfigure, ALostSelectionChangesNoOtherCardOfThePort)
{
    ASSERT_TRUE(StartSim(kFiveCards));
    const std::vector<SRcvCardKey> keys = FindCards();
    ASSERT_EQ(keys.size(), 5u);
    tqtest::SFixturePackage package;
    tqtest::GiveParameterPackage(package.cabinets.front(), kPackWidth, kPackHeight);
    ASSERT_TRUE(InstallPackage(package));
    const SCabinetParam cabinet = cabinetLibrary.GetCabinetType(kPackType);
    ASSERT_EQ(cabinet.paramID, kPackType);
    // The middle card of the port of three; the selections go out a port
    // each in port order (port 0's selecting none first), then every card
    // is selected again.
    const SRcvCardKey chosen = keys[3];
    ASSERT_EQ(chosen.sPortMask.globalPortIndex, 1);
    ASSERT_EQ(chosen.index, 1);
    const int ports = outputPorts.GetPortCount();
    ASSERT_GE(ports, 2);
    constexpr int kCardMaskKind = 114;
    struct Row {
        const char* what;
        int skip;
        int drop;
    } rows[] = {{"the selection of the chosen card lost", 1, 1}, {"the selection of every card again lost", ports, ports}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::vector<cardsim::SSimCard> before = CardStates(keys);
        ASSERT_EQ(FindCards(), keys);
        SRelayFaults faults;
        faults.traffic = tqtest::ERelayTraffic::Card;
        faults.packKind = kCardMaskKind;
        faults.passFirst = r.skip;
        faults.dropFirst = r.drop;
        net->Relay().SetFaults(ERelayDirection::ToDevice, faults);
        g_pRuntimeData->SetSelectedRcvList({chosen});
        const std::vector<int32_t> told = Configure(cabinet, {chosen});
        EXPECT_GE(net->Relay().Counts(ERelayDirection::ToDevice).dropped, 1u);
        net->Relay().Clean();
        const std::vector<cardsim::SSimCard> after = CardStates(keys);
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == chosen)
                continue;
            cardsim::SSimCard was = before[i];
            cardsim::SSimCard kept = after[i];
            was.framesReceived = kept.framesReceived = 0;
            was.frameErrors = kept.frameErrors = 0;
            EXPECT_EQ(cardsim::SaveCard(was), cardsim::SaveCard(kept))
                << "card " << keys[i].index << " of port " << keys[i].sPortMask.globalPortIndex << " changed";
        }
        // The chosen card is told what it holds: every part of the type.
        EXPECT_EQ(told, std::vector<int32_t>{0});
        EXPECT_TRUE(tqtest::PartsNotHeld(after[3], kPackWidth, kPackHeight).empty());
    }
}

} // namespace
} // namespace lossy_e2e
