#include "core/FamilyFactories.h"

#include "fiber/FiberSRInfo.h"
#include "fiber/FiberSROP.h"

SFamilyObject<IFiberSRInfo> CreateFiberSRInfo()
{
    return MakeFamilyObject<IFiberSRInfo>(new CFiberSRInfo());
}

SFamilyOpObject<IFiberSROP, IFiberSRUpgrade> CreateFiberSROP(IProcessorOP* processorOP, CDeviceInfo* info,
                                                             CDeviceSetIO* path)
{
    return MakeFamilyOpObject<IFiberSROP, IFiberSRUpgrade>(new CFiberSROP(processorOP, info, path));
}
