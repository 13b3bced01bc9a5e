// Waiting for the cards after a flash save: against the card simulator
// program (four cards behind its virtual adapter, the raw-Ethernet set on
// it) with the waits on a virtual clock, and on a scripted path for which
// ports each poll detects.
#include "calibration/transfer/CaliDataIO.h"

#include "support/CardSimChild.h"
#include "support/CardSimState.h"
#include "support/ReceiverOPFixture.h"
#include "support/TempHome.h"

#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "manager/DeviceInfo.h"
#include "manager/DeviceSet.h"
#include "core/OperationTable.h"
#include "receiver/ReceiverOP.h"
#include "tqcommon/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr int32_t kDetect = CReceiverOP::kOpDetectAll;

class CardWaits : public ::testing::Test {
protected:
    // A chain of four cards (with `extra` switches), card operations of our
    // own on its set that count finished detections (and note the virtual
    // time of each), and every card of it in hand.
    bool Start(const std::string& name, std::vector<std::string> extra = {})
    {
        extra.push_back("--cards=4");
        if (!sim.Start(name, extra) || !set.Open(name))
            return false;
        op = std::make_unique<CReceiverOP>(nullptr, set.Set()->GetInfoObject(), set.Set()->GetSetIO(), &table,
                                           [this](int32_t kind, float fraction) {
                                               if (kind == kDetect && fraction >= 1.0f) {
                                                   std::lock_guard<std::mutex> lock(m_mutex);
                                                   detectionsAtMs.push_back(tq::NowMs());
                                               }
                                           });
        io = op->GetCaliDataIO();
        SQuickDetectRcvsParam block;
        block.detectType = 5;
        block.count = RCV_DETECT_RESULT_ENTRIES;
        if (op->DetectAll(-1, -1, block) != 0 || block.count != 4)
            return false;
        std::lock_guard<std::mutex> lock(m_mutex);
        detectionsAtMs.clear();
        return io->SetSenderIndex(0) == 0;
    }
    // The store's cards of (port 0, card) become the transfer's items.
    void HandCards(int32_t card)
    {
        io->ClearAllItems();
        io->SelectCards(0, card);
        io->PrepareStoreCardItems(false);
    }
    std::vector<int64_t> Detections()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return detectionsAtMs;
    }

    tqtest::TempHome home;
    tqtest::CardSimChild sim;
    tqtest::CCardSimSet set;
    COperationTable table;
    std::unique_ptr<CReceiverOP> op;
    CaliDataIO* io = nullptr;

private:
    std::mutex m_mutex;
    std::vector<int64_t> detectionsAtMs;
};

} // namespace

// Every card back at once: one detection of the pending port, no sleep.
TEST_F(CardWaits, BackAtTheFirstPoll)
{
    ASSERT_TRUE(Start("back"));
    HandCards(-1);
    ASSERT_EQ(4, io->Items().GetCount());
    io->AddPendingPort(0);
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    EXPECT_EQ(0, io->WaitCardsBack(0, false, nullptr));
    EXPECT_EQ(1u, Detections().size());
    EXPECT_EQ(0, clock.TotalSleptUs());
    EXPECT_TRUE(table.IsIdle(kDetect));
}

// A card that stays not ready: the fixed wait is held to 42,200 ms, two
// polls follow a second apart, and the wait gives up at 44,200 ms. The
// short form holds its wait to 11,288 ms and gives up at 13,288 ms, its
// progress at the end all the same.
TEST_F(CardWaits, CardNeverReady)
{
    ASSERT_TRUE(Start("notready", {"--record=0x80:0x01@2"}));
    const SRcvCardRecord* card2 = set.ReceiverInfo()->FindReceiver(0, 0, 2);
    ASSERT_NE(nullptr, card2);
    EXPECT_EQ(1, rcvcard::GetI32(*card2, rcvcard::kStatusFlags));
    HandCards(2);
    ASSERT_EQ(1, io->Items().GetCount());

    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    EXPECT_EQ(hvn::E_REPLY_MISMATCH, io->WaitCardsBack(60000, false, nullptr));
    EXPECT_EQ(44200 * 1000, clock.TotalSleptUs());
    EXPECT_EQ((std::vector<int64_t>{42200, 43200}), Detections());
    EXPECT_GT(io->ProgressDone(), 30.0f);

    io->SetProgressCounts(1000.0f, 0.0f);
    const int64_t start = tq::NowMs();
    EXPECT_EQ(hvn::E_REPLY_MISMATCH, io->WaitCardsAfterSaveToTotal(false, 20000));
    EXPECT_EQ(13288, tq::NowMs() - start);
    EXPECT_FLOAT_EQ(1000.0f, io->ProgressDone());
    EXPECT_FLOAT_EQ(1.0f, table.GetProgress(CaliDataIO::kOpSendCoef));

    // The other cards answer: a list without card 2 is back at once.
    HandCards(1);
    io->AddPendingPort(0);
    CCCoefData others;
    others.SetItem(0, 0, {0, 0, 1, 1}, 1);
    others.SetItem(0, 3, {0, 0, 1, 1}, 1);
    const int64_t before = tq::NowMs();
    EXPECT_EQ(0, io->WaitCardsBack(0, true, &others));
    EXPECT_EQ(before, tq::NowMs());
}

// The fixed wait after a save by the size of what was saved, or by seconds.
TEST_F(CardWaits, WaitAfterSaveBySize)
{
    ASSERT_TRUE(Start("bysize"));
    HandCards(-1);
    CCCoefData saved;
    saved.SetItem(0, 1, {0, 0, 1, 1}, 1);
    struct SRow {
        int64_t size;
        int32_t seconds;
        bool bySize;
        int64_t waitMs;
    };
    const SRow rows[] = {
        {0x30000, 0, true, 6000},
        {0x30001, 0, true, 15000},
        {0x70000, 0, true, 15000},
        {0x70001, 0, true, 31000},
        {0x70001, 2, false, 2000},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.size);
        io->AddPendingPort(0);
        tq::VirtualClock clock;
        tq::ScopedClock scoped(&clock);
        EXPECT_EQ(0, io->WaitCardsAfterSave(row.size, row.seconds, row.bySize, &saved));
        EXPECT_EQ(row.waitMs * 1000, clock.TotalSleptUs());
    }
    // Without a list nothing can be back: polls a second apart from the
    // start, the last one begun before 44,200 ms.
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    EXPECT_EQ(hvn::E_REPLY_MISMATCH, io->WaitCardsAfterSave(0, 0, false, nullptr));
    EXPECT_EQ(45000 * 1000, clock.TotalSleptUs());
}

// The long form moves the progress toward the total and ends on it.
TEST_F(CardWaits, WaitToTotalEndsOnTheTotal)
{
    ASSERT_TRUE(Start("total"));
    HandCards(-1);
    io->AddPendingPort(0);
    io->SetProgressCounts(5000.0f, 1000.0f);
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    EXPECT_EQ(0, io->WaitCardsAfterSaveToTotal(true, 50000));
    EXPECT_EQ(42200 * 1000, clock.TotalSleptUs());
    EXPECT_FLOAT_EQ(5000.0f, io->ProgressDone());
    EXPECT_FLOAT_EQ(1.0f, table.GetProgress(CaliDataIO::kOpSendCoef));
    EXPECT_FLOAT_EQ(1.0f, table.GetProgress(CaliDataIO::kOpReadCoef));
}

// On a scripted path of three ports: one card item detects only its own
// port; several detect each pending port once; an empty or missing list,
// a card without a record and an unready card are not back.
TEST(CaliDataIOSavedCards, DetectsOnlyThePortsInHand)
{
    tqtest::CReceiverOPFixture f(51, 16);
    f.processorInfo.ports = {3};
    // Two cards answer on every port; card 1 of port 1 is not ready.
    f.path.SetResponder([](const tqtest::SPathCommand& c) {
        tqtest::SPathAnswer answer;
        const int32_t card = c.data.size() > 4 ? (c.data[3] << 8 | c.data[4]) : 0;
        if (c.op != "QueryCmd" || card > 1) {
            answer.result = hvn::E_REPLY_MISMATCH;
            return answer;
        }
        SRcvDetectData record = tqtest::CardRecord(33, card);
        if (c.param1 == 1 && card == 1)
            record.bytes[rcvdetect::kStatusFlags] = 0x01;
        answer.reply = tqtest::CardQueryReply(record);
        return answer;
    });
    CaliDataIO& io = *f.op->GetCaliDataIO();
    auto portsAsked = [&f] {
        std::vector<int32_t> ports;
        for (const tqtest::SPathCommand& c : f.path.Commands()) {
            if (ports.empty() || ports.back() != c.param1)
                ports.push_back(c.param1);
        }
        f.path.ClearCommands();
        return ports;
    };

    EXPECT_FALSE(io.AreSavedCardsBack(false, nullptr)); // no items
    EXPECT_TRUE(f.path.Commands().empty());
    io.Items().SetItem(2, 0, {0, 0, 1, 1}, 1);
    io.AddPendingPort(0);
    EXPECT_TRUE(io.AreSavedCardsBack(false, nullptr));
    EXPECT_EQ(std::vector<int32_t>{2}, portsAsked());
    CCCoefData empty;
    EXPECT_FALSE(io.AreSavedCardsBack(true, &empty));
    EXPECT_FALSE(io.AreSavedCardsBack(true, nullptr));
    EXPECT_TRUE(f.path.Commands().empty());

    io.Items().SetItem(0, 1, {0, 0, 1, 1}, 1);
    EXPECT_TRUE(io.AreSavedCardsBack(false, nullptr));
    EXPECT_EQ(std::vector<int32_t>{0}, portsAsked()); // the pending port, not the items' ports
    io.AddPendingPort(2);
    EXPECT_TRUE(io.AreSavedCardsBack(false, nullptr));
    EXPECT_EQ((std::vector<int32_t>{0, 2}), portsAsked());

    CCCoefData missing;
    missing.SetItem(0, 5, {0, 0, 1, 1}, 1);
    EXPECT_FALSE(io.AreSavedCardsBack(true, &missing));
    portsAsked();
    io.AddPendingPort(1);
    CCCoefData unready;
    unready.SetItem(1, 1, {0, 0, 1, 1}, 1);
    EXPECT_FALSE(io.AreSavedCardsBack(true, &unready));
    unready.Clear();
    unready.SetItem(1, 0, {0, 0, 1, 1}, 1);
    EXPECT_TRUE(io.AreSavedCardsBack(true, &unready));
    EXPECT_TRUE(f.table.IsAllIdle());
}
