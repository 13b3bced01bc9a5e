// The HX8864 gamma optimiser at refresh 1980, frame 60, GCLK code 1 (33791
// real levels over 65536 codes, 31744 of them cut off) beside building the
// 65536-entry display order alone. The optimiser should stay within about
// 20 times the order list: one walk over the codes, no search per level.
#include "chipcalc/GammaOptimizer.h"

#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <vector>

namespace {

void BM_CalcGamma(benchmark::State& state)
{
    std::vector<int32_t> curve(256);
    for (auto _ : state) {
        CGammaOptimizer o;
        o.Init();
        benchmark::DoNotOptimize(
            o.CalcGamma(curve.data(), CGammaOptimizer::kChipCode, 60, 1980, 3, 0, 1, 0, 2.2f, 0));
        benchmark::DoNotOptimize(curve.data());
        o.Release();
    }
}
BENCHMARK(BM_CalcGamma);

void BM_DisplayOrderBaseline(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<int32_t> order = CGammaOptimizer::DisplayOrder(16, 3);
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(BM_DisplayOrderBaseline);

} // namespace

TQ_BENCHMARK_MAIN()
