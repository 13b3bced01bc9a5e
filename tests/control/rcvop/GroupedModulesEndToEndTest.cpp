// Protects the module data of cards whose modules share their indices
// across groups (64 modules: eight module indices in each of eight groups),
// end to end in both modes: the card simulator on its virtual adapter, and
// the simulated V processor on a test network with the same cards behind
// its port. Every module gets a gamut pair and a serial number of its own
// (values that name the card and the module), written with the control's
// module writes; the control's gamut read and module serial read then show
// each module's own values in the model, and the cards' state files,
// decoded here, hold exactly what was written in every module's blocks
// (0xF1, 0xF6 and 0xF4, each closed by its CRC-32).
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "ProcessorModeScene.h"
#include "SimCard.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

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

// The twelve floats at the start of a module block, in the gamut's order.
SPColorGamutInfo GamutOfBlock(const cardsim::Page& block)
{
    SPColorGamutInfo g;
    float* fields[] = {&g.rb, &g.rx, &g.ry, &g.gb, &g.gx, &g.gy, &g.bb, &g.bx, &g.by, &g.wb, &g.wx, &g.wy};
    for (size_t i = 0; i < std::size(fields); ++i) {
        const uint32_t bits = tq::LoadU32LE(block.data() + 4 * i);
        std::memcpy(fields[i], &bits, 4);
    }
    return g;
}

bool BlockCrcHolds(const cardsim::Page& block)
{
    return Crc32(block.data(), 252) == tq::LoadU32LE(block.data() + 252);
}

// What one card's state file holds of each module, by (index, group).
struct SHeldModule {
    bool originCrc = false, afterCrc = false, serialCrc = false;
    SPColorGamutInfo origin, after;
    std::string serial;
};

// The module section of a card's state file ("MODM"), read here: a 32-bit
// module count, then per module its index, group, path flag and a zero
// byte, the 256-byte parameter area, a 32-bit page count and the pages (a
// 16-bit key, sector << 8 | page, and 256 bytes each); little-endian.
std::map<std::pair<int, int>, SHeldModule> HeldModules(const cardsim::SSimCard& card)
{
    constexpr uint32_t kSection = 0x4D444F4D;
    std::map<std::pair<int, int>, SHeldModule> held;
    const auto section = card.sections.find(kSection);
    if (section == card.sections.end())
        return held;
    const std::vector<uint8_t>& b = section->second;
    size_t at = 0;
    auto has = [&](size_t n) { return at + n <= b.size(); };
    if (!has(4))
        return held;
    const uint32_t count = tq::LoadU32LE(b.data());
    at = 4;
    for (uint32_t m = 0; m < count && has(4 + 256 + 4); ++m) {
        const int index = b[at], group = b[at + 1];
        at += 4 + 256;
        const uint32_t pages = tq::LoadU32LE(b.data() + at);
        at += 4;
        std::map<uint16_t, cardsim::Page> kept;
        for (uint32_t p = 0; p < pages && has(2 + 256); ++p) {
            cardsim::Page page;
            std::memcpy(page.data(), b.data() + at + 2, page.size());
            kept[tq::LoadU16LE(b.data() + at)] = page;
            at += 2 + 256;
        }
        auto blockAt = [&](uint8_t sector) {
            cardsim::Page page;
            page.fill(0xFF);
            const auto it = kept.find(uint16_t(sector << 8));
            return it != kept.end() ? it->second : page;
        };
        SHeldModule h;
        const cardsim::Page origin = blockAt(0xF1), after = blockAt(0xF6), serial = blockAt(0xF4);
        h.originCrc = BlockCrcHolds(origin);
        h.afterCrc = BlockCrcHolds(after);
        h.serialCrc = BlockCrcHolds(serial);
        h.origin = GamutOfBlock(origin);
        h.after = GamutOfBlock(after);
        const char* text = reinterpret_cast<const char*>(serial.data());
        h.serial.assign(text, std::find(text, text + 16, '\0'));
        held[{index, group}] = h;
    }
    return held;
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

    // Each module of each card gets its own gamut pair and serial number.
    void WriteAll(CRcvOperationControl& control, IRcvStatusData& status, const std::vector<SRcvCardKey>& keys)
    {
        for (const SRcvCardKey& key : keys) {
            SReceiverStatus card;
            ASSERT_TRUE(status.GetRcvStatus(key.sPortMask, key.index, card));
            ASSERT_NO_FATAL_FAILURE(ExpectShape(card));
            const int32_t port = key.sPortMask.globalPortIndex;
            for (const auto& entry : card.moduleInfos) {
                SPModuleInfo module = entry.second;
                module.origin = PlacedGamut(key.index, module.jxIndex, module.inIndex, false);
                module.after = PlacedGamut(key.index, module.jxIndex, module.inIndex, true);
                EXPECT_TRUE(control.WriteModuleColorGamut(port, key.index, module.jxIndex, module.inIndex, module))
                    << "card " << key.index << " module " << module.jxIndex << "/" << module.inIndex;
                EXPECT_TRUE(control.WriteModuleUID(port, key.index, module.jxIndex, module.inIndex,
                                                   QString::fromStdString(
                                                       PlacedSerial(key.index, module.jxIndex, module.inIndex))))
                    << "card " << key.index << " module " << module.jxIndex << "/" << module.inIndex;
            }
        }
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
        const auto held = HeldModules(state);
        ASSERT_EQ(held.size(), kModules) << index;
        for (const auto& [place, m] : held) {
            SCOPED_TRACE("card " + std::to_string(index) + " module " + std::to_string(place.first) + "/" +
                         std::to_string(place.second));
            EXPECT_TRUE(m.originCrc && m.afterCrc && m.serialCrc);
            EXPECT_EQ(m.origin, PlacedGamut(index, place.first, place.second, false));
            EXPECT_EQ(m.after, PlacedGamut(index, place.first, place.second, true));
            EXPECT_EQ(m.serial, PlacedSerial(index, place.first, place.second));
        }
    }
};

// The module writes' pacing waits (20 to 50 ms, hundreds of them) pass at
// once too: the simulated cards take their packs in order whatever the pace.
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

class GroupedModulesProcessor : public ProcessorModeEndToEnd {
protected:
    tq::FastForwardClock quick{20000};
    tq::ScopedClock quickClock{&quick};

    // From the first namespace: the processor detected and selected alone,
    // its cards detected; the cards' keys.
    std::vector<SRcvCardKey> FindCards()
    {
        EnterFirst();
        if (HasFatalFailure() || !basic.DetectProcessors())
            return {};
        SUUID id;
        if (!g_pDevicesData->FindDeviceIdByIp(inet_addr(tqtest::CNamespacePair::kSecondAddress), id))
            return {};
        g_pRuntimeData->SetSelectedNodes({id});
        control->DetectReceivers(ToQUuid(id), nullptr, false);
        RcvStatusMap cards;
        if (IRcvStatusData* status = Cards())
            status->GetRcvStatusList(cards);
        std::vector<SRcvCardKey> keys;
        for (const auto& port : cards)
            for (const auto& card : port.second)
                keys.push_back(SRcvCardKey{card.second.sPortMask, card.second.index});
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    bool LoadCard(const SRcvCardKey& key, cardsim::SSimCard& state)
    {
        std::ifstream in(tqtest::VSimCardFile(m_home.Path(), "velmora-v", key.sPortMask.globalPortIndex, key.index),
                         std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return cardsim::LoadCard(bytes, state);
    }
};

TEST_F(GroupedModulesProcessor, EveryModuleOfEightGroupsReadsBackItsOwnGamutAndSerial)
{
    std::vector<std::string> arguments = {"--chain=1:2"};
    arguments.insert(arguments.end(), kShape.begin(), kShape.end());
    ASSERT_TRUE(StartSim(arguments));
    const std::vector<SRcvCardKey> keys = FindCards();
    ASSERT_EQ(keys.size(), size_t(kCards)) << m_vsim.Log();

    GroupedModules checks;
    ASSERT_NO_FATAL_FAILURE(checks.WriteAll(*control, *Cards(), keys));
    checks.ExpectReadBack(*control, receivers, *Cards(), keys);

    ASSERT_EQ(m_vsim.Stop(), 0) << m_vsim.Log();
    for (const SRcvCardKey& key : keys) {
        cardsim::SSimCard state;
        ASSERT_TRUE(LoadCard(key, state)) << key.index;
        GroupedModules::ExpectHeld(state, key.index);
    }
}

} // namespace rcvop_e2e_groups
