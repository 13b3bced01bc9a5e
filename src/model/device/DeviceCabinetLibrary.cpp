// ICabinetLibrary of the device object: each operation goes to the same
// operation of the feature object; setters named in the marking table
// mark the device modified when they report a change.
#include "device/DeviceBase.h"

#include "device/DeviceMarking.h"
#include "cabinet/CabinetLibraryData.h"

bool CDeviceBase::Touch()
{
    return Marked<MarksDevice("ICabinetLibrary", "Touch")>(m_cabinetLibrary->Touch());
}

int32_t CDeviceBase::GetPackageCount()
{
    return m_cabinetLibrary->GetPackageCount();
}

SCabinetPackInfo CDeviceBase::GetPackageAt(int32_t index)
{
    return m_cabinetLibrary->GetPackageAt(index);
}

SCabinetPackInfo CDeviceBase::GetPackage(SUUID packId)
{
    return m_cabinetLibrary->GetPackage(packId);
}

bool CDeviceBase::AddPackage(SCabinetPackInfo& package)
{
    return Marked<MarksDevice("ICabinetLibrary", "AddPackage")>(m_cabinetLibrary->AddPackage(package));
}

bool CDeviceBase::DeletePackage(SUUID packId)
{
    return Marked<MarksDevice("ICabinetLibrary", "DeletePackage")>(m_cabinetLibrary->DeletePackage(packId));
}

bool CDeviceBase::ClearPackages()
{
    return Marked<MarksDevice("ICabinetLibrary", "ClearPackages")>(m_cabinetLibrary->ClearPackages());
}

bool CDeviceBase::SetPackageZOrder(SUUID packId, int32_t order)
{
    return Marked<MarksDevice("ICabinetLibrary", "SetPackageZOrder")>(m_cabinetLibrary->SetPackageZOrder(packId, order));
}

int32_t CDeviceBase::GetPackageZOrder(SUUID packId)
{
    return m_cabinetLibrary->GetPackageZOrder(packId);
}

int32_t CDeviceBase::GetCabinetTypeCount()
{
    return m_cabinetLibrary->GetCabinetTypeCount();
}

int32_t CDeviceBase::GetPackageTypeCount(SUUID packId)
{
    return m_cabinetLibrary->GetPackageTypeCount(packId);
}

bool CDeviceBase::AddPackageParam(SCabinetParam param)
{
    return Marked<MarksDevice("ICabinetLibrary", "AddPackageParam")>(m_cabinetLibrary->AddPackageParam(param));
}

SCabinetParam CDeviceBase::GetPackageRecordAt(uint32_t typeId)
{
    return m_cabinetLibrary->GetPackageRecordAt(typeId);
}

SCabinetParam CDeviceBase::GetPackageRecordById(SUUID packId, uint32_t typeId)
{
    return m_cabinetLibrary->GetPackageRecordById(packId, typeId);
}

bool CDeviceBase::GetPackageMap(CabinetTypeMap& out)
{
    return m_cabinetLibrary->GetPackageMap(out);
}

bool CDeviceBase::SelectParamPackage(uint32_t typeId, SUUID packId)
{
    return Marked<MarksDevice("ICabinetLibrary", "SelectParamPackage")>(m_cabinetLibrary->SelectParamPackage(typeId, packId));
}

bool CDeviceBase::SetCabinetTypeGamut(uint32_t typeId, SPColorGamutInfo gamut)
{
    return Marked<MarksDevice("ICabinetLibrary", "SetCabinetTypeGamut")>(m_cabinetLibrary->SetCabinetTypeGamut(typeId, gamut));
}

uint64_t CDeviceBase::GetCabinetTypeSize(uint32_t typeId)
{
    return m_cabinetLibrary->GetCabinetTypeSize(typeId);
}

bool CDeviceBase::RestoreDefaultPackages()
{
    return Marked<MarksDevice("ICabinetLibrary", "RestoreDefaultPackages")>(m_cabinetLibrary->RestoreDefaultPackages());
}
