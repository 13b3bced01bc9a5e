#pragma once
// One device found by detection: identity, connections, information and
// operations. Owned by the device manager; borrowed by callers until the next
// search, DisconnectAllDevice, SetDetectMask or removal destroys it.
#include <cstdint>

#include "TQHVNDevice/DeviceInterfacesFwd.h"
#include "tqcommon/Guid.h"

class IDeviceSet {
public:
    virtual GUID GetDeviceId() = 0;
    virtual int32_t GetDeviceClass() = 0;
    virtual int32_t GetProcessorType() = 0;
    virtual int32_t GetSubType() = 0;
    virtual int32_t GetTypeCode() = 0;
    // Number of connections; with `out` each connection's IPv4 address (network order) in order.
    virtual int32_t GetChainIps(uint32_t* out) = 0;
    // Number of connections; with both pointers each connection's address and channel.
    virtual int32_t GetChainAddresses(uint32_t* addresses, int32_t* channels) = 0;
    // Every connection reports connected (false when there is none).
    virtual bool IsNetConnected() = 0;
    // The first connection with that address reports connected.
    virtual bool IsChainConnected(uint32_t address) = 0;
    virtual IDeviceInfo* GetDeviceInfo() = 0;
    virtual IDeviceOP* GetDeviceOP() = 0;

protected:
    ~IDeviceSet() = default;
};
