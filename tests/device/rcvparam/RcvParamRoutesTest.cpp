// Routes of a normal cabinet, the hand-over to the multi-module, small-card
// and shaped-module data, the card size taken from them, and cabinet
// rotation.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "rcvlayout/routes/MultiModuleData.h"
#include "rcvlayout/shape/ShapeModuleData.h"
#include "rcvlayout/smallcard/SmallCardData.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// A 16 x 8 module at scan 8 on a 64 x 8 card, right to left, one segment;
// the pixel sequence row by row (pixel i on line i / 16, position i % 16).
std::unique_ptr<CHWParamRcvGeneral> NormalCabinet(int lineDir = 0)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->moduleWidth = 16;
    p->moduleHeight = 8;
    p->scanMode = 8;
    p->maxWidth = 64;
    p->maxHeight = 8;
    p->lineDir = lineDir;
    p->splitStyle = 0;
    p->voidPointCount = 0;
    p->cabinetKind = 0;
    std::memset(p->voidPointMap, 0, sizeof(p->voidPointMap));
    for (int i = 0; i < 128; ++i) {
        SPixelSequence e{uint8_t(i / 16), uint16_t(i % 16)};
        p->SetPixelSequence(i, &e);
    }
    return p;
}

uint32_t Coord(int x, int y) { return SPixelOffset::Make(y, x, 0).word; }

CNormalRoute* Route0(CHWParamRcvGeneral& p) { return p.normalRoute->GetRoute(0); }

void SizeAndFill(CHWParamRcvGeneral& p)
{
    int passes = 0, groupPasses = 0, w = 0, h = 0;
    ASSERT_EQ(p.InitNormalRouteType(passes, groupPasses, w, h), 0);
    switch (p.lineDir) {
    case 0: p.SetNormalRoute_RL(passes, groupPasses, w, h); break;
    case 1: p.SetNormalRoute_LR(passes, groupPasses, w, h); break;
    case 2: p.SetNormalRoute_TB(passes, groupPasses, w, h); break;
    default: p.SetNormalRoute_BT(passes, groupPasses, w, h); break;
    }
}

} // namespace

// The route type of a 64-pixel group of 16 x 8 modules: one chip pass per
// module, four per group, 64 data positions and one route sized to match.
TEST(RcvParamRoutes, SizesTheNormalRouteType)
{
    auto p = NormalCabinet();
    ASSERT_EQ(p->GetChipChannals(), 16);
    int passes = 0, groupPasses = 0, w = 0, h = 0;
    ASSERT_EQ(p->InitNormalRouteType(passes, groupPasses, w, h), 0);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(groupPasses, 4);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 8);
    const CNormalRouteType& type = *p->normalRoute;
    EXPECT_EQ(type.GetDataLength(), 64);
    EXPECT_EQ(type.GetScan(), 8);
    EXPECT_EQ(type.GetModuleCols(), 64);
    EXPECT_EQ(type.GetModuleRows(), 8);
    EXPECT_EQ(type.GetType(), 0);
    ASSERT_EQ(type.GetHeldRouteCount(), 1);
    const CNormalRoute* route = type.GetRoute(0);
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->GetDataLength(), 64);
    EXPECT_EQ(route->RouteArray().Size(), 64);
    EXPECT_EQ(route->ScanArray().Size(), 8);
    EXPECT_EQ(route->GetArea().width, 64);
    EXPECT_EQ(route->GetArea().height, 8);

    // One void point per scan line makes 17 positions: two passes.
    p->voidPointCount = 1;
    ASSERT_EQ(p->InitNormalRouteType(passes, groupPasses, w, h), 0);
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(groupPasses, 8);
}

// Each line direction places the first module and repeats its passes one
// module further along the line; scan data holds the pixel of position 0.
TEST(RcvParamRoutes, FillsEveryDirection)
{
    {
        SCOPED_TRACE("right to left");
        auto p = NormalCabinet(0);
        SizeAndFill(*p);
        for (int k = 0; k < 64; ++k)
            ASSERT_EQ(Route0(*p)->RouteArray().At(k).word, Coord(k, 0)) << k;
        for (int s = 0; s < 8; ++s)
            EXPECT_EQ(Route0(*p)->ScanArray().At(s).word, Coord(0, s)) << s;
    }
    {
        SCOPED_TRACE("left to right");
        auto p = NormalCabinet(1);
        SizeAndFill(*p);
        // The first module sits at the right end, the next 16 pixels left.
        for (int k = 0; k < 64; ++k)
            ASSERT_EQ(Route0(*p)->RouteArray().At(k).word, Coord(63 - k, 0)) << k;
        EXPECT_EQ(Route0(*p)->ScanArray().At(3).word, Coord(63, 3));
    }
    {
        SCOPED_TRACE("top to bottom");
        // 8 x 16 module on a 16 x 64 card: the sequence as 8 rows of 16.
        auto p = NormalCabinet(2);
        p->moduleWidth = 8;
        p->moduleHeight = 16;
        p->maxWidth = 8;
        p->maxHeight = 64;
        int passes = 0, groupPasses = 0, w = 0, h = 0;
        ASSERT_EQ(p->InitNormalRouteType(passes, groupPasses, w, h), 0);
        ASSERT_EQ(groupPasses, 4);
        p->SetNormalRoute_TB(passes, groupPasses, w, h);
        // Entry (R, C) = index R * 16 + C: line R, position C; x = R, y = 63 - C.
        for (int k = 0; k < 64; ++k)
            ASSERT_EQ(Route0(*p)->RouteArray().At(k).word, Coord(0, 63 - (k % 16) - 16 * (k / 16))) << k;
        EXPECT_EQ(Route0(*p)->ScanArray().At(5).word, Coord(5, 63));
    }
    {
        SCOPED_TRACE("bottom to top");
        auto p = NormalCabinet(3);
        p->moduleWidth = 8;
        p->moduleHeight = 16;
        p->maxWidth = 8;
        p->maxHeight = 64;
        SizeAndFill(*p);
        // x = 8 - 1 - R, y = C, the next module 16 pixels lower.
        for (int k = 0; k < 64; ++k)
            ASSERT_EQ(Route0(*p)->RouteArray().At(k).word, Coord(7, k)) << k;
        EXPECT_EQ(Route0(*p)->ScanArray().At(5).word, Coord(2, 0));
    }
}

// The fill keeps byte 3 of what a route entry held and writes flag 0.
TEST(RcvParamRoutes, FillKeepsTheSpareByte)
{
    auto p = NormalCabinet(0);
    int passes = 0, groupPasses = 0, w = 0, h = 0;
    ASSERT_EQ(p->InitNormalRouteType(passes, groupPasses, w, h), 0);
    Route0(*p)->GetRouteData()[2].word = 0xAB000000u;
    p->SetNormalRoute_RL(passes, groupPasses, w, h);
    EXPECT_EQ(Route0(*p)->RouteArray().At(2).word, 0xAB000000u | Coord(2, 0));
}

// A void point moves the route entries behind it one place on and drops
// the last; the map counts whatever the void-point mode says.
TEST(RcvParamRoutes, VoidPointsInRoute)
{
    auto p = NormalCabinet();
    p->voidPointMode = 0;
    p->voidPointMap[0] = 0x02 << 6; // position 3
    SPixelOffset route[17];
    for (int i = 0; i < 17; ++i)
        route[i] = SPixelOffset::Make(0, i, 0);
    p->CalMultiRouteWithVoid(1, route);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(route[i].word, Coord(i, 0)) << i;
    EXPECT_EQ(route[3].word, 0xFFFFFFFFu);
    for (int i = 4; i < 16; ++i)
        EXPECT_EQ(route[i].word, Coord(i - 1, 0)) << i;
    EXPECT_EQ(route[16].word, Coord(16, 0)) << "only passes x channels entries are touched";

    p->CalMultiRouteWithVoid(1, nullptr);

    // In a group, the repeated passes copy a void entry unchanged.
    p->voidPointCount = 0;
    SizeAndFill(*p);
    EXPECT_EQ(Route0(*p)->RouteArray().At(3).word, 0xFFFFFFFFu);
    EXPECT_EQ(Route0(*p)->RouteArray().At(19).word, 0xFFFFFFFFu);
    EXPECT_EQ(Route0(*p)->RouteArray().At(20).word, Coord(3 + 16, 0));
}

// A sequence entry on a scan line the route does not have stops the fill
// there: what was written stays, and no pass is repeated.
TEST(RcvParamRoutes, OutOfRangeSequenceEntryStopsTheFill)
{
    auto p = NormalCabinet(0);
    SPixelSequence bad{8, 5};
    p->SetPixelSequence(5, &bad);
    SizeAndFill(*p);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(Route0(*p)->RouteArray().At(k).word, Coord(k, 0)) << k;
    for (int k = 5; k < 64; ++k)
        ASSERT_EQ(Route0(*p)->RouteArray().At(k).word, SPixelOffset::kEmpty) << k;

    // The same for a position past the data length.
    auto q = NormalCabinet(0);
    SPixelSequence far{0, 64};
    q->SetPixelSequence(0, &far);
    SizeAndFill(*q);
    EXPECT_EQ(Route0(*q)->RouteArray().At(0).word, SPixelOffset::kEmpty);
    EXPECT_EQ(Route0(*q)->ScanArray().At(0).word, SPixelOffset::kEmpty);
}

// Without a route type nothing is sized; a grid without rows or columns
// leaves the route type as it was.
TEST(RcvParamRoutes, RouteTypeRefusals)
{
    auto p = NormalCabinet();
    int passes = -1, groupPasses = -1, w = -1, h = -1;
    p->lineDir = 5;
    p->normalRoute->SetDataLength(77);
    EXPECT_EQ(p->InitNormalRouteType(passes, groupPasses, w, h), E_FAIL);
    EXPECT_EQ(p->normalRoute->GetDataLength(), 77);
    EXPECT_EQ(p->normalRoute->GetHeldRouteCount(), 0);
    EXPECT_EQ(p->DealNormalRouteType(), E_FAIL);
    EXPECT_EQ(p->multiModuleData->GetRouteTypeCount(), 0);

    // More segments than outputs: no grid row.
    p->lineDir = 0;
    p->splitStyle = uint8_t((31 << 3) | 0x01);
    ASSERT_LT(p->GetOutputCountEx(), p->GetSplitSegment());
    EXPECT_EQ(p->InitNormalRouteType(passes, groupPasses, w, h), E_FAIL);
    EXPECT_EQ(p->normalRoute->GetDataLength(), 77);
    EXPECT_EQ(passes, -1);

    delete p->normalRoute;
    p->normalRoute = nullptr;
    EXPECT_EQ(p->InitNormalRouteType(passes, groupPasses, w, h), hvn::E_NULL_ARG);
    EXPECT_EQ(p->DealNormalRouteType(), hvn::E_NULL_ARG);
}

// A normal cabinet becomes one route type, plus a mirrored one for a
// symmetric two-way split.
TEST(RcvParamRoutes, NormalCabinetRouteTypes)
{
    auto p = NormalCabinet(0);
    ASSERT_EQ(p->DealNormalRouteType(), 0);
    ASSERT_EQ(p->multiModuleData->GetRouteTypeCount(), 1);
    EXPECT_EQ(p->multiModuleData->GetRouteType(0)->GetDataLength(), 64);

    auto s = NormalCabinet(0);
    s->outputMode = 0;
    s->splitStyle = 0x01 | 0x02; // split in two, symmetric
    ASSERT_EQ(s->GetSplitSegment(), 2);
    ASSERT_EQ(s->DealNormalRouteType(), 0);
    ASSERT_EQ(s->multiModuleData->GetRouteTypeCount(), 2);
    const CNormalRouteType* plain = s->multiModuleData->GetRouteType(0);
    const CNormalRouteType* mirrored = s->multiModuleData->GetRouteType(1);
    EXPECT_EQ(plain->GetType(), 0);
    EXPECT_EQ(mirrored->GetType(), 1);
    ASSERT_EQ(plain->GetModuleCols(), 32);
    const CNormalRoute* a = plain->GetRoute(0);
    const CNormalRoute* b = mirrored->GetRoute(0);
    ASSERT_TRUE(a && b);
    for (int k = 0; k < 32; ++k) {
        ASSERT_EQ(a->RouteArray().At(k).word, Coord(k, 0)) << k;
        ASSERT_EQ(b->RouteArray().At(k).word, Coord(31 - k, 0)) << k;
    }
}

// The three conversions hand the card settings to their objects and answer
// 0xE0830001 without them.
TEST(RcvParamRoutes, Conversions)
{
    auto p = NormalCabinet(0);
    p->multiModuleData->SetOutputCount(-1);
    EXPECT_EQ(p->Multi_ModuleDataConversion(), 0);
    EXPECT_EQ(p->multiModuleData->GetOutputCount(), p->GetOutputCountEx());
    EXPECT_EQ(p->multiModuleData->GetChannelCount(), 16);
    EXPECT_EQ(p->multiModuleData->GetRouteTypeCount(), 1);
    EXPECT_GE(p->multiModuleData->GetDataGroupCount(), 1);
    // Run twice: the normal cabinet is rebuilt, not added to.
    EXPECT_EQ(p->Multi_ModuleDataConversion(), 0);
    EXPECT_EQ(p->multiModuleData->GetRouteTypeCount(), 1);

    // A shaped cabinet has no multi-module form.
    auto shaped = NormalCabinet(0);
    shaped->cabinetKind = 2;
    shaped->multiModuleData->SetOutputCount(-1);
    EXPECT_EQ(shaped->Multi_ModuleDataConversion(), 0);
    EXPECT_EQ(shaped->multiModuleData->GetOutputCount(), -1);

    p->serialType = 0x21; // serial chip type 2
    ASSERT_NE(p->GetSerialType(), 0);
    EXPECT_EQ(p->DoSmallCardDataConversion(), 0);
    const CSmallCardGroupTable* table = p->smallCardData->GetGroupTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->scanCount, 8);
    EXPECT_EQ(table->channels, 16);
    EXPECT_EQ(table->mode, 1);
    EXPECT_EQ(table->sendType, p->GetChipDataSendType());

    // Shaped data only converts for a shaped cabinet.
    p->shapeModuleData->SetMode(7);
    EXPECT_EQ(p->DoShapeModuleDataConversion(), 0);
    EXPECT_EQ(p->shapeModuleData->GetMode(), 7);
    p->cabinetKind = 2;
    p->DoShapeModuleDataConversion();
    EXPECT_EQ(p->shapeModuleData->GetMode(), 1);

    delete p->multiModuleData;
    p->multiModuleData = nullptr;
    delete p->smallCardData;
    p->smallCardData = nullptr;
    delete p->shapeModuleData;
    p->shapeModuleData = nullptr;
    EXPECT_EQ(p->Multi_ModuleDataConversion(), hvn::E_NULL_ARG);
    EXPECT_EQ(p->DoSmallCardDataConversion(), hvn::E_NULL_ARG);
    EXPECT_EQ(p->DoShapeModuleDataConversion(), hvn::E_NULL_ARG);
    p->SetMultiCabinetSize(1);
    p->SetShapeCabinetSize(1);
}

// The card size of a multi-module cabinet: its data-group bounds less the
// void lines inside them; void lines past the bounds are trimmed, too many
// give size 0, and a changed size clears custom module positions on demand.
TEST(RcvParamRoutes, SizeFromMultiModuleData)
{
    const auto cabinet = [] {
        auto p = NormalCabinet(0);
        EXPECT_EQ(p->Multi_ModuleDataConversion(), 0); // data groups 64 x 8
        p->cabinetKind = 1;
        p->customModulePosCount = 5;
        p->customModulePos[4].bytes[0] = 9;
        return p;
    };
    const int kHalf = CHWParamRcvGeneral::kVoidLineTableBytes / 2;

    auto p = cabinet();
    p->maxWidth = 1;
    p->SetMultiCabinetSize(0);
    EXPECT_EQ(p->widthWithVoidLines, 64);
    EXPECT_EQ(p->heightWithVoidLines, 8);
    EXPECT_EQ(p->maxWidth, 64);
    EXPECT_EQ(p->maxHeight, 8);
    EXPECT_EQ(p->customModulePosCount, 5) << "kept without clearCustom";

    // Four void rows after real row 10 lie outside the 8-row area.
    p = cabinet();
    for (int i = 10; i < kHalf; ++i)
        p->voidLineTable[size_t(i)] = 4;
    for (int i = 3; i < kHalf; ++i)
        p->voidLineTable[size_t(kHalf + i)] = 2; // two void columns inside
    p->SetMultiCabinetSize(1);
    EXPECT_EQ(p->voidLineTable[10], 0);
    EXPECT_EQ(p->voidLineTable[size_t(kHalf - 1)], 0);
    EXPECT_EQ(p->voidLineTable[size_t(kHalf + 3)], 2);
    EXPECT_EQ(p->maxWidth, 62);
    EXPECT_EQ(p->maxHeight, 8);
    EXPECT_EQ(p->customModulePosCount, 0);
    EXPECT_EQ(p->customModulePos[4].bytes[0], 0);

    // More void rows than rows: no size at all.
    p = cabinet();
    std::fill(p->voidLineTable.begin(), p->voidLineTable.begin() + kHalf, uint8_t(20));
    p->SetMultiCabinetSize(0);
    EXPECT_EQ(p->maxWidth, 0);
    EXPECT_EQ(p->maxHeight, 0);

    // Only a multi-module cabinet is resized.
    p = cabinet();
    p->cabinetKind = 0;
    p->maxWidth = 5;
    p->SetMultiCabinetSize(1);
    EXPECT_EQ(p->maxWidth, 5);
}

// Resetting a multi-module cabinet: the card takes the data groups' size,
// the module size and scan of the largest modules, a pixel sequence for
// that module and a freshly calculated 8-bit gamma table; a cabinet whose
// modules have no size keeps its module size.
TEST(RcvParamRoutes, ResetMultiCabinetInfo)
{
    auto p = NormalCabinet(0);
    // The converted data group is one 64 x 8 module of scan 8.
    ASSERT_EQ(p->Multi_ModuleDataConversion(), 0);
    p->cabinetKind = 1;
    p->maxWidth = 1;
    p->moduleWidth = 3;
    p->moduleHeight = 5;
    p->shakeGammaOffset = 4;
    std::fill(p->gammaTable8.begin(), p->gammaTable8.end(), 0);
    p->ResetMulti_CabinetInfo(0);
    EXPECT_EQ(p->maxWidth, 64);
    EXPECT_EQ(p->maxHeight, 8);
    EXPECT_EQ(p->moduleWidth, 64);
    EXPECT_EQ(p->moduleHeight, 8);
    EXPECT_EQ(p->GetScanMode(), 8);
    for (int i = 0; i < 512; ++i) {
        const SPixelSequence* e = p->GetPixelSequence(i);
        ASSERT_EQ(int(e->line), i / 64) << i;
        ASSERT_EQ(int(e->position), i % 64) << i;
    }
    EXPECT_EQ(p->shakeGammaOffset, 0);
    EXPECT_TRUE(std::any_of(p->gammaTable8.begin(), p->gammaTable8.end(), [](uint8_t b) { return b != 0; }));

    // The scan of the largest modules is applied whatever the scan before,
    // and the pixel sequence is built for it: 8 lines of 64, not the 32
    // lines of 16 the old scan would give.
    p->scanMode = 32;
    p->ResetMulti_CabinetInfo(0);
    EXPECT_EQ(p->GetScanMode(), 8);
    for (int i = 0; i < 512; ++i) {
        const SPixelSequence* e = p->GetPixelSequence(i);
        ASSERT_EQ(int(e->line), i / 64) << i;
        ASSERT_EQ(int(e->position), i % 64) << i;
    }

    // A normal cabinet keeps its size; modules without a size leave the
    // module size alone.
    auto empty = NormalCabinet(0);
    empty->maxWidth = 7;
    empty->moduleWidth = 3;
    empty->moduleHeight = 5;
    empty->ResetMulti_CabinetInfo(1);
    EXPECT_EQ(empty->maxWidth, 7);
    EXPECT_EQ(empty->moduleWidth, 3);
    EXPECT_EQ(empty->moduleHeight, 5);

    // Without its data object only the size step runs.
    delete empty->multiModuleData;
    empty->multiModuleData = nullptr;
    empty->cabinetKind = 1;
    empty->ResetMulti_CabinetInfo(0);
    EXPECT_EQ(empty->moduleWidth, 3);
}

// A shaped cabinet with more void lines than its modules cover gets size 0,
// not a wrapped 16-bit size.
TEST(RcvParamRoutes, SizeFromShapedModulesClampsToZero)
{
    auto p = NormalCabinet(0);
    p->cabinetKind = 2;
    const int kHalf = CHWParamRcvGeneral::kVoidLineTableBytes / 2;
    std::fill(p->voidLineTable.begin(), p->voidLineTable.begin() + kHalf, uint8_t(3));
    p->ResetShape_CabinetInfo(0);
    EXPECT_EQ(p->maxWidth, 0);
    EXPECT_EQ(p->maxHeight, 0);
    p->maxWidth = 9;
    p->cabinetKind = 1;
    p->SetShapeCabinetSize(0);
    EXPECT_EQ(p->maxWidth, 9);
}

// A shaped cabinet without modules (an empty list in either layout, layouts
// released, no shaped data at all) gets a 0 x 0 size and reads nothing.
TEST(RcvParamRoutes, SizeOfShapedCabinetWithoutModules)
{
    const std::function<void(CHWParamRcvGeneral&)> setups[] = {
        [](CHWParamRcvGeneral&) {},
        [](CHWParamRcvGeneral& p) { p.shapeModuleData->SetMode(1); },
        [](CHWParamRcvGeneral& p) { p.shapeModuleData->Release(); },
        [](CHWParamRcvGeneral& p) { p.shapeModuleData->SetMode(1); p.shapeModuleData->Release(); },
        [](CHWParamRcvGeneral& p) { delete p.shapeModuleData; p.shapeModuleData = nullptr; },
    };
    int n = 0;
    for (const auto& setup : setups) {
        SCOPED_TRACE(n++);
        auto p = NormalCabinet(0);
        p->cabinetKind = 2;
        p->maxWidth = 9;
        p->maxHeight = 7;
        setup(*p);
        p->SetShapeCabinetSize(0);
        EXPECT_EQ(p->maxWidth, 0);
        EXPECT_EQ(p->maxHeight, 0);
        if (p->shapeModuleData) {
            int right = 0, bottom = 0;
            p->shapeModuleData->GetModuleRange(right, bottom);
            EXPECT_EQ(right, 0);
            EXPECT_EQ(bottom, 0);
        }
    }
}

// Turning a multi-module or shaped cabinet by a quarter exchanges the
// module size; a normal cabinet only stores the index.
TEST(RcvParamRoutes, CabinetRotation)
{
    const struct {
        int kind, from, to;
        bool exchanged;
    } cases[] = {
        {1, 1, 3, false}, {1, 0, 1, true}, {2, 0, 3, true}, {2, 3, 1, false},
        {2, 2, 1, true},  {0, 0, 1, false}, {1, 2, 2, false},
    };
    for (const auto& c : cases) {
        auto p = NormalCabinet(0);
        p->cabinetKind = c.kind;
        p->cabinetRotation = uint8_t(c.from);
        p->SetCabinetRotationAngleEx(uint8_t(c.to));
        EXPECT_EQ(p->cabinetRotation, c.to);
        EXPECT_EQ(p->moduleWidth, c.exchanged ? 8 : 16) << c.kind << " " << c.from << "->" << c.to;
        EXPECT_EQ(p->moduleHeight, c.exchanged ? 16 : 8);
    }
}

// The card positions of a cabinet never run past their 28 bytes.
TEST(RcvParamRoutes, CardPositionsInCabinet)
{
    auto p = NormalCabinet();
    uint8_t positions[64];
    for (int i = 0; i < 64; ++i)
        positions[i] = uint8_t(100 + i);
    p->multiCabinetParam[0] = 0x11223344;
    p->cabinetRcvCols = 7;
    p->cabinetRcvRows = 5;
    p->SetRcvsInCabinetPos(positions);
    for (int i = 0; i < 28; ++i)
        EXPECT_EQ(p->rcvsInCabinetPos[i], 100 + i);
    EXPECT_EQ(p->multiCabinetParam[0], 0x11223344u);

    std::memset(p->rcvsInCabinetPos, 0, sizeof(p->rcvsInCabinetPos));
    p->cabinetRcvCols = 2;
    p->cabinetRcvRows = 3;
    p->SetRcvsInCabinetPos(positions);
    EXPECT_EQ(p->rcvsInCabinetPos[5], 105);
    EXPECT_EQ(p->rcvsInCabinetPos[6], 0);
    p->SetRcvsInCabinetPos(nullptr);
    EXPECT_EQ(p->rcvsInCabinetPos[0], 100);
}
