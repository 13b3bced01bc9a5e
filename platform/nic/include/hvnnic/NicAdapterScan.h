#pragma once
// The adapter list of the sender: the Ethernet interfaces of the current
// network namespace (getifaddrs) with their state from /sys/class/net/<if>/.
#include <cstdint>
#include <string>
#include <vector>

namespace hvnnic {

struct NicAdapterEntry {
    std::string name;
    std::string description;
    uint16_t state = 0;
};

// State code of one interface from its sysfs folder: error when the folder
// cannot be read, invalid for a non-Ethernet type, admin down, no carrier, or
// the link speed in Mbit/s (0 when the adapter does not report one, capped
// below the state codes).
uint16_t AdapterStateFromSysfs(const std::string& interfaceDir);

// Every interface except loopback ones, in the order getifaddrs gives them.
std::vector<NicAdapterEntry> ScanAdapters(const std::string& sysfsRoot = "/sys/class/net");

} // namespace hvnnic
