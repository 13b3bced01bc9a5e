// Writes to a list of receiving cards: test pattern, locating beacon,
// colour correction, brightness and calibration mode. The cards are taken
// port by port; a port whose every card the list names gets one command for
// the whole port (card -1), inside a selection of the listed cards (a card
// that never answers is not listed, and takes nothing: CardSelection.h),
// any other port one command per listed card, every card of the port
// selected first. No card answers these commands: each listed card is read
// back and sent again while it shows something else (CardSettingWrite.h),
// and the model records what each card read back. A refused command leaves
// its cards as they were; the other ports are still sent, and the call
// reports the failure at the end. The brightness pack names no card: a
// port's listed cards take it inside a card selection, each card of the
// port is read back, and a card beside them that took it is put back
// (CardBrightness.h).
#include "rcvop/RcvOperationControl.h"

#include <map>
#include <set>

#include "TQHVNDevice/IReceiverOP.h"
#include "VelmoraTQModel/IRcvStatusData.h"
#include "rcvop/CardBrightness.h"
#include "rcvop/CardReadBack.h"
#include "rcvop/CardSettingWrite.h"
#include "rcvop/CardWriteRecords.h"
#include "rcvop/CardWriteTarget.h"

using tqctl::ESelection;
using tqctl::SCardSetting;
using tqctl::SCardWriteOutcome;
using tqctl::SCardWriteTarget;

namespace {

constexpr int32_t kNoTarget = -1;
constexpr int32_t kFailed = -1;
// Colour-correction kinds of the card's correction switch.
constexpr uint8_t kCorrectionOff = 0;
constexpr uint8_t kBrightnessCorrection = 0x77;
constexpr uint8_t kColorCorrection = 0x99;
constexpr uint8_t kSourceOfCard = 0;
constexpr uint8_t kSaveSettings = 1;

// The listed cards by their full port mask, each card once.
using CardsByPort = std::map<SOutputMask, std::set<int32_t>>;

CardsByPort GroupByPort(const std::vector<SRcvCardKey>& cards)
{
    CardsByPort ports;
    for (const SRcvCardKey& key : cards)
        ports[key.sPortMask].insert(key.index);
    return ports;
}

// The first negative result of a command's calls, else the last result.
int32_t Combined(int32_t first, int32_t second) { return first < 0 ? first : second; }

// The setting of `make(target)` to every listed card, port by port, read
// back (CardSettingWrite.h); the outcome is kept for GetCardWriteFaults.
// False without card operations, a fitting processor selection or a status
// model (and nothing kept), else whether every card confirmed it.
template <class Make>
bool WriteSetting(const std::vector<SRcvCardKey>& cards, ESelection selection, Make make)
{
    SCardWriteTarget t;
    if (!tqctl::FindWriteTarget(selection, t))
        return false;
    IRcvStatusData* status = tqctl::CurrentCardStatus();
    if (!status)
        return false;
    const SCardSetting setting = make(t);
    tqctl::CCardReadBack reads(t);
    SCardWriteOutcome outcome;
    for (const auto& [mask, listed] : GroupByPort(cards))
        tqctl::WritePortSetting(t, status, mask, listed, setting, reads, outcome);
    tqctl::KeepWriteOutcome(outcome);
    return outcome.AllConfirmed();
}

// The correction switch of `kind` and, where it is on, the coefficient
// source; every call is sent, the first refusal is the result.
int32_t SendCorrection(const SCardWriteTarget& t, int32_t port, int32_t card, uint8_t kind, uint8_t source)
{
    const int32_t enabled = t.op->SetEnableCorrect(t.link, port, card, kind);
    if (kind == kCorrectionOff)
        return enabled;
    return Combined(enabled, t.op->SetCaliCoefFrom(t.link, port, card, source));
}

} // namespace

int32_t CRcvOperationControl::SetRcvTestMode(const std::vector<SRcvCardKey>& cards, int32_t mode, float frameRate)
{
    const SRcvTestModeParam record = tqctl::TestModeRecord(tqctl::TestModeOfListNumber(mode), frameRate);
    const bool set = WriteSetting(cards, ESelection::First, [&](const SCardWriteTarget& t) {
        return SCardSetting{
            [&t, &record](int32_t port, int32_t card) { return t.op->SetRcvTestMode(t.link, port, card, &record); },
            [&record](const SRcvCardRecord& r) { return tqctl::ShowsTestMode(r, record); }};
    });
    return set ? 0 : kFailed;
}

int32_t CRcvOperationControl::SetBeaconEnable(const std::vector<SRcvCardKey>& cards, bool on)
{
    const bool set = WriteSetting(cards, ESelection::First, [on](const SCardWriteTarget& t) {
        return SCardSetting{
            [&t, on](int32_t port, int32_t card) { return t.op->MarkPositionEnable(t.link, port, card, on ? 1 : 0); },
            [on](const SRcvCardRecord& r) { return tqctl::ShowsBeacon(r, on); }};
    });
    return set ? 0 : kFailed;
}

int32_t CRcvOperationControl::SetColorCorrect(const std::vector<SRcvCardKey>& cards, bool on)
{
    const uint8_t kind = on ? kColorCorrection : kCorrectionOff;
    const bool set = WriteSetting(cards, ESelection::First, [kind](const SCardWriteTarget& t) {
        return SCardSetting{
            [&t, kind](int32_t port, int32_t card) { return SendCorrection(t, port, card, kind, kSourceOfCard); },
            [kind](const SRcvCardRecord& r) { return tqctl::ShowsCorrection(r, kind, kSourceOfCard); }};
    });
    return set ? 0 : kFailed;
}

// The ratio on the cards' own steps, to the listed cards alone (see
// CardBrightness.h); each card of their ports is read back, and the call
// succeeds only when every listed card holds the step and no card beside
// them is known to be left changed (one that could not be checked is
// counted in GetCardWriteFaults). Without a target nothing is kept of an outcome:
// the last one stays.
int32_t CRcvOperationControl::SetCurBrightness(const std::vector<SRcvCardKey>& cards, float ratio)
{
    SCardWriteTarget t;
    if (!tqctl::FindWriteTarget(ESelection::First, t))
        return kNoTarget;
    IRcvStatusData* status = tqctl::CurrentCardStatus();
    if (!status)
        return kNoTarget;
    const float step = tqctl::BrightnessStep(ratio);
    tqctl::CCardReadBack reads(t);
    SCardWriteOutcome outcome;
    for (const auto& [mask, listed] : GroupByPort(cards))
        tqctl::SetPortBrightness(t, status, mask, listed, step, reads, outcome);
    tqctl::KeepBrightnessOutcome(outcome);
    tqctl::KeepWriteOutcome(outcome);
    return outcome.AllConfirmed() ? 0 : kFailed;
}

void CRcvOperationControl::GetBrightnessFaults(int32_t& refused, int32_t& unanswered, int32_t& different)
{
    const SCardWriteOutcome outcome = tqctl::LastBrightnessOutcome();
    refused = outcome.refused;
    unanswered = outcome.unanswered;
    different = outcome.different;
}

void CRcvOperationControl::GetCardWriteFaults(SCardWriteFaults& faults)
{
    const SCardWriteOutcome outcome = tqctl::LastWriteOutcome();
    faults.cards = outcome.cards;
    faults.refused = outcome.refused;
    faults.unanswered = outcome.unanswered;
    faults.different = outcome.different;
    faults.putBack = outcome.putBack;
    faults.notPutBack = outcome.notPutBack;
    faults.notChecked = outcome.notChecked;
}

int32_t CRcvOperationControl::ReadBackBrightness(const std::vector<SRcvCardKey>& cards)
{
    SCardWriteTarget t;
    IRcvStatusData* status = tqctl::CurrentCardStatus();
    if (!tqctl::FindWriteTarget(ESelection::First, t) || !status)
        return int32_t(cards.size());
    return tqctl::ReadBackUnknownBrightness(t, status, cards);
}

// Each card gets the correction switch and source of the mode, then the
// save; a mode that sets no switch (the cards differ) the save alone. Told
// set only where every card reads back the switch and source sent.
bool CRcvOperationControl::SetRcvCaliMode(const std::vector<SRcvCardKey>& cards, ERcvCaliMode mode, uint8_t source)
{
    bool switched = true;
    uint8_t kind = kCorrectionOff;
    switch (mode) {
    case enCaliOff:
        break;
    case enRcvBrightCali:
    case enModuleBrightCali:
        kind = kBrightnessCorrection;
        break;
    case enRcvColorCabi:
    case enModuleColorCali:
        kind = kColorCorrection;
        break;
    default:
        switched = false;
        break;
    }
    return WriteSetting(cards, ESelection::ExactlyOne, [=](const SCardWriteTarget& t) {
        return SCardSetting{
            [&t, switched, kind, source](int32_t port, int32_t card) {
                const int32_t result = switched ? SendCorrection(t, port, card, kind, source) : 0;
                return Combined(result, t.op->SaveToFlash(t.link, port, card, &kSaveSettings));
            },
            [switched, kind, source](const SRcvCardRecord& r) {
                return !switched || tqctl::ShowsCorrection(r, kind, source);
            }};
    });
}
