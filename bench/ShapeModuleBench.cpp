// Shaped-module conversion and table fills for a large cabinet beside a
// memcpy of the same table bytes. Arguments are module counts: doubling them
// should cost about twice as much (no per-cell rescan of a line map, no
// per-slot search over all chain records).
#include "rcvlayout/shape/ShapeModuleData.h"

#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <cstring>
#include <vector>

namespace {

constexpr int kScan = 32;

// A 64 x 64 module: cell (x, y) on line y % 32 at index (y / 32) x 64 + x;
// every line map holds 128 pixel positions with one void after the first 64.
void AddStandardCabinet(CShapeModuleData& d, int modules)
{
    d.Reset();
    d.SetScanMode(kScan);
    CShapeModuleType t;
    t.id = 1;
    t.flags = kShapeEnabled;
    t.width = t.height = 64;
    t.lineCount = kScan;
    t.groupAdvance = 129;
    t.MakeArrays();
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            t.cells[size_t(y * 64 + x)] = SShapeCell{uint8_t(y % kScan), uint16_t((y / kScan) * 64 + x), int16_t(x), int16_t(y)};
    for (int b = 0; b < kScan; ++b) {
        uint8_t* map = t.lineMaps.data() + size_t(b) * kShapeLineMapBytes;
        std::memset(map, 0, 129);
        map[64] = 1;
    }
    d.GetLayout()->GetTypeList()->Add(t);
    for (int m = 0; m < modules; ++m) {
        CShapeModuleInfo info;
        info.typeId = 1;
        info.flags = kShapeEnabled;
        info.x = (m % 16) * 64;
        info.y = (m / 16) * 64;
        info.width = info.height = 64;
        info.groupIndex = uint16_t(1 + m % 16);
        info.orderInGroup = uint16_t(1 + m / 16);
        info.chainLength = 129;
        d.GetLayout()->GetModuleList()->Add(info);
    }
}

// Extended: 16 groups; each module adds 256 pixels and 256 chain positions per line.
void AddExtendedCabinet(CShapeModuleData& d, int modules)
{
    d.Reset();
    d.SetMode(1);
    d.SetScanMode(4);
    d.SetDataSendType(2);
    CShapeModuleTypeEx t;
    t.id = 1;
    t.flags = kShapeEnabled;
    t.width = t.height = 32;
    t.entryRows = 4;
    t.entryCols = 256;
    t.MakeArrays();
    for (int i = 0; i < 1024; ++i)
        t.cells[size_t(i)] = SShapeCell{uint8_t(i / 256), uint16_t(i % 256), int16_t(i % 32), int16_t(i / 32)};
    for (int i = 0; i < 1024; ++i) {
        const int px = i % 256;
        t.entries[size_t(i)] = SShapeChainEntry{uint8_t(i / 256), uint16_t(px), uint16_t(px), uint16_t(px % 3),
            uint16_t(3 * ((i / 256) * 8 + px / 32) + px % 3), uint16_t(px % 32)};
    }
    d.GetLayoutEx()->GetTypeList()->Add(t);
    for (int m = 0; m < modules; ++m) {
        CShapeModuleInfoEx info;
        info.typeId = 1;
        info.flags = kShapeEnabled;
        info.x = (m % 16) * 32;
        info.y = (m / 16) * 32;
        info.width = info.height = 32;
        info.groupIndex = uint16_t(1 + m % 16);
        info.orderInGroup = uint16_t(1 + m / 16);
        info.chainLength = 256;
        info.pixelsPerLine = 256;
        d.GetLayoutEx()->GetModuleList()->Add(info);
    }
}

void BM_ShapeStandardConvertAndFill(benchmark::State& state)
{
    CShapeModuleData d;
    AddStandardCabinet(d, int(state.range(0)));
    d.DoDataConversion();
    std::vector<uint8_t> table(size_t(d.GetLayout()->GetMapTableSize()));
    for (auto _ : state) {
        d.DoDataConversion();
        d.GetLayout()->FillMapTable(table.data(), int64_t(table.size()));
        benchmark::DoNotOptimize(table.data());
    }
}
BENCHMARK(BM_ShapeStandardConvertAndFill)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);

void BM_ShapeExtendedConvertAndFill(benchmark::State& state)
{
    CShapeModuleData d;
    AddExtendedCabinet(d, int(state.range(0)));
    d.DoDataConversion();
    std::vector<uint8_t> map(size_t(d.GetLayoutEx()->GetMapTableSize()));
    std::vector<uint8_t> index(size_t(d.GetLayoutEx()->GetIndexTableSize()));
    for (auto _ : state) {
        d.DoDataConversion();
        d.GetLayoutEx()->FillMapTable(map.data());
        d.GetLayoutEx()->FillIndexTable(index.data());
        benchmark::DoNotOptimize(index.data());
    }
}
BENCHMARK(BM_ShapeExtendedConvertAndFill)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

// The baseline: copying as many bytes as the standard table of 64 modules.
void BM_ShapeTableMemcpy(benchmark::State& state)
{
    CShapeModuleData d;
    AddStandardCabinet(d, 64);
    d.DoDataConversion();
    const std::vector<uint8_t> src(size_t(d.GetLayout()->GetMapTableSize()), 0x5A);
    std::vector<uint8_t> dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
    }
}
BENCHMARK(BM_ShapeTableMemcpy)->Unit(benchmark::kMillisecond);

} // namespace

TQ_BENCHMARK_MAIN()
