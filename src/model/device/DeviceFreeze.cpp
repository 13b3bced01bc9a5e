// IFreeze of the device object: each operation goes to the same
// operation of the feature object; setters named in the marking table
// mark the device modified when they report a change.
#include "device/DeviceBase.h"

#include "device/DeviceMarking.h"
#include "features/Freeze.h"

bool CDeviceBase::SetFreeze(bool freeze)
{
    return Marked<MarksDevice("IFreeze", "SetFreeze")>(m_freeze->SetFreeze(freeze));
}

bool CDeviceBase::GetFreeze()
{
    return m_freeze->GetFreeze();
}
