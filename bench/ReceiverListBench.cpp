// The receiving-card list over the recording fakes of the controls (their
// call log off), each beside a baseline in the same run:
// - a full rebuild (RefreshRows) of 1,000 and 5,000 cards against filling a
//   bare QStandardItemModel with the same rows of plain items (the texts
//   ready-made): the rebuild should stay within 3x of it;
// - the progress column over 5,000 cards while an operation runs
//   (UpdateProgress, which follows a 100-ms poll): under 20 ms.
#include "view/ReceiverListView.h"
#include "view/ReceiverRows.h"

#include "support/gui/FakeControls.h"
#include "support/gui/FakeRuntimeControl.h"

#include "VelmoraTQControl/VelmoraTQControl.h"

#include <QApplication>
#include <QStandardItemModel>

#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <memory>

namespace {

using namespace tqtest;

constexpr int kCardsPerPort = 50;
constexpr int kModules = 4;

// The controls of one benchmark, in the exported pointers for its run.
struct SControls {
    explicit SControls(int cards)
    {
        ControlCallLog::SetRecording(false);
        receivers.wall.SetCards(CFakeCardWall::Make(cards / kCardsPerPort, kCardsPerPort, kModules));
        rcvOp.UseWall(&receivers.wall);
    }
    ~SControls() { ControlCallLog::SetRecording(true); }

    CFakeRuntimeControl runtime;
    CFakePreferenceControl preference;
    CFakeReceiverControl receivers;
    CFakeRcvOpControl rcvOp;
    CFakeCabinetLibControl library;
    ScopedRuntimeControl scopedRuntime{&runtime};
    ScopedControl<IPreferenceControl> scopedPreference{g_pPreferenceControl, &preference};
    ScopedControl<IReceiverControl> scopedReceivers{g_pReceiverControl, &receivers};
    ScopedControl<IRcvOperationControl> scopedRcvOp{g_pRcvOpControl, &rcvOp};
    ScopedControl<ICabinetLibraryControl> scopedLibrary{g_pCabinetLibControl, &library};
};

void BM_RefreshRows(benchmark::State& state)
{
    SControls controls(int(state.range(0)));
    CReceiverListView view(nullptr);
    for (auto _ : state)
        view.RefreshRows();
    state.counters["cards"] = double(view.SourceModel()->rowCount());
}
BENCHMARK(BM_RefreshRows)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The baseline: the same rows' texts into a bare model of plain items.
void BM_BareModelFill(benchmark::State& state)
{
    SControls controls(int(state.range(0)));
    QList<QStringList> rows;
    rcvlist::CRcvTypeNames names(&controls.receivers);
    for (const SReceiverStatus& s : controls.receivers.wall.Cards()) {
        const SRcvRowInfo r = rcvlist::RowFromStatus(s, {}, false, names);
        rows.append(QStringList{QString::number(r.nPort + 1), QString::number(r.nStringPos + 1),
                                QString::fromStdString(r.strType), QString::fromStdString(r.strCabinetSN),
                                QString::fromStdString(r.strFirmware),
                                QStringLiteral("%1 / %2").arg(r.uiErrorFrameCount).arg(r.uiFrameSum),
                                QStringLiteral("N/A"), QString::fromStdString(r.strFailedModule),
                                QString::fromStdString(r.strTemperature), QString::fromStdString(r.strHumidity),
                                QString::fromStdString(r.strVoltage), QString(), QString()});
    }
    QStandardItemModel model;
    for (auto _ : state) {
        model.removeRows(0, model.rowCount());
        for (const QStringList& texts : rows) {
            QList<QStandardItem*> items;
            for (const QString& text : texts)
                items.append(new QStandardItem(text));
            model.appendRow(items);
        }
    }
    state.counters["cards"] = double(model.rowCount());
}
BENCHMARK(BM_BareModelFill)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_UpdateProgress(benchmark::State& state)
{
    SControls controls(int(state.range(0)));
    CReceiverListView view(nullptr);
    view.RefreshRows();
    controls.rcvOp.operationState = 1;
    int n = 0;
    for (const SReceiverStatus& s : controls.receivers.wall.Cards()) {
        SRcvCardKey key;
        key.sPortMask = s.sPortMask;
        key.index = s.index;
        controls.rcvOp.SetProgress(key, float(n++ % 100) / 100.0f, 0);
    }
    for (auto _ : state)
        view.UpdateProgress();
    state.counters["cards"] = double(view.SourceModel()->rowCount());
}
BENCHMARK(BM_UpdateProgress)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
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
