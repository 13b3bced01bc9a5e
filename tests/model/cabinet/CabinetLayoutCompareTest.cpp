// Two layouts compared, diffed into processor commands and copied: which
// codes a difference produces, with which payload values and in which
// order; what a copy leaves out; copies in both directions at once.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "CabinetFixture.h"
#include "VelmoraTQModel/CabinetLayoutCommands.h"
#include "VelmoraTQModel/PackedValue.h"

using namespace cabtest;

namespace {

// Reduces a diff to its codes in list order, so that one vector comparison checks the number, kind
// and order of the commands. An empty diff gives an empty vector. The tests assert on this result
// before they index the list, which keeps diff[0] within bounds.
std::vector<int32_t> Codes(const SDeviceCommandList& list)
{
    std::vector<int32_t> codes;
    for (const auto& c : list)
        codes.push_back(c.code);
    return codes;
}

// The name is the same for each n, so groups built from one number in two devices compare equal
// and a diff shows just what a test changed afterwards.
SGroupInfo CompareGroup(uint32_t n)
{
    SGroupInfo g;
    g.id = Id(n);
    g.name = "G";
    return g;
}

// Two devices whose layouts share one group, two cabinets of type 5 and its entry.
struct Pair {
    Device a;
    Device b;
    // Both devices go through the same steps and therefore start out equal. Type 6 is defined in
    // the library but used by no cabinet, which leaves it free for tests that need a type entry
    // the other side lacks.
    Pair()
    {
        for (Device* d : {&a, &b}) {
            d->DefineTypes({5, 6});
            d->layout.AddGroup(CompareGroup(50));
            d->layout.AddCabinet(Cabinet(1, 5, 0, 0));
            d->layout.AddCabinet(Cabinet(2, 5, 0, 1));
        }
    }
    // The direction matters: the commands are those that would bring A to B's state, so they carry
    // B's values, and something only B has counts as new while something only A has counts as
    // deleted.
    SDeviceCommandList Diff() const { return a.layout.GetDifferences(&b.layout); }
};

} // namespace

// Two new layouts are equal and differ in nothing.
TEST(CabinetLayoutCompareTest, NewLayoutsAreEqual)
{
    Device a;
    Device b;
    EXPECT_TRUE(a.layout.IsEqual(&b.layout));
    EXPECT_TRUE(a.layout.GetDifferences(&b.layout).empty());
    // With no other layout the two calls part ways: IsEqual says false, yet GetDifferences gives
    // an empty list. An empty diff is therefore no proof of equality.
    EXPECT_FALSE(a.layout.IsEqual(nullptr));
    EXPECT_TRUE(a.layout.GetDifferences(nullptr).empty());
}

// Renaming B's tier gives one code 65 with the tier's id text and B's name.
TEST(CabinetLayoutCompareTest, RenamedLayer)
{
    Device a;
    Device b;
    // A new layout already holds one layer, at index 0, under an id shared by all new layouts.
    // That shared id is why the change shows up as a rename and not as one layer added and another
    // deleted.
    b.layout.SetLayerName(b.layout.GetLayerAt(0), "Back");
    const SDeviceCommandList diff = a.layout.GetDifferences(&b.layout);
    ASSERT_EQ(Codes(diff), std::vector<int32_t>{kCmdSetLayerName});
    const auto* p = diff[0].As<SCmdIdName>();
    ASSERT_NE(p, nullptr);
    // Ids travel as text in four groups of 8, 4, 4 and 16 digits, with no dash inside the last
    // sixteen.
    EXPECT_EQ(p->id, "DB0954DB-19A5-40CC-AD62434FBED000F1");
    EXPECT_EQ(p->name, "Back");
    EXPECT_FALSE(a.layout.IsEqual(&b.layout));
}

// New cabinets travel together as one code 87, in id order.
TEST(CabinetLayoutCompareTest, NewCabinetsTravelAsOneCommand)
{
    Device a;
    Device b;
    // The ids go in as 30, 10, 20, so the sorted result below can't come from the order of
    // insertion. Position and layout index are derived from the id, which ties each payload to its
    // cabinet: 20 gives PositonX 20 and LayoutIndex 20 / 10 = 2.
    for (uint32_t n : {30u, 10u, 20u}) {
        SCabinetInfo c = Cabinet(n, 0, 2, int32_t(n / 10));
        c.PositonX = int32_t(n);
        b.layout.AddCabinet(c);
    }
    const SDeviceCommandList diff = a.layout.GetDifferences(&b.layout);
    ASSERT_EQ(Codes(diff), std::vector<int32_t>{kCmdAddMultiCabinet});
    const auto* added = diff[0].As<std::vector<SCmdCabinet>>();
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(added->size(), 3u);
    EXPECT_EQ((*added)[0].id, tq::GuidToText(Id(10)));
    EXPECT_EQ((*added)[2].id, tq::GuidToText(Id(30)));
    EXPECT_EQ((*added)[1].PositonX, 20);
    EXPECT_EQ((*added)[1].PortIndex, 2);
    EXPECT_EQ((*added)[1].LayoutIndex, 2);
    // No width was set above, so this is the value a cabinet has by default. A cabinet in no group
    // likewise sends the text of the zero id, not an empty string.
    EXPECT_EQ((*added)[1].Width, 128);
    EXPECT_EQ((*added)[1].BelongGroup, "00000000-0000-0000-0000000000000000");
}

// A new type carries the size with it; a size change alone sends nothing.
TEST(CabinetLayoutCompareTest, TypeChangeCarriesTheSize)
{
    Pair p;
    // The width comes first in the packed pair: 96 and 64 arrive as Width and Height further down.
    // After this edit alone the layouts are unequal although the diff is empty.
    p.b.layout.SetCabinetSize(Id(1), tqmodel::PackPair(96, 64));
    EXPECT_TRUE(p.Diff().empty());
    EXPECT_FALSE(p.a.layout.IsEqual(&p.b.layout));

    // The size set earlier survives the change of type, and the command now delivers it. A holds
    // an entry for type 5 alone, so B's entry for type 6 is new and adds the second command.
    p.b.layout.SetCabinetParamType(Id(1), 6);
    const SDeviceCommandList diff = p.Diff();
    // The new type's entry arrives as a colour space (86) after the cabinets.
    ASSERT_EQ(Codes(diff), (std::vector<int32_t>{kCmdSetCabinetParamType, kCmdSetUsedParamColorSpace}));
    const auto* t = diff[0].As<SCmdCabinetsParamType>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->ids, std::vector<std::string>{tq::GuidToText(Id(1))});
    EXPECT_EQ(t->ParamType, 6);
    EXPECT_EQ(t->Width, 96);
    EXPECT_EQ(t->Height, 64);
}

// Scaled payload values: gains and gamma x 100, colour space x 100000,
// truncated, with a product just below a whole number counting as it.
TEST(CabinetLayoutCompareTest, ScaledPayloads)
{
    struct Case {
        double gamma;
        int32_t sent;
    };
    // In binary, 2.3 x 100 comes out a hair under 230, and plain truncation would send 229; the
    // allowance for such products makes it 230. 2.345 x 100 is about 234.5, far from the next
    // whole number, and is cut to 234 with no rounding up.
    for (const Case& c : {Case{2.2, 220}, Case{2.3, 230}, Case{2.345, 234}}) {
        Pair p;
        SOverrideColor color;
        color.dGamma = c.gamma;
        p.b.layout.SetGroupOverrideColor(Id(50), color);
        const SDeviceCommandList diff = p.Diff();
        ASSERT_EQ(Codes(diff), std::vector<int32_t>{kCmdSetGroupOverrideColor});
        EXPECT_EQ(diff[0].As<SCmdGroupOverrideColor>()->gamma, c.sent) << c.gamma;
        // The colour temperature was not edited; the command carries the whole override, and this
        // field goes out unscaled.
        EXPECT_EQ(diff[0].As<SCmdGroupOverrideColor>()->iColorTemperature, 6504);
    }

    Pair p;
    SOverrideGain gain;
    gain.GainEnable = true;
    gain.iIntensityGain = gain.iRedGain = gain.iGreenGain = gain.iBlueGain = 50.0;
    p.b.layout.SetGroupOverrideGain(Id(50), gain);
    // The same variable is reused, and only blue changes. The group still sends 5000 for blue,
    // which shows that it kept its own value. For the cabinet 99.999 x 100 = 9999.9, too far below
    // 10000 to count as it, so 9999 is sent.
    gain.iBlueGain = 99.999;
    p.b.layout.SetCabinetOverrideGain(Id(2), gain);
    const SDeviceCommandList diff = p.Diff();
    ASSERT_EQ(Codes(diff), (std::vector<int32_t>{kCmdSetGroupOverrideGain, kCmdSetCabinetOverrideGain}));
    const auto* g = diff[0].As<SCmdGroupOverrideGain>();
    EXPECT_TRUE(g->gain.GainEnable);
    EXPECT_EQ(g->gain.intensity, 5000);
    EXPECT_EQ(g->gain.red, 5000);
    EXPECT_EQ(g->gain.blue, 5000);
    const auto* cg = diff[1].As<SCmdCabinetsOverrideGain>();
    EXPECT_EQ(cg->ids, std::vector<std::string>{tq::GuidToText(Id(2))});
    EXPECT_EQ(cg->gain.green, 5000);
    EXPECT_EQ(cg->gain.blue, 9999);

    // A new entry's colour space, as 25 integers.
    Device a;
    Device b;
    // Only B's library defines the type. The cabinet brings the entry for 0x12 into B's layout,
    // where its colour space is then set; A has neither, so both the cabinet and the entry are
    // sent.
    b.DefineTypes({0x12});
    b.layout.AddCabinet(Cabinet(1, 0x12));
    SCabinetColorSpace space;
    space.achievaleRedX = 0.68;
    space.fullColor = 7.9;
    space.redSpace = 3;
    b.layout.SetUsedParamColorSpace(0x12, space);
    const SDeviceCommandList cs = a.layout.GetDifferences(&b.layout);
    ASSERT_EQ(Codes(cs), (std::vector<int32_t>{kCmdAddMultiCabinet, kCmdSetUsedParamColorSpace}));
    const auto* list = cs[1].As<std::vector<SCmdParamColorSpace>>();
    ASSERT_EQ(list->size(), 1u);
    // The values are read by position, so the index of each field is part of what is checked. Slot
    // 0 holds the type and slot 2 the plain integer redSpace; 0.68 becomes 0.68 x 100000 = 68000
    // in slot 3.
    const int32_t* v = (*list)[0].values;
    EXPECT_EQ(v[0], 0x12);
    EXPECT_EQ(v[2], 3);
    EXPECT_EQ(v[3], 68000);
    // The allowance for products just below a whole number has to stay smaller than this gap, or
    // 32000 would be sent.
    EXPECT_EQ(v[4], 31999);      // the default 0.32f widened lies 7e-4 below: truncated
    EXPECT_EQ(v[11], 10000000);  // green luminance 100.0
    // Here the widened float lies slightly above 0.3127, so truncation keeps 31270.
    EXPECT_EQ(v[21], 31270);     // white x 0.3127f widened
    EXPECT_EQ(v[24], 7);         // fullColor, unscaled
}

// Every code GetDifferences produces, each from the smallest edit that
// causes it, with the payload carrying B's value.
TEST(CabinetLayoutCompareTest, EveryCodeFromItsEdit)
{
    const std::string tier = "DB0954DB-19A5-40CC-AD62434FBED000F1";
    const std::string c1 = tq::GuidToText(Id(1));
    const std::string g50 = tq::GuidToText(Id(50));
    // One row of the table: the edit changes a fresh pair, code is the single command expected
    // from it, and payload checks that command's content. The text in what names the row when a
    // check fails.
    struct Case {
        const char* what;
        std::function<void(Pair&)> edit;
        int32_t code;
        std::function<bool(const SDeviceCommand&)> payload;
    };
    const SUUID tierId = CCabinetLayout::DefaultLayerId();
    // The rows are chosen so that no second command joins the first. The new cabinet has type 5,
    // whose entry both sides hold, and type 77 is not defined in the library, so no colour space
    // follows it as it does for type 6. The lambdas capture the id texts by reference, so those
    // locals have to be declared before the table and outlive it.
    const std::vector<Case> cases = {
        {"new layer", [](Pair& p) { p.b.layout.AddLayer(SLayerInfo{Id(9), "N", 4, false}); }, kCmdAddNewLayer,
         [](const SDeviceCommand& c) { auto* x = c.As<SCmdNewLayer>(); return x && x->name == "N" && x->zOrder == 4 && !x->bShow; }},
        {"layer gone", [&](Pair& p) { p.b.layout.DeleteLayer(tierId); }, kCmdDeleteLayer,
         [&](const SDeviceCommand& c) { auto* x = c.As<SCmdId>(); return x && x->id == tier; }},
        {"layer name", [&](Pair& p) { p.b.layout.SetLayerName(tierId, "X"); }, kCmdSetLayerName,
         [](const SDeviceCommand& c) { return c.As<SCmdIdName>()->name == "X"; }},
        {"layer z", [&](Pair& p) { p.b.layout.SetLayerZOrder(tierId, 2); }, kCmdSetLayersZorder,
         [&](const SDeviceCommand& c) { auto* x = c.As<SCmdIdInt>(); return x->id == tier && x->value == 2; }},
        {"layer shown", [&](Pair& p) { p.b.layout.SetLayersShow(tierId, false); }, kCmdSetLayersShow,
         [](const SDeviceCommand& c) { return c.As<SCmdIdFlag>()->value == false; }},
        {"new group",
         [](Pair& p) {
             SGroupInfo g = CompareGroup(60);
             // The colour is given as red, green, blue, alpha, so the payload's blue is the third
             // number, 3.
             g.color = SGroupColor{1, 2, 3, 4};
             g.PositonY = 9;
             p.b.layout.AddGroup(g);
         },
         kCmdAddNewGroup,
         [](const SDeviceCommand& c) { auto* x = c.As<SCmdNewGroup>(); return x->groupColorB == 3 && x->PositonY == 9; }},
        {"group gone", [](Pair& p) { p.b.layout.DeleteGroup(Id(50)); }, kCmdDeleteGroup,
         [&](const SDeviceCommand& c) { return c.As<SCmdId>()->id == g50; }},
        {"group name", [](Pair& p) { p.b.layout.SetGroupName(Id(50), "H"); }, kCmdSetGroupName,
         [](const SDeviceCommand& c) { return c.As<SCmdIdName>()->name == "H"; }},
        {"group alpha", [](Pair& p) { p.b.layout.SetGroupColor(Id(50), SGroupColor{0, 0, 0, 9}); }, kCmdSetGroupColor,
         [](const SDeviceCommand& c) { return c.As<SCmdGroupColor>()->alpha == 9; }},
        {"group lock", [](Pair& p) { p.b.layout.SetGroupLock(Id(50), true); }, kCmdSetGroupLock,
         [](const SDeviceCommand& c) { return c.As<SCmdIdFlag>()->value; }},
        {"group position", [](Pair& p) { p.b.layout.SetGroupPositon(Id(50), tqmodel::PackPair(3, -4)); },
         kCmdSetGroupPositon,
         [](const SDeviceCommand& c) { auto* x = c.As<SCmdIdPosition>(); return x->PositonX == 3 && x->PositonY == -4; }},
        {"group refinement",
         [](Pair& p) {
             SOverrideColor o;
             o.bGrayscaleRefinement = true;
             p.b.layout.SetGroupOverrideColor(Id(50), o);
         },
         kCmdSetGroupOverrideColor, [](const SDeviceCommand& c) { return c.As<SCmdGroupOverrideColor>()->bGrayscaleRefinement; }},
        {"group gain flag",
         [](Pair& p) {
             // Only the flag is set. The payload still carries all the gains, and the untouched
             // intensity arrives as 10000, a default of 100.0 times 100.
             SOverrideGain g;
             g.GainEnable = true;
             p.b.layout.SetGroupOverrideGain(Id(50), g);
         },
         kCmdSetGroupOverrideGain, [](const SDeviceCommand& c) { return c.As<SCmdGroupOverrideGain>()->gain.intensity == 10000; }},
        {"cabinet gone", [](Pair& p) { p.b.layout.DeleteCabinet(Id(1)); }, kCmdDeleteCabinet,
         [&](const SDeviceCommand& c) { return c.As<SCmdIds>()->ids == std::vector<std::string>{c1}; }},
        {"cabinet z", [](Pair& p) { p.b.layout.SetCabinetZOrder(Id(1), 5); }, kCmdSetCabinetZOrder,
         [&](const SDeviceCommand& c) { auto* x = c.As<SCmdIdInt>(); return x->id == c1 && x->value == 5; }},
        {"cabinet layer", [](Pair& p) { p.b.layout.SetCabinetBelongLayer(Id(1), Id(8)); }, kCmdSetCabinetBelongLayer,
         [](const SDeviceCommand& c) { return c.As<SCmdCabinetsId>()->id == tq::GuidToText(Id(8)); }},
        {"cabinet group", [](Pair& p) { p.b.layout.SetCabinetBelongGroup(Id(1), Id(50)); }, kCmdSetCabinetBelongGroup,
         [&](const SDeviceCommand& c) { return c.As<SCmdCabinetsId>()->id == g50; }},
        {"cabinet type", [](Pair& p) { p.b.layout.SetCabinetParamType(Id(1), 77); }, kCmdSetCabinetParamType,
         [](const SDeviceCommand& c) { return c.As<SCmdCabinetsParamType>()->ParamType == 77; }},
        {"cabinet position", [](Pair& p) { p.b.layout.SetCabinetPosition(Id(1), tqmodel::PackPair(0, 128)); },
         kCmdSetCabinetPosition,
         [&](const SDeviceCommand& c) {
             // Positions and string indexes travel as a list with one record per cabinet, unlike
             // the lock or gain commands, which pair a list of ids with one shared value. The size
             // check shows that the unmoved cabinet 2 is not in the list.
             auto* x = c.As<std::vector<SCmdIdPosition>>();
             return x->size() == 1 && (*x)[0].id == c1 && (*x)[0].PositonY == 128;
         }},
        {"cabinet string index", [](Pair& p) { p.b.layout.SetCabinetStringIndex(Id(1), 7); }, kCmdSetCabinetStringIndex,
         [](const SDeviceCommand& c) { return (*c.As<std::vector<SCmdIdInt>>())[0].value == 7; }},
        {"cabinet lock", [](Pair& p) { p.b.layout.SetCabinetLocked(Id(1), true); }, kCmdSetCabinetLocked,
         [](const SDeviceCommand& c) { return c.As<SCmdCabinetsFlag>()->value; }},
        {"cabinet gain",
         [](Pair& p) {
             // GainEnable is left alone: a changed gain value is enough to send the command, here
             // 12.5 x 100 = 1250.
             SOverrideGain g;
             g.iRedGain = 12.5;
             p.b.layout.SetCabinetOverrideGain(Id(1), g);
         },
         kCmdSetCabinetOverrideGain, [](const SDeviceCommand& c) { return c.As<SCmdCabinetsOverrideGain>()->gain.red == 1250; }},
        {"new type entry", [](Pair& p) { p.b.layout.AddCabinetParam(TypeRecord(6, Id(0xAA))); },
         kCmdSetUsedParamColorSpace,
         [](const SDeviceCommand& c) { return (*c.As<std::vector<SCmdParamColorSpace>>())[0].values[0] == 6; }},
        {"new cabinet", [](Pair& p) { p.b.layout.AddCabinet(Cabinet(3, 5)); }, kCmdAddMultiCabinet,
         [](const SDeviceCommand& c) { return c.As<std::vector<SCmdCabinet>>()->size() == 1; }},
    };
    for (const Case& c : cases) {
        // A new pair for each row keeps the edits apart; with a shared one, earlier differences
        // would show up in later diffs.
        Pair p;
        c.edit(p);
        const SDeviceCommandList diff = p.Diff();
        // This has to be an assertion that stops the test, because the next line reads diff[0].
        ASSERT_EQ(Codes(diff), std::vector<int32_t>{c.code}) << c.what;
        EXPECT_TRUE(c.payload(diff[0])) << c.what;
        EXPECT_FALSE(p.a.layout.IsEqual(&p.b.layout)) << c.what;
    }
}

// Edits that send nothing: marks, the port of a cabinet, entries only A
// has, and the per-type flags, which are not even compared.
TEST(CabinetLayoutCompareTest, EditsThatSendNothing)
{
    // Three rows edit B and the last edits A, since an entry that only A holds causes no delete
    // command. The port row adds a cabinet again under an id already in use, and that yields no
    // command for a new cabinet either.
    const std::vector<std::pair<const char*, std::function<void(Pair&)>>> edits = {
        {"group mark", [](Pair& p) { p.b.layout.SetGroupMarked(Id(50), true); }},
        {"cabinet mark", [](Pair& p) { p.b.layout.SetCabinetMarked(Id(1), true); }},
        {"cabinet port", [](Pair& p) { SCabinetInfo c = p.b.layout.GetCabinet(Id(1)); c.PortIndex = 4; p.b.layout.AddCabinet(c); }},
        {"entry only in A", [](Pair& p) { p.a.layout.AddCabinetParam(TypeRecord(6, Id(0xAA))); }},
    };
    for (const auto& e : edits) {
        Pair p;
        e.second(p);
        EXPECT_TRUE(p.Diff().empty()) << e.first;
    }
    Pair p;
    p.b.layout.SetCabinetTypeFlag(5, true);
    EXPECT_TRUE(p.a.layout.IsEqual(&p.b.layout));
    EXPECT_TRUE(p.Diff().empty());
    // The copy runs from B, where the flag is set, to A, where it must stay off: the flag is not
    // taken along with the layout's content.
    p.b.layout.CopyTo(&p.a.layout);
    EXPECT_FALSE(p.a.layout.GetCabinetTypeFlag(5));
}

// Sections come in order (layers, groups, cabinets, entries); in the
// cabinet section the additions, then the deletions, then per-cabinet codes.
TEST(CabinetLayoutCompareTest, CommandOrder)
{
    // The edits are made in an order unlike the expected one: the lock before the z order, the
    // group after the cabinets, and the layer last although its command comes first. The result
    // thus depends on the sections of the diff and not on the history of edits. Cabinet 9 has type
    // 6, which A has no entry for, hence the colour space at the end.
    Pair p;
    p.b.layout.SetCabinetLocked(Id(2), true);
    p.b.layout.SetCabinetZOrder(Id(2), 3);
    p.b.layout.DeleteCabinet(Id(1));
    p.b.layout.AddCabinet(Cabinet(9, 6));
    p.b.layout.AddGroup(CompareGroup(40));
    p.b.layout.SetLayersShow(p.b.layout.GetLayerAt(0), false);
    EXPECT_EQ(Codes(p.Diff()),
              (std::vector<int32_t>{kCmdSetLayersShow, kCmdAddNewGroup, kCmdAddMultiCabinet, kCmdDeleteCabinet,
                                    kCmdSetCabinetZOrder, kCmdSetCabinetLocked, kCmdSetUsedParamColorSpace}));
}

// A copy replaces the target's content; while the target is the main
// processor of a fail-over pair, cabinets on its backup ports stay out.
TEST(CabinetLayoutCompareTest, CopyLeavesOutBackupPortsAtRoleZero)
{
    // Both roles run with the same ports and cabinets, so the role alone decides whether the
    // backup port's cabinet is copied.
    for (int32_t role : {0, 1}) {
        Device source;
        source.DefineTypes({5});
        for (uint32_t n = 1; n <= 4; ++n)
            source.layout.AddCabinet(Cabinet(n, 5, int32_t(n % 3), 0));  // ports 1, 2, 0, 1
        source.layout.AddGroup(CompareGroup(50));

        Device target;
        target.failover.SetFailOverRole(role);
        SPortStatusInfo main;
        // The two masks differ in their last two numbers. The backup's ends in 2, the PortIndex of
        // the cabinet that stays out at role 0.
        main.sPortMask = SOutputMask{1, 1, 0, 1};
        SPortStatusInfo backup;
        backup.sPortMask = SOutputMask{1, 1, 1, 2};
        target.ports.SetOutputPortList({main, backup});
        target.ports.SetPortBackup(backup.sPortMask, true, main.sPortMask);
        // The target gets content of its own, a layer in place of the default one and cabinet 99,
        // so that the checks can tell a replacement from a merge.
        target.layout.ClearLayers();
        target.layout.AddLayer(SLayerInfo{Id(77), "Old", 0, true});
        target.layout.AddCabinet(Cabinet(99));

        source.layout.CopyTo(&target.layout);
        EXPECT_EQ(target.layout.GetLayerCount(), 1);
        // The old layer is gone, and asking for the name of an unknown id gives an empty string.
        EXPECT_EQ(target.layout.GetLayerName(Id(77)), "");
        EXPECT_EQ(target.layout.GetLayerAt(0), CCabinetLayout::DefaultLayerId());
        EXPECT_EQ(target.layout.GetGroupCount(), 1);
        CabinetInfoList copied;
        target.layout.GetCabinetList(copied);
        if (role == 0) {
            // Cabinet 2 is the one on port 2, which leaves cabinets 1, 3 and 4.
            ASSERT_EQ(copied.size(), 3u);
            for (const auto& c : copied)
                EXPECT_NE(c.PortIndex, 2);
        } else {
            EXPECT_EQ(copied.size(), 4u);
            // At the other role nothing is left out, so the copy compares equal to its source.
            EXPECT_TRUE(source.layout.IsEqual(&target.layout));
        }
        // The entry comes with its count, whatever was left out.
        EXPECT_EQ(target.layout.GetCabinetCountOfParam(5), 4);
        // Cabinets 1 and 4 sit on port 1, the main port, and are copied at both roles. The count
        // per type above stays 4 even when just three cabinets arrived, so it can't stand in for
        // the length of the list.
        CabinetInfoList port1;
        target.layout.GetCabinetListOfPort(1, port1);
        EXPECT_EQ(port1.size(), 2u);
    }
}

// Copies A to B and B to A on two threads at once always finish.
TEST(CabinetLayoutCompareTest, CopiesInOppositeDirectionsFinish)
{
    Device a;
    Device b;
    for (uint32_t n = 1; n <= 50; ++n) {
        // The two id ranges don't overlap, so a merge of both layouts would hold 100 cabinets.
        a.layout.AddCabinet(Cabinet(n));
        b.layout.AddCabinet(Cabinet(1000 + n));
    }
    // Each of the three calls works on both layouts, and the two threads pass them in opposite
    // order. If each call locked its own layout first and then the other, the threads could end up
    // waiting for each other. The 300 rounds give the calls many chances to overlap.
    auto copy = [](CCabinetLayout* from, CCabinetLayout* to) {
        for (int i = 0; i < 300; ++i) {
            from->CopyTo(to);
            from->IsEqual(to);
            from->GetDifferences(to);
        }
    };
    std::thread one(copy, &a.layout, &b.layout);
    std::thread two(copy, &b.layout, &a.layout);
    // A deadlock would show as a test that hangs here, not as a failed check. The joins also have
    // to come before the counts are read and before the devices go out of scope.
    one.join();
    two.join();
    // Which cabinets survive depends on timing, but each copy replaces the whole content, so both
    // layouts end with one full set of 50.
    EXPECT_EQ(a.layout.GetCabinetCount(), 50);
    EXPECT_EQ(b.layout.GetCabinetCount(), 50);
}
