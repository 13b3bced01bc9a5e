#pragma once
// Control packs of the function cards. Each builder allocates the pack with
// new[] and hands it to the caller, who frees it with delete[] after sending.
// Each returns 0xE0830000 (and allocates nothing) when the length or pack
// output is null or an argument cannot be encoded, else stores the pack and its
// length and returns 0. Multi-byte values are big-endian.
#include <cstdint>

// 512 bytes: byte 0 = 0xF1, byte 4 = card index.
int32_t BuildFuncCardDetectPack(int* length, uint8_t** pack, int card);

// 128 bytes: byte 0 = 0xF3, byte 4 = card index, byte 5 = value, byte 6 = the
// width 15, 16, 32 or 64 chosen by widthCode 0..3 (a higher code is refused).
int32_t BuildFuncCardSettingPack(int* length, uint8_t** pack, int card, uint8_t value, uint8_t widthCode);

// 21 bytes: byte 0 = 0xF3, byte 4 = card index, byte 5 = 1.
int32_t BuildFuncCardShortPack(int* length, uint8_t** pack, int card);

// Largest body the data pack can carry (its length plus the 10-byte head must
// stay a positive 32-bit size).
constexpr unsigned kFuncCardDataBodyMax = 0x7FFFFFF5u;

// bodyLength + 10 bytes when bodyLength >= 246, else 256: byte 0 = 0xF7,
// bytes 3..4 = card index, byte 5 = command, byte 6 = byte6, bytes 7..8 =
// value, byte 9 = byte9; the body is copied at byte 10 only for commands 50,
// 66 and 133. A body longer than kFuncCardDataBodyMax is refused.
int32_t BuildFuncCardDataPack(int* length, uint8_t** pack, int card, uint8_t command, int value,
                              uint8_t byte9, const void* body, unsigned bodyLength, uint8_t byte6);

// payloadLength + 9 bytes, at least 128: byte 0 = 0xFA, bytes 3..4 = card
// index, byte 5 = subKind, the payload from byte 9. A null or empty (or
// negative-length) payload is refused.
int32_t BuildFuncCardParamPack(int* length, uint8_t** pack, uint8_t subKind, const void* payload,
                               int payloadLength, int card);
