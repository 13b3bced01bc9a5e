// The output-port and receiver controls over a large processor, each
// beside a baseline in the same run:
// - the average port load over 80 ports against one copy of all cabinets
//   (GetAllCabinetIDs) of the same layout: it should take a small multiple
//   of it, and grow with the cabinet count, not faster;
// - the card list of 80 ports x 64 cards x 16 modules against one copy of
//   the same records into a std::vector, and the card count, which must not
//   copy the records at all.
#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <vector>

#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/ICabinetLayout.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IOutputPort.h"
#include "VelmoraTQModel/IPrcBasicData.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/IRcvStatusData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/PrcListDataDefine.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "cabinet/CabinetControl.h"
#include "outputport/OutputPortControl.h"
#include "prcother/ProcessorOtherControl.h"
#include "project/ProjectManageControl.h"
#include "receiver/ReceiverControl.h"
#include "tqcommon/Guid.h"

namespace {

constexpr int kPorts = 80;
constexpr int kCardsPerPort = 64;
constexpr int kModulesPerCard = 16;

template <class T>
T* Feature(const SUUID& id, const char* iid)
{
    void* found = nullptr;
    return g_pDevicesData->QueryDeviceInterface(id, iid, &found) ? static_cast<T*>(found) : nullptr;
}

// One current processor with 80 ports on ten boards, online with a current
// project, and the controls the two controls ask published.
struct SProcessor {
    SUUID id = tq::NewGuid();
    CCabinetControl cabinets;
    CProcessorOtherControl other;
    CProjectManageControl projects;
    COutputPortControl ports;
    CReceiverControl receivers;

    SProcessor()
    {
        g_pDevicesData->AddDevice(id, 12, "bench processor", 0);
        g_pRuntimeData->AddPrcRuntime(id);
        SProcessorNode node;
        node.id = ToQUuid(id);
        node.name = QStringLiteral("bench processor");
        g_pPrcListData->AddProcessor(node, false);
        g_pPrcListData->SetProcessorOnline(node.id, true);
        SNewProjectParam project;
        project.projectId = tq::NewGuid();
        project.layerId = tq::NewGuid();
        project.layerName = "Tier 1";
        project.canvasWidth = 16384;
        project.canvasHeight = 16384;
        Feature<IPrcStatusData>(id, tqiid::IPrcStatusData)->CreateProject(project);
        g_pRuntimeData->SetSelectedNodes({id});
        Feature<IPrcBasicData>(id, tqiid::IPrcBasicData)->SetFrameRate(60.0);
        OutputPortList list(kPorts);
        for (int p = 0; p < kPorts; ++p)
            list[size_t(p)].sPortMask = SOutputMask{p / 8, 134, p % 8, p};
        Feature<IOutputPort>(id, tqiid::IOutputPort)->SetOutputPortList(list);
        g_pCabinetControl = &cabinets;
        g_pPrcOtherControl = &other;
        g_pProjectManageControl = &projects;
        g_pOutputPortControl = &ports;
    }

    ICabinetLayout* Layout() { return Feature<ICabinetLayout>(id, tqiid::ICabinetLayout); }
    IRcvStatusData* Cards() { return Feature<IRcvStatusData>(id, tqiid::IRcvStatusData); }
};

SProcessor& Processor()
{
    static SProcessor processor;
    return processor;
}

// n cabinets of 128 x 128 spread over the ports in rows of 100.
void FillCabinets(int n)
{
    static int filled = -1;
    if (filled == n)
        return;
    ICabinetLayout* layout = Processor().Layout();
    layout->ClearCabinets(false);
    for (int i = 0; i < n; ++i) {
        SCabinetInfo c;
        c.id = tq::NewGuid();
        c.PortIndex = i % kPorts;
        c.LayoutIndex = i / kPorts;
        c.PositonX = (i % 100) * 128;
        c.PositonY = (i / 100) * 128;
        c.Width = c.Height = 128;
        layout->AddCabinet(c);
    }
    filled = n;
}

void FillCards()
{
    static bool filled = false;
    if (filled)
        return;
    RcvStatusArray all;
    all.reserve(size_t(kPorts) * kCardsPerPort);
    for (int p = 0; p < kPorts; ++p) {
        for (int c = 0; c < kCardsPerPort; ++c) {
            SReceiverStatus card;
            card.sPortMask = SOutputMask{p / 8, 134, p % 8, p};
            card.index = c;
            card.sSerialNum = "serial " + std::to_string(p * kCardsPerPort + c);
            for (int m = 0; m < kModulesPerCard; ++m) {
                SPModuleInfo module;
                module.jxIndex = m / 4;
                module.inIndex = m % 4;
                module.id = "module " + std::to_string(m);
                module.bValid = true;
                card.moduleInfos[m] = module;
            }
            all.push_back(card);
        }
    }
    Processor().Cards()->SetRcvStatusList(all);
    filled = true;
}

void BM_AveragePortLoad(benchmark::State& state)
{
    FillCabinets(int(state.range(0)));
    int32_t load = 0;
    for (auto _ : state) {
        load = Processor().ports.GetAveragePortLoad();
        benchmark::DoNotOptimize(load);
    }
    state.counters["load"] = load;
}

void BM_AllCabinetIds(benchmark::State& state)
{
    FillCabinets(int(state.range(0)));
    for (auto _ : state) {
        CabinetInfoMap all;
        Processor().cabinets.GetAllCabinetIDs(all);
        benchmark::DoNotOptimize(all.size());
    }
}

void BM_RcvList(benchmark::State& state)
{
    FillCards();
    int32_t cards = 0;
    for (auto _ : state) {
        RcvStatusQList list;
        cards = Processor().receivers.GetRcvList(list);
        benchmark::DoNotOptimize(list.size());
    }
    state.counters["cards"] = cards;
}

// Baseline: the same records copied once into a std::vector.
void BM_RcvCopyToVector(benchmark::State& state)
{
    FillCards();
    RcvStatusArray records;
    Processor().Cards()->GetRcvStatusArray(records);
    for (auto _ : state) {
        std::vector<SReceiverStatus> copy(records.begin(), records.end());
        benchmark::DoNotOptimize(copy.data());
    }
    state.counters["cards"] = double(records.size());
}

void BM_RcvCount(benchmark::State& state)
{
    FillCards();
    int32_t cards = 0;
    for (auto _ : state) {
        cards = Processor().receivers.GetRcvCount(-1);
        benchmark::DoNotOptimize(cards);
    }
    state.counters["cards"] = cards;
}

BENCHMARK(BM_AveragePortLoad)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AllCabinetIds)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RcvList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RcvCopyToVector)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RcvCount)->Unit(benchmark::kMicrosecond);

} // namespace

TQ_BENCHMARK_MAIN()
