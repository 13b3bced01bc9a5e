#pragma once
// Quick detection of the module information of every card behind one output
// port (ids 0-14 of the 44-byte module-information record). Fields are
// stored in id order with their full lengths, so a later field overwrites
// what it shares with an earlier one: id 12 (kept at 33) overwrites the second
// byte of id 11, id 13 (kept at 34) the second byte of id 12, id 14 (kept at
// 22) the first byte of id 7.
// The object lives for one detection on the caller's stack: BuildDetectPack,
// send (the caller writes the output port to byte 5), then ParseReply.
#include "rcvpacket/QuickDetectManBase.h"

class CQuickDetectManForModuleInfo : public CQuickDetectManBase {
public:
    static constexpr size_t kRecordSize = 44;
    static constexpr int32_t kFieldCount = 15;
    static constexpr uint8_t kSubCode = 8;

    // `deviceInfo` (borrowed) names the processor family, which decides the
    // head of the reply records.
    explicit CQuickDetectManForModuleInfo(IDeviceInfo* deviceInfo);

    // Builds the request for the listed field ids (every field with `all`)
    // into `pack` (at least kRequestBufferSize bytes): the addresses, then
    // the query signature, the sub-code 8, the extra bytes and one zero
    // byte; 14 + 2N + extraLength bytes for N requested bytes. False, with
    // nothing built, for null outputs, a null list without `all`, null extra
    // bytes with a length, an unknown id, more than 55 requested bytes or a
    // request beyond kRequestBufferSize bytes.
    bool BuildDetectPack(uint8_t* pack, int32_t* length, bool all, const int32_t* ids, int32_t count,
                         const uint8_t* extra, uint16_t extraLength);

    // One 44-byte record per complete 64-byte reply record whose head is
    // valid, into `records` (room for replyLength / 64 records of kRecordSize
    // bytes). 0xE0830001 without device information; E_FAIL for null
    // pointers or a reply of at most 9 bytes; 0xE0831243 for a bad first head
    // or a first payload length above 55 (records and count untouched in
    // each case); else 0.
    int32_t ParseReply(const uint8_t* reply, int32_t replyLength, uint8_t* records, int32_t* count);
};
