// The card-status store: what each operation files, replaces and removes,
// which port a global index finds, the change rules of the card setters,
// and that absent ports and cards are never created by a setter.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "status/RcvStatusData.h"

namespace {

SOutputMask Port(int32_t slot, int32_t global) { return SOutputMask{slot, 1, 0, global}; }

SReceiverStatus Card(const SOutputMask& port, int32_t index)
{
    SReceiverStatus s;
    s.sPortMask = port;
    s.index = index;
    s.sSerialNum = "S" + std::to_string(port.globalPortIndex) + "-" + std::to_string(index);
    return s;
}

size_t CardCount(const CRcvStatusData& store)
{
    RcvStatusArray all;
    store.GetRcvStatusArray(all);
    return all.size();
}

} // namespace

// Filing one record: the port is created; a record equal but for the
// counters and brightness is no change, yet it is kept, in each of the
// three ways a record is stored (one card, a port's map, the whole list):
// cleared counters must reach the views and the upgrade check.
TEST(RcvStatusDataTest, RecordsDifferingOnlyInCountersAreKeptWithoutAChange)
{
    CRcvStatusData store;
    const SOutputMask p = Port(1, 0);
    SReceiverStatus card = Card(p, 2);
    card.uiErrorFrameCount = 5;
    card.uiFrameSum = 5000;
    EXPECT_TRUE(store.SetRcvStatus(p, card));
    card.uiErrorFrameCount = 0;
    card.uiFrameSum = 0;
    card.curBrightness = 0.5f;
    EXPECT_FALSE(store.SetRcvStatus(p, card));
    SReceiverStatus out;
    ASSERT_TRUE(store.GetRcvStatus(p, 2, out));
    EXPECT_EQ(out.uiErrorFrameCount, 0u);
    EXPECT_EQ(out.uiFrameSum, 0u);
    EXPECT_EQ(out.curBrightness, 0.5f);
    card.iArmVersionSub = 1;
    EXPECT_TRUE(store.SetRcvStatus(p, card));

    card.uiErrorFrameCount = 11;
    EXPECT_FALSE(store.SetPortRcvStatusMap(p, {{2, card}}));
    ASSERT_TRUE(store.GetRcvStatus(p, 2, out));
    EXPECT_EQ(out.uiErrorFrameCount, 11u);

    card.uiErrorFrameCount = 12;
    EXPECT_FALSE(store.SetRcvStatusList({card}));
    ASSERT_TRUE(store.GetRcvStatus(p, 2, out));
    EXPECT_EQ(out.uiErrorFrameCount, 12u);

    card.uiErrorFrameCount = 13;
    EXPECT_FALSE(store.UpdateRcvStatusList({card}));
    ASSERT_TRUE(store.GetRcvStatus(p, 2, out));
    EXPECT_EQ(out.uiErrorFrameCount, 13u);
}

// Lists: later duplicates win, removals keep or drop the port entry, a
// whole replacement is no change when equal and clears with an empty list.
TEST(RcvStatusDataTest, ListOperations)
{
    CRcvStatusData store;
    const SOutputMask p = Port(1, 0);
    const SOutputMask q = Port(2, 1);
    SReceiverStatus later = Card(p, 0);
    later.type = 7;
    EXPECT_TRUE(store.UpdateRcvStatusList({Card(p, 0), Card(q, 0), later}));
    EXPECT_FALSE(store.UpdateRcvStatusList({later}));
    SReceiverStatus out;
    ASSERT_TRUE(store.GetRcvStatus(p, 0, out));
    EXPECT_EQ(out.type, 7);

    EXPECT_TRUE(store.RemoveRcvStatus(q, 0));
    EXPECT_FALSE(store.RemoveRcvStatus(q, 0));
    RcvStatusMap map;
    store.GetRcvStatusList(map);
    ASSERT_EQ(map.count(q), 1u);
    EXPECT_TRUE(map[q].empty());

    EXPECT_FALSE(store.RemoveRcvStatusList({}));
    EXPECT_TRUE(store.RemoveRcvStatusList({SRcvCardKey{p, 0}, SRcvCardKey{p, 5}}));
    store.GetRcvStatusList(map);
    EXPECT_EQ(map.count(p), 0u);

    const RcvStatusArray list = {Card(q, 1), Card(p, 3)};
    EXPECT_TRUE(store.SetRcvStatusList(list));
    EXPECT_FALSE(store.SetRcvStatusList({Card(p, 3), Card(q, 1)}));
    RcvStatusArray all;
    store.GetRcvStatusArray(all);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].sPortMask, p);  // ports in order
    EXPECT_TRUE(store.SetRcvStatusList({}));
    store.GetRcvStatusList(map);
    EXPECT_TRUE(map.empty());
    EXPECT_FALSE(store.SetRcvStatusList({}));
}

// A port's card map: an absent port is entered even when nothing changes.
TEST(RcvStatusDataTest, PortCardMap)
{
    CRcvStatusData store;
    const SOutputMask p = Port(1, 4);
    EXPECT_FALSE(store.SetPortRcvStatusMap(p, {}));
    RcvStatusMap map;
    store.GetRcvStatusList(map);
    ASSERT_EQ(map.size(), 1u);
    EXPECT_TRUE(map.begin()->second.empty());

    RcvStatusPortMap cards{{0, Card(Port(9, 9), 0)}};
    EXPECT_TRUE(store.SetPortRcvStatusMap(p, cards));
    EXPECT_FALSE(store.SetPortRcvStatusMap(p, cards));
    RcvStatusPortMap out{{5, Card(p, 5)}};
    store.GetPortRcvStatusMap(p, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out.begin()->second.sPortMask, Port(9, 9));  // stored as given
    store.GetPortRcvStatusMap(Port(3, 3), out);
    EXPECT_TRUE(out.empty());
}

// The counts agree with the records a copy would give: every port's cards
// (an empty port adds none), one port's, 0 for a port not stored.
TEST(RcvStatusDataTest, CountsWithoutCopying)
{
    CRcvStatusData store;
    EXPECT_EQ(store.GetRcvStatusCount(), 0);
    store.SetPortRcvStatusMap(Port(1, 0), {});
    for (int32_t i : {0, 1, 5})
        store.SetRcvStatus(Port(2, 1), Card(Port(2, 1), i));
    store.SetRcvStatus(Port(3, 1), Card(Port(3, 1), 0));  // same global index, another port
    EXPECT_EQ(store.GetRcvStatusCount(), int32_t(CardCount(store)));
    EXPECT_EQ(store.GetRcvStatusCount(), 4);
    EXPECT_EQ(store.GetPortRcvStatusCount(Port(2, 1)), 3);
    EXPECT_EQ(store.GetPortRcvStatusCount(Port(1, 0)), 0);
    EXPECT_EQ(store.GetPortRcvStatusCount(Port(7, 7)), 0);
    store.ClearRcvStatus();
    EXPECT_EQ(store.GetRcvStatusCount(), 0);
}

// Two ports with one global index: lookups and clears by that index act on
// the first port in port order only.
TEST(RcvStatusDataTest, GlobalIndexFindsTheFirstPort)
{
    CRcvStatusData store;
    const SOutputMask first = Port(1, 2);
    const SOutputMask second = Port(2, 2);
    store.SetRcvStatusList({Card(first, 0), Card(second, 0), Card(second, 1)});
    SReceiverStatus out;
    ASSERT_TRUE(store.GetRcvStatusByIndex(2, 0, out));
    EXPECT_EQ(out.sPortMask, first);
    EXPECT_FALSE(store.GetRcvStatusByIndex(2, 1, out));
    EXPECT_FALSE(store.GetRcvStatusByIndex(-1, 0, out));
    EXPECT_FALSE(store.GetRcvStatusByIndex(2, -1, out));
    store.ClearPortRcvStatus(2);
    EXPECT_EQ(CardCount(store), 2u);
    EXPECT_FALSE(store.GetRcvStatus(first, 0, out));
}

// The change rules of the card setters, each from a fresh stored card.
TEST(RcvStatusDataTest, CardSetterChangeRules)
{
    const SOutputMask p = Port(1, 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<bool(CRcvStatusData&)> call;
        bool result;
    };
    SPColorGamutInfo other;
    other.gx = 0.2f;
    SPColorGamutInfo nanGamut;
    nanGamut.wy = nan;
    SPModuleInfo module;
    module.jxIndex = 1;
    module.inIndex = 2;
    const std::vector<Case> cases = {
        {"beacon same", [&](CRcvStatusData& s) { return s.SetBeaconEnable(p, 0, false); }, false},
        {"beacon on", [&](CRcvStatusData& s) { return s.SetBeaconEnable(p, 0, true); }, true},
        {"test rate 0.000005", [&](CRcvStatusData& s) { return s.SetRcvTestMode(p, 0, enTest_None, 60.000005f); }, false},
        {"test rate 0.00002", [&](CRcvStatusData& s) { return s.SetRcvTestMode(p, 0, enTest_None, 60.00002f); }, true},
        {"test mode", [&](CRcvStatusData& s) { return s.SetRcvTestMode(p, 0, enTest_Red, 60.0f); }, true},
        {"cali same", [&](CRcvStatusData& s) { return s.SetRcvCaliMode(p, 0, enCaliOff); }, false},
        {"cali", [&](CRcvStatusData& s) { return s.SetRcvCaliMode(p, 0, enRcvColorCabi); }, true},
        {"gamut same", [&](CRcvStatusData& s) { return s.SetRcvColorGamut(p, 0, SPColorGamutInfo(), SPColorGamutInfo()); }, false},
        {"gamut other", [&](CRcvStatusData& s) { return s.SetRcvColorGamut(p, 0, SPColorGamutInfo(), other); }, true},
        {"upgrade same", [&](CRcvStatusData& s) { return s.SetRcvUpgradeStatus(p, 0, SRcvUpgradeStatus()); }, false},
        {"upgrade cur", [&](CRcvStatusData& s) { return s.SetRcvUpgradeCurStatus(p, 0, 3); }, true},
        {"brightness same", [&](CRcvStatusData& s) { return s.SetCurBrightness(p, 0, 1.0f); }, false},
        {"brightness NaN", [&](CRcvStatusData& s) { return s.SetCurBrightness(p, 0, nan); }, true},
        {"module new", [&](CRcvStatusData& s) { return s.SetModuleInfo(p, 0, 4, module); }, true},
        {"module gamut none", [&](CRcvStatusData& s) { return s.SetModuleColorGamut(true, p, 0, 1, 2, other); }, false},
        {"advanced seam", [&](CRcvStatusData& s) { return s.SetAllAdvSeamEnable(true); }, true},
        {"all cali", [&](CRcvStatusData& s) { return s.SetAllRcvCaliMode(enCaliOff); }, true},
        {"reset upgrade", [&](CRcvStatusData& s) { return s.ResetAllRcvUpgradeStatus(); }, true},
    };
    SReceiverStatus held = Card(p, 0);
    held.fTestModeFrameRate = 60.0f;
    for (const Case& c : cases) {
        CRcvStatusData store;
        store.SetRcvStatus(p, held);
        EXPECT_EQ(c.call(store), c.result) << c.what;
    }

    // A NaN (the field of an erased block) is the same only as a NaN, never
    // as a number, and a NaN held lets the same values be stored again; a
    // module gamut is overwritten without comparison.
    CRcvStatusData store;
    store.SetRcvStatus(p, Card(p, 0));
    EXPECT_TRUE(store.SetRcvColorGamut(p, 0, nanGamut, nanGamut));
    SReceiverStatus withNaN = Card(p, 0);
    withNaN.after = nanGamut;
    withNaN.type = 1;
    store.SetRcvStatus(p, withNaN);
    EXPECT_TRUE(store.SetRcvColorGamut(p, 0, nanGamut, nanGamut));
    EXPECT_TRUE(store.SetRcvColorGamut(p, 0, nanGamut, nanGamut));
    EXPECT_TRUE(store.SetModuleInfo(p, 0, 4, module));
    EXPECT_FALSE(store.SetModuleInfo(p, 0, 4, module));
    EXPECT_TRUE(store.SetModuleColorGamut(false, p, 0, 1, 2, SPColorGamutInfo()));
    SPModuleInfo back;
    ASSERT_TRUE(store.GetModuleInfo(p, 0, 4, back));
    EXPECT_FALSE(store.GetModuleInfo(p, 0, 5, back));
    EXPECT_TRUE(store.SetAllAdvSeamEnable(true));
    EXPECT_TRUE(store.GetAdvSeamEnable());
}

// Setters on a port or card that is not stored answer false and create nothing.
TEST(RcvStatusDataTest, AbsentCardsAreNeverCreated)
{
    const SOutputMask p = Port(1, 0);
    const SOutputMask absent = Port(5, 5);
    CRcvStatusData store;
    store.SetRcvStatus(p, Card(p, 0));
    const std::vector<std::pair<const char*, std::function<bool()>>> calls = {
        {"beacon", [&] { return store.SetBeaconEnable(absent, 0, true); }},
        {"beacon card", [&] { return store.SetBeaconEnable(p, 1, true); }},
        {"test mode", [&] { return store.SetRcvTestMode(p, 1, enTest_Red, 1.0f); }},
        {"cali", [&] { return store.SetRcvCaliMode(absent, 0, enRcvBrightCali); }},
        {"osd", [&] { return store.SetOSDEnable(p, 9, true); }},
        {"font", [&] { return store.SetLargeFont(absent, 0, true); }},
        {"gamut", [&] { return store.SetRcvColorGamut(p, 1, SPColorGamutInfo(), SPColorGamutInfo()); }},
        {"cable", [&] { return store.ClearCableError(absent); }},
        {"upgrade", [&] { return store.SetRcvUpgradeCurStatus(absent, 0, 1); }},
        {"brightness", [&] { return store.SetCurBrightness(p, 1, 0.5f); }},
        {"module", [&] { return store.SetModuleInfo(p, 1, 0, SPModuleInfo()); }},
        {"remove", [&] { return store.RemoveRcvStatus(absent, 0); }},
    };
    for (const auto& c : calls)
        EXPECT_FALSE(c.second()) << c.first;
    RcvStatusMap map;
    store.GetRcvStatusList(map);
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(CardCount(store), 1u);
    EXPECT_FALSE(CRcvStatusData().GetAdvSeamEnable());
    EXPECT_TRUE(CRcvStatusData().SetAllRcvCaliMode(enRcvBrightCali));
}

// Cable counters: one port by its mask, or every card for global index -1.
TEST(RcvStatusDataTest, ClearCableError)
{
    CRcvStatusData empty;
    EXPECT_TRUE(empty.ClearCableError(SOutputMask{}));
    CRcvStatusData store;
    const SOutputMask p = Port(1, 0);
    const SOutputMask q = Port(2, 1);
    SReceiverStatus a = Card(p, 0);
    a.uiErrorFrameCount = 4;
    a.uiFrameSum = 100;
    SReceiverStatus b = Card(q, 0);
    b.uiErrorFrameCount = 2;
    store.SetRcvStatusList({a, b});
    EXPECT_TRUE(store.ClearCableError(p));
    SReceiverStatus out;
    store.GetRcvStatus(p, 0, out);
    EXPECT_EQ(out.uiFrameSum, 0u);
    store.GetRcvStatus(q, 0, out);
    EXPECT_EQ(out.uiErrorFrameCount, 2u);
    EXPECT_TRUE(store.ClearCableError(SOutputMask{}));
    store.GetRcvStatus(q, 0, out);
    EXPECT_EQ(out.uiErrorFrameCount, 0u);
}

// Synchronising with the output ports keeps the cards of ports still
// listed, adds new ports empty and drops the others.
TEST(RcvStatusDataTest, SyncOutputPorts)
{
    CRcvStatusData store;
    const SOutputMask p = Port(1, 0);
    const SOutputMask q = Port(2, 1);
    store.SetRcvStatusList({Card(p, 0), Card(q, 0)});
    SPortStatusInfo kept;
    kept.sPortMask = p;
    SPortStatusInfo fresh;
    fresh.sPortMask = Port(3, 2);
    store.SyncOutputPorts({kept, fresh, kept});
    RcvStatusMap map;
    store.GetRcvStatusList(map);
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map[p].size(), 1u);
    EXPECT_TRUE(map[Port(3, 2)].empty());
    store.SyncOutputPorts({});
    store.GetRcvStatusList(map);
    EXPECT_TRUE(map.empty());
}
