#include "RouteTestBytes.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/ResultCodes.h"
#include "rcvlayout/routes/MultiModuleData.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// A 16 x 16 module route: data position i lights (row 0, column i), scan
// line s starts at (row s, column 0).
std::unique_ptr<CNormalRouteType> ModuleType16()
{
    auto t = std::make_unique<CNormalRouteType>();
    t->CreateRoutes(1, 16);
    CNormalRoute* r = t->GetRoute(0);
    r->SetArea({0, 0, 16, 16});
    r->SetDataLength(16);
    r->AllocRouteData(16);
    r->AllocScanData(16);
    for (int i = 0; i < 16; ++i) {
        r->GetRouteData()[i] = SPixelOffset::Make(0, i, 0);
        r->GetScanData()[i] = SPixelOffset::Make(i, 0, 0);
    }
    return t;
}

// Cabinet of 2 columns and 4 rows of modules, group g fed by output g.
void OrdinaryCabinet(CMultiModuleData& m, int outputs)
{
    m.Reset();
    m.SetOutputCount(outputs);
    m.SetChannelCount(16);
    auto t = ModuleType16();
    m.AddRouteType(t.get());
    m.DealNormalDataGroup(0, 0, 0, 4, 2);
    for (int g = 0; g < 8; ++g)
        m.SetGroupItemOutput(g, 0, g);
}

CModuleRoute RouteOf(std::vector<int> columns)
{
    CModuleRoute r;
    r.SetDataLength(int(columns.size()));
    r.SetScanCount(1);
    r.AllocRouteData(int(columns.size()));
    r.AllocScanData(1);
    for (size_t i = 0; i < columns.size(); ++i)
        r.GetRouteData()[i] = SPixelOffset::Make(0, columns[i], 0);
    return r;
}

} // namespace

// Protects: the route-table entry wire form, the 6-byte room rule and the
// table order (row, then column, defaults last).
TEST(RouteTable, EntriesRoomAndOrder)
{
    CRouteTableEntry def;
    uint8_t wire[6];
    ASSERT_EQ(def.SaveToBuffer(wire, 6), 0);
    EXPECT_EQ(Bytes(wire, wire + 6), Hex("FF 00 00 3F FF FF"));
    CRouteTableEntry e;
    e.SetOutput(3);
    e.SetPosition(SPixelOffset::Make(16, 64, 1).word);
    EXPECT_EQ(e.GetPosition(), 0x00420010u);
    e.SaveToBuffer(wire, 6);
    EXPECT_EQ(Bytes(wire, wire + 6), Hex("03 00 00 42 00 10"));
    EXPECT_EQ(e.SaveToBuffer(wire, 5), hvn::E_NULL_ARG);

    CRouteTable table;
    table.Reset(3);
    table.GetAt(0)->SetPosition(SPixelOffset::Make(5, 9, 0).word);
    table.GetAt(2)->SetPosition(SPixelOffset::Make(5, 2, 0).word);
    table.Sort();
    EXPECT_EQ(table.GetAt(0)->GetPosition() >> 11 & 0x7FF, 2u);
    EXPECT_EQ(table.GetAt(1)->GetPosition() >> 11 & 0x7FF, 9u);
    EXPECT_EQ(table.GetAt(2)->GetPosition(), CRouteTableEntry::kDefaultPosition);

    Bytes room(12, 0xEE);
    EXPECT_EQ(table.SaveToBuffer(room.data(), 10), 0);
    EXPECT_EQ(room[6], 0xEE);
    EXPECT_EQ(room[5], 0x05);
}

// Protects: numbering equal routes alike (A, B, A', C gives 0, 1, 0, 2) and
// the used-only numbering into the module type, unused routes untouched.
TEST(ModuleRoutes, Numbering)
{
    CModuleRouteList list;
    const CModuleRoute a = RouteOf({0, 1});
    const CModuleRoute b = RouteOf({1, 0});
    const CModuleRoute c = RouteOf({0, 1, 2});
    list.Add(&a);
    list.Add(&b);
    list.Add(&a);
    list.Add(&c);
    list.Number(false);
    const int expected[4] = {0, 1, 0, 2};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.GetAt(i)->GetRouteNumber(), expected[i]);

    list.GetAt(0)->SetModuleType(7);
    list.GetAt(1)->SetUsed(true);
    list.GetAt(3)->SetUsed(true);
    list.Number(true);
    EXPECT_EQ(list.GetAt(0)->GetModuleType(), 7);
    EXPECT_EQ(list.GetAt(1)->GetModuleType(), 0);
    EXPECT_EQ(list.GetAt(2)->GetModuleType(), 0);
    EXPECT_EQ(list.GetAt(3)->GetModuleType(), 1);
}

// Protects: normalising moves the route to its own origin and puts the first
// scan entry on the minimum found.
TEST(ModuleRoutes, Normalise)
{
    CModuleRoute r;
    r.SetWidth(64);
    r.SetHeight(32);
    r.SetDataLength(4);
    r.AllocRouteData(4);
    r.GetRouteData()[0] = SPixelOffset::Make(16, 32, 0);
    r.GetRouteData()[1] = SPixelOffset::Make(16, 63, 0);
    r.GetRouteData()[2] = SPixelOffset::Make(31, 32, 0);
    r.GetRouteData()[3] = SPixelOffset::Make(31, 63, 0);
    r.SetScanCount(2);
    r.AllocScanData(2);
    r.GetScanData()[0] = SPixelOffset::Make(16, 32, 0);
    r.GetScanData()[1] = SPixelOffset::Make(17, 32, 0);
    r.Normalise();
    const int rows[4] = {0, 0, 15, 15};
    const int cols[4] = {0, 31, 0, 31};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.GetRouteData()[i].Row(), rows[i]);
        EXPECT_EQ(r.GetRouteData()[i].Column(), cols[i]);
    }
    EXPECT_EQ(r.GetScanData()[0].Row(), 16);
    EXPECT_EQ(r.GetScanData()[0].Column(), 32);
    EXPECT_EQ(r.GetScanData()[1].Row(), 17);
}

// Protects: the module route image per send type, and that no fill writes
// past the length it is given.
TEST(ModuleInfos, FillModuleRouteBySendType)
{
    CModuleRoute six = RouteOf({10, 11, 12, 13, 14, 15});
    CMultiModuleInfo info;
    info.InitFromModuleRoute(&six);

    Bytes out(40, 0xEE);
    ASSERT_EQ(info.FillModuleRoute(2, 8, 0, out.data(), 32), 0);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 8), Bytes(8, 0xFF));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(out[size_t(8 + 4 * i + 1)], uint8_t((10 + i) << 3)) << i;
    EXPECT_EQ(out[32], 0xEE);

    // A skip longer than the buffer writes only the 0xFF fill.
    Bytes small(12, 0xEE);
    ASSERT_EQ(info.FillModuleRoute(2, 100, 0, small.data(), 8), 0);
    EXPECT_EQ(Bytes(small.begin(), small.begin() + 8), Bytes(8, 0xFF));
    EXPECT_EQ(small[8], 0xEE);

    CModuleRoute four = RouteOf({0, 1, 2, 3});
    CMultiModuleInfo info4;
    info4.InitFromModuleRoute(&four);
    Bytes ordered(16);
    ASSERT_EQ(info4.FillModuleRoute(1, 4, 2, ordered.data(), 16), 0);
    const int order[4] = {0, 2, 1, 3};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ordered[size_t(4 * i + 1)], uint8_t(order[i] << 3)) << i;
    EXPECT_EQ(info4.FillModuleRoute(1, 4, 2, nullptr, 16), hvn::E_NULL_ARG);

    Bytes data(8, 0);
    CModuleRoute scan = RouteOf({0});
    scan.GetScanData()[0] = SPixelOffset::Make(0, 0, 0);
    CMultiModuleInfo sinfo;
    sinfo.InitFromModuleRoute(&scan);
    sinfo.FillModuleData(data.data(), 8);
    EXPECT_EQ(data, Hex("00 00 00 00 FF FF FF FF"));
}

// Protects: an ordinary 2 x 4 cabinet gives one module route, one module
// info and a full route table sorted by row then column, defaults last; an
// output equal to the output count stays out of the table.
TEST(MultiModuleData, OrdinaryCabinet)
{
    CMultiModuleData m;
    OrdinaryCabinet(m, 10);
    m.SetGroupItemOutput(7, 0, 10); // equal to the output count: not in the table
    ASSERT_EQ(m.UpdateModules(), 0);
    EXPECT_EQ(m.GetModuleRoutes()->GetCount(), 1);
    EXPECT_EQ(m.GetValidModuleCount(), 1);
    EXPECT_EQ(m.GetMaxModuleWidth(), 16);
    EXPECT_EQ(m.GetMaxModuleScan(), 16);
    EXPECT_EQ(m.GetMaxRouteLength(), 16);
    EXPECT_EQ(m.GetMaxValidRouteLength(), 16);
    EXPECT_EQ(m.GetDataGroupTotal(), 8);

    Bytes table(60, 0xFF);
    ASSERT_EQ(m.FillRouteTable(table.data(), int64_t(table.size())), 0);
    // Groups run column by column: group g sits at x 16 * (g / 4), y 16 * (g % 4).
    const Bytes expected = Hex("00 00 00 00 00 00") + Hex("04 00 00 00 80 00") + Hex("01 00 00 00 00 10") +
        Hex("05 00 00 00 80 10") + Hex("02 00 00 00 00 20") + Hex("06 00 00 00 80 20") + Hex("03 00 00 00 00 30") +
        Hex("FF 00 00 3F FF FF") + Hex("FF 00 00 3F FF FF") + Hex("FF 00 00 3F FF FF");
    EXPECT_EQ(table, expected);

    Bytes route(64, 0);
    ASSERT_EQ(m.FillModuleRoute(0, 0, route.data(), 64), 0);
    EXPECT_EQ(route[5], 0x08); // entry 1: column 1
    EXPECT_EQ(m.FillModuleData(1, route.data(), 64), hvn::E_NULL_ARG);
}

// Protects: a mirrored copy of the route type becomes type 1 and a second
// module kind where a group uses it.
TEST(MultiModuleData, MirroredRouteTypeGivesSecondModuleType)
{
    CMultiModuleData m;
    OrdinaryCabinet(m, 8);
    auto mirrored = ModuleType16();
    mirrored->ChangeDirection(4);
    m.AddRouteType(mirrored.get());
    ASSERT_NE(m.FindRouteType(1), nullptr);
    for (int g = 4; g < 8; ++g)
        m.SetGroupRouteType(g, 1);
    ASSERT_EQ(m.UpdateModules(), 0);
    EXPECT_EQ(m.GetValidModuleCount(), 2);
    EXPECT_EQ(m.GetDataGroupItem(4, 0)->GetModuleType(), 1);
    EXPECT_EQ(m.GetDataGroupItem(0, 0)->GetModuleType(), 0);
    Bytes table(48);
    m.FillRouteTable(table.data(), 48);
    // Group 4 (x 16, y 0) is the second entry; its kind sits in bits 22-23.
    EXPECT_EQ(Bytes(table.begin() + 6, table.begin() + 12), Hex("04 00 00 40 80 00"));
}

// Protects: five module kinds make the update fail with 0xE083123C and keep
// the card images refused until an update succeeds again.
TEST(MultiModuleData, MoreThanFourModuleKindsRefuseTheImages)
{
    CMultiModuleData m;
    m.Reset();
    m.SetOutputCount(5);
    CNormalRouteType t;
    t.CreateRoutes(5, 1);
    for (int i = 0; i < 5; ++i) {
        CNormalRoute* r = t.GetRoute(i);
        r->SetDataLength(i + 1);
        r->AllocRouteData(i + 1);
        r->AllocScanData(1);
        r->SetArea({i * 4, 0, 4, 1});
    }
    m.AddRouteType(&t);
    m.DealNormalDataGroup(0, 0, 0, 1, 1);
    for (int i = 0; i < 5; ++i)
        m.SetGroupItemOutput(0, i, i);
    EXPECT_EQ(m.UpdateModules(), hvn::E_TOO_MANY_ENTRIES);
    EXPECT_EQ(m.GetValidModuleCount(), 5);
    Bytes buf(64);
    EXPECT_EQ(m.FillRouteTable(buf.data(), 30), hvn::E_TOO_MANY_ENTRIES);
    EXPECT_EQ(m.FillModuleData(0, buf.data(), 4), hvn::E_TOO_MANY_ENTRIES);
    EXPECT_EQ(m.FillModuleRoute(0, 0, buf.data(), 20), hvn::E_TOO_MANY_ENTRIES);

    m.FindRouteType(0)->SetRouteCount(4);
    EXPECT_EQ(m.UpdateModules(), 0);
    EXPECT_EQ(m.FillRouteTable(buf.data(), 30), 0);
}

// Protects: the turn between two cabinet rotation codes is their difference.
TEST(MultiModuleData, RotateModulesByTheDifference)
{
    struct Case {
        int from, to;
        int width, height; // of the route type afterwards (32 x 16 before)
        int x;             // of the group at (0, 0, 32, 16) inside a 64 x 16 extent
    };
    const Case cases[] = {{3, 1, 32, 16, 32}, {1, 0, 16, 32, 0}, {0, 0, 32, 16, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from * 10 + c.to);
        CMultiModuleData m;
        m.Reset();
        CNormalRouteType t;
        t.SetModuleCols(32);
        t.SetModuleRows(16);
        m.AddRouteType(&t);
        CNormalDataGroup g;
        g.SetRect({0, 0, 32, 16});
        m.AddDataGroup(&g);
        g.SetRect({32, 0, 32, 16});
        g.SetIndex(1);
        m.AddDataGroup(&g);
        ASSERT_EQ(m.RotateModules(c.from, c.to), 0);
        EXPECT_EQ(m.FindRouteType(0)->GetModuleCols(), c.width);
        EXPECT_EQ(m.FindRouteType(0)->GetModuleRows(), c.height);
        EXPECT_EQ(m.GetDataGroup(0)->GetRect().x, c.x);
    }
}

// Protects: the image round trip with the header counts; derived lists stay
// until the next update; hostile counts read only what is present.
TEST(MultiModuleData, ImageRoundTrip)
{
    CMultiModuleData m;
    OrdinaryCabinet(m, 8);
    ASSERT_EQ(m.UpdateModules(), 0);
    const int64_t len = m.GetBufferLength();
    EXPECT_EQ(len, 92 + 92 + 4 * 32 + 8 * (65 + 85));
    Bytes image(static_cast<size_t>(len));
    ASSERT_EQ(m.SaveToBuffer(image.data()), 0);

    CMultiModuleData back;
    back.Reset();
    ASSERT_EQ(back.LoadFromBuffer(image.data(), m.GetRouteTypeCount(), m.GetDataGroupCount(), len), 0);
    EXPECT_EQ(back.GetRouteTypeCount(), 1);
    EXPECT_EQ(back.GetDataGroupCount(), 8);
    EXPECT_EQ(back.GetValidModuleCount(), 0);
    Bytes again(static_cast<size_t>(len));
    back.SaveToBuffer(again.data());
    EXPECT_EQ(again, image);

    CMultiModuleData hostile;
    hostile.Reset();
    EXPECT_EQ(hostile.LoadFromBuffer(image.data(), 1 << 30, 1 << 30, 300), 0);
    EXPECT_LE(hostile.GetRouteTypeCount() + hostile.GetDataGroupCount(), 4);
    EXPECT_EQ(hostile.LoadFromBuffer(nullptr, 1, 1, 10), hvn::E_MALFORMED);
}

// Protects: the parameter set owns its multi-module data and route type, a
// copy holds separate equal models, and released models answer with the
// missing-list results.
TEST(MultiModuleData, ParameterSetOwnershipAndRelease)
{
    CHWParamRcvGeneral a;
    ASSERT_NE(a.multiModuleData, nullptr);
    ASSERT_NE(a.normalRoute, nullptr);
    OrdinaryCabinet(*a.multiModuleData, 8);
    a.normalRoute->SetScan(32);
    CHWParamRcvGeneral b(a);
    ASSERT_NE(b.multiModuleData, a.multiModuleData);
    ASSERT_NE(b.normalRoute, a.normalRoute);
    EXPECT_EQ(b.normalRoute->GetScan(), 32);
    const int64_t len = a.multiModuleData->GetBufferLength();
    ASSERT_EQ(b.multiModuleData->GetBufferLength(), len);
    Bytes ia(static_cast<size_t>(len)), ib(static_cast<size_t>(len));
    a.multiModuleData->SaveToBuffer(ia.data());
    b.multiModuleData->SaveToBuffer(ib.data());
    EXPECT_EQ(ia, ib);
    b.multiModuleData->ClearDataGroups();
    EXPECT_EQ(a.multiModuleData->GetDataGroupCount(), 8);

    CMultiModuleData& m = *a.multiModuleData;
    m.Release();
    uint8_t buf[8];
    EXPECT_EQ(m.SaveToBuffer(buf), hvn::E_LIST_MISSING);
    EXPECT_EQ(m.LoadFromBuffer(buf, 1, 1, 8), hvn::E_MALFORMED);
    EXPECT_EQ(m.FillRouteTable(buf, 8), hvn::E_NULL_ARG);
    EXPECT_EQ(m.FillModuleRoute(0, 0, buf, 8), hvn::E_NULL_ARG);
    EXPECT_EQ(m.RotateModules(0, 1), hvn::E_NULL_ARG);
    EXPECT_EQ(m.GetMaxModuleScan(), 1);
    EXPECT_EQ(m.GetFreeOutput(), -1);
    EXPECT_EQ(m.GetBufferLength(), 0);
}

// Protects: an image whose route or group geometry leaves the 2048-pixel
// layout (areas that turns, module routes and extents compute with) is
// refused whole, and the route types and groups held before stay.
TEST(MultiModuleData, ImageOutsideTheLayoutIsRefusedAndLeavesTheHeldData)
{
    CMultiModuleData m;
    OrdinaryCabinet(m, 8);
    const int64_t len = m.GetBufferLength();
    Bytes image(static_cast<size_t>(len));
    ASSERT_EQ(m.SaveToBuffer(image.data()), 0);
    constexpr size_t kArea = 92 + 20;            // the route's area
    constexpr size_t kGroups = 92 + 92 + 4 * 32; // the first group
    const struct {
        const char* name;
        size_t at;
        int32_t value;
    } cases[] = {
        {"route x INT_MAX", kArea, INT_MAX},
        {"route columns INT_MIN", kArea + 8, INT_MIN},
        {"route rows 4096", kArea + 12, 4096},
        {"type columns -16", 12, -16},
        {"group x INT_MAX", kGroups + 13, INT_MAX},
        {"last group y 2040", kGroups + 7 * 150 + 17, 2040},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bad = image;
        const Bytes b = Le32(c.value);
        std::copy(b.begin(), b.end(), bad.begin() + long(c.at));
        CMultiModuleData held;
        OrdinaryCabinet(held, 8);
        EXPECT_EQ(held.LoadFromBuffer(bad.data(), 1, 8, len), hvn::E_MALFORMED);
        Bytes kept(static_cast<size_t>(held.GetBufferLength()));
        held.SaveToBuffer(kept.data());
        EXPECT_EQ(kept, image);
        EXPECT_EQ(held.UpdateModules(), 0);
        EXPECT_EQ(held.RotateModules(0, 1), 0);
    }
}
