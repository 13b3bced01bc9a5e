// What the read- and write-calibration list benchmarks share: the recording
// fakes of the controls both lists read (their call log off), a wall of
// cards with named modules, the select-all timing loop and a main that runs
// the benchmarks in an offscreen application.
#pragma once

#include "support/gui/FakeControls.h"
#include "support/gui/FakeRuntimeControl.h"

#include "VelmoraTQControl/VelmoraTQControl.h"

#include <QApplication>
#include <QList>
#include <QStandardItemModel>

#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <string>

namespace tqbench {

constexpr int kCaliListCardsPerPort = 50;

// The runtime, receiver and cabinet library fakes, installed for the
// benchmark's lifetime with the call log off.
struct SCaliListControls {
    SCaliListControls() { tqtest::ControlCallLog::SetRecording(false); }
    ~SCaliListControls() { tqtest::ControlCallLog::SetRecording(true); }
    SCaliListControls(const SCaliListControls&) = delete;
    SCaliListControls& operator=(const SCaliListControls&) = delete;

    tqtest::CFakeRuntimeControl runtime;
    tqtest::CFakeReceiverControl receivers;
    tqtest::CFakeCabinetLibControl library;
    tqtest::ScopedRuntimeControl scopedRuntime{&runtime};
    tqtest::ScopedControl<IReceiverControl> scopedReceivers{g_pReceiverControl, &receivers};
    tqtest::ScopedControl<ICabinetLibraryControl> scopedLibrary{g_pCabinetLibControl, &library};
};

// `cards` cards, 50 to a port, each with `modules` modules named after the
// card ("<serial>-M<index>").
inline QList<SReceiverStatus> CaliListWall(int cards, int modules)
{
    QList<SReceiverStatus> wall =
        tqtest::CFakeCardWall::Make(cards / kCaliListCardsPerPort, kCaliListCardsPerPort, modules);
    for (SReceiverStatus& card : wall) {
        for (auto& entry : card.moduleInfos)
            entry.second.id = card.sSerialNum + "-M" + std::to_string(entry.first);
    }
    return wall;
}

// Times checking every row with the list's select-all; the unchecking, and
// `allChecked` (false fails the run) between them, are outside the timing.
template <class List, class Check>
void TimeCaliListSelectAll(benchmark::State& state, List& list, Check allChecked)
{
    for (auto _ : state) {
        list.OnSelectAll(true);
        state.PauseTiming();
        if (!allChecked())
            state.SkipWithError("not every row was checked");
        list.OnSelectAll(false);
        state.ResumeTiming();
    }
    state.counters["rows"] = double(list.Model()->rowCount());
}

template <class List>
void TimeCaliListSelectAll(benchmark::State& state, List& list)
{
    TimeCaliListSelectAll(state, list, [] { return true; });
}

// The benchmarks' main: an application on the offscreen platform unless
// another is set.
inline int RunCaliListBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!tqbench::Initialize(&argc, argv))
        return 1;
    const size_t errors = tqbench::RunAndCountErrors();
    benchmark::Shutdown();
    return tqbench::ExitStatus(errors);
}

} // namespace tqbench
