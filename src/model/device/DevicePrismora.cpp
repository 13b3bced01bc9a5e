// IPrismora of the device object: each operation goes to the same
// operation of the feature object; setters named in the marking table
// mark the device modified when they report a change.
#include "device/DeviceBase.h"

#include "device/DeviceMarking.h"
#include "features/Prismora.h"

bool CDeviceBase::SetPrismoraEnable(bool enable)
{
    return Marked<MarksDevice("IPrismora", "SetPrismoraEnable")>(m_prismora->SetPrismoraEnable(enable));
}

bool CDeviceBase::GetPrismoraEnable()
{
    return m_prismora->GetPrismoraEnable();
}

bool CDeviceBase::SetPrismoraList(const SPrismoraList& list)
{
    return Marked<MarksDevice("IPrismora", "SetPrismoraList")>(m_prismora->SetPrismoraList(list));
}

SPrismoraList CDeviceBase::GetPrismoraList()
{
    return m_prismora->GetPrismoraList();
}

bool CDeviceBase::SetColorHSV(int32_t index, const SPrismoraHSV& color)
{
    return Marked<MarksDevice("IPrismora", "SetColorHSV")>(m_prismora->SetColorHSV(index, color));
}

SPrismoraHSV CDeviceBase::GetColorHSV(int32_t index)
{
    return m_prismora->GetColorHSV(index);
}

bool CDeviceBase::SetColorRGB(int32_t index, const SPrismoraRGB& color)
{
    return Marked<MarksDevice("IPrismora", "SetColorRGB")>(m_prismora->SetColorRGB(index, color));
}

SPrismoraRGB CDeviceBase::GetColorRGB(int32_t index)
{
    return m_prismora->GetColorRGB(index);
}
