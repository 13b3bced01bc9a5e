// The read-calibration list over the recording fakes of the controls (their
// call log off): checking every one of 12,000 module rows with the header's
// select-all, beside rebuilding the model of the same rows (FillModel) in
// the same run. The select-all should stay within 3x of the rebuild: the
// checked rows are found by hash, not by walking them for every row.
#include "calibration/ReadCaliListView.h"

#include "CaliListBenchSupport.h"

namespace {

constexpr int kModules = 4;

struct SCaliControls {
    explicit SCaliControls(int rows) { common.receivers.wall.SetCards(tqbench::CaliListWall(rows / kModules, kModules)); }

    tqbench::SCaliListControls common;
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
    tqbench::TimeCaliListSelectAll(state, view, [&] { return view.CheckedRows().size() == view.Rows().size(); });
}
BENCHMARK(BM_ReadCaliSelectAll)->Arg(12000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return tqbench::RunCaliListBenchmarks(argc, argv);
}
