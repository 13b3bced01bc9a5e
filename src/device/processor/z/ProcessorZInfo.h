#pragma once
// Z-family processor information. So far only its reply parsers exist: the
// basic information reply and the detail reply of a Z processor, both a
// chain of typed blocks (see ZBlockChain.h), and the carry-over of the
// detail fields from an older record. They keep no state.
#include <cstddef>
#include <cstdint>

struct SZProcessorRecord;

class CProcessorZInfo {
public:
    // Parses a basic information reply (the reply frame from its byte 4)
    // into a zero-filled record; the processor number is left to the caller.
    // Returns 0, E_MALFORMED for a malformed chain or a chain without any
    // block this reply is known to carry (the record is then untouched), or
    // E_NULL_ARG without a record. The device discovery uses it to learn a
    // processor's type code.
    static int32_t ParseDetectReply(const uint8_t* reply, size_t length, SZProcessorRecord* record);

    // Parses a detail reply into an existing record, filling only the
    // detail groups. Same results as ParseDetectReply.
    int32_t ParseDetailReply(const uint8_t* reply, size_t length, SZProcessorRecord* record);

    // Copies the detail groups that outlive a new basic reply (blocks 19,
    // 20, 21, 24, 35, 37, part of 38, 39, 43, 46) from the old record into
    // the new one. E_FAIL when either record is missing, else 0.
    int32_t MergeDetailFields(SZProcessorRecord* newRecord, const SZProcessorRecord* oldRecord);
};
