#include "manager/FamilyFactories.h"

// Processor families (S, Z, V, raw Ethernet) are added here as they are built.
SFamilyObject<IProcessorInfo> CreateProcessorInfo(const SDeviceLink&)
{
    return {};
}

SFamilyObject<IProcessorOP> CreateProcessorOP(CDeviceInfo*, CDeviceSetIO*)
{
    return {};
}
