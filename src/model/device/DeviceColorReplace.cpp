// IColorReplace of the device object: each operation goes to the same
// operation of the feature object; setters named in the marking table
// mark the device modified when they report a change.
#include "device/DeviceBase.h"

#include "device/DeviceMarking.h"
#include "features/ColorReplace.h"

bool CDeviceBase::SetColorReplaceEnable(bool enable)
{
    return Marked<MarksDevice("IColorReplace", "SetColorReplaceEnable")>(m_colorReplace->SetColorReplaceEnable(enable));
}

bool CDeviceBase::GetColorReplaceEnable()
{
    return m_colorReplace->GetColorReplaceEnable();
}

bool CDeviceBase::SetOriTargetColor(const SOriTargetColor& color)
{
    return Marked<MarksDevice("IColorReplace", "SetOriTargetColor")>(m_colorReplace->SetOriTargetColor(color));
}

SOriTargetColor CDeviceBase::GetOriTargetColor()
{
    return m_colorReplace->GetOriTargetColor();
}

bool CDeviceBase::SetReplaceRule(const SReplaceRule& rule)
{
    return Marked<MarksDevice("IColorReplace", "SetReplaceRule")>(m_colorReplace->SetReplaceRule(rule));
}

SReplaceRule CDeviceBase::GetReplaceRule()
{
    return m_colorReplace->GetReplaceRule();
}

bool CDeviceBase::SetColorReplaceShow(const SReplaceShow& show)
{
    return Marked<MarksDevice("IColorReplace", "SetColorReplaceShow")>(m_colorReplace->SetColorReplaceShow(show));
}

SReplaceShow CDeviceBase::GetColorReplaceShow()
{
    return m_colorReplace->GetColorReplaceShow();
}
