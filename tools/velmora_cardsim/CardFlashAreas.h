#pragma once
// Flash areas a card fills from kind-26 flash packs (the tables of shaped
// modules and small cards): an open pack (command 5) names an area by its
// bytes 6-7 and 14 and clears it to 0xFF over the length at bytes 10-13;
// data packs (command 1) are ANDed in at their 24-bit address, the area's
// bytes starting at the address of its first data pack; the close (command
// 3) of the same area keeps it, in the state file's section "AREA", over
// an earlier area of that name. An area still open is not kept: it is lost
// when the simulator stops. Data while no area is open is held until a
// close: command 10 keeps it as the pack-way area; a close of command 3
// belongs to a table the card only applies and keeps nothing.
#include "SimCard.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace cardsim {

constexpr uint32_t kSectionFlashAreas = 0x41455241; // "AREA"
// The area a card keeps of data packs that came with no area open, once a
// calibration close pack (command 10) arrives: the close pack's length of
// bytes, 0xFF where no data pack wrote, the packs ANDed in at their
// addresses from 0.
constexpr uint32_t kPackWayAreaKey = 0xFF0A00;
// Bytes of areas a card holds, open and kept ones together; an open pack
// beyond it is refused.
constexpr size_t kMaxFlashAreaBytes = size_t(32) << 20;
// Areas a card keeps at most.
constexpr size_t kMaxFlashAreas = 256;

// Name of an area: byte 6 << 16 | byte 7 << 8 | byte 14 of its packs.
uint32_t FlashAreaKey(uint8_t byte6, uint8_t byte7, uint8_t byte14);

// The area being filled on one card.
struct SOpenFlashArea {
    uint32_t key = 0;
    bool based = false;
    uint32_t base = 0;
    std::vector<uint8_t> bytes;
};

using FlashAreas = std::map<uint32_t, std::vector<uint8_t>>;

// The kept areas of a card (none for a missing or broken section).
FlashAreas LoadFlashAreas(const SSimCard& card);
void StoreFlashAreas(SSimCard& card, const FlashAreas& areas);
// Section bytes: a 32-bit count, then per area its key, its 32-bit length
// and its bytes (little-endian numbers). False for bytes that are not a
// whole section of this form within the limits.
bool ParseFlashAreaSection(const std::vector<uint8_t>& bytes, FlashAreas& out);

} // namespace cardsim
