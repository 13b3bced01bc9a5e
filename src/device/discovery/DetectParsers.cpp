#include "discovery/DetectParsers.h"

#include "processor/s/ProcessorSInfo.h"
#include "processor/s/RcvLayoutSenderRecord.h"
#include "processor/s/ScDetectBack.h"

#include <atomic>
#include <cstring>

int32_t ProcessorSDetectTypeCode(const uint8_t* block, int32_t* typeCode)
{
    SScDetectBack reply;
    std::memcpy(reply.bytes, block, sizeof(reply.bytes));
    SRcvLayoutSenderRecord record = DefaultRcvLayoutSenderRecord();
    const int32_t rc = CProcessorSInfo::ParseDetectReply(&reply, &record);
    if (rc < 0)
        return rc;
    *typeCode = record.typeCode;
    return 0;
}

namespace {
std::atomic<SDetectReplyParser> g_sParser{&ProcessorSDetectTypeCode};
std::atomic<ZDetectReplyParser> g_zParser{nullptr};
} // namespace

void SetSDetectReplyParser(SDetectReplyParser parser) { g_sParser.store(parser); }
void SetZDetectReplyParser(ZDetectReplyParser parser) { g_zParser.store(parser); }
SDetectReplyParser GetSDetectReplyParser() { return g_sParser.load(); }
ZDetectReplyParser GetZDetectReplyParser() { return g_zParser.load(); }
