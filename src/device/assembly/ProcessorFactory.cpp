#include "assembly/DeviceManager.h"
#include "discovery/DiscoveryRecord.h"
#include "manager/DeviceInfo.h"
#include "core/DeviceLink.h"
#include "core/FamilyFactories.h"
#include "processor/base/ProcessorNicInfo.h"
#include "processor/base/ProcessorNicOP.h"
#include "processor/s/ProcessorSInfo.h"
#include "processor/s/ProcessorSOP.h"
#include "processor/v/ProcessorVInfo.h"
#include "processor/v/ProcessorVOP.h"
#include "processor/z/ProcessorZInfo.h"
#include "processor/z/ProcessorZOP.h"
#include "tqcommon/Assert.h"

// The information object of the link's processor family; a Pelorin link and
// an unknown type get none.
SFamilyObject<IProcessorInfo> CreateProcessorInfo(const SDeviceLink& link, const uint8_t* detectData)
{
    switch (link.processorType) {
    case kProcessorS:
        return MakeFamilyObject<IProcessorInfo>(new CProcessorSInfo(link, detectData));
    case kProcessorNic:
        return MakeFamilyObject<IProcessorInfo>(new CProcessorNicInfo(link, detectData));
    case kProcessorZ:
        return MakeFamilyObject<IProcessorInfo>(new CProcessorZInfo(link, detectData));
    case kProcessorV:
        // A Pelorin link carries no V frames: its set keeps null V views.
        if (link.subType == kSubTypePelorin)
            return {};
        return MakeFamilyObject<IProcessorInfo>(new CProcessorVInfo(link, detectData));
    default:
        tq::ReportAssert("m_pProcessorInfo", __FILE__, __LINE__);
        return {};
    }
}

namespace {
// A family's operations object, handed the process-wide manager's services.
template <class T>
SFamilyObject<IProcessorOP> MakeProcessorOP(T* op)
{
    op->SetManagerServices(CDeviceManager::GetInstance());
    return MakeFamilyObject<IProcessorOP>(op);
}
} // namespace

SFamilyObject<IProcessorOP> CreateProcessorOP(CDeviceInfo* info, CDeviceSetIO* path)
{
    if (!info)
        return {};
    switch (info->GetProcessorType()) {
    case kProcessorS:
        return MakeProcessorOP(new CProcessorSOP(info, path));
    case kProcessorZ:
        return MakeProcessorOP(new CProcessorZOP(info, path));
    case kProcessorNic:
        return MakeProcessorOP(new CProcessorNicOP(info, path));
    case kProcessorV:
        // Only a set with V information (not a Pelorin link) gets V operations.
        if (info->GetSubType() == kSubTypePelorin || !info->GetProcessorInfo())
            return {};
        return MakeProcessorOP(new CProcessorVOP(info, path));
    default:
        return {};
    }
}
