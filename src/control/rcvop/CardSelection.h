#pragma once
// The card selection that keeps a send to the chosen cards of a port: a
// bitmap pack (kind 114) a port, bit k for card k. A card left out takes no
// pack until every card is selected again, and still answers the queries
// that name it. A send that reaches every card of a port (a pack that names
// no card, a whole-port command, a broadcast) goes inside a selection of
// the chosen cards, so that it reaches them alone: also where the chosen
// cards are every card the list holds, for a card that never answers is
// on the chain without being listed. Each selection is given 20 ms.
//
// No card answers a selection, and none can be asked which one it holds
// (a card left out still answers its queries, and a pack it did not take
// shows nothing): one lost frame leaves a port as it was. So:
//  - a pack that names its card (bytes 3-4) goes to each chosen card by
//    its index where the chosen cards are not all of the port's;
//  - an operation never relies on the selection an earlier one left: it
//    begins by selecting what it needs on its ports (SelectEveryCardOn
//    before packs addressed to their cards, SendToListedCards around a
//    send to every card), and a send repeated after a failed read-back is
//    selected for again;
//  - the selection a send to the listed cards goes inside is sent four
//    times, 5 ms apart (SendToListedCards): a card beside them takes the
//    send only where every frame is lost (under one frame in five lost,
//    one send in 625). A card beside them that took it can be put back
//    (below) to its brightness, not to each module's ratio: the ratios
//    cannot be read back;
//  - a send inside a selection of some cards (lost selections make it a
//    send to the whole port, or to the cards an earlier selection left) is
//    checked afterwards on the port's other cards (CardsBeside), each card
//    it changed put back.
#include <cstdint>
#include <set>
#include <vector>

#include "tqcommon/DevicesDataDefine.h"

class IReceiverOP;

namespace tqctl {

// Every output port: as a selection names it.
constexpr int32_t kSelectionEveryPort = 0xFFFF;

// Whether `listed` names every card the receiver list holds on the port
// (false for a port it holds no card of).
bool NamesWholePort(const SOutputMask& mask, const std::set<int32_t>& listed);

// The cards the receiver list holds on the port that `listed` does not name.
std::set<int32_t> CardsBeside(const SOutputMask& mask, const std::set<int32_t>& listed);

// The listed cards of the port alone.
int32_t SelectCards(IReceiverOP* op, int32_t link, int32_t port, const std::vector<int32_t>& cards);

// The listed cards of the port alone, the selection sent four times (5 ms
// after each but the last, 20 ms after the last); the first refusal, else 0.
int32_t SelectListedCards(IReceiverOP* op, int32_t link, int32_t port, const std::set<int32_t>& listed);

// On every output port of the current processor (0 .. port count - 1), the
// keys' cards on it alone, none on a port the keys name no card of. The
// first refusal, else the last send's result; 0x80000008 without ports.
int32_t SelectOnly(IReceiverOP* op, int32_t link, const std::vector<SRcvCardKey>& keys);

// Every card of the port (every port: kSelectionEveryPort) again.
int32_t SelectEveryCard(IReceiverOP* op, int32_t link, int32_t port);

// Every card again on each port the keys name, once a port: the start of an
// operation whose packs name their cards. The first refusal, else 0.
int32_t SelectEveryCardOn(IReceiverOP* op, int32_t link, const std::vector<SRcvCardKey>& keys);

// Runs `send`, whose packs reach every card of the port, inside a selection
// of the listed cards: they are selected alone first (SelectListedCards),
// and every card of the port again afterwards, whatever `send` gave. A
// refused selection runs nothing. The first negative result, else `send`'s.
// Called again for a repeat, it selects again.
template <class Send>
int32_t SendToListedCards(IReceiverOP* op, int32_t link, int32_t port, const std::set<int32_t>& listed, Send send)
{
    const int32_t selected = SelectListedCards(op, link, port, listed);
    if (selected < 0)
        return selected;
    const int32_t result = send();
    const int32_t released = SelectEveryCard(op, link, port);
    return result < 0 ? result : released < 0 ? released : result;
}

} // namespace tqctl
