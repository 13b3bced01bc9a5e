#include "manager/FamilyFactories.h"

// Function-card information and operations are added here when they are built.
SFuncCardInfoObject CreateFuncCardInfo()
{
    return {};
}

SFamilyOpObject<IFuncCardOP, IFuncCardUpgrade> CreateFuncCardOP(IProcessorOP*, CDeviceInfo*, CDeviceSetIO*)
{
    return {};
}
