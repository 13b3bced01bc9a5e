#pragma once
// Quick detection of the module state of every card behind one output port
// (ids 0-3 of the 40-byte module-state record).
// The object lives for one detection on the caller's stack: BuildDetectPack,
// send (the caller writes the output port to byte 5), then ParseReply.
#include "rcvpacket/QuickDetectManBase.h"

class CQuickDetectManForModuleState : public CQuickDetectManBase {
public:
    static constexpr size_t kRecordSize = 40;
    static constexpr int32_t kFieldCount = 4;
    static constexpr uint8_t kSubCode = 10;

    // `deviceInfo` (borrowed) names the processor family, which decides the
    // head of the reply records.
    explicit CQuickDetectManForModuleState(IDeviceInfo* deviceInfo);

    // Builds the request for the listed field ids (every field with `all`)
    // into `pack` (at least kRequestBufferSize bytes): the addresses, then
    // the query signature, the sub-code 10, the extra bytes and one zero
    // byte; 14 + 2N + extraLength bytes for N requested bytes. False, with
    // nothing built, for null outputs, a null list without `all`, null extra
    // bytes with a length, an unknown id, more than 55 requested bytes or a
    // request beyond kRequestBufferSize bytes.
    bool BuildDetectPack(uint8_t* pack, int32_t* length, bool all, const int32_t* ids, int32_t count,
                         const uint8_t* extra, uint16_t extraLength);

    // One 40-byte record per complete 64-byte reply record whose head is
    // valid, into `records` (room for replyLength / 64 records of kRecordSize
    // bytes). 0xE0830001 without device information; E_FAIL for null
    // pointers, a reply of at most 9 bytes or a first payload length above
    // 55; 0xE0831243 for a bad first head (records and count untouched in
    // each case); else 0.
    int32_t ParseReply(const uint8_t* reply, int32_t replyLength, uint8_t* records, int32_t* count);
};
