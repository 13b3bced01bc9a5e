#include "processor/base/ProcessorOP.h"

#include <vector>

#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/IProcessorSOP.h"
#include "TQHVNDevice/IProcessorVOP.h"
#include "TQHVNDevice/IProcessorZOP.h"
#include "manager/DeviceInfo.h"
#include "core/DeviceLink.h"
#include "manager/DeviceSetIO.h"
#include "processor/s/ProcessorSInfo.h"
#include "tqcommon/ResultCodes.h"

namespace {

constexpr uint32_t kCmdLockScreen = 0x8006;
constexpr uint32_t kCmdShowScreen = 0x8007;

} // namespace

CProcessorOP::CProcessorOP(CDeviceInfo* info, CDeviceSetIO* io) : m_pDeviceInfo(info), m_pIO(io)
{
    if (!info)
        return;
    m_pReceiverInfo = info->GetReceiverInfo();
    m_pFuncCardInfo = info->GetFuncCardInfo();
    m_pProcessorInfo = info->GetProcessorInfo();
    if (m_pProcessorInfo) {
        if (IProcessorSInfo* s = m_pProcessorInfo->GetProcessorSInfo())
            m_pSInfo = static_cast<CProcessorSInfo*>(s);
        m_pZInfo = m_pProcessorInfo->GetProcessorZInfo();
        m_pVInfo = m_pProcessorInfo->GetProcessorVInfo();
    }
}

int32_t CProcessorOP::DetectAll(uint8_t flag)
{
    const int32_t type = m_pDeviceInfo ? m_pDeviceInfo->GetProcessorType() : 0;
    SPrcDetectFlag param;
    param.clearFirst = flag;
    switch (type) {
    case kProcessorS: {
        IProcessorSOP* s = GetProcessorSOP();
        return s ? s->DetectAll(param) : hvn::E_NULL_ARG;
    }
    case kProcessorZ: {
        IProcessorZOP* z = GetProcessorZOP();
        return z ? z->DetectAll(param) : hvn::E_NULL_ARG;
    }
    case kProcessorV: {
        IProcessorVOP* v = GetProcessorVOP();
        if (!v)
            return hvn::E_NULL_ARG;
        SDetectParam vParam{};
        vParam.mode = 2;
        vParam.clearFirst = flag;
        return v->DetectAll(&vParam);
    }
    case kProcessorNic:
        return 0;
    default:
        return hvn::E_NULL_ARG;
    }
}

int32_t CProcessorOP::DetectOne(int32_t id)
{
    const int32_t type = m_pDeviceInfo ? m_pDeviceInfo->GetProcessorType() : 0;
    switch (type) {
    case kProcessorS: {
        IProcessorSOP* s = GetProcessorSOP();
        return s ? s->DetectOne(id) : hvn::E_NULL_ARG;
    }
    case kProcessorZ: {
        IProcessorZOP* z = GetProcessorZOP();
        return z ? z->DetectOne(id, 0) : hvn::E_NULL_ARG;
    }
    case kProcessorV: {
        IProcessorVOP* v = GetProcessorVOP();
        if (!v)
            return hvn::E_NULL_ARG;
        SDetectParam vParam{};
        vParam.mode = 2;
        vParam.clearFirst = 1;
        return v->DetectOne(static_cast<uint32_t>(id), &vParam.mode);
    }
    default:
        return hvn::E_NULL_ARG;
    }
}

int32_t CProcessorOP::LockScreen(uint8_t value, const int32_t* ids, int32_t count)
{
    return SendCommand(kCmdLockScreen, &value, 1, ids, count, 1);
}

int32_t CProcessorOP::ShowScreen(uint8_t value, const int32_t* ids, int32_t count)
{
    return SendCommand(kCmdShowScreen, &value, 1, ids, count, 1);
}

int32_t CProcessorOP::SendCommand(uint32_t cmd, const void* data, int32_t length, const int32_t* ids,
                                  int32_t count, uint8_t flags)
{
    return SendCommandEx(cmd, 0, data, length, ids, count, flags);
}

int32_t CProcessorOP::SendCommandEx(uint32_t cmd, uint8_t subCode, const void* data, int32_t length,
                                    const int32_t* ids, int32_t count, uint8_t flags)
{
    if (!m_pIO)
        return hvn::E_EMPTY_REQUEST;
    std::vector<int32_t> targets;
    if (count == 1 && ids && ids[0] == -1) {
        targets.push_back(-1);
        flags = static_cast<uint8_t>(flags & ~1u);
    } else {
        if (count > 0 && ids)
            targets.assign(ids, ids + count);
        flags = static_cast<uint8_t>(flags | 1u);
    }
    std::vector<SCmdReply*> replies;
    const int32_t records =
        m_pIO->SendCmdMulti(targets, cmd, subCode, 0, flags, data, length, replies);
    // A list the path takes yields one record per exchange; none for a
    // non-empty list means it refused the command.
    if (!targets.empty() && records == 0) {
        ClearCmdReplies(replies);
        return hvn::E_EMPTY_REQUEST;
    }
    bool anyFailed = false;
    bool anySucceeded = false;
    for (const SCmdReply* r : replies) {
        if (r->result < 0)
            anyFailed = true;
        else
            anySucceeded = true;
    }
    ClearCmdReplies(replies);
    if (!anyFailed)
        return 0;
    return anySucceeded ? hvn::E_MIXED_RESULTS : E_FAIL;
}

uint8_t CProcessorOP::CalcCheckSum(const uint8_t* data, int32_t length)
{
    if (!data || length < 2)
        return 0;
    uint8_t sum = 0;
    for (int32_t i = 0; i < length - 1; ++i)
        sum = static_cast<uint8_t>(sum + data[i]);
    return sum;
}
