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

bool IsAdapterNamed(const SNetAdapterInfo& adapter, const std::string& name)
{
    if (name.empty())
        return false;
    if (adapter.name == name)
        return true;
    const std::string prefix = kDevicePathPrefix;
    return adapter.name.size() == prefix.size() + name.size() && adapter.name.compare(0, prefix.size(), prefix) == 0 &&
           adapter.name.compare(prefix.size(), std::string::npos, name) == 0;
}

namespace tqctl {

std::string TakeRunStartAdapter()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    std::string name;
    name.swap(g_startAdapter);
    return name;
}

} // namespace tqctl
