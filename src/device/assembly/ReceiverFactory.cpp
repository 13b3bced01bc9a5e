#include "core/FamilyFactories.h"

#include "assembly/DeviceManager.h"

#include "manager/DeviceInfo.h"
#include "core/DeviceLink.h"
#include "receiver/ReceiverInfo.h"
#include "receiver/ReceiverOP.h"

// The receiving-card store, with the clean-ups the processor detections reach
// through their device information.
SReceiverInfoObject CreateReceiverInfo()
{
    auto* info = new CReceiverInfo();
    SReceiverInfoObject out;
    static_cast<SFamilyObject<IReceiverInfo>&>(out) = MakeFamilyObject<IReceiverInfo>(info);
    out.clearRcvDetectData = [info] { info->ClearRcvDetectData(); };
    out.clearModuleStateData = [info] { info->ClearModuleStateData(); };
    out.clearModuleMonitorData = [info] { info->ClearModuleMonitorData(); };
    out.removeReceivers = [info](int32_t scIndex, int32_t portIndex, int32_t rcvIndex) {
        info->RemoveReceivers(scIndex, portIndex, rcvIndex);
    };
    return out;
}

// Card operations for the S, Z, V and raw-Ethernet families. A Pelorin link
// (V family, sub-type 2) has none: its analyser carries no card frames, and
// its cards are reached through the Pelorin operations.
SFamilyOpObject<IReceiverOP, IReceiverUpgrade> CreateReceiverOP(IProcessorOP* processorOP, CDeviceInfo* info,
                                                                 CDeviceSetIO* path)
{
    if (!info || !path)
        return {};
    const int32_t type = info->GetProcessorType();
    const bool family = type == kProcessorS || type == kProcessorZ || type == kProcessorNic
        || (type == kProcessorV && info->GetSubType() != 2);
    if (!family)
        return {};
    auto* op = new CReceiverOP(processorOP, info, path);
    op->SetManagerServices(CDeviceManager::GetInstance());
    return MakeFamilyOpObject<IReceiverOP, IReceiverUpgrade>(op);
}
