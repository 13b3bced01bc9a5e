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
// information record, read back by a card query, holds the step sent; a
// listed card that holds another is sent it again. A selection no card
// confirms may be lost (every one of its four frames), and the pack then
// reaches the port's other cards (or those an earlier selection left):
// after each send every card of the port is read back, and a card not
// listed that holds a step this write sent, not the one it held, is put
// back to it inside a selection of its own and read back again; at most
// five rounds of sends in all (kSettingRounds: under one frame in five
// lost a put-back fails about one time in five, nearly always its ratio
// lost, four in a row about one time in 600). The read-backs ask a card
// several times (CardReadBack.h): a lost query is not a card that does not
// answer. A card beside the listed ones whose read-back after a send that
// may have reached it went unanswered is counted not checked. A card
// beside them whose brightness the model does not know is read first, for
// the brightness to put it back to.
//
// A card once reached keeps the ratio section the pack wrote: put back, it
// holds the brightness it had, for every module (a module whose ratio was
// its own has it no more: no query reads the ratios back).
//
// The model records what each card read back; the brightness of a card
// whose read-back went unanswered after a send that may have reached it is
// not known (NaN), and a card read back later (ReadBackBrightness) gives it
// again.
#include <cstdint>
#include <set>
#include <vector>

#include "rcvop/CardSettingWrite.h"
#include "tqcommon/DevicesDataDefine.h"

class IRcvStatusData;

namespace tqctl {

struct SCardWriteTarget;
class CCardReadBack;

// The steps of the ratio a card holds (the pack carries ratio x 4096).
constexpr int32_t kBrightnessSteps = 4096;

// The ratio held at 0 to 1 and moved to the nearest step, so that what a
// card holds, read back and shown in nits, is what was set (a truncated
// 1638.4 shows 600 nits of 1500 as 599).
float BrightnessStep(float ratio);

// The ratio to the listed cards of the port; the first refusal, else the
// result of the ratio's pack. A refused selection sends no ratio; the cards
// are selected again whatever the ratio's pack gave.
int32_t SendBrightness(const SCardWriteTarget& target, int32_t port, const std::set<int32_t>& listed, float ratio);

// The step to the listed cards of a port, each card of the port read back
// through `reads` (one for the whole write), a listed card that holds
// another step sent it again and a card beside them that the write changed
// put back (see above). Adds the cards to `outcome`; gives the first send's
// result.
int32_t SetPortBrightness(const SCardWriteTarget& target, IRcvStatusData* status, const SOutputMask& mask,
                          const std::set<int32_t>& listed, float step, CCardReadBack& reads,
                          SCardWriteOutcome& outcome);

// Each listed card whose brightness the model does not know read back once;
// the model takes what it holds. The number still not known.
int32_t ReadBackUnknownBrightness(const SCardWriteTarget& target, IRcvStatusData* status,
                                  const std::vector<SRcvCardKey>& cards);

// The outcome of the calling thread's last brightness set (none before).
void KeepBrightnessOutcome(const SCardWriteOutcome& outcome);
SCardWriteOutcome LastBrightnessOutcome();

} // namespace tqctl
