// Cabinet coefficient-file reads and writes of the receiving-card operation
// control for chroma cards of 512 x 512 and 1024 x 512, the card operations
// fake finishing the transfer at once, beside what the coefficient store
// itself costs for the same file in the same run: SetCoef, SaveCoefFile and
// one copy of the file for a read; one copy and LoadCoefFile for a write.
// The control should stay within 1.3x of the store; its peak resident growth
// within the pixel buffer (36 bytes a pixel) plus the store's tiles plus
// 8 MiB.
#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <malloc.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include "RcvOpScene.h"
#include "TQHVNDevice/CNewChromaCorrectCoef.h"
#include "TQHVNDevice/CaliOperationData.h"
#include "TQHVNDevice/RcvLayoutTypes.h"

namespace {

using Clock = std::chrono::steady_clock;

// 589,824 bytes a tile, multiplied by the store's tile count for the memory budget.
constexpr double kTileBytes = 256.0 * 128.0 * 18.0;

// Returns the number after "key:", or -1 when no line starts with it. The colon keeps a key from
// matching a longer one; atoll skips the blanks before the number and stops at the unit.
int64_t StatusKiB(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::atoll(line.c_str() + prefix.size());
    return -1;
}

// The peak resident size above the size before `call`, in MiB (negative
// where the kernel does not reset the peak mark).
template <class Call>
double PeakGrowthMiB(Call&& call)
{
    ::malloc_trim(0);
    // Writing 5 here makes the kernel set VmHWM back to the current resident size. The heap was
    // trimmed first, so that free pages kept from earlier work don't hide what the call needs. The
    // flush forces the write now, so a refusal shows in the stream's state.
    std::ofstream reset("/proc/self/clear_refs");
    reset << "5";
    reset.flush();
    const bool ok = bool(reset);
    const int64_t before = StatusKiB("VmRSS");
    call();
    const int64_t peak = StatusKiB("VmHWM");
    if (!ok || before < 0 || peak < 0)
        return -1;
    // A start of 102,400 KiB and a peak of 112,640 KiB give 10 MiB. A peak below the start counts
    // as 0, which keeps negative values for "not measured".
    return double(std::max<int64_t>(0, peak - before)) / 1024.0;
}

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// QSaveFile puts the target in place only at commit, which also returns false after a failed
// write, so the loop need not check each 1 MiB piece.
bool CopyFile(const QString& from, const QString& to)
{
    QFile in(from);
    QSaveFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    while (!in.atEnd())
        out.write(in.read(1 << 20));
    return out.commit();
}

// Nine floats a pixel, with 1 in cells 0, 4 and 8: the diagonal of a 3 x 3 matrix. At 512 x 512
// that is 9 MiB.
std::vector<float> Identity(int64_t pixels)
{
    std::vector<float> cells(size_t(pixels) * 9, 0.0f);
    for (int64_t i = 0; i < pixels; ++i)
        cells[size_t(i) * 9] = cells[size_t(i) * 9 + 4] = cells[size_t(i) * 9 + 8] = 1.0f;
    return cells;
}

SRcvCardKey Card()
{
    SRcvCardKey key;
    key.sPortMask = tqtest::CRcvOpScene::Port(0);
    return key;
}

// Width in the low 32 bits, height in the high ones: 1024 x 512 gives 0x0000020000000400. The
// casts through uint32_t keep a negative width from spreading its sign into the height.
uint64_t SizeOf(int32_t w, int32_t h) { return uint64_t(uint32_t(w)) | uint64_t(uint32_t(h)) << 32; }

void BM_ReadCabinet(benchmark::State& state)
{
    const int32_t w = int32_t(state.range(0)), h = int32_t(state.range(1));
    tqtest::CRcvOpScene scene;
    scene.cards.SetRecording(false);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("read.9wCoef"));
    const SCaliCoefFileOption option{true, false, false, false, false, true, "BENCH"};
    // Measured before the store and its cells exist and outside the timed loop, so the growth is
    // that of the control's read alone.
    const double peak = PeakGrowthMiB([&] { scene.control->ReadCabinetCaliCoef(Card(), SizeOf(w, h), target, option, 1.0); });

    CCaliOperationData data(65536);
    CCNewChromaCorrectCoef store(&data);
    const std::vector<float> cells = Identity(int64_t(w) * h);
    const QString own = dir.filePath(QStringLiteral("own.9wCoef"));
    const QString copy = dir.filePath(QStringLiteral("copy.9wCoef"));
    const SRect rect{0, 0, w, h};
    // The benchmark's own time covers both halves of an iteration, so each half is summed here and
    // reported through the counters.
    double control = 0, alone = 0;
    int32_t result = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // Results are OR-ed, so one non-zero code from any round survives to the single check
        // after the loop.
        result |= scene.control->ReadCabinetCaliCoef(Card(), SizeOf(w, h), target, option, 1.0);
        const auto t1 = Clock::now();
        store.SetSize(w, h);
        store.SetCoef(0, 0, w, h, cells.data());
        store.SaveCoefFile(QFile::encodeName(own).constData(), &rect, nullptr, 0);
        CopyFile(own, copy);
        // The removal falls before t2 and so counts towards the store's time; it also leaves no
        // file of the last round for the next save.
        QFile::remove(own);
        const auto t2 = Clock::now();
        control += Seconds(t0, t1);
        alone += Seconds(t1, t2);
    }
    if (result != 0)
        state.SkipWithError("a read failed");
    // kAvgIterations divides the sum by the iterations: 0.26 s over 20 rounds shows as 13 ms. The
    // ratio below uses the plain sums, as the count cancels out.
    state.counters["control_ms"] = benchmark::Counter(control * 1000.0, benchmark::Counter::kAvgIterations);
    state.counters["store_ms"] = benchmark::Counter(alone * 1000.0, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = alone > 0 ? control / alone : 0.0;
    state.counters["peak_growth_MiB"] = peak;
    // The tile count is read after the loop, when the store has the measured size. For 512 x 512
    // the pixel buffer is 9 MiB; eight tiles, say, would add 4.5 MiB, and with the fixed 8 MiB the
    // budget would be 21.5 MiB.
    state.counters["budget_MiB"] =
        (36.0 * double(w) * h + double(store.GetTileCount()) * kTileBytes) / (1024.0 * 1024.0) + 8.0;
}

// The mirror of the read: the store first saves a source file, untimed, which the control then
// writes to the card and the store loads from a copy.
void BM_WriteCabinet(benchmark::State& state)
{
    const int32_t w = int32_t(state.range(0)), h = int32_t(state.range(1));
    tqtest::CRcvOpScene scene;
    scene.cards.SetRecording(false);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.9wCoef"));
    CCaliOperationData data(65536);
    CCNewChromaCorrectCoef store(&data);
    const SRect whole{0, 0, w, h};
    {
        // The block frees the cells before the peak is measured. The store itself stays alive, so
        // its memory belongs to the starting size and not to the growth.
        store.SetSize(w, h);
        const std::vector<float> cells = Identity(int64_t(w) * h);
        store.SetCoef(0, 0, w, h, cells.data());
        store.SaveCoefFile(QFile::encodeName(source).constData(), &whole, nullptr, 0);
    }
    const SCaliCoefFileOption option{true, false, false, false, false, true, ""};
    const double peak =
        PeakGrowthMiB([&] { scene.control->WriteCabinetCaliCoef(Card(), SizeOf(w, h), source, option, 1.0); });

    const QString copy = dir.filePath(QStringLiteral("copy.9wCoef"));
    double control = 0, alone = 0;
    int32_t result = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        result |= scene.control->WriteCabinetCaliCoef(Card(), SizeOf(w, h), source, option, 1.0);
        const auto t1 = Clock::now();
        // QFile::copy refuses to overwrite, so a leftover copy would make it fail.
        QFile::remove(copy);
        QFile::copy(source, copy);
        store.SetSize(w, h);
        // LoadCoefFile takes a pointer to a rectangle it could change, so each round passes a
        // fresh copy of whole.
        SRect rect = whole;
        // The store's load shares the result with the control, so the error below can come from
        // either.
        result |= store.LoadCoefFile(QFile::encodeName(copy).constData(), &rect, 1);
        QFile::remove(copy);
        const auto t2 = Clock::now();
        control += Seconds(t0, t1);
        alone += Seconds(t1, t2);
    }
    if (result != 0)
        state.SkipWithError("a write failed");
    state.counters["control_ms"] = benchmark::Counter(control * 1000.0, benchmark::Counter::kAvgIterations);
    state.counters["store_ms"] = benchmark::Counter(alone * 1000.0, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = alone > 0 ? control / alone : 0.0;
    state.counters["peak_growth_MiB"] = peak;
    state.counters["budget_MiB"] =
        (36.0 * double(w) * h + double(store.GetTileCount()) * kTileBytes) / (1024.0 * 1024.0) + 8.0;
}

// Each Args pair is one run, read as range(0) for the width and range(1) for the height. The
// library may call the function several times to settle the iteration count, and each call repeats
// the setup and the peak measurement.
BENCHMARK(BM_ReadCabinet)->Args({512, 512})->Args({1024, 512})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteCabinet)->Args({512, 512})->Args({1024, 512})->Unit(benchmark::kMillisecond);

} // namespace

TQ_BENCHMARK_MAIN()
