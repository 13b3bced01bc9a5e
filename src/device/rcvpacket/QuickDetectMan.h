#pragma once
// Quick detection of the receiving cards' information records: reads the
// chosen fields (ids 0-86) of the 372-byte record of every card behind one
// output port. The object lives for one detection on the caller's stack:
// BuildDetectPack, send (the caller writes the output port to byte 5), then
// ParseReply on the reply.
#include "rcvpacket/QuickDetectManBase.h"

#include "TQHVNDevice/RcvDetectData.h"

class CQuickDetectMan : public CQuickDetectManBase {
public:
    static constexpr int32_t kFieldCount = 87;

    // `deviceInfo` (borrowed) names the processor family, which decides the
    // head of the reply records.
    explicit CQuickDetectMan(IDeviceInfo* deviceInfo);

    // Builds the request for the listed field ids (any order, sent in id
    // order) into `pack` (at least kRequestBufferSize bytes); the request is
    // 8 + 2N bytes for N requested bytes. False, with nothing built, for
    // null outputs or list, an unknown id, or more than 55 requested bytes.
    bool BuildDetectPack(uint8_t* pack, int32_t* length, const int32_t* ids, int32_t count);

    // One record per complete 64-byte reply record whose head is valid, the
    // fields of the request at their places and every other byte 0, then
    // adjusted by its card type. `records` has room for replyLength / 64
    // records. 0xE0830001 without device information; 0xE0831241 for null
    // pointers, a reply of at most 9 bytes or a bad first record (records
    // and count untouched); else 0.
    int32_t ParseReply(const uint8_t* reply, int32_t replyLength, SRcvDetectData* records, int32_t* count);

    // The adjustment of a decoded record by its type code, valid length and
    // version (part of ParseReply).
    static void AdjustRecord(uint8_t* record);
};
