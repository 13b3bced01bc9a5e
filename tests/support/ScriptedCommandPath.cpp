#include "support/ScriptedCommandPath.h"

#include <algorithm>
#include <cstring>

#include "link/DeviceChainIO.h"

namespace tqtest {

CScriptedCommandPath::CScriptedCommandPath() : CDeviceSetIO(nullptr, 0) {}

void CScriptedCommandPath::Script(const SPathAnswer& answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_script.push_back(answer);
}

void CScriptedCommandPath::SetDefaultAnswer(const SPathAnswer& answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_default = answer;
}

void CScriptedCommandPath::SetResponder(Responder responder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_responder = std::move(responder);
}

std::vector<SPathCommand> CScriptedCommandPath::Commands()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands;
}

void CScriptedCommandPath::ClearCommands()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_commands.clear();
}

size_t CScriptedCommandPath::ScriptLeft()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_script.size();
}

bool CScriptedCommandPath::AddChain(CDeviceChainIO* chain)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!chain || std::find(m_chains.begin(), m_chains.end(), chain) != m_chains.end())
        return false;
    m_chains.push_back(chain);
    return true;
}

bool CScriptedCommandPath::RemoveChain(uint32_t address)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_chains.erase(std::remove_if(m_chains.begin(), m_chains.end(),
                                  [&](CDeviceChainIO* c) { return c->GetIp() == address; }),
                   m_chains.end());
    return true;
}

bool CScriptedCommandPath::ClearChains()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_chains.clear();
    return true;
}

bool CScriptedCommandPath::GetChains(std::vector<CDeviceChainIO*>& chains)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    chains = m_chains;
    return true;
}

void CScriptedCommandPath::SetNotifySink(IPelorinAsyncRecallBack* sink)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sink = sink;
}

IPelorinAsyncRecallBack* CScriptedCommandPath::NotifySink()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sink;
}

std::vector<SPathAnswer> CScriptedCommandPath::Record(SPathCommand cmd, const void* data, int32_t dataLen,
                                                      size_t answers)
{
    if (data && dataLen > 0)
        cmd.data.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + dataLen);
    Responder responder;
    std::vector<SPathAnswer> out;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_commands.push_back(cmd);
        while (out.size() < answers && !m_script.empty()) {
            out.push_back(m_script.front());
            m_script.pop_front();
        }
        responder = m_responder;
        while (!responder && out.size() < answers)
            out.push_back(m_default);
    }
    // The responder is called without the lock, so it may look at Commands().
    while (out.size() < answers)
        out.push_back(responder(cmd));
    return out;
}

int32_t CScriptedCommandPath::CopyOut(const SPathAnswer& a, void* reply, int32_t* replyLength)
{
    int32_t n = 0;
    if (reply && replyLength && *replyLength > 0)
        n = std::min<int32_t>(*replyLength, static_cast<int32_t>(a.reply.size()));
    if (n > 0)
        std::memcpy(reply, a.reply.data(), static_cast<size_t>(n));
    if (replyLength)
        *replyLength = n;
    return a.result;
}

SCmdReply* CScriptedCommandPath::MakeReply(int32_t id, int32_t port, int32_t channel, const SPathAnswer& a,
                                           bool withData)
{
    SCmdReply* r = new SCmdReply(id, port, channel, a.result);
    if (withData && !a.reply.empty()) {
        r->dataLength = static_cast<int32_t>(a.reply.size());
        r->pData = new uint8_t[a.reply.size()];
        std::memcpy(r->pData, a.reply.data(), a.reply.size());
    }
    return r;
}

namespace {
// The fields every recorded command has.
SPathCommand Command(const char* op, uint32_t cmd, uint8_t option, int32_t param1, int32_t param2)
{
    SPathCommand c;
    c.op = op;
    c.cmd = cmd;
    c.option = option;
    c.param1 = param1;
    c.param2 = param2;
    return c;
}
} // namespace

int32_t CScriptedCommandPath::SendCmd(int32_t target, uint32_t cmd, uint8_t option, uint16_t param1,
                                      uint8_t param2, const void* data, int32_t dataLen)
{
    SPathCommand c = Command("SendCmd", cmd, option, param1, param2);
    c.target = target;
    return Record(c, data, dataLen, 1)[0].result;
}

int32_t CScriptedCommandPath::SendCmdMulti(const std::vector<int32_t>& targets, uint32_t cmd, uint8_t option,
                                           uint16_t param1, uint8_t param2, const void* data, int32_t dataLen,
                                           std::vector<SCmdReply*>& replies)
{
    SPathCommand c = Command("SendCmdMulti", cmd, option, param1, param2);
    c.targets = targets;
    const std::vector<SPathAnswer> answers = Record(c, data, dataLen, targets.size());
    int32_t n = 0;
    for (size_t i = 0; i < targets.size(); ++i) {
        const SPathAnswer& a = answers[i];
        replies.push_back(MakeReply(targets[i], 0, 0, a, false));
        ++n;
    }
    return n;
}

int32_t CScriptedCommandPath::QueryCmd(int32_t target, uint32_t cmd, uint8_t option, uint16_t param1,
                                       uint8_t param2, const void* data, int32_t dataLen, int32_t timeoutMs,
                                       void* reply, int32_t* replyLength)
{
    SPathCommand c = Command("QueryCmd", cmd, option, param1, param2);
    c.target = target;
    c.timeoutMs = timeoutMs;
    c.capacity = replyLength ? *replyLength : 0;
    return CopyOut(Record(c, data, dataLen, 1)[0], reply, replyLength);
}

int32_t CScriptedCommandPath::QueryCmdMulti(const std::vector<int32_t>& targets, uint32_t cmd, uint8_t option,
                                            uint16_t param1, uint8_t param2, const void* data, int32_t dataLen,
                                            int32_t timeoutMs, std::vector<SCmdReply*>& replies)
{
    SPathCommand c = Command("QueryCmdMulti", cmd, option, param1, param2);
    c.targets = targets;
    c.timeoutMs = timeoutMs;
    const std::vector<SPathAnswer> answers = Record(c, data, dataLen, targets.size());
    int32_t n = 0;
    for (size_t i = 0; i < targets.size(); ++i) {
        const SPathAnswer& a = answers[i];
        replies.push_back(MakeReply(targets[i], 0, 0, a, true));
        ++n;
    }
    return n;
}

int32_t CScriptedCommandPath::PostCmdToChain(const SChainKey* key, uint32_t cmd, uint8_t option, int32_t param1,
                                             int32_t param2, const void* data, int32_t dataLen)
{
    SPathCommand c = Command("PostCmdToChain", cmd, option, param1, param2);
    if (key)
        c.keys.push_back(*key);
    return Record(c, data, dataLen, 1)[0].result;
}

int32_t CScriptedCommandPath::SendCmdToChains(const std::vector<SChainKey>& keys, uint32_t cmd, uint8_t option,
                                              int32_t param1, int32_t param2, const void* data, int32_t dataLen,
                                              std::vector<SCmdReply*>& replies)
{
    SPathCommand c = Command("SendCmdToChains", cmd, option, param1, param2);
    c.keys = keys;
    const std::vector<SPathAnswer> answers = Record(c, data, dataLen, keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        const SPathAnswer& a = answers[i];
        replies.push_back(MakeReply(static_cast<int32_t>(keys[i].address), keys[i].port, keys[i].channel, a, false));
    }
    return static_cast<int32_t>(keys.size());
}

int32_t CScriptedCommandPath::QueryCmdToChain(const SChainKey* key, uint32_t cmd, uint8_t option, int32_t param1,
                                              int32_t param2, const void* data, int32_t dataLen, int32_t timeoutMs,
                                              void* reply, int32_t* replyLength)
{
    SPathCommand c = Command("QueryCmdToChain", cmd, option, param1, param2);
    if (key)
        c.keys.push_back(*key);
    c.timeoutMs = timeoutMs;
    c.capacity = replyLength ? *replyLength : 0;
    return CopyOut(Record(c, data, dataLen, 1)[0], reply, replyLength);
}

int32_t CScriptedCommandPath::QueryCmdToChainEx(const SChainKey* key, uint32_t cmd, uint8_t option, int32_t param1,
                                                int32_t param2, const void* data, int32_t dataLen,
                                                int32_t timeoutMs, SCmdReply** out)
{
    SPathCommand c = Command("QueryCmdToChainEx", cmd, option, param1, param2);
    if (key)
        c.keys.push_back(*key);
    c.timeoutMs = timeoutMs;
    const SPathAnswer a = Record(c, data, dataLen, 1)[0];
    if (a.result == 0 && out)
        *out = MakeReply(key ? static_cast<int32_t>(key->address) : 0, key ? key->port : 0,
                         key ? key->channel : 0, a, true);
    return a.result;
}

int32_t CScriptedCommandPath::QueryCmdToChains(const std::vector<SChainKey>& keys, uint32_t cmd, uint8_t option,
                                               int32_t param1, int32_t param2, const void* data, int32_t dataLen,
                                               int32_t timeoutMs, std::vector<SCmdReply*>& replies)
{
    SPathCommand c = Command("QueryCmdToChains", cmd, option, param1, param2);
    c.keys = keys;
    c.timeoutMs = timeoutMs;
    const std::vector<SPathAnswer> answers = Record(c, data, dataLen, keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        const SPathAnswer& a = answers[i];
        replies.push_back(MakeReply(static_cast<int32_t>(keys[i].address), keys[i].port, keys[i].channel, a, true));
    }
    return static_cast<int32_t>(keys.size());
}

} // namespace tqtest
