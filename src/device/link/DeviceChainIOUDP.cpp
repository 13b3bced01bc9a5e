#include "link/DeviceChainIOUDP.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "TQHVNDevice/ResultCodes.h"
#include "link/ReplyRules.h"
#include "link/UdpFraming.h"
#include "core/ThreadNotifyCallback.h"
#include "core/Transaction.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

CDeviceChainIOUDP::CDeviceChainIOUDP(uint32_t address, uint16_t port)
    : m_address(address), m_port(port), m_buffer(65536, 0)
{
    if (m_socket.CreateUDPClient(address, htons(port), 0, 0))
        m_socket.SetRecvBufSize(kReceiveBufferBytes);
    m_socket.SetSendTimeout(kSendTimeoutMs);
    m_pSendTimer->Start();
    m_worker = std::thread([this] { workerLoop(); });
}

CDeviceChainIOUDP::~CDeviceChainIOUDP()
{
    {
        std::lock_guard<std::mutex> lock(m_execMutex);
        m_stop.store(true, std::memory_order_seq_cst);
        m_wake.notify_all();
        m_idle.notify_all();
    }
    if (m_worker.joinable())
        m_worker.join();
    std::lock_guard<std::mutex> lock(m_execMutex);
    if (m_current) {
        // Handed over but never run: its sender still waits for it.
        STransaction* t = m_current;
        m_current = nullptr;
        t->Complete(t->GetResult());
    }
}

uint32_t CDeviceChainIOUDP::GetIp() { return m_address; }

int32_t CDeviceChainIOUDP::GetPort() { return m_port; }

bool CDeviceChainIOUDP::IsConnected() { return m_socket.IsReady(); }

uint16_t CDeviceChainIOUDP::GetLocalPort()
{
    uint16_t port = 0;
    m_socket.GetLocalAddress(nullptr, &port);
    return ntohs(port);
}

bool CDeviceChainIOUDP::Execute(STransaction* t)
{
    if (!t || m_address == 0)
        return false;
    std::unique_lock<std::mutex> lock(m_execMutex);
    // One transaction at a time: a second sender waits for the first to end
    // instead of replacing it.
    m_idle.wait(lock, [this] { return m_current == nullptr || m_stop.load(); });
    if (m_stop.load())
        return false;
    if (t->GetRequestLength() == 0) {
        t->SetResult(hvn::E_EMPTY_REQUEST);
        return false;
    }
    // A request asked again while the answer to its earlier sending is
    // owed waits as the link is known now; the worker fits it again once
    // the answers owed before the send have come (their lateness may raise
    // it).
    m_requestedMs = t->GetTimeout();
    if (t->IsWaitReply() && m_owed.OwesSame(*t))
        t->SetTimeout(m_wait.Fit(m_requestedMs));
    t->AcceptedBy(this);
    m_current = t;
    m_wake.notify_all();
    return true;
}

int32_t CDeviceChainIOUDP::FitWait(int32_t requestedMs)
{
    std::lock_guard<std::mutex> lock(m_execMutex);
    return m_wait.Fit(requestedMs);
}

void CDeviceChainIOUDP::CancelTransaction(STransaction* t)
{
    // The worker runs a transaction with the exec mutex held: once the
    // mutex is ours, it is either done with t (and completed it) or has not
    // started it, and then it never will.
    std::lock_guard<std::mutex> lock(m_execMutex);
    if (m_current == t) {
        m_current = nullptr;
        m_idle.notify_all();
    }
}

void CDeviceChainIOUDP::workerLoop()
{
    std::unique_lock<std::mutex> lock(m_execMutex);
    while (!m_stop.load()) {
        m_wake.wait(lock, [this] { return m_stop.load() || m_current != nullptr; });
        if (m_stop.load())
            break;
        STransaction* t = m_current;
        runTransaction(t);
        m_current = nullptr;
        t->Complete(t->GetResult());
        m_idle.notify_all();
    }
}

namespace {

constexpr uint8_t kCardHead = 0xEE;
constexpr int32_t kProtocolV = 4;
constexpr uint32_t kQuickCommand = 0x8081;

// A card query through the processor: the card pack behind the 22-byte
// card frame head.
constexpr uint16_t kFrameCard = 0x00CD;
constexpr uint32_t kCardQueryCommand = 0xFF08;
constexpr size_t kCardFrameHead = 22;

bool IsCardQuery(STransaction& t)
{
    const uint8_t* request = t.GetRequest();
    const size_t length = t.GetRequestLength();
    return t.GetProtocolType() == kProtocolV && t.GetCommand() == kCardQueryCommand && request &&
           length > kCardFrameHead && tq::LoadU16LE(request) == kFrameCard &&
           owed::IsCardQueryPack(request + kCardFrameHead, length - kCardFrameHead);
}

bool IsCardShape(const owed::SAnswerShape& shape)
{
    return shape.shape == owed::EShape::CardAnswer || shape.shape == owed::EShape::QuickRecords ||
           shape.shape == owed::EShape::CardAny;
}

} // namespace

void CDeviceChainIOUDP::DropStale(STransaction& next, int64_t untilMs)
{
    const owed::SAnswerShape shape = owed::ShapeOf(next);
    for (int i = 0; i < kMaxStaleDrained; ++i) {
        const int64_t now = tq::NowMs();
        const int wait = untilMs > now ? int(std::min<int64_t>(untilMs - now, kPollMs)) : 0;
        uint32_t from = 0;
        const int n = m_socket.RecvFromWithin(m_buffer.data(), int(m_buffer.size()), wait, &from, nullptr);
        if (n > 0) {
            if (from != m_address)
                continue;
            // The late answer to an earlier sending of the request about to
            // go out answers it too: it is kept for it.
            if (m_carried.empty() && m_owed.OwesSame(next) && owed::Fits(shape, m_buffer.data(), uint32_t(n))) {
                m_carried.assign(m_buffer.begin(), m_buffer.begin() + n);
                const int64_t since = m_owed.SinceOfSame(next);
                if (since >= 0)
                    m_wait.Late(tq::NowMs() - since);
                continue;
            }
            SettleStale(m_buffer.data(), uint32_t(n));
            continue;
        }
        if (tq::NowMs() >= untilMs)
            return;
    }
}

bool CDeviceChainIOUDP::SettleOwed(const uint8_t* frame, uint32_t length)
{
    int64_t lateMs = -1;
    if (!m_owed.Settle(frame, length, tq::NowMs(), &lateMs))
        return false;
    if (lateMs >= 0)
        m_wait.Late(lateMs);
    return true;
}

void CDeviceChainIOUDP::SettleStale(const uint8_t* frame, uint32_t length)
{
    if (!SettleOwed(frame, length))
        m_owed.CountStale();
}

void CDeviceChainIOUDP::runTransaction(STransaction* t)
{
    // 1. Pace.
    PaceSend(kPacingUs);

    // 2. Send. Datagrams still queued came after their exchange (a late or
    // doubled answer): they are dropped so they cannot pass for this one's
    // reply. Answers still owed that look like this one's are waited for
    // first (bounded), unless this request repeats the one they answer.
    m_carried.clear();
    DropStale(*t, tq::NowMs());
    for (int64_t after = m_owed.SendAfter(*t, tq::NowMs()); after > tq::NowMs();
         after = m_owed.SendAfter(*t, tq::NowMs()))
        DropStale(*t, std::min(after, tq::NowMs() + kPollMs));
    const bool repeated = m_owed.OwesSame(*t);
    const uint32_t length = t->GetRequestLength();
    const int written = m_socket.SendTo(t->GetRequest(), int(length));
    const int64_t sentMs = tq::NowMs();
    if (written > 0)
        m_pSendTimer->Start();
    // The asking again of a request given up waits as long as the link's
    // late answers took (the sender's wait starts again with the send), so
    // that it is not given up before its answer comes, once more and again.
    // A request asked the first time keeps its own wait: answers that look
    // alike are told apart by their order alone, and a late one taken for
    // the next request's is followed by that request's own only after it
    // was given up, so the two cannot stay out of step. So does the asking
    // again while the late answer of another request like it is owed.
    const int64_t timeoutMs =
        repeated && !m_owed.OwesAlike(*t, tq::NowMs()) ? m_wait.Fit(m_requestedMs) : int64_t(m_requestedMs);
    if (CThreadNotifyCallback* notifier = t->GetNotifier(); notifier && timeoutMs > t->GetTimeout())
        notifier->NoteActivity();

    // 3, 4. No reply awaited.
    const uint32_t command = t->GetCommand();
    if (!t->IsWaitReply()) {
        if (m_socket.IsReady() && written == int(length))
            t->SetResult(0);
        return;
    }
    if (command == 0x8067) {
        t->SetResult(0);
        return;
    }

    // 5, 6. Gather datagrams until complete or quiet for the time-out. A
    // datagram that fits an answer still owed and not this one's is
    // dropped: it gives no fresh time-out window.
    const owed::SAnswerShape shape = owed::ShapeOf(*t);
    const int32_t type = t->GetProtocolType();
    int64_t startMs = tq::NowMs();
    uint32_t gathered = 0;
    bool timedOut = false;
    bool acknowledged = false;
    bool mismatch = false;
    // The first datagram of the answer: -1 until it came (or when it was
    // the late answer to an earlier sending, which tells nothing of this one).
    int64_t firstMs = -1;
    bool tookCarried = false;
    // A V quick detection's end that came: records that overtook it may
    // still be on the way (reads on while they come, until quiet).
    const bool quick = type == kProtocolV && command == kQuickCommand;
    bool ended = false;
    int64_t lingerMs = 0;
    for (;;) {
        if (ended) {
            if (tq::NowMs() - startMs >= lingerMs)
                break;
        } else if (tq::NowMs() - startMs >= timeoutMs) {
            timedOut = true;
            break;
        }
        uint32_t from = 0;
        int n = 0;
        if (!m_carried.empty() && gathered == 0) {
            n = int(m_carried.size());
            std::copy(m_carried.begin(), m_carried.end(), m_buffer.begin());
            m_carried.clear();
            from = m_address;
            tookCarried = true;
        } else {
            n = m_socket.RecvFromWithin(m_buffer.data() + gathered, int(m_buffer.size() - gathered), kPollMs, &from,
                                        nullptr);
        }
        if (n <= 0)
            continue;
        if (from != m_address)
            continue; // not the device: neither a reply nor a sign of life
        if (gathered == 0 && !owed::Fits(shape, m_buffer.data(), uint32_t(n)) &&
            SettleOwed(m_buffer.data(), uint32_t(n)))
            continue;
        startMs = tq::NowMs();
        if (firstMs < 0 && !tookCarried)
            firstMs = startMs;
        if (CThreadNotifyCallback* notifier = t->GetNotifier())
            notifier->NoteActivity();
        if (gathered == 0 && udpframe::IsAcknowledge(m_buffer.data(), uint32_t(n))) {
            if (command == 0x8082) {
                acknowledged = true;
                break;
            }
            continue;
        }
        gathered += uint32_t(n);
        const uint32_t frameLength = udpframe::FrameLength(type, command, m_buffer.data(), gathered, uint32_t(n));
        if (frameLength == udpframe::kNeedMore || (frameLength != udpframe::kMalformed && gathered < frameLength)) {
            if (gathered >= m_buffer.size())
                gathered = 0; // cannot grow further: the frame is lost
            continue;
        }
        if (frameLength == udpframe::kMalformed) {
            ++m_garbled;
            gathered = 0;
            continue;
        }
        m_frameLength = frameLength;
        if (!replyrules::MatchesConditions(*t, m_buffer.data(), frameLength)) {
            // Past the end of a quick detection a frame that is none of its
            // records is some other stale one.
            if (ended)
                SettleStale(m_buffer.data(), frameLength);
            if (ended || SettleOwed(m_buffer.data(), frameLength)) {
                gathered = 0;
                continue;
            }
            t->SetResult(hvn::E_REPLY_MISMATCH);
            // A card's answer without its head could not be read.
            if (IsCardShape(shape) && m_buffer[0] != kCardHead)
                ++m_garbled;
            mismatch = true;
            break;
        }
        m_owed.Took(*t, m_buffer.data(), frameLength, tq::NowMs());
        bool complete = false;
        if (type == 1)
            complete = HandleReplyS(t);
        else if (type == 2)
            complete = HandleReplyZ(t);
        else if (type == 4)
            complete = HandleReplyV(t);
        gathered = 0;
        // The erase-style command 0x8082 ends only with its acknowledgement.
        if (!complete || command == 0x8082)
            continue;
        if (!quick)
            break;
        // The end of an earlier sending's answer, given up on a record that
        // could not be read, with none of its records before it: this
        // sending's own records are still to come.
        if (!ended && repeated && t->GetReplyTotalLength() == 0 && m_owed.SettleRestOfSame(*t))
            continue;
        // The end of a quick detection: done at once where its answers keep
        // their order, else once the records that overtook it have come.
        if (!ended) {
            ended = true;
            lingerMs = std::min<int64_t>(m_quickSpread.Width(), kMaxQuickLingerMs);
            if (lingerMs == 0)
                break;
        }
    }

    // 8. Result. A request that got no whole answer may still be answered.
    if (mismatch)
        t->SetResult(hvn::E_REPLY_MISMATCH);
    else if (command == 0x8082)
        t->SetResult(acknowledged ? 0 : hvn::E_REPLY_INCOMPLETE);
    else if (timedOut)
        t->SetResult(hvn::E_REPLY_INCOMPLETE);
    else
        t->SetResult(t->GetReplyTotalLength() > 0 ? 0 : hvn::E_REPLY_INCOMPLETE);
    // The next request whose answer looks alike waits for the answer owed,
    // except after a card query: the card past the end of a chain never
    // answers one, and a late answer of one card is told apart by the
    // card's index (by a module read by its image's head).
    if (t->GetResult() < 0)
        m_owed.GaveUp(*t, startMs, tq::NowMs(), mismatch, !IsCardQuery(*t));
    else if (repeated)
        m_owed.AnsweredAgain(*t, tq::NowMs());
    if (firstMs >= 0 && !mismatch) {
        m_wait.Answered(firstMs - sentMs);
        if (quick)
            m_quickSpread.Add(firstMs - sentMs);
    }
}

uint64_t CDeviceChainIOUDP::GetLateCount()
{
    std::lock_guard<std::mutex> lock(m_execMutex);
    return m_owed.LateCount();
}

uint64_t CDeviceChainIOUDP::GetGarbledCount()
{
    std::lock_guard<std::mutex> lock(m_execMutex);
    return m_garbled;
}

uint64_t CDeviceChainIOUDP::GetStaleCount()
{
    std::lock_guard<std::mutex> lock(m_execMutex);
    return m_owed.StaleCount();
}

bool CDeviceChainIOUDP::HandleReplyS(STransaction* t)
{
    if (!t)
        return false;
    const auto out = replyrules::Apply(replyrules::EVariant::UdpSZ, *t, m_buffer.data(), m_frameLength);
    ReportReplyProgress(out.progressKind, out.replies, out.count);
    return out.complete;
}

bool CDeviceChainIOUDP::HandleReplyZ(STransaction* t) { return HandleReplyS(t); }

bool CDeviceChainIOUDP::HandleReplyV(STransaction* t)
{
    if (!t)
        return false;
    const auto out = replyrules::Apply(replyrules::EVariant::UdpV, *t, m_buffer.data(), m_frameLength);
    ReportReplyProgress(out.progressKind, out.replies, out.count);
    return out.complete;
}
