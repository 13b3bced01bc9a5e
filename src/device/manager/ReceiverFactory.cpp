#include "manager/FamilyFactories.h"

// Receiving-card information and operations are added here when they are built.
SReceiverInfoObject CreateReceiverInfo()
{
    return {};
}

SFamilyOpObject<IReceiverOP, IReceiverUpgrade> CreateReceiverOP(IProcessorOP*, CDeviceInfo*, CDeviceSetIO*)
{
    return {};
}
