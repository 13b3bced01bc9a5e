#include "manager/DeviceSetIONet.h"

#include <algorithm>

#include "TQHVNDevice/ResultCodes.h"
#include "link/DeviceChainIO.h"
#include "core/DeviceLink.h"

CDeviceSetIONet::CDeviceSetIONet(const SDeviceLink& link)
    : CDeviceSetIO(link),
      m_altClass(link.altClass && (link.deviceClass == kClassNetTcpAlt || link.deviceClass == kClassNetUdpAlt))
{
    if (link.pChain)
        AddChain(link.pChain);
}

CDeviceSetIONet::CDeviceSetIONet(std::unique_ptr<CCmdAnalysis> analysis, uint32_t linkIp, bool altClass)
    : CDeviceSetIO(std::move(analysis), linkIp), m_altClass(altClass)
{
}

CDeviceSetIONet::~CDeviceSetIONet() = default;

// --- connections ------------------------------------------------------------

bool CDeviceSetIONet::AddChain(CDeviceChainIO* chain)
{
    if (!chain)
        return false;
    std::lock_guard<std::mutex> io(m_mutex);
    std::lock_guard<std::mutex> lock(m_chainsMutex);
    if (std::find(m_chains.begin(), m_chains.end(), chain) != m_chains.end())
        return false;
    chain->SetNotifySink(m_pNotifySink);
    m_chains.push_back(chain);
    return true;
}

bool CDeviceSetIONet::RemoveChain(uint32_t address)
{
    std::lock_guard<std::mutex> io(m_mutex);
    std::lock_guard<std::mutex> lock(m_chainsMutex);
    m_chains.erase(std::remove_if(m_chains.begin(), m_chains.end(),
                                  [&](CDeviceChainIO* c) { return c->GetIp() == address; }),
                   m_chains.end());
    return true;
}

bool CDeviceSetIONet::ClearChains()
{
    std::lock_guard<std::mutex> io(m_mutex);
    std::lock_guard<std::mutex> lock(m_chainsMutex);
    m_chains.clear();
    return true;
}

bool CDeviceSetIONet::GetChains(std::vector<CDeviceChainIO*>& chains)
{
    std::lock_guard<std::mutex> lock(m_chainsMutex);
    chains = m_chains;
    return true;
}

void CDeviceSetIONet::SetNotifySink(IPelorinAsyncRecallBack* sink)
{
    std::lock_guard<std::mutex> io(m_mutex);
    std::lock_guard<std::mutex> lock(m_chainsMutex);
    m_pNotifySink = sink;
    for (CDeviceChainIO* c : m_chains)
        c->SetNotifySink(sink);
}

CDeviceChainIO* CDeviceSetIONet::FirstChain()
{
    return m_chains.empty() ? nullptr : m_chains.front();
}

CDeviceChainIO* CDeviceSetIONet::ChainByAddress(uint32_t address, bool mustBeConnected)
{
    for (CDeviceChainIO* c : m_chains)
        if (c->GetIp() == address && (!mustBeConnected || c->IsConnected()))
            return c;
    return nullptr;
}

CDeviceChainIO* CDeviceSetIONet::ChainByKey(const SChainKey& key, bool mustBeConnected)
{
    for (CDeviceChainIO* c : m_chains)
        if (c->GetIp() == key.address && c->GetPort() == key.port &&
            static_cast<int32_t>(c->GetChannelId()) == key.channel && (!mustBeConnected || c->IsConnected()))
            return c;
    return nullptr;
}

SCmdParam CDeviceSetIONet::ChainParam(uint32_t cmd, uint8_t option, int32_t param1, int32_t param2,
                                      const void* data, int32_t dataLen)
{
    SCmdParam p;
    p.cmd = cmd;
    p.pData = data;
    p.dataLen = dataLen;
    p.param3 = option;
    p.param4 = static_cast<uint16_t>(param1);
    p.param5 = static_cast<uint16_t>(param2);
    return p;
}

// --- target-addressed commands ------------------------------------------------

int32_t CDeviceSetIONet::SendCmd(int32_t target, uint32_t cmd, uint8_t option, uint16_t param1, uint8_t param2,
                                 const void* data, int32_t dataLen)
{
    if (!m_pAnalysis)
        return hvn::E_NULL_ARG;
    std::lock_guard<std::mutex> io(m_mutex);
    if (IsAllTargets(target)) {
        std::vector<SCmdReply*> replies;
        SendMultiLocked({-1}, cmd, option, param1, param2, data, dataLen, replies);
        const int32_t result = replies.empty() ? E_FAIL : replies.front()->result;
        ClearCmdReplies(replies);
        return result;
    }
    int32_t id = target;
    CDeviceChainIO* chain = FirstChain();
    if (m_altClass) {
        // The target is a processor's address. One this set holds no
        // connection to (a processor gone since, or one of another set) is
        // refused as the query refuses it: the first connection leads to
        // another processor, whose cards would take the write.
        id = 0;
        chain = ChainByAddress(static_cast<uint32_t>(target), false);
        if (!chain)
            return hvn::E_BAD_ARG;
    }
    if (!chain)
        return hvn::E_NULL_ARG;
    SCmdParam p = TargetParam(cmd, option, param1, param2, data, dataLen);
    p.pID = &id;
    p.count = 1;
    SExchange x;
    x.chain = chain;
    if (!BuildExchange(p, *x.t, false, 0))
        return hvn::E_NOT_WRITTEN;
    std::vector<SExchange*> xs{&x};
    RunExchanges(*this, xs);
    return x.t->GetResult();
}

int32_t CDeviceSetIONet::QueryCmd(int32_t target, uint32_t cmd, uint8_t option, uint16_t param1, uint8_t param2,
                                  const void* data, int32_t dataLen, int32_t timeoutMs, void* reply,
                                  int32_t* replyLength)
{
    if (!m_pAnalysis)
        return hvn::E_NULL_ARG;
    std::lock_guard<std::mutex> io(m_mutex);
    const int32_t capacity = replyLength ? std::max(0, *replyLength) : 0;
    if (replyLength)
        *replyLength = 0;
    int32_t id = target;
    CDeviceChainIO* chain = FirstChain();
    if (m_altClass) {
        id = 0;
        chain = ChainByAddress(static_cast<uint32_t>(target), false);
        if (!chain)
            return hvn::E_BAD_ARG;
    }
    if (!chain)
        return hvn::E_NULL_ARG;
    SCmdParam p = TargetParam(cmd, option, param1, param2, data, dataLen);
    p.pID = &id;
    p.count = 1;
    p.param3 = static_cast<uint16_t>(capacity / 1024);
    SExchange x;
    x.chain = chain;
    if (!BuildExchange(p, *x.t, true, timeoutMs))
        return hvn::E_NOT_WRITTEN;
    std::vector<SExchange*> xs{&x};
    RunExchanges(*this, xs);
    int32_t length = capacity;
    const int32_t result = FinishQuery(*x.t, reply, &length);
    if (replyLength)
        *replyLength = length;
    return result;
}

int32_t CDeviceSetIONet::SendCmdMulti(const std::vector<int32_t>& targets, uint32_t cmd, uint8_t option,
                                      uint16_t param1, uint8_t param2, const void* data, int32_t dataLen,
                                      std::vector<SCmdReply*>& replies)
{
    if (!m_pAnalysis || targets.empty())
        return 0;
    std::lock_guard<std::mutex> io(m_mutex);
    return SendMultiLocked(targets, cmd, option, param1, param2, data, dataLen, replies);
}

int32_t CDeviceSetIONet::SendMultiLocked(const std::vector<int32_t>& targets, uint32_t cmd, uint8_t option,
                                         uint16_t param1, uint8_t param2, const void* data, int32_t dataLen,
                                         std::vector<SCmdReply*>& replies)
{
    SCmdParam p = TargetParam(cmd, option, param1, param2, data, dataLen);
    if (m_altClass)
        return MultiByAddressLocked(targets, p, false, 0, replies);

    CDeviceChainIO* first = FirstChain();
    if (!first || !first->IsConnected()) {
        replies.push_back(new SCmdReply(first ? static_cast<int32_t>(first->GetIp()) : 0,
                                        first ? first->GetPort() : 0, first ? first->GetChannelId() : 0, 1));
        return 1;
    }
    // One frame for all targets when the analyser can address them together.
    p.pID = targets.data();
    p.count = static_cast<int32_t>(targets.size());
    {
        SExchange x;
        x.chain = first;
        if (BuildExchange(p, *x.t, false, 0)) {
            std::vector<SExchange*> xs{&x};
            RunExchanges(*this, xs);
            replies.push_back(MakeRecord(static_cast<int32_t>(first->GetIp()), first, *x.t, false));
            return 1;
        }
    }
    // Otherwise one frame per target, in turn.
    int32_t count = 0;
    for (int32_t target : targets) {
        SExchange x;
        x.chain = first;
        p.pID = &target;
        p.count = 1;
        if (BuildExchange(p, *x.t, false, 0)) {
            std::vector<SExchange*> xs{&x};
            RunExchanges(*this, xs);
            replies.push_back(MakeRecord(target, first, *x.t, false));
        } else {
            replies.push_back(new SCmdReply(target, first->GetPort(), first->GetChannelId(), hvn::E_NOT_WRITTEN));
        }
        ++count;
    }
    return count;
}

int32_t CDeviceSetIONet::MultiByAddressLocked(const std::vector<int32_t>& targets, const SCmdParam& param,
                                              bool query, int32_t timeoutMs, std::vector<SCmdReply*>& replies)
{
    const int32_t zero = 0;
    SCmdParam p = param;
    p.pID = &zero;
    p.count = 1;
    std::vector<std::unique_ptr<SExchange>> owned;
    if (targets.size() == 1 && targets[0] == -1) {
        for (CDeviceChainIO* c : m_chains) {
            owned.emplace_back(new SExchange);
            owned.back()->chain = c;
            owned.back()->id = static_cast<int32_t>(c->GetIp());
        }
    } else {
        for (int32_t target : targets) {
            CDeviceChainIO* c = ChainByAddress(static_cast<uint32_t>(target), true);
            if (!c) {
                replies.push_back(new SCmdReply(target, 0, 0, hvn::E_BAD_ARG));
                continue;
            }
            owned.emplace_back(new SExchange);
            owned.back()->chain = c;
            owned.back()->id = target;
        }
    }
    std::vector<SExchange*> run;
    for (auto& x : owned) {
        if (BuildExchange(p, *x->t, query, timeoutMs))
            run.push_back(x.get());
        else
            x->t->SetResult(hvn::E_NOT_WRITTEN);
    }
    RunExchanges(*this, run);
    for (auto& x : owned)
        replies.push_back(MakeRecord(x->id, x->chain, *x->t, query));
    return (targets.size() == 1 && targets[0] == -1) ? static_cast<int32_t>(owned.size())
                                                     : static_cast<int32_t>(targets.size());
}

int32_t CDeviceSetIONet::QueryCmdMulti(const std::vector<int32_t>& targets, uint32_t cmd, uint8_t option,
                                       uint16_t param1, uint8_t param2, const void* data, int32_t dataLen,
                                       int32_t timeoutMs, std::vector<SCmdReply*>& replies)
{
    if (!m_pAnalysis || targets.empty())
        return 0;
    std::lock_guard<std::mutex> io(m_mutex);
    if (!m_altClass)
        return 0;
    SCmdParam p = TargetParam(cmd, option, param1, param2, data, dataLen);
    p.param3 = 1;
    return MultiByAddressLocked(targets, p, true, timeoutMs, replies);
}

// --- connection-addressed commands ----------------------------------------------

int32_t CDeviceSetIONet::PostCmdToChain(const SChainKey* key, uint32_t cmd, uint8_t option, int32_t param1,
                                        int32_t param2, const void* data, int32_t dataLen)
{
    if (!m_pAnalysis || !key)
        return hvn::E_NULL_ARG;
    std::lock_guard<std::mutex> io(m_mutex);
    CDeviceChainIO* chain = ChainByKey(*key, false);
    if (!chain)
        return hvn::E_NULL_ARG;
    SExchange x;
    x.chain = chain;
    if (!BuildExchange(ChainParam(cmd, option, param1, param2, data, dataLen), *x.t, false, 0))
        return hvn::E_NOT_WRITTEN;
    // A post awaits no reply; a connection that accepts it anyway is waited
    // for (bounded), because the transaction lives on this stack.
    std::vector<SExchange*> xs{&x};
    RunExchanges(*this, xs);
    return x.t->GetResult();
}

int32_t CDeviceSetIONet::QueryToChainLocked(const SChainKey* key, const SCmdParam& param, int32_t timeoutMs,
                                            SExchange& x)
{
    x.chain = ChainByKey(*key, false);
    if (!x.chain)
        return hvn::E_NULL_ARG;
    if (!BuildExchange(param, *x.t, true, timeoutMs))
        return hvn::E_NOT_WRITTEN;
    std::vector<SExchange*> xs{&x};
    RunExchanges(*this, xs);
    return x.t->GetResult();
}

int32_t CDeviceSetIONet::QueryCmdToChain(const SChainKey* key, uint32_t cmd, uint8_t option, int32_t param1,
                                         int32_t param2, const void* data, int32_t dataLen, int32_t timeoutMs,
                                         void* reply, int32_t* replyLength)
{
    const int32_t capacity = replyLength ? std::max(0, *replyLength) : 0;
    if (replyLength)
        *replyLength = 0;
    if (!m_pAnalysis || !key)
        return hvn::E_NULL_ARG;
    std::lock_guard<std::mutex> io(m_mutex);
    SExchange x;
    const int32_t r = QueryToChainLocked(key, ChainParam(cmd, option, param1, param2, data, dataLen), timeoutMs, x);
    if (!x.chain || r == hvn::E_NOT_WRITTEN)
        return r;
    int32_t length = capacity;
    const int32_t result = FinishQuery(*x.t, reply, &length);
    if (replyLength)
        *replyLength = length;
    return result;
}

int32_t CDeviceSetIONet::QueryCmdToChainEx(const SChainKey* key, uint32_t cmd, uint8_t option, int32_t param1,
                                           int32_t param2, const void* data, int32_t dataLen, int32_t timeoutMs,
                                           SCmdReply** out)
{
    if (!m_pAnalysis || !key)
        return hvn::E_NULL_ARG;
    std::lock_guard<std::mutex> io(m_mutex);
    SExchange x;
    const int32_t r = QueryToChainLocked(key, ChainParam(cmd, option, param1, param2, data, dataLen), timeoutMs, x);
    if (!x.chain || r == hvn::E_NOT_WRITTEN || r < 0)
        return r;
    SCmdReply* record = MakeRecord(static_cast<int32_t>(x.chain->GetIp()), x.chain, *x.t, true);
    const int32_t result = record->result;
    if (result >= 0 && out)
        *out = record;
    else
        delete record;
    return result;
}

int32_t CDeviceSetIONet::ToChainsLocked(const std::vector<SChainKey>& keys, const SCmdParam& param, bool query,
                                        int32_t timeoutMs, bool allWhenFirstIsAll, std::vector<SCmdReply*>& replies)
{
    std::vector<std::unique_ptr<SExchange>> owned;
    int32_t added = 0;
    if (allWhenFirstIsAll && !keys.empty() && keys[0].address == 0xFFFFFFFFu) {
        for (CDeviceChainIO* c : m_chains) {
            owned.emplace_back(new SExchange);
            owned.back()->chain = c;
            owned.back()->id = static_cast<int32_t>(c->GetIp());
        }
    } else {
        for (const SChainKey& key : keys) {
            CDeviceChainIO* c = ChainByKey(key, true);
            if (!c) {
                replies.push_back(new SCmdReply(static_cast<int32_t>(key.address), key.port, key.channel,
                                                hvn::E_BAD_ARG));
                ++added;
                continue;
            }
            owned.emplace_back(new SExchange);
            owned.back()->chain = c;
            owned.back()->id = static_cast<int32_t>(c->GetIp());
        }
    }
    std::vector<SExchange*> run;
    for (auto& x : owned) {
        if (BuildExchange(param, *x->t, query, timeoutMs))
            run.push_back(x.get());
        else
            x->t->SetResult(hvn::E_NOT_WRITTEN);
    }
    RunExchanges(*this, run);
    for (auto& x : owned) {
        replies.push_back(MakeRecord(x->id, x->chain, *x->t, query));
        ++added;
    }
    return added;
}

int32_t CDeviceSetIONet::SendCmdToChains(const std::vector<SChainKey>& keys, uint32_t cmd, uint8_t option,
                                         int32_t param1, int32_t param2, const void* data, int32_t dataLen,
                                         std::vector<SCmdReply*>& replies)
{
    if (!m_pAnalysis)
        return 0;
    std::lock_guard<std::mutex> io(m_mutex);
    return ToChainsLocked(keys, ChainParam(cmd, option, param1, param2, data, dataLen), false, 0, false, replies);
}

int32_t CDeviceSetIONet::QueryCmdToChains(const std::vector<SChainKey>& keys, uint32_t cmd, uint8_t option,
                                          int32_t param1, int32_t param2, const void* data, int32_t dataLen,
                                          int32_t timeoutMs, std::vector<SCmdReply*>& replies)
{
    if (!m_pAnalysis)
        return 0;
    std::lock_guard<std::mutex> io(m_mutex);
    return ToChainsLocked(keys, ChainParam(cmd, option, param1, param2, data, dataLen), true, timeoutMs, true,
                          replies);
}
