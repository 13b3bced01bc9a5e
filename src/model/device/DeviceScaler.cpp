// IScaler of the device object: each operation goes to the same
// operation of the feature object; setters named in the marking table
// mark the device modified when they report a change.
#include "device/DeviceBase.h"

#include "device/DeviceMarking.h"
#include "features/Scaler.h"

bool CDeviceBase::SetScalerEnable(bool enable)
{
    return Marked<MarksDevice("IScaler", "SetScalerEnable")>(m_scaler->SetScalerEnable(enable));
}

bool CDeviceBase::GetScalerEnable()
{
    return m_scaler->GetScalerEnable();
}

bool CDeviceBase::SetViewportSize(const SAreaRect& viewport)
{
    return Marked<MarksDevice("IScaler", "SetViewportSize")>(m_scaler->SetViewportSize(viewport));
}

SAreaRect CDeviceBase::GetViewportSize()
{
    return m_scaler->GetViewportSize();
}

bool CDeviceBase::SetZoomMode(int32_t mode)
{
    return Marked<MarksDevice("IScaler", "SetZoomMode")>(m_scaler->SetZoomMode(mode));
}

int32_t CDeviceBase::GetZoomMode()
{
    return m_scaler->GetZoomMode();
}

bool CDeviceBase::SetAspectRatio(int32_t ratio)
{
    return Marked<MarksDevice("IScaler", "SetAspectRatio")>(m_scaler->SetAspectRatio(ratio));
}

int32_t CDeviceBase::GetAspectRatio()
{
    return m_scaler->GetAspectRatio();
}

bool CDeviceBase::SetActiveAreaRect(const SAreaRect& area)
{
    return Marked<MarksDevice("IScaler", "SetActiveAreaRect")>(m_scaler->SetActiveAreaRect(area));
}

SAreaRect CDeviceBase::GetActiveAreaRect()
{
    return m_scaler->GetActiveAreaRect();
}
