#pragma once
// Processor operations of one device set (one implementation per processor
// family, built on CProcessorOP). The first six slots give the family's own
// interfaces and are null for the other families; DetectAll and DetectOne
// dispatch to the family's detection. The destructor follows, then the
// operations every family offers. The object is owned by the device set's
// operation object; callers never delete it.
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
    // Detects every processor of the device; `flag` set clears the card data
    // before rather than after. Result code.
    virtual int32_t DetectAll(uint8_t flag) = 0;
    virtual int32_t DetectOne(int32_t id) = 0;

    virtual ~IProcessorOP() = default;

    // Pacing between sends: a sleep of `milliseconds`, or a processor command
    // carrying the delay where the family has one.
    virtual void InsertDelay(int32_t milliseconds) = 0;
    // Screen lock (0x8006) and screen on/off (0x8007) to a list of processors.
    virtual int32_t LockScreen(uint8_t value, const int32_t* ids, int32_t count) = 0;
    virtual int32_t ShowScreen(uint8_t value, const int32_t* ids, int32_t count) = 0;
};
