/*
 * Turns command parameters into a flat little-endian frame and back, so a test can compare what
 * was asked with what was sent. BuildRequest logs the parameters under a mutex, then refuses or
 * fills the transaction, and AnalyzeReply accepts or refuses by flag. Decode reads the fields in
 * the order BuildRequest writes them, so the two must change together.
 */
#include "support/ScriptedAnalysis.h"

#include "core/Transaction.h"

namespace tqtest {

namespace {
// Lowest byte first: 0x1234 in 2 bytes is pushed as 34 12.
void PutLE(std::vector<uint8_t>& v, uint64_t x, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
// Moves pos past what it read; input that ends early leaves the missing high bytes zero.
uint64_t GetLE(const std::vector<uint8_t>& v, size_t& pos, int bytes)
{
    uint64_t x = 0;
    for (int i = 0; i < bytes && pos < v.size(); ++i)
        x |= static_cast<uint64_t>(v[pos++]) << (8 * i);
    return x;
}
} // namespace

bool CScriptedAnalysis::BuildRequest(const SCmdParam& p, STransaction* t)
{
    SSeenParam seen;
    seen.cmd = p.cmd;
    seen.option = p.option;
    for (int32_t i = 0; p.pID && i < p.count; ++i)
        seen.ids.push_back(p.pID[i]);
    seen.param1 = p.param1;
    seen.param2 = p.param2;
    seen.param3 = p.param3;
    if (p.pData && p.dataLen > 0)
        seen.data.assign(static_cast<const uint8_t*>(p.pData), static_cast<const uint8_t*>(p.pData) + p.dataLen);
    seen.param4 = p.param4;
    seen.param5 = p.param5;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seen.push_back(seen);
    }
    // Refusing comes after logging, so Seen() also holds refused requests, and t stays untouched.
    if (refuseAll || (refuseMultiTarget && p.count > 1))
        return false;
    std::vector<uint8_t> frame;
    PutLE(frame, p.cmd, 4);
    frame.push_back(p.option);
    PutLE(frame, static_cast<uint32_t>(p.param1), 4);
    frame.push_back(p.param2);
    PutLE(frame, p.param3, 2);
    PutLE(frame, p.param4, 2);
    PutLE(frame, p.param5, 2);
    PutLE(frame, seen.ids.size(), 2);
    for (int32_t id : seen.ids)
        PutLE(frame, static_cast<uint32_t>(id), 4);
    frame.insert(frame.end(), seen.data.begin(), seen.data.end());
    t->Reset();
    t->SetRequest(frame.data(), static_cast<uint32_t>(frame.size()));
    t->SetCommand(p.cmd);
    t->SetProtocolType(protocolType);
    t->SetTimeout(buildTimeoutMs);
    return true;
}

bool CScriptedAnalysis::AnalyzeReply(STransaction* t)
{
    if (refuseReply)
        return false;
    if (stripHeader4)
        t->StripReplyHeader4();
    return true;
}

// The fixed part takes 18 bytes, so with two ids the data starts at offset 26.
SSeenParam CScriptedAnalysis::Decode(const std::vector<uint8_t>& r)
{
    SSeenParam s;
    size_t pos = 0;
    s.cmd = static_cast<uint32_t>(GetLE(r, pos, 4));
    s.option = static_cast<uint8_t>(GetLE(r, pos, 1));
    s.param1 = static_cast<int32_t>(GetLE(r, pos, 4));
    s.param2 = static_cast<uint8_t>(GetLE(r, pos, 1));
    s.param3 = static_cast<uint16_t>(GetLE(r, pos, 2));
    s.param4 = static_cast<uint16_t>(GetLE(r, pos, 2));
    s.param5 = static_cast<uint16_t>(GetLE(r, pos, 2));
    const size_t count = static_cast<size_t>(GetLE(r, pos, 2));
    for (size_t i = 0; i < count && pos < r.size(); ++i)
        s.ids.push_back(static_cast<int32_t>(GetLE(r, pos, 4)));
    if (pos < r.size())
        s.data.assign(r.begin() + static_cast<long>(pos), r.end());
    return s;
}

// Returns a copy made under the lock, so the caller can read it while BuildRequest adds more.
std::vector<SSeenParam> CScriptedAnalysis::Seen()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_seen;
}

} // namespace tqtest
