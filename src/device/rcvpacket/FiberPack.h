#pragma once
// Kind-212 control pack of the fibre converters, allocated with new[] and
// handed to the caller, who frees it with delete[] after sending. Layout:
// byte 0 = 0xD4, byte 1 = byte1 (selector B), bytes 9..10 = pack length
// (big-endian), byte 11 = byte11 (selector A), byte 12 = byte12 (selector C),
// byte 16 = kind.
//   kind 6 (278 bytes): byte 17 = command, bytes 18..19 = address
//     (big-endian), byte 20 = byte20, byte 21 = 0, then from byte 22 the 256
//     data bytes for command 0x86 or the 8 data bytes for command 0x87 (when
//     data is given).
//   kinds 10 and 11 (273 bytes): the 256 data bytes (when given) from byte 17.
//   any other kind: 44 bytes, nothing more.
// Returns 0xE0830000 (nothing allocated) when the length or pack output is
// null, else 0.
#include <cstdint>

constexpr int kFiberPackKind6Length = 278;
constexpr int kFiberPackPatternLength = 273;
constexpr int kFiberPackShortLength = 44;
constexpr uint8_t kFiberCmdErase = 0x32;
constexpr uint8_t kFiberCmdWritePage = 0x86;
constexpr uint8_t kFiberCmdClose = 0x87;

int32_t BuildFiberPack(int* length, uint8_t** pack, uint8_t kind, uint8_t byte11, uint8_t command,
                       int address, int byte20, uint8_t byte1, uint8_t byte12, const void* data);
