// The write-calibration list over the recording fakes (their call log off),
// each beside a baseline in the same run, 12,000 cabinets and files:
// - matching the files to the rows (MatchFiles), which reads each file's
//   header once, against those 12,000 header reads alone: within 2x;
// - a select-all of every row against showing them (ShowRows): within 3x.
#include "calibration/CaliDataListView.h"

#include "support/gui/FakeControls.h"
#include "support/gui/FakeRuntimeControl.h"

#include "VelmoraTQControl/VelmoraTQControl.h"

#include <QApplication>
#include <QStandardItemModel>

#include <benchmark/benchmark.h>

namespace {

using namespace tqtest;

constexpr int kCaliCardsPerPort = 50;
constexpr int kCaliTab = 0;

// The controls and one file per card (listed in reverse card order, so a
// row's file is found anywhere in the list).
struct SCaliControls {
    explicit SCaliControls(int cards)
    {
        ControlCallLog::SetRecording(false);
        receivers.wall.SetCards(CFakeCardWall::Make(cards / kCaliCardsPerPort, kCaliCardsPerPort, 0));
        const QList<SReceiverStatus> all = receivers.wall.Cards();
        for (int i = all.size() - 1; i >= 0; --i) {
            const QString serial = QString::fromStdString(all[i].sSerialNum);
            const QString path = QStringLiteral("/coef/") + serial + QStringLiteral(".3wCoef");
            rcvOp.SetCoefFile(path, 0, serial);
            files << path;
        }
    }
    ~SCaliControls() { ControlCallLog::SetRecording(true); }

    CFakeRuntimeControl runtime;
    CFakeReceiverControl receivers;
    CFakeRcvOpControl rcvOp;
    CFakeCabinetLibControl library;
    ScopedRuntimeControl scopedRuntime{&runtime};
    ScopedControl<IReceiverControl> scopedReceivers{g_pReceiverControl, &receivers};
    ScopedControl<IRcvOperationControl> scopedRcvOp{g_pRcvOpControl, &rcvOp};
    ScopedControl<ICabinetLibraryControl> scopedLibrary{g_pCabinetLibControl, &library};
    QStringList files;
};

void BM_MatchFiles(benchmark::State& state)
{
    SCaliControls controls(int(state.range(0)));
    CCaliDataListView list(kCaliTab, false, nullptr);
    list.RefreshRows(kCaliTab);
    controls.rcvOp.ClearHeaderReads();
    for (auto _ : state)
        list.MatchFiles(kCaliTab, controls.files);
    state.counters["header_reads"] = double(controls.rcvOp.HeaderReads()) / double(state.iterations());
}
BENCHMARK(BM_MatchFiles)->Arg(12000)->Unit(benchmark::kMillisecond);

// The baseline: the header reads alone.
void BM_HeaderReadsAlone(benchmark::State& state)
{
    SCaliControls controls(int(state.range(0)));
    for (auto _ : state) {
        for (const QString& file : qAsConst(controls.files))
            benchmark::DoNotOptimize(controls.rcvOp.GetCoefFileSN(file));
    }
}
BENCHMARK(BM_HeaderReadsAlone)->Arg(12000)->Unit(benchmark::kMillisecond);

void BM_ShowRows(benchmark::State& state)
{
    SCaliControls controls(int(state.range(0)));
    CCaliDataListView list(kCaliTab, false, nullptr);
    list.RefreshRows(kCaliTab);
    list.MatchFiles(kCaliTab, controls.files);
    for (auto _ : state)
        list.ShowRows(kCaliTab);
    state.counters["rows"] = double(list.Model()->rowCount());
}
BENCHMARK(BM_ShowRows)->Arg(12000)->Unit(benchmark::kMillisecond);

void BM_SelectAll(benchmark::State& state)
{
    SCaliControls controls(int(state.range(0)));
    CCaliDataListView list(kCaliTab, false, nullptr);
    list.RefreshRows(kCaliTab);
    list.MatchFiles(kCaliTab, controls.files);
    list.ShowRows(kCaliTab);
    for (auto _ : state) {
        list.OnSelectAll(true);
        state.PauseTiming();
        list.OnSelectAll(false);
        state.ResumeTiming();
    }
    state.counters["rows"] = double(list.Model()->rowCount());
}
BENCHMARK(BM_SelectAll)->Arg(12000)->Unit(benchmark::kMillisecond);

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
