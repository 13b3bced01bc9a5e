/*
 * Serves the processor's side of the link protocol over loopback TCP from one background thread.
 * Bytes go from ReadLink to ParseLink, which cuts them into frames; OnRequestPiece joins request
 * pieces into messages, records them and picks a reply; QueueAnswer cuts the reply into frames,
 * applies the failures a test asked for and queues them until Run finds them due. One mutex guards
 * the links, queue, handlers and records, and the thread gives it up only while polling. Methods
 * that change what is polled write to a pipe to end the poll early.
 */
#include "FakePelorinProcessor.h"

#include "wire/PelorinFrame.h"
#include "pelorin/PelorinMessage.h"
#include "pelorin/proto/ResponseFrame.pb.h"
#include "tqcommon/ByteReader.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace tqtest {

namespace {
constexpr size_t kHelloBytes = 17;
constexpr size_t kMaxJoined = 64u << 20;  // the fake refuses messages beyond 64 MiB
} // namespace

// Taken from the steady clock, so changes to the system time do not shift due answers. Only
// differences between two readings mean anything.
int64_t FakePelorinProcessor::RealNowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

uint32_t FakePelorinProcessor::AddressNetworkOrder() { return htonl(INADDR_LOOPBACK); }

// The acknowledgement repeats the command id as three separate bytes: 0x010200 becomes mainframe
// 1, subframe 2 and grandframe 0.
std::vector<uint8_t> FakePelorinProcessor::SyncAnswer(uint32_t commandId, int32_t opResult)
{
    ResponseFrame::CSyncResponse ack;
    ack.set_original_op_mainframe(int32_t((commandId >> 16) & 0xFF));
    ack.set_original_op_subframe(int32_t((commandId >> 8) & 0xFF));
    ack.set_original_op_grandframe(int32_t(commandId & 0xFF));
    ack.set_op_result(opResult);
    const std::string bytes = ack.SerializeAsString();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

FakePelorinProcessor::FakePelorinProcessor()
{
    // Both ends are non-blocking: Run drains the pipe until a read fails, and a blocking read
    // would hang there with the mutex held.
    if (::pipe(m_wake) == 0) {
        ::fcntl(m_wake[0], F_SETFL, O_NONBLOCK);
        ::fcntl(m_wake[1], F_SETFL, O_NONBLOCK);
    }
    // Listening starts before the thread does, so the port is known when the constructor returns,
    // and an early connection waits in the backlog.
    Listen();
    m_thread = std::thread([this] { Run(); });
}

FakePelorinProcessor::~FakePelorinProcessor()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    // Ends a poll in progress, so destruction need not wait for the time-out.
    Wake();
    if (m_thread.joinable())
        m_thread.join();
    // The descriptors are closed only after the join, because until then the thread may still be
    // using them. For the same reason no lock is needed here.
    for (Link& l : m_links)
        ::close(l.fd);
    if (m_listenFd >= 0)
        ::close(m_listenFd);
    if (m_holdFd >= 0)
        ::close(m_holdFd);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

// Opens the listener, or returns true at once when it is open already. After DropLinks has refused
// connections, calling this lets clients connect again on the same port.
bool FakePelorinProcessor::Listen()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_listenFd >= 0)
        return true;
    // The socket that DropLinks left holding the port makes way for the real listener.
    if (m_holdFd >= 0) {
        ::close(m_holdFd);
        m_holdFd = -1;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(m_port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return false;
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    // Reads back the port actually bound. It is kept in the member, so a later call binds the same
    // one and clients need no new address.
    m_port = ntohs(addr.sin_port);
    m_listenFd = fd;
    // Run builds its poll set before each poll, so it has to come round again to notice the new
    // listener.
    Wake();
    return true;
}

// Cuts all links and discards the answers still queued. Without refuse the listener stays open and
// clients can reconnect at once; with it they are turned away until Listen is called.
void FakePelorinProcessor::DropLinks(bool refuse)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Link& l : m_links) {
        ::shutdown(l.fd, SHUT_RDWR);
        ::close(l.fd);
    }
    m_links.clear();
    m_pending.clear();
    if (refuse && m_listenFd >= 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        // Keep the port bound but not listening: connects are refused, and no
        // other listener of a test running beside this one can take the port.
        m_holdFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        ::setsockopt(m_holdFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(m_port);
        ::bind(m_holdFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    }
    Wake();
}

// The result of the write does not matter: if the pipe is full, the poll already has something to
// wake it.
void FakePelorinProcessor::Wake()
{
    const char c = 1;
    [[maybe_unused]] ssize_t r = ::write(m_wake[1], &c, 1);
}

void FakePelorinProcessor::SetHandler(uint32_t commandId, Handler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handlers[commandId] = std::move(handler);
}

void FakePelorinProcessor::SetHandlers(const std::vector<std::pair<uint32_t, Handler>>& table)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& row : table)
        m_handlers[row.first] = row.second;
}

void FakePelorinProcessor::SetFailures(const Failures& failures)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failures = failures;
}

FakePelorinProcessor::Failures FakePelorinProcessor::GetFailures()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_failures;
}

std::vector<FakePelorinProcessor::Request> FakePelorinProcessor::Requests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

size_t FakePelorinProcessor::RequestCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests.size();
}

// Counts whole messages, not pieces, and includes those that arrived before the call. False means
// the time-out passed first.
bool FakePelorinProcessor::WaitForRequests(size_t n, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_requests.size() >= n; });
}

int FakePelorinProcessor::HelloCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hellos;
}

int FakePelorinProcessor::KeepAliveCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_keepAlives;
}

int FakePelorinProcessor::LinkCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_links.size());
}

// Counts links open at the moment, not connections accepted so far, so one that has closed again
// does not count.
bool FakePelorinProcessor::WaitForLinks(int n, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return int(m_links.size()) >= n; });
}

std::vector<std::string> FakePelorinProcessor::ProtocolErrors()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_errors;
}

// Cuts a payload into numbered frames that share kind, id and tag. A size of 0 or above the link
// limit selects the default piece size.
std::vector<std::vector<uint8_t>> FakePelorinProcessor::CutFrames(uint8_t kind, uint32_t commandId, uint16_t tag,
                                                                  const std::vector<uint8_t>& payload,
                                                                  size_t fragmentBytes)
{
    if (fragmentBytes == 0 || fragmentBytes > pelorin::kMaxLinkPayloadBytes)
        fragmentBytes = pelorin::kPieceBytes;
    // Rounds up: 2500 bytes in fragments of 1000 give 3 frames of 1000, 1000 and 500 bytes. The
    // minimum of 1 lets an empty payload still travel as one frame without data.
    const size_t count = std::max<size_t>(1, (payload.size() + fragmentBytes - 1) / fragmentBytes);
    std::vector<std::vector<uint8_t>> frames;
    for (size_t i = 0; i < count; ++i) {
        const size_t offset = i * fragmentBytes;
        const size_t n = offset < payload.size() ? std::min(fragmentBytes, payload.size() - offset) : 0;
        pelorin::SPelorinLinkFrame f;
        f.kind = kind;
        f.commandId = commandId;
        f.tag = tag;
        f.pieceCount = uint16_t(count);
        f.pieceIndex = uint16_t(i);
        f.payload = n ? payload.data() + offset : nullptr;
        f.payloadLength = n;
        frames.push_back(pelorin::BuildLinkFrame(f));
    }
    return frames;
}

// Loops because send may take only part of the bytes. MSG_NOSIGNAL keeps a client that has gone
// away from ending the test process with SIGPIPE; on an error the rest is dropped silently.
void FakePelorinProcessor::SendOn(int fd, const std::vector<uint8_t>& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (w <= 0)
            return;
        done += size_t(w);
    }
}

// Sent at once to every open link with tag 0, past the queue and the failure settings. Holding the
// lock throughout keeps queued answers from landing between the fragments.
void FakePelorinProcessor::PushNotification(uint32_t commandId, const std::vector<uint8_t>& payload,
                                            size_t fragmentBytes, uint8_t kind)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto frames = CutFrames(kind, commandId, 0, payload, fragmentBytes);
    for (Link& l : m_links)
        for (const auto& f : frames)
            SendOn(l.fd, f);
}

void FakePelorinProcessor::PushRaw(const std::vector<uint8_t>& bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Link& l : m_links)
        SendOn(l.fd, bytes);
}

// Runs with the mutex held by the caller. The failures apply in a fixed order: with two frames the
// second is corrupted, the swap then brings it to the front, and truncation acts on whichever
// frame is in front by then.
void FakePelorinProcessor::QueueAnswer(int link, uint32_t commandId, uint16_t tag,
                                       const std::vector<uint8_t>& payload, int delayMs)
{
    const Failures& f = m_failures;
    // An override of 0 means none, and the answer keeps the request's id.
    const uint32_t id = f.answerIdOverride ? f.answerIdOverride : commandId;
    // The XOR with a non-zero constant always changes the tag: 0x0001 becomes 0x5A5B.
    const uint16_t echoed = f.wrongTag ? uint16_t(tag ^ 0x5A5A) : tag;
    auto frames = CutFrames(pelorin::kKindAnswer, id, echoed, payload, f.fragmentBytes);
    if (f.corruptChecksum)
        frames.back().back() ^= 0xFF;
    if (f.swapFragments && frames.size() >= 2)
        std::swap(frames[0], frames[1]);
    // Only a frame longer than the bare overhead, that is one with payload, loses its last byte.
    if (f.truncateFragment && frames.front().size() > pelorin::kLinkOverheadBytes)
        frames.front().resize(frames.front().size() - 1);
    // The two delays add up, and negative ones count as 0: 100 ms from the handler and 50 ms from
    // the failures make 150 ms.
    const int64_t due = RealNowMs() + std::max(0, delayMs) + std::max(0, f.answerDelayMs);
    for (auto& bytes : frames)
        m_pending.push_back({due, link, std::move(bytes)});
}

// Joins the pieces of one message and, after the last, records and answers it. Progress is kept
// per link and per command id, so messages of different commands may interleave. Looking up a new
// id creates an expected index of 0 and an empty buffer.
void FakePelorinProcessor::OnRequestPiece(Link& link, uint16_t mode, uint32_t commandId, uint16_t tag,
                                          uint16_t count, uint16_t index, const uint8_t* payload, size_t n)
{
    // Pieces of one message come in order; each may carry its own tag.
    uint16_t& expected = link.nextIndex[commandId];
    std::vector<uint8_t>& joined = link.partial[commandId];
    // Piece 0 always restarts the message: if 2 was expected and 0 arrives, the error is noted and
    // joining begins afresh. Any other stray piece is dropped, and later ones are errors too until
    // a piece 0 comes.
    if (index != expected) {
        m_errors.push_back("piece " + std::to_string(index) + " of command " + std::to_string(commandId) +
                           " out of order (expected " + std::to_string(expected) + ")");
        joined.clear();
        expected = 0;
        if (index != 0)
            return;
    }
    if (joined.size() + n > kMaxJoined) {
        m_errors.push_back("message of command " + std::to_string(commandId) + " too long");
        joined.clear();
        expected = 0;
        return;
    }
    joined.insert(joined.end(), payload, payload + n);
    // With a count of 3, index 2 is the last. The next expected index then returns to 0, ready for
    // another message with the same id.
    const bool last = index + 1 >= count;
    expected = last ? 0 : uint16_t(index + 1);

    if (!last) {
        // In this mode earlier pieces get their own acknowledgement, with the tag of that piece;
        // the last one takes the normal path below.
        if (mode == pelorin::kModeAwaitAnswer && m_failures.answerEveryPiece && !m_failures.neverAnswer)
            QueueAnswer(link.index, commandId, tag, SyncAnswer(commandId, m_failures.opResult), 0);
        return;
    }

    Request req;
    req.link = link.index;
    req.commandId = commandId;
    req.mode = mode;
    req.tag = tag;
    req.pieceCount = count;
    // The swap moves the data out without a copy and leaves the link's buffer empty for the next
    // message.
    req.message.swap(joined);
    // Recorded before any answer is chosen, so tests see the request even when neverAnswer is set.
    m_requests.push_back(req);
    m_changed.notify_all();

    if (m_failures.neverAnswer)
        return;
    Reply reply;
    const auto h = m_handlers.find(commandId);
    if (h != m_handlers.end() && h->second) {
        // Handlers run on the fake's thread with the mutex held, so they must not call methods of
        // the fake that lock it. A handler may answer in any mode; without one, only requests that
        // await an answer get one.
        reply = h->second(req);
    } else if (mode == pelorin::kModeAwaitAnswer) {
        reply.payload = SyncAnswer(commandId, m_failures.opResult);
        if (m_failures.undecodableAnswer)
            reply.payload = {0x08, 0x02, 0x20, 0xFF, 0xFF};  // a varint that never ends
    } else {
        reply.send = false;
    }
    if (reply.send)
        QueueAnswer(link.index, commandId, tag, reply.payload, reply.delayMs);
}

// Takes as many whole units as the buffer holds, told apart by their first byte. An incomplete one
// stays in the buffer until more bytes arrive.
void FakePelorinProcessor::ParseLink(Link& link)
{
    size_t pos = 0;
    std::vector<uint8_t>& in = link.in;
    while (pos < in.size()) {
        const uint8_t* p = in.data() + pos;
        const size_t left = in.size() - pos;
        if (p[0] == 0x82) {  // hello
            if (left < kHelloBytes)
                break;
            ++m_hellos;
            pos += kHelloBytes;
            continue;
        }
        if (p[0] == 0x99) {  // keep-alive, 8-byte or 4-byte header mode
            // Four bytes are needed before the header mode can be read: 99 99 04 at the start
            // means the 4-byte form, anything else the 8-byte one.
            if (left < 4)
                break;
            const size_t len = (p[1] == 0x99 && p[2] == 0x04) ? 4 : 8;
            if (left < len)
                break;
            ++m_keepAlives;
            // The echo goes out directly and not through the queue, so answer delays and
            // neverAnswer do not affect it.
            SendOn(link.fd, std::vector<uint8_t>(p, p + len));  // echo
            pos += len;
            continue;
        }
        pelorin::SPelorinRequestView view;
        size_t used = 0;
        const pelorin::EFrameParse r = pelorin::ParseRequestFrame(p, left, view, used);
        if (r == pelorin::EFrameParse::Truncated)
            break;
        if (r != pelorin::EFrameParse::Ok) {
            m_errors.push_back(std::string("request frame: ") + pelorin::FrameParseText(r));
            pos += (used > 0 && used <= left) ? used : left;  // unknown framing: drop what we hold
            continue;
        }
        // A piece count of 0 is treated as a single-piece message.
        OnRequestPiece(link, view.head.mode, view.head.commandId, view.head.tag,
                       view.head.pieceCount ? view.head.pieceCount : 1, view.head.pieceIndex, view.payload,
                       view.payloadLength);
        pos += used;
    }
    // Erased once after the loop, since the parsed payloads point into this buffer.
    in.erase(in.begin(), in.begin() + std::ptrdiff_t(pos));
}

// Reads until nothing is waiting, then parses. When the peer has closed, the descriptor becomes
// -1, which marks the link for Run to remove; it is not erased here because Run still holds an
// iterator to it.
void FakePelorinProcessor::ReadLink(Link& link)
{
    uint8_t buf[65536];
    for (;;) {
        const ssize_t r = ::recv(link.fd, buf, sizeof buf, MSG_DONTWAIT);
        if (r > 0) {
            link.in.insert(link.in.end(), buf, buf + r);
            continue;
        }
        if (r == 0) {
            ::close(link.fd);
            link.fd = -1;
        }
        break;
    }
    if (link.fd >= 0)
        ParseLink(link);
}

// Each round polls without the lock, then takes new connections, reads links and sends the answers
// that are due.
void FakePelorinProcessor::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        std::vector<pollfd> fds;
        fds.push_back({m_wake[0], POLLIN, 0});
        if (m_listenFd >= 0)
            fds.push_back({m_listenFd, POLLIN, 0});
        const size_t firstLink = fds.size();
        for (const Link& l : m_links)
            fds.push_back({l.fd, POLLIN, 0});
        int timeout = 50;
        const int64_t now = RealNowMs();
        // Waits 50 ms at most and less when an answer falls due earlier: one due in 20 ms gives
        // 20, an overdue one gives 0.
        for (const Pending& p : m_pending)
            timeout = int(std::min<int64_t>(timeout, std::max<int64_t>(0, p.dueMs - now)));

        // Released so that tests can call in during the wait. The links and listener may change
        // meanwhile, so descriptors from the poll set are looked up again afterwards.
        lock.unlock();
        ::poll(fds.data(), fds.size(), timeout);
        lock.lock();
        if (m_stop)
            break;

        if (fds[0].revents & POLLIN) {
            char drain[64];
            while (::read(m_wake[0], drain, sizeof drain) > 0) {
            }
        }
        // The link list may have changed while the lock was released.
        if (m_listenFd >= 0 && firstLink == 2 && fds[1].fd == m_listenFd && (fds[1].revents & POLLIN)) {
            const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                const int one = 1;
                ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                Link l;
                l.fd = fd;
                // The index is never reused, whereas the system may give a new connection an old
                // descriptor number. Queued answers name the index, so they cannot reach a later
                // client by mistake.
                l.index = m_linkCounter++;
                m_links.push_back(std::move(l));
                m_changed.notify_all();
            }
        }
        for (size_t i = firstLink; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            auto it = std::find_if(m_links.begin(), m_links.end(), [&](const Link& l) { return l.fd == fds[i].fd; });
            if (it != m_links.end())
                ReadLink(*it);
        }
        m_links.erase(std::remove_if(m_links.begin(), m_links.end(), [](const Link& l) { return l.fd < 0; }),
                      m_links.end());

        // Answers that are due, in the order they were queued.
        const int64_t t = RealNowMs();
        // An answer not yet due does not hold up those behind it: with A due in 200 ms and B due
        // now, B goes first. Answers whose link has gone are dropped.
        std::vector<Pending> later;
        for (Pending& p : m_pending) {
            if (p.dueMs > t) {
                later.push_back(std::move(p));
                continue;
            }
            auto it = std::find_if(m_links.begin(), m_links.end(), [&](const Link& l) { return l.index == p.link; });
            if (it != m_links.end())
                SendOn(it->fd, p.bytes);
        }
        m_pending.swap(later);
    }
}

} // namespace tqtest
