#include "discovery/DetectionRuns.h"
#include "manager/FamilyFactories.h"

std::unique_ptr<IDetectionRuns> CreateDetectionRuns(CDeviceManager* manager)
{
    return std::make_unique<CDetectionRuns>(manager);
}
