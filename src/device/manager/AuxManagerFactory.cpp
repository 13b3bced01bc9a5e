#include "manager/FamilyFactories.h"

// The receiving-card parameter keeper, layout manager, upgrade command
// manager, customer id and emulation export are added here when they are built.
SFamilyObject<IRcvParamKeeper> CreateRcvParamKeeper(CDeviceManager*)
{
    return {};
}

SFamilyObject<IRcvLayoutManager> CreateRcvLayoutManager(CDeviceManager*)
{
    return {};
}

SFamilyObject<IRcvUpgradeCmdManager> CreateRcvUpgradeCmdManager(CDeviceManager*)
{
    return {};
}

bool ForwardCustomID(int32_t)
{
    return false;
}

int32_t RunEmulationExport(CHWParamReceiver*, int32_t)
{
    return -1;
}
