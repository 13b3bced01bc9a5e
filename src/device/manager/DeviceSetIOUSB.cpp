#include "manager/DeviceSetIOUSB.h"

#include <algorithm>

#include "TQHVNDevice/ResultCodes.h"
#include "link/DeviceChainIO.h"
#include "core/DeviceLink.h"

CDeviceSetIOUSB::CDeviceSetIOUSB(const SDeviceLink& link) : CDeviceSetIO(link), m_pChain(link.pChain) {}

CDeviceSetIOUSB::CDeviceSetIOUSB(std::unique_ptr<CCmdAnalysis> analysis, uint32_t linkIp)
    : CDeviceSetIO(std::move(analysis), linkIp)
{
}

CDeviceSetIOUSB::~CDeviceSetIOUSB() = default;

bool CDeviceSetIOUSB::AddChain(CDeviceChainIO* chain)
{
    std::lock_guard<std::mutex> io(m_mutex);
    m_pChain = chain;
    return true;
}

bool CDeviceSetIOUSB::RemoveChain(uint32_t address)
{
    std::lock_guard<std::mutex> io(m_mutex);
    if (address != 0)
        return false;
    m_pChain = nullptr;
    return true;
}

bool CDeviceSetIOUSB::ClearChains()
{
    std::lock_guard<std::mutex> io(m_mutex);
    m_pChain = nullptr;
    return true;
}

bool CDeviceSetIOUSB::GetChains(std::vector<CDeviceChainIO*>& chains)
{
    chains.clear();
    if (CDeviceChainIO* chain = m_pChain.load())
        chains.push_back(chain);
    return true;
}

int32_t CDeviceSetIOUSB::SendCmd(int32_t target, uint32_t cmd, uint8_t option, uint16_t param1, uint8_t param2,
                                 const void* data, int32_t dataLen)
{
    if (!m_pAnalysis)
        return hvn::E_NULL_ARG;
    std::lock_guard<std::mutex> io(m_mutex);
    SCmdParam p = TargetParam(cmd, option, param1, param2, data, dataLen);
    if (IsAllTargets(target)) {
        std::vector<SCmdReply*> replies;
        SendMultiLocked({-1}, p, replies);
        const int32_t result = replies.empty() ? E_FAIL : replies.front()->result;
        ClearCmdReplies(replies);
        return result;
    }
    p.pID = &target;
    p.count = 1;
    SExchange x;
    x.chain = m_pChain.load();
    if (!BuildExchange(p, *x.t, false, 0))
        return hvn::E_NOT_WRITTEN;
    if (!x.chain)
        return hvn::E_NULL_ARG;
    std::vector<SExchange*> xs{&x};
    RunExchanges(m_notify, xs);
    return x.t->GetResult();
}

int32_t CDeviceSetIOUSB::QueryCmd(int32_t target, uint32_t cmd, uint8_t option, uint16_t param1, uint8_t param2,
                                  const void* data, int32_t dataLen, int32_t timeoutMs, void* reply,
                                  int32_t* replyLength)
{
    const int32_t capacity = replyLength ? std::max(0, *replyLength) : 0;
    if (replyLength)
        *replyLength = 0;
    if (!m_pAnalysis)
        return hvn::E_NULL_ARG;
    std::lock_guard<std::mutex> io(m_mutex);
    SCmdParam p = TargetParam(cmd, option, param1, param2, data, dataLen);
    p.pID = &target;
    p.count = 1;
    p.param3 = static_cast<uint16_t>(capacity / 1024);
    SExchange x;
    x.chain = m_pChain.load();
    if (!BuildExchange(p, *x.t, true, timeoutMs))
        return hvn::E_NOT_WRITTEN;
    if (!x.chain)
        return hvn::E_NULL_ARG;
    std::vector<SExchange*> xs{&x};
    RunExchanges(m_notify, xs);
    int32_t length = capacity;
    const int32_t result = FinishQuery(*x.t, reply, &length);
    if (replyLength)
        *replyLength = length;
    return result;
}

int32_t CDeviceSetIOUSB::SendCmdMulti(const std::vector<int32_t>& targets, uint32_t cmd, uint8_t option,
                                      uint16_t param1, uint8_t param2, const void* data, int32_t dataLen,
                                      std::vector<SCmdReply*>& replies)
{
    if (!m_pAnalysis || targets.empty())
        return 0;
    std::lock_guard<std::mutex> io(m_mutex);
    return SendMultiLocked(targets, TargetParam(cmd, option, param1, param2, data, dataLen), replies);
}

int32_t CDeviceSetIOUSB::SendMultiLocked(const std::vector<int32_t>& targets, const SCmdParam& param,
                                         std::vector<SCmdReply*>& replies)
{
    CDeviceChainIO* chain = m_pChain.load();
    if (!chain)
        return hvn::E_NULL_ARG;
    SCmdParam p = param;
    p.pID = targets.data();
    p.count = static_cast<int32_t>(targets.size());
    {
        SExchange x;
        x.chain = chain;
        if (BuildExchange(p, *x.t, false, 0)) {
            std::vector<SExchange*> xs{&x};
            RunExchanges(m_notify, xs);
            replies.push_back(MakeRecord(static_cast<int32_t>(chain->GetIp()), chain, *x.t, false));
            return 1;
        }
    }
    int32_t added = 0;
    for (int32_t target : targets) {
        SExchange x;
        x.chain = chain;
        p.pID = &target;
        p.count = 1;
        if (!BuildExchange(p, *x.t, false, 0)) {
            // The first target the analyser refuses ends the walk.
            replies.push_back(new SCmdReply(target, chain->GetPort(), chain->GetChannelId(),
                                            hvn::E_NOT_WRITTEN));
            return added + 1;
        }
        std::vector<SExchange*> xs{&x};
        RunExchanges(m_notify, xs);
        replies.push_back(MakeRecord(target, chain, *x.t, false));
        ++added;
    }
    return added;
}

int32_t CDeviceSetIOUSB::QueryCmdMulti(const std::vector<int32_t>&, uint32_t, uint8_t, uint16_t, uint8_t,
                                       const void*, int32_t, int32_t, std::vector<SCmdReply*>&)
{
    std::lock_guard<std::mutex> io(m_mutex);
    return 0;
}
