// The brightness ratio to receiving cards: its steps, the selection that
// keeps it to the listed cards of a port, and the read-back that confirms it.
#include "rcvop/CardBrightness.h"

#include <cmath>

#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "VelmoraTQModel/IRcvStatusData.h"
#include "rcvop/CardSelection.h"
#include "rcvop/CardWriteTarget.h"

namespace tqctl {

namespace {

constexpr int32_t kEveryModule = -1;

thread_local SBrightnessOutcome t_lastOutcome;

int32_t StepsOf(float ratio) { return int32_t(std::lround(double(ratio) * kBrightnessSteps)); }

// The card's brightness steps as its information record reads back, in at
// most `tries` card queries; false when none was answered.
bool ReadBackSteps(const SCardWriteTarget& t, int32_t port, int32_t card, int32_t tries, int32_t& steps)
{
    for (int32_t attempt = 0; attempt < tries; ++attempt) {
        SRcvCardRecord* record = nullptr;
        if (t.op->DetectOne(t.link, port, card, &record) >= 0 && record) {
            steps = rcvcard::GetU16(*record, rcvcard::kBrightness);
            return true;
        }
    }
    return false;
}

} // namespace

float BrightnessStep(float ratio)
{
    if (!(ratio > 0.0f))
        return 0.0f;
    if (ratio >= 1.0f)
        return 1.0f;
    const double steps = std::floor(double(ratio) * kBrightnessSteps + 0.5);
    return float(steps / kBrightnessSteps);
}

int32_t SendBrightness(const SCardWriteTarget& t, int32_t port, const std::set<int32_t>& listed, float ratio)
{
    return SendToListedCards(t.op, t.link, port, listed,
                             [&] { return t.op->SetModuleBrightRatio(t.link, port, kEveryModule, ratio); });
}

int32_t SetPortBrightness(const SCardWriteTarget& t, IRcvStatusData* status, const SOutputMask& mask,
                          const std::set<int32_t>& listed, float step, SBrightnessOutcome& outcome)
{
    const int32_t port = mask.globalPortIndex;
    const int32_t sent = SendBrightness(t, port, listed, step);
    if (sent < 0) {
        outcome.refused += int32_t(listed.size());
        return sent;
    }
    const int32_t wanted = StepsOf(step);
    for (int32_t card : listed) {
        // Once a card answered no query, the link is likely down or
        // stalled: the later cards are asked once, so a write to many cards
        // ends in about one time-out per card.
        const int32_t tries = outcome.unanswered == 0 ? kBrightnessReadTries : 1;
        int32_t held = 0;
        if (!ReadBackSteps(t, port, card, tries, held)) {
            ++outcome.unanswered;
            continue;
        }
        if (held == wanted)
            ++outcome.confirmed;
        else
            ++outcome.different;
        if (status)
            status->SetCurBrightness(mask, card, float(held) / float(kBrightnessSteps));
    }
    return sent;
}

void KeepBrightnessOutcome(const SBrightnessOutcome& outcome) { t_lastOutcome = outcome; }

SBrightnessOutcome LastBrightnessOutcome() { return t_lastOutcome; }

} // namespace tqctl
