#include "link/DeviceChainIOTCP.h"

#include <arpa/inet.h>
#include <cstdio>
#include <chrono>
#include <algorithm>

#include "TQHVNDevice/ResultCodes.h"
#include "link/ReplyRules.h"
#include "wire/TcpFrames.h"
#include "core/ManagerServices.h"
#include "core/ThreadNotifyCallback.h"
#include "core/Transaction.h"
#include "link/IPelorinAsyncRecallBack.h"
#include "tqcommon/Clock.h"

namespace {
// Real wait step of the threads while they watch the clock seam.
constexpr auto kWaitStep = std::chrono::milliseconds(5);

// A transaction that expects reply data: a keyed answer (match mode 2) or a
// counted multi-frame read. A header-only acknowledgement does not finish it.
// A frame arrived for a transaction in flight: its sender keeps waiting.
void NoteActivity(STransaction* t)
{
    if (CThreadNotifyCallback* n = t->GetNotifier())
        n->NoteActivity();
}

bool AwaitsData(STransaction& t)
{
    int32_t count = 0;
    int32_t size = 0;
    return t.GetMatchMode() == 2 || (t.GetExpectedReplies(&count, &size) && count > 0);
}
} // namespace

CDeviceChainIOTCP::CDeviceChainIOTCP(int32_t linkKind, uint32_t address, uint16_t port, uint16_t channelId,
                                     std::function<int32_t()> hostType)
    : m_linkKind(linkKind), m_address(address), m_port(port), m_channelId(channelId), m_hostType(std::move(hostType)),
      m_stream(tcpframe::HeaderLengthForLinkKind(linkKind))
{
    m_wasConnected = m_socket.CreateTCPClient(address, htons(port));
    if (m_wasConnected)
        m_socket.SetSendBufSize(kSendBufferBytes);
    m_keepAliveDueMs = tq::NowMs() + kKeepAlivePeriodMs;
    m_keepAliveThread = std::thread([this] { keepAliveLoop(); });
    m_receiveThread = std::thread([this] { receiveLoop(); });
    m_pSendTimer->Start();
}

CDeviceChainIOTCP::~CDeviceChainIOTCP()
{
    m_stop.store(true, std::memory_order_seq_cst);
    {
        std::lock_guard<std::mutex> lock(m_keepAliveMutex);
        m_keepAliveCond.notify_all();
    }
    {
        std::lock_guard<std::mutex> lock(m_execMutex);
        m_receiveCond.notify_all();
    }
    if (m_keepAliveThread.joinable())
        m_keepAliveThread.join();
    if (m_receiveThread.joinable())
        m_receiveThread.join();
    // Whoever still waits for a transaction hears that the link is gone.
    std::lock_guard<std::mutex> lock(m_execMutex);
    failAllPending(hvn::E_LINK_DOWN);
}

void CDeviceChainIOTCP::SetNotifySink(IPelorinAsyncRecallBack* sink)
{
    std::unique_lock<std::mutex> lock(m_sinkMutex);
    m_sink = sink;
    // A call of the old sink still running on another thread finishes
    // before the caller may destroy that sink. A call running on this very
    // thread (the sink detaching itself from inside a callback) is not
    // waited for. The wait is bounded so a host that blocks inside a
    // callback on the thread detaching the sink stalls it, not forever.
    const std::thread::id self = std::this_thread::get_id();
    const bool done = m_sinkCond.wait_for(lock, std::chrono::milliseconds(kSinkDetachWaitMs), [&] {
        return std::all_of(m_sinkCallers.begin(), m_sinkCallers.end(),
                           [&](const std::thread::id& caller) { return caller == self; });
    });
    if (!done)
        std::fprintf(stderr, "TCP link: a notify callback still runs after %d ms; sink replaced anyway\n",
                     kSinkDetachWaitMs);
}

void CDeviceChainIOTCP::callSink(const std::function<void(IPelorinAsyncRecallBack*)>& call)
{
    IPelorinAsyncRecallBack* sink = nullptr;
    const std::thread::id self = std::this_thread::get_id();
    {
        std::lock_guard<std::mutex> lock(m_sinkMutex);
        sink = m_sink;
        if (!sink)
            return;
        m_sinkCallers.push_back(self);
    }
    call(sink);
    {
        std::lock_guard<std::mutex> lock(m_sinkMutex);
        m_sinkCallers.erase(std::find(m_sinkCallers.begin(), m_sinkCallers.end(), self));
    }
    m_sinkCond.notify_all();
}

uint32_t CDeviceChainIOTCP::GetIp() { return m_address; }

int32_t CDeviceChainIOTCP::GetPort() { return m_port; }

uint16_t CDeviceChainIOTCP::GetChannelId() { return m_channelId; }

bool CDeviceChainIOTCP::IsConnected() { return m_socket.IsReady(); }

bool CDeviceChainIOTCP::isLocal() const { return m_address == htonl(0x7F000001u); }

void CDeviceChainIOTCP::SetNotifyLimits(size_t maxBytes, size_t maxIds)
{
    std::lock_guard<std::mutex> lock(m_execMutex);
    m_notifyByteCap = maxBytes;
    m_notifyIdCap = maxIds;
    m_notify.clear();
}

size_t CDeviceChainIOTCP::GetPendingCount()
{
    std::lock_guard<std::mutex> lock(m_execMutex);
    return m_pending.size();
}

bool CDeviceChainIOTCP::reconnectLocked()
{
    // A new connection starts a new byte stream.
    m_stream.Clear();
    m_notify.clear();
    const bool ok = m_socket.Reconnect();
    if (ok) {
        m_wasConnected = true;
        m_socket.SetSendBufSize(kSendBufferBytes);
        SendHello();
    }
    return ok;
}

int32_t CDeviceChainIOTCP::SendHello()
{
    if (!m_socket.IsReady())
        return E_FAIL;
    const auto hello = tcpframe::BuildHello(m_hostType ? m_hostType() : ProcessManagerServices().GetHostType());
    const int n = m_socket.SendWithin(hello.data(), int(hello.size()), kHelloTimeoutMs);
    return n == int(hello.size()) ? 0 : E_FAIL;
}

bool CDeviceChainIOTCP::Execute(STransaction* t)
{
    if (!t || m_address == 0)
        return false;
    std::lock_guard<std::mutex> lock(m_execMutex);
    const uint32_t length = t->GetRequestLength();
    if (length == 0) {
        t->SetResult(hvn::E_EMPTY_REQUEST);
        return false;
    }
    if (!m_socket.IsReady() && !reconnectLocked()) {
        callSink([&](IPelorinAsyncRecallBack* s) { s->OnLinkTimeout(m_address, m_port, m_channelId); });
        return false;
    }
    const int written = m_socket.SendWithin(t->GetRequest(), int(length), kSendTimeoutMs);
    if (written > 0) {
        m_pSendTimer->Start();
        m_hadActivity = true;
        m_lastActivityMs = tq::NowMs();
    }
    if (written == int(length)) {
        if (!t->IsWaitReply()) {
            t->SetResult(0);
            return false;
        }
        const uint64_t key = t->GetMatchKey();
        auto it = m_pending.find(key);
        if (it != m_pending.end()) {
            // The older request under the same key can no longer be told
            // apart from this one: it ends unanswered rather than waiting.
            completePending(it, E_FAIL);
        }
        t->AcceptedBy(this);
        SPending& entry = m_pending[key];
        entry.transaction = t;
        entry.timeoutMs = t->GetTimeout();
        entry.timer.Start();
        updateWanted();
        return true;
    }
    if (written > 0)
        t->SetResult(hvn::E_PARTIAL_WRITE);
    else
        t->SetResult(m_socket.IsReady() ? hvn::E_NOT_WRITTEN : hvn::E_NOTHING_WRITTEN_DOWN);
    return false;
}

void CDeviceChainIOTCP::CancelTransaction(STransaction* t)
{
    std::lock_guard<std::mutex> lock(m_execMutex);
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (it->second.transaction == t) {
            m_pending.erase(it);
            break;
        }
    }
    updateWanted();
}

void CDeviceChainIOTCP::completePending(std::map<uint64_t, SPending>::iterator it, int32_t result)
{
    STransaction* t = it->second.transaction;
    m_pending.erase(it);
    if (t)
        t->Complete(result);
}

void CDeviceChainIOTCP::failAllPending(int32_t result)
{
    while (!m_pending.empty())
        completePending(m_pending.begin(), result);
    updateWanted();
}

void CDeviceChainIOTCP::updateWanted()
{
    // Frames other than link frames can only belong to a lone transaction
    // that has no reply key.
    m_stream.SetOtherFramesWanted(m_pending.size() == 1 && m_pending.begin()->first == 0);
}

void CDeviceChainIOTCP::keepAliveLoop()
{
    while (!m_stop.load()) {
        std::unique_lock<std::mutex> lock(m_keepAliveMutex);
        while (!m_stop.load() && tq::NowMs() < m_keepAliveDueMs)
            m_keepAliveCond.wait_for(lock, kWaitStep);
        if (m_stop.load())
            break;
        m_keepAliveDueMs = tq::NowMs() + kKeepAlivePeriodMs;
        sendKeepAlive();
    }
}

void CDeviceChainIOTCP::sendKeepAlive()
{
    if (!m_socket.IsReady())
        return;
    uint8_t frame[tcpframe::kLongHeader];
    const uint32_t n = tcpframe::BuildKeepAlive(m_stream.HeaderLength(), frame);
    const bool ok = m_socket.SendWithin(frame, int(n), kKeepAliveTimeoutMs) == int(n);
    m_keepAliveState.store(ok ? 1 : 0);
}

void CDeviceChainIOTCP::receiveLoop()
{
    std::unique_lock<std::mutex> lock(m_execMutex);
    while (!m_stop.load()) {
        m_receiveCond.wait_for(lock, std::chrono::milliseconds(kReceivePassMs));
        if (m_stop.load())
            break;
        receiveStep();
    }
}

void CDeviceChainIOTCP::receiveStep()
{
    // 1. Silence: renew the link; report it lost when that fails.
    const int64_t now = tq::NowMs();
    const int64_t limit = isLocal() ? kLocalSilenceMs : kRemoteSilenceMs;
    if (m_hadActivity && now - m_lastActivityMs > limit) {
        const bool wasConnected = m_wasConnected;
        if (reconnectLocked()) {
            m_lastActivityMs = tq::NowMs();
        } else {
            // Try again after another silence limit rather than at every pass.
            m_lastActivityMs = tq::NowMs();
            m_wasConnected = false;
            if (wasConnected && !(isLocal() && m_keepAliveState.load() == 1)) {
                callSink([&](IPelorinAsyncRecallBack* s) { s->OnLinkTimeout(m_address, m_port, m_channelId); });
            }
        }
    }

    // 2. No link: nothing pending can be answered.
    if (!m_socket.IsReady()) {
        failAllPending(hvn::E_LINK_DOWN);
        m_stream.Clear();
        m_notify.clear();
        return;
    }

    // 3. Everything the socket holds goes into the stream, before any
    // time-out: a reply that came within its time-out completes its
    // transaction even when this pass comes late (a loaded machine, or the
    // first pass of a link made just before its first request).
    readAvailable();

    // 4. Time-outs of what is still pending.
    expirePending();
    if (!m_socket.IsReady()) {
        // The peer closed; whatever was pending was sent on that connection.
        failAllPending(hvn::E_LINK_DOWN);
        m_stream.Clear();
        m_notify.clear();
        return;
    }
    processFrames();

    // A frame cut short by its sender does not block the stream for good.
    if (m_stream.Buffered() > 0 && tq::NowMs() - m_lastDataMs > kStalePartialMs) {
        m_stream.DropStalePartial();
        processFrames();
    }
    dropStaleNotifications(tq::NowMs());
}

void CDeviceChainIOTCP::expirePending()
{
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        SPending& p = it->second;
        if (int64_t(p.timer.GetElapsedUsNow()) >= int64_t(p.timeoutMs) * 1000) {
            auto done = it++;
            completePending(done, hvn::E_REPLY_TIMEOUT);
        } else {
            ++it;
        }
    }
    updateWanted();
}

void CDeviceChainIOTCP::readAvailable()
{
    // A bounded number of reads per pass, so a device that floods the link
    // cannot keep Execute and the time-out checks waiting.
    for (int reads = 0; reads < kMaxReadsPerPass; ++reads) {
        const uint32_t room = m_stream.WriteRoom();
        const int n = m_socket.RecvWithin(m_stream.WritePtr(), int(room), 0);
        if (n <= 0)
            return;
        m_stream.Commit(uint32_t(n));
        const int64_t now = tq::NowMs();
        m_hadActivity = true;
        m_lastActivityMs = now;
        m_lastDataMs = now;
        // Frames are taken as the bytes come so the buffer never fills.
        processFrames();
    }
}

void CDeviceChainIOTCP::processFrames()
{
    SLinkFrameView frame;
    for (;;) {
        updateWanted();
        if (!m_stream.Next(frame))
            return;
        onFrame(frame);
    }
}

void CDeviceChainIOTCP::onFrame(const SLinkFrameView& frame)
{
    switch (frame.type) {
    case ELinkFrameType::KeepAliveEcho:
        return;
    case ELinkFrameType::Acknowledge:
        onAcknowledge();
        return;
    case ELinkFrameType::LinkFrame:
        onLinkFrame(frame.data, frame.length);
        return;
    case ELinkFrameType::OtherFrame:
        onOtherFrame(frame.data, frame.length);
        return;
    }
}

void CDeviceChainIOTCP::onAcknowledge()
{
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        STransaction* t = it->second.transaction;
        if (t && !AwaitsData(*t)) {
            auto done = it++;
            completePending(done, 0);
        } else {
            ++it;
        }
    }
}

void CDeviceChainIOTCP::onLinkFrame(const uint8_t* data, uint32_t length)
{
    tcpframe::SLinkFrame f;
    if (!tcpframe::DecodeLinkFrame(data, length, f))
        return;
    if (f.kind == tcpframe::kKindReply) {
        auto it = m_pending.find(f.replyKey);
        if (it == m_pending.end() || !it->second.transaction)
            return;
        SPending& p = it->second;
        NoteActivity(p.transaction);
        if (f.fragmentCount == 0 || f.fragmentIndex >= f.fragmentCount || f.fragmentIndex != p.nextFragment) {
            // A fragment was lost or repeated: the reply cannot be whole.
            p.fragmentsBroken = true;
        } else {
            p.transaction->AddReply(f.payload, uint16_t(f.payloadLength));
            ++p.nextFragment;
        }
        if (uint32_t(f.fragmentIndex) + 1 < f.fragmentCount) {
            p.timer.Start();
            return;
        }
        completePending(it, p.fragmentsBroken ? hvn::E_REPLY_INCOMPLETE : 0);
        return;
    }
    if (f.kind == tcpframe::kKindNotify || f.kind == tcpframe::kKindNotifyAlt)
        onNotifyFragment(f.notifyId, f.fragmentCount, f.fragmentIndex, f.payload, f.payloadLength);
}

void CDeviceChainIOTCP::onNotifyFragment(int32_t id, uint16_t count, uint16_t index, const uint8_t* payload,
                                         uint32_t length)
{
    const int64_t now = tq::NowMs();
    auto it = m_notify.find(id);
    if (it == m_notify.end()) {
        if (m_notify.size() >= m_notifyIdCap)
            return;
        it = m_notify.emplace(id, SNotifyAssembly(m_notifyByteCap)).first;
    }
    it->second.lastMs = now;
    CPelorinPieceJoiner& joiner = it->second.joiner;
    CPelorinPieceJoiner::EStep step = joiner.Add(count, index, payload, length);
    if (step == CPelorinPieceJoiner::EStep::OutOfOrder && index == 0)
        step = joiner.Add(count, index, payload, length); // a new notification begins
    if (step == CPelorinPieceJoiner::EStep::NeedMore)
        return;
    if (step == CPelorinPieceJoiner::EStep::Complete) {
        const std::vector<uint8_t> message = joiner.Message();
        m_notify.erase(it);
        callSink([&](IPelorinAsyncRecallBack* s) {
            s->OnAsyncNotify(m_address, m_port, m_channelId, id, message.data(), int32_t(message.size()));
        });
        return;
    }
    // Out of order, malformed or too long: what was collected is gone.
    m_notify.erase(it);
}

void CDeviceChainIOTCP::dropStaleNotifications(int64_t nowMs)
{
    for (auto it = m_notify.begin(); it != m_notify.end();) {
        if (nowMs - it->second.lastMs > kNotifyStaleMs)
            it = m_notify.erase(it);
        else
            ++it;
    }
}

void CDeviceChainIOTCP::onOtherFrame(const uint8_t* data, uint32_t length)
{
    if (m_pending.size() != 1 || m_pending.begin()->first != 0)
        return;
    auto it = m_pending.begin();
    STransaction* t = it->second.transaction;
    if (!t || !t->IsWaitReply())
        return;
    if (!replyrules::MatchesConditions(*t, data, length)) {
        completePending(it, hvn::E_REPLY_MISMATCH);
        return;
    }
    NoteActivity(t);
    m_frame = data;
    m_frameLength = length;
    bool complete = false;
    const int32_t type = t->GetProtocolType();
    if (type == 2)
        complete = TakeReplyZ(t);
    else if (type == 4)
        complete = HandleReplyV(t);
    m_frame = nullptr;
    m_frameLength = 0;
    if (complete)
        completePending(it, 0);
}

bool CDeviceChainIOTCP::TakeReplyZ(STransaction* t)
{
    if (!t || !m_frame)
        return false;
    const replyrules::SOutcome out = replyrules::Apply(replyrules::EVariant::TcpZ, *t, m_frame, m_frameLength);
    ReportReplyProgress(out.progressKind, out.replies, out.count);
    return out.complete;
}

bool CDeviceChainIOTCP::HandleReplyV(STransaction* t)
{
    if (!t || !m_frame)
        return false;
    const replyrules::SOutcome out = replyrules::Apply(replyrules::EVariant::TcpV, *t, m_frame, m_frameLength);
    ReportReplyProgress(out.progressKind, out.replies, out.count);
    if (out.restartTimer) {
        for (auto& entry : m_pending)
            if (entry.second.transaction == t)
                entry.second.timer.Start();
    }
    return out.complete;
}
