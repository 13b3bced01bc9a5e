// Which part of an input's picture the processor uses, and how the signal
// layers are laid out. The processor takes the viewport rectangle and its
// type (the cut's zoom mode) in one command, so changing one sends the
// other as the model holds it. Observers hear event 3 after a stored
// change.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "TQHVNDevice/IPelorinOP.h"
#include "TQHVNDevice/PelorinLayoutArgs.h"
#include "inputsignal/InputSignalAccess.h"
#include "inputsignal/InputSignalControl.h"

namespace {

// The size a viewport is kept inside when the input shows no signal.
constexpr int32_t kNoSignalWidth = 3840;
constexpr int32_t kNoSignalHeight = 2160;

int32_t Clamped(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

// One side of the rectangle moved back inside the signal without changing
// its length: a start that ends beyond the signal moves to signal minus
// length (negative for a rectangle longer than the signal); a start before
// the signal stays. Sums are taken wide so a huge rectangle cannot wrap
// into looking inside.
int32_t MovedInside(int32_t start, int32_t length, int32_t signal)
{
    if (int64_t(start) + length > signal)
        return Clamped(int64_t(signal) - length);
    return start;
}

SPrcSignalCut CutCommand(const SSignalMask& mask, const SViewportRect& rect, int32_t type)
{
    return SPrcSignalCut{mask, SPrcScalerRect{rect.x, rect.y, rect.width, rect.height, type}};
}

} // namespace

void CInputSignalControl::SetViewportRect(const SSignalMask& mask, const SSignalRect& rect)
{
    IInputSignal* model = RefreshedModel();
    if (!model)
        return;
    const SInputSourceStatus timing = model->GetSignalStatus(mask);
    int32_t signalWidth = kNoSignalWidth, signalHeight = kNoSignalHeight;
    // The processor's 32-bit area: one that wraps to 0 is no signal.
    const uint32_t area = uint32_t(timing.iResolutionWidth) * uint32_t(timing.iResolutionHeight);
    if (model->IsSignalConnected(mask) && area != 0) {
        signalWidth = timing.iResolutionWidth;
        signalHeight = timing.iResolutionHeight;
    }
    SViewportRect moved = tqctl::input::ToViewport(rect);
    moved.x = MovedInside(rect.x, rect.width, signalWidth);
    moved.y = MovedInside(rect.y, rect.height, signalHeight);
    if (m_pPelorinOP->SetSignalCutInfo(tqctl::CurPrcId(), CutCommand(mask, moved, model->GetViewportType(mask))) < 0)
        return;
    if (model->SetViewportRect(mask, moved))
        Notify(kEventLayersChanged);
}

void CInputSignalControl::SetViewportType(const SSignalMask& mask, int32_t type)
{
    IInputSignal* model = RefreshedModel();
    if (!model)
        return;
    if (m_pPelorinOP->SetSignalCutInfo(tqctl::CurPrcId(), CutCommand(mask, model->GetViewportRect(mask), type)) < 0)
        return;
    if (model->SetViewportType(mask, type))
        Notify(kEventLayersChanged);
}

void CInputSignalControl::SetSignalCropSwitch(const SSignalMask& mask, bool crop)
{
    IInputSignal* model = RefreshedModel();
    if (!model)
        return;
    if (m_pPelorinOP->SetSignalCropSwith(tqctl::CurPrcId(), SPrcSignalCrop{mask, crop}) < 0)
        return;
    if (model->SetSignalCropSwitch(mask, crop))
        Notify(kEventLayersChanged);
}

// The layout goes out before the model is looked for, so without one the
// processor has it and the answer is false.
bool CInputSignalControl::SetLayerLayout(int32_t layoutType, bool notify)
{
    if (!Refresh())
        return false;
    if (m_pPelorinOP->SetLayerLayoutInfo(tqctl::CurPrcId(), layoutType) < 0)
        return false;
    IInputSignal* model = tqctl::input::Current();
    if (!model)
        return false;
    if (model->SetSignalLayerLayoutType(layoutType) && notify)
        Notify(kEventLayersChanged);
    return true;
}
