// The bytes of one pixel in every coefficient form: the single-precision
// reductions at their rounding edges, the signed fixed-point codes, the
// virtual-pixel reductions and where each word's bits land. Expected values
// are worked out by hand from the formats, not from the encoders.
#include "calibration/transfer/CaliDataIO.h"
#include "calibration/transfer/CoefPixelForms.h"

#include "CoefImageFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace coefimage;
using coeftest::Hex;

// The reductions round at the right edge: a word one step below an edge
// stays, one step above moves; the 6-bit step is the float nearest 65535/63.
TEST(CoefPixelForms, ReductionsAtTheirEdges)
{
    EXPECT_EQ(float(65535.0 / 63.0), kSixBitStep);
    struct Row {
        const char* what;
        int32_t (*fn)(uint16_t);
        uint16_t w;
        int32_t expected;
    };
    const Row rows[] = {
        {"B", ByteValue, 0, 0},           {"B", ByteValue, 128, 0},       {"B", ByteValue, 129, 1},
        {"B", ByteValue, 385, 1},         {"B", ByteValue, 386, 2},       {"B", ByteValue, 32768, 128},
        {"B", ByteValue, 65535, 255},     {"Q", SixBitRounded, 520, 0},   {"Q", SixBitRounded, 521, 1},
        {"Q", SixBitRounded, 64495, 62},  {"Q", SixBitRounded, 65014, 62}, {"Q", SixBitRounded, 65015, 63},
        {"Q", SixBitRounded, 65535, 63},  {"H", SixBitLegacy, 0, 0},      {"H", SixBitLegacy, 520, 0},
        {"H", SixBitLegacy, 521, 1},      {"H", SixBitLegacy, 43981, 42}, {"H", SixBitLegacy, 65535, 63},
        {"cross", CrossTerm, 16319, 63},  {"cross", CrossTerm, 16062, 62}, {"cross", CrossTerm, 65535, 63},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.expected, r.fn(r.w)) << r.what << "(" << r.w << ")";
}

// Signed fixed-point gains: -7 .. +7 in three integer and six fraction bits,
// negative values in two's complement, values within 1/64 of 1.0 are 0.
TEST(CoefPixelForms, FixedPointCodes)
{
    const struct {
        uint16_t w;
        uint32_t s;
    } rows[] = {
        {0, 0x240},     // -7
        {65535, 0x1C0}, // +7
        {49151, 0xDF},  // +3.49997: 3 and 31/64
        {32767, 0},     // |x| below 1/64
        {32768, 0},
        {16384, 0x321}, // -3.49995: -(3 x 64 + 31)
    };
    for (const auto& r : rows)
        EXPECT_EQ(r.s, FixedPointCode(r.w)) << r.w;

    uint8_t out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    EncodeBrightFixed(S3WordCoef{{0, 65535, 49151}}, out);
    EXPECT_EQ("24 07 00 DF", Hex(out, 4));
    EncodeBrightFixed(S3WordCoef{{32767, 32768, 16384}}, out);
    EXPECT_EQ("00 00 03 21", Hex(out, 4));
}

// The chroma byte form of one record: the diagonal as bytes, the cross terms
// held to 63 (w1 in the first image, the other five as 6-bit fields).
TEST(CoefPixelForms, ChromaBytePixel)
{
    const S9WordCoef c{{0x1234, 0xABCD, 0x5678, 0x0F0F, 0x8000, 0x00FF, 0xFF00, 0x3C3C, 0xC3C3}};
    uint8_t a[4];
    uint8_t b[4];
    EncodeChromaByte(c, a, b);
    EXPECT_EQ("C3 80 12 3F", Hex(a, 4));
    EXPECT_EQ("FC 1F 3C 3F", Hex(b, 4));
    // A diagonal of 65535 is 255; the marker bits stay free.
    EncodeChromaByte(kNeutral9WordCoef, a, b);
    EXPECT_EQ("FF FF FF 00", Hex(a, 4));
    EXPECT_EQ("00 00 00 00", Hex(b, 4));
}

// Virtual pixels: the neutral record (words 0, 5, 6, 11 full) clamps J, K to
// 4095 and C, I to 2047; every 10-bit term lands in the second image.
TEST(CoefPixelForms, VirtualPixels)
{
    uint8_t a[8];
    uint8_t b[8];
    EncodeVirtualChroma(kNeutral12WordCoef, a, b);
    EXPECT_EQ("FF FF FF 00 00 3F FF FF", Hex(a, 8));
    EXPECT_EQ("00 00 00 00 00 00 00 00", Hex(b, 8));

    // L .. D of 1023 (full words / 64 held), J = K = C = I = 0.
    S12WordCoef terms{{0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0}};
    EncodeVirtualChroma(terms, a, b);
    EXPECT_EQ("00 00 00 3F FF C0 00 00", Hex(a, 8));
    EXPECT_EQ("FF FF FF FF FF FF FF FF", Hex(b, 8));
    // One term at a time: N = R(0x4040 / 64) = 257 = 0x101 (bits 9-8 into byte 3 bits 1-0).
    S12WordCoef one{};
    one.w[2] = 0x4040;
    EncodeVirtualChroma(one, a, b);
    EXPECT_EQ("00 00 00 01 00 00 00 00", Hex(a, 8));
    EXPECT_EQ("00 00 01 00 00 00 00 00", Hex(b, 8));

    // Brightness: T, O 12 bits, P, Q 11 bits; byte 4 and bits 5-0 of byte 3 zero.
    EncodeVirtualBright(S4WordCoef{{0xFFFF, 0x0800, 0x1000, 0x0010}}, a);
    // T = 4095, P = 64, Q = 128, O = 1.
    EXPECT_EQ("FF F0 01 00 00 02 00 80", Hex(a, 8));
}

// The plain card forms of one triple (a, b, c) = (w2, w1, w0).
TEST(CoefPixelForms, CardForms)
{
    const struct {
        ECardForm form;
        size_t bytes;
        const char* hex;
    } rows[] = {
        {ECardForm::SixBit3, 3, "2A 00 3F"},
        {ECardForm::SixBit4, 4, "2A 00 3F 00"},
        {ECardForm::WordPlain, 8, "AB CD 01 07 FF FF 00 00"},
        {ECardForm::WordShifted, 8, "A8 00 00 00 FC 00 00 00"},
        {ECardForm::Grid3, 3, "3F 07 3F"},
        {ECardForm::Rounded3, 3, "2A 00 3F"},
        {ECardForm::Rounded4, 4, "2A 00 3F 00"},
    };
    for (const auto& r : rows) {
        uint8_t out[8];
        ASSERT_EQ(r.bytes, CardFormBytes(r.form));
        EXPECT_EQ(r.bytes - 1, CardFormMarkerByte(r.form));
        EncodeCardPixel(r.form, 0xABCD, 0x0107, 0xFFFF, out);
        EXPECT_EQ(r.hex, Hex(out, r.bytes)) << int(r.form);
    }
}

// The stateless unit conversions, out-of-range and not-a-number included.
TEST(CoefPixelForms, UnitConversions)
{
    EXPECT_FLOAT_EQ(1.0f, CaliDataIO::SixBitToUnit(63));
    EXPECT_FLOAT_EQ(1.0f, CaliDataIO::SixBitToUnit(0xFF)); // only the low six bits
    EXPECT_FLOAT_EQ(0.0f, CaliDataIO::SixBitToUnit(64));
    EXPECT_EQ(63, CaliDataIO::UnitToSixBit(1.0f));
    EXPECT_EQ(0, CaliDataIO::UnitToSixBit(0.0079f));  // 0.4977 + 0.5
    EXPECT_EQ(1, CaliDataIO::UnitToSixBit(0.0080f));  // 0.504 + 0.5
    EXPECT_EQ(0, CaliDataIO::UnitToSixBit(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(INT32_MAX, CaliDataIO::UnitToSixBit(1e30f));
    EXPECT_EQ(INT32_MIN, CaliDataIO::UnitToSixBit(-1e30f));
    EXPECT_FLOAT_EQ(0.0f, CaliDataIO::FixedToUnit(-7.0f));
    EXPECT_FLOAT_EQ(0.5f, CaliDataIO::FixedToUnit(0.0f));
    EXPECT_FLOAT_EQ(1.0f, CaliDataIO::FixedToUnit(9.0f));
    EXPECT_FLOAT_EQ(0.0f, CaliDataIO::FixedToUnit(-9.0f));
    EXPECT_FLOAT_EQ(0.0f, CaliDataIO::FixedToUnit(std::numeric_limits<float>::quiet_NaN()));
}
