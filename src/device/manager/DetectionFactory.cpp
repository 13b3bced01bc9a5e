#include "manager/FamilyFactories.h"

// The detection runs are added here when the discovery is built.
std::unique_ptr<IDetectionRuns> CreateDetectionRuns(CDeviceManager*)
{
    return nullptr;
}
