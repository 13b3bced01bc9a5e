// Protects the module data of cards whose modules share their indices
// across groups (64 modules: eight module indices in each of eight groups),
// end to end in both modes: two such cards of the card simulator on its
// virtual adapter, and one behind the simulated V processor on a test
// network. Every module gets a gamut pair and a serial number of its own
// (values that name the card and the module), written with the control's
// module writes (the cards side by side); the control's gamut read and module serial read then show
// each module's own values in the model, and the cards' state files,
// decoded here, hold exactly what was written in every module's blocks
// (0xF1, 0xF6 and 0xF4, each closed by its CRC-32). Behind the processor,
// the modules of a card of one module per index read back their own too.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "ProcessorModeScene.h"
#include "SimCard.h"
#include "support/CardModuleBlocks.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IRuntimeData.h"

namespace rcvop_e2e_groups {

using rcvop_e2e::EndToEnd;
using rcvop_e2e::ProcessorModeEndToEnd;

constexpr int kCards = 2;
constexpr size_t kModules = 64;
const std::vector<std::string> kShape = {"--modules=64", "--module-groups=8"};

// A gamut whose every field names the card, the module and the record.
SPColorGamutInfo PlacedGamut(int card, int jx, int in, bool after)
{
    const float base = float(1000 * card + 32 * in + jx) + (after ? 0.5f : 0.0f);
    SPColorGamutInfo g;
    float* fields[] = {&g.rb, &g.rx, &g.ry, &g.gb, &g.gx, &g.gy, &g.bb, &g.bx, &g.by, &g.wb, &g.wx, &g.wy};
    for (size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = base + 0.0625f * float(i);
    return g;
}

std::string PlacedSerial(int card, int jx, int in)
{
    return "C" + std::to_string(card) + "M" + std::to_string(jx) + "G" + std::to_string(in);
}

// The twelve floats of a module block as a gamut.
SPColorGamutInfo GamutOf(const std::array<float, 12>& v)
{
    SPColorGamutInfo g;
    float* fields[] = {&g.rb, &g.rx, &g.ry, &g.gb, &g.gx, &g.gy, &g.bb, &g.bx, &g.by, &g.wb, &g.wx, &g.wy};
    for (size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = v[i];
    return g;
}

// The checks both modes share, on the cards `keys` the model holds.
class GroupedModules {
public:
    // Every card of the model has its 64 modules, eight indices in each
    // of eight groups.
    static void ExpectShape(const SReceiverStatus& card)
    {
        ASSERT_EQ(card.moduleInfos.size(), kModules) << card.index;
        std::map<int, int> perGroup;
        for (const auto& entry : card.moduleInfos)
            ++perGroup[entry.second.inIndex];
        EXPECT_EQ(perGroup.size(), 8u) << card.index;
        for (const auto& [group, count] : perGroup)
            EXPECT_EQ(count, 8) << "card " << card.index << " group " << group;
    }

    // Each module of each card gets its own gamut pair and serial number;
    // the cards are written side by side, as the gamut window writes them.
    void WriteAll(CRcvOperationControl& control, IRcvStatusData& status, const std::vector<SRcvCardKey>& keys)
    {
        std::vector<SReceiverStatus> cards(keys.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            ASSERT_TRUE(status.GetRcvStatus(keys[i].sPortMask, keys[i].index, cards[i]));
            ASSERT_NO_FATAL_FAILURE(ExpectShape(cards[i]));
        }
        std::vector<std::thread> writers;
        for (size_t i = 0; i < keys.size(); ++i) {
            writers.emplace_back([&control, key = keys[i], card = cards[i]] {
                const int32_t port = key.sPortMask.globalPortIndex;
                for (const auto& entry : card.moduleInfos) {
                    SPModuleInfo module = entry.second;
                    module.origin = PlacedGamut(key.index, module.jxIndex, module.inIndex, false);
                    module.after = PlacedGamut(key.index, module.jxIndex, module.inIndex, true);
                    EXPECT_TRUE(control.WriteModuleColorGamut(port, key.index, module.jxIndex, module.inIndex, module))
                        << "card " << key.index << " module " << module.jxIndex << "/" << module.inIndex;
                    EXPECT_TRUE(control.WriteModuleUID(
                        port, key.index, module.jxIndex, module.inIndex,
                        QString::fromStdString(PlacedSerial(key.index, module.jxIndex, module.inIndex))))
                        << "card " << key.index << " module " << module.jxIndex << "/" << module.inIndex;
                }
            });
        }
        for (std::thread& writer : writers)
            writer.join();
    }

    // The model, after the control's reads anew from the cards, holds each
    // module's own values.
    void ExpectReadBack(CRcvOperationControl& control, CReceiverControl& receivers, IRcvStatusData& status,
                        const std::vector<SRcvCardKey>& keys)
    {
        g_pRuntimeData->SetSelectedRcvList(keys);
        for (const SRcvCardKey& key : keys) {
            control.DetectOneReceiver(key.sPortMask.globalPortIndex, key.index);
            receivers.ReadModuleUIDs(key.sPortMask.globalPortIndex, key.index);
        }
        control.DetectColorGamut();
        for (const SRcvCardKey& key : keys) {
            SReceiverStatus card;
            ASSERT_TRUE(status.GetRcvStatus(key.sPortMask, key.index, card));
            ASSERT_EQ(card.moduleInfos.size(), kModules);
            int wrong = 0;
            for (const auto& entry : card.moduleInfos) {
                const SPModuleInfo& m = entry.second;
                const bool right = m.origin == PlacedGamut(key.index, m.jxIndex, m.inIndex, false) &&
                                   m.after == PlacedGamut(key.index, m.jxIndex, m.inIndex, true) &&
                                   m.id == PlacedSerial(key.index, m.jxIndex, m.inIndex);
                if (!right) {
                    ++wrong;
                    ADD_FAILURE() << "card " << key.index << " module " << m.jxIndex << "/" << m.inIndex
                                  << " reads as \"" << m.id << "\", origin red Lv " << m.origin.rb;
                }
                if (wrong > 4)
                    break;
            }
        }
    }

    // The state file of card `index` holds each module's own blocks.
    static void ExpectHeld(const cardsim::SSimCard& state, int index)
    {
        const auto held = tqtest::HeldModules(state);
        ASSERT_EQ(held.size(), kModules) << index;
        for (const auto& [place, m] : held) {
            SCOPED_TRACE("card " + std::to_string(index) + " module " + std::to_string(place.first) + "/" +
                         std::to_string(place.second));
            EXPECT_TRUE(m.originCrc && m.afterCrc && m.serialCrc);
            EXPECT_EQ(GamutOf(m.origin), PlacedGamut(index, place.first, place.second, false));
            EXPECT_EQ(GamutOf(m.after), PlacedGamut(index, place.first, place.second, true));
            EXPECT_EQ(m.serial, PlacedSerial(index, place.first, place.second));
        }
    }
};

// The module writes' pacing waits (20 to 50 ms, hundreds of them) pass at
// once too: the simulated cards behind the adapter take their packs in
// order whatever the pace. (Behind the processor the writes keep the pace
// it was built for: a card query sent behind hundreds of packs relayed at
// once would not be answered in its time.)
class GroupedModulesNetwork : public EndToEnd {
protected:
    tq::FastForwardClock quick{20000};
    tq::ScopedClock quickClock{&quick};
};

TEST_F(GroupedModulesNetwork, EveryModuleOfEightGroupsReadsBackItsOwnGamutAndSerial)
{
    const std::string chain = "groups";
    std::vector<std::string> arguments = {"--cards=2"};
    arguments.insert(arguments.end(), kShape.begin(), kShape.end());
    ASSERT_TRUE(sim.StartFresh(chain, arguments));
    SNetAdapterInfo adapter;
    ASSERT_TRUE(FindAdapter(chain, adapter));
    control->SetCurNetAdapter(adapter);
    ASSERT_EQ(Detected().size(), size_t(kCards));
    std::vector<SRcvCardKey> keys;
    for (int k = 0; k < kCards; ++k)
        keys.push_back(SRcvCardKey{SOutputMask{0, 0, 0, 0}, k});

    GroupedModules checks;
    ASSERT_NO_FATAL_FAILURE(checks.WriteAll(*control, *Cards(), keys));
    checks.ExpectReadBack(*control, receivers, *Cards(), keys);

    ASSERT_TRUE(sim.Stop());
    for (int k = 0; k < kCards; ++k) {
        cardsim::SSimCard state;
        ASSERT_TRUE(rcvop_e2e::LoadCardState(chain, k, state)) << k;
        GroupedModules::ExpectHeld(state, k);
    }
}

class GroupedModulesProcessor : public ProcessorModeEndToEnd {};

TEST_F(GroupedModulesProcessor, EveryModuleOfEightGroupsReadsBackItsOwnGamutAndSerial)
{
    std::vector<std::string> arguments = {"--chain=1:1"};
    arguments.insert(arguments.end(), kShape.begin(), kShape.end());
    ASSERT_TRUE(StartSim(arguments));
    const std::vector<SRcvCardKey> keys = FindCards();
    ASSERT_EQ(keys.size(), 1u) << m_vsim.Log();

    GroupedModules checks;
    ASSERT_NO_FATAL_FAILURE(checks.WriteAll(*control, *Cards(), keys));
    checks.ExpectReadBack(*control, receivers, *Cards(), keys);

    ASSERT_EQ(m_vsim.Stop(), 0) << m_vsim.Log();
    for (const SRcvCardKey& key : keys) {
        cardsim::SSimCard state;
        ASSERT_TRUE(LoadStateOf(key, state)) << key.index;
        GroupedModules::ExpectHeld(state, key.index);
    }
}

// Behind the processor a card of one module per index is read from its
// half images, which the card's reads find under the processor's key.
TEST_F(GroupedModulesProcessor, ModulesOfOneGroupReadBackTheirOwnGamutAndSerial)
{
    ASSERT_TRUE(StartSim({"--chain=1:2", "--modules=4"}));
    const std::vector<SRcvCardKey> keys = FindCards();
    ASSERT_EQ(keys.size(), size_t(kCards)) << m_vsim.Log();
    SReceiverStatus card;
    ASSERT_TRUE(Cards()->GetRcvStatus(keys[0].sPortMask, keys[0].index, card));
    ASSERT_EQ(card.moduleInfos.size(), 4u);
    const int32_t port = keys[0].sPortMask.globalPortIndex;
    for (const auto& entry : card.moduleInfos) {
        SPModuleInfo module = entry.second;
        module.origin = PlacedGamut(0, module.jxIndex, module.inIndex, false);
        module.after = PlacedGamut(0, module.jxIndex, module.inIndex, true);
        EXPECT_TRUE(control->WriteModuleColorGamut(port, 0, module.jxIndex, module.inIndex, module));
        EXPECT_TRUE(control->WriteModuleUID(port, 0, module.jxIndex, module.inIndex,
                                            QString::fromStdString(PlacedSerial(0, module.jxIndex, module.inIndex))));
    }
    g_pRuntimeData->SetSelectedRcvList({keys[0]});
    control->DetectOneReceiver(port, 0);
    receivers.ReadModuleUIDs(port, 0);
    control->DetectColorGamut();
    ASSERT_TRUE(Cards()->GetRcvStatus(keys[0].sPortMask, keys[0].index, card));
    for (const auto& entry : card.moduleInfos) {
        const SPModuleInfo& m = entry.second;
        EXPECT_EQ(m.id, PlacedSerial(0, m.jxIndex, m.inIndex)) << m.jxIndex << "/" << m.inIndex;
        EXPECT_EQ(m.origin, PlacedGamut(0, m.jxIndex, m.inIndex, false)) << m.jxIndex << "/" << m.inIndex;
        EXPECT_EQ(m.after, PlacedGamut(0, m.jxIndex, m.inIndex, true)) << m.jxIndex << "/" << m.inIndex;
    }
}

} // namespace rcvop_e2e_groups
