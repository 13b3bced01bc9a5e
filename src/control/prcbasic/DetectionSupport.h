#pragma once
// Small helpers shared by detection and the simulators: the named field of
// the V basic-information record they read, the addresses (IPv4 in network
// order, channel) of the current device set's connections, and the Pelorin
// operations objects of every device set.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IDeviceOP.h"
#include "TQHVNDevice/IDeviceSet.h"
#include "base/ProcessorSets.h"

namespace tqctl {

// Index of the port count among the record's nine 32-bit values.
constexpr int kBasicInfoPortCount = 5;
// Addresses handed to or read from the device manager in one call.
constexpr size_t kMaxLinkAddresses = 512;

struct SLinkAddress {
    uint32_t ip = 0;  // network order
    int32_t channel = 0;
};

inline bool operator==(const SLinkAddress& a, const SLinkAddress& b) { return a.ip == b.ip && a.channel == b.channel; }

// The connections of `set`, read with arrays sized by their count first (at
// most kMaxLinkAddresses); empty without a set.
inline std::vector<SLinkAddress> ChainAddressesOf(IDeviceSet* set)
{
    std::vector<SLinkAddress> out;
    if (!set)
        return out;
    const int32_t count = set->GetChainAddresses(nullptr, nullptr);
    if (count <= 0)
        return out;
    std::vector<uint32_t> ips(static_cast<size_t>(count));
    std::vector<int32_t> channels(static_cast<size_t>(count));
    const int32_t filled = std::min(set->GetChainAddresses(ips.data(), channels.data()), count);
    for (int32_t i = 0; i < filled && out.size() < kMaxLinkAddresses; ++i)
        out.push_back(SLinkAddress{ips[static_cast<size_t>(i)], channels[static_cast<size_t>(i)]});
    return out;
}

inline bool Contains(const std::vector<SLinkAddress>& list, const SLinkAddress& link)
{
    return std::find(list.begin(), list.end(), link) != list.end();
}

// Makes the device set that holds the connection `link` the current one
// (each processor the library finds by address gets a set of its own);
// true when one was found. The caller holds the manager's lock.
inline bool MakeSetOfLinkCurrent(IDeviceManager* manager, const SLinkAddress& link)
{
    for (IDeviceSet* set : DeviceSetsOf(manager)) {
        if (Contains(ChainAddressesOf(set), link)) {
            const GUID id = set->GetDeviceId();
            return manager->SetCurDevice(&id) == 0;
        }
    }
    return false;
}

// The Pelorin operations objects of the device sets the manager holds (each
// reaches only its own set's processors), the current set's first, each
// once. The caller holds the manager's lock.
inline std::vector<IPelorinOP*> PelorinOPsOf(IDeviceManager* manager)
{
    std::vector<IPelorinOP*> ops;
    if (!manager)
        return ops;
    if (IPelorinOP* current = manager->GetPelorinOP())
        ops.push_back(current);
    for (IDeviceSet* set : DeviceSetsOf(manager)) {
        IDeviceOP* deviceOp = set->GetDeviceOP();
        IPelorinOP* op = deviceOp ? deviceOp->GetPelorinOP() : nullptr;
        if (op && std::find(ops.begin(), ops.end(), op) == ops.end())
            ops.push_back(op);
    }
    return ops;
}

} // namespace tqctl
