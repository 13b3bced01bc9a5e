// The transfer entries over card lists, module lists and whole cards on
// scripted cards whose modules keep a flash of their own: module lists
// leave the modules' flash and the traffic exactly as the programming way
// called directly with hand-made items does; the lists resolve once per
// card, skip what is unknown and refuse what is empty; the registered block
// sizes; the refusals of virtual-pixel coefficients and of bad ports; the
// progress window.
#include "ModuleFlashFixture.h"

#include "support/RecordingProgressSink.h"

#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using moduleflashtest::ModuleEntry;
using moduleflashtest::ModuleFlashFixture;

namespace {

constexpr uint8_t kEntryPageCommand = 0x85;

// Two cards of 16 x 8 pixels at x = 16 k, four 8 x 4 modules each (indexes
// 0-3, group 0); `wordForm`: new-format cards of the 14-bit layouts.
// `items`: also the card items, pairs and port by hand, as the programming
// way takes them (only card `onlyCard`'s module `onlyModule` when given).
void EntryCards(ModuleFlashFixture& m, bool chroma, bool wordForm, bool items, int32_t onlyCard = -1,
                int onlyModule = -1)
{
    m.s.MakeCoef(chroma, false, 32, 8);
    for (int32_t k = 0; k < 2; ++k) {
        m.s.SetCardArea(k, uint16_t(16 * k), 16, 8);
        if (wordForm)
            m.s.SetCardByte(k, rcvdetect::kFeatureFlags, 0xC0);   // new format, words
    }
    m.Start();
    for (int32_t k = 0; k < 2; ++k) {
        std::vector<SRcvModuleStateEntry> entries;
        for (int i = 0; i < 4; ++i)
            entries.push_back(ModuleEntry(uint8_t(i), 0, true, (i % 2) * 8, (i / 2) * 4, (i % 2) * 8 + 8,
                                          (i / 2) * 4 + 4));
        m.AddModules(k, 16, 8, entries);
        if (!items || (onlyCard >= 0 && k != onlyCard))
            continue;
        for (int i = 0; i < 4; ++i) {
            if (onlyModule >= 0 && i != onlyModule)
                continue;
            const SRect r{16 * k + (i % 2) * 8, (i / 2) * 4, 16 * k + (i % 2) * 8 + 8, (i / 2) * 4 + 4};
            const uint32_t length = uint32_t(4 * (8 * (wordForm ? 8 : 4) + 4));
            m.s.io->Items().AddModuleItem(0, k, i, 0, r, length);
            if (chroma)
                m.s.io->SecondItems().AddModuleItem(0, k, i, 0, r, length);
            m.s.io->ModulePairs().Add(i, 0);
        }
    }
    if (items)
        m.s.io->AddPendingPort(0);
    m.s.f.path.ClearCommands();
}

std::vector<coefsendtest::Bytes> SentData(ModuleFlashFixture& m)
{
    std::vector<coefsendtest::Bytes> out;
    for (const tqtest::SPathCommand& c : m.s.f.path.Commands())
        out.push_back(c.data);
    return out;
}

} // namespace

// Protects: a module list (card 0 named twice, an unknown card, ids in any
// order), the whole-card entry and the card-layout list program exactly the
// flash, with exactly the traffic, of the programming way on hand-made
// items; the window is told the first entry's port and card; afterwards the
// pair set is empty and the whole-card entry leaves no items.
TEST(CaliDataIOEntries, ModuleListsProgramAsTheDirectWay)
{
    enum class EEntry { List, WholeCard, CardLayout };
    struct SRow {
        const char* name;
        bool chroma;
        bool words;
        EEntry entry;
    };
    const SRow rows[] = {
        {"8-bit brightness, list", false, false, EEntry::List},
        {"8-bit chroma, list", true, false, EEntry::List},
        {"14-bit brightness, list", false, true, EEntry::List},
        {"14-bit chroma, list", true, true, EEntry::List},
        {"8-bit brightness, whole card", false, false, EEntry::WholeCard},
        {"14-bit chroma, whole card", true, true, EEntry::WholeCard},
        {"card layout, list", false, false, EEntry::CardLayout},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        tq::VirtualClock clock;
        tq::ScopedClock scoped(&clock);

        ModuleFlashFixture direct(2);
        EntryCards(direct, row.chroma, row.words, true);
        CaliDataIO& d = *direct.s.io;
        const int32_t want = row.entry == EEntry::CardLayout ? d.ProgramModuleCardLayout(1, 0)
                             : row.words ? d.ProgramModules14(row.chroma, false, 0, 0)
                                         : d.ProgramModules8(row.chroma, false);
        ASSERT_EQ(0, want);

        ModuleFlashFixture m(2);
        EntryCards(m, row.chroma, row.words, false);
        CaliDataIO& io = *m.s.io;
        SProgressRange range;
        int32_t result = 0;
        if (row.entry == EEntry::WholeCard) {
            result = io.SendOrSaveModuleCaliCoef(&range, 0, 0xFFFF, row.chroma, 0, 0);
            EXPECT_EQ(0xFFFFu, range.id1);
            EXPECT_EQ(0, io.Items().GetCount());
            EXPECT_EQ(0, io.SecondItems().GetCount());
        } else {
            // Card 0 named twice, card 7 unknown; the items follow the list.
            const int32_t ports[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
            const int32_t cards[] = {0, 0, 0, 0, 7, 1, 1, 1, 1, 0};
            const uint16_t ids[] = {0x000, 0x100, 0x200, 0x300, 0x000, 0x000, 0x100, 0x200, 0x300, 0x100};
            result = row.entry == EEntry::CardLayout
                         ? io.SendOrSaveCaliCoefByList2(&range, 10, ports, cards, ids, 0, 1, 0)
                         : io.SendOrSaveCaliCoefByList(&range, 10, ports, cards, ids, row.chroma, 0, 0);
            EXPECT_EQ(0u, range.id1);
            ASSERT_EQ(2u, io.CardRecords().size());
            EXPECT_EQ(std::vector<int32_t>{0}, io.PendingPorts());
        }
        ASSERT_EQ(0, result);
        EXPECT_EQ(0, io.ModulePairs().Size());
        EXPECT_TRUE(m.switchedOn.empty());
        EXPECT_FALSE(m.Packs(kEntryPageCommand).empty());
        EXPECT_TRUE(direct.flash == m.flash) << direct.flash.size() << " pages, " << m.flash.size();
        const std::vector<coefsendtest::Bytes> wantSent = SentData(direct);
        const std::vector<coefsendtest::Bytes> gotSent = SentData(m);
        EXPECT_TRUE(wantSent == gotSent) << wantSent.size() << " commands, " << gotSent.size();
    }
}

// Protects the registered sizes: V = min(w x h x 18, limit) becomes the
// block (V / 18) x bytes a pixel + h x 4 of each layout; ids matching no
// present module, a module outside its card or over 0x80000 pixels register
// nothing (0xE0831224); a module whose card is not in the store fails as
// the last attempt even after others registered.
TEST(CaliDataIOEntries, RegisteredBlockSizes)
{
    enum class EKind { Bytes8, Words14, CardLayout };
    struct SRow {
        const char* name;
        EKind kind;
        bool wordCard;
        uint32_t block;
    };
    const SRow rows[] = {
        {"8-bit", EKind::Bytes8, false, 80400},
        {"14-bit", EKind::Words14, false, 94608},
        {"card layout", EKind::CardLayout, false, 80400},
        {"card layout, 16-bit card", EKind::CardLayout, true, 160400},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        ModuleFlashFixture m(1);
        // An object of the card's size: its modules are read inside it.
        ASSERT_EQ(0, m.s.io->CaliInit(2048, 1024, 0, false, false));
        m.s.SetCardArea(0, 0, 2048, 1024);
        if (row.wordCard)
            m.s.SetCardByte(0, rcvdetect::kFeatureFlags, 0x80);
        m.Start();
        m.AddModules(0, 2048, 1024,
                     {ModuleEntry(0, 0, true, 0, 0, 200, 100), ModuleEntry(1, 0, false, 0, 0, 200, 100),
                      ModuleEntry(2, 0, true, 1900, 0, 2100, 100), ModuleEntry(3, 0, true, 0, 0, 1024, 513)});
        CaliDataIO& io = *m.s.io;
        auto add = [&](int32_t n, const int32_t* ports, const int32_t* cards, const uint16_t* ids) {
            io.ClearAllItems();
            io.ModulePairs().Clear();
            switch (row.kind) {
            case EKind::Bytes8: return io.AddModuleItems8(false, n, ports, cards, ids);
            case EKind::Words14: return io.AddModuleItems14(false, n, ports, cards, ids);
            case EKind::CardLayout: return io.AddModuleItemsCardLayout(n, ports, cards, ids);
            }
            return 0;
        };
        const int32_t ports[] = {0, 0};
        const int32_t cards[] = {0, 0};
        const uint16_t one[] = {0x000};
        ASSERT_EQ(0, add(1, ports, cards, one));
        ASSERT_EQ(1, io.Items().GetCount());
        const SRcvCoefItem* item = io.Items().GetItem(0);
        ASSERT_EQ(1u, item->m_itemMoudleDatas.size());
        EXPECT_EQ(row.block, item->m_itemMoudleDatas[0]->length);
        EXPECT_TRUE(io.ModulePairs().Contains(0, 0));
        EXPECT_EQ(std::vector<int32_t>{0}, io.PendingPorts());

        // Absent, outside its card, over 0x80000 pixels, no such id.
        for (uint16_t id : {uint16_t(0x100), uint16_t(0x200), uint16_t(0x300), uint16_t(0x001)}) {
            const uint16_t ids[] = {id};
            EXPECT_EQ(hvn::E_NO_USABLE_MODULE, add(1, ports, cards, ids)) << id;
            EXPECT_EQ(0, io.Items().GetCount());
        }
        EXPECT_EQ(hvn::E_NO_USABLE_MODULE, add(0, ports, cards, one));
    }

    // The last module failing after the first registered.
    ModuleFlashFixture m(1);
    m.s.MakeCoef(false, false, 16, 8);
    m.s.SetCardArea(0, 0, 16, 8);
    m.Start();
    m.AddModules(0, 16, 8, {ModuleEntry(0, 0, true, 0, 0, 8, 8)});
    m.AddModules(5, 16, 8, {ModuleEntry(0, 0, true, 0, 0, 8, 8)});
    const int32_t ports[] = {0, 0};
    const int32_t cards[] = {0, 5};
    const uint16_t ids[] = {0x000, 0x000};
    EXPECT_EQ(hvn::E_NO_USABLE_MODULE, m.s.io->SendOrSaveCaliCoefByList(nullptr, 2, ports, cards, ids, false, 0, 0));
    EXPECT_TRUE(m.packs.empty());
    // The pairs of a failed entry stay until the next entry.
    EXPECT_LT(0, m.s.io->ModulePairs().Size());
}

// Protects the resolution and the refusals: nothing named, only unknown
// cards, or port 255 in a module list → 0xE0830041 with nothing sent; a
// card list with port 255 takes every card, one named twice is listed twice
// with one item; ports above 254 of the whole-card entries are stored as 255
// and refused with 0xE0830003, negative ones with 0xE0830000; virtual-pixel
// coefficients on cards without virtual calibration → 0xE0830003 before
// anything is registered; card-layout ids matching no module → 0xE0831224,
// nothing programmed.
TEST(CaliDataIOEntries, ResolutionAndRefusals)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    ModuleFlashFixture m(2);
    EntryCards(m, false, false, false);
    CaliDataIO& io = *m.s.io;
    const uint16_t ids[] = {0x000, 0x000};
    {
        const int32_t ports[] = {0, 0};
        const int32_t cards[] = {7, 9};
        EXPECT_EQ(hvn::E_NO_RECEIVER, io.SendOrSaveCaliCoefByList(nullptr, 2, ports, cards, ids, false, 0, 0));
        EXPECT_EQ(hvn::E_NO_RECEIVER, io.SendOrSaveCaliCoefByList(nullptr, 0, ports, cards, ids, false, 0, 0));
        EXPECT_EQ(hvn::E_NO_RECEIVER, io.RunCaliCoefTransfer(nullptr, 2, ports, cards, false, 0, 0, 0));
        EXPECT_EQ(hvn::E_NO_RECEIVER, io.SendOrSaveCaliCoefByList2(nullptr, 2, ports, cards, ids, 0, 0, 0));
        const int32_t all[] = {255, 255};
        const int32_t zero[] = {0, 0};
        EXPECT_EQ(hvn::E_NO_RECEIVER, io.SendOrSaveCaliCoefByList(nullptr, 2, all, zero, ids, false, 0, 0));
        const uint16_t none[] = {0x900, 0x900};
        EXPECT_EQ(hvn::E_NO_USABLE_MODULE, io.SendOrSaveCaliCoefByList2(nullptr, 2, zero, zero, none, 0, 0, 0));
        EXPECT_TRUE(m.packs.empty());
        EXPECT_TRUE(SentData(m).empty());
    }
    for (int32_t port : {255, 300}) {
        EXPECT_EQ(hvn::E_CHIP_UNSUPPORTED, io.SendOrSaveModuleCaliCoef(nullptr, port, 0, false, 0, 0));
        EXPECT_EQ(255, io.CurrentPort());
        EXPECT_EQ(hvn::E_CHIP_UNSUPPORTED, io.SendOrSaveCardModulesCardLayout(nullptr, port, 0, 0, 0));
        EXPECT_EQ(hvn::E_CHIP_UNSUPPORTED, io.SendOrSaveCardsOfPort(nullptr, port, 0, false, 0, 0));
    }
    EXPECT_EQ(hvn::E_BAD_ARG, io.SendOrSaveModuleCaliCoef(nullptr, -1, 0, false, 0, 0));
    EXPECT_EQ(hvn::E_BAD_ARG, io.SendOrSaveCardsOfPort(nullptr, 1, 0, false, 0, 0));
    EXPECT_TRUE(SentData(m).empty());

    // A card list: port 255 takes both cards; card 0 named twice is listed
    // twice and gets one item.
    const int32_t ports[] = {0, 0, 255};
    const int32_t cards[] = {0, 0, 1};
    ASSERT_EQ(0, io.RunCaliCoefTransfer(nullptr, 3, ports, cards, false, 0, 0, 0));
    EXPECT_EQ(3u, io.CardRecords().size());
    EXPECT_EQ(2, io.Items().GetCount());
    EXPECT_EQ(std::vector<int32_t>{0}, io.PendingPorts());
    EXPECT_FALSE(SentData(m).empty());

    // Virtual-pixel coefficients on cards without virtual calibration.
    ModuleFlashFixture v(2);
    v.s.MakeCoef(false, true, 32, 8);
    for (int32_t k = 0; k < 2; ++k) {
        v.s.SetCardArea(k, uint16_t(16 * k), 16, 8);
        v.s.SetCardByte(k, rcvdetect::kFeatureFlags, 0x80);
    }
    v.Start();
    v.s.f.path.ClearCommands();
    const int32_t both[] = {0, 1};
    EXPECT_EQ(hvn::E_CHIP_UNSUPPORTED, v.s.io->RunCaliCoefTransfer(nullptr, 2, ports, both, false, 0, 0, 0));
    EXPECT_EQ(0, v.s.io->Items().GetCount());
    EXPECT_TRUE(SentData(v).empty());
}

// Protects the one-card entries: one module of a card, and the card-layout
// area of every module of the cards, program exactly what the programming
// way does on hand-made items; a port's cards go the way a card list does.
TEST(CaliDataIOEntries, OneCardEntriesAsTheDirectWay)
{
    for (bool words : {false, true}) {
        SCOPED_TRACE(words ? "14-bit" : "8-bit");
        tq::VirtualClock clock;
        tq::ScopedClock scoped(&clock);
        ModuleFlashFixture direct(2);
        EntryCards(direct, true, words, true, 1, 2);
        CaliDataIO& d = *direct.s.io;
        ASSERT_EQ(0, words ? d.ProgramModules14(true, false, 0, 0) : d.ProgramModules8(true, false));
        ModuleFlashFixture m(2);
        EntryCards(m, true, words, false);
        SProgressRange range;
        ASSERT_EQ(0, m.s.io->SendOrSaveOneModuleCaliCoef(&range, 0, 1, 0x200, true));
        EXPECT_EQ(1u, range.id1);
        EXPECT_EQ(0, m.s.io->Items().GetCount());
        EXPECT_EQ(0, m.s.io->SecondItems().GetCount());
        EXPECT_EQ(0, m.s.io->ModulePairs().Size());
        EXPECT_FALSE(m.Packs(kEntryPageCommand).empty());
        EXPECT_TRUE(direct.flash == m.flash);
        EXPECT_TRUE(SentData(direct) == SentData(m));
    }
    {
        tq::VirtualClock clock;
        tq::ScopedClock scoped(&clock);
        ModuleFlashFixture direct(2);
        EntryCards(direct, false, false, true);
        ASSERT_EQ(0, direct.s.io->ProgramModuleCardLayout(0, 1));
        ModuleFlashFixture m(2);
        EntryCards(m, false, false, false);
        ASSERT_EQ(0, m.s.io->SendOrSaveCardModulesCardLayout(nullptr, 0, 0xFFFF, 0, 1));
        EXPECT_EQ(0, m.s.io->Items().GetCount());
        EXPECT_FALSE(m.Packs(kEntryPageCommand).empty());
        EXPECT_TRUE(direct.flash == m.flash);
        EXPECT_TRUE(SentData(direct) == SentData(m));
    }
    for (bool chroma : {false, true}) {
        SCOPED_TRACE(chroma ? "card chroma" : "card brightness");
        tq::VirtualClock clock;
        tq::ScopedClock scoped(&clock);
        ModuleFlashFixture list(2);
        EntryCards(list, chroma, false, false);
        const int32_t ports[] = {0};
        const int32_t cards[] = {0xFFFF};
        const int32_t want = list.s.io->RunCaliCoefTransfer(nullptr, 1, ports, cards, chroma, 0, 0, 0);
        EXPECT_EQ(0, want);
        ModuleFlashFixture m(2);
        EntryCards(m, chroma, false, false);
        EXPECT_EQ(want, m.s.io->SendOrSaveCardsOfPort(nullptr, 0, 0xFFFF, chroma, 0, 0));
        EXPECT_EQ(0u, m.s.io->CardRecords().size());
        EXPECT_EQ(0, m.s.io->Items().GetCount());
        EXPECT_FALSE(SentData(m).empty());
        EXPECT_TRUE(SentData(list) == SentData(m));
    }
}

// Protects the window's part of the progress: an entry reports inside the
// caller's window, never below its start or past its end, whatever the
// counts of the transfer before it.
TEST(CaliDataIOEntries, ProgressInsideTheWindow)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    ModuleFlashFixture m(2);
    EntryCards(m, false, false, false);
    CaliDataIO& io = *m.s.io;
    io.SetProgressCounts(10.0f, 99.0f);
    std::vector<float> seen;
    // Samples from the first report on (the table holds 0 until then).
    m.onPack = [&](size_t) {
        const float p = m.s.f.table.GetProgress(CaliDataIO::kOpSendCoef);
        if (p > 0.0f)
            seen.push_back(p);
    };
    SProgressRange range;
    range.startPercent = 20;
    range.endPercent = 60;
    ASSERT_EQ(0, io.SendOrSaveModuleCaliCoef(&range, 0, 0xFFFF, false, 0, 0));
    ASSERT_FALSE(seen.empty());
    for (float p : seen) {
        EXPECT_GE(p, 0.2f - 1e-6f);
        EXPECT_LE(p, 0.6f + 1e-6f);
    }
    EXPECT_LT(seen.front(), 0.3f);   // starts near the window's start
    EXPECT_GT(io.ProgressTotal(), 10.0f);
}

// Protects the virtual-pixel check over every listed port: virtual-pixel
// coefficients pass only when the cards are of the new format and every
// card of every listed port (port 1 here besides port 0) takes virtual
// calibration; otherwise the card list and the module list give 0xE0830003
// with nothing registered and nothing sent. Past the check the card list
// registers its cards and the module list comes to its module registration.
TEST(CaliDataIOEntries, VirtualCoefficientsOnEveryListedPort)
{
    struct SRow {
        const char* name;
        bool newFormat;
        bool port0Virtual;
        bool port1Virtual;
        bool refused;
    };
    const SRow rows[] = {
        {"new format, both ports take them", true, true, true, false},
        {"new format, port 1 does not", true, true, false, true},
        {"new format, port 0 does not", true, false, true, true},
        {"old format", false, true, true, true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        tq::VirtualClock clock;
        tq::ScopedClock scoped(&clock);
        ModuleFlashFixture m(2);
        m.s.MakeCoef(false, true, 32, 8);
        for (int32_t k = 0; k < 2; ++k) {
            m.s.SetCardArea(k, uint16_t(16 * k), 16, 8);
            m.s.SetCardByte(k, rcvdetect::kFeatureFlags, row.newFormat ? 0x40 : 0x00);
            m.s.SetCardByte(k, rcvdetect::kCapabilities, row.port0Virtual ? 0x10 : 0x00);
        }
        m.Start();
        // Card 0 of port 1: card 1's record, with the port's own capability.
        SRcvCardRecord* model = m.s.f.store.FindReceiver(0, 0, 1);
        ASSERT_NE(nullptr, model);
        auto* other = new SRcvCardRecord(*model);
        rcvcard::SetKeys(*other, rcvcard::ScIndex(*model), 1, 0);
        rcvcard::SetU8(*other, rcvcard::kCapBit4, row.port1Virtual ? 1 : 0);
        m.s.f.store.AddReceiver(other);
        m.s.f.path.ClearCommands();
        CaliDataIO& io = *m.s.io;

        const int32_t cardPorts[] = {0, 1};
        const int32_t cardCards[] = {0xFFFF, 0};
        const int32_t cards = io.RunCaliCoefTransfer(nullptr, 2, cardPorts, cardCards, false, 0, 0, 0);
        EXPECT_EQ((std::vector<int32_t>{0, 1}), io.PendingPorts());
        if (row.refused) {
            EXPECT_EQ(hvn::E_CHIP_UNSUPPORTED, cards);
            EXPECT_EQ(0, io.Items().GetCount());
        } else {
            // The word-form selector refuses cards without flash reads.
            EXPECT_EQ(hvn::E_BAD_ARG, cards);
            EXPECT_EQ(3, io.Items().GetCount());
        }

        const int32_t modulePorts[] = {0, 0, 1};
        const int32_t moduleCards[] = {0, 1, 0};
        const uint16_t ids[] = {0x000, 0x000, 0x000};
        const int32_t modules = io.SendOrSaveCaliCoefByList(nullptr, 3, modulePorts, moduleCards, ids, false, 0, 0);
        EXPECT_EQ(row.refused ? hvn::E_CHIP_UNSUPPORTED : hvn::E_NO_USABLE_MODULE, modules);
        EXPECT_EQ(0, io.Items().GetCount());
        EXPECT_TRUE(SentData(m).empty());
    }
}

// Protects the window's lifetime: an entry without a window reports into
// none, neither into the window (nor its sink) of the entry before it,
// which its caller may have let go already; its progress is the
// transfer's own fraction over the whole range.
TEST(CaliDataIOEntries, WithoutAWindowNothingIsReportedToTheLastOne)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    ModuleFlashFixture m(2);
    EntryCards(m, false, false, false);
    CaliDataIO& io = *m.s.io;
    tqtest::CRecordingProgressSink sink;
    SProgressRange window;
    window.startPercent = 20;
    window.endPercent = 60;
    window.pSink = &sink;
    ASSERT_EQ(0, io.SendOrSaveModuleCaliCoef(&window, 0, 0xFFFF, false, 0, 0));
    // The transfer's reports go to the operation table, not to the sink.
    EXPECT_TRUE(sink.Calls().empty());

    float highest = 0.0f;
    m.onPack = [&](size_t) { highest = std::max(highest, m.s.f.table.GetProgress(CaliDataIO::kOpSendCoef)); };
    ASSERT_EQ(0, io.SendOrSaveModuleCaliCoef(nullptr, 0, 0xFFFF, false, 0, 0));
    EXPECT_TRUE(sink.Calls().empty());
    EXPECT_GT(highest, 0.6f);
}
