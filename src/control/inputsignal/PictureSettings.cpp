// How a processor takes in the picture of its inputs: the EDID and input
// colour space of one input, six settings applied to a list of inputs, and
// the HDR setting of every selected processor. Each goes to the processor
// first; the model keeps the caller's values unchanged (doubles included)
// and observers hear event 2 when a stored value changed.
//
// Doubles travel as scaled integers: the EDID frame rate in hundredths of a
// hertz, chromaticities in ten-thousandths, the PQ gain in hundredths (the
// near-integer rule of ScaledValue.h, so 59.94 Hz is 5994); highlight and
// shadow in whole units, truncated.
#include "TQHVNDevice/IPelorinOP.h"
#include "TQHVNDevice/PelorinPictureArgs.h"
#include "base/ScaledValue.h"
#include "base/SelectedProcessors.h"
#include "inputsignal/InputSignalAccess.h"
#include "inputsignal/InputSignalControl.h"

using tqctl::Scaled;
using tqctl::Truncated;

namespace {

constexpr double kFrameRateFactor = 100.0;
constexpr double kChromaticityFactor = 10000.0;
constexpr double kGainFactor = 100.0;

SPrcSignalRgb RgbCommand(const SSignalMask& mask, double red, double green, double blue)
{
    return SPrcSignalRgb{mask, Truncated(red), Truncated(green), Truncated(blue)};
}

} // namespace

void CInputSignalControl::SetSignalEDID(const SSignalMask& mask, const SSignalEDID& edid)
{
    if (!Refresh())
        return;
    const SPrcSignalEdid command{mask,      edid.width, edid.height, Scaled(edid.frameRate, kFrameRateFactor),
                                 edid.SelectIndex, edid.bitDepth};
    if (m_pPelorinOP->SetSignalEDID(tqctl::CurPrcId(), command) < 0)
        return;
    IInputSignal* model = tqctl::input::Current();
    if (model && model->SetSignalEDID(mask, edid))
        Notify(kEventPictureChanged);
}

void CInputSignalControl::SetSignalColorspace(const SSignalMask& mask, const SInputColorSpace& space)
{
    if (!Refresh())
        return;
    // The colour temperature is the model's alone.
    SPrcColorSpace command;
    command.signal = mask;
    command.globalSelect = space.enQuickSet;
    command.redSelect = space.enRedColorSpace;
    command.redX = Scaled(space.redTargetX, kChromaticityFactor);
    command.redY = Scaled(space.redTargetY, kChromaticityFactor);
    command.greenSelect = space.enGreenColorSpace;
    command.greenX = Scaled(space.greenTargetX, kChromaticityFactor);
    command.greenY = Scaled(space.greenTargetY, kChromaticityFactor);
    command.blueSelect = space.enBlueColorSpace;
    command.blueX = Scaled(space.blueTargetX, kChromaticityFactor);
    command.blueY = Scaled(space.blueTargetY, kChromaticityFactor);
    command.whiteSelect = space.enWhitePointType;
    command.whiteX = Scaled(space.whiteTargetX, kChromaticityFactor);
    command.whiteY = Scaled(space.whiteTargetY, kChromaticityFactor);
    command.hdmiConvert = space.bHDMInfoframe;
    if (m_pPelorinOP->SetSignalColorspace(tqctl::CurPrcId(), command) < 0)
        return;
    IInputSignal* model = tqctl::input::Current();
    if (model && model->SetSignalColorspace(mask, space))
        Notify(kEventPictureChanged);
}

// One refused input does not keep the value from the others, nor from
// itself in the model: the list is one edit.
template <class Send, class Store>
void CInputSignalControl::SetOnInputs(const QList<SSignalMask>& masks, Send send, Store store)
{
    if (!Refresh())
        return;
    const SUUID processor = tqctl::CurPrcId();
    bool accepted = false;
    for (const SSignalMask& mask : masks) {
        if (send(*m_pPelorinOP, processor, mask) >= 0)
            accepted = true;
    }
    if (!accepted)
        return;
    IInputSignal* model = tqctl::input::Current();
    if (!model)
        return;
    bool changed = false;
    for (const SSignalMask& mask : masks)
        changed = store(*model, mask) || changed;
    if (changed)
        Notify(kEventPictureChanged);
}

void CInputSignalControl::SetSignalFormat(const QList<SSignalMask>& masks, const SSignalFormat& format)
{
    SetOnInputs(
        masks,
        [&](IPelorinOP& op, const SUUID& prc, const SSignalMask& mask) {
            return op.SetSignalFormat(prc, SPrcSignalFormat{mask, format.eColorFormat, format.eQuanRange});
        },
        [&](IInputSignal& model, const SSignalMask& mask) { return model.SetSignalFormat(mask, format); });
}

void CInputSignalControl::SetSignalColorAdjust(const QList<SSignalMask>& masks, const SColorAdjustInfo& adjust)
{
    SetOnInputs(
        masks,
        [&](IPelorinOP& op, const SUUID& prc, const SSignalMask& mask) {
            return op.SetSignalColorAdjust(prc, SPrcSignalColorAdjust{mask, adjust.dBlackLevel, adjust.dConstrast,
                                                                      adjust.dHue, adjust.dSaturation});
        },
        [&](IInputSignal& model, const SSignalMask& mask) { return model.SetSignalColorAdjust(mask, adjust); });
}

void CInputSignalControl::SetSignalHightlight(const QList<SSignalMask>& masks, const SColorHighlight& highlight)
{
    SetOnInputs(
        masks,
        [&](IPelorinOP& op, const SUUID& prc, const SSignalMask& mask) {
            return op.SetSignalHightlight(prc, RgbCommand(mask, highlight.dRedHightlight, highlight.dGreenHightlight,
                                                          highlight.dBlueHightlight));
        },
        [&](IInputSignal& model, const SSignalMask& mask) { return model.SetSignalHightlight(mask, highlight); });
}

void CInputSignalControl::SetSignalShadow(const QList<SSignalMask>& masks, const SColorShadow& shadow)
{
    SetOnInputs(
        masks,
        [&](IPelorinOP& op, const SUUID& prc, const SSignalMask& mask) {
            return op.SetSignalShadow(
                prc, RgbCommand(mask, shadow.dRedShadow, shadow.dGreenShadow, shadow.dBlueShadow));
        },
        [&](IInputSignal& model, const SSignalMask& mask) { return model.SetSignalShadow(mask, shadow); });
}

void CInputSignalControl::SetSignalBalance(const QList<SSignalMask>& masks, const SSignalBalance& balance)
{
    SetOnInputs(
        masks,
        [&](IPelorinOP& op, const SUUID& prc, const SSignalMask& mask) {
            return op.SetSignalBalance(
                prc, SPrcSignalBalance{mask, balance.iBalance, balance.iDeEmphasis, balance.iOutputSwing});
        },
        [&](IInputSignal& model, const SSignalMask& mask) { return model.SetSignalBalance(mask, balance); });
}

void CInputSignalControl::SetSignalLowLatency(const QList<SSignalMask>& masks, bool lowLatency)
{
    SetOnInputs(
        masks,
        [&](IPelorinOP& op, const SUUID& prc, const SSignalMask& mask) {
            return op.SetSignalLowLatency(prc, SPrcSignalLowLatency{mask, lowLatency});
        },
        [&](IInputSignal& model, const SSignalMask& mask) { return model.SetSignalLowLatency(mask, lowLatency); });
}

// Each selected processor stands alone: a refusal or a missing model only
// skips that one; one event however many stored a change.
void CInputSignalControl::SetGlobalHDRInfo(const SGlobalHDRInfo& info)
{
    if (!Refresh())
        return;
    const SPrcGlobalHdr command{info.eHDRFormat,      info.bPQMaxCLLOverrideOnOff,
                                info.iPQMaxCLLOverrideValue, Scaled(info.dPQGain, kGainFactor),
                                info.bPQAutoBrighten, info.bHLGHDRDynamicCalibration};
    bool changed = false;
    for (const SUUID& processor : tqctl::SelectedOnlineWithProject()) {
        if (m_pPelorinOP->SetGlobalHDRInfo(processor, command) < 0)
            continue;
        IInputSignal* model = tqctl::input::OfProcessor(processor);
        if (model && model->SetGlobalHDRInfo(info))
            changed = true;
    }
    if (changed)
        Notify(kEventPictureChanged);
}

SGlobalHDRInfo CInputSignalControl::GetGlobalHDRInfo()
{
    for (const SUUID& processor : tqctl::SelectedOnlineWithProject()) {
        if (IInputSignal* model = tqctl::input::OfProcessor(processor))
            return model->GetGlobalHDRInfo();
    }
    return SGlobalHDRInfo();
}

SGlobalHDRInfo CInputSignalControl::GetProcessorGlobalHDRInfo(const QUuid& processor)
{
    IInputSignal* model = tqctl::input::OfProcessor(ToGuid(processor));
    return model ? model->GetGlobalHDRInfo() : SGlobalHDRInfo();
}
