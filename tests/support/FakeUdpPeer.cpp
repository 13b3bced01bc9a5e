/*
 * A background thread takes datagrams from one bound socket, records each with its sender and
 * waiting time, and passes it to the handler. Reply answers whoever sent the latest datagram,
 * applying the delay, split and corruption switches, while SendTo bypasses them. Records and
 * switches are guarded by m_mutex, which is released before the handler runs, so a handler can
 * call Reply. Waiting tests are woken by new datagrams and by polls that found the socket empty.
 */
#include "support/FakeUdpPeer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace tqtest {

namespace {

// Microseconds from the kernel's arrival stamp of a datagram to now.
int64_t WaitedUs(msghdr& m)
{
    for (cmsghdr* c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_TIMESTAMPNS)
            continue;
        timespec arrived{};
        std::memcpy(&arrived, CMSG_DATA(c), sizeof arrived);
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        // The nanosecond part may be negative: from 10 s 999000000 ns to 11 s 2000000 ns it is
        // 1000000 - 997000 = 3000 microseconds.
        const int64_t us = (int64_t(now.tv_sec) - arrived.tv_sec) * 1000000 + (now.tv_nsec - arrived.tv_nsec) / 1000;
        // The wall clock can be set back between the two readings, which would give a negative
        // wait.
        return us > 0 ? us : 0;
    }
    return 0;
}

} // namespace

FakeUdpPeer::FakeUdpPeer(const std::string& address, uint16_t port)
{
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    ::inet_pton(AF_INET, address.c_str(), &a.sin_addr);
    a.sin_port = htons(port);
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        return;
    }
    // The kernel stamps each datagram as it arrives: the time it waited for
    // this peer's thread is told with it.
    const int stamp = 1;
    ::setsockopt(m_fd, SOL_SOCKET, SO_TIMESTAMPNS, &stamp, sizeof stamp);
    socklen_t len = sizeof a;
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
    // Read back from the socket, because a requested port of 0 lets the kernel choose one. The
    // address stays in network order, the port is kept in host order.
    m_address = a.sin_addr.s_addr;
    m_port = ntohs(a.sin_port);
    m_thread = std::thread([this] { run(); });
}

// The thread ends after the handler it is in, so a handler must not call this. A second call finds
// nothing to join and does no harm.
void FakeUdpPeer::Stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

FakeUdpPeer::~FakeUdpPeer()
{
    Stop();
    if (m_fd >= 0)
        ::close(m_fd);
}

void FakeUdpPeer::SetHandler(Handler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handler = std::move(handler);
}

void FakeUdpPeer::SetDropRequests(int count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_drop = count;
}

void FakeUdpPeer::SetReplyDelayMs(int ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_delayMs = ms;
}

void FakeUdpPeer::SetSplitReplies(int parts, int gapMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // At least one part, since Reply divides by this number.
    m_parts = parts < 1 ? 1 : parts;
    m_gapMs = gapMs;
}

void FakeUdpPeer::SetCorruptNextReply(size_t offset)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_corrupt = true;
    m_corruptOffset = offset;
}

// Takes the address in network order and the port in host order, the forms in which a received
// datagram stores them.
bool FakeUdpPeer::SendTo(uint32_t address, uint16_t port, const std::vector<uint8_t>& bytes)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = address;
    to.sin_port = htons(port);
    return ::sendto(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&to), sizeof to)
        == ssize_t(bytes.size());
}

// Runs on the caller's thread, delays included. Called from a handler, it holds up the receiving
// of later datagrams until the last piece is sent.
bool FakeUdpPeer::Reply(const std::vector<uint8_t>& original)
{
    std::vector<uint8_t> bytes = original;
    int delay, parts, gap;
    uint32_t address;
    uint16_t port;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        delay = m_delayMs;
        parts = m_parts;
        gap = m_gapMs;
        address = m_lastAddress;
        port = m_lastPort;
        // An offset beyond this reply leaves the switch armed for a later, longer one. Flipping
        // all bits guarantees that the byte changes.
        if (m_corrupt && m_corruptOffset < bytes.size()) {
            bytes[m_corruptOffset] = uint8_t(bytes[m_corruptOffset] ^ 0xFF);
            m_corrupt = false;
        }
    }
    if (delay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    // Rounded up so that the pieces cover everything: 10 bytes in 4 parts go as 3, 3, 3 and 1.
    // Short replies may need fewer datagrams: 5 bytes in 4 parts go as 2, 2 and 1. An empty reply
    // sends nothing and returns true.
    const size_t piece = (bytes.size() + size_t(parts) - 1) / size_t(parts);
    size_t offset = 0;
    bool ok = true;
    for (int i = 0; i < parts && offset < bytes.size(); ++i) {
        const size_t n = std::min(piece, bytes.size() - offset);
        // The send stands before "&& ok" so that later pieces still go out after one has failed.
        ok = SendTo(address, port, std::vector<uint8_t>(bytes.begin() + long(offset), bytes.begin() + long(offset + n)))
            && ok;
        offset += n;
        if (offset < bytes.size() && gap > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(gap));
    }
    return ok;
}

void FakeUdpPeer::run()
{
    // Larger than any UDP payload over IPv4, so no datagram is cut short.
    std::vector<uint8_t> buf(65536);
    while (!m_stop) {
        pollfd p{m_fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, 2);
        // Only a poll that timed out counts as empty. The handler runs in this same loop, so the
        // datagrams taken earlier have been fully handled by then.
        if (ready == 0) {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_emptyPolls;
            m_cond.notify_all();
        }
        if (ready <= 0)
            continue;
        sockaddr_in from{};
        iovec io{buf.data(), buf.size()};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
        msghdr m{};
        m.msg_name = &from;
        m.msg_namelen = sizeof from;
        m.msg_iov = &io;
        m.msg_iovlen = 1;
        m.msg_control = control;
        m.msg_controllen = sizeof control;
        // Non-blocking, because poll can report a datagram that the kernel then discards, and a
        // blocking read would keep the thread from seeing Stop.
        const ssize_t n = ::recvmsg(m_fd, &m, MSG_DONTWAIT);
        // Zero is not an error here: an empty datagram is valid and is recorded like the others.
        if (n < 0)
            continue;
        Datagram d{std::vector<uint8_t>(buf.begin(), buf.begin() + n), from.sin_addr.s_addr, ntohs(from.sin_port)};
        d.waitedUs = WaitedUs(m);
        Handler handler;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Recorded before the handler runs and even when dropped, so WaitForCount can return
            // while the handler is still working. WaitIdle is the call that waits for handling to
            // end.
            m_received.push_back(d);
            m_lastAddress = d.fromAddress;
            m_lastPort = d.fromPort;
            if (m_drop != 0) {
                if (m_drop > 0)
                    --m_drop;
            } else {
                handler = m_handler;
            }
            m_cond.notify_all();
        }
        if (handler)
            handler(*this, d);
    }
}

std::vector<FakeUdpPeer::Datagram> FakeUdpPeer::Received() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

size_t FakeUdpPeer::Count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received.size();
}

bool FakeUdpPeer::WaitForCount(size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cond.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_received.size() >= count; });
}

bool FakeUdpPeer::WaitIdle(int timeoutMs) const
{
    // An empty poll begun after one that ended after the call: the socket
    // was empty once everything before it was handled.
    std::unique_lock<std::mutex> lock(m_mutex);
    const uint64_t from = m_emptyPolls;
    // If the count was 7 at the call, 8 may come from a poll already under way, but 9 comes from
    // one begun later. Steady traffic can prevent empty polls, and the call then returns false at
    // the time-out.
    return m_cond.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_emptyPolls >= from + 2; });
}

FakeUdpPeer::Datagram FakeUdpPeer::Last() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // With nothing received yet, the result is an empty datagram with address and port 0.
    return m_received.empty() ? Datagram{{}, 0, 0} : m_received.back();
}

} // namespace tqtest
