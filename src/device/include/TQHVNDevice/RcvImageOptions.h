#pragma once
// Settings of a receiving card that the geometry, EEPROM and shutter-sync
// packs and images carry and that have no place in the parameter file:
// held by the parameter set beside its other value members (copied with it,
// not saved); all start at 0.
#include <cstdint>

// The data-swap curve: up to three straight segments over the gamma
// values, each ending at a gamma-table entry and starting at a level.
struct SDataSwapSegments {
    uint8_t count = 0;         // segments in use (a count below 2 or 3 ends the curve early at level 1.0)
    uint8_t grayIndex[3] = {}; // 8-bit gamma-table entries the segments end at
    float level[3] = {};       // level at the start of each segment
};

// Shutter synchronisation beyond the rates and the angle.
struct SShutterSyncOptions {
    uint8_t outputOrder = 0; // 1: the computed delay goes first in the pack
    uint8_t overrideTiming = 0; // not 0: blankTime and step are sent instead of the computed values
    int32_t blankTime = 0;   // the blank time and step sent last (written back while not overridden)
    int32_t step = 0;
    // Set by the parameter keeper for the programs that drive the cards
    // themselves: whether the set came from a shutter-sync folder, and their
    // synchronisation option. No pack carries them.
    uint8_t enable = 0;
    uint8_t option = 0;
};

struct SRcvImageOptions {
    // The pixel-sequence packs carry the inverse routing (customers with the
    // one-frame delay only).
    uint8_t oneFrameDelayRouting = 0;
    SDataSwapSegments dataSwapSegments;
    // Card settings of EEPROM addresses 0x41-0x45 and 0x4B: the low byte of
    // the first, then five bytes.
    uint32_t cardSetting0 = 0;
    uint8_t cardSettings[5] = {};
    // The EEPROM marker byte: 0x99 with the second flag, else 0x77 with the
    // first, else 0.
    uint8_t markerFlag1 = 0;
    uint8_t markerFlag2 = 0;
    // Byte 1 of a gamma image's header.
    uint8_t gammaOption = 0;
    // Not 0: an immediate parameter send that asks for it also writes the
    // 2576-byte card-memory block into the cards' parameter area.
    uint8_t sendCardMemoryBlock = 0;
    SShutterSyncOptions shutterSync;
};
