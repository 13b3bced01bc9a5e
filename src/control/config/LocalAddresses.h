#pragma once
// Where the configuration control's address list comes from. Each source
// gives IPv4 addresses in host order; the defaults ask the system.
#include <cstdint>
#include <functional>
#include <string>

#include <QList>
#include <QStringList>

namespace tqctl {

struct SLocalAddressSources {
    std::function<QList<uint32_t>()> hostAddresses;       // the host name's addresses
    std::function<QList<uint32_t>()> interfaceAddresses;  // each interface's addresses and broadcasts
    std::function<QList<uint32_t>()> gatewayAddresses;    // the first gateway of each adapter, 0 for none
};

SLocalAddressSources SystemAddressSources();

// For each named interface in order, its first gateway in the route table
// text (the kernel's "/proc/net/route" form), or 0 when it has none. Lines
// that do not parse are skipped.
QList<uint32_t> FirstGatewaysOf(const QStringList& interfaces, const std::string& routeTable);

} // namespace tqctl
