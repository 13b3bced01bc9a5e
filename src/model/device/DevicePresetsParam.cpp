// IPresetsParam of the device object: each operation goes to the same
// operation of the feature object; setters named in the marking table
// mark the device modified when they report a change.
#include "device/DeviceBase.h"

#include "device/DeviceMarking.h"
#include "features/PresetsParam.h"

int32_t CDeviceBase::GetPresetCount()
{
    return m_presets->GetPresetCount();
}

bool CDeviceBase::ClearPreset(int32_t index)
{
    return Marked<MarksDevice("IPresetsParam", "ClearPreset")>(m_presets->ClearPreset(index));
}

bool CDeviceBase::IsPresetValid(int32_t index)
{
    return m_presets->IsPresetValid(index);
}

bool CDeviceBase::SetPresetName(int32_t index, const std::string& name)
{
    return Marked<MarksDevice("IPresetsParam", "SetPresetName")>(m_presets->SetPresetName(index, name));
}

SPresetInfo CDeviceBase::GetPresetInfo(int32_t index)
{
    return m_presets->GetPresetInfo(index);
}
