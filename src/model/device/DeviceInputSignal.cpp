// IInputSignal of the device object: each operation goes to the same
// operation of the feature object; setters named in the marking table
// mark the device modified when they report a change.
#include "device/DeviceBase.h"

#include "device/DeviceMarking.h"
#include "features/InputSignal.h"

bool CDeviceBase::SetReferenceIn(const SReferenceIn& reference)
{
    return Marked<MarksDevice("IInputSignal", "SetReferenceIn")>(m_inputSignal->SetReferenceIn(reference));
}

SReferenceIn CDeviceBase::GetReferenceIn()
{
    return m_inputSignal->GetReferenceIn();
}

bool CDeviceBase::SetInputSources(const InputSourceList& sources)
{
    return Marked<MarksDevice("IInputSignal", "SetInputSources")>(m_inputSignal->SetInputSources(sources));
}

void CDeviceBase::GetInputSources(InputSourceList& out)
{
    m_inputSignal->GetInputSources(out);
}

bool CDeviceBase::UpdateInputSource(const SInputSourceInfo& source)
{
    return Marked<MarksDevice("IInputSignal", "UpdateInputSource")>(m_inputSignal->UpdateInputSource(source));
}

bool CDeviceBase::RemoveInputSource(const SSignalMask& mask)
{
    return Marked<MarksDevice("IInputSignal", "RemoveInputSource")>(m_inputSignal->RemoveInputSource(mask));
}

void CDeviceBase::GetSignalMasks(SignalMaskList& out)
{
    m_inputSignal->GetSignalMasks(out);
}

int32_t CDeviceBase::GetSignalMaskCount()
{
    return m_inputSignal->GetSignalMaskCount();
}

SSignalMask CDeviceBase::GetSignalMaskAt(int32_t index)
{
    return m_inputSignal->GetSignalMaskAt(index);
}

SInputSourceInfo CDeviceBase::GetInputSource(const SSignalMask& mask)
{
    return m_inputSignal->GetInputSource(mask);
}

bool CDeviceBase::IsSignalConnected(const SSignalMask& mask)
{
    return m_inputSignal->IsSignalConnected(mask);
}

bool CDeviceBase::SetSignalConnected(const SSignalMask& mask, bool connected)
{
    return Marked<MarksDevice("IInputSignal", "SetSignalConnected")>(m_inputSignal->SetSignalConnected(mask, connected));
}

SInputSourceStatus CDeviceBase::GetSignalStatus(const SSignalMask& mask)
{
    return m_inputSignal->GetSignalStatus(mask);
}

bool CDeviceBase::SetSignalEDID(const SSignalMask& mask, const SSignalEDID& edid)
{
    return Marked<MarksDevice("IInputSignal", "SetSignalEDID")>(m_inputSignal->SetSignalEDID(mask, edid));
}

SSignalEDID CDeviceBase::GetSignalEDID(const SSignalMask& mask)
{
    return m_inputSignal->GetSignalEDID(mask);
}

bool CDeviceBase::SetSignalEDIDRange(const SSignalMask& mask, const SSignalEDIDRange& range)
{
    return Marked<MarksDevice("IInputSignal", "SetSignalEDIDRange")>(m_inputSignal->SetSignalEDIDRange(mask, range));
}

SSignalEDIDRange CDeviceBase::GetSignalEDIDRange(const SSignalMask& mask)
{
    return m_inputSignal->GetSignalEDIDRange(mask);
}

bool CDeviceBase::SetSignalFormat(const SSignalMask& mask, const SSignalFormat& format)
{
    return Marked<MarksDevice("IInputSignal", "SetSignalFormat")>(m_inputSignal->SetSignalFormat(mask, format));
}

SSignalFormat CDeviceBase::GetSignalFormat(const SSignalMask& mask)
{
    return m_inputSignal->GetSignalFormat(mask);
}

bool CDeviceBase::SetSignalColorAdjust(const SSignalMask& mask, const SColorAdjustInfo& adjust)
{
    return Marked<MarksDevice("IInputSignal", "SetSignalColorAdjust")>(m_inputSignal->SetSignalColorAdjust(mask, adjust));
}

SColorAdjustInfo CDeviceBase::GetSignalColorAdjust(const SSignalMask& mask)
{
    return m_inputSignal->GetSignalColorAdjust(mask);
}

bool CDeviceBase::SetSignalHightlight(const SSignalMask& mask, const SColorHighlight& highlight)
{
    return Marked<MarksDevice("IInputSignal", "SetSignalHightlight")>(m_inputSignal->SetSignalHightlight(mask, highlight));
}

SColorHighlight CDeviceBase::GetSignalHightlight(const SSignalMask& mask)
{
    return m_inputSignal->GetSignalHightlight(mask);
}

bool CDeviceBase::SetSignalShadow(const SSignalMask& mask, const SColorShadow& shadow)
{
    return Marked<MarksDevice("IInputSignal", "SetSignalShadow")>(m_inputSignal->SetSignalShadow(mask, shadow));
}

SColorShadow CDeviceBase::GetSignalShadow(const SSignalMask& mask)
{
    return m_inputSignal->GetSignalShadow(mask);
}

bool CDeviceBase::SetSignalBalance(const SSignalMask& mask, const SSignalBalance& balance)
{
    return Marked<MarksDevice("IInputSignal", "SetSignalBalance")>(m_inputSignal->SetSignalBalance(mask, balance));
}

SSignalBalance CDeviceBase::GetSignalBalance(const SSignalMask& mask)
{
    return m_inputSignal->GetSignalBalance(mask);
}

bool CDeviceBase::SetSignalLowLatency(const SSignalMask& mask, bool lowLatency)
{
    return Marked<MarksDevice("IInputSignal", "SetSignalLowLatency")>(m_inputSignal->SetSignalLowLatency(mask, lowLatency));
}

bool CDeviceBase::GetSignalLowLatency(const SSignalMask& mask)
{
    return m_inputSignal->GetSignalLowLatency(mask);
}

bool CDeviceBase::SetSignalColorspace(const SSignalMask& mask, const SInputColorSpace& space)
{
    return Marked<MarksDevice("IInputSignal", "SetSignalColorspace")>(m_inputSignal->SetSignalColorspace(mask, space));
}

SInputColorSpace CDeviceBase::GetSignalColorspace(const SSignalMask& mask)
{
    return m_inputSignal->GetSignalColorspace(mask);
}

bool CDeviceBase::SetSignalLayerLayoutType(int32_t layoutType)
{
    return Marked<MarksDevice("IInputSignal", "SetSignalLayerLayoutType")>(m_inputSignal->SetSignalLayerLayoutType(layoutType));
}

int32_t CDeviceBase::GetSignalLayerLayoutType()
{
    return m_inputSignal->GetSignalLayerLayoutType();
}

bool CDeviceBase::SetViewportRect(const SSignalMask& mask, const SViewportRect& rect)
{
    return Marked<MarksDevice("IInputSignal", "SetViewportRect")>(m_inputSignal->SetViewportRect(mask, rect));
}

SViewportRect CDeviceBase::GetViewportRect(const SSignalMask& mask)
{
    return m_inputSignal->GetViewportRect(mask);
}

bool CDeviceBase::SetViewportType(const SSignalMask& mask, int32_t type)
{
    return Marked<MarksDevice("IInputSignal", "SetViewportType")>(m_inputSignal->SetViewportType(mask, type));
}

int32_t CDeviceBase::GetViewportType(const SSignalMask& mask)
{
    return m_inputSignal->GetViewportType(mask);
}

bool CDeviceBase::SetSignalCropSwitch(const SSignalMask& mask, bool crop)
{
    return Marked<MarksDevice("IInputSignal", "SetSignalCropSwitch")>(m_inputSignal->SetSignalCropSwitch(mask, crop));
}

bool CDeviceBase::GetSignalCropSwitch(const SSignalMask& mask)
{
    return m_inputSignal->GetSignalCropSwitch(mask);
}

void CDeviceBase::GetLayerDisplayRects(const SSignalMask& mask, LayerDisplayRectMap& out)
{
    m_inputSignal->GetLayerDisplayRects(mask, out);
}

bool CDeviceBase::SetGlobalHDRInfo(const SGlobalHDRInfo& info)
{
    return Marked<MarksDevice("IInputSignal", "SetGlobalHDRInfo")>(m_inputSignal->SetGlobalHDRInfo(info));
}

SGlobalHDRInfo CDeviceBase::GetGlobalHDRInfo()
{
    return m_inputSignal->GetGlobalHDRInfo();
}

bool CDeviceBase::AddSignalLayer(const SUUID& id, const SSignalLayer& layer)
{
    return Marked<MarksDevice("IInputSignal", "AddSignalLayer")>(m_inputSignal->AddSignalLayer(id, layer));
}

SSignalLayer CDeviceBase::GetSignalLayer(const SUUID& id)
{
    return m_inputSignal->GetSignalLayer(id);
}

bool CDeviceBase::DeleteSignalLayer(const SUUID& id)
{
    return Marked<MarksDevice("IInputSignal", "DeleteSignalLayer")>(m_inputSignal->DeleteSignalLayer(id));
}

bool CDeviceBase::ClearSignalLayers()
{
    return Marked<MarksDevice("IInputSignal", "ClearSignalLayers")>(m_inputSignal->ClearSignalLayers());
}

bool CDeviceBase::GetSignalLayerList(SignalLayerList& out)
{
    return m_inputSignal->GetSignalLayerList(out);
}

bool CDeviceBase::SetSignalLayerScaler(const SUUID& id, const SScalerRect& rect)
{
    return Marked<MarksDevice("IInputSignal", "SetSignalLayerScaler")>(m_inputSignal->SetSignalLayerScaler(id, rect));
}

SScalerRect CDeviceBase::GetSignalLayerScaler(const SUUID& id)
{
    return m_inputSignal->GetSignalLayerScaler(id);
}

bool CDeviceBase::SetSignalLayerAspectRatio(const SUUID& id, int32_t ratio)
{
    return Marked<MarksDevice("IInputSignal", "SetSignalLayerAspectRatio")>(m_inputSignal->SetSignalLayerAspectRatio(id, ratio));
}

int32_t CDeviceBase::GetSignalLayerAspectRatio(const SUUID& id)
{
    return m_inputSignal->GetSignalLayerAspectRatio(id);
}

SSignalMask CDeviceBase::GetLayerInputSource(const SUUID& id)
{
    return m_inputSignal->GetLayerInputSource(id);
}

bool CDeviceBase::SetSignalLayerZOrder(const SUUID& id, int32_t zValue)
{
    return Marked<MarksDevice("IInputSignal", "SetSignalLayerZOrder")>(m_inputSignal->SetSignalLayerZOrder(id, zValue));
}

int32_t CDeviceBase::GetSignalLayerZOrder(const SUUID& id)
{
    return m_inputSignal->GetSignalLayerZOrder(id);
}

bool CDeviceBase::LockSignalLayer(const SUUID& id, bool lock)
{
    return Marked<MarksDevice("IInputSignal", "LockSignalLayer")>(m_inputSignal->LockSignalLayer(id, lock));
}

bool CDeviceBase::IsSignalLayerLocked(const SUUID& id)
{
    return m_inputSignal->IsSignalLayerLocked(id);
}

bool CDeviceBase::SetLayerInputSource(const SUUID& id, const SSignalMask& mask)
{
    return Marked<MarksDevice("IInputSignal", "SetLayerInputSource")>(m_inputSignal->SetLayerInputSource(id, mask));
}
