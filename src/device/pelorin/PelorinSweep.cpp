// The detect-all sweep of the Pelorin link, and the two single queries that
// only it defines (history log, transceivers).
//
// The sweep asks every link of the device set for its processor's basic
// information, rebuilds the link table from the answers and then asks the
// processors found, step by step, for their status, inputs, outputs, current
// project, parameter packs, receiving cards and history log. Project pictures
// are asked for only where a host's copy differs from the processor's.
#include "pelorin/PelorinOP.h"

#include "TQHVNDevice/IHostCallBack.h"
#include "core/CmdReply.h"
#include "pelorin/PelorinDetectDelivery.h"
#include "pelorin/proto/Detect.pb.h"
#include "pelorin/proto/DetectAnswer.pb.h"
#include "tqcommon/ResultCodes.h"

#include <cstdio>
#include <map>
#include <set>

namespace {

using pelorin::ReserveRequest;

constexpr int32_t kBasicStepTimeoutMs = 1000;
constexpr int32_t kStatusStepTimeoutMs = 500;
constexpr int32_t kProjectStepTimeoutMs = 5000;


// What the host's copies of the project pictures lack, over every processor
// that answered the basic step.
struct SPictureFlags {
    bool bkImageDiffers = false;
    bool testImageDiffers = false;
    std::vector<bool> frameImageDiffers;

    void Check(IHostCallBack& host, const std::string& identity, const DetectAnswer::SProjectCheckInfo& check)
    {
        if (!host.CompareBkImage(identity, check.bk_image_md5()))
            bkImageDiffers = true;
        if (!host.CompareTestImage(identity, check.test_image_md5()))
            testImageDiffers = true;
        const std::vector<std::string> texts(check.frame_image_md5().begin(), check.frame_image_md5().end());
        std::vector<bool> same;
        host.CompareFrameImages(identity, texts, same);
        for (size_t i = 0; i < same.size(); ++i) {
            if (i < frameImageDiffers.size()) {
                if (!same[i])
                    frameImageDiffers[i] = true;
            } else {
                frameImageDiffers.push_back(!same[i]);
            }
        }
    }
};

} // namespace

int32_t CPelorinOP::DetectAll(const std::vector<std::string>& leftOut)
{
    // Left-out processors are compared by their canonical identity; those the
    // table holds now get their entries back at the end.
    std::set<std::string> skipped;
    std::map<std::string, SChainKey> saved;
    for (const std::string& text : leftOut) {
        const std::string canonical = tq::CanonicalGuidText(text);
        if (canonical.empty())
            continue;
        skipped.insert(canonical);
        SChainKey key;
        if (m_links.FindKey(canonical, key))
            saved[canonical] = key;
    }
    m_links.Clear();
    const auto restore = [&] {
        for (const auto& entry : saved)
            m_links.Record(entry.second, entry.first);
    };

    // Step 1: basic information from every link.
    std::vector<SCmdReply*> replies;
    SChainKey everyLink;
    everyLink.address = 0xFFFFFFFFu;
    QueryLinks({everyLink}, pelorin::kDetectBasicInfo, ReserveRequest<Detect::CPrcBasicInfo>(), kBasicStepTimeoutMs,
               replies);
    SPictureFlags pictures;
    bool noHost = false;
    for (SCmdReply* reply : replies) {
        if (reply->result < 0)
            continue;
        const SChainKey key = pelorin::KeyOfReply(*reply);
        DetectAnswer::AnswerDetectBasicInfo answer;
        if (pelorin::DecodeProcessorMessage(reply->pData, size_t(reply->dataLength > 0 ? reply->dataLength : 0),
                                            answer, "basic-info answer") != 0)
            continue;
        const std::string identity = tq::CanonicalGuidText(answer.processor_id());
        if (identity.empty()) {
            std::fprintf(stderr, "Pelorin: a processor answered the detection without a valid identity\n");
            continue;
        }
        if (skipped.count(identity))
            continue;
        SChainKey held;
        if (m_links.FindKey(identity, held) && !SameChainKey(held, key)) {
            ReportDuplicate(identity, held, key);
            continue;
        }
        {
            auto host = HostCallBackLease();  // released before the clock is sent
            if (!host) {
                noHost = true;
                break;
            }
            pelorin::DeliverBasicInfo(*host, identity, key, answer);
            pictures.Check(*host, identity, answer.prj_check_info());
        }
        m_links.Record(key, identity);
        GUID id;
        tq::GuidFromText(identity, id);
        SetClockToLocalTime(id);
    }
    ClearCmdReplies(replies);
    if (noHost) {
        restore();
        return E_FAIL;
    }

    // Steps 2 to 8: the processors found, in link-key order.
    std::vector<SChainKey> keys;
    for (const auto& entry : m_links.Entries())
        keys.push_back(entry.first);
    bool failed = false;  // a step's failed reply leaves that processor out of that step only
    const auto step = [&](uint32_t commandId, const google::protobuf::MessageLite& request, int32_t timeoutMs,
                          auto tag, auto deliver) {
        using Answer = decltype(tag);
        if (keys.empty())
            return pelorin::EStepEnd::Done;
        std::vector<SCmdReply*> stepReplies;
        QueryLinks(keys, commandId, request, timeoutMs, stepReplies);
        return pelorin::DeliverReplies<Answer>(*this, stepReplies, failed, deliver);
    };

    Detect::CPrcCurrentProject projectRequest;
    SProjectFileFlags asked;
    asked.bk_image = pictures.bkImageDiffers;
    asked.lut_file = true;
    asked.test_image = pictures.testImageDiffers;
    asked.frame_images = pictures.frameImageDiffers;
    projectRequest.set_contains_bk_image(asked.bk_image);
    projectRequest.set_contains_3dlut_file(asked.lut_file);
    projectRequest.set_contains_test_image(asked.test_image);
    for (bool flag : asked.frame_images)
        projectRequest.add_contains_frame_image(flag);

    pelorin::EStepEnd end = step(pelorin::kDetectStatusInfo, ReserveRequest<Detect::CPrcStatusInfo>(),
                                 kStatusStepTimeoutMs, DetectAnswer::AnswerDetectStatusInfo(),
                                 pelorin::DeliverStatusInfo);
    if (end == pelorin::EStepEnd::Done)
        end = step(pelorin::kDetectInputSignal, ReserveRequest<Detect::CPrcInputSignal>(), kStatusStepTimeoutMs,
                   DetectAnswer::AnswerDetectInputsignal(), pelorin::DeliverInputSignals);
    if (end == pelorin::EStepEnd::Done)
        end = step(pelorin::kDetectOutputPort, ReserveRequest<Detect::CPrcOutputPort>(), kStatusStepTimeoutMs,
                   DetectAnswer::AnswerDetectOutputPort(), pelorin::DeliverOutputPorts);
    if (end == pelorin::EStepEnd::Done)
        end = step(pelorin::kDetectCurrentProject, projectRequest, kProjectStepTimeoutMs,
                   DetectAnswer::AnswerDetectProject(),
                   [&asked](IHostCallBack& host, const std::string& identity,
                            const DetectAnswer::AnswerDetectProject& answer) {
                       pelorin::DeliverCurrentProject(host, identity, answer, asked);
                   });
    if (end == pelorin::EStepEnd::Done)
        end = step(pelorin::kDetectRcvParamPacks, ReserveRequest<Detect::CPrcRcvParamPacks>(), kProjectStepTimeoutMs,
                   DetectAnswer::AnswerDetectCabinetPacks(), pelorin::DeliverParamPacks);
    // The receiving cards come after the parameter packs, not in id order.
    if (end == pelorin::EStepEnd::Done)
        end = step(pelorin::kDetectRcvStatus, ReserveRequest<Detect::CPrcRcvStatus>(), kStatusStepTimeoutMs,
                   DetectAnswer::AnswerDetectRcvInfo(), pelorin::DeliverReceivers);
    if (end == pelorin::EStepEnd::Done)
        end = step(pelorin::kDetectLogInfo, ReserveRequest<Detect::CPrcLogInfo>(), kStatusStepTimeoutMs,
                   DetectAnswer::AnswerDetectHistoryLog(), pelorin::DeliverHistoryLog);

    restore();
    return end == pelorin::EStepEnd::NoHost ? E_FAIL : 0;
}

int32_t CPelorinOP::DetectPrcLogInfo(const GUID& id)
{
    return QueryAndDeliver<Detect::CPrcLogInfo, DetectAnswer::AnswerDetectHistoryLog>(id, pelorin::kDetectLogInfo, pelorin::DeliverHistoryLog);
}

int32_t CPelorinOP::DetectPrcTranscInfo(const GUID& id)
{
    return QueryAndDeliver<Detect::CPrcTranscInfo, DetectAnswer::AnswerDetectTranscInfo>(id, pelorin::kDetectTranscInfo, pelorin::DeliverTranscInfo);
}
