#pragma once
// Register bytes and register blocks of the driver ICs: the bit-field
// helpers every register image goes through, and the GCLK ratios, line
// lengths and group parity read from a chip's 256-byte register block.
//
// Chip-register arithmetic rounds halves away from zero in single precision;
// a zero divider or multiplier field counts as 1.
#include "TQHVNDevice/ChipRecords.h"
#include "tqcommon/Assert.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tqchip {

// Mask of a field: bitCount ones shifted to startBitPos, kept to the byte.
inline unsigned FieldMask(unsigned startBitPos, unsigned bitCount)
{
    unsigned ones = 0;
    for (unsigned i = 0; i < bitCount && i < 8; ++i)
        ones = (ones << 1) + 1;
    return startBitPos < 8 ? (ones << startBitPos) & 0xFFu : 0u;
}

// Rounds to the nearest integer, halves away from zero, in single precision.
// Values outside the int range saturate; NaN gives 0.
inline int RoundChip(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483520.0f)
        return 2147483647;
    if (value <= -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<int>(std::lround(value));
}

// True for a field inside one byte: position 0 to 7, width 1 to 8.
inline bool FieldFits(unsigned startBitPos, unsigned bitCount)
{
    return startBitPos < 8 && bitCount + startBitPos <= 8 && bitCount > 0;
}

} // namespace tqchip

// Writes the low bitCount bits of value into bits startBitPos.. of the byte;
// the byte's other bits keep their values.
inline void SetByteBits(uint8_t& byte, uint8_t startBitPos, uint8_t bitCount, int value)
{
    if (!tqchip::FieldFits(startBitPos, bitCount)) {
        ::tq::ReportAssert("((startBitPos >= 0) && (startBitPos < 8)) && ((bitCount + startBitPos <= 8) && (bitCount > 0))",
                           "ChipCustom", 22);
        if (bitCount == 0)
            return;
    }
    const unsigned mask = tqchip::FieldMask(startBitPos, bitCount);
    const unsigned shifted = startBitPos < 8 ? (static_cast<unsigned>(value) << startBitPos) : 0u;
    byte = static_cast<uint8_t>(byte ^ ((shifted ^ byte) & mask));
}

// The value of the field at bits startBitPos.. of the byte.
inline unsigned GetByteBits(uint8_t byte, uint8_t startBitPos, uint8_t bitCount)
{
    if (!tqchip::FieldFits(startBitPos, bitCount)) {
        ::tq::ReportAssert("((startBitPos >= 0) && (startBitPos < 8)) && ((bitCount + startBitPos <= 8) && (bitCount > 0))",
                           "ChipCustom", 44);
        if (bitCount == 0)
            return 0;
    }
    const unsigned mask = tqchip::FieldMask(startBitPos, bitCount);
    return startBitPos < 8 ? (byte & mask) >> startBitPos : 0u;
}

// Bits of the 112-bit string formed by SChipCustom bytes 2 to 15, most
// significant first: string position 0 is bit 0 of byte 15, position 111 is
// bit 7 of byte 2. count is 1 to 8; positions past the string read as 0 and
// are not written.
inline unsigned GetChipCustomBits(const SChipCustom& custom, int position, int count)
{
    unsigned value = 0;
    for (int i = 0; i < count && i < 8; ++i) {
        const int p = position + i;
        if (p < 0 || p >= 112)
            continue;
        value |= unsigned((custom.bytes[15 - p / 8] >> (p % 8)) & 1) << i;
    }
    return value;
}

inline void SetChipCustomBits(SChipCustom& custom, int position, int count, unsigned value)
{
    for (int i = 0; i < count && i < 8; ++i) {
        const int p = position + i;
        if (p < 0 || p >= 112)
            continue;
        uint8_t& byte = custom.bytes[15 - p / 8];
        const uint8_t bit = uint8_t(1u << (p % 8));
        byte = ((value >> i) & 1) ? uint8_t(byte | bit) : uint8_t(byte & ~bit);
    }
}

namespace tqchip {

// The common GCLK ratio of a block: multiplier field of byte n over the
// divider field of byte d times the prescaler of byte s.
inline float GclkRatio(const SChipCustomPlus& p, int n, int d, int s)
{
    const unsigned m = p.bytes[n] & 0x1F;
    const unsigned div = p.bytes[d] & 0x1F;
    const unsigned code = p.bytes[s] & 3;
    const double pre = code == 0 ? 1.0 : double(1u << (code - 1));
    return static_cast<float>(double(m ? m : 1) / (double(div ? div : 1) * pre));
}

} // namespace tqchip

// GCLK ratio of the ICN2076 series and the DCLK-number calculation.
inline float GetGclkRatioDefault(const SChipCustomPlus& p)
{
    return tqchip::GclkRatio(p, 5, 4, 3);
}

// GCLK ratio of the HX8864 series other than the HX8863/HX8865.
inline float GetGclkRatioHX8864(const SChipCustomPlus& p)
{
    static const float kPre[4] = {1, 2, 4, 4};
    const uint8_t v = p.bytes[53];
    return float(((v >> 1) & 7) + 9) / (kPre[(v >> 4) & 3] * kPre[(v >> 6) & 3]);
}

// GCLK ratio of the HX8863/HX8865.
inline float GetGclkRatioHX8863(const SChipCustomPlus& p)
{
    static const float kPre[4] = {1, 2, 4, 8};
    const uint8_t v = p.bytes[33];
    return float(((v >> 1) & 7) + 9) / (kPre[(v >> 4) & 3] * kPre[(v >> 6) & 3]);
}

// GCLK ratio of the MBI5265 series (integer division of the two fields).
inline double GetGclkRatioMBI5265(const SChipCustomPlus& p)
{
    int m = p.bytes[1];
    if (m < 16)
        m = 16;
    const int c = p.bytes[0] & 0x1F;
    return c != 0 ? double(m / c) : double(m);
}

// GCLK ratio of the MBI5850.
inline double GetGclkRatioMBI5850(const SChipCustomPlus& p)
{
    int n = (p.bytes[8] >> 1) & 0x7F;
    if (n < 2)
        n = 2;
    int d = (p.bytes[8] & 1) * 16 + (p.bytes[9] >> 4);
    if (d < 2)
        d = 2;
    return double(n) / (double(d) * double(1 << (3 - (p.bytes[9] & 3))));
}

// GCLK ratio of the MBI5850B.
inline float GetGclkRatioMBI5850B(const SChipCustomPlus& p)
{
    static const int kPre[4] = {8, 4, 2, 1};
    int n = p.bytes[1] & 0x7F;
    if (n < 20)
        n = 20;
    int d = (p.bytes[0] & 0x0F) * 2 + (p.bytes[1] >> 7);
    if (d == 0)
        d = 1;
    return float(n) / float(d * kPre[(p.bytes[0] >> 4) & 3] * ((p.bytes[8] >> 5) + 1));
}

// Line length in DCLK of the ICN2076 series: twice the longest colour group.
inline int CalLineDclkCount(const SChipCustomPlus& p)
{
    const float r = GetGclkRatioDefault(p);
    int longest = 0;
    for (int base : {24, 36, 48}) {
        const unsigned f = ((p.bytes[base + 1] & 7u) << 2) | (p.bytes[base + 2] >> 6);
        const float l = float(2 * ((p.bytes[base + 2] >> 1) & 0x1F)) / r + float(4 * p.bytes[11]) / r + 1.0f
                        + float(2 * (p.bytes[base + 7] & 0x0F)) / r + float(2 * f) / r;
        longest = std::max(longest, tqchip::RoundChip(l));
    }
    return 2 * longest;
}

// Line length in DCLK of the SM16509/SM16389SF.
inline int CalLineDclkSM16509(const SChipCustomPlus& p)
{
    const float r = tqchip::GclkRatio(p, 13, 9, 17);
    int longest = 0;
    for (int k = 0; k < 3; ++k) {
        const float l = float(4 * p.bytes[25 + k] + (p.bytes[29 + k] & 3) + 3) / r
                        + float(2 * (p.bytes[49 + k] & 0x1F)) / r
                        + float(2 * ((p.bytes[53 + k] & 0x0F) + (p.bytes[45 + k] & 0x1F))) / r;
        longest = std::max(longest, tqchip::RoundChip(l));
    }
    return longest;
}

// Line length in DCLK of the SM16609.
inline int CalLineDclkSM16609(const SChipCustomPlus& p)
{
    const float r = tqchip::GclkRatio(p, 15, 11, 19);
    const float c = float(4 * p.bytes[27] + (p.bytes[31] & 3) + 3);
    const float h = float(2 * (p.bytes[55] & 0x0F)) / r;
    int longest = 0;
    for (int k = 0; k < 3; ++k) {
        const float l = c / r + float(2 * (p.bytes[49 + k] & 0x1F)) / r + h;
        longest = std::max(longest, tqchip::RoundChip(l));
    }
    return longest;
}

namespace tqchip {

inline int ColourLineDclkRaw(const SChipCustomPlus& p, int a, int b, int c, int d)
{
    const float r = GclkRatio(p, 13, 9, 17);
    const float l = float(2 * (a & 0x1F)) / r + float(4 * (b & 0xFF)) / r + 1.0f + float(2 * (c & 0x0F)) / r
                    + float(2 * (d & 0x1F)) / r;
    return RoundChip(l);
}

} // namespace tqchip

// Line length of one colour from four caller values; 33 when 32 or less.
inline int CalColourLineDclk(const SChipCustomPlus& p, int a, int b, int c, int d)
{
    const int l = tqchip::ColourLineDclkRaw(p, a, b, c, d);
    return l <= 32 ? 33 : l;
}

// The colour line length over the block's own fields: the longest colour,
// at least 33.
inline int CalLineDclkCountEx(const SChipCustomPlus& p)
{
    int longest = 33;
    for (int k = 0; k < 3; ++k)
        longest = std::max(longest, tqchip::ColourLineDclkRaw(p, p.bytes[33 + k], p.bytes[21 + k], p.bytes[37 + k],
                                                              p.bytes[29 + k]));
    return longest;
}

// Sets the high nibble of the first byte of each 6-byte group of bytes 0 to
// 65 so that the group's twelve nibbles XOR to 0.
inline void FillGroupParity(SChipCustomPlus& p)
{
    for (int g = 0; g <= 60; g += 6) {
        unsigned x = p.bytes[g] & 0x0F;
        for (int i = 1; i < 6; ++i)
            x ^= (p.bytes[g + i] & 0x0F) ^ (p.bytes[g + i] >> 4);
        p.bytes[g] = static_cast<uint8_t>((p.bytes[g] & 0x0F) | (x << 4));
    }
}
