// IPrcStatusData of the device object: each operation goes to the same
// operation of the feature object; setters named in the marking table
// mark the device modified when they report a change.
#include "device/DeviceBase.h"

#include "device/DeviceMarking.h"
#include "processor/PrcStatusData.h"

bool CDeviceBase::SetPrcName(const std::string& name)
{
    return Marked<MarksDevice("IPrcStatusData", "SetPrcName")>(m_statusData->SetPrcName(name));
}

std::string CDeviceBase::GetPrcName()
{
    return m_statusData->GetPrcName();
}

void CDeviceBase::SetTemperatures(const std::vector<SPrcTemperature>& list)
{
    m_statusData->SetTemperatures(list);
}

bool CDeviceBase::UpdateTemperature(const SPrcTemperature& reading)
{
    return Marked<MarksDevice("IPrcStatusData", "UpdateTemperature")>(m_statusData->UpdateTemperature(reading));
}

void CDeviceBase::GetTemperatures(std::vector<SPrcTemperature>& list)
{
    m_statusData->GetTemperatures(list);
}

bool CDeviceBase::SetCurProjectId(const SUUID& id)
{
    return Marked<MarksDevice("IPrcStatusData", "SetCurProjectId")>(m_statusData->SetCurProjectId(id));
}

SUUID CDeviceBase::GetCurProjectId()
{
    return m_statusData->GetCurProjectId();
}

void CDeviceBase::SetProjectMap(const std::map<SUUID, SProjectInfo>& map)
{
    m_statusData->SetProjectMap(map);
}

void CDeviceBase::GetProjectMap(std::map<SUUID, SProjectInfo>& map)
{
    m_statusData->GetProjectMap(map);
}

bool CDeviceBase::AddProject(const SUUID& id, const SProjectInfo& info)
{
    return Marked<MarksDevice("IPrcStatusData", "AddProject")>(m_statusData->AddProject(id, info));
}

bool CDeviceBase::SetProjectInfo(const SUUID& id, const SProjectInfo& info)
{
    return Marked<MarksDevice("IPrcStatusData", "SetProjectInfo")>(m_statusData->SetProjectInfo(id, info));
}

SProjectInfo CDeviceBase::GetProjectInfo(const SUUID& id)
{
    return m_statusData->GetProjectInfo(id);
}

bool CDeviceBase::RemoveProject(const SUUID& id)
{
    return Marked<MarksDevice("IPrcStatusData", "RemoveProject")>(m_statusData->RemoveProject(id));
}

bool CDeviceBase::SetProjectName(const SUUID& id, const std::string& name)
{
    return Marked<MarksDevice("IPrcStatusData", "SetProjectName")>(m_statusData->SetProjectName(id, name));
}

void CDeviceBase::SetProjectModifyTime(const SUUID& id, const SDateTime& time)
{
    m_statusData->SetProjectModifyTime(id, time);
}

void CDeviceBase::SetNetworkParam(const SPrcNetworkParam& param)
{
    m_statusData->SetNetworkParam(param);
}

SPrcNetworkParam CDeviceBase::GetNetworkParam()
{
    return m_statusData->GetNetworkParam();
}

void CDeviceBase::SetCabinetRearLed(bool on)
{
    m_statusData->SetCabinetRearLed(on);
}

bool CDeviceBase::IsCabinetRearLed()
{
    return m_statusData->IsCabinetRearLed();
}

void CDeviceBase::SetOnlyRearIndicator(bool on)
{
    m_statusData->SetOnlyRearIndicator(on);
}

bool CDeviceBase::IsOnlyRearIndicator()
{
    return m_statusData->IsOnlyRearIndicator();
}

void CDeviceBase::SetLogLimits(uint64_t limits)
{
    m_statusData->SetLogLimits(limits);
}

uint64_t CDeviceBase::GetLogLimits()
{
    return m_statusData->GetLogLimits();
}

bool CDeviceBase::AppendHistoryLog(const std::string& line)
{
    return Marked<MarksDevice("IPrcStatusData", "AppendHistoryLog")>(m_statusData->AppendHistoryLog(line));
}

void CDeviceBase::SetHistoryLog(const std::vector<std::string>& log)
{
    m_statusData->SetHistoryLog(log);
}

void CDeviceBase::GetHistoryLog(std::vector<std::string>& log)
{
    m_statusData->GetHistoryLog(log);
}

bool CDeviceBase::SetTranscInfo(const std::vector<STranscInfo>& list)
{
    return Marked<MarksDevice("IPrcStatusData", "SetTranscInfo")>(m_statusData->SetTranscInfo(list));
}

void CDeviceBase::GetTranscInfo(std::vector<STranscInfo>& list)
{
    m_statusData->GetTranscInfo(list);
}

bool CDeviceBase::IsOtherSoftwareConnected()
{
    return m_statusData->IsOtherSoftwareConnected();
}

bool CDeviceBase::SetOtherSoftwareConnected(bool on)
{
    return Marked<MarksDevice("IPrcStatusData", "SetOtherSoftwareConnected")>(m_statusData->SetOtherSoftwareConnected(on));
}

SGenlockInfo CDeviceBase::GetCurGenlockSource()
{
    return m_statusData->GetCurGenlockSource();
}

bool CDeviceBase::SetCurGenlockSource(const SGenlockInfo& source)
{
    return Marked<MarksDevice("IPrcStatusData", "SetCurGenlockSource")>(m_statusData->SetCurGenlockSource(source));
}

bool CDeviceBase::GetCabinetMaxBrightMap(std::map<int32_t, int32_t>& map)
{
    return m_statusData->GetCabinetMaxBrightMap(map);
}

bool CDeviceBase::SetCabinetMaxBrightMap(const std::map<int32_t, int32_t>& map)
{
    return Marked<MarksDevice("IPrcStatusData", "SetCabinetMaxBrightMap")>(m_statusData->SetCabinetMaxBrightMap(map));
}

void CDeviceBase::ClearPrcStatus()
{
    m_statusData->ClearPrcStatus();
}

void CDeviceBase::ResetUpgradeProgress()
{
    m_statusData->ResetUpgradeProgress();
}

void CDeviceBase::SetExtraValue(int32_t value)
{
    m_statusData->SetExtraValue(value);
}

int32_t CDeviceBase::GetExtraValue()
{
    return m_statusData->GetExtraValue();
}

bool CDeviceBase::SetUpgradeFilePath(const std::string& path)
{
    return Marked<MarksDevice("IPrcStatusData", "SetUpgradeFilePath")>(m_statusData->SetUpgradeFilePath(path));
}

void CDeviceBase::GetUpgradeFilePath(std::string& path)
{
    m_statusData->GetUpgradeFilePath(path);
}

bool CDeviceBase::SetUpgradeItems(const std::vector<SPrcUpgradeInfo>& items)
{
    return Marked<MarksDevice("IPrcStatusData", "SetUpgradeItems")>(m_statusData->SetUpgradeItems(items));
}

void CDeviceBase::SetAllUpgradeItemsSelected(bool selected)
{
    m_statusData->SetAllUpgradeItemsSelected(selected);
}

void CDeviceBase::SetAllUpgradeItemsFlag(bool flag)
{
    m_statusData->SetAllUpgradeItemsFlag(flag);
}

bool CDeviceBase::SetUpgradeItemState(const SPrcUpgradeInfo& item, const SUpgradeItemState& state)
{
    return Marked<MarksDevice("IPrcStatusData", "SetUpgradeItemState")>(m_statusData->SetUpgradeItemState(item, state));
}

void CDeviceBase::GetUpgradeItemState(const SPrcUpgradeInfo& item, SUpgradeItemState& state)
{
    m_statusData->GetUpgradeItemState(item, state);
}

void CDeviceBase::GetUpgradeItems(std::map<SPrcUpgradeInfo, SUpgradeItemState>& items)
{
    m_statusData->GetUpgradeItems(items);
}

bool CDeviceBase::IsUpgradeFinished()
{
    return m_statusData->IsUpgradeFinished();
}

void CDeviceBase::SetUpgradeState(const SUpgradeState& state)
{
    m_statusData->SetUpgradeState(state);
}

SUpgradeState CDeviceBase::GetUpgradeState()
{
    return m_statusData->GetUpgradeState();
}

bool CDeviceBase::SetUpgrading(bool on)
{
    return Marked<MarksDevice("IPrcStatusData", "SetUpgrading")>(m_statusData->SetUpgrading(on));
}

bool CDeviceBase::IsUpgrading()
{
    return m_statusData->IsUpgrading();
}

bool CDeviceBase::SetUpgradePercent(int32_t percent)
{
    return Marked<MarksDevice("IPrcStatusData", "SetUpgradePercent")>(m_statusData->SetUpgradePercent(percent));
}

int32_t CDeviceBase::GetUpgradePercent()
{
    return m_statusData->GetUpgradePercent();
}

bool CDeviceBase::SetUpgradeDone(bool done)
{
    return Marked<MarksDevice("IPrcStatusData", "SetUpgradeDone")>(m_statusData->SetUpgradeDone(done));
}

bool CDeviceBase::IsUpgradeDone()
{
    return m_statusData->IsUpgradeDone();
}

bool CDeviceBase::SetTransferring(bool on)
{
    return Marked<MarksDevice("IPrcStatusData", "SetTransferring")>(m_statusData->SetTransferring(on));
}

bool CDeviceBase::IsTransferring()
{
    return m_statusData->IsTransferring();
}

bool CDeviceBase::TakeUpgradeChanged()
{
    return Marked<MarksDevice("IPrcStatusData", "TakeUpgradeChanged")>(m_statusData->TakeUpgradeChanged());
}
