// The factory restores and the pixel detection end to end on the card
// simulator (virtual clock, state files, journal): the coefficient restore
// waits for the cards' done bit by the budget of their type, the parameter
// restore puts the cards' registers back, the pixel detection reads every
// known card's points into the caller's array with its progress. The
// long waits of cards that never finish, failing sends and the port byte on
// a scripted path.
#include "receiver/ReceiverOP.h"

#include "support/CardSimOpsRun.h"
#include "support/ReceiverOPFixture.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kParamPackKind = 6;
constexpr uint8_t kPixelPackKind = 12;
constexpr uint8_t kRestoredBit = 0x04;

int PackCard(const Bytes& p) { return p[3] << 8 | p[4]; }

std::vector<Bytes> PacksWithCommand(const std::vector<Bytes>& frames, uint8_t kind, uint8_t command)
{
    std::vector<Bytes> out;
    for (const Bytes& p : tqtest::JournalPacks(frames, kind))
        if (p.size() > 5 && p[5] == command)
            out.push_back(p);
    return out;
}

// A parameter set kept on `card` as a send and save leaves it (the record at
// block 7, page 128: its length, then the set's file image).
void StoreParameterSet(CReceiverOP& op, int32_t card)
{
    CHWParamRcvGeneral set;
    Bytes image(size_t(set.GetFileLength(true)), 0);
    int length = int(image.size());
    ASSERT_EQ(0, set.SaveToBuffer(image.data(), length, true));
    Bytes record(4, 0);
    tq::StoreU32LE(record.data(), uint32_t(length));
    record.insert(record.end(), image.begin(), image.begin() + length);
    for (size_t at = 0; at < record.size(); at += 256) {
        Bytes page(256, 0);
        std::copy(record.begin() + long(at), record.begin() + long(std::min(record.size(), at + 256)), page.begin());
        ASSERT_EQ(0, op.WriteRcvBlock(0, 0, card, 7, uint8_t(128 + at / 256), page.data()));
    }
}

void ExpectFractions(const std::vector<float>& want, const std::vector<float>& got)
{
    ASSERT_EQ(want.size(), got.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(want[i], got[i], 1e-6f) << i;
}

// The class-51 operations on a scripted path: card queries of cards below
// `cards` answer with a record whose done bit comes from `done` (card,
// detection number), the others fail; every other command succeeds.
struct SScriptedCards {
    explicit SScriptedCards(int32_t cards, std::function<bool(int32_t, int32_t)> done = {})
        : f(51, 16), scoped(&clock)
    {
        f.path.SetResponder([this, cards, done](const tqtest::SPathCommand& c) {
            tqtest::SPathAnswer a;
            if (c.op != "QueryCmd" || c.cmd != CReceiverOP::kCmdCardQuery)
                return a;
            const int32_t card = PackCard(c.data);
            if (card == 0)
                ++detections;
            if (card >= cards) {
                a.result = E_FAIL;
                return a;
            }
            SRcvDetectData record = tqtest::CardRecord(33, card);
            if (done && done(card, detections))
                record.bytes[rcvdetect::kStatusFlags] |= kRestoredBit;
            a.reply = tqtest::CardQueryReply(record);
            return a;
        });
    }
    int64_t SleptMs() const { return clock.TotalSleptUs() / 1000; }

    tqtest::CReceiverOPFixture f;
    tq::VirtualClock clock;
    tq::ScopedClock scoped;
    std::atomic<int32_t> detections{0};
};

} // namespace

// A card done at the first check: the command to card 0, 3 s of first wait,
// the detection at 3200 ms, then twenty equal steps to just below 1, 5200 ms
// in all; the card's state has the done bit.
TEST(FactoryCoefOnSim, DoneAtTheFirstCheck)
{
    tqtest::CCardSimOpsRun run;
    ASSERT_TRUE(run.Start("coefrestore", 2, {"--restore-queries=0"}));
    ASSERT_TRUE(run.Detect(2));
    SRestoreFactoryCalibrationCoef param;
    const int64_t before = run.SleptMs();
    EXPECT_EQ(0, run.op->RestoreFactoryCaliCoef(0, 0, 0, param));
    EXPECT_EQ(5200, run.SleptMs() - before);
    std::vector<float> want;
    for (int t = 200; t <= 3000; t += 200)
        want.push_back(float(t) / 183864.0f);
    want.push_back(3200.0f / 183864.0f);
    const int step = (183864 - 3200) / 20;
    for (int k = 1; k <= 20; ++k)
        want.push_back(float(3200 + k * step) / 183864.0f);
    ExpectFractions(want, run.progress.Of(CReceiverOP::kOpCaliSend));
    EXPECT_LT(want.back(), 1.0f);
    EXPECT_EQ(0, run.table.GetResult(CReceiverOP::kOpCaliSend));
    ASSERT_TRUE(run.Finish());

    const auto restores = PacksWithCommand(run.Journal(), kParamPackKind, 113);
    ASSERT_EQ(1u, restores.size());
    EXPECT_EQ(0, PackCard(restores[0]));
    cardsim::SSimCard card;
    ASSERT_TRUE(run.Card(0, card));
    EXPECT_TRUE(card.detect.bytes[rcvdetect::kStatusFlags] & kRestoredBit);
}

// A type-72 card waits 90 s before its first re-detection (at 90 200 ms;
// done there, the operation ends 2 s later); a card that takes one query
// more is found done at the second detection, a second later.
TEST(FactoryCoefOnSim, TheBudgetFollowsTheCardType)
{
    {
        tqtest::CCardSimOpsRun run;
        ASSERT_TRUE(run.Start("coef72", 1, {"--type=72", "--restore-queries=0"}));
        ASSERT_TRUE(run.Detect(1));
        SRestoreFactoryCalibrationCoef param;
        const int64_t before = run.SleptMs();
        EXPECT_EQ(0, run.op->RestoreFactoryCaliCoef(0, 0, 0, param));
        EXPECT_EQ(90200 + 2000, run.SleptMs() - before);
        const std::vector<float> steps = run.progress.Of(CReceiverOP::kOpCaliSend);
        ASSERT_FALSE(steps.empty());
        EXPECT_NEAR(200.0f / 572304.0f, steps.front(), 1e-7f);
    }
    tqtest::CCardSimOpsRun run;
    ASSERT_TRUE(run.Start("coefone", 1, {}));
    ASSERT_TRUE(run.Detect(1));
    SRestoreFactoryCalibrationCoef param;
    const int64_t before = run.SleptMs();
    EXPECT_EQ(0, run.op->RestoreFactoryCaliCoef(0, 0, 0, param));
    EXPECT_EQ(4200 + 2000, run.SleptMs() - before);
}

// Every card of the port (rcvIndex -1): the operation goes on until both show
// the done bit (card 1 from the third detection on); a card that is never
// done ends with E_FAIL after the whole budget (186 s); a detection that runs
// already refuses the re-detection, and that ends the restore.
TEST(FactoryCoefScripted, EveryCardMustBeDone)
{
    {
        SScriptedCards s(2, [](int32_t card, int32_t detection) { return card == 0 || detection >= 3; });
        SRestoreFactoryCalibrationCoef param;
        EXPECT_EQ(0, s.f.op->RestoreFactoryCaliCoef(0, 0, -1, param));
        EXPECT_EQ(3, s.detections.load());
        EXPECT_EQ(5200 + 2000, s.SleptMs());
    }
    {
        SScriptedCards s(2, [](int32_t card, int32_t) { return card == 0; });
        SRestoreFactoryCalibrationCoef param;
        EXPECT_EQ(E_FAIL, s.f.op->RestoreFactoryCaliCoef(0, 0, -1, param));
        EXPECT_EQ(186000, s.SleptMs());
        EXPECT_EQ(181, s.detections.load());
        EXPECT_EQ(E_FAIL, s.f.table.GetResult(CReceiverOP::kOpCaliSend));
    }
    SScriptedCards s(1, [](int32_t, int32_t) { return true; });
    ASSERT_EQ(0, s.f.table.Begin(CReceiverOP::kOpDetectAll));
    SRestoreFactoryCalibrationCoef param;
    EXPECT_EQ(hvn::E_OP_RUNNING, s.f.op->RestoreFactoryCaliCoef(0, 0, 0, param));
    EXPECT_EQ(3200, s.SleptMs());
    EXPECT_TRUE(s.f.table.IsIdle(CReceiverOP::kOpCaliSend));
}

// Three cards of 8 points, capacity 1000, a parameter set stored on card 0:
// one detection pack, 30 reports over the 3 s wait (the first half of the
// window), the parameter record read from card 0 only, a point read per
// card with the progress (a + (b - a)(0.5 + k / 6)) / 100 after the k-th.
TEST(PixelDetectionOnSim, EveryKnownCardIsRead)
{
    tqtest::CCardSimOpsRun run;
    ASSERT_TRUE(run.Start("pixels", 3, {"--pixels=8"}));
    ASSERT_TRUE(run.Detect(3));
    StoreParameterSet(*run.op, 0);
    std::vector<SPixelDetectPoint> points(1000);
    SProgressRange range;
    range.startPercent = 10;
    range.endPercent = 90;
    SPixelDetectInfoParam param;
    param.points = points.data();
    param.count = 1000;
    param.item = 3;
    param.progress = &range;
    EXPECT_EQ(0, run.op->DetectPixels(0, 0, -1, &param));
    run.op->JoinWorker();
    EXPECT_EQ(0, run.table.GetResult(CReceiverOP::kOpPixelDetect));
    ASSERT_EQ(24, param.count);
    for (int32_t i = 0; i < 24; ++i)
        EXPECT_EQ(i / 8, points[size_t(i)].rcvIndex) << i;

    std::vector<float> want;
    for (int i = 0; i < 30; ++i)
        want.push_back(float(10 + 40 * i / 30) / 100.0f);
    for (int k = 1; k <= 3; ++k)
        want.push_back(float((10.0 + 80.0 * (0.5 + k / 6.0)) / 100.0));
    ExpectFractions(want, run.progress.Of(CReceiverOP::kOpPixelDetect));
    ASSERT_TRUE(run.Finish());

    const auto frames = run.Journal();
    const auto starts = PacksWithCommand(frames, kPixelPackKind, 1);
    ASSERT_EQ(1u, starts.size());
    EXPECT_EQ(0xFFFF, PackCard(starts[0]));
    EXPECT_EQ(3, starts[0][6]);
    const auto reads = PacksWithCommand(frames, kPixelPackKind, 2);
    ASSERT_EQ(3u, reads.size());
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(k, PackCard(reads[size_t(k)]));
    // Block 7 is read from card 0 alone (the store's set-up wrote it there).
    for (const Bytes& p : PacksWithCommand(frames, kParamPackKind, 0x44))
        if (p[7] == 7) {
            EXPECT_EQ(0, PackCard(p));
        }
}

// The capacity bounds the records (5: four of card 0, one of card 1, both
// cards read; below 0 none is read); no known card gives count 0 after the wait; a card that never
// answers fails four reads and ends the detection with its failure, the
// records of the cards before it kept; one card named is read alone.
TEST(PixelDetectionOnSim, CapacityAndFailures)
{
    {
        tqtest::CCardSimOpsRun run;
        ASSERT_TRUE(run.Start("pixelcap", 2, {"--pixels=4"}));
        ASSERT_TRUE(run.Detect(2));
        StoreParameterSet(*run.op, 0);
        std::vector<SPixelDetectPoint> points(5);
        SPixelDetectInfoParam param;
        param.points = points.data();
        param.count = 5;
        EXPECT_EQ(0, run.op->DetectPixels(0, 0, -1, &param));
        EXPECT_EQ(5, param.count);
        EXPECT_EQ(0, points[3].rcvIndex);
        EXPECT_EQ(1, points[4].rcvIndex);

        // A capacity below 0 reads no points (the reads below stay three).
        param.count = -1;
        EXPECT_EQ(0, run.op->DetectPixels(0, 0, -1, &param));
        EXPECT_EQ(0, param.count);

        // Card 1 alone (its own set places its points): its four points,
        // and the window is not passed.
        StoreParameterSet(*run.op, 1);
        SProgressRange range;
        param.count = 5;
        param.progress = &range;
        run.progress.Clear();
        EXPECT_EQ(0, run.op->DetectPixels(0, 0, 1, &param));
        run.op->JoinWorker();
        EXPECT_EQ(0, run.table.GetResult(CReceiverOP::kOpPixelDetect));
        EXPECT_EQ(4, param.count);
        EXPECT_EQ(1, points[0].rcvIndex);
        const std::vector<float> steps = run.progress.Of(CReceiverOP::kOpPixelDetect);
        ASSERT_FALSE(steps.empty());
        EXPECT_FLOAT_EQ(1.0f, steps.back());
        ASSERT_TRUE(run.Finish());
        EXPECT_EQ(3u, PacksWithCommand(run.Journal(), kPixelPackKind, 2).size());
    }
    {
        tqtest::CCardSimOpsRun run;
        ASSERT_TRUE(run.Start("pixelnone", 2, {}));
        std::vector<SPixelDetectPoint> points(10);
        SPixelDetectInfoParam param;
        param.points = points.data();
        param.count = 10;
        const int64_t before = run.SleptMs();
        EXPECT_EQ(0, run.op->DetectPixels(0, 0, -1, &param));
        EXPECT_EQ(3000, run.SleptMs() - before);
        EXPECT_EQ(0, param.count);
        EXPECT_EQ(hvn::E_BAD_ARG, run.op->DetectPixels(0, 0, -1, nullptr));
    }
    tqtest::CCardSimOpsRun run;
    ASSERT_TRUE(run.Start("pixelfail", 2, {"--pixels=6"}));
    ASSERT_TRUE(run.Detect(2));
    StoreParameterSet(*run.op, 0);
    // Card 1 stops answering; the store still knows it.
    ASSERT_TRUE(run.Restart(2, {"--pixels=6", "--silent-from=1"}));
    std::vector<SPixelDetectPoint> points(100);
    SPixelDetectInfoParam param;
    param.points = points.data();
    param.count = 100;
    EXPECT_LT(run.op->DetectPixels(0, 0, -1, &param), 0);
    EXPECT_EQ(6, param.count);
}

// The factory parameters of every card (sender -1): one command-112 pack to
// card 0xFFFF, then 3.8 s with the progress ending at 1; the cards' names are
// those of new cards again.
TEST(FactoryParamOnSim, RegistersBackToTheirDefaults)
{
    tqtest::CCardSimOpsRun run;
    ASSERT_TRUE(run.Start("factoryparam", 2, {}));
    ASSERT_TRUE(run.Detect(2));
    const uint8_t name[20] = {'R', 'e', 'n', 'a', 'm', 'e', 'd'};
    for (int32_t k = 0; k < 2; ++k)
        ASSERT_EQ(0, run.op->WriteRegisters(0, 0, k, 90, name, 20));
    SRestoreFactoryParam param;
    const int64_t before = run.SleptMs();
    EXPECT_EQ(0, run.op->RestoreFactoryParam(-1, 0, nullptr, 0, &param));
    EXPECT_EQ(3800, run.SleptMs() - before);
    const std::vector<float> steps = run.progress.Of(CReceiverOP::kOpBasicParam);
    ASSERT_EQ(19u, steps.size());
    EXPECT_NEAR(200.0f / 3768.0f, steps.front(), 1e-6f);
    EXPECT_FLOAT_EQ(1.0f, steps.back());
    ASSERT_TRUE(run.Finish());
    const auto packs = PacksWithCommand(run.Journal(), kParamPackKind, 112);
    ASSERT_EQ(1u, packs.size());
    EXPECT_EQ(0xFFFF, PackCard(packs[0]));
    for (int k = 0; k < 2; ++k) {
        cardsim::SSimCard card;
        ASSERT_TRUE(run.Card(k, card));
        const std::string want = "Card " + std::to_string(k);
        EXPECT_EQ(want, std::string(reinterpret_cast<const char*>(card.registers.data() + 90)));
    }
}

// The targets and the port byte: sender -1 goes to 0xFFFF on port byte 255;
// a list starting with 0xFFFF sends that one pack; an empty list for one
// port is refused with nothing sent and no wait; a failed send in a list of
// three does not end it, the last send decides.
TEST(FactoryParamScripted, TargetsAndResults)
{
    tqtest::CReceiverOPFixture f(51, 16);
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SRestoreFactoryParam param;
    ASSERT_EQ(0, f.op->RestoreFactoryParam(-1, 3, nullptr, 0, &param));
    const int32_t broadcastList[3] = {0xFFFF, 4, 5};
    ASSERT_EQ(0, f.op->RestoreFactoryParam(0, 2, broadcastList, 3, &param));
    auto commands = f.path.Commands();
    ASSERT_EQ(2u, commands.size());
    EXPECT_EQ(-1, commands[0].target);
    EXPECT_EQ(255, commands[0].param1);
    EXPECT_EQ(2, commands[1].param1);
    for (const auto& c : commands) {
        EXPECT_EQ(kParamPackKind, c.data[0]);
        EXPECT_EQ(112, c.data[5]);
        EXPECT_EQ(0xFFFF, PackCard(c.data));
    }
    f.path.ClearCommands();
    const int64_t before = clock.TotalSleptUs();
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->RestoreFactoryParam(0, 1, broadcastList, 0, &param));
    EXPECT_EQ(before, clock.TotalSleptUs());
    EXPECT_TRUE(f.path.Commands().empty());
    EXPECT_EQ(hvn::E_BAD_ARG, f.table.GetResult(CReceiverOP::kOpBasicParam));

    f.path.Script({0, {}});
    f.path.Script({E_FAIL, {}});
    f.path.Script({0, {}});
    const int32_t three[3] = {1, 2, 3};
    EXPECT_EQ(0, f.op->RestoreFactoryParam(0, 1, three, 3, &param));
    commands = f.path.Commands();
    ASSERT_EQ(3u, commands.size());
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(k + 1, PackCard(commands[size_t(k)].data));
}
