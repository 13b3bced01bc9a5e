#pragma once
// The mask record of the mask adjustment and the mask preview: one byte per
// pixel chooses one of 256 gains; 128 is the neutral byte. The caller owns
// both arrays.
#include <cstdint>

struct SCoefMask {
    const uint8_t* pMask = nullptr; // one byte per pixel
    const float* pGain = nullptr;   // 256 gains, one per mask byte
};
