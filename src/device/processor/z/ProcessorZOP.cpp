/*
 * Detects the processors of a device set and sends them commands. A detect query returns raw
 * bytes, which are parsed into a new record; the record is checked against the expected type code
 * and then handed to the Z information, which holds the list. The exchanges with the device run
 * outside the manager's lock, and the lock is taken only to change the held processor records.
 * Settings share a single path that looks up a table row, lets it write the payload and sends the
 * result.
 */
#include "processor/z/ProcessorZOP.h"

#include "TQHVNDevice/ZProcessorRecord.h"
#include "manager/DeviceInfo.h"
#include "core/DeviceLink.h"
#include "manager/DeviceSetIO.h"
#include "core/OperationTable.h"
#include "processor/base/ManagerLock.h"
#include "processor/z/ProcessorZInfo.h"

#include <tqcommon/Assert.h>
#include <tqcommon/ByteWriter.h>
#include <tqcommon/Clock.h>
#include <tqcommon/ResultCodes.h>

#include <memory>
#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kCmdDetect = 0x8000;
constexpr int32_t kDetectPayloadLength = 46;
constexpr int32_t kDetectTimeoutMs = 500;
constexpr int32_t kDetectReplyCapacity = 4096;
constexpr uint8_t kDetectFlags = 2;
// Upper bound of the cascade walk: at most the numbers 0 to 254 are asked.
constexpr int32_t kCascadeLimit = 255;

constexpr uint32_t kCmdDelay = 0x8004;
constexpr uint32_t kCmdCheckedControl = 0x8098;
constexpr uint16_t kAllSubAddresses = 0xFFFF;
constexpr int32_t kCheckedControlLength = 14;

// Returns a record even when the parsing fails; the failure shows only through `result`. Callers
// therefore compare the type code before they keep the record.
std::unique_ptr<SZProcessorRecord> ParseRecord(const uint8_t* reply, size_t length, int32_t* result = nullptr)
{
    auto record = std::make_unique<SZProcessorRecord>();
    const int32_t rc = CProcessorZInfo::ParseDetectReply(reply, length, record.get());
    if (result)
        *result = rc;
    return record;
}

} // namespace

// The launcher is built from m_pTable, not from the parameter, so it also gets the global table
// when `table` is null. This needs m_pTable to be declared before m_launcher.
CProcessorZOP::CProcessorZOP(CDeviceInfo* info, CDeviceSetIO* io, COperationTable* table)
    : CProcessorOP(info, io), m_pTable(table ? table : &COperationTable::Global()), m_launcher(m_pTable)
{
}

CProcessorZOP::~CProcessorZOP()
{
    // The destructor body runs before members and base are destroyed, so a worker still running
    // finds the whole object intact until it ends.
    m_launcher.Join();
}

// The cast is unchecked: m_pZInfo has to point to a CProcessorZInfo or be null.
CProcessorZInfo* CProcessorZOP::ZInfo() const
{
    return m_pZInfo ? static_cast<CProcessorZInfo*>(m_pZInfo) : nullptr;
}

void CProcessorZOP::InsertDelay(int32_t milliseconds)
{
    // Without device information the class counts as 0, which leads to the local sleep.
    const int32_t deviceClass = m_pDeviceInfo ? m_pDeviceInfo->GetDeviceClass() : 0;
    if ((deviceClass == kClassNetTcp || deviceClass == kClassNetTcpAlt) && m_pIO) {
        tq::ByteWriter w;
        // The pause travels as 16 bits, low byte first: 500 ms goes out as F4 01. The range of the
        // frame is 0 to 65535 ms.
        w.U16LE(uint16_t(milliseconds));
        std::vector<SCmdReply*> replies;
        m_pIO->SendCmdMulti({-1}, kCmdDelay, 0, kAllSubAddresses, 1, w.Data().data(), int32_t(w.Size()),
                            replies);
        // The answers are not looked at, but the reply objects still have to be released.
        ClearCmdReplies(replies);
        return;
    }
    if (milliseconds > 0)
        tq::SleepMs(milliseconds);
}

// --- detection ------------------------------------------------------------------------

int32_t CProcessorZOP::QueryDetect(int32_t number, uint16_t selector, std::vector<uint8_t>& reply)
{
    uint8_t payload[kDetectPayloadLength] = {};
    // The selector fills the first two bytes, low byte first; the other 44 stay zero. The callers
    // have already checked m_pIO.
    payload[0] = uint8_t(selector);
    payload[1] = uint8_t(selector >> 8);
    reply.assign(kDetectReplyCapacity, 0);
    int32_t length = kDetectReplyCapacity;
    const int32_t rc = m_pIO->QueryCmd(number, kCmdDetect, 0, 0, kDetectFlags, payload, kDetectPayloadLength,
                                       kDetectTimeoutMs, reply.data(), &length);
    // On success the buffer is cut to the received length, held within 0 and 4096. On failure it
    // keeps its full size, so callers must test the result before reading it.
    if (rc >= 0)
        reply.resize(size_t(std::max(0, std::min(length, kDetectReplyCapacity))));
    return rc;
}

void CProcessorZOP::ClearCardData()
{
    m_pDeviceInfo->ClearReceiverDetectData();
    m_pDeviceInfo->ClearFuncCardDetectData();
    m_pDeviceInfo->ClearModuleStateData();
    m_pDeviceInfo->ClearModuleMonitorData();
}

int32_t CProcessorZOP::DetectAll(const SPrcDetectFlag& param)
{
    CProcessorZInfo* zInfo = ZInfo();
    if (!m_pDeviceInfo || !m_pIO || !zInfo)
        return hvn::E_NULL_ARG;
    const bool clearFirst = param.clearFirst != 0;
    const int32_t deviceClass = m_pDeviceInfo->GetDeviceClass();
    const bool cascade = deviceClass == kClassSingle || deviceClass == kClassNetTcp || deviceClass == kClassNetUdp;
    const bool network = deviceClass == kClassNetTcpAlt || deviceClass == kClassNetUdpAlt;
    // Any other class has no detection: the old records go, the card data only if the flag asks
    // for it.
    if (!cascade && !network) {
        CManagerLock lock(ManagerServices());
        m_pDeviceInfo->ClearProcessorDetectData();
        if (clearFirst)
            ClearCardData();
        return 1;
    }
    if (clearFirst)
        ClearCardData();

    // The records are collected first and swapped in under the manager's
    // lock, so a reader never sees the list change during an exchange.
    std::vector<std::unique_ptr<SZProcessorRecord>> found;
    const uint32_t expectedType = uint32_t(m_pDeviceInfo->GetTypeCode());
    int32_t result = 0;
    if (cascade) {
        // A set of sub-type 1 is asked for a single processor, number 0.
        const int32_t limit = m_pDeviceInfo->GetSubType() == 1 ? 1 : kCascadeLimit;
        std::vector<uint8_t> reply;
        for (int32_t i = 0; i < limit; ++i) {
            // The walk stops at the first failure and returns its code, yet the records found
            // before it are kept. If numbers 0 to 2 answer without a last mark and 3 fails, three
            // records are stored along with the error.
            result = QueryDetect(i, 0, reply);
            if (result < 0)
                break;
            std::unique_ptr<SZProcessorRecord> record = ParseRecord(reply.data(), reply.size());
            if (record->typeCode != expectedType) {
                result = hvn::E_MODEL_DIFFERS;
                break;
            }
            record->processorNumber = uint32_t(i);
            // Read before the move below, which leaves `record` empty.
            const bool last = record->flags.a6 != 0;
            found.push_back(std::move(record));
            // A query may succeed with a positive value; the result is brought back to 0.
            result = 0;
            if (last)
                break;
        }
    } else {
        uint8_t payload[kDetectPayloadLength] = {};
        std::vector<SCmdReply*> replies;
        const int32_t exchanged = m_pIO->QueryCmdMulti({-1}, kCmdDetect, 0, 0, kDetectFlags, payload,
                                                       kDetectPayloadLength, kDetectTimeoutMs, replies);
        if (exchanged == 0) {
            result = hvn::E_CMD_REFUSED;
        } else if (replies.empty()) {
            result = hvn::E_NO_PRC_ANSWER;
        } else {
            // An unusable reply or one of another type is skipped without dropping the others; the
            // result then tells that the list is incomplete.
            bool every = true;
            for (const SCmdReply* r : replies) {
                if (r->result < 0 || !r->pData || r->dataLength <= 0) {
                    every = false;
                    continue;
                }
                std::unique_ptr<SZProcessorRecord> record = ParseRecord(r->pData, size_t(r->dataLength));
                if (record->typeCode != expectedType) {
                    every = false;
                    continue;
                }
                record->processorNumber = uint32_t(r->id);
                found.push_back(std::move(record));
            }
            result = every ? 0 : hvn::E_SOME_UNUSABLE;
        }
        // Released only now, since the parsing above reads the reply data in place.
        ClearCmdReplies(replies);
    }

    {
        CManagerLock lock(ManagerServices());
        // The old list goes even when nothing was found, so after a failed detection no outdated
        // processors remain.
        m_pDeviceInfo->ClearProcessorDetectData();
        for (auto& record : found)
            zInfo->AddRecord(record.release());
    }
    if (!clearFirst)
        ClearCardData();
    return result;
}

int32_t CProcessorZOP::DetectOne(int32_t number, uint16_t selector)
{
    CProcessorZInfo* zInfo = ZInfo();
    if (!m_pDeviceInfo || !m_pIO || !zInfo)
        return hvn::E_NULL_ARG;
    std::vector<uint8_t> reply;
    const int32_t rc = QueryDetect(number, selector, reply);
    if (rc < 0)
        return rc;
    // Only the low byte decides: 0x0200 asks for basic information, 0x0103 for a detail group.
    if ((selector & 0xFF) != 0) {
        CManagerLock lock(ManagerServices());
        // Looked up after the exchange and under the lock, because the record may have been
        // replaced while the query was running.
        SZProcessorRecord* held = zInfo->GetInfoById(number);
        if (!held)
            return hvn::E_NO_DEVICE_OBJECT;
        return zInfo->ParseDetailReply(reply.data(), reply.size(), held);
    }
    int32_t result = 0;
    std::unique_ptr<SZProcessorRecord> record = ParseRecord(reply.data(), reply.size(), &result);
    if (record->typeCode != uint32_t(m_pDeviceInfo->GetTypeCode()))
        return hvn::E_REPLY_MISMATCH;
    {
        CManagerLock lock(ManagerServices());
        // The merge has to come before the removal, as `held` points to the very record that is
        // removed next. Its result replaces that of the parsing.
        if (const SZProcessorRecord* held = zInfo->GetInfoById(number))
            result = zInfo->MergeDetailFields(record.get(), held);
        zInfo->RemoveRecordById(number);
        record->processorNumber = uint32_t(number);
        zInfo->AddRecord(record.release());
    }
    m_pDeviceInfo->RemoveReceivers(number, -1, -1);
    return result;
}

int32_t CProcessorZOP::SendCheckedControl(int32_t number)
{
    if (!m_pIO)
        return hvn::E_NULL_ARG;
    // The initialiser sets two bytes and the language zeroes the other twelve.
    uint8_t payload[kCheckedControlLength] = {0x01, 0x25};
    return m_pIO->SendCmd(number, kCmdCheckedControl, 0, 0, 2, payload, kCheckedControlLength);
}

int32_t CProcessorZOP::SendSetting(EZSetting op, const void* record, const int32_t* ids, int32_t count)
{
    const SSettingRow* row = SettingRow(op);
    if (!row)
        return hvn::E_BAD_ARG;
    if (row->takesRecord && !record)
        return hvn::E_BAD_ARG;
    tq::ByteWriter w(size_t(row->length));
    // A row without a writer sends an empty payload. A writer that refuses the record ends the
    // call here, before anything is sent.
    if (row->write) {
        const int32_t rc = row->write(record, w);
        if (rc != 0)
            return rc;
    }
    // Guards the table: the bytes written must match the length given in the row.
    TQ_ASSERT(int32_t(w.Size()) == row->length);
    const void* data = w.Size() != 0 ? w.Data().data() : nullptr;
    // Sub-code 0 means the row has none, and the plain command form is used.
    if (row->subCode != 0)
        return SendCommandEx(row->code, row->subCode, data, int32_t(w.Size()), ids, count, 1);
    return SendCommand(row->code, data, int32_t(w.Size()), ids, count, 1);
}
