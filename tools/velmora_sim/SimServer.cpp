#include "SimServer.h"

#include "wire/DetectFrames.h"
#include "wire/SearchFrames.h"
#include "wire/TcpFrames.h"
#include "wire/PelorinFrame.h"
#include "tqcommon/Clock.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace velmorasim {

namespace {

bool IsLoopback(const sockaddr_in& a)
{
    return a.sin_family == AF_INET && (ntohl(a.sin_addr.s_addr) >> 24) == 127;
}

int BindLoopback(int type, uint16_t port, uint16_t& bound)
{
    const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (type == SOCK_STREAM) {
        const int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || (type == SOCK_STREAM && ::listen(fd, 16) != 0)) {
        ::close(fd);
        return -1;
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    bound = ntohs(addr.sin_port);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

} // namespace

CSimServer::CSimServer(CSimProcessor& processor, const SSimSwitches& switches)
    : m_processor(processor), m_switches(switches)
{
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        m_wake[0] = m_wake[1] = -1;
}

CSimServer::~CSimServer()
{
    CloseLinks();
    if (m_udp >= 0)
        ::close(m_udp);
    if (m_listen >= 0)
        ::close(m_listen);
    if (m_wake[0] >= 0)
        ::close(m_wake[0]);
    if (m_wake[1] >= 0)
        ::close(m_wake[1]);
}

bool CSimServer::Listen(uint16_t udpPort, std::string& error)
{
    m_udp = BindLoopback(SOCK_DGRAM, udpPort, m_udpPort);
    if (m_udp < 0) {
        error = "cannot bind UDP 127.0.0.1:" + std::to_string(udpPort) + ": " + std::strerror(errno);
        return false;
    }
    m_listen = BindLoopback(SOCK_STREAM, m_udpPort, m_tcpPort);
    if (m_listen < 0)
        m_listen = BindLoopback(SOCK_STREAM, 0, m_tcpPort);
    if (m_listen < 0) {
        error = std::string("cannot listen on TCP 127.0.0.1: ") + std::strerror(errno);
        return false;
    }
    return true;
}

void CSimServer::Stop()
{
    m_stop = 1;
    if (m_wake[1] >= 0) {
        const char c = 1;
        [[maybe_unused]] ssize_t r = ::write(m_wake[1], &c, 1);
    }
}

bool CSimServer::SendAll(int fd, const std::vector<uint8_t>& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (w > 0) {
            done += size_t(w);
            continue;
        }
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 1000) > 0)
                continue;
        }
        return false;
    }
    return true;
}

void CSimServer::AnswerSearch()
{
    for (int i = 0; i < 64; ++i) {
        uint8_t buf[1024];
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t r = ::recvfrom(m_udp, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (r < 0)
            return;
        // Only loopback peers are answered, and only real search requests.
        if (!IsLoopback(from) || !IsSearchRequest(buf, size_t(r)))
            continue;
        SSearchReply reply;
        reply.tcpPort = m_tcpPort;
        reply.link = 1;
        reply.category = kCategoryV;
        const std::vector<uint8_t> bytes = BuildSearchReply(reply);
        ::sendto(m_udp, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&from), len);
    }
}

void CSimServer::Accept()
{
    for (;;) {
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const int fd = ::accept4(m_listen, reinterpret_cast<sockaddr*>(&from), &len, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        if (!IsLoopback(from)) {
            ::close(fd);
            continue;
        }
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        Link l;
        l.fd = fd;
        m_links.push_back(std::move(l));
    }
}

void CSimServer::CloseLinks()
{
    for (Link& l : m_links) {
        if (l.fd >= 0) {
            ::shutdown(l.fd, SHUT_RDWR);
            ::close(l.fd);
        }
    }
    m_links.clear();
    m_pending.clear();
}

std::vector<std::vector<uint8_t>> CSimServer::Frames(uint8_t kind, uint32_t commandId, uint16_t tag,
                                                     const std::vector<uint8_t>& payload) const
{
    size_t piece = m_switches.fragmentBytes;
    if (piece == 0 || piece > pelorin::kMaxLinkPayloadBytes)
        piece = pelorin::kPieceBytes;
    const size_t count = std::max<size_t>(1, (payload.size() + piece - 1) / piece);
    std::vector<std::vector<uint8_t>> frames;
    if (count > pelorin::kMaxPieceCount)
        return frames;  // cannot be numbered; never reached with the caps of the processor
    for (size_t i = 0; i < count; ++i) {
        const size_t offset = i * piece;
        const size_t n = offset < payload.size() ? std::min(piece, payload.size() - offset) : 0;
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

void CSimServer::Queue(int fd, std::vector<uint8_t> bytes, int64_t dueMs)
{
    m_pending.push_back({dueMs, fd, std::move(bytes)});
}

void CSimServer::QueueAnswer(int fd, uint32_t commandId, uint16_t tag, const std::vector<uint8_t>& payload, bool cut)
{
    auto frames = Frames(pelorin::kKindAnswer, commandId, tag, payload);
    if (cut && !frames.empty() && frames.front().size() > pelorin::kLinkOverheadBytes)
        frames.front().pop_back();
    const int64_t due = tq::NowMs() + m_switches.answerLateMs;
    for (auto& f : frames)
        Queue(fd, std::move(f), due);
}

void CSimServer::QueueNotification(uint32_t commandId, const std::vector<uint8_t>& payload, int64_t delayMs)
{
    const int64_t due = tq::NowMs() + m_switches.answerLateMs + delayMs;
    for (auto& f : Frames(pelorin::kKindNotify, commandId, 0, payload))
        Queue(-1, std::move(f), due);
}

CPelorinPieceJoiner& CSimServer::JoinerFor(Link& link, uint32_t commandId)
{
    auto it = link.joiners.find(commandId);
    if (it == link.joiners.end())
        it = link.joiners.emplace(commandId, CPelorinPieceJoiner(kMaxJoinedBytes)).first;
    return it->second;
}

void CSimServer::OnPiece(Link& link, uint16_t mode, uint32_t commandId, uint16_t tag, uint16_t count,
                         uint16_t index, const uint8_t* payload, size_t n)
{
    const bool awaits = mode == pelorin::kModeAwaitAnswer;
    CPelorinPieceJoiner& joiner = JoinerFor(link, commandId);
    const CPelorinPieceJoiner::EStep step = joiner.Add(count, index, payload, n);
    if (step == CPelorinPieceJoiner::EStep::NeedMore) {
        // Every awaited piece is acknowledged on its own.
        if (awaits && !m_switches.dropReply.count(commandId))
            QueueAnswer(link.fd, commandId, tag, CSimProcessor::SyncAnswer(commandId, kOpOk),
                        m_switches.cutFragment.count(commandId) > 0);
        return;
    }
    if (step != CPelorinPieceJoiner::EStep::Complete) {
        // Pieces out of order or a message beyond the limit: thrown away, and
        // the sender hears of it when it waits.
        if (awaits)
            QueueAnswer(link.fd, commandId, tag, CSimProcessor::SyncAnswer(commandId, kOpBadArgument), false);
        return;
    }

    ++m_requestCount;
    const std::vector<uint8_t> message = joiner.Message();
    SHandled h = m_processor.Handle(commandId, mode, message.data(), message.size());
    if (h.answer && !m_switches.dropReply.count(commandId))
        QueueAnswer(link.fd, commandId, tag, h.payload, m_switches.cutFragment.count(commandId) > 0);
    for (const SNotification& note : h.notifications)
        QueueNotification(note.commandId, note.payload, note.delayMs);
    if (m_switches.disconnectAfter > 0 && m_requestCount == m_switches.disconnectAfter)
        m_disconnectDueMs = tq::NowMs() + m_switches.answerLateMs;
}

bool CSimServer::ParseLink(Link& link)
{
    std::vector<uint8_t>& in = link.in;
    size_t pos = 0;
    bool keep = true;
    while (pos < in.size() && keep) {
        const uint8_t* p = in.data() + pos;
        const size_t left = in.size() - pos;
        if (p[0] == 0x82) {  // hello
            if (left < tcpframe::kHelloLength)
                break;
            pos += tcpframe::kHelloLength;
            continue;
        }
        if (p[0] == 0x99) {  // keep-alive, echoed
            if (left < 4)
                break;
            const size_t len = (p[1] == 0x99 && p[2] == 0x04) ? tcpframe::kShortHeader : tcpframe::kLongHeader;
            if (left < len)
                break;
            keep = SendAll(link.fd, std::vector<uint8_t>(p, p + len));
            pos += len;
            continue;
        }
        if (p[0] == 0x01) {  // V detection request
            if (left < kVDetectRequestSize)
                break;
            // The alternative class (flag set): simulators of one model on
            // 127.0.0.1 share one device set, one connection each.
            if (IsVDetectRequest(p, kVDetectRequestSize))
                keep = SendAll(link.fd, BuildVDetectReply(uint8_t(m_processor.State().modelType), false));
            pos += kVDetectRequestSize;
            continue;
        }
        pelorin::SPelorinRequestView view;
        size_t used = 0;
        const pelorin::EFrameParse r = pelorin::ParseRequestFrame(p, left, view, used);
        if (r == pelorin::EFrameParse::Truncated)
            break;
        if (r == pelorin::EFrameParse::Ok) {
            OnPiece(link, view.head.mode, view.head.commandId, view.head.tag, view.head.pieceCount,
                    view.head.pieceIndex, view.payload, view.payloadLength);
            pos += used;
            continue;
        }
        if (used > 0 && used <= left) {
            pos += used;  // a whole frame that is wrong: dropped, the link goes on
            continue;
        }
        // Framing lost (an unknown first byte, an impossible or oversize length):
        // the link is closed; the host reconnects.
        std::fprintf(stderr, "velmora_sim: link closed: %s\n", pelorin::FrameParseText(r));
        keep = false;
    }
    in.erase(in.begin(), in.begin() + std::ptrdiff_t(std::min(pos, in.size())));
    return keep && in.size() <= kMaxLinkBuffer;
}

void CSimServer::AdoptLink(int fd)
{
    Link l;
    l.fd = fd;
    m_links.push_back(std::move(l));
}

bool CSimServer::Feed(int fd, const uint8_t* data, size_t n)
{
    auto it = std::find_if(m_links.begin(), m_links.end(), [&](const Link& l) { return l.fd == fd; });
    if (it == m_links.end())
        return false;
    it->in.insert(it->in.end(), data, data + n);
    const bool keep = ParseLink(*it);
    SendDue();
    if (!keep) {
        ::close(fd);
        m_links.erase(std::find_if(m_links.begin(), m_links.end(), [&](const Link& l) { return l.fd == fd; }));
    }
    return keep;
}

bool CSimServer::ReadLink(Link& link)
{
    uint8_t buf[65536];
    for (;;) {
        const ssize_t r = ::recv(link.fd, buf, sizeof buf, 0);
        if (r > 0) {
            link.in.insert(link.in.end(), buf, buf + r);
            if (!ParseLink(link))
                return false;
            continue;
        }
        if (r == 0)
            return false;
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    }
}

void CSimServer::SendDue()
{
    const int64_t now = tq::NowMs();
    std::vector<Pending> later;
    for (Pending& p : m_pending) {
        if (p.dueMs > now) {
            later.push_back(std::move(p));
            continue;
        }
        for (Link& l : m_links)
            if (l.fd >= 0 && (p.fd < 0 || p.fd == l.fd))
                SendAll(l.fd, p.bytes);
    }
    m_pending.swap(later);
}

void CSimServer::Run(int watchFd)
{
    while (!m_stop) {
        std::vector<pollfd> fds;
        fds.push_back({m_wake[0], POLLIN, 0});
        fds.push_back({m_udp, POLLIN, 0});
        fds.push_back({m_listen, POLLIN, 0});
        fds.push_back({watchFd, POLLIN, 0});  // a negative descriptor is ignored by poll
        const size_t firstLink = fds.size();
        for (const Link& l : m_links)
            fds.push_back({l.fd, POLLIN, 0});
        int timeout = 200;
        const int64_t now = tq::NowMs();
        for (const Pending& p : m_pending)
            timeout = int(std::min<int64_t>(timeout, std::max<int64_t>(0, p.dueMs - now)));
        if (m_disconnectDueMs >= 0)
            timeout = int(std::min<int64_t>(timeout, std::max<int64_t>(0, m_disconnectDueMs - now)));
        const int n = ::poll(fds.data(), fds.size(), timeout);
        if (n < 0 && errno != EINTR)
            break;
        if (m_stop)
            break;
        if (fds[0].revents & POLLIN) {
            char drain[64];
            while (::read(m_wake[0], drain, sizeof drain) > 0) {
            }
        }
        if (fds[1].revents & POLLIN)
            AnswerSearch();
        if (fds[2].revents & POLLIN)
            Accept();
        if (watchFd >= 0 && (fds[3].revents & (POLLIN | POLLHUP | POLLERR))) {
            char buf[256];
            const ssize_t r = ::read(watchFd, buf, sizeof buf);
            if (r == 0 || (r < 0 && errno != EAGAIN && errno != EINTR))
                break;  // standard input closed: the starter is gone
        }
        for (size_t i = firstLink; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            auto it = std::find_if(m_links.begin(), m_links.end(), [&](const Link& l) { return l.fd == fds[i].fd; });
            if (it != m_links.end() && !ReadLink(*it)) {
                ::close(it->fd);
                it->fd = -1;
            }
        }
        SendDue();
        m_links.erase(std::remove_if(m_links.begin(), m_links.end(), [](const Link& l) { return l.fd < 0; }),
                      m_links.end());
        if (m_disconnectDueMs >= 0 && tq::NowMs() >= m_disconnectDueMs) {
            m_disconnectDueMs = -1;
            CloseLinks();
        }
    }
}

} // namespace velmorasim
