// Protects cabinet creation and deletion: an add of a held id replaces it,
// an empty add list is still one command and event 4; one port's cabinets
// leave the model before the processor hears of it, taking the groups they
// empty (a group with cabinets on another port stays) and keeping the group
// counter; clearing the layout decides on its last command and resets the
// counter; a deletion with renumbering is one command, deleted first.
#include <algorithm>

#include <gtest/gtest.h>

#include "CabinetScene.h"

namespace {

using tqtest::CCabinetScene;

std::vector<std::string> DeletedTexts(const tqtest::SRecordedCall& call)
{
    return std::get<1>(*call.Args<GUID, std::vector<std::string>>());
}

TEST(CabinetCreation, AddOfAHeldIdReplacesItAndAnEmptyListIsStillOneCommand)
{
    CCabinetScene s;
    SCabinetInfo moved = s.Model(s.d);
    moved.PositonX = 1234;
    moved.PortIndex = 2;
    s.control.AddCabinet(moved);
    EXPECT_EQ(s.Model(s.d).PositonX, 1234);
    EXPECT_EQ(s.Model(s.d).PortIndex, 2);
    EXPECT_EQ(s.layout->GetCabinetCount(), 5);
    EXPECT_EQ(s.observer.Codes(), std::vector<int>{4});

    s.observer.Clear();
    s.control.AddCabinets({});
    ASSERT_EQ(s.device.pelorin.CountOf("AddMultiCabinet"), 1u);
    EXPECT_TRUE(std::get<1>(*s.device.pelorin.Calls().back().Args<GUID, std::vector<SPrcCabinet>>()).empty());
    EXPECT_EQ(s.observer.Codes(), std::vector<int>{4});
}

TEST(CabinetCreation, AddListGoesInOneCommandInListOrder)
{
    CCabinetScene s;
    QList<SCabinetInfo> cabinets;
    for (int i = 0; i < 3; ++i) {
        SCabinetInfo cabinet;
        cabinet.id = tq::NewGuid();
        cabinet.PortIndex = 5;
        cabinet.LayoutIndex = 2 - i;
        cabinets.append(cabinet);
    }
    s.control.AddCabinets(cabinets);
    ASSERT_EQ(s.device.pelorin.Calls().size(), 1u);
    const auto sent = std::get<1>(*s.device.pelorin.Calls()[0].Args<GUID, std::vector<SPrcCabinet>>());
    ASSERT_EQ(sent.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[size_t(i)].cabinetId, tq::GuidToText(cabinets[i].id));
        EXPECT_EQ(s.Model(ToQUuid(cabinets[i].id)).LayoutIndex, 2 - i);
    }
    EXPECT_EQ(s.control.GetCabinetCountOfPort(5), 3);
}

TEST(CabinetCreation, EveryPortDeletesEmptiedGroupsModelFirstAndKeepsTheCounter)
{
    CCabinetScene s;
    s.device.pelorin.OnCall("DeleteGroup", [&] {
        // The model has already let the group go when the processor hears of it.
        EXPECT_EQ(s.layout->GetCabinetCount(), 0);
        EXPECT_LT(s.layout->GetGroupCount(), 2);
    });
    s.control.DeletePortCabinets(-1, true);
    EXPECT_EQ(s.layout->GetCabinetCount(), 0);
    EXPECT_EQ(s.layout->GetGroupCount(), 0);
    EXPECT_EQ(s.observer.Codes(), std::vector<int>{4});
    EXPECT_EQ(s.GroupCounter(), 3);
    const auto names = s.device.pelorin.CallNames();
    EXPECT_EQ(names, (std::vector<std::string>{"DeleteGroup", "DeleteGroup", "DeleteCabinet"}));
    const auto calls = s.device.pelorin.Calls();
    EXPECT_EQ(DeletedTexts(calls[2]).size(), 5u);
}

TEST(CabinetCreation, AGroupWithCabinetsOnAnotherPortSurvivesItsPortsDeletion)
{
    CCabinetScene s;
    s.control.DeletePortCabinets(1, true);
    EXPECT_EQ(s.layout->GetCabinetCount(), 3);
    EXPECT_EQ(s.Model(s.c).id, GUID());
    EXPECT_EQ(s.ModelGroup(s.g2).id, ToGuid(s.g2));  // e, on port 2, still in it
    EXPECT_EQ(s.device.pelorin.CallNames(), std::vector<std::string>{"DeleteCabinet"});
    std::vector<std::string> deleted = DeletedTexts(s.device.pelorin.Calls()[0]);
    std::sort(deleted.begin(), deleted.end());
    std::vector<std::string> expected{CCabinetScene::Text(s.c), CCabinetScene::Text(s.d)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(deleted, expected);
    EXPECT_EQ(s.observer.Codes(), std::vector<int>{4});

    // Port 0 takes group 1 with it; a refusal changes nothing of that, and
    // without notify nobody is told.
    s.observer.Clear();
    s.device.pelorin.SetResult("DeleteCabinet", -1);
    s.device.pelorin.SetResult("DeleteGroup", -1);
    s.control.DeletePortCabinets(0, false);
    EXPECT_EQ(s.layout->GetCabinetCount(), 1);
    EXPECT_EQ(s.layout->GetGroupCount(), 1);
    EXPECT_TRUE(s.observer.Codes().empty());

    // A port no cabinet uses: an empty deletion, no event.
    s.device.pelorin.ClearCalls();
    s.control.DeletePortCabinets(7, true);
    ASSERT_EQ(s.device.pelorin.CallNames(), std::vector<std::string>{"DeleteCabinet"});
    EXPECT_TRUE(DeletedTexts(s.device.pelorin.Calls()[0]).empty());
    EXPECT_TRUE(s.observer.Codes().empty());
}

TEST(CabinetCreation, ClearLayoutDecidesOnItsLastCommandAndResetsTheCounter)
{
    CCabinetScene s;
    // The first group deletion refused, the last accepted: the layout goes.
    s.device.pelorin.QueueResults("DeleteGroup", {-1, 0});
    s.control.ClearLayout();
    EXPECT_EQ(s.device.pelorin.CallNames(),
              (std::vector<std::string>{"DeleteCabinet", "DeleteGroup", "DeleteGroup"}));
    EXPECT_EQ(DeletedTexts(s.device.pelorin.Calls()[0]).size(), 5u);
    EXPECT_EQ(s.layout->GetCabinetCount(), 0);
    EXPECT_EQ(s.layout->GetGroupCount(), 0);
    EXPECT_TRUE(s.control.GetCabinetParam(CCabinetScene::kLibraryType).packID == GUID());
    EXPECT_EQ(s.observer.Codes(), std::vector<int>{4});
    EXPECT_EQ(s.GroupCounter(), 1);

    // Empty: an empty deletion, no event, the counter 1.
    s.observer.Clear();
    s.device.pelorin.ClearCalls();
    s.SetGroupCounter(4);
    s.control.ClearLayout();
    ASSERT_EQ(s.device.pelorin.CallNames(), std::vector<std::string>{"DeleteCabinet"});
    EXPECT_TRUE(DeletedTexts(s.device.pelorin.Calls()[0]).empty());
    EXPECT_TRUE(s.observer.Codes().empty());
    EXPECT_EQ(s.GroupCounter(), 1);
}

TEST(CabinetCreation, ClearLayoutRefusedLastKeepsEverything)
{
    CCabinetScene s;
    s.device.pelorin.QueueResults("DeleteGroup", {0, -1});
    const std::string before = s.Dump();
    s.control.ClearLayout();
    EXPECT_EQ(s.Dump(), before);
    EXPECT_TRUE(s.observer.Codes().empty());
}

TEST(CabinetCreation, DeleteAndSetLayoutIsOneCommandThatDeletesThenRenumbers)
{
    CCabinetScene s;
    // b moves up to a's place; the map also names a, which is gone by then.
    const CabinetStringIndexMap indexes{{s.b, 0}, {s.a, 9}, {s.e, 4}};
    s.control.DeleteAndSetLayout({s.a}, indexes, true);
    ASSERT_EQ(s.device.pelorin.Calls().size(), 1u);
    const auto sent = std::get<1>(*s.device.pelorin.Calls()[0].Args<GUID, SPrcDeleteAndSetLayout>());
    EXPECT_EQ(sent.deleteCabinetIds, std::vector<std::string>{CCabinetScene::Text(s.a)});
    ASSERT_EQ(sent.stringIndexes.size(), 3u);
    auto it = indexes.cbegin();
    for (const SPrcIdInt& e : sent.stringIndexes) {  // in the map's key order
        EXPECT_EQ(e.id, CCabinetScene::Text(it.key()));
        EXPECT_EQ(e.value, it.value());
        ++it;
    }
    EXPECT_EQ(s.Model(s.a).id, GUID());
    EXPECT_EQ(s.Model(s.b).LayoutIndex, 0);
    EXPECT_EQ(s.Model(s.e).LayoutIndex, 4);
    EXPECT_EQ(s.observer.Codes(), std::vector<int>{4});

    // Without notify: changed, nobody told.
    s.observer.Clear();
    s.control.DeleteAndSetLayout({s.b}, {}, false);
    EXPECT_EQ(s.Model(s.b).id, GUID());
    EXPECT_TRUE(s.observer.Codes().empty());
}

TEST(CabinetCreation, IdsTheModelDoesNotHoldAreSentAndChangeNothing)
{
    CCabinetScene s;
    const QUuid stranger = QUuid::createUuid();
    const std::string before = s.Dump();
    s.control.DeleteCabinet(stranger);
    s.control.DeleteCabinets({stranger}, true);
    s.control.SetCabinetPosition(stranger, QPoint(1, 1));
    s.control.SetCabinetsOverrideGain({stranger}, SOverrideGain());
    s.control.SetGroupName(stranger, QStringLiteral("x"));
    EXPECT_EQ(s.device.pelorin.Calls().size(), 5u);
    EXPECT_EQ(DeletedTexts(s.device.pelorin.Calls()[0]), std::vector<std::string>{CCabinetScene::Text(stranger)});
    EXPECT_EQ(s.Dump(), before);
    EXPECT_TRUE(s.observer.Codes().empty());
}

} // namespace
