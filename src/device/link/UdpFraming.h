#pragma once
// How many bytes make one reply frame on the UDP chain. A frame may come in
// several datagrams; they are gathered until at least this many bytes are
// there.
#include <cstdint>

namespace udpframe {

// Too few bytes gathered to read the length field: gather more.
constexpr uint32_t kNeedMore = 0;
// The length field is shorter than the header that holds it: the frame is
// malformed and is dropped.
constexpr uint32_t kMalformed = 0xFFFFFFFFu;

// Frame length for a transaction of `protocolType` and `command`, from the
// first `gathered` bytes of the frame; `datagramLength` is the length of the
// last datagram, which is the frame when the protocol has no length field.
//   1 (S), command 0x8000 with the magic at bytes 4-11: LE16 at bytes 2-3;
//   1 (S), command 0x8081: bytes 2-3 big-endian;
//   1 (S) otherwise, and unknown types: the datagram;
//   2 (Z): LE16 at bytes 2-3;
//   4 (V): LE16 at bytes 3-4.
uint32_t FrameLength(int32_t protocolType, uint32_t command, const uint8_t* frame, uint32_t gathered,
                     uint32_t datagramLength);

// An acknowledgement datagram begins with 0xEF.
inline bool IsAcknowledge(const uint8_t* frame, uint32_t gathered) { return gathered > 0 && frame[0] == 0xEF; }

} // namespace udpframe
