#include "AwaitedFaults.h"

namespace faults {
namespace {

struct SAwaited {
    const char* suite;   // nullptr: every suite of the table
    const char* cell;    // a cell, or one check of a cell ("Cell: check"), which the cell leaves out alone
    const char* fault;
};

// The causes, each a line of the findings handed on.
const char* const kNoProcessorReadBack =
    "in processor mode the test pattern and the calibration mode are not read back: no answer comes for an "
    "answer fault to meet";
const char* const kSendToldSet = "a test pattern or calibration mode lost or damaged on the way is told set";
const char* const kSelectionLost = "a lost card-selection pack makes the send a broadcast to cards not chosen";
const char* const kModuleGamutWrite =
    "a module gamut write lost on the way is told done: the read-back shows the gamut sent over an erased page";
const char* const kModuleRecordCheck =
    "a module record damaged on the way is told written: the read-backs do not check the record's CRC-32";
const char* const kModuleCoefWrite = "the module coefficient write is not read back: lost or damaged rows told done";
const char* const kModuleReadTaken =
    "a module gamut read's late or doubled answer is taken for the next module read: the card's record holds "
    "another module's gamuts as read";

const SAwaited kAwaited[] = {
    {"FaultyDropFifteenProcessor", "TestPattern: struck", kNoProcessorReadBack},
    {"FaultyDropFifteenProcessor", "CalibrationMode: struck", kNoProcessorReadBack},
    {"FaultyDropFortyProcessor", "TestPattern: struck", kNoProcessorReadBack},
    {"FaultyDropFortyProcessor", "CalibrationMode: struck", kNoProcessorReadBack},
    {"FaultyLateShortProcessor", "TestPattern: struck", kNoProcessorReadBack},
    {"FaultyLateShortProcessor", "CalibrationMode: struck", kNoProcessorReadBack},
    {"FaultyLateLongProcessor", "TestPattern: struck", kNoProcessorReadBack},
    {"FaultyLateLongProcessor", "CalibrationMode: struck", kNoProcessorReadBack},
    {"FaultyCorruptProcessor", "TestPattern: struck", kNoProcessorReadBack},
    {"FaultyCorruptProcessor", "CalibrationMode: struck", kNoProcessorReadBack},
    {"FaultyDoubledProcessor", "TestPattern: struck", kNoProcessorReadBack},
    {"FaultyDoubledProcessor", "CalibrationMode: struck", kNoProcessorReadBack},
    {"FaultyAllLostProcessor", "TestPattern: struck", kNoProcessorReadBack},
    {"FaultyAllLostProcessor", "CalibrationMode: struck", kNoProcessorReadBack},
    {"FaultyPayloadGarbledProcessor", "TestPattern: struck", kNoProcessorReadBack},
    {"FaultyPayloadGarbledProcessor", "CalibrationMode: struck", kNoProcessorReadBack},
    {"FaultyRequestsLostNetwork", "TestPattern", kSendToldSet},
    {"FaultyRequestsLostNetwork", "CalibrationMode", kSendToldSet},
    {"FaultyRequestsLostProcessor", "CalibrationMode", kSendToldSet},
    {"FaultyRequestsGarbledNetwork", "CalibrationMode", kSendToldSet},
    {"FaultyRequestsGarbledProcessor", "CalibrationMode", kSendToldSet},
    {"FaultyOneCardFaultyNetwork", "TestPattern", kSendToldSet},
    {"FaultyOneCardFaultyNetwork", "CalibrationMode", kSendToldSet},
    {"FaultyOneCardFaultyProcessor", "TestPattern", kSendToldSet},
    {"FaultyOneCardFaultyProcessor", "CalibrationMode", kSendToldSet},
    {"FaultyRequestsLostNetwork", "Brightness", kSelectionLost},
    {"FaultyRequestsLostProcessor", "Brightness", kSelectionLost},
    {"FaultyRequestsLostNetwork", "Configure", kSelectionLost},
    {"FaultyRequestsLostProcessor", "Configure", kSelectionLost},
    {"FaultyRequestsLostProcessor", "FirmwareUpdate", kSelectionLost},
    {"FaultyRequestsLostNetwork", "FirmwareUpdate",
     "an update whose packs were lost on the way is told succeeded: the cards keep their old firmware"},
    {"FaultyRequestsLostNetwork", "GamutWrite", kModuleGamutWrite},
    {"FaultyRequestsLostProcessor", "GamutWrite", kModuleGamutWrite},
    {"FaultyOneCardFaultyNetwork", "GamutWrite", kModuleGamutWrite},
    {"FaultyOneCardFaultyProcessor", "GamutWrite", kModuleGamutWrite},
    {"FaultyRequestsGarbledNetwork", "GamutWrite", kModuleRecordCheck},
    {"FaultyRequestsGarbledProcessor", "GamutWrite", kModuleRecordCheck},
    {"FaultyRequestsGarbledNetwork", "ModuleSerial", kModuleRecordCheck},
    {"FaultyRequestsGarbledProcessor", "ModuleSerial", kModuleRecordCheck},
    {"FaultyRequestsGarbledNetwork", "ModuleCurrentGain", kModuleRecordCheck},
    {"FaultyRequestsGarbledProcessor", "ModuleCurrentGain", kModuleRecordCheck},
    {"FaultyRequestsLostNetwork", "Calibration", kModuleCoefWrite},
    {"FaultyRequestsLostProcessor", "Calibration", kModuleCoefWrite},
    {"FaultyRequestsGarbledNetwork", "Calibration", kModuleCoefWrite},
    {"FaultyRequestsGarbledProcessor", "Calibration", kModuleCoefWrite},
    {"FaultyCorruptProcessor", "Detection", "a garbled card answer dropped and asked again is counted late"},
    {"FaultyLateLongNetwork", "GamutRead", kModuleReadTaken},
    {"FaultyRequestsDoubledNetwork", "GamutRead", kModuleReadTaken},
    {"FaultyDoubledNetwork", "GamutRead", kModuleReadTaken},
    {"FaultyLateLongProcessor", "GamutRead", kModuleReadTaken},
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
