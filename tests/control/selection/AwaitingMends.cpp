#include "AwaitingMends.h"

namespace selection {
namespace {

struct SAwaiting {
    const char* suite;
    const char* cell;   // nullptr: every cell of the suite
    const char* fault;
};

constexpr const char* kModuleSerialReadBehindProcessor =
    "module serial numbers read back empty behind the V processor (the module serial read stores its records "
    "under the processor's position and looks them up under its key): the modules hold what was written, yet "
    "the module serial window tells \"Failed to write module S/N.\"";

const SAwaiting kAwaiting[] = {
    {"SelectionModuleSerialProcessor", "CardOneAlone", kModuleSerialReadBehindProcessor},
    {"SelectionModuleSerialProcessor", "AMiddleCardAlone", kModuleSerialReadBehindProcessor},
    {"SelectionModuleSerialProcessor", "TheLastCardAlone", kModuleSerialReadBehindProcessor},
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
