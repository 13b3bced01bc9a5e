#pragma once
// The byte-addressed registers of a receiving card that the card operations
// read and write by name (register packs of kind 25, see CardPacks.h), the
// values the calibration switch takes, and the fixed bytes of the card-memory
// records the operations keep (parameter-area header, link command).
#include <cstddef>
#include <cstdint>

namespace cardreg {

// Addresses (bytes) of the named registers.
constexpr uint32_t kRegister0 = 0;          // 2 bytes
constexpr uint32_t kColorGamutCoef = 44;    // nine 16-bit values, big-endian
constexpr uint32_t kRegister62 = 62;
constexpr uint32_t kEnableCorrect = 64;     // calibration switch
constexpr uint32_t kRegister65 = 65;
constexpr uint32_t kRegister66 = 66;
constexpr uint32_t kRegister67 = 67;        // 3 bytes
constexpr uint32_t kCaliCoefFrom = 75;      // source of the calibration coefficients
constexpr uint32_t kEnableSeamCorrect = 76; // bit 1: seam correction
constexpr uint32_t kRegister86 = 86;        // 3 bytes
constexpr uint32_t kRegister89 = 89;
constexpr uint32_t kName = 90;              // 20 bytes
constexpr uint32_t kRegister110 = 110;
constexpr uint32_t kGammaCaliEnable = 111;
constexpr uint32_t kVirtualCaliShowMode = 114;
constexpr uint32_t kRegister119 = 119;      // 5 bytes read, 8 written
constexpr uint32_t kRegister124 = 124;
constexpr uint32_t kLowBrightCompensation = 125;
constexpr uint32_t kDoubleCali = 126;
constexpr uint32_t kRegister127 = 127;      // 2 bytes, with the 16 bytes of 206
constexpr uint32_t kRegister146 = 146;      // 32 bytes of the card's area record
constexpr uint32_t kRegister178 = 178;
constexpr uint32_t kChipLowBrightCali = 179;
constexpr uint32_t kRegister180 = 180;      // 3 bytes
constexpr uint32_t kRegister193 = 193;      // 12 bytes
constexpr uint32_t kRegister200 = 200;
constexpr uint32_t kRegister206 = 206;      // 16 bytes
constexpr uint32_t kRegister225 = 225;
constexpr uint32_t kRegister244 = 244;      // 2 bytes
constexpr uint32_t kRegister246 = 246;
constexpr uint32_t kRegister247 = 247;      // 2 bytes
constexpr uint32_t kRegister250 = 250;
constexpr uint32_t kGradixSwitch = 253;
constexpr uint32_t kRegister280 = 280;      // second register area: 16 bytes read, 15 written

constexpr size_t kNameBytes = 20;
constexpr size_t kColorGamutCoefs = 9;

// Calibration switch values: brightness and colour calibration on; 0 off.
constexpr uint8_t kCaliBrightness = 0x77;
constexpr uint8_t kCaliColor = 0x99;

// The parameter-area header (block 0x93, page 0): a fixed 16-byte signature,
// then 0xFF but for the caller's 48 bytes at 68-115.
constexpr uint8_t kParamHeaderSignature[16] = {'V', 'T', 'Q', '-', 'R', 'C', 'V', '-',
                                               'P', 'A', 'R', 'A', 'M', 0x01, 0x5A, 0xA5};
constexpr size_t kParamHeaderFields = 68;
constexpr size_t kParamHeaderFieldBytes = 48;
constexpr size_t kParamHeaderFieldsRead = 36;

// The link command sent on a connection after a colour-block write.
constexpr size_t kLinkCommandBytes = 26;
constexpr uint8_t kLinkCommandKind = 0x85;
constexpr size_t kLinkCommandLengthAt = 3;

} // namespace cardreg
