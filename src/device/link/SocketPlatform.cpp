/*
 * Runs one UDP or TCP client socket on a non-blocking descriptor, with poll making the socket
 * waits. CreateUDPClient or CreateTCPClient has to succeed first, since the transfers test
 * m_ready. The public transfers take the mutex and share sendLocked and recvLocked, except SendTo,
 * which has its own loop. A lost TCP connection closes the descriptor inside the transfer, while
 * the remote address stays remembered so that Reconnect can open a new one. The private methods
 * expect the mutex to be held already; it is not recursive, so they must not call the public ones.
 */
#include "link/SocketPlatform.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Kernel waits run in real time (see the header).
int64_t RealNowMs()
{
    using namespace std::chrono;
    // steady_clock does not follow changes of the system time, so setting the clock cannot stretch
    // or cut a deadline.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void PrintError(const char* what)
{
    // Saved first, because the printing itself may change errno.
    const int code = errno;
    std::fprintf(stderr, "%s Error code: %d, %s Error message: %s\n", what, code, what, std::strerror(code));
}

// Milliseconds left before a deadline, for poll: -1 waits without limit.
int PollWait(bool unlimited, int64_t deadlineMs)
{
    if (unlimited)
        return -1;
    // A passed deadline gives 0 and not a negative number, which poll would take as no limit. A
    // deadline of 5000 gives 300 at 4700 and 0 at 5200.
    const int64_t left = deadlineMs - RealNowMs();
    return left > 0 ? int(left) : 0;
}

// An interrupted wait is not a result: callers get above 0 for ready, 0 for a time-out and -1 for
// a real error.
int PollOne(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    for (;;) {
        const int r = ::poll(&p, 1, timeoutMs);
        if (r < 0 && errno == EINTR)
            continue;
        return r;
    }
}

// Errors that mean the connection itself is gone. sendLocked closes a TCP socket on these and
// leaves it open on others.
bool IsLostConnection(int code)
{
    return code == EPIPE || code == ECONNRESET || code == ENOTCONN || code == ECONNABORTED || code == ETIMEDOUT
        || code == EHOSTUNREACH || code == ENETUNREACH;
}

} // namespace

CSocketPlatform::CSocketPlatform() = default;

CSocketPlatform::~CSocketPlatform()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    closeLocked();
    m_remoteAddress = 0;
    m_remotePort = 0;
}

// Needs the mutex held. It may be called twice: -1 marks that there is no descriptor, so a number
// the kernel has since given out again is not closed. The remote address and the time-outs are
// left alone; Reconnect relies on the address.
void CSocketPlatform::closeLocked()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_ready = false;
    m_udpConnected = false;
}

void CSocketPlatform::Close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    closeLocked();
}

bool CSocketPlatform::CreateUDPClient(uint32_t remoteAddress, uint16_t remotePort, uint32_t localAddress,
                                      uint16_t localPort)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ready = false;
    // The old socket goes first, which releases its local port in case the same one is bound again
    // below.
    closeLocked();
    m_tcp = false;
    m_remoteAddress = remoteAddress;
    m_remotePort = remotePort;
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        PrintError("socket");
    const int one = 1;
    if (m_fd >= 0 && ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0)
        PrintError("setsockopt1");
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = localAddress;
    // Already in network order, hence no htons. Port 0 lets the kernel choose one, which
    // GetLocalAddress can then tell.
    local.sin_port = localPort;
    if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0) {
        m_ready = true;
        return true;
    }
    if (m_fd >= 0)
        PrintError("bind");
    std::fprintf(stderr, "CreateUDPClient failed\n");
    closeLocked();
    return false;
}

bool CSocketPlatform::ConnectUDPToRemote()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_ready || m_tcp || m_remoteAddress == 0)
        return false;
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_addr.s_addr = m_remoteAddress;
    remote.sin_port = m_remotePort;
    // On a datagram socket connect sends nothing, it only fixes the peer. SendTo reads
    // m_udpConnected to choose between send and sendto.
    m_udpConnected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0;
    return m_udpConnected;
}

int CSocketPlatform::SendTo(const void* data, int length)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_ready || m_tcp || !data || length < 0)
        return -1;
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_addr.s_addr = m_remoteAddress;
    remote.sin_port = m_remotePort;
    // In blocking mode a time-out of 0 or less means no limit, and the deadline computed next then
    // goes unused.
    const bool unlimited = m_blocking && m_sendTimeoutMs <= 0;
    const int64_t deadline = RealNowMs() + m_sendTimeoutMs;
    for (;;) {
        // A datagram is taken whole or not at all, so no rest has to be sent in further rounds as
        // in sendLocked.
        const ssize_t n = m_udpConnected
            ? ::send(m_fd, data, size_t(length), MSG_NOSIGNAL)
            : ::sendto(m_fd, data, size_t(length), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&remote), sizeof remote);
        if (n >= 0)
            return int(n);
        if (errno == EINTR)
            continue;
        if ((errno == EAGAIN || errno == EWOULDBLOCK) && m_blocking) {
            const int wait = PollWait(unlimited, deadline);
            // A wait of 0 means the deadline has passed; that, or a poll that timed out or failed,
            // ends in -1.
            if (wait != 0 && PollOne(m_fd, POLLOUT, wait) > 0)
                continue;
        }
        return -1;
    }
}

int CSocketPlatform::RecvFrom(void* buffer, int size)
{
    return RecvFromAny(buffer, size, nullptr, nullptr);
}

int CSocketPlatform::RecvFromAny(void* buffer, int size, uint32_t* senderAddress, uint16_t* senderPort)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return recvLocked(buffer, size, m_recvTimeoutMs, m_blocking, senderAddress, senderPort);
}

int CSocketPlatform::RecvFromWithin(void* buffer, int size, int timeoutMs, uint32_t* senderAddress,
                                    uint16_t* senderPort)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Blocking only for a positive time-out: 0 becomes a single look, where recvLocked in blocking
    // mode would take it as no limit.
    return recvLocked(buffer, size, timeoutMs, timeoutMs > 0, senderAddress, senderPort);
}

bool CSocketPlatform::CreateTCPClient(uint32_t remoteAddress, uint16_t remotePort)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ready = false;
    closeLocked();
    m_tcp = true;
    // The earlier socket is closed by now, but the remembered address is not yet touched, so a
    // refused call does not change where Reconnect goes.
    if (remoteAddress == 0)
        return false;
    m_remoteAddress = remoteAddress;
    m_remotePort = remotePort;
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0) {
        PrintError("socket");
        return false;
    }
    const int one = 1;
    if (::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0)
        PrintError("setsockopt1");
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_addr.s_addr = remoteAddress;
    remote.sin_port = remotePort;
    int r;
    do {
        r = ::connect(m_fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote);
    } while (r != 0 && errno == EINTR);
    if (r == 0) {
        m_ready = true;
    } else if (errno == EINPROGRESS) {
        // A non-blocking connect only bounds the wait; its outcome is the
        // socket's pending error once it turns writable.
        if (PollOne(m_fd, POLLOUT, m_connectTimeoutMs) > 0) {
            int error = 0;
            socklen_t len = sizeof error;
            if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0)
                m_ready = true;
            else {
                // SO_ERROR hands over the failure as a value and leaves errno alone, while
                // PrintError reads errno.
                errno = error;
                PrintError("connect");
            }
        }
    } else {
        PrintError("connect");
    }
    // A failed or timed-out attempt leaves no descriptor behind. The time-out is the one failure
    // that prints nothing.
    if (!m_ready)
        closeLocked();
    return m_ready;
}

bool CSocketPlatform::Reconnect()
{
    uint32_t address;
    uint16_t port;
    {
        // Copied in a block of their own, because CreateTCPClient locks the same mutex and would
        // deadlock if it were still held here.
        std::lock_guard<std::mutex> lock(m_mutex);
        address = m_remoteAddress;
        port = m_remotePort;
    }
    const bool ok = CreateTCPClient(address, port);
    if (ok) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Not reset anywhere in this class: WasReconnected tells that some Reconnect has
        // succeeded, not how the latest one went.
        m_reconnected = true;
    }
    return ok;
}

// Running out of time midway gives a short count, not an error: of 10 bytes with 6 accepted it
// returns 6, with none accepted -1, and a length of 0 returns 0. The deadline covers the whole
// call, not each piece. A -1 may be a time-out or a lost connection; for TCP, IsReady tells them
// apart.
int CSocketPlatform::sendLocked(const void* data, int length, int timeoutMs, bool blocking)
{
    if (!m_ready || m_fd < 0 || !data || length < 0)
        return -1;
    const auto* p = static_cast<const uint8_t*>(data);
    const bool unlimited = blocking && timeoutMs <= 0;
    const int64_t deadline = RealNowMs() + timeoutMs;
    int written = 0;
    while (written < length) {
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed raises SIGPIPE, which
        // by default ends the process.
        const ssize_t n = ::send(m_fd, p + written, size_t(length - written), MSG_NOSIGNAL);
        if (n > 0) {
            written += int(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!blocking)
                break;
            const int wait = PollWait(unlimited, deadline);
            if (wait == 0)
                break;
            if (PollOne(m_fd, POLLOUT, wait) <= 0)
                break;
            continue;
        }
        // Closing at once turns IsReady false, so a caller can see that Reconnect is needed. Bytes
        // accepted earlier in this call are still reported.
        if (n < 0 && m_tcp && IsLostConnection(errno))
            closeLocked();
        break;
    }
    return written > 0 || length == 0 ? written : -1;
}

int CSocketPlatform::recvLocked(void* buffer, int size, int timeoutMs, bool blocking, uint32_t* senderAddress,
                                uint16_t* senderPort)
{
    if (!m_ready || m_fd < 0 || !buffer || size <= 0)
        return kClosed;
    const bool unlimited = blocking && timeoutMs <= 0;
    const int64_t deadline = RealNowMs() + timeoutMs;
    // Reads before it polls, so data already there is returned even with a time-out of 0. After a
    // successful poll it reads again, and if there is still nothing, waits only for the time that
    // is left.
    for (;;) {
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        const ssize_t n = ::recvfrom(m_fd, buffer, size_t(size), 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
        // An empty datagram is valid on UDP and returns 0, the same number as when nothing
        // arrived. On TCP a 0 is the end of the stream, handled below.
        if (n > 0 || (n == 0 && !m_tcp)) {
            if (senderAddress)
                *senderAddress = from.sin_addr.s_addr;
            if (senderPort)
                *senderPort = from.sin_port;
            return int(n);
        }
        if (n == 0) {
            // The peer closed the connection.
            closeLocked();
            return kClosed;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!blocking)
                return 0;
            const int wait = PollWait(unlimited, deadline);
            if (wait == 0 || PollOne(m_fd, POLLIN, wait) <= 0)
                return 0;
            continue;
        }
        // A refused datagram (ICMP port unreachable) is reported on a later
        // receive; it is not the end of a datagram socket.
        if (!m_tcp)
            return 0;
        // Unlike in sendLocked, whatever error is left here closes the TCP socket, without asking
        // IsLostConnection.
        closeLocked();
        return kClosed;
    }
}

int CSocketPlatform::Send(const void* data, int length)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return sendLocked(data, length, m_sendTimeoutMs, m_blocking);
}

int CSocketPlatform::Recv(void* buffer, int size)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return recvLocked(buffer, size, m_recvTimeoutMs, m_blocking, nullptr, nullptr);
}

int CSocketPlatform::SendWithin(const void* data, int length, int timeoutMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A time-out of 0 turns blocking off here, where in Send it would mean no limit.
    return sendLocked(data, length, timeoutMs, timeoutMs > 0);
}

int CSocketPlatform::RecvWithin(void* buffer, int size, int timeoutMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return recvLocked(buffer, size, timeoutMs, timeoutMs > 0, nullptr, nullptr);
}

void CSocketPlatform::SetBlocking(bool blocking)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_blocking = blocking;
}

bool CSocketPlatform::SetBroadcast(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const int value = on ? 1 : 0;
    return m_fd >= 0 && ::setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &value, sizeof value) == 0;
}

bool CSocketPlatform::SetSendTimeout(int ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only a member is written, yet a socket must be open: a time-out set before the Create call
    // is refused. Once set, it outlasts Close and Reconnect.
    if (m_fd < 0)
        return false;
    m_sendTimeoutMs = ms;
    return true;
}

bool CSocketPlatform::SetRecvTimeout(int ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd < 0)
        return false;
    m_recvTimeoutMs = ms;
    return true;
}

bool CSocketPlatform::SetSendBufSize(int bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A kernel option of this descriptor alone, so it has to be set again after a Reconnect,
    // unlike the time-outs kept in members.
    return m_fd >= 0 && ::setsockopt(m_fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes) == 0;
}

bool CSocketPlatform::SetRecvBufSize(int bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fd >= 0 && ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes) == 0;
}

void CSocketPlatform::SetConnectTimeout(int ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A negative value would reach poll as a wait without limit; 0 makes CreateTCPClient look once
    // without waiting.
    m_connectTimeoutMs = ms > 0 ? ms : 0;
}

int CSocketPlatform::WaitReady(bool read, bool write, bool error, int seconds, int milliseconds)
{
    int fd;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        fd = m_fd;
    }
    if (fd < 0)
        return -1;
    short events = 0;
    if (read)
        events |= POLLIN;
    if (write)
        events |= POLLOUT;
    if (error)
        events |= POLLPRI;
    // 1 second and 500 milliseconds give 1500; a negative sum waits without limit. poll also
    // reports errors and hang-ups that were not asked for, so a result above 0 does not prove that
    // data can be read.
    return PollOne(fd, events, seconds * 1000 + milliseconds);
}

bool CSocketPlatform::IsReady() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ready;
}

bool CSocketPlatform::WasReconnected() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reconnected;
}

bool CSocketPlatform::IsBlocking() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_blocking;
}

uint32_t CSocketPlatform::GetRemoteAddress() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_remoteAddress;
}

uint16_t CSocketPlatform::GetRemotePort() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_remotePort;
}

bool CSocketPlatform::GetLocalAddress(uint32_t* address, uint16_t* port) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    sockaddr_in local{};
    socklen_t len = sizeof local;
    if (m_fd < 0 || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&local), &len) != 0)
        return false;
    // Either pointer may be null, and on failure neither target is written.
    if (address)
        *address = local.sin_addr.s_addr;
    if (port)
        *port = local.sin_port;
    return true;
}

int CSocketPlatform::GetHandle() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The descriptor stays this object's to close; -1 when there is none.
    return m_fd;
}
