/*
 * Sends card masks to ports, one bitmap a frame with a pause after it, and compares a card list
 * with the cards the receiver control holds for a port. The sends share one frame helper and
 * differ in the bitmap, the ports they go to and how often the frame is repeated. A negative
 * result from the device library means a refused frame, and it comes back to the caller.
 */
#include "rcvop/CardSelection.h"

#include <array>

#include "TQHVNDevice/IReceiverOP.h"
#include "VelmoraTQControl/IOutputPortControl.h"
#include "VelmoraTQControl/IReceiverControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "rcvop/RcvCardResult.h"
#include "rcvop/FirmwareImage.h"
#include "tqcommon/Clock.h"

namespace tqctl {

namespace {

constexpr int32_t kSelectionPauseMs = 20;
// The frames of a selection a send to listed cards goes inside, and the
// pause after each but the last (which is given kSelectionPauseMs).
constexpr int32_t kListedSelectionFrames = 4;
constexpr int32_t kRepeatPauseMs = 5;

int32_t SendSelectionFrame(IReceiverOP* op, int32_t link, int32_t port,
                           const std::array<uint8_t, kCardMaskBytes>& bits, int32_t pauseMs)
{
    SCardMaskParam mask;
    // The block only points at the caller's array, which has to outlive the call.
    mask.mask = bits.data();
    const int32_t result = op->SendCardMask(link, port, &mask);
    tq::SleepMs(pauseMs);
    return result;
}

int32_t SendSelection(IReceiverOP* op, int32_t link, int32_t port, const std::array<uint8_t, kCardMaskBytes>& bits)
{
    return SendSelectionFrame(op, link, port, bits, kSelectionPauseMs);
}

} // namespace

bool NamesWholePort(const SOutputMask& mask, const std::set<int32_t>& listed)
{
    if (!g_pReceiverControl)
        return false;
    RcvStatusQMap onPort;
    g_pReceiverControl->GetPortRcvMap(mask.globalPortIndex, onPort);
    // With no card known the loop below would find nothing missing and report a whole port.
    if (onPort.isEmpty())
        return false;
    // Only known cards missing from the list count: with 0 and 1 known, a list of 0, 1 and 2 still
    // names the whole port.
    for (auto it = onPort.cbegin(); it != onPort.cend(); ++it) {
        if (listed.count(it.key()) == 0)
            return false;
    }
    return true;
}

std::set<int32_t> CardsBeside(const SOutputMask& mask, const std::set<int32_t>& listed)
{
    // Empty also when no card of the port is known, so an empty result alone does not prove the
    // list covers the port.
    std::set<int32_t> beside;
    if (!g_pReceiverControl)
        return beside;
    RcvStatusQMap onPort;
    g_pReceiverControl->GetPortRcvMap(mask.globalPortIndex, onPort);
    for (auto it = onPort.cbegin(); it != onPort.cend(); ++it) {
        if (listed.count(it.key()) == 0)
            beside.insert(it.key());
    }
    return beside;
}

int32_t SelectCards(IReceiverOP* op, int32_t link, int32_t port, const std::vector<int32_t>& cards)
{
    return SendSelection(op, link, port, CardMask(cards));
}

int32_t SelectListedCards(IReceiverOP* op, int32_t link, int32_t port, const std::set<int32_t>& listed)
{
    const std::array<uint8_t, kCardMaskBytes> bits = CardMask(std::vector<int32_t>(listed.begin(), listed.end()));
    for (int32_t frame = 1; frame <= kListedSelectionFrames; ++frame) {
        // Three pauses of 5 ms and a last one of 20 ms: 35 ms when no frame is refused.
        const int32_t pauseMs = frame < kListedSelectionFrames ? kRepeatPauseMs : kSelectionPauseMs;
        const int32_t result = SendSelectionFrame(op, link, port, bits, pauseMs);
        if (result < 0)
            return result;
    }
    return 0;
}

int32_t SelectOnly(IReceiverOP* op, int32_t link, const std::vector<SRcvCardKey>& keys)
{
    const int32_t portCount = g_pOutputPortControl ? g_pOutputPortControl->GetPortCount() : 0;
    if (portCount <= 0)
        return kCardWriteFailed;
    int32_t result = 0;
    int32_t refused = 0;
    // A port without a key gets a frame too, built from an empty card list; skipping it would
    // leave its earlier selection standing.
    for (int32_t port = 0; port < portCount; ++port) {
        std::vector<int32_t> cards;
        for (const SRcvCardKey& key : keys) {
            if (key.sPortMask.globalPortIndex == port)
                cards.push_back(key.index);
        }
        result = SelectCards(op, link, port, cards);
        // Keeps the first refusal while the remaining ports are still sent to: results 0, -3, -5
        // return -3.
        if (result < 0 && refused >= 0)
            refused = result;
    }
    return refused < 0 ? refused : result;
}

int32_t SelectEveryCard(IReceiverOP* op, int32_t link, int32_t port)
{
    std::array<uint8_t, kCardMaskBytes> every;
    every.fill(0xFF);
    return SendSelection(op, link, port, every);
}

int32_t SelectEveryCardOn(IReceiverOP* op, int32_t link, const std::vector<SRcvCardKey>& keys)
{
    // Several keys on one port give one frame; without keys nothing is sent and the result is 0.
    std::set<int32_t> ports;
    for (const SRcvCardKey& key : keys)
        ports.insert(key.sPortMask.globalPortIndex);
    int32_t refused = 0;
    for (int32_t port : ports) {
        const int32_t result = SelectEveryCard(op, link, port);
        if (result < 0 && refused >= 0)
            refused = result;
    }
    return refused;
}

} // namespace tqctl
