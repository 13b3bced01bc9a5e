// Protects the firmware upgrade in processor mode, end to end on a test
// network: the simulated V processor runs in the second of two namespaces
// with three cards on its port 1 and two on port 0, the real device
// library and control in the first. The processor is found by the
// control's own processor detection (its ports and their order flags as
// the processor reports them) and its cards by the control's card
// detection.
//
// With every card answering, the upgrade check lets the chosen cards
// through (all five, one alone, one on each port, two of one port without
// and with its first card) with the size their update records give, and
// the upgrade raises the FPGA version in the state file of each chosen card
// and of no other. A card that is listed
// but no longer answers (the processor restarted with one card fewer on
// port 1) is refused as unconnected, and the check names that card.
// Skipped when not root.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

#include <arpa/inet.h>

#include <algorithm>
#include <memory>

#include "ProcessorModeScene.h"
#include "SimCard.h"
#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IOutputPort.h"
#include "VelmoraTQModel/IRuntimeData.h"

namespace rcvop_e2e_vupgrade {

constexpr uint32_t kImageLength = 0x20000;
// Cards per port as the simulator is started: port 1 three, port 0 two.
const std::vector<std::string> kChains = {"--chain=1:3", "--chain=0:2"};

bool LoadState(const std::string& home, int port, int card, cardsim::SSimCard& state)
{
    QFile file(QString::fromStdString(tqtest::VSimCardFile(home, "velmora-v", port, card)));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return cardsim::LoadCard(std::vector<uint8_t>(bytes.begin(), bytes.end()), state);
}

// The FPGA version a card's state file holds (main version, sub-version).
std::pair<int, int> FpgaVersion(const cardsim::SSimCard& state)
{
    return {state.detect.bytes[rcvdetect::kFpgaMajor], state.detect.bytes[rcvdetect::kFpgaMinor]};
}

class UpgradeProcessorMode : public rcvop_e2e::ProcessorModeEndToEnd {
protected:
    void TearDown() override
    {
        // The processor found here leaves the models with the test.
        ForgetProcessors();
        ProcessorModeEndToEnd::TearDown();
    }

    // From the first namespace, as the program does it: the processor
    // detection registers the processor with its ports, the processor is
    // selected alone and its set made current, its cards detected.
    void FindProcessorAndCards()
    {
        ASSERT_NO_FATAL_FAILURE(EnterFirst());
        ASSERT_TRUE(basic.DetectProcessors());
        const uint32_t address = inet_addr(tqtest::CNamespacePair::kSecondAddress);
        ASSERT_TRUE(g_pDevicesData->FindDeviceIdByIp(address, m_id));
        g_pRuntimeData->SetSelectedNodes({m_id});
        {
            IDeviceManager* manager = GetHwDeviceManager();
            R7AutoLock lock(manager);
            ASSERT_EQ(manager->SetCurDeviceByIp(address), 0);
        }
        RcvStatusMap cards;
        control->DetectReceivers(ToQUuid(m_id), &cards, false);
    }

    // Every card the model lists for the processor, port by port.
    std::vector<SRcvCardKey> ListedCards()
    {
        std::vector<SRcvCardKey> keys;
        IOutputPort* ports = tqctl::DeviceFeature<IOutputPort>(m_id, tqiid::IOutputPort);
        IRcvStatusData* status = tqctl::DeviceFeature<IRcvStatusData>(m_id, tqiid::IRcvStatusData);
        if (!ports || !status)
            return keys;
        for (int32_t i = 0; i < ports->GetPortMaskCount(); ++i) {
            const SOutputMask mask = ports->GetPortMaskAt(i);
            RcvStatusPortMap onPort;
            status->GetPortRcvStatusMap(mask, onPort);
            for (const auto& entry : onPort)
                keys.push_back(SRcvCardKey{mask, entry.first});
        }
        return keys;
    }

    SUUID m_id{};
};

TEST_F(UpgradeProcessorMode, EveryAnsweringCardPassesTheCheckAndTakesTheImage)
{
    ASSERT_TRUE(StartSim(kChains));
    ASSERT_NO_FATAL_FAILURE(FindProcessorAndCards());
    const std::vector<SRcvCardKey> cards = ListedCards();
    ASSERT_EQ(cards.size(), 5u);
    int32_t cardType = -1;
    for (const SRcvCardKey& card : cards) {
        SReceiverStatus status;
        ASSERT_TRUE(receivers.GetRcvInfo(card.sPortMask.globalPortIndex, card.index, status));
        cardType = status.type;
    }
    tqtest::SFixturePackage package;
    package.cabinets.front().cardType = cardType;
    package.firmware = tqtest::FixtureFirmware(kImageLength);
    ASSERT_TRUE(InstallPackage(package));
    const auto key = [&cards](int port, int card) {
        for (const SRcvCardKey& k : cards) {
            if (k.sPortMask.globalPortIndex == port && k.index == card)
                return k;
        }
        return SRcvCardKey{};
    };

    // Every card at once, one card alone, one card on each port, and two of
    // one port without and with its first card: each chosen card takes the
    // image, the others keep their firmware.
    const std::vector<std::vector<SRcvCardKey>> selections = {
        cards, {key(0, 1)}, {key(1, 2), key(0, 0)}, {key(1, 1), key(1, 2)}, {key(1, 0), key(1, 2)}};
    for (const std::vector<SRcvCardKey>& chosen : selections) {
        SCOPED_TRACE(std::to_string(chosen.size()) + " chosen");
        ASSERT_EQ(m_vsim.Stop(), 0);
        std::map<std::pair<int, int>, std::pair<int, int>> before;
        for (const SRcvCardKey& card : cards) {
            cardsim::SSimCard state;
            ASSERT_TRUE(LoadState(m_home.Path(), card.sPortMask.globalPortIndex, card.index, state));
            before[{card.sPortMask.globalPortIndex, card.index}] = FpgaVersion(state);
        }
        ASSERT_TRUE(StartSim(kChains));

        g_pRuntimeData->SetSelectedRcvList(chosen);
        control->InitRcvProgress();
        control->SendRcvPreUpgradePack(int32_t(inet_addr(tqtest::CNamespacePair::kSecondAddress)), 0xFFFF);
        uint32_t size = 0;
        ASSERT_EQ(control->CheckRcvUpgrade(size), 0);
        EXPECT_EQ(size, kImageLength);
        SRcvCardKey unconnected;
        EXPECT_FALSE(control->GetUnconnectedCard(unconnected));

        // The firmware of the cards' type, as the side panel reads it.
        const std::string path = control->GetRcvFirmwarePath(package.cabinets.front().TypeKey(), ToQUuid(package.id));
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path;
        const QByteArray image = file.readAll();
        ASSERT_EQ(uint32_t(image.size()), size);
        control->StartRcvUpgrade(reinterpret_cast<const uint8_t*>(image.constData()), uint32_t(image.size()));
        ASSERT_TRUE(FollowUntilFinished(true));
        for (const SRcvCardKey& card : chosen)
            EXPECT_EQ(control->GetRcvOperationResult(card), 0) << card.sPortMask.globalPortIndex << ":" << card.index;

        ASSERT_EQ(m_vsim.Stop(), 0);
        for (const auto& [place, version] : before) {
            const bool taken = std::any_of(chosen.begin(), chosen.end(), [&place = place](const SRcvCardKey& k) {
                return k.sPortMask.globalPortIndex == place.first && k.index == place.second;
            });
            cardsim::SSimCard state;
            ASSERT_TRUE(LoadState(m_home.Path(), place.first, place.second, state));
            EXPECT_EQ(FpgaVersion(state).first, version.first) << place.first << ":" << place.second;
            EXPECT_EQ(FpgaVersion(state).second, version.second + (taken ? 1 : 0)) << place.first << ":" << place.second;
        }
        ASSERT_TRUE(StartSim(kChains));
    }
}

// Protects the bars of an update whose processor stops while the cards
// take the image: from the stop on a bar grows at most by the image's
// frames still to go out, never by the time waited for cards that do not
// answer, and never fills; every card ends failed.
TEST_F(UpgradeProcessorMode, TheBarsOfAnUpdateWhoseProcessorStoppedShowOnlyWhatTheCardsConfirmed)
{
    ASSERT_TRUE(StartSim(kChains));
    ASSERT_NO_FATAL_FAILURE(FindProcessorAndCards());
    const std::vector<SRcvCardKey> cards = ListedCards();
    ASSERT_EQ(cards.size(), 5u);
    SReceiverStatus status;
    ASSERT_TRUE(receivers.GetRcvInfo(cards[0].sPortMask.globalPortIndex, cards[0].index, status));
    tqtest::SFixturePackage package;
    package.cabinets.front().cardType = status.type;
    package.firmware = tqtest::FixtureFirmware(kImageLength);
    ASSERT_TRUE(InstallPackage(package));
    g_pRuntimeData->SetSelectedRcvList(cards);
    control->InitRcvProgress();
    control->SendRcvPreUpgradePack(int32_t(inet_addr(tqtest::CNamespacePair::kSecondAddress)), 0xFFFF);
    uint32_t size = 0;
    ASSERT_EQ(control->CheckRcvUpgrade(size), 0);
    QFile file(QString::fromStdString(control->GetRcvFirmwarePath(package.cabinets.front().TypeKey(), ToQUuid(package.id))));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray image = file.readAll();

    control->StartRcvUpgrade(reinterpret_cast<const uint8_t*>(image.constData()), uint32_t(image.size()));
    float atStop = 0.0f;
    const float highest = HighestBarAfterStop(true, cards, 0.0f, [this] { m_vsim.Stop(); }, atStop);
    ASSERT_GE(highest, 0.0f) << "the bars ran";
    EXPECT_LT(highest, atStop + 0.1f) << "at the stop " << atStop;
    ASSERT_TRUE(control->WaitForWorkers(0));
    for (const SRcvCardKey& card : cards)
        EXPECT_EQ(control->GetRcvOperationResult(card), -1) << card.sPortMask.globalPortIndex << ":" << card.index;
}

TEST_F(UpgradeProcessorMode, AListedCardThatNoLongerAnswersIsNamed)
{
    ASSERT_TRUE(StartSim(kChains));
    ASSERT_NO_FATAL_FAILURE(FindProcessorAndCards());
    const std::vector<SRcvCardKey> cards = ListedCards();
    ASSERT_EQ(cards.size(), 5u);

    // The processor comes back with the last card of port 1 gone; the list
    // still holds it.
    ASSERT_EQ(m_vsim.Stop(), 0);
    ASSERT_TRUE(StartSim({"--chain=1:2", "--chain=0:2"}));
    g_pRuntimeData->SetSelectedRcvList(cards);
    uint32_t size = 0;
    EXPECT_EQ(control->CheckRcvUpgrade(size), 2);
    SRcvCardKey unconnected;
    ASSERT_TRUE(control->GetUnconnectedCard(unconnected));
    EXPECT_EQ(unconnected.sPortMask.globalPortIndex, 1);
    EXPECT_EQ(unconnected.index, 2);

    // The cards that answer still pass, and the name goes with the refusal.
    std::vector<SRcvCardKey> answering;
    for (const SRcvCardKey& card : cards) {
        if (!(card.sPortMask.globalPortIndex == 1 && card.index == 2))
            answering.push_back(card);
    }
    g_pRuntimeData->SetSelectedRcvList(answering);
    EXPECT_EQ(control->CheckRcvUpgrade(size), 0);
    EXPECT_FALSE(control->GetUnconnectedCard(unconnected));
}

} // namespace rcvop_e2e_vupgrade
