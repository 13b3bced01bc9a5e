#pragma once
// What detection learnt about one device, and its per-family information
// objects (borrowed; null for a family the device lacks).
#include <cstdint>

#include "TQHVNDevice/DeviceInterfacesFwd.h"

// Size of the detect-data block of a device (the first bytes of its
// discovery detail block).
constexpr int32_t kDetectDataSize = 388;

class IDeviceInfo {
public:
    // 0 / 51 single connection, 17 / 33 network (18 / 34 alternative class), 68 information only.
    virtual int32_t GetDeviceClass() = 0;
    // 1 S family, 2 Z family, 4 V family (Pelorin included), 16 raw-Ethernet processor.
    virtual int32_t GetProcessorType() = 0;
    virtual int32_t GetSubType() = 0;
    virtual int32_t GetTypeCode() = 0;
    // True exactly for class 68.
    virtual bool IsInfoOnly() = 0;
    virtual IProcessorInfo* GetProcessorInfo() = 0;
    virtual IReceiverInfo* GetReceiverInfo() = 0;
    virtual IFuncCardInfo* GetFuncCardInfo() = 0;
    virtual IFiberSRInfo* GetFiberSRInfo() = 0;
    virtual ~IDeviceInfo() = default;
    // The kDetectDataSize-byte detect-data block (borrowed).
    virtual const uint8_t* GetDetectData() = 0;
};
