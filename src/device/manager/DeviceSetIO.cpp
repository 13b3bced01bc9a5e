#include "manager/DeviceSetIO.h"

#include "TQHVNDevice/ResultCodes.h"
#include "link/DeviceChainIO.h"
#include "core/DeviceLink.h"
#include "core/FamilyFactories.h"
#include "core/ThreadNotifyCallback.h"

#include <algorithm>

CDeviceSetIO::CDeviceSetIO(const SDeviceLink& link)
    : m_linkIp(link.pChain ? link.pChain->GetIp() : 0), m_pAnalysis(CreateCmdAnalysis(link))
{
}

CDeviceSetIO::CDeviceSetIO(std::unique_ptr<CCmdAnalysis> analysis, uint32_t linkIp)
    : m_linkIp(linkIp), m_pAnalysis(std::move(analysis))
{
}

CDeviceSetIO::~CDeviceSetIO() = default;

bool CDeviceSetIO::AddChain(CDeviceChainIO*) { return false; }

bool CDeviceSetIO::RemoveChain(uint32_t) { return false; }

bool CDeviceSetIO::ClearChains() { return false; }

uint32_t CDeviceSetIO::GetLinkId() { return m_linkIp; }

bool CDeviceSetIO::GetChains(std::vector<CDeviceChainIO*>&) { return false; }

void CDeviceSetIO::SetNotifySink(IPelorinAsyncRecallBack*) {}

int32_t CDeviceSetIO::SendCmd(int32_t, uint32_t, uint8_t, uint16_t, uint8_t, const void*, int32_t)
{
    return hvn::E_NOT_OFFERED;
}

int32_t CDeviceSetIO::SendCmdMulti(const std::vector<int32_t>&, uint32_t, uint8_t, uint16_t, uint8_t, const void*,
                                   int32_t, std::vector<SCmdReply*>&)
{
    return 0;
}

int32_t CDeviceSetIO::QueryCmd(int32_t, uint32_t, uint8_t, uint16_t, uint8_t, const void*, int32_t, int32_t, void*,
                               int32_t*)
{
    return hvn::E_NOT_OFFERED;
}

int32_t CDeviceSetIO::QueryCmdMulti(const std::vector<int32_t>&, uint32_t, uint8_t, uint16_t, uint8_t, const void*,
                                    int32_t, int32_t, std::vector<SCmdReply*>&)
{
    return 0;
}

int32_t CDeviceSetIO::PostCmdToChain(const SChainKey*, uint32_t, uint8_t, int32_t, int32_t, const void*, int32_t)
{
    return hvn::E_NOT_OFFERED;
}

int32_t CDeviceSetIO::SendCmdToChains(const std::vector<SChainKey>&, uint32_t, uint8_t, int32_t, int32_t,
                                      const void*, int32_t, std::vector<SCmdReply*>&)
{
    return 0;
}

int32_t CDeviceSetIO::QueryCmdToChain(const SChainKey*, uint32_t, uint8_t, int32_t, int32_t, const void*, int32_t,
                                      int32_t, void*, int32_t*)
{
    return hvn::E_NOT_OFFERED;
}

int32_t CDeviceSetIO::QueryCmdToChainEx(const SChainKey*, uint32_t, uint8_t, int32_t, int32_t, const void*, int32_t,
                                        int32_t, SCmdReply**)
{
    return hvn::E_NOT_OFFERED;
}

int32_t CDeviceSetIO::QueryCmdToChains(const std::vector<SChainKey>&, uint32_t, uint8_t, int32_t, int32_t,
                                       const void*, int32_t, int32_t, std::vector<SCmdReply*>&)
{
    return 0;
}

SCmdParam CDeviceSetIO::TargetParam(uint32_t cmd, uint8_t option, uint16_t param1, uint8_t param2, const void* data,
                                    int32_t dataLen)
{
    SCmdParam p;
    p.cmd = cmd;
    p.option = option;
    p.param1 = param1;
    p.param2 = param2;
    p.pData = data;
    p.dataLen = dataLen;
    return p;
}

bool CDeviceSetIO::BuildExchange(const SCmdParam& param, STransaction& t, bool query, int32_t timeoutMs)
{
    if (!m_pAnalysis || !m_pAnalysis->BuildRequest(param, &t))
        return false;
    t.SetWaitReply(query);
    if (query)
        t.SetTimeout(timeoutMs);
    return true;
}

void CDeviceSetIO::RunExchanges(CThreadNotifyCallback& notifier, std::vector<SExchange*>& exchanges)
{
    notifier.SetPending(0);
    int32_t longestMs = 0;
    bool anyAccepted = false;
    for (SExchange* x : exchanges) {
        if (!x->chain)
            continue;
        x->t->SetNotifier(&notifier);
        x->accepted = x->chain->Execute(x->t.get());
        // The time-out is the connection's now: it fits it to the link.
        if (x->accepted) {
            notifier.AddPending();
            anyAccepted = true;
            longestMs = std::max(longestMs, x->t->GetTimeout());
        }
    }
    if (!anyAccepted)
        return;
    if (notifier.WaitAllDone(longestMs + CThreadNotifyCallback::kWaitMarginMs))
        return;
    // A connection never completed: take the transactions back so it cannot
    // touch them after they are gone.
    for (SExchange* x : exchanges) {
        if (x->accepted)
            x->t->Detach();
    }
}

int32_t CDeviceSetIO::FinishQuery(STransaction& t, void* reply, int32_t* replyLength)
{
    int32_t result = t.GetResult();
    uint32_t copied = 0;
    if (result >= 0) {
        if (!m_pAnalysis->AnalyzeReply(&t)) {
            result = hvn::E_REPLY_REJECTED;
        } else if (reply && replyLength && *replyLength > 0) {
            copied = t.CopyReplies(reply, static_cast<uint32_t>(*replyLength));
        }
    }
    if (replyLength)
        *replyLength = static_cast<int32_t>(copied);
    return result;
}

SCmdReply* CDeviceSetIO::MakeRecord(int32_t id, CDeviceChainIO* chain, STransaction& t, bool withData)
{
    SCmdReply* r = new SCmdReply(id, chain ? static_cast<int32_t>(chain->GetPort()) : 0,
                                 chain ? static_cast<int32_t>(chain->GetChannelId()) : 0, t.GetResult());
    if (withData && r->result >= 0) {
        if (!m_pAnalysis->AnalyzeReply(&t)) {
            r->result = hvn::E_REPLY_REJECTED;
            return r;
        }
        const int32_t total = t.GetReplyTotalLength();
        if (total > 0) {
            r->pData = new uint8_t[static_cast<size_t>(total)];
            r->dataLength = static_cast<int32_t>(t.CopyReplies(r->pData, static_cast<uint32_t>(total)));
        }
    }
    return r;
}
