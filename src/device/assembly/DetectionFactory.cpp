/*
 * Creates the detection runs for a device manager; the caller owns them.
 */
#include "discovery/DetectionRuns.h"
#include "assembly/DeviceManager.h"
#include "core/FamilyFactories.h"

std::unique_ptr<IDetectionRuns> CreateDetectionRuns(CDeviceManager* manager)
{
    return std::make_unique<CDetectionRuns>(manager);
}
