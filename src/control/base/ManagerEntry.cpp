/*
 * Calls the device manager through an atomic function pointer, so one thread may replace the entry
 * while another calls it.
 */
#include "base/ManagerEntry.h"

#include <atomic>

namespace tqctl {
namespace {

std::atomic<ManagerEntry> g_entry{&GetHwDeviceManager};

} // namespace

IDeviceManager* DeviceManager() { return g_entry.load()(); }

ManagerEntry SetManagerEntry(ManagerEntry entry)
{
    return g_entry.exchange(entry ? entry : &GetHwDeviceManager);
}

} // namespace tqctl
