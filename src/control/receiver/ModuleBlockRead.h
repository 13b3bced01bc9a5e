#pragma once
// One data block of one LED module read straight from the module, named by
// its module index and group. A card's module data reads answer with half
// images that hold one record per module index; where a card has several
// modules at one index (in different groups) those images cannot tell them
// apart, and each module's own block is read instead.
#include <array>
#include <cstdint>

#include "TQHVNDevice/ModuleDataParams.h"

class IReceiverOP;
struct SReceiverStatus;

namespace tqctl {

// True when two modules of the card share their module index in
// different groups.
bool ModulesShareIndices(const SReceiverStatus& card);

struct SModuleBlock {
    // The module answered the read.
    bool answered = false;
    // The module answered, and the block's CRC-32 matches its content.
    bool holds = false;
    std::array<uint8_t, moduleblock::kBlockSize> bytes{};
};

// Block `sector` (page 0) of module (jx, in) behind the card.
SModuleBlock ReadModuleBlock(IReceiverOP* op, int32_t link, int32_t port, int32_t card, int32_t jx, int32_t in,
                             uint8_t sector);

} // namespace tqctl
