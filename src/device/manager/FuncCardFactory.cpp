#include "manager/FamilyFactories.h"

#include "funccard/FuncCardInfo.h"

SFuncCardInfoObject CreateFuncCardInfo()
{
    auto* info = new CFuncCardInfo();
    SFuncCardInfoObject out;
    static_cast<SFamilyObject<IFuncCardInfo>&>(out) = MakeFamilyObject<IFuncCardInfo>(info);
    out.clearInfos = [info] { info->ClearInfos(); };
    return out;
}

// The operations need the device's information object; they are built here once it exists.
SFamilyOpObject<IFuncCardOP, IFuncCardUpgrade> CreateFuncCardOP(IProcessorOP*, CDeviceInfo*, CDeviceSetIO*)
{
    return {};
}
