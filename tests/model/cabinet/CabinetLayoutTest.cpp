// The cabinet layout model: its default layer, layer renumbering, type
// counting against the library, the receiving card behind a cabinet, the
// change rule of its setters and the defaults it gives for absent ids.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "CabinetFixture.h"
#include "VelmoraTQModel/PackedValue.h"

using namespace cabtest;

namespace {

SLayerInfo Layer(uint32_t n, int32_t z)
{
    SLayerInfo l;
    l.id = Id(n);
    l.name = "L" + std::to_string(n);
    l.zOrder = z;
    return l;
}

SGroupInfo Group(uint32_t n)
{
    SGroupInfo g;
    g.id = Id(n);
    g.name = "G" + std::to_string(n);
    return g;
}

SReceiverStatus Card(int32_t globalPort, int32_t index)
{
    SReceiverStatus s;
    s.sPortMask = SOutputMask{1, 2, 0, globalPort};
    s.index = index;
    s.sSerialNum = "card " + std::to_string(globalPort) + "/" + std::to_string(index);
    return s;
}

} // namespace

// A new layout holds exactly the default tier, reachable by index 0 only.
TEST(CabinetLayoutTest, NewLayoutHoldsTheDefaultTier)
{
    Device d;
    ASSERT_EQ(d.layout.GetLayerCount(), 1);
    const SUUID id = d.layout.GetLayerAt(0);
    EXPECT_EQ(tq::GuidToText(id), "DB0954DB-19A5-40CC-AD62434FBED000F1");
    const SLayerInfo layer = d.layout.GetLayer(id);
    EXPECT_EQ(layer.id, id);
    EXPECT_EQ(layer.name, "Tier 1");
    EXPECT_EQ(layer.zOrder, 0);
    EXPECT_TRUE(layer.bShow);
    EXPECT_EQ(d.layout.GetLayerAt(1), SUUID());
    EXPECT_EQ(d.layout.GetLayerAt(-1), SUUID());
    EXPECT_EQ(d.layout.GetGroupCount(), 0);
    EXPECT_EQ(d.layout.GetCabinetCount(), 0);

    // Reset keeps only the layer it is given.
    d.layout.AddCabinet(Cabinet(1));
    d.layout.SetCabinetTypeFlag(5, true);
    d.layout.Reset(Id(9), "New");
    EXPECT_EQ(d.layout.GetLayerCount(), 1);
    EXPECT_EQ(d.layout.GetLayerName(Id(9)), "New");
    EXPECT_EQ(d.layout.GetCabinetCount(), 0);
    EXPECT_FALSE(d.layout.GetCabinetTypeFlag(5));
}

// Deleting a layer closes the gap in the z-orders above it; cabinets keep
// naming the deleted layer.
TEST(CabinetLayoutTest, DeletingALayerRenumbersTheOnesAbove)
{
    Device d;
    EXPECT_TRUE(d.layout.ClearLayers());
    EXPECT_FALSE(d.layout.ClearLayers());
    for (uint32_t i = 0; i < 4; ++i)
        d.layout.AddLayer(Layer(10 + i, int32_t(i)));
    SCabinetInfo c = Cabinet(1);
    c.BelongLayer = Id(11);
    d.layout.AddCabinet(c);

    EXPECT_TRUE(d.layout.DeleteLayer(Id(11)));
    EXPECT_FALSE(d.layout.DeleteLayer(Id(11)));
    EXPECT_EQ(d.layout.GetLayerZOrder(Id(10)), 0);
    EXPECT_EQ(d.layout.GetLayerZOrder(Id(12)), 1);
    EXPECT_EQ(d.layout.GetLayerZOrder(Id(13)), 2);
    EXPECT_EQ(d.layout.GetCabinetBelongLayer(Id(1)), Id(11));
}

// GetLayerList appends in descending id order; the group and cabinet lists
// replace what the caller's list held, in id order.
TEST(CabinetLayoutTest, ListsAndTheirOrder)
{
    Device d;
    d.layout.ClearLayers();
    d.layout.AddLayer(Layer(2, 0));
    d.layout.AddLayer(Layer(7, 1));
    LayerInfoList layers{Layer(99, 5)};
    EXPECT_TRUE(d.layout.GetLayerList(layers));
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0].id, Id(99));
    EXPECT_EQ(layers[1].id, Id(7));
    EXPECT_EQ(layers[2].id, Id(2));

    d.layout.AddGroup(Group(8));
    d.layout.AddGroup(Group(3));
    GroupInfoList groups{Group(50)};
    d.layout.GetGroupList(groups);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].id, Id(3));
    EXPECT_EQ(d.layout.GetGroupAt(1), Id(8));

    d.layout.AddCabinet(Cabinet(6));
    d.layout.AddCabinet(Cabinet(4));
    CabinetInfoList cabinets{Cabinet(70)};
    d.layout.GetCabinetList(cabinets);
    ASSERT_EQ(cabinets.size(), 2u);
    EXPECT_EQ(cabinets[0].id, Id(4));
    EXPECT_EQ(cabinets[1].id, Id(6));
}

// A parameter entry per type in use, counted by the cabinets of that type;
// a type the library does not define gets no entry.
TEST(CabinetLayoutTest, TypesAreCountedAgainstTheLibrary)
{
    Device d;
    d.DefineTypes({5, 7});
    d.layout.AddCabinet(Cabinet(1, 5));
    d.layout.AddCabinet(Cabinet(2, 5));
    d.layout.AddCabinet(Cabinet(3, 7));
    EXPECT_EQ(d.layout.GetCabinetCountOfParam(5), 2);
    EXPECT_EQ(d.layout.GetCabinetCountOfParam(7), 1);
    EXPECT_EQ(d.layout.GetCabinetParam(7).paramName, "type 7");

    EXPECT_TRUE(d.layout.DeleteCabinet(Id(1)));
    EXPECT_EQ(d.layout.GetCabinetCountOfParam(5), 1);
    EXPECT_TRUE(d.layout.HasCabinetParam(5));

    EXPECT_TRUE(d.layout.SetCabinetParamType(Id(3), 5));
    EXPECT_FALSE(d.layout.HasCabinetParam(7));
    EXPECT_EQ(d.layout.GetCabinetCountOfParam(5), 2);
    // Retyping to the type held is still a success, and counts stay right.
    EXPECT_TRUE(d.layout.SetCabinetParamType(Id(3), 5));
    EXPECT_EQ(d.layout.GetCabinetCountOfParam(5), 2);

    // Adding over a held id replaces the cabinet: its type is counted once,
    // and a new type takes the count from the old one.
    d.layout.AddCabinet(Cabinet(2, 5));
    d.layout.AddCabinet(Cabinet(2, 5));
    EXPECT_EQ(d.layout.GetCabinetCountOfParam(5), 2);
    d.layout.AddCabinet(Cabinet(2, 7));
    EXPECT_EQ(d.layout.GetCabinetCountOfParam(5), 1);
    EXPECT_EQ(d.layout.GetCabinetCountOfParam(7), 1);
    d.layout.AddCabinet(Cabinet(2, 5));
    EXPECT_EQ(d.layout.GetCabinetCountOfParam(5), 2);
    EXPECT_FALSE(d.layout.HasCabinetParam(7));
    EXPECT_EQ(d.layout.GetCabinetCount(), 2);
    // The entry of a type that stays in use keeps what was stored in it.
    d.layout.DeleteCabinet(Id(3));
    SCabinetColorSpace measured;
    measured.achievaleRedL = 12.5;
    ASSERT_TRUE(d.layout.SetUsedParamColorSpace(5, measured));
    d.layout.AddCabinet(Cabinet(2, 5));
    EXPECT_EQ(d.layout.GetCabinetParam(5).colorSpace.achievaleRedL, 12.5);
    EXPECT_EQ(d.layout.GetCabinetCountOfParam(5), 1);
    d.layout.AddCabinet(Cabinet(3, 5));

    d.layout.AddCabinet(Cabinet(4, 9));
    EXPECT_FALSE(d.layout.HasCabinetParam(9));
    EXPECT_EQ(d.layout.GetCabinetParam(9).paramID, 0u);
    EXPECT_EQ(d.layout.GetCabinetCountOfParam(9), 0);
    CabinetParamList params;
    d.layout.GetCabinetParamList(params);
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0].paramID, 5u);

    // The project reader's entries start at count 0 and are never doubled.
    SCabinetParam other = TypeRecord(5, Id(0xBB));
    EXPECT_TRUE(d.layout.AddCabinetParam(other));
    EXPECT_EQ(d.layout.GetCabinetParam(5).packID, Id(0xAA));
}

// ClearCabinets keeps or drops the parameter entries; on an empty layout it
// answers false and changes nothing.
TEST(CabinetLayoutTest, ClearCabinetsWithAndWithoutEntries)
{
    for (bool keep : {true, false}) {
        Device d;
        d.DefineTypes({5});
        EXPECT_FALSE(d.layout.ClearCabinets(keep));
        d.layout.AddCabinet(Cabinet(1, 5));
        d.layout.AddCabinet(Cabinet(2, 5));
        EXPECT_TRUE(d.layout.ClearCabinets(keep));
        EXPECT_EQ(d.layout.GetCabinetCount(), 0);
        EXPECT_EQ(d.layout.HasCabinetParam(5), keep);
        EXPECT_EQ(d.layout.GetCabinetCountOfParam(5), keep ? 2 : 0);
        CabinetInfoList onPort;
        d.layout.GetCabinetListOfPort(0, onPort);
        EXPECT_TRUE(onPort.empty());
    }
}

// The bounding rectangle of a port's cabinets (all of them for -1).
TEST(CabinetLayoutTest, CabinetsRect)
{
    Device d;
    SCabinetsRect none = d.layout.GetCabinetsRect(-1);
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.width, 0);
    SCabinetInfo a = Cabinet(1, 0, 0);
    SCabinetInfo b = Cabinet(2, 0, 1);
    b.PositonX = 128;
    d.layout.AddCabinet(a);
    d.layout.AddCabinet(b);
    const SCabinetsRect all = d.layout.GetCabinetsRect(-1);
    EXPECT_EQ(all.x, 0);
    EXPECT_EQ(all.y, 0);
    EXPECT_EQ(all.width, 256);
    EXPECT_EQ(all.height, 128);
    const SCabinetsRect port1 = d.layout.GetCabinetsRect(1);
    EXPECT_EQ(port1.x, 128);
    EXPECT_EQ(port1.width, 128);
    EXPECT_EQ(d.layout.GetCabinetsRect(5).height, 0);
}

// The per-port lists follow cabinets that move to another port by being
// added again, and deletions.
TEST(CabinetLayoutTest, PortListsFollowChanges)
{
    Device d;
    for (uint32_t n = 1; n <= 6; ++n)
        d.layout.AddCabinet(Cabinet(7 - n, 0, int32_t(n % 2)));
    CabinetInfoList list;
    d.layout.GetCabinetListOfPort(1, list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].id, Id(2));
    EXPECT_EQ(list[2].id, Id(6));

    d.layout.AddCabinet(Cabinet(2, 0, 0));  // moves to port 0
    d.layout.DeleteCabinet(Id(6));
    d.layout.GetCabinetListOfPort(1, list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].id, Id(4));
    d.layout.GetCabinetListOfPort(0, list);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].id, Id(1));
    EXPECT_EQ(list[1].id, Id(2));
    d.layout.GetCabinetListOfPort(-1, list);
    EXPECT_EQ(list.size(), 5u);
}

// The card behind a cabinet: counted from the other end of the port's chain
// while the fail-over role is 2 (cabinet and group lookups), never for the
// lookup by type.
TEST(CabinetLayoutTest, CardBehindACabinetFollowsTheFailOverRole)
{
    Device d;
    d.DefineTypes({5});
    SGroupInfo g = Group(100);
    d.layout.AddGroup(g);
    RcvStatusArray cards;
    for (int32_t i = 0; i < 4; ++i) {
        cards.push_back(Card(3, i));
        SCabinetInfo c = Cabinet(uint32_t(i + 1), 5, 3, i);
        c.BelongGroup = Id(100);
        d.layout.AddCabinet(c);
    }
    d.cards.SetRcvStatusList(cards);

    SReceiverStatus out;
    ASSERT_TRUE(d.layout.GetCabinetRcvStatus(Id(1), out));
    EXPECT_EQ(out.index, 0);
    d.failover.SetFailOverRole(2);
    ASSERT_TRUE(d.layout.GetCabinetRcvStatus(Id(1), out));
    EXPECT_EQ(out.index, 3);
    EXPECT_EQ(d.layout.ConvertRcvIndex(3, 0), 3);
    EXPECT_EQ(d.layout.ConvertRcvIndex(3, 3), 0);
    EXPECT_EQ(d.layout.ConvertRcvIndex(3, 4), -1);
    EXPECT_EQ(d.layout.ConvertRcvIndex(3, -1), -1);
    EXPECT_EQ(d.layout.ConvertRcvIndex(-1, 0), 3);  // every cabinet counts

    RcvStatusList byGroup;
    ASSERT_TRUE(d.layout.GetGroupRcvStatusList(Id(100), byGroup));
    ASSERT_EQ(byGroup.size(), 4u);
    EXPECT_EQ(byGroup[0].index, 3);
    RcvStatusList byType;
    ASSERT_TRUE(d.layout.GetTypeRcvStatusList(5, byType));
    ASSERT_EQ(byType.size(), 4u);
    EXPECT_EQ(byType[0].index, 0);

    // A cabinet without a card place, and a place past the chain's end.
    d.layout.SetCabinetStringIndex(Id(2), -1);
    EXPECT_FALSE(d.layout.GetCabinetRcvStatus(Id(2), out));
    d.layout.SetCabinetStringIndex(Id(2), 9);
    EXPECT_FALSE(d.layout.GetCabinetRcvStatus(Id(2), out));
    d.failover.SetFailOverRole(0);
    EXPECT_EQ(d.layout.ConvertRcvIndex(3, 9), 9);
    EXPECT_FALSE(d.layout.GetCabinetRcvStatus(Id(2), out));

    RcvStatusList none;
    EXPECT_FALSE(d.layout.GetTypeRcvStatusList(8, none));
    EXPECT_FALSE(d.layout.GetGroupRcvStatusList(Id(101), none));
    d.layout.AddGroup(Group(101));
    EXPECT_FALSE(d.layout.GetGroupRcvStatusList(Id(101), none));
    EXPECT_FALSE(d.layout.GetCabinetRcvStatus(Id(77), out));
}

// Setters answer true only for a real change; doubles within 1e-6 and the
// reserved brightness of the override colour do not count.
TEST(CabinetLayoutTest, SettersReportOnlyChanges)
{
    Device d;
    d.layout.AddGroup(Group(1));
    d.layout.AddCabinet(Cabinet(2));
    const SUUID tier = d.layout.GetLayerAt(0);

    EXPECT_FALSE(d.layout.SetLayerName(tier, "Tier 1"));
    EXPECT_TRUE(d.layout.SetLayerName(tier, "Front"));

    SOverrideColor color;
    color.iMaxBrightness = 100;
    EXPECT_FALSE(d.layout.SetGroupOverrideColor(Id(1), color));
    EXPECT_EQ(d.layout.GetGroupOverrideColor(Id(1)).iMaxBrightness, 4000);
    color.dGamma = 2.4000005;
    EXPECT_FALSE(d.layout.SetGroupOverrideColor(Id(1), color));
    color.dGamma = 2.5;
    EXPECT_TRUE(d.layout.SetGroupOverrideColor(Id(1), color));
    EXPECT_EQ(d.layout.GetGroupOverrideColor(Id(1)).iMaxBrightness, 100);  // stored whole

    struct GainCase {
        double gain;
        bool changes;
    };
    for (const GainCase& c : {GainCase{100.0000005, false}, GainCase{100.01, true}}) {
        Device e;
        e.layout.AddGroup(Group(1));
        e.layout.AddCabinet(Cabinet(2));
        SOverrideGain gain;
        gain.iGreenGain = c.gain;
        EXPECT_EQ(e.layout.SetGroupOverrideGain(Id(1), gain), c.changes) << c.gain;
        EXPECT_EQ(e.layout.SetCabinetOverrideGain(Id(2), gain), c.changes) << c.gain;
    }

    EXPECT_TRUE(d.layout.SetGroupPositon(Id(1), tqmodel::PackPair(-5, 7)));
    EXPECT_FALSE(d.layout.SetGroupPositon(Id(1), tqmodel::PackPair(-5, 7)));
    EXPECT_EQ(d.layout.GetGroupPositon(Id(1)), tqmodel::PackPair(-5, 7));
    EXPECT_TRUE(d.layout.SetCabinetSize(Id(2), tqmodel::PackPair(64, 32)));
    EXPECT_EQ(d.layout.GetCabinet(Id(2)).Height, 32);
    EXPECT_FALSE(d.layout.SetCabinetSize(Id(2), tqmodel::PackPair(64, 32)));
    EXPECT_TRUE(d.layout.SetGroupColor(Id(1), SGroupColor{0, 0, 0, 254}));
    EXPECT_TRUE(d.layout.SetCabinetMarked(Id(2), true));
    EXPECT_FALSE(d.layout.SetCabinetMarked(Id(2), true));
}

// Absent ids and types: getters give the stated defaults, setters answer
// false, and nothing is created but the type flag.
TEST(CabinetLayoutTest, AbsentIdsGiveDefaultsAndCreateNothing)
{
    Device d;
    const SUUID none = Id(42);
    EXPECT_TRUE(d.layout.GetLayersShow(none));
    EXPECT_TRUE(d.layout.GetGroupLock(none));
    EXPECT_EQ(d.layout.GetGroupColor(none), (SGroupColor{0, 0, 0, 255}));
    EXPECT_EQ(d.layout.GetGroupPositon(none), 0u);
    EXPECT_EQ(d.layout.GetGroupOverrideColor(none).iColorTemperature, 6504);
    EXPECT_EQ(d.layout.GetGroupOverrideGain(none).iBlueGain, 100.0);
    EXPECT_EQ(d.layout.GetCabinetStringIndex(none), 0);
    EXPECT_EQ(d.layout.GetCabinet(none).LayoutIndex, -1);
    EXPECT_EQ(d.layout.GetCabinet(none).Width, 128);
    EXPECT_EQ(d.layout.GetCabinetSize(none), 0u);
    EXPECT_EQ(d.layout.GetCabinetPortIndex(none), 0);
    EXPECT_FALSE(d.layout.GetCabinetLocked(none));
    EXPECT_EQ(d.layout.GetLayerName(none), "");

    const std::vector<std::pair<const char*, std::function<bool()>>> setters = {
        {"SetLayerName", [&] { return d.layout.SetLayerName(none, "x"); }},
        {"SetLayerZOrder", [&] { return d.layout.SetLayerZOrder(none, 3); }},
        {"SetLayersShow", [&] { return d.layout.SetLayersShow(none, false); }},
        {"DeleteGroup", [&] { return d.layout.DeleteGroup(none); }},
        {"ClearGroups", [&] { return d.layout.ClearGroups(); }},
        {"SetGroupMarked", [&] { return d.layout.SetGroupMarked(none, true); }},
        {"SetGroupLock", [&] { return d.layout.SetGroupLock(none, false); }},
        {"SetGroupName", [&] { return d.layout.SetGroupName(none, "x"); }},
        {"DeleteCabinet", [&] { return d.layout.DeleteCabinet(none); }},
        {"SetCabinetZOrder", [&] { return d.layout.SetCabinetZOrder(none, 1); }},
        {"SetCabinetBelongGroup", [&] { return d.layout.SetCabinetBelongGroup(none, Id(1)); }},
        {"SetCabinetParamType", [&] { return d.layout.SetCabinetParamType(none, 5); }},
        {"SetCabinetPosition", [&] { return d.layout.SetCabinetPosition(none, 1); }},
        {"SetCabinetStringIndex", [&] { return d.layout.SetCabinetStringIndex(none, 1); }},
        {"SetCabinetLocked", [&] { return d.layout.SetCabinetLocked(none, true); }},
        {"SetUsedParamColorSpace", [&] { return d.layout.SetUsedParamColorSpace(5, SCabinetColorSpace()); }},
        {"UpdateCabinetFromRcvStatus", [&] { return d.layout.UpdateCabinetFromRcvStatus(5, SPColorGamutInfo()); }},
    };
    for (const auto& s : setters)
        EXPECT_FALSE(s.second()) << s.first;
    EXPECT_EQ(d.layout.GetLayerCount(), 1);
    EXPECT_EQ(d.layout.GetGroupCount(), 0);
    EXPECT_EQ(d.layout.GetCabinetCount(), 0);
    EXPECT_FALSE(d.layout.HasCabinetParam(5));

    SCabinetColorSpace untouched;
    untouched.fullColor = 3.0;
    d.layout.GetUsedParamColorSpace(5, untouched);
    EXPECT_EQ(untouched.fullColor, 3.0);

    // The type flag is the one thing a setter creates.
    EXPECT_FALSE(d.layout.GetCabinetTypeFlag(5));
    EXPECT_TRUE(d.layout.SetCabinetTypeFlag(5, false));
    EXPECT_FALSE(d.layout.SetCabinetTypeFlag(5, false));
    EXPECT_TRUE(d.layout.SetCabinetTypeFlag(5, true));
    EXPECT_TRUE(d.layout.GetCabinetTypeFlag(5));
}

// A measured gamut goes into the entry's achievable values only when it
// differs; a colour space is replaced whole whenever the entry exists.
TEST(CabinetLayoutTest, GamutAndColourSpaceOfAnEntry)
{
    Device d;
    d.DefineTypes({5});
    d.layout.AddCabinet(Cabinet(1, 5));
    SPColorGamutInfo gamut;
    EXPECT_TRUE(d.layout.UpdateCabinetFromRcvStatus(5, gamut));
    EXPECT_FALSE(d.layout.UpdateCabinetFromRcvStatus(5, gamut));
    SCabinetColorSpace space;
    d.layout.GetUsedParamColorSpace(5, space);
    EXPECT_EQ(space.achievaleRedL, double(gamut.rb));
    EXPECT_EQ(space.achievaleWhiteY, double(gamut.wy));

    // A gamut with a value that is not a number is refused whole: nothing of
    // it is stored, even where the other values differ.
    SPColorGamutInfo broken = gamut;
    broken.rx = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(d.layout.UpdateCabinetFromRcvStatus(5, broken));
    broken.gb = gamut.gb + 5.0f;
    EXPECT_FALSE(d.layout.UpdateCabinetFromRcvStatus(5, broken));
    d.layout.GetUsedParamColorSpace(5, space);
    EXPECT_EQ(space.achievaleRedX, double(gamut.rx));
    EXPECT_EQ(space.achievaleGreenL, double(gamut.gb));

    SCabinetColorSpace fresh;
    EXPECT_TRUE(d.layout.SetUsedParamColorSpace(5, fresh));
    EXPECT_TRUE(d.layout.SetUsedParamColorSpace(5, fresh));
    EXPECT_EQ(d.layout.GetCabinetParam(5).colorSpace.achievaleRedL, double(33.08f));
    EXPECT_EQ(d.layout.GetCabinetCountOfParam(5), 1);
}
