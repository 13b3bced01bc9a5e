// Mapping every position of a 128 x 128 module read back from a card beside
// one plain pass over the module's 49152 pixel-sequence bytes. A mapper is
// made per operation, so its sequence index is built inside the timed loop;
// mapping all positions should stay within about 100 plain passes (no
// sequence scan per position).
#include "chipcalc/ModulePosMapper.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"

#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <memory>

namespace {

constexpr int kSide = 128;
constexpr int kScan = 16;
constexpr int kPerLine = kSide * kSide / kScan;

std::unique_ptr<CHWParamRcvGeneral> Module()
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->moduleWidth = kSide;
    p->moduleHeight = kSide;
    p->scanMode = kScan;
    for (int i = 0; i < CHWParamRcvGeneral::kPixelSeqEntries; ++i)
        p->pixelSequence[size_t(i)] = SPixelSeqEntry{uint8_t(i / kPerLine), uint16_t(i % kPerLine)};
    return p;
}

void BM_MapAllPositions(benchmark::State& state)
{
    auto p = Module();
    for (auto _ : state) {
        CModulePosMapper mapper(p.get());
        mapper.SetSize(kSide, kSide);
        int64_t sum = 0;
        for (int i = 0; i < kSide * kSide; ++i)
            sum += mapper.MapPoint(0, i / kPerLine, i % kPerLine);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_MapAllPositions);

// The reference: the 16384 entries of 3 bytes read once, in order.
void BM_PlainSequencePass(benchmark::State& state)
{
    auto p = Module();
    for (auto _ : state) {
        unsigned sum = 0;
        for (int i = 0; i < CHWParamRcvGeneral::kPixelSeqEntries; ++i) {
            const SPixelSequence* e = p->GetPixelSequence(i);
            sum += e->line + e->position;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainSequencePass);

} // namespace

TQ_BENCHMARK_MAIN()
