// Writes to one receiving card: serial number, parameter id, luminance (its
// maximum brightness) and colour gamut of its cabinet, test pattern,
// locating beacon, colour correction and brightness. Each goes to the card
// of the selected processor; what the views show of it goes into the
// current processor's receiver-status model only after the card took it.
// The writes the views start select every card of the port first, so that
// no selection an earlier operation left keeps the card from its packs
// (CardSelection.h); those the configuration runs step by step go inside
// the configuration's own selection. The test pattern, beacon and colour
// correction are read back from the card and sent again while it shows
// something else (CardSettingWrite.h).
#include "rcvop/RcvOperationControl.h"

#include <set>

#include "TQHVNDevice/IReceiverOP.h"
#include "VelmoraTQModel/IRcvStatusData.h"
#include "rcvop/CardBrightness.h"
#include "rcvop/CardReadBack.h"
#include "rcvop/CardSettingWrite.h"
#include "rcvop/CardWriteRecords.h"
#include "rcvop/CardWriteTarget.h"
#include "rcvop/RcvStatusBuilder.h"
#include "tqcommon/Clock.h"

using tqctl::ESelection;
using tqctl::SCardSetting;
using tqctl::SCardWriteOutcome;
using tqctl::SCardWriteTarget;

namespace {

constexpr int32_t kNoTarget = -1;
constexpr int32_t kNotConfirmed = -1;
constexpr int32_t kSettleMs = 10;
// Colour-correction kinds of the card's correction switch.
constexpr uint8_t kCorrectionOff = 0;
constexpr uint8_t kColorCorrection = 0x99;
constexpr uint8_t kSourceOfCard = 0;

// The steps of a flash write the configuration worker runs one by one.
constexpr int32_t kStepErase = 1;
constexpr int32_t kStepWait = 2;
constexpr int32_t kStepWriteOnly = 3;

// A setting to the one card, by its index, read back and sent again while
// it shows something else (CardSettingWrite.h); the outcome is kept for
// GetCardWriteFaults. The first refusal's own result, -1 when the card does
// not answer the read-back or shows something else, else the last result.
int32_t WriteOneSetting(const SCardWriteTarget& t, const SOutputMask& mask, int32_t card, SCardSetting setting)
{
    int32_t refusal = 0;
    int32_t last = 0;
    const auto send = setting.send;
    setting.send = [&](int32_t p, int32_t c) {
        last = send(p, c);
        if (last < 0 && refusal >= 0)
            refusal = last;
        return last;
    };
    setting.byIndexOnly = true;
    tqctl::CCardReadBack reads(t);
    SCardWriteOutcome outcome;
    tqctl::WritePortSetting(t, tqctl::CurrentCardStatus(), mask, {card}, setting, reads, outcome);
    tqctl::KeepWriteOutcome(outcome);
    if (refusal < 0)
        return refusal;
    return outcome.AllConfirmed() ? last : kNotConfirmed;
}

} // namespace

int32_t CRcvOperationControl::WriteCabinetSN(int32_t port, int32_t card, const QString& serial)
{
    SCardWriteTarget t;
    if (!tqctl::FindPortTarget(port, t))
        return kNoTarget;
    const SCabinetSerialRecord record = tqctl::CabinetSerialRecord(serial);
    return t.op->SendCabinetSN(t.link, port, card, &record);
}

bool CRcvOperationControl::WriteCabinetColorGamut(int32_t port, int32_t card, const SPColorGamutInfo& origin,
                                                  const SPColorGamutInfo& after)
{
    SCardWriteTarget t;
    if (!tqctl::FindPortTarget(port, t))
        return false;
    if (t.op->WriteCabinetColorGamut(t.link, port, card, &origin, &after) < 0)
        return false;
    if (IRcvStatusData* status = tqctl::CurrentCardStatus())
        status->SetRcvColorGamut(GetPortInfo(port), card, origin, after);
    return true;
}

int32_t CRcvOperationControl::WriteCabinetParamId(int32_t port, int32_t card, const SCabinetParam& cabinet,
                                                  bool zazZero, int32_t step)
{
    SCardWriteTarget t;
    if (!tqctl::FindWriteTarget(ESelection::ExactlyOne, t))
        return kNoTarget;
    const SColorBlockRecord record = tqctl::CardParamIdRecord(cabinet.paramID, zazZero);
    switch (step) {
    case kStepErase:
        return t.op->EraseColorBlock(t.link, port, card);
    case kStepWait:
        return t.op->WaitAfterErase();
    case kStepWriteOnly:
        return t.op->WriteColorBlockNoErase(t.link, port, card, &record);
    default:
        return t.op->WriteColorBlock(t.link, port, card, &record);
    }
}

int32_t CRcvOperationControl::WriteCabinetLuminance(int32_t port, int32_t card, uint16_t luminance, int32_t step)
{
    SCardWriteTarget t;
    if (!tqctl::FindWriteTarget(ESelection::ExactlyOne, t))
        return kNoTarget;
    int32_t result = 0;
    switch (step) {
    case kStepErase:
        return t.op->EraseColorBlock2(t.link, port, card);
    case kStepWait:
        return t.op->WaitAfterErase2();
    case kStepWriteOnly:
        result = t.op->WriteBlock241ValueNoErase(t.link, port, card, luminance);
        break;
    default:
        result = t.op->WriteBlock241Value(t.link, port, card, luminance);
        break;
    }
    // The luminance is the card's maximum brightness, which the panel's nits
    // are reckoned from: recorded at once, as the card's next detection
    // reads it back.
    if (result >= 0) {
        const SOutputMask mask = GetPortInfo(port);
        SReceiverStatus held;
        IRcvStatusData* status = tqctl::CurrentCardStatus();
        if (status && status->GetRcvStatus(mask, card, held)) {
            held.maxBrightness = tqctl::MaxBrightnessOfWritten(luminance);
            status->SetRcvStatus(mask, held);
        }
    }
    return result;
}

int32_t CRcvOperationControl::SetOneRcvTestMode(int32_t port, int32_t card, ERcvTestMode mode, float frameRate)
{
    SCardWriteTarget t;
    if (!tqctl::FindWriteTarget(ESelection::ExactlyOne, t))
        return kNoTarget;
    const SRcvTestModeParam record = tqctl::TestModeRecord(mode, frameRate);
    const int32_t result = WriteOneSetting(
        t, GetPortInfo(port), card,
        SCardSetting{[&](int32_t p, int32_t c) { return t.op->SetRcvTestMode(t.link, p, c, &record); },
                     [&](const SRcvCardRecord& r) { return tqctl::ShowsTestMode(r, record); }});
    tq::SleepMs(kSettleMs);
    return result;
}

int32_t CRcvOperationControl::SetOneBeaconEnable(int32_t port, int32_t card, bool on)
{
    SCardWriteTarget t;
    if (!tqctl::FindWriteTarget(ESelection::ExactlyOne, t))
        return kNoTarget;
    const int32_t result = WriteOneSetting(
        t, GetPortInfo(port), card,
        SCardSetting{[&](int32_t p, int32_t c) { return t.op->MarkPositionEnable(t.link, p, c, on ? 1 : 0); },
                     [on](const SRcvCardRecord& r) { return tqctl::ShowsBeacon(r, on); }});
    tq::SleepMs(kSettleMs);
    return result;
}

// Both switches are sent; a refusal of the first is what is reported even
// when the source is taken.
int32_t CRcvOperationControl::SetOneColorCorrect(int32_t port, int32_t card, bool on)
{
    SCardWriteTarget t;
    if (!tqctl::FindWriteTarget(ESelection::ExactlyOne, t))
        return kNoTarget;
    const uint8_t kind = on ? kColorCorrection : kCorrectionOff;
    return WriteOneSetting(t, GetPortInfo(port), card,
                           SCardSetting{[&](int32_t p, int32_t c) {
                                            const int32_t enabled = t.op->SetEnableCorrect(t.link, p, c, kind);
                                            if (!on)
                                                return enabled;
                                            const int32_t source = t.op->SetCaliCoefFrom(t.link, p, c, kSourceOfCard);
                                            return enabled < 0 ? enabled : source;
                                        },
                                        [kind](const SRcvCardRecord& r) {
                                            return tqctl::ShowsCorrection(r, kind, kSourceOfCard);
                                        }});
}

// The ratio on the cards' own steps to the one card, inside a selection,
// and read back with the cards beside it (see CardBrightness.h): a
// refusal's own result, -1 when the card does not answer the read-back or
// holds another brightness, or a card beside it is left changed.
int32_t CRcvOperationControl::SetOneCurBrightness(int32_t port, int32_t card, float ratio)
{
    SCardWriteTarget t;
    if (!tqctl::FindWriteTarget(ESelection::First, t))
        return kNoTarget;
    tqctl::CCardReadBack reads(t);
    SCardWriteOutcome outcome;
    const int32_t sent = tqctl::SetPortBrightness(t, tqctl::CurrentCardStatus(), GetPortInfo(port), {card},
                                                  tqctl::BrightnessStep(ratio), reads, outcome);
    tqctl::KeepBrightnessOutcome(outcome);
    tqctl::KeepWriteOutcome(outcome);
    if (sent < 0)
        return sent;
    return outcome.AllConfirmed() ? sent : kNotConfirmed;
}
