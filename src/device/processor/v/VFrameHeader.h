#pragma once
// Header of a V-family processor command frame. All multi-byte fields are
// little-endian:
//   0-1 command, 2 parameter byte, 3-4 total frame length (header + payload),
//   5-6 zero, 7-8 16-bit parameter, 9 flags (bit 0: a 32-byte card mask
//   follows the first 16 bytes), 10-13 zero, 14-15 16-bit parameter,
//   16-47 card mask (only with flags bit 0).
#include <cstdint>

constexpr int kVFrameHeaderShort = 16;
constexpr int kVFrameHeaderLong = 48;
constexpr int kVFrameMaskLength = 32;
constexpr uint8_t kVFrameFlagMask = 0x01;

// The caller's header record; zero it before use.
struct SVFrameHeader {
    uint8_t bytes[kVFrameHeaderLong];
};
static_assert(sizeof(SVFrameHeader) == 48, "V-family frame header is 48 bytes");

// Fills `header`, then copies the header (16 or 48 bytes) and the payload
// into `output` and returns the total length. The caller sizes `output` for
// header and payload. Returns 0 and writes nothing when the output is null,
// when the mask is asked for but null, when the payload length is negative or
// the payload null with a non-zero length, or when the total does not fit the
// 16-bit length field.
int32_t PackVFrame(SVFrameHeader& header, uint16_t command, uint8_t parameter, uint16_t word7,
                   uint8_t flags, uint16_t word14, const uint8_t* mask, const void* payload,
                   int payloadLength, void* output);
