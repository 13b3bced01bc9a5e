#include "ShapeTestModels.h"

#include <gtest/gtest.h>

namespace {

// One module of the 20-cell row type in data group 5 (S 16, L 32, G 1).
void RowExample(CShapeModuleData& d, uint8_t sendType)
{
    d.Reset();
    d.SetScanMode(16);
    d.SetDataSendType(sendType);
    d.GetLayout()->GetTypeList()->Add(RowType(1, 20, 16, 20));
    d.GetLayout()->GetModuleList()->Add(Module(1, 0, 0, 20, 1, 5, 1, 20));
}

Bytes Table(CShapeModuleData& d)
{
    EXPECT_EQ(d.DoDataConversion(), 0);
    const int64_t size = d.GetLayout()->GetMapTableSize();
    Bytes out(static_cast<size_t>(size), 0xEE);
    d.GetLayout()->FillMapTable(out.data(), size);
    return out;
}

} // namespace

// Protects: the standard table of the row example for serial order and for
// right-aligned send types; a void byte shifts the later pixels by one slot.
TEST(ShapeStandardTable, RowExample)
{
    CShapeModuleData serial;
    RowExample(serial, 0);
    const Bytes t0 = Table(serial);
    ASSERT_EQ(t0.size(), size_t(16 * 32 * 3));
    EXPECT_EQ(serial.GetCardScanLen(), 32);
    EXPECT_EQ(serial.GetDataGroupCount(), 1);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(Pixel(t0, size_t(i)), (i < 20 ? std::make_pair(i, 0) : std::make_pair(-1, -1))) << i;
    EXPECT_EQ(Pixel(t0, 32), std::make_pair(-1, -1)); // line 1 is empty

    CShapeModuleData right;
    RowExample(right, 2);
    const Bytes t2 = Table(right);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(Pixel(t2, size_t(i)), (i < 12 ? std::make_pair(-1, -1) : std::make_pair(i - 12, 0))) << i;

    CShapeModuleData voided;
    RowExample(voided, 0);
    CShapeModuleType* t = voided.GetLayout()->GetTypeList()->GetAt(0);
    t->lineMaps[3] = 1;
    t->lineMaps[20] = 0;
    const Bytes tv = Table(voided);
    EXPECT_EQ(Pixel(tv, 2), std::make_pair(2, 0));
    EXPECT_EQ(Pixel(tv, 3), std::make_pair(-1, -1));
    EXPECT_EQ(Pixel(tv, 4), std::make_pair(3, 0));
    EXPECT_EQ(Pixel(tv, 20), std::make_pair(19, 0));
}

// Protects: a second module of a group starts at the first type's group
// advance; channel order takes slots 0, 16, 1, 17 ...; two groups take turns
// in runs of 8; the entry encoding.
TEST(ShapeStandardTable, GroupsAndOrders)
{
    CShapeModuleData two;
    RowExample(two, 0);
    two.GetLayout()->GetModuleList()->Add(Module(1, 100, 1, 20, 1, 5, 2, 20));
    const Bytes t = Table(two);
    EXPECT_EQ(two.GetCardScanLen(), 48);
    EXPECT_EQ(Pixel(t, 19), std::make_pair(19, 0));
    EXPECT_EQ(Pixel(t, 20), std::make_pair(100, 1));
    EXPECT_EQ(Pixel(t, 39), std::make_pair(119, 1));

    CShapeModuleData channels;
    RowExample(channels, 1);
    channels.GetLayout()->GetModuleList()->GetModule(0)->chainLength = 32;
    channels.GetLayout()->GetTypeList()->GetAt(0)->groupAdvance = 32;
    channels.SetChipChannels(16);
    const Bytes tc = Table(channels);
    // Send type 1 also right-aligns: the 32 used slots stay where they are.
    const int slots[6] = {0, 16, 1, 17, 2, 18};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Pixel(tc, size_t(i)), (slots[i] < 20 ? std::make_pair(slots[i], 0) : std::make_pair(-1, -1))) << i;

    CShapeModuleData groups;
    groups.Reset();
    groups.SetScanMode(1);
    groups.GetLayout()->GetTypeList()->Add(RowType(1, 16, 1, 16));
    groups.GetLayout()->GetModuleList()->Add(Module(1, 0, 0, 16, 1, 1, 1, 16));
    groups.GetLayout()->GetModuleList()->Add(Module(1, 0, 2, 16, 1, 2, 1, 16));
    const Bytes tg = Table(groups);
    ASSERT_EQ(tg.size(), size_t(32 * 3));
    EXPECT_EQ(Pixel(tg, 7), std::make_pair(7, 0));
    EXPECT_EQ(Pixel(tg, 8), std::make_pair(0, 2));
    EXPECT_EQ(Pixel(tg, 15), std::make_pair(7, 2));
    EXPECT_EQ(Pixel(tg, 16), std::make_pair(8, 0));

    CShapeModuleData enc;
    enc.Reset();
    enc.SetScanMode(1);
    CShapeModuleType one = StdType(1, 2, 1, 1);
    one.cells[0] = SShapeCell{0, 0, 1, 2};
    one.cells[1] = SShapeCell{0, 1, 2047, 2047};
    one.lineMaps[0] = 0;
    one.lineMaps[1] = 0;
    enc.GetLayout()->GetTypeList()->Add(one);
    enc.GetLayout()->GetModuleList()->Add(Module(1, 0, 0, 2, 1, 1, 1, 2));
    const Bytes te = Table(enc);
    EXPECT_EQ(Bytes(te.begin(), te.begin() + 6), (Bytes{0x00, 0x08, 0x02, 0x3F, 0xFF, 0xFF}));
}

// Protects: slots past 2 x L and cells on lines without a map place nothing
// and nothing is written outside the given table length.
TEST(ShapeStandardTable, OutOfRangePlacementsAreSkipped)
{
    CShapeModuleData d;
    RowExample(d, 0);
    CShapeModuleType* t = d.GetLayout()->GetTypeList()->GetAt(0);
    t->cells[5].line = 15; // line 15 has a map with no pixels: placed at its index
    t->lineCount = 2;      // maps for lines 0 and 1 only
    t->lineMaps.resize(2 * kShapeLineMapBytes);
    d.GetLayout()->GetModuleList()->GetModule(0)->chainLength = 4; // L 16, cells past 32 dropped
    ASSERT_EQ(d.DoDataConversion(), 0);
    const int64_t size = d.GetLayout()->GetMapTableSize();
    Bytes out(static_cast<size_t>(size) + 8, 0xEE);
    d.GetLayout()->FillMapTable(out.data(), size);
    EXPECT_EQ(Pixel(out, 4), std::make_pair(4, 0));
    EXPECT_EQ(Pixel(out, 5), std::make_pair(-1, -1));
    EXPECT_EQ(out[size_t(size)], 0xEE);
}

// Protects: the group advances of a group's modules add up without
// wrapping: two advances of 2^31 - 1 put the third module 2^32 - 2 slots on,
// past the table, not two slots before the first module's pixels.
TEST(ShapeStandardTable, AdvancesPastThirtyTwoBits)
{
    CShapeModuleData d;
    d.Reset();
    d.SetScanMode(16);
    d.GetLayout()->GetTypeList()->Add(RowType(1, 20, 16, 0x7FFFFFFF));
    d.GetLayout()->GetModuleList()->Add(Module(1, 0, 0, 20, 1, 5, 1, 20));
    d.GetLayout()->GetModuleList()->Add(Module(1, 0, 1, 20, 1, 5, 2, 20));
    d.GetLayout()->GetModuleList()->Add(Module(1, 100, 2, 20, 1, 5, 3, 20));
    const Bytes t = Table(d);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(Pixel(t, size_t(i)), (i < 20 ? std::make_pair(i, 0) : std::make_pair(-1, -1))) << i;
}

// Protects: the groups of lines without a placed cell are written as empty
// entries, for serial and channel order, up to the last whole entry that
// fits the given length and not a byte past it; with 12 channels only the
// 24 positions of two rounds are written, the last 8 of each line are not.
TEST(ShapeStandardTable, LinesWithoutCellsUpToTheLength)
{
    const struct {
        uint8_t sendType;
        int channels;
        int written; // positions of a line
    } cases[] = {{0, 16, 32}, {1, 16, 32}, {1, 12, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.sendType) << "/" << c.channels);
        CShapeModuleData d;
        RowExample(d, c.sendType);
        d.SetChipChannels(c.channels);
        ASSERT_EQ(d.DoDataConversion(), 0);
        const int64_t size = d.GetLayout()->GetMapTableSize();
        ASSERT_EQ(size, 16 * 32 * 3);
        // 510 whole entries fit, the last two do not.
        const int64_t length = size - 5;
        Bytes out(static_cast<size_t>(size), 0xEE);
        d.GetLayout()->FillMapTable(out.data(), length);
        for (size_t i = 32; i < 510; ++i) {
            if (int(i % 32) < c.written)
                ASSERT_EQ(Pixel(out, i), std::make_pair(-1, -1)) << i;
            else
                ASSERT_EQ(Bytes(out.begin() + 3 * i, out.begin() + 3 * i + 3), (Bytes{0xEE, 0xEE, 0xEE})) << i;
        }
        for (size_t at = 3 * 510; at < out.size(); ++at)
            EXPECT_EQ(out[at], 0xEE) << at;
        if (c.sendType == 0) {
            EXPECT_EQ(Pixel(out, 0), std::make_pair(0, 0));
        }
    }
}

namespace {

void ExData(CShapeModuleData& d, uint8_t sendType)
{
    d.Reset();
    d.SetMode(1);
    d.SetScanMode(1);
    d.SetDataSendType(sendType);
}

Bytes IndexTable(CShapeModuleData& d)
{
    EXPECT_EQ(d.DoDataConversion(), 0);
    Bytes out(static_cast<size_t>(d.GetLayoutEx()->GetIndexTableSize()), 0xEE);
    d.GetLayoutEx()->FillIndexTable(out.data());
    return out;
}

} // namespace

// Protects: record positions for channel order, the pass order of the map
// table, and index words for pixels and for empty slots.
TEST(ShapeExtendedTable, PositionsPassesAndIndexWords)
{
    CShapeModuleData pos;
    ExData(pos, 1);
    pos.GetLayoutEx()->GetTypeList()->Add(ExType(1, 1, 1, 1, 1));
    pos.GetLayoutEx()->GetModuleList()->Add(ModuleEx(1, 0, 0, 1, 1, 64, 1));
    ASSERT_EQ(pos.DoDataConversion(), 0);
    const auto& records = pos.GetLayoutEx()->GetBuilder().lines[0].items[0].records;
    ASSERT_EQ(records.size(), 64u);
    EXPECT_EQ(records[1].position, 4);
    EXPECT_EQ(records[16].position, 1);

    // Six groups of 100 map slots: slot i of rank g holds pixel (i, g).
    CShapeModuleData passes;
    ExData(passes, 0);
    CShapeModuleTypeEx row = ExType(1, 100, 1, 0, 0);
    for (int i = 0; i < 100; ++i)
        row.cells[size_t(i)] = SShapeCell{0, uint16_t(i), int16_t(i), 0};
    passes.GetLayoutEx()->GetTypeList()->Add(row);
    for (int g = 1; g <= 6; ++g)
        passes.GetLayoutEx()->GetModuleList()->Add(ModuleEx(1, 0, g - 1, g, 1, 16, 100));
    ASSERT_EQ(passes.DoDataConversion(), 0);
    Bytes map(static_cast<size_t>(passes.GetLayoutEx()->GetMapTableSize()));
    passes.GetLayoutEx()->FillMapTable(map.data());
    std::vector<std::pair<int, int>> expected;
    for (auto block : {std::make_pair(0, 4), std::make_pair(4, 6)})
        for (auto pass : {std::make_pair(0, 64), std::make_pair(64, 100)})
            for (int r = block.first; r < block.second; ++r)
                for (int i = pass.first; i < pass.second; ++i)
                    expected.emplace_back(i, r);
    ASSERT_EQ(map.size(), expected.size() * 3);
    for (size_t n = 0; n < expected.size(); ++n)
        ASSERT_EQ(Pixel(map, n), expected[n]) << n;

    CShapeModuleData words;
    ExData(words, 0);
    CShapeModuleTypeEx px = ExType(1, 1, 1, 1, 3);
    px.cells[0] = SShapeCell{0, 0, 0, 0};
    for (uint16_t c = 0; c < 3; ++c)
        px.entries[c] = SShapeChainEntry{0, 0, uint16_t(5 + c), c, c, 0};
    words.GetLayoutEx()->GetTypeList()->Add(px);
    words.GetLayoutEx()->GetModuleList()->Add(ModuleEx(1, 0, 0, 1, 1, 16, 1));
    const Bytes w = IndexTable(words);
    ASSERT_EQ(w.size(), 32u);
    EXPECT_EQ(Bytes(w.begin(), w.begin() + 6), (Bytes{0x00, 0x05, 0x40, 0x06, 0x80, 0x07}));
    EXPECT_EQ(Bytes(w.begin() + 6, w.begin() + 8), (Bytes{0xC0, 0x00})); // never placed, at the block's end
}

// Protects: empty slots take at most three void records each; chain offsets
// of right-aligned groups; a cell list starting unmapped places no slot.
TEST(ShapeExtendedTable, VoidsOffsetsAndUnmappedCells)
{
    CShapeModuleData voids;
    ExData(voids, 0);
    voids.SetChipChannels(5);
    voids.SetChannelAlign(1);
    CShapeModuleTypeEx v = ExType(1, 1, 1, 1, 5);
    for (uint16_t c = 0; c < 5; ++c)
        v.entries[c] = SShapeChainEntry{0, 0xFFFF, c, 0, 0, 0};
    voids.GetLayoutEx()->GetTypeList()->Add(v);
    voids.GetLayoutEx()->GetModuleList()->Add(ModuleEx(1, 0, 0, 1, 1, 5, 2));
    const Bytes w = IndexTable(voids);
    ASSERT_EQ(w.size(), 10u);
    EXPECT_EQ(w, (Bytes{0xC0, 0x00, 0xC0, 0x01, 0xC0, 0x02, 0xC0, 0x03, 0xC0, 0x04}));

    CShapeModuleData offsets;
    ExData(offsets, 2);
    CShapeModuleTypeEx a = ExType(1, 1, 1, 1, 1);
    a.entries[0] = SShapeChainEntry{0, 0, 0, 0, 0, 0};
    offsets.GetLayoutEx()->GetTypeList()->Add(a);
    offsets.GetLayoutEx()->GetModuleList()->Add(ModuleEx(1, 0, 0, 1, 1, 30, 1));
    offsets.GetLayoutEx()->GetModuleList()->Add(ModuleEx(1, 4, 0, 1, 2, 20, 1));
    ASSERT_EQ(offsets.DoDataConversion(), 0);
    const auto& recs = offsets.GetLayoutEx()->GetBuilder().lines[0].items[0].records;
    ASSERT_EQ(recs.size(), 64u);
    EXPECT_EQ(recs[34].index, 34);
    EXPECT_EQ(recs[34].column, 0);
    EXPECT_EQ(recs[14].index, 14);
    EXPECT_EQ(recs[14].column, 4);
    const auto& slots = offsets.GetLayoutEx()->GetBuilder().lines[0].items[0].slots;
    EXPECT_EQ(slots[0].x, -1); // the type's cell list starts unmapped
}

// Protects: a module at any 32-bit position places its pixels at the low 16
// bits of cell + module position (a low half of 0xFFFF reads as no pixel);
// these sums once overflowed int. Expected pixels worked out by hand.
TEST(ShapeStandardTable, ModulePositionsAtIntLimits)
{
    struct Case {
        int x, y;
        int cell;
        std::pair<int, int> pixel;
    };
    const Case cases[] = {
        {0, 0, 5, {5, 0}},
        {INT32_MAX, 0, 0, {-1, -1}},        // 0x7FFFFFFF: low half 0xFFFF, no pixel
        {INT32_MAX, 0, 1, {0, 0}},          // 2^31: low half 0
        {INT32_MAX, 0, 5, {4, 0}},          // 2^31 + 4
        {INT32_MIN + 3, 327687, 2, {5, 7}}, // low halves 3 + 2 and 327687 = 5 x 65536 + 7
        {65536 + 2045, INT32_MIN, 19, {16, 0}}, // low halves 2064 (11 bits: 16) and 0
    };
    for (const Case& c : cases) {
        CShapeModuleData d;
        d.Reset();
        d.SetScanMode(16);
        d.GetLayout()->GetTypeList()->Add(RowType(1, 20, 16, 20));
        d.GetLayout()->GetModuleList()->Add(Module(1, c.x, c.y, 20, 1, 5, 1, 20));
        const Bytes t = Table(d);
        EXPECT_EQ(Pixel(t, size_t(c.cell)), c.pixel) << c.x << "," << c.y << " cell " << c.cell;
    }
}

// Protects: extended chain records take column (sub-column + 3 x module x)
// div 3 and row + module y in 64 bits and keep the low 16 bits the tables
// compare (these products once overflowed int). Worked out by hand.
TEST(ShapeExtendedTable, RecordPlacesAtIntLimits)
{
    struct Case {
        int x, y;
        uint16_t column, row;
    };
    const Case cases[] = {
        {10, 20, 12, 21},             // (7 + 30) div 3, 1 + 20
        {INT32_MAX, INT32_MAX, 1, 0}, // 6442450948 div 3 = 2^31 + 1; 2^31
        {INT32_MIN, INT32_MIN, 3, 1}, // -6442450937 div 3 = -2^31 + 3; -2^31 + 1
        {65535, 65535, 1, 0},         // 196612 div 3 = 65537; 65536
    };
    for (const Case& c : cases) {
        CShapeModuleData d;
        ExData(d, 0);
        CShapeModuleTypeEx type = ExType(1, 1, 1, 1, 1);
        type.entries[0] = SShapeChainEntry{0, 0, 0, 1, 7, 1};
        d.GetLayoutEx()->GetTypeList()->Add(type);
        d.GetLayoutEx()->GetModuleList()->Add(ModuleEx(1, c.x, c.y, 1, 1, 16, 1));
        ASSERT_EQ(d.DoDataConversion(), 0);
        const auto& records = d.GetLayoutEx()->GetBuilder().lines[0].items[0].records;
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(uint16_t(records[0].column), c.column) << c.x;
        EXPECT_EQ(uint16_t(records[0].row), c.row) << c.y;
    }
}
