// Void lines (custom table, anti-void-line table, mirroring, exchange),
// void points and the pixel sequence.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <memory>
#include <vector>

namespace {

// Checks that a 2048-entry half reads "k void lines before line q" (0
// before it, k from it on).
void ExpectHalf(const uint8_t* half, int k, int q, const char* what)
{
    for (int i = 0; i < 2048; ++i) {
        if (half[i] != (i < q ? 0 : k)) {
            ADD_FAILURE() << what << ": entry " << i << " is " << int(half[i]) << ", want " << k << " from " << q;
            return;
        }
    }
}

void FillHalf(uint8_t* half, int k, int q)
{
    for (int i = 0; i < 2048; ++i)
        half[i] = uint8_t(i < q ? 0 : k);
}

} // namespace

// Normal void-line settings turn into the running counts of the custom
// table.
TEST(RcvParamVoidLines, NormalToCustom)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->maxHeight = 64;
    p->maxWidth = 48;
    p->SetVoidLineStart(10);
    p->SetVoidLineInterval(20);
    p->SetVoidLineCount(2);
    EXPECT_FALSE(p->ChangeVoidLineDataFromNormalToCustom());
    const uint8_t* rows = p->voidLineTable.data();
    for (int i = 0; i < 2048; ++i) {
        const int want = i < 10 ? 0 : i < 30 ? 2 : i < 50 ? 4 : 6;
        ASSERT_EQ(rows[i], want) << i;
    }
    EXPECT_EQ(p->heightWithVoidLines, 70);
    EXPECT_EQ(p->widthWithVoidLines, 48);
    ExpectHalf(rows + 2048, 0, 0, "columns untouched");

    // Start 0, interval 32: groups at rows 0 and 32 only.
    p->SetVoidLineStart(0);
    p->SetVoidLineInterval(32);
    EXPECT_FALSE(p->ChangeVoidLineDataFromNormalToCustom());
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(rows[i], i < 32 ? 2 : 4) << i;
    EXPECT_EQ(p->heightWithVoidLines, 68);

    // Columns; more than 1024 inserted lines; a set custom table is kept.
    p->SetVoidLineMode(1);
    p->maxWidth = 600;
    p->SetVoidLineStart(0);
    p->SetVoidLineInterval(1);
    p->SetVoidLineCount(2);
    EXPECT_TRUE(p->ChangeVoidLineDataFromNormalToCustom());
    EXPECT_EQ(p->widthWithVoidLines, 1800);
    EXPECT_EQ(rows[2048 + 0], 2);
    EXPECT_EQ(rows[2048 + 1], 4);
    ExpectHalf(rows, 0, 0, "rows cleared");
    p->customVoidLineEnabled = 1;
    p->voidLineTable[5] = 9;
    EXPECT_FALSE(p->ChangeVoidLineDataFromNormalToCustom());
    EXPECT_EQ(p->voidLineTable[5], 9);

    // No void lines: the table is cleared and the sizes are the area's.
    p->customVoidLineEnabled = 0;
    p->SetVoidLineCount(0);
    EXPECT_FALSE(p->ChangeVoidLineDataFromNormalToCustom());
    EXPECT_EQ(p->widthWithVoidLines, 600);
    ExpectHalf(rows + 2048, 0, 0, "columns cleared");
}

// The anti-void-line table marks void positions and names the real line
// shown at each position.
TEST(RcvParamVoidLines, AntiVoidLineTable)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    FillHalf(p->voidLineTable.data(), 2, 10);
    std::vector<uint8_t> t(8192, 0);
    p->GetAntiVoidLineParam(t.data());
    const int expected[][3] = {{0, 0x20, 0x00}, {9, 0x20, 0x09}, {10, 0xA0, 0x09}, {11, 0xA0, 0x09},
                                   {12, 0x20, 0x0A}, {2047, 0x27, 0xFD}};
    for (const auto& e : expected) {
        EXPECT_EQ(t[size_t(2 * e[0])], e[1]) << e[0];
        EXPECT_EQ(t[size_t(2 * e[0] + 1)], e[2]) << e[0];
    }
    // Columns without void lines: every position real, column 300 at 300.
    EXPECT_EQ(t[4096 + 2 * 300], 0x21);
    EXPECT_EQ(t[4096 + 2 * 300 + 1], 0x2C);

    // Void lines before the first real line.
    FillHalf(p->voidLineTable.data(), 2, 0);
    std::fill(t.begin(), t.end(), 0);
    p->GetAntiVoidLineParam(t.data());
    EXPECT_EQ(t[0], 0xBF);
    EXPECT_EQ(t[1], 0xFF);
    EXPECT_EQ(t[2], 0xBF);
    EXPECT_EQ(t[3], 0xFF);
    EXPECT_EQ(t[4], 0x20);
    EXPECT_EQ(t[5], 0x00);
    p->GetAntiVoidLineParam(nullptr);
}

// The card's halves: rows through InfoEx, columns through Info; the second
// half stays 0 without the large load; short buffers are left alone.
TEST(RcvParamVoidLines, AntiVoidLineHalves)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    FillHalf(p->voidLineTable.data(), 2, 10);
    std::vector<uint8_t> table(8192, 0);
    p->GetAntiVoidLineParam(table.data());

    std::vector<uint8_t> rows(4096, 0x55), cols(4096, 0x55);
    p->GetAntiVoidLineInfoEx(rows.data(), 4096);
    p->GetAntiVoidLineInfo(cols.data(), 4096);
    EXPECT_TRUE(std::equal(rows.begin(), rows.begin() + 2048, table.begin()));
    EXPECT_TRUE(std::equal(cols.begin(), cols.begin() + 2048, table.begin() + 4096));
    EXPECT_TRUE(std::all_of(rows.begin() + 2048, rows.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(cols.begin() + 2048, cols.end(), [](uint8_t b) { return b == 0; }));

    p->maxWidth = 1100;
    p->GetAntiVoidLineInfoEx(rows.data(), 4096);
    p->GetAntiVoidLineInfo(cols.data(), 4096);
    EXPECT_TRUE(std::equal(rows.begin(), rows.end(), table.begin()));
    EXPECT_TRUE(std::equal(cols.begin(), cols.end(), table.begin() + 4096));

    std::vector<uint8_t> shortBuf(4095, 0x55);
    p->GetAntiVoidLineInfo(shortBuf.data(), 4095);
    p->GetAntiVoidLineInfoEx(shortBuf.data(), 4095);
    EXPECT_TRUE(std::all_of(shortBuf.begin(), shortBuf.end(), [](uint8_t b) { return b == 0x55; }));
    p->GetAntiVoidLineInfo(nullptr, 4096);
}

// Mirroring moves void lines before real line q to before line n - q.
TEST(RcvParamVoidLines, MirrorHalf)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    uint8_t half[2048];
    FillHalf(half, 2, 10);
    p->ReserveVoidRowCol(half, 64);
    ExpectHalf(half, 2, 54, "2 before 10 over 64");

    // Two insertions, one of them before line 0; lines beyond n go to 0.
    for (int i = 0; i < 2048; ++i)
        half[i] = uint8_t(i < 5 ? 1 : 4);
    p->ReserveVoidRowCol(half, 20);
    for (int i = 0; i < 2048; ++i)
        ASSERT_EQ(half[i], i < 15 ? 0 : i < 20 ? 3 : 4) << i;
    FillHalf(half, 3, 40);
    p->ReserveVoidRowCol(half, 20);
    ExpectHalf(half, 3, 0, "beyond n");
    FillHalf(half, 0, 0);
    p->ReserveVoidRowCol(half, 20);
    ExpectHalf(half, 0, 0, "empty");
    p->ReserveVoidRowCol(nullptr, 20);
}

// Every pair of line directions runs its steps of the exchange table; the
// line direction itself stays.
TEST(RcvParamVoidLines, ExchangeOnDirectionChange)
{
    struct SIns {
        int k, q;
    };
    const SIns R{1, 2}, C{3, 5}, Rr{1, 6}, Cc{3, 11}, X3{3, 3}, X5{3, 5}, Y2{1, 2}, Y14{1, 14};
    const struct {
        SIns rows, cols;
    } cells[4][4] = {
        {{R, C}, {R, Cc}, {X5, Y14}, {X3, Y2}},
        {{R, Cc}, {R, C}, {X5, Y2}, {X3, Y14}},
        {{X3, Y2}, {X5, Y2}, {R, C}, {Rr, Cc}},
        {{X5, Y14}, {X3, Y14}, {Rr, Cc}, {R, C}},
    };
    for (int from = 0; from < 4; ++from) {
        for (int to = 0; to < 4; ++to) {
            auto p = std::make_unique<CHWParamRcvGeneral>();
            p->maxHeight = 8;
            p->maxWidth = 16;
            p->lineDir = from;
            FillHalf(p->voidLineTable.data(), R.k, R.q);
            FillHalf(p->voidLineTable.data() + 2048, C.k, C.q);
            p->ExchangeVoidLineInfo(to);
            const std::string what = std::to_string(from) + "->" + std::to_string(to);
            ExpectHalf(p->voidLineTable.data(), cells[from][to].rows.k, cells[from][to].rows.q, (what + " rows").c_str());
            ExpectHalf(p->voidLineTable.data() + 2048, cells[from][to].cols.k, cells[from][to].cols.q,
                       (what + " cols").c_str());
            EXPECT_EQ(p->lineDir, from);
        }
    }
    // The exchange sets the sizes with void lines from the new halves.
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->maxHeight = 8;
    p->maxWidth = 16;
    FillHalf(p->voidLineTable.data(), 1, 2);
    FillHalf(p->voidLineTable.data() + 2048, 3, 5);
    p->DoExchangeVoidRowCol();
    EXPECT_EQ(p->widthWithVoidLines, 17);
    EXPECT_EQ(p->heightWithVoidLines, 11);
}

// A multi-module cabinet's turn mirrors and exchanges its custom void lines.
TEST(RcvParamVoidLines, MultiModuleRotation)
{
    const auto fresh = [] {
        auto p = std::make_unique<CHWParamRcvGeneral>();
        p->maxHeight = 8;
        p->maxWidth = 16;
        p->customVoidLineEnabled = 1;
        p->cabinetKind = 1;
        FillHalf(p->voidLineTable.data(), 1, 2);
        FillHalf(p->voidLineTable.data() + 2048, 3, 5);
        return p;
    };
    auto p = fresh();
    p->CalMulti_ModuleVoidLineInfo(0, 1);
    ExpectHalf(p->voidLineTable.data(), 3, 5, "90 rows");
    ExpectHalf(p->voidLineTable.data() + 2048, 1, 6, "90 cols");
    p = fresh();
    p->CalMulti_ModuleVoidLineInfo(1, 3);
    ExpectHalf(p->voidLineTable.data(), 1, 6, "180 rows");
    ExpectHalf(p->voidLineTable.data() + 2048, 3, 11, "180 cols");
    p = fresh();
    p->CalMulti_ModuleVoidLineInfo(1, 0);
    ExpectHalf(p->voidLineTable.data(), 3, 11, "270 rows");
    ExpectHalf(p->voidLineTable.data() + 2048, 1, 2, "270 cols");
    p = fresh();
    p->cabinetKind = 0;
    p->CalMulti_ModuleVoidLineInfo(0, 1);
    ExpectHalf(p->voidLineTable.data(), 1, 2, "not multi-module");
    p = fresh();
    p->customVoidLineEnabled = 0;
    p->CalMulti_ModuleVoidLineInfo(0, 2);
    ExpectHalf(p->voidLineTable.data(), 1, 2, "no custom table");
}

// Real point numbers and data positions convert through the void-point map.
TEST(RcvParamVoidLines, VoidPoints)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->moduleWidth = 4;
    p->moduleHeight = 4;
    p->scanMode = 4;
    p->voidPointCount = 1;
    p->voidPointMap[0] = 0x02 << 2; // position 1 is void
    EXPECT_EQ(p->RealPointToVoidPoint(1), 1);
    EXPECT_EQ(p->VoidPointToRealPoint(2), 2);

    p->voidPointMode = 2;
    EXPECT_TRUE(p->IsVoidPointAt(1));
    EXPECT_FALSE(p->IsVoidPointAt(0));
    EXPECT_FALSE(p->IsVoidPointAt(-1));
    EXPECT_FALSE(p->IsVoidPointAt(16384));
    const struct {
        int real, position;
    } pairs[] = {{0, 0}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 7}, {8, 10}};
    for (const auto& c : pairs) {
        EXPECT_EQ(p->RealPointToVoidPoint(c.real), c.position) << c.real;
        EXPECT_EQ(p->VoidPointToRealPoint(c.position), c.real) << c.position;
    }
    EXPECT_EQ(p->VoidPointToRealPoint(1), 0);
    // 16384 = 5 x 3276 + 4: the fourth real point of line 3276.
    EXPECT_EQ(p->VoidPointToRealPoint(16384), 3 + 4 * 3276);
    EXPECT_EQ(p->RealPointToVoidPoint(-1), -1);
    EXPECT_EQ(p->GetVoidPointCount(), 1);
    EXPECT_EQ(p->GetPixelRoutingStepCount(), 4 + 4 - 1);

    // Every position void: no real point is found.
    std::memset(p->voidPointMap, 0xAA, sizeof(p->voidPointMap));
    EXPECT_EQ(p->RealPointToVoidPoint(0), -1);
    EXPECT_EQ(p->RealPointToVoidPoint(4), 4);
    EXPECT_EQ(p->VoidPointToRealPoint(3), -1);
}

// Pixel-sequence entries by index; out-of-range indexes and a null entry
// change nothing.
TEST(RcvParamVoidLines, PixelSequenceAccess)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    SPixelSequence entry{3, 0x1234};
    p->SetPixelSequence(16383, &entry);
    ASSERT_NE(p->GetPixelSequence(16383), nullptr);
    EXPECT_EQ(p->GetPixelSequence(16383)->line, 3);
    EXPECT_EQ(p->GetPixelSequence(16383)->position, 0x1234);
    EXPECT_EQ(p->GetPixelSequence(16384), nullptr);
    EXPECT_EQ(p->GetPixelSequence(-1), nullptr);
    const std::vector<SPixelSeqEntry> before = p->pixelSequence;
    p->SetPixelSequence(16384, &entry);
    p->SetPixelSequence(-5, &entry);
    tqtest::AssertCapture capture;
    p->SetPixelSequence(0, nullptr);
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Reports()[0].expression, "pPixelSequence");
    EXPECT_EQ(std::memcmp(before.data(), p->pixelSequence.data(), before.size() * sizeof(SPixelSeqEntry)), 0);
}

// The x coordinates of one pixel line of the anti-pixel sequence, with
// 0xFFFF for void positions; the packs are never read past their end.
TEST(RcvParamVoidLines, OneLineAntiPixelSequence)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->moduleWidth = 4;
    p->moduleHeight = 2;
    p->scanMode = 2;
    p->voidPointCount = 1;
    p->voidPointMode = 2;
    p->voidPointMap[0] = 0x02 << 2;
    for (int i = 0; i < 8; ++i) {
        SPixelSequence e{uint8_t(i / 4), uint16_t(i % 4)};
        p->SetPixelSequence(i, &e);
    }
    std::vector<uint16_t> values(13, 0x1234);
    p->GetOneLineAntiPixelSequence(values.data(), 12);
    const std::vector<uint16_t> horizontal = {0, 0xFFFF, 1, 2, 3, 4, 0xFFFF, 5, 6, 7, 0x1234, 0x1234, 0x1234};
    EXPECT_EQ(values, horizontal);
    std::fill(values.begin(), values.end(), 0x1234);
    p->GetOneLineAntiPixelSequence(values.data(), 3);
    EXPECT_EQ(values[2], 0x1234);
    p->GetOneLineAntiPixelSequence(nullptr, 12);

    // Column-wise: every moduleWidth + void points positions from the first
    // real one, over the modules of the card's width.
    p->moduleWidth = 2;
    p->moduleHeight = 2;
    p->scanMode = 1;
    p->voidPointCount = 0;
    p->voidPointMode = 0;
    std::memset(p->voidPointMap, 0, sizeof(p->voidPointMap));
    p->maxWidth = 4;
    p->lineDir = 2;
    for (int i = 0; i < 4; ++i) {
        SPixelSequence e{0, uint16_t(i)};
        p->SetPixelSequence(i, &e);
    }
    std::fill(values.begin(), values.end(), 0x1234);
    p->GetOneLineAntiPixelSequence(values.data(), 12);
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(values[1], 2);
    EXPECT_EQ(values[2], 0x1234);

    // A line longer than the 64 packs hold.
    for (int dir : {0, 3}) {
        p->lineDir = dir;
        p->moduleWidth = 200;
        p->moduleHeight = 100;
        p->maxWidth = 2000;
        std::vector<uint16_t> many(401, 0x4321);
        p->GetOneLineAntiPixelSequence(many.data(), 400);
        EXPECT_EQ(many[400], 0x4321) << dir;
    }
}
