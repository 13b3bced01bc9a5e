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
const char* const kModuleGamutWrite =
    "a module gamut write lost on the way is told done: the read-back shows the gamut sent over an erased page";
const char* const kModuleRecordCheck =
    "a module record damaged on the way is told written: the read-backs do not check the record's CRC-32";
const char* const kModuleCoefWrite = "the module coefficient write is not read back: lost or damaged rows told done";
const char* const kCabinetReadUnchecked =
    "a cabinet coefficient read by parameter packs takes an answer garbled in its data: the card memory holds no "
    "check of its own, and no block is read twice";
const char* const kUpdateReadBackTaken =
    "an update's read-back under doubled answers tells the cards \"reading back other than the image\" while "
    "their program areas hold the image: a doubled answer of one read is taken for the next";
const char* const kModuleReadTaken =
    "a module gamut read's late or doubled answer is taken for the next module read: the card's record holds "
    "another module's gamuts as read";

const SAwaited kAwaited[] = {
    {"FaultyRequestsLostNetwork", "Brightness", kSelectionLost},
    {"FaultyRequestsLostProcessor", "Brightness", kSelectionLost},
    {"FaultyDoubledNetwork", "FirmwareUpdate", kUpdateReadBackTaken},
    {"FaultyDoubledProcessor", "FirmwareUpdate", kUpdateReadBackTaken},
    {"FaultyRequestsLostNetwork", "GamutWrite", kModuleGamutWrite},
    {"FaultyRequestsLostProcessor", "GamutWrite", kModuleGamutWrite},
    {"FaultyOneCardFaultyNetwork", "GamutWrite", kModuleGamutWrite},
    {"FaultyOneCardFaultyProcessor", "GamutWrite", kModuleGamutWrite},
    {"FaultyRequestsGarbledNetwork", "GamutWrite", kModuleRecordCheck},
    {"FaultyRequestsGarbledProcessor", "GamutWrite", kModuleRecordCheck},
    {"FaultyRequestsLostNetwork", "Calibration", kModuleCoefWrite},
    {"FaultyRequestsLostProcessor", "Calibration", kModuleCoefWrite},
    {"FaultyRequestsGarbledNetwork", "Calibration", kModuleCoefWrite},
    {"FaultyRequestsGarbledProcessor", "Calibration", kModuleCoefWrite},
    {"FaultyLateLongNetwork", "GamutRead", kModuleReadTaken},
    {"FaultyRequestsDoubledNetwork", "GamutRead", kModuleReadTaken},
    {"FaultyDoubledNetwork", "GamutRead", kModuleReadTaken},
    {"FaultyLateLongProcessor", "GamutRead", kModuleReadTaken},
    {"FaultyPayloadGarbledNetwork", "Calibration: cabinet read", kCabinetReadUnchecked},
    {"FaultyPayloadGarbledProcessor", "Calibration: cabinet read", kCabinetReadUnchecked},
    {"FaultyLateLongNetwork", "Calibration: reasons",
     "a cabinet coefficient read that ends in E_FAIL is told as \"Error code 0x80004005.\", a text of no cause"},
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
