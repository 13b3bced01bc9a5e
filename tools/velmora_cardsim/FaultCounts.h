#pragma once
// What the faults of a simulator struck since its start, so a test can show
// that a fault met its frames. Both simulators write them as lines
// "NAME=COUNT" in this order to the file "faults" of their data folder
// after the wire has been quiet a while and at the stop, and as one line on
// standard error at the stop ("<program>: faults struck: NAME=COUNT ...").
// With --faults-from a last line "faults-from-frame=F" tells the frame that
// began the faults (0: they have not begun).
#include <cstdint>
#include <string>

namespace cardsim {

constexpr const char* kFaultsFile = "faults";

struct SFaultCounts {
    uint64_t requestsLost = 0;       // never taken (by the one faulty card with --fault-card)
    uint64_t requestsGarbled = 0;    // taken with a byte of their data damaged
    uint64_t requestsDoubled = 0;    // taken twice
    uint64_t requestsLate = 0;       // taken late
    uint64_t answersLost = 0;        // --drop, --drop-rate
    uint64_t answersGarbled = 0;     // --corrupt, --corrupt-rate
    uint64_t answersDoubled = 0;     // --double: answers sent twice
    uint64_t answersLate = 0;        // --late
    uint64_t faultCardRequests = 0;  // requests that reached the card of --fault-card
    uint64_t faultCardAnswers = 0;   // answers of that card
    uint64_t silentFrames = 0;       // frames taken by cards fallen silent
    int64_t faultsFromFrame = -1;    // the frame that began the faults (0: not yet; -1: no --faults-from)

    bool operator==(const SFaultCounts& o) const;
    bool operator!=(const SFaultCounts& o) const { return !(*this == o); }
};

// "requests-lost=N\n" ... one line a count (and the faults' start).
std::string FaultCountsText(const SFaultCounts& counts);
// The same on one line, the counts apart by spaces.
std::string FaultCountsLine(const SFaultCounts& counts);
// Writes the counts' text to `file` whole (beside it, then renamed over it);
// false when it cannot be written.
bool WriteFaultCounts(const std::string& file, const SFaultCounts& counts);

} // namespace cardsim
