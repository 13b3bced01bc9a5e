#pragma once
// Reading the function card's reply frames out of a processor's reply.
#include "TQHVNDevice/FuncCardTypes.h"
#include "tqcommon/ZeroPaddedBytes.h"

#include <cstddef>
#include <cstdint>

// A received reply buffer, read at fixed offsets: bytes past the buffer read as 0.
using CFuncCardFrame = tq::ZeroPaddedBytes;

// Where the card's frame starts in a processor's reply, by processor family.
// `replyLength` is the number of bytes received; the buffer (`replySize`
// bytes, zero past the reply) is what the frame may be read from.
enum class EFuncCardReplyCheck {
    Detection,     // detection: sub-type 1 before the type tests; other types accepted
    Readback,      // read-backs: types 2 and 4 first; other types refused
    NameReadback,  // name read-back: as Readback, but type 16 needs the marker, not a length
};

// True when the reply is accepted; `frameStart` receives the frame's offset.
// For the read-backs an unknown processor type sets `unknownType`.
bool LocateFuncCardFrame(EFuncCardReplyCheck check, int32_t processorType, int32_t subType,
                         const uint8_t* reply, size_t replySize, int32_t replyLength, size_t& frameStart,
                         bool* unknownType = nullptr);

// Fills a zeroed record from the card's frame (format A, B or C by frame byte
// 13). Processor, port and card index are left to the caller.
void ParseFuncCardFrame(const CFuncCardFrame& frame, SFuncCardInfo& record);

// The relay timing payload (176 bytes) <-> one 123-byte timing group.
constexpr int kRelayTimingPayloadSize = 176;
void EncodeRelayTiming(const SRelayTimingGroup& group, uint8_t out[kRelayTimingPayloadSize]);
// Decodes into the group chosen by byte 0 (low nibble all set: 0, else bit 4:
// 1, bit 5: 2, bit 6: 3); none of these reports a consistency failure and
// fills group 0. Returns the group index.
int DecodeRelayTiming(const CFuncCardFrame& payload, SRelayTimingGroup groups[4]);

// The automatic relay control payload (64 bytes).
constexpr int kRelayAutoPayloadSize = 64;
void EncodeRelayAutoCtrl(const SRelayAutoCtrlCondition& condition, uint8_t out[kRelayAutoPayloadSize]);

// The factory brightness curve (1040 bytes) and luxmeter table (544 bytes).
void BuildDefaultBrightCurve(uint8_t out[kFuncCardBrightCurveSize]);
void BuildDefaultLuxmeterTable(uint8_t out[kFuncCardLuxmeterTableSize]);
