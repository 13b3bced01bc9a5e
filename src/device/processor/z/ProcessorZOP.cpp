#include "processor/z/ProcessorZOP.h"

#include "manager/DeviceInfo.h"
#include "manager/DeviceLink.h"
#include "manager/DeviceSetIO.h"

#include <tqcommon/Assert.h>
#include <tqcommon/ByteWriter.h>
#include <tqcommon/Clock.h>
#include <tqcommon/ResultCodes.h>

#include <vector>

namespace {

constexpr uint32_t kCmdDelay = 0x8004;
constexpr uint32_t kCmdCheckedControl = 0x8098;
constexpr uint16_t kAllSubAddresses = 0xFFFF;
constexpr int32_t kCheckedControlLength = 14;

} // namespace

CProcessorZOP::CProcessorZOP(CDeviceInfo* info, CDeviceSetIO* io) : CProcessorOP(info, io) {}

CProcessorZOP::~CProcessorZOP() = default;

void CProcessorZOP::InsertDelay(int32_t milliseconds)
{
    const int32_t deviceClass = m_pDeviceInfo ? m_pDeviceInfo->GetDeviceClass() : 0;
    if ((deviceClass == kClassNetTcp || deviceClass == kClassNetTcpAlt) && m_pIO) {
        tq::ByteWriter w;
        w.U16LE(uint16_t(milliseconds));
        std::vector<SCmdReply*> replies;
        m_pIO->SendCmdMulti({-1}, kCmdDelay, 0, kAllSubAddresses, 1, w.Data().data(), int32_t(w.Size()),
                            replies);
        ClearCmdReplies(replies);
        return;
    }
    if (milliseconds > 0)
        tq::SleepMs(milliseconds);
}

int32_t CProcessorZOP::DetectAll(const SPrcDetectFlag&)
{
    return hvn::E_NOT_OFFERED;
}

int32_t CProcessorZOP::DetectOne(int32_t, uint16_t)
{
    return hvn::E_NOT_OFFERED;
}

int32_t CProcessorZOP::SendCheckedControl(int32_t number)
{
    if (!m_pIO)
        return hvn::E_NULL_ARG;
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
    if (row->write) {
        const int32_t rc = row->write(record, w);
        if (rc != 0)
            return rc;
    }
    TQ_ASSERT(int32_t(w.Size()) == row->length);
    const void* data = w.Size() != 0 ? w.Data().data() : nullptr;
    if (row->subCode != 0)
        return SendCommandEx(row->code, row->subCode, data, int32_t(w.Size()), ids, count, 1);
    return SendCommand(row->code, data, int32_t(w.Size()), ids, count, 1);
}
