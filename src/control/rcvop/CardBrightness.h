#pragma once
// The brightness of receiving cards. A card holds its brightness as a ratio
// in steps of 1/4096, and the brightness pack names no card: it carries the
// ratio for every module and reaches every card of the port it is sent to.
// The listed cards of a port get it alone inside a card selection
// (CardSelection.h): select them, send the ratio, select every card again;
// also a port whose every card is listed, for a card that never answers is
// not listed.
#include <cstdint>
#include <set>

#include "tqcommon/DevicesDataDefine.h"

namespace tqctl {

struct SCardWriteTarget;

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

} // namespace tqctl
