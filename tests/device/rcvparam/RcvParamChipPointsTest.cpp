// The pixels each chip of a module drives, the module blocks of an area
// with their output and chain place, and the chip pixel lists of a card.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// A width x height module at the given scan, its pixel sequence row by row
// (pixel i on line i / per, position i % per), one output per data group.
std::unique_ptr<CHWParamRcvGeneral> Module(int width, int height, int scan)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->moduleWidth = uint16_t(width);
    p->moduleHeight = uint16_t(height);
    p->scanMode = uint8_t(scan);
    p->voidPointCount = 0;
    p->voidPointMode = 0;
    p->lineDir = 0;
    p->splitStyle = 0;
    p->outputMode = 0;
    p->outputExtendStyle = 0;
    for (int i = 0; i < 128; ++i)
        p->dataSwap[i] = uint8_t(i);
    std::memset(p->voidPointMap, 0, sizeof(p->voidPointMap));
    const int per = width * height / scan;
    for (int i = 0; i < width * height; ++i) {
        SPixelSequence e{uint8_t(i / per), uint16_t(i % per)};
        p->SetPixelSequence(i, &e);
    }
    return p;
}

} // namespace

// Chips split each scan line into runs of 16 positions, the last run first.
TEST(RcvParamChipPoints, ChipPixelLists)
{
    std::vector<SChipPointsInfo> chips;
    auto p = Module(16, 8, 8);
    ASSERT_EQ(p->GetChipPointInfos(chips), 0);
    ASSERT_EQ(chips.size(), 1u);
    ASSERT_EQ(chips[0].count, 128);
    for (int j = 0; j < 128; ++j) {
        ASSERT_EQ(chips[0].points[j].x, j % 16) << j;
        ASSERT_EQ(chips[0].points[j].y, j / 16) << j;
    }

    // Scan 4: 32 positions per line; 0..15 belong to the second chip.
    p = Module(16, 8, 4);
    ASSERT_EQ(p->GetChipPointInfos(chips), 0);
    ASSERT_EQ(chips.size(), 2u);
    ASSERT_EQ(chips[0].count, 64);
    ASSERT_EQ(chips[1].count, 64);
    for (int n = 0; n < 64; ++n) {
        EXPECT_EQ(chips[1].points[n].y % 2, 0) << n;
        EXPECT_EQ(chips[0].points[n].y % 2, 1) << n;
    }
    EXPECT_EQ(chips[1].points[16].x, 0);
    EXPECT_EQ(chips[1].points[16].y, 2);

    // A list is emptied first; fewer than 16 positions per line make no chip.
    p = Module(4, 2, 1);
    ASSERT_EQ(p->GetChipPointInfos(chips), 0);
    EXPECT_TRUE(chips.empty());
}

// With mapped void points, a pixel's data position skips the void ones;
// positions pushed past the last chip belong to no chip.
TEST(RcvParamChipPoints, VoidPointsAndPositionsPastTheLastChip)
{
    auto p = Module(16, 8, 8);
    p->voidPointCount = 1;
    p->voidPointMode = 2;
    p->voidPointMap[0] = 0x02 << 6; // position 3
    std::vector<SChipPointsInfo> chips;
    ASSERT_EQ(p->GetChipPointInfos(chips), 0);
    ASSERT_EQ(chips.size(), 1u);
    // Position 15 of every line moves to 16: one pixel per row is dropped.
    ASSERT_EQ(chips[0].count, 120);
    for (int n = 0; n < chips[0].count; ++n)
        ASSERT_NE(chips[0].points[n].x, 15) << n;

    // The same with the map switched off: every pixel has its chip.
    p->voidPointMode = 0;
    ASSERT_EQ(p->GetChipPointInfos(chips), 0);
    EXPECT_EQ(chips[0].count, 128);

    // A sequence entry far past the last chip is skipped, not indexed.
    SPixelSequence far{0, 4000};
    p->SetPixelSequence(5, &far);
    ASSERT_EQ(p->GetChipPointInfos(chips), 0);
    EXPECT_EQ(chips[0].count, 127);
}

// Block output and place by line direction and split byte (identity swap).
TEST(RcvParamChipPoints, ModuleBlocks)
{
    struct Case {
        const char* name;
        int dir;
        int split;
        int cols;
        int rows;
        std::vector<int> outputs; // row by row
        std::vector<int> places;
    };
    const Case cases[] = {
        {"dir 1", 1, 0, 3, 2, {0, 0, 0, 1, 1, 1}, {0, 1, 2, 0, 1, 2}},
        {"dir 2", 2, 0, 3, 2, {0, 1, 2, 0, 1, 2}, {0, 0, 0, 1, 1, 1}},
        {"dir 3", 3, 0, 3, 2, {0, 1, 2, 0, 1, 2}, {1, 1, 1, 0, 0, 0}},
        {"dir 0 split 0", 0, 0, 3, 1, {0, 0, 0}, {2, 1, 0}},
        {"dir 0 split 1", 0, 1, 4, 1, {8, 8, 0, 0}, {1, 0, 1, 0}},
        {"dir 0 split 3", 0, 3, 8, 1, {8, 8, 8, 8, 0, 0, 0, 0}, {3, 2, 1, 0, 0, 1, 2, 3}},
        {"dir 0 split 5", 0, 5, 8, 1, {12, 12, 8, 8, 4, 4, 0, 0}, {1, 0, 1, 0, 1, 0, 1, 0}},
        {"dir 0 split 3, two rows", 0, 3, 2, 2, {8, 0, 9, 1}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = Module(32, 16, 8);
        p->lineDir = c.dir;
        p->splitStyle = uint8_t(c.split);
        std::vector<SMoudleBlockInfo> blocks(3);
        ASSERT_EQ(p->GetLogicalMoudleBlockInfo(blocks, c.cols * 32, c.rows * 16), 0);
        ASSERT_EQ(blocks.size(), size_t(c.cols * c.rows));
        for (size_t b = 0; b < blocks.size(); ++b) {
            EXPECT_EQ(blocks[b].output, c.outputs[b]) << b;
            EXPECT_EQ(blocks[b].place, c.places[b]) << b;
            EXPECT_EQ(blocks[b].x, int(b % size_t(c.cols)) * 32) << b;
            EXPECT_EQ(blocks[b].y, int(b / size_t(c.cols)) * 16) << b;
            EXPECT_EQ(blocks[b].width, 32);
            EXPECT_EQ(blocks[b].height, 16);
        }
        std::vector<SMoudleBlockInfo> physical;
        ASSERT_EQ(p->GetPysicalMoudleBlockInfo(physical, c.cols * 32, c.rows * 16), 0);
        ASSERT_EQ(physical.size(), blocks.size());
        EXPECT_EQ(std::memcmp(physical.data(), blocks.data(), blocks.size() * sizeof(SMoudleBlockInfo)), 0);
    }
}

// Areas: partial modules are not covered, zero sizes fail, and a list of
// the wrong length or an unusable area is left as it is.
TEST(RcvParamChipPoints, BlockAreas)
{
    auto p = Module(32, 16, 8);
    p->lineDir = 1;
    std::vector<SMoudleBlockInfo> blocks;
    ASSERT_EQ(p->GetLogicalMoudleBlockInfo(blocks, 100, 16), 0);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[2].x, 64);

    const struct {
        int w, h, mw;
    } refusals[] = {{0, 16, 32}, {100, 0, 32}, {100, 16, 0}, {-32, 16, 32}, {70000, 16, 32}};
    for (const auto& r : refusals) {
        p->moduleWidth = uint16_t(r.mw);
        blocks.assign(2, SMoudleBlockInfo{1, 1, 1, 1, 1, 1});
        EXPECT_EQ(p->GetLogicalMoudleBlockInfo(blocks, r.w, r.h), E_FAIL) << r.w << "x" << r.h;
        EXPECT_TRUE(blocks.empty());
        EXPECT_EQ(p->GetPysicalMoudleBlockInfo(blocks, r.w, r.h), E_FAIL);
    }

    p->moduleWidth = 32;
    blocks.assign(2, SMoudleBlockInfo{7, 7, 7, 7, 7, 7});
    SRect area;
    area.left = 10;
    area.right = 10 + 96; // 3 columns: the list does not match
    area.bottom = 16;
    p->InitFlashMoudleIndex(blocks, area, 1, 1, false);
    EXPECT_EQ(blocks[0].output, 7);
    area.right = 10 + 64;
    p->InitFlashMoudleIndex(blocks, area, 1, 1, false);
    EXPECT_EQ(blocks[1].x, 10 + 32);
    // A direction outside 0..3 writes no position.
    blocks.assign(2, SMoudleBlockInfo{1, 1, 7, 7, 7, 7});
    p->InitFlashMoudleIndex(blocks, area, 1, 9, false);
    EXPECT_EQ(blocks[1].x, 7);
    EXPECT_EQ(blocks[1].output, 1);
}

// The card's chip lists: per output, one copy of every chip list per
// module in chain order, moved to the module; modules whose data group has
// no output are left out.
TEST(RcvParamChipPoints, CardChipLists)
{
    auto p = Module(16, 8, 8);
    p->lineDir = 1; // output = row, place = column
    SRcvChipPointsInfo info;
    ASSERT_EQ(p->GetCardChipPointInfos(32, 16, info), 0);
    ASSERT_EQ(info.lists[0].size(), 2u);
    ASSERT_EQ(info.lists[1].size(), 2u);
    for (int o = 2; o < 16; ++o)
        EXPECT_TRUE(info.lists[o].empty()) << o;
    EXPECT_EQ(info.lists[0][1].count, 128);
    EXPECT_EQ(info.lists[0][1].points[0].x, 16);
    EXPECT_EQ(info.lists[0][1].points[0].y, 0);
    EXPECT_EQ(info.lists[1][0].points[17].x, 1);
    EXPECT_EQ(info.lists[1][0].points[17].y, 9);

    // 18 columns top to bottom: data groups 16 and 17 have no output.
    p->lineDir = 2;
    SRcvChipPointsInfo wide;
    std::vector<SMoudleBlockInfo> blocks;
    ASSERT_EQ(p->GetLogicalMoudleBlockInfo(blocks, 18 * 16, 8), 0);
    EXPECT_EQ(blocks[16].output, 255);
    EXPECT_EQ(blocks[17].output, 255);
    ASSERT_EQ(p->GetCardChipPointInfos(18 * 16, 8, wide), 0);
    for (int o = 0; o < 16; ++o) {
        ASSERT_EQ(wide.lists[o].size(), 1u) << o;
        EXPECT_EQ(wide.lists[o][0].points[0].x, o * 16);
    }

    SRcvChipPointsInfo none;
    EXPECT_EQ(p->GetCardChipPointInfos(0, 8, none), E_FAIL);
    for (const auto& list : none.lists)
        EXPECT_TRUE(list.empty());
}
