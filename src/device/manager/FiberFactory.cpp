#include "manager/FamilyFactories.h"

// Fibre-converter information and operations are added here when they are built.
SFamilyObject<IFiberSRInfo> CreateFiberSRInfo()
{
    return {};
}

SFamilyOpObject<IFiberSROP, IFiberSRUpgrade> CreateFiberSROP(IProcessorOP*, CDeviceInfo*, CDeviceSetIO*)
{
    return {};
}
