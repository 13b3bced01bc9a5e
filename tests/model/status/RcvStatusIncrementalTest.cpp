// The card-status store keeps what the per-type data needs as the cards
// change, instead of reading every card at each refresh. Random runs of
// stores, replacements, removals and card edits across ports check it
// against a fold of every stored card, and the device's refresh against a
// full re-derivation from every stored record on a twin device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "cabinet/CabinetLayout.h"
#include "cabinet/CabinetLibraryData.h"
#include "features/DynaGamut.h"
#include "features/Failover.h"
#include "features/OutputPort.h"
#include "features/VRAX.h"
#include "status/RcvCardTally.h"
#include "status/RcvStatusData.h"
#include "status/RcvStatusRefresh.h"

namespace {

// Types the cards take (0 is none); a valid module with product id 7 moves
// a card of family 1 from the first type to the second.
const uint32_t kTypes[] = {0x000000, 0x000105, 0x000107, 0x020301};

// Five ports; the last sorts before the others (a new first card for every
// type), and two share global index 2.
const SOutputMask kPorts[] = {{1, 134, 0, 0}, {1, 134, 1, 1}, {2, 134, 0, 2}, {3, 134, 0, 2}, {0, 134, 0, 4}};
constexpr int kIndexes = 6;

SUUID IncrementalId(uint32_t n)
{
    SUUID id;
    id.Data1 = n;
    return id;
}

// Gamuts where equality within 1e-6 is not transitive (0 ~ 1 ~ 2, 0 != 2),
// one of another brightness, an invalid one and one with a NaN (which
// compares equal in that component).
SPColorGamutInfo Gamut(int which)
{
    SPColorGamutInfo g;
    switch (which) {
    case 1: g.rx += 8e-7f; break;
    case 2: g.rx += 1.6e-6f; break;
    case 3: g.rb = 300.0f; break;
    case 4: g = SPColorGamutInfo{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; break;
    case 5: g.rb = std::numeric_limits<float>::quiet_NaN(); break;
    default: break;
    }
    return g;
}
constexpr int kGamuts = 6;

// The feature objects of one device, with every type defined and in use.
struct Twin {
    CCabinetLibraryData library;
    COutputPort ports;
    CFailover failover;
    CRcvStatusData cards;
    CDynaGamut dyna;
    CVRAX vrax;
    CCabinetLayout layout{&library, &ports, &failover, &cards};
    CRcvStatusRefresh refresh{cards, layout, library, dyna, vrax};

    Twin()
    {
        for (uint32_t n = 1; n < 4; ++n) {
            SCabinetParam p;
            p.paramID = kTypes[n];
            p.packID = IncrementalId(0xAA);
            library.AddPackageParam(p);
            SCabinetInfo c;
            c.id = IncrementalId(n);
            c.ParamType = kTypes[n];
            layout.AddCabinet(c);
        }
    }
};

enum class Rule { Untouched, ListOrder, Walked };

// The derived data recomputed from a whole list of records, straight from
// the rules (the reference for the refresh the device keeps).
void FullRederivation(Twin& t, const RcvStatusArray& list, Rule rule)
{
    std::map<uint32_t, const SReceiverStatus*> last;
    std::map<uint32_t, SPColorGamutInfo> first;
    int32_t mode = t.vrax.GetCalibrationType();
    for (size_t i = 0; i < list.size(); ++i) {
        const SReceiverStatus& r = list[i];
        const uint32_t id = r.GetParamID();
        if (id == 0)
            continue;
        if (i == 0)
            mode = r.eRcvCaliMode;
        else if (mode != enDiffCali && r.eRcvCaliMode != mode)
            mode = enDiffCali;
        if (!r.after.IsValid())
            continue;
        last[id] = &r;
        if (first.count(id)) {
            if (first[id] != r.after)
                t.layout.SetCabinetTypeFlag(int32_t(id), true);
        } else {
            first[id] = r.after;
            t.layout.SetCabinetTypeFlag(int32_t(id), false);
        }
    }
    if (rule == Rule::Walked)
        t.vrax.SetCalibrationType(mode);
    t.dyna.ClearDynaGamutLuma();
    for (const auto& entry : last) {
        SPColorGamutInfo g = entry.second->after;
        for (const auto& module : entry.second->moduleInfos) {
            if (module.second.bValid) {
                g = module.second.after;
                break;
            }
        }
        if (!g.IsValid())
            continue;
        t.layout.UpdateCabinetFromRcvStatus(int32_t(entry.first), g);
        t.library.SetCabinetTypeGamut(entry.first, g);
        t.dyna.SetDynaGamutLumaPercent(entry.first, 0);
    }
    if (rule == Rule::ListOrder) {
        int32_t listMode = enCaliOff;
        for (size_t i = 0; i < list.size(); ++i) {
            if (i == 0)
                listMode = list[0].eRcvCaliMode;
            else if (list[i].eRcvCaliMode != list[0].eRcvCaliMode)
                listMode = enDiffCali;
        }
        t.vrax.SetCalibrationType(listMode);
    }
}

bool ReferenceStoreChanged(Twin& t, bool changed, Rule rule)
{
    if (changed) {
        RcvStatusArray all;
        t.cards.GetRcvStatusArray(all);
        FullRederivation(t, all, rule);
    }
    return changed;
}

// One card from a copy of the whole store taken first.
bool ReferenceSetRcvStatus(Twin& t, const SOutputMask& port, const SReceiverStatus& status)
{
    RcvStatusMap before;
    t.cards.GetRcvStatusList(before);
    const uint32_t id = status.GetParamID();
    bool differs = t.layout.GetCabinetTypeFlag(int32_t(id));
    bool hadCards = false;
    for (const auto& p : before) {
        for (const auto& card : p.second) {
            hadCards = true;
            if (card.second.GetParamID() == id && card.second.after != status.after)
                differs = true;
        }
    }
    if (!t.cards.SetRcvStatus(port, status))
        return false;
    t.layout.SetCabinetTypeFlag(int32_t(id), differs);
    if (!t.dyna.HasDynaGamutLuma(id) && status.after.IsValid()) {
        t.layout.UpdateCabinetFromRcvStatus(int32_t(id), status.after);
        t.library.SetCabinetTypeGamut(id, status.after);
        t.dyna.SetDynaGamutLumaPercent(id, 0);
    }
    const int32_t held = t.vrax.GetCalibrationType();
    t.vrax.SetCalibrationType((!hadCards || status.eRcvCaliMode == held) ? int32_t(status.eRcvCaliMode)
                                                                          : int32_t(enDiffCali));
    return true;
}

// One step, run on a twin either through the device's refresh (incremental)
// or through the store and the reference; its result is compared.
using Step = std::function<bool(Twin&, bool incremental)>;

struct CSteps {
    std::mt19937 rng;
    explicit CSteps(uint32_t seed) : rng(seed) {}

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    const SOutputMask& Port() { return kPorts[Pick(5)]; }
    ERcvCaliMode Mode() { return ERcvCaliMode(Pick(6)); }

    SPModuleInfo Module()
    {
        SPModuleInfo m;
        m.bValid = Pick(2) == 0;
        m.vardenKQSID = int16_t(Pick(3) == 0 ? 7 : 0);
        m.jxIndex = Pick(2);
        m.inIndex = Pick(2);
        m.after = Gamut(Pick(kGamuts));
        return m;
    }
    SReceiverStatus Card(const SOutputMask& port, int32_t index)
    {
        SReceiverStatus s;
        s.sPortMask = port;
        s.index = index;
        const uint32_t type = kTypes[Pick(4)];
        s.manufacturerID = int32_t(type >> 16);
        s.productFamily = int32_t((type >> 8) & 0xFF);
        s.vardenKQSID = int32_t(type & 0xFF);
        s.eRcvCaliMode = Mode();
        s.after = Gamut(Pick(kGamuts));
        s.iArmVersionSub = Pick(2);
        for (int m = Pick(3); m > 0; --m)
            s.moduleInfos[Pick(4)] = Module();
        return s;
    }
    // A card usually filed under its own port; sometimes its record names another.
    SReceiverStatus CardOn(const SOutputMask& port) { return Card(Pick(5) == 0 ? Port() : port, Pick(kIndexes)); }
    RcvStatusArray List(int most)
    {
        RcvStatusArray list;
        for (int n = Pick(most + 1); n > 0; --n)
            list.push_back(Card(Port(), Pick(kIndexes)));
        return list;
    }

    // name is what a failure reports.
    Step Next(std::string& name)
    {
        const SOutputMask port = Port();
        const int32_t index = Pick(kIndexes);
        const int r = Pick(40);
        if (r < 8) {
            name = "SetRcvStatus";
            const SReceiverStatus card = CardOn(port);
            return [=](Twin& t, bool inc) {
                return inc ? t.refresh.SetRcvStatus(port, card) : ReferenceSetRcvStatus(t, port, card);
            };
        }
        if (r < 12) {
            name = "UpdateRcvStatusList";
            const RcvStatusArray list = List(4);
            return [=](Twin& t, bool inc) {
                return inc ? t.refresh.UpdateRcvStatusList(list)
                           : ReferenceStoreChanged(t, t.cards.UpdateRcvStatusList(list), Rule::Walked);
            };
        }
        if (r < 18) {
            name = "SetPortRcvStatusMap";
            RcvStatusPortMap cards;
            for (int n = Pick(6); n > 0; --n)
                cards[Pick(kIndexes)] = CardOn(port);  // the key need not be the record's index
            return [=](Twin& t, bool inc) {
                return inc ? t.refresh.SetPortRcvStatusMap(port, cards)
                           : ReferenceStoreChanged(t, t.cards.SetPortRcvStatusMap(port, cards), Rule::Walked);
            };
        }
        if (r < 22) {
            name = "RemoveRcvStatus";
            return [=](Twin& t, bool inc) {
                return inc ? t.refresh.RemoveRcvStatus(port, index)
                           : ReferenceStoreChanged(t, t.cards.RemoveRcvStatus(port, index), Rule::ListOrder);
            };
        }
        if (r < 24) {
            name = "RemoveRcvStatusList";
            RcvCardKeyList keys;
            for (int n = Pick(4); n > 0; --n)
                keys.push_back(SRcvCardKey{Port(), Pick(kIndexes)});
            return [=](Twin& t, bool inc) {
                return inc ? t.refresh.RemoveRcvStatusList(keys)
                           : ReferenceStoreChanged(t, t.cards.RemoveRcvStatusList(keys), Rule::ListOrder);
            };
        }
        if (r < 26) {
            name = "SetRcvStatusList";
            const RcvStatusArray list = List(10);
            return [=](Twin& t, bool inc) {
                if (inc)
                    return t.refresh.SetRcvStatusList(list);
                if (!t.cards.SetRcvStatusList(list))
                    return false;
                FullRederivation(t, list, Rule::ListOrder);
                return true;
            };
        }
        if (r < 27) {
            name = "RefreshCabinetGamuts";
            return [=](Twin& t, bool inc) {
                if (inc)
                    t.refresh.RefreshCabinetGamuts();
                else
                    ReferenceStoreChanged(t, true, Rule::Untouched);
                return true;
            };
        }
        if (r < 35) {
            // Store-only changes: the next refresh must see them.
            const int kind = Pick(7);
            const ERcvCaliMode mode = Mode();
            const SPColorGamutInfo gamut = Gamut(Pick(kGamuts));
            const SPModuleInfo module = Module();
            const int key = Pick(4);
            const int pick = Pick(1000);
            const bool after = Pick(2) == 0;
            const int32_t global = int32_t(Pick(5));
            OutputPortList kept;
            for (const SOutputMask& p : kPorts) {
                if (Pick(3) != 0) {
                    SOutputPortInfo info;
                    info.sPortMask = p;
                    kept.push_back(info);
                }
            }
            const char* names[] = {"SetRcvCaliMode",  "SetAllRcvCaliMode",   "SetRcvColorGamut",  "SetModuleInfo",
                                   "SetModuleColorGamut", "ClearPortRcvStatus", "SyncOutputPorts"};
            name = names[kind];
            return [=](Twin& t, bool) {
                // Edits go to a stored card (and a module of it) mostly.
                RcvStatusArray all;
                t.cards.GetRcvStatusArray(all);
                SOutputMask on = port;
                int32_t at = index;
                int32_t jx = 0;
                int32_t in = 0;
                if (!all.empty() && pick % 4 != 0) {
                    RcvStatusMap held;
                    t.cards.GetRcvStatusList(held);
                    int n = pick % int(all.size());
                    for (const auto& p : held) {
                        for (const auto& card : p.second) {
                            if (n-- != 0)
                                continue;
                            on = p.first;
                            at = card.first;
                            if (!card.second.moduleInfos.empty()) {
                                const SPModuleInfo& m = card.second.moduleInfos.begin()->second;
                                jx = m.jxIndex;
                                in = m.inIndex;
                            }
                        }
                    }
                }
                switch (kind) {
                case 0: return t.cards.SetRcvCaliMode(on, at, mode);
                case 1: return t.cards.SetAllRcvCaliMode(mode);
                case 2: return t.cards.SetRcvColorGamut(on, at, gamut, gamut);
                case 3: return t.cards.SetModuleInfo(on, at, key, module);
                case 4: return t.cards.SetModuleColorGamut(after, on, at, jx, in, gamut);
                case 5: t.cards.ClearPortRcvStatus(global); return true;
                default: t.cards.SyncOutputPorts(kept); return true;
                }
            };
        }
        if (r < 36) {
            name = "ClearRcvStatus";
            return [](Twin& t, bool) {
                t.cards.ClearRcvStatus();
                return true;
            };
        }
        // What other features set on their own: kept unless a card rewrites it.
        name = "derived data set from outside";
        const int32_t type = int32_t(kTypes[Pick(4)]);
        const bool flag = Pick(2) == 0;
        const int32_t cali = int32_t(Mode());
        return [=](Twin& t, bool) {
            t.layout.SetCabinetTypeFlag(type, flag);
            t.vrax.SetCalibrationType(cali);
            t.dyna.SetDynaGamutLumaPercent(uint32_t(type), 1);
            return true;
        };
    }
};

uint64_t Bits(double v)
{
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

std::vector<uint64_t> Achievable(const SCabinetColorSpace& s)
{
    return {Bits(s.achievaleRedL),   Bits(s.achievaleRedX),   Bits(s.achievaleRedY),   Bits(s.achievaleGreenL),
            Bits(s.achievaleGreenX), Bits(s.achievaleGreenY), Bits(s.achievaleBlueL),  Bits(s.achievaleBlueX),
            Bits(s.achievaleBlueY),  Bits(s.achievaleWhiteL), Bits(s.achievaleWhiteX), Bits(s.achievaleWhiteY)};
}

std::vector<uint32_t> Bits(const SPColorGamutInfo& g)
{
    const float v[] = {g.rb, g.rx, g.ry, g.gb, g.gx, g.gy, g.bb, g.bx, g.by, g.wb, g.wx, g.wy};
    std::vector<uint32_t> out(12);
    std::memcpy(out.data(), v, sizeof v);
    return out;
}

// Field by field, gamuts bit for bit.
void ExpectSameSummary(const SRcvCardSummary& kept, const SRcvCardSummary& folded)
{
    ASSERT_EQ(kept.types.size(), folded.types.size());
    for (size_t i = 0; i < kept.types.size(); ++i) {
        EXPECT_EQ(kept.types[i].paramId, folded.types[i].paramId);
        EXPECT_EQ(kept.types[i].gamutsDiffer, folded.types[i].gamutsDiffer) << "type " << kept.types[i].paramId;
        EXPECT_EQ(Bits(kept.types[i].typeGamut), Bits(folded.types[i].typeGamut)) << "type " << kept.types[i].paramId;
    }
    EXPECT_EQ(kept.cardCount, folded.cardCount);
    EXPECT_EQ(kept.commonMode, folded.commonMode);
    EXPECT_EQ(kept.firstTyped, folded.firstTyped);
    EXPECT_EQ(kept.firstMode, folded.firstMode);
    EXPECT_EQ(kept.typedModeCount, folded.typedModeCount);
    EXPECT_EQ(kept.typedMode, folded.typedMode);
}

void ExpectSameDerivedData(Twin& a, Twin& b)
{
    for (uint32_t type : kTypes) {
        EXPECT_EQ(a.layout.GetCabinetTypeFlag(int32_t(type)), b.layout.GetCabinetTypeFlag(int32_t(type)))
            << "type " << type;
        EXPECT_EQ(Achievable(a.layout.GetCabinetParam(int32_t(type)).colorSpace),
                  Achievable(b.layout.GetCabinetParam(int32_t(type)).colorSpace))
            << "type " << type;
        EXPECT_EQ(Achievable(a.library.GetPackageRecordAt(type).colorSpace),
                  Achievable(b.library.GetPackageRecordAt(type).colorSpace))
            << "type " << type;
        EXPECT_EQ(a.dyna.HasDynaGamutLuma(type), b.dyna.HasDynaGamutLuma(type)) << "type " << type;
    }
    EXPECT_EQ(a.vrax.GetCalibrationType(), b.vrax.GetCalibrationType());
}

constexpr int kStepsPerRun = 1500;
const uint32_t kSeeds[] = {1, 2, 86, 2024};

} // namespace

// The store's kept summary equals a fold over every stored card after each
// store, replacement, removal, clear, port sync and card edit.
TEST(RcvStatusIncrementalTest, KeptSummaryEqualsAFoldOfEveryCard)
{
    for (uint32_t seed : kSeeds) {
        CSteps steps(seed);
        Twin t;
        for (int i = 0; i < kStepsPerRun; ++i) {
            std::string name;
            const Step step = steps.Next(name);
            step(t, true);
            SRcvCardSummary kept;
            t.cards.GetCardSummary(kept);
            std::vector<SRcvCardDigest> digests;
            t.cards.GetCardDigests(digests);
            SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(i) + ": " + name);
            ExpectSameSummary(kept, SummarizeCards(digests));
            if (HasFailure())
                return;
        }
    }
}

// The device's refresh from the kept summary leaves every type flag, type
// gamut (layout and library), luma entry and the calibration type exactly
// as a full re-derivation from every stored record on a twin device, and
// every operation reports the same change.
TEST(RcvStatusIncrementalTest, RefreshEqualsAFullRederivation)
{
    for (uint32_t seed : kSeeds) {
        CSteps steps(seed);
        Twin incremental;
        Twin reference;
        size_t mostCards = 0;
        for (int i = 0; i < kStepsPerRun; ++i) {
            std::string name;
            const Step step = steps.Next(name);
            SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(i) + ": " + name);
            EXPECT_EQ(step(incremental, true), step(reference, false));
            ExpectSameDerivedData(incremental, reference);
            EXPECT_EQ(incremental.cards.GetRcvStatusCount(), reference.cards.GetRcvStatusCount());
            mostCards = std::max(mostCards, size_t(incremental.cards.GetRcvStatusCount()));
            if (HasFailure())
                return;
        }
        // The runs reach well-filled stores, not only near-empty ones.
        EXPECT_GE(mostCards, 15u) << "seed " << seed;
    }
}
