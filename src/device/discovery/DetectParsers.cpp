#include "discovery/DetectParsers.h"

#include "processor/s/ProcessorSInfo.h"
#include "TQHVNDevice/RcvLayoutSenderRecord.h"
#include "processor/s/ScDetectBack.h"
#include "processor/z/ProcessorZInfo.h"
#include "TQHVNDevice/ZProcessorRecord.h"

#include <tqcommon/ResultCodes.h>

#include <atomic>
#include <cstring>
#include <memory>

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

int32_t ProcessorZDetectTypeCode(const uint8_t* data, size_t length, int32_t* typeCode, uint8_t* classFlag)
{
    if (!typeCode || !classFlag)
        return hvn::E_NULL_ARG;
    auto record = std::make_unique<SZProcessorRecord>(); // zero-filled; too large for the stack
    const int32_t rc = CProcessorZInfo::ParseDetectReply(data, length, record.get());
    if (rc < 0)
        return rc;
    *typeCode = int32_t(record->typeCode);
    // No field of the Z record is named as the plain-class byte. The S
    // family takes its plain-class byte from the flag that marks the last
    // processor of a chain, so the Z counterpart is the end-of-cascade flag:
    // set keeps the alternative class, clear gives the plain class.
    *classFlag = record->flags.a6;
    return 0;
}

namespace {
std::atomic<SDetectReplyParser> g_sParser{&ProcessorSDetectTypeCode};
std::atomic<ZDetectReplyParser> g_zParser{&ProcessorZDetectTypeCode};
} // namespace

void SetSDetectReplyParser(SDetectReplyParser parser) { g_sParser.store(parser); }
void SetZDetectReplyParser(ZDetectReplyParser parser) { g_zParser.store(parser); }
SDetectReplyParser GetSDetectReplyParser() { return g_sParser.load(); }
ZDetectReplyParser GetZDetectReplyParser() { return g_zParser.load(); }
