// IDynaGamut of the device object: each operation goes to the same
// operation of the feature object; setters named in the marking table
// mark the device modified when they report a change.
#include "device/DeviceBase.h"

#include "device/DeviceMarking.h"
#include "features/DynaGamut.h"

bool CDeviceBase::SetDynaOnOff(bool on)
{
    return Marked<MarksDevice("IDynaGamut", "SetDynaOnOff")>(m_dynaGamut->SetDynaOnOff(on));
}

bool CDeviceBase::GetDynaOnOff()
{
    return m_dynaGamut->GetDynaOnOff();
}

bool CDeviceBase::SetDynaColorSpace(const SDynaColorSpace& space)
{
    return Marked<MarksDevice("IDynaGamut", "SetDynaColorSpace")>(m_dynaGamut->SetDynaColorSpace(space));
}

SDynaColorSpace CDeviceBase::GetDynaColorSpace()
{
    return m_dynaGamut->GetDynaColorSpace();
}

bool CDeviceBase::SetCustomColorGamut(const SDColorGamutInfo& gamut)
{
    return Marked<MarksDevice("IDynaGamut", "SetCustomColorGamut")>(m_dynaGamut->SetCustomColorGamut(gamut));
}

SDColorGamutInfo CDeviceBase::GetCustomColorGamut()
{
    return m_dynaGamut->GetCustomColorGamut();
}

const DynaGamutLumaMap* CDeviceBase::GetDynaGamutLuma()
{
    return m_dynaGamut->GetDynaGamutLuma();
}

bool CDeviceBase::SetDynaGamutLumaPercent(uint32_t paramId, int32_t value)
{
    return Marked<MarksDevice("IDynaGamut", "SetDynaGamutLumaPercent")>(m_dynaGamut->SetDynaGamutLumaPercent(paramId, value));
}

void CDeviceBase::ClearDynaGamutLuma()
{
    m_dynaGamut->ClearDynaGamutLuma();
}

bool CDeviceBase::SetDynaColorTempAdjust(bool on)
{
    return Marked<MarksDevice("IDynaGamut", "SetDynaColorTempAdjust")>(m_dynaGamut->SetDynaColorTempAdjust(on));
}

bool CDeviceBase::GetDynaColorTempAdjust()
{
    return m_dynaGamut->GetDynaColorTempAdjust();
}
