#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/ResultCodes.h"
#include "rcvlayout/smallcard/SmallCardData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Le32(int32_t v)
{
    const uint32_t u = uint32_t(v);
    return {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

uint32_t Entry(int x, int y, int colour) { return uint32_t(y) | (uint32_t(x) << 11) | (uint32_t(colour) << 22); }

// The Part's one-type example: item 0 (mapped, data group 1) at (10, 4) of a
// module type whose scan line 0 holds the pixel (2, 3).
void OneTypeExample(CSmallCardData& d)
{
    CSmallCardTypeInfo type;
    type.SetSmallCardType(0);
    type.SetWidth(32);
    type.SetHeight(16);
    CSmallCardModuleType mt;
    mt.SetNumber(0);
    mt.SetWidth(8);
    mt.SetHeight(8);
    mt.AddScanLine(0, 1)->GetEntries()[0] = Entry(2, 3, 0);
    type.AddModuleType(&mt);
    CSmallCardModuleItem item;
    item.SetIndex(0);
    item.SetModuleType(0);
    item.SetDataGroup(1);
    item.SetFlags(0x08);
    item.SetRect({10, 4, 8, 8});
    type.AddItem(&item);
    d.AddType(&type);
    d.SetScanMode(1);
}

Bytes Table(CSmallCardData& d)
{
    EXPECT_EQ(d.DoDataConversion(), 0);
    Bytes out(size_t(1024 + 3 * d.GetMapTableSize()), 0xEE);
    EXPECT_EQ(d.FillMapTable(out.data(), int64_t(out.size())), 0);
    return out;
}

// Entry i of data group 1 in a table of one plane and one scan of 8
// entries: after the 8 zero entries of group 0.
Bytes GroupOneEntry(const Bytes& table, int i)
{
    const size_t at = size_t(1024 + 24 + 3 * i);
    return Bytes(table.begin() + long(at), table.begin() + long(at) + 3);
}

} // namespace

// Protects: the figures of an empty list, a bare type's record length, the
// card scan length raised to the longest line, lookups by number.
TEST(SmallCardData, FiguresAndLookups)
{
    CSmallCardData d;
    d.Reset();
    EXPECT_EQ(d.GetBufferLength(), 0);
    EXPECT_EQ(d.GetDataGroupCount(), 1);
    EXPECT_EQ(d.GetCardScanLen(), 0);

    CSmallCardTypeInfo bare;
    EXPECT_EQ(bare.GetBufferLength(), 116);
    Bytes img(116, 0xEE);
    bare.SaveToBuffer(img.data(), 116);
    EXPECT_EQ(Bytes(img.begin() + 44, img.begin() + 52), Le32(0) + Le32(0));

    CSmallCardTypeInfo type;
    CSmallCardModuleType mt;
    mt.SetNumber(0);
    mt.AddScanLine(0, 10);
    mt.AddScanLine(1, 12);
    mt.SetMaxScanLength(8);
    type.AddModuleType(&mt); // a copy raises the source's stored length first
    EXPECT_EQ(mt.GetMaxScanLength(), 12);
    type.GetModuleType(0)->SetMaxScanLength(8);
    for (int n = 0; n < 3; ++n) {
        type.SetSmallCardType(n);
        d.AddType(&type);
    }
    EXPECT_EQ(d.GetCardScanLen(), 12);
    EXPECT_EQ(d.GetType(0)->GetModuleType(0)->GetMaxScanLength(), 12);
    EXPECT_EQ(d.GetType(5), nullptr);
    ASSERT_NE(d.GetType(2), nullptr);
}

// Protects: one type with an item and a module type of two scan lines against
// a fixed byte image; the image loads back and saves byte for byte; saving
// writes the counts of the lists held.
TEST(SmallCardData, FixedImageAndRoundTrip)
{
    CSmallCardData d;
    d.Reset();
    CSmallCardTypeInfo type;
    type.SetSmallCardType(0);
    type.SetWidth(64);
    type.SetHeight(32);
    type.SetName("A", 1);
    CSmallCardModuleType mt;
    mt.SetNumber(0);
    mt.SetWidth(16);
    mt.SetHeight(8);
    mt.AddScanLine(0, 1)->GetEntries()[0] = Entry(1, 2, 0);
    mt.AddScanLine(1, 2);
    type.AddModuleType(&mt);
    CSmallCardModuleItem item;
    item.SetIndex(0);
    item.SetModuleType(0);
    item.SetDataGroup(1);
    item.SetFlags(0x0B);
    item.SetRect({0x030201, 5, 16, 8});
    type.AddItem(&item);
    d.AddType(&type);

    Bytes name(32, 0);
    name[0] = 'A';
    const Bytes itemRec = Le32(0) + Le32(0) + Le32(1) + Bytes{0x0B, 0x01, 0x02, 0x03} + Le32(0x030201) + Le32(5) +
        Le32(16) + Le32(8) + Bytes(64, 0);
    const Bytes line0 = Le32(0) + Le32(1) + Bytes(64, 0) + Bytes{0x02, 0x08, 0x00, 0x00};
    const Bytes line1 = Le32(1) + Le32(2) + Bytes(64, 0) + Bytes{0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00};
    const Bytes mtRec = Le32(0) + Le32(16) + Le32(8) + Bytes(32, 0) + Le32(2) + Le32(2) + Bytes{0} + Bytes(32, 0) +
        line0 + line1;
    const Bytes expected = Le32(0) + Le32(64) + Le32(32) + name + Le32(1) + Le32(1) + Bytes(64, 0) + itemRec + mtRec;
    ASSERT_EQ(d.GetBufferLength(), int64_t(expected.size()));
    Bytes out(expected.size(), 0xEE);
    ASSERT_EQ(d.SaveToBuffer(out.data()), 0);
    EXPECT_EQ(out, expected);

    CSmallCardData back;
    back.Reset();
    ASSERT_EQ(back.LoadFromBuffer(expected.data(), 1, int64_t(expected.size())), 0);
    Bytes again(expected.size());
    back.SaveToBuffer(again.data());
    EXPECT_EQ(again, expected);

    // Saving updates the item count to the items now held.
    back.GetType(0)->AddItem(&item);
    Bytes grown(size_t(back.GetBufferLength()));
    back.SaveToBuffer(grown.data());
    EXPECT_EQ(Bytes(grown.begin() + 44, grown.begin() + 48), Le32(2));
}

// Protects: a count larger than the bytes reads only the types present;
// negative and huge stored counts never allocate beyond the input.
TEST(SmallCardData, ShortAndHostileLists)
{
    CSmallCardData d;
    d.Reset();
    CSmallCardTypeInfo type;
    for (int n = 0; n < 2; ++n) {
        type.SetSmallCardType(n);
        d.AddType(&type);
    }
    Bytes two(size_t(d.GetBufferLength()));
    d.SaveToBuffer(two.data());
    CSmallCardData back;
    back.Reset();
    back.LoadFromBuffer(two.data(), 3, int64_t(two.size()));
    EXPECT_EQ(back.GetTypeCount(), 2);

    Bytes hostile = two;
    const Bytes huge = Le32(0x7FFFFFFF);
    std::copy(huge.begin(), huge.end(), hostile.begin() + 44); // I
    std::copy(huge.begin(), huge.end(), hostile.begin() + 48); // M
    back.LoadFromBuffer(hostile.data(), 1 << 30, int64_t(hostile.size()));
    ASSERT_EQ(back.GetTypeCount(), 1);
    EXPECT_LE(back.GetType(0)->GetItemCountHeld(), 2);

    Bytes negative = two;
    const Bytes neg = Le32(-3);
    std::copy(neg.begin(), neg.end(), negative.begin() + 44);
    back.LoadFromBuffer(negative.data(), 2, int64_t(negative.size()));
    EXPECT_EQ(back.GetType(0)->GetItemCountHeld(), 0);
    EXPECT_EQ(back.GetType(0)->GetModuleItemCount(), 0);
    EXPECT_EQ(back.LoadFromBuffer(nullptr, 1, 4), hvn::E_MALFORMED);
}

// Protects: removing a type or a module type lowers the numbers above it by
// one, and items of a removed module type lose it.
TEST(SmallCardData, RemovalRenumbers)
{
    CSmallCardData d;
    d.Reset();
    CSmallCardTypeInfo type;
    for (int n = 0; n < 3; ++n) {
        type.SetSmallCardType(n);
        d.AddType(&type);
    }
    d.RemoveType(0);
    ASSERT_NE(d.GetType(0), nullptr);
    ASSERT_NE(d.GetType(1), nullptr);
    EXPECT_EQ(d.GetType(2), nullptr);

    CSmallCardTypeInfo t;
    CSmallCardModuleType mt;
    for (int m = 0; m < 3; ++m) {
        mt.SetNumber(m);
        t.AddModuleType(&mt);
        CSmallCardModuleItem item;
        item.SetIndex(m);
        item.SetModuleType(m);
        t.AddItem(&item);
    }
    t.RemoveModuleType(0);
    EXPECT_EQ(t.GetModuleType(0)->GetNumber(), 0);
    EXPECT_NE(t.GetModuleType(1), nullptr);
    EXPECT_EQ(t.GetModuleType(2), nullptr);
    EXPECT_EQ(t.GetItem(0)->GetModuleType(), -1);
    EXPECT_EQ(t.GetItem(1)->GetModuleType(), 0);
    EXPECT_EQ(t.GetItem(2)->GetModuleType(), 1);
}

// Protects: the mapping table of the Part's examples: no types, three colour
// planes, one plane per line, skipped items.
TEST(SmallCardMap, Examples)
{
    CSmallCardData none;
    none.Reset();
    EXPECT_EQ(Table(none), Bytes(1024, 0));

    CSmallCardData d;
    d.Reset();
    OneTypeExample(d);
    const Bytes table = Table(d);
    EXPECT_EQ(d.GetMapTableSize(), 6);
    ASSERT_EQ(table.size(), 1024u + 18);
    EXPECT_EQ(Bytes(table.begin(), table.begin() + 3), (Bytes{0x00, 0x06, 0x01}));
    EXPECT_EQ(Bytes(table.begin() + 1024, table.end()),
        (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x60, 0x07, 0x40, 0x60, 0x07, 0x80, 0x60, 0x07}));

    CSmallCardData one;
    one.Reset();
    OneTypeExample(one);
    one.SetMode(1);
    const Bytes plane = Table(one);
    EXPECT_EQ(one.GetMapTableSize(), 2);
    EXPECT_EQ(Bytes(plane.begin() + 1024, plane.end()), (Bytes{0, 0, 0, 0x00, 0x50, 0x07}));

    for (int variant = 0; variant < 2; ++variant) {
        CSmallCardData skip;
        skip.Reset();
        OneTypeExample(skip);
        CSmallCardModuleItem* item = skip.GetType(0)->GetItem(0);
        if (variant == 0)
            item->SetFlags(0x03);
        else
            item->SetDataGroup(0);
        const Bytes t = Table(skip);
        EXPECT_TRUE(std::all_of(t.begin() + 1024, t.end(), [](uint8_t b) { return b == 0; })) << variant;
    }

    Bytes shortOut(1024 + 17);
    EXPECT_EQ(d.FillMapTable(shortOut.data(), int64_t(shortOut.size())), hvn::E_UNKNOWN_SUBTYPE);
}

// Protects: the slot orders of send types 1 and 2.
TEST(SmallCardMap, SendTypeOrders)
{
    CSmallCardData d;
    d.Reset();
    OneTypeExample(d);
    d.SetMode(1);
    CSmallCardScanLine* line = d.GetType(0)->GetModuleType(0)->GetScanLine(0);
    line->SetEntryCount(8);
    for (int i = 0; i < 8; ++i)
        line->GetEntries()[i] = Entry(0, i, 0);
    d.GetType(0)->GetItem(0)->SetRect({0, 0, 8, 8});
    d.SetDataSendType(1);
    d.SetChipChannels(4);
    Bytes t = Table(d);
    // Group region 1 starts after the 8 zero entries of region 0.
    const int order[8] = {0, 4, 1, 5, 2, 6, 3, 7};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(t[size_t(1024 + 24 + 3 * i + 2)], order[i]) << i;

    CSmallCardData right;
    right.Reset();
    OneTypeExample(right);
    right.SetMode(1);
    right.GetType(0)->GetModuleType(0)->SetMaxScanLength(8);
    CSmallCardScanLine* five = right.GetType(0)->GetModuleType(0)->GetScanLine(0);
    five->SetEntryCount(5);
    for (int i = 0; i < 5; ++i)
        five->GetEntries()[i] = Entry(0, i, 0);
    right.GetType(0)->GetItem(0)->SetRect({0, 0, 8, 8});
    right.SetDataSendType(2);
    ASSERT_EQ(right.DoDataConversion(), 0);
    const auto& slot = right.GetGroupTable()->typeMaps[0][0].slots[0];
    ASSERT_EQ(slot.entries.size(), 8u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(slot.entries[size_t(i)], 0xFFFFFFu);
    for (int i = 3; i < 8; ++i)
        EXPECT_EQ(slot.entries[size_t(i)], Entry(0, i - 3, 0));
    // In the table: three empty entries, then the five set ones.
    const Bytes r = Table(right);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(GroupOneEntry(r, i), (i < 3 ? Bytes{0xFF, 0xFF, 0xFF} : Bytes{0, 0, uint8_t(i - 3)})) << i;
}

// Protects: two items of one group with lines of 5 and then 3 entries keep
// all five in the table, the entries past them empty.
TEST(SmallCardMap, ItemsOfOneGroupKeepTheirEntries)
{
    CSmallCardData two;
    two.Reset();
    OneTypeExample(two);
    two.SetMode(1);
    CSmallCardTypeInfo* type = two.GetType(0);
    type->GetModuleType(0)->SetMaxScanLength(8);
    CSmallCardScanLine* longer = type->GetModuleType(0)->GetScanLine(0);
    longer->SetEntryCount(5);
    for (int i = 0; i < 5; ++i)
        longer->GetEntries()[i] = Entry(0, 10 + i, 0);
    CSmallCardModuleType shorter;
    shorter.SetNumber(1);
    CSmallCardScanLine* three = shorter.AddScanLine(0, 3);
    for (int i = 0; i < 3; ++i)
        three->GetEntries()[i] = Entry(0, 20 + i, 0);
    type->AddModuleType(&shorter);
    type->GetItem(0)->SetRect({0, 0, 8, 8});
    CSmallCardModuleItem second;
    second.SetIndex(1);
    second.SetModuleType(1);
    second.SetDataGroup(1);
    second.SetFlags(0x08);
    type->AddItem(&second);
    const Bytes u = Table(two);
    const uint8_t expected[8] = {20, 21, 22, 13, 14, 0, 0, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(GroupOneEntry(u, i), (i < 5 ? Bytes{0, 0, expected[i]} : Bytes{0xFF, 0xFF, 0xFF})) << i;
}

// Protects: stored sizes far beyond any card table are refused with a clear
// code instead of being allocated, also where they hold no entries: groups
// and slots are built for a scan count or length of 0 too, and each slot is
// a list of its own (three planes of one entry each in the example).
TEST(SmallCardMap, OversizedTableRefused)
{
    const struct {
        const char* name;
        int scanLength, scanMode, dataGroup;
        int expected;
        int64_t mapSize;
    } cases[] = {
        {"2^31 entries a line", 0x7FFFFFFF, 64, 1, hvn::E_UNKNOWN_SUBTYPE, 0},
        {"2^30 groups without scan lines", 0, 0, (1 << 30) - 1, hvn::E_UNKNOWN_SUBTYPE, 0},
        {"one group past 2^24 slots", 0, 0, (1 << 24) / 3 + 1, hvn::E_UNKNOWN_SUBTYPE, 0},
        {"one group past 2^20 slots of one entry", 0, 1, (1 << 20) / 3 + 1, hvn::E_UNKNOWN_SUBTYPE, 0},
        {"2^20 slots of one entry less one", 0, 1, (1 << 20) / 3 - 1, 0, (1 << 20) - 1},
        {"1000 groups without scan lines", 0, 0, 999, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSmallCardData d;
        d.Reset();
        OneTypeExample(d);
        if (c.scanLength)
            d.GetType(0)->GetModuleType(0)->SetMaxScanLength(c.scanLength);
        d.GetType(0)->GetItem(0)->SetDataGroup(c.dataGroup);
        d.SetScanMode(c.scanMode);
        EXPECT_EQ(d.DoDataConversion(), c.expected);
        EXPECT_EQ(d.GetMapTableSize(), c.mapSize);
        if (c.expected == 0) {
            EXPECT_EQ(d.GetGroupTable()->typeMaps.at(0).size(), size_t(c.dataGroup) + 1);
        }
    }
}

// Protects: the parameter set owns its small-card data and a copy holds an
// equal, separate one.
TEST(SmallCardData, ParameterSetOwnsACopy)
{
    CHWParamRcvGeneral a;
    ASSERT_NE(a.smallCardData, nullptr);
    OneTypeExample(*a.smallCardData);
    CHWParamRcvGeneral b(a);
    ASSERT_NE(b.smallCardData, a.smallCardData);
    EXPECT_EQ(b.smallCardData->GetTypeCount(), 1);
    b.smallCardData->ClearTypes();
    EXPECT_EQ(a.smallCardData->GetTypeCount(), 1);
}

// Protects: an item's offset is added to its pixels modulo 2048 for every
// stored 32-bit position, the limits included (these once overflowed int).
// Expected entries worked out by hand: (pixel + offset) mod 2048 per axis.
TEST(SmallCardMap, OffsetsKeepElevenBitsAtTheLimits)
{
    struct Case {
        int32_t x, y;
        uint8_t mode;
        Bytes group1; // the entries of data group 1, table order
    };
    const Case cases[] = {
        // 2 + 10 = 12, 3 + 4 = 7: the worked example, three planes.
        {10, 4, 0, {0x00, 0x60, 0x07, 0x40, 0x60, 0x07, 0x80, 0x60, 0x07}},
        // 3 + 2147483646 = 2^31 + 1, which is 1 mod 2048.
        {10, INT32_MAX - 1, 0, {0x00, 0x60, 0x01, 0x40, 0x60, 0x01, 0x80, 0x60, 0x01}},
        // 2 + 2147483647 = 2^31 + 1 -> 1; 3 - 2^31 -> 3.
        {INT32_MAX, INT32_MIN, 0, {0x00, 0x08, 0x03, 0x40, 0x08, 0x03, 0x80, 0x08, 0x03}},
        // 2 - 1 = 1, 3 - 3 = 0.
        {-1, -3, 0, {0x00, 0x08, 0x00, 0x40, 0x08, 0x00, 0x80, 0x08, 0x00}},
        // 2 + 2046 = 2048 -> 0 and 3 + 2045 = 2048 -> 0.
        {2046, 2045, 0, {0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x80, 0x00, 0x00}},
        // One plane: x = 2 / 3 = 0 first, 0 + 2147483647 -> 2047; 3 + 0 = 3.
        {INT32_MAX, 0, 1, {0x3F, 0xF8, 0x03}},
        // One plane: 0 + (-2^31) -> 0; 3 + 2147483647 = 2^31 + 2 -> 2.
        {INT32_MIN, INT32_MAX, 1, {0x00, 0x00, 0x02}},
    };
    for (const Case& c : cases) {
        CSmallCardData d;
        d.Reset();
        OneTypeExample(d);
        d.SetMode(c.mode);
        d.GetType(0)->GetItem(0)->SetRect({c.x, c.y, 8, 8});
        const Bytes table = Table(d);
        const size_t region = c.group1.size();
        ASSERT_EQ(table.size(), 1024 + 2 * region) << c.x << "," << c.y;
        EXPECT_EQ(Bytes(table.begin() + 1024, table.begin() + 1024 + long(region)), Bytes(region, 0));
        EXPECT_EQ(Bytes(table.begin() + 1024 + long(region), table.end()), c.group1) << c.x << "," << c.y;
    }
}

// Protects: item extents and item grids near int's limits hold at those
// limits instead of wrapping (values worked out by hand in 64 bits).
TEST(SmallCardData, ExtentAndGridHoldAtIntLimits)
{
    struct ExtentCase {
        SSmallCardRect rect;
        int right, bottom;
    };
    const ExtentCase extents[] = {
        {{100, 50, 20, 10}, 120, 60},
        {{2147483000, 2147480000, 600, 3647}, 2147483600, 2147483647},
        {{INT32_MAX, INT32_MAX, 1, INT32_MAX}, INT32_MAX, INT32_MAX}, // 2^31 and 2^32 - 2
        {{INT32_MIN, INT32_MIN, -1, INT32_MIN}, 0, 0},              // below the start value 0
    };
    for (const ExtentCase& c : extents) {
        CSmallCardTypeInfo type;
        CSmallCardModuleItem item;
        item.SetRect(c.rect);
        type.AddItem(&item);
        int right = 0, bottom = 0;
        type.GetItemExtent(right, bottom);
        EXPECT_EQ(right, c.right) << c.rect.x;
        EXPECT_EQ(bottom, c.bottom) << c.rect.y;
    }

    // Two columns of three rows of a module 10 wide and INT32_MAX high from
    // (INT32_MAX - 5, 0): x = 2147483642, then 2147483652 held at 2147483647;
    // y = 0, 2147483647, then 4294967294 held at 2147483647.
    CSmallCardTypeInfo grid;
    CSmallCardModuleType mt;
    mt.SetNumber(0);
    mt.SetWidth(10);
    mt.SetHeight(INT32_MAX);
    grid.AddModuleType(&mt);
    grid.AddItemGrid(0, INT32_MAX - 5, 0, 3, 2);
    ASSERT_EQ(grid.GetItemCountHeld(), 6);
    const int32_t xs[] = {INT32_MAX - 5, INT32_MAX - 5, INT32_MAX - 5, INT32_MAX, INT32_MAX, INT32_MAX};
    const int32_t ys[] = {0, INT32_MAX, INT32_MAX, 0, INT32_MAX, INT32_MAX};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(grid.GetItemAt(i)->GetRect().x, xs[i]) << i;
        EXPECT_EQ(grid.GetItemAt(i)->GetRect().y, ys[i]) << i;
    }
}
