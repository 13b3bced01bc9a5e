#pragma once
// The model library's exported singletons. Each pointer is valid from the
// moment the library has finished loading until it starts unloading; callers
// never delete a singleton and never replace a pointer.
#include "VelmoraTQModel/VelmoraTQModelExport.h"

class IConfigData;
class IDevicesData;
class INetAdapterData;
class IPrcListData;
class IProgressData;
class IRuntimeData;

extern "C" {
VELMORATQMODEL_EXPORT extern IRuntimeData* g_pRuntimeData;
VELMORATQMODEL_EXPORT extern IPrcListData* g_pPrcListData;
VELMORATQMODEL_EXPORT extern IProgressData* g_pRcvProgressData;
VELMORATQMODEL_EXPORT extern INetAdapterData* g_pNetAdapterData;
VELMORATQMODEL_EXPORT extern IDevicesData* g_pDevicesData;
VELMORATQMODEL_EXPORT extern IConfigData* g_pConfigData;
}

// The library's one exported class; it has no members and does nothing.
class VELMORATQMODEL_EXPORT CVelmoraTQModel {
public:
    CVelmoraTQModel();
};
