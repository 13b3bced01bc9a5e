/*
 * Each query override takes the same path: Record logs the call, AnswerOf picks the link's answer,
 * and the override shapes it either into the caller's buffer or into newly allocated SCmdReply
 * records. The answer tables and the command log share one mutex, which the helpers take and
 * release separately, so no override may hold it while calling them.
 */
#include "support/SimulatedPelorinLinks.h"

#include "support/FakePelorinProcessor.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cstring>

namespace tqtest {

CSimulatedPelorinLinks::CSimulatedPelorinLinks() : CDeviceSetIO(nullptr, 0) {}

void CSimulatedPelorinLinks::AddLink(const SChainKey& key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The index operator creates an unknown link, and clear empties a known one. Either way the
    // link exists without rows, which AnswerOf treats differently from an unknown link.
    m_links[key].clear();
}

void CSimulatedPelorinLinks::Answer(const SChainKey& key, uint32_t commandId, const SPathAnswer& answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Creates the link when AddLink was not called for it, and replaces an earlier answer to the
    // same command.
    m_links[key][commandId] = answer;
}

std::vector<SPathCommand> CSimulatedPelorinLinks::Commands()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands;
}

void CSimulatedPelorinLinks::ClearCommands()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_commands.clear();
}

SPathCommand CSimulatedPelorinLinks::Record(const char* op, const std::vector<SChainKey>& keys, uint32_t cmd,
                                            uint8_t option, int32_t param1, int32_t param2, const void* data,
                                            int32_t dataLen, int32_t timeoutMs)
{
    SPathCommand c;
    c.op = op;
    c.keys = keys;
    c.cmd = cmd;
    c.option = option;
    c.param1 = param1;
    c.param2 = param2;
    c.timeoutMs = timeoutMs;
    // The bytes are copied, so the log stays valid after the caller's buffer is gone. Null data or
    // a length of zero or less copies nothing.
    if (data && dataLen > 0)
        c.data.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + dataLen);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_commands.push_back(c);
    return c;
}

SPathAnswer CSimulatedPelorinLinks::AnswerOf(const SChainKey& key, uint32_t cmd, bool acknowledge)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto link = m_links.find(key);
    // An unknown key fails with E_NULL_ARG even when acknowledge is set.
    if (link == m_links.end())
        return {hvn::E_NULL_ARG, {}};
    const auto row = link->second.find(cmd);
    // A row wins over the acknowledgement, so a test can script a failure for a synchronous
    // command too.
    if (row != link->second.end())
        return row->second;
    if (acknowledge)
        return {0, FakePelorinProcessor::SyncAnswer(cmd)};
    return {hvn::E_REPLY_TIMEOUT, {}};
}

int32_t CSimulatedPelorinLinks::QueryCmdToChain(const SChainKey* key, uint32_t cmd, uint8_t option, int32_t param1,
                                                int32_t param2, const void* data, int32_t dataLen, int32_t timeoutMs,
                                                void* reply, int32_t* replyLength)
{
    Record("QueryCmdToChain", {key ? *key : SChainKey()}, cmd, option, param1, param2, data, dataLen, timeoutMs);
    const SPathAnswer a = AnswerOf(key ? *key : SChainKey(), cmd, true);
    int32_t n = 0;
    // *replyLength is the capacity on entry and the copied count on return: a 10-byte answer with
    // a capacity of 4 copies 4 bytes and reports 4, with the result unchanged.
    if (reply && replyLength && *replyLength > 0)
        n = std::min<int32_t>(*replyLength, int32_t(a.reply.size()));
    if (n > 0)
        std::memcpy(reply, a.reply.data(), size_t(n));
    if (replyLength)
        *replyLength = n;
    return a.result;
}

namespace {

SCmdReply* NewReplyRecord(const SChainKey& key, const SPathAnswer& a)
{
    SCmdReply* r = new SCmdReply(int32_t(key.address), key.port, key.channel, a.result);
    // Only a successful answer with bytes gets a data block. The class keeps no pointer to the
    // record or its block, so both pass to the receiver.
    if (a.result >= 0 && !a.reply.empty()) {
        r->dataLength = int32_t(a.reply.size());
        r->pData = new uint8_t[a.reply.size()];
        std::memcpy(r->pData, a.reply.data(), a.reply.size());
    }
    return r;
}

} // namespace

int32_t CSimulatedPelorinLinks::QueryCmdToChainEx(const SChainKey* key, uint32_t cmd, uint8_t option, int32_t param1,
                                                  int32_t param2, const void* data, int32_t dataLen,
                                                  int32_t timeoutMs, SCmdReply** out)
{
    const SChainKey k = key ? *key : SChainKey();
    Record("QueryCmdToChainEx", {k}, cmd, option, param1, param2, data, dataLen, timeoutMs);
    const SPathAnswer a = AnswerOf(k, cmd, false);
    // On a failure *out keeps whatever the caller had in it.
    if (a.result >= 0 && out)
        *out = NewReplyRecord(k, a);
    return a.result;
}

int32_t CSimulatedPelorinLinks::QueryCmdToChains(const std::vector<SChainKey>& keys, uint32_t cmd, uint8_t option,
                                                 int32_t param1, int32_t param2, const void* data, int32_t dataLen,
                                                 int32_t timeoutMs, std::vector<SCmdReply*>& replies)
{
    Record("QueryCmdToChains", keys, cmd, option, param1, param2, data, dataLen, timeoutMs);
    std::vector<SChainKey> targets = keys;
    if (!keys.empty() && keys[0].address == 0xFFFFFFFFu) {
        // The lock covers only the copying of the keys. AnswerOf below locks the same
        // non-recursive mutex and would deadlock if it were still held.
        std::lock_guard<std::mutex> lock(m_mutex);
        targets.clear();
        for (const auto& link : m_links)
            targets.push_back(link.first);
    }
    // Failed targets get a record as well, and the return value counts targets, not successes:
    // three keys with one time-out append three records and return 3.
    for (const SChainKey& k : targets)
        replies.push_back(NewReplyRecord(k, AnswerOf(k, cmd, false)));
    return int32_t(targets.size());
}

} // namespace tqtest
