#pragma once
// The 128-byte EDID base block (structure version 1, revision 3) that
// describes an LED screen to a video source: fixed identity and capability
// bytes, a display name made from the resolution and one detailed timing from
// the reduced-blanking CVT formulas. Also a small table of standard modes and
// two pixel-rate queries.
#include <cstddef>
#include <cstdint>

// Result of the CVT calculation; all counts in pixels or lines.
struct SCvtTiming {
    uint16_t hBlank = 0;
    uint16_t hFrontPorch = 0;
    uint16_t hSync = 0;
    uint16_t vBlank = 0;
    uint8_t vFrontPorch = 0;
    uint8_t vSync = 0;
    uint8_t syncPolarity = 0; // bit 0 horizontal sync positive, bit 1 vertical
};

// One row of the standard-mode table.
struct SStandardMode {
    uint16_t hActive, hBlank, hFrontPorch, hSync, hBorder;
    uint16_t vActive, vBlank, vFrontPorch, vSync, vBorder;
    uint16_t polarity;
};

constexpr int kEdidBlockSize = 128;
constexpr int kEdidNameLength = 13;      // bytes 95-107
constexpr int kStandardModeCount = 13;

struct SEdidBlock {
    uint8_t bytes[kEdidBlockSize];

    SEdidBlock();
    ~SEdidBlock() = default;

    // Zero-fills the block, then writes the fixed fields and the detailed
    // timing. A width or height below 1, or a rate that is not a finite number
    // above 0, cannot be described: the block stays all zero and the result
    // is false.
    bool Create(int32_t width, int32_t height, float rate);
    // Every byte of the fixed table except the timing (54-71) and the checksum.
    void FillFixedFields(int32_t width, int32_t height);
    // CVT reduced blanking without interlace or margins, then the descriptor.
    void SetDetailedTiming(int32_t width, int32_t height, float rate);
    // Bytes 54-71 from the timing, then the checksum.
    void FillTimingDescriptor(int32_t width, int32_t height, float rate, const SCvtTiming& timing);
    // Byte 127 so that all 128 bytes sum to 0 modulo 256.
    void UpdateChecksum();
};
static_assert(sizeof(SEdidBlock) == 128, "EDID base block is 128 bytes");

// Formats "LED%5dX%d" into `buffer` (room for `size` bytes including the
// terminator; a longer text is cut). Returns the length written.
int FormatEdidName(char* buffer, size_t size, int32_t width, int32_t height);

// CVT timing in single precision. Inputs that cannot be timed (width or
// height below 1, a rate that is not a finite positive number, or a rate so
// high that the line period is not positive) give an all-zero timing.
SCvtTiming CalcCvtTiming(int32_t width, int32_t height, float rate, bool interlaced,
                         bool reducedBlanking, bool margins);

// Row index of the standard-mode table, or -1 when the mode is not there.
int FindStandardMode(int32_t width, int32_t height, int32_t rate);
const SStandardMode& StandardModeAt(int row);

// Whether (width + hBlank) x (height + vBlank) x rate stays within 160 MHz.
bool IsModeWithinPixelClock(int32_t width, int32_t height, float rate);
// (width + hBlank) x (height + vBlank) x rate in pixels per second.
float GetModePixelClock(int32_t width, int32_t height, float rate, bool normalBlanking);
