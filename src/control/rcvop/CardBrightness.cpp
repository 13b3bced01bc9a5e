// The brightness ratio to receiving cards: its steps, and the selection that
// keeps it to the listed cards of a port.
#include "rcvop/CardBrightness.h"

#include <array>
#include <cmath>
#include <vector>

#include "TQHVNDevice/IReceiverOP.h"
#include "VelmoraTQControl/IReceiverControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "rcvop/CardWriteTarget.h"
#include "rcvop/FirmwareImage.h"
#include "tqcommon/Clock.h"

namespace tqctl {

namespace {

constexpr int32_t kEveryModule = -1;
// Each selection is given the time the upgrade gives its own.
constexpr int32_t kSelectionPauseMs = 20;

int32_t SendSelection(const SCardWriteTarget& t, int32_t port, const std::array<uint8_t, kCardMaskBytes>& bits)
{
    SCardMaskParam mask;
    mask.mask = bits.data();
    const int32_t result = t.op->SendCardMask(t.link, port, &mask);
    tq::SleepMs(kSelectionPauseMs);
    return result;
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

bool NamesWholePort(const SOutputMask& mask, const std::set<int32_t>& listed)
{
    if (!g_pReceiverControl)
        return false;
    RcvStatusQMap onPort;
    g_pReceiverControl->GetPortRcvMap(mask.globalPortIndex, onPort);
    if (onPort.isEmpty())
        return false;
    for (auto it = onPort.cbegin(); it != onPort.cend(); ++it) {
        if (listed.count(it.key()) == 0)
            return false;
    }
    return true;
}

int32_t SendBrightness(const SCardWriteTarget& t, int32_t port, const std::set<int32_t>& listed, bool wholePort,
                       float ratio)
{
    if (wholePort)
        return t.op->SetModuleBrightRatio(t.link, port, kEveryModule, ratio);
    const int32_t selected = SendSelection(t, port, CardMask(std::vector<int32_t>(listed.begin(), listed.end())));
    if (selected < 0)
        return selected;
    const int32_t result = t.op->SetModuleBrightRatio(t.link, port, kEveryModule, ratio);
    std::array<uint8_t, kCardMaskBytes> every;
    every.fill(0xFF);
    const int32_t released = SendSelection(t, port, every);
    return result < 0 ? result : released < 0 ? released : result;
}

} // namespace tqctl
