#include "manager/DeviceInfo.h"
#include "manager/DeviceLink.h"
#include "manager/FamilyFactories.h"
#include "processor/base/ProcessorNicInfo.h"
#include "processor/base/ProcessorNicOP.h"
#include "processor/s/ProcessorSInfo.h"
#include "processor/s/ProcessorSOP.h"
#include "processor/z/ProcessorZInfo.h"
#include "tqcommon/Assert.h"

// Processor families are added here as they are built; a family not built
// yet gets no object.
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
        return {};
    default:
        tq::ReportAssert("m_pProcessorInfo", __FILE__, __LINE__);
        return {};
    }
}

SFamilyObject<IProcessorOP> CreateProcessorOP(CDeviceInfo* info, CDeviceSetIO* path)
{
    if (!info)
        return {};
    switch (info->GetProcessorType()) {
    case kProcessorS:
        return MakeFamilyObject<IProcessorOP>(new CProcessorSOP(info, path));
    case kProcessorNic:
        return MakeFamilyObject<IProcessorOP>(new CProcessorNicOP(info, path));
    default:
        return {};
    }
}
