#include "manager/FamilyFactories.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "rcvpacket/RcvUpgradeCmdManager.h"

// The receiving-card parameter keeper, layout manager and emulation export
// are added here when they are built.
SFamilyObject<IRcvParamKeeper> CreateRcvParamKeeper(CDeviceManager*)
{
    return {};
}

SFamilyObject<IRcvLayoutManager> CreateRcvLayoutManager(CDeviceManager*)
{
    return {};
}

SFamilyObject<IRcvUpgradeCmdManager> CreateRcvUpgradeCmdManager(CDeviceManager* manager)
{
    return MakeFamilyObject<IRcvUpgradeCmdManager>(new CRcvUpgradeCmdManager(manager));
}

bool ForwardCustomID(int32_t id)
{
    g_SetCustomID(id);
    return true;
}

int32_t RunEmulationExport(CHWParamReceiver*, int32_t)
{
    return -1;
}
