// IPrcBasicData of the device object: each operation goes to the same
// operation of the feature object; setters named in the marking table
// mark the device modified when they report a change.
#include "device/DeviceBase.h"

#include "device/DeviceMarking.h"
#include "processor/PrcBasicData.h"

int32_t CDeviceBase::GetProcessorType()
{
    return m_basicData->GetProcessorType();
}

void CDeviceBase::SetProcessorType(int32_t type)
{
    m_basicData->SetProcessorType(type);
}

void CDeviceBase::SetMacAddress(std::string mac)
{
    m_basicData->SetMacAddress(mac);
}

std::string CDeviceBase::GetMacAddress()
{
    return m_basicData->GetMacAddress();
}

void CDeviceBase::SetFirmwareList(const std::vector<SPrcFirmwareInfo>& list)
{
    m_basicData->SetFirmwareList(list);
}

void CDeviceBase::GetFirmwareList(std::vector<SPrcFirmwareInfo>& list)
{
    m_basicData->GetFirmwareList(list);
}

void CDeviceBase::SetCapability(SPrcCapability capability)
{
    m_basicData->SetCapability(capability);
}

SPrcCapability CDeviceBase::GetCapability()
{
    return m_basicData->GetCapability();
}

int32_t CDeviceBase::GetFirmwareCount()
{
    return m_basicData->GetFirmwareCount();
}

SPrcFirmwareInfo CDeviceBase::GetFirmwareAt(int32_t index)
{
    return m_basicData->GetFirmwareAt(index);
}

void CDeviceBase::SetPreviewAddress(std::string address)
{
    m_basicData->SetPreviewAddress(address);
}

std::string CDeviceBase::GetPreviewAddress()
{
    return m_basicData->GetPreviewAddress();
}

SCanvasLimits CDeviceBase::GetCanvasLimits()
{
    return m_basicData->GetCanvasLimits();
}

void CDeviceBase::SetRunInfo(uint64_t info)
{
    m_basicData->SetRunInfo(info);
}

uint64_t CDeviceBase::GetRunInfo()
{
    return m_basicData->GetRunInfo();
}

bool CDeviceBase::SetFrameRate(double rate)
{
    return Marked<MarksDevice("IPrcBasicData", "SetFrameRate")>(m_basicData->SetFrameRate(rate));
}

double CDeviceBase::GetFrameRate()
{
    return m_basicData->GetFrameRate();
}

bool CDeviceBase::AddFirmwareInfos(std::vector<SPrcFirmwareInfo> list)
{
    return Marked<MarksDevice("IPrcBasicData", "AddFirmwareInfos")>(m_basicData->AddFirmwareInfos(list));
}

bool CDeviceBase::RemoveBoardFirmware(const SBoardMask& board)
{
    return Marked<MarksDevice("IPrcBasicData", "RemoveBoardFirmware")>(m_basicData->RemoveBoardFirmware(board));
}
