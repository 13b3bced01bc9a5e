#include "processor/base/CmdAnalysisProtocolNic.h"

#include <cstring>
#include <vector>

#include "core/CmdParam.h"
#include "core/DeviceLink.h"
#include "core/Transaction.h"
#include "processor/base/CardCommandCodes.h"

namespace {

const uint8_t kDestination[6] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
const uint8_t kSource[6] = {0x22, 0x22, 0x33, 0x44, 0x55, 0x66};

// Header and payload; false (nothing set) for a payload that cannot be carried.
bool SetFrame(const SCmdParam& param, STransaction* t)
{
    if (param.dataLen < 0 || param.dataLen > CCmdAnalysisProtocolNic::kMaxPayload ||
        (param.dataLen > 0 && !param.pData))
        return false;
    std::vector<uint8_t> frame(static_cast<size_t>(param.dataLen) + CCmdAnalysisProtocolNic::kHeaderSize);
    std::memcpy(frame.data(), kDestination, 6);
    std::memcpy(frame.data() + 6, kSource, 6);
    if (param.dataLen > 0)
        std::memcpy(frame.data() + CCmdAnalysisProtocolNic::kHeaderSize, param.pData,
                    static_cast<size_t>(param.dataLen));
    t->SetRequest(frame.data(), static_cast<uint32_t>(frame.size()));
    return true;
}

void MatchFrameType(STransaction* t, uint8_t type)
{
    const uint16_t c = MakeMatchCondition(12, type);
    t->AddMatchCondition(&c);
}

} // namespace

bool CCmdAnalysisProtocolNic::BuildRequest(const SCmdParam& param, STransaction* t)
{
    if (!t)
        return false;
    t->Reset();
    t->SetProtocolType(kProcessorNic);
    t->SetCommand(param.cmd);
    switch (param.cmd) {
    case 0x8081:
        if (!SetFrame(param, t))
            return false;
        t->SetWaitReply(true);
        t->SetReplyHeaderKind(0);
        return true;
    case 0x8082:
        if (param.count != 1)
            return false;
        return SetFrame(param, t);
    case 0x8067:
        // The frame goes out, but the answer tells the caller it was not a reply exchange.
        if (param.count == 1)
            SetFrame(param, t);
        return false;
    case 0x8083:
    case 0x808C:
        if (!SetFrame(param, t))
            return false;
        t->SetWaitReply(true);
        t->SetReplyHeaderKind(0);
        t->SetExpectedReplies(param.param3, 1024);
        return true;
    case 0x8085:
    case 0x8086:
        if (!SetFrame(param, t))
            return false;
        t->SetWaitReply(true);
        t->SetReplyHeaderKind(0);
        MatchFrameType(t, 0x08);
        t->SetExpectedReplies(param.param3, param.cmd == 0x8085 ? 1024 : 2048);
        return true;
    default:
        if (!IsRelayedCardCode(param.cmd))
            return false; // 0x8006, 0x8007, 0x800E and every other code
        if (!SetFrame(param, t))
            return false;
        t->SetWaitReply(true);
        t->SetReplyHeaderKind(0);
        MatchFrameType(t, static_cast<uint8_t>(param.cmd & 0xFF));
        return true;
    }
}

bool CCmdAnalysisProtocolNic::AnalyzeReply(STransaction* t)
{
    if (!t)
        return false;
    if (t->GetReplyHeaderKind() == 1)
        t->StripReplyHeader4();
    return true;
}
