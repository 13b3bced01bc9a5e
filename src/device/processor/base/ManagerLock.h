#pragma once
// Holds the device manager's lock for a scope: the lock readers of the
// processor records take, so a detection that swaps records under it never
// changes a list a reader is walking.
#include "core/ManagerServices.h"

class CManagerLock {
public:
    CManagerLock() : m_services(ProcessManagerServices()) { m_services.Lock(); }
    ~CManagerLock() { m_services.Unlock(); }
    CManagerLock(const CManagerLock&) = delete;
    CManagerLock& operator=(const CManagerLock&) = delete;

private:
    IManagerServices& m_services;
};
