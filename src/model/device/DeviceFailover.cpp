// IFailover of the device object: each operation goes to the same
// operation of the feature object; setters named in the marking table
// mark the device modified when they report a change.
#include "device/DeviceBase.h"

#include "device/DeviceMarking.h"
#include "features/Failover.h"

bool CDeviceBase::SetFailOverRole(int32_t role)
{
    return Marked<MarksDevice("IFailover", "SetFailOverRole")>(m_failover->SetFailOverRole(role));
}

int32_t CDeviceBase::GetFailOverRole()
{
    return m_failover->GetFailOverRole();
}

bool CDeviceBase::SetFailoverBehavior(int32_t behavior)
{
    return Marked<MarksDevice("IFailover", "SetFailoverBehavior")>(m_failover->SetFailoverBehavior(behavior));
}

int32_t CDeviceBase::GetFailoverBehavior()
{
    return m_failover->GetFailoverBehavior();
}

bool CDeviceBase::SetForbiddenVSyncSwitch(bool forbidden)
{
    return Marked<MarksDevice("IFailover", "SetForbiddenVSyncSwitch")>(m_failover->SetForbiddenVSyncSwitch(forbidden));
}

bool CDeviceBase::GetForbiddenVSyncSwitch()
{
    return m_failover->GetForbiddenVSyncSwitch();
}
