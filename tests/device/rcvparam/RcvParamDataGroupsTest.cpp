// Output data swap, colour-exchange byte and the data groups of normal and
// shaped cabinets.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "rcvlayout/routes/MultiModuleData.h"
#include "rcvlayout/shape/ShapeModuleData.h"

#include <gtest/gtest.h>

#include <memory>

// Growing the output count resets the banks above it, filling a partly
// used bank from its lower half.
TEST(RcvParamDataGroups, SwapTableGrowth)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    const auto scramble = [&p] {
        for (int i = 0; i < 128; ++i)
            p->dataSwap[i] = uint8_t(127 - i);
    };
    scramble();
    p->ChangeSwapData(20, 24);
    for (int i = 20; i < 24; ++i)
        EXPECT_EQ(p->dataSwap[i], i - 16) << i;
    EXPECT_EQ(p->dataSwap[19], 127 - 19);
    EXPECT_EQ(p->dataSwap[24], 127 - 24);
    for (int i = 32; i < 64; ++i)
        ASSERT_EQ(p->dataSwap[i], i) << i;
    EXPECT_EQ(p->dataSwap[64], 127 - 64);

    scramble();
    p->ChangeSwapData(8, 12);
    EXPECT_EQ(p->dataSwap[15], 127 - 15);
    for (int i = 16; i < 128; ++i)
        ASSERT_EQ(p->dataSwap[i], i) << i;

    scramble();
    p->ChangeSwapData(20, 40);
    EXPECT_EQ(p->dataSwap[20], 127 - 20);
    EXPECT_EQ(p->dataSwap[32], 32);

    scramble();
    p->ChangeSwapData(40, 44);
    EXPECT_EQ(p->dataSwap[40], 8);
    EXPECT_EQ(p->dataSwap[43], 11);
    EXPECT_EQ(p->dataSwap[127], 127);
    EXPECT_EQ(p->dataSwap[39], 127 - 39);

    scramble();
    p->ChangeSwapData(24, 20);
    p->ChangeSwapData(65, 80);
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ(p->dataSwap[i], 127 - i) << i;

    p->ResetSwapData();
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ(p->dataSwap[i], i);
    for (int i = 0; i < 96; ++i)
        ASSERT_EQ(p->dataSwapEx[i], i);
}

// Colour kind 0 gives the fixed byte; otherwise the four selectors, each
// outside 1..3 counted as 0.
TEST(RcvParamDataGroups, ColourExchangeByte)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    const struct {
        uint8_t kind;
        int s0, s1, s2, s3, byte;
    } cases[] = {
        {0, 1, 2, 3, 0, -58}, {1, 2, 1, 0, 3, -58}, {1, 1, 2, 3, 0, 57}, {2, 5, -1, 3, 1, 0x70},
        {2, 3, 3, 3, 3, -1},
    };
    for (const auto& c : cases) {
        p->colorKind = c.kind;
        p->colorSwap0 = c.s0;
        p->colorSwap1 = c.s1;
        p->colorSwap2 = c.s2;
        p->colorSwap3 = c.s3;
        EXPECT_EQ(p->GetColorSwap(), c.byte) << c.s0 << c.s1 << c.s2 << c.s3;
    }
}

// The one-to-one check looks at the data groups in use; a failed check
// makes every lookup fail.
TEST(RcvParamDataGroups, OneToOneCheckAndLookup)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->maxHeight = 256; // 8 lines of 32
    EXPECT_TRUE(p->IsValidSwapOneOneCorresponding());
    for (int g = 0; g < 16; ++g)
        EXPECT_EQ(p->FindOutputAddress(uint8_t(g)), g);
    EXPECT_EQ(p->FindOutputAddress(16), -1);

    p->dataSwap[5] = 3;
    EXPECT_FALSE(p->IsValidSwapOneOneCorresponding());
    EXPECT_FALSE(p->IsSwapOneOneCorresponding());
    for (int g = 0; g < 16; ++g)
        EXPECT_EQ(p->FindOutputAddress(uint8_t(g)), -1) << g;

    // Groups outside the lines in use are not checked.
    p->maxHeight = 64;
    EXPECT_TRUE(p->IsValidSwapOneOneCorresponding());
    EXPECT_EQ(p->FindOutputAddress(3), 3);

    // 64 outputs, 40 lines, no split.
    p->ResetSwapData();
    p->outputMode = 2;
    p->maxHeight = 40 * 32;
    EXPECT_TRUE(p->IsValidSwapOneOneCorresponding());
    EXPECT_EQ(p->FindOutputAddress(63), 63);

    // Two segments: lines 0..m-1 and the upper half; four segments: all.
    p->outputMode = 0;
    p->splitStyle = 0x01;
    p->maxHeight = 64;
    p->dataSwap[5] = 3; // groups 0, 1, 8 and 9 are in use
    EXPECT_TRUE(p->IsValidSwapOneOneCorresponding());
    p->dataSwap[5] = 5;
    p->dataSwap[8] = 0;
    EXPECT_FALSE(p->IsValidSwapOneOneCorresponding());
    p->dataSwap[8] = 8;
    p->splitStyle = 0x04;
    p->dataSwap[15] = 14;
    EXPECT_FALSE(p->IsValidSwapOneOneCorresponding());
    p->splitStyle = 0x19;
    EXPECT_TRUE(p->IsValidSwapOneOneCorresponding());

    const uint8_t table[128] = {7, 7, 9};
    EXPECT_EQ(p->GetGroupIndexFromDataSwap(7, table), 0);
    EXPECT_EQ(p->GetGroupIndexFromDataSwap(9, table), 2);
    EXPECT_EQ(p->GetGroupIndexFromDataSwap(5, table), -1);
    EXPECT_EQ(p->GetGroupIndexFromDataSwap(0, nullptr), -1);
}

// Grid of data groups and the data-group number of each cell.
TEST(RcvParamDataGroups, NormalGridAndCellGroups)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->moduleWidth = 32;
    p->moduleHeight = 16;
    p->maxWidth = 96;
    p->maxHeight = 40;
    int rows = 1, cols = 1;
    p->GetNormalModuleRowCol(rows, cols);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(cols, 1);
    p->splitStyle = 0x01;
    p->lineDir = 2;
    p->GetNormalModuleRowCol(rows, cols);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(cols, 3);
    p->maxHeight = 16 * 40;
    p->lineDir = 0;
    p->GetNormalModuleRowCol(rows, cols);
    EXPECT_EQ(rows, 8);
    EXPECT_EQ(cols, 2);
    rows = cols = 5;
    p->lineDir = 9;
    p->GetNormalModuleRowCol(rows, cols);
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(cols, 5);

    // Two segments, 32 outputs of which 20 are real: line 3, segment 1.
    p->outputExtendStyle = 0x10;
    EXPECT_EQ(p->GetModuleIndexFromActualPos(99, 3, 1), 13);
    p->splitStyle = 0x00;
    EXPECT_EQ(p->GetModuleIndexFromActualPos(99, 3, 1), 3);
    p->splitStyle = 0x19; // three segments of 32 / 3 = 10
    EXPECT_EQ(p->GetModuleIndexFromActualPos(99, 3, 2), 3 + 20);
    p->splitStyle = 0x69; // thirteen segments
    EXPECT_EQ(p->GetModuleIndexFromActualPos(99, 3, 2), 99);
}

namespace {

std::unique_ptr<CNormalRouteType> RouteType(int type, int cols, int rows)
{
    auto t = std::make_unique<CNormalRouteType>();
    t->SetType(type);
    t->SetModuleCols(cols);
    t->SetModuleRows(rows);
    t->CreateRoutes(1, 4);
    return t;
}

} // namespace

// The data groups of a normal cabinet, laid out column by column, each fed
// by the physical output of its data group; the second half of a symmetric
// split runs the mirrored route type.
TEST(RcvParamDataGroups, DealNormalDataGroup)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->moduleWidth = 32;
    p->moduleHeight = 16;
    p->maxWidth = 64;
    p->maxHeight = 64;
    CMultiModuleData& m = *p->multiModuleData;
    m.Clear();
    const auto t0 = RouteType(0, 32, 16);
    m.AddRouteType(t0.get());
    p->dataSwap[0] = 2;
    p->dataSwap[2] = 0;
    EXPECT_EQ(p->DealNormalDataGroup(), 0);
    ASSERT_EQ(m.GetDataGroupCount(), 4);
    const int outputs[4] = {2, 1, 0, 3};
    for (int f = 0; f < 4; ++f) {
        ASSERT_NE(m.GetDataGroupItem(f, 0), nullptr);
        EXPECT_EQ(m.GetDataGroupItem(f, 0)->GetOutput(), outputs[f]) << f;
        EXPECT_TRUE(m.GetDataGroupItem(f, 0)->IsAssigned());
        EXPECT_EQ(m.GetDataGroup(f)->GetRect().y, 16 * f);
        EXPECT_EQ(m.GetDataGroup(f)->GetRouteType(), 0);
    }

    // Symmetric two-way split over 32 outputs, right to left.
    m.Clear();
    m.AddRouteType(t0.get());
    const auto t1 = RouteType(1, 32, 16);
    m.AddRouteType(t1.get());
    p->ResetSwapData();
    p->outputMode = 1;
    p->splitStyle = 0x03;
    EXPECT_EQ(p->DealNormalDataGroup(), 0);
    ASSERT_EQ(m.GetDataGroupCount(), 8);
    for (int f = 0; f < 8; ++f) {
        const int i = f / 4, j = f % 4;
        EXPECT_EQ(m.GetDataGroupItem(f, 0)->GetOutput(), j + 16 * i) << f;
        EXPECT_EQ(m.GetDataGroup(f)->GetRouteType(), i) << f;
        EXPECT_EQ(m.GetDataGroup(f)->GetRect().x, 32 * i) << f;
    }

    // Left to right: the first column holds the second segment. A group
    // missing from the swap table gets no output.
    m.Clear();
    m.AddRouteType(t0.get());
    p->splitStyle = 0x01;
    p->lineDir = 1;
    p->dataSwap[16] = 99;
    EXPECT_EQ(p->DealNormalDataGroup(), 0);
    EXPECT_EQ(m.GetDataGroupItem(0, 0)->GetOutput(), -1);
    EXPECT_FALSE(m.GetDataGroupItem(0, 0)->IsAssigned());
    EXPECT_EQ(m.GetDataGroupItem(1, 0)->GetOutput(), 17);
    EXPECT_EQ(m.GetDataGroupItem(4, 0)->GetOutput(), 0);
    EXPECT_EQ(m.GetDataGroup(0)->GetRouteType(), 0);

    // Without multi-module data nothing happens.
    CMultiModuleData* held = p->multiModuleData;
    p->multiModuleData = nullptr;
    EXPECT_EQ(p->DealNormalDataGroup(), 0);
    p->multiModuleData = held;
}

// A shaped cabinet's swap table numbers the data groups its modules use.
TEST(RcvParamDataGroups, ShapedModuleGroups)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    CShapeModuleList* list = p->shapeModuleData->GetLayout()->GetModuleList();
    for (int g : {9, 3, 5, 0, 200}) {
        CShapeModuleInfo info;
        info.groupIndex = uint16_t(g);
        list->Add(info);
    }
    p->ResetShapeModuleDataGroup();
    for (int i = 0; i < 128; ++i) {
        const int want = i == 2 ? 0 : i == 4 ? 1 : i == 8 ? 2 : 0xFF;
        ASSERT_EQ(p->dataSwap[i], want) << i;
    }

    // The extended layout when the mode says so; without modules all 0xFF.
    p->shapeModuleData->SetMode(1);
    p->ResetShapeModuleDataGroup();
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ(p->dataSwap[i], 0xFF) << i;
    CShapeModuleInfoEx ex;
    ex.groupIndex = 128;
    p->shapeModuleData->GetLayoutEx()->GetModuleList()->Add(ex);
    p->ResetShapeModuleDataGroup();
    EXPECT_EQ(p->dataSwap[127], 0);
    EXPECT_EQ(p->dataSwap[126], 0xFF);
}

// Data entries of one data group: points and void points times the modules
// of one segment.
TEST(RcvParamDataGroups, OneDataGroupLength)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->moduleWidth = 32;
    p->moduleHeight = 16;
    p->SetScanMode(8);
    p->voidPointCount = 2;
    p->maxWidth = 100;
    EXPECT_EQ(p->GetOneDataGroupDataLen(), (64 + 2) * 4);
    p->splitStyle = 0x01;
    EXPECT_EQ(p->GetOneDataGroupDataLen(), (64 + 2) * 2);
    p->lineDir = 6;
    EXPECT_EQ(p->GetOneDataGroupDataLen(), 0);
}
