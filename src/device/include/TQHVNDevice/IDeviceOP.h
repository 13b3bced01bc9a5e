#pragma once
// The operation objects of one device (borrowed; null for a family the device
// lacks or that is not available).
#include "TQHVNDevice/DeviceInterfacesFwd.h"

class IDeviceOP {
public:
    virtual IProcessorOP* GetProcessorOP() = 0;
    virtual IReceiverOP* GetReceiverOP() = 0;
    virtual IReceiverUpgrade* GetReceiverUpgrade() = 0;
    virtual IFuncCardOP* GetFuncCardOP() = 0;
    virtual IFuncCardUpgrade* GetFuncCardUpgrade() = 0;
    virtual IFiberSROP* GetFiberSROP() = 0;
    virtual IFiberSRUpgrade* GetFiberSRUpgrade() = 0;
    virtual IPelorinOP* GetPelorinOP() = 0;
    virtual ~IDeviceOP() = default;
};
