#pragma once
// One simulated receiving card: its information record, its register
// areas, its card memory (flash pages) and its frame counters, with the
// state file that keeps them across restarts.
#include "TQHVNDevice/CardFlashBlocks.h"
#include "TQHVNDevice/RcvDetectData.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace cardsim {

constexpr size_t kRegisterBytes = 1024;   // registers addressed 0..1023
constexpr size_t kRegisterAreaBBytes = 256;
// Card memory a card keeps written (pages of 256 bytes); writes beyond it
// are refused, so a state file stays bounded.
constexpr size_t kMaxFlashPages = 16384;

using Page = std::array<uint8_t, cardflash::kPageSize>;

struct SChainShape {
    int cards = 4;
    int type = 33;        // card type code
    int width = 128;      // pixels of each card
    int height = 128;
    int modules = 4;      // LED modules behind each card
};

struct SSimCard {
    SRcvDetectData detect{};
    std::array<uint8_t, kRegisterBytes> registers{};
    std::array<uint8_t, kRegisterAreaBBytes> registersB{};
    // Written pages by (block << 8 | page); a page not held reads as erased.
    std::map<uint16_t, Page> flash;
    uint32_t framesReceived = 0;   // frames addressed to the card
    uint32_t frameErrors = 0;      // of them, frames the card could not use
    uint8_t markNumber = 0;
    uint8_t markPosition = 0;

    // Page content, erased (0xFF) when never written.
    Page ReadPage(uint16_t key) const;
};

// The card at position `index` of a new chain called `chainName`.
SSimCard MakeDefaultCard(const std::string& chainName, int index, const SChainShape& shape);

// The 16-character serial number of a new card.
std::string DefaultSerialNumber(const std::string& chainName, int index);

// State file bytes and back. Load is false (card untouched) for anything
// that is not a whole state file of this format.
std::vector<uint8_t> SaveCard(const SSimCard& card);
bool LoadCard(const std::vector<uint8_t>& bytes, SSimCard& card);

} // namespace cardsim
