#pragma once
// What a simulated card does for its own firmware: the update information
// it reports, its two program areas (flash areas that kind-26 flash packs
// fill, see CardFlashAreas.h), the order in which it saved its areas, and
// its flash as a flash request reads it back.
//
// Flash reads go through one table of rows, each an address range of the
// flash answered by a kept area from an offset in it: program area 4 from
// the --program start, program area 13 from 0x800000, and the coefficient
// images (see the README). Where two rows cover an address, the area saved
// last answers; an address no row covers reads the card memory by sector
// (block) and page.
#include "CardFlashAreas.h"
#include "SimCard.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cardsim {

struct SProgramOptions {
    uint32_t start = 0x400000;   // program area 4 (--program=START,LENGTH)
    uint32_t length = 0x20000;
    int upgradeQueries = 1;      // card queries after an image's end before the card is ready again
};

// Area codes (byte 6 of the flash packs) of the two program areas.
constexpr uint8_t kProgramArea = 4;
constexpr uint8_t kSecondProgramArea = 13;
constexpr uint32_t kSecondProgramStart = 0x800000;
bool IsProgramArea(uint32_t areaKey);

// The 27-byte update reply: present, page packs of kind 6, flash packs
// started first, the program area's start and length.
constexpr size_t kUpdateReplyBytes = 27;
std::vector<uint8_t> UpdateReply(const SProgramOptions& options);

// Save order of the kept areas, oldest first (state section "AORD").
constexpr uint32_t kSectionAreaOrder = 0x44524F41; // "AORD"
std::vector<uint32_t> AreaSaveOrder(const SSimCard& card);
void NoteAreaSaved(SSimCard& card, uint32_t areaKey);
// The kept program area saved last (false when there is none).
bool LastProgramArea(const SSimCard& card, uint32_t& areaKey, std::vector<uint8_t>& bytes);

// The flash-read table of a card: `length` bytes from `base` (0: up to the
// area's end) read the area from `offset` on.
struct SFlashReadRow {
    uint32_t areaKey;
    uint32_t base;
    uint32_t offset = 0;
    uint32_t length = 0;
};
// Where the second image of a two-image chroma area of `size` bytes lies in
// it: at the card's second-image offset (code x 0x20000, 2 MiB for code 0)
// when that lies inside the area (the word-image sends); else where the
// byte-image send puts it, 1 MiB on in an area longer than 512 KiB, else
// 256 KiB on.
uint32_t ChromaSecondImageOffset(const SSimCard& card, size_t size);

std::vector<SFlashReadRow> FlashReadTable(const SSimCard& card, const SProgramOptions& options);

// `length` bytes of the card's flash from `address` (24-bit addresses).
std::vector<uint8_t> ReadCardFlash(const SSimCard& card, const SProgramOptions& options, uint32_t address,
                                   uint32_t length);

} // namespace cardsim
