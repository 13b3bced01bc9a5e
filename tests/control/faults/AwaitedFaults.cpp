#include "AwaitedFaults.h"

namespace faults {
namespace {

struct SAwaited {
    const char* suite;   // nullptr: every suite of the table
    const char* cell;    // a cell, or one check of a cell ("Cell: check"), which the cell leaves out alone
    const char* fault;
};

const SAwaited kAwaited[] = {
    {"FaultyLateLongNetwork", "GamutRead",
     "a module gamut read's late answer is taken for the next module read: the card's record holds another "
     "module's gamuts as read"},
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
