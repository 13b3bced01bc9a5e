#include "cabinetlib/CabinetLibraryControl.h"

#include "VelmoraTQModel/ICabinetLibrary.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "base/ModelAccess.h"
#include "cabinetlib/CabinetPackReader.h"

SCabinetParam CCabinetLibraryControl::GetCabinetType(uint32_t typeKey)
{
    ICabinetLibrary* library = nullptr;
    if (!g_pDevicesData || !g_pDevicesData->GetCabinetLibrary(&library) || !library)
        return SCabinetParam();
    return library->GetPackageRecordAt(typeKey);
}

bool CCabinetLibraryControl::ReadPackManifest(const SUUID& processorId, const QString& folder, SCabinetPackInfo& pack)
{
    ICabinetLibrary* library = tqctl::DeviceFeature<ICabinetLibrary>(processorId, tqiid::ICabinetLibrary);
    if (!library && g_pDevicesData)
        g_pDevicesData->GetCabinetLibrary(&library);
    if (!library)
        return false;
    return tqctl::ReadCabinetPackage(folder.toUtf8().toStdString(), *library, pack);
}
