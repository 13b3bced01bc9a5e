// Coefficient images of module and card memory built from an in-memory
// coefficient object: golden bytes of the word and byte forms, the row
// checks, the markers of every form, the plain card images and their limits,
// the marked brightness image with and without a module layout, and the
// refusals that must leave the caller's images as they were.
#include "CoefImageFixture.h"

#include "support/AssertCapture.h"

#include "TQHVNDevice/ResultCodes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using coeftest::Crc;
using coeftest::Hex;
using coeftest::ImageFixture;
using coeftest::Images;
using coeftest::Marker;
using coeftest::PatternMarker;
using coeftest::ModuleEntry;

namespace {

const S3WordCoef kZero3{};
const S9WordCoef kMixed{{0x1234, 0xABCD, 0x5678, 0x0F0F, 0x8000, 0x00FF, 0xFF00, 0x3C3C, 0xC3C3}};

} // namespace

// The chroma word images of one record at pixel 3 with transfer option 6,
// and the same record in the chroma byte images at pixel 0.
TEST(CaliDataIOImages, ChromaGoldenPixels)
{
    ImageFixture s(true, false, 16, 4);
    ASSERT_EQ(0, s.Coef().SetChromaCoefData(3, 0, 1, 1, &kMixed));
    ASSERT_EQ(0, s.io->SetTransferOption(6));
    std::vector<S9WordCoef> scratch(4);
    Images img(4 * 8 + 4);
    ASSERT_EQ(0, s.io->BuildChromaWordImages(img.pair, scratch.data(), SRect{0, 0, 4, 1}));
    EXPECT_EQ("84 8D 56 9E A0 00 B0 F0", Hex(img.pair.first + 24, 8));
    EXPECT_EQ("C3 C3 C0 3F 3F C0 CF 0F", Hex(img.pair.second + 24, 8));
    EXPECT_EQ(Crc(img.pair.first, 32), tq::LoadU32LE(img.pair.first + 32));
    EXPECT_EQ(Crc(img.pair.second, 32), tq::LoadU32LE(img.pair.second + 32));

    Images bytes(4 + 4);
    ASSERT_EQ(0, s.io->BuildChromaByteImages(bytes.pair, scratch.data(), SRect{3, 0, 4, 1}));
    EXPECT_EQ("C3 80 12 FF", Hex(bytes.pair.first, 4));
    EXPECT_EQ("FC 1F 3C 3F", Hex(bytes.pair.second, 4));
    EXPECT_EQ(Crc(bytes.pair.first, 4), tq::LoadU32LE(bytes.pair.first + 4));
    EXPECT_EQ(Crc(bytes.pair.second, 4), tq::LoadU32LE(bytes.pair.second + 4));
}

// A one-pixel-wide brightness word image of full gains: every row is one
// pixel and its CRC-32; the markers run down the rows.
TEST(CaliDataIOImages, BrightWordOnePixelWide)
{
    ImageFixture s(false, false, 4, 8);
    ASSERT_EQ(0, s.Coef().FillBrightCoef(0, 0, 4, 8, &kNeutral3WordCoef));
    std::vector<S3WordCoef> scratch(6);
    for (uint8_t option : {2, 7}) {
        s.io->SetTransferOption(option);
        Images img(6 * 12);
        ASSERT_EQ(0, s.io->BuildBrightWordImage(img.pair, scratch.data(), SRect{1, 0, 2, 6}));
        if (option == 2) {
            EXPECT_EQ("3F FF 00 40 3F FF 3F FF 6A 95 06 90", Hex(img.pair.first, 12));
        }
        const uint32_t expected[6] = {1, 0, 1, option & 3u, 0, 0};
        for (int r = 0; r < 6; ++r) {
            const uint8_t* row = img.pair.first + 12 * r;
            EXPECT_EQ(expected[r], Marker(row[3])) << "row " << r << " option " << int(option);
            EXPECT_EQ(0, row[3] & 0x3F);
            EXPECT_EQ(Crc(row, 8), tq::LoadU32LE(row + 8)) << "row " << r;
        }
        EXPECT_EQ(0xA5, img.pair.second[0]); // one-image form: the second buffer is not written
    }
}

namespace {

// A builder of a module image on a one-pixel-wide area of 8 rows of zero
// coefficients, and where its markers lie.
struct MarkerCase {
    const char* name;
    size_t pixelBytes;
    size_t markerByte;
    const char* pattern; // pixels 0..7: '0' none, '1' 01, '2' 10, '3' 11, 'o' option
    bool wordCards;
    std::function<int32_t(CaliDataIO&, SCoefBufPair&, const SRect&)> build;
};

} // namespace

// Every module image marks its first pixels with its own pattern, the fourth
// with the low two bits of the transfer option; pixels from 6 on carry none.
TEST(CaliDataIOImages, MarkersOfEveryModuleImage)
{
    std::vector<S9WordCoef> chroma(8);
    std::vector<S3WordCoef> bright(8);
    const std::vector<MarkerCase> cases = {
        {"chroma word", 8, 3, "111o0000", false,
         [&](CaliDataIO& io, SCoefBufPair& p, const SRect& a) { return io.BuildChromaWordImages(p, chroma.data(), a); }},
        {"chroma split", 8, 3, "111o0000", false,
         [&](CaliDataIO& io, SCoefBufPair& p, const SRect& a) { return io.BuildChromaSplitImages(p, chroma.data(), a); }},
        {"chroma byte", 4, 3, "331o3300", false,
         [&](CaliDataIO& io, SCoefBufPair& p, const SRect& a) { return io.BuildChromaByteImages(p, chroma.data(), a); }},
        {"bright word", 8, 3, "101o0000", false,
         [&](CaliDataIO& io, SCoefBufPair& p, const SRect& a) { return io.BuildBrightWordImage(p, bright.data(), a); }},
        {"bright byte", 4, 3, "221o2200", false,
         [&](CaliDataIO& io, SCoefBufPair& p, const SRect& a) { return io.BuildBrightByteImage(p, bright.data(), a); }},
        {"marked rounded", 4, 3, "221o2200", false,
         [&](CaliDataIO& io, SCoefBufPair& p, const SRect& a) {
             return io.BuildBrightMarkedImage(p, bright.data(), a, false, false, false, false);
         }},
        {"marked six-bit", 4, 3, "221o2200", false,
         [&](CaliDataIO& io, SCoefBufPair& p, const SRect& a) {
             return io.BuildBrightMarkedImage(p, bright.data(), a, false, false, true, false);
         }},
        {"marked word", 8, 7, "22122200", true,
         [&](CaliDataIO& io, SCoefBufPair& p, const SRect& a) {
             return io.BuildBrightMarkedImage(p, bright.data(), a, false, false, false, false);
         }},
        {"marked shifted", 8, 7, "22122200", true,
         [&](CaliDataIO& io, SCoefBufPair& p, const SRect& a) {
             return io.BuildBrightMarkedImage(p, bright.data(), a, false, false, false, true);
         }},
    };
    for (const MarkerCase& c : cases) {
        const bool isChroma = std::string(c.name).find("chroma") == 0;
        ImageFixture s(isChroma, false, 2, 8);
        if (isChroma) {
            const std::vector<S9WordCoef> zero(16, S9WordCoef{});
            ASSERT_EQ(0, s.Coef().SetChromaCoefData(0, 0, 2, 8, zero.data()));
        } else {
            ASSERT_EQ(0, s.Coef().FillBrightCoef(0, 0, 2, 8, &kZero3));
        }
        s.HandCard(c.wordCards);
        for (uint8_t option : {5, 6, 7}) {
            s.io->SetTransferOption(option);
            const size_t stride = c.pixelBytes + 4;
            Images img(8 * stride);
            ASSERT_EQ(0, c.build(*s.io, img.pair, SRect{0, 0, 1, 8})) << c.name;
            for (int i = 0; i < 8; ++i) {
                const uint8_t* pixel = img.pair.first + stride * size_t(i);
                EXPECT_EQ(PatternMarker(c.pattern[i], option), Marker(pixel[c.markerByte]))
                    << c.name << " pixel " << i << " option " << int(option);
                EXPECT_EQ(Crc(pixel, c.pixelBytes), tq::LoadU32LE(pixel + c.pixelBytes)) << c.name;
                if (isChroma) { // no marker in the second image
                    EXPECT_EQ(Crc(img.pair.second + stride * size_t(i), c.pixelBytes),
                              tq::LoadU32LE(img.pair.second + stride * size_t(i) + c.pixelBytes));
                }
            }
        }
    }
}

// The marked brightness image over a module layout of 4 x 2 on an area 8
// wide: the first row of every band carries the pattern per module, the
// other rows none; without the layout only pixels 0 to 5 are marked.
TEST(CaliDataIOImages, MarkedImageModuleLayout)
{
    for (bool word : {true, false}) {
        ImageFixture s(false, false, 8, 5);
        ASSERT_EQ(0, s.Coef().FillBrightCoef(0, 0, 8, 5, &kZero3));
        s.HandCard(word);
        s.io->SetTransferOption(3);
        s.AddModuleRecord({ModuleEntry(4, 2, 8, 4), ModuleEntry(0, 0, 1, 1)});
        const size_t pixel = word ? 8 : 4;
        const size_t marker = pixel - 1;
        const size_t stride = 8 * pixel + 4;
        std::vector<S3WordCoef> scratch(40);

        Images img(5 * stride);
        ASSERT_EQ(0, s.io->BuildBrightMarkedImage(img.pair, scratch.data(), SRect{0, 0, 8, 5}, true, false, false,
                                                  false));
        const uint32_t band[8] = {2, 2, 1, 3, 2, 2, 1, 3};
        for (int r = 0; r < 5; ++r) {
            const uint8_t* row = img.pair.first + stride * size_t(r);
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(r % 2 == 0 ? band[x] : 0u, Marker(row[pixel * size_t(x) + marker]))
                    << "word " << word << " row " << r << " column " << x;
            EXPECT_EQ(Crc(row, 8 * pixel), tq::LoadU32LE(row + 8 * pixel));
        }

        // Without the layout, in an area 2 wide: pixels 0..5 are rows 0..2.
        Images flat(5 * (2 * pixel + 4));
        ASSERT_EQ(0, s.io->BuildBrightMarkedImage(flat.pair, scratch.data(), SRect{0, 0, 2, 5}, false, false, false,
                                                  false));
        const uint32_t first[10] = {2, 2, 1, word ? 2u : 3u, 2, 2, 0, 0, 0, 0};
        for (int i = 0; i < 10; ++i) {
            const uint8_t* at = flat.pair.first + (2 * pixel + 4) * size_t(i / 2) + pixel * size_t(i % 2);
            EXPECT_EQ(first[i], Marker(at[marker])) << "word " << word << " pixel " << i;
        }

        // No row check: rows packed back to back, nothing written past them.
        Images packed(5 * 8 * pixel + 4);
        ASSERT_EQ(0, s.io->BuildBrightMarkedImage(packed.pair, scratch.data(), SRect{0, 0, 8, 5}, true, true, false,
                                                  false));
        EXPECT_EQ(2u, Marker(packed.pair.first[8 * pixel * 2 + marker])) << "row 2 starts right after row 1";
        EXPECT_EQ(0u, Marker(packed.pair.first[8 * pixel * 1 + marker]));
        EXPECT_EQ("A5 A5 A5 A5", Hex(packed.pair.first + 5 * 8 * pixel, 4));
    }
}

// Module-state records the store may hold that give no module layout: the
// markers then fall on the first pixels of the area, with no fault.
TEST(CaliDataIOImages, MarkedImageWithoutUsableLayout)
{
    const struct {
        const char* what;
        bool record;
        std::vector<SRcvModuleStateEntry> entries;
    } rows[] = {
        {"no record", false, {}},
        {"a record without modules", true, {}},
        {"zero width", true, {ModuleEntry(3, 0, 3, 2)}},
        {"negative height", true, {ModuleEntry(0, 5, 4, 1)}},
        {"width beyond 32 bits", true, {ModuleEntry(INT32_MIN, 0, INT32_MAX, 2)}},
        {"height beyond 32 bits", true, {ModuleEntry(0, INT32_MIN, 4, INT32_MAX)}},
    };
    for (const auto& r : rows) {
        ImageFixture s(false, false, 8, 4);
        ASSERT_EQ(0, s.Coef().FillBrightCoef(0, 0, 8, 4, &kZero3));
        s.HandCard(false);
        s.io->SetTransferOption(3);
        if (r.record)
            s.AddModuleRecord(r.entries);
        int32_t mw = -1;
        int32_t mh = -1;
        EXPECT_FALSE(s.io->GetModuleLayout(mw, mh)) << r.what;
        EXPECT_EQ(0, mw);
        EXPECT_EQ(0, mh);
        std::vector<S3WordCoef> scratch(32);
        Images img(4 * (8 * 4 + 4));
        ASSERT_EQ(0, s.io->BuildBrightMarkedImage(img.pair, scratch.data(), SRect{0, 0, 8, 4}, true, false, false,
                                                  false));
        const uint32_t expected[8] = {2, 2, 1, 3, 2, 2, 0, 0};
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(expected[x], Marker(img.pair.first[4 * x + 3])) << r.what << " pixel " << x;
        for (int x = 0; x < 8; ++x) // row 2 would be marked by a 4 x 2 layout
            EXPECT_EQ(0u, Marker(img.pair.first[2 * 36 + 4 * x + 3])) << r.what;
    }
    ImageFixture s(false, false, 8, 4);
    s.AddModuleRecord({ModuleEntry(2, 3, 7, 5)});
    int32_t mw = 0;
    int32_t mh = 0;
    EXPECT_TRUE(s.io->GetModuleLayout(mw, mh));
    EXPECT_EQ(5, mw);
    EXPECT_EQ(2, mh);
}

// The plain card images: every form of brightness and chroma from one pair
// of pixels, chosen by the six-bit flag, the cards' word format and the grid.
TEST(CaliDataIOImages, PlainCardImages)
{
    struct Row {
        const char* what;
        bool chroma;
        bool wordCards;
        bool grid;
        bool sixBit;
        bool shifted;
        bool records; // BuildBrightSixBitRecords
        const char* hex;
    };
    const Row rows[] = {
        {"six-bit records", false, true, true, false, false, true, "2A 00 3F 00 00 01 00 00"},
        {"bright six-bit", false, true, true, true, true, false, "2A 00 3F 00 01 00"},
        {"bright word", false, true, true, false, false, false,
         "AB CD 01 07 FF FF 00 00 00 00 02 40 00 00 00 00"},
        {"bright shifted", false, true, false, false, true, false,
         "A8 00 00 00 FC 00 00 00 00 00 04 00 00 00 00 00"},
        {"bright grid", false, false, true, false, true, false, "3F 07 3F 00 3F 00"},
        {"bright rounded", false, false, false, false, true, false, "2A 00 3F 00 01 00"},
        {"chroma word", true, true, true, false, false, false,
         "AB CD 01 07 FF FF 00 00 00 00 02 40 00 00 00 00"},
        {"chroma shifted", true, true, false, false, true, false,
         "A8 00 00 00 FC 00 00 00 00 00 04 00 00 00 00 00"},
        {"chroma grid", true, false, true, false, false, false, "3F 07 3F 00 3F 00"},
        {"chroma rounded", true, false, false, false, false, false, "2A 00 3F 00 01 00"},
    };
    for (const Row& r : rows) {
        ImageFixture s(r.chroma, false, 6, 3);
        s.HandCard(r.wordCards);
        if (r.grid) {
            const uint8_t rgb[3] = {};
            ASSERT_EQ(0, s.io->SetGridFromRgbImage(rgb, 0, 0, 1, 1, 1)); // grid flag on, grid option 1
        }
        // (2, 1): w0 0xFFFF, w1 0x0107, w2 0xABCD; (3, 1): w1 0x0240, the rest 0.
        if (r.chroma) {
            const S9WordCoef px[2] = {{{0xFFFF, 0x1111, 0x2222, 0x3333, 0x0107, 0x5555, 0x6666, 0x7777, 0xABCD}},
                                      {{0, 0x1111, 0x2222, 0x3333, 0x0240, 0x5555, 0x6666, 0x7777, 0}}};
            ASSERT_EQ(0, s.Coef().SetChromaCoefData(2, 1, 2, 1, px));
        } else {
            const S3WordCoef px[2] = {{{0xFFFF, 0x0107, 0xABCD}}, {{0, 0x0240, 0}}};
            ASSERT_EQ(0, s.Coef().SetBrightCoefData(2, 1, 2, 1, px));
        }
        uint8_t out[20];
        std::memset(out, 0xA5, sizeof out);
        int32_t result = 0;
        if (r.chroma) {
            S9WordCoef scratch[2];
            result = s.io->BuildChromaCardImage(out, scratch, 2, 1, 2, 1, r.shifted);
        } else if (r.records) {
            S3WordCoef scratch[2];
            result = s.io->BuildBrightSixBitRecords(out, scratch, 2, 1, 2, 1);
        } else {
            S3WordCoef scratch[2];
            result = s.io->BuildBrightCardImage(out, scratch, 2, 1, 2, 1, r.sixBit, r.shifted);
        }
        ASSERT_EQ(0, result) << r.what;
        const size_t n = (std::strlen(r.hex) + 1) / 3;
        EXPECT_EQ(r.hex, Hex(out, n)) << r.what;
        EXPECT_EQ(0xA5, out[n]) << r.what << ": written past the image";
    }
}

// A card image holds at most 0x80000 pixels; with the grid option off the
// area is read from the object's origin, whatever x and y say.
TEST(CaliDataIOImages, CardImageLimitsAndOrigin)
{
    {
        ImageFixture s(false, false, 1024, 512);
        s.HandCard(true);
        std::vector<S3WordCoef> scratch(0x80000);
        std::vector<uint8_t> out(0x80000 * 8 + 8, 0xA5);
        EXPECT_EQ(0, s.io->BuildBrightCardImage(out.data(), scratch.data(), 0, 0, 1024, 512, false, false));
        EXPECT_EQ(0xA5, out[0x80000 * 8]);
        std::vector<uint8_t> before = out;
        EXPECT_EQ(hvn::E_BAD_ARG, s.io->BuildBrightCardImage(out.data(), scratch.data(), 0, 0, 0x80001, 1, false,
                                                             false));
        EXPECT_EQ(hvn::E_BAD_ARG, s.io->BuildBrightCardImage(out.data(), scratch.data(), 0, 0, 1025, 512, false,
                                                             false));
        EXPECT_EQ(hvn::E_BAD_ARG, s.io->BuildBrightSixBitRecords(out.data(), scratch.data(), 0, 0, 0x80001, 1));
        std::vector<S9WordCoef> chroma(4);
        EXPECT_EQ(hvn::E_BAD_ARG, s.io->BuildChromaCardImage(out.data(), chroma.data(), 0, 0, 0x10001, 8, false));
        EXPECT_EQ(hvn::E_BAD_ARG, s.io->BuildBrightCardImage(out.data(), scratch.data(), 0, 0, 0, 4, false, false));
        EXPECT_EQ(hvn::E_BAD_ARG, s.io->BuildBrightCardImage(out.data(), scratch.data(), 0, 0, -2, -2, false, false));
        EXPECT_TRUE(before == out);
    }
    for (uint8_t option : {0, 1}) {
        ImageFixture s(false, false, 8, 8);
        const uint8_t rgb[3] = {};
        ASSERT_EQ(0, s.io->SetGridFromRgbImage(rgb, 0, 0, 1, 1, option)); // the grid form: low bytes
        const S3WordCoef origin{{5, 6, 7}};
        const S3WordCoef there{{40, 41, 42}};
        ASSERT_EQ(0, s.Coef().SetBrightCoefData(0, 0, 1, 1, &origin));
        ASSERT_EQ(0, s.Coef().SetBrightCoefData(3, 2, 1, 1, &there));
        uint8_t out[3];
        S3WordCoef scratch[1];
        ASSERT_EQ(0, s.io->BuildBrightCardImage(out, scratch, 3, 2, 1, 1, false, false));
        EXPECT_EQ(option ? "2A 29 28" : "07 06 05", Hex(out, 3)) << "grid option " << int(option);
    }
}

// Refusals and failing reads of every builder of this family: the result
// code, and the caller's images exactly as they were.
TEST(CaliDataIOImages, RefusalsLeaveImagesUntouched)
{
    tqtest::AssertCapture reports; // the object reports the missing tiles of the failing reads
    ImageFixture s(true, false, 8, 8);
    ImageFixture b(false, false, 8, 8);
    b.HandCard(false);
    std::vector<S9WordCoef> c9(64);
    std::vector<S3WordCoef> c3(64);
    using Build = std::function<int32_t(SCoefBufPair&, bool nullScratch, const SRect&)>;
    const struct {
        const char* name;
        bool twoImages;
        Build build;
    } builders[] = {
        {"chroma word", true,
         [&](SCoefBufPair& p, bool n, const SRect& a) { return s.io->BuildChromaWordImages(p, n ? nullptr : c9.data(), a); }},
        {"chroma byte", true,
         [&](SCoefBufPair& p, bool n, const SRect& a) { return s.io->BuildChromaByteImages(p, n ? nullptr : c9.data(), a); }},
        {"chroma split", true,
         [&](SCoefBufPair& p, bool n, const SRect& a) { return s.io->BuildChromaSplitImages(p, n ? nullptr : c9.data(), a); }},
        {"bright word", false,
         [&](SCoefBufPair& p, bool n, const SRect& a) { return b.io->BuildBrightWordImage(p, n ? nullptr : c3.data(), a); }},
        {"bright byte", false,
         [&](SCoefBufPair& p, bool n, const SRect& a) { return b.io->BuildBrightByteImage(p, n ? nullptr : c3.data(), a); }},
        {"marked", false,
         [&](SCoefBufPair& p, bool n, const SRect& a) {
             return b.io->BuildBrightMarkedImage(p, n ? nullptr : c3.data(), a, true, false, false, false);
         }},
        {"bright card", false,
         [&](SCoefBufPair& p, bool n, const SRect& a) {
             return b.io->BuildBrightCardImage(p.first, n ? nullptr : c3.data(), a.left, a.top, a.right - a.left,
                                               a.bottom - a.top, false, false);
         }},
        {"six-bit records", false,
         [&](SCoefBufPair& p, bool n, const SRect& a) {
             return b.io->BuildBrightSixBitRecords(p.first, n ? nullptr : c3.data(), a.left, a.top, a.right - a.left,
                                                   a.bottom - a.top);
         }},
        {"chroma card", false,
         [&](SCoefBufPair& p, bool n, const SRect& a) {
             return s.io->BuildChromaCardImage(p.first, n ? nullptr : c9.data(), a.left, a.top, a.right - a.left,
                                               a.bottom - a.top, false);
         }},
    };
    const SRect inside{0, 0, 4, 4};
    for (const auto& row : builders) {
        Images img(4 * (4 * 8 + 4));
        // The area reaches past the object: the read fails, its code comes back.
        const int32_t failed = row.build(img.pair, false, SRect{260, 0, 262, 2});
        EXPECT_LT(failed, 0) << row.name;
        EXPECT_NE(hvn::E_BAD_ARG, failed) << row.name << ": the read's own code";
        EXPECT_TRUE(img.Untouched()) << row.name;
        EXPECT_EQ(hvn::E_NULL_ARG, row.build(img.pair, true, inside)) << row.name;
        EXPECT_TRUE(img.Untouched()) << row.name;
        uint8_t* first = img.pair.first;
        img.pair.first = nullptr;
        EXPECT_EQ(hvn::E_NULL_ARG, row.build(img.pair, false, inside)) << row.name;
        img.pair.first = first;
        uint8_t* second = img.pair.second;
        img.pair.second = nullptr;
        EXPECT_EQ(row.twoImages ? hvn::E_NULL_ARG : 0, row.build(img.pair, false, inside)) << row.name;
        img.pair.second = second;
        if (!row.twoImages)
            std::memset(img.pair.first, 0xA5, img.size);
        EXPECT_TRUE(img.Untouched()) << row.name;
        EXPECT_EQ(hvn::E_BAD_ARG, row.build(img.pair, false, SRect{2, 2, 2, 5})) << row.name << ": empty area";
        EXPECT_TRUE(img.Untouched()) << row.name;
    }
    EXPECT_GT(reports.Count(), 0u);
    // No coefficient object.
    s.io->AttachBrightCoef(0, nullptr);
    b.io->AttachBrightCoef(0, nullptr);
    for (const auto& row : builders) {
        Images img(4 * (4 * 8 + 4));
        EXPECT_EQ(hvn::E_NULL_ARG, row.build(img.pair, false, inside)) << row.name;
        EXPECT_TRUE(img.Untouched()) << row.name;
    }
}
