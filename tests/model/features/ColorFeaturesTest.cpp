// Colour features: curve-table encoding and building, colour replacement and
// Prismora tolerances and indexes, the 3D LUT table and its strength.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "features/3DLUT.h"
#include "features/ColorCurves.h"
#include "features/ColorReplace.h"
#include "features/Prismora.h"

// The processor's fixed-point form: integer part, two fraction bits, two's
// complement within 16, 18 or 20 bits; a fraction rounding to a whole carries.
TEST(ColorCurvesTest, TableValuesEncodeAsFixedPoint)
{
    struct Case {
        int32_t kind;
        float value;
        int32_t code;
    };
    const Case cases[] = {
        {0, -0.25f, 0xFFFF},
        {0, -0.1f, 0},
        {0, 0.25f, 1},
        {0, 0.375f, 2},
        {0, 2.9f, 12},
        {0, -2.9f, 0x10000 - 12},
        {0, 8191.0f, 8191 * 4},
        {0, 99999.0f, 8191 * 4},
        {0, -99999.0f, 0x10000 - 8191 * 4},
        {0, -0.0f, 0},
        {1, -1.0f, 262140},
        {1, 32767.0f, 32767 * 4},
        {2, -1.0f, (1 << 20) - 4},
        {7, 3.0f, 0},
        {0, std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CColorCurves::EncodeTableValue(c.value, c.kind), c.code) << "kind " << c.kind << " value " << c.value;
}

// No table before the reference line is sampled; then one entry per level,
// zero for the identity curve, positive where the curve lifts the output.
TEST(ColorCurvesTest, TableNeedsTheSampledReference)
{
    CColorCurves curves;
    EXPECT_TRUE(curves.GetCurvesTable(0, 0).empty());

    EXPECT_TRUE(curves.SetReferencePosition({{5.0f, 243.0f}, {243.0f, 5.0f}}));
    const std::vector<int32_t> identity = curves.GetCurvesTable(0, 0);
    ASSERT_EQ(identity.size(), 256u);
    for (int32_t v : identity)
        EXPECT_EQ(v, 0);
    EXPECT_EQ(curves.GetCurvesTable(0, 1).size(), 1024u);
    EXPECT_EQ(curves.GetCurvesTable(0, 2).size(), 4096u);
    EXPECT_EQ(curves.GetCurvesTable(0, 9), std::vector<int32_t>(256, 0));
    EXPECT_TRUE(curves.GetCurvesTable(4, 0).empty());

    curves.SetCurvePoints(1, {{0.0f, 1.0f}, {0.5f, 0.25f}, {1.0f, 0.0f}});
    const std::vector<int32_t> lifted = curves.GetCurvesTable(1, 0);
    ASSERT_EQ(lifted.size(), 256u);
    EXPECT_EQ(lifted[0], 0);
    EXPECT_GT(lifted[128], 0);
    EXPECT_LT(lifted[128], 0x8000);
}

// Curve points and the reference keep their rules for odd input.
TEST(ColorCurvesTest, PointsAndReferenceRules)
{
    CColorCurves curves;
    EXPECT_TRUE(curves.SetCurvePoints(7, {{0.2f, 0.2f}}));
    EXPECT_TRUE(curves.GetCurvesPoints(7).empty());
    for (int32_t type = 0; type < 4; ++type)
        EXPECT_EQ(curves.GetCurvesPoints(type).size(), 2u);

    EXPECT_TRUE(curves.SetReferencePosition({{1.0f, 2.0f}, {3.0f, 4.0f}, {5.0f, 6.0f}}));
    const CurvePointList ref = curves.GetReferencePosition();
    ASSERT_EQ(ref.size(), 2u);
    EXPECT_EQ(ref[0].x, 5.0f);
    EXPECT_EQ(ref[0].y, 243.0f);
    EXPECT_EQ(ref[1].x, 243.0f);
    EXPECT_EQ(ref[1].y, 5.0f);

    EXPECT_TRUE(curves.SetCurCurvesType(2));
    EXPECT_FALSE(curves.SetCurCurvesType(2));
    EXPECT_TRUE(curves.SetCurCurvesLock(true));
    curves.SetCurvePoints(0, {{0.1f, 0.1f}});
    curves.Reset();
    EXPECT_EQ(curves.GetCurCurvesType(), 0);
    EXPECT_FALSE(curves.GetCurCurvesLock());
    EXPECT_EQ(curves.GetCurvesPoints(0).size(), 2u);
}

// Doubles change beyond 1e-6; the other record members compare exactly.
TEST(ColorReplaceTest, RecordsCompareWithTolerance)
{
    CColorReplace replace;
    SReplaceRule rule;
    rule.dColorTolerance = 20.0000005;
    EXPECT_FALSE(replace.SetReplaceRule(rule));
    rule.dColorTolerance = 20.00001;
    EXPECT_TRUE(replace.SetReplaceRule(rule));
    EXPECT_DOUBLE_EQ(replace.GetReplaceRule().dColorTolerance, 20.00001);

    SReplaceShow show;
    show.eMethod = 1;
    EXPECT_TRUE(replace.SetColorReplaceShow(show));
    EXPECT_FALSE(replace.SetColorReplaceShow(show));

    SOriTargetColor color;
    color.targetReserved = 1;  // compared although never saved
    EXPECT_TRUE(replace.SetOriTargetColor(color));
    EXPECT_FALSE(replace.SetOriTargetColor(color));

    replace.Reset();
    EXPECT_DOUBLE_EQ(replace.GetReplaceRule().dColorTolerance, 20.0);
    EXPECT_EQ(replace.GetOriTargetColor().targetReserved, 0);
}

// A white-black value 2e-6 off is a change and stores all 14 triples; indexes
// outside 0..11 and 0..1 change nothing and read as zeros.
TEST(PrismoraTest, ListToleranceAndIndexes)
{
    CPrismora prismora;
    SPrismoraList list;
    list.colors[3].hue = 0.0000005;
    EXPECT_FALSE(prismora.SetPrismoraList(list));
    list.colors[3].hue = 12.0;
    list.whiteBlack[1].blue = 2e-6;
    EXPECT_TRUE(prismora.SetPrismoraList(list));
    EXPECT_EQ(prismora.GetColorHSV(3).hue, 12.0);
    EXPECT_EQ(prismora.GetColorRGB(1).blue, 2e-6);

    const SPrismoraHSV hsv{1.0, 2.0, 3.0};
    const SPrismoraRGB rgb{4.0, 5.0, 6.0};
    for (int32_t index : {-1, 12, 1000}) {
        EXPECT_FALSE(prismora.SetColorHSV(index, hsv));
        EXPECT_EQ(prismora.GetColorHSV(index).value, 0.0);
    }
    for (int32_t index : {-1, 2}) {
        EXPECT_FALSE(prismora.SetColorRGB(index, rgb));
        EXPECT_EQ(prismora.GetColorRGB(index).red, 0.0);
    }
    EXPECT_EQ(prismora.GetColorHSV(3).hue, 12.0);

    EXPECT_TRUE(prismora.SetColorHSV(11, hsv));
    EXPECT_FALSE(prismora.SetColorHSV(11, {1.0, 2.0, 3.0000009}));
    EXPECT_TRUE(prismora.SetColorRGB(0, rgb));
    EXPECT_EQ(prismora.GetPrismoraList().whiteBlack[0].green, 5.0);
}

// The table appears zero-filled on first use, stays at one address across a
// reset, compares byte for byte and has locked whole-table copies.
TEST(ThreeDLUTTest, TableAndSettings)
{
    C3DLUT lut;
    EXPECT_FALSE(lut.Set3DLUTStrength(100.0));
    EXPECT_TRUE(lut.Set3DLUTStrength(std::nan("")));
    EXPECT_TRUE(lut.Set3DLUTStrength(std::nan("")));

    S3DLUTEntry* table = lut.Get3DLUTTable();
    ASSERT_NE(table, nullptr);
    for (int32_t i = 0; i < k3DLUTEntryCount; ++i)
        ASSERT_TRUE(table[i].r == 0.0f && table[i].g == 0.0f && table[i].b == 0.0f);
    std::vector<S3DLUTEntry> entries(static_cast<size_t>(k3DLUTEntryCount));
    EXPECT_FALSE(lut.Set3DLUTTable(entries.data()));
    entries[4912].b = 1.0f;
    EXPECT_TRUE(lut.Set3DLUTTable(entries.data()));
    EXPECT_FALSE(lut.Set3DLUTTable(nullptr));

    std::vector<S3DLUTEntry> out;
    lut.CopyTableOut(out);
    ASSERT_EQ(out.size(), size_t(k3DLUTEntryCount));
    EXPECT_EQ(out[4912].b, 1.0f);
    EXPECT_FALSE(lut.StoreTable(out));
    EXPECT_FALSE(lut.StoreTable(std::vector<S3DLUTEntry>(10)));
    out[0].r = 0.5f;
    EXPECT_TRUE(lut.StoreTable(out));

    EXPECT_TRUE(lut.Set3DLUTFileName("a.cube"));
    EXPECT_FALSE(lut.Set3DLUTFileName("a.cube"));
    EXPECT_TRUE(lut.Set3DLUTTitle("Warm"));
    lut.Reset();
    EXPECT_EQ(lut.Get3DLUTTable(), table);
    EXPECT_EQ(table[0].r, 0.0f);
    EXPECT_EQ(table[4912].b, 0.0f);
    EXPECT_EQ(lut.Get3DLUTStrength(), 100.0);
    EXPECT_TRUE(lut.Get3DLUTFileName().empty());
    EXPECT_TRUE(lut.Get3DLUTTitle().empty());

    C3DLUT fresh;
    fresh.CopyTableOut(out);
    EXPECT_EQ(out.size(), size_t(k3DLUTEntryCount));
    EXPECT_EQ(out[4912].b, 0.0f);
}
