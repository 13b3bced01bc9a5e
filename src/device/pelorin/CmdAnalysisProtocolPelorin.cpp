#include "pelorin/CmdAnalysisProtocolPelorin.h"

#include "core/CmdParam.h"
#include "core/Transaction.h"
#include "wire/PelorinFrame.h"

namespace {
constexpr int32_t kProtocolPelorin = 4;
}

CCmdAnalysisProtocolPelorin::CCmdAnalysisProtocolPelorin(const SDeviceLink& link) : CCmdAnalysis(link) {}

CCmdAnalysisProtocolPelorin::CCmdAnalysisProtocolPelorin(int32_t subType) : CCmdAnalysis(subType, std::string(), 0)
{
}

CCmdAnalysisProtocolPelorin::~CCmdAnalysisProtocolPelorin() = default;

bool CCmdAnalysisProtocolPelorin::BuildRequest(const SCmdParam& param, STransaction* transaction)
{
    if (!transaction)
        return true;
    const uint32_t id = param.cmd & 0xFFFFFF;
    transaction->Reset();
    transaction->SetProtocolType(kProtocolPelorin);
    transaction->SetMatchMode(GetSubType());
    transaction->SetCommand(param.cmd);

    pelorin::SPelorinRequest head;
    head.commandId = id;
    head.mode = param.param3;
    head.tag = pelorin::NextRequestTag();
    head.pieceCount = param.param4;
    head.pieceIndex = param.param5;
    const size_t n = (param.pData && param.dataLen > 0) ? size_t(param.dataLen) : 0;
    const std::vector<uint8_t> frame =
        pelorin::BuildRequestFrame(head, static_cast<const uint8_t*>(param.pData), n);

    if (pelorin::HasCommandHeader(id)) {
        // The answer repeats kind 1, the command id and the tag at bytes 8-13.
        const uint16_t conditions[6] = {
            MakeMatchCondition(8, pelorin::kKindAnswer),
            MakeMatchCondition(9, uint8_t(id >> 16)),
            MakeMatchCondition(10, uint8_t(id >> 8)),
            MakeMatchCondition(11, uint8_t(id)),
            MakeMatchCondition(12, uint8_t(head.tag)),
            MakeMatchCondition(13, uint8_t(head.tag >> 8)),
        };
        for (const uint16_t& c : conditions)
            transaction->AddMatchCondition(&c);
    }
    transaction->SetRequest(frame.data(), uint32_t(frame.size()));
    return true;
}

bool CCmdAnalysisProtocolPelorin::AnalyzeReply(STransaction*)
{
    return true;
}
