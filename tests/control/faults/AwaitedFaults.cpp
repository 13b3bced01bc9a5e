#include "AwaitedFaults.h"

#include <vector>

namespace faults {
namespace {

struct SAwaited {
    const char* suite;   // nullptr: every suite of the table
    const char* cell;    // a cell, or one check of a cell ("Cell: check"), which the cell leaves out alone
    const char* fault;
};

// The causes, each a line of the findings handed on. The list may be empty.
const std::vector<SAwaited> kAwaited = {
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
