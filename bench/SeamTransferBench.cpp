// A whole card of 1024 x 512 seam coefficients written and read back (512
// blocks of 1024 bytes; the long fixed waits skipped, the answers awaited in
// real time) through a raw-Ethernet device set
// on the card simulator program, beside 512 bare region packs of the same
// size sent and 512 region queries on the same set. The whole-card transfer
// converts once and copies block by block, so it should stay within about
// 1.5x of the bare packs.
#include "receiver/ReceiverOP.h"

#include "support/CardSimChild.h"
#include "support/CardSimState.h"
#include "support/TempHome.h"

#include "TQHVNDevice/IReceiverInfo.h"
#include "manager/DeviceInfo.h"
#include "manager/DeviceSet.h"
#include "manager/DeviceSetIO.h"
#include "core/OperationTable.h"
#include "rcvpacket/ControlPacks.h"
#include "tqcommon/Clock.h"

#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <memory>
#include <vector>

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 512;
constexpr int32_t kPixels = kWidth * kHeight;

// One simulated card of 1024 x 512 pixels, detected into the set's store.
struct SChain {
    SChain()
    {
        ok = sim.Start("seambench", {"--cards=1", "--width=1024", "--height=512"}) && set.Open("seambench");
        if (!ok)
            return;
        op = std::make_unique<CReceiverOP>(nullptr, set.Set()->GetInfoObject(), set.Set()->GetSetIO(), &table);
        SQuickDetectRcvsParam block;
        block.detectType = 5;
        block.count = 4;
        ok = op->DetectAll(-1, -1, block) == 0 && block.count == 1;
    }
    ~SChain()
    {
        op.reset();
        set.Close();
        sim.Stop();
    }
    tqtest::TempHome home;
    tqtest::CardSimChild sim;
    tqtest::CCardSimSet set;
    COperationTable table;
    std::unique_ptr<CReceiverOP> op;
    bool ok = false;
};

SChain& Chain()
{
    static SChain chain;
    return chain;
}

void BM_SeamWholeCard(benchmark::State& state)
{
    SChain& c = Chain();
    if (!c.ok) {
        state.SkipWithError("the card simulator did not start");
        return;
    }
    // The answers are awaited in real time. The 20 ms pause after each block
    // and the end pause pass at once, except under a sanitizer: the
    // simulator, sanitized too, runs several times slower and needs the
    // pace the pauses give it.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    tq::FastForwardClock clock;
#else
    tq::FastForwardClock clock(10000);
#endif
    tq::ScopedClock scoped(&clock);
    std::vector<float> coef(kPixels, 1.0f);
    SSeamCoefFloatData data;
    data.coef = coef.data();
    data.count = kPixels;
    for (auto _ : state) {
        if (c.op->SetSeamCoef(0, 0, 0, data) != 0 || c.op->ReadbackSeamCoef(0, 0, 0, data) != 0) {
            state.SkipWithError("transfer failed");
            return;
        }
    }
}

void BM_BareRegionPacks(benchmark::State& state)
{
    SChain& c = Chain();
    if (!c.ok) {
        state.SkipWithError("the card simulator did not start");
        return;
    }
    CDeviceSetIO* io = c.set.Set()->GetSetIO();
    std::vector<uint8_t> block(1024, 128);
    std::vector<uint8_t> reply(4096);
    for (auto _ : state) {
        for (int32_t row = 0; row < kHeight; ++row) {
            SRect rect{0, row, kWidth, row + 1};
            int length = 0;
            uint8_t* pack = nullptr;
            BuildRegionPack(&length, &pack, 0, 133, rect, block.data(), int(block.size()), 0);
            io->SendCmd(0, 0x8082, 0, 0, 0, pack, length);
            delete[] pack;
        }
        for (int32_t row = 0; row < kHeight; ++row) {
            SRect rect{0, row, kWidth, row + 1};
            int length = 0;
            uint8_t* pack = nullptr;
            BuildRegionPack(&length, &pack, 0, 68, rect, nullptr, 0, 0);
            int32_t replyLength = int32_t(reply.size());
            // The answer waits behind the packs sent before it: a generous
            // time-out, as a slow (sanitized) simulator needs it.
            const int32_t rc = io->QueryCmd(0, 0xFF59, 0, 0, 2, pack, length, 2000, reply.data(), &replyLength);
            delete[] pack;
            if (rc != 0) {
                state.SkipWithError("query failed");
                return;
            }
        }
        benchmark::DoNotOptimize(reply.data());
    }
}

BENCHMARK(BM_SeamWholeCard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRegionPacks)->Unit(benchmark::kMillisecond);

} // namespace

TQ_BENCHMARK_MAIN()
