// IRcvStatusData of the device object: each operation goes to the same
// operation of the feature object; setters named in the marking table
// mark the device modified when they report a change.
#include "device/DeviceBase.h"

#include "device/DeviceMarking.h"
#include "status/RcvStatusData.h"

void CDeviceBase::ClearPortRcvStatus(int32_t globalPortIndex)
{
    m_rcvStatus->ClearPortRcvStatus(globalPortIndex);
}

void CDeviceBase::ClearRcvStatus()
{
    m_rcvStatus->ClearRcvStatus();
}

void CDeviceBase::GetRcvStatusArray(RcvStatusArray& out)
{
    m_rcvStatus->GetRcvStatusArray(out);
}

void CDeviceBase::GetRcvStatusList(RcvStatusMap& out)
{
    m_rcvStatus->GetRcvStatusList(out);
}

void CDeviceBase::GetPortRcvStatusMap(const SOutputMask& port, RcvStatusPortMap& out)
{
    m_rcvStatus->GetPortRcvStatusMap(port, out);
}

bool CDeviceBase::GetRcvStatusByIndex(int32_t globalPortIndex, int32_t index, SReceiverStatus& out)
{
    return m_rcvStatus->GetRcvStatusByIndex(globalPortIndex, index, out);
}

bool CDeviceBase::GetRcvStatus(const SOutputMask& port, int32_t index, SReceiverStatus& out)
{
    return m_rcvStatus->GetRcvStatus(port, index, out);
}

bool CDeviceBase::SetBeaconEnable(const SOutputMask& port, int32_t index, bool on)
{
    return Marked<MarksDevice("IRcvStatusData", "SetBeaconEnable")>(m_rcvStatus->SetBeaconEnable(port, index, on));
}

bool CDeviceBase::SetRcvTestMode(const SOutputMask& port, int32_t index, ERcvTestMode mode, float frameRate)
{
    return Marked<MarksDevice("IRcvStatusData", "SetRcvTestMode")>(m_rcvStatus->SetRcvTestMode(port, index, mode, frameRate));
}

bool CDeviceBase::SetRcvCaliMode(const SOutputMask& port, int32_t index, ERcvCaliMode mode)
{
    return Marked<MarksDevice("IRcvStatusData", "SetRcvCaliMode")>(m_rcvStatus->SetRcvCaliMode(port, index, mode));
}

bool CDeviceBase::SetAllRcvCaliMode(ERcvCaliMode mode)
{
    return Marked<MarksDevice("IRcvStatusData", "SetAllRcvCaliMode")>(m_rcvStatus->SetAllRcvCaliMode(mode));
}

bool CDeviceBase::SetOSDEnable(const SOutputMask& port, int32_t index, bool on)
{
    return Marked<MarksDevice("IRcvStatusData", "SetOSDEnable")>(m_rcvStatus->SetOSDEnable(port, index, on));
}

bool CDeviceBase::SetLargeFont(const SOutputMask& port, int32_t index, bool on)
{
    return Marked<MarksDevice("IRcvStatusData", "SetLargeFont")>(m_rcvStatus->SetLargeFont(port, index, on));
}

bool CDeviceBase::SetRcvColorGamut(const SOutputMask& port, int32_t index, const SPColorGamutInfo& origin, const SPColorGamutInfo& after)
{
    return Marked<MarksDevice("IRcvStatusData", "SetRcvColorGamut")>(m_rcvStatus->SetRcvColorGamut(port, index, origin, after));
}

bool CDeviceBase::ClearCableError(const SOutputMask& port)
{
    return Marked<MarksDevice("IRcvStatusData", "ClearCableError")>(m_rcvStatus->ClearCableError(port));
}

bool CDeviceBase::SetRcvUpgradeStatus(const SOutputMask& port, int32_t index, const SRcvUpgradeStatus& status)
{
    return Marked<MarksDevice("IRcvStatusData", "SetRcvUpgradeStatus")>(m_rcvStatus->SetRcvUpgradeStatus(port, index, status));
}

bool CDeviceBase::SetRcvUpgradeCurStatus(const SOutputMask& port, int32_t index, int32_t curStatus)
{
    return Marked<MarksDevice("IRcvStatusData", "SetRcvUpgradeCurStatus")>(m_rcvStatus->SetRcvUpgradeCurStatus(port, index, curStatus));
}

bool CDeviceBase::ResetAllRcvUpgradeStatus()
{
    return Marked<MarksDevice("IRcvStatusData", "ResetAllRcvUpgradeStatus")>(m_rcvStatus->ResetAllRcvUpgradeStatus());
}

bool CDeviceBase::SetCurBrightness(const SOutputMask& port, int32_t index, float brightness)
{
    return Marked<MarksDevice("IRcvStatusData", "SetCurBrightness")>(m_rcvStatus->SetCurBrightness(port, index, brightness));
}

bool CDeviceBase::SetModuleInfo(const SOutputMask& port, int32_t index, int32_t moduleKey, SPModuleInfo module)
{
    return Marked<MarksDevice("IRcvStatusData", "SetModuleInfo")>(m_rcvStatus->SetModuleInfo(port, index, moduleKey, module));
}

bool CDeviceBase::SetModuleColorGamut(bool after, const SOutputMask& port, int32_t index, int32_t jxIndex, int32_t inIndex, const SPColorGamutInfo& gamut)
{
    return Marked<MarksDevice("IRcvStatusData", "SetModuleColorGamut")>(m_rcvStatus->SetModuleColorGamut(after, port, index, jxIndex, inIndex, gamut));
}

bool CDeviceBase::GetAdvSeamEnable()
{
    return m_rcvStatus->GetAdvSeamEnable();
}

bool CDeviceBase::SetAllAdvSeamEnable(bool on)
{
    return Marked<MarksDevice("IRcvStatusData", "SetAllAdvSeamEnable")>(m_rcvStatus->SetAllAdvSeamEnable(on));
}

int32_t CDeviceBase::GetRcvStatusCount()
{
    return m_rcvStatus->GetRcvStatusCount();
}

int32_t CDeviceBase::GetPortRcvStatusCount(const SOutputMask& port)
{
    return m_rcvStatus->GetPortRcvStatusCount(port);
}
