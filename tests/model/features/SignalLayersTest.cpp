// Signal layers: which layers are stored, z-order renumbering on delete, and
// the display rectangles of each zoom mode, without dividing by zero.
#include <gtest/gtest.h>

#include "features/InputSignal.h"

namespace {

// Drives the layer calls of CInputSignal, from storing layers to working out where they are shown.
// A layer is accepted only when its source is already held, so WithSource runs before
// AddSignalLayer wherever a test needs a stored layer. GetLayerDisplayRects then combines the
// source's crop and zoom mode with each layer's rectangle into a map keyed by z value. The tests
// share just this constant mask and the builders below; each one makes its own model.
const SSignalMask kSource{1, 1, 0, 0, 2};

// Ids differ only in Data1, so a larger n also comes later in id order, which decides between
// layers with equal z values.
SUUID Id(uint32_t n)
{
    SUUID id;
    id.Data1 = n;
    return id;
}

// The default rectangle is half as wide as the default crop and equally high, so fitting, filling
// and stretching give different results.
SSignalLayer Layer(uint32_t n, int32_t z, SScalerRect rect = SScalerRect{0, 0, 960, 1080})
{
    SSignalLayer layer;
    layer.id = Id(n);
    layer.sMask = kSource;
    layer.zValue = z;
    layer.sScalerRect = rect;
    return layer;
}

// The source goes in first because the crop and the zoom mode are set on it by mask.
CInputSignal& WithSource(CInputSignal& input, SViewportRect crop = SViewportRect{0, 0, 1920, 1080}, int32_t mode = 3)
{
    SInputSourceInfo s;
    s.sMask = kSource;
    input.UpdateInputSource(s);
    input.SetViewportRect(kSource, crop);
    input.SetViewportType(kSource, mode);
    return input;
}

bool Same(const SDisplayRect& r, int32_t x, int32_t y, int32_t w, int32_t h)
{
    return r.x == x && r.y == y && r.width == w && r.height == h;
}

} // namespace

// A layer needs a source the model holds; a refused layer leaves the layout type as it was.
TEST(SignalLayersTest, AddNeedsAHeldSource)
{
    CInputSignal input;
    // A value set beforehand makes it visible if a refused layer were to touch the layout type.
    input.SetSignalLayerLayoutType(3);
    EXPECT_FALSE(input.AddSignalLayer(Id(1), Layer(1, 0)));
    EXPECT_EQ(input.GetSignalLayerLayoutType(), 3);
    WithSource(input);
    SSignalLayer other = Layer(1, 0);
    other.sMask.sourceIndex = 9;
    EXPECT_FALSE(input.AddSignalLayer(Id(1), other));
    EXPECT_EQ(input.GetSignalLayerLayoutType(), 3);
    SignalLayerList none;
    input.GetSignalLayerList(none);
    EXPECT_TRUE(none.empty());

    EXPECT_TRUE(input.AddSignalLayer(Id(1), Layer(1, 0)));
    EXPECT_FALSE(input.AddSignalLayer(Id(1), Layer(1, 0)));
    // Adding under an id already held updates that layer: z goes from 0 to 4. The identical call
    // just before changes nothing and answers false.
    EXPECT_TRUE(input.AddSignalLayer(Id(1), Layer(1, 4)));
    EXPECT_EQ(input.GetSignalLayerZOrder(Id(1)), 4);
}

// Deleting a layer closes the gap in the z-order.
TEST(SignalLayersTest, DeleteRenumbersZOrder)
{
    CInputSignal input;
    WithSource(input);
    // Ids 10 to 13 get z values 0 to 3. Deleting id 11 removes z 1, so 2 becomes 1 and 3 becomes
    // 2.
    for (uint32_t i = 0; i < 4; ++i)
        input.AddSignalLayer(Id(i + 10), Layer(i + 10, int32_t(i)));
    EXPECT_TRUE(input.DeleteSignalLayer(Id(11)));
    EXPECT_FALSE(input.DeleteSignalLayer(Id(11)));
    SignalLayerList list;
    EXPECT_TRUE(input.GetSignalLayerList(list));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].zValue, 0);
    EXPECT_EQ(list[1].zValue, 1);
    EXPECT_EQ(list[2].zValue, 2);

    EXPECT_TRUE(input.ClearSignalLayers());
    // Clearing answers true even when no layer is left, unlike a second delete of the same id.
    EXPECT_TRUE(input.ClearSignalLayers());
    // The list still holds three layers from the earlier call; it must come back empty along with
    // the false result.
    EXPECT_FALSE(input.GetSignalLayerList(list));
    EXPECT_TRUE(list.empty());
}

// Layer setters and ids not held.
TEST(SignalLayersTest, LayerSettersAndAbsentLayers)
{
    CInputSignal input;
    WithSource(input);
    input.AddSignalLayer(Id(1), Layer(1, 0));
    EXPECT_TRUE(input.SetSignalLayerScaler(Id(1), SScalerRect{1, 2, 3, 4}));
    EXPECT_FALSE(input.SetSignalLayerScaler(Id(1), SScalerRect{1, 2, 3, 4}));
    EXPECT_TRUE(input.LockSignalLayer(Id(1), true));
    EXPECT_TRUE(input.IsSignalLayerLocked(Id(1)));
    EXPECT_TRUE(input.SetSignalLayerAspectRatio(Id(1), 2));
    SSignalMask sameBoard = kSource;
    sameBoard.sameBoardIndex = 5;
    // Masks that differ only in the same-board index count as equal, so nothing is stored and the
    // index stays 0.
    EXPECT_FALSE(input.SetLayerInputSource(Id(1), sameBoard));
    EXPECT_EQ(input.GetLayerInputSource(Id(1)).sameBoardIndex, 0);
    SSignalMask elsewhere = kSource;
    elsewhere.slotNum = 7;
    // No source is held at slot 7, yet the switch is accepted: the check for a held source applies
    // when adding a layer, not here.
    EXPECT_TRUE(input.SetLayerInputSource(Id(1), elsewhere));
    EXPECT_EQ(input.GetLayerInputSource(Id(1)).slotNum, 7);

    const SUUID absent = Id(99);
    // For an absent id the whole layer comes back with a default width of 1920, while the scaler
    // getter answers 0, so neither value shows whether the layer exists.
    EXPECT_EQ(input.GetSignalLayer(absent).sScalerRect.sScalerRectw, 1920);
    EXPECT_EQ(input.GetSignalLayerScaler(absent).sScalerRectw, 0);
    EXPECT_EQ(input.GetLayerInputSource(absent).eSignalType, -1);
    EXPECT_EQ(input.GetSignalLayerAspectRatio(absent), 0);
    EXPECT_FALSE(input.IsSignalLayerLocked(absent));
    EXPECT_FALSE(input.SetSignalLayerScaler(absent, SScalerRect{}));
    EXPECT_FALSE(input.SetSignalLayerZOrder(absent, 3));
    EXPECT_FALSE(input.LockSignalLayer(absent, true));
    EXPECT_FALSE(input.SetLayerInputSource(absent, elsewhere));
    SignalLayerMap map;
    EXPECT_TRUE(input.GetSignalLayerMap(map));
    EXPECT_EQ(map.size(), 1u);
}

// The four zoom modes on a 1920 x 1080 crop shown in a 960 x 1080 layer.
TEST(SignalLayersTest, DisplayRectsPerMode)
{
    struct Case {
        int32_t mode;
        SDisplayRect source;
        SDisplayRect target;
    };
    // Mode 0 takes the smaller size per axis, 960 x 1080. Mode 1 scales by 960/1920 = 0.5 to a
    // height of 540, centred at (1080 - 540) / 2 = 270. Mode 2 needs scale 1 to cover the height,
    // so it cuts 960 columns starting at (1920 - 960) / 2 = 480. Mode 3 stretches the whole crop
    // over the layer.
    const Case cases[] = {
        {0, {0, 0, 960, 1080}, {0, 0, 960, 1080}},
        {1, {0, 0, 1920, 1080}, {0, 270, 960, 540}},
        {2, {480, 0, 960, 1080}, {0, 0, 960, 1080}},
        {3, {0, 0, 1920, 1080}, {0, 0, 960, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CInputSignal input;
        WithSource(input, SViewportRect{0, 0, 1920, 1080}, c.mode);
        input.AddSignalLayer(Id(1), Layer(1, 5));
        LayerDisplayRectMap rects;
        input.GetLayerDisplayRects(kSource, rects);
        ASSERT_EQ(rects.size(), 1u);
        // The key is the layer's z value, 5, not its position or id.
        const SLayerDisplayRect& r = rects.at(5);
        EXPECT_TRUE(Same(r.sSourceRect, c.source.x, c.source.y, c.source.width, c.source.height));
        EXPECT_TRUE(Same(r.sTargetRect, c.target.x, c.target.y, c.target.width, c.target.height));
    }
}

// One-to-one gives each layer the smaller of source and layer size; equal z
// values keep the later layer in id order; an absent source gives nothing.
TEST(SignalLayersTest, DisplayRectsPerLayer)
{
    CInputSignal input;
    WithSource(input, SViewportRect{0, 0, 1920, 1080}, 0);
    // Each axis is limited separately: this layer shows min(1920, 800) x min(1080, 2000) = 800 x
    // 1080, and the next one 1920 x 500 at its own offset 10, 10.
    input.AddSignalLayer(Id(1), Layer(1, 0, SScalerRect{0, 0, 800, 2000}));
    input.AddSignalLayer(Id(2), Layer(2, 1, SScalerRect{10, 10, 3000, 500}));
    LayerDisplayRectMap rects;
    input.GetLayerDisplayRects(kSource, rects);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_TRUE(Same(rects[0].sTargetRect, 0, 0, 800, 1080));
    EXPECT_TRUE(Same(rects[1].sTargetRect, 10, 10, 1920, 500));

    // Both layers now have z 1 and compete for one key. The x of 10 shows that id 2 won, and the
    // size of 1 that the old entry for z 0 was dropped from the reused map.
    input.SetSignalLayerZOrder(Id(1), 1);
    input.GetLayerDisplayRects(kSource, rects);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[1].sTargetRect.x, 10);

    SSignalMask absent = kSource;
    absent.slotNum = 9;
    input.GetLayerDisplayRects(absent, rects);
    EXPECT_TRUE(rects.empty());
}

// A crop 0 wide or high, or a fill scaled down to nothing, gives no entry
// instead of a division by zero.
TEST(SignalLayersTest, DisplayRectsNeverDivideByZero)
{
    struct Case {
        const char* name;
        SViewportRect crop;
        int32_t mode;
        SScalerRect layer;
    };
    // In the fourth row the larger scale is 500/1080, about 0.46, and a crop 1 wide shrinks to 0
    // whole pixels. The fifth does the same in height with 500/1920, about 0.26. Here the crop
    // itself is not 0, so checking only the crop would not be enough.
    const Case cases[] = {
        {"crop 0 wide, fit", {0, 0, 0, 1080}, 1, {0, 0, 960, 1080}},
        {"crop 0 high, fill", {0, 0, 1920, 0}, 2, {0, 0, 960, 1080}},
        {"crop 0 wide, one to one", {0, 0, 0, 1080}, 0, {0, 0, 960, 1080}},
        {"fill scaled to nothing", {0, 0, 1, 1080}, 2, {0, 0, 0, 500}},
        {"fill scaled to nothing, other axis", {0, 0, 1920, 1}, 2, {0, 0, 500, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CInputSignal input;
        WithSource(input, c.crop, c.mode);
        input.AddSignalLayer(Id(1), Layer(1, 0, c.layer));
        LayerDisplayRectMap rects;
        input.GetLayerDisplayRects(kSource, rects);
        // The layer is left out altogether, so callers must not expect an entry for every stored
        // layer.
        EXPECT_TRUE(rects.empty());
    }
}
