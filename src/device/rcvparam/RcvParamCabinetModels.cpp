// The cabinet models a parameter set owns: its own route type and the
// multi-module data. Each is created by Reset, copied by assignment and freed
// with the parameter set.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "rcvlayout/routes/MultiModuleData.h"

void CHWParamRcvGeneral::ResetCabinetModels()
{
    if (!multiModuleData)
        multiModuleData = new CMultiModuleData();
    multiModuleData->Reset();
    delete normalRoute;
    normalRoute = new CNormalRouteType();
}

void CHWParamRcvGeneral::CopyCabinetModels(const CHWParamRcvGeneral& other)
{
    if (multiModuleData)
        multiModuleData->CopyFrom(other.multiModuleData);
    CMultiModuleData::CopyRouteType(normalRoute, other.normalRoute);
}

void CHWParamRcvGeneral::ReleaseCabinetModels()
{
    if (multiModuleData)
        multiModuleData->Release();
    delete multiModuleData;
    multiModuleData = nullptr;
    delete normalRoute;
    normalRoute = nullptr;
}
