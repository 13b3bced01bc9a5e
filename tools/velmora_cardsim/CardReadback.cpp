/*
 * Holds a card's register area B and copies its state into a detection record. Area B is split
 * between an array in the card and a section for the addresses above it, and the read and write
 * functions hide that split. ApplyReadback overlays switches, the beacon and written flash pages
 * on a record the caller has already filled.
 */
#include "CardReadback.h"

#include <algorithm>
#include <cstring>

namespace cardsim {
namespace {

constexpr uint32_t kCaliSwitch = 64;
constexpr uint32_t kCaliSource = 75;
constexpr uint8_t kCaliBrightness = 0x77;
constexpr uint8_t kCaliColor = 0x99;
constexpr size_t kGamutBlockBytes = 96;
constexpr size_t kMaxBrightnessBytes = 2;

// The first bytes of page 0 of `block`, when the card holds that page.
const uint8_t* WrittenPage(const SSimCard& card, uint8_t block)
{
    // Searches the map directly so that an unwritten page gives null and ApplyReadback leaves the
    // record's own bytes in place. The pointer goes into the card's flash and is valid only while
    // that page is held.
    const auto it = card.flash.find(static_cast<uint16_t>(block << 8));
    return it == card.flash.end() ? nullptr : it->second.data();
}

} // namespace

uint8_t ReadRegisterB(const SSimCard& card, uint32_t address)
{
    if (address < card.registersB.size())
        return card.registersB[address];
    if (address >= kRegisterAreaBFull)
        return 0;
    const auto it = card.sections.find(kSectionRegistersB);
    const size_t at = address - card.registersB.size();
    // The upper part has no section before its first write and reads as zero until then.
    if (it == card.sections.end() || at >= it->second.size())
        return 0;
    return it->second[at];
}

bool WriteRegisterB(SSimCard& card, uint32_t address, const uint8_t* bytes, uint32_t count)
{
    // The sum is taken in 64 bits because address 0xFFFFFFFF with count 2 would wrap to 1. The
    // whole range is checked before the first byte is stored, so a refused write changes nothing.
    if (uint64_t(address) + count > kRegisterAreaBFull || (count > 0 && bytes == nullptr))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = address + i;
        if (at < card.registersB.size()) {
            card.registersB[at] = bytes[i];
            continue;
        }
        std::vector<uint8_t>& upper = card.sections[kSectionRegistersB];
        // Fills a new section with zeros and keeps what an existing one holds.
        upper.resize(kRegisterAreaBFull - card.registersB.size(), 0);
        upper[at - card.registersB.size()] = bytes[i];
    }
    return true;
}

void ClearCableErrors(SSimCard& card)
{
    card.frameErrors = 0;
}

void ApplyReadback(const SSimCard& card, SRcvDetectData& record)
{
    uint8_t state = 0;
    if (card.registers[kCaliSwitch] == kCaliBrightness)
        state = 1;
    else if (card.registers[kCaliSwitch] == kCaliColor)
        state = 2;
    // This bit adds to the mode: brightness with a nonzero source gives 0x01 | 0x04 = 0x05.
    if (card.registers[kCaliSource] != 0)
        state |= 0x04;
    record.bytes[rcvdetect::kCaliState] = state;

    // The locating beacon shows as the identify mode; off, the test mode
    // the card keeps shows again.
    if (card.markPosition != 0)
        record.bytes[rcvdetect::kTestMode] |= rcvdetect::kTestModeIdentify;

    if (const uint8_t* serial = WrittenPage(card, cardflash::kSerialNumberBlock))
        std::memcpy(record.bytes + rcvdetect::kSerialNumber, serial, rcvdetect::kSerialNumberSize);
    if (const uint8_t* gamut = WrittenPage(card, cardflash::kGamutBlock))
        std::memcpy(record.bytes + rcvdetect::kOriginGamut, gamut, kGamutBlockBytes);
    if (const uint8_t* ids = WrittenPage(card, cardflash::kColorBlock))
        std::memcpy(record.bytes + rcvdetect::kIdentifiers, ids, rcvdetect::kIdentifiersSize);
    if (const uint8_t* luminance = WrittenPage(card, cardflash::kColorBlock2))
        std::memcpy(record.bytes + rcvdetect::kMaxBrightness, luminance, kMaxBrightnessBytes);
}

} // namespace cardsim
