// Protects what the rows of a configuration tell in processor mode, end to
// end: eight cards on four ports of the simulated V processor (two a port,
// no LED modules), all configured with the parameter sends, the real device
// library, model and controls. Polled as the side panel polls: from the
// moment the sends are out, every card not yet finished stands at one value
// below a full bar, and while it does the control tells the step the
// configuration is in (without it, the rows stood there wordless through
// the cards' restart and every write and read-back after it, minutes on a
// large wall); the steps come in their order; at the end no step is told,
// every card holds the type and its bar is full.
// Skipped when not root.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "ProcessorModeScene.h"
#include "SimCard.h"
#include "TQHVNDevice/CardFlashBlocks.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "support/control/CabinetPackFixture.h"
#include "support/control/SavedParameterPackage.h"

namespace rcvop_e2e_configsteps {

using rcvop_e2e::ProcessorModeEndToEnd;
using Clock = std::chrono::steady_clock;
using I = IRcvOperationControl;

constexpr uint32_t kType = 0x000A0345;
constexpr int kPorts = 4;
constexpr int kCardsAPort = 2;
constexpr size_t kCards = size_t(kPorts) * kCardsAPort;
constexpr auto kConfigLimit = std::chrono::seconds(900);
constexpr auto kPoll = std::chrono::milliseconds(100);

class ConfigSteps : public ProcessorModeEndToEnd {
protected:
    void TearDown() override
    {
        if (control)
            control->WaitForWorkers(int(std::chrono::milliseconds(kConfigLimit).count()));
        ProcessorModeEndToEnd::TearDown();
    }
};

TEST_F(ConfigSteps, ALargeConfigurationTellsEveryStepToItsEnd)
{
    std::vector<std::string> arguments = {"--modules=0"};
    for (int port = 0; port < kPorts; ++port)
        arguments.push_back("--chain=" + std::to_string(port) + ":" + std::to_string(kCardsAPort));
    ASSERT_TRUE(StartSim(arguments));
    EnterFirst();
    ASSERT_TRUE(basic.DetectProcessors());
    SUUID id;
    ASSERT_TRUE(g_pDevicesData->FindDeviceIdByIp(inet_addr(tqtest::CNamespacePair::kSecondAddress), id));
    const QUuid processor = ToQUuid(id);
    g_pRuntimeData->SetSelectedNodes({id});
    control->DetectReceivers(processor, nullptr, false);
    RcvStatusMap held;
    ASSERT_NE(Cards(), nullptr);
    Cards()->GetRcvStatusList(held);
    std::vector<SRcvCardKey> keys;
    for (const auto& port : held)
        for (const auto& card : port.second)
            keys.push_back(SRcvCardKey{card.second.sPortMask, card.second.index});
    ASSERT_EQ(keys.size(), kCards) << m_vsim.Log();

    tqtest::SFixturePackage package;
    tqtest::GiveParameterPackage(package.cabinets.front(), 128, 128);
    ASSERT_TRUE(InstallPackage(package));
    const SCabinetParam cabinet = cabinetLibrary.GetCabinetType(kType);
    ASSERT_EQ(cabinet.paramID, kType);
    g_pRuntimeData->SetSelectedRcvList(keys);
    control->InitRcvProgress();
    control->StartCabinetConfig(cabinet, true);

    // Polled until the worker ends: the steps told, in order of change, and
    // the polls that found an unfinished card at the plateau without a step.
    std::vector<int32_t> steps;
    int silentPolls = 0;
    const auto until = Clock::now() + kConfigLimit;
    while (!control->WaitForWorkers(0) && Clock::now() < until) {
        control->UpdateConfigProgress();
        const int32_t step = control->GetConfigStep();
        float lowest = 1.0f;
        for (const SRcvCardKey& key : keys)
            lowest = std::min(lowest, control->GetRcvProgressValue(key));
        // A poll the worker's end overtook reads as no configuration.
        if (control->GetOperationState() != 1)
            break;
        if (steps.empty() || steps.back() != step)
            steps.push_back(step);
        if (lowest >= 0.98f - 1e-4f && lowest < 1.0f && step == I::enConfigSending)
            ++silentPolls;
        std::this_thread::sleep_for(kPoll);
    }
    // The worker clears the state before it returns: its end is waited for,
    // within what is left of the bound.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    ASSERT_TRUE(control->WaitForWorkers(int(std::max<int64_t>(left.count(), 0))))
        << "the configuration did not end within its bound";
    control->UpdateConfigProgress();
    // The moment between the sends' end and the first step may fall into a
    // poll or a few on a busy machine; the restart wait alone is a hundred.
    EXPECT_LE(silentPolls, 5);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), I::enConfigSending);
    // The steps after the sends only go forward. The cards' restart wait
    // passes at once on the test's clock, and the read-back of eight cards
    // may fall between two polls; the detection and the writes take long
    // enough to be seen.
    std::vector<int32_t> after(steps.begin() + 1, steps.end());
    EXPECT_TRUE(std::is_sorted(after.begin(), after.end())) << ::testing::PrintToString(steps);
    EXPECT_TRUE(std::find(after.begin(), after.end(), I::enConfigSending) == after.end())
        << ::testing::PrintToString(steps);
    for (const int32_t told : {I::enConfigDetecting, I::enConfigWriting}) {
        EXPECT_TRUE(std::find(after.begin(), after.end(), told) != after.end())
            << told << " in " << ::testing::PrintToString(steps);
    }
    EXPECT_EQ(control->GetConfigStep(), I::enConfigSending);
    for (const SRcvCardKey& key : keys) {
        EXPECT_EQ(control->GetRcvOperationResult(key), 0) << key.sPortMask.globalPortIndex << ":" << key.index;
    }

    // Every card holds the type.
    ASSERT_EQ(m_vsim.Stop(), 0) << m_vsim.Log();
    for (const SRcvCardKey& key : keys) {
        std::ifstream in(tqtest::VSimCardFile(m_home.Path(), "velmora-v", key.sPortMask.globalPortIndex, key.index),
                         std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        cardsim::SSimCard state;
        ASSERT_TRUE(cardsim::LoadCard(bytes, state));
        const cardsim::Page page = state.ReadPage(uint16_t(cardflash::kColorBlock << 8));
        // Maker 0x000A and family 0x03 of the type key.
        EXPECT_EQ(std::vector<uint8_t>(page.begin(), page.begin() + 4), (std::vector<uint8_t>{0x0A, 0x00, 0x03, 0x00}))
            << key.sPortMask.globalPortIndex << ":" << key.index;
    }
}

} // namespace rcvop_e2e_configsteps
