#pragma once
// The seeded fault switches the card simulator and the simulated V
// processor share: answers and requests lost, garbled, doubled or late at
// rates, the way an answer is garbled, and the one card the faults strike.
#include "FaultStart.h"

#include <string>

namespace cardsim {

// Where a garbled answer is damaged: its head (the frame type, the relay
// mark, the info code: an answer any parser refuses), or one byte of its
// data (an answer that still looks well-formed).
enum class ECorruptWhere { Head, Payload };

struct SFaultRates {
    // Answers.
    int dropPercent = 0;          // lost, 0..100
    int corruptPercent = 0;       // garbled, 0..100
    bool doubled = false;         // every answer twice
    ECorruptWhere corruptWhere = ECorruptWhere::Head;   // also of the kind switches (--corrupt)
    // Requests.
    int requestDropPercent = 0;      // never taken
    int requestCorruptPercent = 0;   // taken with one byte of their data damaged
    int requestDoublePercent = 0;    // taken twice
    int requestLatePercent = -1;     // taken late (-1: not given; 100 with a delay)
    int requestLateMinMs = 0;        // the delay's range; 0, 0: none
    int requestLateMaxMs = 0;
    // One request lost (--request-drop): the N-th of a pack kind, counted
    // from the first the faults strike (the same KIND[:N] as --faults-from).
    SFaultStart requestDrop;
    uint32_t seed = 1;            // of the draws
    // The one card the faults strike (-1: every card) and, behind a V
    // processor, its net port (-1: that card of every port).
    int faultCard = -1;
    int faultPort = -1;

    bool AnyRequestFault() const
    {
        return requestDropPercent > 0 || requestCorruptPercent > 0 || requestDoublePercent > 0
               || requestLateMaxMs > 0 || requestDrop.Given();
    }
    bool AnyFault() const { return dropPercent > 0 || corruptPercent > 0 || doubled || AnyRequestFault(); }
    int LatePercent() const { return requestLatePercent < 0 ? 100 : requestLatePercent; }
    // Whether the faults strike card `card` of the chain on port `port`.
    bool Strikes(int port, int card) const
    {
        return faultCard < 0 || (card == faultCard && (faultPort < 0 || port == faultPort));
    }
};

// The options of the rates (--drop-rate, --corrupt-rate, --double,
// --corrupt-where, --request-drop-rate, --request-drop, --request-corrupt-rate,
// --request-double-rate, --request-late, --request-late-rate, --fault-seed,
// --fault-card): true when `name` is one of them, `ok` whether its value
// holds. A port after the card (K@PORT) only `withPort`.
bool ParseFaultRateOption(const std::string& name, const std::string& value, bool hasValue, bool withPort,
                          SFaultRates& rates, bool& ok);
// What a value of the option `name` must be, for the message of a bad one
// (empty for an option of no such hint); also of --faults-from.
std::string FaultRateExpected(const std::string& name);
// What the options given together leave unsaid or contradict; false with a
// message (a --fault-card without a fault, a late rate without a delay).
bool CheckFaultRates(const SFaultRates& rates, std::string& error);
// Their lines of the usage text: `cardLine` the --fault-card line(s).
std::string FaultRateUsage(const std::string& cardLines);

} // namespace cardsim
