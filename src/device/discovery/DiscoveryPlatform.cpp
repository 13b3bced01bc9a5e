#include "discovery/DiscoveryPlatform.h"

#include "discovery/DiscoveryRecord.h"
#include "hvnnic/HvnNic.h"
#include "link/DeviceChainIOPcap.h"
#include "link/DeviceChainIOTCP.h"
#include "link/DeviceChainIOTCPOld.h"
#include "link/DeviceChainIOUDP.h"
#include "tqcommon/ResultCodes.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

int32_t CDiscoveryPlatform::GetLocalAddresses(std::vector<SLocalAddress>& out)
{
    out.clear();
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return hvn::E_HOST_UNRESOLVED;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET)
            continue;
        if (!(it->ifa_flags & IFF_UP) || (it->ifa_flags & IFF_LOOPBACK))
            continue;
        SLocalAddress a;
        a.ip = reinterpret_cast<const sockaddr_in*>(it->ifa_addr)->sin_addr.s_addr;
        if (it->ifa_netmask)
            a.mask = reinterpret_cast<const sockaddr_in*>(it->ifa_netmask)->sin_addr.s_addr;
        // The directed broadcast of the adapter's subnet (an address added
        // without a broadcast address reports none of its own).
        if ((it->ifa_flags & IFF_BROADCAST) && a.mask != 0 && a.mask != 0xFFFFFFFFu)
            a.broadcast = a.ip | ~a.mask;
        char text[16];
        a.text = Ipv4Text(a.ip, text);
        out.push_back(a);
    }
    freeifaddrs(list);
    return out.empty() ? hvn::E_HOST_NO_ADDRESS : 0;
}

int32_t CDiscoveryPlatform::GetNetAdapterCount()
{
    int32_t count = 0;
    if (Nic_GetNetAdapterCount(&count, 1) < 0)
        return 0;
    return count;
}

CDeviceChainIO* CDiscoveryPlatform::NewTcpChain(int32_t kind, uint32_t ip, uint16_t port, uint16_t channel,
                                                std::function<int32_t()> hostType)
{
    return new CDeviceChainIOTCP(kind, ip, port, channel, std::move(hostType));
}

CDeviceChainIO* CDiscoveryPlatform::NewTcpOldChain(uint32_t ip, uint16_t port)
{
    return new CDeviceChainIOTCPOld(ip, port);
}

CDeviceChainIO* CDiscoveryPlatform::NewUdpChain(uint32_t ip, uint16_t port)
{
    return new CDeviceChainIOUDP(ip, port);
}

CDeviceChainIO* CDiscoveryPlatform::NewPcapChain()
{
    return new CDeviceChainIOPcap();
}

CDiscoveryPlatform& CDiscoveryPlatform::Default()
{
    static CDiscoveryPlatform platform;
    return platform;
}
