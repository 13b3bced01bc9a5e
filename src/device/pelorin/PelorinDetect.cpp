// The detection and status queries of the Pelorin link: one processor by its
// identity, or every processor of the device set at once. Answers go to the
// host through IHostCallBack; only the basic-info detections change the link
// table.
//
// Processors are keyed by the canonical identity text: an answer's
// processor_id is canonicalised before it is compared, recorded or reported,
// and an id that is not an identity is refused. When two links answer with
// the same identity, the first keeps the processor and the second is
// reported as a duplicate instead of silently taking over its commands.
#include "pelorin/PelorinOP.h"

#include "TQHVNDevice/IHostCallBack.h"
#include "core/CmdReply.h"
#include "manager/DeviceSetIO.h"
#include "pelorin/PelorinDetectDelivery.h"
#include "wire/PelorinFrame.h"
#include "pelorin/PelorinMessage.h"
#include "pelorin/proto/Detect.pb.h"
#include "pelorin/proto/DetectAnswer.pb.h"
#include "tqcommon/ResultCodes.h"

#include <cstdio>
#include <ctime>
#include <memory>

namespace {

using pelorin::kSingleQueryTimeoutMs;
using pelorin::ReserveRequest;

constexpr int32_t kCurrentProjectTimeoutMs = 10000;
constexpr int32_t kSweepTimeoutMs = 500;


std::string KeyText(const SChainKey& key)
{
    char text[64];
    const uint32_t a = key.address;  // network byte order: first octet in the low byte
    std::snprintf(text, sizeof text, "%u.%u.%u.%u:%d/%d", a & 0xFF, (a >> 8) & 0xFF, (a >> 16) & 0xFF, a >> 24,
                  key.port, key.channel);
    return text;
}

} // namespace

// ---- shared steps ------------------------------------------------------------------

int32_t CPelorinOP::QueryProcessor(const GUID& id, uint32_t commandId, const google::protobuf::MessageLite& request,
                                   int32_t timeoutMs, google::protobuf::MessageLite& answer, std::string& identity,
                                   SChainKey* keyOut)
{
    identity = tq::GuidToText(id);
    SChainKey key;
    if (!m_links.FindKey(identity, key))
        return E_FAIL;
    const int32_t result = QueryLink(key, commandId, request, timeoutMs, answer, "detection answer");
    if (result == 0 && keyOut)
        *keyOut = key;
    return result;
}

int32_t CPelorinOP::QueryLink(const SChainKey& key, uint32_t commandId, const google::protobuf::MessageLite& request,
                              int32_t timeoutMs, google::protobuf::MessageLite& answer, const char* what)
{
    if (!m_path)
        return E_FAIL;
    const std::vector<uint8_t> bytes = pelorin::SerializeForSend(request);
    if (bytes.empty())
        return E_FAIL;
    SCmdReply* raw = nullptr;
    const int32_t result = m_path->QueryCmdToChainEx(&key, commandId, uint8_t(pelorin::kModeAwaitAnswer), 1, 0,
                                                     bytes.data(), int32_t(bytes.size()), timeoutMs, &raw);
    std::unique_ptr<SCmdReply> reply(raw);
    if (result < 0 || !reply || reply->result < 0)
        return E_FAIL;
    if (pelorin::DecodeProcessorMessage(reply->pData, size_t(reply->dataLength > 0 ? reply->dataLength : 0), answer,
                                        what) != 0)
        return hvn::E_MALFORMED;
    return 0;
}

void CPelorinOP::QueryLinks(const std::vector<SChainKey>& keys, uint32_t commandId,
                            const google::protobuf::MessageLite& request, int32_t timeoutMs,
                            std::vector<SCmdReply*>& replies)
{
    if (!m_path || keys.empty())
        return;
    const std::vector<uint8_t> bytes = pelorin::SerializeForSend(request);
    if (bytes.empty())
        return;
    m_path->QueryCmdToChains(keys, commandId, uint8_t(pelorin::kModeAwaitAnswer), 1, 0, bytes.data(),
                             int32_t(bytes.size()), timeoutMs, replies);
}

void CPelorinOP::SetClockToLocalTime(const GUID& id)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local))
        return;
    SetPrcTimeInfo(id, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                   local.tm_sec);
}

void CPelorinOP::ReportDuplicate(const std::string& identity, const SChainKey& kept, const SChainKey& other)
{
    std::fprintf(stderr, "Pelorin: processor %s answers on two links (%s kept, %s ignored)\n", identity.c_str(),
                 KeyText(kept).c_str(), KeyText(other).c_str());
    std::lock_guard<std::mutex> lock(m_duplicateMutex);
    m_duplicates.push_back(identity);
}

std::vector<std::string> CPelorinOP::DuplicateIdentities()
{
    std::lock_guard<std::mutex> lock(m_duplicateMutex);
    return m_duplicates;
}

// ---- basic information -----------------------------------------------------------------

int32_t CPelorinOP::DetectPrcBasicInfoByLink(uint32_t address, uint32_t port, uint32_t channel, GUID& id)
{
    SChainKey key;
    key.address = address;
    key.port = int32_t(port);
    key.channel = int32_t(channel);
    DetectAnswer::AnswerDetectBasicInfo answer;
    const int32_t result = QueryLink(key, pelorin::kDetectBasicInfo, ReserveRequest<Detect::CPrcBasicInfo>(),
                                     kSingleQueryTimeoutMs, answer, "basic-info answer");
    if (result != 0)
        return result;
    const std::string text = tq::CanonicalGuidText(answer.processor_id());
    if (text.empty()) {
        std::fprintf(stderr, "Pelorin: the processor on %s gave no valid identity\n", KeyText(key).c_str());
        return E_FAIL;
    }
    SChainKey held;
    if (m_links.FindKey(text, held) && !SameChainKey(held, key)) {
        ReportDuplicate(text, held, key);
        return E_FAIL;
    }
    tq::GuidFromText(text, id);
    m_links.Record(key, text);
    return 0;
}

int32_t CPelorinOP::DetectPrcBasicInfo(const GUID& id)
{
    DetectAnswer::AnswerDetectBasicInfo answer;
    std::string identity;
    SChainKey key;
    const int32_t result = QueryProcessor(id, pelorin::kDetectBasicInfo, ReserveRequest<Detect::CPrcBasicInfo>(),
                                          kSingleQueryTimeoutMs, answer, identity, &key);
    if (result != 0)
        return result;
    {
        auto host = HostCallBackLease();  // released before the clock is sent
        if (!host)
            return E_FAIL;
        if (tq::CanonicalGuidText(answer.processor_id()) != identity)
            return E_FAIL;  // another processor answers on that link
        pelorin::DeliverBasicInfo(*host, identity, key, answer);
    }
    SetClockToLocalTime(id);
    return 0;
}

int32_t CPelorinOP::DetectAllPrcBasicInfo()
{
    m_links.Clear();
    std::vector<SCmdReply*> replies;
    SChainKey everyLink;
    everyLink.address = 0xFFFFFFFFu;
    QueryLinks({everyLink}, pelorin::kDetectBasicInfo, ReserveRequest<Detect::CPrcBasicInfo>(), kSweepTimeoutMs,
               replies);
    bool failed = false;
    int32_t result = 0;
    for (SCmdReply* reply : replies) {
        if (reply->result < 0) {
            failed = true;
            continue;
        }
        const SChainKey key = pelorin::KeyOfReply(*reply);
        DetectAnswer::AnswerDetectBasicInfo answer;
        if (pelorin::DecodeProcessorMessage(reply->pData, size_t(reply->dataLength > 0 ? reply->dataLength : 0),
                                            answer, "basic-info answer") != 0) {
            failed = true;
            continue;
        }
        const std::string identity = tq::CanonicalGuidText(answer.processor_id());
        if (identity.empty()) {
            std::fprintf(stderr, "Pelorin: the processor on %s gave no valid identity\n", KeyText(key).c_str());
            failed = true;
            continue;
        }
        SChainKey held;
        if (m_links.FindKey(identity, held) && !SameChainKey(held, key)) {
            ReportDuplicate(identity, held, key);
            continue;
        }
        {
            auto host = HostCallBackLease();  // released before the clock is sent
            if (!host) {
                result = E_FAIL;
                break;
            }
            pelorin::DeliverBasicInfo(*host, identity, key, answer);
        }
        m_links.Record(key, identity);
        GUID id;
        tq::GuidFromText(identity, id);
        SetClockToLocalTime(id);
    }
    ClearCmdReplies(replies);
    if (result != 0)
        return result;
    return failed ? E_FAIL : 0;
}

// ---- status, inputs, outputs, receivers, project, packs -------------------------------------

int32_t CPelorinOP::DetectPrcStatusInfo(const GUID& id)
{
    DetectAnswer::AnswerDetectStatusInfo answer;
    std::string identity;
    const int32_t result = QueryProcessor(id, pelorin::kDetectStatusInfo, ReserveRequest<Detect::CPrcStatusInfo>(),
                                          kSingleQueryTimeoutMs, answer, identity);
    if (result != 0)
        return result;
    auto host = HostCallBackLease();
    if (!host)
        return E_FAIL;
    host->SetStatusFlag(false);
    pelorin::DeliverStatusInfo(*host, identity, answer);
    host->SetStatusFlag(true);
    return 0;
}

int32_t CPelorinOP::DetectPrcInputSignal(const GUID& id)
{
    return QueryAndDeliver<Detect::CPrcInputSignal, DetectAnswer::AnswerDetectInputsignal>(id, pelorin::kDetectInputSignal, pelorin::DeliverInputSignals);
}

int32_t CPelorinOP::DetectPrcOutputPort(const GUID& id)
{
    return QueryAndDeliver<Detect::CPrcOutputPort, DetectAnswer::AnswerDetectOutputPort>(id, pelorin::kDetectOutputPort, pelorin::DeliverOutputPorts);
}

int32_t CPelorinOP::DetectPrcRcvStatus(const GUID& id)
{
    return QueryAndDeliver<Detect::CPrcRcvStatus, DetectAnswer::AnswerDetectRcvInfo>(id, pelorin::kDetectRcvStatus, pelorin::DeliverReceivers);
}

int32_t CPelorinOP::DetectPrcCurrentProject(const GUID& id)
{
    Detect::CPrcCurrentProject request;
    SProjectFileFlags asked;
    asked.bk_image = asked.lut_file = asked.test_image = true;
    asked.frame_images.assign(pelorin::kCurrentProjectFrameImages, true);
    request.set_contains_bk_image(true);
    request.set_contains_3dlut_file(true);
    request.set_contains_test_image(true);
    for (int i = 0; i < pelorin::kCurrentProjectFrameImages; ++i)
        request.add_contains_frame_image(true);
    DetectAnswer::AnswerDetectProject answer;
    std::string identity;
    const int32_t result =
        QueryProcessor(id, pelorin::kDetectCurrentProject, request, kCurrentProjectTimeoutMs, answer, identity);
    if (result != 0)
        return result;
    auto host = HostCallBackLease();
    if (!host)
        return E_FAIL;
    pelorin::DeliverCurrentProject(*host, identity, answer, asked);
    return 0;
}

int32_t CPelorinOP::DetectPrcRcvParamPacks(const GUID& id)
{
    return QueryAndDeliver<Detect::CPrcRcvParamPacks, DetectAnswer::AnswerDetectCabinetPacks>(
        id, pelorin::kDetectRcvParamPacks, pelorin::DeliverParamPacks);
}

// ---- the per-family sweeps over every known processor ----------------------------------------

namespace {

std::vector<SChainKey> KeysOf(const std::vector<std::pair<SChainKey, std::string>>& entries)
{
    std::vector<SChainKey> keys;
    for (const auto& e : entries)
        keys.push_back(e.first);
    return keys;
}

// E_FAIL when a reply failed or no host sink was registered, else 0.
int32_t SweepResult(pelorin::EStepEnd end, bool failed)
{
    return (end == pelorin::EStepEnd::NoHost || failed) ? E_FAIL : 0;
}

} // namespace

int32_t CPelorinOP::DetectAllPrcStatusInfo()
{
    std::vector<SCmdReply*> replies;
    QueryLinks(KeysOf(m_links.Entries()), pelorin::kDetectStatusInfo, ReserveRequest<Detect::CPrcStatusInfo>(),
               kSweepTimeoutMs, replies);
    bool failed = false;
    const auto end = pelorin::DeliverReplies<DetectAnswer::AnswerDetectStatusInfo>(*this, replies, failed,
                                                                                  pelorin::DeliverStatusInfo);
    return SweepResult(end, failed);
}

int32_t CPelorinOP::DetectAllPrcOutputPort()
{
    std::vector<SCmdReply*> replies;
    QueryLinks(KeysOf(m_links.Entries()), pelorin::kDetectOutputPort, ReserveRequest<Detect::CPrcOutputPort>(),
               kSweepTimeoutMs, replies);
    bool failed = false;
    const auto end = pelorin::DeliverReplies<DetectAnswer::AnswerDetectOutputPort>(*this, replies, failed,
                                                                                  pelorin::DeliverOutputPorts);
    return SweepResult(end, failed);
}

int32_t CPelorinOP::DetectAllPrcRcvStatus()
{
    std::vector<SCmdReply*> replies;
    QueryLinks(KeysOf(m_links.Entries()), pelorin::kDetectRcvStatus, ReserveRequest<Detect::CPrcRcvStatus>(),
               kSweepTimeoutMs, replies);
    bool failed = false;
    const auto end = pelorin::DeliverReplies<DetectAnswer::AnswerDetectRcvInfo>(*this, replies, failed,
                                                                               pelorin::DeliverReceivers);
    return SweepResult(end, failed);
}
