#pragma once
// Packed register records and fixed-size blocks of a receiving-card
// parameter set. Each is read and written whole; byte k of a register
// record is the chip's register byte k as the card receives it.
#include <cstdint>

#pragma pack(push, 1)

struct SChipCustom {
    uint8_t bytes[16];
};

struct SChipCustomEX {
    uint32_t value;
};

struct SChipCustomPlus {
    uint8_t bytes[256];
};

struct SChipControl {
    uint8_t bytes[20];
};

struct SChipGrobalConfig {
    uint32_t word;
    uint16_t half;
};

struct SChipCustom5th {
    uint32_t word;
    uint16_t half;
};

struct SForHwTest {
    uint8_t bytes[4];
};

struct SRcvThermalCaliParam {
    uint16_t word;
    uint8_t flag;
    float values[4];
};

struct SModulePos {
    uint8_t bytes[10];
};

struct SHdrGammaParam {
    uint32_t peakLuminance;
    uint16_t scale;
    uint8_t limitFlag;
    uint8_t mode;
};

struct SColorGainParam {
    uint32_t mode;
    float red;
    float green;
    float blue;
};

// One entry of the pixel sequence: the scan line and the position on it.
struct SPixelSeqEntry {
    uint8_t line;
    uint16_t position;
};

// The pixel sequence's entry under its exported name.
using SPixelSequence = SPixelSeqEntry;

// One pack of the anti-pixel sequence: an 8-byte head (0x83 at byte 0, the
// pack index at 3, the big-endian scan length at 6-7) and 256 entries of 3
// bytes: flag in bits 7-6 of byte 0 (3 = void), x in the next 11 bits, y in
// the last 11.
struct SAntiPixelSequencePack {
    uint8_t head[8];
    uint8_t entries[768];
};

// The 2048-byte scan-table image sent to a card (two 1024-byte pages).
struct SScanTable {
    uint8_t fieldRecords[924];
    uint8_t tableKind;
    uint8_t reserved;
    uint8_t orderCount;
    uint8_t subFrameCount;
    uint8_t order[32];
    uint8_t switchPairs[64];
    uint8_t secondPage[1024];
};

// The 2048-byte scan-table images of double-buffer and MBI5124-type
// scanning (two 1024-byte pages). Big-endian fields: 0x80 at byte 0, the
// scan-order count at 3, its offset at 5, the sub-frame count at 7, the
// mode at 9, records per sub-frame at 12, the OE time at 13, then from byte
// 20 three 4-byte records per sub-frame and the scan order.
struct SScanTableEx {
    uint8_t bytes[2048];
};

struct SScanTableEx_5124 {
    uint8_t bytes[2048];
};

// The custom data-remapping sheet kept with a parameter set: the mode byte
// at 0 (byte 1 spare), the segment length, last segment length, maximum
// width and total length as little-endian 16-bit words at 2, 4, 6 and 8,
// then up to 2048 big-endian 2-byte entries from byte 10.
struct SDataRemappingSheet {
    static constexpr int kModeOffset = 0;
    static constexpr int kSegmentLengthOffset = 2;
    static constexpr int kLastSegmentLengthOffset = 4;
    static constexpr int kMaxWidthOffset = 6;
    static constexpr int kTotalLengthOffset = 8;
    static constexpr int kDataOffset = 10;
    static constexpr int kDataBytes = 4096;
    uint8_t bytes[4106];
};

// One record of the driver-IC table: chip type id and its display name
// (UTF-16, NUL-terminated, zero-padded).
struct SChipTypeItem {
    uint16_t id;
    char16_t name[64];
};

// Threshold record of the EEPROM image.
struct SThresholdParam {
    uint16_t words[4];
    uint8_t byte;
};

// Frame-parameter block; bit 0 of the first word is read by the packet builders.
struct SFrameParamBlock {
    uint32_t flags;
    uint16_t word;
    uint8_t byteA;
    uint8_t byteB;
};

#pragma pack(pop)

// Parameters handed to the AXS6018 configuration library (naturally
// aligned: 56 bytes with the word-array pointer at offset 48).
struct structParamAxs6018 {
    float frameRate;     // always 60.0
    int32_t clock;       // Hz, always 125000000
    int32_t serialClock; // serial clock setting, made odd
    int32_t scanMode;
    int32_t grayLevel;
    int32_t plusByte9;
    int32_t plusByte8;
    int32_t plusByte6;
    int32_t plusByte1;
    int32_t plusByte5Bit0;
    int32_t plusByte3;
    int32_t padding;
    int32_t* words;      // 14 big-endian words of register bytes 13 to 40
};
static_assert(sizeof(void*) != 8 || sizeof(structParamAxs6018) == 56, "structParamAxs6018 is 56 bytes");

static_assert(sizeof(SChipCustom) == 16, "SChipCustom is 16 bytes");
static_assert(sizeof(SChipCustomEX) == 4, "SChipCustomEX is 4 bytes");
static_assert(sizeof(SChipCustomPlus) == 256, "SChipCustomPlus is 256 bytes");
static_assert(sizeof(SChipControl) == 20, "SChipControl is 20 bytes");
static_assert(sizeof(SChipGrobalConfig) == 6, "SChipGrobalConfig is 6 bytes");
static_assert(sizeof(SChipCustom5th) == 6, "SChipCustom5th is 6 bytes");
static_assert(sizeof(SForHwTest) == 4, "SForHwTest is 4 bytes");
static_assert(sizeof(SRcvThermalCaliParam) == 19, "SRcvThermalCaliParam is 19 bytes");
static_assert(sizeof(SModulePos) == 10, "SModulePos is 10 bytes");
static_assert(sizeof(SHdrGammaParam) == 8, "SHdrGammaParam is 8 bytes");
static_assert(sizeof(SColorGainParam) == 16, "SColorGainParam is 16 bytes");
static_assert(sizeof(SPixelSeqEntry) == 3, "SPixelSeqEntry is 3 bytes");
static_assert(sizeof(SAntiPixelSequencePack) == 776, "SAntiPixelSequencePack is 776 bytes");
static_assert(sizeof(SScanTable) == 2048, "SScanTable is 2048 bytes");
static_assert(sizeof(SScanTableEx) == 2048, "SScanTableEx is 2048 bytes");
static_assert(sizeof(SScanTableEx_5124) == 2048, "SScanTableEx_5124 is 2048 bytes");
static_assert(sizeof(SDataRemappingSheet) == 4106, "SDataRemappingSheet is 4106 bytes");
static_assert(sizeof(SChipTypeItem) == 130, "SChipTypeItem is 130 bytes");
static_assert(sizeof(SThresholdParam) == 9, "SThresholdParam is 9 bytes");
static_assert(sizeof(SFrameParamBlock) == 8, "SFrameParamBlock is 8 bytes");
