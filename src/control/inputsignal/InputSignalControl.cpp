// The reads of the input-signal control: each asks the current processor's
// input signals in the model and nothing else (no refresh, no command, no
// event); without a model or processor it answers its fixed default, which
// is not always the model's own default (a viewport of 0 x 0 and type 0
// here, 1920 x 1080 and type 3 inside a default input state).
#include "inputsignal/InputSignalControl.h"

#include <limits>

#include "inputsignal/InputSignalAccess.h"

using tqctl::input::Current;

namespace {

// GetSignalMaskAt's answer both without a model and for an index above 2147483647. No error is
// raised, so a caller has to recognise it by its values: four zeros and a last field of -1.
const SSignalMask kNoInput{0, 0, 0, 0, -1};
// Used by GetLayerLayout alone; the other int32_t reads here fall back to 0.
constexpr int32_t kLayoutWithoutModel = 6;

// The model's answer, or the default without one.
template <class T, class Get>
T Read(T fallback, Get get)
{
    // The model is looked up anew on each read and the pointer is not kept, so a read after a
    // change of processor asks the new one. `get` runs before Read returns, and only with a model,
    // which is why the callers' lambdas may capture their arguments by reference.
    IInputSignal* model = Current();
    // T comes from the fallback alone and the model's answer is converted to it, so a caller picks
    // the result type by its fallback, as with int32_t(0).
    return model ? T(get(*model)) : fallback;
}

} // namespace

// The CSubject:: prefix is needed: this override hides the base's function of the same name, and
// an unqualified call would call itself without end.
void CInputSignalControl::Attach(CObserver* observer) { CSubject::Attach(observer); }
// Takes out one entry only, so an observer attached twice is still told of changes after one
// Detach.
void CInputSignalControl::Detach(CObserver* observer) { CSubject::Detach(observer); }

// The pointer is fetched after the refresh, not before, so it belongs to the processor that is
// current by then. A failed refresh gives null even if a model exists.
IInputSignal* CInputSignalControl::RefreshedModel() { return Refresh() ? Current() : nullptr; }

void CInputSignalControl::GetSignalMaskList(std::vector<SSignalMask>& masks)
{
    // Without a model the list keeps whatever the caller had in it; pass an empty one to tell the
    // cases apart.
    if (IInputSignal* model = Current())
        model->GetSignalMasks(masks);
}

int32_t CInputSignalControl::GetSignalMaskCount()
{
    return Read(int32_t(0), [](IInputSignal& m) { return m.GetSignalMaskCount(); });
}

SSignalMask CInputSignalControl::GetSignalMaskAt(uint32_t index)
{
    // An index beyond the model's int range names no input.
    if (index > uint32_t(std::numeric_limits<int32_t>::max()))
        return kNoInput;
    // The check above keeps this cast from turning a large index negative: 2147483647 still goes
    // to the model, 2147483648 does not.
    return Read(kNoInput, [index](IInputSignal& m) { return m.GetSignalMaskAt(int32_t(index)); });
}

SInputSignalState CInputSignalControl::GetInputSignalState(const SSignalMask& mask)
{
    return Read(SInputSignalState(), [&](IInputSignal& m) { return m.GetInputSource(mask); });
}

bool CInputSignalControl::IsSignalConnected(const SSignalMask& mask)
{
    // False means either not connected or no model to ask.
    return Read(false, [&](IInputSignal& m) { return m.IsSignalConnected(mask); });
}

SSignalTiming CInputSignalControl::GetSignalTiming(const SSignalMask& mask)
{
    return Read(SSignalTiming(), [&](IInputSignal& m) { return m.GetSignalStatus(mask); });
}

SSignalEDID CInputSignalControl::GetSignalEDID(const SSignalMask& mask)
{
    return Read(SSignalEDID(), [&](IInputSignal& m) { return m.GetSignalEDID(mask); });
}

SSignalEDIDRange CInputSignalControl::GetSignalEDIDRange(const SSignalMask& mask)
{
    return Read(SSignalEDIDRange(), [&](IInputSignal& m) { return m.GetSignalEDIDRange(mask); });
}

SSignalFormat CInputSignalControl::GetSignalFormat(const SSignalMask& mask)
{
    return Read(SSignalFormat(), [&](IInputSignal& m) { return m.GetSignalFormat(mask); });
}

// A default record returned without a model carries no mark of it, so a view cannot tell it from
// settings the processor really holds.
SColorAdjustInfo CInputSignalControl::GetSignalColorAdjust(const SSignalMask& mask)
{
    return Read(SColorAdjustInfo(), [&](IInputSignal& m) { return m.GetSignalColorAdjust(mask); });
}

SColorHighlight CInputSignalControl::GetSignalHightlight(const SSignalMask& mask)
{
    return Read(SColorHighlight(), [&](IInputSignal& m) { return m.GetSignalHightlight(mask); });
}

SColorShadow CInputSignalControl::GetSignalShadow(const SSignalMask& mask)
{
    return Read(SColorShadow(), [&](IInputSignal& m) { return m.GetSignalShadow(mask); });
}

SSignalBalance CInputSignalControl::GetSignalBalance(const SSignalMask& mask)
{
    return Read(SSignalBalance(), [&](IInputSignal& m) { return m.GetSignalBalance(mask); });
}

bool CInputSignalControl::GetSignalLowLatency(const SSignalMask& mask)
{
    return Read(false, [&](IInputSignal& m) { return m.GetSignalLowLatency(mask); });
}

SInputColorSpace CInputSignalControl::GetSignalColorspace(const SSignalMask& mask)
{
    return Read(SInputColorSpace(), [&](IInputSignal& m) { return m.GetSignalColorspace(mask); });
}

SSignalRect CInputSignalControl::GetViewportRect(const SSignalMask& mask)
{
    // The conversion sits inside the lambda so that both outcomes have the control's rectangle
    // type.
    return Read(SSignalRect(),
                [&](IInputSignal& m) { return tqctl::input::FromViewport(m.GetViewportRect(mask)); });
}

int32_t CInputSignalControl::GetViewportType(const SSignalMask& mask)
{
    return Read(int32_t(0), [&](IInputSignal& m) { return m.GetViewportType(mask); });
}

bool CInputSignalControl::GetSignalCropSwitch(const SSignalMask& mask)
{
    return Read(false, [&](IInputSignal& m) { return m.GetSignalCropSwitch(mask); });
}

void CInputSignalControl::GetReferenceIn(SReferenceIn& reference)
{
    // Left unchanged without a model, so the caller must initialise it first.
    if (IInputSignal* model = Current())
        reference = model->GetReferenceIn();
}

int32_t CInputSignalControl::GetLayerLayout()
{
    return Read(kLayoutWithoutModel, [](IInputSignal& m) { return m.GetSignalLayerLayoutType(); });
}

SSignalRect CInputSignalControl::GetSignalLayerScaler(const QUuid& layerId)
{
    // Layers are keyed by QUuid in the views and by the model's own id type below, hence ToGuid in
    // each layer read.
    return Read(SSignalRect(),
                [&](IInputSignal& m) { return tqctl::input::FromScaler(m.GetSignalLayerScaler(ToGuid(layerId))); });
}

int32_t CInputSignalControl::GetSignalLayerAspectRatio(const QUuid& layerId)
{
    return Read(int32_t(0), [&](IInputSignal& m) { return m.GetSignalLayerAspectRatio(ToGuid(layerId)); });
}

SSignalLayer CInputSignalControl::GetSignalLayer(const QUuid& layerId)
{
    return Read(SSignalLayer(), [&](IInputSignal& m) { return m.GetSignalLayer(ToGuid(layerId)); });
}

bool CInputSignalControl::GetSignalLayerList(std::vector<SSignalLayer>& layers)
{
    // Without a model this returns false and leaves `layers` as it was.
    return Read(false, [&](IInputSignal& m) { return m.GetSignalLayerList(layers); });
}

int32_t CInputSignalControl::GetSignalLayerZOrder(const QUuid& layerId)
{
    // 0 is also the answer without a model, so it does not prove that the layer exists.
    return Read(int32_t(0), [&](IInputSignal& m) { return m.GetSignalLayerZOrder(ToGuid(layerId)); });
}

bool CInputSignalControl::IsSignalLayerLocked(const QUuid& layerId)
{
    return Read(false, [&](IInputSignal& m) { return m.IsSignalLayerLocked(ToGuid(layerId)); });
}
