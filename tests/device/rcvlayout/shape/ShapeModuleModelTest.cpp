#include "ShapeTestModels.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/ResultCodes.h"

#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

#include <gtest/gtest.h>

#include <array>

// Protects: rotation codes and degrees at their edges.
TEST(ShapeModel, RotationCodes)
{
    const int degrees[6] = {0, 90, 180, 270, 0, 0};
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_EQ(CShapeModuleData::GetModuleRotation(i), degrees[i]) << i;
    EXPECT_EQ(CShapeModuleData::GetRotationIndex(45), 0);
    EXPECT_EQ(CShapeModuleData::GetRotationIndex(90), 1);
    EXPECT_EQ(CShapeModuleData::GetRotationIndex(270), 3);
}

// Protects: regrouping (16-alignment and channel alignment), group ranks and
// the module range.
TEST(ShapeModel, RegroupRanksAndRange)
{
    CShapeModuleList none;
    CShapeModuleInfo off = Module(1, 0, 0, 8, 8, 1, 1, 40);
    off.flags = 0;
    none.Items().push_back(std::make_unique<CShapeModuleInfo>(off));
    none.Regroup();
    EXPECT_EQ(none.groupLength, 16);
    EXPECT_EQ(none.groupCount, 0);

    CShapeModuleList one;
    one.Add(Module(1, 0, 0, 32, 16, 4, 1, 10));
    one.Add(Module(1, 32, 8, 16, 16, 4, 2, 7));
    one.Regroup();
    EXPECT_EQ(one.groupLength, 32);
    EXPECT_EQ(one.groupCount, 1);
    int right = 0, bottom = 0;
    one.GetModuleRange(right, bottom);
    EXPECT_EQ(right, 48);
    EXPECT_EQ(bottom, 24);
    right = bottom = 100;
    one.GetModuleRange(right, bottom);
    EXPECT_EQ(right, 100);
    EXPECT_EQ(bottom, 100);

    struct Case {
        int sum, expected;
    };
    for (const Case c : {Case{36, 36}, Case{37, 54}, Case{0, 18}}) {
        CShapeModuleListEx ex;
        ex.channelAlign = 1;
        if (c.sum)
            ex.Add(ModuleEx(1, 0, 0, 2, 1, c.sum, 5));
        ex.Regroup(18);
        EXPECT_EQ(ex.groupLength, c.expected) << c.sum;
    }
    CShapeModuleListEx noChannels;
    noChannels.channelAlign = 1;
    noChannels.Add(ModuleEx(1, 0, 0, 2, 1, 17, 5));
    noChannels.Regroup(0);
    EXPECT_EQ(noChannels.groupLength, 32);
    EXPECT_EQ(noChannels.entriesPerGroup, 5);

    CShapeModuleList ranks;
    for (int g : {40, 3, 9})
        ranks.Add(Module(1, 0, 0, 1, 1, g, 1, 1));
    EXPECT_EQ(ranks.GetGroupRank(3), 0);
    EXPECT_EQ(ranks.GetGroupRank(9), 1);
    EXPECT_EQ(ranks.GetGroupRank(40), 2);
    EXPECT_EQ(ranks.GetGroupRank(129), 0);

    // All groups at once: two modules of group 9 add their chains, a
    // disabled module and a group past 128 count nowhere.
    ranks.Add(Module(1, 0, 0, 1, 1, 9, 2, 6));
    ranks.Add(Module(1, 0, 0, 1, 1, 20, 1, 50));
    ranks.GetModule(ranks.GetCount() - 1)->flags = 0;
    ranks.Add(Module(1, 0, 0, 1, 1, 200, 1, 70));
    const std::array<int, 129> rankOf = ranks.GetGroupRanks();
    const std::array<int, 129> chainOf = ranks.GetGroupChainLengths();
    for (int g = 0; g <= 128; ++g) {
        const int rank = g > 40 ? 3 : g > 9 ? 2 : g > 3 ? 1 : 0;
        EXPECT_EQ(rankOf[size_t(g)], rank) << g;
        const int chain = g == 9 ? 7 : (g == 3 || g == 40) ? 1 : 0;
        EXPECT_EQ(chainOf[size_t(g)], chain) << g;
    }
}

// Protects: turning a layout: module rectangles, a standard type's grid and
// an extended type's chain entries, for codes 1 to 3.
TEST(ShapeModel, RotateLayout)
{
    CShapeModuleData d;
    d.Reset();
    CShapeModuleType t = StdType(1, 3, 2, 1);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            t.cells[size_t(y * 3 + x)] = SShapeCell{0, uint16_t(y * 3 + x), int16_t(x), int16_t(y)};
    d.GetLayout()->GetTypeList()->Add(t);
    d.GetLayout()->GetModuleList()->Add(Module(1, 0, 0, 3, 2, 1, 1, 6));
    d.GetLayout()->GetModuleList()->Add(Module(1, 3, 0, 3, 2, 1, 2, 6));
    ASSERT_EQ(d.RotateLayout(0, 1), 0);
    const CShapeModuleType* turned = d.GetLayout()->GetTypeList()->GetAt(0);
    ASSERT_EQ(turned->width, 2);
    ASSERT_EQ(turned->height, 3);
    // Old (x, y) goes to (1 - y, x): the old cell index at each new position.
    const int expected[6] = {3, 0, 4, 1, 5, 2};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(int(turned->cells[size_t(i)].index), expected[i]) << i;
    const CShapeModuleInfo* second = d.GetLayout()->GetModuleList()->GetModule(1);
    EXPECT_EQ(second->x, 0);
    EXPECT_EQ(second->y, 3);
    EXPECT_EQ(second->width, 2);
    EXPECT_EQ(second->height, 3);

    // Extended: a 3 x 2 type whose entry drives column 2, colour 1, row 1.
    struct Case {
        unsigned to;
        uint16_t sub, row;
    };
    for (const Case c : {Case{1, 1, 2}, Case{2, 1, 0}, Case{3, 4, 0}}) {
        CShapeModuleData e;
        e.Reset();
        e.SetMode(1);
        CShapeModuleTypeEx x = ExType(1, 3, 2, 1, 1);
        x.entries[0] = SShapeChainEntry{0, 0, 0, 1, 7, 1};
        e.GetLayoutEx()->GetTypeList()->Add(x);
        ASSERT_EQ(e.RotateLayout(0, c.to), 0);
        const SShapeChainEntry got = e.GetLayoutEx()->GetTypeList()->GetAt(0)->entries[0];
        EXPECT_EQ(int(got.subColumn), int(c.sub)) << c.to;
        EXPECT_EQ(int(got.row), int(c.row)) << c.to;
    }
}

// Protects: a copied layout has no table size until it is converted again
// but keeps the group length of the copied conversion.
TEST(ShapeModel, CopyKeepsBuilderFigures)
{
    CShapeModuleData a;
    a.Reset();
    a.GetLayout()->GetTypeList()->Add(RowType(1, 20, 16, 20));
    a.GetLayout()->GetModuleList()->Add(Module(1, 0, 0, 20, 1, 5, 1, 20));
    ASSERT_EQ(a.DoDataConversion(), 0);
    ASSERT_EQ(a.GetDataGroupLength(), 32);
    CShapeModuleData b;
    b.Reset();
    b.CopyFrom(&a);
    EXPECT_EQ(b.GetLayout()->GetMapTableSize(), 0);
    EXPECT_EQ(b.GetDataGroupLength(), 32);
    EXPECT_EQ(b.GetDataGroupCount(), 1);
}

// Protects: the empty layout's block byte for byte, reserved bytes zero.
TEST(ShapeBlock, EmptyLayoutFixedImage)
{
    CShapeModuleLayout layout;
    Bytes out(64, 0xEE);
    int length = 64;
    ASSERT_EQ(layout.SaveToBuffer(out.data(), length), 0);
    ASSERT_EQ(length, 49);
    Bytes expected = {0x2D, 0x00, 0x0A, 0xD0, 0x31, 0x00, 0x00, 0x00, 0x01, 0x2E, 0xF9, 0x38, 0xF5, 0xA9, 0xFE, 0x0D,
        0x4F, 0x88, 0xC7, 0xF6, 0x6A, 0xF6, 0xFA, 0x54, 0x6D};
    expected.resize(45, 0);
    expected.insert(expected.end(), {0x17, 0x1E, 0xF6, 0xAA});
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 49), expected);
    EXPECT_EQ(out[49], 0xEE);

    CShapeModuleLayout back;
    back.GetTypeList()->Add(StdType(9, 1, 1, 1));
    ASSERT_EQ(back.LoadFromBuffer(out.data(), 49), 0);
    EXPECT_EQ(back.GetTypeList()->GetCount(), 0);
}

// Protects: both layouts round-trip; disabled entries are dropped and modules
// come back sorted by type and order and numbered per type.
TEST(ShapeBlock, RoundTripsBothLayouts)
{
    CShapeModuleLayout std;
    std.GetTypeList()->Add(RowType(2, 4, 2, 4));
    std.GetTypeList()->Add(RowType(1, 3, 1, 3));
    CShapeModuleType off = StdType(3, 1, 1, 1);
    std.GetTypeList()->Add(off);
    std.GetTypeList()->GetAt(2)->flags = 0;
    std.GetModuleList()->Add(Module(2, 0, 0, 4, 1, 1, 1, 4));
    std.GetModuleList()->Add(Module(1, 4, 0, 3, 1, 1, 2, 3));
    std.GetModuleList()->Add(Module(2, 7, 0, 4, 1, 2, 1, 4));
    std.GetModuleList()->GetModule(0)->order = 9;
    std.settings.rotation = 2;
    const int64_t len = std.GetBufferLength();
    Bytes block(static_cast<size_t>(len));
    int length = int(len);
    ASSERT_EQ(std.SaveToBuffer(block.data(), length), 0);
    EXPECT_EQ(block[41], 2);
    EXPECT_EQ(tq::LoadU32LE(block.data() + 33), 2u);
    CShapeModuleLayout back;
    ASSERT_EQ(back.LoadFromBuffer(block.data(), length), 0);
    ASSERT_EQ(back.GetTypeList()->GetCount(), 2);
    EXPECT_EQ(back.GetTypeList()->GetAt(0)->id, 1);
    EXPECT_EQ(back.GetTypeList()->GetAt(1)->lineMaps, std.GetTypeList()->GetAt(0)->lineMaps);
    ASSERT_EQ(back.GetModuleList()->GetCount(), 3);
    EXPECT_EQ(back.GetModuleList()->GetModule(0)->typeId, 1);
    EXPECT_EQ(back.GetModuleList()->GetModule(1)->order, 1);
    EXPECT_EQ(back.GetModuleList()->GetModule(1)->x, 7);
    EXPECT_EQ(back.GetModuleList()->GetModule(2)->order, 2);
    EXPECT_EQ(back.GetModuleList()->GetModule(2)->x, 0);

    CShapeModuleLayoutEx ex;
    CShapeModuleTypeEx t = ExType(5, 2, 1, 1, 3);
    t.cells[0] = SShapeCell{0, 0, 0, 0};
    t.entries[1] = SShapeChainEntry{0, 0, 1, 2, 2, 0};
    ex.GetTypeList()->Add(t);
    ex.GetModuleList()->Add(ModuleEx(5, 10, 20, 3, 1, 3, 1));
    Bytes exBlock(static_cast<size_t>(ex.GetBufferLength()));
    length = int(exBlock.size());
    ASSERT_EQ(ex.SaveToBuffer(exBlock.data(), length), 0);
    EXPECT_EQ(length, 49 + 65 + 2 * 7 + 3 * 11 + 41);
    CShapeModuleLayoutEx exBack;
    ASSERT_EQ(exBack.LoadFromBuffer(exBlock.data(), length), 0);
    const SShapeChainEntry e = exBack.GetTypeList()->GetAt(0)->entries[1];
    EXPECT_EQ(int(e.chainIndex), 1);
    EXPECT_EQ(int(e.subColumn), 2);
    EXPECT_EQ(exBack.GetModuleList()->GetModule(0)->pixelsPerLine, 1);
    EXPECT_EQ(exBack.GetModuleList()->GetModule(0)->y, 20);

    // Kind bytes: 1 refused by the extended layout, 0 read by either.
    EXPECT_EQ(exBack.LoadFromBuffer(block.data(), int(block.size())), hvn::E_BAD_MAGIC);
    CShapeModuleLayout empty;
    Bytes kind0(49);
    int kind0Length = 49;
    ASSERT_EQ(empty.SaveToBuffer(kind0.data(), kind0Length), 0);
    kind0[8] = 0;
    tq::StoreU32LE(kind0.data() + 45, Crc32NoInvert(kind0.data(), 45));
    EXPECT_EQ(exBack.LoadFromBuffer(kind0.data(), 49), 0);
    EXPECT_EQ(back.LoadFromBuffer(kind0.data(), 49), 0);

    CShapeModuleData d;
    d.Reset();
    EXPECT_EQ(d.LoadFromBuffer(exBlock.data(), 0, length), 0);
    EXPECT_EQ(d.LoadFromBuffer(exBlock.data(), 3, length), 0);
    EXPECT_EQ(d.GetLayoutEx()->GetTypeList()->GetCount(), 0);
}

// Protects: the compression threshold (65535 plain, 65536 compressed with
// block length C + 49), incompressible payloads, and that any changed byte
// fails the checksum.
TEST(ShapeBlock, CompressionAndChecksum)
{
    struct Case {
        int height, modules;
        bool compressed;
    };
    for (const Case c : {Case{1153, 3, false}, Case{1146, 6, true}}) {
        CShapeModuleLayout l;
        l.GetTypeList()->Add(StdType(1, 2, c.height, 3));
        for (int m = 0; m < c.modules; ++m)
            l.GetModuleList()->Add(Module(1, m, 0, 2, 2, 1, m + 1, 2));
        const int64_t plain = l.GetBufferLength();
        ASSERT_EQ(plain, c.compressed ? 65536 : 65535);
        Bytes out(static_cast<size_t>(plain));
        int length = int(plain);
        ASSERT_EQ(l.SaveToBuffer(out.data(), length), 0);
        const uint32_t blockLength = tq::LoadU32LE(out.data() + 4);
        if (c.compressed) {
            EXPECT_LT(length, 65536);
            EXPECT_EQ(blockLength, tq::LoadU32LE(out.data() + 25) + 49);
            EXPECT_EQ(tq::LoadU32LE(out.data() + 29), uint32_t(plain - 49));
        } else {
            EXPECT_EQ(length, 65535);
            EXPECT_EQ(tq::LoadU32LE(out.data() + 25), 0u);
        }
        CShapeModuleLayout back;
        ASSERT_EQ(back.LoadFromBuffer(out.data(), length), 0);
        EXPECT_EQ(back.GetModuleList()->GetCount(), c.modules);
    }

    // Random line values do not compress; the block still saves and loads.
    CShapeModuleLayout noisy;
    CShapeModuleType t = StdType(1, 1, 1, 8);
    uint32_t seed = 12345;
    for (uint8_t& b : t.lineMaps) {
        seed = seed * 1103515245u + 12345u;
        b = uint8_t(seed >> 16);
    }
    noisy.GetTypeList()->Add(t);
    Bytes big(static_cast<size_t>(noisy.GetBufferLength()) + 1024);
    int bigLength = int(big.size());
    ASSERT_EQ(noisy.SaveToBuffer(big.data(), bigLength), 0);
    CShapeModuleLayout noisyBack;
    ASSERT_EQ(noisyBack.LoadFromBuffer(big.data(), bigLength), 0);
    EXPECT_EQ(noisyBack.GetTypeList()->GetAt(0)->lineMaps, t.lineMaps);

    CShapeModuleLayout small;
    small.GetTypeList()->Add(RowType(1, 2, 1, 2));
    Bytes block(static_cast<size_t>(small.GetBufferLength()));
    int length = int(block.size());
    ASSERT_EQ(small.SaveToBuffer(block.data(), length), 0);
    for (size_t i = 0; i < block.size(); ++i) {
        Bytes changed = block;
        changed[i] ^= 0x01;
        CShapeModuleLayout l;
        EXPECT_EQ(l.LoadFromBuffer(changed.data(), length), hvn::E_CHECKSUM) << i;
    }
}

// Protects: blocks whose lengths or sizes do not fit are refused before
// anything is allocated or changed.
TEST(ShapeBlock, HostileBlocksRefused)
{
    auto seal = [](Bytes& b) { tq::StoreU32LE(b.data() + b.size() - 4, Crc32NoInvert(b.data(), b.size() - 4)); };
    CShapeModuleLayout src;
    src.GetTypeList()->Add(RowType(1, 2, 1, 2));
    Bytes block(static_cast<size_t>(src.GetBufferLength()));
    int length = int(block.size());
    ASSERT_EQ(src.SaveToBuffer(block.data(), length), 0);

    CShapeModuleLayout target;
    target.GetTypeList()->Add(StdType(7, 1, 1, 1));
    Bytes tooWide = block;
    tq::StoreU32LE(tooWide.data() + 45 + 5, 0x7FFFFFFF); // width
    seal(tooWide);
    EXPECT_EQ(target.LoadFromBuffer(tooWide.data(), int(tooWide.size())), hvn::E_BAD_MAGIC);
    Bytes manyLines = block;
    tq::StoreU32LE(manyLines.data() + 45 + 45, 1000); // line count
    seal(manyLines);
    EXPECT_EQ(target.LoadFromBuffer(manyLines.data(), int(manyLines.size())), hvn::E_BAD_MAGIC);

    const uint8_t compressedId[16] = {0xDF, 0x33, 0x9D, 0x1A, 0xE1, 0xCE, 0xB5, 0x4D, 0x93, 0x6E, 0xDA, 0xA0, 0xE2,
        0xAA, 0x6D, 0x2E};
    Bytes packed = block;
    std::copy(compressedId, compressedId + 16, packed.begin() + 9);
    tq::StoreU32LE(packed.data() + 25, uint32_t(packed.size()));
    tq::StoreU32LE(packed.data() + 29, 100);
    seal(packed);
    EXPECT_EQ(target.LoadFromBuffer(packed.data(), int(packed.size())), hvn::E_BAD_MAGIC);
    tq::StoreU32LE(packed.data() + 25, 10);
    tq::StoreU32LE(packed.data() + 29, 0x7FFFFFFF);
    seal(packed);
    EXPECT_EQ(target.LoadFromBuffer(packed.data(), int(packed.size())), hvn::E_BAD_MAGIC);
    tq::StoreU32LE(packed.data() + 29, 100);
    seal(packed);
    EXPECT_EQ(target.LoadFromBuffer(packed.data(), int(packed.size())), hvn::E_CHECKSUM);

    ASSERT_EQ(target.GetTypeList()->GetCount(), 1);
    EXPECT_EQ(target.GetTypeList()->GetAt(0)->id, 7);
    EXPECT_EQ(target.LoadFromBuffer(block.data(), 48), hvn::E_BAD_MAGIC);
    int small = 45;
    EXPECT_EQ(src.SaveToBuffer(block.data(), small), hvn::E_BAD_MAGIC);
}

// Protects: the parameter set owns its shaped-module data and copies it.
TEST(ShapeModel, ParameterSetOwnsACopy)
{
    CHWParamRcvGeneral a;
    ASSERT_NE(a.shapeModuleData, nullptr);
    a.shapeModuleData->GetLayout()->GetTypeList()->Add(StdType(1, 1, 1, 1));
    CHWParamRcvGeneral b(a);
    ASSERT_NE(b.shapeModuleData, a.shapeModuleData);
    EXPECT_EQ(b.shapeModuleData->GetModuleTypeCount(), 1);
    b.shapeModuleData->ClearLayouts();
    EXPECT_EQ(a.shapeModuleData->GetModuleTypeCount(), 1);
}

// Protects: turning modules and chain entries whose stored positions and
// sizes lie near int's limits: new positions held at int's limits, new
// sub-columns and rows at their 16-bit limits (worked out by hand in 64 bits).
TEST(ShapeModel, RotateAtIntLimits)
{
    // A module at x = -2^31 of width -10 and height 10: range right 0, bottom 10.
    // Code 2: x = 0 + 2^31 + 10 held at INT32_MAX, y = 10 - 0 - 10 = 0.
    CShapeModuleData d;
    d.Reset();
    d.GetLayout()->GetModuleList()->Add(Module(1, INT32_MIN, 0, -10, 10, 1, 1, 6));
    int right = 0, bottom = 0;
    d.GetModuleRange(right, bottom);
    EXPECT_EQ(right, 0);
    EXPECT_EQ(bottom, 10);
    ASSERT_EQ(d.RotateLayout(0, 2), 0);
    EXPECT_EQ(d.GetLayout()->GetModuleList()->GetModule(0)->x, INT32_MAX);
    EXPECT_EQ(d.GetLayout()->GetModuleList()->GetModule(0)->y, 0);

    CShapeModuleData far;
    far.Reset();
    far.GetLayout()->GetModuleList()->Add(Module(1, INT32_MAX, INT32_MAX - 1, 1, 2, 1, 1, 6));
    right = bottom = 0;
    far.GetModuleRange(right, bottom); // 2^31 and 2^31 + 1, held
    EXPECT_EQ(right, INT32_MAX);
    EXPECT_EQ(bottom, INT32_MAX);

    // A type without cells (one side 0 or below) keeps its other side as
    // stored. Entry: sub-column 5 (column 1, colour 2), row 4.
    struct Case {
        int w, h;
        unsigned to;
        uint16_t sub, row;
    };
    const Case cases[] = {
        {0, INT32_MAX, 1, 65535, 1}, // 2 + 3 x (2^31 - 1 - 1 - 4) held; row = column 1
        {0, INT32_MAX, 2, 0, 65535}, // 2 + 3 x (0 - 1 - 1) = -4 held at 0; 2^31 - 1 - 1 - 4 held
        {0, INT32_MAX, 3, 14, 0},    // 2 + 3 x 4; 0 - 1 - 1 = -2 held at 0
        {0, INT32_MIN, 2, 0, 0},     // -4 and -2^31 - 1 - 4, both held at 0
        {0, INT32_MIN, 1, 0, 1},     // 2 + 3 x (-2^31 - 1 - 4) held at 0; row = column 1
    };
    for (const Case& c : cases) {
        CShapeModuleData e;
        e.Reset();
        e.SetMode(1);
        CShapeModuleTypeEx x = ExType(1, c.w, c.h, 1, 1);
        x.entries[0] = SShapeChainEntry{0, 0, 0, 2, 5, 4};
        e.GetLayoutEx()->GetTypeList()->Add(x);
        ASSERT_EQ(e.RotateLayout(0, c.to), 0);
        const SShapeChainEntry got = e.GetLayoutEx()->GetTypeList()->GetAt(0)->entries[0];
        EXPECT_EQ(int(got.subColumn), int(c.sub)) << c.w << "," << c.h << " to " << c.to;
        EXPECT_EQ(int(got.row), int(c.row)) << c.w << "," << c.h << " to " << c.to;
    }
}
