// Protects the layout queries and the selection: port, group and string
// index lookups; the selected cabinets with and without the selected
// groups' cabinets (the caller's map replaced, not added to); selection
// events only on a change; the cabinet types of the selected processors
// (online, with a current project) and their largest luminance and first
// gamma support; defaults without a layout.
#include <gtest/gtest.h>

#include "CabinetScene.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/ICabinetLibrary.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "project/ProjectManageControl.h"

namespace {

using tqtest::CCabinetScene;

// The scene holds five cabinets: a and b on port 0, c and d on port 1, e on port 2. Group 1 has a
// and b, group 2 has c and e, and d has no group. The expected counts below follow from this
// layout.
TEST(CabinetQueries, PortGroupAndStringIndexLookups)
{
    CCabinetScene s;
    // Port -1 means all ports, so 2 + 2 + 1 = 5; a port without cabinets counts 0.
    EXPECT_EQ(s.control.GetCabinetCountOfPort(-1), 5);
    EXPECT_EQ(s.control.GetCabinetCountOfPort(0), 2);
    EXPECT_EQ(s.control.GetCabinetCountOfPort(9), 0);

    CabinetInfoMap ungrouped;
    // The null id stands for "no group" and finds d, the one cabinet outside both groups.
    s.control.GetCabinetsOfGroup(QUuid(), ungrouped);
    EXPECT_EQ(ungrouped.keys(), QList<QUuid>{s.d});
    CabinetInfoMap second;
    s.control.GetCabinetsOfGroup(s.g2, second);
    EXPECT_EQ(second.size(), 2);
    EXPECT_TRUE(second.contains(s.c) && second.contains(s.e));

    // Index -1 asks for the end of the port's string: port 1 has c at index 0 and then d, so d
    // comes back.
    EXPECT_EQ(s.control.GetCabinetAtStringIndex(1, -1).id, ToGuid(s.d));
    EXPECT_EQ(s.control.GetCabinetAtStringIndex(1, 0).id, ToGuid(s.c));
    EXPECT_EQ(s.control.GetCabinetAtStringIndex(0, 1).id, ToGuid(s.b));
    // A miss returns a default record, not an error; the null id and LayoutIndex -1 are what tell
    // it from a real cabinet.
    const SCabinetInfo none = s.control.GetCabinetAtStringIndex(0, 7);
    EXPECT_EQ(none.id, GUID());
    EXPECT_EQ(none.LayoutIndex, -1);

    // An id the model does not hold: the default records.
    const SCabinetInfo unknown = s.control.GetCabinet(QUuid::createUuid());
    EXPECT_EQ(unknown.id, GUID());
    EXPECT_EQ(unknown.LayoutIndex, -1);
    // The default size is 128 x 128, not 0, so a caller can't recognise an unknown cabinet by its
    // size.
    EXPECT_EQ(unknown.Width, 128);
    EXPECT_EQ(unknown.Height, 128);
    EXPECT_EQ(s.control.GetGroup(QUuid::createUuid()).color.alpha, 255);
    EXPECT_TRUE(s.control.GetGroupName(QUuid::createUuid()).isEmpty());
    EXPECT_EQ(s.control.GetGroupName(s.g1), QStringLiteral("Group 1"));

    GroupInfoMap groups;
    s.control.GetAllGroups(groups);
    EXPECT_EQ(groups.size(), 2);

    // By processor id: that processor's layout, whichever is current.
    CabinetInfoMap ofDevice;
    s.control.GetAllCabinetIDsOfDevice(s.processor.QId(), ofDevice);
    EXPECT_EQ(ofDevice.size(), 5);
    CabinetInfoMap ofPort;
    s.control.GetCabinetIDsOfPortEx(s.processor.QId(), 2, ofPort);
    EXPECT_EQ(ofPort.keys(), QList<QUuid>{s.e});
    CabinetInfoMap ofStranger;
    s.control.GetAllCabinetIDsOfDevice(QUuid::createUuid(), ofStranger);
    EXPECT_TRUE(ofStranger.isEmpty());

    EXPECT_EQ(s.control.GetCabinetCountOfParam(CCabinetScene::kLibraryType), 2);
    EXPECT_EQ(s.control.GetCabinetParam(CCabinetScene::kLayoutType).width, 250);
    // The list starts with one entry to show that it is replaced: appending the two types would
    // give 3.
    CabinetParamQList types{SCabinetParam()};
    s.control.GetCabinetParamList(types);
    EXPECT_EQ(types.size(), 2);
    // These lookups are answered from the model; no call is recorded at the device.
    EXPECT_TRUE(s.device.pelorin.Calls().empty());
}

TEST(CabinetQueries, SelectedCabinetsWithGroupsReplaceTheCallersMap)
{
    CCabinetScene s;
    CabinetInfoMap map;
    map.insert(QUuid::createUuid(), SCabinetInfo());
    s.control.GetSelectedCabinets(map, true);
    EXPECT_TRUE(map.isEmpty());  // nothing selected: the caller's entries are gone

    // Selecting a group doesn't mark its cabinets; a and b enter the result only because the call
    // below passes true.
    s.control.SetGroupSelected(s.g1, true);  // none of its cabinets selected
    s.control.SetCabinetSelected(s.c, true, true);  // in the unselected group 2
    // Code 6 reports a group selection, code 4 a cabinet selection, in the order of the calls.
    EXPECT_EQ(s.observer.Codes(), (std::vector<int>{6, 4}));
    s.control.GetSelectedCabinets(map, true);
    // a and b come through group 1, and c through its own mark. e stays out, since its group 2
    // isn't selected.
    EXPECT_EQ(map.size(), 3);
    EXPECT_TRUE(map.contains(s.a) && map.contains(s.b) && map.contains(s.c));
    EXPECT_EQ(s.control.GetSelectedCabinetCount(true), 3);
    s.control.GetSelectedCabinets(map, false);
    EXPECT_EQ(map.keys(), QList<QUuid>{s.c});
    EXPECT_EQ(s.control.GetSelectedCabinetCount(false), 1);
    GroupInfoMap groups;
    s.control.GetSelectedGroups(groups);
    EXPECT_EQ(groups.keys(), QList<QUuid>{s.g1});
    // A copy through GetAllCabinetIDs adds to the caller's map.
    s.control.GetAllCabinetIDs(map);
    // The map already held c and is keyed by id, so adding all five cabinets gives 5, not 6.
    EXPECT_EQ(map.size(), 5);
    EXPECT_TRUE(s.device.pelorin.Calls().empty());
}

TEST(CabinetQueries, SelectionTellsOnlyWhatChangedAndWhenAsked)
{
    CCabinetScene s;
    // The last argument asks for an event: with false the mark is set silently.
    s.control.SetCabinetSelected(s.a, true, false);
    EXPECT_TRUE(s.control.GetCabinet(s.a).bMarked);
    EXPECT_TRUE(s.observer.Codes().empty());
    s.control.SetCabinetSelected(s.a, true, true);  // no change
    EXPECT_TRUE(s.observer.Codes().empty());

    // a is already marked, so only b changes; the whole call sends one event, not one per cabinet.
    s.control.SetCabinetsSelected({s.a, s.b}, true);  // b changes
    EXPECT_EQ(s.observer.Codes(), std::vector<int>{4});
    s.control.SetCabinetsSelected({s.a, s.b}, true);
    s.control.SetGroupSelected(s.g2, true);
    s.control.SetGroupSelected(s.g2, true);
    // Of the three calls before this, only the first selection of group 2 changed anything and
    // added a 6.
    EXPECT_EQ(s.observer.Codes(), (std::vector<int>{4, 6}));

    // True changes nothing; false clears cabinets and groups, once.
    s.observer.Clear();
    s.control.ResetSelection(true, true);
    EXPECT_TRUE(s.observer.Codes().empty());
    s.control.ResetSelection(false, true);
    // Clearing the marks of a, b and group 2 sends a single 4 and no 6, even though a group
    // changed too.
    EXPECT_EQ(s.observer.Codes(), std::vector<int>{4});
    EXPECT_EQ(s.control.GetSelectedCabinetCount(true), 0);
    EXPECT_FALSE(s.control.GetGroup(s.g2).bMarked);
    s.control.ResetSelection(false, true);
    EXPECT_EQ(s.observer.Codes(), std::vector<int>{4});

    s.control.SetCabinetSelected(s.e, true, false);
    s.control.ResetSelection(false, false);
    EXPECT_FALSE(s.control.GetCabinet(s.e).bMarked);
    EXPECT_EQ(s.observer.Codes(), std::vector<int>{4});
    EXPECT_TRUE(s.device.pelorin.Calls().empty());
}

// Fixture for the queries over selected processors, which count a processor only if it is online
// and a project is current. It puts its own project control into the global pointer for the length
// of a test.
class SelectedProcessorTypes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old pointer must be saved before it is overwritten; TearDown puts it back before the
        // member projects is destroyed.
        saved = g_pProjectManageControl;
        g_pProjectManageControl = &projects;
        g_pPrcListData->SetProcessorOnline(scene.processor.QId(), true);
    }
    void TearDown() override { g_pProjectManageControl = saved; }

    // A second processor whose layout holds one cabinet of a type of that
    // luminance and gamma support.
    void FillSecond(int32_t luminance, int32_t gamma)
    {
        auto* library = second.Feature<ICabinetLibrary>(tqiid::ICabinetLibrary);
        SCabinetParam type;
        type.paramID = 21;
        type.packID = tq::NewGuid();
        type.maxLuminance = luminance;
        type.iSupportGamma = gamma;
        library->AddPackageParam(type);
        SCabinetInfo cabinet;
        cabinet.id = tq::NewGuid();
        // ParamType must equal the paramID added above (21), as this number ties the cabinet to
        // its type.
        cabinet.ParamType = 21;
        second.Feature<ICabinetLayout>(tqiid::ICabinetLayout)->AddCabinet(cabinet);
    }

    CCabinetScene scene;
    tqtest::CModelProcessor second{8192, 2160, false};
    CProjectManageControl projects;
    IProjectManageControl* saved = nullptr;
};

TEST_F(SelectedProcessorTypes, LuminanceAndGammaSupportOverSelectedOnlineProcessors)
{
    CCabinetControl& control = scene.control;
    EXPECT_EQ(control.GetSelectedMaxLuminance(), 1500);
    EXPECT_EQ(control.GetSelectedGammaSupport(), 2);
    CabinetParamQList types;
    control.GetSelectedCabinetParamList(types);
    EXPECT_EQ(types.size(), 2);

    // A second selected processor, offline: not counted; online: counted,
    // its types listed beside the first one's, unmerged.
    FillSecond(2500, 5);
    tqtest::SelectProcessors({&scene.processor, &second});
    EXPECT_EQ(control.GetSelectedMaxLuminance(), 1500);
    g_pPrcListData->SetProcessorOnline(second.QId(), true);
    EXPECT_EQ(control.GetSelectedMaxLuminance(), 2500);
    // Gamma support is the first one found, not the largest: 2 stays although the second processor
    // has 5. Luminance takes the maximum, 2500 over 1500.
    EXPECT_EQ(control.GetSelectedGammaSupport(), 2);  // the first processor's comes first
    control.GetSelectedCabinetParamList(types);
    // 2 types of the first processor plus 1 of the second; the two entries from the earlier call
    // are replaced.
    EXPECT_EQ(types.size(), 3);

    // No selected processor, or none with a luminance above 0: 4000.
    g_pRuntimeData->SetSelectedNodes({});
    EXPECT_EQ(control.GetSelectedMaxLuminance(), 4000);
    EXPECT_EQ(control.GetSelectedGammaSupport(), 0);
    control.GetSelectedCabinetParamList(types);
    EXPECT_TRUE(types.isEmpty());
    // Both processors end up selected but offline, which must give the same default as an empty
    // selection.
    g_pPrcListData->SetProcessorOnline(scene.processor.QId(), false);
    tqtest::SelectProcessors({&scene.processor, &second});
    g_pPrcListData->SetProcessorOnline(second.QId(), false);
    EXPECT_EQ(control.GetSelectedMaxLuminance(), 4000);
}

TEST_F(SelectedProcessorTypes, TypesWithoutLuminanceGiveTheDefault)
{
    // The first processor stays selected and online, but without cabinets its 1500 no longer
    // counts.
    scene.control.ClearLayout();
    EXPECT_EQ(scene.control.GetSelectedMaxLuminance(), 4000);
    // A luminance of 0 counts as none, so the result is 4000 and not 0.
    FillSecond(0, 0);
    tqtest::SelectProcessors({&second});
    g_pPrcListData->SetProcessorOnline(second.QId(), true);
    EXPECT_EQ(scene.control.GetSelectedMaxLuminance(), 4000);
    EXPECT_EQ(scene.control.GetSelectedGammaSupport(), 0);
}

// Without a selected processor there is no layout to query; the kept entry shows which calls leave
// the caller's container alone.
TEST(CabinetQueriesWithoutLayout, DefaultsAndUntouchedContainers)
{
    CCabinetScene s;
    g_pRuntimeData->SetSelectedNodes({});
    const QUuid kept = QUuid::createUuid();
    CabinetInfoMap cabinets{{kept, SCabinetInfo()}};
    s.control.GetAllCabinetIDs(cabinets);
    // Here the caller's entry survives, whereas with a layout the same call empties the map first.
    s.control.GetSelectedCabinets(cabinets, true);
    s.control.GetCabinetsOfGroup(QUuid(), cabinets);
    s.control.GetCabinetIDsOfPort(-1, cabinets);
    EXPECT_EQ(cabinets.keys(), QList<QUuid>{kept});
    GroupInfoMap groups{{kept, SGroupInfo()}};
    s.control.GetAllGroups(groups);
    s.control.GetSelectedGroups(groups);
    EXPECT_EQ(groups.size(), 1);
    CabinetParamQList types{SCabinetParam()};
    s.control.GetCabinetParamList(types);
    // Unlike the maps above, the type list is emptied even without a layout.
    EXPECT_TRUE(types.isEmpty());
    EXPECT_EQ(s.control.GetCabinetCountOfPort(-1), 0);
    EXPECT_EQ(s.control.GetCabinetCountOfParam(CCabinetScene::kLibraryType), 0);
    EXPECT_EQ(s.control.GetCabinetParam(CCabinetScene::kLibraryType).paramID, 0u);
    // The expected value is widened from float as well: 0.3127f as a double differs from the
    // literal 0.3127 by more than EXPECT_DOUBLE_EQ tolerates.
    EXPECT_DOUBLE_EQ(s.control.GetUsedParamColorSpace(CCabinetScene::kLibraryType).achievaleWhiteX, double(0.3127f));
    EXPECT_EQ(s.control.GetCabinet(s.a).id, GUID());
    s.control.SetCabinetSelected(s.a, true, true);
    s.control.ResetSelection(false, true);
    EXPECT_TRUE(s.observer.Codes().empty());
    // Selecting the processor again makes a reachable and shows that the earlier
    // SetCabinetSelected was dropped, not kept for later.
    tqtest::SelectProcessors({&s.processor});
    EXPECT_FALSE(s.control.GetCabinet(s.a).bMarked);
}

} // namespace
