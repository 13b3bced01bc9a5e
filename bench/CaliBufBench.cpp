// A whole 3840 x 2160 screen (255 tiles) through the coefficient tile stream
// on a memory stream, beside plain LZ4 compression and decompression of the
// same record bytes tile by tile. Realistic coefficients are a smooth field
// with a few codes of noise; the neutral screen is reported too.
#include "TQHVNDevice/CaliBuf.h"

#include <benchmark/benchmark.h>
#include <lz4.h>

#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kScreenWidth = 3840;
constexpr uint16_t kScreenHeight = 2160;

// Mode 0: neutral; mode 1: a smooth field around 0.9 with noise of a few codes.
void Fill(CCaliBuf& buf, int mode)
{
    if (mode == 0)
        return;
    std::mt19937 rng(1);
    const int words = buf.GetWordCount();
    for (uint32_t index : buf.GetTileList()) {
        const SCaliTile* tile = buf.GetTileInfo(index);
        uint8_t* p = tile->records.get();
        for (int r = 0; r < CCaliBuf::kTileRecords; ++r) {
            const int x = tile->left + r % 256, y = tile->top + r / 256;
            const double field = 0.9 + 0.05 * std::sin(x / 700.0) * std::cos(y / 500.0);
            for (int w = 0; w < words; ++w, p += 2) {
                const bool diagonal = (words == 9 && w % 4 == 0) || (words == 3);
                const int base = diagonal ? int(field * 65535) : int(0.02 * 65535);
                const uint16_t v = uint16_t(base + int(rng() % 5) - 2);
                p[0] = uint8_t(v);
                p[1] = uint8_t(v >> 8);
            }
        }
    }
}

std::string Header(uint32_t blocks)
{
    std::string h(CCaliBuf::kStreamHeaderSize, '\0');
    for (int i = 0; i < 4; ++i)
        h[36 + i] = char(uint8_t(blocks >> (8 * i)));
    return h;
}

void StreamCounters(benchmark::State& state, const CCaliBuf& buf, size_t streamBytes)
{
    const double tileBytes = double(buf.GetTileCount()) * buf.GetRecordSize() * CCaliBuf::kTileRecords;
    state.counters["tile_bytes"] = tileBytes;
    state.counters["stream_bytes"] = double(streamBytes);
    state.SetBytesProcessed(int64_t(state.iterations() * tileBytes));
}

void BM_TileStreamSave(benchmark::State& state)
{
    CCaliBuf buf(uint16_t(state.range(0)));
    buf.SetSize(kScreenWidth, kScreenHeight);
    Fill(buf, int(state.range(1)));
    size_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream out;
        out << Header(buf.GetTileCount());
        if (buf.SaveToStream(out) != 0)
            state.SkipWithError("save failed");
        bytes = out.str().size();
    }
    StreamCounters(state, buf, bytes);
}

void BM_TileStreamLoad(benchmark::State& state)
{
    CCaliBuf buf(uint16_t(state.range(0)));
    buf.SetSize(kScreenWidth, kScreenHeight);
    Fill(buf, int(state.range(1)));
    std::ostringstream out;
    out << Header(buf.GetTileCount());
    buf.SaveToStream(out);
    const std::string bytes = out.str();
    for (auto _ : state) {
        std::istringstream in(bytes);
        if (buf.LoadFromStream(in, 0, 0) != 0)
            state.SkipWithError("load failed");
    }
    StreamCounters(state, buf, bytes.size());
}

// The bare library calls on the same record bytes, one call per tile.
void BM_BareLz4Compress(benchmark::State& state)
{
    CCaliBuf buf(uint16_t(state.range(0)));
    buf.SetSize(kScreenWidth, kScreenHeight);
    Fill(buf, int(state.range(1)));
    const int tileBytes = buf.GetRecordSize() * CCaliBuf::kTileRecords;
    std::vector<char> dst(size_t(LZ4_compressBound(tileBytes)));
    size_t total = 0;
    for (auto _ : state) {
        total = 0;
        for (uint32_t index : buf.GetTileList())
            total += size_t(LZ4_compress_default(reinterpret_cast<const char*>(buf.GetTile(index)), dst.data(),
                                                 tileBytes, int(dst.size())));
    }
    StreamCounters(state, buf, total);
}

void BM_BareLz4Decompress(benchmark::State& state)
{
    CCaliBuf buf(uint16_t(state.range(0)));
    buf.SetSize(kScreenWidth, kScreenHeight);
    Fill(buf, int(state.range(1)));
    const int tileBytes = buf.GetRecordSize() * CCaliBuf::kTileRecords;
    std::vector<std::vector<char>> packed;
    size_t total = 0;
    for (uint32_t index : buf.GetTileList()) {
        std::vector<char> dst(size_t(LZ4_compressBound(tileBytes)));
        dst.resize(size_t(LZ4_compress_default(reinterpret_cast<const char*>(buf.GetTile(index)), dst.data(),
                                               tileBytes, int(dst.size()))));
        total += dst.size();
        packed.push_back(std::move(dst));
    }
    std::vector<char> out(static_cast<size_t>(tileBytes));
    for (auto _ : state) {
        for (const std::vector<char>& p : packed)
            benchmark::DoNotOptimize(LZ4_decompress_safe(p.data(), out.data(), int(p.size()), tileBytes));
    }
    StreamCounters(state, buf, total);
}

// Arguments: record size (18 chroma, 6 brightness), content (1 realistic, 0 neutral).
#define TQ_SCREEN_ARGS ->Args({18, 1})->Args({6, 1})->Args({18, 0})->Args({6, 0})->Unit(benchmark::kMillisecond)
BENCHMARK(BM_TileStreamSave) TQ_SCREEN_ARGS;
BENCHMARK(BM_BareLz4Compress) TQ_SCREEN_ARGS;
BENCHMARK(BM_TileStreamLoad) TQ_SCREEN_ARGS;
BENCHMARK(BM_BareLz4Decompress) TQ_SCREEN_ARGS;

} // namespace

BENCHMARK_MAIN();
