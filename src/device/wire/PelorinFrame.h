#pragma once
// Bytes of the Pelorin link in both directions.
//
// Requests (host to processor): a 32-byte header, one piece of a serialised
// protobuf message and a one-byte checksum (8-bit sum of everything before
// it). Messages longer than one piece go out as several requests, each with
// the piece count and index in its header.
//
// Link frames (processor to host): 0xF6 0x00, the total length at bytes 3-4,
// the frame kind at byte 8 (1 answer, 2 or 3 notification), the command id
// at bytes 9-11, the request tag echoed at bytes 12-13, piece count and index
// at bytes 14-17, the payload from byte 18 and the checksum as last byte.
//
// Both parsers take untrusted bytes: they check every length before they
// read, tell a frame that is still incomplete from one that is wrong, and
// never allocate by a value read from the frame.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pelorin {

constexpr size_t kPieceBytes = 16000;          // payload bytes of one request piece
constexpr size_t kRequestHeaderBytes = 32;
constexpr size_t kRequestOverheadBytes = 33;   // header and checksum
constexpr size_t kMaxRequestFrameBytes = kPieceBytes + kRequestOverheadBytes;
constexpr uint32_t kFirstHeaderedId = 0x010100;  // ids whose requests carry bytes 16-31
constexpr uint32_t kLastHeaderedId = 0x070502;
constexpr uint16_t kModeAwaitAnswer = 1;
constexpr uint16_t kModeNoAnswer = 2;
// The piece count is a 16-bit header field.
constexpr uint32_t kMaxPieceCount = 0xFFFF;
constexpr size_t kMaxMessageBytes = size_t(kMaxPieceCount - 1) * kPieceBytes + (kPieceBytes - 1);

constexpr size_t kLinkHeaderBytes = 18;
constexpr size_t kLinkOverheadBytes = 19;      // header and checksum
constexpr size_t kMaxLinkFrameBytes = 0xFFFF;  // the length field is 16 bits
constexpr size_t kMaxLinkPayloadBytes = kMaxLinkFrameBytes - kLinkOverheadBytes;
constexpr uint8_t kKindAnswer = 1;
constexpr uint8_t kKindNotify = 2;
constexpr uint8_t kKindNotifyAlt = 3;

// Outcome of a parse.
enum class EFrameParse {
    Ok,
    Truncated,    // more bytes are needed for the frame its header announces
    Malformed,    // a field holds a value the format does not allow
    BadChecksum,  // complete, but the checksum byte does not match
    TooLong,      // the announced length is beyond the one-piece limit
};
const char* FrameParseText(EFrameParse e);

// 8-bit sum of n bytes.
uint8_t Checksum8(const uint8_t* data, size_t n);

// Pieces of a message of `length` bytes: length / 16000 + 1 (a multiple of
// 16000 ends with an empty piece; an empty message is one empty piece).
inline size_t PieceCount(size_t length) { return length / kPieceBytes + 1; }
inline size_t PieceOffset(size_t index) { return index * kPieceBytes; }
size_t PieceLength(size_t length, size_t index);

// True when requests with this id carry the command, tag and piece fields.
inline bool HasCommandHeader(uint32_t commandId)
{
    return commandId >= kFirstHeaderedId && commandId <= kLastHeaderedId;
}

// A fresh 16-bit tag for one request: the processor echoes it in its answer
// (bytes 12-13), which ties the answer to exactly this request. Tags run
// through a process-wide sequence, so two requests in flight never share one,
// and an answer that arrives after its request gave up cannot complete the
// next request of the same command.
uint16_t NextRequestTag();

struct SPelorinRequest {
    uint32_t commandId = 0;  // low 24 bits: main, sub, grand
    uint16_t mode = kModeAwaitAnswer;
    uint16_t tag = 0;
    uint16_t pieceCount = 1;
    uint16_t pieceIndex = 0;
};

// One request frame of n + 33 bytes.
std::vector<uint8_t> BuildRequestFrame(const SPelorinRequest& head, const uint8_t* payload, size_t n);

struct SPelorinRequestView {
    SPelorinRequest head;        // zero id, tag and pieces when bytes 16-31 are empty
    uint32_t frameLength = 0;    // bytes 3-6
    const uint8_t* payload = nullptr;
    size_t payloadLength = 0;
};

// Parses the request frame at the start of `data`. `consumed` is the frame's
// length once its length field is read and the whole frame is there (also
// for BadChecksum and Malformed, so a reader can step over that frame), the
// number of bytes needed in all on Truncated, and 0 while not even the
// length field is complete or the length itself is impossible.
EFrameParse ParseRequestFrame(const uint8_t* data, size_t size, SPelorinRequestView& out, size_t& consumed);

struct SPelorinLinkFrame {
    uint8_t kind = 0;
    uint32_t commandId = 0;
    uint16_t tag = 0;            // request bytes 19-20, echoed at 12-13
    uint16_t pieceCount = 0;
    uint16_t pieceIndex = 0;
    const uint8_t* payload = nullptr;
    size_t payloadLength = 0;
};

// One link frame; the payload must not exceed kMaxLinkPayloadBytes (a longer
// one is cut to that, and a consistency report is made).
std::vector<uint8_t> BuildLinkFrame(const SPelorinLinkFrame& frame);

// Parses the link frame at the start of `data`, as ParseRequestFrame does.
EFrameParse ParseLinkFrame(const uint8_t* data, size_t size, SPelorinLinkFrame& out, size_t& consumed);

// The 40-bit key by which an answer finds its request: byte 9 highest, then
// bytes 10-13 (command id, then the tag's low and high byte).
inline uint64_t AnswerKey(uint32_t commandId, uint16_t tag)
{
    return (uint64_t(commandId & 0xFFFFFF) << 16) | (uint64_t(tag & 0xFF) << 8) | uint64_t(tag >> 8);
}

} // namespace pelorin
