// Protects the cabinet deletions, string-index resets and layout queries the
// canvas control relies on: one processor command carrying every id, the
// model changed only after the processor accepted, and the events.
#include <gtest/gtest.h>

#include "VelmoraTQModel/ICabinetLayout.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "cabinet/CabinetControl.h"
#include "support/control/ControlDevice.h"
#include "support/control/ModelProcessor.h"
#include "support/control/RecordingObserver.h"
#include "VelmoraTQModel/PrcListDataDefine.h"
#include "tqcommon/Guid.h"

namespace {

// Fixture with three cabinets put straight into the model's layout, past the control, so the
// device has recorded no command when a test starts. ids[0] and ids[1] are on port 0, ids[2] on
// port 1, and the layout indexes are 0, 1 and 2.
class CabinetControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        layout = processor.Feature<ICabinetLayout>(tqiid::ICabinetLayout);
        ASSERT_NE(layout, nullptr);
        for (int32_t i = 0; i < 3; ++i) {
            SCabinetInfo cabinet;
            cabinet.id = tq::NewGuid();
            cabinet.PortIndex = i < 2 ? 0 : 1;
            cabinet.LayoutIndex = i;
            layout->AddCabinet(cabinet);
            ids.append(ToQUuid(cabinet.id));
        }
        control.Attach(&observer);
    }
    // The observer is declared after the control and so destroyed before it; detaching here keeps
    // the control from being left with a dead observer.
    void TearDown() override { control.Detach(&observer); }

    tqtest::CControlDevice device;
    tqtest::CModelProcessor processor;
    CCabinetControl control;
    tqtest::CRecordingObserver observer;
    ICabinetLayout* layout = nullptr;
    QList<QUuid> ids;
};

TEST_F(CabinetControlTest, DeleteCabinetsSendsOneCommandAndDeletesOnceAccepted)
{
    // Deliberately not in the order of creation, so the comparison of texts below also proves that
    // the list order is kept.
    const QList<QUuid> two{ids[2], ids[0]};
    // -1 is a refusal: the call is still recorded, but the model keeps its three cabinets.
    device.pelorin.SetResult("DeleteCabinet", -1);
    control.DeleteCabinets(two, true);
    EXPECT_EQ(layout->GetCabinetCount(), 3);
    EXPECT_TRUE(observer.Codes().empty());

    device.pelorin.SetResult("DeleteCabinet", 0);
    // With notify false the model changes and the observers hear nothing.
    control.DeleteCabinets(two, false);
    EXPECT_EQ(layout->GetCabinetCount(), 1);
    EXPECT_TRUE(observer.Codes().empty());
    const auto calls = device.pelorin.Calls();
    ASSERT_EQ(calls.size(), 2u);
    // calls[0] is the refused deletion, calls[1] the accepted one.
    const auto& [prc, texts] = *calls[1].Args<GUID, std::vector<std::string>>();
    EXPECT_EQ(prc, processor.Id());
    EXPECT_EQ(texts, (std::vector<std::string>{tq::GuidToText(ToGuid(ids[2])), tq::GuidToText(ToGuid(ids[0]))}));

    control.DeleteCabinets({ids[1]}, true);
    EXPECT_EQ(observer.Codes(), std::vector<int>{4});
    // Nothing left to delete: the command goes, no event.
    observer.Clear();
    control.DeleteCabinets({}, true);
    // The refused, the silent, the notified and the empty deletion make four.
    EXPECT_EQ(device.pelorin.CountOf("DeleteCabinet"), 4u);
    EXPECT_TRUE(observer.Codes().empty());
}

TEST_F(CabinetControlTest, ClearStringIndexesSendsMinusOneAndNotifiesWhenAccepted)
{
    // Both ids travel in one command, each paired with -1, which then replaces the indexes 0 and 1
    // in the model.
    control.ClearCabinetStringIndexes({ids[0], ids[1]});
    const auto calls = device.pelorin.Calls();
    ASSERT_EQ(calls.size(), 1u);
    const auto& indexes = std::get<1>(*calls[0].Args<GUID, std::vector<SPrcIdInt>>());
    ASSERT_EQ(indexes.size(), 2u);
    EXPECT_EQ(indexes[0].id, tq::GuidToText(ToGuid(ids[0])));
    EXPECT_EQ(indexes[0].value, -1);
    EXPECT_EQ(indexes[1].value, -1);
    EXPECT_EQ(layout->GetCabinet(ToGuid(ids[0])).LayoutIndex, -1);
    EXPECT_EQ(layout->GetCabinet(ToGuid(ids[1])).LayoutIndex, -1);
    EXPECT_EQ(layout->GetCabinet(ToGuid(ids[2])).LayoutIndex, 2);
    // Event 4 whenever accepted, also when nothing changed.
    control.ClearCabinetStringIndexes({ids[0]});
    EXPECT_EQ(observer.Codes(), (std::vector<int>{4, 4}));

    observer.Clear();
    device.pelorin.SetResult("SetCabinetStringIndex", -1);
    control.ClearCabinetStringIndexes({ids[2]});
    // The refused reset leaves the index at the 2 given in SetUp.
    EXPECT_EQ(layout->GetCabinet(ToGuid(ids[2])).LayoutIndex, 2);
    EXPECT_TRUE(observer.Codes().empty());
}

TEST_F(CabinetControlTest, QueriesInsertIntoTheCallersMap)
{
    // An id no cabinet has. It must survive the query, which adds to the map without clearing it:
    // one kept entry plus two cabinets of port 0 make three.
    const QUuid kept = QUuid::createUuid();
    CabinetInfoMap map;
    map.insert(kept, SCabinetInfo());
    control.GetCabinetIDsOfPort(0, map);
    EXPECT_EQ(map.size(), 3);
    EXPECT_TRUE(map.contains(ids[0]) && map.contains(ids[1]) && !map.contains(ids[2]));
    map.clear();
    // Port -1 stands for every port, so all three cabinets come back.
    control.GetCabinetIDsOfPort(-1, map);
    EXPECT_EQ(map.size(), 3);
    map.clear();
    control.GetAllCabinetIDs(map);
    ASSERT_EQ(map.size(), 3);
    // The map carries the cabinet's data, not just its id.
    EXPECT_EQ(map.value(ids[2]).PortIndex, 1);
}

// Leaves the fixture out, since it needs neither a layout nor cabinets: with no current set, edits
// return without a command and queries leave the map empty.
TEST(CabinetControlWithoutProcessor, NothingIsSentOrFound)
{
    tqtest::CControlDevice device;
    device.manager.SetCurrentSet(nullptr);
    CCabinetControl control;
    control.DeleteCabinets({QUuid::createUuid()}, true);
    control.ClearCabinetStringIndexes({QUuid::createUuid()});
    EXPECT_TRUE(device.pelorin.Calls().empty());
    CabinetInfoMap map;
    control.GetAllCabinetIDs(map);
    EXPECT_TRUE(map.isEmpty());
}

} // namespace
