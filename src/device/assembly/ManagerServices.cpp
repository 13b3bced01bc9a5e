#include "core/ManagerServices.h"

#include "assembly/DeviceManager.h"

IManagerServices& ProcessManagerServices() { return *CDeviceManager::GetInstance(); }
