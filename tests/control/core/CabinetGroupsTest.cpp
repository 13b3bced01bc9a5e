// Protects the cabinet groups: the group counter advanced by every accepted
// add and reset to 1 by whatever deletes the last group; a group locked
// together with its cabinets (an empty group still sends the cabinet lock);
// cabinets moved between groups, the emptied group deleted on the processor
// first and kept in the model when the processor refuses; an override
// colour that differs only where the model does not compare tells nobody.
#include <functional>

#include <gtest/gtest.h>

#include <QColor>

#include "CabinetScene.h"

namespace {

using tqtest::CCabinetScene;

// Builds a record under a fresh id on each call, so two calls never collide in the model. Red,
// green and blue differ from one another, as do the two coordinates, so a swapped field shows up
// in the comparisons.
SGroupInfo NewGroup(const char* name)
{
    SGroupInfo group;
    group.id = tq::NewGuid();
    group.name = name;
    group.color = SGroupColor{200, 100, 50, 128};
    group.PositonX = 30;
    group.PositonY = 40;
    group.LockOnOff = true;
    return group;
}

TEST(CabinetGroups, AddSendsTheNewGroupRecordAndAdvancesTheCounterAlsoForAHeldId)
{
    CCabinetScene s;
    EXPECT_EQ(s.control.GetNextGroupNumber(), 3);
    SGroupInfo group = NewGroup("Stage left");
    s.control.AddGroup(group);
    // Asserted rather than expected because the next line indexes the first call and would read
    // past an empty list.
    ASSERT_EQ(s.device.pelorin.Calls().size(), 1u);
    // Element 0 of the recorded arguments is the GUID, element 1 the record. The record is copied,
    // so it stays valid whatever Calls() hands back.
    const auto sent = std::get<1>(*s.device.pelorin.Calls()[0].Args<GUID, SPrcNewGroup>());
    EXPECT_EQ(sent.groupId, tq::GuidToText(group.id));
    EXPECT_EQ(sent.groupName, "Stage left");
    EXPECT_EQ(sent.red, 200);
    EXPECT_EQ(sent.green, 100);
    EXPECT_EQ(sent.blue, 50);
    EXPECT_EQ(sent.positionX, 30);
    EXPECT_EQ(sent.positionY, 40);
    EXPECT_EQ(s.control.GetNextGroupNumber(), 4);
    // The model takes the whole record, alpha and lock included.
    EXPECT_EQ(s.ModelGroup(ToQUuid(group.id)).color.alpha, 128);
    EXPECT_TRUE(s.ModelGroup(ToQUuid(group.id)).LockOnOff);

    group.name = "Stage right";
    // The id is unchanged, so the model replaces the record: the scene's two groups plus this one
    // stay at three. The counter still goes from 4 to 5, because it follows accepted adds and not
    // the number of groups.
    s.control.AddGroup(group);
    EXPECT_EQ(s.control.GetNextGroupNumber(), 5);
    EXPECT_EQ(s.layout->GetGroupCount(), 3);
    EXPECT_EQ(s.control.GetGroupName(ToQUuid(group.id)), QStringLiteral("Stage right"));
    EXPECT_EQ(s.observer.Codes(), (std::vector<int>{6, 6}));

    // Refused: the counter stays.
    s.device.pelorin.SetResult("AddNewGroup", -1);
    s.control.AddGroup(NewGroup("Refused"));
    EXPECT_EQ(s.control.GetNextGroupNumber(), 5);
}

TEST(CabinetGroups, WhateverDeletesTheLastGroupResetsTheCounter)
{
    // Each case gets the scene by reference and must leave it without groups; the name only labels
    // a failure.
    struct Case {
        const char* name;
        std::function<void(CCabinetScene&)> deleteAll;
    };
    // The second case never asks for a deletion: it moves the four cabinets of both groups to the
    // null group, which empties the groups and so removes them.
    const Case cases[] = {
        {"DeleteGroup",
         [](CCabinetScene& s) {
             s.control.DeleteGroup(s.g1, true);
             // Deleting one of two groups does not count down; only reaching zero groups sets the
             // counter back to 1.
             EXPECT_EQ(s.GroupCounter(), 3);  // one group left
             s.control.DeleteGroup(s.g2, true);
         }},
        {"SetCabinetBelongGroup", [](CCabinetScene& s) { s.control.SetCabinetBelongGroup({s.a, s.b, s.c, s.e}, {}); }},
        {"ClearLayout", [](CCabinetScene& s) { s.control.ClearLayout(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case, since the one before has lost its groups and its counter.
        CCabinetScene s;
        c.deleteAll(s);
        EXPECT_EQ(s.layout->GetGroupCount(), 0);
        EXPECT_EQ(s.GroupCounter(), 1);
    }
}

TEST(CabinetGroups, DeleteWithoutNotifyLeavesItsCabinetsNamingTheGroup)
{
    CCabinetScene s;
    s.control.DeleteGroup(s.g1, false);
    EXPECT_EQ(s.device.pelorin.CallNames(), std::vector<std::string>{"DeleteGroup"});
    EXPECT_EQ(std::get<1>(*s.device.pelorin.Calls()[0].Args<GUID, std::string>()), CCabinetScene::Text(s.g1));
    // ModelGroup answers a record with a null id for a group the model no longer has; later tests
    // use the same sign.
    EXPECT_EQ(s.ModelGroup(s.g1).id, GUID());
    // With notify false the cabinet still names a group that is gone, so a reader of BelongGroup
    // must cope with an id that finds no group.
    EXPECT_EQ(s.Model(s.a).BelongGroup, ToGuid(s.g1));
    EXPECT_TRUE(s.observer.Codes().empty());
}

TEST(CabinetGroups, LockingAGroupLocksItsCabinetsInOneCommand)
{
    CCabinetScene s;
    s.control.SetGroupLock(s.g1, true);
    ASSERT_EQ(s.device.pelorin.CallNames(), (std::vector<std::string>{"SetGroupLock", "SetCabinetLocked"}));
    // Kept in a local because the references taken below point into this list and must not outlive
    // it.
    const auto calls = s.device.pelorin.Calls();
    const auto& group = std::get<1>(*calls[0].Args<GUID, SPrcIdFlag>());
    EXPECT_EQ(group.id, CCabinetScene::Text(s.g1));
    EXPECT_TRUE(group.value);
    const auto& cabinets = std::get<1>(*calls[1].Args<GUID, SPrcCabinetsFlag>());
    // The expected ids come from the map and not from a literal {a, b}: vectors compare in order,
    // and the command follows key order, which need not be the scene's order.
    CabinetInfoMap members;
    s.control.GetCabinetsOfGroup(s.g1, members);
    std::vector<std::string> expected;
    for (const QUuid& id : members.keys())  // in the map's key order
        expected.push_back(CCabinetScene::Text(id));
    EXPECT_EQ(cabinets.cabinetIds, expected);
    EXPECT_TRUE(cabinets.value);
    EXPECT_TRUE(s.ModelGroup(s.g1).LockOnOff);
    EXPECT_TRUE(s.Model(s.a).LockOnOff && s.Model(s.b).LockOnOff);
    EXPECT_FALSE(s.Model(s.c).LockOnOff);
    // Two commands, but a single event for the whole operation.
    EXPECT_EQ(s.observer.Codes(), std::vector<int>{6});

    // A refused cabinet lock is not undone in the model.
    s.observer.Clear();
    // Only the second command is refused; the group lock itself still succeeds, so the model and
    // the observer go ahead as usual.
    s.device.pelorin.SetResult("SetCabinetLocked", -1);
    s.control.SetGroupLock(s.g2, true);
    EXPECT_TRUE(s.Model(s.c).LockOnOff);
    EXPECT_EQ(s.observer.Codes(), std::vector<int>{6});
}

TEST(CabinetGroups, LockingAnEmptyGroupSendsAnEmptyCabinetLock)
{
    CCabinetScene s;
    const SGroupInfo empty = NewGroup("Empty");
    // Added straight to the layout, past the control, so no add command or event mixes with those
    // checked below.
    s.layout->AddGroup(empty);
    // NewGroup creates the group locked, so passing false is a real change.
    s.control.SetGroupLock(ToQUuid(empty.id), false);
    ASSERT_EQ(s.device.pelorin.CallNames(), (std::vector<std::string>{"SetGroupLock", "SetCabinetLocked"}));
    EXPECT_TRUE(std::get<1>(*s.device.pelorin.Calls()[1].Args<GUID, SPrcCabinetsFlag>()).cabinetIds.empty());
    EXPECT_EQ(s.observer.Codes(), std::vector<int>{6});
}

TEST(CabinetGroups, MovingAllOfAGroupIntoAnotherDeletesItProcessorFirst)
{
    CCabinetScene s;
    // Runs while the command is being made. Finding the group still in the model at that moment
    // proves the order; the final state alone could not tell it.
    s.device.pelorin.OnCall("DeleteGroup", [&] { EXPECT_EQ(s.ModelGroup(s.g1).id, ToGuid(s.g1)); });
    // a and b are all the cabinets of g1, so this one move empties it and triggers the deletion.
    s.control.SetCabinetBelongGroup({s.a, s.b}, s.g2);
    EXPECT_EQ(s.device.pelorin.CallNames(), (std::vector<std::string>{"SetCabinetBelongGroup", "DeleteGroup"}));
    const auto calls = s.device.pelorin.Calls();
    const auto& moved = std::get<1>(*calls[0].Args<GUID, SPrcCabinetsText>());
    EXPECT_EQ(moved.cabinetIds, (std::vector<std::string>{CCabinetScene::Text(s.a), CCabinetScene::Text(s.b)}));
    EXPECT_EQ(moved.text, CCabinetScene::Text(s.g2));
    EXPECT_EQ(std::get<1>(*calls[1].Args<GUID, std::string>()), CCabinetScene::Text(s.g1));
    EXPECT_EQ(s.ModelGroup(s.g1).id, GUID());
    EXPECT_EQ(s.ModelGroup(s.g2).id, ToGuid(s.g2));
    EXPECT_EQ(s.Model(s.a).BelongGroup, ToGuid(s.g2));
    EXPECT_EQ(s.observer.Codes(), std::vector<int>{4});
    // g2 is left, so the counter keeps its 3 although a group was deleted.
    EXPECT_EQ(s.GroupCounter(), 3);

    // Into the group they are already in: sent, nothing changes, no event.
    s.observer.Clear();
    // The recorded calls are dropped too, so the exact list below holds this move alone. It has no
    // DeleteGroup, as g2 still has cabinets.
    s.device.pelorin.ClearCalls();
    s.control.SetCabinetBelongGroup({s.a}, s.g2);
    EXPECT_EQ(s.device.pelorin.CallNames(), std::vector<std::string>{"SetCabinetBelongGroup"});
    EXPECT_TRUE(s.observer.Codes().empty());
}

TEST(CabinetGroups, ARefusedDeletionOfTheEmptiedGroupKeepsItInTheModel)
{
    CCabinetScene s;
    s.device.pelorin.SetResult("DeleteGroup", -1);
    // The empty braces give a null group id, meaning no group; it is sent as a text of zeros and
    // not as an empty string.
    s.control.SetCabinetBelongGroup({s.c, s.e}, {});
    EXPECT_EQ(s.device.pelorin.CallNames(), (std::vector<std::string>{"SetCabinetBelongGroup", "DeleteGroup"}));
    EXPECT_EQ(std::get<1>(*s.device.pelorin.Calls()[0].Args<GUID, SPrcCabinetsText>()).text,
              "00000000-0000-0000-0000000000000000");
    // The refusal covers the deletion only: the cabinets have left, so g2 stays behind as an empty
    // group, and the move is still reported.
    EXPECT_EQ(s.Model(s.c).BelongGroup, GUID());
    EXPECT_EQ(s.ModelGroup(s.g2).id, ToGuid(s.g2));
    EXPECT_EQ(s.observer.Codes(), std::vector<int>{4});
}

TEST(CabinetGroups, OverrideColourDifferingOnlyWhereTheModelDoesNotLookTellsNobody)
{
    CCabinetScene s;
    // Starting from the stored colour makes the fields changed below the only differences.
    SOverrideColor color = s.ModelGroup(s.g1).overrideColor;
    color.iMaxBrightness = 1;
    s.control.SetGroupOverrideColor(s.g1, color);
    // Not zero, yet too small a step for the model to count as a change. The command goes out all
    // the same, hence two sends and no event.
    color.dGamma += 5e-7;
    s.control.SetGroupOverrideColor(s.g1, color);
    EXPECT_EQ(s.device.pelorin.CountOf("SetGroupOverrideColor"), 2u);
    EXPECT_TRUE(s.observer.Codes().empty());
    // Now the gamma differs enough: the model stores it and the observer hears of it once, for the
    // third call.
    color.dGamma = 2.2;
    s.control.SetGroupOverrideColor(s.g1, color);
    EXPECT_DOUBLE_EQ(s.ModelGroup(s.g1).overrideColor.dGamma, 2.2);
    EXPECT_EQ(s.observer.Codes(), std::vector<int>{7});
}

TEST(CabinetGroups, NameColourAndPositionReachProcessorAndModel)
{
    CCabinetScene s;
    // A name outside ASCII shows the conversion from Qt's string to the UTF-8 bytes that both the
    // command and the model hold.
    s.control.SetGroupName(s.g2, QStringLiteral("Bühne"));
    s.control.SetGroupColor(s.g2, QColor(1, 2, 3, 4));
    // A negative coordinate must arrive with its sign, neither clamped nor wrapped.
    s.control.SetGroupPosition(s.g2, QPoint(-8, 16));
    const auto calls = s.device.pelorin.Calls();
    ASSERT_EQ(calls.size(), 3u);
    // The two escaped bytes are the UTF-8 form of ü. A hex escape runs on through further hex
    // digits; it ends here because h is not one, but a following a to f would need a split
    // literal.
    EXPECT_EQ(std::get<1>(*calls[0].Args<GUID, SPrcIdName>()).name, "B\xC3\xBChne");
    const auto& color = std::get<1>(*calls[1].Args<GUID, SPrcGroupColor>());
    EXPECT_EQ(color.groupId, CCabinetScene::Text(s.g2));
    // Four different values in one ordered comparison, so exchanged channels or a lost alpha fail.
    EXPECT_EQ((std::vector<int32_t>{color.red, color.green, color.blue, color.alpha}),
              (std::vector<int32_t>{1, 2, 3, 4}));
    const auto& position = std::get<1>(*calls[2].Args<GUID, SPrcIdPosition>());
    EXPECT_EQ(position.positionX, -8);
    EXPECT_EQ(position.positionY, 16);
    // Read after all three setters, which also shows that none of them overwrote what another had
    // stored.
    const SGroupInfo stored = s.ModelGroup(s.g2);
    EXPECT_EQ(stored.name, "B\xC3\xBChne");
    EXPECT_EQ(s.control.GetGroupName(s.g2), QStringLiteral("Bühne"));
    EXPECT_EQ(stored.color, (SGroupColor{1, 2, 3, 4}));
    EXPECT_EQ(stored.PositonX, -8);
    EXPECT_EQ(stored.PositonY, 16);
    // One event for each setter, all with the same code, so an observer cannot tell from the code
    // which property changed.
    EXPECT_EQ(s.observer.Codes(), (std::vector<int>{6, 6, 6}));
}

} // namespace
