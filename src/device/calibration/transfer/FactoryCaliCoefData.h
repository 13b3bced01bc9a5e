#pragma once
// What the restore of a card's factory coefficients is handed: the card's
// factory block (its first byte names the block and goes into the erase and
// save packs), and the caller's progress counters and window. The restore
// adds 100 to the numerator in all; it reports numerator / denominator when
// the window and its sink are set and the denominator is positive.
#include <cstdint>

struct SProgressRange;

struct SFactoryCaliCoefData {
    uint8_t code = 0;
    const uint8_t* data = nullptr;
    int32_t length = 0;
    int32_t numerator = 0;
    int32_t denominator = 0;
    SProgressRange* range = nullptr;
};
