#include "processor/s/ProcessorSOP.h"

#include <cstring>
#include <memory>

#include "TQHVNDevice/RcvLayoutSenderRecord.h"
#include "manager/DeviceInfo.h"
#include "processor/base/ManagerLock.h"
#include "manager/DeviceSetIO.h"
#include "core/OperationTable.h"
#include "processor/s/ProcessorSInfo.h"
#include "processor/s/ScDetectBack.h"
#include "tqcommon/Clock.h"
#include "tqcommon/ResultCodes.h"

namespace {

constexpr uint32_t kCmdDetect = 0x8000;
constexpr int32_t kDetectTimeoutMs = 500;
constexpr int32_t kDetectReplyCapacity = 4096;
constexpr uint8_t kDetectFlags = 2;
// Processors of one serial chain.
constexpr int32_t kChainLength = 15;

SRcvLayoutSenderRecord* ParseRecord(const uint8_t* reply, int32_t length)
{
    SScDetectBack back;
    std::memset(&back, 0, sizeof(back));
    if (reply && length > 0)
        std::memcpy(back.bytes, reply, size_t(length < kScDetectBackLength ? length : kScDetectBackLength));
    auto* record = new SRcvLayoutSenderRecord(DefaultRcvLayoutSenderRecord());
    CProcessorSInfo::ParseDetectReply(&back, record);
    return record;
}

} // namespace

CProcessorSOP::CProcessorSOP(CDeviceInfo* info, CDeviceSetIO* io, COperationTable* table)
    : CProcessorOP(info, io), m_pTable(table ? table : &COperationTable::Global()), m_launcher(m_pTable)
{
}

CProcessorSOP::~CProcessorSOP()
{
    m_launcher.Join();
}

void CProcessorSOP::InsertDelay(int32_t milliseconds)
{
    if (milliseconds > 0)
        tq::SleepMs(milliseconds);
}

// --- targets and sends ------------------------------------------------------------

uint8_t CProcessorSOP::TargetByte(int32_t id, uint8_t all) const
{
    if (IsAllProcessors(id))
        return all;
    if (m_pDeviceInfo && (m_pDeviceInfo->GetDeviceClass() & 2))
        return 0;
    return static_cast<uint8_t>(static_cast<uint32_t>(id) << 4);
}

uint8_t CProcessorSOP::TargetId(int32_t id, uint8_t all) const
{
    if (IsAllProcessors(id))
        return all;
    if (m_pDeviceInfo && (m_pDeviceInfo->GetDeviceClass() & 2))
        return 0;
    return static_cast<uint8_t>(id);
}

int32_t CProcessorSOP::SendSingle(int32_t id, uint32_t cmd, const uint8_t* data, int32_t length)
{
    if (!m_pIO)
        return hvn::E_NULL_ARG;
    return m_pIO->SendCmd(id, cmd, 0, 0, 0, data, length);
}

int32_t CProcessorSOP::SendToProcessors(uint32_t cmd, const void* data, int32_t length, const int32_t* ids,
                                        int32_t count)
{
    if (!m_pIO)
        return E_FAIL;
    std::vector<int32_t> targets;
    if (count == 1 && ids && IsAllProcessors(ids[0]))
        targets.push_back(-1);
    else if (count > 0 && ids)
        targets.assign(ids, ids + count);
    std::vector<SCmdReply*> replies;
    const int32_t records = m_pIO->SendCmdMulti(targets, cmd, 0, 0, 0, data, length, replies);
    if (!targets.empty() && records == 0) {
        ClearCmdReplies(replies);
        return E_FAIL;
    }
    bool failed = false;
    bool succeeded = false;
    for (const SCmdReply* r : replies)
        (r->result < 0 ? failed : succeeded) = true;
    ClearCmdReplies(replies);
    if (!failed)
        return 0;
    return succeeded ? hvn::E_MIXED_RESULTS : E_FAIL;
}

// --- detection ------------------------------------------------------------------------

void CProcessorSOP::ClearCardData()
{
    if (!m_pDeviceInfo)
        return;
    m_pDeviceInfo->ClearReceiverDetectData();
    m_pDeviceInfo->ClearFuncCardDetectData();
    m_pDeviceInfo->ClearModuleStateData();
    m_pDeviceInfo->ClearModuleMonitorData();
}

SRcvLayoutSenderRecord* CProcessorSOP::QueryRecord(int32_t id, int32_t* result)
{
    std::vector<uint8_t> reply(kDetectReplyCapacity, 0);
    int32_t length = kDetectReplyCapacity;
    *result = m_pIO->QueryCmd(id, kCmdDetect, 0, 0, kDetectFlags, nullptr, 0, kDetectTimeoutMs, reply.data(),
                              &length);
    if (*result < 0)
        return nullptr;
    return ParseRecord(reply.data(), length);
}

int32_t CProcessorSOP::DetectAll(const SPrcDetectFlag& param)
{
    if (!m_pDeviceInfo || !m_pIO || !m_pSInfo)
        return hvn::E_NULL_ARG;
    // The records are collected first and swapped in under the manager's
    // lock, so a reader never sees the list change during an exchange.
    std::vector<std::unique_ptr<SRcvLayoutSenderRecord>> found;
    const int32_t expectedType = m_pDeviceInfo->GetTypeCode();
    const bool clearFirst = param.clearFirst != 0;
    if (clearFirst)
        ClearCardData();

    int32_t result = 0;
    const int32_t deviceClass = m_pDeviceInfo->GetDeviceClass();
    if (deviceClass == 17 || deviceClass == 33 || deviceClass == 0) {
        bool mismatch = false;
        for (int32_t i = 0; i < kChainLength; ++i) {
            int32_t rc = 0;
            std::unique_ptr<SRcvLayoutSenderRecord> record(QueryRecord(i, &rc));
            if (!record) {
                result = rc;
                break;
            }
            if (record->typeCode != expectedType) {
                mismatch = true;
                continue;
            }
            record->id = i;
            const bool last = (record->statusFlags & 2u) != 0;
            found.push_back(std::move(record));
            if (last)
                break;
        }
        if (result >= 0)
            result = mismatch ? hvn::E_MODEL_DIFFERS : 0;
    } else {
        std::vector<SCmdReply*> replies;
        const int32_t records = m_pIO->QueryCmdMulti({-1}, kCmdDetect, 0, 0, kDetectFlags, nullptr, 0,
                                                     kDetectTimeoutMs, replies);
        if (records == 0) {
            result = hvn::E_MULTI_REFUSED;
        } else if (replies.empty()) {
            result = hvn::E_NO_PRC_ANSWER;
        } else {
            bool allMatched = true;
            for (const SCmdReply* r : replies) {
                if (r->result < 0 || !r->pData || r->dataLength <= 0) {
                    allMatched = false;
                    continue;
                }
                std::unique_ptr<SRcvLayoutSenderRecord> record(ParseRecord(r->pData, r->dataLength));
                if (record->typeCode != expectedType) {
                    allMatched = false;
                    continue;
                }
                record->id = r->id;
                found.push_back(std::move(record));
            }
            result = allMatched ? 0 : hvn::E_SOME_UNUSABLE;
        }
        ClearCmdReplies(replies);
    }

    {
        CManagerLock lock(ManagerServices());
        m_pDeviceInfo->ClearProcessorDetectData();
        for (auto& record : found)
            m_pSInfo->AddRecord(record.release());
    }
    if (!clearFirst)
        ClearCardData();
    return result;
}

int32_t CProcessorSOP::DetectOne(int32_t id)
{
    if (!m_pDeviceInfo || !m_pIO || !m_pSInfo)
        return hvn::E_NULL_ARG;
    int32_t rc = 0;
    std::unique_ptr<SRcvLayoutSenderRecord> record(QueryRecord(id, &rc));
    CManagerLock lock(ManagerServices());
    m_pSInfo->RemoveRecord(id);
    if (!record)
        return rc;
    if (record->typeCode != m_pDeviceInfo->GetTypeCode())
        return hvn::E_MODEL_DIFFERS;
    record->id = id;
    m_pSInfo->AddRecord(record.release());
    return rc;
}
