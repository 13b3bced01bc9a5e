#pragma once
// What a coefficient read should give for the bytes a test put into a
// receiving card or an LED module: the fixed byte layouts of the cards'
// coefficient images, decoded here apart from the device library's own
// decoders, so that a test compares the library's result with a value it
// worked out itself.
//
// A cell is a 3x3 matrix row by row (element k is row k / 3, column
// k % 3); a brightness cell holds gains on its diagonal only.
#include <array>
#include <cstdint>

namespace tqtest {

using CoefCell = std::array<float, 9>;

// The diagonal elements that hold the red, green and blue gains.
constexpr int kRedElement = 0;
constexpr int kGreenElement = 4;
constexpr int kBlueElement = 8;

// The gains of a coefficient file are 16-bit words, a value truncated to
// its word: what a file gives back lies within one such step of the value.
constexpr float kCoefFileStep = 1.0f / 65535.0f;

// Brightness, 4 bytes a pixel: bytes 2, 1 and 0 are the red, green and
// blue gains over 255; byte 3 is not a gain.
inline CoefCell BrightBytesCell(const uint8_t* pixel)
{
    CoefCell cell{};
    cell[kRedElement] = float(pixel[2]) / 255.0f;
    cell[kGreenElement] = float(pixel[1]) / 255.0f;
    cell[kBlueElement] = float(pixel[0]) / 255.0f;
    return cell;
}

// Chroma, 4 bytes a pixel in each of two images: the first gives the
// diagonal as the brightness bytes do and, in the low six bits of its
// byte 3, element 1; the second is one little-endian 32-bit word of six-bit
// fields: bits 0-5 element 7, 6-11 element 6, 12-17 element 5, 18-23
// element 3, 24-29 element 2. Every value over 255.
inline CoefCell ChromaBytesCell(const uint8_t* first, const uint8_t* second)
{
    CoefCell cell = BrightBytesCell(first);
    cell[1] = float(first[3] & 0x3F) / 255.0f;
    const uint32_t word = uint32_t(second[0]) | uint32_t(second[1]) << 8 | uint32_t(second[2]) << 16 |
                          uint32_t(second[3]) << 24;
    cell[7] = float(word & 0x3F) / 255.0f;
    cell[6] = float((word >> 6) & 0x3F) / 255.0f;
    cell[5] = float((word >> 12) & 0x3F) / 255.0f;
    cell[3] = float((word >> 18) & 0x3F) / 255.0f;
    cell[2] = float((word >> 24) & 0x3F) / 255.0f;
    return cell;
}

} // namespace tqtest
