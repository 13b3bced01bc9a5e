// The pixel encoders of the card and module coefficient images.
#include "calibration/transfer/CoefPixelForms.h"

namespace coefimage {

namespace {

// Bits hi..lo of w, moved down to bit 0.
constexpr uint32_t Bits(uint32_t w, int hi, int lo) { return (w >> lo) & ((1u << (hi - lo + 1)) - 1u); }
// Keeps the low byte only, so bits of a wider value that belong in another byte fall away here.
constexpr uint8_t U8(uint32_t v) { return uint8_t(v & 0xFFu); }

} // namespace

// Maps 0..65535 linearly onto -7..+7 and gives a 10-bit two's complement number with six fraction
// bits. For w = 65535, x is 7 and the code is 7 x 64 = 0x1C0; for w = 0, x is -7 and the code is
// 0x400 - 0x1C0 = 0x240.
uint32_t FixedPointCode(uint16_t w)
{
    const float x = float(w) / 65535.0f * 14.0f - 7.0f;
    const float a = std::fabs(x);
    const float k = std::trunc(a);
    // The fraction is cut to whole 64ths of the absolute value, so positive and negative inputs
    // both round toward zero.
    const uint32_t f = uint32_t(std::trunc((double(a) - double(k)) * 64.0));
    uint32_t s = ((uint32_t(k) * 64u) & 0x1C0u) | (f & 0x3Fu);
    // Negative below single-precision noise, and not zero: two's complement in 10 bits.
    if (x < -1.1920929e-07f && s != 0)
        s = (0u - s) & 0x3FFu;
    return s;
}

// Each of the nine words keeps its upper 14 bits. Eight of them sit in a byte pair, while w[1] is
// cut into seven 2-bit pieces that fill the top bits of the other pairs, from first[0] to
// second[6]. That uses 126 of the 128 bits; the two left over are the top bits of first[3], which
// stay 0. With w[0] = 0x8004 and w[1] = 0xC000, first[0] is 0xC0 | 0x20 = 0xE0 and first[1] is
// 0x01.
void EncodeChromaWord(const S9WordCoef& c, uint8_t* first, uint8_t* second)
{
    const uint16_t* w = c.w;
    first[0] = U8(Bits(w[1], 15, 14) << 6 | Bits(w[0], 15, 10));
    first[1] = U8(Bits(w[0], 9, 2));
    first[2] = U8(Bits(w[2], 15, 8));
    first[3] = U8(Bits(w[2], 7, 2));
    first[4] = U8(Bits(w[1], 13, 12) << 6 | Bits(w[4], 15, 10));
    first[5] = U8(Bits(w[4], 9, 2));
    first[6] = U8(Bits(w[1], 11, 10) << 6 | Bits(w[8], 15, 10));
    first[7] = U8(Bits(w[8], 9, 2));
    second[0] = U8(Bits(w[1], 9, 8) << 6 | Bits(w[3], 15, 10));
    second[1] = U8(Bits(w[3], 9, 2));
    second[2] = U8(Bits(w[1], 7, 6) << 6 | Bits(w[5], 15, 10));
    second[3] = U8(Bits(w[5], 9, 2));
    second[4] = U8(Bits(w[1], 5, 4) << 6 | Bits(w[6], 15, 10));
    second[5] = U8(Bits(w[6], 9, 2));
    second[6] = U8(Bits(w[1], 3, 2) << 6 | Bits(w[7], 15, 10));
    second[7] = U8(Bits(w[7], 9, 2));
}

// The same 14-bit cut for three words, with the top two bits of each pair left 0: 0xFFFF becomes
// 0x3F, 0xFF. Bytes 2 and 3 carry no data but are written, so the pixel doesn't depend on what the
// memory held.
void EncodeBrightWord(const S3WordCoef& c, uint8_t* out)
{
    const uint16_t* w = c.w;
    out[0] = U8(Bits(w[0], 15, 10));
    out[1] = U8(Bits(w[0], 9, 2));
    out[2] = 0;
    out[3] = 0;
    out[4] = U8(Bits(w[1], 15, 10));
    out[5] = U8(Bits(w[1], 9, 2));
    out[6] = U8(Bits(w[2], 15, 10));
    out[7] = U8(Bits(w[2], 9, 2));
}

// Words 0, 4 and 8 go through ByteValue and take a byte each, in falling order; the other six go
// through CrossTerm. The first of those closes the first pixel and the remaining five share the
// second.
void EncodeChromaByte(const S9WordCoef& c, uint8_t* first, uint8_t* second)
{
    const uint16_t* w = c.w;
    first[0] = U8(uint32_t(ByteValue(w[8])));
    first[1] = U8(uint32_t(ByteValue(w[4])));
    first[2] = U8(uint32_t(ByteValue(w[0])));
    first[3] = U8(uint32_t(CrossTerm(w[1])));
    // The five terms start at bits 0, 6, 12, 18 and 24, so a term can cross a byte border. If only
    // w[6] gives a term, say 5, v is 5 << 6 = 0x140 and the bytes are 0x40, 0x01, 0, 0.
    const uint32_t v = uint32_t(CrossTerm(w[7])) | uint32_t(CrossTerm(w[6])) << 6 |
                       uint32_t(CrossTerm(w[5])) << 12 | uint32_t(CrossTerm(w[3])) << 18 |
                       uint32_t(CrossTerm(w[2])) << 24;
    second[0] = U8(v);
    second[1] = U8(v >> 8);
    second[2] = U8(v >> 16);
    second[3] = U8(v >> 24);
}

// Falling word order, as in the first three bytes of EncodeChromaByte.
void EncodeBrightByte(const S3WordCoef& c, uint8_t* out)
{
    out[0] = U8(uint32_t(ByteValue(c.w[2])));
    out[1] = U8(uint32_t(ByteValue(c.w[1])));
    out[2] = U8(uint32_t(ByteValue(c.w[0])));
    out[3] = 0;
}

// Words 0, 4 and 8 keep their upper 12 bits, the other six their upper 10. The pieces are not
// aligned alike: w[4] puts its last four bits in bits 5..2 of first[3], so 0xABC0 gives 0xAB,
// 0x30.
void EncodeChromaSplit(const S9WordCoef& c, uint8_t* first, uint8_t* second)
{
    const uint16_t* w = c.w;
    first[0] = U8(Bits(w[0], 15, 12));
    first[1] = U8(Bits(w[0], 11, 4));
    first[2] = U8(Bits(w[4], 15, 8));
    first[3] = U8(Bits(w[4], 7, 4) << 2);
    first[4] = U8(Bits(w[8], 15, 12));
    first[5] = U8(Bits(w[8], 11, 4));
    first[6] = U8(Bits(w[1], 15, 8));
    first[7] = U8(Bits(w[1], 7, 6) << 6 | Bits(w[2], 15, 14));
    second[0] = 0;
    // Collects the top two bits of w[6], w[7], w[3] and w[5]; their next eight bits follow in
    // second[4..7] in that same order. For w[6] = 0x8040 this byte gets 0x80 and second[4] is
    // 0x01.
    second[1] = U8(Bits(w[6], 15, 14) << 6 | Bits(w[7], 15, 14) << 4 | Bits(w[3], 15, 14) << 2 | Bits(w[5], 15, 14));
    second[2] = 0;
    second[3] = U8(Bits(w[2], 13, 6));
    second[4] = U8(Bits(w[6], 13, 6));
    second[5] = U8(Bits(w[7], 13, 6));
    second[6] = U8(Bits(w[3], 13, 6));
    second[7] = U8(Bits(w[5], 13, 6));
}

// Packs three 10-bit codes without gaps, highest bits first, below two zero bits. Three words of 0
// give the code 0x240 each and the bytes 0x24, 0x09, 0x02, 0x40.
void EncodeBrightFixed(const S3WordCoef& c, uint8_t* out)
{
    const uint32_t s0 = FixedPointCode(c.w[0]);
    const uint32_t s1 = FixedPointCode(c.w[1]);
    const uint32_t s2 = FixedPointCode(c.w[2]);
    out[0] = U8(Bits(s0, 9, 4));
    out[1] = U8(Bits(s0, 3, 0) << 4 | Bits(s1, 9, 6));
    out[2] = U8(Bits(s1, 5, 0) << 2 | Bits(s2, 9, 8));
    out[3] = U8(Bits(s2, 7, 0));
}

// The twelve words become two 12-bit, two 11-bit and eight 10-bit fields, 126 bits in all; the
// limits 4095, 2047 and 1023 are the largest values those widths hold. The top two bits of
// first[3] stay 0. Limit and bit ranges must change together, or a field loses its upper bits.
void EncodeVirtualChroma(const S12WordCoef& c, uint8_t* first, uint8_t* second)
{
    const uint16_t* w = c.w;
    const uint32_t J = Reduced(w[0], 16.0f, 4095);
    const uint32_t K = Reduced(w[11], 16.0f, 4095);
    const uint32_t C = Reduced(w[5], 32.0f, 2047);
    const uint32_t I = Reduced(w[6], 32.0f, 2047);
    const uint32_t L = Reduced(w[1], 64.0f, 1023);
    const uint32_t N = Reduced(w[2], 64.0f, 1023);
    const uint32_t M = Reduced(w[3], 64.0f, 1023);
    const uint32_t H = Reduced(w[4], 64.0f, 1023);
    const uint32_t G = Reduced(w[7], 64.0f, 1023);
    const uint32_t F = Reduced(w[8], 64.0f, 1023);
    const uint32_t E = Reduced(w[9], 64.0f, 1023);
    const uint32_t D = Reduced(w[10], 64.0f, 1023);
    first[0] = U8(Bits(J, 11, 4));
    first[1] = U8(Bits(J, 3, 0) << 4 | Bits(K, 11, 8));
    first[2] = U8(Bits(K, 7, 0));
    first[3] = U8(Bits(L, 9, 8) << 4 | Bits(M, 9, 8) << 2 | Bits(N, 9, 8));
    first[4] = U8(Bits(H, 9, 8) << 6 | Bits(G, 9, 8) << 4 | Bits(F, 9, 8) << 2 | Bits(E, 9, 8));
    first[5] = U8(Bits(D, 9, 8) << 6 | Bits(C, 10, 5));
    first[6] = U8(Bits(C, 4, 0) << 3 | Bits(I, 10, 8));
    first[7] = U8(Bits(I, 7, 0));
    // Only the low byte of each 10-bit field goes here; its top two bits are already in
    // first[3..5]. For L = 0x2A5, first[3] gets 0x20 and second[0] is 0xA5.
    second[0] = U8(L);
    second[1] = U8(M);
    second[2] = U8(N);
    second[3] = U8(H);
    second[4] = U8(G);
    second[5] = U8(F);
    second[6] = U8(E);
    second[7] = U8(D);
}

void EncodeVirtualBright(const S4WordCoef& c, uint8_t* out)
{
    const uint32_t T = Reduced(c.w[0], 16.0f, 4095);
    const uint32_t O = Reduced(c.w[3], 16.0f, 4095);
    const uint32_t P = Reduced(c.w[1], 32.0f, 2047);
    const uint32_t Q = Reduced(c.w[2], 32.0f, 2047);
    out[0] = U8(Bits(T, 11, 4));
    out[1] = U8(Bits(T, 3, 0) << 4 | Bits(O, 11, 8));
    out[2] = U8(Bits(O, 7, 0));
    out[3] = 0;
    out[4] = 0;
    out[5] = U8(Bits(P, 10, 5));
    out[6] = U8(Bits(P, 4, 0) << 3 | Bits(Q, 10, 8));
    out[7] = U8(Bits(Q, 7, 0));
}

// Must agree with the number of bytes EncodeCardPixel writes for the form, since the two switches
// are kept separately.
size_t CardFormBytes(ECardForm form)
{
    switch (form) {
    case ECardForm::SixBit3:
    case ECardForm::Grid3:
    case ECardForm::Rounded3:
        return 3;
    case ECardForm::SixBit4:
    case ECardForm::Rounded4:
        return 4;
    case ECardForm::WordPlain:
    case ECardForm::WordShifted:
        return 8;
    }
    // Reached only by a value outside the listed forms, which gets the largest size.
    return 8;
}

// `out` needs room for CardFormBytes(form) bytes. Padding bytes are written as 0, and a value
// outside the listed forms writes nothing.
void EncodeCardPixel(ECardForm form, uint16_t a, uint16_t b, uint16_t c, uint8_t* out)
{
    const uint16_t v[3] = {a, b, c};
    switch (form) {
    case ECardForm::SixBit3:
    case ECardForm::SixBit4:
        for (int k = 0; k < 3; ++k)
            out[k] = U8(uint32_t(SixBitLegacy(v[k])));
        if (form == ECardForm::SixBit4)
            out[3] = 0;
        return;
    case ECardForm::Rounded3:
    case ECardForm::Rounded4:
        for (int k = 0; k < 3; ++k)
            out[k] = U8(uint32_t(SixBitRounded(v[k])));
        if (form == ECardForm::Rounded4)
            out[3] = 0;
        return;
    case ECardForm::Grid3:
        for (int k = 0; k < 3; ++k) {
            // Looks at the low byte alone and caps it at 63: 0x0105 gives 5, 0x0140 gives 63.
            const uint32_t low = v[k] & 0xFFu;
            out[k] = U8(low > 63 ? 63 : low);
        }
        return;
    case ECardForm::WordPlain:
        for (int k = 0; k < 3; ++k) {
            // High byte first: 0x1234 is stored as 0x12, 0x34.
            out[2 * k] = U8(v[k] >> 8);
            out[2 * k + 1] = U8(v[k]);
        }
        out[6] = 0;
        out[7] = 0;
        return;
    case ECardForm::WordShifted:
        for (int k = 0; k < 3; ++k) {
            // Times 4 moves a six-bit value to the top of the high byte, so 63 becomes 252; the
            // low byte stays 0.
            out[2 * k] = U8(uint32_t(SixBitRounded(v[k])) * 4u);
            out[2 * k + 1] = 0;
        }
        out[6] = 0;
        out[7] = 0;
        return;
    }
}

} // namespace coefimage
