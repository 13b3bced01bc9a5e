#pragma once
// Settings of a receiving card that only the basic parameter pack carries:
// option bytes and words copied into the pack as they stand, the option
// group of bytes 0xF8-0xFB and the scan block of a decoding chip. Held by
// the parameter set beside its other value members (copied with it, not
// kept in the parameter file); all start at 0.
#include <cstdint>

struct SDecodingScanBlock {
    uint8_t flag = 0;            // not 0: the block replaces the pack's scan fields
    uint16_t cardScanLen = 0;
    uint16_t segmentScanLen = 0;
    uint8_t moduleCount = 0;
    uint8_t modulesPerSegment = 0;
    uint16_t voidPointCount = 0;
    uint16_t oneScanLen = 0;
    uint8_t scan = 0;
};

struct SBasicPackOptions {
    uint8_t optionM = 0;          // byte 0x48
    uint8_t optionA = 0;          // byte 0x16
    uint8_t optionB = 0;          // byte 0x17
    uint8_t optionE = 0;          // bit 1 of byte 0x1C when not 0
    uint8_t optionO1 = 0;         // byte 0x2A
    uint8_t optionO2 = 0;         // byte 0x38
    uint8_t optionR = 0;          // byte 0x15 is 0x77 when not 0 (and thermal calibration is off)
    uint8_t optionH = 0;          // byte 0x49
    uint8_t optionS = 0;          // bit 2 of byte 0x3C when not 0
    uint8_t optionB2 = 0;         // byte 0xDB
    uint8_t optionP0 = 0;         // byte 0x22 with P1, Q0 and Q1
    uint8_t optionP1 = 0;
    uint8_t optionQ0 = 0;
    uint8_t optionQ1 = 0;
    uint32_t optionD = 0;         // its low byte in byte 0x1D
    uint8_t splitOption = 0;      // byte 0x28, the byte after the split style
    uint8_t customer13Switch = 0; // bit 1 of byte 0x3C, with customer 13 only
    // Option group L (bytes 0xF8-0xFB).
    uint8_t groupFlag = 0;
    uint8_t groupL1 = 0;
    uint8_t groupL2 = 0;
    uint16_t groupWord1 = 0;
    uint16_t groupWord2 = 0;
    SDecodingScanBlock decodingScan;
};
