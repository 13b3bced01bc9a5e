// Module positions, line direction, line extents and output counts.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/ResultCodes.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// One list entry in plain integers, in the order the expected values are written: output, chain
// place, position, size. It stays an aggregate so that SPos{0, 3, 0, 0, 32, 16} works.
struct SPos {
    int output, place, x, y, w, h;
    bool operator==(const SPos& o) const
    {
        return output == o.output && place == o.place && x == o.x && y == o.y && w == o.w && h == o.h;
    }
};

// gtest finds this through the namespace of SPos, so a failed EXPECT_EQ prints {0,3 @0,0 32x16}
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const SPos& p)
{
    return os << "{" << p.output << "," << p.place << " @" << p.x << "," << p.y << " " << p.w << "x" << p.h << "}";
}

SPos Decode(const SModulePos& m)
{
    // Positions and sizes are stored high byte first: bytes 0x01 0x00 read as 256. Bytes 0 and 1
    // are single values, and the four pairs start at 2, 4, 6 and 8.
    const auto be = [&m](int at) { return (m.bytes[at] << 8) | m.bytes[at + 1]; };
    return {m.bytes[0], m.bytes[1], be(2), be(4), be(6), be(8)};
}

// Inverse of Decode. Output and place keep their low 8 bits and the other four values their low
// 16, so test values must lie in 0..255 and 0..65535 to come back unchanged.
SModulePos Encode(int output, int place, int x, int y, int w, int h)
{
    SModulePos m{};
    m.bytes[0] = uint8_t(output);
    m.bytes[1] = uint8_t(place);
    const int v[4] = {x, y, w, h};
    for (int i = 0; i < 4; ++i) {
        m.bytes[2 + 2 * i] = uint8_t(v[i] >> 8);
        m.bytes[3 + 2 * i] = uint8_t(v[i]);
    }
    return m;
}

// Builds a set with just the fields the position tests vary; everything else keeps its constructor
// value. The card and module extents are narrowed to 16 bits.
std::unique_ptr<CHWParamRcvGeneral> Grid(int width, int height, int pw, int ph, int dir, uint8_t split)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->maxWidth = uint16_t(width);
    p->maxHeight = uint16_t(height);
    p->physicalModuleWidth = uint16_t(pw);
    p->physicalModuleHeight = uint16_t(ph);
    p->lineDir = dir;
    p->splitStyle = split;
    return p;
}

// Runs GetDefaultModulePos into a 64-entry array followed by a guard entry.
int Positions(CHWParamRcvGeneral& p, std::vector<SPos>& out, int& count)
{
    // Entry 64 lies just past the 64 entries the call may fill. It belongs to the vector, so a
    // write there is legal memory and shows up as a changed 0xEE byte.
    std::vector<SModulePos> list(65);
    std::memset(list.data(), 0xEE, list.size() * sizeof(SModulePos));
    // A value no call should return, so a count of 0 after a failure proves that the call wrote
    // it.
    count = -7;
    const int result = p.GetDefaultModulePos(&count, list.data());
    EXPECT_EQ(list[64].bytes[0], 0xEE) << "written past 64 entries";
    out.clear();
    // Both bounds matter: a negative count decodes nothing, and a count above 64 must not read the
    // guard or run past the vector.
    for (int i = 0; i < count && i < 64; ++i)
        out.push_back(Decode(list[size_t(i)]));
    return result;
}

} // namespace

// The default list follows the line direction, the split and its symmetric
// bit, and keeps only chain places 0 to 7.
TEST(RcvParamModulePos, DefaultPositions)
{
    std::vector<SPos> pos;
    int count = 0;

    // 128 / 32 = 4 columns and 64 / 16 = 4 rows give 16 entries, listed row by row. With direction
    // 0, place 0 is the rightmost module (x = 96) and places rise to the left; each row has its
    // own output.
    auto p = Grid(128, 64, 32, 16, 0, 0);
    ASSERT_EQ(Positions(*p, pos, count), 0);
    ASSERT_EQ(count, 16);
    EXPECT_EQ(pos[0], (SPos{0, 3, 0, 0, 32, 16}));
    EXPECT_EQ(pos[1], (SPos{0, 2, 32, 0, 32, 16}));
    EXPECT_EQ(pos[2], (SPos{0, 1, 64, 0, 32, 16}));
    EXPECT_EQ(pos[3], (SPos{0, 0, 96, 0, 32, 16}));
    EXPECT_EQ(pos[15], (SPos{3, 0, 96, 48, 32, 16}));

    // Sixteen modules in a row: only places 0 to 7.
    p = Grid(256, 16, 16, 16, 0, 0);
    ASSERT_EQ(Positions(*p, pos, count), 0);
    ASSERT_EQ(count, 8);
    // Of 16 columns the left eight would be places 15 to 8 and are dropped, so the list begins at
    // x = 128 with place 7.
    EXPECT_EQ(pos[0], (SPos{0, 7, 128, 0, 16, 16}));
    EXPECT_EQ(pos[7], (SPos{0, 0, 240, 0, 16, 16}));
    // With the direction reversed, places count from the left, so the kept modules are now those
    // at x = 0 to 112.
    p->lineDir = 1;
    ASSERT_EQ(Positions(*p, pos, count), 0);
    ASSERT_EQ(count, 8);
    EXPECT_EQ(pos[0], (SPos{0, 0, 0, 0, 16, 16}));
    EXPECT_EQ(pos[7], (SPos{0, 7, 112, 0, 16, 16}));

    // Two segments left to right over 8 columns, then with the symmetric bit.
    p = Grid(128, 32, 16, 16, 1, 0x01);
    ASSERT_EQ(Positions(*p, pos, count), 0);
    ASSERT_EQ(count, 16);
    // Pairs of output and place by column. Each segment spans 4 of the 8 columns, and the left one
    // has the higher output.
    const int plain[8][2] = {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {0, 0}, {0, 1}, {0, 2}, {0, 3}};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(pos[size_t(c)].output, plain[c][0]) << c;
        EXPECT_EQ(pos[size_t(c)].place, plain[c][1]) << c;
        // The second row follows at index 8. Each row uses two outputs, so its outputs are 2
        // higher: 3 on the left and 2 on the right.
        EXPECT_EQ(pos[size_t(8 + c)].output, plain[c][0] + 2) << c;
    }
    // Bit 0 still gives two segments, and bit 1 adds the symmetry. Outputs stay as they were, but
    // the left segment's places turn round, so both chains have place 0 at the middle of the row.
    p->splitStyle = 0x03;
    ASSERT_EQ(Positions(*p, pos, count), 0);
    const int places[8] = {3, 2, 1, 0, 0, 1, 2, 3};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(pos[size_t(c)].output, plain[c][0]) << c;
        EXPECT_EQ(pos[size_t(c)].place, places[c]) << c;
    }

    // Vertical: top to bottom with two segments, chains start where the data
    // leaves the line.
    p = Grid(32, 64, 16, 16, 2, 0x01);
    ASSERT_EQ(Positions(*p, pos, count), 0);
    ASSERT_EQ(count, 8);
    // Column 0 walked from the bottom: rows 3, 2 are segment 0, rows 1, 0 segment 1.
    EXPECT_EQ(pos[0], (SPos{0, 1, 0, 48, 16, 16}));
    EXPECT_EQ(pos[1], (SPos{0, 0, 0, 32, 16, 16}));
    EXPECT_EQ(pos[2], (SPos{1, 1, 0, 16, 16, 16}));
    EXPECT_EQ(pos[3], (SPos{1, 0, 0, 0, 16, 16}));
    // Column 0 took outputs 0 and 1 for its two segments, so column 1 starts at 2.
    EXPECT_EQ(pos[4].output, 2);
    p->lineDir = 3;
    ASSERT_EQ(Positions(*p, pos, count), 0);
    // Direction 3 lists column 1 (x = 16) first and gives it outputs 0 and 1. Rows still run from
    // the bottom, but places now rise downwards within a segment: row 1 is place 0's neighbour
    // above, and y = 0 holds place 1 of output 0.
    EXPECT_EQ(pos[0], (SPos{1, 0, 16, 48, 16, 16}));
    EXPECT_EQ(pos[3], (SPos{0, 1, 16, 0, 16, 16}));
}

// Sizes and splits the default list cannot serve give E_FAIL and a count
// of 0; a direction outside 0..3 is reported.
TEST(RcvParamModulePos, DefaultPositionFailures)
{
    // Each row breaks one condition: 112 / 16 = 7 modules cannot be halved, 8 cannot be cut in
    // three, 100 / 32 and 70 / 16 leave a remainder, and 9 x 8 = 72 modules exceed the 64 entries.
    const struct {
        int width, height, pw, ph, dir;
        uint8_t split;
        const char* what;
    } cases[] = {
        {112, 16, 16, 16, 0, 0x01, "two segments, odd modules per line"},
        {16, 112, 16, 16, 2, 0x01, "two segments, odd modules per column"},
        {128, 16, 16, 16, 1, 0x19, "three segments over eight modules"},
        {100, 64, 32, 16, 0, 0x00, "width does not divide"},
        {128, 70, 32, 16, 0, 0x00, "height does not divide"},
        {128, 64, 0, 16, 0, 0x00, "no module width"},
        {144, 128, 16, 16, 0, 0x00, "72 modules"},
        {64, 64, 16, 16, 0, 0x49, "nine segments"},
    };
    for (const auto& c : cases) {
        auto p = Grid(c.width, c.height, c.pw, c.ph, c.dir, c.split);
        std::vector<SPos> pos;
        int count = 0;
        EXPECT_EQ(Positions(*p, pos, count), E_FAIL) << c.what;
        EXPECT_EQ(count, 0) << c.what;
    }

    // Created after the loop, so the count below covers just the bad direction and none of the
    // table's cases.
    tqtest::AssertCapture capture;
    auto p = Grid(64, 64, 16, 16, 4, 0);
    std::vector<SPos> pos;
    int count = 0;
    EXPECT_EQ(Positions(*p, pos, count), E_FAIL);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Reports()[0].expression, "0");

    // Null arguments: E_FAIL; a direction function reports them.
    SModulePos one[64];
    EXPECT_EQ(p->GetDefaultModulePos(&count, nullptr), E_FAIL);
    EXPECT_EQ(p->GetDefaultModulePos(nullptr, one), E_FAIL);
    // Called directly, past the choice by direction, so the function's own argument check is
    // reached. The last report is read because the number of earlier ones is not what matters
    // here.
    EXPECT_EQ(p->GetDefaultModulePosT2B(nullptr, one), E_FAIL);
    EXPECT_EQ(capture.Reports().back().expression, "pCount && pModulePos");
}

// Column void lines widen a full 8 x 8 grid to ten columns: refused
// instead of writing 80 entries into a 64-entry array.
TEST(RcvParamModulePos, VoidLinesCannotOverrunTheList)
{
    // 128 / 16 gives 8 columns and 8 rows, exactly 64 entries, so any growth in width is too much.
    auto p = Grid(128, 128, 16, 16, 2, 0);
    p->SetVoidLineMode(1);
    p->SetVoidLineStart(64);
    p->SetVoidLineInterval(64);
    p->SetVoidLineCount(16);
    // Void columns come in groups of 16, at 64 and again 64 later: (128 - 64) / 64 + 1 = 2 groups,
    // so 128 + 32 = 160, or ten columns. Without this growth the refusal below would test nothing.
    ASSERT_EQ(p->GetRcvMaxWidth(), 160);
    std::vector<SPos> pos;
    int count = 0;
    EXPECT_EQ(Positions(*p, pos, count), E_FAIL);
    EXPECT_EQ(count, 0);
    SModulePos list[64];
    // Nonzero beforehand, so the 0 afterwards must come from the direction function itself, which
    // has to hold the limit without its caller.
    count = 5;
    EXPECT_EQ(p->GetDefaultModulePosT2B(&count, list), E_FAIL);
    EXPECT_EQ(count, 0);
}

// Rotations and mirroring of the custom list; a quarter turn and back with
// the sizes exchanged restores it.
TEST(RcvParamModulePos, CustomListTransforms)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->maxWidth = 128;
    p->maxHeight = 64;
    p->customModulePosEnabled = 1;
    p->customModulePosCount = 2;
    p->customModulePos[0] = Encode(4, 1, 0, 0, 32, 16);
    p->customModulePos[1] = Encode(5, 2, 32, 16, 32, 16);
    // This entry lies beyond the count of 2, so the transforms must leave it alone.
    p->customModulePos[2] = Encode(9, 9, 1, 2, 3, 4);
    // A quarter turn maps x to maxHeight - y - h and y to the old x, and exchanges w and h. Entry
    // 1: 64 - 16 - 16 = 32, y = 32, size 16x32.
    p->SetModulePos_R90();
    EXPECT_EQ(Decode(p->customModulePos[0]), (SPos{4, 1, 48, 0, 16, 32}));
    EXPECT_EQ(Decode(p->customModulePos[1]), (SPos{5, 2, 32, 32, 16, 32}));
    EXPECT_EQ(Decode(p->customModulePos[2]), (SPos{9, 9, 1, 2, 3, 4}));
    // The way back must measure against the turned card, so the test exchanges the sizes before
    // the call. Entry 1 then gets y = 64 - 32 - 16 = 16.
    p->maxWidth = 64;
    p->maxHeight = 128;
    p->SetModulePos_R270();
    EXPECT_EQ(Decode(p->customModulePos[0]), (SPos{4, 1, 0, 0, 32, 16}));
    EXPECT_EQ(Decode(p->customModulePos[1]), (SPos{5, 2, 32, 16, 32, 16}));

    p->maxWidth = 128;
    p->maxHeight = 64;
    // A half turn measures both axes from the far edge: x = 128 - 32 - 32 = 64, y = 64 - 16 - 16 =
    // 32.
    p->SetModulePos_R180();
    EXPECT_EQ(Decode(p->customModulePos[1]), (SPos{5, 2, 64, 32, 32, 16}));
    // Mirroring changes x alone: 128 - 64 - 32 = 32.
    p->SetModulePos_Mirror();
    EXPECT_EQ(Decode(p->customModulePos[1]), (SPos{5, 2, 32, 32, 32, 16}));

    EXPECT_TRUE(p->GetIsSetCustomModulePosSusseed());
    // 100 + 32 = 132 runs past the width of 128, which fails the check; with the custom list
    // switched off, the same entry passes.
    p->customModulePos[0] = Encode(0, 0, 100, 0, 32, 16);
    EXPECT_FALSE(p->GetIsSetCustomModulePosSusseed());
    p->customModulePosEnabled = 0;
    EXPECT_TRUE(p->GetIsSetCustomModulePosSusseed());

    p->ResetCustomModulePosPosInfo();
    EXPECT_EQ(p->customModulePosCount, 0);
    EXPECT_EQ(Decode(p->customModulePos[1]), (SPos{0, 0, 0, 0, 0, 0}));
}

// A change of line direction and a turn of the cabinet pick the transform
// of their tables.
TEST(RcvParamModulePos, DirectionAndRotationUpdates)
{
    enum T { N, R90, R180, R270, M };
    const auto apply = [](CHWParamRcvGeneral& p, T t) {
        switch (t) {
        case R90: p.SetModulePos_R90(); break;
        case R180: p.SetModulePos_R180(); break;
        case R270: p.SetModulePos_R270(); break;
        case M: p.SetModulePos_Mirror(); break;
        default: break;
        }
    };
    // The module sits off centre on a card that is not square, so every transform gives a
    // different result: R90 (24,16), R180 (48,24), R270 (8,48), mirror (48,8).
    const auto fresh = [] {
        auto p = std::make_unique<CHWParamRcvGeneral>();
        p->maxWidth = 96;
        p->maxHeight = 48;
        p->customModulePosCount = 1;
        p->customModulePos[0] = Encode(1, 2, 16, 8, 32, 16);
        return p;
    };
    // from x to: the transforms in order.
    const std::vector<T> table[4][4] = {
        {{}, {M}, {R270}, {R90}},
        {{M}, {}, {R90}, {R270}},
        {{R90}, {M, R270}, {}, {R180}},
        {{R270}, {R90}, {R180}, {}},
    };
    for (int from = 0; from < 4; ++from) {
        for (int to = 0; to < 4; ++to) {
            auto p = fresh();
            auto q = fresh();
            p->UpdateModulePos(from, to);
            // Order counts for 2 to 1: mirror then R270 gives x = 8, the reverse gives x = 72. The
            // card sizes stay at 96 x 48 between the two steps.
            for (T t : table[from][to])
                apply(*q, t);
            EXPECT_EQ(Decode(p->customModulePos[0]), Decode(q->customModulePos[0])) << from << "->" << to;
        }
    }
    auto p = fresh();
    p->UpdateModulePos(0, 3);
    // Fixed numbers, since the loop only compares two results of the same transforms: x = 48 - 8 -
    // 16 = 24, y = 16.
    EXPECT_EQ(Decode(p->customModulePos[0]), (SPos{1, 2, 24, 16, 16, 32}));
    p = fresh();
    p->UpdateModulePos(5, 0);
    EXPECT_EQ(Decode(p->customModulePos[0]), (SPos{1, 2, 16, 8, 32, 16}));

    // Rotation indexes: the turn from old to new in degrees.
    const struct {
        int from, to;
        T turn;
    } rotations[] = {{1, 3, R180}, {3, 1, R180}, {0, 1, R90}, {1, 0, R270}, {2, 2, N}, {5, 1, R90}, {0, 7, N}};
    // The turn is the difference of the indexes in quarter turns, modulo four: 1 to 0 is -90,
    // hence R270. An index out of range acts as 0, so 5 to 1 is R90 and 0 to 7 is no turn.
    for (const auto& r : rotations) {
        for (int shape = 0; shape < 2; ++shape) {
            auto a = fresh();
            auto b = fresh();
            if (shape)
                a->UpdateShape_ModulePos(r.from, r.to);
            else
                a->UpdateMulti_ModulePos(r.from, r.to);
            apply(*b, r.turn);
            EXPECT_EQ(Decode(a->customModulePos[0]), Decode(b->customModulePos[0])) << r.from << "->" << r.to;
        }
    }
}

// Line direction, extents, module counts and inputs per module.
TEST(RcvParamModulePos, LineDirectionAndExtents)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->moduleWidth = 32;
    p->moduleHeight = 16;
    p->physicalModuleWidth = 64;
    p->physicalModuleHeight = 32;
    p->maxWidth = 100;
    p->maxHeight = 40;
    p->SetLineDirEx(1);
    EXPECT_EQ(p->moduleWidth, 32);
    EXPECT_TRUE(p->IsLineDirHorizontal());
    EXPECT_EQ(p->GetMaxInLineDir(), 100);
    EXPECT_EQ(p->GetMaxVertLineDir(), 40);
    // The count along the line rounds up (100 / 32 gives 4), while the count across it rounds down
    // (40 / 16 gives 2).
    EXPECT_EQ(p->GetModuleCountInLineDir(), 4);
    EXPECT_EQ(p->GetModuleCountVertLineDir(), 2);
    EXPECT_EQ(p->GetModuleInputCount(), 2);

    // Going from a horizontal to a vertical direction exchanges width and height of both module
    // sizes, but not the card's extents.
    p->SetLineDirEx(3);
    EXPECT_EQ(p->lineDir, 3);
    EXPECT_EQ(p->moduleWidth, 16);
    EXPECT_EQ(p->moduleHeight, 32);
    EXPECT_EQ(p->physicalModuleWidth, 32);
    EXPECT_EQ(p->physicalModuleHeight, 64);
    EXPECT_FALSE(p->IsLineDirHorizontal());
    EXPECT_EQ(p->GetMaxInLineDir(), 40);
    EXPECT_EQ(p->GetModuleCountInLineDir(), 2);
    EXPECT_EQ(p->GetModuleCountVertLineDir(), 6);
    EXPECT_EQ(p->GetModuleInputCount(), 2);
    // From 3 to 2 the line stays vertical, so the sizes must not be exchanged a second time.
    p->SetLineDirEx(2);
    EXPECT_EQ(p->moduleWidth, 16);

    // Another direction: reported, 0 or the extent passed in.
    tqtest::AssertCapture capture;
    p->SetLineDir(7);
    EXPECT_FALSE(p->IsLineDirHorizontal());
    EXPECT_EQ(p->GetMaxInLineDir(), 0);
    EXPECT_EQ(p->GetModuleCountInLineDir(), 0);
    EXPECT_EQ(p->GetModuleCountVertLineDir(), 0);
    EXPECT_EQ(p->GetModuleInputCount(), 1);
    EXPECT_EQ(p->GetMaxInLineDirEx(50), 50);
    // Fewer reports than calls: some of the fallbacks above are silent.
    EXPECT_EQ(capture.Count(), 2u);

    // A module size of 0 (a damaged file) counts no modules.
    p->SetLineDir(0);
    p->moduleWidth = 0;
    p->moduleHeight = 0;
    EXPECT_EQ(p->GetModuleCountInLineDir(), 0);
    EXPECT_EQ(p->GetModuleCountVertLineDir(), 0);
    EXPECT_EQ(p->GetModuleInputCount(), 1);
}

// Void lines across the line grow an extent along it.
TEST(RcvParamModulePos, ExtentWithVoidLines)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->moduleWidth = 32;
    p->moduleHeight = 32;
    p->SetVoidLineMode(1);
    p->SetVoidLineStart(10);
    p->SetVoidLineInterval(20);
    p->SetVoidLineCount(2);
    p->SetLineDir(0);
    // Groups of 2 start at 10 and repeat every 20: (100 - 10) / 20 + 1 = 5 groups add 10. An
    // extent of 25 meets one group, and 5 ends before the first.
    EXPECT_EQ(p->GetMaxInLineDirEx(100), 110);
    EXPECT_EQ(p->GetMaxInLineDirEx(25), 27);
    EXPECT_EQ(p->GetMaxInLineDirEx(5), 5);
    // Mode 1 inserts columns, which do not lengthen a vertical line; mode 0 inserts rows, which
    // do.
    p->SetLineDir(2);
    EXPECT_EQ(p->GetMaxInLineDirEx(100), 100);
    p->SetVoidLineMode(0);
    EXPECT_EQ(p->GetMaxInLineDirEx(100), 110);
    p->customVoidLineEnabled = 1;
    // The enabled table replaces the regular void lines rather than adding to them. Even for an
    // extent of 100 the added amount is the last entry of a 2048-entry half: 2047 for vertical
    // lines, 4095 for horizontal ones.
    p->voidLineTable[2047] = 3;
    p->voidLineTable[4095] = 5;
    EXPECT_EQ(p->GetMaxInLineDirEx(100), 103);
    p->SetLineDir(1);
    EXPECT_EQ(p->GetMaxInLineDirEx(100), 105);
}

// Output counts by output mode and extend style; serial type, hub type and
// the special-module byte.
TEST(RcvParamModulePos, OutputsAndSettings)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    const struct {
        uint8_t mode, extend;
        int count, countEx, real, model;
    } cases[] = {
        {0, 0x00, 16, 16, 16, 0}, {0, 0x01, 32, 32, 20, 0}, {1, 0x00, 32, 32, 32, 0},
        {2, 0x00, 64, 16, 16, 0}, {3, 0x00, 16, 64, 64, 0}, {5, 0x00, 16, 128, 128, 0},
        {0, 0x10, 16, 32, 20, 0}, {0, 0x04, 16, 32, 20, 2}, {0, 0x06, 16, 32, 24, 3},
        {0, 0x08, 16, 32, 28, 4}, {0, 0x0A, 16, 32, 32, 5}, {0, 0x0C, 16, 64, 64, 6},
        {0, 0x0E, 16, 128, 128, 7}, {0, 0x02, 16, 16, 16, 1}, {0x21, 0x00, 32, 32, 32, 0},
    };
    for (const auto& c : cases) {
        p->outputMode = c.mode;
        p->outputExtendStyle = c.extend;
        // The int casts make gtest print numbers; a uint8_t would be streamed as a character.
        EXPECT_EQ(p->GetOutputCount(), c.count) << int(c.mode) << "/" << int(c.extend);
        EXPECT_EQ(p->GetOutputCountEx(), c.countEx) << int(c.mode) << "/" << int(c.extend);
        EXPECT_EQ(p->GetRealOutPutCount(), c.real) << int(c.mode) << "/" << int(c.extend);
        // The model is bits 1 to 3 of the extend style: 0x0A gives 5, while 0x01 and 0x10 give 0.
        EXPECT_EQ(p->GetOutPutModel(), c.model) << int(c.extend);
    }
    p->outputExtendStyle = 0x2C;
    // Replaces just the upper field, 2 by 1; the 0xC in the low bits, which holds the model, must
    // survive.
    p->SetOutputExtendStyle(1);
    EXPECT_EQ(p->outputExtendStyle, 0x1C);
    EXPECT_EQ(p->GetChipPinCount(), 16);

    tqtest::AssertCapture capture;
    p->SetSerialType(2);
    // The type goes into the high nibble and bit 0 is set with it.
    EXPECT_EQ(p->serialType, 0x21);
    EXPECT_EQ(p->GetSerialType(), 2);
    p->SetSerialType(0);
    EXPECT_EQ(p->GetSerialType(), 0);
    EXPECT_EQ(capture.Count(), 0u);
    // An unknown type is reported and stored as it is; its high nibble is 0, so it reads back as
    // type 0.
    p->SetSerialType(5);
    EXPECT_EQ(p->serialType, 5);
    EXPECT_EQ(p->GetSerialType(), 0);
    EXPECT_EQ(capture.Count(), 1u);

    p->SetHubType(-3);
    EXPECT_EQ(p->GetHubType(), -3);
    EXPECT_EQ(p->GetSpMoudleSetting(), 0);
    p->spModuleEnabled = 1;
    // The enable flag is bit 7 of a signed byte and the type sits below it: 0x80 is -128, 0x81 is
    // -127.
    EXPECT_EQ(p->GetSpMoudleSetting(), -128);
    p->spModuleType = 1;
    EXPECT_EQ(p->GetSpMoudleSetting(), -127);
    p->splitStyle = 0x03;
    // The symmetric bit is not part of the split style that is read back.
    EXPECT_EQ(p->GetSplitStyle(), 1);
}
