// Progress of a coefficient transfer: the report throttle on the clock seam,
// the caller's window, the two kinds it goes to, the estimates in
// milliseconds of work, and the cancellation tests.
#include "calibration/transfer/CaliDataIO.h"

#include "support/ReceiverOPFixture.h"

#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/Clock.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr int32_t kSend = CaliDataIO::kOpSendCoef;
constexpr int32_t kRead = CaliDataIO::kOpReadCoef;

SRcvModuleStateEntry Entry(uint8_t index, uint8_t present, int32_t l, int32_t t, int32_t r, int32_t b)
{
    SRcvModuleStateEntry e{};
    e.bytes[rcvmodulestate::kModuleIndex] = index;
    e.bytes[rcvmodulestate::kPresent] = present;
    tq::StoreU32LE(e.bytes + rcvmodulestate::kLeft, uint32_t(l));
    tq::StoreU32LE(e.bytes + rcvmodulestate::kTop, uint32_t(t));
    tq::StoreU32LE(e.bytes + rcvmodulestate::kRight, uint32_t(r));
    tq::StoreU32LE(e.bytes + rcvmodulestate::kBottom, uint32_t(b));
    return e;
}

} // namespace

// Unforced reports are at least 121 ms apart (virtual time); forced ones
// always go out and start the interval anew.
TEST(CaliDataIOProgress, ReportsAreThrottled)
{
    tq::VirtualClock clock(1000000);
    tq::ScopedClock scoped(&clock);
    tqtest::CReceiverOPFixture f;
    CaliDataIO& io = *f.op->GetCaliDataIO();
    io.SetProgressCounts(100.0f, 10.0f);
    io.ReportProgress(false);
    EXPECT_FLOAT_EQ(0.1f, f.table.GetProgress(kSend));
    io.SetProgressCounts(100.0f, 20.0f);
    clock.AdvanceUs(120 * 1000);
    io.ReportProgress(false);
    EXPECT_FLOAT_EQ(0.1f, f.table.GetProgress(kSend)); // within 120 ms: dropped
    io.ReportProgress(true);
    EXPECT_FLOAT_EQ(0.2f, f.table.GetProgress(kSend));
    io.SetProgressCounts(100.0f, 30.0f);
    clock.AdvanceUs(120 * 1000);
    io.ReportProgress(false);
    EXPECT_FLOAT_EQ(0.2f, f.table.GetProgress(kSend)); // the forced one restarted the interval
    clock.AdvanceUs(1000);
    io.ReportProgress(false);
    EXPECT_FLOAT_EQ(0.3f, f.table.GetProgress(kSend));
    EXPECT_FLOAT_EQ(0.3f, f.table.GetProgress(kRead));
}

// The value goes through the caller's window and is held to 0..1, work
// counted past the total to the window's end; a transfer that counted no
// work yet stands at 0, never at NaN.
TEST(CaliDataIOProgress, WindowAndLimits)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    tqtest::CReceiverOPFixture f;
    CaliDataIO& io = *f.op->GetCaliDataIO();
    SProgressRange window;
    window.startPercent = 40;
    window.endPercent = 60;
    io.SetProgressRange(&window);
    struct SRow {
        float total;
        float done;
        float expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const SRow rows[] = {
        {200.0f, 100.0f, 0.5f}, {200.0f, 0.0f, 0.4f}, {200.0f, 200.0f, 0.6f},
        {0.0f, 5.0f, 0.4f},     {nan, 1.0f, 0.4f},    {-10.0f, 5.0f, 0.4f},
        {200.0f, 400.0f, 0.6f},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.done);
        io.SetProgressCounts(row.total, row.done);
        io.ReportProgress(true);
        EXPECT_FLOAT_EQ(row.expected, f.table.GetProgress(kSend));
        EXPECT_FLOAT_EQ(row.expected, f.table.GetProgress(kRead));
    }
    io.SetProgressRange(nullptr);
    const SRow bare[] = {{0.0f, 0.0f, 0.0f}, {10.0f, 30.0f, 1.0f}, {10.0f, -3.0f, 0.0f}, {10.0f, nan, 0.0f}};
    for (const SRow& row : bare) {
        SCOPED_TRACE(row.done);
        io.SetProgressCounts(row.total, row.done);
        io.ReportProgress(true);
        EXPECT_FLOAT_EQ(row.expected, f.table.GetProgress(kSend));
    }
}

// Kind 11 cannot be cancelled; a read-back (kind 13) can, and only while
// it runs; the caller's own flag behind the window is read as set.
TEST(CaliDataIOProgress, Cancellation)
{
    tqtest::CReceiverOPFixture f;
    CaliDataIO& io = *f.op->GetCaliDataIO();
    EXPECT_FALSE(io.IsTransferCancelled());
    EXPECT_FALSE(io.IsReadbackCancelled());

    ASSERT_EQ(0, f.table.Begin(kSend));
    EXPECT_FALSE(f.table.Cancel(kSend));
    EXPECT_FALSE(io.IsTransferCancelled());

    ASSERT_EQ(0, f.table.Begin(kRead));
    EXPECT_TRUE(f.table.Cancel(kRead));
    EXPECT_FALSE(io.IsTransferCancelled()); // kind 11 runs: its own state counts
    f.table.End(kSend, true);
    EXPECT_TRUE(io.IsTransferCancelled());
    EXPECT_TRUE(io.IsReadbackCancelled());
    f.table.End(kRead, true);
    EXPECT_FALSE(io.IsTransferCancelled());

    uint8_t stop = 0;
    SProgressRange window;
    io.SetProgressRange(&window);
    EXPECT_FALSE(io.IsRangeCancelled());
    CaliDataIO::SetRangeCancelFlag(window, &stop);
    EXPECT_EQ(&stop, CaliDataIO::RangeCancelFlag(window));
    EXPECT_FALSE(io.IsRangeCancelled());
    stop = 1;
    EXPECT_TRUE(io.IsRangeCancelled());
}

// The read-back estimate by pixels, one row per branch.
TEST(CaliDataIOProgress, ReadEstimates)
{
    tqtest::CReceiverOPFixture f;
    CaliDataIO& io = *f.op->GetCaliDataIO();
    struct SRow {
        bool chroma;
        int64_t pixels;
        float total;
    };
    const SRow rows[] = {
        {false, 0, 0.0f},
        {false, 256, 20.0f},
        {false, 257, 40.0f},
        {false, 0xBFFFF / 4, 20.0f * 768},
        {false, 0xC0000 / 4, 15360.0f},
        {false, 0xC0000 / 4 + 1, 15380.0f},
        {false, 0x180000 / 4, 15360.0f + 20 * 768},
        {false, 0x180000 / 4 + 1, 30720.0f},
        {true, 0x1FFFF / 4, 40.0f * 128},
        {true, 0x20000 / 4, 5120.0f},
        {true, 0x200000, 5120.0f + 40 * (0x800000 - 0x20000) / 1024},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.pixels);
        io.SetProgressCounts(1.0f, 1.0f);
        EXPECT_EQ(0, io.EstimateReadUnits(row.chroma, row.pixels));
        EXPECT_FLOAT_EQ(row.total, io.ProgressTotal());
        EXPECT_FLOAT_EQ(0.0f, io.ProgressDone());
    }
}

// The module read-back estimate counts the usable modules of the card in
// hand; without a record or a usable module it says which.
TEST(CaliDataIOProgress, ModuleReadEstimate)
{
    tqtest::CReceiverOPFixture f;
    CaliDataIO& io = *f.op->GetCaliDataIO();
    io.SelectCards(1, 2);
    EXPECT_EQ(hvn::E_NO_MODULE_INFO, io.EstimateModuleReadUnits(false));
    auto* record = new SRcvModuleStateRecord;
    record->portIndex = 1;
    record->rcvIndex = 2;
    record->right = 512;
    record->bottom = 512;
    record->entries = {Entry(0, 0, 0, 0, 64, 32)}; // absent
    f.store.AddModuleState(record);
    EXPECT_EQ(hvn::E_NO_USABLE_MODULE, io.EstimateModuleReadUnits(false));
    record->entries = {Entry(0, 1, 0, 0, 64, 32),      // 64 x 32: 8320 bytes, 9 blocks
                       Entry(1, 1, 0, 0, 256, 256),    // 263168 bytes: 128 blocks
                       Entry(2, 1, 10, 10, 5, 20)};    // inverted: not counted
    EXPECT_EQ(0, io.EstimateModuleReadUnits(false));
    EXPECT_FLOAT_EQ(137.0f * 20, io.ProgressTotal());
    EXPECT_EQ(0, io.EstimateModuleReadUnits(true));
    EXPECT_FLOAT_EQ(137.0f * 40, io.ProgressTotal());

    // A card as wide and high as its 32-bit edges reach: a module whose
    // bytes (4 x (w + 1) x h) pass the 128 KiB cap counts as the cap, also
    // where the product would leave 64 bits.
    record->right = std::numeric_limits<int32_t>::max();
    record->bottom = std::numeric_limits<int32_t>::max();
    const int32_t big = std::numeric_limits<int32_t>::max();
    const struct {
        int32_t w, h;
        float blocks;
    } sizes[] = {
        {1, 1, 1.0f},          // 8 bytes
        {0x7FFF, 1, 128.0f},   // exactly 128 KiB
        {0x7FFE, 1, 128.0f},   // 128 KiB less 4 bytes
        {1, 0x1FFF, 64.0f},    // 65528 bytes
        {0x8000, 1, 128.0f},
        {1, 0x8000, 128.0f},
        {big, 1, 128.0f},
        {1, big, 128.0f},
        {big, big, 128.0f},
        {0x7FFF, 0x7FFF, 128.0f},
    };
    for (const auto& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
        record->entries = {Entry(0, 1, 0, 0, s.w, s.h)};
        EXPECT_EQ(0, io.EstimateModuleReadUnits(false));
        EXPECT_FLOAT_EQ(s.blocks * 20, io.ProgressTotal());
    }
}

// The module send estimate: erase passes, data packs and steps of every
// pair on every card, ten units a pending port; an empty second list is
// refused.
TEST(CaliDataIOProgress, ModuleSendEstimate)
{
    tqtest::CReceiverOPFixture f;
    CaliDataIO& io = *f.op->GetCaliDataIO();
    const SRect rect{0, 0, 8, 8};
    io.Items().AddModuleItem(0, 0, 0, 0, rect, 70000);  // 2 erase passes, 274 packs
    io.Items().AddModuleItem(0, 1, 1, 0, rect, 1000);
    io.ModulePairs().Add(0, 0);
    io.ModulePairs().Add(1, 0);
    io.AddPendingPort(0);
    io.AddPendingPort(0);
    io.AddPendingPort(1);
    ASSERT_EQ(0, io.BeginModuleSendProgress(false, false));
    // cards 2, pairs 2: 2 x 3000 + 274 x 4 x 20 + 4 x 5 x 2 + 2 x 10
    EXPECT_FLOAT_EQ(6000.0f + 21920 + 40 + 20, io.ProgressTotal());

    EXPECT_EQ(hvn::E_BAD_ARG, io.BeginModuleSendProgress(true, false));
    io.SecondItems().AddModuleItem(0, 0, 0, 0, rect, 200000); // above 163840: 3 passes, 640 packs
    ASSERT_EQ(0, io.BeginModuleSendProgress(true, false));
    EXPECT_FLOAT_EQ(6000.0f + 21920 + 9000 + 640 * 4 * 20 + 40 + 20, io.ProgressTotal());

    io.Items().AddModuleItem(0, 0, 0, 0, rect, 200000); // above 131072: 2 passes, 512 packs
    ASSERT_EQ(0, io.BeginModuleSendProgress(false, false));
    EXPECT_FLOAT_EQ(6000.0f + 512 * 4 * 20 + 40 + 20, io.ProgressTotal());

    ASSERT_EQ(0, io.BeginModuleSendProgress(true, true));
    EXPECT_FLOAT_EQ(100.0f, io.ProgressTotal());
    EXPECT_FLOAT_EQ(0.0f, io.ProgressDone());
}

// The word-image read estimate with the default card limit of 0xC0000
// bytes: 20 units a KiB for brightness (the part past the limit capped at
// the limit), 40 for chroma; both counters start again.
TEST(CaliDataIOProgress, WordReadEstimate)
{
    tqtest::CReceiverOPFixture f;
    CaliDataIO& io = *f.op->GetCaliDataIO();
    struct SRow {
        int64_t pixels;
        float bright;
        float chroma;
    };
    const SRow rows[] = {
        {0, 0.0f, 0.0f},
        {1, 20.0f, 40.0f},
        {65536, 10240.0f, 20480.0f},
        {131072, 20480.0f, 40960.0f},
        {262144, 30720.0f, 81920.0f},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.pixels);
        io.SetProgressCounts(7.0f, 3.0f);
        EXPECT_EQ(0, io.EstimateWordReadUnits(false, row.pixels));
        EXPECT_FLOAT_EQ(row.bright, io.ProgressTotal());
        EXPECT_FLOAT_EQ(0.0f, io.ProgressDone());
        EXPECT_EQ(0, io.EstimateWordReadUnits(true, row.pixels));
        EXPECT_FLOAT_EQ(row.chroma, io.ProgressTotal());
    }
}
