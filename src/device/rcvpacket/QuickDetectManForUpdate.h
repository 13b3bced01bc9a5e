#pragma once
// Quick detection of the update information of every card behind one output
// port (ids 0-10 of the 46-byte update-information record).
// The object lives for one detection on the caller's stack: BuildDetectPack,
// send (the caller writes the output port to byte 5), then ParseReply.
#include "rcvpacket/QuickDetectManBase.h"

class CQuickDetectManForUpdate : public CQuickDetectManBase {
public:
    static constexpr size_t kRecordSize = 46;
    static constexpr int32_t kFieldCount = 11;
    static constexpr uint8_t kSubCode = 9;

    // `deviceInfo` (borrowed) names the processor family, which decides the
    // head of the reply records.
    explicit CQuickDetectManForUpdate(IDeviceInfo* deviceInfo);

    // Builds the request for the listed field ids (every field with `all`)
    // into `pack` (at least kRequestBufferSize bytes): the addresses, then
    // the query signature, the sub-code 9, the extra bytes and one zero
    // byte; 14 + 2N + extraLength bytes for N requested bytes. False, with
    // nothing built, for null outputs, a null list without `all`, null extra
    // bytes with a length, an unknown id, more than 55 requested bytes or a
    // request beyond kRequestBufferSize bytes.
    bool BuildDetectPack(uint8_t* pack, int32_t* length, bool all, const int32_t* ids, int32_t count,
                         const uint8_t* extra, uint16_t extraLength);

    // One 46-byte record per complete 64-byte reply record whose head is
    // valid, into `records` (room for replyLength / 64 records of kRecordSize
    // bytes). 0xE0830001 without device information; 0xE0831241 for null
    // pointers, a reply of at most 9 bytes or a bad first record (records
    // and count untouched in each case); else 0.
    int32_t ParseReply(const uint8_t* reply, int32_t replyLength, uint8_t* records, int32_t* count);
};
