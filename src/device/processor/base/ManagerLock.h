#pragma once
// Holds the device manager's lock for a scope: the lock readers of the
// processor records take, so a detection that swaps records under it never
// changes a list a reader is walking.
#include "core/ManagerServices.h"

class CManagerLock {
public:
    // The lock of the manager an object was handed (ManagerServices()).
    explicit CManagerLock(IManagerServices& services) : m_services(services) { m_services.Lock(); }
    // The process-wide manager's lock.
    CManagerLock() : CManagerLock(ProcessManagerServices()) {}
    ~CManagerLock() { m_services.Unlock(); }
    CManagerLock(const CManagerLock&) = delete;
    CManagerLock& operator=(const CManagerLock&) = delete;

private:
    IManagerServices& m_services;
};
