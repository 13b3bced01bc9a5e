// CMassiveBuf compression throughput beside plain zlib and memcpy on the same data.
#include "tqcommon/MassiveBuf.h"

#include <benchmark/benchmark.h>

#include "BenchRun.h"
#include <zlib.h>

#include <cstring>
#include <sstream>
#include <vector>

namespace {
constexpr int64_t kBytes = 8 << 20;

std::vector<uint8_t> sampleData()
{
    // Coefficient-like data: slowly varying 16-bit words.
    std::vector<uint8_t> v(kBytes);
    for (size_t i = 0; i < v.size(); i += 2) {
        const uint16_t w = uint16_t(0x8000 + ((i / 2) % 97) * 3);
        v[i] = uint8_t(w);
        v[i + 1] = uint8_t(w >> 8);
    }
    return v;
}

const std::vector<uint8_t>& data()
{
    static const std::vector<uint8_t> d = sampleData();
    return d;
}

void BM_MassiveBufSaveCompressed(benchmark::State& state)
{
    CMassiveBuf buf(0x900000);
    buf.SetSize(kBytes);
    buf.Write(0, data().data(), kBytes);
    for (auto _ : state) {
        std::ostringstream out;
        benchmark::DoNotOptimize(buf.SaveCompressed(out));
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_MassiveBufSaveCompressed)->Unit(benchmark::kMillisecond);

void BM_ZlibCompress2(benchmark::State& state)
{
    std::vector<uint8_t> out(compressBound(kBytes));
    for (auto _ : state) {
        uLongf len = uLongf(out.size());
        benchmark::DoNotOptimize(compress2(out.data(), &len, data().data(), kBytes, 1));
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_ZlibCompress2)->Unit(benchmark::kMillisecond);

std::string packed()
{
    CMassiveBuf buf(0x900000);
    buf.SetSize(kBytes);
    buf.Write(0, data().data(), kBytes);
    std::ostringstream out;
    buf.SaveCompressed(out);
    return out.str();
}

void BM_MassiveBufLoadCompressed(benchmark::State& state)
{
    const std::string p = packed();
    for (auto _ : state) {
        CMassiveBuf buf(0x900000);
        std::istringstream in(p);
        benchmark::DoNotOptimize(buf.LoadCompressed(in, int64_t(p.size()), kBytes));
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_MassiveBufLoadCompressed)->Unit(benchmark::kMillisecond);

void BM_ZlibUncompress(benchmark::State& state)
{
    const std::string p = packed();
    std::vector<uint8_t> out(kBytes);
    for (auto _ : state) {
        uLongf len = kBytes;
        benchmark::DoNotOptimize(
            uncompress(out.data(), &len, reinterpret_cast<const Bytef*>(p.data()), uLong(p.size())));
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond);

void BM_Memcpy(benchmark::State& state)
{
    std::vector<uint8_t> out(kBytes);
    for (auto _ : state) {
        std::memcpy(out.data(), data().data(), kBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
} // namespace

TQ_BENCHMARK_MAIN()
