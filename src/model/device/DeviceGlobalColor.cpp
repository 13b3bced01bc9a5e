// IGlobalColor of the device object: each operation goes to the same
// operation of the feature object; setters named in the marking table
// mark the device modified when they report a change.
#include "device/DeviceBase.h"

#include "device/DeviceMarking.h"
#include "features/GlobalColor.h"

bool CDeviceBase::SetGlobalBrightness(int32_t brightness)
{
    return Marked<MarksDevice("IGlobalColor", "SetGlobalBrightness")>(m_globalColor->SetGlobalBrightness(brightness));
}

int32_t CDeviceBase::GetGlobalBrightness()
{
    return m_globalColor->GetGlobalBrightness();
}

bool CDeviceBase::SetBrightnessOverdrive(bool on)
{
    return Marked<MarksDevice("IGlobalColor", "SetBrightnessOverdrive")>(m_globalColor->SetBrightnessOverdrive(on));
}

bool CDeviceBase::GetBrightnessOverdrive()
{
    return m_globalColor->GetBrightnessOverdrive();
}

bool CDeviceBase::SetColorTemperatureOnOff(bool on)
{
    return Marked<MarksDevice("IGlobalColor", "SetColorTemperatureOnOff")>(m_globalColor->SetColorTemperatureOnOff(on));
}

bool CDeviceBase::GetColorTemperatureOnOff()
{
    return m_globalColor->GetColorTemperatureOnOff();
}

bool CDeviceBase::SetGlobalColorTemperature(int32_t kelvin)
{
    return Marked<MarksDevice("IGlobalColor", "SetGlobalColorTemperature")>(m_globalColor->SetGlobalColorTemperature(kelvin));
}

int32_t CDeviceBase::GetGlobalColorTemperature()
{
    return m_globalColor->GetGlobalColorTemperature();
}

bool CDeviceBase::SetGamma(double gamma)
{
    return Marked<MarksDevice("IGlobalColor", "SetGamma")>(m_globalColor->SetGamma(gamma));
}

double CDeviceBase::GetGamma()
{
    return m_globalColor->GetGamma();
}

bool CDeviceBase::SetLightScience(uint16_t flags)
{
    return Marked<MarksDevice("IGlobalColor", "SetLightScience")>(m_globalColor->SetLightScience(flags));
}

uint16_t CDeviceBase::GetLightScience()
{
    return m_globalColor->GetLightScience();
}

bool CDeviceBase::SetColorGain(const SColorGain& gain)
{
    return Marked<MarksDevice("IGlobalColor", "SetColorGain")>(m_globalColor->SetColorGain(gain));
}

SColorGain CDeviceBase::GetColorGain()
{
    return m_globalColor->GetColorGain();
}

bool CDeviceBase::SetBrightnessAdjustType(uint64_t packed)
{
    return Marked<MarksDevice("IGlobalColor", "SetBrightnessAdjustType")>(m_globalColor->SetBrightnessAdjustType(packed));
}

uint64_t CDeviceBase::GetBrightnessAdjustType()
{
    return m_globalColor->GetBrightnessAdjustType();
}

bool CDeviceBase::SetGrayscaleOptimization(bool on)
{
    return Marked<MarksDevice("IGlobalColor", "SetGrayscaleOptimization")>(m_globalColor->SetGrayscaleOptimization(on));
}

bool CDeviceBase::GetGrayscaleOptimization()
{
    return m_globalColor->GetGrayscaleOptimization();
}

bool CDeviceBase::SetThermalEffectRemoval(const SThermalEffectRemoval& value)
{
    return Marked<MarksDevice("IGlobalColor", "SetThermalEffectRemoval")>(m_globalColor->SetThermalEffectRemoval(value));
}

SThermalEffectRemoval CDeviceBase::GetThermalEffectRemoval()
{
    return m_globalColor->GetThermalEffectRemoval();
}

bool CDeviceBase::SetPeakBrightness(uint64_t packed)
{
    return Marked<MarksDevice("IGlobalColor", "SetPeakBrightness")>(m_globalColor->SetPeakBrightness(packed));
}

uint64_t CDeviceBase::GetPeakBrightness()
{
    return m_globalColor->GetPeakBrightness();
}
