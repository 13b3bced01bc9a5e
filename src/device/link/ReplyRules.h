#pragma once
// Reply-completion rules shared by the chains: what a received frame that
// passed the match conditions does to its transaction, by command code.
//
//   0x8081  multi-frame read; byte 0 0xEE (S/Z also byte 4 0x38); bit 0 of
//           byte 7 set means more frames follow (the variants differ in
//           what they store and in the last frame, see EVariant);
//   0x8083  store the expected size from byte 19 (V: 24); progress kind 13;
//           complete when the expected count is stored;
//   0x808C  store the expected size from byte 14; progress kind 18;
//           complete when the expected count is stored;
//   0x80C4  ignored by the TCP V handler, otherwise as any other;
//   other   store the whole frame; complete.
// A frame too short for the bytes a rule reads is ignored.
#include <cstdint>

class STransaction;

namespace replyrules {

enum class EVariant {
    TcpZ,    // TCP chain, Z protocol: the last 0x8081 frame completes unstored
    TcpV,    // TCP chain, V protocol: as TcpZ; stored multi-frame parts restart the deadline
    UdpSZ,   // UDP chain S and Z, and the old TCP link: every 0x8081 frame is stored
    UdpV,    // UDP chain V: 0x8081 bits 0-1 of byte 7: 3 store, 2 complete unstored
};

struct SOutcome {
    bool complete = false;     // the transaction is complete
    bool stored = false;       // one reply was appended
    bool restartTimer = false; // the transaction's deadline starts again
    int progressKind = 0;      // 13 or 18: report replies / count under that kind
    int32_t replies = 0;
    int32_t count = 0;
};

SOutcome Apply(EVariant variant, STransaction& transaction, const uint8_t* frame, uint32_t length);

// True when every match condition (offset, expected byte) holds for the
// frame; a condition beyond the frame's end does not hold.
bool MatchesConditions(STransaction& transaction, const uint8_t* frame, uint32_t length);

} // namespace replyrules
