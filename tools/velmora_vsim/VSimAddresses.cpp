#include "VSimAddresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <cstring>

namespace vsim {
namespace {

struct SBlock {
    uint32_t network;   // host order
    uint32_t mask;
};

constexpr SBlock kBlocks[] = {
    {0xC0000200u, 0xFFFFFF00u},   // 192.0.2.0/24
    {0xC6336400u, 0xFFFFFF00u},   // 198.51.100.0/24
    {0xCB007100u, 0xFFFFFF00u},   // 203.0.113.0/24
};

bool IsDocumentationAddress6(const in6_addr& a)
{
    return a.s6_addr[0] == 0x20 && a.s6_addr[1] == 0x01 && a.s6_addr[2] == 0x0D && a.s6_addr[3] == 0xB8;
}

} // namespace

bool IsDocumentationAddress(uint32_t ip)
{
    const uint32_t host = ntohl(ip);
    for (const SBlock& b : kBlocks) {
        if ((host & b.mask) == b.network)
            return true;
    }
    return false;
}

bool ForeignAddresses(std::vector<std::string>& out)
{
    out.clear();
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return false;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        // Judged by the address, not the interface: a foreign address laid on
        // the loopback interface still names another network.
        if (!it->ifa_addr)
            continue;
        char text[INET6_ADDRSTRLEN] = {};
        if (it->ifa_addr->sa_family == AF_INET) {
            const in_addr a = reinterpret_cast<const sockaddr_in*>(it->ifa_addr)->sin_addr;
            if (ntohl(a.s_addr) >> 24 == 127 || IsDocumentationAddress(a.s_addr))
                continue;
            ::inet_ntop(AF_INET, &a, text, sizeof text);
        } else if (it->ifa_addr->sa_family == AF_INET6) {
            const in6_addr a = reinterpret_cast<const sockaddr_in6*>(it->ifa_addr)->sin6_addr;
            if (IN6_IS_ADDR_LINKLOCAL(&a) || IN6_IS_ADDR_LOOPBACK(&a) || IsDocumentationAddress6(a))
                continue;
            ::inet_ntop(AF_INET6, &a, text, sizeof text);
        } else {
            continue;
        }
        out.push_back(std::string(it->ifa_name ? it->ifa_name : "?") + " " + text);
    }
    ::freeifaddrs(list);
    return true;
}

} // namespace vsim
