// Protects the cabinet configuration in processor mode end to end on a test
// network: the simulated V processor runs in the second of two namespaces
// with three cards on port 1 and two on port 0, the real device library,
// model and controls in the first. The processor is found by the
// processor detection and its cards by the card detection, as the program
// finds them; the pack of the type lies in the processor's cabinet library.
//
// All five configured with the parameter sends: while the processor
// answers, every card is done and well, its state file holds the type and
// the next detection reads the type back (its product from the modules);
// with the processor stopped while the cards' parameters go out, the
// configuration ends within its time-outs and every card reads as failed.
// Skipped when not root.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "ProcessorModeScene.h"
#include "SimCard.h"
#include "TQHVNDevice/CardFlashBlocks.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IProgressData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "support/control/CabinetPackFixture.h"
#include "support/control/SavedParameterPackage.h"

namespace rcvop_e2e_vconfig {

using rcvop_e2e::ProcessorModeEndToEnd;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kType = 0x000A0345;
constexpr size_t kCards = 5;
const std::vector<std::string> kSimArguments = {"--chain=1:3", "--chain=0:2"};
// A configuration of the five cards takes a few seconds; a processor that
// stops answering adds one read-back time-out a card.
constexpr int kConfigLimitMs = 60000;

std::string Place(const SRcvCardKey& key)
{
    return "port " + std::to_string(key.sPortMask.globalPortIndex) + " card " + std::to_string(key.index);
}

class ConfigProcessorMode : public ProcessorModeEndToEnd {
protected:
    void TearDown() override
    {
        if (control)
            control->WaitForWorkers(kConfigLimitMs);
        ProcessorModeEndToEnd::TearDown();
    }
};

TEST_F(ConfigProcessorMode, CardsAreDoneOnlyWhileTheProcessorAnswers)
{
    ASSERT_TRUE(StartSim(kSimArguments));
    const std::vector<SRcvCardKey> keys = FindCards();
    ASSERT_EQ(keys.size(), kCards) << m_vsim.Log();
    tqtest::SFixturePackage package;
    tqtest::GiveParameterPackage(package.cabinets.front(), 128, 128);
    ASSERT_TRUE(InstallPackage(package));
    const SCabinetParam cabinet = cabinetLibrary.GetCabinetType(kType);
    ASSERT_EQ(cabinet.paramID, kType);
    g_pRuntimeData->SetSelectedRcvList(keys);

    // The processor answers: every card done and well, holding the type.
    control->InitRcvProgress();
    control->StartCabinetConfig(cabinet, true);
    ASSERT_TRUE(control->WaitForWorkers(kConfigLimitMs));
    control->UpdateConfigProgress();
    for (const SRcvCardKey& key : keys)
        EXPECT_EQ(control->GetRcvOperationResult(key), 0) << Place(key);
    // The next detection reads the type back: maker and family from the
    // card, the product from its modules' cabinet records (the card's own
    // is 0 once its modules took it).
    control->DetectReceivers(m_processor, nullptr, false);
    for (const SRcvCardKey& key : keys) {
        SReceiverStatus card;
        ASSERT_TRUE(Cards()->GetRcvStatus(key.sPortMask, key.index, card)) << Place(key);
        EXPECT_EQ(card.GetParamID(), kType) << Place(key);
    }
    ASSERT_EQ(m_vsim.Stop(), 0) << m_vsim.Log();
    for (const SRcvCardKey& key : keys) {
        cardsim::SSimCard state;
        ASSERT_TRUE(LoadStateOf(key, state)) << Place(key);
        const cardsim::Page page = state.ReadPage(uint16_t(cardflash::kColorBlock << 8));
        // Maker 0x000A and family 0x03 of the type key.
        EXPECT_EQ(std::vector<uint8_t>(page.begin(), page.begin() + 4), (std::vector<uint8_t>{0x0A, 0x00, 0x03, 0x00}))
            << Place(key);
    }

    // Stopped while the parameters go out: the configuration ends within
    // its time-outs, every card failed.
    ASSERT_TRUE(StartSim(kSimArguments));
    control->InitRcvProgress();
    const auto begun = Clock::now();
    control->StartCabinetConfig(cabinet, true);
    // The processor stops once the first card's bar shows its parameters
    // going out, however long the configuration takes to get there.
    bool sending = false;
    const auto sendsBound = Clock::now() + std::chrono::milliseconds(kConfigLimitMs);
    while (!sending && Clock::now() < sendsBound && !(control->GetOperationState() == 2 && control->WaitForWorkers(0))) {
        control->UpdateConfigProgress();
        sending = control->GetOperationState() == 1 && control->GetRcvProgressValue(keys.front()) > 0.0f;
        if (!sending)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(sending) << "the parameters were never seen going out";
    ASSERT_EQ(m_vsim.Stop(), 0) << m_vsim.Log();
    ASSERT_TRUE(control->WaitForWorkers(kConfigLimitMs));
    EXPECT_LT(Clock::now() - begun, std::chrono::milliseconds(kConfigLimitMs));
    control->UpdateConfigProgress();
    EXPECT_TRUE(control->IsOperationFinished());
    for (const SRcvCardKey& key : keys)
        EXPECT_EQ(control->GetRcvOperationResult(key), -1) << Place(key);
}

// Protects the bars of a configuration whose processor stops while the
// cards' parameters go out: once the processor has been silent for a few
// of the watch's asks the bars hold where they were (the sends go on into
// nothing), none fills, and every card ends failed.
TEST_F(ConfigProcessorMode, TheBarsOfAConfigurationWhoseProcessorStoppedHold)
{
    ASSERT_TRUE(StartSim(kSimArguments));
    const std::vector<SRcvCardKey> keys = FindCards();
    ASSERT_EQ(keys.size(), kCards) << m_vsim.Log();
    tqtest::SFixturePackage package;
    tqtest::GiveParameterPackage(package.cabinets.front(), 128, 128);
    ASSERT_TRUE(InstallPackage(package));
    const SCabinetParam cabinet = cabinetLibrary.GetCabinetType(kType);
    g_pRuntimeData->SetSelectedRcvList(keys);
    control->InitRcvProgress();
    control->StartCabinetConfig(cabinet, true);
    float atStop = 0.0f;
    const float highest = HighestBarAfterStop(false, keys, 0.4f, [this] { m_vsim.Stop(); }, atStop);
    ASSERT_GE(highest, 0.0f) << "the bars ran";
    // The watch hears the silence within three asks half a second apart.
    EXPECT_LT(highest, atStop + 0.15f) << "at the stop " << atStop;
    EXPECT_LT(highest, 0.98f);
    ASSERT_TRUE(control->WaitForWorkers(kConfigLimitMs));
    control->UpdateConfigProgress();
    for (const SRcvCardKey& key : keys)
        EXPECT_EQ(control->GetRcvOperationResult(key), -1) << Place(key);
}

} // namespace rcvop_e2e_vconfig
