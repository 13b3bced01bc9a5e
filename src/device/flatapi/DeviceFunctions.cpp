// The flat functions of the device level: search, the current device's
// processor count, family, class and addresses, and disconnection.
#include <algorithm>
#include <vector>

#include "TQHVNDevice/HVNFlatApi.h"
#include "TQHVNDevice/IDeviceSet.h"
#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/IProcessorOP.h"
#include "flatapi/FlatFrame.h"

using hvnflat::RunGet;
using hvnflat::RunManager;
using hvnflat::RunOp;

namespace {

// Processor family code the work records of the address list start with.
constexpr int32_t kPresetProcessorFamily = 2;

// Device classes of a network link: 17 and 33, and 18 and 34, which the
// manager's alternative class codes (on by default) give the same links.
bool IsNetworkClass(int32_t deviceClass)
{
    return deviceClass == 17 || deviceClass == 33 || deviceClass == 18 || deviceClass == 34;
}

} // namespace

extern "C" {

int HVNSearchAllDevice(void)
{
    return RunManager<int32_t>(__func__, hvn::E_NO_DEVICE_OBJECT, E_FAIL, [](IDeviceManager& manager) {
        (void)manager.SearchAllDevice(false, nullptr); // the processors' detection decides the result
        IProcessorOP* op = manager.GetProcessorOP();
        return op ? op->DetectAll(1) : hvn::E_NO_DEVICE_OBJECT;
    });
}

int HVNGetDeviceCounts(void)
{
    return RunGet<IProcessorInfo, int32_t>(__func__, &IDeviceManager::GetProcessorInfo, 0,
                                           [](IProcessorInfo& info) { return info.GetDeviceCount(); });
}

int HVNGetDeviceClass(int* family)
{
    return RunOp<IDeviceSet>(__func__, &IDeviceManager::GetCurDeviceSet, [family](IDeviceSet& set) {
        if (!family)
            return hvn::E_NULL_ARG;
        *family = set.GetProcessorType();
        return 0;
    });
}

unsigned char HVNGetDeviceIsNetConnected(void)
{
    return RunGet<IDeviceSet, unsigned char>(__func__, &IDeviceManager::GetCurDeviceSet, 0, [](IDeviceSet& set) {
        return static_cast<unsigned char>(IsNetworkClass(set.GetDeviceClass()) ? 1 : 0);
    });
}

int HVNGetCurDeviceIp(int* address)
{
    return RunManager<int32_t>(__func__, hvn::E_NO_DEVICE_OBJECT, E_FAIL, [address](IDeviceManager& manager) {
        return manager.GetCurDeviceIp(reinterpret_cast<uint32_t*>(address));
    });
}

int HVNGetAllDeviceIp(int* addresses)
{
    return RunManager<int32_t>(__func__, 0, 0, [addresses](IDeviceManager& manager) {
        // Count and records under one hold of the lock, so the work array
        // fits however many devices there are.
        R7AutoLock lock(&manager);
        const int32_t count = manager.GetAllDeviceIp(nullptr);
        if (count <= 0)
            return 0;
        std::vector<SDeviceBrief> work(static_cast<size_t>(count));
        for (SDeviceBrief& record : work)
            record.processorType = kPresetProcessorFamily;
        const int32_t filled = std::min(count, manager.GetAllDeviceIp(work.data()));
        for (int32_t i = 0; addresses && i < filled; ++i)
            addresses[i] = static_cast<int>(work[static_cast<size_t>(i)].address);
        return std::max(filled, 0);
    });
}

int HVNDisconnectAllDevice(void)
{
    return RunManager<int32_t>(__func__, hvn::E_NO_DEVICE_OBJECT, E_FAIL,
                               [](IDeviceManager& manager) { return manager.DisconnectAllDevice(); });
}

} // extern "C"
