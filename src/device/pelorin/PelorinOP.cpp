/*
 * Turns command requests into frames on the set's command path and turns link events into host
 * calls. The link table sits between the two: going out, an identity or id is looked up to get an
 * address, port and channel; coming in, those three values are looked up to get the identity. The
 * code here only reads that table, so a processor must have been recorded before a command can be
 * addressed by id or an event can reach the host. The by-id methods serialise the message and hand
 * it to the key-based senders or to a single-frame query. SendFileChunked also calls the link
 * event handlers itself, so upload state and progress reach the host by the same route as events
 * from the connections.
 */
#include "pelorin/PelorinOP.h"

#include "TQHVNDevice/IHostCallBack.h"
#include "wire/TcpFrames.h"
#include "core/CmdReply.h"
#include "manager/DeviceSetIO.h"
#include "core/ThreadNotifyCallback.h"
#include "core/Transaction.h"
#include "link/DeviceChainIO.h"
#include "wire/PelorinFrame.h"
#include "pelorin/PelorinMessage.h"
#include "pelorin/proto/ResponseFrame.pb.h"
#include "tqcommon/Clock.h"
#include "tqcommon/ResultCodes.h"

#include <google/protobuf/message_lite.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int64_t kAsyncPieceGapUs = 1000;
// Scale for the progress of the pieces posted without an answer. The final awaited frame reports
// no progress here, so the values from SendFileChunked stay below 80.
constexpr int32_t kUploadProgressSpan = 80;

// Events carry the port and channel unsigned while the key holds them signed. Both directions must
// use the same conversion or the table lookup would not match.
SChainKey MakeKey(uint32_t address, uint32_t port, uint32_t channel)
{
    SChainKey key;
    key.address = address;
    key.port = int32_t(port);
    key.channel = int32_t(channel);
    return key;
}

} // namespace

CPelorinOP::CPelorinOP(CDeviceSetIO* path, HostCallBackSource host, HostTypeSource hostType)
    : m_path(path), m_host(std::move(host)), m_hostType(std::move(hostType))
{
    // Done in the body, after the members are built, so an event arriving at once finds a usable
    // link table. A null path is accepted; the senders then return E_NULL_ARG.
    if (m_path)
        m_path->SetNotifySink(this);
}

CPelorinOP::~CPelorinOP() = default;

CHostCallBackLease CPelorinOP::HostCallBackLease()
{
    return m_host ? m_host() : CHostCallBackLease();
}

// ---- link lookups --------------------------------------------------------------

uint32_t CPelorinOP::GetDeviceIp(const std::string& identity)
{
    SChainKey key;
    return m_links.FindKey(identity, key) ? key.address : 0xFFFFFFFFu;
}

int32_t CPelorinOP::GetDevicePort(const std::string& identity)
{
    SChainKey key;
    return m_links.FindKey(identity, key) ? key.port : -1;
}

int32_t CPelorinOP::GetDeviceLinkKind(const std::string& identity)
{
    SChainKey key;
    return m_links.FindKey(identity, key) ? key.channel : -1;
}

std::string CPelorinOP::GetGuidByIndex(int32_t port)
{
    return m_links.IdentityByPort(port);
}

// Returns 0 once a matching connection was found and the send has run. The outcome of the send is
// not read, so 0 does not prove that the hello arrived.
int32_t CPelorinOP::SendLinkHello(const GUID& id)
{
    SChainKey key;
    if (!m_links.FindKey(id, key))
        return E_FAIL;
    if (!m_path)
        return hvn::E_NULL_ARG;
    std::vector<CDeviceChainIO*> chains;
    m_path->GetChains(chains);
    for (CDeviceChainIO* chain : chains) {
        // All three key fields must match, because one set can hold several chains that differ in
        // only one of them. Null entries are skipped.
        if (!chain || chain->GetIp() != key.address || chain->GetPort() != key.port ||
            int32_t(chain->GetChannelId()) != key.channel)
            continue;
        const auto hello = tcpframe::BuildHello(m_hostType ? m_hostType() : 0);
        STransaction t;
        t.SetRequest(hello.data(), uint32_t(hello.size()));
        t.SetWaitReply(false);
        // Nothing is awaited but the send itself.
        CThreadNotifyCallback sent;
        chain->RunAndWait(&t, sent);
        return 0;
    }
    return hvn::E_NULL_ARG;
}

int32_t CPelorinOP::NotSupported()
{
    return E_FAIL;
}

// ---- link events ------------------------------------------------------------------

bool CPelorinOP::IdentityOfLink(uint32_t address, uint32_t port, uint32_t channel, std::string& identity)
{
    return m_links.FindIdentity(MakeKey(address, port, channel), identity);
}

void CPelorinOP::OnLinkTimeout(uint32_t address, uint32_t port, uint32_t channel)
{
    std::string identity;
    // Events from a link with no recorded identity are dropped, since the host is told of
    // processors by identity only.
    if (!IdentityOfLink(address, port, channel, identity))
        return;
    // The lease lives as long as this if statement: it is taken after the table lookup and given
    // back as soon as the host call returns.
    if (auto host = HostCallBackLease())
        host->OnPrcDisconnected(identity);
}

void CPelorinOP::OnAsyncProgress(uint32_t address, uint32_t port, uint32_t channel, int32_t percent)
{
    std::string identity;
    if (!IdentityOfLink(address, port, channel, identity))
        return;
    if (auto host = HostCallBackLease())
        host->OnPrcTransferProgress(identity, percent);
}

void CPelorinOP::OnAsyncTransferState(uint32_t address, uint32_t port, uint32_t channel, int32_t state)
{
    std::string identity;
    if (!IdentityOfLink(address, port, channel, identity))
        return;
    // The host sees only 0 or 1; any non-zero state, 5 for example, is passed on as 1.
    if (auto host = HostCallBackLease())
        host->OnPrcTransferState(identity, state != 0 ? 1 : 0);
}

void CPelorinOP::OnAsyncNotify(uint32_t address, uint32_t port, uint32_t channel, int32_t commandId,
                               const uint8_t* payload, int32_t payloadLength)
{
    std::string identity;
    if (!IdentityOfLink(address, port, channel, identity))
        return;
    DispatchNotify(identity, commandId, payload, payloadLength);
}


// ---- sending ------------------------------------------------------------------------

int32_t CPelorinOP::SendSync(const SChainKey& key, uint32_t commandId, const uint8_t* data, int32_t length,
                             int32_t timeoutMs, int32_t* opResult)
{
    if (!m_path)
        return hvn::E_NULL_ARG;
    if (length < 0 || (length > 0 && !data))
        return hvn::E_BAD_ARG;
    const size_t total = size_t(length);
    const size_t count = pelorin::PieceCount(total);
    if (count > pelorin::kMaxPieceCount)
        return hvn::E_BAD_ARG;
    // Only the low 24 bits are compared with the answer, while frames are sent with the full id:
    // 0x01000203 is checked as 0x000203.
    const uint32_t id = commandId & 0xFFFFFF;

    int32_t result = E_FAIL;
    for (size_t i = 0; i < count; ++i) {
        uint8_t answer[kAnswerBufferBytes] = {};
        // Goes in as the buffer's capacity and is then read as the answer's length, so it must be
        // set afresh for each piece.
        int32_t answerLength = kAnswerBufferBytes;
        const size_t n = pelorin::PieceLength(total, i);
        result = m_path->QueryCmdToChain(&key, commandId, uint8_t(pelorin::kModeAwaitAnswer), int32_t(count),
                                         int32_t(i), n ? data + pelorin::PieceOffset(i) : nullptr, int32_t(n),
                                         timeoutMs, answer, &answerLength);
        if (result < 0)
            return result;
        // A successful query without answer bytes still counts as failure, because nothing
        // acknowledged the piece.
        if (answerLength <= 0)
            return E_FAIL;
        ResponseFrame::CSyncResponse ack;
        if (pelorin::DecodeAnswer(answer, size_t(answerLength), ack, "acknowledgement") != 0)
            return hvn::E_MALFORMED;
        if (pelorin::AnsweredCommand(ack) != id)
            return E_FAIL;
        if (ack.op_result() != 0) {
            // The processor refused the command: a failure for the caller,
            // with the processor's own value kept.
            if (opResult)
                *opResult = ack.op_result();
            return hvn::E_REPLY_REJECTED;
        }
    }
    // opResult is written only on a refusal or here, after every piece was accepted. Other
    // failures leave it untouched, so a caller that reads it should look at the return value
    // first.
    if (opResult)
        *opResult = 0;
    return result;
}

// Success means that the path took every piece, not that the processor carried out the command. A
// failing piece stops the rest, but those already posted are not recalled.
int32_t CPelorinOP::SendAsync(const SChainKey& key, uint32_t commandId, const uint8_t* data, int32_t length)
{
    if (!m_path)
        return hvn::E_NULL_ARG;
    if (length < 0 || (length > 0 && !data))
        return hvn::E_BAD_ARG;
    const size_t total = size_t(length);
    const size_t count = pelorin::PieceCount(total);
    if (count > pelorin::kMaxPieceCount)
        return hvn::E_BAD_ARG;
    int32_t result = E_FAIL;
    for (size_t i = 0; i < count; ++i) {
        const size_t n = pelorin::PieceLength(total, i);
        result = m_path->PostCmdToChain(&key, commandId, uint8_t(pelorin::kModeNoAnswer), int32_t(count), int32_t(i),
                                        n ? data + pelorin::PieceOffset(i) : nullptr, int32_t(n));
        if (result < 0)
            break;
        // Spaces the pieces so the processor keeps up.
        tq::SleepUs(kAsyncPieceGapUs);
    }
    return result;
}

// Posts the full pieces without waiting, then sends one last frame and waits for its answer. The
// upload can be cancelled until that last frame goes out. Blocks the caller throughout.
int32_t CPelorinOP::SendFileChunked(const SChainKey& key, uint32_t commandId, const uint8_t* data, int32_t length,
                                    uint8_t* answer, int32_t* answerLength)
{
    if (!m_path)
        return hvn::E_NULL_ARG;
    if (length < 0 || (length > 0 && !data))
        return hvn::E_BAD_ARG;
    const size_t total = size_t(length);
    const size_t full = total / pelorin::kPieceBytes;  // pieces of 16000 bytes
    // One more than the full pieces, so a final frame exists even when the data divides evenly.
    // 40000 bytes give 2 full pieces and a last one of 8000; 32000 bytes give 2 full pieces and an
    // empty last one.
    const size_t count = full + 1;
    if (count > pelorin::kMaxPieceCount)
        return hvn::E_BAD_ARG;
    const uint32_t address = key.address, port = uint32_t(key.port), channel = uint32_t(key.channel);

    OnAsyncTransferState(address, port, channel, 1);
    bool allowed = m_links.IsTransferAllowed(key);
    int32_t result = 0;
    // Data shorter than one piece skips the loop and goes out in the final frame alone, but still
    // needs the transfer to be allowed.
    if (full > 0 && allowed) {
        for (size_t i = 0;; ++i) {
            result = m_path->PostCmdToChain(&key, commandId, uint8_t(pelorin::kModeNoAnswer), int32_t(count),
                                            int32_t(i), data + pelorin::PieceOffset(i), int32_t(pelorin::kPieceBytes));
            // With 40000 bytes count is 3, so the two posted pieces report 1 * 80 / 3 = 26 and 2 *
            // 80 / 3 = 53.
            OnAsyncProgress(address, port, channel, int32_t((i + 1) * kUploadProgressSpan / count));
            if (result < 0)
                break;
            allowed = m_links.IsTransferAllowed(key);
            if (!(i + 1 < full && allowed))
                break;
        }
    }
    // Reported on every way out of the loop, so the host never keeps a transfer marked as running.
    // It comes before the final frame, whose wait may last up to kUploadFinalTimeoutMs.
    OnAsyncTransferState(address, port, channel, 0);

    allowed = m_links.IsTransferAllowed(key);
    // A send error is returned ahead of a cancellation when both happened.
    if (result < 0)
        return result;
    if (!allowed)
        return hvn::E_CANCELLED;  // never allowed, or cancelled between pieces

    const size_t last = count - 1;
    const size_t n = total - full * pelorin::kPieceBytes;
    uint8_t scratch[kAnswerBufferBytes] = {};
    uint8_t* into = answer ? answer : scratch;
    // When answer is given without a positive length, its capacity is taken as kAnswerBufferBytes,
    // so such a caller must provide at least 256 bytes. Without answer the reply goes to scratch
    // and is discarded.
    int32_t capacity = (answer && answerLength && *answerLength > 0) ? *answerLength : kAnswerBufferBytes;
    if (!answer)
        capacity = kAnswerBufferBytes;
    int32_t got = capacity;
    result = m_path->QueryCmdToChain(&key, commandId, uint8_t(pelorin::kModeAwaitAnswer), int32_t(count),
                                     int32_t(last), n ? data + pelorin::PieceOffset(last) : nullptr, int32_t(n),
                                     kUploadFinalTimeoutMs, into, &got);
    if (answerLength)
        *answerLength = (result >= 0 && answer) ? got : 0;
    return result;
}

// ---- the family shape of one command -----------------------------------------------------

int32_t CPelorinOP::SendCommandSync(const GUID& id, uint32_t commandId, const google::protobuf::MessageLite& request,
                                    int32_t timeoutMs, int32_t* opResult)
{
    SChainKey key;
    if (!m_links.FindKey(id, key))
        return E_FAIL;
    const std::vector<uint8_t> bytes = pelorin::SerializeForSend(request);
    // An empty vector is taken as failed serialisation; a message without fields still yields one
    // byte to send.
    if (bytes.empty())
        return hvn::E_BAD_ARG;
    return SendSync(key, commandId, bytes.data(), int32_t(bytes.size()), timeoutMs, opResult);
}

int32_t CPelorinOP::SendCommandAsync(const GUID& id, uint32_t commandId, const google::protobuf::MessageLite& request)
{
    SChainKey key;
    if (!m_links.FindKey(id, key))
        return E_FAIL;
    const std::vector<uint8_t> bytes = pelorin::SerializeForSend(request);
    if (bytes.empty())
        return hvn::E_BAD_ARG;
    return SendAsync(key, commandId, bytes.data(), int32_t(bytes.size()));
}

int32_t CPelorinOP::QueryOneFrame(const GUID& id, uint32_t commandId, const google::protobuf::MessageLite& request,
                                  int32_t timeoutMs, std::unique_ptr<SCmdReply>& reply)
{
    SChainKey key;
    if (!m_links.FindKey(id, key))
        return E_FAIL;
    if (!m_path)
        return hvn::E_NULL_ARG;
    const std::vector<uint8_t> bytes = pelorin::SerializeForSend(request);
    // The frame is sent as piece 0 of 1, so a request of 16001 bytes is rejected here instead of
    // being split as in SendSync.
    if (bytes.empty() || bytes.size() > pelorin::kPieceBytes)
        return hvn::E_BAD_ARG;  // a query is one frame
    SCmdReply* raw = nullptr;
    const int32_t result = m_path->QueryCmdToChainEx(&key, commandId, uint8_t(pelorin::kModeAwaitAnswer), 1, 0,
                                                     bytes.data(), int32_t(bytes.size()), timeoutMs, &raw);
    // Ownership is taken before the result is judged, so a record that comes with a failed query
    // is freed too.
    reply.reset(raw);
    return result;
}

int32_t CPelorinOP::QueryCommand(const GUID& id, uint32_t commandId, const google::protobuf::MessageLite& request,
                                 int32_t timeoutMs, google::protobuf::MessageLite& answer)
{
    std::unique_ptr<SCmdReply> reply;
    const int32_t result = QueryOneFrame(id, commandId, request, timeoutMs, reply);
    // Two results are checked in turn: that of the query as a whole, then the one in the reply
    // record. A query that succeeds without a record returns its result and leaves answer
    // unchanged.
    if (result < 0 || !reply)
        return result;
    if (reply->result < 0)
        return reply->result;
    // An empty reply is a success that leaves answer as the caller passed it; only bytes that fail
    // to decode give E_MALFORMED.
    if (reply->pData && reply->dataLength > 0 &&
        pelorin::DecodeAnswer(reply->pData, size_t(reply->dataLength), answer, "answer") != 0)
        return hvn::E_MALFORMED;
    return result;
}
