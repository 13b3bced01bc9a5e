// All nine gamma tables of one parameter set (8-, 10- and 12-bit ordinary,
// HDR with tone mapping, HLG; a 12-bit video source) beside a plain loop
// writing one pow value per entry into nine buffers of the same sizes. The
// tables compute one curve per table and copy it to the colours, so they
// should stay within about 10 times the plain loop.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

void SetUp(CHWParamRcvGeneral& p)
{
    p.chipType = 0;
    p.grayLevel = 16;
    p.videoSourceBit = 4;
    p.chipControlFactor = 2.2f;
    p.gammaCalcMethod = 2;
    // Tone mapping of the 8-, 10- and 12-bit HDR tables: filmic, ACES, filmic.
    p.toneMappingFlags = 0x01 | (0x02 << 2) | (0x01 << 4);
    p.pqFollowGamma = 1;
}

void BM_NineGammaTables(benchmark::State& state)
{
    CHWParamRcvGeneral p;
    SetUp(p);
    for (auto _ : state) {
        p.Cal12BitGamaTable();
        p.CalHDR12bitGamaTable();
        p.CalHLG12bitGamaTable();
        p.Cal10BitGamaTable();
        p.CalHDR10bitGamaTable();
        p.CalHLG10bitGamaTable();
        p.CalGamaTable();
        p.CalHDR8bitGamaTable();
        p.CalHLG8bitGamaTable();
        benchmark::DoNotOptimize(p.gammaTable8.data());
        benchmark::DoNotOptimize(p.hdrTable12.data());
        benchmark::DoNotOptimize(p.hlgTable10.data());
    }
}
BENCHMARK(BM_NineGammaTables);

void BM_PowPerEntryBaseline(benchmark::State& state)
{
    std::vector<std::vector<uint8_t>> tables;
    for (int kind = 0; kind < 3; ++kind)
        for (size_t bytes : {size_t(2304), size_t(9216), size_t(36864)})
            tables.emplace_back(bytes);
    for (auto _ : state) {
        for (std::vector<uint8_t>& t : tables) {
            const size_t n = t.size() / 3;
            const double top = double(n / 3 - 1);
            for (size_t i = 0; i < n; ++i) {
                const double y = std::pow(double(i % (n / 3)) / top, 2.2);
                const uint32_t v = uint32_t(y * 16777214.0);
                t[3 * i] = uint8_t(v >> 16);
                t[3 * i + 1] = uint8_t(v >> 8);
                t[3 * i + 2] = uint8_t(v);
            }
            benchmark::DoNotOptimize(t.data());
        }
    }
}
BENCHMARK(BM_PowPerEntryBaseline);

} // namespace

TQ_BENCHMARK_MAIN()
