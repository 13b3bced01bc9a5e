// Fuzz entry: an untrusted multi-module image from a parameter file. The
// first three bytes give the route-type count, the data-group count and the
// output count; the rest is the image. After loading, the derived data is
// built and every card image is filled into a buffer of exactly the size
// its caller would announce.
#include "rcvlayout/routes/MultiModuleData.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const int routeTypes = data[0];
    const int groups = data[1];
    const int outputs = data[2];
    std::vector<uint8_t> image(data + 3, data + size);
    CMultiModuleData m;
    m.Reset();
    m.LoadFromBuffer(image.data(), routeTypes, groups, int64_t(image.size()));
    m.SetOutputCount(outputs);
    m.SetChannelCount(16);
    m.UpdateModules();

    std::vector<uint8_t> table(size_t(6 * outputs));
    m.FillRouteTable(table.data(), 6 * outputs);
    const int maxRoute = m.GetMaxRouteLength();
    const int maxScan = m.GetMaxModuleScan();
    for (int kind = 0; kind < m.GetValidModuleCount() && kind < 8; ++kind) {
        std::vector<uint8_t> route(size_t(4 * int64_t(maxRoute > 0 ? maxRoute : 0)));
        for (int sendType = 0; sendType < 3; ++sendType)
            m.FillModuleRoute(sendType, kind, route.data(), 4 * int64_t(maxRoute > 0 ? maxRoute : 0));
        std::vector<uint8_t> scan(size_t(4 * int64_t(maxScan > 0 ? maxScan : 0)));
        m.FillModuleData(kind, scan.data(), 4 * int64_t(maxScan > 0 ? maxScan : 0));
    }
    m.RotateModules(0, 1);
    std::vector<uint8_t> saved(size_t(m.GetBufferLength()));
    m.SaveToBuffer(saved.data());
    return 0;
}
