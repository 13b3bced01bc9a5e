/*
 * Each request runs to its end on the caller's thread: the link is renewed if needed, the send is
 * paced and written, and replies are read into one 64 KiB buffer. Execute holds the exec mutex
 * across the whole exchange, so the buffer, its fill count and the reply timer always belong to a
 * single transaction. ReplyLength sizes each frame from its head, and HandleReplyS lets the shared
 * reply rules store it and decide whether more must follow. The outcome is left in the
 * transaction's result.
 */
#include "link/DeviceChainIOTCPOld.h"

#include <arpa/inet.h>

#include "TQHVNDevice/ResultCodes.h"
#include "link/ReplyRules.h"
#include "core/Transaction.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

CDeviceChainIOTCPOld::CDeviceChainIOTCPOld(uint32_t address, uint16_t port)
    : m_address(address), m_port(port), m_buffer(65536, 0)
{
    m_socket.CreateTCPClient(address, htons(port));
    m_pSendTimer->Start();
}

uint32_t CDeviceChainIOTCPOld::GetIp() { return m_address; }

int32_t CDeviceChainIOTCPOld::GetPort() { return m_port; }

bool CDeviceChainIOTCPOld::IsConnected() { return m_socket.IsReady(); }

bool CDeviceChainIOTCPOld::isActiveWithin(int64_t ms) const
{
    // False until a reconnect or a write has recorded activity, so the first Execute reconnects
    // even when the constructor's connect succeeded.
    return m_hadActivity && tq::NowMs() - m_lastActivityMs <= ms;
}

uint32_t CDeviceChainIOTCPOld::ReplyLength(uint32_t command, const uint8_t* head)
{
    const uint32_t field = tq::LoadU16BE(head + 2);
    switch (command) {
    case 0x8000:
    case 0x8002:
        return 1024;
    case 0x8094:
    case 0x8095:
        return 5;
    case 0xFF08:
    case 0xFF09:
    case 0xFF59:
        // Here the field leaves out five bytes of the frame: a field of 0x0100 gives 261, where
        // the default case gives 256.
        return field + 5;
    default:
        return field;
    }
}

bool CDeviceChainIOTCPOld::Execute(STransaction* t)
{
    if (!t)
        return false;
    if (m_address == 0) {
        t->SetResult(hvn::E_LINK_DOWN);
        return false;
    }
    std::lock_guard<std::mutex> lock(m_execMutex);
    if (t->GetRequestLength() == 0) {
        t->SetResult(hvn::E_EMPTY_REQUEST);
        return false;
    }
    if (sendRequest(t))
        readReplies(t);
    return false;
}

bool CDeviceChainIOTCPOld::sendRequest(STransaction* t)
{
    // 1. Renew a connection that is down or has been idle too long.
    if (!(m_socket.IsReady() && isActiveWithin(kIdleRenewMs))) {
        // A failed reconnect is not an error by itself; the socket's state afterwards decides.
        if (m_socket.Reconnect()) {
            m_hadActivity = true;
            m_lastActivityMs = tq::NowMs();
        }
        if (!m_socket.IsReady()) {
            t->SetResult(hvn::E_LINK_DOWN);
            return false;
        }
    }
    // 2. Pace.
    PaceSend(kPacingUs);
    // 3-5. Write.
    const uint32_t length = t->GetRequestLength();
    const int written = m_socket.SendWithin(t->GetRequest(), int(length), kSendTimeoutMs);
    // A partial write counts as activity too, since bytes did go out.
    if (written > 0) {
        m_pSendTimer->Start();
        m_hadActivity = true;
        m_lastActivityMs = tq::NowMs();
    }
    if (written == int(length)) {
        // Without a reply to wait for, the request has succeeded once written, but a multi-reply
        // transaction still goes on to read its first frame.
        if (!t->IsWaitReply()) {
            t->SetResult(0);
            if (!t->IsMultiReply())
                return false;
        }
        m_replyTimer.Start();
        m_replyTimeoutMs = t->GetTimeout();
        return true;
    }
    if (written > 0)
        t->SetResult(hvn::E_PARTIAL_WRITE);
    else
        t->SetResult(m_socket.IsReady() ? hvn::E_NOT_WRITTEN : hvn::E_NOTHING_WRITTEN_DOWN);
    return false;
}

// The target is the total fill of the buffer, not a number of further bytes: with 4 received and a
// target of 20, 16 more are asked for.
bool CDeviceChainIOTCPOld::readUntil(uint32_t target, bool withinReplyTimeout)
{
    if (target > m_buffer.size())
        return false;
    int64_t lastDataMs = tq::NowMs();
    while (m_received < target) {
        const int n = m_socket.RecvWithin(m_buffer.data() + m_received, int(target - m_received), kReadPollMs);
        if (n > 0) {
            m_received += uint32_t(n);
            lastDataMs = tq::NowMs();
            continue;
        }
        if (n < 0)
            return false; // the peer closed
        // The gap runs from the last bytes, or from the call when none came. Both limits are
        // tested only after an empty read, so arriving data is never cut off.
        if (tq::NowMs() - lastDataMs >= kFrameGapLimitMs)
            return false;
        if (withinReplyTimeout && replyTimedOut())
            return false;
        tq::SleepMs(kEmptyReadWaitMs);
    }
    return true;
}

bool CDeviceChainIOTCPOld::replyTimedOut()
{
    // Widened before multiplying, because a time-out above 2147483 ms would overflow 32 bits in
    // microseconds.
    return int64_t(m_replyTimer.GetElapsedUsNow()) >= int64_t(m_replyTimeoutMs) * 1000;
}

void CDeviceChainIOTCPOld::readReplies(STransaction* t)
{
    // 1. A link idle for long is renewed before reading.
    if (m_hadActivity && tq::NowMs() - m_lastActivityMs > kReadRenewMs) {
        if (!m_socket.IsReady()) {
            t->SetResult(hvn::E_LINK_DOWN);
            return;
        }
        if (m_socket.Reconnect()) {
            m_hadActivity = true;
            m_lastActivityMs = tq::NowMs();
        }
    }
    if (!m_socket.IsReady()) {
        t->SetResult(hvn::E_LINK_DOWN);
        return;
    }
    // 2. Empty buffer.
    m_received = 0;
    const uint32_t command = t->GetCommand();

    // 3. Multi-reply mode: a fixed-size first frame, possibly an acknowledgement.
    if (t->IsMultiReply()) {
        const int32_t size = t->GetMultiReplySize();
        // The reply time-out is not applied to this first frame; only the 300 ms gap ends the
        // read.
        if (size <= 0 || !readUntil(uint32_t(size), false))
            return;
        m_replyTimer.Start();
        // The acknowledgement is dropped so that the loop starts on a fresh frame. Any other first
        // frame stays in the buffer, and the loop parses it without reading its head again.
        if (command == 0x8081 && m_received == uint32_t(size) && m_buffer[0] == 0xEF)
            m_received = 0;
    }
    // 4.
    if (!t->IsWaitReply())
        return;

    // 5. Frames until complete, mismatch or time-out.
    for (;;) {
        if (replyTimedOut()) {
            t->SetResult(hvn::E_REPLY_TIMEOUT);
            return;
        }
        bool whole = false;
        uint32_t frameLength = 0;
        if (readUntil(4, true)) {
            frameLength = ReplyLength(command, m_buffer.data());
            // A length below the four bytes already read, or beyond the
            // buffer, is not a frame: the bytes are dropped.
            if (frameLength >= 4 && frameLength <= m_buffer.size())
                whole = readUntil(frameLength, true);
        }
        // A failed read does not tell why it failed, so a dropped link is told apart from mere
        // silence here.
        if (!m_socket.IsReady()) {
            t->SetResult(hvn::E_LINK_DOWN);
            return;
        }
        if (whole) {
            // Each whole frame opens a new time-out window, so a long series of replies may last
            // far longer than one time-out.
            m_replyTimer.Start();
            if (!replyrules::MatchesConditions(*t, m_buffer.data(), frameLength)) {
                t->SetResult(hvn::E_REPLY_MISMATCH);
                return;
            }
            const uint32_t saved = m_received;
            // HandleReplyS takes the fill count as the frame's length. If a first read of 20 bytes
            // held a 12-byte frame, it must see 12.
            m_received = frameLength;
            const bool complete = HandleReplyS(t);
            m_received = saved;
            if (complete)
                return;
        }
        // After a broken frame or an unfinished series the next frame must start at offset 0.
        m_received = 0;
    }
}

// Expects one whole frame at the start of the buffer, with the fill count set to its length.
bool CDeviceChainIOTCPOld::HandleReplyS(STransaction* t)
{
    if (!t)
        return false;
    const auto out = replyrules::Apply(replyrules::EVariant::UdpSZ, *t, m_buffer.data(), m_received);
    const uint32_t command = t->GetCommand();
    if (out.stored && command == 0x8083) {
        // The old link reports straight to the caller's progress sink.
        SProgressRange* range = GetProgressRange();
        if (range && range->pSink && out.count > 0)
            range->pSink->OnProgress(range->id1, range->id2, range->FractionAt(out.replies, out.count), 0);
    } else if (out.progressKind == 18) {
        ReportReplyProgress18(out.replies, out.count);
    }
    if (out.complete) {
        t->SetResult(0);
        return true;
    }
    // An interim result while further replies are due: completion, a mismatch, a time-out or a
    // lost link replaces it.
    if (out.stored && (command == 0x8083 || command == 0x808C))
        t->SetResult(hvn::E_REPLY_INCOMPLETE);
    return false;
}
