#include "AwaitedFaults.h"

namespace faults {
namespace {

struct SAwaited {
    const char* suite;   // nullptr: every suite of the table
    const char* cell;    // a cell, or one check of a cell ("Cell: check"), which the cell leaves out alone
    const char* fault;
};

// The causes, each a line of the findings handed on.
const char* const kSelectionLost = "a lost card-selection pack makes the send a broadcast to cards not chosen";
const char* const kCabinetReadUnchecked =
    "a cabinet coefficient read by parameter packs takes an answer garbled in its data: the card memory holds no "
    "check of its own, and no block is read twice";
const char* const kUpdateReadBackTaken =
    "an update's read-back under doubled answers tells the cards \"reading back other than the image\" while "
    "their program areas hold the image: a doubled answer of one read is taken for the next";

const SAwaited kAwaited[] = {
    {"FaultyRequestsLostNetwork", "Brightness", kSelectionLost},
    {"FaultyRequestsLostProcessor", "Brightness", kSelectionLost},
    {"FaultyDoubledNetwork", "FirmwareUpdate", kUpdateReadBackTaken},
    {"FaultyDoubledProcessor", "FirmwareUpdate", kUpdateReadBackTaken},
    {"FaultyPayloadGarbledNetwork", "Calibration: cabinet read", kCabinetReadUnchecked},
    {"FaultyPayloadGarbledProcessor", "Calibration: cabinet read", kCabinetReadUnchecked},
    {"FaultyLateLongNetwork", "Calibration: reasons",
     "a module coefficient write (before: a cabinet coefficient read) that ends in E_FAIL under late answers is "
     "told as \"Error code 0x80004005.\", a text of no cause"},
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
