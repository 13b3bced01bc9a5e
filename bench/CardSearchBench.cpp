// The receiving-card operation control's Detect in network-interface mode
// (DetectReceiversDirect: the two walks of the device library, the card
// search past their end, the module states and the module reads) on a
// clean chain of four cards of the card simulator program, beside what the
// Detect asks of the cards without the search: the same two walks and the
// module-state read alone, through the same device manager, in the same
// run. Each walk ends at a card query past the cards the set held before
// it (the first walk's, or the last Detect's), which waits only as long as
// the cards' answers take for the end of the cable; what the search adds
// on a clean chain is its end asked once more and the place after it once,
// each as short. Before the search asked past the walks, a Detect took
// 1029 ms (both walks' ends waiting out their 500 ms); it should stay
// within 1.2x of that.
// Runs in a network namespace of its own. Counter: the cards listed.
#include "NetworkModeScene.h"

#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/ModuleDataParams.h"
#include "TQHVNDevice/ReceiverRecords.h"

#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <QList>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using Steady = std::chrono::steady_clock;

constexpr int kCards = 4;
const char* const kChainName = "cardsearchbench";

double Seconds(Steady::time_point from, Steady::time_point to) { return std::chrono::duration<double>(to - from).count(); }

// The chain's adapter chosen and its cards detected once.
struct SSearchScene : tqbench::SNetworkModeScene {
    SSearchScene()
    {
        if (!Start(kChainName, {"--cards=" + std::to_string(kCards)}))
            return;
        control->DetectReceiversDirect();
        error = ListedWhole();
        ok = error == nullptr;
    }
    // Null when the last Detect listed the four cards and nothing under
    // the list; what it got wrong otherwise.
    const char* ListedWhole()
    {
        QList<SReceiverStatus> cards;
        receivers.GetRcvList(cards);
        if (cards.size() != kCards)
            return "the Detect did not list the chain's four cards";
        std::vector<SRcvCardKey> silent;
        int32_t unanswered = 0;
        control->GetDetectionGaps(silent, unanswered);
        return silent.empty() && unanswered == 0 ? nullptr : "the Detect of a clean chain told gaps";
    }

    bool ok = false;
};

SSearchScene& Scene()
{
    static SSearchScene scene;
    return scene;
}

void BM_DetectCleanChain(benchmark::State& state)
{
    SSearchScene& s = Scene();
    if (!s.ok) {
        state.SkipWithError(s.error);
        return;
    }
    for (auto _ : state) {
        const Steady::time_point start = Steady::now();
        s.control->DetectReceiversDirect();
        state.SetIterationTime(Seconds(start, Steady::now()));
        if (const char* wrong = s.ListedWhole()) {
            state.SkipWithError(wrong);
            return;
        }
    }
    state.counters["cards"] = kCards;
}

// The two walks (the full detection's fields, then the card search's) and
// the module-state read of the adapter's port, as the Detect asks them.
void BM_WalksAlone(benchmark::State& state)
{
    SSearchScene& s = Scene();
    if (!s.ok) {
        state.SkipWithError(s.error);
        return;
    }
    IDeviceManager* manager = GetHwDeviceManager();
    auto cards = std::make_unique<SQuickDetectRcvsParam>();
    auto modules = std::make_unique<SDetectModuleStateParam>();
    int32_t found = 0;
    for (auto _ : state) {
        const Steady::time_point start = Steady::now();
        {
            R7AutoLock lock(manager);
            IReceiverOP* op = manager->GetReceiverOP();
            if (!op) {
                state.SkipWithError("no card operations on the adapter's set");
                return;
            }
            for (int32_t mode : {13, 5}) {
                *cards = SQuickDetectRcvsParam{};
                cards->detectType = mode;
                cards->count = RCV_DETECT_RESULT_ENTRIES;
                op->DetectAll(0, 0, *cards);
                found = cards->count;
            }
            *modules = SDetectModuleStateParam{};
            modules->mode = RCV_MODULE_STATE_BUILD;
            op->DetectModuleStateInfos(0, 0, *modules);
        }
        state.SetIterationTime(Seconds(start, Steady::now()));
        if (found != kCards) {
            state.SkipWithError("the walks did not find the chain's four cards");
            return;
        }
    }
    state.counters["cards"] = kCards;
}

BENCHMARK(BM_DetectCleanChain)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalksAlone)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

TQ_BENCHMARK_MAIN()
