/*
 * Decodes coefficient bytes read back from a receiving card or LED module into 3x3 float cells or
 * 12-word virtual-pixel records. Each unframed decoder checks its pointers, limits the pixel count
 * by input bytes and output cells, then unpacks pixel by pixel; the 8-byte word formats also
 * compare a kind mark in the seventh pixel. The framed module decoders walk rows and either hand
 * each row's pixel bytes to the matching unframed decoder or unpack the pixels directly. They step
 * over the CRC without comparing it, so a caller that needs intact rows has to ask ModuleRowGood
 * itself. No state is kept between calls.
 */
#include "calibration/transfer/CoefReadForms.h"

#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>

namespace coefread {
namespace {

constexpr size_t kCrcBytes = 4;
// Position of the pixel whose byte 3 tells the stored kind apart.
constexpr size_t kKindPixel = 6;
// The virtual marker tables put 01 at position 6, while the plain word tables leave that position
// unmarked, so this one pixel separates the two kinds.
constexpr uint8_t kVirtualMark = 1;

inline float* Cell(float* out, size_t i) { return out + i * kCellFloats; }

// Bits 7-6 of byte 3 of pixel `kKindPixel` in `first` (8 bytes a pixel);
// -1 when that pixel is not among the bytes.
int KindMark(const uint8_t* first, size_t size)
{
    // The byte looked at is 6 * 8 + 3 = 51, so an image shorter than 52 bytes gives -1 and is
    // decoded without a kind check.
    tq::ByteReader r(first, size);
    uint8_t b = 0;
    if (!r.Seek(kKindPixel * 8 + 3) || !r.U8(b))
        return -1;
    return b >> 6;
}

// Pixels to write: whole records within both limits.
inline size_t Count(size_t size, size_t bytesPerPixel, size_t cells)
{
    // The division drops a cut-off last pixel: 20 bytes at 8 a pixel give 2.
    return std::min(size / bytesPerPixel, cells);
}

// Runs `one` for pixels 0..n-1 and applies the kind check after pixel 5.
template <typename One>
int32_t WithKindCheck(size_t n, bool virtualKind, int mark, size_t* written, One one)
{
    // The mark is compared only when the loop reaches pixel 6, before that pixel is decoded. On a
    // mismatch the first six outputs are therefore already written and `written` is 6. With six
    // pixels or fewer the result is 0 whatever the kind.
    for (size_t i = 0; i < n; ++i) {
        if (i == kKindPixel && mark >= 0 && ((mark == kVirtualMark) != virtualKind)) {
            if (written)
                *written = i;
            return hvn::E_OTHER_COEF_KIND;
        }
        one(i);
    }
    if (written)
        *written = n;
    return 0;
}

// The mask removes bits 7-6, which hold either a marker or a piece of w1, so 0x7F 0xFF gives
// 0x3FFF = 16383.
inline uint32_t Low14(const uint8_t* p) { return (uint32_t(p[0] & 0x3F) << 8) | p[1]; }
// Truncation of v / top x 65535.
inline uint16_t Scaled(uint32_t v, float top) { return uint16_t(float(v) / top * 65535.0f); }

// Word 1 has no bytes of its own: its 14 bits are gathered two at a time, highest first, from the
// top bits of a[0], a[4], a[6], b[0], b[2], b[4] and b[6]. Word 2 is split 8 + 6 instead of 6 + 8,
// because the marker sits in a[3], its low byte. With a[0] >> 6 equal to 2 and the other pieces
// zero, word 1 is 2 << 12 = 8192 and element 1 becomes 0.5.
void OneChromaWord(const uint8_t* a, const uint8_t* b, float* m)
{
    const uint32_t w[9] = {
        Low14(a),
        (uint32_t(a[0] >> 6) << 12) | (uint32_t(a[4] >> 6) << 10) | (uint32_t(a[6] >> 6) << 8)
            | (uint32_t(b[0] >> 6) << 6) | (uint32_t(b[2] >> 6) << 4) | (uint32_t(b[4] >> 6) << 2) | (b[6] >> 6),
        (uint32_t(a[2]) << 6) | (a[3] & 0x3Fu),
        Low14(b),
        Low14(a + 4),
        Low14(b + 2),
        Low14(b + 4),
        Low14(b + 6),
        Low14(a + 6),
    };
    // The largest word, 16383, gives just under 1.0, so this form never returns a full 1.0.
    for (int k = 0; k < 9; ++k)
        m[k] = float(w[k]) / 16384.0f;
}

// Unpacks the four words that virtual brightness and virtual chroma keep in the same places. The
// top two bits of a[5] are masked off because the chroma form stores the high bits of word 10
// there. Full fields return to 65535; a 12-bit 2048 becomes 32775 after truncation.
void OneVirtualMain(const uint8_t* a, S12WordCoef& c)
{
    c.w[0] = Scaled((uint32_t(a[0]) << 4) | (a[1] >> 4), 4095.0f);
    c.w[11] = Scaled((uint32_t(a[1] & 0x0F) << 8) | a[2], 4095.0f);
    c.w[5] = Scaled((uint32_t(a[5] & 0x3F) << 5) | (a[6] >> 3), 2047.0f);
    c.w[6] = Scaled((uint32_t(a[6] & 0x07) << 8) | a[7], 2047.0f);
}

} // namespace

size_t DecodeBrightBytes(const uint8_t* bytes, size_t size, float* out, size_t cells)
{
    if (!bytes || !out)
        return 0;
    const size_t n = Count(size, 4, cells);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* g = bytes + 4 * i;
        float* m = Cell(out, i);
        // The bytes are stored in reverse element order; byte 3 carries the marker and is not
        // read.
        m[0] = float(g[2]) / 255.0f;
        m[4] = float(g[1]) / 255.0f;
        m[8] = float(g[0]) / 255.0f;
    }
    return n;
}

size_t DecodeChromaBytes(const uint8_t* first, const uint8_t* second, size_t size, float* out, size_t cells)
{
    if (!first || !second || !out)
        return 0;
    const size_t n = Count(size, 4, cells);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* a = first + 4 * i;
        float* m = Cell(out, i);
        m[0] = float(a[2]) / 255.0f;
        m[4] = float(a[1]) / 255.0f;
        m[8] = float(a[0]) / 255.0f;
        // Cross terms are byte values held to 63, not rescaled to 6 bits, so they are divided by
        // 255 like the diagonal and reach at most 63 / 255, about 0.247.
        m[1] = float(a[3] & 0x3F) / 255.0f;
        const uint32_t v = tq::LoadU32LE(second + 4 * i);
        m[7] = float(v & 0x3F) / 255.0f;
        m[6] = float((v >> 6) & 0x3F) / 255.0f;
        m[5] = float((v >> 12) & 0x3F) / 255.0f;
        m[3] = float((v >> 18) & 0x3F) / 255.0f;
        m[2] = float((v >> 24) & 0x3F) / 255.0f;
    }
    return n;
}

int32_t DecodeBrightWords(const uint8_t* bytes, size_t size, float* out, size_t cells, size_t* written)
{
    // The count is cleared before the argument check, so a refused call still leaves 0 in it.
    if (written)
        *written = 0;
    if (!bytes || !out)
        return hvn::E_NULL_ARG;
    const size_t n = Count(size, 8, cells);
    return WithKindCheck(n, false, KindMark(bytes, size), written, [&](size_t i) {
        const uint8_t* g = bytes + 8 * i;
        float* m = Cell(out, i);
        m[0] = float(Low14(g)) / 16384.0f;
        m[4] = float(Low14(g + 4)) / 16384.0f;
        m[8] = float(Low14(g + 6)) / 16384.0f;
    });
}

int32_t DecodeChromaWords(const uint8_t* first, const uint8_t* second, size_t size, float* out, size_t cells,
                          size_t* written)
{
    if (written)
        *written = 0;
    if (!first || !second || !out)
        return hvn::E_NULL_ARG;
    const size_t n = Count(size, 8, cells);
    // The kind is judged from the first image alone; the second carries no marker.
    return WithKindCheck(n, false, KindMark(first, size), written,
                         [&](size_t i) { OneChromaWord(first + 8 * i, second + 8 * i, Cell(out, i)); });
}

float FixedToGain(uint32_t v)
{
    // The mask lets callers pass a shifted word with higher fields still in it. Examples: 448 is x
    // = 7 and gain 1; 0 gives 0.5; 576 is -(1024 - 576) / 64 = -7 and gain 0. Codes beyond 7
    // either way are caught by the clamp.
    v &= 0x3FF;
    const float x = v < 512 ? float(v) / 64.0f : -float((1024 - v) % 512) / 64.0f;
    const float gain = (x + 7.0f) / 14.0f;
    return std::clamp(gain, 0.0f, 1.0f);
}

size_t DecodeBrightFixed(const uint8_t* bytes, size_t size, float* out, size_t cells)
{
    if (!bytes || !out)
        return 0;
    const size_t n = Count(size, 4, cells);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t word = tq::LoadU32BE(bytes + 4 * i);
        float* m = Cell(out, i);
        m[0] = FixedToGain(word >> 20);
        m[4] = FixedToGain(word >> 10);
        m[8] = FixedToGain(word);
    }
    return n;
}

int32_t DecodeVirtualBright(const uint8_t* bytes, size_t size, S12WordCoef* out, size_t cells, size_t* written)
{
    if (written)
        *written = 0;
    if (!bytes || !out)
        return hvn::E_NULL_ARG;
    const size_t n = Count(size, 8, cells);
    // Here a mark other than 01 is refused, including 0, the reverse of the plain word decoders.
    return WithKindCheck(n, true, KindMark(bytes, size), written,
                         [&](size_t i) { OneVirtualMain(bytes + 8 * i, out[i]); });
}

int32_t DecodeVirtualChroma(const uint8_t* first, const uint8_t* second, size_t size, S12WordCoef* out,
                            size_t cells, size_t* written)
{
    if (written)
        *written = 0;
    if (!first || !second || !out)
        return hvn::E_NULL_ARG;
    const size_t n = Count(size, 8, cells);
    return WithKindCheck(n, true, KindMark(first, size), written, [&](size_t i) {
        const uint8_t* a = first + 8 * i;
        const uint8_t* b = second + 8 * i;
        S12WordCoef& c = out[i];
        OneVirtualMain(a, c);
        // A ten-bit word has its top two bits in the first image and its low byte in the second.
        // Top bits 3 with low byte 0xFF make 1023, which scales to 65535.
        const auto ten = [](uint32_t top, uint8_t low) { return Scaled((top << 8) | low, 1023.0f); };
        c.w[1] = ten((a[3] >> 4) & 3u, b[0]);
        // Words 3 and 2 are stored in swapped order, so the fields must not be renumbered in
        // sequence.
        c.w[3] = ten((a[3] >> 2) & 3u, b[1]);
        c.w[2] = ten(a[3] & 3u, b[2]);
        c.w[4] = ten((a[4] >> 6) & 3u, b[3]);
        c.w[7] = ten((a[4] >> 4) & 3u, b[4]);
        c.w[8] = ten((a[4] >> 2) & 3u, b[5]);
        c.w[9] = ten(a[4] & 3u, b[6]);
        c.w[10] = ten((a[5] >> 6) & 3u, b[7]);
    });
}

size_t ModuleImageBytes(int64_t width, int64_t height, size_t bytesPerPixel)
{
    if (width < 1 || height < 1)
        return 0;
    // Each row adds its own CRC: 16 x 8 pixels at 4 bytes take 8 * (64 + 4) = 544 bytes.
    return size_t(height) * (size_t(width) * bytesPerPixel + kCrcBytes);
}

// Tests bounds only, counting the row's CRC as part of it; the CRC itself is compared in
// ModuleRowGood.
bool ModuleRowFits(size_t size, int64_t width, int64_t row, size_t bytesPerPixel)
{
    if (width < 1 || row < 0)
        return false;
    const size_t rowBytes = size_t(width) * bytesPerPixel + kCrcBytes;
    return (size_t(row) + 1) * rowBytes <= size;
}

bool ModuleRowGood(const uint8_t* bytes, size_t size, int64_t width, int64_t row, size_t bytesPerPixel)
{
    if (!bytes || !ModuleRowFits(size, width, row, bytesPerPixel))
        return false;
    const size_t pixelBytes = size_t(width) * bytesPerPixel;
    const uint8_t* at = bytes + size_t(row) * (pixelBytes + kCrcBytes);
    // The CRC covers this row's pixel bytes, markers included, and follows them directly.
    return Crc32(at, pixelBytes) == tq::LoadU32LE(at + pixelBytes);
}

bool IsBlankArea(const uint8_t* bytes, size_t size)
{
    // The size test is needed because all_of is true for an empty range.
    return bytes && size > 0 && std::all_of(bytes, bytes + size, [](uint8_t b) { return b == 0xFF; });
}

size_t ModuleFormBytes(EModuleForm form)
{
    return form == EModuleForm::SixBitBytes ? 4 : 8;
}

namespace {

// Bytes of a pixel each plain form reads.
constexpr size_t kPlainBytes[3] = {3, 5, 6};

// The highest byte read in each case must agree with kPlainBytes, which is indexed by the enum
// value. The shift in SixBitWords undoes a value stored times 4: 252 >> 2 = 63 gives 1.0.
void OnePlainPixel(EModuleForm form, const uint8_t* g, float* m)
{
    switch (form) {
    case EModuleForm::SixBitBytes:
        m[0] = float(g[2] & 63) / 63.0f;
        m[4] = float(g[1] & 63) / 63.0f;
        m[8] = float(g[0] & 63) / 63.0f;
        break;
    case EModuleForm::SixBitWords:
        m[0] = float(g[4] >> 2) / 63.0f;
        m[4] = float(g[2] >> 2) / 63.0f;
        m[8] = float(g[0] >> 2) / 63.0f;
        break;
    case EModuleForm::Words:
        m[0] = float(tq::LoadU16BE(g + 4)) / 65535.0f;
        m[4] = float(tq::LoadU16BE(g + 2)) / 65535.0f;
        m[8] = float(tq::LoadU16BE(g)) / 65535.0f;
        break;
    }
}

} // namespace

size_t DecodeModuleRows(EModuleForm form, const uint8_t* bytes, size_t size, int64_t width, float* out, size_t cells)
{
    if (!bytes || !out || width < 1)
        return 0;
    const size_t bpp = ModuleFormBytes(form);
    size_t done = 0;
    // An incomplete last row is skipped whole, but `cells` may end the output in mid-row. Pixels
    // are packed without gaps since `done` runs on across rows.
    for (int64_t row = 0; ModuleRowFits(size, width, row, bpp) && done < cells; ++row) {
        const uint8_t* at = bytes + size_t(row) * (size_t(width) * bpp + kCrcBytes);
        for (int64_t x = 0; x < width && done < cells; ++x, ++done)
            OnePlainPixel(form, at + size_t(x) * bpp, Cell(out, done));
    }
    return done;
}

size_t DecodePlainPixels(EModuleForm form, size_t step, const uint8_t* bytes, size_t size, float* out, size_t cells)
{
    // The step test also rejects 0, which would otherwise be a divisor in Count.
    if (!bytes || !out || step < kPlainBytes[size_t(form)])
        return 0;
    const size_t n = Count(size, step, cells);
    for (size_t i = 0; i < n; ++i)
        OnePlainPixel(form, bytes + i * step, Cell(out, i));
    return n;
}

size_t DecodeModuleBrightBytes(const uint8_t* bytes, size_t size, int64_t width, float* out, size_t cells)
{
    if (!bytes || !out || width < 1)
        return 0;
    size_t done = 0;
    const size_t rowBytes = size_t(width) * 4 + kCrcBytes;
    // Passing only the row's pixel bytes keeps the CRC from being decoded as another pixel.
    for (int64_t row = 0; ModuleRowFits(size, width, row, 4) && done < cells; ++row)
        done += DecodeBrightBytes(bytes + size_t(row) * rowBytes, size_t(width) * 4, Cell(out, done), cells - done);
    return done;
}

size_t DecodeModuleChromaBytes(const uint8_t* first, const uint8_t* second, size_t size, int64_t width, float* out,
                               size_t cells)
{
    if (!first || !second || !out || width < 1)
        return 0;
    size_t done = 0;
    const size_t rowBytes = size_t(width) * 4 + kCrcBytes;
    for (int64_t row = 0; ModuleRowFits(size, width, row, 4) && done < cells; ++row) {
        const size_t at = size_t(row) * rowBytes;
        // Both images share one row offset, so they need the same width and framing.
        done += DecodeChromaBytes(first + at, second + at, size_t(width) * 4, Cell(out, done), cells - done);
    }
    return done;
}

size_t DecodeModuleBrightWords(const uint8_t* bytes, size_t size, int64_t width, float* out, size_t cells)
{
    if (!bytes || !out || width < 1)
        return 0;
    size_t done = 0;
    const size_t rowBytes = size_t(width) * 8 + kCrcBytes;
    for (int64_t row = 0; ModuleRowFits(size, width, row, 8) && done < cells; ++row) {
        // A row stopped by the kind mark keeps its later cells; the next row
        // still starts at its own place.
        DecodeBrightWords(bytes + size_t(row) * rowBytes, size_t(width) * 8, Cell(out, done), cells - done);
        // Progress goes by the row's width, not by what was decoded, since the call returns a
        // result code that is dropped here. In a 16-pixel row stopped at pixel 6, cells 6 to 15
        // stay as they were, the next row starts at cell 16, and the returned total counts all 16.
        done += std::min(size_t(width), cells - done);
    }
    return done;
}

size_t DecodeModuleChromaWords(const uint8_t* first, const uint8_t* second, size_t size, int64_t width, float* out,
                               size_t cells)
{
    if (!first || !second || !out || width < 1)
        return 0;
    size_t done = 0;
    const size_t rowBytes = size_t(width) * 8 + kCrcBytes;
    for (int64_t row = 0; ModuleRowFits(size, width, row, 8) && done < cells; ++row) {
        const size_t at = size_t(row) * rowBytes;
        // The kind mark is looked up anew in each row, at that row's own seventh pixel.
        DecodeChromaWords(first + at, second + at, size_t(width) * 8, Cell(out, done), cells - done);
        done += std::min(size_t(width), cells - done);
    }
    return done;
}

size_t DecodeModuleBrightFixed(const uint8_t* bytes, size_t size, int64_t width, float* out, size_t cells)
{
    if (!bytes || !out || width < 1)
        return 0;
    size_t done = 0;
    const size_t rowBytes = size_t(width) * 4 + kCrcBytes;
    for (int64_t row = 0; ModuleRowFits(size, width, row, 4) && done < cells; ++row)
        done += DecodeBrightFixed(bytes + size_t(row) * rowBytes, size_t(width) * 4, Cell(out, done), cells - done);
    return done;
}

} // namespace coefread
