/*
 * Holds one adapter name, under a mutex, between the setter and the refresh that takes it, and
 * matches names with or without the capture driver's path.
 */
#include "VelmoraTQControl/RunStartAdapter.h"
#include "rcvop/RunStartAdapter.h"

#include <mutex>

namespace {

// The device library lists an adapter under the capture driver's path.
constexpr char kDevicePathPrefix[] = "\\Device\\NPF_";

std::mutex g_mutex;
std::string g_startAdapter;

} // namespace

void SetRunStartAdapter(const std::string& name)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_startAdapter = name;
}

std::string AdapterDeviceName(const SNetAdapterInfo& adapter)
{
    const std::string prefix = kDevicePathPrefix;
    if (adapter.name.compare(0, prefix.size(), prefix) != 0)
        return adapter.name;
    return adapter.name.substr(prefix.size());
}

bool IsAdapterNamed(const SNetAdapterInfo& adapter, const std::string& name)
{
    if (name.empty())
        return false;
    if (adapter.name == name)
        return true;
    const std::string device = AdapterDeviceName(adapter);
    // The sizes differ only when the prefix was cut off, so this compares the bare device name.
    return device.size() != adapter.name.size() && device == name;
}

namespace tqctl {

std::string TakeRunStartAdapter()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    std::string name;
    // The swap empties the stored name under the same lock, so two callers cannot both get it.
    name.swap(g_startAdapter);
    return name;
}

} // namespace tqctl
