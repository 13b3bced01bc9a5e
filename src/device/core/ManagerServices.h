#pragma once
// What the areas below the device manager use of the process-wide manager:
// its lock, the host type and the receiving-card layout manager. The device
// manager implements it (assembly/DeviceManager.h). An object that was
// handed a source of its own when it was made uses that source; one made
// without asks ProcessManagerServices().
#include <cstdint>

class IRcvLayoutManager;

class IManagerServices {
public:
    // The manager's recursive lock (see CManagerLock).
    virtual bool Lock() = 0;
    virtual void Unlock() = 0;
    // The host type the manager was given (SetHostType), read without the lock.
    virtual int32_t GetHostType() = 0;
    // The manager's receiving-card layout manager (null when not built).
    virtual IRcvLayoutManager* GetRcvLayoutManager() = 0;

protected:
    ~IManagerServices() = default;
};

// The services of the process-wide device manager, which is built on first
// use. Defined by the assembly, the one place that makes the manager.
IManagerServices& ProcessManagerServices();
