// The worst case of the frame-rate register retuning on a real parameter
// set: an MBI5264 whose frame is too short for every combination, so the
// first pass finds nothing and the second pass runs all values 4 and 5 from
// 1, 1 to the top (about a million trials), beside as many bare
// IsShowTimeEnoughToDisplay calls on the same set. Each trial stores a
// register block and asks the set's timing; the retuning should stay within
// about 1.25 times the bare calls. Argument 0 stops after the first pass
// (value 4 already at its top), which is what the smoke run times.
#include "rcvpacket/FrameRateRetuner.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"

#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <memory>

namespace {

// Counts the timing questions of one retuning without changing them.
class CCountingTiming : public IFrameRateTiming {
public:
    explicit CCountingTiming(CHWParamRcvGeneral& set) : m_inner(set) {}
    int IsShowTimeEnoughToDisplay() override
    {
        ++fitCalls;
        return m_inner.IsShowTimeEnoughToDisplay();
    }
    double GetBlackFiledTimeDiffValue() override
    {
        ++fitCalls;  // the same frame-time calculation
        return m_inner.GetBlackFiledTimeDiffValue();
    }
    unsigned int CalRefreshFreq(float* effic) override { return m_inner.CalRefreshFreq(effic); }
    float GetChipBriPercent() override { return m_inner.GetChipBriPercent(); }
    void GetChipScrambleAndGclk(int& s, int& g) override { m_inner.GetChipScrambleAndGclk(s, g); }

    long long fitCalls = 0;

private:
    CParamSetFrameRateTiming m_inner;
};

// A default parameter set with an MBI5264 driving a 64-line scan: a frame
// holds no combination's display time.
std::unique_ptr<CHWParamRcvGeneral> WorstCaseSet(bool secondPass)
{
    auto set = std::make_unique<CHWParamRcvGeneral>();
    set->chipType = 228;
    set->scanMode = 64;
    SChipCustomPlus plus = set->GetChipCustomPlus();
    // Value 4 and value 5 registers: 0 (value 1) for the full second pass,
    // value 4 at its top (no second pass) otherwise.
    const int reg4 = secondPass ? 0 : 1023;
    for (int k : {42, 44, 46}) {
        plus.bytes[k] = static_cast<uint8_t>((plus.bytes[k] & ~3) | (reg4 >> 8));
        plus.bytes[k + 1] = static_cast<uint8_t>(reg4 & 0xFF);
    }
    for (int k : {36, 38, 40}) {
        plus.bytes[k] = static_cast<uint8_t>(plus.bytes[k] & ~3);
        plus.bytes[k + 1] = 0;
    }
    set->SetChipCustomPlus(plus);
    return set;
}

long long CountTrials(bool secondPass)
{
    auto set = WorstCaseSet(secondPass);
    CCountingTiming counting(*set);
    CFrameRateRetuner(*set, counting).ApplyFrameRateInsertBlack(50);
    return counting.fitCalls;
}

void BM_RetuneWorstCase(benchmark::State& state)
{
    const bool secondPass = state.range(0) != 0;
    const long long trials = CountTrials(secondPass);
    for (auto _ : state) {
        state.PauseTiming();
        auto set = WorstCaseSet(secondPass);
        state.ResumeTiming();
        CFrameRateRetuner(*set).ApplyFrameRateInsertBlack(50);
        benchmark::DoNotOptimize(set->GetChipCustomPlus().bytes[42]);
    }
    state.counters["trials"] = double(trials);
}
BENCHMARK(BM_RetuneWorstCase)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The reference: the same number of bare timing questions on the same set.
void BM_BareShowTimeCalls(benchmark::State& state)
{
    const bool secondPass = state.range(0) != 0;
    auto set = WorstCaseSet(secondPass);
    set->SetVideoFrameRate(50.0f);
    const long long trials = CountTrials(secondPass);
    for (auto _ : state) {
        int sum = 0;
        for (long long i = 0; i < trials; ++i)
            sum += set->IsShowTimeEnoughToDisplay();
        benchmark::DoNotOptimize(sum);
    }
    state.counters["trials"] = double(trials);
}
BENCHMARK(BM_BareShowTimeCalls)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

TQ_BENCHMARK_MAIN()
