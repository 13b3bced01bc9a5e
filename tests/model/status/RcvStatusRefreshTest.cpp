// What a change of the card list does to the data other features keep per
// cabinet type: the layout's gamut-differs flag and entry gamut, the
// library's type gamut, the dynamic-gamut luma table and the calibration
// type of the processor's cards; and the mirrored card index of role 2.
#include <gtest/gtest.h>

#include "cabinet/CabinetLayout.h"
#include "cabinet/CabinetLibraryData.h"
#include "features/DynaGamut.h"
#include "features/Failover.h"
#include "features/OutputPort.h"
#include "features/VRAX.h"
#include "status/RcvStatusData.h"
#include "status/RcvStatusRefresh.h"

namespace {

constexpr uint32_t kType = 0x000105;  // maker 0, family 1, product 5

SUUID Id(uint32_t n)
{
    SUUID id;
    id.Data1 = n;
    return id;
}

// The feature objects of one device, with type kType defined and in use.
struct Device {
    CCabinetLibraryData library;
    COutputPort ports;
    CFailover failover;
    CRcvStatusData cards;
    CDynaGamut dyna;
    CVRAX vrax;
    CCabinetLayout layout{&library, &ports, &failover, &cards};
    CRcvStatusRefresh refresh{cards, layout, library, dyna, vrax};

    Device()
    {
        SCabinetParam p;
        p.paramID = kType;
        p.packID = Id(0xAA);
        library.AddPackageParam(p);
        SCabinetInfo c;
        c.id = Id(1);
        c.ParamType = kType;
        layout.AddCabinet(c);
    }
    double EntryRedL() { return layout.GetCabinetParam(int32_t(kType)).colorSpace.achievaleRedL; }
    double LibraryRedL() { return library.GetPackageRecordAt(kType).colorSpace.achievaleRedL; }
};

SReceiverStatus Card(int32_t index, float redBrightness, ERcvCaliMode mode = enRcvBrightCali, uint32_t type = kType)
{
    SReceiverStatus s;
    s.sPortMask = SOutputMask{1, 1, 0, 0};
    s.index = index;
    s.productFamily = int32_t((type >> 8) & 0xFF);
    s.vardenKQSID = int32_t(type & 0xFF);
    s.manufacturerID = int32_t(type >> 16);
    s.after.rb = redBrightness;
    s.eRcvCaliMode = mode;
    return s;
}

} // namespace

// Three cards of one type with gamuts A, A, B: the type is flagged as
// differing and its gamut is the last card's.
TEST(RcvStatusRefreshTest, FullRefreshFlagsDifferingGamutsAndTakesTheLast)
{
    Device d;
    EXPECT_TRUE(d.refresh.SetRcvStatusList({Card(0, 100.0f), Card(1, 100.0f), Card(2, 300.0f)}));
    EXPECT_TRUE(d.layout.GetCabinetTypeFlag(int32_t(kType)));
    EXPECT_EQ(d.EntryRedL(), 300.0);
    EXPECT_EQ(d.LibraryRedL(), 300.0);
    EXPECT_TRUE(d.dyna.HasDynaGamutLuma(kType));

    // Equal gamuts clear the flag; an unchanged list refreshes nothing.
    EXPECT_TRUE(d.refresh.SetRcvStatusList({Card(0, 200.0f), Card(1, 200.0f)}));
    EXPECT_FALSE(d.layout.GetCabinetTypeFlag(int32_t(kType)));
    EXPECT_EQ(d.EntryRedL(), 200.0);
    d.layout.SetCabinetTypeFlag(int32_t(kType), true);
    EXPECT_FALSE(d.refresh.SetRcvStatusList({Card(0, 200.0f), Card(1, 200.0f)}));
    EXPECT_TRUE(d.layout.GetCabinetTypeFlag(int32_t(kType)));
}

// A card's valid module gives the type's gamut; cards without a type and
// invalid gamuts take no part.
TEST(RcvStatusRefreshTest, ModuleGamutAndSkippedCards)
{
    Device d;
    SReceiverStatus withModule = Card(0, 100.0f);
    SPModuleInfo module;
    module.bValid = true;
    module.after.rb = 555.0f;
    withModule.moduleInfos[3] = module;
    SReceiverStatus untyped = Card(1, 700.0f, enRcvBrightCali, 0);
    SReceiverStatus invalid = Card(2, 0.0f);
    invalid.after = SPColorGamutInfo{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    d.refresh.SetRcvStatusList({withModule, untyped, invalid});
    EXPECT_EQ(d.EntryRedL(), 555.0);
    EXPECT_FALSE(d.layout.GetCabinetTypeFlag(int32_t(kType)));
    EXPECT_FALSE(d.dyna.HasDynaGamutLuma(0));
}

// The calibration type after whole-list changes: the common mode of the
// cards, 5 when they differ, 0 without cards.
TEST(RcvStatusRefreshTest, CalibrationTypeOfTheCards)
{
    struct Case {
        std::vector<ERcvCaliMode> modes;
        int32_t type;
    };
    const std::vector<Case> cases = {
        {{enRcvBrightCali, enRcvBrightCali, enModuleBrightCali}, enDiffCali},
        {{enModuleColorCali}, enModuleColorCali},
        {{enRcvColorCabi, enRcvColorCabi}, enRcvColorCabi},
    };
    for (const Case& c : cases) {
        Device d;
        RcvStatusArray list;
        for (size_t i = 0; i < c.modes.size(); ++i)
            list.push_back(Card(int32_t(i), 100.0f, c.modes[i]));
        d.refresh.SetRcvStatusList(list);
        EXPECT_EQ(d.vrax.GetCalibrationType(), c.type);
    }
    Device d;
    d.refresh.SetRcvStatusList({Card(0, 1.0f, enModuleColorCali)});
    EXPECT_TRUE(d.refresh.SetRcvStatusList({}));
    EXPECT_EQ(d.vrax.GetCalibrationType(), enCaliOff);

    // Removing the odd card brings the type back to the common mode.
    d.refresh.SetRcvStatusList({Card(0, 1.0f, enRcvBrightCali), Card(1, 1.0f, enRcvColorCabi)});
    EXPECT_EQ(d.vrax.GetCalibrationType(), enDiffCali);
    EXPECT_TRUE(d.refresh.RemoveRcvStatus(SOutputMask{1, 1, 0, 0}, 1));
    EXPECT_EQ(d.vrax.GetCalibrationType(), enRcvBrightCali);
    EXPECT_FALSE(d.refresh.RemoveRcvStatus(SOutputMask{1, 1, 0, 0}, 1));
    EXPECT_TRUE(d.refresh.RemoveRcvStatusList({SRcvCardKey{SOutputMask{1, 1, 0, 0}, 0}}));
    EXPECT_EQ(d.vrax.GetCalibrationType(), enCaliOff);
}

// Additions walk the cards from the held type: the first typed card sets
// it, a later one of another mode makes it 5.
TEST(RcvStatusRefreshTest, AdditionsWalkTheCalibrationType)
{
    Device d;
    d.vrax.SetCalibrationType(enModuleColorCali);
    EXPECT_TRUE(d.refresh.UpdateRcvStatusList({Card(0, 1.0f, enRcvBrightCali)}));
    EXPECT_EQ(d.vrax.GetCalibrationType(), enRcvBrightCali);
    EXPECT_TRUE(d.refresh.UpdateRcvStatusList({Card(1, 1.0f, enRcvColorCabi)}));
    EXPECT_EQ(d.vrax.GetCalibrationType(), enDiffCali);
    RcvStatusPortMap cards{{0, Card(0, 2.0f, enRcvColorCabi)}};
    EXPECT_TRUE(d.refresh.SetPortRcvStatusMap(SOutputMask{1, 1, 0, 0}, cards));
    EXPECT_EQ(d.vrax.GetCalibrationType(), enRcvColorCabi);
    EXPECT_FALSE(d.refresh.SetPortRcvStatusMap(SOutputMask{1, 1, 0, 0}, cards));
}

// One card at a time: the first card sets the calibration type whatever it
// was; the gamut goes to the layout and library only while the type has no
// luma entry yet; a differing gamut of the same type raises the flag.
TEST(RcvStatusRefreshTest, SingleCardUpdates)
{
    Device d;
    d.vrax.SetCalibrationType(enModuleColorCali);
    const SOutputMask port{1, 1, 0, 0};
    EXPECT_TRUE(d.refresh.SetRcvStatus(port, Card(0, 150.0f, enRcvBrightCali)));
    EXPECT_EQ(d.vrax.GetCalibrationType(), enRcvBrightCali);
    EXPECT_EQ(d.EntryRedL(), 150.0);
    EXPECT_EQ(d.LibraryRedL(), 150.0);
    EXPECT_FALSE(d.layout.GetCabinetTypeFlag(int32_t(kType)));

    EXPECT_FALSE(d.refresh.SetRcvStatus(port, Card(0, 150.0f, enRcvBrightCali)));
    EXPECT_TRUE(d.refresh.SetRcvStatus(port, Card(1, 250.0f, enRcvColorCabi)));
    EXPECT_TRUE(d.layout.GetCabinetTypeFlag(int32_t(kType)));
    EXPECT_EQ(d.EntryRedL(), 150.0);  // the luma entry exists now
    EXPECT_EQ(d.vrax.GetCalibrationType(), enDiffCali);

    // After a project load everything is recomputed from the store.
    d.vrax.SetCalibrationType(enRcvBrightCali);
    d.refresh.RefreshCabinetGamuts();
    EXPECT_EQ(d.EntryRedL(), 250.0);
    EXPECT_TRUE(d.layout.GetCabinetTypeFlag(int32_t(kType)));
    EXPECT_EQ(d.vrax.GetCalibrationType(), enRcvBrightCali);
}

// Card indexes counted from the other end of a port's chain in role 2; an
// index outside the chain is no card.
TEST(RcvStatusRefreshTest, ConvertRcvIndex)
{
    Device d;
    d.layout.ClearCabinets(false);
    for (int32_t i = 0; i < 4; ++i) {
        SCabinetInfo c;
        c.id = Id(10 + uint32_t(i));
        c.PortIndex = 1;
        c.LayoutIndex = i;
        d.layout.AddCabinet(c);
    }
    struct Case {
        int32_t role, port, index, expected;
    };
    for (const Case& c : {Case{2, 1, 0, 3}, Case{2, 1, 3, 0}, Case{2, 1, 4, -1}, Case{2, 1, -1, -1},
                          Case{2, 7, 0, -1}, Case{0, 1, 0, 0}, Case{0, 1, 3, 3}, Case{1, 1, 2, 2},
                          Case{0, 1, -2, -1}}) {
        d.failover.SetFailOverRole(c.role);
        EXPECT_EQ(d.refresh.ConvertRcvIndex(c.port, c.index), c.expected)
            << "role " << c.role << " port " << c.port << " index " << c.index;
    }
}
