#pragma once
// Processor information of one device set (one implementation per processor
// family). The first three slots give the family's own interface and are null
// for the other families; the device manager's accessors rely on these
// positions. The object is owned by the device set's information object and
// never deleted through this interface.
#include <cstdint>

#include "TQHVNDevice/DeviceInterfacesFwd.h"

class IProcessorInfo {
public:
    virtual IProcessorSInfo* GetProcessorSInfo() = 0;
    virtual IProcessorZInfo* GetProcessorZInfo() = 0;
    virtual IProcessorVInfo* GetProcessorVInfo() = 0;
    // Drops the detected-processor records.
    virtual void ClearProcessorInfos() = 0;
    // Number of processors of the family held (0 when none was detected).
    virtual int32_t GetDeviceCount() = 0;
    // Number of output ports of processor `processor`; `reserved` is 0.
    virtual int32_t GetPortCount(int32_t processor, int32_t reserved) = 0;
    // Whether a port can carry cards.
    virtual bool IsPortUsable(int32_t processor, int32_t port) = 0;
    // Identifier of the processor at `index` (first field of its record); 0 out of range.
    virtual int32_t GetProcessorIdAt(int32_t index) = 0;

protected:
    ~IProcessorInfo() = default;
};
