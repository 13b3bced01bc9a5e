/*
 * Switches the device manager to the set that serves a given processor, and collects the sets and
 * their V objects. UseSetOfSelected reduces the selection to its first processor,
 * UseSetOfProcessor turns a processor into its link key, and UseSetOf looks for that key among the
 * connections of the sets. Only UseSetOf changes the manager's state, through SetCurDevice; the
 * rest just look things up.
 */
#include "base/ProcessorSets.h"

#include <QList>
#include <QUuid>

#include <algorithm>

#include "TQHVNDevice/IDeviceInfo.h"
#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IDeviceOP.h"
#include "TQHVNDevice/IDeviceSet.h"
#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/IProcessorOP.h"
#include "VelmoraTQControl/IProcessorBasicControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

namespace tqctl {
namespace {

// Keys up to here name chain positions (0 to 31), the adapter's cards (0)
// or every unit (255, 0xFFFF); an address in network order lies above.
constexpr uint32_t kLargestUnitKey = 0xFFFF;

// The call with a null buffer gives the count and the second one fills the buffer. The second
// result is capped at the first, so the search stays inside the buffer even if more connections
// are reported by then.
bool HoldsConnectionAt(IDeviceSet* set, uint32_t address)
{
    const int32_t count = set->GetChainIps(nullptr);
    if (count <= 0)
        return false;
    std::vector<uint32_t> ips(static_cast<size_t>(count));
    const int32_t filled = std::min(set->GetChainIps(ips.data()), count);
    return std::find(ips.begin(), ips.begin() + filled, address) != ips.begin() + filled;
}

// Each step passes on a null from the one before, and the two members come by separate paths, so
// one may be null while the other is not.
SVObjects VObjectsOf(IDeviceSet* set)
{
    SVObjects objects;
    IDeviceInfo* info = set ? set->GetDeviceInfo() : nullptr;
    IDeviceOP* op = set ? set->GetDeviceOP() : nullptr;
    IProcessorInfo* processorInfo = info ? info->GetProcessorInfo() : nullptr;
    IProcessorOP* processorOp = op ? op->GetProcessorOP() : nullptr;
    objects.info = processorInfo ? processorInfo->GetProcessorVInfo() : nullptr;
    objects.op = processorOp ? processorOp->GetProcessorVOP() : nullptr;
    return objects;
}

} // namespace

std::vector<IDeviceSet*> DeviceSetsOf(IDeviceManager* manager)
{
    std::vector<IDeviceSet*> sets;
    const int32_t count = manager ? manager->GetAllDeviceIp(nullptr) : 0;
    if (count <= 0)
        return sets;
    std::vector<SDeviceBrief> briefs(static_cast<size_t>(count));
    const int32_t filled = std::min(manager->GetAllDeviceIp(briefs.data()), count);
    for (int32_t i = 0; i < filled; ++i) {
        const GUID id = briefs[static_cast<size_t>(i)].id;
        // An id the manager no longer resolves is skipped, so the result holds no null and may be
        // shorter than the count.
        if (IDeviceSet* set = manager->GetDeviceSetById(&id))
            sets.push_back(set);
    }
    return sets;
}

std::vector<SVObjects> VObjectsOfEverySet(IDeviceManager* manager)
{
    std::vector<SVObjects> all;
    if (!manager)
        return all;
    auto add = [&all](const SVObjects& objects) {
        if (!objects.info || !objects.op)
            return;
        // The current set can turn up again in the manager's full list. Comparing the info
        // pointers drops that repeat and keeps its first place.
        const bool known = std::any_of(all.begin(), all.end(),
                                       [&objects](const SVObjects& held) { return held.info == objects.info; });
        if (!known)
            all.push_back(objects);
    };
    add(SVObjects{manager->GetProcessorVInfo(), manager->GetProcessorVOP()});
    for (IDeviceSet* set : DeviceSetsOf(manager))
        add(VObjectsOf(set));
    return all;
}

bool IsAddressKey(int32_t key)
{
    // The key is compared as unsigned because an address with its top bit set is negative as an
    // int32: 0x80000001 arrives as -2147483647 and still counts as an address. -1 needs its own
    // test, since as unsigned it would be the largest value of all.
    return key != -1 && static_cast<uint32_t>(key) > kLargestUnitKey;
}

EProcessorSet UseSetOf(IDeviceManager* manager, int32_t key)
{
    if (!manager || !IsAddressKey(key))
        return EProcessorSet::Current;
    const uint32_t address = static_cast<uint32_t>(key);
    IDeviceSet* current = manager->GetCurDeviceSet();
    // The current set is tried first, so SetCurDevice is not called when the connection is already
    // there.
    if (current && HoldsConnectionAt(current, address))
        return EProcessorSet::Made;
    bool anyConnection = current && current->GetChainIps(nullptr) > 0;
    for (IDeviceSet* set : DeviceSetsOf(manager)) {
        anyConnection = anyConnection || set->GetChainIps(nullptr) > 0;
        if (!HoldsConnectionAt(set, address))
            continue;
        const GUID id = set->GetDeviceId();
        // A switch the manager refuses is reported as Gone too, since the set still current is not
        // the one holding the address. CInterfaceControl::LookUpCurrent then hands out no card
        // objects.
        return manager->SetCurDevice(&id) == 0 ? EProcessorSet::Made : EProcessorSet::Gone;
    }
    // Gone only where the manager holds connections and none of them leads
    // to the address; a manager that tells no connections (none found, or
    // a set that is no network set) leaves the current set to serve.
    return anyConnection ? EProcessorSet::Gone : EProcessorSet::Current;
}

EProcessorSet UseSetOfProcessor(IDeviceManager* manager, const QUuid& processor)
{
    if (processor.isNull() || !g_pPrcBasicControl)
        return EProcessorSet::Current;
    // The cast keeps the address bits as they are, and UseSetOf casts them back. A stored key that
    // is no address ends there as Current.
    return UseSetOf(manager, static_cast<int32_t>(g_pPrcBasicControl->GetDeviceLinkInfo(processor).ipAddress));
}

EProcessorSet UseSetOfSelected(IDeviceManager* manager)
{
    QList<QUuid> selected;
    if (g_pRuntimeControl)
        g_pRuntimeControl->GetSelectedPrcList(selected);
    return selected.isEmpty() ? EProcessorSet::Current : UseSetOfProcessor(manager, selected.front());
}

} // namespace tqctl
