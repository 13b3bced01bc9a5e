// Parameter set: the module's row-decoding chip, its option bits and the
// register image sent to the card for the decoders that have one.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/Assert.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Keeps the selected decoder in decodingChipType, a 5-bit code in bits 3-7 of decodingFlags and
// chip options in decodingICNum. The enable setters write these together, the IsHas queries and
// the name lookup read them back, and GetNewDecodeChipType rebuilds a type from stored flags. Type
// and code are mostly the same number, but ICN2018, ICND2019 and VOD5958 share code 3 and are told
// apart by two subtype bytes, and TC7559 uses code 27. ResetDecodingChipPara fills the register
// image for four of the types and takes the scan-dependent bytes from WriteDecoderScan, so it has
// to follow the choice of chip.
enum EDecodingChip : uint8_t {
    kSM5266 = 1, kICN2013 = 2, kICN2018 = 3, kSL9739 = 4, kSM5366 = 5, kSL9737 = 6, kFM7261 = 7,
    kHX6158H = 9, kMBI5981 = 10, kDP32019 = 11, kDP32020 = 12, kSM5368 = 13, kD7266 = 14,
    kTC7239 = 15, kSL9736 = 16, kSL9735 = 18, kGM5018 = 19, kTC6960 = 20, kMBI5988 = 21,
    kSM5188 = 22, kCFD2138SPC = 23, kTA6018 = 24, kSL9737_1 = 25, kTC6990 = 26, kRT5990 = 27,
    kICND2019 = 28, kVOD5958 = 29, kTC7559 = 30,
};

// Bits 0-2 of the TC6960, TC6990 and TC7559 option (bits 4-6 for TC7559).
uint8_t TcTypeBits(int type)
{
    // The result is not the plain number from 3 on: 3 gives binary 100 and 4 gives 111. Unknown
    // types fall back to 0.
    switch (type) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 2;
    case 3: return 4;
    case 4: return 7;
    default: return 0;
    }
}

// 1 -> 0, 2 -> 1, 3 -> 2, anything else -> 3.
uint8_t OneBasedTwoBits(int value)
{
    // Zero and negative values also end up as 3, so the result fits the two-bit option fields
    // without a mask.
    return (value >= 1 && value <= 3) ? uint8_t(value - 1) : 3;
}

// x mod s in 0..s-1 for s >= 1.
int PositiveMod(int x, int s)
{
    // In C++ the remainder takes the sign of x, so -5 % 16 is -5 and the correction gives 11. s
    // must not be 0.
    const int r = x % s;
    return r < 0 ? r + s : r;
}

// The position in this table fixes the position in the value tables: entry i belongs to value i.
// Moving an entry means changing the three value tables and the two pair indices below as well.
const uint8_t kDecoderRegisters[21] = {
    0x21, 0x29, 0x2E, 0x11, 0x1C, 0x1D, 0x22, 0x12, 0x13, 0x14, 0x15,
    0x16, 0x17, 0x23, 0x18, 0x19, 0x1A, 0x1B, 0x26, 0x27, 0x28,
};

// Register values in the order above; 0x22 and 0x18-0x1B are placeholders
// for the scan-dependent values.
const uint8_t kSL9736Values[21] = {
    0x90, 0x80, 0x90, 0x8A, 0x80, 0xBF, 0x80, 0xAF, 0xBE, 0xAA, 0xBE,
    0xBA, 0x87, 0x80, 0x80, 0x80, 0x80, 0x80, 0xA9, 0xAA, 0xAA,
};
const uint8_t kSL9735Values[21] = {
    0x90, 0x80, 0x90, 0x8A, 0x80, 0xBF, 0x87, 0xAF, 0xBE, 0xBA, 0xAB,
    0xAF, 0x86, 0x80, 0x87, 0x85, 0x83, 0x81, 0xA9, 0xAA, 0xAA,
};
const uint8_t kSL9737_1Values[21] = {
    0x90, 0x80, 0x90, 0x8A, 0x80, 0xBF, 0x80, 0x9B, 0xAC, 0x81, 0xB9,
    0xA4, 0x87, 0x80, 0x80, 0x80, 0x80, 0x80, 0xA9, 0xAA, 0xAA,
};

// 21 register/value pairs of two bytes each.
constexpr int kRegisterPartBytes = 42;
// 28 table bytes followed by 6 more, directly behind the register part; both parts end at byte 76
// of the image.
constexpr int kChannelBytes = 34;
// Pair indices, not byte offsets: pair 6 has its value in image byte 13, and pairs 14 to 17 have
// theirs in bytes 29, 31, 33 and 35.
constexpr int kReg22Pair = 6;
constexpr int kReg18Pair = 14;

// Stores register numbers at even offsets and values at odd ones. It overwrites the scan-dependent
// values with their placeholders, so WriteDecoderScan has to run after it.
void WriteRegisterPart(uint8_t* image, const uint8_t* values)
{
    for (int i = 0; i < 21; ++i) {
        image[2 * i] = kDecoderRegisters[i];
        image[2 * i + 1] = values[i];
    }
}

// Bits 6-7 of the field survive, which lets a placeholder supply them: 0x80 with value 31 becomes
// 0x9F.
void SetSixBits(uint8_t& field, int value)
{
    field = uint8_t((field & 0xC0) | (value & 0x3F));
}

} // namespace

// The scan-dependent bytes of the SL9736 and SL9737_1 images: the channel
// table, the values of registers 0x18-0x1B and 0x22 and, for the SL9736, the
// first 26 bytes of the second decoder block. Only bits 0-5 of each byte are
// written. Scan counts outside 1..64 write nothing.
void CHWParamRcvGeneral::WriteDecoderScan(int s)
{
    // Any other decoder type returns here, so a caller need not check the type first.
    const bool sl9736 = decodingChipType == kSL9736;
    if ((!sl9736 && decodingChipType != kSL9737_1) || s < 1 || s > 64)
        return;
    // The writes below go through a raw pointer into the vector, so a buffer that is too short is
    // left untouched.
    if (m_pDecodeParam.size() < size_t(kDecodeParamBytes))
        return;
    uint8_t* image = m_pDecodeParam.data();
    // Distance in scan lines between two neighbouring values of one sequence.
    const int step = sl9736 ? 8 : 16;
    // Four start lines, each the head of a sequence that steps backwards modulo s. With 32 scans
    // the SL9736 gets 27, 25, 29 and 31, and the SL9737_1 gets 23, 19, 27 and 31.
    const std::array<int, 4> p = sl9736 ? std::array<int, 4>{PositiveMod(-5, s), PositiveMod(-7, s), PositiveMod(-3, s), PositiveMod(-1, s)}
                            : std::array<int, 4>{PositiveMod(-9, s), PositiveMod(-13, s), PositiveMod(-5, s), PositiveMod(-1, s)};
    uint8_t* channels = image + kRegisterPartBytes;
    // Seven bytes for each start line, from 14 steps back to 8 steps back. For the SL9736 at 32
    // scans, byte 0 is 27 - 8 * 14 = -85, which wraps to 11, and byte 7 starts the second sequence
    // with 25 - 112 = -87, which wraps to 9.
    for (int l = 0; l < 28; ++l) {
        const int k = l / 7;
        const int j = 14 - (l % 7);
        SetSixBits(channels[l], PositiveMod(p[k] - step * j, s));
    }
    // The value 15 steps back of each sequence goes to registers 0x18-0x1B. In the same example
    // register 0x18 gets 27 - 120 = -93, which wraps to 3, so its byte becomes 0x83.
    for (int k = 0; k < 4; ++k)
        SetSixBits(image[2 * (kReg18Pair + k) + 1], PositiveMod(p[k] - 15 * step, s));
    // Continues the first sequence from 7 steps back to 2 steps back; the other three sequences
    // have no bytes here.
    for (int m = 0; m < 6; ++m)
        SetSixBits(channels[28 + m], PositiveMod(p[0] - 7 * step + step * m, s));
    // The scan count is stored less one, so 64 scans become 63, the largest value six bits hold.
    SetSixBits(image[2 * kReg22Pair + 1], s - 1);
    if (!sl9736)
        return;
    // The last two values of the first sequence, one step back and the start line itself. With
    // these and the three loops below, each of the four SL9736 sequences has its 16 values: 4 in
    // registers, 34 in the channel table and 26 here.
    SetSixBits(decodingChipParam[0], PositiveMod(p[0] - 8, s));
    SetSixBits(decodingChipParam[1], p[0]);
    // Eight values from 7 steps back up to the start line. At 32 scans byte 2 is 25 - 56 = -31,
    // which wraps to 1, and byte 9 is 25.
    for (int b = 2; b <= 9; ++b)
        SetSixBits(decodingChipParam[b], PositiveMod(p[1] - 8 * (9 - b), s));
    for (int b = 10; b <= 17; ++b)
        SetSixBits(decodingChipParam[b], PositiveMod(p[2] - 8 * (17 - b), s));
    for (int b = 18; b <= 25; ++b)
        SetSixBits(decodingChipParam[b], PositiveMod(p[3] - 8 * (25 - b), s));
}

// Bits 0-2 are kept because bit 2 is a separate decoder flag. Code 16 on flags 0x05 gives 0x85.
// Codes above 31 would lose their upper bits.
void CHWParamRcvGeneral::WriteDecodingCode(unsigned char code)
{
    decodingFlags = uint8_t((decodingFlags & 0x07) | (code << 3));
}

// Values outside 0..7 become 5 rather than being cut to three bits. Bits 3-7 of the option byte
// are kept.
void CHWParamRcvGeneral::SetDecodingOptionLow3(int value)
{
    const uint8_t low = (value >= 0 && value <= 7) ? uint8_t(value) : 5;
    decodingICNum = uint8_t((decodingICNum & 0xF8) | low);
}

// Enabling stores the type and the 5-bit code; disabling clears the code
// only, so the type and the option byte keep their values.
#define TQ_DECODING_SWITCH(enable, type, code)   \
    if (!(enable)) {                             \
        decodingFlags &= 0x07;                   \
        return;                                  \
    }                                            \
    decodingChipType = (type);                   \
    WriteDecodingCode(code)

// A disable clears the shared code without looking at which chip set it. When switching decoders,
// disable the old one first and then enable the new one, or the new code is lost.
void CHWParamRcvGeneral::SetIsSM5266Enabled(bool enable)
{
    TQ_DECODING_SWITCH(enable, kSM5266, 1);
}

// Bits 0-1 hold the kind and bits 2-3 the type, each with 3 for values out of range. Type 2 with
// kind 1 gives a low nibble of 0x05.
void CHWParamRcvGeneral::SetIsICN2013Enabled(bool enable, int type, int kind)
{
    TQ_DECODING_SWITCH(enable, kICN2013, 2);
    const uint8_t kindBits = (kind >= 0 && kind <= 2) ? uint8_t(kind) : 3;
    decodingICNum = uint8_t((decodingICNum & 0xF0) | (OneBasedTwoBits(type) << 2) | kindBits);
}

// Both subtype bytes are cleared since code 3 alone does not identify this chip. Bit 3 is
// inverted: b true clears it. With b false and c 2 the low nibble is 0x0A.
void CHWParamRcvGeneral::SetIsICN2018Enabled(bool enable, bool b, int c)
{
    TQ_DECODING_SWITCH(enable, kICN2018, 3);
    decodingSubType = 0;
    decodingSubType2 = 0;
    decodingICNum = uint8_t((decodingICNum & 0xF7) | (b ? 0 : 0x08));
    SetDecodingOptionLow3(c);
}

// Same code and option layout as the ICN2018, marked by decodingSubType 1. GetNewDecodeChipType
// depends on this mark when it resolves code 3.
void CHWParamRcvGeneral::SetIsICND2019Enabled(bool enable, bool b, int c)
{
    TQ_DECODING_SWITCH(enable, kICND2019, 3);
    decodingSubType = 1;
    decodingSubType2 = 0;
    decodingICNum = uint8_t((decodingICNum & 0xF7) | (b ? 0 : 0x08));
    SetDecodingOptionLow3(c);
}

// Marked by decodingSubType2 while decodingSubType is 0; GetNewDecodeChipType tests
// decodingSubType first, so a leftover 1 there would hide this chip.
void CHWParamRcvGeneral::SetIsVOD5958Enabled(bool enable, bool b, int c)
{
    TQ_DECODING_SWITCH(enable, kVOD5958, 3);
    decodingSubType = 0;
    decodingSubType2 = 1;
    decodingICNum = uint8_t((decodingICNum & 0xF7) | (b ? 0 : 0x08));
    SetDecodingOptionLow3(c);
}

// b chooses which field c goes to: bits 0-2 with fallback 0, or bits 3-4 with fallback 1. The
// field not chosen keeps its value, so two calls are needed to set both.
void CHWParamRcvGeneral::SetIsSL9739Enabled(bool enable, bool b, int c)
{
    TQ_DECODING_SWITCH(enable, kSL9739, 4);
    if (b) {
        const uint8_t low = (c >= 0 && c <= 7) ? uint8_t(c) : 0;
        decodingICNum = uint8_t((decodingICNum & 0xF8) | low);
    } else {
        const uint8_t mid = (c >= 0 && c <= 3) ? uint8_t(c) : 1;
        decodingICNum = uint8_t((decodingICNum & 0xE7) | (mid << 3));
    }
}

// Puts b in bit 0, c in bit 1 and d - 1 in bits 2-5: true, 1 and 3 give 0x0B. The inputs are not
// masked, so c has to be 0 or 1 and d 1..16 to stay in their fields.
void CHWParamRcvGeneral::SetIsSM5366Enabled(bool enable, bool b, unsigned char c, unsigned char d)
{
    TQ_DECODING_SWITCH(enable, kSM5366, 5);
    decodingICNum = uint8_t((decodingICNum & 0xC0) | (b ? 1 : 0) | (c << 1) | ((4 * int(d) - 4) & 0xFF));
}

// The low nibble 0x0F reads back as 16 through GetLS9736ICNum. Bits 4-6 are cleared, bit 7 is
// kept, and the pointer is not read.
void CHWParamRcvGeneral::SetIsSL9737Enabled(bool enable, unsigned char*)
{
    TQ_DECODING_SWITCH(enable, kSL9737, 6);
    decodingICNum = uint8_t((decodingICNum & 0x80) | 0x0F);
}

void CHWParamRcvGeneral::SetIsFM7261Enabled(bool enable, unsigned char*)
{
    TQ_DECODING_SWITCH(enable, kFM7261, 7);
}

// Types 1..8 count downwards, from 15 to 8 with b set and from 23 to 16 without; type 3 gives 13
// or 21. Other types give 10 whatever b is.
void CHWParamRcvGeneral::SetIsHX6158HEnabled(bool enable, bool b, unsigned char type)
{
    TQ_DECODING_SWITCH(enable, kHX6158H, 9);
    uint8_t low = 10;
    if (type >= 1 && type <= 8)
        low = uint8_t((b ? 16 : 24) - type);
    decodingICNum = uint8_t((decodingICNum & 0xE0) | low);
}

void CHWParamRcvGeneral::SetIsMBI5981Enabled(bool enable, unsigned char type)
{
    TQ_DECODING_SWITCH(enable, kMBI5981, 10);
    decodingICNum = uint8_t((decodingICNum & 0xFC) | OneBasedTwoBits(type));
}

// b lands in bit 3 and c in bits 0-2, so 1 and 5 give 0x0D. Both are used unmasked, so b must be 0
// or 1 and c at most 7.
void CHWParamRcvGeneral::SetIsDP32019Enabled(bool enable, unsigned char b, unsigned char c)
{
    TQ_DECODING_SWITCH(enable, kDP32019, 11);
    decodingICNum = uint8_t((decodingICNum & 0xF0) | (b << 3) | c);
}

void CHWParamRcvGeneral::SetIsDP32020Enabled(bool enable, unsigned char b, unsigned char c)
{
    TQ_DECODING_SWITCH(enable, kDP32020, 12);
    decodingICNum = uint8_t((decodingICNum & 0xF0) | (b << 3) | c);
}

// Replaces the whole option byte with four times b - 1, so b counts from 1: 3 gives 8. Values up
// to 64 fit the byte.
void CHWParamRcvGeneral::SetIsSM5368Enabled(bool enable, unsigned char b)
{
    TQ_DECODING_SWITCH(enable, kSM5368, 13);
    decodingICNum = uint8_t(((int(b) - 1) * 4) & 0xFF);
}

void CHWParamRcvGeneral::SetIsD7266Enabled(bool enable, unsigned char value)
{
    TQ_DECODING_SWITCH(enable, kD7266, 14);
    decodingICNum = value;
}

void CHWParamRcvGeneral::SetIsTC7239Enabled(bool enable)
{
    TQ_DECODING_SWITCH(enable, kTC7239, 15);
}

// Enabling puts the count field back to 16, so SetLS9736ICNum has to be called after this, not
// before.
void CHWParamRcvGeneral::SetIsSL9736Enabled(bool enable, unsigned char*)
{
    TQ_DECODING_SWITCH(enable, kSL9736, 16);
    decodingICNum = uint8_t((decodingICNum & 0x80) | 0x0F);
}

void CHWParamRcvGeneral::SetIsSL9735Enabled(bool enable)
{
    TQ_DECODING_SWITCH(enable, kSL9735, 18);
}

void CHWParamRcvGeneral::SetIsGM5018Enabled(bool enable)
{
    TQ_DECODING_SWITCH(enable, kGM5018, 19);
    // Besides its own code this chip sets bit 2, giving flags 0x9C from 0. The common disable
    // keeps bit 2; ResetDecoding clears it.
    decodingFlags |= 0x04;
}

void CHWParamRcvGeneral::SetIsTC6960Enabled(bool enable, unsigned char type, unsigned char b, unsigned char c)
{
    TQ_DECODING_SWITCH(enable, kTC6960, 20);
    // Clears bits 0-6 and fills c at bit 6 and b at bits 3-5; the next statement then sets bits
    // 0-2 from the type. Type 3, b 2 and c 1 give 0x54. c must be 0 or 1 to leave bit 7 alone.
    decodingICNum = uint8_t((decodingICNum & 0x80) | (c << 6) | (b << 3));
    decodingICNum = uint8_t((decodingICNum & 0xF8) | TcTypeBits(type));
}

void CHWParamRcvGeneral::SetIsMBI5988Enabled(bool enable, unsigned char option)
{
    TQ_DECODING_SWITCH(enable, kMBI5988, 21);
    // The option lives in the register image, not in decodingICNum. ResetDecodingChipPara rewrites
    // this byte as 0x80, so set the option after a reset. The image must hold at least three
    // bytes.
    m_pDecodeParam[2] = uint8_t((m_pDecodeParam[2] & 0x7F) | ((option & 0x01) << 7));
}

void CHWParamRcvGeneral::SetIsSM5188Enabled(bool enable, unsigned char b)
{
    TQ_DECODING_SWITCH(enable, kSM5188, 22);
    decodingICNum = uint8_t(((int(b) - 1) * 4) & 0xFF);
}

void CHWParamRcvGeneral::SetIsCFD2138SPCEnabled(bool enable, bool b, unsigned char type)
{
    TQ_DECODING_SWITCH(enable, kCFD2138SPC, 23);
    // Nothing of the old option byte is kept: b true with type 5 gives 13, and a type outside 1..7
    // counts as 0.
    decodingICNum = uint8_t((b ? 8 : 0) | ((type >= 1 && type <= 7) ? type : 0));
}

void CHWParamRcvGeneral::SetIsTA6018Enabled(bool enable, unsigned char type)
{
    TQ_DECODING_SWITCH(enable, kTA6018, 24);
    // The same falling scale as the HX6158H with b set, type 1 giving 15 and type 8 giving 8, but
    // here the whole byte is replaced.
    decodingICNum = (type >= 1 && type <= 8) ? uint8_t(16 - type) : 10;
}

void CHWParamRcvGeneral::SetIsSL9737_1Enabled(bool enable, unsigned char*)
{
    TQ_DECODING_SWITCH(enable, kSL9737_1, 25);
    decodingICNum = uint8_t((decodingICNum & 0x80) | 0x0F);
}

void CHWParamRcvGeneral::SetIsTC6990Enabled(bool enable, bool b, int c, int type)
{
    TQ_DECODING_SWITCH(enable, kTC6990, 26);
    // Same field layout as the TC6960, with b at bit 6 and c at bits 3-5: true, 2 and type 4 give
    // 0x57. c is expected in 0..7.
    decodingICNum = uint8_t((decodingICNum & 0x80) | ((b ? 1 : 0) << 6) | ((c << 3) & 0xFF));
    decodingICNum = uint8_t((decodingICNum & 0xF8) | TcTypeBits(type));
}

void CHWParamRcvGeneral::SetIsTC7559Enabled(bool enable, unsigned char type, unsigned char b, unsigned char c)
{
    TQ_DECODING_SWITCH(enable, kTC7559, 27);
    decodingChipType = kTC7559;
    // The fields are arranged differently from the other TC chips: type in bits 4-6, c in bit 3, b
    // in bits 0-2. Type 3, b 5 and c 1 give 0x4D.
    decodingICNum = uint8_t((decodingICNum & 0x80) | ((c & 0x01) << 3) | (b & 0x07) | (TcTypeBits(type) << 4));
}

#undef TQ_DECODING_SWITCH

// Has no 5-bit code and is marked by bit 2 alone, so a code left by an earlier chip stays in bits
// 3-7. Disabling clears bit 2 and keeps the type.
void CHWParamRcvGeneral::SetIsRT5990Enabled(bool enable)
{
    if (!enable) {
        decodingFlags &= uint8_t(~0x04);
        return;
    }
    decodingChipType = kRT5990;
    decodingFlags |= 0x04;
}

void CHWParamRcvGeneral::SetIsSL9739EnabledEx(bool enable, unsigned char option)
{
    if (enable)
        SetSL9739ExOption(option);
    else
        decodingFlags &= 0x07;
}

// Writes code 4 without touching decodingChipType. Option bits 0-3 stay in place and bit 4 moves
// to bit 7, so 0x15 is stored as 0x85; the rest of decodingFlags2 becomes 0.
void CHWParamRcvGeneral::SetSL9739ExOption(int option)
{
    WriteDecodingCode(4);
    decodingFlags2 = uint8_t((option & 0x0F) | ((option & 0x10) << 3));
}

// These queries test the stored type, not the code in decodingFlags, so they still answer true
// after a disable, which leaves the type in place.
bool CHWParamRcvGeneral::IsHasSM5266() const { return decodingChipType == kSM5266; }
bool CHWParamRcvGeneral::IsHasICN2013() const { return decodingChipType == kICN2013; }
bool CHWParamRcvGeneral::IsHasICN2018() const
{
    return decodingChipType == kICN2018 && decodingSubType == 0 && decodingSubType2 == 0;
}
bool CHWParamRcvGeneral::IsHasSL9739() const { return decodingChipType == kSL9739; }
bool CHWParamRcvGeneral::IsHasSM5366() const { return decodingChipType == kSM5366; }
bool CHWParamRcvGeneral::IsHasSL9737() const { return decodingChipType == kSL9737; }
bool CHWParamRcvGeneral::IsHasFM7261() const { return decodingChipType == kFM7261; }
bool CHWParamRcvGeneral::IsHasHX6158H() const { return decodingChipType == kHX6158H; }
bool CHWParamRcvGeneral::IsHasMBI5981() const { return decodingChipType == kMBI5981; }
bool CHWParamRcvGeneral::IsHasDP32019() const { return decodingChipType == kDP32019; }
bool CHWParamRcvGeneral::IsHasDP32020() const { return decodingChipType == kDP32020; }
bool CHWParamRcvGeneral::IsHasSM5368() const { return decodingChipType == kSM5368; }
bool CHWParamRcvGeneral::IsHasD7266() const { return decodingChipType == kD7266; }
bool CHWParamRcvGeneral::IsHasTC7239() const { return decodingChipType == kTC7239; }
bool CHWParamRcvGeneral::IsHasSL9736() const { return decodingChipType == kSL9736; }
bool CHWParamRcvGeneral::IsHasSL9735() const { return decodingChipType == kSL9735; }
bool CHWParamRcvGeneral::IsHasGM5018() const { return decodingChipType == kGM5018; }
bool CHWParamRcvGeneral::IsHasTC6960() const { return decodingChipType == kTC6960; }
bool CHWParamRcvGeneral::IsHasMBI5988() const { return decodingChipType == kMBI5988; }
bool CHWParamRcvGeneral::IsHasSM5188() const { return decodingChipType == kSM5188; }
bool CHWParamRcvGeneral::IsHasCFD2138SPC() const { return decodingChipType == kCFD2138SPC; }
bool CHWParamRcvGeneral::IsHasTA6018() const { return decodingChipType == kTA6018; }
bool CHWParamRcvGeneral::IsHasSL9737_1() const { return decodingChipType == kSL9737_1; }
bool CHWParamRcvGeneral::IsHasTC6990() const { return decodingChipType == kTC6990; }
bool CHWParamRcvGeneral::IsHasRT5990() const { return decodingChipType == kRT5990; }
bool CHWParamRcvGeneral::IsHasICND2019() const { return decodingChipType == kICND2019; }
bool CHWParamRcvGeneral::IsHasVOD5958() const { return decodingChipType == kVOD5958; }
bool CHWParamRcvGeneral::IsHasTC7559() const { return decodingChipType == kTC7559; }

// Stores count - 1 in four bits, so 1..16 is the usable range; 0 wraps to 16 and 17 to 1. Bits 4-6
// are cleared.
void CHWParamRcvGeneral::SetLS9736ICNum(unsigned char count)
{
    decodingICNum = uint8_t((decodingICNum & 0x80) | ((count - 1) & 0x0F));
}

int CHWParamRcvGeneral::GetLS9736ICNum() const
{
    return (decodingICNum & 0x0F) + 1;
}

// Clears the 595 bit, the 5-bit code, bit 2 and the type, which together make GetDecodingTypeName
// answer "no decoding" while moduleCountCode is 0. The subtype bytes and the remaining option bits
// keep their values.
void CHWParamRcvGeneral::ResetDecoding()
{
    decodingICNum &= uint8_t(~0x01);
    decodingFlags &= 0x03;
    decodingChipType = 0;
    SetIsICN2018Enabled(false, false, 0);
    SetIsICND2019Enabled(false, false, 0);
    SetIsVOD5958Enabled(false, false, 0);
}

// Clears what GetDecodingTypeName looks at while moduleCountCode is set; after this it answers
// "138" in that mode.
void CHWParamRcvGeneral::ResetDecodingShixin()
{
    sc6618Flag = 0;
    std::memset(sc6618MultiParam, 0, sizeof(sc6618MultiParam));
}

void CHWParamRcvGeneral::ResetDecodingChipPara()
{
    TQ_ASSERT_MSG(m_pDecodeParam.size() >= size_t(kDecodeParamBytes), "m_pDecodeParam");
    if (m_pDecodeParam.size() < size_t(kDecodeParamBytes))
        return;
    uint8_t* image = m_pDecodeParam.data();
    const int s = GetScanMode();
    const bool scanOk = s >= 1 && s <= 64;

    switch (decodingChipType) {
    case kSL9736: {
        // The template comes before the scan step because that step merges its six bits into the
        // template's bits 6-7.
        WriteRegisterPart(image, kSL9736Values);
        TQ_ASSERT_MSG(scanOk, "scanNum >= 1 && scanNum <= 64");
        TQ_ASSERT_MSG(scanOk, "scanNum>=1 && scanNum<=64");
        // Bytes 0-25 are left to WriteDecoderScan, so just the tail is cleared. With a scan count
        // outside 1..64 they keep their old values and the registers keep their placeholders.
        std::memset(decodingChipParam + 26, 0, sizeof(decodingChipParam) - 26);
        if (!scanOk)
            return;
        WriteDecoderScan(s);
        break;
    }
    case kSL9735:
        // This chip's values for registers 0x18-0x1B and 0x22 are fixed, so no scan count is
        // needed and the channel bytes are zero.
        WriteRegisterPart(image, kSL9735Values);
        std::memset(image + kRegisterPartBytes, 0, kChannelBytes);
        break;
    case kMBI5988: {
        // This image has its own layout without register pairs: 4 fixed bytes and 53 zeros, 57 in
        // total.
        const uint8_t head[4] = {0x50, 0x00, 0x80, 0x0A};
        std::memcpy(image, head, sizeof(head));
        std::memset(image + 4, 0, 53);
        break;
    }
    case kSL9737_1: {
        WriteRegisterPart(image, kSL9737_1Values);
        TQ_ASSERT_MSG(scanOk, "scanNum >= 1 && scanNum <= 64");
        if (!scanOk)
            return;
        WriteDecoderScan(s);
        break;
    }
    default:
        break;
    }
}

// True when the type names no chip that rules out the plain 595 answer. 8 and 17 are unassigned
// numbers in the enum, as are those above 30; RT5990 counts as none too.
bool CHWParamRcvGeneral::IsNotHasOtherDecodingChip() const
{
    const int type = decodingChipType;
    if (type == kICN2013)
        return false;
    if (type == kICN2018)
        return decodingSubType != 0 || decodingSubType2 != 0;
    if (IsHasSL9739())
        return false;
    if (type == 0 || type == 8 || type == 17 || type == kRT5990 || type > 30)
        return true;
    return false;
}

bool CHWParamRcvGeneral::IsLS973xSerialDecodingChip() const
{
    const int type = decodingChipType;
    return IsHasSL9739() || type == kSL9737 || type == kSL9736 || type == kSL9735 || type == kSL9737_1;
}

std::string CHWParamRcvGeneral::GetDecodingTypeName() const
{
    // In this mode the name comes from the selection bytes and decodingChipType is not consulted.
    // The lowest set index wins; index 10 has no name and is passed over.
    if (moduleCountCode != 0) {
        if (sc6618Flag)
            return "7258";
        static const char* const kSelectionNames[17] = {
            "LS9739 yang", "LS9739 yin", "LS9736 yang", "LS9737 yang", "LS9735 yang", "ICN2018 yang",
            "LS9737 yin", "LS9736 yin", "ICN2013 yang", "SM5266", nullptr, "D7266", "DP32019",
            "DP32020", "SM5368", "HX6158H", "LS9737_1",
        };
        for (int i = 0; i < 17; ++i) {
            if (kSelectionNames[i] && sc6618MultiParam[i])
                return kSelectionNames[i];
        }
        return "138";
    }
    // Bit 0 is also an option bit of other chips, for example in the 0x0F that enabling the SL9736
    // stores, so it means 595 only when no other decoder is selected.
    if ((decodingICNum & 0x01) && IsNotHasOtherDecodingChip())
        return "595";
    const int type = decodingChipType;
    // GM5018 and RT5990 set bit 2 themselves and are excluded here; otherwise they would be
    // reported as "DM5953/5958".
    if (type != kGM5018 && type != kRT5990) {
        if (decodingFlags & 0x04)
            return "DM5953/5958";
        switch (type) {
        case kSM5266: return "SM5266";
        case kICN2013: return "ICN2013";
        case kICN2018:
            if (decodingSubType == 0 && decodingSubType2 == 0)
                return "ICN2018";
            break;
        case kSL9737: return "LS9737";
        case kFM7261: return "TC7261";
        default: break;
        }
    }
    if (IsHasSL9739())
        return "LS9739";
    switch (type) {
    case kSM5366: return "SM5366";
    case kHX6158H: return "HX6158H";
    case kMBI5981: return "MBI5981";
    case kDP32019: return "DP32019";
    case kDP32020: return "DP32020";
    case kSM5368: return "SM5368";
    case kD7266: return "D7266";
    case kTC7239: return "TC7239";
    case kSL9736: return "LS9736";
    case kSL9735: return "LS9735";
    case kGM5018: return "GM5018";
    case kTC6960: return "TC6960";
    case kMBI5988: return "MBI5988";
    case kSM5188: return "SM5188";
    case kCFD2138SPC: return "CFD2138SPC";
    case kTA6018: return "TA6018";
    case kSL9737_1: return "LS9737_1";
    case kTC6990: return "TC6990";
    case kRT5990: return "RT5990";
    case kICND2019: return "ICND2019";
    case kVOD5958: return "VOD5958";
    case kTC7559: return "TC7559";
    default: return "no decoding";
    }
}

// Copies at most length characters and adds no terminating zero, nor does it report the number
// copied. The caller has to clear the buffer beforehand; a length of 0 succeeds and copies
// nothing.
int CHWParamRcvGeneral::GetShowDecodingTypeName(char* buffer, int length) const
{
    if (!buffer || length < 0)
        return hvn::E_BAD_ARG;
    const std::string name = GetDecodingTypeName();
    const size_t n = std::min(size_t(length), name.size());
    std::memcpy(buffer, name.data(), n);
    return 0;
}

unsigned char CHWParamRcvGeneral::GetNewDecodeChipType(unsigned char flags, unsigned char storedType) const
{
    const int code = flags >> 3;
    // Three chips share code 3, so the subtype bytes decide and the stored type is ignored.
    if (code == 3) {
        if (decodingSubType)
            return kICND2019;
        if (decodingSubType2)
            return kVOD5958;
        return kICN2018;
    }
    // A stored type of 0 means the type is unknown, and the code stands in for it: flags 0x20 hold
    // code 4, which is SL9739.
    unsigned char result = storedType != 0 ? storedType : uint8_t(code);
    if ((decodingFlags & 0x04) && (result >> 3) == 27)
        result = kRT5990;
    return result;
}
