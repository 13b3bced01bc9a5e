#pragma once
// The one way the controls reach the device manager. It is
// GetHwDeviceManager unless a test has put another entry in its place.
#include "TQHVNDevice/IDeviceManager.h"

namespace tqctl {

using ManagerEntry = IDeviceManager* (*)();

// The manager the controls use now.
IDeviceManager* DeviceManager();
// Replaces the entry; null restores GetHwDeviceManager. Returns the previous one.
ManagerEntry SetManagerEntry(ManagerEntry entry);

} // namespace tqctl
