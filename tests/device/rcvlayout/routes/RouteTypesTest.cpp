#include "RouteTestBytes.h"

#include "TQHVNDevice/ResultCodes.h"
#include "rcvlayout/routes/NormalRouteType.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>

namespace {

// A route type of 2 x 1 pixels with one route: data positions (0,0) and
// (0,1), one scan line at (0,0).
std::unique_ptr<CNormalRouteType> SmallType()
{
    auto t = std::make_unique<CNormalRouteType>();
    t->SetModuleCols(2);
    t->SetModuleRows(1);
    t->SetScan(1);
    t->SetDataLength(2);
    t->CreateRoutes(1, 1);
    CNormalRoute* r = t->GetRoute(0);
    r->SetDataLength(2);
    r->SetArea({0, 0, 2, 1});
    r->AllocRouteData(2);
    r->AllocScanData(1);
    r->GetRouteData()[0] = SPixelOffset::Make(0, 0, 0);
    r->GetRouteData()[1] = SPixelOffset::Make(0, 1, 0);
    r->GetScanData()[0] = SPixelOffset::Make(0, 0, 0);
    return t;
}

// The stored image of SmallType, written out field by field.
Bytes SmallTypeImage()
{
    const Bytes typeHeader = Le32(0) + Le32(1) + Le32(1) + Le32(2) + Le32(1) + Le32(2) + Zeros(32) + Zeros(32) + Le32(0);
    const Bytes routeHeader = Le32(0) + Le32(2) + Le32(0) + Le32(-1) + Le32(0) + Le32(0) + Le32(0) + Le32(2) + Le32(1) +
        Le32(1) + Zeros(44) + Hex("00 00 00 00") + Hex("00 00 00 00");
    const Bytes arrays = Hex("00 00 00 00  00 08 00 00") + Hex("00 00 00 00");
    return typeHeader + routeHeader + arrays;
}

} // namespace

// Protects: the defaults of a new route type and of created routes, and that
// allocating an array never changes a count.
TEST(RouteTypes, DefaultsAndCreation)
{
    CNormalRouteType t;
    EXPECT_EQ(t.GetType(), 0);
    EXPECT_EQ(t.GetRouteCount(), 1);
    EXPECT_EQ(t.GetScan(), 16);
    EXPECT_EQ(t.GetModuleCols(), 16);
    EXPECT_EQ(t.GetModuleRows(), 16);
    EXPECT_EQ(t.GetDataLength(), 16);
    EXPECT_EQ(t.GetHeldRouteCount(), 0);

    t.CreateRoutes(3, 8);
    EXPECT_EQ(t.GetRouteCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const CNormalRoute* r = t.GetRoute(i);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->GetScanCount(), 8);
        EXPECT_EQ(r->GetDataLength(), 0);
        EXPECT_FALSE(r->RouteArray().IsPresent());
        EXPECT_FALSE(r->ScanArray().IsPresent());
    }
    EXPECT_EQ(t.GetRoute(3), nullptr);

    CNormalRoute r;
    r.SetDataLength(9);
    r.AllocRouteData(4);
    EXPECT_EQ(r.GetDataLength(), 9);
    ASSERT_EQ(r.RouteArray().Size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r.GetRouteData()[i].word, 0x00FFFFFFu);
}

// Protects: image sizes, and that a hand-written route-type list image loads
// into the expected model and saves back byte for byte.
TEST(RouteTypes, ImageFixtureRoundTrip)
{
    auto t = SmallType();
    EXPECT_EQ(t->GetRoute(0)->GetSize(), 104);
    EXPECT_EQ(t->GetSize(), 196);

    const Bytes image = SmallTypeImage();
    ASSERT_EQ(image.size(), 196u);
    Bytes saved(196, 0xEE);
    EXPECT_EQ(t->SaveToBuffer(saved.data(), int64_t(saved.size())), 0);
    EXPECT_EQ(saved, image);

    // Two route types back to back, the second renumbered to type 1.
    const Bytes second = Le32(1) + Bytes(image.begin() + 4, image.end());
    const Bytes list = image + second;
    CNormalRouteTypeList loaded;
    EXPECT_EQ(loaded.LoadFromBuffer(list.data(), 2, int64_t(list.size())), 0);
    ASSERT_EQ(loaded.GetCount(), 2);
    const CNormalRouteType* t1 = loaded.FindByType(1);
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(t1->GetModuleCols(), 2);
    const CNormalRoute* r = t1->GetRoute(0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetSpare(1), -1);
    EXPECT_EQ(r->RouteArray().At(1).Column(), 1);
    EXPECT_EQ(loaded.GetSize(), int64_t(list.size()));
    Bytes again(list.size());
    loaded.SaveToBuffer(again.data(), int64_t(again.size()));
    EXPECT_EQ(again, list);
}

// Protects: a stored scan count of 0 takes the route type's scan and reads
// that many scan entries.
TEST(RouteTypes, ZeroScanCountTakesTheTypeScan)
{
    Bytes image = SmallTypeImage();
    // Type scan 2, route scan count 0, and a second scan entry.
    const Bytes two = Le32(2);
    std::copy(two.begin(), two.end(), image.begin() + 8);
    const Bytes zero = Le32(0);
    std::copy(zero.begin(), zero.end(), image.begin() + 92 + 36);
    image = image + Hex("05 00 00 00");
    CNormalRouteType t;
    t.LoadFromBuffer(image.data(), int64_t(image.size()));
    const CNormalRoute* r = t.GetRoute(0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetScanCount(), 2);
    ASSERT_EQ(r->ScanArray().Size(), 2);
    EXPECT_EQ(r->ScanArray().At(1).Row(), 5);
}

// Protects: a cut room moves only what fits. Saving never writes past the
// room; loading creates only the routes and entries whose bytes are there.
TEST(RouteTypes, CutRoomsMoveOnlyWhatFits)
{
    auto t = SmallType();
    const Bytes full = SmallTypeImage();
    struct Case {
        int room;
        int routes;      // routes loaded
        int dataLength;  // of route 0 when loaded
        int scanCount;
        uint32_t entry1; // route entry 1 as loaded
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0},
        {92, 0, 0, 0, 0},
        {93, 1, 0, 0, 0},
        {188, 1, 1, 0, 0},
        {190, 1, 2, 0, 0x00FF0800},
        {196, 1, 2, 1, 0x00000800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        Bytes out(200, 0xEE);
        t->SaveToBuffer(out.data(), c.room);
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + c.room, full.begin()));
        EXPECT_TRUE(std::all_of(out.begin() + c.room, out.end(), [](uint8_t b) { return b == 0xEE; }));

        CNormalRouteType loaded;
        loaded.LoadFromBuffer(full.data(), c.room);
        EXPECT_EQ(loaded.GetHeldRouteCount(), c.routes);
        EXPECT_EQ(loaded.GetRouteCount(), c.routes);
        if (const CNormalRoute* r = loaded.GetRoute(0)) {
            EXPECT_EQ(r->GetDataLength(), c.dataLength);
            EXPECT_EQ(r->GetScanCount(), c.scanCount);
            EXPECT_EQ(r->RouteArray().Size(), c.dataLength);
            if (c.dataLength > 1) {
                EXPECT_EQ(r->RouteArray().At(1).word, c.entry1);
            }
        }
    }
}

// Protects: negative and oversized stored counts from a hostile image read as
// 0 or as what the bytes hold, never as an allocation of their own size.
TEST(RouteTypes, HostileCountsAreBoundedByTheImage)
{
    Bytes image = SmallTypeImage();
    auto put = [&](size_t at, int32_t v) {
        const Bytes b = Le32(v);
        std::copy(b.begin(), b.end(), image.begin() + long(at));
    };
    put(4, 0x7FFFFFFF);      // route count
    put(92 + 4, 0x40000000); // route data length
    CNormalRouteType t;
    t.LoadFromBuffer(image.data(), int64_t(image.size()));
    EXPECT_EQ(t.GetRouteCount(), 1);
    const CNormalRoute* r = t.GetRoute(0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetDataLength(), 3); // the 12 bytes after the header
    EXPECT_EQ(r->GetScanCount(), 0);

    put(4, -5);
    put(20, -7);
    CNormalRouteType neg;
    neg.LoadFromBuffer(image.data(), int64_t(image.size()));
    EXPECT_EQ(neg.GetRouteCount(), 0);
    EXPECT_EQ(neg.GetDataLength(), 0);

    CNormalRouteTypeList list;
    list.LoadFromBuffer(image.data(), 1000000, int64_t(image.size()));
    EXPECT_LE(list.GetCount(), 2);
}

// Protects: Add numbers route types with the smallest free type and keeps
// the list sorted; a fifth gets type 0 again and sorts before type 1.
TEST(RouteTypes, ListAddNumbersAndSorts)
{
    CNormalRouteTypeList list;
    CNormalRouteType t;
    t.SetType(3);
    for (int i = 0; i < 4; ++i)
        list.Add(&t);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.GetAt(i)->GetType(), i);
    list.Add(&t);
    ASSERT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list.GetAt(0)->GetType(), 0);
    EXPECT_EQ(list.GetAt(1)->GetType(), 0);
    EXPECT_EQ(list.GetAt(2)->GetType(), 1);
    list.Add(nullptr);
    EXPECT_EQ(list.GetCount(), 5);
}

// Protects: turning moves the route area and tag-0 entries; a mirror twice
// restores; marked and empty entries never move; copying clears reserved bytes.
TEST(RouteTypes, DirectionChangesAndCopies)
{
    CNormalRouteType t;
    t.SetModuleCols(32);
    t.SetModuleRows(16);
    t.CreateRoutes(1, 1);
    CNormalRoute* r = t.GetRoute(0);
    r->SetArea({0, 0, 32, 16});
    r->SetDataLength(4);
    r->AllocRouteData(4);
    r->GetRouteData()[0] = SPixelOffset::Make(0, 5, 0);
    r->GetRouteData()[1] = SPixelOffset::Make(3, 7, 1);
    r->GetRouteData()[2] = SPixelOffset::Make(4, 9, 2);
    r->SetScanCount(1);
    r->AllocScanData(1);

    t.ChangeDirection(1);
    EXPECT_EQ(t.GetModuleCols(), 16);
    EXPECT_EQ(t.GetModuleRows(), 32);
    const SRouteRect a = r->GetArea();
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, 0);
    EXPECT_EQ(a.width, 16);
    EXPECT_EQ(a.height, 32);
    EXPECT_EQ(r->GetRouteData()[0].Row(), 5);
    EXPECT_EQ(r->GetRouteData()[0].Column(), 15);

    const uint32_t before[4] = {r->GetRouteData()[0].word, r->GetRouteData()[1].word, r->GetRouteData()[2].word,
        r->GetRouteData()[3].word};
    t.ChangeDirection(4);
    EXPECT_NE(r->GetRouteData()[0].word, before[0]);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(r->GetRouteData()[i].word, before[i]) << "tag " << r->GetRouteData()[i].Tag() << " moved";
    t.ChangeDirection(4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r->GetRouteData()[i].word, before[i]);

    // Reserved bytes come in through an image and are cleared by a copy.
    Bytes image = SmallTypeImage();
    image[60] = 0xAB;       // route type reserved
    image[92 + 50] = 0xCD;  // route reserved
    CNormalRouteType loaded;
    loaded.LoadFromBuffer(image.data(), int64_t(image.size()));
    ASSERT_EQ(loaded.Reserved()[60 - 56], 0xAB);
    CNormalRouteType copy;
    copy.CopyFrom(&loaded);
    EXPECT_TRUE(std::all_of(copy.Reserved(), copy.Reserved() + 32, [](uint8_t b) { return b == 0; }));
    ASSERT_NE(copy.GetRoute(0), nullptr);
    EXPECT_TRUE(std::all_of(copy.GetRoute(0)->Reserved(), copy.GetRoute(0)->Reserved() + 44,
        [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(copy.GetRoute(0)->RouteArray().At(1).word, loaded.GetRoute(0)->RouteArray().At(1).word);
}

// Protects: a route type's size and a route's area from an image, which the
// turns compute with (W - x - columns and the like), are refused where they
// are read when they leave the 2048-pixel layout; its edges still load and
// turn.
TEST(RouteTypes, GeometryOutsideTheLayoutIsRefused)
{
    constexpr size_t kCols = 12, kRows = 16, kX = 92 + 20, kY = 92 + 24, kW = 92 + 28, kH = 92 + 32;
    const struct {
        const char* name;
        std::vector<std::pair<size_t, int32_t>> fields;
        int expected;
    } cases[] = {
        {"type columns 2049", {{kCols, 2049}}, hvn::E_MALFORMED},
        {"type rows -1", {{kRows, -1}}, hvn::E_MALFORMED},
        {"type columns INT_MAX", {{kCols, INT_MAX}}, hvn::E_MALFORMED},
        {"area x INT_MAX", {{kX, INT_MAX}}, hvn::E_MALFORMED},
        {"area y INT_MIN", {{kY, INT_MIN}}, hvn::E_MALFORMED},
        {"area columns INT_MIN", {{kW, INT_MIN}}, hvn::E_MALFORMED},
        {"area rows 2049", {{kH, 2049}}, hvn::E_MALFORMED},
        {"area x -1", {{kX, -1}}, hvn::E_MALFORMED},
        {"area end 2049", {{kX, 2047}, {kW, 2}}, hvn::E_MALFORMED},
        {"area end 2048", {{kCols, 2048}, {kRows, 2048}, {kX, 2046}, {kW, 2}, {kY, 0}, {kH, 2048}}, 0},
        {"empty type and area", {{kCols, 0}, {kRows, 0}, {kW, 0}, {kH, 0}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes image = SmallTypeImage();
        for (const auto& f : c.fields) {
            const Bytes b = Le32(f.second);
            std::copy(b.begin(), b.end(), image.begin() + long(f.first));
        }
        CNormalRouteType t;
        EXPECT_EQ(t.LoadFromBuffer(image.data(), int64_t(image.size())), c.expected);
        CNormalRouteTypeList list;
        EXPECT_EQ(list.LoadFromBuffer(image.data(), 1, int64_t(image.size())), c.expected);
        if (c.expected != 0)
            continue;
        // A quarter turn keeps the area inside the turned type.
        t.ChangeDirection(1);
        const SRouteRect r = t.GetRoute(0)->GetArea();
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= t.GetModuleCols() && r.y + r.height <= t.GetModuleRows());
    }
}
