#pragma once
// What a card shows of the settings written to it: the second register area
// (commands 69 and 136) over its whole 1024 addresses, the cable-error reset
// of the trigger pack, and the fields of its information record that follow
// its registers and its serial-number, gamut and colour blocks.
#include "SimCard.h"

#include <cstddef>
#include <cstdint>

namespace cardsim {

// The second register area holds addresses 0..1023: the first 256 bytes in
// the card's fixed state, the rest in a section of the state file.
constexpr size_t kRegisterAreaBFull = 1024;
constexpr uint32_t kSectionRegistersB = 0x42474552; // "REGB": bytes 256..1023 of the second area

// Byte `address` of the second register area (0 beyond it).
uint8_t ReadRegisterB(const SSimCard& card, uint32_t address);
// Writes `count` bytes at `address`; false (nothing written) past the area.
bool WriteRegisterB(SSimCard& card, uint32_t address, const uint8_t* bytes, uint32_t count);

// The trigger pack (kind 9): the cable-error counter starts again at 0.
void ClearCableErrors(SSimCard& card);

// Fills the fields of `record` that the card derives from its state:
//  - 0x48 the calibration state: bits 0-1 1 while register 64 holds 0x77,
//    2 while it holds 0x99; bit 2 while register 75 is not 0;
//  - 0xF7 bits 0-1 3 (identify) while the locating beacon (mark position) is on;
//  - once block 0xF2 was written, its first 16 bytes as the serial number;
//  - once block 0xF3 was written, its 96 bytes as the two gamuts;
//  - once block 0xF0 was written, its first 8 bytes as the identifiers;
//  - once block 0xF1 was written, its first 2 bytes (little-endian, as the
//    luminance writer leaves them) as the maximum brightness.
void ApplyReadback(const SSimCard& card, SRcvDetectData& record);

} // namespace cardsim
