// Cabinet layout comparison and per-port lists beside plain copies of the
// same cabinet records. Differences between two layouts that differ in 10%
// of their cabinets (a third added, a third deleted, a third moved) should
// cost a small multiple of copying both cabinet lists, and grow with the
// cabinet count, not its square; listing every port's cabinets should cost
// about one copy of the whole list.
#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <vector>

#include "cabinet/CabinetLayout.h"
#include "cabinet/CabinetLibraryData.h"
#include "features/Failover.h"
#include "features/OutputPort.h"
#include "status/RcvStatusData.h"

namespace {

constexpr int kPorts = 80;

// Ids spread over the whole first part, as random ids are.
SUUID Id(uint32_t n)
{
    SUUID id;
    id.Data1 = n * 2654435761u;
    id.Data4[7] = uint8_t(n);
    return id;
}

SCabinetInfo Cabinet(uint32_t n)
{
    SCabinetInfo c;
    c.id = Id(n);
    c.PortIndex = int32_t(n % kPorts);
    c.LayoutIndex = int32_t(n / kPorts);
    c.PositonX = int32_t(n % 100) * 128;
    c.PositonY = int32_t(n / 100) * 128;
    return c;
}

struct Device {
    CCabinetLibraryData library;
    COutputPort ports;
    CFailover failover;
    CRcvStatusData cards;
    CCabinetLayout layout{&library, &ports, &failover, &cards};
};

// A holds n cabinets; B lacks a thirtieth of them, has as many new ones and
// a thirtieth moved.
void FillPair(Device& a, Device& b, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i) {
        a.layout.AddCabinet(Cabinet(i));
        SCabinetInfo c = Cabinet(i);
        if (i % 30 == 0)
            continue;  // deleted in B
        if (i % 30 == 1)
            c.PositonX += 1;  // moved in B
        b.layout.AddCabinet(c);
    }
    for (uint32_t i = 0; i < n / 30; ++i)
        b.layout.AddCabinet(Cabinet(n + i));  // added in B
}

void BM_LayoutDifferences(benchmark::State& state)
{
    Device a;
    Device b;
    FillPair(a, b, uint32_t(state.range(0)));
    for (auto _ : state) {
        SDeviceCommandList diff = a.layout.GetDifferences(&b.layout);
        benchmark::DoNotOptimize(diff.data());
    }
}
BENCHMARK(BM_LayoutDifferences)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The baseline: copying both cabinet lists out as plain records.
void BM_PlainCopyOfBothLists(benchmark::State& state)
{
    Device a;
    Device b;
    FillPair(a, b, uint32_t(state.range(0)));
    CabinetInfoList la;
    CabinetInfoList lb;
    a.layout.GetCabinetList(la);
    b.layout.GetCabinetList(lb);
    for (auto _ : state) {
        std::vector<SCabinetInfo> ca(la);
        std::vector<SCabinetInfo> cb(lb);
        benchmark::DoNotOptimize(ca.data());
        benchmark::DoNotOptimize(cb.data());
    }
}
BENCHMARK(BM_PlainCopyOfBothLists)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_CabinetListOfEveryPort(benchmark::State& state)
{
    Device d;
    for (uint32_t i = 0; i < uint32_t(state.range(0)); ++i)
        d.layout.AddCabinet(Cabinet(i));
    CabinetInfoList list;
    for (auto _ : state) {
        for (int32_t port = 0; port < kPorts; ++port) {
            d.layout.GetCabinetListOfPort(port, list);
            benchmark::DoNotOptimize(list.data());
        }
    }
}
BENCHMARK(BM_CabinetListOfEveryPort)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The baseline: one plain copy of the whole cabinet list.
void BM_PlainCopyOfTheList(benchmark::State& state)
{
    Device d;
    for (uint32_t i = 0; i < uint32_t(state.range(0)); ++i)
        d.layout.AddCabinet(Cabinet(i));
    CabinetInfoList all;
    d.layout.GetCabinetList(all);
    for (auto _ : state) {
        std::vector<SCabinetInfo> copy(all);
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_PlainCopyOfTheList)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace

TQ_BENCHMARK_MAIN()
