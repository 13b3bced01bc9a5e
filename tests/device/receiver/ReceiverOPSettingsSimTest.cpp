// Card settings end to end: the card simulator program's chain of two cards
// behind its virtual adapter, the raw-Ethernet device set on it, its card
// operations (with the set's own processor operations, whose pauses are
// plain sleeps) on a virtual clock. What the cards show is read back through
// detection and register reads; what went out, from the journal; what they
// kept, from their state files once the simulator stopped.
#include "receiver/ReceiverOP.h"

#include "support/CardSimChild.h"
#include "support/CardSimState.h"
#include "support/ReceiverOPFixture.h"
#include "support/TempHome.h"

#include "CardModules.h"
#include "SimCard.h"

#include "TQHVNDevice/CardFlashBlocks.h"
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/IDeviceOP.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/RcvLayout.h"
#include "TQHVNDevice/ResultCodes.h"
#include "manager/DeviceInfo.h"
#include "manager/DeviceSet.h"
#include "core/OperationTable.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Frames = std::vector<Bytes>;
constexpr int kCards = 2;
constexpr size_t kJournalPack = 12;   // pack byte 0 in a journal frame

std::vector<Bytes> JournalPacks(const Frames& frames, const std::function<bool(const Bytes&)>& keep)
{
    std::vector<Bytes> out;
    for (const Bytes& f : frames) {
        if (f.size() > kJournalPack + 6) {
            const Bytes pack(f.begin() + long(kJournalPack), f.end());
            if (keep(pack))
                out.push_back(pack);
        }
    }
    return out;
}

class SettingsOnSim : public ::testing::Test {
protected:
    void TearDown() override
    {
        op.reset();
        set.Close();
        clock.reset();
    }

    // The journalled chain `name` of two cards (with `extra` switches), the
    // set on it, both cards detected; the virtual clock from then on.
    bool Start(const std::string& name, std::vector<std::string> extra = {})
    {
        chain = name;
        extra.push_back("--cards=2");
        extra.push_back("--journal");
        if (!sim.Start(name, extra) || !set.Open(name) || !set.Set()->GetDeviceOP())
            return false;
        op = std::make_unique<CReceiverOP>(set.Set()->GetDeviceOP()->GetProcessorOP(), set.Set()->GetInfoObject(),
                                           set.Set()->GetSetIO(), &table,
                                           [this](int32_t kind, float f) { progress.Add(kind, f); });
        if (!Detect())
            return false;
        clock = std::make_unique<Clock>();
        return true;
    }
    bool Detect()
    {
        SQuickDetectRcvsParam block;
        block.detectType = 5;
        block.count = 16;
        return op->DetectAll(0, 0, block) == 0 && block.count == kCards;
    }
    const SRcvCardRecord& Card(int32_t k) { return *set.ReceiverInfo()->FindReceiver(0, 0, k); }
    // Waits (in real time, at most 20 s) until the kind is idle.
    bool WaitIdle(int32_t kind)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!table.IsIdle(kind)) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    int64_t SleptMs() { return clock->virt.TotalSleptUs() / 1000; }
    void Finish(Frames& frames, std::vector<cardsim::SSimCard>* cards = nullptr)
    {
        op.reset();
        set.Close();
        ASSERT_EQ(0, sim.Stop());
        ASSERT_TRUE(tqtest::ReadCardJournal(chain, frames));
        if (cards) {
            cards->assign(kCards, cardsim::SSimCard{});
            for (int k = 0; k < kCards; ++k)
                ASSERT_TRUE(tqtest::LoadCardState(chain, k, (*cards)[size_t(k)]));
        }
    }
    cardsim::SSimCard Fresh(int k)
    {
        cardsim::SChainShape shape;
        shape.cards = kCards;
        return cardsim::MakeDefaultCard(chain, k, shape);
    }

    struct Clock {
        Clock() : scoped(&virt) {}
        tq::VirtualClock virt;
        tq::ScopedClock scoped;
    };

    tqtest::TempHome home;
    tqtest::CardSimChild sim;
    tqtest::CCardSimSet set;
    COperationTable table;
    tqtest::CProgressLog progress;
    std::string chain;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<CReceiverOP> op;
};

} // namespace

// Protects what the cards show and take of the settings: the test mode at
// 60 Hz, the brightness ratio of every module as the card's brightness (one
// module's ratio leaves it), the beacon on one card and off again, the port
// area at registers 2 and 146 with the save in 220 ms; the marked areas and
// the kind-234 pack on the wire as built; no frame counted as an error.
TEST_F(SettingsOnSim, SettingsShowOnTheCards)
{
    ASSERT_TRUE(Start("settings"));
    const uint32_t errors[kCards] = {rcvcard::GetU32(Card(0), rcvcard::kFrameErrors),
                                     rcvcard::GetU32(Card(1), rcvcard::kFrameErrors)};
    SRcvTestModeParam test;
    test.mode = 1;
    test.rate = 60.0f;
    ASSERT_EQ(0, op->SetRcvTestMode(0, 0, 0xFFFF, &test));
    SMarkAreaParam area3{1, 3, 0};
    SMarkAreaParam everyArea{1, -1, -1};
    ASSERT_EQ(0, op->SetMarkArea(0, 0, 0xFFFF, &area3));
    ASSERT_EQ(0, op->SetMarkArea(0, 0, 0xFFFF, &everyArea));
    ASSERT_EQ(0, op->SetModuleBrightRatio(0, 0, -1, 0.5f));
    ASSERT_EQ(0, op->SetModuleBrightRatio(0, 0, 5, 0.25f));
    ASSERT_EQ(0, op->MarkPositionEnable(0, 0, 1, 1));
    ASSERT_TRUE(Detect());
    for (int k = 0; k < kCards; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(k == 1 ? 3 : 1, rcvcard::GetU8(Card(k), rcvcard::kTestMode));
        EXPECT_NEAR(60.0f, rcvcard::GetF32(Card(k), rcvcard::kTestFrameRate), 0.001f);
        EXPECT_EQ(2048, rcvcard::GetU16(Card(k), rcvcard::kBrightness));
    }
    ASSERT_EQ(0, op->MarkPositionEnable(0, 0, 1, 0));
    const int32_t all[1] = {-1};
    const uint8_t value = 0x21;
    ASSERT_EQ(0, op->SendKind234Packs(0, 0, all, 1, &value));

    const Bytes data = [] {
        Bytes d(40);
        for (size_t i = 0; i < d.size(); ++i)
            d[i] = uint8_t(0x80 + i);
        return d;
    }();
    SPortAreaParam portArea;
    portArea.x = 0x10;
    portArea.y = 0x20;
    portArea.width = 0x40;
    portArea.height = 0x30;
    portArea.data = data.data();
    portArea.count = 40;
    const int64_t before = SleptMs();
    ASSERT_EQ(0, op->SavePortArea(0, 0, 1, &portArea));
    EXPECT_EQ(220, SleptMs() - before);
    Bytes registers(200, 0xEE);
    ASSERT_EQ(0, op->ReadRegisters(0, 0, 1, 0, 200, registers.data()));
    Bytes first = {0x00, 0x10, 0x00, 0x20, 0x00, 0x40, 0x00, 0x30, 0x00, 0x00};
    first.insert(first.end(), data.begin(), data.begin() + 32);
    EXPECT_EQ(first, Bytes(registers.begin() + 2, registers.begin() + 44));
    Bytes rest(data.begin() + 32, data.end());
    rest.resize(32, 0);
    EXPECT_EQ(rest, Bytes(registers.begin() + 146, registers.begin() + 178));
    ASSERT_EQ(0, op->ReadRegisters(0, 0, 0, 0, 200, registers.data()));
    EXPECT_EQ(Bytes(42, 0), Bytes(registers.begin() + 2, registers.begin() + 44));

    ASSERT_TRUE(Detect());
    for (int k = 0; k < kCards; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(1, rcvcard::GetU8(Card(k), rcvcard::kTestMode));
        EXPECT_EQ(errors[k], rcvcard::GetU32(Card(k), rcvcard::kFrameErrors));
    }

    Frames frames;
    Finish(frames);
    const std::vector<Bytes> test51 = JournalPacks(frames, [](const Bytes& p) { return p[0] == 51 && p[5] == 9; });
    ASSERT_EQ(1u, test51.size());
    EXPECT_EQ((Bytes{0x1F, 0xCA, 0x05}), Bytes(test51[0].begin() + 8, test51[0].begin() + 11));
    const std::vector<Bytes> areas = JournalPacks(frames, [](const Bytes& p) { return p[0] == 51 && p[5] == 16; });
    ASSERT_EQ(2u, areas.size());
    EXPECT_EQ(0x08, areas[0][7]);
    EXPECT_EQ(0xFF, areas[1][7]);
    const std::vector<Bytes> ratios = JournalPacks(frames, [](const Bytes& p) { return p[0] == 41; });
    ASSERT_EQ(2u, ratios.size());
    for (size_t m = 0; m < 128; ++m) {
        const uint8_t* every = ratios[0].data() + 9 + 8 * m;
        const uint8_t* one = ratios[1].data() + 9 + 8 * m;
        ASSERT_EQ((Bytes{0x00, 0x08, 0x00, 0x08, 0x00, 0x08, 0x00, 0x00}), Bytes(every, every + 8)) << m;
        ASSERT_EQ(m == 5 ? (Bytes{0x00, 0x04, 0x00, 0x04, 0x00, 0x04, 0x00, 0x00}) : Bytes(8, 0), Bytes(one, one + 8))
            << m;
    }
    const std::vector<Bytes> kind234 = JournalPacks(frames, [](const Bytes& p) { return p[0] == 234; });
    ASSERT_EQ(1u, kind234.size());
    EXPECT_EQ(0xFFFF, tq::LoadU16BE(kind234[0].data() + 3));
    EXPECT_EQ(0x21, kind234[0][7]);
}

// Protects the reload's wait: cards that are back (bit 2 set) at the first
// look, 6000 ms after the load, end the wait there; the rest of the 20 s
// goes by in ten 100 ms sleeps of 1400 ms each, up to 1.0; both entries are
// back.
TEST_F(SettingsOnSim, ReloadBackAtTheFirstLook)
{
    ASSERT_TRUE(Start("reload-0", {"--reload-queries=0"}));
    std::vector<SRcvUpgradeItem> entries(2);
    entries[1].rcvIndex = 1;
    STransparentSendLoadRcvFpga param;
    param.command = 1;
    param.count = 2;
    param.entries = entries.data();
    progress.Clear();
    ASSERT_EQ(0, op->ReloadRcvFpga(0, 0, 0xFFFF, param));
    EXPECT_EQ(7000, SleptMs());
    EXPECT_EQ(16, entries[0].status);
    EXPECT_EQ(16, entries[1].status);
    const std::vector<float> steps = progress.Of(18);
    ASSERT_GE(steps.size(), 11u);
    EXPECT_FLOAT_EQ(0.3f, steps[steps.size() - 11]);
    for (int i = 1; i <= 10; ++i)
        EXPECT_FLOAT_EQ((6000.0f + 1400.0f * float(i)) / 20000.0f, steps[steps.size() - 11 + size_t(i)]) << i;
    EXPECT_FLOAT_EQ(1.0f, table.GetProgress(18));
    for (int k = 0; k < kCards; ++k)
        EXPECT_EQ(0x04, rcvcard::GetI32(Card(k), rcvcard::kStatusFlags) & 0x04);
}

// Protects the reload's wait for cards that leave one query unanswered
// after the load: the first look finds none, the second only card 0, the
// third both (8000 ms); the rest goes in ten steps of 1200 ms.
TEST_F(SettingsOnSim, ReloadAfterAnUnansweredQuery)
{
    ASSERT_TRUE(Start("reload-1", {"--reload-queries=1"}));
    std::vector<SRcvUpgradeItem> entries(2);
    entries[1].rcvIndex = 1;
    STransparentSendLoadRcvFpga param;
    param.command = 1;
    param.count = 2;
    param.entries = entries.data();
    progress.Clear();
    ASSERT_EQ(0, op->ReloadRcvFpga(0, 0, 0xFFFF, param));
    EXPECT_EQ(9000, SleptMs());
    const std::vector<float> steps = progress.Of(18);
    ASSERT_GE(steps.size(), 11u);
    EXPECT_FLOAT_EQ(0.4f, steps[steps.size() - 11]);
    EXPECT_FLOAT_EQ(0.46f, steps[steps.size() - 10]);
    EXPECT_FLOAT_EQ(1.0f, steps.back());
    EXPECT_EQ((std::vector<int16_t>{16, 16}), (std::vector<int16_t>{entries[0].status, entries[1].status}));
}

// Protects the parameter shells: the immediate send puts packs on the wire
// and stores nothing (card memory and registers as they were, no save); the
// send and save on the worker leaves its images in every card's memory and
// ends kind 7 at 1.0.
TEST_F(SettingsOnSim, ParametersSentOrSentAndSaved)
{
    ASSERT_TRUE(Start("params"));
    CHWParamRcvGeneral param;
    SBasicParamImmediate immediate;
    immediate.param = &param;
    immediate.selection = 1;   // the basic pack
    ASSERT_EQ(0, op->SendBasicParamImmediate(-1, 0xFF, nullptr, 0, &immediate));
    Frames frames;
    std::vector<cardsim::SSimCard> cards;
    Finish(frames, &cards);
    EXPECT_FALSE(JournalPacks(frames, [](const Bytes& p) { return p[0] == 5; }).empty());
    EXPECT_TRUE(JournalPacks(frames, [](const Bytes& p) { return (p[0] == 6 || p[0] == 38) && p[5] == 0x77; }).empty());
    for (int k = 0; k < kCards; ++k) {
        EXPECT_EQ(Fresh(k).flash, cards[size_t(k)].flash) << k;
        EXPECT_EQ(Fresh(k).registers, cards[size_t(k)].registers) << k;
    }

    clock.reset();
    ASSERT_TRUE(Start("params-saved"));
    SProgressRange watcher;
    watcher.id1 = 3;
    SSendSaveBasicParam save;
    save.param = &param;
    save.async = 1;
    save.watcher = &watcher;
    ASSERT_EQ(0, op->SendSaveBasicParam(-1, 0, nullptr, 0, save));
    ASSERT_TRUE(WaitIdle(CReceiverOP::kOpBasicParam));
    EXPECT_EQ(0, table.GetResult(CReceiverOP::kOpBasicParam));
    EXPECT_FLOAT_EQ(1.0f, table.GetProgress(CReceiverOP::kOpBasicParam));
    frames.clear();
    Finish(frames, &cards);
    EXPECT_FALSE(JournalPacks(frames, [](const Bytes& p) { return p[0] == 5; }).empty());
    for (int k = 0; k < kCards; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NE(Fresh(k).flash, cards[size_t(k)].flash);
    }
}

// Protects the layout shell: asked for the worker without a window it runs
// on the caller's thread in a window of its own to 100 %; the layout the
// cards keep reads back as the one sent.
TEST_F(SettingsOnSim, LayoutStoredAndReadBack)
{
    ASSERT_TRUE(Start("layout-shell"));
    CRcvLayout layout;
    layout.SetSimpleStyle(false);
    layout.ChangeSenderInfoV2(1);
    layout.ChangeSenderPort(1);
    layout.ChangeTotalCount(kCards);
    for (int k = 0; k < kCards; ++k) {
        SRcvRegionData r;
        r.index = int16_t(k);
        r.flags = RCV_REGION_INITED;
        r.x = uint16_t(64 * k);
        r.width = 64;
        r.height = 32;
        layout.SetRcvRegion(uint16_t(k), r);
    }
    SSetLayoutParam param;
    param.layout = &layout;
    param.senderCount = 1;
    param.buildFrames = 1;
    param.async = 1;
    ASSERT_EQ(0, op->SaveRcvLayoutToDevice(&param));
    EXPECT_TRUE(table.IsIdle(CReceiverOP::kOpLayout));
    EXPECT_EQ(0, table.GetResult(CReceiverOP::kOpLayout));
    EXPECT_FLOAT_EQ(1.0f, table.GetProgress(CReceiverOP::kOpLayout));

    Bytes buffer(65536, 0);
    int32_t length = int32_t(buffer.size());
    SStoredRecordBuffer stored{buffer.data(), &length};
    ASSERT_EQ(0, op->ReadStoredLayout(0, 0, 1, &stored));
    ASSERT_GT(length, 0);
    CRcvLayout loaded;
    ASSERT_EQ(0, loaded.LoadFromBufferEx(buffer.data(), (unsigned long)length));
    const auto bytes = [](const CRcvLayout& l) {
        Bytes out(size_t(l.GetFileLength(true)));
        int n = int(out.size());
        EXPECT_EQ(0, l.SaveToBufferEx(out.data(), n, true));
        out.resize(size_t(n));
        return out;
    };
    EXPECT_EQ(bytes(layout), bytes(loaded));
}

// Protects the module page write: the module behind the card holds the 256
// bytes at its (sector, page), the other module of the card nothing new.
TEST_F(SettingsOnSim, ModulePageKept)
{
    ASSERT_TRUE(Start("module-page"));
    const std::vector<std::pair<int, int>> modules = cardsim::ModuleTable(Fresh(1));
    ASSERT_GE(modules.size(), 2u);
    Bytes page(256);
    for (size_t i = 0; i < page.size(); ++i)
        page[i] = uint8_t(i ^ 0x5A);
    ASSERT_EQ(0, op->WriteModulePage(0, 0, 1, uint8_t(modules[0].first), uint8_t(modules[0].second), 6, 7,
                                     page.data(), 256, 15));
    EXPECT_EQ(3130, SleptMs());
    Frames frames;
    std::vector<cardsim::SSimCard> cards;
    Finish(frames, &cards);
    const std::map<uint16_t, cardsim::SSimModule> kept = cardsim::LoadModules(cards[1]);
    const auto written = kept.find(cardsim::ModuleKey(modules[0].first, modules[0].second));
    ASSERT_NE(kept.end(), written);
    const cardsim::Page got = written->second.ReadPage(uint16_t(6 << 8 | 7));
    EXPECT_EQ(page, Bytes(got.begin(), got.end()));
    EXPECT_FALSE(written->second.pathOn);
    const auto other = kept.find(cardsim::ModuleKey(modules[1].first, modules[1].second));
    ASSERT_NE(kept.end(), other);
    EXPECT_TRUE(other->second.pages.empty());
    EXPECT_TRUE(cardsim::LoadModules(cards[0]).begin()->second.pages.empty());
}
