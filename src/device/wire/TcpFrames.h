#pragma once
// The frames of the TCP links: the hello the host sends after every
// reconnect, the keep-alive in its two header modes, and the link frame
// (first 16-bit value 0x00F6) that carries replies and notifications.
#include <array>
#include <cstdint>

namespace tcpframe {

constexpr uint32_t kHelloLength = 17;
// Header modes: a link kind with bit 2 set (V and Pelorin processors) reads
// 8-byte headers with the length at bytes 3-4; the others 4-byte headers with
// the length at bytes 2-3.
constexpr uint32_t kShortHeader = 4;
constexpr uint32_t kLongHeader = 8;
// Link frame: 18 header bytes, the payload, one checksum byte.
constexpr uint32_t kLinkHeaderLength = 18;
constexpr uint32_t kLinkMinLength = kLinkHeaderLength + 1;
constexpr uint32_t kMaxFrameLength = 0xFFFF;

// Link-frame kinds (byte 8).
constexpr uint8_t kKindReply = 1;
constexpr uint8_t kKindNotify = 2;
constexpr uint8_t kKindNotifyAlt = 3;

uint32_t HeaderLengthForLinkKind(int32_t linkKind);

// 0x82 0x00, 0, length 17 at bytes 3-4, zeros, the host type in byte 16.
std::array<uint8_t, kHelloLength> BuildHello(int32_t hostType);

// 99 99 04 00 (4-byte mode) or 99 99 00 08 00 00 00 00 (8-byte mode); the
// returned length is the header length.
uint32_t BuildKeepAlive(uint32_t headerLength, uint8_t out[kLongHeader]);

// The device's echo of a keep-alive: first 32-bit value 0x00049999 in
// 4-byte mode; masked with 0xFF00FFFF equal to 0x08009999 in 8-byte mode.
// Needs 4 bytes.
bool IsKeepAliveEcho(const uint8_t* head, uint32_t headerLength);

// Length field of a frame that is not a link frame: bytes 2-3 in 4-byte
// mode, bytes 3-4 in 8-byte mode. Needs headerLength bytes.
uint32_t GenericFrameLength(const uint8_t* head, uint32_t headerLength);

// 8-bit wrapping sum.
uint8_t ByteSum(const uint8_t* data, uint32_t length);

// What a complete, checked link frame carries.
struct SLinkFrame {
    uint8_t kind = 0;
    uint64_t replyKey = 0;   // bytes 9-13, byte 9 highest (replies)
    int32_t notifyId = 0;    // bytes 9-11, byte 9 highest (notifications)
    uint16_t fragmentCount = 0;
    uint16_t fragmentIndex = 0;
    const uint8_t* payload = nullptr;
    uint32_t payloadLength = 0;
};

// Reads a link frame of exactly `length` bytes: false when it does not begin
// with F6 00, is shorter than 19 bytes, its length field differs from
// `length` or its checksum is wrong.
bool DecodeLinkFrame(const uint8_t* frame, uint32_t length, SLinkFrame& out);

} // namespace tcpframe
