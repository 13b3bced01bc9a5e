// The cabinet models a parameter set owns: its own route type, the
// multi-module data, the small-card data and the shaped-module data. Each is
// created by Reset, copied by assignment and freed with the parameter set.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "rcvlayout/routes/MultiModuleData.h"
#include "rcvlayout/shape/ShapeModuleData.h"
#include "rcvlayout/smallcard/SmallCardData.h"

void CHWParamRcvGeneral::ResetCabinetModels()
{
    if (!multiModuleData)
        multiModuleData = new CMultiModuleData();
    multiModuleData->Reset();
    delete normalRoute;
    normalRoute = new CNormalRouteType();
    if (!smallCardData)
        smallCardData = new CSmallCardData();
    smallCardData->Reset();
    if (!shapeModuleData)
        shapeModuleData = new CShapeModuleData();
    shapeModuleData->Reset();
}

void CHWParamRcvGeneral::CopyCabinetModels(const CHWParamRcvGeneral& other)
{
    if (multiModuleData)
        multiModuleData->CopyFrom(other.multiModuleData);
    CMultiModuleData::CopyRouteType(normalRoute, other.normalRoute);
    if (smallCardData)
        smallCardData->CopyFrom(other.smallCardData);
    if (shapeModuleData)
        shapeModuleData->CopyFrom(other.shapeModuleData);
}

void CHWParamRcvGeneral::ReleaseCabinetModels()
{
    if (multiModuleData)
        multiModuleData->Release();
    delete multiModuleData;
    multiModuleData = nullptr;
    delete normalRoute;
    normalRoute = nullptr;
    if (smallCardData)
        smallCardData->Release();
    delete smallCardData;
    smallCardData = nullptr;
    if (shapeModuleData)
        shapeModuleData->Release();
    delete shapeModuleData;
    shapeModuleData = nullptr;
}
