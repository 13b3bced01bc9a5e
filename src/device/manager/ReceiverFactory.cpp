#include "manager/FamilyFactories.h"

#include "receiver/ReceiverInfo.h"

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

// Receiving-card operations are added here when they are built.
SFamilyOpObject<IReceiverOP, IReceiverUpgrade> CreateReceiverOP(IProcessorOP*, CDeviceInfo*, CDeviceSetIO*)
{
    return {};
}
