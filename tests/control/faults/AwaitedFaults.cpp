#include "AwaitedFaults.h"

#include <vector>

namespace faults {
namespace {

struct SAwaited {
    const char* suite;   // nullptr: every suite of the table
    const char* cell;    // a cell, or one check of a cell ("Cell: check"), which the cell leaves out alone
    const char* fault;
};

// The causes, each a line of the findings handed on.
const char* const kRatioDamaged =
    "a brightness-ratio pack damaged in another module's entry is told set: the card's record shows the first "
    "module's ratio alone, and no query reads the others back";

// The list may be empty.
const std::vector<SAwaited> kAwaited = {
    {"FaultyRequestsGarbledNetwork", "Brightness", kRatioDamaged},
    {"FaultyRequestsGarbledProcessor", "Brightness", kRatioDamaged},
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
