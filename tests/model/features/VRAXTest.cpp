// VRAX seam tables: classification of seam ends, ids, ramps and junction
// steps on every strip layout, delta points, and strips whose value arrays
// are shorter than their area.
#include <gtest/gtest.h>

#include "features/VRAX.h"

namespace {

SSeamArea Area(int32_t x, int32_t y, int32_t w, int32_t h, bool vertical, bool firstLine = false,
               bool fourLines = false)
{
    SSeamArea a;
    a.rcvInPort = 1;
    a.rcvIndex = 0;
    a.areaX = x;
    a.areaY = y;
    a.areaWidth = w;
    a.areaHeight = h;
    a.bVertical = vertical;
    a.bFirstLine = firstLine;
    a.bFourLines = fourLines;
    return a;
}

SSeamRealData Real(const SSeamArea& area, double value)
{
    SSeamRealData d;
    d.area = area;
    d.values.assign(size_t(area.areaWidth) * size_t(area.areaHeight), value);
    return d;
}

// The one stored real-data entry whose rectangle matches the area.
SSeamRealData StoredReal(const CVRAX& vrax, const SSeamArea& area)
{
    SeamRealDataMap map;
    vrax.GetSeamRealDataMap(map);
    for (const auto& e : map)
        if (e.first.areaX == area.areaX && e.first.areaY == area.areaY && e.first.areaWidth == area.areaWidth &&
            e.first.areaHeight == area.areaHeight && e.first.bVertical == area.bVertical)
            return e.second;
    ADD_FAILURE() << "no stored strip at " << area.areaX << "," << area.areaY;
    return {};
}

} // namespace

// Plain values report a change once and never more.
TEST(VRAXTest, PlainValuesReportChangesOnce)
{
    CVRAX vrax;
    EXPECT_TRUE(vrax.SetVRAXStatus(true));
    EXPECT_FALSE(vrax.SetVRAXStatus(true));
    EXPECT_TRUE(vrax.GetVRAXStatus());
    EXPECT_TRUE(vrax.SetCalibrationType(5));
    EXPECT_FALSE(vrax.SetCalibrationType(5));
    EXPECT_EQ(vrax.GetCalibrationType(), 5);
    EXPECT_TRUE(vrax.SetScreenShowInfo(-3));
    EXPECT_FALSE(vrax.SetScreenShowInfo(-3));
    EXPECT_EQ(vrax.GetScreenShowInfo(), -3);
}

// The first seam keeps the caller's id; every later one gets the largest id plus 1.
TEST(VRAXTest, NewSeamsGetTheLargestIdPlusOne)
{
    CVRAX vrax;
    SSeamArea first = Area(0, 0, 10, 2, false);
    first.id = 42;
    vrax.SetSeamRealData(Real(first, 1.0));
    SSeamArea second = Area(0, 100, 10, 2, false);
    second.id = 5;
    vrax.SetSeamRealData(Real(second, 1.0));
    SSeamArea third = Area(0, 200, 10, 2, false);
    third.id = 900;
    vrax.SetSeamRealData(Real(third, 1.0));

    EXPECT_EQ(StoredReal(vrax, first).area.id, 42);
    EXPECT_EQ(StoredReal(vrax, second).area.id, 43);
    EXPECT_EQ(StoredReal(vrax, third).area.id, 44);
}

// A horizontal seam's start joins a vertical seam of the same card at its
// bottom end; at the top end only a first-line or four-line strip, or a
// vertical seam of at most 4 pixels, joins.
TEST(VRAXTest, HorizontalSeamStartJoinsVerticalSeamEnds)
{
    struct Case {
        const char* name;
        int32_t verticalHeight;
        int32_t horizontalY;
        bool firstLine;
        bool fourLines;
        int32_t otherCard;
        bool joined;
    };
    const Case cases[] = {
        {"bottom end, second line", 50, 51, false, false, 0, true},
        {"bottom end two pixels off", 50, 48, false, false, 0, true},
        {"bottom end three pixels off", 50, 47, false, false, 0, false},
        {"top end, second line", 50, 1, false, false, 0, false},
        {"top end, first line", 50, 1, true, false, 0, true},
        {"top end, four lines", 50, 1, false, true, 0, true},
        {"top end of a 4-pixel seam", 4, 2, false, false, 0, true},
        {"bottom end, first line", 50, 51, true, false, 0, false},
        {"bottom end, other card", 50, 51, false, false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVRAX vrax;
        SSeamArea vertical = Area(100, 0, 2, c.verticalHeight, true);
        vertical.rcvIndex = c.otherCard;
        vrax.SetSeamRealData(Real(vertical, 1.0));
        const SSeamArea horizontal = Area(101, c.horizontalY, 40, c.fourLines ? 4 : 2, false, c.firstLine,
                                          c.fourLines);
        vrax.SetSeamRealData(Real(horizontal, 1.0));
        const SSeamArea stored = StoredReal(vrax, horizontal).area;
        EXPECT_EQ(stored.bStartJoined, c.joined);
        EXPECT_FALSE(stored.bEndJoined);
    }
}

// A vertical seam whose end meets a horizontal seam is joined at its end;
// two parallel seams never join.
TEST(VRAXTest, VerticalSeamEndJoinsAndParallelSeamsDoNot)
{
    // At the horizontal seam's near edge a second-line strip does not join.
    CVRAX vrax;
    vrax.SetSeamRealData(Real(Area(0, 60, 80, 2, false), 1.0));
    vrax.SetSeamRealData(Real(Area(0, 10, 2, 50, true), 1.0));
    const SSeamArea vertical = StoredReal(vrax, Area(0, 10, 2, 50, true)).area;
    EXPECT_FALSE(vertical.bStartJoined);
    EXPECT_FALSE(vertical.bEndJoined);

    CVRAX parallel;
    parallel.SetSeamRealData(Real(Area(0, 0, 2, 50, true), 1.0));
    parallel.SetSeamRealData(Real(Area(0, 50, 2, 50, true), 1.0));
    const SSeamArea second = StoredReal(parallel, Area(0, 50, 2, 50, true)).area;
    EXPECT_FALSE(second.bStartJoined);
    EXPECT_FALSE(second.bEndJoined);

    CVRAX joined;
    joined.SetSeamRealData(Real(Area(0, 60, 80, 2, false), 1.0));
    joined.SetSeamRealData(Real(Area(0, 10, 2, 50, true, true), 1.0));
    const SSeamArea firstLine = StoredReal(joined, Area(0, 10, 2, 50, true)).area;
    EXPECT_TRUE(firstLine.bEndJoined);
    EXPECT_FALSE(firstLine.bStartJoined);
}

// A flat step saturates at 254 and 0 and leaves the uncorrected line alone.
TEST(VRAXTest, FlatStepClampsToLevelRange)
{
    CVRAX vrax;
    const SSeamArea area = Area(0, 0, 4, 2, false);  // second line: indexes 4 to 7
    vrax.SetSeamRealData(Real(area, 200.0));
    vrax.AdjustSeamRealData(0, 1.0);
    EXPECT_EQ(StoredReal(vrax, area).values, (std::vector<double>{200, 200, 200, 200, 254, 254, 254, 254}));

    CVRAX down;
    down.SetSeamRealData(Real(area, 200.0));
    down.AdjustSeamRealData(0, -1.0);
    EXPECT_EQ(StoredReal(down, area).values, (std::vector<double>{200, 200, 200, 200, 0, 0, 0, 0}));
}

// Falling and rising ramps on an 8-value strip of each layout: the weight
// per index, applied to a step of 102 levels on values of 100.
TEST(VRAXTest, RampsFollowEachStripLayout)
{
    struct Case {
        const char* name;
        SSeamArea area;
        int32_t type;
        std::vector<double> weights;  // per index; 0 where the run does not reach
    };
    const Case cases[] = {
        {"horizontal two lines, second, falling", Area(0, 0, 4, 2, false), 1, {0, 0, 0, 0, 1, .75, .5, .25}},
        {"horizontal two lines, second, rising", Area(0, 0, 4, 2, false), 2, {0, 0, 0, 0, 0, .25, .5, .75}},
        {"horizontal two lines, first, falling", Area(0, 0, 4, 2, false, true), 1, {1, .75, .5, .25, 0, 0, 0, 0}},
        {"horizontal two lines, first, rising", Area(0, 0, 4, 2, false, true), 2, {0, .25, .5, .75, 0, 0, 0, 0}},
        {"vertical two lines, second, falling", Area(0, 0, 2, 4, true), 1, {0, 1, 0, .75, 0, .5, 0, .25}},
        {"vertical two lines, first, rising", Area(0, 0, 2, 4, true, true), 2, {0, 0, .25, 0, .5, 0, .75, 0}},
        {"horizontal four lines, falling", Area(0, 0, 2, 4, false, false, true), 1, {0, 0, 1, .5, 0, .5, 0, 0}},
        {"horizontal four lines, rising", Area(0, 0, 2, 4, false, false, true), 2, {0, 0, 0, .5, 1, .5, 0, 0}},
        {"vertical four lines, falling", Area(0, 0, 2, 4, true, false, true), 1, {0, .875, .75, 0, 0, .375, .25, 0}},
        {"vertical four lines, rising", Area(0, 0, 2, 4, true, false, true), 2, {0, .125, .25, 0, 0, .625, .75, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVRAX vrax;
        vrax.SetSeamRealData(Real(c.area, 100.0));
        vrax.AdjustSeamRealData(c.type, 0.4);
        const std::vector<double> values = StoredReal(vrax, c.area).values;
        ASSERT_EQ(values.size(), c.weights.size());
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(values[i], 100.0 + 102.0 * c.weights[i], 1e-9) << "index " << i;
    }
}

// Joined ends take the flat step at the junction indexes of their layout.
TEST(VRAXTest, JoinedEndsTakeTheFlatStep)
{
    CVRAX vrax;
    vrax.SetSeamRealData(Real(Area(100, 0, 2, 50, true), 100.0));
    vrax.SetSeamRealData(Real(Area(140, 0, 2, 50, true), 100.0));
    // Second line of a horizontal strip: start at index 0, end at n - 1.
    const SSeamArea strip = Area(100, 50, 40, 2, false);
    vrax.SetSeamRealData(Real(strip, 100.0));
    const SSeamRealData stored = StoredReal(vrax, strip);
    ASSERT_TRUE(stored.area.bStartJoined);
    ASSERT_TRUE(stored.area.bEndJoined);

    vrax.AdjustSeamRealData(2, 0.4);
    const std::vector<double> values = StoredReal(vrax, strip).values;
    EXPECT_DOUBLE_EQ(values[0], 202.0);
    EXPECT_DOUBLE_EQ(values[39], 202.0);
    EXPECT_DOUBLE_EQ(values[1], 100.0);
    EXPECT_DOUBLE_EQ(values[40], 100.0);  // first run index, rising weight 0
}

// A four-line strip of fewer than four values, and value arrays shorter than
// the area, are adjusted only where an index falls inside the array.
TEST(VRAXTest, ShortStripsAndArraysStayInBounds)
{
    CVRAX vrax;
    vrax.SetSeamRealData(Real(Area(10, 0, 2, 50, true), 100.0));
    SSeamArea tiny = Area(10, 50, 3, 1, false, false, true);  // N = 3, q = 0
    tiny.bFirstOuterJoined = true;
    vrax.SetSeamRealData(Real(tiny, 100.0));
    SSeamRealData shortArray;
    shortArray.area = Area(10, 300, 12, 1, false, false, true);
    shortArray.values = {100.0};
    vrax.SetSeamRealData(shortArray);
    SSeamRealData halfArray;
    halfArray.area = Area(10, 400, 8, 2, true);
    halfArray.values.assign(3, 100.0);
    vrax.SetSeamRealData(halfArray);

    for (int32_t type : {0, 1, 2}) {
        vrax.AdjustSeamRealData(type, 0.1);
        vrax.AdjustSeamDeltaData(type, 0.1);
    }
    EXPECT_EQ(StoredReal(vrax, tiny).values.size(), 3u);
    EXPECT_EQ(StoredReal(vrax, shortArray.area).values.size(), 1u);
    EXPECT_EQ(StoredReal(vrax, halfArray.area).values.size(), 3u);
    EXPECT_GT(StoredReal(vrax, halfArray.area).values[1], 100.0);
}

// Delta points: N plain points appended, line ends marked only past 10 points.
TEST(VRAXTest, DeltaDataMarksLineEnds)
{
    CVRAX vrax;
    SSeamDeltaData ten;
    ten.area = Area(0, 0, 5, 2, false);
    vrax.SetSeamDeltaData(ten);
    SSeamDeltaData twelve;
    twelve.area = Area(0, 10, 6, 2, false);
    vrax.SetSeamDeltaData(twelve);
    SSeamDeltaData given;
    given.area = Area(0, 20, 1, 2, false);
    given.points = {{enSeamPointEnd, 7.0}};
    vrax.SetSeamDeltaData(given);

    SeamDeltaDataMap map;
    vrax.GetSeamDeltaDataMap(map);
    ASSERT_EQ(map.size(), 3u);
    ASSERT_EQ(map[ten.area].points.size(), 10u);
    for (const SSeamPoint& p : map[ten.area].points)
        EXPECT_EQ(p.type, enSeamPointPlain);

    const std::vector<SSeamPoint>& points = map[twelve.area].points;
    ASSERT_EQ(points.size(), 12u);
    for (size_t i = 0; i < points.size(); ++i) {
        const int32_t expected = (i == 6 || i == 11) ? 2 : (i == 7 || i == 10) ? 1 : 0;
        EXPECT_EQ(points[i].type, expected) << "point " << i;
        EXPECT_EQ(points[i].delta, 0.0);
    }
    const std::vector<SSeamPoint>& kept = map[given.area].points;
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].type, enSeamPointEnd);
    EXPECT_EQ(kept[0].delta, 7.0);
}

// The delta increment is clamped to 127 per call, the sum is not; entries
// whose point count differs from their area are left alone.
TEST(VRAXTest, DeltaAdjustClampsTheIncrement)
{
    CVRAX vrax;
    SSeamDeltaData strip;
    strip.area = Area(0, 0, 6, 2, false);  // second line: points 6 to 11
    vrax.SetSeamDeltaData(strip);
    vrax.FillSeamDelta(strip.area, 200);
    SSeamDeltaData odd;
    odd.area = Area(0, 50, 6, 2, false);
    odd.points = {{0, 1.0}};  // 13 points for 12 values
    vrax.SetSeamDeltaData(odd);

    vrax.AdjustSeamDeltaData(0, 100.0);
    SeamDeltaDataMap map;
    vrax.GetSeamDeltaDataMap(map);
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(map[strip.area].points[i].delta, i >= 6 ? 327.0 : 200.0) << "point " << i;
    EXPECT_EQ(map[odd.area].points[0].delta, 1.0);
    EXPECT_EQ(map[odd.area].points[7].delta, 0.0);
}

// Removal finds the strip in the real-data table; delta data of a seam
// without real data stays; fills reach both tables.
TEST(VRAXTest, RemovalAndFills)
{
    CVRAX vrax;
    SSeamDeltaData delta;
    delta.area = Area(0, 0, 6, 2, false);
    vrax.SetSeamDeltaData(delta);
    vrax.RemoveSeamDeltaData(delta.area);
    SeamDeltaDataMap map;
    vrax.GetSeamDeltaDataMap(map);
    EXPECT_EQ(map.size(), 1u);

    vrax.SetSeamRealData(Real(delta.area, 10.0));  // first seam: keeps id 0, equal area
    vrax.FillSeamValues(0, 33);
    EXPECT_EQ(StoredReal(vrax, delta.area).values, std::vector<double>(12, 33.0));
    vrax.GetSeamDeltaDataMap(map);
    EXPECT_EQ(map[delta.area].points[3].delta, 33.0);

    vrax.RemoveSeamDeltaData(delta.area);
    vrax.GetSeamDeltaDataMap(map);
    EXPECT_TRUE(map.empty());
    vrax.RemoveSeamRealData(delta.area);
    SeamRealDataMap real;
    vrax.GetSeamRealDataMap(real);
    EXPECT_TRUE(real.empty());
}

// The list has one record per id in id order, appended to what the caller
// holds; handed-out copies own their values.
TEST(VRAXTest, ListAppendsOneRecordPerId)
{
    CVRAX vrax;
    vrax.SetSeamRealData(Real(Area(0, 0, 4, 2, false), 1.0));
    vrax.SetSeamRealData(Real(Area(0, 100, 4, 2, false), 2.0));
    std::vector<SSeamRealData> list(1);
    vrax.GetSeamRealDataList(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].area.id, 0);
    EXPECT_EQ(list[2].area.id, 1);
    list[1].values[0] = 99.0;
    EXPECT_EQ(StoredReal(vrax, Area(0, 0, 4, 2, false)).values[0], 1.0);

    vrax.ClearSeamRealData();
    SeamRealDataMap real;
    vrax.GetSeamRealDataMap(real);
    EXPECT_TRUE(real.empty());
}
