// Storing a port's or a card range's coefficients on a scripted command
// path: the card images cut from the screen grid, the direct way's frames,
// the flash-pack selection and its progress, the block way and the pack
// way, and where each stops when cancelled.
#include "calibration/transfer/CaliDataIO.h"

#include "CoefSendFixture.h"

#include "support/AssertCapture.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using coefsendtest::Bytes;
using coefsendtest::SendFixture;
using coefsendtest::SSent;

constexpr uint8_t kStoreWordFormat = 0x80;   // detection feature byte, bit 7
constexpr uint8_t kStoreNewFormat = 0x40;    // bit 6
// Same value as kStoreWordFormat, but meant for another byte: this one is set at
// rcvdetect::kExtFlags, the two above at rcvdetect::kFeatureFlags. The offset passed along with
// the bit decides what it means.
constexpr uint8_t kStoreImagesApart = 0x80;  // second feature byte, bit 7

// Card k at (x, y) of its port, width x height.
void PlaceStoreCard(SendFixture& s, int32_t k, uint16_t x, uint16_t y, uint16_t width, uint16_t height)
{
    // The record holds edges, not sizes, and the right and bottom edges lie one past the last
    // pixel. A card at (500, 1) of 10 x 3 is stored as left 500, top 1, right 510, bottom 4, all
    // big-endian.
    uint8_t* r = s.cards[size_t(k)].bytes;
    tq::StoreU16BE(r + rcvdetect::kAreaLeftBE, x);
    tq::StoreU16BE(r + rcvdetect::kAreaTopBE, y);
    tq::StoreU16BE(r + rcvdetect::kAreaRightBE, uint16_t(x + width));
    tq::StoreU16BE(r + rcvdetect::kAreaBottomBE, uint16_t(y + height));
}

// ORs the bits into every card record and leaves bits set earlier in place. The tests call it
// before HandCards, together with the card areas, so that the records are complete when they are
// handed over.
void SetStoreFeatureBits(SendFixture& s, size_t offset, uint8_t bits)
{
    for (size_t k = 0; k < s.cards.size(); ++k)
        s.cards[k].bytes[offset] |= bits;
}

// The direct frames sent, decoded with their lengths checked.
struct SStoreDirect {
    uint8_t kind = 0;
    int32_t port = 0;
    uint16_t row = 0;
    uint16_t column = 0;
    uint16_t count = 0;
    Bytes pixels;
};

// Packs of other kinds are passed over, so the result counts direct frames alone, in the order
// sent. A frame has one fixed length per kind however few pixels it carries: 9 + 497 x 3 = 1500
// bytes for brightness, 9 + 186 x 8 = 1497 for chroma. A frame of another length fails the test
// and is dropped here, which keeps the header reads below inside the pack.
std::vector<SStoreDirect> StoreDirectFrames(const std::vector<SSent>& sent)
{
    std::vector<SStoreDirect> out;
    for (const SSent& s : sent) {
        if (s.Kind() != CaliDataIO::kDirectBrightKind && s.Kind() != CaliDataIO::kDirectChromaKind)
            continue;
        SStoreDirect d;
        d.kind = s.Kind();
        const size_t pixelBytes = d.kind == CaliDataIO::kDirectChromaKind ? 8 : 3;
        const size_t limit = d.kind == CaliDataIO::kDirectChromaKind ? 186 : 497;
        EXPECT_EQ(9 + limit * pixelBytes, s.pack.size());
        if (s.pack.size() != 9 + limit * pixelBytes)
            continue;
        d.port = s.port;
        d.row = tq::LoadU16BE(s.pack.data() + 1);
        d.column = tq::LoadU16BE(s.pack.data() + 3);
        d.count = tq::LoadU16BE(s.pack.data() + 5);
        EXPECT_EQ(0, s.pack[7] | s.pack[8]);
        EXPECT_LE(d.count, limit);
        const size_t used = 9 + size_t(d.count) * pixelBytes;
        // The count check above records a failure but does not stop the function, so the end is
        // capped at the pack size. Without the cap, a count over the limit would make this copy
        // run past the buffer.
        d.pixels.assign(s.pack.begin() + 9, s.pack.begin() + long(std::min(used, s.pack.size())));
        for (size_t i = used; i < s.pack.size(); ++i)
            EXPECT_EQ(0, s.pack[i]) << "behind the pixels at " << i;
        out.push_back(d);
    }
    return out;
}

// One row of the brightness or chroma card image, as the builders make it.
Bytes StoreImageRow(CaliDataIO& io, bool chroma, int32_t x, int32_t y, int32_t w, bool scaled = false)
{
    // The row buffer takes 8 bytes a pixel, the larger of the two forms, because the builder
    // chooses the form from the card format. The row is cut to 3 or 8 bytes a pixel after the
    // build, so a comparison with sent pixels also compares the length.
    std::vector<S3WordCoef> s3(static_cast<size_t>(w));
    std::vector<S9WordCoef> s9(static_cast<size_t>(w));
    Bytes row(size_t(w) * 8, 0);
    const int32_t built = chroma ? io.BuildChromaCardImage(row.data(), s9.data(), x, y, w, 1, scaled)
                                 : io.BuildBrightCardImage(row.data(), s3.data(), x, y, w, 1, false, scaled);
    EXPECT_LE(0, built);
    row.resize(size_t(w) * (io.IsWordCoefFormat() ? 8 : 3));
    return row;
}

// A grid cell of nine words.
void PutStoreCell(CaliDataIO& io, int32_t x, int32_t y, const uint16_t (&w)[9])
{
    // The offset is in bytes, with 18 for a cell of nine words: in a grid 4 wide, cell (3, 0)
    // starts at 54. The width is read from the grid, so SetGridSize18 has to come first. The cast
    // widens y before the product is formed.
    io.Grid().Write((int64_t(y) * io.Grid().GridWidth() + x) * 18, w, 18);
}

} // namespace

// --- card images from the grid --------------------------------------------------------

TEST(CardStoreGridImages, EightByteChromaAndThreeByteImages)
{
    SendFixture s(1);
    PlaceStoreCard(s, 0, 1, 0, 2, 1);
    s.HandCards();
    // The port starts at screen column 1 and the card at column 1 of the port, so the card's
    // pixels are grid columns 2 and 3. Both cells written below are therefore the card's own.
    s.f.processorInfo.areas[{0, 0}] = SPortArea{1, 0, 256, 256};
    CaliDataIO& io = *s.io;
    io.Grid().SetGridSize18(4, 2);
    io.Grid().FillInvalid18();
    // m00 m01 m02 / m10 m11 m12 / m20 m21 m22
    const uint16_t a[9] = {257 * 30, 257 * 100, 257 * 70, 257 * 4, 257 * 20, 257 * 3, 257 * 2, 257 * 1, 257 * 10};
    // Chosen for the edges of the 3-byte form: 5720 lies exactly halfway between two results at
    // divisor 1040, 65535 gives the top value 63, and 1040 gives exactly 1.
    const uint16_t b[9] = {5720, 257 * 50, 0, 0, 65535, 0, 0, 0, 1040};
    PutStoreCell(io, 2, 0, a);
    PutStoreCell(io, 3, 0, b);

    uint8_t eight[3 * 8] = {};
    // Three columns from column 2 of a grid 4 wide: the two cells written above, then one column
    // beyond the edge, which still has to yield a pixel and not an error.
    ASSERT_EQ(0, io.GetCoefImage8(eight, 2, 0, 3, 1, true));
    // The first three bytes are m22, m11 and m00, each divided by 257. Byte 3 comes from m01 and
    // keeps its low six bits: 100 becomes 36, it is not capped at 63.
    const uint8_t first[8] = {10, 20, 30, 100 & 0x3F, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(first, eight, 4));
    // The second half packs six-bit fields from bit 0 up: m21, m20, m12, m10 as 1, 2, 3, 4. The
    // field at bit 24 is expected full at 63; the one word of the cell left over, m02, is 70 and
    // exceeds six bits.
    EXPECT_EQ(1u | 2u << 6 | 3u << 12 | 4u << 18 | 63u << 24, tq::LoadU32LE(eight + 4));
    EXPECT_EQ(50, eight[8 + 3]);   // below 64: kept
    // Past the grid's right edge: the invalid cell.
    const uint8_t outside[4] = {255, 255, 255, 63};
    EXPECT_EQ(0, std::memcmp(outside, eight + 16, 4));
    // Five six-bit fields all full take bits 0 to 29, and the top two bits stay clear.
    EXPECT_EQ(0x3FFFFFFFu, tq::LoadU32LE(eight + 20));

    // 3-byte images: m22, m11, m00; 5720 / 1040 is 5.5 (6), / 1040.238 below it (5).
    uint8_t three[3] = {};
    ASSERT_EQ(0, io.GetCoefImage3(three, 3, 0, 1, 1));
    EXPECT_EQ((Bytes{1, 63, 5}), Bytes(three, three + 3));
    // Same cell and same byte order as the call before, yet the last byte differs. The m00 word is
    // what tells the two divisors apart, since 1040 and 65535 give 1 and 63 with either.
    ASSERT_EQ(0, io.GetCoefImage8(three, 3, 0, 1, 1, false));
    EXPECT_EQ((Bytes{1, 63, 6}), Bytes(three, three + 3));

    // The card (x 1 of a port at x 1): cells 2 and 3 of row 0 by 1040, from an offset.
    uint8_t card[6] = {};
    ASSERT_EQ(0, io.GetCardCoefImage(0, card, 0, 6));
    // Cell 2 divides to 2570 / 1040 = 2.47, 5140 / 1040 = 4.94 and 7710 / 1040 = 7.41, hence 2, 5,
    // 7. The 6 at the end shows that the card image uses 1040 and not 1040.238.
    EXPECT_EQ((Bytes{2, 5, 7, 1, 63, 6}), Bytes(card, card + 6));
    uint8_t tail[8] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    tqtest::AssertCapture capture;
    // Asking past the end is no error as long as the offset lies inside the image: the two bytes
    // left are copied and the call returns 0. The 0xAA checked behind them shows that the copy
    // stopped there.
    ASSERT_EQ(0, io.GetCardCoefImage(0, tail, 4, 8));   // two bytes left of six
    EXPECT_EQ((Bytes{63, 6, 0xAA}), Bytes(tail, tail + 3));

    // Bad arguments and device data.
    struct {
        // The calls run while the table is being built, so the loop below merely compares stored
        // results. The pixel limit is tried once through the width and once through the height.
        const char* what;
        int32_t result;
    } const refused[] = {
        {"offset at the end", io.GetCardCoefImage(0, card, 6, 1)},
        {"negative offset", io.GetCardCoefImage(0, card, -1, 1)},
        {"no length", io.GetCardCoefImage(0, card, 0, 0)},
        {"null destination", io.GetCardCoefImage(0, nullptr, 0, 1)},
        {"position past the list", io.GetCardCoefImage(1, card, 0, 1)},
        {"0x80001 pixels", io.GetCoefImage8(eight, 0, 0, 0x80001, 1, true)},
        {"0x80001 pixels, three bytes", io.GetCoefImage3(eight, 0, 0, 1, 0x80001)},
        {"empty", io.GetCoefImage8(eight, 0, 0, 0, 1, false)},
    };
    for (const auto& r : refused)
        EXPECT_EQ(hvn::E_BAD_ARG, r.result) << r.what;
}

TEST(CardStoreGridImages, RawGridHoldsLowBytes)
{
    SendFixture s(1);
    PlaceStoreCard(s, 0, 0, 0, 2, 1);
    s.HandCards();
    CaliDataIO& io = *s.io;
    io.Grid().SetGridSize18(2, 1);
    const uint8_t rgb[6] = {200, 40, 63, 64, 0, 1};
    ASSERT_EQ(0, io.SetGridFromRgbImage(rgb, 0, 0, 2, 1, 1));
    uint8_t card[6] = {};
    ASSERT_EQ(0, io.GetCardCoefImage(0, card, 0, 6));
    // The values come back undivided, in reversed channel order and capped at 63: 200, 40, 63
    // reads as 63, 40, 63, and 64, 0, 1 reads as 1, 0, 63. This is the difference from word cells,
    // which are divided by 1040.
    EXPECT_EQ((Bytes{63, 40, 63, 1, 0, 63}), Bytes(card, card + 6));
}

// --- the direct way -------------------------------------------------------------------

TEST(CardStoreDirect, FramesOfARow)
{
    struct {
        bool chroma;
        int32_t width;
        // Pixel counts of the frames of one row. A row takes width / limit + 1 frames in whole
        // numbers, so a width that is an exact multiple of the limit ends with an empty frame: 497
        // gives 497 and 0, while 400 chroma pixels give 186, 186 and 28.
        std::vector<uint16_t> counts;
    } const rows[] = {
        {false, 497, {497, 0}},
        {false, 498, {497, 1}},
        {false, 10, {10}},
        {true, 186, {186, 0}},
        {true, 400, {186, 186, 28}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.width);
        const size_t pixelBytes = r.chroma ? 8 : 3;
        Bytes pixels(size_t(r.width) * 2 * pixelBytes);
        // 31 is odd, so the pattern runs through all 256 byte values before it repeats. A frame
        // filled from a wrong offset shows up unless the offset is wrong by a multiple of 256.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = uint8_t(i * 31 + 7);
        std::vector<CaliDataIO::SDirectFrame> frames;
        CaliDataIO::BuildDirectFrames(frames, pixels.data(), 3, 2, 100, 40, r.width, 2, r.chroma);
        ASSERT_EQ(r.counts.size() * 2, frames.size());
        for (size_t f = 0; f < frames.size(); ++f) {
            const Bytes& p = frames[f].payload;
            EXPECT_EQ(3, frames[f].processor);
            EXPECT_EQ(2, frames[f].port);
            ASSERT_EQ(r.chroma ? 1497u : 1500u, p.size());
            EXPECT_EQ(r.chroma ? 0x57 : 0x51, p[0]);
            // Frames come row by row, so the quotient is the row and the remainder the frame
            // within it. For 400 chroma pixels, frame 4 is row 1, frame 1: header row 41, column
            // 100 + 186 = 286, and its pixels start at byte (400 + 186) x 8 = 4688 of the source.
            const size_t row = f / r.counts.size();
            const size_t k = f % r.counts.size();
            const uint16_t before = uint16_t(k * (r.chroma ? 186 : 497));
            EXPECT_EQ(40 + row, tq::LoadU16BE(p.data() + 1));
            EXPECT_EQ(100 + before, tq::LoadU16BE(p.data() + 3));
            EXPECT_EQ(r.counts[k], tq::LoadU16BE(p.data() + 5));
            const size_t from = (row * size_t(r.width) + before) * pixelBytes;
            const size_t n = size_t(r.counts[k]) * pixelBytes;
            EXPECT_TRUE(std::equal(pixels.begin() + long(from), pixels.begin() + long(from + n), p.begin() + 9));
            // The unused rest must be zero; for an empty frame that is everything behind the 9
            // header bytes.
            EXPECT_TRUE(std::all_of(p.begin() + long(9 + n), p.end(), [](uint8_t v) { return v == 0; }));
        }
    }
}

// Three cards of a port whose origin is (4, 2). On a 509 x 20 object the
// second card's screen place leaves the object and the third's lies outside
// it: the send is refused before a frame goes out, for every card and for
// each of those alone. On a 620 x 20 object: the first in bands of 16 and 1
// rows of 500 pixels, then the second and the third whole.
TEST(CardStoreDirect, CardsOfAPort)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SendFixture s(3);
    PlaceStoreCard(s, 0, 0, 0, 500, 17);
    PlaceStoreCard(s, 1, 500, 1, 10, 3);
    PlaceStoreCard(s, 2, 600, 0, 8, 2);
    s.f.processorInfo.areas[{0, 0}] = SPortArea{4, 2, 1024, 1024};
    s.HandCards();
    // With the port at column 4, card 0 ends at 504 and fits in 509, card 1 would end at 514 and
    // card 2 would start at 604. At a width of 620 all three fit, the last ending at 612.
    s.MakeCoef(false, false, 509, 20);
    CaliDataIO& io = *s.io;
    // Port 255 with card 0xFFFF selects everything. Card 0 would fit on its own, but the screen
    // area is checked for the whole selection first, so one card outside it holds back the frames
    // of the others too.
    EXPECT_EQ(hvn::E_COEF_NOT_HELD, io.SendOrSaveCaliCoefDirect(255, 0xFFFF, false, false));
    EXPECT_EQ(hvn::E_COEF_NOT_HELD, io.SendOrSaveCaliCoefDirect(0, 1, false, false));
    EXPECT_EQ(hvn::E_COEF_NOT_HELD, io.SendOrSaveCaliCoefDirect(0, 2, false, false));
    EXPECT_TRUE(s.Sent().empty());

    s.MakeCoef(false, false, 620, 20);
    EXPECT_EQ(0, io.SendOrSaveCaliCoefDirect(255, 0xFFFF, false, false));
    const std::vector<SStoreDirect> frames = StoreDirectFrames(s.Sent());
    // Card 0 is 500 pixels wide and needs two frames a row, 497 and 3. The other two cards fit a
    // row into one frame, which makes 34 + 3 + 2 = 39.
    ASSERT_EQ(17u * 2 + 3 + 2, frames.size());
    size_t f = 0;
    for (uint16_t row = 0; row < 17; ++row) {
        SCOPED_TRACE(row);
        // Two coordinate systems meet here. The frame header counts from the port's origin, so
        // card 0 has row 0 and column 0, while the pixels come from the screen place, shifted by
        // the port's (4, 2).
        const Bytes image = StoreImageRow(io, false, 4, 2 + row, 500);
        EXPECT_EQ(row, frames[f].row);
        EXPECT_EQ(0, frames[f].column);
        EXPECT_EQ(497, frames[f].count);
        EXPECT_EQ(row, frames[f + 1].row);
        EXPECT_EQ(497, frames[f + 1].column);
        EXPECT_EQ(3, frames[f + 1].count);
        Bytes joined = frames[f].pixels;
        joined.insert(joined.end(), frames[f + 1].pixels.begin(), frames[f + 1].pixels.end());
        EXPECT_EQ(image, joined);
        f += 2;
    }
    for (uint16_t row = 0; row < 3; ++row, ++f) {
        EXPECT_EQ(1 + row, frames[f].row);
        EXPECT_EQ(500, frames[f].column);
        EXPECT_EQ(10, frames[f].count);
        // 504 and 3 are the card's (500, 1) plus the port's (4, 2); the header checked above still
        // says column 500 and row 1.
        EXPECT_EQ(StoreImageRow(io, false, 504, 3 + row, 10), frames[f].pixels);
    }
    for (uint16_t row = 0; row < 2; ++row, ++f) {
        EXPECT_EQ(row, frames[f].row);
        EXPECT_EQ(600, frames[f].column);
        EXPECT_EQ(8, frames[f].count);
        EXPECT_EQ(StoreImageRow(io, false, 604, 2 + row, 8), frames[f].pixels);
    }

    // One card alone; then every card failing.
    s.ClearSent();
    EXPECT_EQ(0, io.SendOrSaveCaliCoefDirect(0, 1, false, false));
    EXPECT_EQ(3u, StoreDirectFrames(s.Sent()).size());
    s.ClearSent();
    // E_FAIL stands for a selection in which no card could be sent. It differs from
    // E_COEF_NOT_HELD above, which turns the selection down before the cards are tried.
    EXPECT_EQ(E_FAIL, io.SendOrSaveCaliCoefDirect(255, 0xFFFF, true, false)) << "3-byte chroma pixels";
    EXPECT_TRUE(s.Sent().empty());
    EXPECT_EQ(hvn::E_BAD_ARG, io.SendOrSaveCaliCoefDirect(1, 0xFFFF, false, false));
    EXPECT_EQ(hvn::E_CHECK_FAILED, io.SendOrSaveCaliCoefDirect(0, 7, false, false));
    // SendCardDirect takes a position in the card list, not a card number. With three cards the
    // last position is 2, so 3 is refused.
    EXPECT_EQ(hvn::E_BAD_ARG, io.SendCardDirect(3, false, false));
}

TEST(CardStoreDirect, WordCardsTakeChromaFrames)
{
    SendFixture s(1);
    PlaceStoreCard(s, 0, 0, 0, 200, 2);
    SetStoreFeatureBits(s, rcvdetect::kFeatureFlags, kStoreWordFormat);
    s.HandCards();
    s.MakeCoef(true, false, 200, 2);
    CaliDataIO& io = *s.io;
    EXPECT_EQ(0, io.SendOrSaveCaliCoefDirect(0, 0, true, true));
    // A row of 200 pixels splits into 186 and 14, which gives four frames for two rows. The pixel
    // comparison below covers row 0, and its scaled argument has to match the last argument of the
    // send.
    const std::vector<SStoreDirect> frames = StoreDirectFrames(s.Sent());
    ASSERT_EQ(4u, frames.size());
    EXPECT_EQ(0x57, frames[0].kind);
    EXPECT_EQ(186, frames[0].count);
    EXPECT_EQ(14, frames[1].count);
    Bytes joined = frames[0].pixels;
    joined.insert(joined.end(), frames[1].pixels.begin(), frames[1].pixels.end());
    EXPECT_EQ(StoreImageRow(io, true, 0, 0, 200, true), joined);
    // 8-byte brightness pixels have no frame.
    s.ClearSent();
    // The single-card call returns the reason itself; the selection call below turns the same
    // refusal into E_FAIL because no card succeeded.
    EXPECT_EQ(hvn::E_CHIP_UNSUPPORTED, io.SendCardDirect(0, false, false));
    EXPECT_EQ(E_FAIL, io.SendOrSaveCaliCoefDirect(0, 0, false, false));
    EXPECT_TRUE(s.Sent().empty());
}

// --- selection and progress of the flash-pack sends --------------------------------------

TEST(CardStoreSelection, ProgressTotals)
{
    SendFixture s(2);
    PlaceStoreCard(s, 0, 0, 0, 256, 256);
    PlaceStoreCard(s, 1, 256, 0, 256, 256);
    SetStoreFeatureBits(s, rcvdetect::kFeatureFlags, kStoreNewFormat);
    s.cards[1].bytes[rcvdetect::kExtFlags] |= kStoreImagesApart;
    s.HandCards();
    CaliDataIO& io = *s.io;
    ASSERT_TRUE(io.IsNewCoefFormat());
    for (int k = 0; k < 2; ++k) {
        io.Items().SetItem(0, k, {0, 0, 256, 256}, 256 * 256 * 8);
        io.SecondItems().SetItem(0, k, {0, 0, 256, 256}, 256 * 256 * 8);
    }
    io.AddPendingPort(0);

    // Weight 4 + 2 x 20 over 2048 pages, 8 sectors, one port.
    ASSERT_EQ(0, io.PrepareCardTransferProgress(false, false));
    // An image of 256 x 256 x 8 bytes is 2048 pages of 256 bytes in 8 sectors. That is 2048 x 44 =
    // 90112 for the pages, 8 x 3000 = 24000 for the erases and 10 for the port.
    EXPECT_EQ(114122.0f, io.ProgressTotal());
    EXPECT_EQ(0.0f, io.ProgressDone());
    // Chroma: the second list's 0xC0000 limit on top.
    ASSERT_EQ(0, io.PrepareCardTransferProgress(true, false));
    // The second image adds another 114112, but the port's 10 is counted once.
    EXPECT_EQ(114112.0f * 2 + 10, io.ProgressTotal());
    // By flash packs: 200 for the cards apart, 100 for the others.
    ASSERT_EQ(0, io.PrepareCardTransferProgress(true, true));
    // 200 + 100 + 10 for the port. Brightness has one image, so the card with its images apart
    // brings no 200 of its own and both cards share 100.
    EXPECT_EQ(310.0f, io.ProgressTotal());
    ASSERT_EQ(0, io.PrepareCardTransferProgress(false, true));
    EXPECT_EQ(110.0f, io.ProgressTotal());

    CCCoefData plain;
    CCCoefData flagged;
    io.SplitCardItems(plain, flagged);
    ASSERT_EQ(1, plain.GetCount());
    ASSERT_EQ(1, flagged.GetCount());
    EXPECT_EQ(0, plain.GetItem(0)->card);
    EXPECT_EQ(1, flagged.GetItem(0)->card);
    // An item without a card record goes nowhere.
    io.Items().SetItem(0, 9, {0, 0, 1, 1}, 8);
    io.SplitCardItems(plain, flagged);
    // The sum must still be 2. The split fills both lists afresh, since appending to the earlier
    // result would give 4, and the item for card 9 has been dropped.
    EXPECT_EQ(1, plain.GetCount() + flagged.GetCount() - 1);

    EXPECT_EQ(hvn::E_BAD_ARG, io.SelectCardsByFlashPack(true, false, 0, 0, 0));
    EXPECT_EQ(hvn::E_BAD_ARG, io.SelectCardsByFlashPack(false, false, 0, 0, 0));
    io.ClearAllItems();
    tqtest::AssertCapture capture;
    EXPECT_EQ(hvn::E_BAD_ARG, io.PrepareCardTransferProgress(false, false));
}

// The card apart gets its two images one by one, the other both at once,
// each send followed by its wait; one switch-on before, one switch-off after.
TEST(CardStoreSelection, FlashPackSendsBySplit)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SendFixture s(2);
    PlaceStoreCard(s, 0, 0, 0, 16, 16);
    PlaceStoreCard(s, 1, 16, 0, 16, 16);
    SetStoreFeatureBits(s, rcvdetect::kFeatureFlags, kStoreWordFormat | kStoreNewFormat);
    s.cards[1].bytes[rcvdetect::kExtFlags] |= kStoreImagesApart;
    s.HandCards();
    s.MakeCoef(true, false, 32, 16);
    CaliDataIO& io = *s.io;
    for (int k = 0; k < 2; ++k) {
        io.Items().SetItem(0, k, {k * 16, 0, k * 16 + 16, 16}, 16 * 16 * 8);
        io.SecondItems().SetItem(0, k, {k * 16, 0, k * 16 + 16, 16}, 16 * 16 * 8);
    }
    ASSERT_EQ(0, io.SendCardsByFlashPack(true, 0, 0));
    const std::vector<SSent> sent = s.Sent();
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(cardpack::kKindCommand, sent.front().Kind());
    EXPECT_EQ(52, sent.front().Command());
    EXPECT_EQ(cardpack::kKindCommand, sent.back().Kind());
    EXPECT_EQ(51, sent.back().Command());
    const std::vector<SSent> opens = s.SentFlash(cardpack::kFlashOpen);
    // Three opens for two cards: card 1, whose images go apart, is served first with two sends,
    // then card 0 with one. The first body byte has to differ between card 1's two opens, or both
    // would name the same image.
    ASSERT_EQ(3u, opens.size());
    EXPECT_EQ(1, opens[0].Card());
    EXPECT_EQ(1, opens[1].Card());
    EXPECT_EQ(0, opens[2].Card());
    EXPECT_NE(opens[0].pack[cardpack::kFlashBody], opens[1].pack[cardpack::kFlashBody]);
    // Each send waited for its cards: three waits of one second a sector
    // under the switch's size rule (6 s up to 0x30000 bytes).
    EXPECT_GE(clock.TotalSleptUs(), 3 * 6000 * 1000);

    s.ClearSent();
    // The same selection called directly: the sends are identical, but commands 52 and 51 around
    // them belong to SendCardsByFlashPack and must be missing here.
    ASSERT_EQ(0, io.SelectCardsByFlashPack(true, true, 0, 0, 0));
    EXPECT_EQ(3u, s.SentFlash(cardpack::kFlashOpen).size());
    EXPECT_TRUE(s.SentFlash(cardpack::kFlashOpen).front().Kind() == cardpack::kKindFlash);
    for (const SSent& p : s.Sent())
        EXPECT_NE(cardpack::kKindCommand, p.Kind()) << "no switch without the flag";
}

// --- the block way -------------------------------------------------------------------------

namespace {

std::vector<SSent> StorePages(SendFixture& s) { return s.SentParam(cardpack::kParamWrite); }
std::vector<SSent> StoreErases(SendFixture& s) { return s.SentParam(35); }

} // namespace

TEST(CardStoreBlocks, SectorsPagesAndWaits)
{
    // The numbers follow from the image size. 512 x 512 x 3 is 0xC0000 bytes, exactly 12 sectors
    // of 65536 and 3072 pages of 256. 256 x 400 x 8 is 0xC8000, 12.5 sectors, so the erase rounds
    // up to 13 while the pages stop at 3200.
    struct {
        const char* what;
        bool word;
        uint16_t width;
        uint16_t height;
        int sectors;
        int pages;
        uint8_t first;
    } const rows[] = {
        {"0xC0000 bytes", false, 512, 512, 12, 3072, 16},
        {"word images past 0xC0000 whole", true, 256, 400, 13, 3200, 181},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        tq::VirtualClock clock;
        tq::ScopedClock scoped(&clock);
        SendFixture s(1);
        PlaceStoreCard(s, 0, 0, 0, r.width, r.height);
        if (r.word)
            SetStoreFeatureBits(s, rcvdetect::kFeatureFlags, kStoreWordFormat);
        s.HandCards();
        s.MakeCoef(false, false, r.width, r.height);
        CaliDataIO& io = *s.io;
        EXPECT_EQ(0, io.SaveCardsPrepared(0, 0, false, false, false));
        const std::vector<SSent> erases = StoreErases(s);
        ASSERT_EQ(size_t(r.sectors), erases.size());
        EXPECT_EQ(r.first, erases.front().Region());
        EXPECT_EQ(r.first + r.sectors - 1, erases.back().Region());
        const std::vector<SSent> pages = StorePages(s);
        ASSERT_EQ(size_t(r.pages), pages.size());
        // The region moves on after 256 pages and the chunk number starts again at 0. The last of
        // 3200 pages is index 3199, in region 181 + 12 = 193 at chunk 127, and 193 is also the
        // last sector erased.
        EXPECT_EQ(r.first + (r.pages - 1) / 256, pages.back().Region());
        EXPECT_EQ((r.pages - 1) % 256, pages.back().Chunk());
        // Beside the erase waits: the page pauses, the save's and the pause
        // before the card's answer read.
        EXPECT_EQ(int64_t(r.sectors) * 6000 * 1000,
                  clock.TotalSleptUs() - int64_t(r.pages) * 5000 - 10000 - CReceiverOP::kRegisterPauseMs * 1000);
        // For the first row this is 61440 + 15360 + 72000 + 10 = 148810. Whole numbers of this
        // size are exact in a float, so comparing for equality is sound, and a finished save must
        // reach the total exactly.
        EXPECT_EQ(float(r.pages * 20 + 5 * r.pages + r.sectors * 6000 + 10), io.ProgressTotal());
        EXPECT_EQ(io.ProgressTotal(), io.ProgressDone());
    }
}

// Two cards of different sizes: the pages run to the larger image, the
// smaller card's stop at its image's end, its last page zero-padded; one
// save a port.
TEST(CardStoreBlocks, CardsOfDifferentSizes)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SendFixture s(2);
    PlaceStoreCard(s, 0, 0, 0, 16, 16);   // 768 bytes: 3 pages
    PlaceStoreCard(s, 1, 16, 2, 10, 10);  // 300 bytes: 2 pages
    s.f.processorInfo.areas[{0, 0}] = SPortArea{1, 1, 256, 256};
    s.HandCards();
    s.MakeCoef(false, false, 40, 20);
    CaliDataIO& io = *s.io;
    ASSERT_EQ(0, io.SetCoefOrigin(2, 3));
    SProgressRange range;
    // Port 300 selects every port here, unlike SaveCardsPrepared, which refuses port 1 below. The
    // range id keeps the port as it was passed, in the upper half, with the card in the lower 16
    // bits.
    EXPECT_EQ(0, io.SendOrSaveCaliCoefByRcv(&range, 300, 0xFFFF, false, false, false));
    EXPECT_EQ(300u * 65536u + 0xFFFFu, range.id1);
    EXPECT_TRUE(io.CardRecords().empty());
    const std::vector<SSent> pages = StorePages(s);
    ASSERT_EQ(5u, pages.size());
    const std::vector<SSent> first = coefsendtest::OfCard(pages, 0);
    const std::vector<SSent> second = coefsendtest::OfCard(pages, 1);
    ASSERT_EQ(3u, first.size());
    ASSERT_EQ(2u, second.size());
    // Card 1's image at port origin (1, 1) plus the coefficient origin (2, 3).
    std::vector<S3WordCoef> s3(100);
    Bytes image(300);
    // Three offsets add up to the screen place: card (16, 2), port (1, 1) and coefficient origin
    // (2, 3) give (19, 6). Leaving one out would read a different part of the coefficients.
    ASSERT_LE(0, io.BuildBrightCardImage(image.data(), s3.data(), 16 + 1 + 2, 2 + 1 + 3, 10, 10, false, false));
    Bytes written;
    for (const SSent& p : second) {
        EXPECT_EQ(16, p.Region());
        const Bytes body = p.Body();
        written.insert(written.end(), body.begin(), body.end());
    }
    EXPECT_TRUE(std::equal(image.begin(), image.end(), written.begin()));
    // Two pages carry 512 bytes for an image of 300, so the last 212 bytes are padding.
    EXPECT_TRUE(std::all_of(written.begin() + 300, written.end(), [](uint8_t v) { return v == 0; }));
    const std::vector<SSent> saves = s.SentParam(cardpack::kParamSave);
    ASSERT_EQ(1u, saves.size());
    EXPECT_EQ(0xFFFF, saves[0].Card());
    const uint8_t selection[5] = {1, 1, 1, 0, 1};
    EXPECT_EQ(0, std::memcmp(selection, saves[0].pack.data() + 10, 5));
    // The total counts three pages for both cards, although the smaller one gets two: 3 x 2 x 20 =
    // 120, plus a 4 ms delay for each of three page steps, 6000 for one sector and 10, in all
    // 6142.
    EXPECT_EQ(float(3 * 2 * 20 + 4 * 3 + 6000 + 10), io.ProgressTotal());

    // Selections refused before any traffic.
    s.ClearSent();
    EXPECT_EQ(hvn::E_BAD_ARG, io.SaveCardsPrepared(-1, 0xFFFF, false, false, false));
    EXPECT_EQ(hvn::E_BAD_ARG, io.SaveCardsPrepared(1, 0xFFFF, false, false, false));
    EXPECT_EQ(hvn::E_NO_SENDER_INFO, io.SaveCardsPrepared(0, 5, false, false, false));
    io.ClearRcvLists();
    EXPECT_EQ(hvn::E_NO_SENDER_INFO, io.SaveCardsByBlocks(false, false, false));
    EXPECT_TRUE(s.Sent().empty());
}

// A card whose image does not fit its area is left out before the erase.
TEST(CardStoreBlocks, CardPastItsArea)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SendFixture s(2);
    // 512 x 513 x 8 is 0x201000 bytes, one pixel row more than 0x200000 holds.
    PlaceStoreCard(s, 0, 0, 0, 512, 513);   // 8 bytes a pixel: past 0x200000
    PlaceStoreCard(s, 1, 512, 0, 4, 4);
    SetStoreFeatureBits(s, rcvdetect::kFeatureFlags, kStoreWordFormat);
    s.HandCards();
    s.MakeCoef(false, false, 516, 513);
    CaliDataIO& io = *s.io;
    tqtest::AssertCapture capture;
    // Leaving out card 0 does not stop the save: card 1 with its 128 bytes still gets one sector,
    // one page and the save. The result reports the partial failure; when the card left out is the
    // whole selection, as below, it becomes E_FAIL and nothing is sent.
    EXPECT_EQ(hvn::E_SOME_CARDS_FAILED, io.SaveCardsPrepared(0, 0xFFFF, false, false, false));
    for (const SSent& p : s.Sent())
        EXPECT_NE(0, p.Card()) << "nothing to the card left out";
    EXPECT_EQ(1u, StoreErases(s).size());
    EXPECT_EQ(1u, StorePages(s).size());
    EXPECT_EQ(1u, s.SentParam(cardpack::kParamSave).size());
    s.ClearSent();
    EXPECT_EQ(E_FAIL, io.SaveCardsPrepared(0, 0, false, false, false));
    EXPECT_TRUE(s.Sent().empty());
}

// Kind 13 cancelled while kind 11 is idle: after the erase phase, or after
// the page in hand.
TEST(CardStoreBlocks, Cancelled)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SendFixture s(1);
    PlaceStoreCard(s, 0, 0, 0, 64, 64);
    s.HandCards();
    s.MakeCoef(false, false, 64, 64);
    CaliDataIO& io = *s.io;
    s.f.table.Begin(CaliDataIO::kOpReadCoef);
    // The cancel is in place before the save starts, yet one erase is still sent, because the
    // cancel is looked at after the erase phase and not before it.
    s.f.table.Cancel(CaliDataIO::kOpReadCoef);
    EXPECT_EQ(hvn::E_CANCELLED, io.SaveCardsPrepared(0, 0, false, false, false));
    EXPECT_EQ(1u, StoreErases(s).size());
    EXPECT_TRUE(StorePages(s).empty());
    s.f.table.End(CaliDataIO::kOpReadCoef, true);

    s.ClearSent();
    s.f.table.Begin(CaliDataIO::kOpReadCoef);
    // The hook cancels once a page shows up in the record, so the erase passes untouched. The
    // image has 64 x 64 x 3 = 12288 bytes, or 48 pages, so a single page and no save show an early
    // stop.
    s.onSend = [&](size_t) {
        if (!s.SentParam(cardpack::kParamWrite).empty())
            s.f.table.Cancel(CaliDataIO::kOpReadCoef);
    };
    EXPECT_EQ(hvn::E_CANCELLED, io.SaveCardsPrepared(0, 0, false, false, false));
    EXPECT_EQ(1u, StorePages(s).size());
    EXPECT_TRUE(s.SentParam(cardpack::kParamSave).empty());

    // The direct way stops after the frame in hand.
    s.ClearSent();
    // The operation has not been ended since the page send, so its cancel still holds for this
    // call. One frame of the card's 64 rows goes out because the check comes after a frame.
    EXPECT_EQ(hvn::E_CANCELLED, io.SendOrSaveCaliCoefDirect(0, 0, false, false));
    EXPECT_EQ(1u, StoreDirectFrames(s.Sent()).size());
    s.onSend = nullptr;
    s.f.table.End(CaliDataIO::kOpReadCoef, true);
}

// --- the pack way ----------------------------------------------------------------------------

TEST(CardStorePacks, BlocksThenClosePacks)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SendFixture s(2);
    PlaceStoreCard(s, 0, 0, 0, 20, 20);   // 1600 bytes: 2 blocks
    PlaceStoreCard(s, 1, 20, 0, 8, 8);    // 256 bytes: 1 block
    s.HandCards();
    s.MakeCoef(false, false, 28, 20);
    CaliDataIO& io = *s.io;
    SProgressRange range;
    EXPECT_EQ(0, io.SendOrSaveCaliCoefByRcvEx(&range, false, 255, 0xFFFF, true, false));
    EXPECT_EQ(255u * 65536u + 0xFFFFu, range.id1);
    // Both cards' data comes first, then both close packs, so no card is closed while data for
    // another is still to come.
    const std::vector<SSent> sent = s.Sent();
    ASSERT_EQ(5u, sent.size());
    std::vector<S3WordCoef> s3(400);
    Bytes image(1600);
    ASSERT_LE(0, io.BuildBrightSixBitRecords(image.data(), s3.data(), 0, 0, 20, 20));
    EXPECT_TRUE(sent[0].IsFlash(cardpack::kFlashData));
    EXPECT_EQ(0u, sent[0].Address());
    EXPECT_EQ(1024u, sent[0].Length());
    // The pack is 14 bytes longer than the 1024 it carries. The image of 20 x 20 x 4 = 1600 bytes
    // is cut at 1024, leaving 576 for the second block at address 1024.
    EXPECT_EQ(1038u, sent[0].pack.size());
    EXPECT_EQ(1024u, sent[1].Address());
    EXPECT_EQ(576u, sent[1].Length());
    Bytes joined = sent[0].Data();
    const Bytes rest = sent[1].Data();
    joined.insert(joined.end(), rest.begin(), rest.end());
    EXPECT_EQ(image, joined);
    EXPECT_EQ(1, sent[2].Card());
    EXPECT_EQ(256u, sent[2].Length());
    for (int k = 0; k < 2; ++k) {
        const SSent& close = sent[size_t(3 + k)];
        EXPECT_TRUE(close.IsFlash(cardpack::kFlashUploaded));
        EXPECT_EQ(k, close.Card());
        EXPECT_EQ(128u, close.pack.size());
        EXPECT_EQ(1u, tq::LoadU32LE(close.pack.data() + 6));
        // A close pack states the length of the card's whole image, not that of its last block:
        // 1600 for card 0, although its last block held 576.
        EXPECT_EQ(k == 0 ? 1600u : 256u, close.Length());
    }
    // Four delays for five packs: 5 for each of the three data packs and a single 2 for the two
    // close packs together.
    EXPECT_EQ((std::vector<int32_t>{5, 5, 5, 2}), s.pacer.delays);
    EXPECT_EQ(100.0f, io.ProgressDone());

    // Only 255 selects every port; word-format chroma has no 4-byte form.
    s.ClearSent();
    EXPECT_EQ(hvn::E_BAD_ARG, io.SendOrSaveCaliCoefByPack(254, 0xFFFF, false));
    EXPECT_EQ(hvn::E_NO_SENDER_INFO, io.SendOrSaveCaliCoefByPack(0, 4, false));
    EXPECT_TRUE(s.Sent().empty());
}

TEST(CardStorePacks, ChromaForms)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SendFixture s(1);
    PlaceStoreCard(s, 0, 0, 0, 16, 16);
    s.HandCards();
    s.MakeCoef(true, false, 16, 16);
    CaliDataIO& io = *s.io;
    // 3-byte chroma pixels in an image of 4 bytes a pixel.
    EXPECT_EQ(0, io.SendOrSaveCaliCoefByPack(0, 0, true));
    const std::vector<SSent> data = s.SentFlash(cardpack::kFlashData);
    ASSERT_EQ(1u, data.size());
    std::vector<S9WordCoef> s9(256);
    // Zero-filled at full size on purpose: the 3-byte pixels take the first 768 of 1024 bytes, and
    // the comparison then also demands that the 256 bytes behind them are sent as zero.
    Bytes image(1024, 0);
    ASSERT_LE(0, io.BuildChromaCardImage(image.data(), s9.data(), 0, 0, 16, 16, false));
    EXPECT_EQ(image, data[0].Data());

    SendFixture w(1);
    PlaceStoreCard(w, 0, 0, 0, 16, 16);
    SetStoreFeatureBits(w, rcvdetect::kFeatureFlags, kStoreWordFormat);
    w.HandCards();
    w.MakeCoef(true, false, 16, 16);
    EXPECT_EQ(hvn::E_CHIP_UNSUPPORTED, w.io->SendOrSaveCaliCoefByPack(0, 0, true));
    EXPECT_TRUE(w.Sent().empty());
}
