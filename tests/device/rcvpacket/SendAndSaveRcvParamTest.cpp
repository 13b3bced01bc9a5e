// The anti-pixel-sequence packs and the anti-void-line packs built from a
// parameter set.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/ResultCodes.h"
#include "rcvparam/packs/SendAndSaveRcvParam.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

std::vector<SAntiPixelSequencePack> FreshPacks()
{
    std::vector<SAntiPixelSequencePack> packs(64);
    for (auto& pack : packs) {
        std::memset(&pack, 0, sizeof(pack));
        pack.head[0] = 0x83;
    }
    return packs;
}

const uint8_t* Entry(const std::vector<SAntiPixelSequencePack>& packs, int position)
{
    return packs[size_t(position / 256)].entries + 3 * (position % 256);
}

} // namespace

// Each pixel of the module lands at its data position with its column and
// row; void points and unused positions keep the void flag.
TEST(SendAndSaveRcvParam, AntiPixelSequence)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->moduleWidth = 4;
    p->moduleHeight = 2;
    p->scanMode = 2; // 4 points a line
    p->voidPointCount = 1;
    p->voidPointMode = 2;
    p->voidPointMap[0] = 0x02 << 2; // position 1 is void
    // Row-major pixels: scan line = row, position = column.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col) {
            SPixelSequence e{uint8_t(row), uint16_t(col)};
            p->SetPixelSequence(row * 4 + col, &e);
        }
    auto packs = FreshPacks();
    int count = -1;
    ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetAntiPixelSequence(packs.data(), &count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(packs[0].head[0], 0x83);
    EXPECT_EQ(packs[0].head[3], 0);
    EXPECT_EQ(packs[0].head[6], 0);
    EXPECT_EQ(packs[0].head[7], 8);
    // Line 0: positions 0, 2, 3, 4 carry columns 0..3 of row 0; position 1
    // is void. Line 1 starts at position 5.
    const struct {
        int position, b0, b1, b2;
    } expected[] = {{0, 0x00, 0x00, 0x00}, {1, 0xC0, 0x00, 0x00}, {2, 0x00, 0x08, 0x00}, {3, 0x00, 0x10, 0x00},
                    {4, 0x00, 0x18, 0x00}, {5, 0x00, 0x00, 0x01}, {6, 0xC0, 0x00, 0x00}, {9, 0x00, 0x18, 0x01},
                    {10, 0x00, 0x00, 0x00}};
    for (const auto& e : expected) {
        const uint8_t* b = Entry(packs, e.position);
        EXPECT_EQ(b[0], e.b0) << e.position;
        EXPECT_EQ(b[1], e.b1) << e.position;
        EXPECT_EQ(b[2], e.b2) << e.position;
    }
    // Packs beyond the count stay as prepared.
    EXPECT_EQ(packs[1].head[3], 0);
    EXPECT_EQ(packs[1].entries[0], 0);

    EXPECT_EQ(CSendAndSaveRcvParam(p.get()).GetAntiPixelSequence(nullptr, &count), hvn::E_NULL_ARG);
    EXPECT_EQ(CSendAndSaveRcvParam(p.get()).GetAntiPixelSequence(packs.data(), nullptr), hvn::E_NULL_ARG);
    EXPECT_EQ(p->GetAntiPixelSequence(nullptr, nullptr), hvn::E_NULL_ARG);
}

// Large coordinates split over the entry's bit fields; column-wise
// directions put the column in the y field; the count never passes 64 packs.
TEST(SendAndSaveRcvParam, AntiPixelFieldsAndLimits)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->moduleWidth = 1;
    p->moduleHeight = 400;
    p->scanMode = 1;
    p->lineDir = 2; // column a = 0, row b
    for (int i = 0; i < 400; ++i) {
        SPixelSequence e{0, uint16_t(i)};
        p->SetPixelSequence(i, &e);
    }
    auto packs = FreshPacks();
    int count = 0;
    ASSERT_EQ(p->GetAntiPixelSequence(packs.data(), &count), 0);
    EXPECT_EQ(count, 2);
    // Position 300 holds row 300 in the x field: 300 = 0b01001 01100.
    const uint8_t* b = Entry(packs, 300);
    EXPECT_EQ(b[0], 300 >> 5);
    EXPECT_EQ(b[1], (300 & 0x1F) << 3);
    EXPECT_EQ(b[2], 0);
    EXPECT_EQ(packs[1].head[3], 1);
    EXPECT_EQ(packs[1].head[6], 400 >> 8);
    EXPECT_EQ(packs[1].head[7], 400 & 0xFF);

    // Row-wise: row index 300 goes to byte 2 (44) and byte 1 bits 0-2 (1).
    p->moduleWidth = 1;
    p->moduleHeight = 400;
    p->lineDir = 0;
    packs = FreshPacks();
    ASSERT_EQ(p->GetAntiPixelSequence(packs.data(), &count), 0);
    b = Entry(packs, 300);
    EXPECT_EQ(b[2], 44);
    EXPECT_EQ(b[1] & 0x07, 1);

    // 128 x 256 pixels at one line: 32768 positions, 64 packs, nothing
    // written past them.
    p->moduleWidth = 128;
    p->moduleHeight = 256;
    p->scanMode = 1;
    packs = FreshPacks();
    ASSERT_EQ(p->GetAntiPixelSequence(packs.data(), &count), 0);
    EXPECT_EQ(count, 64);
    EXPECT_EQ(packs[63].head[3], 63);

    // A pixel whose position has no real point on its line is not placed.
    p->moduleWidth = 2;
    p->moduleHeight = 1;
    p->scanMode = 1;
    p->voidPointMode = 2;
    std::memset(p->voidPointMap, 0xAA, sizeof(p->voidPointMap));
    packs = FreshPacks();
    ASSERT_EQ(p->GetAntiPixelSequence(packs.data(), &count), 0);
    EXPECT_EQ(Entry(packs, 0)[0], 0xC0);
    EXPECT_EQ(Entry(packs, 1)[0], 0xC0);
}

// Four or eight anti-void-line packs carry the table's blocks in the
// card's order.
TEST(SendAndSaveRcvParam, AntiVoidLinePacks)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    for (int i = 10; i < 2048; ++i)
        p->voidLineTable[size_t(i)] = 2;
    std::vector<uint8_t> table(8192, 0);
    p->GetAntiVoidLineParam(table.data());

    std::vector<uint8_t> packs(8 * 1036, 0);
    for (int k = 0; k < 8; ++k)
        packs[size_t(k) * 1036] = 0x32;
    unsigned count = 0;
    ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetAntiVoidLineInfoPack(packs.data(), &count), 0);
    EXPECT_EQ(count, 4u);
    const int blocks[4] = {0, 1, 4, 5};
    for (int k = 0; k < 4; ++k) {
        const uint8_t* pack = packs.data() + size_t(k) * 1036;
        EXPECT_EQ(pack[0], 0x32);
        EXPECT_EQ(pack[3], k);
        EXPECT_EQ(std::memcmp(pack + 8, table.data() + blocks[k] * 1024, 1024), 0) << k;
    }
    EXPECT_EQ(packs[4 * 1036 + 3], 0);

    p->maxHeight = 1025;
    std::fill(packs.begin(), packs.end(), 0);
    ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetAntiVoidLineInfoPack(packs.data(), &count), 0);
    EXPECT_EQ(count, 8u);
    const int all[8] = {0, 1, 4, 5, 2, 3, 6, 7};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(std::memcmp(packs.data() + size_t(k) * 1036 + 8, table.data() + all[k] * 1024, 1024), 0) << k;

    EXPECT_EQ(CSendAndSaveRcvParam(p.get()).GetAntiVoidLineInfoPack(nullptr, &count), hvn::E_NULL_ARG);
    EXPECT_EQ(CSendAndSaveRcvParam(p.get()).GetAntiVoidLineInfoPack(packs.data(), nullptr), hvn::E_NULL_ARG);
}
