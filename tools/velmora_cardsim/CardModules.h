#pragma once
// The LED modules behind a simulated card: each module of the card's module
// table (index and group) has its own memory of sectors and 256-byte pages,
// a 256-byte parameter area at 0xF50000 and an access path that the card
// switches on and off. Kept in the state file's section "MODM".
//
// Also what a card reports of its modules: the half images of the module
// data reads, the module-information record of one module, and the pixel
// entries a pixel detection finds.
#include "SimCard.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace cardsim {

constexpr uint32_t kSectionModules = 0x4D444F4D;   // "MODM"
constexpr size_t kModuleParamBytes = 256;
constexpr uint32_t kModuleParamAddress = 0xF50000;
// Module pages a card keeps written, over all its modules.
constexpr size_t kMaxModulePages = 4096;
// Kind-15 module packs that carry data: a page write (its page from byte
// 12) and a parameter-area write (its length at 12-15, its bytes from 16).
constexpr uint8_t kModulePackWritePage = 133;
constexpr uint8_t kModulePackParamWrite = 136;
constexpr size_t kModulePackLengthBE = 12;

struct SSimModule {
    bool pathOn = false;
    std::array<uint8_t, kModuleParamBytes> param{};
    // Written pages by (sector << 8 | page); a page not held reads as erased.
    std::map<uint16_t, Page> pages;

    Page ReadPage(uint16_t key) const;
};

// Module key: index << 8 | group.
constexpr uint16_t ModuleKey(int index, int group) { return static_cast<uint16_t>((index << 8) | group); }

// (index, group) of every entry of the card's module table, in table order.
std::vector<std::pair<int, int>> ModuleTable(const SSimCard& card);

// A module of the card's table with its rectangle on the card.
struct SModulePlace {
    int index = 0;
    int group = 0;
    int x = 0, y = 0, width = 0, height = 0;
};
std::vector<SModulePlace> ModulePlaces(const SSimCard& card);

// The card image of a module-path flash area (`bytes`, width x height
// pixels of the card row by row, `pixelBytes` each) cut into every module's
// rectangle, each row closed by its CRC-32 (least significant byte first),
// written into that module's flash from byte address `address`. Modules
// outside the image are left alone. False when a module's flash would hold
// more pages than a module keeps.
bool CutIntoModules(SSimCard& card, const std::vector<uint8_t>& bytes, int width, int height, int pixelBytes,
                    uint32_t address);
// The same from an address of each module's own (`bytes` may be longer than
// the image: only width x height pixels are cut).
bool CutIntoModules(SSimCard& card, const std::vector<uint8_t>& bytes, int width, int height, int pixelBytes,
                    const std::function<uint32_t(const SModulePlace&)>& addressOf);

// The modules of the card's table with their kept memory (new modules
// empty); memory of modules no longer in the table is dropped.
std::map<uint16_t, SSimModule> LoadModules(const SSimCard& card);
// Writes the modules back into the card's section.
void StoreModules(SSimCard& card, const std::map<uint16_t, SSimModule>& modules);

// The module memory a state section holds (false for bytes that are not a
// whole section of this form).
bool ParseModuleSection(const std::vector<uint8_t>& bytes, std::map<uint16_t, SSimModule>& out);

// Module data images: items 11 to 15 read the blocks of sectors 0xF1, 0xF2,
// 0xF3, 0xF4 and 0xF6 (0 for another item). Image of 872 bytes: header (item,
// length 872 big-endian, half), presence map at 8-39 (byte 2j module j,
// byte 2j + 1 module 16 + j, bit g for group g), from byte 40 one record per
// module of the half (48 bytes for the gamut items 11 and 15, else 32) taken
// from the block of its highest present group, and at 808 the CRC word each
// block stores in its bytes 252-255.
constexpr size_t kModuleImageBytes = 872;
uint8_t ModuleItemSector(uint8_t item);
std::vector<uint8_t> ModuleImage(const SSimCard& card, uint8_t item, uint8_t half);

// The 41-byte module-information record of module (index, group): byte 0
// present, byte 1 one when present, bytes 18-19 the card's temperature
// (degrees, sixteenths), 20-21 humidity (percent, hundredths), 22-23 a
// voltage reading (3100, about 5 V), 24-27 the frames the card received
// (big-endian).
constexpr size_t kModuleInfoBytes = 41;
constexpr uint16_t kModuleVoltageReading = 3100;
std::vector<uint8_t> ModuleInfoRecord(const SSimCard& card, int index, int group);

// Pixel entry i (of those a detection finds) of card `card`: module number
// i % 4, row i % 16, kind i % 4, column (5 i + card) % 256, packed in 24
// bits as module (23-19), row (18-14), kind (13-12), column (11-0).
uint32_t PixelEntry(int card, int i);
constexpr int kMaxPixels = 480;

} // namespace cardsim
