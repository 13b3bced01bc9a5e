// The write-calibration list over the recording fakes (their call log off),
// each beside a baseline in the same run, 12,000 cabinets and files:
// - matching the files to the rows (MatchFiles), which reads each file's
//   header once, against those 12,000 header reads alone: within 2x;
// - a select-all of every row against showing them (ShowRows): within 3x.
#include "calibration/CaliDataListView.h"

#include "CaliListBenchSupport.h"

namespace {

using namespace tqtest;

constexpr int kCaliTab = 0;

// The controls and one file per card (listed in reverse card order, so a
// row's file is found anywhere in the list).
struct SCaliControls {
    explicit SCaliControls(int cards)
    {
        common.receivers.wall.SetCards(tqbench::CaliListWall(cards, 0));
        const QList<SReceiverStatus> all = common.receivers.wall.Cards();
        for (int i = all.size() - 1; i >= 0; --i) {
            const QString serial = QString::fromStdString(all[i].sSerialNum);
            const QString path = QStringLiteral("/coef/") + serial + QStringLiteral(".3wCoef");
            rcvOp.SetCoefFile(path, 0, serial);
            files << path;
        }
    }

    tqbench::SCaliListControls common;
    CFakeRcvOpControl rcvOp;
    ScopedControl<IRcvOperationControl> scopedRcvOp{g_pRcvOpControl, &rcvOp};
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
    tqbench::TimeCaliListSelectAll(state, list);
}
BENCHMARK(BM_SelectAll)->Arg(12000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return tqbench::RunCaliListBenchmarks(argc, argv);
}
