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
// Further state kept in tagged sections of the state file: at most this
// many sections of at most this many bytes each.
constexpr size_t kMaxSections = 64;
constexpr size_t kMaxSectionBytes = (size_t(32) << 20) + (size_t(64) << 10);
// Largest state file: every page, every section at its largest, the fixed part.
constexpr size_t kMaxStateFileBytes = kMaxFlashPages * 258 + kMaxSections * (8 + kMaxSectionBytes) + 4096;
// Status bits of a card's record (byte 0x80): the card runs and is ready.
constexpr uint8_t kStatusRunning = 0x01;
constexpr uint8_t kStatusReady = 0x02;
// The default cards' fourth voltage sensor (rcvdetect::kVoltage4BE).
constexpr uint16_t kDefaultVoltage4Reading = 3100;

using Page = std::array<uint8_t, cardflash::kPageSize>;

struct SChainShape {
    int cards = 4;
    // Card type code: one the program names (TQ-R84), whose voltage entry
    // the card list shows.
    int type = 84;
    int width = 128;      // pixels of each card
    int height = 128;
    int modules = 4;      // LED modules behind each card
    // Module groups the modules fill one after the other, the same module
    // indices in each (0: 32 positions a group, as many groups as needed).
    int moduleGroups = 0;
    int pixels = 8;       // points each card's pixel detection finds (0..480)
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
    // Tagged state of further card features, by section kind (each feature
    // that keeps state names its kind); kept and written back as it is.
    std::map<uint32_t, std::vector<uint8_t>> sections;

    // Page content, erased (0xFF) when never written.
    Page ReadPage(uint16_t key) const;
};

// Files of a chain's data folder: a state file per card, and the journal of
// the frames taken (--journal).
std::string CardStateFileName(int index);
constexpr char kJournalFile[] = "journal";

// The card at position `index` of a new chain called `chainName`.
SSimCard MakeDefaultCard(const std::string& chainName, int index, const SChainShape& shape);

// The 16-character serial number of a new card.
std::string DefaultSerialNumber(const std::string& chainName, int index);

// State file bytes and back. The file is "VCSC", a 32-bit version (2), the
// record, both register areas, the frame counters, the marks and the written
// pages (the whole of a version-1 file), then one tagged section per kind in
// kind order: 32-bit kind, 32-bit length, the bytes (little-endian numbers).
// Version-1 files still load (their cards count as running and ready). Load
// is false (card untouched) for anything that is not a whole state file of
// these forms.
std::vector<uint8_t> SaveCard(const SSimCard& card);
bool LoadCard(const std::vector<uint8_t>& bytes, SSimCard& card);

} // namespace cardsim
