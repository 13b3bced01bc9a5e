#include "support/ScriptedVChain.h"

#include <cstring>

#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

namespace tqtest {

namespace {

constexpr int32_t kTimeout = hvn::E_REPLY_MISMATCH;
constexpr size_t kFlashHeader = 23;

} // namespace

CScriptedVChain::CScriptedVChain()
{
    SetResponder([this](const SPathCommand& c) { return Answer(uint32_t(c.target), c); });
}

std::vector<int64_t> CScriptedVChain::Times()
{
    std::lock_guard<std::mutex> lock(m_answerMutex);
    return m_times;
}

CScriptedVChain::Bytes CScriptedVChain::VersionBlock(uint16_t slot)
{
    const SBoardScript script = boards[slot];
    const SBoardState s = m_states[slot];
    const bool erased = s.started && script.erasePolls >= 0 && s.polls >= script.erasePolls;
    const bool written = s.written && script.writeDone;
    const bool checked = s.checked && script.checkPolls >= 0 && s.polls >= script.checkPolls;
    const bool passed = checked && script.passed;
    // An FPGA and an ARM program, both number 0, with the same flags.
    Bytes fpga(32, 0);
    fpga[0] = 1;
    fpga[2] = uint8_t((erased ? 8 : 0) | (checked ? 4 : 0) | (written ? 2 : 0) | (passed ? 1 : 0));
    Bytes arm = fpga;
    arm[0] = 2;
    return vblocks::Versions(slot, {fpga, arm});
}

SPathAnswer CScriptedVChain::AnswerFlash(const SPathCommand& c)
{
    if (c.data.size() < kFlashHeader)
        return SPathAnswer{hvn::E_BAD_ARG, {}};
    const uint8_t sub = c.data[14];
    const uint32_t address = tq::LoadU32LE(c.data.data() + 15);
    const uint32_t length = tq::LoadU32LE(c.data.data() + 19);
    if (refusedFlash.count(sub))
        return SPathAnswer{kTimeout, {}};
    switch (sub) {
    case 0x24:
        flash.erase(flash.lower_bound(address), flash.lower_bound(address + length));
        return SPathAnswer{0, {}};
    case 0x85:
        for (size_t i = 0; i < length && kFlashHeader + i < c.data.size(); ++i)
            flash[uint32_t(address + i)] = c.data[kFlashHeader + i];
        return SPathAnswer{0, {}};
    case 0x04:
        return SPathAnswer{0, {}}; // taken, not stored (see the header)
    case 0x43:
    case 0x44: {
        Bytes reply(sub == 0x43 ? 256 : 1024, 0xFF);
        for (size_t i = 0; i < reply.size(); ++i) {
            const auto it = flash.find(uint32_t(address + i));
            if (it != flash.end())
                reply[i] = it->second;
        }
        return SPathAnswer{0, reply};
    }
    default:
        return SPathAnswer{hvn::E_BAD_ARG, {}};
    }
}

SPathAnswer CScriptedVChain::AnswerUpgrade(const SPathCommand& c)
{
    if (c.data.size() < 15)
        return SPathAnswer{hvn::E_BAD_ARG, {}};
    const uint8_t step = c.data[14];
    if (refusedSteps.count(step))
        return SPathAnswer{kTimeout, {}};
    const uint16_t slot = tq::LoadU16LE(c.data.data());
    for (auto& entry : boards) {
        if (slot != 0xFFFF && entry.first != slot)
            continue;
        SBoardState& s = m_states[entry.first];
        if (step == 1) {
            s = SBoardState();
            s.started = true;
        } else if (step == 3) {
            s.written = true;
            s.polls = 0;
        } else if (step == 7) {
            s.checked = true;
            s.polls = 0;
        }
    }
    if (step == 7)
        m_checkGiven = true;
    return SPathAnswer{0, {}};
}

SPathAnswer CScriptedVChain::Answer(uint32_t target, const SPathCommand& c)
{
    std::lock_guard<std::mutex> lock(m_answerMutex);
    m_times.push_back(tq::NowUs());
    if (c.cmd == 0x8059 || c.cmd == 0x805A || c.cmd == 0x805B || c.cmd == 0x0006)
        return AnswerFlash(c);
    if (c.cmd == 0x9F)
        return AnswerUpgrade(c);
    if (c.op == "SendCmd" || c.op == "SendCmdMulti")
        return SPathAnswer{0, {}};
    const auto it = processors.find(target);
    if (it == processors.end() || silent.count(target) || c.data.size() < 112)
        return SPathAnswer{kTimeout, {}};
    if (fails && fails(target, c.data))
        return SPathAnswer{kTimeout, {}};
    const uint8_t code = c.data[6];
    if (code == 0x60 && silentAfterCheck && m_checkGiven)
        return SPathAnswer{kTimeout, {}};
    const uint16_t slot = tq::LoadU16LE(c.data.data() + 22);
    if (code == 0xF0 && boards.count(slot)) {
        ++m_states[slot].polls;
        return SPathAnswer{0, VersionBlock(slot)};
    }
    return SPathAnswer{0, FakeVChain::ReplyBlock(it->second, c.data.data())};
}

int32_t CScriptedVChain::QueryCmdMulti(const std::vector<int32_t>& targets, uint32_t cmd, uint8_t option,
                                       uint16_t param1, uint8_t param2, const void* data, int32_t dataLen,
                                       int32_t timeoutMs, std::vector<SCmdReply*>& replies)
{
    SPathCommand c;
    c.op = "QueryCmdMulti";
    c.targets = targets;
    c.cmd = cmd;
    c.option = option;
    c.param1 = param1;
    c.param2 = param2;
    c.timeoutMs = timeoutMs;
    if (data && dataLen > 0)
        c.data.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + dataLen);
    multi.push_back(c);
    if (multiRan >= 0)
        return multiRan;
    std::vector<uint32_t> answering;
    if (targets.size() == 1 && targets[0] == -1)
        answering = broadcastOrder;
    else
        for (int32_t t : targets)
            answering.push_back(uint32_t(t));
    for (uint32_t p : answering) {
        const SPathAnswer a = Answer(p, c);
        auto* r = new SCmdReply(int32_t(p), 0, 0, a.result);
        if (!a.reply.empty()) {
            r->dataLength = int32_t(a.reply.size());
            r->pData = new uint8_t[a.reply.size()];
            std::memcpy(r->pData, a.reply.data(), a.reply.size());
        }
        replies.push_back(r);
    }
    return int32_t(targets.size());
}

} // namespace tqtest
