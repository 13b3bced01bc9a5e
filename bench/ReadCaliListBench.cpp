// The read-calibration list over the recording fakes of the controls (their
// call log off): checking every one of 12,000 module rows with the header's
// select-all, beside rebuilding the model of the same rows (FillModel) in
// the same run. The select-all should stay within 3x of the rebuild: the
// checked rows are found by hash, not by walking them for every row.
#include "calibration/ReadCaliListView.h"

#include "support/gui/FakeControls.h"
#include "support/gui/FakeRuntimeControl.h"

#include "VelmoraTQControl/VelmoraTQControl.h"

#include <QApplication>
#include <QStandardItemModel>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace tqtest;

constexpr int kCardsPerPort = 50;
constexpr int kModules = 4;

struct SCaliControls {
    explicit SCaliControls(int rows)
    {
        ControlCallLog::SetRecording(false);
        QList<SReceiverStatus> cards = CFakeCardWall::Make(rows / kModules / kCardsPerPort, kCardsPerPort, kModules);
        for (SReceiverStatus& card : cards) {
            for (auto& entry : card.moduleInfos)
                entry.second.id = card.sSerialNum + "-M" + std::to_string(entry.first);
        }
        receivers.wall.SetCards(cards);
    }
    ~SCaliControls() { ControlCallLog::SetRecording(true); }

    CFakeRuntimeControl runtime;
    CFakeReceiverControl receivers;
    CFakeCabinetLibControl library;
    ScopedRuntimeControl scopedRuntime{&runtime};
    ScopedControl<IReceiverControl> scopedReceivers{g_pReceiverControl, &receivers};
    ScopedControl<ICabinetLibraryControl> scopedLibrary{g_pCabinetLibControl, &library};
};

void BM_ReadCaliFillModel(benchmark::State& state)
{
    SCaliControls controls(int(state.range(0)));
    CReadCaliListView view(true, nullptr);
    view.LoadRows();
    for (auto _ : state)
        view.FillModel();
    state.counters["rows"] = double(view.Model()->rowCount());
}
BENCHMARK(BM_ReadCaliFillModel)->Arg(12000)->Unit(benchmark::kMillisecond);

void BM_ReadCaliSelectAll(benchmark::State& state)
{
    SCaliControls controls(int(state.range(0)));
    CReadCaliListView view(true, nullptr);
    view.LoadRows();
    view.FillModel();
    for (auto _ : state) {
        view.OnSelectAll(true);
        state.PauseTiming();
        if (view.CheckedRows().size() != view.Rows().size())
            state.SkipWithError("not every row was checked");
        view.OnSelectAll(false);
        state.ResumeTiming();
    }
    state.counters["rows"] = double(view.Model()->rowCount());
}
BENCHMARK(BM_ReadCaliSelectAll)->Arg(12000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
