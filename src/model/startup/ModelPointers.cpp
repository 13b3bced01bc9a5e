// The model's exported singleton pointers; the start-up unit fills them.
#include "VelmoraTQModel/VelmoraTQModel.h"

extern "C" {
IRuntimeData* g_pRuntimeData = nullptr;
IPrcListData* g_pPrcListData = nullptr;
IDevicesData* g_pDevicesData = nullptr;
IProgressData* g_pRcvProgressData = nullptr;
INetAdapterData* g_pNetAdapterData = nullptr;
IConfigData* g_pConfigData = nullptr;
}
