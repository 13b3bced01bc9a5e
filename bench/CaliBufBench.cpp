// A whole 3840 x 2160 screen (255 tiles) through the coefficient tile stream
// on a memory stream, beside plain LZ4 compression and decompression of the
// same record bytes tile by tile, and beside the load's ceiling: bare LZ4
// decoding of the stream's own planes into memory allocated beforehand
// (BM_Lz4PlanesCeiling). Realistic coefficients are a smooth field with a
// few codes of noise; the neutral screen is reported too.
#include "TQHVNDevice/CaliBuf.h"

#include <benchmark/benchmark.h>

#include "BenchRun.h"
#include <lz4.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <istream>
#include <memory>
#include <ostream>
#include <random>
#include <streambuf>
#include <string>
#include <vector>

namespace {

// A memory stream of fixed capacity, allocated once: writing, seeking back
// to fill the block table and reading back cost no growing or copying of
// the whole stream, as a file mapping or a preallocated memory block would.
class FixedMemoryBuf : public std::streambuf {
public:
    explicit FixedMemoryBuf(size_t capacity) : m_bytes(new char[capacity]), m_capacity(capacity) { Rewind(); }

    // Empties the stream for writing.
    void Rewind()
    {
        m_size = 0;
        setp(m_bytes.get(), m_bytes.get() + m_capacity);
        setg(m_bytes.get(), m_bytes.get(), m_bytes.get());
    }
    // Makes the bytes written so far readable from the start.
    void StartReading()
    {
        m_size = Size();
        setg(m_bytes.get(), m_bytes.get(), m_bytes.get() + m_size);
    }
    size_t Size() const { return std::max(m_size, size_t(pptr() - pbase())); }

protected:
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override
    {
        const bool reading = (which & std::ios_base::in) != 0;
        const off_type cur = reading ? off_type(gptr() - eback()) : off_type(pptr() - pbase());
        const off_type end = off_type(reading ? size_t(egptr() - eback()) : Size());
        const off_type base = dir == std::ios_base::beg ? 0 : dir == std::ios_base::cur ? cur : end;
        return seekpos(pos_type(base + off), which);
    }
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override
    {
        const off_type at = off_type(pos);
        if (which & std::ios_base::in) {
            if (at < 0 || at > egptr() - eback())
                return pos_type(off_type(-1));
            setg(eback(), eback() + at, egptr());
        }
        if (which & std::ios_base::out) {
            if (at < 0 || size_t(at) > m_capacity)
                return pos_type(off_type(-1));
            m_size = Size();
            setp(m_bytes.get(), m_bytes.get() + m_capacity);
            pbump(int(at)); // streams here stay far below 2 GB
        }
        return pos;
    }

private:
    std::unique_ptr<char[]> m_bytes; // left uninitialised: only what is written is touched
    size_t m_capacity;
    size_t m_size = 0; // the furthest byte written
};

// Room for a whole screen's stream: header, table and every plane at its LZ4 bound.
size_t StreamCapacity(const CCaliBuf& buf)
{
    const size_t perTile = size_t(buf.GetWordCount()) * size_t(LZ4_compressBound(2 * CCaliBuf::kTileRecords));
    return CCaliBuf::kStreamHeaderSize + buf.GetTileCount() * (buf.BlockEntrySize() + perTile);
}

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

int64_t MinorFaults()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return int64_t(usage.ru_minflt);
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
    FixedMemoryBuf memory(StreamCapacity(buf));
    std::ostream out(&memory);
    const std::string header = Header(buf.GetTileCount());
    // One untimed save first: the stream's memory is touched and the
    // allocator settled, as in any save after the first.
    out.write(header.data(), std::streamsize(header.size()));
    buf.SaveToStream(out);
    for (auto _ : state) {
        memory.Rewind();
        out.clear();
        out.write(header.data(), std::streamsize(header.size()));
        if (buf.SaveToStream(out) != 0)
            state.SkipWithError("save failed");
    }
    StreamCounters(state, buf, memory.Size());
}

// Argument 2: decoding threads (0: as many as the store takes by itself, 1: the loading thread alone).
void BM_TileStreamLoad(benchmark::State& state)
{
    CCaliBuf buf(uint16_t(state.range(0)));
    buf.SetSize(kScreenWidth, kScreenHeight);
    Fill(buf, int(state.range(1)));
    buf.SetDecodeThreads(unsigned(state.range(2)));
    FixedMemoryBuf memory(StreamCapacity(buf));
    std::ostream out(&memory);
    const std::string header = Header(buf.GetTileCount());
    out.write(header.data(), std::streamsize(header.size()));
    if (buf.SaveToStream(out) != 0)
        state.SkipWithError("save failed");
    memory.StartReading();
    std::istream in(&memory);
    buf.LoadFromStream(in, 0, 0); // untimed, as for the save
    const int64_t faults = MinorFaults();
    for (auto _ : state) {
        in.clear();
        in.seekg(0);
        if (buf.LoadFromStream(in, 0, 0) != 0)
            state.SkipWithError("load failed");
    }
    // Fresh memory costs page faults, which on some virtual machines cost
    // more than the decoding itself.
    state.counters["faults_per_load"] =
        double(MinorFaults() - faults) / double(std::max<int64_t>(1, int64_t(state.iterations())));
    StreamCounters(state, buf, memory.Size());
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

// The bare calls again, with the memory a real save or load must touch: the
// compressed tiles appended into one stream-sized block, the records
// inflated into each tile's own memory instead of one buffer the cache holds.
void BM_BareLz4CompressIntoStream(benchmark::State& state)
{
    CCaliBuf buf(uint16_t(state.range(0)));
    buf.SetSize(kScreenWidth, kScreenHeight);
    Fill(buf, int(state.range(1)));
    const int tileBytes = buf.GetRecordSize() * CCaliBuf::kTileRecords;
    const size_t bound = size_t(LZ4_compressBound(tileBytes));
    std::vector<char> stream(bound * buf.GetTileCount());
    size_t total = 0;
    for (auto _ : state) {
        total = 0;
        for (uint32_t index : buf.GetTileList())
            total += size_t(LZ4_compress_default(reinterpret_cast<const char*>(buf.GetTile(index)),
                                                 stream.data() + total, tileBytes, int(bound)));
    }
    StreamCounters(state, buf, total);
}

void BM_BareLz4DecompressIntoTiles(benchmark::State& state)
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
    for (auto _ : state) {
        size_t i = 0;
        for (uint32_t index : buf.GetTileList()) {
            const std::vector<char>& p = packed[i++];
            benchmark::DoNotOptimize(LZ4_decompress_safe(p.data(), reinterpret_cast<char*>(buf.GetTile(index)),
                                                         int(p.size()), tileBytes));
        }
    }
    StreamCounters(state, buf, total);
}

// Plain LZ4 on the word planes the stream holds (split beforehand, outside
// the timing): what the stream's layout itself costs beside the record
// bytes, apart from splitting, joining, staging and the stream.
struct PlaneSet {
    std::vector<std::vector<uint16_t>> planes; // per tile and word
    std::vector<std::vector<char>> packed;     // per tile and word
    size_t total = 0;
};

PlaneSet SplitScreen(const CCaliBuf& buf)
{
    PlaneSet set;
    const int words = buf.GetWordCount();
    const int bound = LZ4_compressBound(2 * CCaliBuf::kTileRecords);
    for (uint32_t index : buf.GetTileList()) {
        const uint8_t* records = buf.GetTile(index);
        for (int w = 0; w < words; ++w) {
            std::vector<uint16_t> plane(CCaliBuf::kTileRecords);
            for (int k = 0; k < CCaliBuf::kTileRecords; ++k) {
                const uint8_t* p = records + size_t(k) * buf.GetRecordSize() + 2 * w;
                plane[size_t(k)] = uint16_t(p[0] | (p[1] << 8));
            }
            std::vector<char> packed(static_cast<size_t>(bound));
            packed.resize(size_t(LZ4_compress_default(reinterpret_cast<const char*>(plane.data()), packed.data(),
                                                      int(plane.size() * 2), bound)));
            set.total += packed.size();
            set.planes.push_back(std::move(plane));
            set.packed.push_back(std::move(packed));
        }
    }
    return set;
}

void BM_BareLz4CompressPlanes(benchmark::State& state)
{
    CCaliBuf buf(uint16_t(state.range(0)));
    buf.SetSize(kScreenWidth, kScreenHeight);
    Fill(buf, int(state.range(1)));
    const PlaneSet set = SplitScreen(buf);
    std::vector<char> dst(size_t(LZ4_compressBound(2 * CCaliBuf::kTileRecords)));
    for (auto _ : state) {
        for (const std::vector<uint16_t>& plane : set.planes)
            benchmark::DoNotOptimize(LZ4_compress_default(reinterpret_cast<const char*>(plane.data()), dst.data(),
                                                          int(plane.size() * 2), int(dst.size())));
    }
    StreamCounters(state, buf, set.total);
}

// The format's own ceiling for a load: the same compressed planes (as the
// stream holds them) decoded with bare LZ4_decompress_safe, one call per
// plane on one thread, each plane into its own place in memory allocated and
// touched beforehand, so that every decoded byte goes to memory as a load's do.
void BM_Lz4PlanesCeiling(benchmark::State& state)
{
    CCaliBuf buf(uint16_t(state.range(0)));
    buf.SetSize(kScreenWidth, kScreenHeight);
    Fill(buf, int(state.range(1)));
    const PlaneSet set = SplitScreen(buf);
    const size_t planeBytes = 2 * size_t(CCaliBuf::kTileRecords);
    std::vector<char> out(planeBytes * set.packed.size(), 1);
    for (auto _ : state) {
        char* dst = out.data();
        for (const std::vector<char>& p : set.packed) {
            if (LZ4_decompress_safe(p.data(), dst, int(p.size()), int(planeBytes)) != int(planeBytes))
                state.SkipWithError("decode failed");
            dst += planeBytes;
        }
        benchmark::ClobberMemory();
    }
    StreamCounters(state, buf, set.total);
}

void BM_BareLz4DecompressPlanes(benchmark::State& state)
{
    CCaliBuf buf(uint16_t(state.range(0)));
    buf.SetSize(kScreenWidth, kScreenHeight);
    Fill(buf, int(state.range(1)));
    const PlaneSet set = SplitScreen(buf);
    std::vector<char> out(2 * size_t(CCaliBuf::kTileRecords));
    for (auto _ : state) {
        for (const std::vector<char>& p : set.packed)
            benchmark::DoNotOptimize(
                LZ4_decompress_safe(p.data(), out.data(), int(p.size()), int(out.size())));
    }
    StreamCounters(state, buf, set.total);
}

// Arguments: record size (18 chroma, 6 brightness), content (1 realistic, 0 neutral).
// Loads and their ceiling are timed on the wall clock: the load decodes on
// several threads, whose processor time the loading thread's clock misses.
#define TQ_SCREEN_ARGS ->Args({18, 1})->Args({6, 1})->Args({18, 0})->Args({6, 0})->Unit(benchmark::kMillisecond)
#define TQ_LOAD_ARGS                                                                                            \
    ->Args({18, 1, 0})->Args({6, 1, 0})->Args({18, 0, 0})->Args({6, 0, 0})->Args({18, 1, 1})->Args({6, 1, 1})  \
        ->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_TileStreamSave) TQ_SCREEN_ARGS;
BENCHMARK(BM_BareLz4Compress) TQ_SCREEN_ARGS;
BENCHMARK(BM_Lz4PlanesCeiling) TQ_SCREEN_ARGS->UseRealTime();
BENCHMARK(BM_TileStreamLoad) TQ_LOAD_ARGS;
BENCHMARK(BM_BareLz4Decompress) TQ_SCREEN_ARGS;
BENCHMARK(BM_BareLz4CompressIntoStream) TQ_SCREEN_ARGS;
BENCHMARK(BM_BareLz4DecompressIntoTiles) TQ_SCREEN_ARGS;
BENCHMARK(BM_BareLz4CompressPlanes) TQ_SCREEN_ARGS;
BENCHMARK(BM_BareLz4DecompressPlanes) TQ_SCREEN_ARGS;

} // namespace

TQ_BENCHMARK_MAIN()
