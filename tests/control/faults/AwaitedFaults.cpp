#include "AwaitedFaults.h"

namespace faults {
namespace {

struct SAwaited {
    const char* suite;   // nullptr: every suite of the table
    const char* cell;
    const char* fault;
};

const SAwaited kAwaited[] = {
    {"FaultyDoubledNetwork", "Detection",
     "the second copy of a card's answer to the card-by-card search is taken as the answer of the next card, so "
     "a card that is not there is listed after the last one (the raw-Ethernet chain's answer matching)"},
};

} // namespace

std::string AwaitedFault(const std::string& suite, const std::string& cell)
{
    for (const SAwaited& a : kAwaited) {
        if ((!a.suite || suite == a.suite) && cell == a.cell)
            return a.fault;
    }
    return {};
}

} // namespace faults
