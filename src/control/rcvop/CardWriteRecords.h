#pragma once
// The records the card and module writes hand to the card operations, built
// from what the views give: serial-number texts, the parameter id of a
// cabinet type, the test-mode record, current gains and module gamuts.
#include <array>
#include <cstdint>

#include <QString>

#include "TQHVNDevice/ModuleDataParams.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "tqcommon/DevicesDataDefine.h"

namespace tqctl {

constexpr size_t kSerialBytes = 16;

// The text in UTF-8, cut after 16 bytes at a character boundary (a
// character that would not fit whole is left out), zero-padded.
std::array<uint8_t, kSerialBytes> SerialBytes(const QString& text);
SCabinetSerialRecord CabinetSerialRecord(const QString& text);

// The 14-byte parameter-id record of a cabinet type key: manufacturer id
// (bits 16-31), product family (bits 8-15) and redora-ZAZ id (bits 0-7) as
// three little-endian 16-bit values, then 8 zero bytes. With `zazZero` the
// redora-ZAZ field is 0.
constexpr size_t kParamIdBytes = 14;
std::array<uint8_t, kParamIdBytes> ParamIdBytes(uint32_t typeKey, bool zazZero);
SColorBlockRecord CardParamIdRecord(uint32_t typeKey, bool zazZero);
SModuleCabinetRecord ModuleParamIdRecord(uint32_t typeKey);

// The code a card shows a test pattern by; false (pattern off, code 21)
// for enTest_None, enTest_Identify and any value that names no pattern.
struct STestPatternCode {
    bool on = false;
    uint8_t code = 21;
};
STestPatternCode TestPatternCode(ERcvTestMode mode);
// The record of the card operation: the switch, the frame rate, the code.
SRcvTestModeParam TestModeRecord(ERcvTestMode mode, float frameRate);
// A number of the views' test-pattern list as the pattern it stands for:
// 0 to 13 themselves, 14 to 21 the ramps and checkerboards (15 to 22), 22
// the pattern cycle; anything else no pattern.
ERcvTestMode TestModeOfListNumber(int32_t number);

// Four gains, each marked present, saturated to 16 bits.
SModuleCurrentGain CurrentGainRecord(const SPModuleGain& gain);

// The twelve values in the record's order (rb, rx, ry, gb, ... wy).
SModuleGamutRecord ModuleGamutRecord(const SPColorGamutInfo& gamut);

} // namespace tqctl
