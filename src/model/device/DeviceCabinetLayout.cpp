// ICabinetLayout of the device object: each operation goes to the same
// operation of the feature object; setters named in the marking table
// mark the device modified when they report a change.
#include "device/DeviceBase.h"

#include "device/DeviceMarking.h"
#include "cabinet/CabinetLayout.h"

bool CDeviceBase::AddLayer(SLayerInfo layer)
{
    return Marked<MarksDevice("ICabinetLayout", "AddLayer")>(m_cabinetLayout->AddLayer(layer));
}

bool CDeviceBase::DeleteLayer(SUUID id)
{
    return Marked<MarksDevice("ICabinetLayout", "DeleteLayer")>(m_cabinetLayout->DeleteLayer(id));
}

int32_t CDeviceBase::GetLayerCount()
{
    return m_cabinetLayout->GetLayerCount();
}

SUUID CDeviceBase::GetLayerAt(int32_t index)
{
    return m_cabinetLayout->GetLayerAt(index);
}

SLayerInfo CDeviceBase::GetLayer(SUUID id)
{
    return m_cabinetLayout->GetLayer(id);
}

bool CDeviceBase::GetLayerList(LayerInfoList& out)
{
    return m_cabinetLayout->GetLayerList(out);
}

bool CDeviceBase::SetLayerName(SUUID id, std::string name)
{
    return Marked<MarksDevice("ICabinetLayout", "SetLayerName")>(m_cabinetLayout->SetLayerName(id, name));
}

std::string CDeviceBase::GetLayerName(SUUID id)
{
    return m_cabinetLayout->GetLayerName(id);
}

bool CDeviceBase::SetLayerZOrder(SUUID id, int32_t zOrder)
{
    return Marked<MarksDevice("ICabinetLayout", "SetLayerZOrder")>(m_cabinetLayout->SetLayerZOrder(id, zOrder));
}

int32_t CDeviceBase::GetLayerZOrder(SUUID id)
{
    return m_cabinetLayout->GetLayerZOrder(id);
}

bool CDeviceBase::SetLayersShow(SUUID id, bool show)
{
    return Marked<MarksDevice("ICabinetLayout", "SetLayersShow")>(m_cabinetLayout->SetLayersShow(id, show));
}

bool CDeviceBase::GetLayersShow(SUUID id)
{
    return m_cabinetLayout->GetLayersShow(id);
}

bool CDeviceBase::AddGroup(SGroupInfo group)
{
    return Marked<MarksDevice("ICabinetLayout", "AddGroup")>(m_cabinetLayout->AddGroup(group));
}

bool CDeviceBase::DeleteGroup(SUUID id)
{
    return Marked<MarksDevice("ICabinetLayout", "DeleteGroup")>(m_cabinetLayout->DeleteGroup(id));
}

bool CDeviceBase::ClearGroups()
{
    return Marked<MarksDevice("ICabinetLayout", "ClearGroups")>(m_cabinetLayout->ClearGroups());
}

int32_t CDeviceBase::GetGroupCount()
{
    return m_cabinetLayout->GetGroupCount();
}

SUUID CDeviceBase::GetGroupAt(int32_t index)
{
    return m_cabinetLayout->GetGroupAt(index);
}

SGroupInfo CDeviceBase::GetGroup(SUUID id)
{
    return m_cabinetLayout->GetGroup(id);
}

void CDeviceBase::GetGroupList(GroupInfoList& out)
{
    m_cabinetLayout->GetGroupList(out);
}

bool CDeviceBase::SetGroupMarked(SUUID id, bool marked)
{
    return Marked<MarksDevice("ICabinetLayout", "SetGroupMarked")>(m_cabinetLayout->SetGroupMarked(id, marked));
}

bool CDeviceBase::GetGroupMarked(SUUID id)
{
    return m_cabinetLayout->GetGroupMarked(id);
}

bool CDeviceBase::SetGroupName(SUUID id, std::string name)
{
    return Marked<MarksDevice("ICabinetLayout", "SetGroupName")>(m_cabinetLayout->SetGroupName(id, name));
}

std::string CDeviceBase::GetGroupName(SUUID id)
{
    return m_cabinetLayout->GetGroupName(id);
}

bool CDeviceBase::SetGroupColor(SUUID id, SGroupColor color)
{
    return Marked<MarksDevice("ICabinetLayout", "SetGroupColor")>(m_cabinetLayout->SetGroupColor(id, color));
}

SGroupColor CDeviceBase::GetGroupColor(SUUID id)
{
    return m_cabinetLayout->GetGroupColor(id);
}

bool CDeviceBase::SetGroupLock(SUUID id, bool locked)
{
    return Marked<MarksDevice("ICabinetLayout", "SetGroupLock")>(m_cabinetLayout->SetGroupLock(id, locked));
}

bool CDeviceBase::GetGroupLock(SUUID id)
{
    return m_cabinetLayout->GetGroupLock(id);
}

bool CDeviceBase::SetGroupPositon(SUUID id, uint64_t position)
{
    return Marked<MarksDevice("ICabinetLayout", "SetGroupPositon")>(m_cabinetLayout->SetGroupPositon(id, position));
}

uint64_t CDeviceBase::GetGroupPositon(SUUID id)
{
    return m_cabinetLayout->GetGroupPositon(id);
}

bool CDeviceBase::SetGroupOverrideColor(SUUID id, SOverrideColor color)
{
    return Marked<MarksDevice("ICabinetLayout", "SetGroupOverrideColor")>(m_cabinetLayout->SetGroupOverrideColor(id, color));
}

SOverrideColor CDeviceBase::GetGroupOverrideColor(SUUID id)
{
    return m_cabinetLayout->GetGroupOverrideColor(id);
}

bool CDeviceBase::SetGroupOverrideGain(SUUID id, SOverrideGain gain)
{
    return Marked<MarksDevice("ICabinetLayout", "SetGroupOverrideGain")>(m_cabinetLayout->SetGroupOverrideGain(id, gain));
}

SOverrideGain CDeviceBase::GetGroupOverrideGain(SUUID id)
{
    return m_cabinetLayout->GetGroupOverrideGain(id);
}

bool CDeviceBase::GetCabinetRcvStatus(SUUID cabinetId, SReceiverStatus& out)
{
    return m_cabinetLayout->GetCabinetRcvStatus(cabinetId, out);
}

bool CDeviceBase::GetGroupRcvStatusList(SUUID groupId, RcvStatusList& out)
{
    return m_cabinetLayout->GetGroupRcvStatusList(groupId, out);
}

bool CDeviceBase::GetTypeRcvStatusList(int32_t typeId, RcvStatusList& out)
{
    return m_cabinetLayout->GetTypeRcvStatusList(typeId, out);
}

bool CDeviceBase::AddCabinet(SCabinetInfo cabinet)
{
    return Marked<MarksDevice("ICabinetLayout", "AddCabinet")>(m_cabinetLayout->AddCabinet(cabinet));
}

bool CDeviceBase::DeleteCabinet(SUUID id)
{
    return Marked<MarksDevice("ICabinetLayout", "DeleteCabinet")>(m_cabinetLayout->DeleteCabinet(id));
}

bool CDeviceBase::ClearCabinets(bool keepParams)
{
    return Marked<MarksDevice("ICabinetLayout", "ClearCabinets")>(m_cabinetLayout->ClearCabinets(keepParams));
}

int32_t CDeviceBase::GetCabinetCount()
{
    return m_cabinetLayout->GetCabinetCount();
}

SCabinetInfo CDeviceBase::GetCabinet(SUUID id)
{
    return m_cabinetLayout->GetCabinet(id);
}

void CDeviceBase::GetCabinetList(CabinetInfoList& out)
{
    m_cabinetLayout->GetCabinetList(out);
}

void CDeviceBase::GetCabinetListOfPort(int32_t port, CabinetInfoList& out)
{
    m_cabinetLayout->GetCabinetListOfPort(port, out);
}

bool CDeviceBase::GetCabinetListOfGroup(SUUID groupId, CabinetInfoList& out)
{
    return m_cabinetLayout->GetCabinetListOfGroup(groupId, out);
}

SCabinetsRect CDeviceBase::GetCabinetsRect(int32_t port)
{
    return m_cabinetLayout->GetCabinetsRect(port);
}

int32_t CDeviceBase::GetCabinetPortIndex(SUUID id)
{
    return m_cabinetLayout->GetCabinetPortIndex(id);
}

bool CDeviceBase::SetCabinetMarked(SUUID id, bool marked)
{
    return Marked<MarksDevice("ICabinetLayout", "SetCabinetMarked")>(m_cabinetLayout->SetCabinetMarked(id, marked));
}

bool CDeviceBase::GetCabinetMarked(SUUID id)
{
    return m_cabinetLayout->GetCabinetMarked(id);
}

bool CDeviceBase::SetCabinetZOrder(SUUID id, int32_t zOrder)
{
    return Marked<MarksDevice("ICabinetLayout", "SetCabinetZOrder")>(m_cabinetLayout->SetCabinetZOrder(id, zOrder));
}

int32_t CDeviceBase::GetCabinetZOrder(SUUID id)
{
    return m_cabinetLayout->GetCabinetZOrder(id);
}

bool CDeviceBase::SetCabinetBelongLayer(SUUID id, SUUID layerId)
{
    return Marked<MarksDevice("ICabinetLayout", "SetCabinetBelongLayer")>(m_cabinetLayout->SetCabinetBelongLayer(id, layerId));
}

SUUID CDeviceBase::GetCabinetBelongLayer(SUUID id)
{
    return m_cabinetLayout->GetCabinetBelongLayer(id);
}

bool CDeviceBase::SetCabinetBelongGroup(SUUID id, SUUID groupId)
{
    return Marked<MarksDevice("ICabinetLayout", "SetCabinetBelongGroup")>(m_cabinetLayout->SetCabinetBelongGroup(id, groupId));
}

SUUID CDeviceBase::GetCabinetBelongGroup(SUUID id)
{
    return m_cabinetLayout->GetCabinetBelongGroup(id);
}

bool CDeviceBase::SetCabinetParamType(SUUID id, int32_t typeId)
{
    return Marked<MarksDevice("ICabinetLayout", "SetCabinetParamType")>(m_cabinetLayout->SetCabinetParamType(id, typeId));
}

uint32_t CDeviceBase::GetCabinetParamType(SUUID id)
{
    return m_cabinetLayout->GetCabinetParamType(id);
}

bool CDeviceBase::SetCabinetSize(SUUID id, uint64_t size)
{
    return Marked<MarksDevice("ICabinetLayout", "SetCabinetSize")>(m_cabinetLayout->SetCabinetSize(id, size));
}

uint64_t CDeviceBase::GetCabinetSize(SUUID id)
{
    return m_cabinetLayout->GetCabinetSize(id);
}

bool CDeviceBase::SetCabinetPosition(SUUID id, uint64_t position)
{
    return Marked<MarksDevice("ICabinetLayout", "SetCabinetPosition")>(m_cabinetLayout->SetCabinetPosition(id, position));
}

uint64_t CDeviceBase::GetCabinetPosition(SUUID id)
{
    return m_cabinetLayout->GetCabinetPosition(id);
}

bool CDeviceBase::SetCabinetStringIndex(SUUID id, int32_t layoutIndex)
{
    return Marked<MarksDevice("ICabinetLayout", "SetCabinetStringIndex")>(m_cabinetLayout->SetCabinetStringIndex(id, layoutIndex));
}

int32_t CDeviceBase::GetCabinetStringIndex(SUUID id)
{
    return m_cabinetLayout->GetCabinetStringIndex(id);
}

bool CDeviceBase::SetCabinetLocked(SUUID id, bool locked)
{
    return Marked<MarksDevice("ICabinetLayout", "SetCabinetLocked")>(m_cabinetLayout->SetCabinetLocked(id, locked));
}

bool CDeviceBase::GetCabinetLocked(SUUID id)
{
    return m_cabinetLayout->GetCabinetLocked(id);
}

bool CDeviceBase::SetCabinetOverrideGain(SUUID id, SOverrideGain gain)
{
    return Marked<MarksDevice("ICabinetLayout", "SetCabinetOverrideGain")>(m_cabinetLayout->SetCabinetOverrideGain(id, gain));
}

SOverrideGain CDeviceBase::GetCabinetOverrideGain(SUUID id)
{
    return m_cabinetLayout->GetCabinetOverrideGain(id);
}

void CDeviceBase::GetCabinetParamList(CabinetParamList& out)
{
    m_cabinetLayout->GetCabinetParamList(out);
}

SCabinetParam CDeviceBase::GetCabinetParam(int32_t typeId)
{
    return m_cabinetLayout->GetCabinetParam(typeId);
}

bool CDeviceBase::SetUsedParamColorSpace(int32_t typeId, SCabinetColorSpace space)
{
    return Marked<MarksDevice("ICabinetLayout", "SetUsedParamColorSpace")>(m_cabinetLayout->SetUsedParamColorSpace(typeId, space));
}

bool CDeviceBase::UpdateCabinetFromRcvStatus(int32_t typeId, SPColorGamutInfo gamut)
{
    return Marked<MarksDevice("ICabinetLayout", "UpdateCabinetFromRcvStatus")>(m_cabinetLayout->UpdateCabinetFromRcvStatus(typeId, gamut));
}

void CDeviceBase::GetUsedParamColorSpace(uint32_t typeId, SCabinetColorSpace& out)
{
    m_cabinetLayout->GetUsedParamColorSpace(typeId, out);
}

bool CDeviceBase::GetCabinetTypeFlag(int32_t typeId)
{
    return m_cabinetLayout->GetCabinetTypeFlag(typeId);
}

bool CDeviceBase::SetCabinetTypeFlag(int32_t typeId, bool flag)
{
    return Marked<MarksDevice("ICabinetLayout", "SetCabinetTypeFlag")>(m_cabinetLayout->SetCabinetTypeFlag(typeId, flag));
}

int32_t CDeviceBase::GetCabinetCountOfParam(int32_t typeId)
{
    return m_cabinetLayout->GetCabinetCountOfParam(typeId);
}
