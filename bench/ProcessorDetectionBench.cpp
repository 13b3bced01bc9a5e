// Re-detection of the listed processors (DetectListedProcessors) with 1 and
// with 32 real simulator programs running on 127.0.0.1, and one level down
// the address search of the exported device manager over the same
// simulators. Starting the simulators is not timed. The goal: 32
// simulators cost less than twice one.
//
// The simulators take the UDP ports from 9099 up and write below HOME: the
// smoke run uses a network namespace of its own and a HOME in the build
// tree.
#include <arpa/inet.h>
#include <memory>
#include <vector>

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include "TQHVNDevice/IDeviceManager.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "prcbasic/ProcessorBasicControl.h"
#include "prclist/ProcessorListControl.h"
#include "protocol/ProtocalControl.h"
#include "runtime/RuntimeControl.h"

namespace {

// The controls the detection calls, published for the run; simulators
// started on construction and stopped when it goes.
class CSimulatorBench {
public:
    explicit CSimulatorBench(int count)
    {
        g_pRuntimeControl = &m_runtime;
        g_pPrcListControl = &m_list;
        m_protocol = std::make_unique<CProtocalControl>();
        g_pProtocalControl = m_protocol.get();
        m_basic = std::make_unique<CProcessorBasicControl>();
        g_pPrcBasicControl = m_basic.get();
        GetHwDeviceManager()->DisconnectAllDevice();
        g_pRuntimeData->SetNetworkMode(true);
        m_ok = m_basic->StartSimulators(count);
        std::vector<SProcessorNode> nodes;
        g_pPrcListData->GetAllProcessors(nodes);
        for (const SProcessorNode& node : nodes)
            m_ports.push_back(node.address.udpPort);
        m_ok = m_ok && static_cast<int>(m_ports.size()) == count;
    }
    ~CSimulatorBench()
    {
        m_basic->StopAllSimulators();
        GetHwDeviceManager()->DisconnectAllDevice();
        g_pPrcBasicControl = nullptr;
        m_basic.reset();
        g_pProtocalControl = nullptr;
        m_protocol.reset();
        g_pPrcListControl = nullptr;
        g_pRuntimeControl = nullptr;
        g_pRuntimeData->SetSelectedNodes({});
        g_pPrcListData->ClearAll();
        g_pDevicesData->RemoveAllDevices();
        g_pRuntimeData->RemoveAllPrcRuntime();
    }

    bool Ok() const { return m_ok; }
    CProcessorBasicControl& Basic() { return *m_basic; }
    const std::vector<int32_t>& Ports() const { return m_ports; }

private:
    CRuntimeControl m_runtime;
    CProcessorListControl m_list;
    std::unique_ptr<CProtocalControl> m_protocol;
    std::unique_ptr<CProcessorBasicControl> m_basic;
    std::vector<int32_t> m_ports;
    bool m_ok = false;
};

void BM_DetectListedProcessors(benchmark::State& state)
{
    CSimulatorBench bench(static_cast<int>(state.range(0)));
    if (!bench.Ok()) {
        state.SkipWithError("the simulators did not start or were not listed");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.Basic().DetectListedProcessors());
    state.counters["simulators"] = static_cast<double>(bench.Ports().size());
}
BENCHMARK(BM_DetectListedProcessors)->Arg(1)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchDevicesByAddress(benchmark::State& state)
{
    CSimulatorBench bench(static_cast<int>(state.range(0)));
    if (!bench.Ok()) {
        state.SkipWithError("the simulators did not start or were not listed");
        return;
    }
    const std::vector<int32_t>& ports = bench.Ports();
    const std::vector<uint32_t> addresses(ports.size(), htonl(INADDR_LOOPBACK));
    IDeviceManager* manager = GetHwDeviceManager();
    for (auto _ : state) {
        R7AutoLock lock(manager);
        benchmark::DoNotOptimize(
            manager->SearchDevicesByAddress(addresses.data(), ports.data(), static_cast<int32_t>(ports.size())));
    }
    state.counters["simulators"] = static_cast<double>(ports.size());
}
BENCHMARK(BM_SearchDevicesByAddress)->Arg(1)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!tqbench::Initialize(&argc, argv))
        return 1;
    const size_t errors = tqbench::RunAndCountErrors();
    benchmark::Shutdown();
    return tqbench::ExitStatus(errors);
}
