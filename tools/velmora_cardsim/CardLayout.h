#pragma once
// What a card keeps of a layout write besides its registers and flash: the
// area a port's area table gives it (kind 2, shown in its information
// record) and its 64 output-offset bytes (kind 17, kept in a section of the
// state file).
#include "SimCard.h"

#include <cstdint>
#include <vector>

namespace cardsim {

constexpr uint32_t kSectionOutputOffset = 0x5346464F; // "OFFS": the 64 output-offset bytes

// Takes the entry of an area-table pack (kAreaTablePackSize bytes) meant
// for the card at `position` of the chain as its area; false when the pack
// holds no entry for it.
bool ApplyAreaTable(SSimCard& card, int position, const uint8_t* pack);
// Keeps the 64 bytes of an output-offset pack (kOutputOffsetPackSize bytes).
void ApplyOutputOffset(SSimCard& card, const uint8_t* pack);
// The card's output-offset bytes; empty when none was ever sent.
std::vector<uint8_t> OutputOffset(const SSimCard& card);

} // namespace cardsim
