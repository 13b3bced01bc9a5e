#include <vector>

#include <gtest/gtest.h>

#include "VelmoraTQModel/PackedValue.h"
#include "registry/ProcessorW7M.h"

namespace {

SUUID StatusId(uint32_t n)
{
    SUUID id;
    id.Data1 = n;
    return id;
}

const SOutputMask kPort{1, 3, 0, 0};
const SOutputMask kPort2{1, 3, 0, 1};
constexpr uint32_t kType = 0x00010205;  // maker 1, family 2, product 5

// A card of cabinet type kType with the given after-gamut red brightness
// and calibration mode.
SReceiverStatus Card(int32_t index, float redBrightness, ERcvCaliMode mode = enCaliOff,
                     const SOutputMask& port = kPort)
{
    SReceiverStatus card;
    card.sPortMask = port;
    card.index = index;
    card.manufacturerID = 1;
    card.productFamily = 2;
    card.vardenKQSID = 5;
    card.after.rb = redBrightness;
    card.eRcvCaliMode = mode;
    return card;
}

// A device with a current project, the two ports and kType in its library
// and layout.
struct CardDevice {
    CProcessorW7M device{StatusId(1), 0};
    CardDevice()
    {
        SNewProjectParam project;
        project.projectId = StatusId(0x90);
        device.CreateProject(project);
        SOutputPortInfo a;
        a.sPortMask = kPort;
        SOutputPortInfo b;
        b.sPortMask = kPort2;
        device.SetOutputPortList({a, b});
        SCabinetPackInfo pack;
        pack.PackId = StatusId(0xA0);
        device.AddPackage(pack);
        SCabinetParam param;
        param.paramID = kType;
        param.packID = StatusId(0xA0);
        device.AddPackageParam(param);
        SCabinetInfo cabinet;
        cabinet.id = StatusId(0xC0);
        cabinet.ParamType = kType;
        device.AddCabinet(cabinet);
        device.TakeModified(true);
    }
    double LayoutRedLuminance() { return device.GetCabinetParam(int32_t(kType)).colorSpace.achievaleRedL; }
    double LibraryRedLuminance() { return device.GetPackageRecordAt(kType).colorSpace.achievaleRedL; }
};

} // namespace

// A full refresh over cards of one type with gamuts A, A, B sets the type's
// gamut-differs flag and gives the layout and the library the last card's
// gamut; calibration modes 1, 1, 3 make the calibration type "differ".
TEST(DeviceCardStatus, FullRefreshFlagsDifferingGamutsAndTakesTheLastCard)
{
    CardDevice d;
    ASSERT_TRUE(d.device.SetRcvStatusList(
        {Card(0, 100.0f, enRcvBrightCali), Card(1, 100.0f, enRcvBrightCali), Card(2, 300.0f, enModuleBrightCali)}));
    EXPECT_TRUE(d.device.GetCabinetTypeFlag(int32_t(kType)));
    EXPECT_NEAR(d.LayoutRedLuminance(), 300.0, 1e-6);
    EXPECT_NEAR(d.LibraryRedLuminance(), 300.0, 1e-6);
    EXPECT_EQ(d.device.GetCalibrationType(), enDiffCali);
    EXPECT_FALSE(d.device.TakeModified(false));

    // One card of mode 4 alone: the type agrees again.
    ASSERT_TRUE(d.device.SetRcvStatusList({Card(0, 120.0f, enModuleColorCali)}));
    EXPECT_EQ(d.device.GetCalibrationType(), enModuleColorCali);
    EXPECT_FALSE(d.device.GetCabinetTypeFlag(int32_t(kType)));
    EXPECT_NEAR(d.LayoutRedLuminance(), 120.0, 1e-6);

    // An empty list empties the store; the calibration type goes off.
    ASSERT_TRUE(d.device.SetRcvStatusList({}));
    EXPECT_EQ(d.device.GetCalibrationType(), enCaliOff);
    EXPECT_FALSE(d.device.SetRcvStatusList({}));
}

// The single-card store: the first card sets the calibration type whatever
// it was; a card of another mode makes it "differ"; an unchanged card
// changes nothing.
TEST(DeviceCardStatus, SingleCardStoreKeepsTheDerivedDataInStep)
{
    CardDevice d;
    d.device.SetCalibrationType(3);
    ASSERT_TRUE(d.device.SetRcvStatus(kPort, Card(0, 150.0f, enRcvColorCabi)));
    EXPECT_EQ(d.device.GetCalibrationType(), enRcvColorCabi);
    EXPECT_NEAR(d.LayoutRedLuminance(), 150.0, 1e-6);
    EXPECT_FALSE(d.device.GetCabinetTypeFlag(int32_t(kType)));
    EXPECT_FALSE(d.device.SetRcvStatus(kPort, Card(0, 150.0f, enRcvColorCabi)));

    ASSERT_TRUE(d.device.SetRcvStatus(kPort, Card(1, 200.0f, enRcvBrightCali)));
    EXPECT_EQ(d.device.GetCalibrationType(), enDiffCali);
    EXPECT_TRUE(d.device.GetCabinetTypeFlag(int32_t(kType)));
    EXPECT_FALSE(d.device.TakeModified(false));
}

// Removing cards refreshes from what is left; the port stays after a
// single removal and goes when a listed removal empties it.
TEST(DeviceCardStatus, RemovalsRefreshFromTheCardsLeft)
{
    CardDevice d;
    ASSERT_TRUE(d.device.UpdateRcvStatusList({Card(0, 100.0f, enRcvBrightCali), Card(1, 300.0f, enModuleBrightCali)}));
    EXPECT_EQ(d.device.GetCalibrationType(), enDiffCali);
    ASSERT_TRUE(d.device.RemoveRcvStatus(kPort, 1));
    EXPECT_EQ(d.device.GetCalibrationType(), enRcvBrightCali);
    EXPECT_FALSE(d.device.GetCabinetTypeFlag(int32_t(kType)));
    ASSERT_TRUE(d.device.RemoveRcvStatusList({SRcvCardKey{kPort, 0}}));
    RcvStatusMap all;
    d.device.GetRcvStatusList(all);
    EXPECT_EQ(all.count(kPort), 0u);
    EXPECT_EQ(d.device.GetCalibrationType(), enCaliOff);
    EXPECT_FALSE(d.device.RemoveRcvStatus(kPort, 0));
}

// The output-port list decides which ports the card store keeps.
TEST(DeviceCardStatus, OutputPortListSyncsTheCardPorts)
{
    CardDevice d;
    ASSERT_TRUE(d.device.SetRcvStatus(kPort, Card(0, 100.0f)));
    ASSERT_TRUE(d.device.SetRcvStatus(kPort2, Card(0, 100.0f, enCaliOff, kPort2)));
    SOutputPortInfo only;
    only.sPortMask = kPort2;
    d.device.SetOutputPortList({only});
    RcvStatusMap all;
    d.device.GetRcvStatusList(all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.begin()->first, kPort2);
    EXPECT_EQ(all.begin()->second.size(), 1u);
}

// With fail-over role 2 a card index counts from the other end of the
// port's cabinets; other roles keep it.
TEST(DeviceCardStatus, ConvertRcvIndexMirrorsForRoleTwo)
{
    CardDevice d;
    for (uint32_t n = 0; n < 4; ++n) {
        SCabinetInfo cabinet;
        cabinet.id = StatusId(0x100 + n);
        cabinet.PortIndex = 1;
        d.device.AddCabinet(cabinet);
    }
    EXPECT_EQ(d.device.ConvertRcvIndex(1, 0), 0);
    d.device.SetFailOverRole(2);
    EXPECT_EQ(d.device.ConvertRcvIndex(1, 0), 3);
    EXPECT_EQ(d.device.ConvertRcvIndex(1, 3), 0);
    EXPECT_EQ(d.device.ConvertRcvIndex(1, 4), -1);
    EXPECT_EQ(d.device.ConvertRcvIndex(-1, 0), 4);
}

// Operation 19 of the cabinet library is the device's own: 0, no mark.
TEST(DeviceCardStatus, LibraryReservedOperationIsAnsweredByTheDevice)
{
    CardDevice d;
    EXPECT_EQ(d.device.Reserved(), 0);
    EXPECT_FALSE(d.device.TakeModified(false));
    EXPECT_TRUE(d.device.Touch());
    EXPECT_TRUE(d.device.TakeModified(false));
}

// CreateProject leaves the layout with exactly the new project's layer, and
// the card store, the library and VRAX as they were.
TEST(DeviceCardStatus, CreateProjectGivesTheLayoutOneLayer)
{
    CardDevice d;
    ASSERT_TRUE(d.device.SetRcvStatus(kPort, Card(0, 100.0f)));
    d.device.SetVRAXStatus(true);
    SNewProjectParam project;
    project.projectId = StatusId(0x91);
    project.layerId = StatusId(0x55);
    project.layerName = "Tier 1";
    ASSERT_TRUE(d.device.CreateProject(project));
    LayerInfoList layers;
    d.device.GetLayerList(layers);
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0].id, StatusId(0x55));
    EXPECT_EQ(layers[0].name, "Tier 1");
    EXPECT_EQ(d.device.GetCabinetCount(), 0);
    RcvStatusArray cards;
    d.device.GetRcvStatusArray(cards);
    EXPECT_EQ(cards.size(), 1u);
    EXPECT_EQ(d.device.GetPackageCount(), 1);
    EXPECT_TRUE(d.device.GetVRAXStatus());

    ASSERT_TRUE(d.device.ResetFeatures());
    layers.clear();
    d.device.GetLayerList(layers);
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0].id, SUUID());
}

// Undo snapshots rely on CopyTo taking the cabinet layout along, and the
// difference list carries layout commands between input and view ones.
TEST(DeviceCardStatus, LayoutTravelsWithCopyAndDifferences)
{
    CardDevice source;
    CProcessorW7M target(StatusId(2), 0);
    EXPECT_FALSE(source.device.IsEqual(&target));
    source.device.CopyTo(&target);
    EXPECT_TRUE(target.IsEqual(&source.device));
    EXPECT_EQ(target.GetCabinetCount(), 1);

    SCabinetInfo moved = source.device.GetCabinet(StatusId(0xC0));
    moved.PositonX = 512;
    ASSERT_TRUE(source.device.SetCabinetPosition(moved.id, tqmodel::PackPair(512, 0)));
    ASSERT_TRUE(source.device.SetHDREnable(!source.device.GetHDREnable()));
    const SDeviceCommandList list = target.GetDifferences(&source.device);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].code, 82);  // the cabinet's new position
    EXPECT_GE(list[1].code, 54);
    EXPECT_LE(list[1].code, 61);
}
