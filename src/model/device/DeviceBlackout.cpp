// IBlackout of the device object: each operation goes to the same
// operation of the feature object; setters named in the marking table
// mark the device modified when they report a change.
#include "device/DeviceBase.h"

#include "device/DeviceMarking.h"
#include "features/Blackout.h"

bool CDeviceBase::SetBlackout(bool blackout)
{
    return Marked<MarksDevice("IBlackout", "SetBlackout")>(m_blackout->SetBlackout(blackout));
}

bool CDeviceBase::GetBlackout()
{
    return m_blackout->GetBlackout();
}

bool CDeviceBase::SetBlackoutFadeTime(double seconds)
{
    return Marked<MarksDevice("IBlackout", "SetBlackoutFadeTime")>(m_blackout->SetBlackoutFadeTime(seconds));
}

double CDeviceBase::GetBlackoutFadeTime()
{
    return m_blackout->GetBlackoutFadeTime();
}
