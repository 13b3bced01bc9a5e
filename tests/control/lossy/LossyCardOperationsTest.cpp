// Card operations through the simulated V processor behind the relay at
// the settings of a shared LAN: a cabinet's calibration file read with 1 %
// of the card frames lost, a firmware update at 1 % loss, and the cabinet
// and module serial numbers with 20 % of the card frames doubled. Under the
// fault each tells what the card bears out (a success only where the card
// holds what was sent, a read only with the card's own values); the other
// card keeps what it held; once the relay is clean the same operation
// succeeds and the card holds what was sent. Each card is read from the
// simulator's state files, decoded by the selection table's readers; one
// start of the simulator serves every step (it is stopped and started again
// to save its cards between steps): some 11 s. A brightness whose frames
// come late is read back once they went through. The calibration write under
// loss has a test of its own; its costly step at 20 % loss runs with
// TQ_LOSSY_ALL=1.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "CardFile.h"
#include "CardSettings.h"
#include "CoefOperations.h"
#include "FirmwareUpdate.h"
#include "LossyScene.h"
#include "ModuleBlocks.h"
#include "ModuleOperations.h"
#include "ModuleSerialWindow.h"
#include "support/CardStateLayout.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

namespace lossy_e2e {
namespace {

using selection::CardStates;
using selection::COperation;
using selection::Lines;
using selection::Place;
using selection::PlaceOf;
using tqtest::ERelayTraffic;
using tqtest::SRelayFaults;

// Two cards on port 0 of the selection table's shape: 64 x 32 pixels, two
// modules of 32 x 32.
const std::vector<std::string> kTwoCards = {"--chain=0:2", "--width=64", "--height=32", "--modules=2"};
constexpr int kTwoCardCount = 2;

SRelayFaults LossyCardFrames(double loss, double duplicate)
{
    SRelayFaults faults;
    faults.traffic = ERelayTraffic::Card;
    faults.loss = loss;
    faults.duplicate = duplicate;
    return faults;
}

SRelayFaults StalledFrames(int stallMs)
{
    SRelayFaults faults;
    faults.traffic = ERelayTraffic::Card;
    faults.stallAfterMs = 0;
    faults.stallMs = stallMs;
    return faults;
}

std::vector<std::string> AndAlso(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// --- the operations, as their windows and panels drive the control -----------------------

// The side panel's S/N field and Write (the selection table's
// SidePanelSteps.h): the serial, the card detected again and the serial
// read back compared with the text.
class CCabinetSerial : public COperation {
public:
    explicit CCabinetSerial(std::string text) : m_text(std::move(text)) {}
    void Run(selection::CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        for (const SRcvCardKey& key : selected) {
            const selection::SPanelAnswer answer = selection::WriteCabinetSerial(scene, QString::fromStdString(m_text));
            EXPECT_TRUE(answer.offered) << "the panel offers no S/N field for " << Place(key);
            results[key] = answer.passed;
        }
    }
    std::vector<std::string> Check(const SRcvCardKey&, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        std::vector<std::string> wrong;
        const std::vector<uint8_t> held = selection::MemoryBytes(after, cardlayout::kSerialBlock, 0, m_text.size());
        if (std::string(held.begin(), held.end()) != m_text)
            wrong.push_back("the serial block holds \"" + std::string(held.begin(), held.end()) + "\", not \"" +
                            m_text + "\"");
        cardsim::SSimCard rest = before;
        selection::TakeBlock(rest, after, cardlayout::kSerialBlock);
        return AndAlso(wrong, selection::Differences(rest, after));
    }

private:
    std::string m_text;
};

// As the module S/N window's Save (the selection table's ModuleSerialWindow.h):
// every module its own S/N, the card detected, its modules' S/Ns read back.
class CModuleSerials : public COperation {
public:
    explicit CModuleSerials(std::string prefix) : m_prefix(std::move(prefix)) {}
    void Run(selection::CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        // Each run S/Ns of its own: the window offers Save only for S/Ns
        // other than the cards hold.
        ++m_run;
        for (const SRcvCardKey& key : selected) {
            const selection::SModuleSerialSave save =
                selection::SaveModuleSerials(scene.Control(), key.sPortMask.globalPortIndex, key.index,
                                             [this](int index, int group) { return Serial(index, group); });
            EXPECT_TRUE(save.offered) << "the window offers no Save for " << Place(key);
            results[key] = save.passed;
        }
    }
    // Each module keeps its serial in its serial sector's record.
    std::vector<std::string> Check(const SRcvCardKey&, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        selection::Modules modules = selection::ModulesOf(before);
        for (auto& [key, module] : modules) {
            const std::string text = Serial(key >> 8, key & 0xFF);
            std::vector<uint8_t> record(16, 0);
            std::copy(text.begin(), text.end(), record.begin());
            module.pages[uint16_t(selection::kSerialSector << 8)] = selection::ModuleRecordPage(record);
        }
        return AndAlso(selection::ModuleDifferences(modules, selection::ModulesOf(after)),
                    selection::DifferencesBesideModules(before, after));
    }

private:
    std::string Serial(int index, int group) const
    {
        return m_prefix + std::to_string(m_run) + "M" + std::to_string(index) + "G" + std::to_string(group);
    }
    std::string m_prefix;
    int m_run = 0;
};

// As the current-gain window's Write without "same gain" (the selection
// table's ModuleCurrentGainWindow.h): each module its own gains; success
// only when the window tells it.
class CModuleGains : public COperation {
public:
    void Run(selection::CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        for (const SRcvCardKey& key : selected)
            results[key] = selection::WriteModuleGains(scene, key, kOffset).passed;
    }
    std::vector<std::string> Check(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        return selection::ModuleGainDifferences(kOffset, key, before, after);
    }

private:
    // This suite's own gains, apart from the cell tables'.
    static constexpr int32_t kOffset = 700;
};

// --- the scene -------------------------------------------------------------------------

class LossyCardOperations : public LossyEndToEnd, public selection::CScene {
public:
    bool NetworkMode() const override { return false; }
    void StartCards(const selection::Seed&) override { ASSERT_TRUE(StartSim(kTwoCards)); }
    std::vector<SRcvCardKey> Detect() override { return FindCards(); }
    std::vector<SRcvCardKey> Listed() override { return ListedCards(); }
    size_t CardCount() const override { return kTwoCardCount; }
    bool StopCards() override { return net->Sim().Stop() == 0; }
    void ResumeCards(const std::vector<std::string>&) override { ASSERT_TRUE(StartSim(kTwoCards)); }
    const CardStates& Before() const override { return m_before; }
    const CardStates& BesideBefore() const override { return m_none; }
    bool LoadAfter(CardStates& worked, CardStates& beside) override
    {
        beside.clear();
        worked.clear();
        for (int k = 0; k < kTwoCardCount; ++k) {
            if (!LoadStateOf(selection::PlaceKey(0, k), worked[selection::PlaceKey(0, k)]))
                return false;
        }
        return true;
    }
    // The relay strikes the frames here, not the simulator.
    std::map<std::string, uint64_t> FaultsStruck() const override { return {}; }
    int32_t Link() override { return int32_t(basic.GetDeviceLinkInfo(m_processor).ipAddress); }
    CRcvOperationControl& Control() override { return *control; }
    CReceiverControl& Receivers() override { return receivers; }
    CCabinetLibraryControl& Library() override { return cabinetLibrary; }
    bool Install(const tqtest::SFixturePackage& package) override { return InstallPackage(package); }
    bool Follow(bool upgrade) override { return FollowUntilFinished(upgrade); }

protected:
    // The cards as they hold it now: the simulator, which saves its cards a
    // moment after their last frame, is stopped (saving them) and started
    // again.
    bool Settle(CardStates& states)
    {
        const bool stopped = StopCards();
        EXPECT_TRUE(stopped) << net->Sim().Log();
        CardStates none;
        const bool loaded = LoadAfter(states, none);
        return StartSim(kTwoCards) && stopped && loaded;
    }

    // The operation on `card` under the relay's `faults`, then again on a
    // clean relay.
    void Step(const char* name, const SRcvCardKey& card, const SRelayFaults& faults, COperation& operation)
    {
        SCOPED_TRACE(name);
        const SRcvCardKey place = PlaceOf(card);
        ASSERT_TRUE(Settle(m_before));
        g_pRuntimeData->SetSelectedRcvList({card});
        ASSERT_NO_FATAL_FAILURE(Faulty(place, card, faults, operation));
        ASSERT_NO_FATAL_FAILURE(Clean(place, card, operation));
    }
    // The operation on a clean relay alone.
    void CleanStep(const char* name, const SRcvCardKey& card, COperation& operation)
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Settle(m_before));
        g_pRuntimeData->SetSelectedRcvList({card});
        ASSERT_NO_FATAL_FAILURE(Clean(PlaceOf(card), card, operation));
    }
    // The cells that meet a fault not mended yet run with TQ_LOSSY_ALL=1.
    static bool RunAwaiting()
    {
        const char* all = std::getenv("TQ_LOSSY_ALL");
        return all && *all && std::string(all) != "0";
    }
    // The two cards started and detected; the second is worked on.
    bool Begin(SRcvCardKey& card)
    {
        StartCards({});
        if (HasFatalFailure())
            return false;
        const std::vector<SRcvCardKey> keys = FindCards();
        EXPECT_EQ(keys.size(), size_t(kTwoCardCount));
        if (keys.size() != size_t(kTwoCardCount))
            return false;
        card = keys[1];
        return true;
    }

private:
    void Faulty(const SRcvCardKey& place, const SRcvCardKey& card, const SRelayFaults& faults, COperation& operation)
    {
        operation.results.clear();
        net->Relay().SetFaults(faults);
        ASSERT_NO_FATAL_FAILURE(operation.Run(*this, {card}));
        net->Relay().Clean();
        CardStates after;
        ASSERT_TRUE(Settle(after));
        const bool told = Told(operation, card);
        if (told) {
            EXPECT_TRUE(operation.Check(place, m_before.at(place), after.at(place)).empty())
                << "told a success that " << Place(place) << " does not bear out:"
                << Lines(operation.Check(place, m_before.at(place), after.at(place)));
        }
        ExpectOthersKept(place, after);
        m_before = after;
    }
    // Clean: the card detected again, as a window does on opening (a fault
    // may have left the model short of the card's modules), and the
    // operation is right.
    void Clean(const SRcvCardKey& place, const SRcvCardKey& card, COperation& operation)
    {
        ASSERT_TRUE(control->DetectOneReceiver(card.sPortMask.globalPortIndex, card.index))
            << "a clean relay brings the card's answer";
        CardStates after;
        operation.results.clear();
        ASSERT_NO_FATAL_FAILURE(operation.Run(*this, {card}));
        ASSERT_TRUE(Settle(after));
        EXPECT_TRUE(Told(operation, card)) << "on a clean relay the program does not tell success";
        const std::vector<std::string> wrong = operation.Check(place, m_before.at(place), after.at(place));
        EXPECT_TRUE(wrong.empty()) << "on a clean relay " << Place(place) << " does not hold what was sent:"
                                   << Lines(wrong);
        ExpectOthersKept(place, after);
        m_before = after;
    }
    static bool Told(const COperation& operation, const SRcvCardKey& card)
    {
        for (const auto& [key, told] : operation.results) {
            if (PlaceOf(key) == PlaceOf(card))
                return told;
        }
        return false;
    }
    void ExpectOthersKept(const SRcvCardKey& worked, const CardStates& after)
    {
        for (const auto& [key, was] : m_before) {
            if (key == worked)
                continue;
            const std::vector<std::string> changed = selection::Differences(was, after.at(key));
            EXPECT_TRUE(changed.empty()) << Place(key) << " was not to be touched, yet:" << Lines(changed);
        }
    }
    CardStates m_before;
    CardStates m_none;
};

TEST_F(LossyCardOperations, EachToldResultIsTheCardsAndACleanRelayPutsItRight)
{
    SRcvCardKey card;
    ASSERT_TRUE(Begin(card));
    // The card's file written on a clean relay (under loss: the cell below)
    // is what the read gives back.
    std::unique_ptr<COperation> coefWrite = selection::MakeBrightnessCoefWrite();
    ASSERT_NO_FATAL_FAILURE(CleanStep("calibration write", card, *coefWrite));
    std::unique_ptr<COperation> coefRead = selection::MakeBrightnessCoefRead();
    ASSERT_NO_FATAL_FAILURE(
        Step("calibration read, 1 % of the card frames lost", card, LossyCardFrames(0.01, 0), *coefRead));
    CCabinetSerial cabinetSerial("LOSSY-CAB-1");
    ASSERT_NO_FATAL_FAILURE(
        Step("cabinet S/N, 20 % of the card frames doubled", card, LossyCardFrames(0, 0.2), cabinetSerial));
    CModuleSerials moduleSerials("LOSSY");
    ASSERT_NO_FATAL_FAILURE(
        Step("module S/N, 20 % of the card frames doubled", card, LossyCardFrames(0, 0.2), moduleSerials));
    selection::CFirmwareUpdate update(true);
    ASSERT_NO_FATAL_FAILURE(
        Step("firmware update, 1 % of the card frames lost", card, LossyCardFrames(0.01, 0), update));
}

// A calibration file written while card frames are lost: the card takes
// its image rows without a word, so a lost row is found only by reading
// the card back and sending it again. Told written only where the card
// holds every row of the file. One start of the simulator for the steps,
// whose erase waits pass at once: some 3.5 s at 1 and 5 % loss. At 20 %
// most reads are asked again after their time-out (some 7 s more): that
// step runs with TQ_LOSSY_ALL=1.
TEST_F(LossyCardOperations, ACalibrationWriteThatLosesARowIsNotToldWritten)
{
    tq::FastForwardClock quick;
    tq::ScopedClock quickClock{&quick};
    SRcvCardKey card;
    ASSERT_TRUE(Begin(card));
    std::unique_ptr<COperation> coefWrite = selection::MakeBrightnessCoefWrite();
    ASSERT_NO_FATAL_FAILURE(
        Step("calibration write, 1 % of the card frames lost", card, LossyCardFrames(0.01, 0), *coefWrite));
    ASSERT_NO_FATAL_FAILURE(
        Step("calibration write, 5 % of the card frames lost", card, LossyCardFrames(0.05, 0), *coefWrite));
    if (RunAwaiting()) {
        ASSERT_NO_FATAL_FAILURE(
            Step("calibration write, 20 % of the card frames lost", card, LossyCardFrames(0.2, 0), *coefWrite));
    }
}

// A brightness sent while every card frame stalls for 6 s reaches no card:
// the brightness pack names no card and no card answers it, so only the
// read-back can tell it set, and it goes unanswered in the stall.
TEST_F(LossyCardOperations, ABrightnessNoCardTookIsNotToldSet)
{
    SRcvCardKey card;
    ASSERT_TRUE(Begin(card));
    selection::CBrightness brightness;
    ASSERT_NO_FATAL_FAILURE(
        Step("brightness, a 6-s stall of the card frames", card, StalledFrames(6000), brightness));
}

// A brightness whose frames come late (the processor paused, then went on),
// 3 s, longer than the four queries of a read-back wait: no read-back is
// answered in time, so it is not told set, and the card's brightness is
// not known (the panel shows none, not the one it showed before); once the
// frames have gone through, a read-back gives what the card took late. The
// card's state file is the oracle.
TEST_F(LossyCardOperations, ABrightnessThatArrivesLateIsReadBackOnceTheCardAnswers)
{
    SRcvCardKey card;
    ASSERT_TRUE(Begin(card));
    ASSERT_EQ(control->SetCurBrightness({card}, 1.0f), 0);
    SRelayFaults late;
    late.traffic = ERelayTraffic::Card;
    late.delayMinMs = 3000;
    late.delayMaxMs = 3000;
    net->Relay().SetFaults(tqtest::ERelayDirection::ToDevice, late);
    EXPECT_EQ(control->SetCurBrightness({card}, 0.5f), -1);
    net->Relay().Clean();
    SReceiverStatus status;
    ASSERT_TRUE(Status(card, status));
    EXPECT_TRUE(std::isnan(status.curBrightness)) << "the model keeps " << status.curBrightness;
    // The frames held go out (bounded wait), and the card answers again.
    for (int wait = 0; wait < 100 && net->Relay().Held() > 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(net->Relay().Held(), 0u);
    EXPECT_EQ(control->ReadBackBrightness({card}), 0);
    ASSERT_TRUE(Status(card, status));
    EXPECT_EQ(status.curBrightness, 0.5f);
    ASSERT_TRUE(StopCards());
    EXPECT_EQ(SCardFile{net->CardBytes(card.sPortMask.globalPortIndex, card.index)}.Brightness(), 2048);
}

// Module current gains with a twentieth and a fifth of the card frames
// lost: told saved only where every module holds its gains, and saved on a
// clean relay.
TEST_F(LossyCardOperations, ModuleCurrentGainsUnderCardFrameLoss)
{
    SRcvCardKey card;
    ASSERT_TRUE(Begin(card));
    CModuleGains gains;
    ASSERT_NO_FATAL_FAILURE(
        Step("module current gains, 5 % of the card frames lost", card, LossyCardFrames(0.05, 0), gains));
    ASSERT_NO_FATAL_FAILURE(
        Step("module current gains, 20 % of the card frames lost", card, LossyCardFrames(0.2, 0), gains));
}

} // namespace
} // namespace lossy_e2e
