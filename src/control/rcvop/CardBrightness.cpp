// The brightness ratio to receiving cards: its steps, and the selection that
// keeps it to the listed cards of a port.
#include "rcvop/CardBrightness.h"

#include <cmath>

#include "TQHVNDevice/IReceiverOP.h"
#include "rcvop/CardSelection.h"
#include "rcvop/CardWriteTarget.h"

namespace tqctl {

namespace {

constexpr int32_t kEveryModule = -1;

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

} // namespace tqctl
