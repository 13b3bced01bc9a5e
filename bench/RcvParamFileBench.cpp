// Save and load of the largest normal-cabinet parameter file (12-bit source,
// every optional block, a 16384-entry point table) beside zlib compress2 at
// the default level and uncompress of the same block sequence. The file's
// own work around the compression (building and checking blocks, the
// scratch set of a load) should keep a save within 2 times and a load
// within 5 times the bare zlib calls.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include <benchmark/benchmark.h>

#include "BenchRun.h"
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// A table of 3-byte entries shaped like a gamma curve with a little noise,
// so it compresses like a real one.
void FillCurve(std::vector<uint8_t>& table, uint32_t seed)
{
    // Bytes left over when the size is not a multiple of 3 keep their old value.
    const size_t entries = table.size() / 3;
    for (size_t i = 0; i < entries; ++i) {
        // A fixed generator with unsigned wraparound, so a seed gives the same table on every run
        // and the compressed sizes repeat.
        seed = seed * 1103515245u + 12345u;
        // The curve restarts about every third of the table: 4096 entries give ramps starting at
        // 0, 1366 and 2732. The + 1 keeps the divisor above zero for tiny tables and x below 1.
        const double x = double(i % (entries / 3 + 1)) / double(entries / 3 + 1);
        // Since x is below 1, the curve part stays under 0xFFFF00, and with at most 0xFF of noise
        // the sum still fits the three bytes written below. The noise is taken from the seed's
        // higher bits because the low bits of such a generator repeat quickly.
        const uint32_t v = uint32_t(std::pow(x, 2.2) * 0xFFFF00) + ((seed >> 16) & 0xFF);
        table[3 * i] = uint8_t(v >> 16);
        table[3 * i + 1] = uint8_t(v >> 8);
        table[3 * i + 2] = uint8_t(v);
    }
}

void BuildLargestSet(CHWParamRcvGeneral& s)
{
    s.moduleWidth = 128;
    s.moduleHeight = 128;
    s.maxWidth = 512;
    s.maxHeight = 512;
    s.videoSourceBit = 4;
    s.useEditedGamma8 = s.useEditedGamma10 = s.useEditedGamma12 = 1;
    for (int i = 0; i < 12; i += 2)
        s.useEditedHdrHlg[i] = 1;
    // Each of the 13 tables gets its own seed, 7 to 19, so tables of equal size differ in their
    // noise and are not plain copies for the compressor to match.
    uint32_t seed = 7;
    for (auto* t : {&s.gammaTable12Edited, &s.hdrTable12Edited, &s.hlgTable12Edited, &s.gammaTable10Edited,
                    &s.hdrTable10Edited, &s.hlgTable10Edited, &s.gammaTable8Edited, &s.hdrTable8Edited,
                    &s.hlgTable8Edited, &s.grayCaliTableA, &s.grayCaliTableB, &s.grayCaliTableC, &s.grayCaliTableD})
        FillCurve(*t, seed++);
    // Walks rows of 512: entry 1000 becomes {1, 488}, and the last of 16384 becomes {31, 511}.
    for (size_t i = 0; i < s.pixelSequence.size(); ++i)
        s.pixelSequence[i] = SPixelSeqEntry{uint8_t(i / 512), uint16_t(i % 512)};
    s.voidPointMode = 1;
    s.customScanTableEnabled = 1;
    s.customModulePosEnabled = 1;
    s.customModulePosCount = 64;
    s.customRemappingSheetEnabled = 1;
    s.scanScaleRatio = 1.0f;
}

// Returns an empty vector when the save fails. GetFileLength sizes the buffer; SaveToBuffer then
// gets the length by reference, and the image is cut to what it holds afterwards.
std::vector<uint8_t> SaveImage(CHWParamRcvGeneral& s, bool withHead)
{
    std::vector<uint8_t> image(size_t(s.GetFileLength(withHead)));
    int length = int(image.size());
    if (s.SaveToBuffer(image.data(), length, withHead) != 0)
        return {};
    image.resize(size_t(length));
    return image;
}

void BM_Save(benchmark::State& state)
{
    CHWParamRcvGeneral s;
    BuildLargestSet(s);
    std::vector<uint8_t> image(size_t(s.GetFileLength(true)));
    for (auto _ : state) {
        // Set anew in each pass because the save may change it; a shortened value carried over
        // would offer the next save less room.
        int length = int(image.size());
        benchmark::DoNotOptimize(s.SaveToBuffer(image.data(), length, true));
        benchmark::DoNotOptimize(image.data());
    }
    // Counts the length without the head rather than the size of the saved file, to match the zlib
    // baselines, which count the block sequence.
    state.SetBytesProcessed(int64_t(state.iterations()) * s.GetFileLength(false));
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state)
{
    CHWParamRcvGeneral source;
    BuildLargestSet(source);
    std::vector<uint8_t> image = SaveImage(source, true);
    CHWParamRcvGeneral target;
    // An untimed load first proves that the image is accepted, 0 meaning success, and leaves
    // target filled, so that each timed load replaces a complete set.
    if (image.empty() || target.LoadFromBuffer(image.data(), (unsigned long)image.size(), false) != 0) {
        state.SkipWithError("the saved file does not load");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(target.LoadFromBuffer(image.data(), (unsigned long)image.size(), false));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * source.GetFileLength(false));
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

void BM_ZlibCompressBaseline(benchmark::State& state)
{
    CHWParamRcvGeneral s;
    BuildLargestSet(s);
    const std::vector<uint8_t> sequence = SaveImage(s, false);
    // compressBound gives the worst case, so compress2 cannot run out of room even if the data
    // does not shrink.
    std::vector<uint8_t> out(compressBound(uLong(sequence.size())));
    for (auto _ : state) {
        uLongf size = uLongf(out.size());
        benchmark::DoNotOptimize(
            compress2(out.data(), &size, sequence.data(), uLong(sequence.size()), Z_DEFAULT_COMPRESSION));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sequence.size()));
}
BENCHMARK(BM_ZlibCompressBaseline)->Unit(benchmark::kMillisecond);

void BM_ZlibUncompressBaseline(benchmark::State& state)
{
    CHWParamRcvGeneral s;
    BuildLargestSet(s);
    const std::vector<uint8_t> sequence = SaveImage(s, false);
    std::vector<uint8_t> packed(compressBound(uLong(sequence.size())));
    uLongf packedSize = uLongf(packed.size());
    // Done once outside the loop. packedSize goes in as the capacity and comes out as the
    // compressed length, which uncompress needs below.
    compress2(packed.data(), &packedSize, sequence.data(), uLong(sequence.size()), Z_DEFAULT_COMPRESSION);
    std::vector<uint8_t> out(sequence.size());
    for (auto _ : state) {
        // In and out again: the room available before the call, the bytes produced after it.
        uLongf size = uLongf(out.size());
        benchmark::DoNotOptimize(uncompress(out.data(), &size, packed.data(), packedSize));
    }
    // The rate counts unpacked bytes, as the load case does, so the two can be compared directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sequence.size()));
}
BENCHMARK(BM_ZlibUncompressBaseline)->Unit(benchmark::kMillisecond);

} // namespace

TQ_BENCHMARK_MAIN()
