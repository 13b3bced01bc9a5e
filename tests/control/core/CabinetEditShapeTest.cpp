// Protects the one shape every cabinet edit shares: without a current
// device nothing is sent and nothing changes; a refused command leaves the
// model and the observers untouched; an accepted command whose processor has
// no layout in the model tells nobody; an accepted edit changes the model
// and tells the observers its code once; the same edit again tells them
// only where the operation notifies always (or the model's setter reports a
// change every time).
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include <QColor>
#include <QPoint>

#include "CabinetScene.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"

namespace {

using tqtest::CCabinetScene;

struct SEditCase {
    const char* name;
    // The commands whose refusal stops the edit (the last one sent decides
    // where several go).
    std::vector<const char*> deciding;
    std::function<void(CCabinetScene&)> edit;
    int event;
    // The same edit once more tells the observers again.
    bool repeatNotifies;
};

SOverrideGain HalfGain()
{
    SOverrideGain gain;
    gain.GainEnable = true;
    gain.iRedGain = 55.5;
    return gain;
}

SCabinetInfo NewCabinet()
{
    SCabinetInfo cabinet;
    cabinet.id = tq::NewGuid();
    cabinet.PortIndex = 3;
    return cabinet;
}

std::vector<SEditCase> Cases()
{
    using S = CCabinetScene&;
    const SCabinetInfo added = NewCabinet();
    const SCabinetInfo more[] = {NewCabinet(), NewCabinet()};
    SGroupInfo group;
    group.id = tq::NewGuid();
    group.name = "Group 3";
    SOverrideColor color;
    color.ColorBEnable = true;
    color.dGamma = 2.2;
    SParamColorSpace space;
    space.eColorSpaceSelected = 2;
    return {
        {"AddCabinet", {"AddNewCabinet"}, [=](S s) { s.control.AddCabinet(added); }, 4, true},
        {"AddCabinets", {"AddMultiCabinet"}, [=](S s) { s.control.AddCabinets({more[0], more[1]}); }, 4, true},
        {"AddGroup", {"AddNewGroup"}, [=](S s) { s.control.AddGroup(group); }, 6, true},
        {"DeleteCabinet", {"DeleteCabinet"}, [](S s) { s.control.DeleteCabinet(s.a); }, 4, false},
        {"DeleteCabinets", {"DeleteCabinet"}, [](S s) { s.control.DeleteCabinets({s.a, s.d}, true); }, 4, false},
        {"DeleteAndSetLayout", {"DeleteAndSetLayout"},
         [](S s) { s.control.DeleteAndSetLayout({s.a}, {{s.b, 0}}, true); }, 4, false},
        {"DeleteGroup", {"DeleteGroup"}, [](S s) { s.control.DeleteGroup(s.g2, true); }, 4, false},
        {"ClearLayout", {"DeleteGroup"}, [](S s) { s.control.ClearLayout(); }, 4, false},
        {"SetCabinetPosition", {"SetCabinetPosition"},
         [](S s) { s.control.SetCabinetPosition(s.a, QPoint(640, 320)); }, 4, false},
        {"SetCabinetPositions", {"SetCabinetPosition"},
         [](S s) { s.control.SetCabinetPositions({{CCabinetScene::Text(s.a), 640, 320}}); }, 4, true},
        {"SetCabinetParamType", {"SetCabinetParamType"},
         [](S s) { s.control.SetCabinetParamType({s.d}, CCabinetScene::kLibraryType); }, 4, true},
        {"SetCabinetBelongGroup", {"SetCabinetBelongGroup"},
         [](S s) { s.control.SetCabinetBelongGroup({s.d}, s.g1); }, 4, false},
        {"SetCabinetBelongLayer", {"SetCabinetBelongLayer"},
         [](S s) { s.control.SetCabinetBelongLayer(s.b, s.upper); }, 4, false},
        {"SetCabinetStringIndex", {"SetCabinetStringIndex"}, [](S s) { s.control.SetCabinetStringIndex(s.d, 5); }, 4,
         false},
        {"SetCabinetStringIndexes", {"SetCabinetStringIndex"},
         [](S s) { s.control.SetCabinetStringIndexes({{s.d, 5}, {s.c, 1}}); }, 4, true},
        {"ClearCabinetStringIndexes", {"SetCabinetStringIndex"},
         [](S s) { s.control.ClearCabinetStringIndexes({s.a}); }, 4, true},
        {"SetCabinetZOrder", {"SetCabinetZOrder"}, [](S s) { s.control.SetCabinetZOrder(s.a, 3); }, 4, false},
        {"SetCabinetLocked", {"SetCabinetLocked"}, [](S s) { s.control.SetCabinetLocked(s.a, true); }, 4, false},
        {"SetCabinetOverrideGain", {"SetCabinetOverrideGain"},
         [](S s) { s.control.SetCabinetOverrideGain(s.a, HalfGain()); }, 5, false},
        {"SetCabinetsOverrideGain", {"SetCabinetOverrideGain"},
         [](S s) { s.control.SetCabinetsOverrideGain({s.a, s.c}, HalfGain()); }, 5, false},
        {"SetGroupPosition", {"SetGroupPositon"}, [](S s) { s.control.SetGroupPosition(s.g1, QPoint(8, 9)); }, 6,
         false},
        {"SetGroupName", {"SetGroupName"}, [](S s) { s.control.SetGroupName(s.g1, QStringLiteral("Nord")); }, 6,
         false},
        {"SetGroupColor", {"SetGroupColor"}, [](S s) { s.control.SetGroupColor(s.g1, QColor(10, 20, 30, 40)); }, 6,
         false},
        {"SetGroupLock", {"SetGroupLock"}, [](S s) { s.control.SetGroupLock(s.g1, true); }, 6, false},
        {"SetGroupOverrideColor", {"SetGroupOverrideColor"},
         [=](S s) { s.control.SetGroupOverrideColor(s.g1, color); }, 7, false},
        {"SetGroupOverrideGain", {"SetGroupOverrideGain"},
         [](S s) { s.control.SetGroupOverrideGain(s.g1, HalfGain()); }, 7, false},
        // The model stores a type's colour space without comparing it.
        {"SetUsedParamColorSpace", {"SetUsedParamColorSpace"},
         [=](S s) { s.control.SetUsedParamColorSpace(CCabinetScene::kLibraryType, space); }, 45, true},
    };
}

TEST(CabinetEditShape, EveryEditFollowsTheCommonShape)
{
    for (const SEditCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        CCabinetScene s;
        const std::string before = s.Dump();

        // No current device: nothing sent, nothing changed.
        s.device.manager.SetCurrentSet(nullptr);
        c.edit(s);
        s.device.manager.SetCurrentSet(&s.device.set);
        EXPECT_TRUE(s.device.pelorin.Calls().empty());
        EXPECT_EQ(s.Dump(), before);
        EXPECT_TRUE(s.observer.Codes().empty());

        // Refused: model and observers untouched.
        for (const char* command : c.deciding)
            s.device.pelorin.SetResult(command, -1);
        c.edit(s);
        for (const char* command : c.deciding) {
            EXPECT_GE(s.device.pelorin.CountOf(command), 1u) << command;
            s.device.pelorin.SetResult(command, 0);
        }
        EXPECT_EQ(s.Dump(), before);
        EXPECT_TRUE(s.observer.Codes().empty());

        // Accepted, but the processor the command went to has no layout in
        // the model (no processor is current there).
        g_pRuntimeData->SetSelectedNodes({});
        s.device.pelorin.ClearCalls();
        c.edit(s);
        tqtest::SelectProcessors({&s.processor});
        EXPECT_EQ(s.Dump(), before);
        EXPECT_TRUE(s.observer.Codes().empty());

        // Accepted: the model changes, one event.
        s.device.pelorin.ClearCalls();
        c.edit(s);
        EXPECT_GE(s.device.pelorin.CountOf(c.deciding.front()), 1u);
        EXPECT_NE(s.Dump(), before);
        EXPECT_EQ(s.observer.Codes(), std::vector<int>{c.event});

        // Again: sent again, told again only where it notifies always.
        s.observer.Clear();
        s.device.pelorin.ClearCalls();
        c.edit(s);
        EXPECT_FALSE(s.device.pelorin.Calls().empty());
        EXPECT_EQ(s.observer.Codes(), c.repeatNotifies ? std::vector<int>{c.event} : std::vector<int>{});
    }
}

} // namespace
