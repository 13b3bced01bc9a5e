#pragma once
// The bytes a receiving card or an LED module keeps for one pixel of
// coefficients, from one pixel record of the coefficient object. The image
// builders of the transfer object write these pixel by pixel; the read-backs
// and their tests decode the same bytes.
//
// Reductions are done in single precision, step by step as written (the
// build keeps floating-point contraction off): a different order or a fused
// multiply-add moves a value across a rounding edge, and the card then shows
// a different colour than the one calibrated.
//
// Marker bits: bits 7-6 of one byte of a pixel say where a block starts and
// which format follows. Every encoder leaves those two bits zero; the
// builders put the marker in afterwards with PutMarker.
#include "TQHVNDevice/CoefRecords.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace coefimage {

// --- reductions of one 16-bit coefficient word ---------------------------------

// The nearest integer, halves away from zero.
inline int32_t RoundAway(float x) { return int32_t(std::round(x)); }
// Word to byte (0..255).
inline int32_t ByteValue(uint16_t w) { return RoundAway(float(w) / 257.0f); }
// One step of the 6-bit scale: 65535 / 63 as the nearest float.
constexpr float kSixBitStep = 1040.238f;
// Word to 6 bits by rounding (0..63).
inline int32_t SixBitRounded(uint16_t w) { return RoundAway(float(w) / kSixBitStep); }
// Word to 6 bits the older way: truncation of w / 65535 x 63 + 0.5 (0..63).
inline int32_t SixBitLegacy(uint16_t w) { return int32_t(std::trunc(float(w) / 65535.0f * 63.0f + 0.5f)); }
// A byte of a cross term: the byte value held to 63.
inline int32_t CrossTerm(uint16_t w)
{
    const int32_t b = ByteValue(w);
    return b > 63 ? 63 : b;
}
// w / divisor rounded, held to `top` (the virtual-pixel reductions).
inline uint32_t Reduced(uint16_t w, float divisor, uint32_t top)
{
    const int32_t v = RoundAway(float(w) / divisor);
    return uint32_t(v) > top ? top : uint32_t(v);
}
// The 10-bit signed fixed-point code of a gain: x = w / 65535 x 14 - 7 as
// three integer bits and six fraction bits, two's complement when negative.
uint32_t FixedPointCode(uint16_t w);

// --- markers ---------------------------------------------------------------------

// Marker values of a pixel position: none, the three fixed patterns, and the
// low two bits of the transfer option.
enum EMarker : uint8_t { kNoMarker = 0, kMark01 = 1, kMark10 = 2, kMark11 = 3, kMarkOption = 4 };
// The markers of positions 0..7; positions beyond carry none.
struct SMarkerTable {
    EMarker at[8];
};

// The markers of each form. Word forms: 01 on the first pixels, the transfer
// option on the fourth; the brightness word form leaves the second unmarked;
// the virtual forms mark the seventh too. Byte forms: 11 (chroma) or 10
// (brightness) around 01 and the option. The marked brightness image in
// 8-byte words marks the fourth pixel of an area without modules with 10.
inline constexpr SMarkerTable kChromaWordMarkers = {{kMark01, kMark01, kMark01, kMarkOption}};
inline constexpr SMarkerTable kBrightWordMarkers = {{kMark01, kNoMarker, kMark01, kMarkOption}};
inline constexpr SMarkerTable kVirtualChromaMarkers = {
    {kMark01, kMark01, kMark01, kMarkOption, kNoMarker, kNoMarker, kMark01}};
inline constexpr SMarkerTable kVirtualBrightMarkers = {
    {kMark01, kNoMarker, kMark01, kMarkOption, kNoMarker, kNoMarker, kMark01}};
inline constexpr SMarkerTable kChromaByteMarkers = {{kMark11, kMark11, kMark01, kMarkOption, kMark11, kMark11}};
inline constexpr SMarkerTable kBrightByteMarkers = {{kMark10, kMark10, kMark01, kMarkOption, kMark10, kMark10}};
inline constexpr SMarkerTable kMarkedWordAreaMarkers = {{kMark10, kMark10, kMark01, kMark10, kMark10, kMark10}};

// Bits 7-6 of `b` become the marker; bits 5-0 keep their data.
inline void PutMarker(uint8_t& b, uint32_t marker) { b = uint8_t((b & 0x3F) | ((marker & 3u) << 6)); }
// The two marker bits of `table` at `position` (-1: none), option resolved.
inline uint32_t MarkerBits(const SMarkerTable& table, int64_t position, uint8_t option)
{
    if (position < 0 || position >= 8)
        return 0;
    const EMarker m = table.at[position];
    return m == kMarkOption ? uint32_t(option & 3u) : uint32_t(m);
}

// The layout of the modules behind a card: every module mw x mh pixels.
struct SModuleLayout {
    int32_t mw = 0;
    int32_t mh = 0;
    bool IsSet() const { return mw > 0 && mh > 0; }
};
// Marker position of pixel i of an area `width` wide: i itself without a
// module layout; with one, the pixel's column within its module when the
// pixel lies in the first row of a band of mh rows, else -1 (no marker).
inline int64_t MarkerPosition(int64_t i, int64_t width, const SModuleLayout& layout)
{
    if (!layout.IsSet())
        return i;
    const int64_t inBand = i % (width * layout.mh);
    if (inBand >= width)
        return -1;
    return inBand % layout.mw;
}

// --- one pixel --------------------------------------------------------------------

// 14-bit words, two images of 8 bytes: w0, w2, w4, w8 in the first, w3, w5,
// w6, w7 in the second, w1 spread over the top bits of seven bytes. Marker
// byte 3 of the first image.
void EncodeChromaWord(const S9WordCoef& c, uint8_t* first, uint8_t* second);
// 14-bit gains, 8 bytes: w0 at 0-1, zero at 2, marker byte 3, w1 at 4-5, w2 at 6-7.
void EncodeBrightWord(const S3WordCoef& c, uint8_t* out);
// Bytes: the diagonal w8, w4, w0 and w1 held to 63 in the first image (marker
// byte 3); the five other cross terms as 6-bit fields of one 32-bit
// little-endian word in the second.
void EncodeChromaByte(const S9WordCoef& c, uint8_t* first, uint8_t* second);
// Bytes w2, w1, w0 and the marker byte.
void EncodeBrightByte(const S3WordCoef& c, uint8_t* out);
// The split chroma form: the diagonal and w1 in the first image (marker byte
// 3), the cross terms w2, w3, w5, w6, w7 in the second.
void EncodeChromaSplit(const S9WordCoef& c, uint8_t* first, uint8_t* second);
// Signed fixed-point gains, 4 bytes, no marker: three 10-bit codes after two zero bits.
void EncodeBrightFixed(const S3WordCoef& c, uint8_t* out);
// Virtual pixels: twelve words reduced to 12, 11 and 10 bits, two images of
// 8 bytes; marker byte 3 of the first.
void EncodeVirtualChroma(const S12WordCoef& c, uint8_t* first, uint8_t* second);
// Virtual brightness: four words in the places of the chroma form's main
// terms, one image of 8 bytes; marker byte 3.
void EncodeVirtualBright(const S4WordCoef& c, uint8_t* out);

// Forms of the plain card images and of the marked brightness image: three
// values a pixel (w2, w1, w0; or the chroma diagonal w8, w4, w0).
enum class ECardForm : uint8_t {
    SixBit3,     // legacy 6 bits: 3 bytes
    SixBit4,     // legacy 6 bits and a fourth (marker) byte
    WordPlain,   // three big-endian words, two zero bytes (marker byte 7)
    WordShifted, // rounded 6 bits x 4, each followed by a zero byte, two zero bytes
    Grid3,       // the low bytes of words that hold byte values, held to 63
    Rounded3,    // rounded 6 bits: 3 bytes
    Rounded4,    // rounded 6 bits and a fourth (marker) byte
};
size_t CardFormBytes(ECardForm form);
// Byte of the marker in the marked forms (the last of the pixel).
inline size_t CardFormMarkerByte(ECardForm form) { return CardFormBytes(form) - 1; }
void EncodeCardPixel(ECardForm form, uint16_t a, uint16_t b, uint16_t c, uint8_t* out);

} // namespace coefimage
