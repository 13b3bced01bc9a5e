// Protects processor mode with two V processors on one network, end to end:
// "a-v1" (two cards on port 0, three on port 1) and "a-v2" (four on port
// 0, two on port 2) on a bridge, the real device library, model and
// controls in the bridge's host namespace, for both ways the library holds
// them (two device sets for models 12 and 22, one set with two connections
// for two of model 12).
//
// The processor detection lists both, each by its name and address; each
// chosen in turn lists its own cards, as its simulator's state files hold
// them; a write for a card of the chosen processor lands in that card
// alone, whichever set the manager has current. Once the chosen processor
// stops and a search has dropped it, a write named by its cards fails,
// reaches no card of the other processor, and a detection of its cards
// lists none; the next processor detection lists the other one alone.
// Skipped when not root.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EndToEndScene.h"
#include "TQHVNDevice/CardFlashBlocks.h"
#include "TQHVNDevice/IDeviceSet.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "support/NamespacePair.h"
#include "support/TwoVProcessors.h"
#include "support/control/CabinetPackFixture.h"
#include "support/control/SavedParameterPackage.h"

namespace rcvop_e2e_two {

using rcvop_e2e::EndToEnd;
using tqtest::CTwoVProcessors;

constexpr uint8_t kCaliRegister = 64;
constexpr uint8_t kBrightnessCorrection = 0x77;
constexpr uint8_t kSourceOfReceiver = 0;
constexpr uint32_t kType = 0x000A0345;
constexpr int kConfigLimitMs = 60000;

struct SShape {
    int secondModel;
    size_t sets;
};

// "port:card:serial" of every card of a processor, as its state files hold
// them, in port and card order.
std::vector<std::string> StateCards(const CTwoVProcessors& scene, int which)
{
    std::vector<std::string> cards;
    for (const CTwoVProcessors::SChain& chain : CTwoVProcessors::Described(which).chains) {
        for (int card = 0; card < chain.cards; ++card) {
            cardsim::SSimCard state;
            if (!scene.LoadCard(which, chain.port, card, state))
                continue;
            const char* serial = reinterpret_cast<const char*>(state.detect.bytes + rcvdetect::kSerialNumber);
            const std::string text(serial, strnlen(serial, rcvdetect::kSerialNumberSize));
            cards.push_back(std::to_string(chain.port) + ":" + std::to_string(card) + ":" + text);
        }
    }
    return cards;
}

class TwoProcessors : public EndToEnd, public ::testing::WithParamInterface<SShape> {
protected:
    void SetUp() override
    {
        EndToEnd::SetUp();
        if (IsSkipped())
            return;
        g_pConfigData->SetDefaultNetworkMode(false);
        control = std::make_unique<CRcvOperationControl>();
        if (!m_scene.SkipReason().empty())
            GTEST_SKIP() << m_scene.SkipReason();
    }

    void TearDown() override
    {
        if (IDeviceManager* manager = GetHwDeviceManager())
            manager->DisconnectAllDevice();
        m_enter.reset();
        EndToEnd::TearDown();
    }

    bool EnterHost()
    {
        m_enter = std::make_unique<tqtest::CScopedNetns>(m_scene.HostPath());
        return m_enter->Entered();
    }

    // Tree 0 by address (the list's form, first octet most significant).
    std::map<int32_t, SProcessorNode> Listed()
    {
        std::vector<SProcessorNode> nodes;
        g_pPrcListData->GetProcessorsOfTree(false, nodes);
        std::map<int32_t, SProcessorNode> byAddress;
        for (const SProcessorNode& node : nodes)
            byAddress[node.address.ip] = node;
        return byAddress;
    }
    static int32_t ListAddress(int which) { return int32_t(0xC0000202u + uint32_t(which)); }

    // The processor chosen alone and its cards detected; "port:card:serial"
    // of the cards its model then holds.
    std::vector<std::string> Choose(const QUuid& processor)
    {
        g_pRuntimeData->SetSelectedNodes({ToGuid(processor)});
        control->DetectReceivers(processor, nullptr, false);
        return ModelCards(processor);
    }
    std::vector<std::string> ModelCards(const QUuid& processor)
    {
        std::vector<std::string> cards;
        RcvStatusMap held;
        if (IRcvStatusData* status = tqctl::DeviceFeature<IRcvStatusData>(ToGuid(processor), tqiid::IRcvStatusData))
            status->GetRcvStatusList(held);
        for (const auto& port : held) {
            for (const auto& card : port.second) {
                cards.push_back(std::to_string(card.second.sPortMask.globalPortIndex) + ":" +
                                std::to_string(card.second.index) + ":" + card.second.sSerialNum);
            }
        }
        std::sort(cards.begin(), cards.end());
        return cards;
    }

    // Makes the device set that does not hold the processor's connection
    // current (the manager's choice after a search, say); false when there
    // is no such set.
    bool MakeOtherSetCurrent(int which)
    {
        IDeviceManager* manager = GetHwDeviceManager();
        R7AutoLock lock(manager);
        std::vector<SDeviceBrief> briefs(size_t(std::max(0, manager->GetAllDeviceIp(nullptr))));
        manager->GetAllDeviceIp(briefs.data());
        for (const SDeviceBrief& brief : briefs) {
            if (brief.address != CTwoVProcessors::Key(which) && brief.address != 0)
                return manager->SetCurDevice(&brief.id) == 0;
        }
        return false;
    }

    size_t SetCount()
    {
        IDeviceManager* manager = GetHwDeviceManager();
        R7AutoLock lock(manager);
        return size_t(std::max(0, manager->GetAllDeviceIp(nullptr)));
    }

    uint8_t Register(int which, int port, int card)
    {
        cardsim::SSimCard state;
        return m_scene.LoadCard(which, port, card, state) ? state.registers[kCaliRegister] : 0;
    }
    // The register as the card's state file holds it once the simulator has
    // taken the write (at most 5 s).
    uint8_t RegisterOnceTaken(int which, int port, int card, uint8_t value)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        uint8_t held = Register(which, port, card);
        while (held != value && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            held = Register(which, port, card);
        }
        return held;
    }

    CTwoVProcessors m_scene;
    std::unique_ptr<tqtest::CScopedNetns> m_enter;
};

// The place of a card in CTwoVProcessors::AllCardBytes: a-v1's five cards
// first (port 0, then port 1), then a-v2's six.
constexpr size_t kFirstOfSecond = 5;

TEST_P(TwoProcessors, BothAreListedAndEachChosenListsAndWritesItsOwnCards)
{
    ASSERT_TRUE(m_scene.StartBoth(GetParam().secondModel)) << m_scene.Logs();
    ASSERT_TRUE(EnterHost());
    ASSERT_TRUE(basic.DetectProcessors());
    ASSERT_EQ(SetCount(), GetParam().sets);
    std::map<int32_t, SProcessorNode> listed = Listed();
    ASSERT_EQ(listed.size(), 2u) << m_scene.Logs();
    for (int which : {0, 1}) {
        ASSERT_EQ(listed.count(ListAddress(which)), 1u) << which;
        EXPECT_EQ(listed[ListAddress(which)].name.toStdString(), CTwoVProcessors::Described(which).name);
    }

    // Each in turn, the other's set current: its own cards listed, and a
    // write on one lands in that card alone.
    for (int which : {0, 1, 0}) {
        SCOPED_TRACE(CTwoVProcessors::Described(which).name);
        const QUuid processor = listed[ListAddress(which)].id;
        if (GetParam().sets == 2) {
            ASSERT_TRUE(MakeOtherSetCurrent(which));
        }
        EXPECT_EQ(Choose(processor), StateCards(m_scene, which));

        const std::vector<std::vector<uint8_t>> before = m_scene.AllCardBytes();
        const SRcvCardKey card{g_pOutputPortControl->GetPortMask(0), 1};
        if (GetParam().sets == 2) {
            ASSERT_TRUE(MakeOtherSetCurrent(which));
        }
        const uint8_t was = Register(which, 0, 1);
        ASSERT_TRUE(control->SetRcvCaliMode({card}, enRcvBrightCali, kSourceOfReceiver));
        EXPECT_EQ(RegisterOnceTaken(which, 0, 1, kBrightnessCorrection), kBrightnessCorrection) << int(was);
        const std::vector<std::vector<uint8_t>> after = m_scene.AllCardBytes();
        ASSERT_EQ(after.size(), before.size());
        // Cards of the other processor are as they were.
        const size_t first = which == 0 ? kFirstOfSecond : 0;
        const size_t last = which == 0 ? after.size() : kFirstOfSecond;
        for (size_t i = first; i < last; ++i) {
            EXPECT_EQ(after[i], before[i]) << "card file " << i;
        }
    }
}

TEST_P(TwoProcessors, TheCardsOfAStoppedProcessorTakeNoWriteAndLeaveTheOtherOnesAlone)
{
    ASSERT_TRUE(m_scene.StartBoth(GetParam().secondModel)) << m_scene.Logs();
    ASSERT_TRUE(EnterHost());
    ASSERT_TRUE(basic.DetectProcessors());
    std::map<int32_t, SProcessorNode> listed = Listed();
    ASSERT_EQ(listed.size(), 2u) << m_scene.Logs();
    const QUuid first = listed[ListAddress(0)].id;
    ASSERT_EQ(Choose(first), StateCards(m_scene, 0));

    // The chosen processor stops; a search drops it, the selection still
    // names it (its rows are what the operator sees).
    m_scene.Sim(0).Kill();
    {
        IDeviceManager* manager = GetHwDeviceManager();
        R7AutoLock lock(manager);
        ASSERT_EQ(manager->SearchAllDevice(false, nullptr), 0);
    }
    const std::vector<std::vector<uint8_t>> before = m_scene.AllCardBytes();
    const SRcvCardKey card{g_pOutputPortControl->GetPortMask(0), 1};
    EXPECT_FALSE(control->SetRcvCaliMode({card}, enRcvBrightCali, kSourceOfReceiver));
    EXPECT_LT(control->WriteCabinetSN(0, 1, QStringLiteral("GONEPROCESSOR001")), 0);
    EXPECT_LT(control->SetOneRcvTestMode(0, 0, enTest_Red, 60.0f), 0);

    // Its detection lists none of its cards.
    control->DetectReceivers(first, nullptr, false);
    EXPECT_TRUE(ModelCards(first).empty());

    // The other processor took none of it: what it is sent next lands, and
    // nothing else of its cards changed. The stopped one is listed through
    // one refresh and leaves at the second.
    ASSERT_TRUE(basic.DetectProcessors());
    EXPECT_EQ(Listed().size(), 2u);
    ASSERT_TRUE(basic.DetectProcessors());
    listed = Listed();
    ASSERT_EQ(listed.size(), 1u);
    ASSERT_EQ(listed.count(ListAddress(1)), 1u);
    const QUuid second = listed[ListAddress(1)].id;
    ASSERT_EQ(Choose(second), StateCards(m_scene, 1));
    const SRcvCardKey other{g_pOutputPortControl->GetPortMask(2), 1};
    ASSERT_TRUE(control->SetRcvCaliMode({other}, enRcvBrightCali, kSourceOfReceiver));
    EXPECT_EQ(RegisterOnceTaken(1, 2, 1, kBrightnessCorrection), kBrightnessCorrection);
    const std::vector<std::vector<uint8_t>> after = m_scene.AllCardBytes();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = kFirstOfSecond; i < after.size(); ++i) {
        if (i != after.size() - 1) {
            EXPECT_EQ(after[i], before[i]) << "card file " << i;
        }
    }
}

TEST_P(TwoProcessors, AConfigurationReachesTheChosenProcessorsCardsAlone)
{
    ASSERT_TRUE(m_scene.StartBoth(GetParam().secondModel)) << m_scene.Logs();
    ASSERT_TRUE(EnterHost());
    ASSERT_TRUE(basic.DetectProcessors());
    std::map<int32_t, SProcessorNode> listed = Listed();
    ASSERT_EQ(listed.size(), 2u) << m_scene.Logs();
    ASSERT_EQ(Choose(listed[ListAddress(0)].id), StateCards(m_scene, 0));
    RcvStatusMap held;
    ASSERT_NE(Cards(), nullptr);
    Cards()->GetRcvStatusList(held);
    std::vector<SRcvCardKey> keys;
    for (const auto& port : held)
        for (const auto& card : port.second)
            keys.push_back(SRcvCardKey{card.second.sPortMask, card.second.index});
    ASSERT_EQ(keys.size(), kFirstOfSecond);

    tqtest::SFixturePackage package;
    tqtest::GiveParameterPackage(package.cabinets.front(), 128, 128);
    ASSERT_TRUE(InstallPackage(package));
    const SCabinetParam cabinet = cabinetLibrary.GetCabinetType(kType);
    ASSERT_EQ(cabinet.paramID, kType);
    g_pRuntimeData->SetSelectedRcvList(keys);
    const std::vector<std::vector<uint8_t>> before = m_scene.AllCardBytes();
    control->InitRcvProgress();
    control->StartCabinetConfig(cabinet, true);
    ASSERT_TRUE(control->WaitForWorkers(kConfigLimitMs));
    control->UpdateConfigProgress();
    // Stopped, the simulators have written every card's state.
    ASSERT_EQ(m_scene.Sim(0).Stop(), 0);
    ASSERT_EQ(m_scene.Sim(1).Stop(), 0);
    for (const SRcvCardKey& key : keys) {
        EXPECT_EQ(control->GetRcvOperationResult(key), 0)
            << key.sPortMask.globalPortIndex << ":" << key.index;
        cardsim::SSimCard state;
        ASSERT_TRUE(m_scene.LoadCard(0, key.sPortMask.globalPortIndex, key.index, state));
        const cardsim::Page page = state.ReadPage(uint16_t(cardflash::kColorBlock << 8));
        // Maker 0x000A and family 0x03 of the type key.
        EXPECT_EQ(std::vector<uint8_t>(page.begin(), page.begin() + 4), (std::vector<uint8_t>{0x0A, 0x00, 0x03, 0x00}));
    }
    const std::vector<std::vector<uint8_t>> after = m_scene.AllCardBytes();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = kFirstOfSecond; i < after.size(); ++i) {
        EXPECT_EQ(after[i], before[i]) << "card file " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, TwoProcessors, ::testing::Values(SShape{22, 2}, SShape{12, 1}),
                         [](const ::testing::TestParamInfo<SShape>& info) {
                             return info.param.sets == 2 ? std::string("TwoSets") : std::string("OneSetTwoConnections");
                         });

} // namespace rcvop_e2e_two
