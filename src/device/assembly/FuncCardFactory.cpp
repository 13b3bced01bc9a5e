#include "core/FamilyFactories.h"

#include "funccard/FuncCardInfo.h"
#include "funccard/FuncCardOP.h"

SFuncCardInfoObject CreateFuncCardInfo()
{
    auto* info = new CFuncCardInfo();
    SFuncCardInfoObject out;
    static_cast<SFamilyObject<IFuncCardInfo>&>(out) = MakeFamilyObject<IFuncCardInfo>(info);
    out.clearInfos = [info] { info->ClearInfos(); };
    return out;
}

SFamilyOpObject<IFuncCardOP, IFuncCardUpgrade> CreateFuncCardOP(IProcessorOP* processorOP, CDeviceInfo* info,
                                                                CDeviceSetIO* path)
{
    return MakeFamilyOpObject<IFuncCardOP, IFuncCardUpgrade>(new CFuncCardOP(processorOP, info, path));
}
