#include "cabinetlib/CabinetLibraryControl.h"

#include "VelmoraTQModel/ICabinetLibrary.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"

SCabinetParam CCabinetLibraryControl::GetCabinetType(uint32_t typeKey)
{
    ICabinetLibrary* library = nullptr;
    if (!g_pDevicesData || !g_pDevicesData->GetCabinetLibrary(&library) || !library)
        return SCabinetParam();
    return library->GetPackageRecordAt(typeKey);
}
