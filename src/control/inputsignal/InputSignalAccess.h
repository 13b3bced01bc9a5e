#pragma once
// What the input-signal control's files share: the model's input-signal
// feature of the current processor (or of one given by id), and the
// control's rectangle in the model's two forms.
#include "VelmoraTQControl/IInputSignalControl.h"
#include "VelmoraTQModel/IInputSignal.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "base/ModelAccess.h"

namespace tqctl::input {

// The current processor's input signals, or null without a model or
// processor.
inline IInputSignal* Current() { return CurFeature<IInputSignal>(tqiid::IInputSignal); }
inline IInputSignal* OfProcessor(const SUUID& id) { return DeviceFeature<IInputSignal>(id, tqiid::IInputSignal); }

inline SViewportRect ToViewport(const SSignalRect& r) { return SViewportRect{r.x, r.y, r.width, r.height}; }
inline SScalerRect ToScaler(const SSignalRect& r) { return SScalerRect{r.x, r.y, r.width, r.height}; }
inline SSignalRect FromViewport(const SViewportRect& r) { return SSignalRect{r.x, r.y, r.width, r.height}; }
inline SSignalRect FromScaler(const SScalerRect& r)
{
    return SSignalRect{r.sScalerRectx, r.sScalerRecty, r.sScalerRectw, r.sScalerRecth};
}

} // namespace tqctl::input
