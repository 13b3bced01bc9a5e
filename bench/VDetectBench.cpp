// A full V detection (mode 2: every processor, board, input, output, screen
// group and preset scene) over a fake chain of four processors on one TCP
// link on 127.0.0.1, beside as many bare queries through the same command
// path. The detection's own cost is what it adds over the exchanges it has
// to make: the counter "per_exchange_us" of both runs can be compared, and
// "exchanges" gives the number of queries one detection makes.
#include "TQHVNDevice/IProcessorVOP.h"
#include "link/DeviceChainIOTCP.h"
#include "manager/DeviceInfo.h"
#include "core/DeviceLink.h"
#include "manager/DeviceSetIONet.h"
#include "processor/v/CmdAnalysisProtocolV.h"
#include "processor/v/ProcessorVInfo.h"
#include "processor/v/ProcessorVOP.h"
#include "support/FakeVChain.h"

#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <memory>
#include <vector>

namespace {

using tqtest::FakeVChain;

constexpr int kProcessors = 4;

// Four processors with 8 boards (4 input, 4 net-port output) and the given
// numbers of screen groups and preset scenes each.
void Populate(FakeVChain& chain, int groups, int scenes)
{
    for (int i = 0; i < kProcessors; ++i) {
        FakeVChain::SProcessor p;
        p.basic.model = 2;
        p.basic.portCount = 16;
        p.basic.last = i == kProcessors - 1;
        for (uint16_t s = 1; s <= 4; ++s)
            p.boards.push_back({4, 1, s, 0x11, 0});
        for (uint16_t s = 5; s <= 8; ++s)
            p.boards.push_back({5, 1, s, 0x81, 0});
        p.netPortsPerBoard = 4;
        for (int g = 0; g < groups; ++g)
            p.groups.push_back(uint8_t(g));
        p.scenesPerGroup = uint16_t(scenes);
        chain.SetProcessor(uint16_t(i), p);
    }
}

struct SBenchLink {
    explicit SBenchLink(FakeVChain& chain)
    {
        SDeviceLink link;
        link.deviceClass = kClassNetTcp;
        link.processorType = kProcessorV;
        link.typeCode = 2;
        info = std::make_unique<CDeviceInfo>(link);
        path = std::make_unique<CDeviceSetIONet>(std::make_unique<CCmdAnalysisProtocolV>(link),
                                                 chain.AddressNetworkOrder(), false);
        tcp = std::make_unique<CDeviceChainIOTCP>(4, chain.AddressNetworkOrder(), chain.Port(), 9099,
                                                  [] { return 8; });
        path->AddChain(tcp.get());
        op = std::make_unique<CProcessorVOP>(info.get(), path.get());
    }
    ~SBenchLink()
    {
        op.reset();
        path->ClearChains();
    }
    std::unique_ptr<CDeviceInfo> info;
    std::unique_ptr<CDeviceSetIONet> path;
    std::unique_ptr<CDeviceChainIOTCP> tcp;
    std::unique_ptr<CProcessorVOP> op;
};

// Exchanges one full detection makes (measured once, before the timed baseline).
size_t ExchangesOfOneDetection(FakeVChain& chain, SBenchLink& link)
{
    chain.ClearQueries();
    SDetectParam p{};
    p.mode = 2;
    link.op->DetectAll(&p);
    return chain.Queries().size();
}

void DetectAllMode2(benchmark::State& state)
{
    FakeVChain chain(FakeVChain::Transport::Tcp);
    Populate(chain, int(state.range(0)), int(state.range(1)));
    SBenchLink link(chain);
    SDetectParam p{};
    p.mode = 2;
    size_t exchanges = 0;
    for (auto _ : state) {
        chain.ClearQueries();
        benchmark::DoNotOptimize(link.op->DetectAll(&p));
        exchanges = chain.Queries().size();
    }
    state.counters["exchanges"] = double(exchanges);
    state.counters["per_exchange_us"] = benchmark::Counter(
        double(exchanges) * double(state.iterations()) * 1e-6,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The baseline: the same number of basic queries, round robin over the processors.
void BareQueries(benchmark::State& state)
{
    FakeVChain chain(FakeVChain::Transport::Tcp);
    Populate(chain, int(state.range(0)), int(state.range(1)));
    SBenchLink link(chain);
    const size_t exchanges = ExchangesOfOneDetection(chain, link);
    std::vector<uint8_t> block(CProcessorVOP::kQueryBlockLength, 0);
    block[6] = 0x60;
    std::vector<uint8_t> reply(CProcessorVOP::kReplyCapacity);
    for (auto _ : state) {
        chain.ClearQueries();
        for (size_t i = 0; i < exchanges; ++i) {
            int32_t length = int32_t(reply.size());
            benchmark::DoNotOptimize(link.path->QueryCmd(int32_t(i % kProcessors), CProcessorVOP::kCmdQuery, 0, 0, 0,
                                                         block.data(), int32_t(block.size()), 100, reply.data(),
                                                         &length));
        }
    }
    state.counters["exchanges"] = double(exchanges);
    state.counters["per_exchange_us"] = benchmark::Counter(
        double(exchanges) * double(state.iterations()) * 1e-6,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Arguments: screen groups and preset scenes per processor. The first pair
// is the smoke run's, the second the full device.
BENCHMARK(DetectAllMode2)->Args({1, 1})->Args({8, 64})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BareQueries)->Args({1, 1})->Args({8, 64})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

TQ_BENCHMARK_MAIN()
