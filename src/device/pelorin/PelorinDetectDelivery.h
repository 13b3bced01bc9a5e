#pragma once
// Reporting a Pelorin processor's detection answers to the host: one
// function per answer, calling the host operations in their fixed order with
// the records of PelorinStatusRecords. Shared by the single-processor
// queries, the per-family sweeps and the detect-all sweep.
#include <cstddef>
#include <cstdint>
#include <string>

#include <vector>

#include "TQHVNDevice/IHostCallBack.h"
#include "TQHVNDevice/PrcStatusRecords.h"
#include "core/ChainKey.h"
#include "core/CmdReply.h"
#include "pelorin/PelorinOP.h"
#include "pelorin/proto/DetectAnswer.pb.h"
#include "tqcommon/ResultCodes.h"

namespace google::protobuf {
class MessageLite;
}

namespace pelorin {

// Command ids of the detection requests.
constexpr uint32_t kDetectBasicInfo = 0x010100;
constexpr uint32_t kDetectStatusInfo = 0x010200;
constexpr uint32_t kDetectInputSignal = 0x010300;
constexpr uint32_t kDetectOutputPort = 0x010400;
constexpr uint32_t kDetectRcvStatus = 0x010500;
constexpr uint32_t kDetectCurrentProject = 0x010600;
constexpr uint32_t kDetectRcvParamPacks = 0x010700;
constexpr uint32_t kDetectLogInfo = 0x010800;
constexpr uint32_t kDetectTranscInfo = 0x010900;
// Frame-image flags asked for by the single current-project query.
constexpr int kCurrentProjectFrameImages = 10;

// Decodes a processor's answer or notification. The single byte 0 is the
// empty message (that is how an empty message travels); anything else that
// does not decode clears `message`, writes one diagnostic naming `what` and
// gives hvn::E_MALFORMED, so it is never taken for an answer of zeros.
int32_t DecodeProcessorMessage(const uint8_t* data, size_t n, google::protobuf::MessageLite& message,
                               const char* what);

// OnPrcDetected (with the link's key) to OnPrcVsyncFrameRate.
void DeliverBasicInfo(IHostCallBack& host, const std::string& identity, const SChainKey& key,
                      const DetectAnswer::AnswerDetectBasicInfo& a);
// OnPrcName to OnPrcCabinetRealMaxBright (without the status flag).
void DeliverStatusInfo(IHostCallBack& host, const std::string& identity, const DetectAnswer::AnswerDetectStatusInfo& a);
void DeliverInputSignals(IHostCallBack& host, const std::string& identity, const DetectAnswer::AnswerDetectInputsignal& a);
void DeliverOutputPorts(IHostCallBack& host, const std::string& identity, const DetectAnswer::AnswerDetectOutputPort& a);
void DeliverReceivers(IHostCallBack& host, const std::string& identity, const DetectAnswer::AnswerDetectRcvInfo& a);
// OnPrcProjectFile when the answer holds exactly one file, else OnPrcCurrentProject.
void DeliverCurrentProject(IHostCallBack& host, const std::string& identity, const DetectAnswer::AnswerDetectProject& a,
                           const SProjectFileFlags& asked);
void DeliverParamPacks(IHostCallBack& host, const std::string& identity, const DetectAnswer::AnswerDetectCabinetPacks& a);
void DeliverHistoryLog(IHostCallBack& host, const std::string& identity, const DetectAnswer::AnswerDetectHistoryLog& a);
void DeliverTranscInfo(IHostCallBack& host, const std::string& identity, const DetectAnswer::AnswerDetectTranscInfo& a);

// The link key of a reply record of a multi-link query.
inline SChainKey KeyOfReply(const SCmdReply& reply)
{
    SChainKey key;
    key.address = uint32_t(reply.id);
    key.port = reply.port;
    key.channel = reply.channel;
    return key;
}

enum class EStepEnd { Done, NoHost };

// One step of a sweep over the known processors: every reply of `replies`
// (freed here) is decoded as `Answer` and delivered for the processor of
// its link. A failed reply or an answer that does not decode sets `failed`
// and is skipped; a link that is not in the table is skipped; with no host
// sink registered the step stops (NoHost).
template <class Answer, class Deliver>
EStepEnd DeliverReplies(CPelorinOP& op, std::vector<SCmdReply*>& replies, bool& failed, Deliver deliver)
{
    EStepEnd end = EStepEnd::Done;
    for (SCmdReply* reply : replies) {
        if (reply->result < 0) {
            failed = true;
            continue;
        }
        std::string identity;
        if (!op.Links().FindIdentity(KeyOfReply(*reply), identity))
            continue;
        auto host = op.HostCallBackLease();
        if (!host) {
            end = EStepEnd::NoHost;
            break;
        }
        Answer answer;
        if (DecodeProcessorMessage(reply->pData, size_t(reply->dataLength > 0 ? reply->dataLength : 0), answer,
                                   "detection answer") != 0) {
            failed = true;
            continue;
        }
        deliver(*host, identity, answer);
    }
    ClearCmdReplies(replies);
    return end;
}

} // namespace pelorin

namespace pelorin {

// Time-out of a single query to one processor.
constexpr int32_t kSingleQueryTimeoutMs = 5000;

// Requests whose only field is `reserve` carry it with one element, 0.
template <class R>
R ReserveRequest()
{
    R request;
    request.add_reserve(0);
    return request;
}

} // namespace pelorin

template <class Request, class Answer>
int32_t CPelorinOP::QueryAndDeliver(const GUID& id, uint32_t commandId,
                                    void (*deliver)(IHostCallBack&, const std::string&, const Answer&))
{
    Answer answer;
    std::string identity;
    const int32_t result = QueryProcessor(id, commandId, pelorin::ReserveRequest<Request>(),
                                          pelorin::kSingleQueryTimeoutMs, answer, identity);
    if (result != 0)
        return result;
    auto host = HostCallBackLease();
    if (!host)
        return E_FAIL;
    deliver(*host, identity, answer);
    return 0;
}
