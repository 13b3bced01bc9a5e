#pragma once
// The coefficient bytes a receiving card or an LED module hands back, as
// pixel values again: the inverses of the image builders (CoefPixelForms.h).
// Every decoder reads only the bytes it is given (bounded reads) and writes
// at most `cells` outputs; pixels past either are left alone. The return
// value is the number of pixels written, or, where the format carries a kind
// mark, a result code (see each).
//
// Output cells are 3x3 float matrices, row by row (element k is row k / 3,
// column k mod 3), 9 floats a pixel. Brightness decoders write elements 0, 4
// and 8 only; chroma decoders write all nine. Virtual-pixel decoders write
// 12-word records.
#include "TQHVNDevice/CoefRecords.h"

#include <cstddef>
#include <cstdint>

namespace coefread {

constexpr size_t kCellFloats = 9;

// Brightness bytes (4 a pixel): bytes 2, 1, 0 are elements 0, 4, 8 over 255.
size_t DecodeBrightBytes(const uint8_t* bytes, size_t size, float* out, size_t cells);
// Chroma bytes (4 + 4 a pixel): the first image as the brightness bytes and
// the low six bits of its byte 3 as element 1; the second image one 32-bit
// little-endian word of 6-bit fields (bits 0-5 element 7, 6-11 element 6,
// 12-17 element 5, 18-23 element 3, 24-29 element 2). Every value over 255.
// `size` is the byte count of each image.
size_t DecodeChromaBytes(const uint8_t* first, const uint8_t* second, size_t size, float* out, size_t cells);

// Brightness words (8 a pixel): the low 14 bits of the big-endian words at
// bytes 0, 4 and 6 are elements 0, 4, 8 over 16384. Stored virtual-pixel data
// (the seventh pixel's byte 3 marked 01) stops the decoding after the sixth
// pixel with 0xE0830038; else 0. `written` (may be null) gets the count.
int32_t DecodeBrightWords(const uint8_t* bytes, size_t size, float* out, size_t cells, size_t* written = nullptr);
// Chroma words (8 + 8 a pixel): fourteen-bit words over 16384, the kind
// check as for the brightness words.
int32_t DecodeChromaWords(const uint8_t* first, const uint8_t* second, size_t size, float* out, size_t cells,
                          size_t* written = nullptr);

// The 10-bit signed fixed-point value v (six fraction bits) as a gain:
// x = v / 64 below 512, else -((1024 - v) mod 512) / 64; (x + 7) / 14 held
// to 0..1.
float FixedToGain(uint32_t v);
// Signed fixed-point brightness (4 a pixel): three 10-bit fields of one
// big-endian word (bits 20-29 element 0, 10-19 element 4, 0-9 element 8).
size_t DecodeBrightFixed(const uint8_t* bytes, size_t size, float* out, size_t cells);

// Virtual-pixel brightness (8 a pixel): words 0 and 11 from 12-bit fields,
// 5 and 6 from 11-bit fields, scaled to 16 bits; the other words are left
// alone. Data of the plain kind (the seventh pixel's byte 3 not marked 01)
// stops after the sixth pixel with 0xE0830038; else 0.
int32_t DecodeVirtualBright(const uint8_t* bytes, size_t size, S12WordCoef* out, size_t cells,
                            size_t* written = nullptr);
// Virtual-pixel chroma (8 + 8 a pixel): all twelve words from 12-, 11- and
// 10-bit fields; the kind check as for the virtual brightness.
int32_t DecodeVirtualChroma(const uint8_t* first, const uint8_t* second, size_t size, S12WordCoef* out,
                            size_t cells, size_t* written = nullptr);

// --- module data: rows of pixel bytes, each closed by its CRC-32 (LSB first) ---

// Bytes of one framed module image of width x height pixels.
size_t ModuleImageBytes(int64_t width, int64_t height, size_t bytesPerPixel);
// Whether row `row` lies wholly within `size` bytes and its CRC matches.
bool ModuleRowFits(size_t size, int64_t width, int64_t row, size_t bytesPerPixel);
bool ModuleRowGood(const uint8_t* bytes, size_t size, int64_t width, int64_t row, size_t bytesPerPixel);
// Whether `size` bytes (at least one) are all 0xFF: the blank pattern an
// area of module flash gives back while nothing was ever written to it.
bool IsBlankArea(const uint8_t* bytes, size_t size);

// Module forms read by flash request (element 0, 4, 8 from the pixel bytes):
enum class EModuleForm : uint8_t {
    SixBitBytes,   // 4 bytes: (g2, g1, g0) AND 63, over 63
    SixBitWords,   // 8 bytes: (g4, g2, g0) >> 2, over 63
    Words,         // 8 bytes: big-endian words at 4, 2, 0, over 65535
};
size_t ModuleFormBytes(EModuleForm form);
// The whole rows of a framed brightness module image in `form`, the CRC
// words skipped; at most `cells` pixels. Rows of `width` pixels.
size_t DecodeModuleRows(EModuleForm form, const uint8_t* bytes, size_t size, int64_t width, float* out,
                        size_t cells);
// Unframed card images in the same forms, `step` bytes a pixel (3 for the
// card byte form, 8 for the word forms; a word image read as the byte form
// is stepped 3 bytes too): whole pixels within `size`, at most `cells`.
// Nothing is written for a step shorter than the form reads.
size_t DecodePlainPixels(EModuleForm form, size_t step, const uint8_t* bytes, size_t size, float* out, size_t cells);
// The whole rows of framed 8-bit module images (brightness bytes; chroma:
// two images of the same framing).
size_t DecodeModuleBrightBytes(const uint8_t* bytes, size_t size, int64_t width, float* out, size_t cells);
size_t DecodeModuleChromaBytes(const uint8_t* first, const uint8_t* second, size_t size, int64_t width, float* out,
                               size_t cells);
// The same for the framed word rows of 14-bit modules (8 bytes a pixel; a
// row stopped by the kind mark keeps its later cells, the next row is still
// decoded in its place) and the
// framed fixed-point brightness rows (4 bytes a pixel).
size_t DecodeModuleBrightWords(const uint8_t* bytes, size_t size, int64_t width, float* out, size_t cells);
size_t DecodeModuleChromaWords(const uint8_t* first, const uint8_t* second, size_t size, int64_t width, float* out,
                               size_t cells);
size_t DecodeModuleBrightFixed(const uint8_t* bytes, size_t size, int64_t width, float* out, size_t cells);

} // namespace coefread
