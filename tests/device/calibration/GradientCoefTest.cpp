// Gradient coefficients: value edits and their range, ramp and grid
// geometry, linear and bilinear fields, overlaps, normalisation.
#include "CoefClasses.h"

#include "TQHVNDevice/GradientCoef.h"

#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

SGradientRegion Region(int32_t x, int32_t y, int32_t w, int32_t h)
{
    SGradientRegion r;
    r.x = x;
    r.y = y;
    r.width = w;
    r.height = h;
    return r;
}

using coefclasses::HasMessage;

} // namespace

// Edits: the five operations, clamping to the range (a fresh object's range 0 to 0 stores 0), active and modified marks.
TEST(GradientCoef, AdjustingValues)
{
    CGradientCoef g;
    g.AddRegion(Region(0, 0, 4, 4));
    EXPECT_TRUE(g.AdjustPointValue(0, 4, 0, 0.7f, 4));
    float v = -1;
    ASSERT_TRUE(g.GetPointValue(0, 4, 0, &v));
    EXPECT_EQ(0.0f, v);
    EXPECT_TRUE(g.IsModified());
    SGradientRegion r;
    ASSERT_TRUE(g.GetRegion(0, &r));
    EXPECT_EQ(1, r.active);

    g.SetRange(-1, 1);
    struct Case { int32_t op; float start, v, expect; };
    const Case cases[] = {
        {0, 0.4f, 0.3f, 0.7f}, {1, 0.4f, 0.3f, 0.1f}, {2, 0.4f, 50, 0.6f}, {3, 0.4f, 50, 0.2f},
        {4, 0.4f, -0.5f, -0.5f}, {9, 0.4f, 5, 0.4f}, {0, 0.9f, 0.5f, 1.0f}, {1, -0.9f, 0.5f, -1.0f},
        {4, 0.0f, std::numeric_limits<float>::quiet_NaN(), -1.0f},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(g.SetPointValue(0, 2, 3, c.start));
        ASSERT_TRUE(g.AdjustPointValue(0, 2, 3, c.v, c.op));
        ASSERT_TRUE(g.GetPointValue(0, 2, 3, &v));
        EXPECT_FLOAT_EQ(c.expect, v) << "operation " << c.op;
    }
    EXPECT_FALSE(g.AdjustPointValue(1, 0, 0, 1, 0));
    EXPECT_FALSE(g.AdjustPointValue(0, 9, 0, 1, 0));
    EXPECT_FALSE(g.SetPointValue(0, 0, -1, 1));

    // Selection and reset.
    g.AddRegion(Region(10, 10, 2, 2));
    EXPECT_EQ(-1, g.GetFirstSelectedRegion());
    EXPECT_EQ(1, g.SelectRegionAt(10, 10, true));
    EXPECT_EQ(2, g.SelectRegionAt(11, 10, true));
    EXPECT_EQ(1, g.GetFirstSelectedRegion());
    g.AdjustSelectedPoints(0, 0, 0.25f, 0);
    ASSERT_TRUE(g.GetPointValue(1, 0, 0, &v));
    EXPECT_FLOAT_EQ(0.25f, v);
    g.ResetRegions();
    ASSERT_TRUE(g.GetRegion(1, &r));
    EXPECT_EQ(0, r.active);
    EXPECT_EQ(1, r.selected);
    EXPECT_EQ(0.0f, r.points[0][0]);
    EXPECT_FALSE(g.IsModified());
}

// Grid columns for widths 5, 4 and 2; ramp steps only for regions wider and higher than one pixel.
TEST(GradientCoef, GridAndRamps)
{
    CGradientCoef g;
    g.AddRegion(Region(10, 20, 5, 3));
    g.AddRegion(Region(10, 20, 4, 1));
    g.AddRegion(Region(10, 20, 2, 2));
    const int32_t expect[3][3] = {{10, 12, 14}, {10, 12, 13}, {10, 11, 11}};
    for (int32_t k = 0; k < 3; ++k) {
        std::vector<SGradientPoint> grid;
        g.BuildPointGrid(k, &grid);
        ASSERT_EQ(9u, grid.size());
        for (int32_t j = 0; j < 3; ++j)
            EXPECT_EQ(expect[k][j], grid[size_t(j)].x) << "region " << k;
        EXPECT_EQ(20, grid[0].y);
    }
    ASSERT_TRUE(g.SetPointValue(0, 7, 2, 1.0f));
    ASSERT_TRUE(g.SetPointValue(0, 5, 2, 2.0f));
    float sx = -9, sy = -9;
    ASSERT_TRUE(g.GetRampSteps(0, 2, &sx, &sy));
    EXPECT_FLOAT_EQ(0.5f, sx);
    EXPECT_FLOAT_EQ(0.5f, sy);
    sx = sy = -9;
    EXPECT_FALSE(g.GetRampSteps(1, 2, &sx, &sy));
    EXPECT_EQ(-9.0f, sx);
}

// Linear fields: a 5 x 3 region with P1 = 0, P7 = 1, P3 = 0, P5 = 1, range -1 to 1; overlaps; inactive and missing regions.
TEST(GradientCoef, LinearDeltas)
{
    CGradientCoef g;
    g.SetRange(-1, 1);
    g.AddRegion(Region(2, 1, 5, 3));
    ASSERT_TRUE(g.AdjustPointValue(0, 7, 0, 1.0f, 4));
    ASSERT_TRUE(g.AdjustPointValue(0, 5, 0, 1.0f, 4));
    std::vector<float> out(9 * 9 * 5, -7.0f);
    ASSERT_TRUE(g.ComputeMatrixDeltas(0, 0, 9, 5, out.data()));
    auto at = [&](int32_t x, int32_t y, int32_t e) { return out[size_t((y * 9 + x) * 9 + e)]; };
    EXPECT_FLOAT_EQ(0.0f, at(2, 1, 0));
    EXPECT_FLOAT_EQ(2.0f, at(6, 3, 0));
    EXPECT_FLOAT_EQ(1.0f, at(4, 2, 0));
    EXPECT_EQ(0.0f, at(1, 1, 0)); // outside the region
    EXPECT_EQ(0.0f, at(4, 2, 1));

    // The brightness form takes values 0, 4 and 8; range -100 to 100 scales 10 down to 0.1.
    g.SetRange(-100, 100);
    ASSERT_TRUE(g.SetPointValue(0, 1, 4, 10.0f));
    ASSERT_TRUE(g.SetPointValue(0, 7, 4, 10.0f));
    std::vector<float> diag(3 * 9 * 5);
    ASSERT_TRUE(g.ComputeDiagonalDeltas(0, 0, 9, 5, diag.data()));
    EXPECT_FLOAT_EQ(0.1f, diag[size_t((2 * 9 + 4) * 3 + 1)]);

    // The later of two overlapping regions wins; a one-pixel-high region ramps only across.
    g.SetRange(-1, 1);
    g.AddRegion(Region(4, 2, 1, 1));
    ASSERT_TRUE(g.AdjustPointValue(1, 1, 0, 0.25f, 4));
    g.AddRegion(Region(0, 4, 9, 1));
    ASSERT_TRUE(g.AdjustPointValue(2, 5, 0, 0.8f, 4));
    ASSERT_TRUE(g.ComputeMatrixDeltas(0, 0, 9, 5, out.data()));
    EXPECT_FLOAT_EQ(0.25f, at(4, 2, 0));
    EXPECT_FLOAT_EQ(0.8f, at(8, 4, 0));
    EXPECT_FLOAT_EQ(0.4f, at(4, 4, 0));

    // No region in the rectangle: false, output untouched; only inactive regions: true and zeros.
    std::vector<float> none(9, -3.0f);
    EXPECT_FALSE(g.ComputeMatrixDeltas(100, 100, 1, 1, none.data()));
    EXPECT_EQ(-3.0f, none[0]);
    CGradientCoef idle;
    idle.SetRange(-1, 1);
    idle.AddRegion(Region(0, 0, 3, 3));
    ASSERT_TRUE(idle.ComputeMatrixDeltas(0, 0, 1, 1, none.data()));
    EXPECT_EQ(0.0f, none[0]);
    EXPECT_FALSE(idle.ComputeMatrixDeltas(0, 0, 0, 1, none.data()));
    EXPECT_FALSE(idle.FillLinearMatrixChecked(0, 0, 1, 1, {0}, nullptr));

    // A fresh range of 0 to 0 cannot scale: reported, true, zeros.
    tqtest::AssertCapture cap;
    CGradientCoef fresh;
    fresh.AddRegion(Region(0, 0, 3, 3));
    ASSERT_TRUE(fresh.AdjustPointValue(0, 1, 0, 5.0f, 4));
    none.assign(9, -3.0f);
    EXPECT_TRUE(fresh.ComputeMatrixDeltas(0, 0, 1, 1, none.data()));
    EXPECT_EQ(0.0f, none[0]);
    EXPECT_TRUE(HasMessage(cap, "0"));
}

// Bilinear fields: the centre pixel takes the upper-left quadrant; a region one pixel wide gives 0 with both x reports.
TEST(GradientCoef, BilinearDeltas)
{
    CGradientCoef g;
    g.SetRange(-1, 1);
    g.SetBilinear(true);
    g.AddRegion(Region(0, 0, 5, 5)); // grid at 0, 2, 4
    ASSERT_TRUE(g.AdjustPointValue(0, 4, 0, 1.0f, 4)); // centre (2, 2)
    ASSERT_TRUE(g.AdjustPointValue(0, 8, 0, 0.5f, 4)); // bottom-right (4, 4)
    std::vector<float> out(9 * 5 * 5);
    ASSERT_TRUE(g.ComputeMatrixDeltas(0, 0, 5, 5, out.data()));
    auto at = [&](int32_t x, int32_t y) { return out[size_t((y * 5 + x) * 9)]; };
    EXPECT_FLOAT_EQ(1.0f, at(2, 2));
    EXPECT_FLOAT_EQ(0.25f, at(1, 1));
    EXPECT_FLOAT_EQ(0.0f, at(0, 0));
    EXPECT_FLOAT_EQ(0.375f, at(3, 3));
    EXPECT_FLOAT_EQ(0.5f, at(4, 4));

    // The centre belongs to the upper-left quadrant: its corners are points 0, 1, 3, 4.
    std::vector<SGradientPoint> grid;
    g.BuildPointGrid(0, &grid);
    EXPECT_FLOAT_EQ(at(2, 2), g.Interpolate(0, 2, 2, grid[0], grid[1], grid[3], grid[4]));

    tqtest::AssertCapture cap;
    CGradientCoef thin;
    thin.SetRange(-1, 1);
    thin.SetBilinear(true);
    thin.AddRegion(Region(3, 0, 1, 3));
    ASSERT_TRUE(thin.AdjustPointValue(0, 4, 0, 1.0f, 4));
    std::vector<float> t(9 * 3, -1.0f);
    ASSERT_TRUE(thin.ComputeMatrixDeltas(3, 0, 1, 3, t.data()));
    for (int32_t y = 0; y < 3; ++y)
        EXPECT_EQ(0.0f, t[size_t(y * 9)]);
    EXPECT_TRUE(HasMessage(cap, "ptRT.x - ptLT.x"));
    EXPECT_TRUE(HasMessage(cap, "ptRB.x - ptLB.x"));
}

// Rectangles near the ends of the coordinate range find regions without overflow.
TEST(GradientCoef, ExtremeCoordinates)
{
    CGradientCoef g;
    g.SetRange(-1, 1);
    g.AddRegion(Region(INT32_MAX - 2, INT32_MAX - 2, INT32_MAX, INT32_MAX));
    ASSERT_TRUE(g.AdjustPointValue(0, 1, 0, 0.5f, 4));
    std::vector<int32_t> found;
    g.FindRegionsInRect(INT32_MAX - 1, INT32_MAX - 1, INT32_MAX, INT32_MAX, &found);
    EXPECT_EQ(std::vector<int32_t>{0}, found);
    std::vector<float> out(9 * 4, -1.0f);
    ASSERT_TRUE(g.ComputeMatrixDeltas(INT32_MAX - 1, INT32_MAX - 1, 2, 2, out.data()));
    EXPECT_FLOAT_EQ(0.5f, out[0]);
}
