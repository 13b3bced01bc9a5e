// Chroma coefficients of single modules on a scripted path: the sectors and
// pages each list's largest module gives, the page numbers of both images,
// the walk over the pairs and the cards, the result without pending ports,
// and the switch-off after a failure or a cancel.
#include "CoefSendFixture.h"

#include "TQHVNDevice/ResultCodes.h"
#include "core/OperationTable.h"
#include "tqcommon/Clock.h"

#include <gtest/gtest.h>

#include <vector>

using coefsendtest::SendFixture;
using coefsendtest::SSent;

namespace {

constexpr uint8_t kModSwitchOn = 52;
constexpr uint8_t kModSwitchOff = 51;
constexpr uint8_t kModErase = 0x23;
constexpr uint8_t kModPage = 0x85;
constexpr uint8_t kCloseCommand = 102;

// Kind-15 module packs of one command.
std::vector<SSent> ModulePacks(SendFixture& s, uint8_t command)
{
    std::vector<SSent> out;
    for (const SSent& p : s.Sent())
        if (p.Kind() == 15 && p.Command() == command)
            out.push_back(p);
    return out;
}

// One module (index 2, group 1) of `area` on each of `cards` cards, in both
// lists, with the two lengths.
void ChromaModules(SendFixture& s, int32_t cards, const SRect& area, uint32_t first, uint32_t second)
{
    for (int32_t k = 0; k < cards; ++k) {
        s.io->Items().SetItem(0, k, area, 0);
        s.io->SecondItems().SetItem(0, k, area, 0);
        s.io->Items().AddModuleItem(0, k, 2, 1, area, first);
        s.io->SecondItems().AddModuleItem(0, k, 2, 1, area, second);
    }
    s.io->ModulePairs().Add(2, 1);
    s.io->AddPendingPort(0);
}

} // namespace

// Protects: a length over 0x20000 cut to 2 sectors and 512 pages (sectors
// 8, 9 and 21, 22; page 256 in sector 9 or 22 at offset 0), 300 bytes as one
// sector and two pages, the page bodies as the builder's images with zeros
// past the module's own image, switch on before and off after, command 102
// last.
TEST(CaliDataIOModuleSends, SectorsAndPagesOfBothImages)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SendFixture s;
    s.MakeCoef(true, false, 16, 16);
    s.HandCards();
    const SRect area{0, 0, 4, 4};
    ChromaModules(s, 1, area, 0x20001, 300);
    ASSERT_EQ(0, s.io->SendModuleChromaCoef());

    std::vector<int> sectors;
    for (const SSent& p : ModulePacks(s, kModErase))
        sectors.push_back(p.pack[9]);
    EXPECT_EQ((std::vector<int>{8, 9, 21}), sectors);
    const std::vector<SSent> pages = ModulePacks(s, kModPage);
    ASSERT_EQ(512u + 2u, pages.size());
    EXPECT_EQ(8, pages[0].pack[9]);
    EXPECT_EQ(9, pages[256].pack[9]);
    EXPECT_EQ(0, pages[256].pack[10]);
    EXPECT_EQ(9, pages[511].pack[9]);
    EXPECT_EQ(255, pages[511].pack[10]);
    EXPECT_EQ(21, pages[512].pack[9]);
    EXPECT_EQ(1, pages[513].pack[10]);
    for (const SSent& p : pages) {
        EXPECT_EQ(2, p.pack[7]);
        EXPECT_EQ(1, p.pack[8]);
        EXPECT_EQ(268u, p.pack.size());
    }

    // The page bodies: the module's images (4 x 4 pixels: 4 x 36 bytes),
    // zero past them.
    SCoefBufPair images;
    ASSERT_TRUE(images.Allocate(256));
    std::vector<S9WordCoef> scratch(16);
    ASSERT_LE(0, s.io->BuildChromaWordImages(images, scratch.data(), area));
    const size_t imageBytes = 4 * (4 * 8 + 4);
    EXPECT_EQ(coefsendtest::Bytes(images.first, images.first + imageBytes),
              coefsendtest::Bytes(pages[0].pack.begin() + 12, pages[0].pack.begin() + 12 + imageBytes));
    EXPECT_EQ(coefsendtest::Bytes(images.second, images.second + imageBytes),
              coefsendtest::Bytes(pages[512].pack.begin() + 12, pages[512].pack.begin() + 12 + imageBytes));
    EXPECT_EQ(coefsendtest::Bytes(256 - imageBytes, 0),
              coefsendtest::Bytes(pages[0].pack.begin() + 12 + imageBytes, pages[0].pack.end()));
    EXPECT_EQ(coefsendtest::Bytes(256, 0), coefsendtest::Bytes(pages[1].pack.begin() + 12, pages[1].pack.end()));

    const std::vector<SSent> all = s.Sent();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(kModSwitchOn, all.front().Command());
    EXPECT_EQ(kCloseCommand, all.back().Command());
    EXPECT_EQ(kModSwitchOff, all[all.size() - 2].Command());
}

// Protects: two cards with the same pair get each page in turn (card 0,
// card 1) before the next; a pair no card holds sends nothing; an empty pair
// set sends only command 102; without pending ports the switch-off's answer
// is the result; nothing to send is refused before any pack.
TEST(CaliDataIOModuleSends, WalkOrderAndResults)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SendFixture s(2);
    s.MakeCoef(true, false, 16, 16);
    s.HandCards();
    ChromaModules(s, 2, {0, 0, 4, 4}, 600, 600);
    s.io->ModulePairs().Add(5, 0);   // held by no card
    ASSERT_EQ(0, s.io->SendModuleChromaCoef());
    std::vector<int> cards;
    for (const SSent& p : ModulePacks(s, kModPage))
        cards.push_back(p.Card());
    EXPECT_EQ((std::vector<int>{0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}), cards);
    for (const SSent& p : s.Sent())
        if (p.Kind() == 15) {
            EXPECT_EQ(2, p.pack[7]);
        }

    // Two pages to one module of a card lie at least 30 ms apart.
    std::vector<int64_t> card0;
    for (const SSent& p : ModulePacks(s, kModPage))
        if (p.Card() == 0)
            card0.push_back(p.atUs);
    for (size_t i = 1; i < card0.size(); ++i)
        EXPECT_GE(card0[i] - card0[i - 1], 30000);

    s.io->ModulePairs().Clear();
    s.ClearSent();
    ASSERT_EQ(0, s.io->SendModuleChromaCoef());
    const std::vector<SSent> only = s.Sent();
    ASSERT_EQ(1u, only.size());
    EXPECT_EQ(kCloseCommand, only[0].Command());

    // No pending port: the last switch-off's answer (the 2 x 2 x 2 data
    // packs, 2 x 3 erase and switch packs come first).
    SendFixture t;
    t.MakeCoef(true, false, 16, 16);
    t.HandCards();
    t.io->Items().SetItem(0, 0, {0, 0, 4, 4}, 0);
    t.io->SecondItems().SetItem(0, 0, {0, 0, 4, 4}, 0);
    t.io->Items().AddModuleItem(0, 0, 2, 1, {0, 0, 4, 4}, 300);
    t.io->SecondItems().AddModuleItem(0, 0, 2, 1, {0, 0, 4, 4}, 300);
    t.io->ModulePairs().Add(2, 1);
    ASSERT_TRUE(t.io->PendingPorts().empty());
    t.failAt = {7};   // the switch-off
    t.failure = hvn::E_SENDER_NOT_RUNNING;
    EXPECT_EQ(hvn::E_SENDER_NOT_RUNNING, t.io->SendModuleChromaCoef());
    EXPECT_EQ(8u, t.Sent().size());

    t.io->ClearAllItems();
    t.ClearSent();
    EXPECT_EQ(hvn::E_BAD_ARG, t.io->SendModuleChromaCoef());
    EXPECT_TRUE(t.Sent().empty());
}

// Protects: a failing page and a cancel after the erase both switch the
// switched-on modules off before the failure is returned; no command 102.
TEST(CaliDataIOModuleSends, FailureSwitchesModulesOff)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SendFixture s(2);
    s.MakeCoef(true, false, 16, 16);
    s.HandCards();
    ChromaModules(s, 2, {0, 0, 4, 4}, 600, 600);
    s.failAt = {5};   // switch on x2, erase x2, the first page, the second page
    s.failure = hvn::E_SENDER_NOT_RUNNING;
    EXPECT_EQ(hvn::E_SENDER_NOT_RUNNING, s.io->SendModuleChromaCoef());
    std::vector<SSent> all = s.Sent();
    ASSERT_EQ(8u, all.size());
    EXPECT_EQ(kModSwitchOff, all[6].Command());
    EXPECT_EQ(0, all[6].Card());
    EXPECT_EQ(kModSwitchOff, all[7].Command());
    EXPECT_EQ(1, all[7].Card());

    s.failAt.clear();
    s.ClearSent();
    ASSERT_EQ(0, s.f.table.Begin(CaliDataIO::kOpReadCoef));
    s.onSend = [&s](size_t n) {
        if (n == 2)   // the first erase
            s.f.table.Cancel(CaliDataIO::kOpReadCoef);
    };
    EXPECT_EQ(hvn::E_CANCELLED, s.io->SendModuleChromaCoef());
    all = s.Sent();
    ASSERT_EQ(6u, all.size());   // both erases go out: the cancel is seen after the phase
    EXPECT_EQ(kModErase, all[3].Command());
    EXPECT_EQ(kModSwitchOff, all[4].Command());
    EXPECT_EQ(kModSwitchOff, all[5].Command());
    s.f.table.End(CaliDataIO::kOpReadCoef, true);
}
