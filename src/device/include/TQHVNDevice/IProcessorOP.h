#pragma once
// Processor operations of one device set (one implementation per processor
// family). The first six slots give the family's own interfaces and are null
// for the other families; the device manager's accessors rely on these
// positions. The object is owned by the device set's operation object and
// never deleted through this interface.
#include <cstdint>

#include "TQHVNDevice/DeviceInterfacesFwd.h"

class IProcessorOP {
public:
    virtual IProcessorSOP* GetProcessorSOP() = 0;
    virtual IProcessorZOP* GetProcessorZOP() = 0;
    virtual IProcessorVOP* GetProcessorVOP() = 0;
    virtual IProcessorSUpgrade* GetProcessorSUpgrade() = 0;
    virtual IProcessorZUpgrade* GetProcessorZUpgrade() = 0;
    virtual IProcessorVUpgrade* GetProcessorVUpgrade() = 0;
    // Pacing between sends: a sleep of `milliseconds`, or a processor command
    // carrying the delay where the family has one; nothing in the base.
    virtual void InsertDelay(int32_t milliseconds) = 0;

protected:
    ~IProcessorOP() = default;
};
