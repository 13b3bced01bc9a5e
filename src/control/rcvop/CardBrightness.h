#pragma once
// The brightness of receiving cards. A card holds its brightness as a ratio
// in steps of 1/4096, and the brightness pack names no card: it carries the
// ratio for every module and reaches every card of the port it is sent to.
// The listed cards of a port get it alone inside a card selection
// (CardSelection.h): select them, send the ratio, select every card again;
// also a port whose every card is listed, for a card that never answers is
// not listed.
//
// No card answers the brightness pack, so a card is told set only when its
// information record, read back by a card query, holds the step sent. A
// read-back that goes unanswered is asked once more (a lost answer alone
// would fail the write), until one card of the write answers neither: the
// later cards are asked once. The model records what each card read back.
#include <cstdint>
#include <set>

#include "tqcommon/DevicesDataDefine.h"

class IRcvStatusData;

namespace tqctl {

struct SCardWriteTarget;

// The steps of the ratio a card holds (the pack carries ratio x 4096).
constexpr int32_t kBrightnessSteps = 4096;
// Card queries of one read-back while it goes unanswered (and no card of
// the write has answered none).
constexpr int32_t kBrightnessReadTries = 2;

// The ratio held at 0 to 1 and moved to the nearest step, so that what a
// card holds, read back and shown in nits, is what was set (a truncated
// 1638.4 shows 600 nits of 1500 as 599).
float BrightnessStep(float ratio);

// The ratio to the listed cards of the port; the first refusal, else the
// result of the ratio's pack. A refused selection sends no ratio; the cards
// are selected again whatever the ratio's pack gave.
int32_t SendBrightness(const SCardWriteTarget& target, int32_t port, const std::set<int32_t>& listed, float ratio);

// The selected cards of one brightness set, by what became of them.
struct SBrightnessOutcome {
    int32_t confirmed = 0;    // read back holding the step sent
    int32_t refused = 0;      // a command to their port was refused
    int32_t unanswered = 0;   // no answer to the read-back: what they hold is not known
    int32_t different = 0;    // read back holding another brightness
    bool AllConfirmed() const { return refused == 0 && unanswered == 0 && different == 0; }
};

// The step to the listed cards of a port (SendBrightness), then each card
// read back; the model's brightness of a card that answered becomes what it
// read back, that of a card that did not answer stays. Adds the cards to
// `outcome`; gives SendBrightness's result.
int32_t SetPortBrightness(const SCardWriteTarget& target, IRcvStatusData* status, const SOutputMask& mask,
                          const std::set<int32_t>& listed, float step, SBrightnessOutcome& outcome);

// The outcome of the calling thread's last brightness set (none before).
void KeepBrightnessOutcome(const SBrightnessOutcome& outcome);
SBrightnessOutcome LastBrightnessOutcome();

} // namespace tqctl
