#pragma once
// Faults that strike answers one by one, as a poor line or a busy switch
// does: an answer lost, garbled or sent twice, each at its rate. The draws
// come from a generator of their own, seeded at the start, so the same
// answers meet the same faults on every run. The card simulator and the
// simulated V processor share it; each garbles an answer's head its own
// way, and its data alike (--corrupt-where=payload).
#include "FaultDraws.h"
#include "FaultRates.h"

#include <cstdint>

namespace cardsim {

class CAnswerFaults {
public:
    explicit CAnswerFaults(const SFaultRates& rates);

    // What becomes of the next answer: how many copies go out (0: lost, 2:
    // doubled) and whether they are garbled.
    struct SFate {
        int copies = 1;
        bool corrupt = false;
    };
    SFate Next();

    // Garbles a struck answer whose data are the n bytes at `data` the way
    // the switches ask: false when that is at its head (the caller's to
    // damage: the switches ask for the head, or the answer has no data).
    bool GarbleData(uint8_t* data, size_t n);

private:
    SFaultRates m_rates;
    CFaultDraws m_draws;
};

} // namespace cardsim
