#pragma once
// Holds the device manager's lock for a scope: the lock readers of the
// processor records take, so a detection that swaps records under it never
// changes a list a reader is walking.
#include "manager/DeviceManager.h"

class CManagerLock {
public:
    CManagerLock() { CDeviceManager::GetInstance()->Lock(); }
    ~CManagerLock() { CDeviceManager::GetInstance()->Unlock(); }
    CManagerLock(const CManagerLock&) = delete;
    CManagerLock& operator=(const CManagerLock&) = delete;
};
