#pragma once
// What the cells expect of the blocks a card and its LED modules keep,
// worked out here from the blocks' fixed layouts apart from the device
// library's builders:
//
// - a module keeps each of its data records (gamuts, serial number) as the
//   256-byte page 0 of the record's sector: the record, zeros, and at 252
//   the CRC-32 of the bytes before it, least significant byte first;
// - a module's current gains are the first 32 bytes of its parameter area:
//   red, green, blue and global, 8 bytes each: 2 (present) or 0 (a gain of
//   0), 0, the gain big-endian, the CRC-32 of those 4 bytes;
// - a card's gamut block (0xF3) begins with the origin and the after gamut,
//   twelve little-endian floats each.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "SimCard.h"
#include "VelmoraTQModel/CabinetRecords.h"

namespace selection {

// One LED module behind a card as the card's state file keeps it, decoded
// here: the section "MODM" holds a 32-bit count, then per module its index,
// group, access switch and a zero byte, its 256-byte parameter area, a
// 32-bit count of pages and each page as a 16-bit key (sector << 8 | page)
// and its 256 bytes (little-endian numbers).
struct SModuleMemory {
    bool pathOn = false;
    std::array<uint8_t, 256> param{};
    std::map<uint16_t, cardsim::Page> pages;
    // A page never written reads as erased.
    cardsim::Page ReadPage(uint16_t key) const;
};
// By index << 8 | group.
using Modules = std::map<uint16_t, SModuleMemory>;

// A module of the card's module table (card memory block 7 from page 6:
// the count at byte 5, from byte 22 ten bytes a module: index, group, then
// x, y, width and height big-endian).
struct SModuleEntry {
    int index = 0;
    int group = 0;
    int x = 0, y = 0, width = 0, height = 0;
};
std::vector<SModuleEntry> ModuleTableOf(const cardsim::SSimCard& card);

constexpr uint8_t kOriginGamutSector = 0xF1;
constexpr uint8_t kSerialSector = 0xF4;
constexpr uint8_t kAfterGamutSector = 0xF6;

// A gamut whose twelve values encode `base` (base + 0.125 x field).
SPColorGamutInfo GamutOf(float base);
// The twelve little-endian floats of a gamut.
std::vector<uint8_t> GamutBytes(const SPColorGamutInfo& gamut);
// The gamut of twelve little-endian floats at `bytes`.
SPColorGamutInfo GamutFromBytes(const uint8_t* bytes);
// The page a module keeps of a record.
cardsim::Page ModuleRecordPage(const std::vector<uint8_t>& record);
// The record a module keeps in a page; false for a page whose check does
// not hold (never written, or damaged).
bool RecordOfPage(const cardsim::Page& page, std::vector<uint8_t>& record);
// The 32 bytes of four current gains.
std::vector<uint8_t> CurrentGainBytes(const SPModuleGain& gain);

// The card's modules as its state holds them: every module of its table,
// one never written empty.
Modules ModulesOf(const cardsim::SSimCard& card);
// The modules written back into the card's state.
void StoreModules(cardsim::SSimCard& card, const Modules& modules);
// What differs between two states of a card's modules (every page and the
// parameter area), in words.
std::vector<std::string> ModuleDifferences(const Modules& expected, const Modules& after);
// What differs between two states of a card apart from its modules.
std::vector<std::string> DifferencesBesideModules(const cardsim::SSimCard& before, const cardsim::SSimCard& after);

// The module record `record` into sector `sector` of one module of the
// card (for seeding).
void PutModuleRecord(cardsim::SSimCard& card, int index, int group, uint8_t sector,
                     const std::vector<uint8_t>& record);

} // namespace selection
