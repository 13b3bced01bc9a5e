#include "hvnnic/NicAdapterScan.h"

#include "hvnnic/HvnNic.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>

#include <fstream>
#include <set>

namespace hvnnic {
namespace {

constexpr long kArpHardwareEther = 1;

bool ReadFirstLine(const std::string& path, std::string& out)
{
    std::ifstream in(path);
    if (!in)
        return false;
    if (!std::getline(in, out))
        return false;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' '))
        out.pop_back();
    return true;
}

bool ReadNumber(const std::string& path, long long& out, int base = 10)
{
    std::string line;
    if (!ReadFirstLine(path, line) || line.empty())
        return false;
    try {
        size_t used = 0;
        out = std::stoll(line, &used, base);
        return used == line.size();
    } catch (...) {
        return false;
    }
}

} // namespace

uint16_t AdapterStateFromSysfs(const std::string& dir)
{
    long long type = 0;
    if (!ReadNumber(dir + "/type", type))
        return NIC_STATE_ERROR;
    if (type != kArpHardwareEther)
        return NIC_STATE_INVALID;

    long long flags = 0;
    if (!ReadNumber(dir + "/flags", flags, 16))
        return NIC_STATE_ERROR;
    if ((flags & IFF_UP) == 0)
        return NIC_STATE_ADMIN_DOWN;

    std::string oper;
    if (!ReadFirstLine(dir + "/operstate", oper))
        return NIC_STATE_ERROR;
    bool connected = oper == "up";
    if (oper == "unknown") {
        // Drivers without operational state: the carrier decides.
        long long carrier = 0;
        connected = ReadNumber(dir + "/carrier", carrier) && carrier == 1;
    }
    if (!connected)
        return NIC_STATE_NO_CARRIER;

    long long speed = 0;
    if (!ReadNumber(dir + "/speed", speed) || speed < 0)
        speed = 0;
    if (speed > NIC_STATE_MAX_SPEED)
        speed = NIC_STATE_MAX_SPEED;
    return static_cast<uint16_t>(speed);
}

std::vector<NicAdapterEntry> ScanAdapters(const std::string& sysfsRoot)
{
    std::vector<NicAdapterEntry> result;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return result;
    std::set<std::string> seen;
    for (ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
        if (it->ifa_name == nullptr || (it->ifa_flags & IFF_LOOPBACK) != 0)
            continue;
        const std::string name = it->ifa_name;
        if (!seen.insert(name).second)
            continue;
        NicAdapterEntry entry;
        entry.name = name;
        const std::string dir = sysfsRoot + "/" + name;
        std::string alias;
        entry.description = (ReadFirstLine(dir + "/ifalias", alias) && !alias.empty()) ? alias : name;
        entry.state = AdapterStateFromSysfs(dir);
        result.push_back(entry);
    }
    freeifaddrs(list);
    return result;
}

} // namespace hvnnic
