#include "manager/FamilyFactories.h"

// The Pelorin operations object is added here when the Pelorin link is built.
SFamilyObject<IPelorinOP> CreatePelorinOP(CDeviceSetIO*)
{
    return {};
}
