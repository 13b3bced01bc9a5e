#pragma once
// S-family processor information. Only the detection-reply parser exists so
// far; it is a non-member operation shared by the S operations and the
// device discovery.
#include <cstdint>

struct SScDetectBack;
struct SRcvLayoutSenderRecord;

class CProcessorSInfo {
public:
    // Fills every field of the record from the reply except its id, which
    // the caller sets. Returns 0; a missing reply or record is a consistency
    // failure and returns E_NULL_ARG.
    static int32_t ParseDetectReply(const SScDetectBack* reply, SRcvLayoutSenderRecord* record);
};
