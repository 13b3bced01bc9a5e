#pragma once
// The detection requests of the S, Z and V families and what the detection
// reads of their replies.
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t kSDetectRequestSize = 262;
constexpr size_t kZDetectRequestSize = 62;
constexpr size_t kVDetectRequestSize = 128;
constexpr size_t kSDetectBlockSize = 512;   // the S reply block handed to the parser
constexpr size_t kVDetectReplyMax = 4096;   // V reply bytes kept
constexpr uint32_t kVDetectCommand = 0x809A;
constexpr int32_t kDetectTimeoutMs = 500;

// Match conditions: offset in the low byte, expected value in the high byte.
constexpr uint16_t kSDetectMatch = 0xAA00; // byte 0 is 0xAA
constexpr uint16_t kZDetectMatch = 0xF100; // byte 0 is 0xF1

std::vector<uint8_t> BuildSDetectRequest();
std::vector<uint8_t> BuildZDetectRequest();
std::vector<uint8_t> BuildVDetectRequest();

// S reply block (512 bytes, zero-filled beyond what arrived).
// Byte 1 of 16 or more asks for the request again with the record's own
// protocol type.
bool SReplyWantsSecondRequest(const uint8_t* block);
// Bytes 4-11 carry the mark of a Z-family processor answering the S request.
bool SReplyHasZMark(const uint8_t* block);
// Byte 138 of 0: the processor takes the plain class code.
bool SReplyTakesPlainClass(const uint8_t* block);

// Z reply: the frame length at bytes 2-3 (little-endian); false when fewer
// than 4 bytes arrived.
bool ZReplyFrameLength(const uint8_t* reply, size_t length, uint16_t& frameLength);

// V reply: type code (byte 24) and whether bit 4 of byte 27 is clear (plain
// class). False, with nothing written, when the reply is too short to hold
// byte 27.
constexpr size_t kVDetectReplyMin = 28;
bool ParseVDetectReply(const uint8_t* reply, size_t length, int32_t& typeCode, bool& plainClass);

// The device's side. A V detection request: 128 bytes announced at bytes
// 3-4, 0x01 at byte 0 and 0x60 at byte 22 (needs the whole frame).
bool IsVDetectRequest(const uint8_t* frame, size_t length);
// A V detection reply of 64 bytes: 0x01, its length at bytes 3-4, the type
// code at 24 and bit 4 of byte 27 set unless the device takes the plain class.
constexpr size_t kVDetectReplyBuiltSize = 64;
std::vector<uint8_t> BuildVDetectReply(uint8_t typeCode, bool plainClass);
