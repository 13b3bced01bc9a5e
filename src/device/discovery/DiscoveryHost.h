#pragma once
// What a discovery reads of the device manager: the search settings, the
// chains of devices it already knows, the host type of the hello frame and
// the long-operation progress. The device manager provides it; tests give
// their own.
#include <cstdint>
#include <map>
#include <vector>

class CDeviceChainIO;

class IDiscoveryHost {
public:
    virtual ~IDiscoveryHost() = default;
    virtual int32_t GetSearchMode() = 0;
    // Bit 0 admits categories 0 and 2; bit 1 category 1 and selects the player query.
    virtual int32_t GetDetectMask() = 0;
    virtual bool GetAltClassFlag() = 0;
    virtual std::vector<uint32_t> GetSearchIpList() = 0;
    // Local simulator UDP ports and their retry flags.
    virtual std::map<int32_t, bool> GetLocalPorts() = 0;
    // The chain of an already known device (class agreeing in bits 4 to 7,
    // same address, processor type sharing a bit with typeMask, chain port
    // equal to port), or null.
    virtual CDeviceChainIO* FindLinkChain(int32_t classCode, uint32_t ip, int32_t typeMask, uint16_t port) = 0;
    virtual int32_t GetHostType() = 0;
    virtual void SetOperationProgress(int32_t kind, float fraction) = 0;
    // The network addresses of the devices known from earlier searches:
    // a search asks again (bounded) while one of them has not answered.
    virtual std::vector<uint32_t> GetKnownAddresses() { return {}; }
};
