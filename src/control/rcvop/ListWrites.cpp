// Writes to a list of receiving cards: test pattern, locating beacon,
// colour correction, brightness and calibration mode. The cards are taken
// port by port; a port whose every card the list names gets one command for
// the whole port (card -1), inside a selection of the listed cards (a card
// that never answers is not listed, and takes nothing: CardSelection.h),
// any other port one command per listed card. A refused command leaves its
// cards as the model had them; the other ports are still sent, and the call
// reports the failure at the end. The brightness pack names no card: a
// port's listed cards take it inside a card selection, and each card is
// read back (CardBrightness.h).
#include "rcvop/RcvOperationControl.h"

#include <map>
#include <set>

#include "TQHVNDevice/IReceiverOP.h"
#include "VelmoraTQControl/IReceiverControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IRcvStatusData.h"
#include "rcvop/CardBrightness.h"
#include "rcvop/CardSelection.h"
#include "rcvop/CardWriteRecords.h"
#include "rcvop/CardWriteTarget.h"

using tqctl::ESelection;
using tqctl::NamesWholePort;
using tqctl::SCardWriteTarget;

namespace {

constexpr int32_t kNoTarget = -1;
constexpr int32_t kFailed = -1;
constexpr int32_t kWholePort = -1;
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

// Sends `command(port, card)` for each port as one whole-port command or
// one per listed card, and records the cards that took it with
// `record(status, mask, card)`. 0 when every command gave 0 or more, else
// -1; -1 without card operations, a selected processor or a status model.
template <class Command, class Record>
int32_t ForListedCards(const std::vector<SRcvCardKey>& cards, Command command, Record record)
{
    SCardWriteTarget t;
    if (!tqctl::FindWriteTarget(ESelection::First, t))
        return kNoTarget;
    IRcvStatusData* status = tqctl::CurrentCardStatus();
    if (!status)
        return kNoTarget;
    bool failed = false;
    for (const auto& [mask, listed] : GroupByPort(cards)) {
        const int32_t port = mask.globalPortIndex;
        if (NamesWholePort(mask, listed)) {
            if (tqctl::SendToListedCards(t.op, t.link, port, listed, [&] { return command(t, port, kWholePort); }) <
                0) {
                failed = true;
                continue;
            }
            for (int32_t card : listed)
                record(status, mask, card);
            continue;
        }
        for (int32_t card : listed) {
            if (command(t, port, card) < 0)
                failed = true;
            else
                record(status, mask, card);
        }
    }
    return failed ? kFailed : 0;
}

void RecordNothing(IRcvStatusData*, const SOutputMask&, int32_t) {}

} // namespace

int32_t CRcvOperationControl::SetRcvTestMode(const std::vector<SRcvCardKey>& cards, int32_t mode, float frameRate)
{
    const ERcvTestMode pattern = tqctl::TestModeOfListNumber(mode);
    const SRcvTestModeParam record = tqctl::TestModeRecord(pattern, frameRate);
    return ForListedCards(
        cards,
        [&](const SCardWriteTarget& t, int32_t port, int32_t card) {
            return t.op->SetRcvTestMode(t.link, port, card, &record);
        },
        [&](IRcvStatusData* status, const SOutputMask& mask, int32_t card) {
            status->SetRcvTestMode(mask, card, pattern, frameRate);
        });
}

int32_t CRcvOperationControl::SetBeaconEnable(const std::vector<SRcvCardKey>& cards, bool on)
{
    return ForListedCards(
        cards,
        [&](const SCardWriteTarget& t, int32_t port, int32_t card) {
            return t.op->MarkPositionEnable(t.link, port, card, on ? 1 : 0);
        },
        [&](IRcvStatusData* status, const SOutputMask& mask, int32_t card) {
            status->SetBeaconEnable(mask, card, on);
        });
}

int32_t CRcvOperationControl::SetColorCorrect(const std::vector<SRcvCardKey>& cards, bool on)
{
    return ForListedCards(
        cards,
        [&](const SCardWriteTarget& t, int32_t port, int32_t card) {
            if (!on)
                return t.op->SetEnableCorrect(t.link, port, card, kCorrectionOff);
            const int32_t enabled = t.op->SetEnableCorrect(t.link, port, card, kColorCorrection);
            return Combined(enabled, t.op->SetCaliCoefFrom(t.link, port, card, kSourceOfCard));
        },
        RecordNothing);
}

// The ratio on the cards' own steps, to the listed cards alone (see
// CardBrightness.h); each card is read back, and the call succeeds only when
// every listed card holds the step. Without a target nothing is kept of an
// outcome: the last one stays.
int32_t CRcvOperationControl::SetCurBrightness(const std::vector<SRcvCardKey>& cards, float ratio)
{
    SCardWriteTarget t;
    if (!tqctl::FindWriteTarget(ESelection::First, t))
        return kNoTarget;
    IRcvStatusData* status = tqctl::CurrentCardStatus();
    if (!status)
        return kNoTarget;
    const float step = tqctl::BrightnessStep(ratio);
    tqctl::SBrightnessOutcome outcome;
    for (const auto& [mask, listed] : GroupByPort(cards))
        tqctl::SetPortBrightness(t, status, mask, listed, step, outcome);
    tqctl::KeepBrightnessOutcome(outcome);
    return outcome.AllConfirmed() ? 0 : kFailed;
}

void CRcvOperationControl::GetBrightnessFaults(int32_t& refused, int32_t& unanswered, int32_t& different)
{
    const tqctl::SBrightnessOutcome outcome = tqctl::LastBrightnessOutcome();
    refused = outcome.refused;
    unanswered = outcome.unanswered;
    different = outcome.different;
}

// Each target gets the correction switch and source of the mode, then the
// save; the mode is recorded for a port's cards only while no command of
// this call (earlier ports included) has been refused.
bool CRcvOperationControl::SetRcvCaliMode(const std::vector<SRcvCardKey>& cards, ERcvCaliMode mode, uint8_t source)
{
    SCardWriteTarget t;
    if (!tqctl::FindWriteTarget(ESelection::ExactlyOne, t))
        return false;
    IRcvStatusData* status = tqctl::CurrentCardStatus();
    if (!status)
        return false;
    bool failed = false;
    auto take = [&failed](int32_t result) { failed = failed || result < 0; };
    // Every command is sent; the first refusal is the result.
    auto send = [&](int32_t port, int32_t card) {
        int32_t result = 0;
        switch (mode) {
        case enCaliOff:
            result = t.op->SetEnableCorrect(t.link, port, card, kCorrectionOff);
            break;
        case enRcvBrightCali:
        case enModuleBrightCali:
            result = t.op->SetEnableCorrect(t.link, port, card, kBrightnessCorrection);
            result = Combined(result, t.op->SetCaliCoefFrom(t.link, port, card, source));
            break;
        case enRcvColorCabi:
        case enModuleColorCali:
            result = t.op->SetEnableCorrect(t.link, port, card, kColorCorrection);
            result = Combined(result, t.op->SetCaliCoefFrom(t.link, port, card, source));
            break;
        default:
            break;
        }
        return Combined(result, t.op->SaveToFlash(t.link, port, card, &kSaveSettings));
    };
    for (const auto& [mask, listed] : GroupByPort(cards)) {
        const int32_t port = mask.globalPortIndex;
        if (NamesWholePort(mask, listed)) {
            take(tqctl::SendToListedCards(t.op, t.link, port, listed, [&] { return send(port, kWholePort); }));
        } else {
            for (int32_t card : listed)
                take(send(port, card));
        }
        if (failed)
            continue;
        for (int32_t card : listed)
            status->SetRcvCaliMode(mask, card, mode);
    }
    return !failed;
}
