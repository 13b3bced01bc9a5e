#include "AwaitingMends.h"

namespace selection {
namespace {

struct SAwaiting {
    const char* suite;
    const char* cell;   // nullptr: every cell of the suite
    const char* fault;
};

// None waits now: every cell runs.
const SAwaiting kAwaiting[] = {
    {nullptr, nullptr, nullptr},
};

} // namespace

std::string AwaitedMend(const std::string& suite, const std::string& cell)
{
    for (const SAwaiting& a : kAwaiting) {
        if (a.suite && suite == a.suite && (!a.cell || cell == a.cell))
            return a.fault;
    }
    return {};
}

} // namespace selection
