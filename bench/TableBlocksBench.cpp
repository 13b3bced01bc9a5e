// The table write of the card operations (393 216 bytes: six block erases,
// 1536 pages, the register and the save) through a raw-Ethernet device set
// on the card simulator program, on a virtual clock, beside the same 1536
// pages built once and sent bare through the same device-set IO. The write
// copies each page into its pack as it sends it and should stay within
// about 1.3x of the bare sends.
#include "receiver/ReceiverOP.h"
#include "rcvpacket/ControlPacks.h"

#include "support/CardSimChild.h"
#include "support/CardSimState.h"
#include "support/TempHome.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/IDeviceOP.h"
#include "manager/DeviceInfo.h"
#include "manager/DeviceSet.h"
#include "manager/DeviceSetIO.h"
#include "core/OperationTable.h"
#include "tqcommon/Clock.h"

#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int kTableBytes = 65536 * 2 * 3;
constexpr int kPages = kTableBytes / 256;
constexpr uint8_t kFirstBlock = 105;

struct SChain {
    SChain()
    {
        ok = sim.Start("tablebench", {"--cards=1"}) && set.Open("tablebench") && set.Set()->GetDeviceOP();
        if (!ok)
            return;
        op = std::make_unique<CReceiverOP>(set.Set()->GetDeviceOP()->GetProcessorOP(), set.Set()->GetInfoObject(),
                                           set.Set()->GetSetIO(), &operations);
        table.assign(size_t(kTableBytes), 0);
        for (size_t i = 0; i < table.size(); ++i)
            table[i] = uint8_t(i * 13 + i / 256);
        // The pages as the write sends them, each to card 0.
        for (int q = 0; q < kPages && ok; ++q) {
            int length = 0;
            uint8_t* raw = nullptr;
            ok = BuildParamPack(&length, &raw, 0, cardpack::kParamWrite, uint8_t(kFirstBlock + q / 256),
                                uint8_t(q % 256), 0, table.data() + 256 * size_t(q), 256) == 0;
            if (ok)
                pages.emplace_back(raw, raw + length);
            delete[] raw;
        }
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
    COperationTable operations;
    std::unique_ptr<CReceiverOP> op;
    Bytes table;
    std::vector<Bytes> pages;
    bool ok = false;
};

SChain& Chain()
{
    static SChain chain;
    return chain;
}

void BM_WriteTableBlocks(benchmark::State& state)
{
    SChain& c = Chain();
    if (!c.ok) {
        state.SkipWithError("the card simulator did not start");
        return;
    }
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SRcvTableBlockParam param;
    param.data = c.table.data();
    param.needLen = kTableBytes;
    param.registerValue = 1;
    for (auto _ : state) {
        if (c.op->WriteTableBlocks(0, 0, 0, &param) != 0)
            state.SkipWithError("the write failed");
    }
    state.counters["pages"] = double(kPages);
    state.counters["virtual_ms"] = double(clock.TotalSleptUs()) / 1000.0 / double(state.iterations());
}

void BM_BarePageSends(benchmark::State& state)
{
    SChain& c = Chain();
    if (!c.ok) {
        state.SkipWithError("the card simulator did not start");
        return;
    }
    CDeviceSetIO* io = c.set.Set()->GetSetIO();
    for (auto _ : state) {
        for (const Bytes& p : c.pages)
            if (io->SendCmd(0, 0x8082, 0, 0, 2, p.data(), int32_t(p.size())) < 0)
                state.SkipWithError("a send failed");
    }
    state.counters["pages"] = double(c.pages.size());
}

BENCHMARK(BM_WriteTableBlocks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePageSends)->Unit(benchmark::kMillisecond);

} // namespace

TQ_BENCHMARK_MAIN()
