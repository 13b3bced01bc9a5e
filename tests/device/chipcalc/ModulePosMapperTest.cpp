// Module positions read back from a card mapped to pixels of the card's
// area: module origins by line direction and split segments, the pixel
// inside the module from the pixel sequence, and entries that cannot be
// mapped.
#include "chipcalc/ModulePosMapper.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"

#include <gtest/gtest.h>

#include <memory>
#include <climits>
#include <utility>

namespace {

struct Point {
    long long x, y;
};

Point Split(int64_t v) { return {int32_t(uint32_t(uint64_t(v))), int32_t(uint32_t(uint64_t(v) >> 32))}; }

// A 64 x 32 module at scan 16 (128 pixels a line group) with the plain
// sequence: entry i is line i / 128, order i % 128. Sixteen outputs.
std::unique_ptr<CHWParamRcvGeneral> Module(int lineDir, int splitStyle)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->moduleWidth = 64;
    p->moduleHeight = 32;
    p->scanMode = 16;
    p->lineDir = lineDir;
    p->splitStyle = uint8_t(splitStyle);
    p->outputMode = 0;
    p->outputExtendStyle = 0;
    for (int i = 0; i < CHWParamRcvGeneral::kPixelSeqEntries; ++i)
        p->pixelSequence[size_t(i)] = i < 64 * 32 ? SPixelSeqEntry{uint8_t(i / 128), uint16_t(i % 128)} : SPixelSeqEntry{0, 0};
    return p;
}

constexpr int kTwo = 0x01;      // two segments, style 0
constexpr int kTwoStyle = 0x03; // two segments, style 1
constexpr int kFour = 0x04;     // four segments, style 0

TEST(ModulePosMapper, SizeLimits)
{
    auto p = Module(0, 0);
    CModulePosMapper mapper(p.get());
    EXPECT_EQ(mapper.SetSize(512, 10), 0);
    EXPECT_EQ(mapper.SetSize(0, 10), 0);
    EXPECT_EQ(mapper.SetSize(10, 0), 0);
    EXPECT_EQ(mapper.SetSize(511, 1), 1);
    EXPECT_EQ(mapper.SetSize(1, 511), 1);
    EXPECT_EQ(mapper.SetSize(4000000000u, 20), 0);
    // The refused sizes kept 1 x 511: one module of direction 1 starts at
    // 1 - 64 = -63.
    p->lineDir = 1;
    EXPECT_EQ(Split(mapper.MapPoint(0, 0, 0)).x, -63);
}

TEST(ModulePosMapper, EntryInsideModule)
{
    auto p = Module(0, 0);
    CModulePosMapper mapper(p.get());
    ASSERT_EQ(mapper.SetSize(256, 128), 1);
    // order 300 = module 2, order 44 of line group 0 -> origin (128, 96)
    // plus entry 44 (row 0, column 44).
    const Point a = Split(mapper.MapPoint(3, 0, 300));
    EXPECT_EQ(a.x, 128 + 44);
    EXPECT_EQ(a.y, 96);
    // Line 1, order 44 is entry 172: row 2, column 44.
    const Point b = Split(mapper.MapPoint(3, 1, 300));
    EXPECT_EQ(b.x, 128 + 44);
    EXPECT_EQ(b.y, 96 + 2);
}

// Order k x 128 is module k at line 0, order 0, which is the module's first
// pixel: the mapped point is the module origin.
TEST(ModulePosMapper, OriginsByDirectionAndSegments)
{
    struct Case {
        int dir, split, width, group, module;
        long long x0, y0;
    };
    const int W = 64, H = 32;
    const Case cases[] = {
        // left to right
        {0, 0, 256, 3, 2, W * 2, H * 3},
        {0, kTwo, 256, 2, 1, W * 1, H * 2},
        {0, kTwo, 256, 9, 1, 128 + W * 1, H * 1},
        {0, kTwoStyle, 256, 2, 0, 128 - W, H * 2},
        {0, kTwoStyle, 256, 9, 1, 128 + W, H * 1},
        {0, kFour, 256, 1, 0, 0, H * 1},
        {0, kFour, 256, 5, 0, 64, H * 1},
        {0, kFour, 256, 10, 0, 128, H * 2},
        {0, kFour, 256, 13, 0, 192, H * 1},
        // right to left
        {1, 0, 256, 3, 1, 256 - W * 2, H * 3},
        {1, kTwo, 256, 2, 0, 128 - W, H * 2},
        {1, kTwo, 256, 9, 0, 256 - W, H * 1},
        {1, kTwoStyle, 256, 9, 0, 128, H * 1},
        {1, kFour, 256, 1, 0, 64 - W, H * 1},
        {1, kFour, 256, 5, 0, 128 - W, H * 1},
        {1, kFour, 256, 10, 0, 192 - W, H * 2},
        {1, kFour, 256, 13, 0, 256 - W, H * 1},
        // groups from the right, modules upward: the first module's
        // top-left pixel is inside the area
        {2, 0, 256, 0, 0, 256 - W, 128 - H},
        {2, 0, 256, 1, 2, 256 - 2 * W, 128 - 3 * H},
        // groups across, modules downward
        {3, 0, 256, 2, 3, W * 2, H * 3},
    };
    for (const Case& c : cases) {
        auto p = Module(c.dir, c.split);
        CModulePosMapper mapper(p.get());
        ASSERT_EQ(mapper.SetSize(unsigned(c.width), 128), 1);
        const int64_t v = mapper.MapPoint(c.group, 0, c.module * 128);
        ASSERT_NE(v, -1) << c.dir << "/" << c.split << "/" << c.group;
        const Point o = Split(v);
        EXPECT_EQ(o.x, c.x0) << "direction " << c.dir << " split " << c.split << " group " << c.group;
        EXPECT_EQ(o.y, c.y0) << "direction " << c.dir << " split " << c.split << " group " << c.group;
    }
}

TEST(ModulePosMapper, GeometriesWithoutPlacement)
{
    struct Case {
        int dir, split, width;
    };
    const Case cases[] = {
        {0, kTwo, 192},      // three modules across cannot be halved
        {1, kTwo, 192},      //
        {0, kTwoStyle, 192}, //
        {0, kFour, 128},     // two modules across cannot be quartered
        {0, kFour | 0x02, 256}, // four segments with style 1
        {1, kFour | 0x02, 256}, //
        {2, kTwo, 256},      // directions 2 and 3 take one segment only
        {3, kTwo, 256},      //
        {4, 0, 256},         // no such direction
        {-1, 0, 256},        //
    };
    for (const Case& c : cases) {
        auto p = Module(c.dir, c.split);
        CModulePosMapper mapper(p.get());
        ASSERT_EQ(mapper.SetSize(unsigned(c.width), 128), 1);
        for (int group = 0; group < 16; ++group)
            EXPECT_EQ(mapper.MapPoint(group, 0, 0), -1) << c.dir << "/" << c.split << "/" << group;
    }
}

TEST(ModulePosMapper, HandBuiltSequence)
{
    auto p = Module(0, 0);
    for (auto& e : p->pixelSequence)
        e = SPixelSeqEntry{200, 0xFFFF};
    p->pixelSequence[3 * 64 + 10] = SPixelSeqEntry{5, 7};
    p->pixelSequence[4 * 64 + 11] = SPixelSeqEntry{5, 7}; // a later duplicate is not used
    p->pixelSequence[16383] = SPixelSeqEntry{6, 9};
    CModulePosMapper mapper(p.get());
    ASSERT_EQ(mapper.SetSize(256, 128), 1);
    const Point a = Split(mapper.MapPoint(1, 5, 128 + 7));
    EXPECT_EQ(a.x, 64 + 10);
    EXPECT_EQ(a.y, 32 + 3);
    EXPECT_EQ(mapper.MapPoint(1, 5, 128 + 8), -1);
    EXPECT_EQ(mapper.MapPoint(1, 4, 128 + 7), -1);
    // The last entry is searched too: row 255, column 63.
    const Point last = Split(mapper.MapPoint(0, 6, 9));
    EXPECT_EQ(last.x, 63);
    EXPECT_EQ(last.y, 255);
}

// Every entry holds a key of its own, spread over both lines and positions so
// that the order of the keys has nothing in common with the order of the
// entries: entry i is line i % 256, position (i / 256) x 0x401. A module of
// 64 x 1024 at scan 1 takes each position as its order, so the mapped point
// of (line, position) is the pixel of entry i: (i % 64, i / 64).
TEST(ModulePosMapper, EveryEntryFoundByItsKey)
{
    auto p = Module(0, 0);
    p->moduleWidth = 64;
    p->moduleHeight = 1024;
    p->scanMode = 1;
    for (int i = 0; i < CHWParamRcvGeneral::kPixelSeqEntries; ++i)
        p->pixelSequence[size_t(i)] = SPixelSeqEntry{uint8_t(i % 256), uint16_t((i / 256) * 0x401)};
    // The same key again later in the sequence is not used.
    p->pixelSequence[16383] = SPixelSeqEntry{uint8_t(77), uint16_t(5 * 0x401)};
    CModulePosMapper mapper(p.get());
    ASSERT_EQ(mapper.SetSize(64, 511), 1);
    for (int i = 0; i < CHWParamRcvGeneral::kPixelSeqEntries - 1; ++i) {
        const int line = i % 256;
        const int position = (i / 256) * 0x401;
        const Point at = Split(mapper.MapPoint(0, line, position));
        ASSERT_EQ(at.x, i % 64) << "entry " << i;
        ASSERT_EQ(at.y, i / 64) << "entry " << i;
        // A neighbouring position shares the low bits of no entry's key.
        ASSERT_EQ(mapper.MapPoint(0, line, position + 1), -1) << "entry " << i;
    }
    const Point dup = Split(mapper.MapPoint(0, 77, 5 * 0x401));
    EXPECT_EQ(dup.x, (5 * 256 + 77) % 64);
    EXPECT_EQ(dup.y, (5 * 256 + 77) / 64);
}

// Mappers on one thread: one over another sequence, and one made after the
// sequence was changed, each answer from the sequence they were made for.
TEST(ModulePosMapper, SequencesOfMappersOnOneThread)
{
    auto plain = Module(0, 0);
    auto moved = Module(0, 0);
    std::swap(moved->pixelSequence[0], moved->pixelSequence[64 * 5 + 3]); // line 0 order 0 <-> line 2 order 67
    CModulePosMapper a(plain.get());
    CModulePosMapper b(moved.get());
    ASSERT_EQ(a.SetSize(256, 128), 1);
    ASSERT_EQ(b.SetSize(256, 128), 1);
    const Point a1 = Split(a.MapPoint(0, 0, 0));
    const Point b1 = Split(b.MapPoint(0, 0, 0));
    const Point a2 = Split(a.MapPoint(0, 2, 67));
    EXPECT_EQ(a1.x, 0);
    EXPECT_EQ(a1.y, 0);
    EXPECT_EQ(b1.x, 3);
    EXPECT_EQ(b1.y, 5);
    EXPECT_EQ(a2.x, 3);
    EXPECT_EQ(a2.y, 5);

    plain->pixelSequence[64 * 7 + 9] = SPixelSeqEntry{200, 1};
    CModulePosMapper c(plain.get());
    ASSERT_EQ(c.SetSize(256, 128), 1);
    const Point c1 = Split(c.MapPoint(0, 200, 1));
    EXPECT_EQ(c1.x, 9);
    EXPECT_EQ(c1.y, 7);
    EXPECT_EQ(a.MapPoint(0, 200, 1), -1);
}

// Card replies carry any values: nothing reads outside the sequence and no
// arithmetic overflows, also with an empty module geometry.
TEST(ModulePosMapper, AnyEntryValues)
{
    struct Geometry {
        int w, h, s;
    };
    const Geometry geometries[] = {{64, 32, 16}, {0, 32, 16}, {64, 0, 16}, {64, 32, 0}, {1, 1, 255}, {65535, 65535, 1}};
    const int extremes[] = {0, 1, -1, 255, 256, 65535, 65536, INT_MAX, INT_MIN, INT_MAX / 2};
    for (const Geometry& g : geometries) {
        for (int dir = 0; dir < 4; ++dir) {
            auto p = Module(dir, 0);
            p->moduleWidth = uint16_t(g.w);
            p->moduleHeight = uint16_t(g.h);
            p->scanMode = uint8_t(g.s);
            CModulePosMapper mapper(p.get());
            ASSERT_EQ(mapper.SetSize(511, 511), 1);
            for (int a : extremes)
                for (int b : extremes)
                    for (int c : extremes) {
                        const int64_t v = mapper.MapPoint(a, b, c);
                        if (g.w == 0 || g.h == 0 || g.s == 0) {
                            EXPECT_EQ(v, -1);
                        }
                    }
        }
    }
    // A line outside 0..255 never matches an entry.
    auto p = Module(0, 0);
    CModulePosMapper mapper(p.get());
    ASSERT_EQ(mapper.SetSize(256, 128), 1);
    EXPECT_EQ(mapper.MapPoint(0, 256, 0), -1);
    EXPECT_EQ(mapper.MapPoint(0, -256, 0), -1);
    // A module so far away that its origin leaves the 32-bit range.
    EXPECT_EQ(mapper.MapPoint(INT_MAX, 0, 0), -1);
}

} // namespace
