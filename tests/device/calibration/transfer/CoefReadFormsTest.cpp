// The read-back decoders against the image encoders they invert: golden
// bytes, every form's round trip within one step of the form, the kind
// mark that tells plain from virtual-pixel data, and the bounds (never a
// cell past the caller's count, never a byte past those received).
#include "calibration/transfer/CoefPixelForms.h"
#include "calibration/transfer/CoefReadForms.h"

#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using ReadBytes = std::vector<uint8_t>;

// Cells preset to a value no decoder writes.
std::vector<float> ReadCells(size_t n)
{
    return std::vector<float>(n * coefread::kCellFloats, -5.0f);
}

std::mt19937& ReadRandom()
{
    static std::mt19937 gen(94);
    return gen;
}

uint16_t AnyWord()
{
    return uint16_t(ReadRandom()() & 0xFFFF);
}

} // namespace

// Protects: fixed values of each decoder: a module word pixel, the signed
// fixed-point codes around the sign and the clamp, a second chroma byte
// image's first field, and the chroma word pixel of the image builders'
// golden record, each of whose words comes back shifted right by 2.
TEST(CoefReadForms, GoldenValues)
{
    // 12 34 56 78 9A BC as a word-form module pixel (one-pixel rows).
    ReadBytes module = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0, 0};
    const uint32_t crc = Crc32(module.data(), 8);
    module.resize(12);
    tq::StoreU32LE(module.data() + 8, crc);
    std::vector<float> cells = ReadCells(1);
    ASSERT_EQ(1u, coefread::DecodeModuleRows(coefread::EModuleForm::Words, module.data(), module.size(), 1,
                                              cells.data(), 1));
    EXPECT_FLOAT_EQ(0x9ABC / 65535.0f, cells[0]);
    EXPECT_FLOAT_EQ(0x5678 / 65535.0f, cells[4]);
    EXPECT_FLOAT_EQ(0x1234 / 65535.0f, cells[8]);
    EXPECT_FLOAT_EQ(-5.0f, cells[1]);   // brightness leaves the cross terms

    struct SFixedRow {
        uint32_t v;
        float x;
    };
    for (const SFixedRow& row : {SFixedRow{0x3FF, -1.0f / 64}, SFixedRow{0x200, 0.0f}, SFixedRow{0x000, 0.0f},
                                 SFixedRow{0x040, 1.0f}}) {
        EXPECT_FLOAT_EQ((row.x + 7.0f) / 14.0f, coefread::FixedToGain(row.v)) << row.v;
    }
    EXPECT_FLOAT_EQ(1.0f, coefread::FixedToGain(0x1FF));   // 7 + 63/64, held to 1
    EXPECT_FLOAT_EQ(0.0f, coefread::FixedToGain(0x201));   // -7 - 63/64, held to 0

    const ReadBytes first = {0, 0, 0, 0};
    const ReadBytes second = {0x3F, 0, 0, 0};
    cells = ReadCells(1);
    ASSERT_EQ(1u, coefread::DecodeChromaBytes(first.data(), second.data(), 4, cells.data(), 1));
    EXPECT_FLOAT_EQ(63.0f / 255.0f, cells[7]);
    for (int k : {0, 1, 2, 3, 4, 5, 6, 8})
        EXPECT_EQ(0.0f, cells[size_t(k)]) << k;

    const uint16_t golden[9] = {0x1234, 0xABCD, 0x5678, 0x0F0F, 0x8000, 0x00FF, 0xFF00, 0x3C3C, 0xC3C3};
    const ReadBytes a = {0x84, 0x8D, 0x56, 0x9E, 0xA0, 0x00, 0xB0, 0xF0};
    const ReadBytes b = {0xC3, 0xC3, 0xC0, 0x3F, 0x3F, 0xC0, 0xCF, 0x0F};
    cells = ReadCells(1);
    ASSERT_EQ(0, coefread::DecodeChromaWords(a.data(), b.data(), 8, cells.data(), 1));
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(float(golden[k] >> 2) / 16384.0f, cells[size_t(k)]) << k;
}

// Protects: every form read back within one step of what was sent, over
// random records: 14-bit words (1/16384), bytes (1/255, the chroma cross
// terms capped at 63/255), signed fixed point (1/896), the module forms
// and the virtual forms' 12-, 11- and 10-bit steps.
TEST(CoefReadForms, RoundTripsWithinOneStep)
{
    constexpr size_t n = 500;
    const auto unit = [](uint16_t w) { return float(w) / 65535.0f; };
    std::vector<S9WordCoef> chroma(n);
    std::vector<S3WordCoef> bright(n);
    std::vector<S12WordCoef> virt(n);
    for (size_t i = 0; i < n; ++i) {
        for (uint16_t& w : chroma[i].w)
            w = AnyWord();
        for (uint16_t& w : bright[i].w)
            w = AnyWord();
        for (uint16_t& w : virt[i].w)
            w = AnyWord();
    }
    // Brightness words and bytes, fixed point.
    ReadBytes words(n * 8), bytes(n * 4), fixed(n * 4);
    for (size_t i = 0; i < n; ++i) {
        coefimage::EncodeBrightWord(bright[i], words.data() + 8 * i);
        coefimage::EncodeBrightByte(bright[i], bytes.data() + 4 * i);
        coefimage::EncodeBrightFixed(bright[i], fixed.data() + 4 * i);
    }
    std::vector<float> w14 = ReadCells(n), b8 = ReadCells(n), f10 = ReadCells(n);
    ASSERT_EQ(0, coefread::DecodeBrightWords(words.data(), words.size(), w14.data(), n));
    ASSERT_EQ(n, coefread::DecodeBrightBytes(bytes.data(), bytes.size(), b8.data(), n));
    ASSERT_EQ(n, coefread::DecodeBrightFixed(fixed.data(), fixed.size(), f10.data(), n));
    for (size_t i = 0; i < n; ++i) {
        for (int k = 0; k < 3; ++k) {
            const size_t e = size_t(i * 9 + size_t(k) * 4);
            const float x = unit(bright[i].w[k]);
            EXPECT_NEAR(x, w14[e], 1.0f / 16384) << i << " " << k;
            EXPECT_NEAR(x, b8[e], 1.0f / 255) << i << " " << k;
            EXPECT_NEAR(x, f10[e], 1.0f / 896 + 1e-6f) << i << " " << k;
        }
    }
    // Chroma words and bytes.
    ReadBytes wa(n * 8), wb(n * 8), ba(n * 4), bb(n * 4);
    for (size_t i = 0; i < n; ++i) {
        coefimage::EncodeChromaWord(chroma[i], wa.data() + 8 * i, wb.data() + 8 * i);
        coefimage::EncodeChromaByte(chroma[i], ba.data() + 4 * i, bb.data() + 4 * i);
    }
    std::vector<float> cw = ReadCells(n), cb = ReadCells(n);
    ASSERT_EQ(0, coefread::DecodeChromaWords(wa.data(), wb.data(), wa.size(), cw.data(), n));
    ASSERT_EQ(n, coefread::DecodeChromaBytes(ba.data(), bb.data(), ba.size(), cb.data(), n));
    for (size_t i = 0; i < n; ++i) {
        for (int k = 0; k < 9; ++k) {
            const float x = unit(chroma[i].w[k]);
            EXPECT_NEAR(x, cw[i * 9 + size_t(k)], 1.0f / 16384) << i << " " << k;
            const bool diagonal = k == 0 || k == 4 || k == 8;
            EXPECT_NEAR(diagonal ? x : std::min(x, 63.0f / 255), cb[i * 9 + size_t(k)], 1.0f / 255 + 1e-6f)
                << i << " " << k;
        }
    }
    // Virtual chroma: all twelve words; virtual brightness: words 0, 5, 6, 11.
    ReadBytes va(n * 8), vb(n * 8), vbright(n * 8);
    for (size_t i = 0; i < n; ++i) {
        coefimage::EncodeVirtualChroma(virt[i], va.data() + 8 * i, vb.data() + 8 * i);
        const S4WordCoef four{{virt[i].w[0], virt[i].w[5], virt[i].w[6], virt[i].w[11]}};
        coefimage::EncodeVirtualBright(four, vbright.data() + 8 * i);
    }
    // Both images carry the virtual mark on the seventh pixel, as the builders put it.
    coefimage::PutMarker(va[6 * 8 + 3], 1);
    coefimage::PutMarker(vbright[6 * 8 + 3], 1);
    std::vector<S12WordCoef> vc(n), vr(n);
    ASSERT_EQ(0, coefread::DecodeVirtualChroma(va.data(), vb.data(), va.size(), vc.data(), n));
    ASSERT_EQ(0, coefread::DecodeVirtualBright(vbright.data(), vbright.size(), vr.data(), n));
    // One step of the field each word is kept in: the reader scales by
    // 65535 / top where the sender divided by 16, 32 or 64, so the word read
    // back, reduced as the sender reduces, lies within one step of the field sent.
    const auto field = [](int k, uint16_t w) {
        if (k == 0 || k == 11)
            return int32_t(coefimage::Reduced(w, 16.0f, 4095));
        if (k == 5 || k == 6)
            return int32_t(coefimage::Reduced(w, 32.0f, 2047));
        return int32_t(coefimage::Reduced(w, 64.0f, 1023));
    };
    for (size_t i = 0; i < n; ++i) {
        for (int k = 0; k < 12; ++k) {
            EXPECT_LE(std::abs(field(k, virt[i].w[k]) - field(k, vc[i].w[k])), 1) << i << " " << k;
            if (k == 0 || k == 5 || k == 6 || k == 11) {
                EXPECT_LE(std::abs(field(k, virt[i].w[k]) - field(k, vr[i].w[k])), 1) << i << " " << k;
            }
        }
    }
}

// Protects: the kind mark of the seventh pixel: virtual-pixel data read by a
// plain decoder, and plain data by a virtual one, stop with 0xE0830038 after
// records 0-5 were written; the seventh is left as it was. Fewer than seven
// pixels carry no mark to test.
TEST(CoefReadForms, KindMarkOfTheSeventhPixel)
{
    ReadBytes a(8 * 8, 0x11), b(8 * 8, 0x22);
    coefimage::PutMarker(a[6 * 8 + 3], 1);
    std::vector<float> cells = ReadCells(8);
    size_t written = 99;
    EXPECT_EQ(hvn::E_OTHER_COEF_KIND, coefread::DecodeChromaWords(a.data(), b.data(), a.size(), cells.data(), 8, &written));
    EXPECT_EQ(6u, written);
    EXPECT_NE(-5.0f, cells[5 * 9]);
    EXPECT_EQ(-5.0f, cells[6 * 9]);
    cells = ReadCells(8);
    EXPECT_EQ(hvn::E_OTHER_COEF_KIND, coefread::DecodeBrightWords(a.data(), a.size(), cells.data(), 8, &written));
    EXPECT_EQ(6u, written);
    EXPECT_EQ(-5.0f, cells[6 * 9]);

    coefimage::PutMarker(a[6 * 8 + 3], 2);
    std::vector<S12WordCoef> records(8);
    for (S12WordCoef& r : records)
        r.w[0] = 0x5555;
    EXPECT_EQ(hvn::E_OTHER_COEF_KIND, coefread::DecodeVirtualChroma(a.data(), b.data(), a.size(), records.data(), 8, &written));
    EXPECT_EQ(6u, written);
    EXPECT_NE(0x5555, records[5].w[0]);
    EXPECT_EQ(0x5555, records[6].w[0]);
    EXPECT_EQ(hvn::E_OTHER_COEF_KIND, coefread::DecodeVirtualBright(a.data(), a.size(), records.data(), 8, &written));

    // Six pixels: nothing to test, all written.
    EXPECT_EQ(0, coefread::DecodeVirtualBright(a.data(), 6 * 8, records.data(), 8, &written));
    EXPECT_EQ(6u, written);
    EXPECT_EQ(hvn::E_NULL_ARG, coefread::DecodeBrightWords(nullptr, 8, cells.data(), 1));
}

// Protects: the bounds: a decoder writes no cell past the caller's count
// and reads no byte past those received (a cut last record is not
// decoded); module rows are decoded only while whole, CRC words skipped.
TEST(CoefReadForms, BoundsOfBytesAndCells)
{
    const ReadBytes bytes(8 * 5 + 3, 0x40);
    std::vector<float> cells = ReadCells(10);
    EXPECT_EQ(3u, coefread::DecodeBrightBytes(bytes.data(), bytes.size(), cells.data(), 3));
    EXPECT_EQ(-5.0f, cells[3 * 9]);
    EXPECT_EQ(10u, coefread::DecodeBrightBytes(bytes.data(), bytes.size(), cells.data(), 10));
    cells = ReadCells(10);
    size_t written = 0;
    EXPECT_EQ(0, coefread::DecodeBrightWords(bytes.data(), bytes.size(), cells.data(), 10, &written));
    EXPECT_EQ(5u, written);
    EXPECT_EQ(-5.0f, cells[5 * 9]);

    // A module of 3 x 4 pixels in the six-bit byte form: rows of 12 + 4 bytes.
    constexpr int64_t width = 3;
    ReadBytes module(coefread::ModuleImageBytes(width, 4, 4));
    ASSERT_EQ(64u, module.size());
    for (int64_t row = 0; row < 4; ++row) {
        uint8_t* at = module.data() + row * 16;
        for (int k = 0; k < 12; ++k)
            at[k] = uint8_t(row * 16 + k);
        tq::StoreU32LE(at + 12, Crc32(at, 12));
    }
    for (int64_t row = 0; row < 4; ++row)
        EXPECT_TRUE(coefread::ModuleRowGood(module.data(), module.size(), width, row, 4)) << row;
    EXPECT_FALSE(coefread::ModuleRowGood(module.data(), 63, width, 3, 4));   // the last row cut
    module[17] ^= 1;
    EXPECT_FALSE(coefread::ModuleRowGood(module.data(), module.size(), width, 1, 4));
    cells = ReadCells(12);
    // 50 bytes: three whole rows, nine pixels.
    EXPECT_EQ(9u, coefread::DecodeModuleRows(coefread::EModuleForm::SixBitBytes, module.data(), 50, width,
                                              cells.data(), 12));
    EXPECT_FLOAT_EQ(2.0f / 63, cells[0]);
    EXPECT_FLOAT_EQ(18.0f / 63, cells[3 * 9]);   // row 1 starts after the CRC
    EXPECT_EQ(-5.0f, cells[9 * 9]);
    EXPECT_EQ(9u, coefread::DecodeModuleBrightBytes(module.data(), 50, width, cells.data(), 12));
    EXPECT_FLOAT_EQ(18.0f / 255, cells[3 * 9]);
    EXPECT_EQ(0u, coefread::ModuleImageBytes(0, 4, 4));
}
