#pragma once
// Where a receiving card keeps what the end-to-end tables read of it,
// written for the tests from the frame layouts (the card's information
// record, its flash blocks, the brightness-ratio pack) apart from the
// device library's own tables: an offset the library gets wrong then shows
// as a card that does not hold what the program told, instead of being
// shared by the program and its check.
#include <cstddef>
#include <cstdint>

namespace cardlayout {

// --- the information record (the answer to a card query), byte offsets ---
constexpr size_t kRecordFpgaMinor = 0x03;
// The card's area in pixels, four 16-bit big-endian values: left, top,
// right and bottom (exclusive).
constexpr size_t kRecordArea = 0x11;
// Status flags: bit 0 the card runs its program, bit 1 it is ready.
constexpr size_t kRecordStatus = 0x80;
constexpr uint8_t kStatusRunningAndReady = 0x03;
// Current brightness: 16 bits, little-endian, the fraction x 4096.
constexpr size_t kRecordBrightness = 0xF1;
// Test mode: bits 0-1 the mode, bit 2 a pattern shown, bits 3-7 its number;
// then the frame period, 24 bits big-endian, in ticks of 125 MHz.
constexpr size_t kRecordTestMode = 0xF7;
constexpr size_t kRecordTestPeriod = 0xF8;

// --- card flash (card memory) blocks of 256 pages of 256 bytes ---
constexpr uint8_t kParameterAreaBlock = 0x93;   // a header at page 0, records from page 16
constexpr uint8_t kColourBlock = 0xF0;          // the cabinet type's identifiers first
constexpr uint8_t kColourBlock2 = 0xF1;         // a 16-bit value (the luminance), little-endian
constexpr uint8_t kSerialBlock = 0xF2;          // the cabinet S/N, 16 characters
constexpr uint8_t kGamutBlock = 0xF3;           // origin and target gamut, 12 floats each
constexpr uint8_t kCardImageBlock = 3;          // a cabinet's coefficient image
constexpr uint8_t kChromaSecondImageBlock = 5;  // the second image of a chroma write

// --- the brightness-ratio pack as a card keeps it: an entry a module ---
constexpr size_t kRatioModules = 128;
// Red, green and blue, 16 bits little-endian each (x 4096), then 2 bytes.
constexpr size_t kRatioEntryBytes = 8;

} // namespace cardlayout
