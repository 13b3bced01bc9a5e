// The edit history of a large processor: 65 snapshots of a device with
// 2,000 cabinets and 32 signal layers, a cabinet moved between them, with
// and without an 8 MiB background picture. Snapshots share the picture, so
// the picture must cost neither memory (a copy per snapshot would be about
// 520 MiB) nor time. BM_HistoryMemory fails when the resident growth of
// the run with the picture exceeds that of the run without it by more than
// 16 MiB, or 64 MiB in all; BM_AddHistory/1 against /0 shows the time. Growth is counted as heap bytes in use (what
// the snapshots hold, whatever the allocator keeps from earlier runs); the
// resident growth is reported beside it.
#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <cstdio>
#include <memory>
#include <vector>

#include <QUuid>
#include <malloc.h>
#include <unistd.h>

#include "VelmoraTQModel/ICabinetLayout.h"
#include "VelmoraTQModel/IInputSignal.h"
#include "VelmoraTQModel/IPrcRuntimeData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/IViewParam.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/PackedValue.h"
#include "VelmoraTQModel/PrcListDataDefine.h"
#include "prclist/PrcListData.h"
#include "registry/DevicesData.h"
#include "runtime/RuntimeData.h"

namespace {

constexpr int kCabinets = 2000;
constexpr int kLayers = 32;
constexpr int kSnapshots = 65;

struct LargeProcessor {
    CRuntimeData runtime{&list, &devices};
    CPrcListData list{&runtime};
    CDevicesData devices{&runtime};
    SUUID id;
    ICabinetLayout* layout = nullptr;
    IPrcRuntimeData* history = nullptr;

    explicit LargeProcessor(bool withPicture)
    {
        SProcessorNode node;
        node.id = QUuid::createUuid();
        list.AddProcessor(node, false);
        id = ToGuid(node.id);
        devices.AddDevice(id, 12, "Large", 0);
        runtime.AddPrcRuntime(id);
        runtime.SetSelectedNodes({id});
        history = runtime.GetPrcRuntime(id);

        SNewProjectParam project;
        project.projectId = tq::NewGuid();
        project.layerId = tq::NewGuid();
        Query<IPrcStatusData>(tqiid::IPrcStatusData)->CreateProject(project);
        layout = Query<ICabinetLayout>(tqiid::ICabinetLayout);
        for (int i = 0; i < kCabinets; ++i) {
            SCabinetInfo cabinet;
            cabinet.id = tq::NewGuid();
            cabinet.BelongLayer = project.layerId;
            cabinet.PortIndex = i / 100;
            cabinet.LayoutIndex = i % 100;
            cabinet.PositonX = (i % 50) * 128;
            cabinet.PositonY = (i / 50) * 128;
            layout->AddCabinet(cabinet);
        }
        auto* input = Query<IInputSignal>(tqiid::IInputSignal);
        SInputSourceInfo source;
        source.sMask = SSignalMask{1, 2, 0, 0, 1};
        input->SetInputSources({source});
        for (int i = 0; i < kLayers; ++i) {
            SSignalLayer layer;
            layer.id = tq::NewGuid();
            layer.sMask = source.sMask;
            layer.zValue = i;
            input->AddSignalLayer(layer.id, layer);
        }
        if (withPicture) {
            std::vector<uint8_t> picture(kMaxStoredPictureBytes);
            for (size_t i = 0; i < picture.size(); ++i)
                picture[i] = uint8_t(i * 131);
            Query<IViewParam>(tqiid::IViewParam)->SetBackgroundPicture(picture.data(), picture.size());
        }
    }

    template <class I>
    I* Query(const char* iid)
    {
        void* out = nullptr;
        devices.QueryDeviceInterface(id, iid, &out);
        return static_cast<I*>(out);
    }

    // The base state and 64 edits, each moving the first cabinet.
    void RecordSnapshots()
    {
        history->ClearHistory();
        CabinetInfoList cabinets;
        layout->GetCabinetList(cabinets);
        const SUUID moved = cabinets.front().id;
        for (int i = 0; i < kSnapshots; ++i) {
            layout->SetCabinetPosition(moved, tqmodel::PackPair(i * 8, 0));
            history->AddHistory(id, i);
        }
    }
};

double ResidentMiB()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double HeapInUseMiB()
{
    const struct mallinfo2 info = ::mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Heap and resident growth of the snapshots of one fresh processor.
struct RunResult {
    double growthMiB;
    double residentMiB;
};

RunResult MeasureRun(bool withPicture)
{
    LargeProcessor processor(withPicture);
    const double heapBefore = HeapInUseMiB();
    const double residentBefore = ResidentMiB();
    processor.RecordSnapshots();
    return {HeapInUseMiB() - heapBefore, ResidentMiB() - residentBefore};
}

void BM_HistoryMemory(benchmark::State& state)
{
    RunResult plain{};
    RunResult pictured{};
    for (auto _ : state) {
        plain = MeasureRun(false);
        pictured = MeasureRun(true);
    }
    state.counters["growth_plain_MiB"] = plain.growthMiB;
    state.counters["growth_picture_MiB"] = pictured.growthMiB;
    state.counters["resident_plain_MiB"] = plain.residentMiB;
    state.counters["resident_picture_MiB"] = pictured.residentMiB;
    if (pictured.growthMiB > plain.growthMiB + 16.0 || pictured.growthMiB > 64.0)
        state.SkipWithError("snapshots copy the background picture");
}
BENCHMARK(BM_HistoryMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AddHistory(benchmark::State& state)
{
    LargeProcessor processor(state.range(0) != 0);
    for (auto _ : state) {
        processor.RecordSnapshots();
        benchmark::DoNotOptimize(processor.history->GetHistoryCount());
    }
    state.SetItemsProcessed(state.iterations() * kSnapshots);
}
BENCHMARK(BM_AddHistory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

TQ_BENCHMARK_MAIN()
