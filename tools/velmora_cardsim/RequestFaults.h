#pragma once
// Faults that strike requests one by one on their way to the cards, as a
// poor line or a busy switch does: a request lost (the cards never take
// it), garbled (one byte of its data damaged; the frames carry no checksum
// of their own, so the cards take it so), doubled (taken twice) or late
// (taken after a delay drawn from a range, so later requests can overtake
// it), each at its rate, from a generator of its own seeded at the start;
// and the one request of a pack kind --request-drop names lost.
//
// With a faulty card named (--fault-card) only requests that reach that
// card draw, and a struck request reaches the other cards as it was sent:
// the request is shaped into takes, one for the healthy cards and the
// faulty card's own.
#include "FaultCounts.h"
#include "FaultDraws.h"
#include "FaultRates.h"

#include <cstdint>
#include <vector>

namespace cardsim {

class CRequestFaults {
public:
    explicit CRequestFaults(const SFaultRates& rates);

    // The cards a take is for.
    enum class EReach {
        Every,          // every card the request names
        AllButFaulty,   // those but the faulty card
        FaultyOnly,     // the faulty card alone
    };
    struct STake {
        std::vector<uint8_t> bytes;
        EReach reach = EReach::Every;
        int delayMs = 0;   // 0: at once
    };

    // What becomes of a request of n bytes carrying a pack of `kind` (-1:
    // none to tell) whose data lie at [dataAt, dataAt + dataBytes) (0
    // bytes: none to damage): its takes, in order. `reachesFaulty`: whether
    // it reaches the faulty card (without one, every request does). What
    // struck is counted in `counts`.
    std::vector<STake> Shape(const uint8_t* request, size_t n, int kind, size_t dataAt, size_t dataBytes,
                             bool reachesFaulty, SFaultCounts& counts);

private:
    // Whether the request is the one --request-drop loses.
    bool DroppedByKind(int kind);

    SFaultRates m_rates;
    CFaultDraws m_draws;
    int m_kindSeen = 0;   // requests of --request-drop's kind so far, up to its N
};

} // namespace cardsim
