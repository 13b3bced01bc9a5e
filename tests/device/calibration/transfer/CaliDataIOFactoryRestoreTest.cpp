// The restore of a card's factory coefficient block: the erase, data and
// save packs and the wait on a scripted path (virtual time), the progress
// shares it reports or keeps to itself, the refusals before anything is
// sent, a failing send, a card that does not come back; and end to end on
// the card simulator, the block in the card's factory area and the port
// detected again.
#include "CoefSendFixture.h"

#include "calibration/transfer/FactoryCaliCoefData.h"

#include "support/CardSimChild.h"
#include "support/CardSimState.h"
#include "support/RecordingProgressSink.h"
#include "support/TempHome.h"

#include "CardFlashAreas.h"
#include "TQHVNDevice/IDeviceOP.h"
#include "TQHVNDevice/ProgressRange.h"
#include "manager/DeviceInfo.h"
#include "manager/DeviceSet.h"
#include "core/OperationTable.h"
#include "receiver/ReceiverOP.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

using coefsendtest::Bytes;
using coefsendtest::SendFixture;
using coefsendtest::SSent;

namespace {

constexpr uint8_t kFactoryCode = 0x5A;

Bytes FactoryBlock(size_t length)
{
    Bytes out(length);
    for (size_t i = 0; i < length; ++i)
        out[i] = uint8_t(i * 13 + 7);
    return out;
}

SFactoryCaliCoefData FactoryParams(const Bytes& block, int32_t denominator = 100)
{
    SFactoryCaliCoefData p;
    p.code = kFactoryCode;
    p.data = block.data();
    p.length = int32_t(block.size());
    p.denominator = denominator;
    return p;
}

// The erase (5) or save (3) pack of the factory area: named by the code in
// bytes 7 and 14, area 9 in byte 6, the block's length.
void ExpectFactoryAreaPack(const SSent& s, uint8_t command, size_t length)
{
    EXPECT_TRUE(s.IsFlash(command));
    EXPECT_EQ(9, s.pack[6]);
    EXPECT_EQ(kFactoryCode, s.pack[7]);
    EXPECT_EQ(kFactoryCode, s.pack[14]);
    EXPECT_EQ(uint32_t(length), s.Length());
}

} // namespace

// Protects: erase, the block in 1 KiB data packs at their addresses (a
// 1-byte block in one 1038-byte pack), save, all with command word 0x8082
// and flags 2 to the card's port; then one second per started 64 KiB
// before the port is detected again.
TEST(CaliDataIOFactoryRestore, PacksAndWait)
{
    struct SRow {
        size_t length;
        size_t dataPacks;
        int64_t waitUs;
    };
    const SRow rows[] = {{1, 1, 1000000}, {65536, 64, 1000000}, {65537, 65, 2000000}, {3000, 3, 1000000}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.length);
        tq::VirtualClock clock;
        tq::ScopedClock scoped(&clock);
        SendFixture s;
        s.HandCards();
        s.f.path.ClearCommands();
        const Bytes block = FactoryBlock(row.length);
        SFactoryCaliCoefData p = FactoryParams(block);
        ASSERT_EQ(0, s.io->RestoreFactoryCaliCoef(0, 0, 0, p));
        EXPECT_EQ(100, p.numerator);
        EXPECT_EQ(row.waitUs, clock.TotalSleptUs());
        const std::vector<SSent> sent = s.Sent();
        ASSERT_EQ(row.dataPacks + 2, sent.size());
        ExpectFactoryAreaPack(sent.front(), cardpack::kFlashOpen, row.length);
        ExpectFactoryAreaPack(sent.back(), cardpack::kFlashClose, row.length);
        Bytes carried;
        for (size_t k = 1; k + 1 < sent.size(); ++k) {
            ASSERT_TRUE(sent[k].IsFlash(cardpack::kFlashData)) << k;
            EXPECT_EQ(uint32_t((k - 1) * 1024), sent[k].Address()) << k;
            EXPECT_EQ(1038u, sent[k].pack.size()) << k;
            const Bytes data = sent[k].Data();
            carried.insert(carried.end(), data.begin(), data.end());
        }
        EXPECT_EQ(block, carried);
        int sends = 0;
        for (const tqtest::SPathCommand& c : s.f.path.Commands()) {
            if (c.op != "SendCmd")
                continue;
            ++sends;
            EXPECT_EQ(0x8082u, c.cmd);
            EXPECT_EQ(2, c.param2);
            EXPECT_EQ(0, c.param1);
        }
        EXPECT_EQ(int(row.dataPacks + 2), sends);
        // The card's port was detected again after the wait.
        EXPECT_GT(s.f.path.Commands().size(), size_t(sends));
        EXPECT_EQ("QueryCmd", s.f.path.Commands().back().op);
    }
}

// Protects: the reports go to kind 16 as numerator / denominator only when
// the window and its sink are set and the denominator is positive; the
// numerator grows by 100 in all either way.
TEST(CaliDataIOFactoryRestore, ProgressShares)
{
    tqtest::CRecordingProgressSink sink;
    SProgressRange withSink;
    withSink.pSink = &sink;
    SProgressRange noSink;
    struct SRow {
        const char* name;
        SProgressRange* range;
        int32_t denominator;
        bool reports;
    };
    const SRow rows[] = {
        {"window and sink", &withSink, 400, true},
        {"no window", nullptr, 400, false},
        {"no sink", &noSink, 400, false},
        {"denominator 0", &withSink, 0, false},
        {"negative denominator", &withSink, -5, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        tq::VirtualClock clock;
        tq::ScopedClock scoped(&clock);
        SendFixture s;
        s.HandCards();
        std::vector<float> seen;
        s.onSend = [&](size_t) { seen.push_back(s.f.table.GetProgress(CaliDataIO::kOpFactoryCoef)); };
        s.f.table.SetProgress(CaliDataIO::kOpFactoryCoef, 0.875f);
        const Bytes block = FactoryBlock(2048);
        SFactoryCaliCoefData p = FactoryParams(block, row.denominator);
        p.numerator = 100;
        p.range = row.range;
        ASSERT_EQ(0, s.io->RestoreFactoryCaliCoef(0, 0, 0, p));
        EXPECT_EQ(200, p.numerator);
        const float last = s.f.table.GetProgress(CaliDataIO::kOpFactoryCoef);
        if (!row.reports) {
            EXPECT_EQ(0.875f, last);
            continue;
        }
        // Seen as each pack went out: before the erase, after it (110), after
        // the first data pack (110), and before the save (still 110).
        ASSERT_EQ(4u, seen.size());
        EXPECT_FLOAT_EQ(0.875f, seen[0]);
        EXPECT_FLOAT_EQ(110.0f / 400, seen[1]);
        EXPECT_FLOAT_EQ(110.0f / 400, seen[2]);
        EXPECT_FLOAT_EQ(110.0f / 400, seen[3]);
        // The last report of the wait stands at 170 + 24 (t = 800 of 1000 ms).
        EXPECT_FLOAT_EQ(194.0f / 400, last);
    }
}

// Protects: no data, an empty block, and every wildcard are refused before
// anything is sent; a failing send ends the restore with its code and
// nothing after it; a card that is not back (or not ready) after the wait
// is 0xE083120E though every pack went out.
TEST(CaliDataIOFactoryRestore, RefusalsAndFailures)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    const Bytes block = FactoryBlock(3000);
    struct SRefusal {
        const char* name;
        int32_t sender, port, card;
        bool data;
        int32_t length;
    };
    const SRefusal refusals[] = {
        {"no data", 0, 0, 0, false, 3000}, {"length 0", 0, 0, 0, true, 0},     {"length -1", 0, 0, 0, true, -1},
        {"sender -1", -1, 0, 0, true, 3000}, {"port 255", 0, 255, 0, true, 3000}, {"card 0xFFFF", 0, 0, 0xFFFF, true, 3000},
    };
    for (const SRefusal& r : refusals) {
        SCOPED_TRACE(r.name);
        SendFixture s;
        s.HandCards();
        SFactoryCaliCoefData p = FactoryParams(block);
        p.data = r.data ? block.data() : nullptr;
        p.length = r.length;
        EXPECT_EQ(hvn::E_BAD_ARG, s.io->RestoreFactoryCaliCoef(r.sender, r.port, r.card, p));
        EXPECT_TRUE(s.Sent().empty());
        EXPECT_EQ(0, p.numerator);
    }

    for (int32_t at : {0, 2, 4}) {
        SCOPED_TRACE(at);
        SendFixture s;
        s.HandCards();
        s.failAt = {at};
        s.failure = hvn::E_REPLY_TIMEOUT;
        SFactoryCaliCoefData p = FactoryParams(block);
        EXPECT_EQ(hvn::E_REPLY_TIMEOUT, s.io->RestoreFactoryCaliCoef(0, 0, 0, p));
        EXPECT_EQ(size_t(at + 1), s.Sent().size());
    }

    // The card answers the detection after the save without its ready bit,
    // or not at all.
    for (bool answers : {true, false}) {
        SCOPED_TRACE(answers);
        SendFixture s;
        s.HandCards();
        s.onSend = [&](size_t n) {
            if (n != 4)
                return;
            if (answers)
                s.SetCardByte(0, rcvdetect::kStatusFlags, 0x01);
            else
                s.cards.clear();
        };
        SFactoryCaliCoefData p = FactoryParams(block);
        EXPECT_EQ(hvn::E_CARD_NOT_FINISHED, s.io->RestoreFactoryCaliCoef(0, 0, 0, p));
        EXPECT_EQ(5u, s.Sent().size());
        EXPECT_EQ(100, p.numerator);
    }
}

// Protects, end to end: the block lands in the simulated card's factory
// area, named by its first byte; the port is detected again after the
// wait, and once a second while the card is still busy with its save (two
// answers not ready: two more detections, two more seconds); a card that
// stays busy is given up after 10 s of asking with 0xE083120E.
TEST(CaliDataIOFactoryRestore, OnTheCardSimulator)
{
    tqtest::TempHome home;
    const Bytes block = FactoryBlock(70000);
    struct SRow {
        const char* name;
        const char* saveBusy;
        int32_t result;
        int detections;
        int64_t sleptUs;
    };
    const SRow rows[] = {
        {"factstored", nullptr, 0, 1, 2000000},
        {"factslow", "--save-busy=2", 0, 3, 4000000},
        {"factbusy", "--save-busy=never", hvn::E_CARD_NOT_FINISHED, 11, 12000000},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string name = row.name;
        tqtest::CardSimChild sim;
        tqtest::CCardSimSet set;
        std::vector<std::string> options = {"--cards=2"};
        if (row.saveBusy)
            options.push_back(row.saveBusy);
        ASSERT_TRUE(sim.Start(name, options));
        ASSERT_TRUE(set.Open(name));
        COperationTable table;
        std::atomic<int> detections{0};
        CReceiverOP op(set.Set()->GetDeviceOP()->GetProcessorOP(), set.Set()->GetInfoObject(), set.Set()->GetSetIO(),
                       &table, [&](int32_t kind, float fraction) {
                           if (kind == CReceiverOP::kOpDetectAll && fraction >= 1.0f)
                               ++detections;
                       });
        SQuickDetectRcvsParam first;
        first.detectType = 5;
        first.count = RCV_DETECT_RESULT_ENTRIES;
        ASSERT_EQ(0, op.DetectAll(-1, -1, first));
        CaliDataIO* io = op.GetCaliDataIO();
        ASSERT_NE(nullptr, io);
        ASSERT_EQ(0, io->SetSenderIndex(0));
        const int before = detections.load();
        tq::VirtualClock clock;
        tq::ScopedClock scoped(&clock);
        SFactoryCaliCoefData p = FactoryParams(block);
        EXPECT_EQ(row.result, io->RestoreFactoryCaliCoef(0, 0, 1, p));
        EXPECT_EQ(100, p.numerator);
        // Two started 64 KiB: two seconds before the first detection, then
        // a second before each further one.
        EXPECT_EQ(row.sleptUs, clock.TotalSleptUs());
        EXPECT_EQ(before + row.detections, detections.load());
        ASSERT_EQ(0, sim.Stop());
        cardsim::SSimCard card;
        ASSERT_TRUE(tqtest::LoadCardState(name, 1, card));
        const cardsim::FlashAreas areas = cardsim::LoadFlashAreas(card);
        const uint32_t key = cardsim::FlashAreaKey(9, kFactoryCode, kFactoryCode);
        ASSERT_EQ(1u, areas.count(key));
        EXPECT_EQ(block, areas.at(key));
        cardsim::SSimCard other;
        ASSERT_TRUE(tqtest::LoadCardState(name, 0, other));
        EXPECT_EQ(0u, cardsim::LoadFlashAreas(other).count(key));
    }
}
