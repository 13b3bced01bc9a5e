#include "processor/s/CmdAnalysisProtocolS.h"

#include <cstring>

#include "core/CmdParam.h"
#include "core/DeviceLink.h"
#include "core/Transaction.h"
#include "processor/base/CardCommandCodes.h"
#include "processor/base/ModelNames.h"
#include "tqcommon/Assert.h"
#include "tqcommon/ByteReader.h"

namespace {

struct SListCode {
    uint32_t cmd;
    uint8_t subCode;
};

const SListCode kListCodes[] = {
    {0x800A, 0x80}, {0x8010, 0x82}, {0x8011, 0x81}, {0x8023, 0x1C}, {0x8033, 0xFA},
    {0x8037, 0x13}, {0x803E, 0x14}, {0x8047, 0x18}, {0x8048, 0x0A}, {0x8049, 0x22},
    {0x804E, 0x1B}, {0x804F, 0x21}, {0x8050, 0x83}, {0x8054, 0x15}, {0x8060, 0xFC},
    {0x8065, 0x09}, {0x8066, 0x1A}, {0x8068, 0x16}, {0x8069, 0x20}, {0x806C, 0x0F},
};

bool IsBroadcast(const SCmdParam& p) { return p.pID && p.count > 0 && p.pID[0] == -1; }
int32_t FirstId(const SCmdParam& p) { return p.pID && p.count > 0 ? p.pID[0] : -1; }
bool PayloadUsable(const SCmdParam& p) { return p.dataLen >= 0 && (p.dataLen == 0 || p.pData); }

void Match(STransaction* t, uint8_t offset, uint8_t value)
{
    const uint16_t c = MakeMatchCondition(offset, value);
    t->AddMatchCondition(&c);
}

} // namespace

CCmdAnalysisProtocolS::CCmdAnalysisProtocolS(const SDeviceLink& link) : CCmdAnalysis(link) {}

CCmdAnalysisProtocolS::CCmdAnalysisProtocolS(int32_t subType, const std::string& model, int32_t typeCode)
    : CCmdAnalysis(subType, model, typeCode)
{
}

CCmdAnalysisProtocolSCastPod::CCmdAnalysisProtocolSCastPod(const SDeviceLink& link) : CCmdAnalysisProtocolS(link)
{
    m_player = true;
}

CCmdAnalysisProtocolSCastPod::CCmdAnalysisProtocolSCastPod(const std::string& model, int32_t typeCode)
    : CCmdAnalysisProtocolS(1, model, typeCode)
{
    m_player = true;
}

int32_t CCmdAnalysisProtocolS::ListSubCode(uint32_t cmd)
{
    for (const SListCode& c : kListCodes) {
        if (c.cmd == cmd)
            return c.subCode;
    }
    return -1;
}

const char* CCmdAnalysisProtocolS::SourceName() const
{
    return m_player ? "CmdAnalysisProtocolSCastPod" : "CmdAnalysisProtocolS";
}

void CCmdAnalysisProtocolS::CheckSingleTarget(const SCmdParam& param, bool checkCount,
                                              const char* broadcastText) const
{
    if (IsBroadcast(param))
        tq::ReportAssert(broadcastText, SourceName(), __LINE__);
    if (checkCount && param.count != 1)
        tq::ReportAssert("param.count == 1", SourceName(), __LINE__);
}

bool CCmdAnalysisProtocolS::BuildRaw(const SCmdParam& param, STransaction* t) const
{
    if (!PayloadUsable(param) || param.dataLen > 0xFFFF)
        return false;
    t->SetRequest(param.pData, static_cast<uint32_t>(param.dataLen));
    return true;
}

bool CCmdAnalysisProtocolS::BuildCardFrame(const SCmdParam& param, bool longHeader, STransaction* t) const
{
    const int32_t header = longHeader ? 5 : 4;
    const int32_t total = param.dataLen + header + 4;
    if (!PayloadUsable(param) || total > 0xFFFF)
        return false;
    const uint32_t id = static_cast<uint32_t>(FirstId(param));
    std::vector<uint8_t> frame(static_cast<size_t>(total), 0);
    if (longHeader) {
        frame[0] = 0xCD;
        frame[1] = static_cast<uint8_t>(id);
        frame[2] = static_cast<uint8_t>(param.param1);
        tq::StoreU16BE(frame.data() + 3, static_cast<uint16_t>(total));
    } else {
        frame[0] = 0xCC;
        frame[1] = static_cast<uint8_t>((id << 4) | (static_cast<uint32_t>(param.param1) & 0x0F));
        tq::StoreU16BE(frame.data() + 2, static_cast<uint16_t>(total));
    }
    if (param.dataLen > 0)
        std::memcpy(frame.data() + header, param.pData, static_cast<size_t>(param.dataLen));
    t->SetRequest(frame.data(), static_cast<uint32_t>(frame.size()));
    return true;
}

bool CCmdAnalysisProtocolS::BuildListFrame(const SCmdParam& param, int32_t subCode, STransaction* t) const
{
    const int32_t total = param.dataLen + kListFrameOverhead;
    if (!PayloadUsable(param) || total > 0xFFFF)
        return false;
    std::vector<uint8_t> frame(static_cast<size_t>(total), 0);
    frame[0] = 0x98;
    frame[1] = param.count == 1 && param.pID ? static_cast<uint8_t>(param.pID[0]) : 0xFF;
    tq::StoreU16BE(frame.data() + 2, static_cast<uint16_t>(total));
    frame[4] = static_cast<uint8_t>(subCode);
    uint16_t highest = 0;
    if (BuildTargetMask(param.pID, param.count, frame.data() + 9, &highest) == 0)
        frame[8] = static_cast<uint8_t>(highest);
    if (param.dataLen > 0)
        std::memcpy(frame.data() + 41, param.pData, static_cast<size_t>(param.dataLen));
    frame[static_cast<size_t>(total - 1)] = ByteSum(frame.data(), static_cast<size_t>(total - 1));
    t->SetRequest(frame.data(), static_cast<uint32_t>(frame.size()));
    return true;
}

bool CCmdAnalysisProtocolS::BuildRequest(const SCmdParam& param, STransaction* t)
{
    if (!t)
        return false;
    t->Reset();
    t->SetProtocolType(kProcessorS);
    t->SetCommand(param.cmd);
    const uint32_t cmd = param.cmd;

    switch (cmd) {
    case 0x8000: {
        if (param.count != 1 || !param.pID)
            return false;
        CheckSingleTarget(param, false, "param.pID[0] != 0xFFFFFFFF");
        uint8_t frame[kDetectFrameSize] = {};
        frame[0] = 0xAA;
        frame[1] = 0x44;
        frame[2] = static_cast<uint8_t>(static_cast<uint32_t>(param.pID[0]) << 4);
        t->SetRequest(frame, sizeof(frame));
        t->SetWaitReply(true);
        Match(t, 0, 0xAA);
        return true;
    }
    case 0x8005: case 0x8025: case 0x8028: case 0x8036: case 0x8052: case 0x806A: case 0x806B:
        if (!BuildRaw(param, t))
            return false;
        t->SetWaitReply(!IsBroadcast(param));
        return true;
    case 0x8024: case 0x8026:
    case 0x8006: case 0x8007: case 0x800B: case 0x800E: case 0x8042: case 0x8067: case 0x8091: case 0x8092:
    case 0x8097:
        return BuildRaw(param, t);
    case 0x8002:
        if (!BuildRaw(param, t))
            return false;
        t->SetWaitReply(true);
        Match(t, 0, 0xAA);
        return true;
    case 0x800F:
    case 0x8096:
        if (cmd == 0x8096)
            CheckSingleTarget(param, false, "param.pID[0] != 0xffffffff");
        if (!BuildRaw(param, t))
            return false;
        t->SetWaitReply(true);
        return true;
    case 0x8081:
        if (param.count != 1 || !param.pID)
            return false;
        CheckSingleTarget(param, false, "param.pID[0] != 0xFFFFFFFF");
        if (!BuildCardFrame(param, false, t))
            return false;
        t->SetWaitReply(true);
        t->SetMultiReply(true, 6);
        Match(t, 0, 0xEE);
        return true;
    case 0x8082:
        if (param.count != 1 || !param.pID)
            return false;
        if (m_player && !IsLongCardHeaderPlayer(m_model)) {
            if (!BuildCardFrame(param, false, t))
                return false;
            t->SetMultiReply(true, 6);
            return true;
        }
        return BuildCardFrame(param, true, t);
    case 0x8083:
        CheckSingleTarget(param, true, "param.pID[0] != 0xFFFFFFFF");
        if (!BuildCardFrame(param, true, t))
            return false;
        t->SetWaitReply(true);
        Match(t, 0, 0xEE);
        t->SetExpectedReplies(param.param3, 1024);
        return true;
    case 0x8093: case 0x8094: case 0x8095:
        if (!BuildRaw(param, t))
            return false;
        if (!IsBroadcast(param)) {
            t->SetWaitReply(true);
            Match(t, 0, 0xAA);
        }
        return true;
    case 0x808C:
        if (!BuildRaw(param, t))
            return false;
        t->SetWaitReply(true);
        t->SetMultiReply(true, 1024);
        t->SetExpectedReplies(param.param3, 1024);
        return true;
    case 0x808D: case 0x808E: case 0x808F: case 0x8090:
        if (!BuildRaw(param, t))
            return false;
        t->SetMultiReply(true, 1024);
        return true;
    default:
        break;
    }

    if (IsRelayedCardCode(cmd)) {
        CheckSingleTarget(param, true, "param.pID[0] != 0xFFFFFFFF");
        if (!BuildCardFrame(param, true, t))
            return false;
        t->SetWaitReply(true);
        if (cmd == 0xFF08 || cmd == 0xFF09 || cmd == 0xFF59)
            t->SetReplyHeaderKind(1);
        Match(t, 0, 0xEE);
        Match(t, 16, static_cast<uint8_t>(cmd & 0xFF));
        return true;
    }
    const int32_t subCode = ListSubCode(cmd);
    if (subCode < 0)
        return false;
    if (m_player) {
        if (!BuildRaw(param, t))
            return false;
        if (cmd == 0x8033)
            t->SetMultiReply(true, 1024);
        return true;
    }
    return BuildListFrame(param, subCode, t);
}

bool CCmdAnalysisProtocolS::AnalyzeReply(STransaction* t)
{
    if (!t)
        return false;
    if (t->GetReplyHeaderKind() == 1)
        t->StripReplyHeader4();
    return true;
}
