#pragma once
// The device manager as its detection runs use it: the search settings,
// the local simulator ports, the device set list the runs rebuild and the
// progress of the search. The device manager implements it; every call is
// made with the manager's lock held (see IDetectionRuns).
#include <cstdint>
#include <map>
#include <vector>

#include "core/ManagerServices.h"

class CDeviceChainIO;
class CDeviceSet;

class IDetectionManager : public IManagerServices {
public:
    virtual int32_t GetSearchMode() = 0;
    virtual int32_t GetDetectMask() = 0;
    virtual bool GetAltClassFlag() = 0;
    virtual int32_t GetSearchIpList(std::vector<uint32_t>& addresses) = 0;
    virtual bool IsIpListChanged() = 0;
    virtual void SetIpListChanged(bool changed) = 0;
    virtual std::map<int32_t, bool> GetLocalPorts() = 0;
    virtual CDeviceChainIO* FindLinkChain(int32_t deviceClass, uint32_t address, int32_t typeMask, int32_t port) = 0;
    virtual const char* GetHostName() const = 0;
    virtual std::vector<CDeviceSet*>& DeviceSetList() = 0;
    virtual void SetOperationProgress(int32_t kind, float progress) = 0;

protected:
    ~IDetectionManager() = default;
};
