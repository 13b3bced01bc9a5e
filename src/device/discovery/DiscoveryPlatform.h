#pragma once
// What a discovery needs of the machine: the PC's own IPv4 addresses, the
// raw-Ethernet adapter count and the chains it opens to the devices it
// found. The default serves the product; tests replace single operations.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CDeviceChainIO;

struct SLocalAddress {
    uint32_t ip = 0;        // network byte order
    uint32_t mask = 0;      // network byte order
    uint32_t broadcast = 0; // the adapter's directed broadcast; 0 when it has none
    std::string text;       // dotted form of ip
};

class CDiscoveryPlatform {
public:
    virtual ~CDiscoveryPlatform() = default;

    // The PC's IPv4 addresses on adapters that are up, loopback excluded
    // (getifaddrs). 0, or 0xE0830106 when there is none.
    virtual int32_t GetLocalAddresses(std::vector<SLocalAddress>& out);
    // Adapters of the raw-Ethernet library (Nic_GetNetAdapterCount, rescanned).
    virtual int32_t GetNetAdapterCount();

    // New chains; the caller owns them. hostType gives the host-type code
    // of the TCP chain's hello frames for the chain's whole life.
    virtual CDeviceChainIO* NewTcpChain(int32_t kind, uint32_t ip, uint16_t port, uint16_t channel,
                                        std::function<int32_t()> hostType);
    virtual CDeviceChainIO* NewTcpOldChain(uint32_t ip, uint16_t port);
    virtual CDeviceChainIO* NewUdpChain(uint32_t ip, uint16_t port);
    virtual CDeviceChainIO* NewPcapChain();

    // The process-wide default.
    static CDiscoveryPlatform& Default();
};
