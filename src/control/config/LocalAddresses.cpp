/*
 * Gathers the machine's IPv4 addresses through Qt and its gateways from the kernel's route table.
 * SystemAddressSources bundles the three queries as callables, and each call asks the system
 * afresh. For gateways, Ipv4Adapters picks the names, ReadRouteTable fetches the text and
 * FirstGatewaysOf matches the two without touching the system itself.
 */
#include "config/LocalAddresses.h"

#include <arpa/inet.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>

namespace tqctl {
namespace {

QList<uint32_t> HostNameAddresses()
{
    QList<uint32_t> out;
    // fromName blocks the calling thread until the lookup ends; a failed lookup leaves no
    // addresses and so an empty list.
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    for (const QHostAddress& address : info.addresses()) {
        const uint32_t value = address.toIPv4Address();
        // toIPv4Address gives 0 for an address with no IPv4 form, so this test drops plain IPv6
        // entries.
        if (value != 0)
            out.append(value);
    }
    return out;
}

QList<uint32_t> InterfaceAddresses()
{
    QList<uint32_t> out;
    for (const QNetworkInterface& adapter : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry& entry : adapter.addressEntries()) {
            const uint32_t address = entry.ip().toIPv4Address();
            if (address != 0)
                out.append(address);
            const uint32_t broadcast = entry.broadcast().toIPv4Address();
            if (broadcast != 0)
                out.append(broadcast);
        }
    }
    return out;
}

// The adapters that may have a gateway: IPv4 interfaces other than loopback.
QStringList Ipv4Adapters()
{
    QStringList names;
    for (const QNetworkInterface& adapter : QNetworkInterface::allInterfaces()) {
        if (adapter.flags() & QNetworkInterface::IsLoopBack)
            continue;
        for (const QNetworkAddressEntry& entry : adapter.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) {
                names.append(adapter.name());
                // One IPv4 entry is enough; going on would list an adapter with two such addresses
                // twice, and its gateway with it.
                break;
            }
        }
    }
    return names;
}

std::string ReadRouteTable()
{
    // The calling thread's own namespace first: a thread may have entered
    // another network namespace than the process's main thread.
    for (const char* path : {"/proc/thread-self/net/route", "/proc/net/route"}) {
        std::ifstream in(path);
        if (in) {
            std::ostringstream text;
            text << in.rdbuf();
            return text.str();
        }
    }
    return {};
}

bool ParseHex32(const std::string& text, uint32_t& value)
{
    // Eight hex digits fill 32 bits, so the cast below cannot cut off anything where unsigned long
    // is wider.
    if (text.empty() || text.size() > 8)
        return false;
    char* end = nullptr;
    const unsigned long parsed = std::strtoul(text.c_str(), &end, 16);
    if (!end || *end != '\0')
        return false;
    value = static_cast<uint32_t>(parsed);
    return true;
}

} // namespace

QList<uint32_t> FirstGatewaysOf(const QStringList& interfaces, const std::string& routeTable)
{
    QList<uint32_t> out;
    for (const QString& name : interfaces) {
        const std::string wanted = name.toStdString();
        uint32_t gateway = 0;
        std::istringstream lines(routeTable);
        std::string line;
        // A route with gateway 0 does not end the search, so the first non-zero gateway wins.
        while (gateway == 0 && std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string iface, destination, gatewayText;
            if (!(fields >> iface >> destination >> gatewayText) || iface != wanted)
                continue;
            uint32_t stored = 0;
            // On a little-endian machine the text "0100000A" parses to 0x0100000A, which ntohl
            // turns into 0x0A000001.
            if (!ParseHex32(gatewayText, stored))
                continue;
            // The table prints the address as the kernel stores it, in
            // network byte order.
            gateway = ntohl(stored);
        }
        // Appended even when 0, so the result keeps one entry per name, at the same index.
        out.append(gateway);
    }
    return out;
}

SLocalAddressSources SystemAddressSources()
{
    SLocalAddressSources sources;
    sources.hostAddresses = &HostNameAddresses;
    sources.interfaceAddresses = &InterfaceAddresses;
    sources.gatewayAddresses = [] { return FirstGatewaysOf(Ipv4Adapters(), ReadRouteTable()); };
    return sources;
}

} // namespace tqctl
