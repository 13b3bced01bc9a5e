// Module programming and module read-back on cards whose modules keep their
// own flash (scripted): blocks programmed and read back equal within the
// layout's step for 8- and 14-bit brightness and chroma and the card layout,
// the walk over pairs and cards, the sector and page counts, the pacing of
// one module, the cancel after the erase phase, and no module left switched
// on after a finished or a failed transfer.
#include "ModuleFlashFixture.h"

#include "TQHVNDevice/ColorCorrectCoef.h"
#include "TQHVNDevice/ResultCodes.h"
#include "core/OperationTable.h"
#include "tqcommon/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using moduleflashtest::ModuleEntry;
using moduleflashtest::ModuleFlashFixture;
using moduleflashtest::SModulePackSent;

namespace {

constexpr uint8_t kProgOn = 52;
constexpr uint8_t kProgErase = 0x23;
constexpr uint8_t kProgPage = 0x85;

// Two cards of 16 x 8 pixels, each with four 8 x 4 modules (indexes 0-3,
// group 0); card k's coefficients lie at x = 16 k of the screen.
void FourModuleCards(ModuleFlashFixture& m, bool chroma, bool wordForm)
{
    m.s.MakeCoef(chroma, false, 32, 8);
    for (int32_t k = 0; k < 2; ++k) {
        m.s.SetCardArea(k, uint16_t(16 * k), 16, 8);
        if (wordForm)
            m.s.SetCardByte(k, rcvdetect::kFeatureFlags, 0x80);
    }
    m.Start();
    for (int32_t k = 0; k < 2; ++k) {
        std::vector<SRcvModuleStateEntry> entries;
        for (int i = 0; i < 4; ++i)
            entries.push_back(ModuleEntry(uint8_t(i), 0, true, (i % 2) * 8, (i / 2) * 4, (i % 2) * 8 + 8,
                                          (i / 2) * 4 + 4));
        m.AddModules(k, 16, 8, entries);
        const SRect card{16 * k, 0, 16 * k + 16, 8};
        m.s.io->Items().SetItem(0, k, card, 0);
        m.s.io->SecondItems().SetItem(0, k, card, 0);
        for (int i = 0; i < 4; ++i) {
            const SRect r{16 * k + (i % 2) * 8, (i / 2) * 4, 16 * k + (i % 2) * 8 + 8, (i / 2) * 4 + 4};
            const uint32_t length = uint32_t(4 * (8 * (wordForm ? 8 : 4) + 4));
            m.s.io->Items().AddModuleItem(0, k, i, 0, r, length);
            m.s.io->SecondItems().AddModuleItem(0, k, i, 0, r, length);
            m.s.io->ModulePairs().Add(i, 0);
        }
    }
    m.s.io->AddPendingPort(0);
}

// The coefficient object's matrices of card k (16 x 8, row by row) as
// unit values; brightness gives the diagonal only.
std::vector<float> Expected(ModuleFlashFixture& m, bool chroma, int32_t k)
{
    std::vector<float> out(16 * 8 * 9, 0.0f);
    CColorCorrectCoef* coef = m.s.io->GetCoef();
    if (chroma) {
        std::vector<S9WordCoef> w(16 * 8);
        EXPECT_LE(0, coef->GetChromaCoefData(16 * k, 0, 16, 8, w.data()));
        for (size_t i = 0; i < w.size(); ++i)
            for (int e = 0; e < 9; ++e)
                out[i * 9 + size_t(e)] = float(w[i].w[e]) / 65535.0f;
    } else {
        std::vector<S3WordCoef> w(16 * 8);
        EXPECT_LE(0, coef->GetBrightCoefData(16 * k, 0, 16, 8, w.data()));
        for (size_t i = 0; i < w.size(); ++i)
            for (int e = 0; e < 3; ++e)
                out[i * 9 + size_t(e) * 4] = float(w[i].w[e]) / 65535.0f;
    }
    return out;
}

void ExpectNear(const std::vector<float>& want, const std::vector<float>& got, float step, bool diagonalOnly)
{
    ASSERT_EQ(want.size(), got.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const size_t e = i % 9;
        if (diagonalOnly && e % 4 != 0)
            continue;
        // Cross terms of the 8-bit chroma layout are capped at 63 / 255.
        const float w = step > 1.0f / 1024 && e % 4 != 0 ? std::min(want[i], 63.0f / 255.0f) : want[i];
        ASSERT_NEAR(w, got[i], step) << "cell " << i / 9 << " element " << e;
    }
}

} // namespace

// Protects: every layout's blocks go where the read-back finds them and
// decode to the programmed values within one step of the layout; every
// module is switched off at the end; command 102 closes the port.
TEST(CaliDataIOModulePrograms, ProgrammedAndReadBack)
{
    struct SRow {
        const char* name;
        bool chroma;
        bool words;
        float step;
    };
    const SRow rows[] = {
        {"8-bit brightness", false, false, 1.0f / 255 + 1e-6f},
        {"14-bit brightness", false, true, 1.0f / 4096},
        {"8-bit chroma", true, false, 1.0f / 255 + 1e-6f},
        {"14-bit chroma", true, true, 1.0f / 4096},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        tq::VirtualClock clock;
        tq::ScopedClock scoped(&clock);
        ModuleFlashFixture m(2);
        if (row.words)
            for (int32_t k = 0; k < 2; ++k)
                m.s.SetCardByte(k, rcvdetect::kCapabilities, 0x08);   // high module address
        FourModuleCards(m, row.chroma, row.words);
        CaliDataIO& io = *m.s.io;
        ASSERT_EQ(0, row.words ? io.ProgramModules14(row.chroma, false, 0, 0) : io.ProgramModules8(row.chroma, false));
        EXPECT_TRUE(m.switchedOn.empty());
        for (int32_t k = 0; k < 2; ++k) {
            std::vector<float> got(16 * 8 * 9, -1.0f);
            const int32_t read = row.chroma ? (row.words ? io.ReadModuleChroma14(0, k, got.data())
                                                         : io.ReadModuleChroma8(0, k, got.data()))
                                            : (row.words ? io.ReadModuleBright14(0, k, got.data())
                                                         : io.ReadModuleBright8(0, k, got.data()));
            ASSERT_EQ(0, read);
            ExpectNear(Expected(m, row.chroma, k), got, row.step, !row.chroma);
        }
    }
}

// Protects: with two cards of the same pairs every page goes to card 0's
// module, then card 1's, before the next pair; a pair held by no card sends
// nothing; a block of 0x20000 bytes and one of 0x20001 both program 2
// sectors and 512 pages a module; a module's pages lie exactly 30 ms apart
// when nothing else comes between (the pacing adds only the missing 10 ms),
// 40 ms when the other card's page does.
TEST(CaliDataIOModulePrograms, WalkSizesAndPacing)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    ModuleFlashFixture m(2);
    FourModuleCards(m, false, false);
    m.s.io->ModulePairs().Add(9, 3);
    ASSERT_EQ(0, m.s.io->ProgramModuleBright8());
    const std::vector<SModulePackSent> pages = m.Packs(kProgPage);
    ASSERT_EQ(2u * 4 * 1, pages.size());   // 144 bytes: one page a module
    const int order[][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}};
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(order[i][0], pages[i].card);
        EXPECT_EQ(order[i][1], pages[i].index);
        EXPECT_EQ(0x0100, pages[i].page);
    }
    for (const SModulePackSent& p : m.packs)
        EXPECT_NE(9, p.index);

    struct SSize {
        uint32_t length;
        size_t sectors;
        size_t pages;
    };
    for (const SSize& size : {SSize{0x20000, 2, 512}, SSize{0x20001, 2, 512}, SSize{257, 1, 2}}) {
        SCOPED_TRACE(size.length);
        ModuleFlashFixture one(1);
        one.s.MakeCoef(false, false, 8, 4);
        one.Start();
        one.s.io->Items().SetItem(0, 0, {0, 0, 8, 4}, 0);
        one.s.io->Items().AddModuleItem(0, 0, 1, 0, {0, 0, 8, 4}, size.length);
        one.s.io->ModulePairs().Add(1, 0);
        ASSERT_EQ(0, one.s.io->ProgramModuleBright8());
        EXPECT_EQ(size.sectors, one.Packs(kProgErase).size());
        const std::vector<SModulePackSent> written = one.Packs(kProgPage);
        ASSERT_EQ(size.pages, written.size());
        EXPECT_EQ(0x0100 + size.pages - 1, written.back().page);
        for (size_t i = 1; i < written.size(); ++i)
            EXPECT_EQ(30000, written[i].atUs - written[i - 1].atUs);
    }

    ModuleFlashFixture two(2);
    FourModuleCards(two, false, false);
    two.s.io->ModulePairs().Clear();
    two.s.io->ModulePairs().Add(0, 0);
    two.s.io->ClearAllItems();
    for (int32_t k = 0; k < 2; ++k) {
        two.s.io->Items().SetItem(0, k, {0, 0, 8, 4}, 0);
        two.s.io->Items().AddModuleItem(0, k, 0, 0, {0, 0, 8, 4}, 600);
    }
    ASSERT_EQ(0, two.s.io->ProgramModuleBright8());
    const std::vector<SModulePackSent> both = two.Packs(kProgPage);
    ASSERT_EQ(6u, both.size());
    EXPECT_EQ(40000, both[2].atUs - both[0].atUs);
    EXPECT_EQ(20000, both[1].atUs - both[0].atUs);
}

// Protects: a cancel during the erase wait is seen after the erase phase
// (every sector erased, no page), a failing page and a block that cannot be
// built end the transfer: each time every switched-on module is switched
// off before the failure is returned; an empty block is refused before any
// pack.
TEST(CaliDataIOModulePrograms, FailuresLeaveNoModuleOn)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    ModuleFlashFixture m(2);
    FourModuleCards(m, false, false);
    for (int32_t k = 0; k < 2; ++k)
        m.s.io->Items().GetItem(k)->m_itemMoudleDatas[0]->length = 0x10001;   // two sectors
    ASSERT_EQ(0, m.s.f.table.Begin(CaliDataIO::kOpReadCoef));
    m.onPack = [&m](size_t n) {
        if (m.packs[n].command == kProgErase && n == 8)
            m.s.f.table.Cancel(CaliDataIO::kOpReadCoef);
    };
    EXPECT_EQ(hvn::E_CANCELLED, m.s.io->ProgramModuleBright8());
    EXPECT_EQ(16u, m.Packs(kProgErase).size());   // 2 sectors x 8 modules
    EXPECT_TRUE(m.Packs(kProgPage).empty());
    EXPECT_EQ(8u, m.Packs(kProgOn).size());
    EXPECT_TRUE(m.switchedOn.empty());
    m.s.f.table.End(CaliDataIO::kOpReadCoef, true);

    m.onPack = nullptr;
    m.packs.clear();
    m.failPack = 8 + 16 + 3;   // the fourth page
    EXPECT_EQ(hvn::E_SENDER_NOT_RUNNING, m.s.io->ProgramModuleBright8());
    EXPECT_TRUE(m.switchedOn.empty());
    EXPECT_EQ(1u, m.s.io->FailingCard());   // port 0, card 1: the fourth page is card 1's
    m.failPack = -1;

    // A module without pixels: its block cannot be built.
    m.packs.clear();
    m.s.io->Items().GetItem(1)->m_itemMoudleDatas[0]->rect = {24, 0, 24, 4};
    EXPECT_GT(0, m.s.io->ProgramModuleBright14());
    EXPECT_TRUE(m.switchedOn.empty());
    EXPECT_TRUE(m.Packs(kProgPage).size() < 8u);

    m.packs.clear();
    m.s.io->ClearAllItems();
    m.s.io->Items().SetItem(0, 0, {0, 0, 8, 4}, 0);
    m.s.io->Items().AddModuleItem(0, 0, 0, 0, {0, 0, 8, 4}, 0);
    EXPECT_EQ(hvn::E_BAD_ARG, m.s.io->ProgramModuleBright8());
    EXPECT_TRUE(m.packs.empty());
}

// Protects: the card-layout block of one module programmed and read back
// through the one-module entry (diagonal within the 6-bit step, the other
// elements as the caller left them), at sector 34 on 4-byte cards.
TEST(CaliDataIOModulePrograms, CardLayoutOfOneModule)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    ModuleFlashFixture m(2);
    FourModuleCards(m, false, false);
    ASSERT_EQ(0, m.s.io->ProgramModuleCardLayout(0, 0));
    EXPECT_EQ(0x2200, m.Packs(kProgPage).front().page);
    EXPECT_TRUE(m.switchedOn.empty());
    std::vector<float> got(8 * 4 * 9, 0.25f);
    ASSERT_EQ(0, m.s.io->ReadbackCaliCoefByList2(nullptr, 0, 1, 0x0300, got.data(), 0, 0));
    const std::vector<float> card = Expected(m, false, 1);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            for (int e = 0; e < 9; ++e) {
                const float v = got[size_t((y * 8 + x) * 9 + e)];
                if (e % 4 != 0)
                    ASSERT_EQ(0.25f, v);
                else
                    ASSERT_NEAR(card[size_t(((y + 4) * 16 + x + 8) * 9 + e)], v, 1.0f / 63 + 1e-6f);
            }
    EXPECT_EQ(hvn::E_NO_MODULE_INFO, m.s.io->ReadbackCaliCoefByList2(nullptr, 0, 1, 0x0700, got.data(), 0, 0));
}
