#include "assembly/DeviceManager.h"
#include "core/FamilyFactories.h"
#include "pelorin/PelorinOP.h"

// Every device set gets the Pelorin operations object; it reports to the host
// sink registered with the process-wide device manager.
SFamilyObject<IPelorinOP> CreatePelorinOP(CDeviceSetIO* path)
{
    auto* op = new CPelorinOP(
        path, [] { return CDeviceManager::GetInstance()->HostCallBackLease(); },
        [] { return CDeviceManager::GetInstance()->GetHostType(); });
    return MakeFamilyObject<IPelorinOP>(op);
}
