#pragma once
// Why a coefficient transfer with a card failed, where its code only says
// that an exchange went unanswered. The links give such codes for every
// cause alike: a raw-Ethernet read that timed out (the card is silent, or
// the adapter has gone), a processor's reply that never came (the card
// behind it is silent, or the processor has stopped). The cause is looked
// up once the transfer has failed:
//   - network-interface mode, the sender's adapter no longer listed:
//     0xE0831204 (the sender cannot send);
//   - processor mode, the processor does not answer a query of its own (or
//     its link is down): 0xE0831222 (no processor answers);
//   - the card does not answer one register read: 0xE0830033 (reply
//     time-out);
// and any other code, or a card that answers, keeps the transfer's code.
#include <cstdint>

class IDeviceManager;
class IReceiverOP;

namespace tqctl::coef {

struct SCardOnLink {
    IReceiverOP* op = nullptr;
    int32_t link = 0;   // 0 on the adapter's card set, else the processor's key
    int32_t port = 0;
    int32_t card = 0;
};

// Whether a transfer in network-interface mode has no adapter to go out
// on: the sender's adapter is no longer listed (or no sender runs). Such a
// transfer is refused at once with 0xE0831204, before anything is sent,
// instead of waiting out the time-outs of every exchange.
bool SenderAdapterGone(IDeviceManager* manager, bool networkMode);

// Whether `result` is one of the codes an unanswered exchange gives.
bool IsUnanswered(int32_t result);

// The code the failed transfer is told by (see above); `result` itself
// when it succeeded or failed for another reason.
int32_t FailureCause(IDeviceManager* manager, bool networkMode, const SCardOnLink& card, int32_t result);

} // namespace tqctl::coef
