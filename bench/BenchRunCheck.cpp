// Two benchmarks for the exit status of a benchmark program (BenchRun.h):
// one reports an error after its first timed pass, the other runs clean.
#include <benchmark/benchmark.h>

#include "BenchRun.h"

namespace {

void BM_ReportsAnError(benchmark::State& state)
{
    for (auto _ : state) {
        state.SkipWithError("the result did not hold");
        break;
    }
}

void BM_RunsClean(benchmark::State& state)
{
    int sum = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(sum += 1);
}

BENCHMARK(BM_ReportsAnError);
BENCHMARK(BM_RunsClean);

} // namespace

TQ_BENCHMARK_MAIN()
