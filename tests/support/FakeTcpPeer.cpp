/*
 * One background thread polls the listener and the current connection, collects received bytes in
 * m_input, cuts them into frames, records each frame and hands requests to the handler. Test
 * threads change switches and read records under m_mutex, while m_writeMutex keeps whole writes
 * apart and keeps the descriptor open during a write. Where both are needed, m_writeMutex is taken
 * first; the opposite order could deadlock. Handlers run with neither lock held, so they may call
 * Send or read the records. The static builders at the end produce frames byte by byte and touch
 * no peer state.
 */
#include "support/FakeTcpPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tqtest {

namespace {
// Adds the first n bytes modulo 256, so F6 plus 0B gives 01. The caller leaves the checksum byte
// itself out of n.
uint8_t Sum(const std::vector<uint8_t>& v, size_t n)
{
    uint8_t s = 0;
    for (size_t i = 0; i < n; ++i)
        s = uint8_t(s + v[i]);
    return s;
}

void SleepRealMs(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
} // namespace

FakeTcpPeer::FakeTcpPeer(uint32_t headerLength, const std::string& address)
    : m_headerLength(headerLength == 4 ? 4 : 8)
{
    // Port 0 in the bind below lets the kernel pick a free port, which getsockname then reads
    // back. If bind or listen fails, no thread starts and m_port stays 0, which is what
    // IsListening tests.
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    ::inet_pton(AF_INET, address.c_str(), &a.sin_addr);
    a.sin_port = 0;
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_listenFd, 8) != 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        return;
    }
    socklen_t len = sizeof a;
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&a), &len);
    m_address = a.sin_addr.s_addr;
    m_port = ntohs(a.sin_port);
    // Started last, because run() uses the listener and the members set above.
    m_thread = std::thread([this] { run(); });
}

// The thread sees the flag at its next pass, after any handler it is in has returned. The joinable
// test lets the destructor call this again after an explicit Stop. A handler must not call it,
// since the thread would then join itself.
void FakeTcpPeer::Stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

FakeTcpPeer::~FakeTcpPeer()
{
    // The thread must have ended before the descriptors are closed, as it polls and reads them
    // without holding a lock.
    Stop();
    if (m_connFd >= 0)
        ::close(m_connFd);
    if (m_listenFd >= 0)
        ::close(m_listenFd);
}

uint16_t FakeTcpPeer::PortNet() const { return htons(m_port); }

void FakeTcpPeer::SetHandler(Handler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handler = std::move(handler);
}

void FakeTcpPeer::SetSplitter(Splitter splitter)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_splitter = std::move(splitter);
}

void FakeTcpPeer::SetEchoKeepAlive(bool echo)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_echo = echo;
}

void FakeTcpPeer::SetDropRequests(int count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_drop = count;
}

void FakeTcpPeer::SetWriteDelayMs(int ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_writeDelayMs = ms;
}

void FakeTcpPeer::SetFragmentWrites(size_t chunk, int gapMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_chunk = chunk;
    m_chunkGapMs = gapMs;
}

void FakeTcpPeer::SetCorruptNextFrames(int count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_corrupt = count;
}

void FakeTcpPeer::SetCloseMidFrameNext()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closeMid = true;
}

void FakeTcpPeer::SetReading(bool read)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reading = read;
}

void FakeTcpPeer::SetResetAfterBytes(size_t bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_resetAfter = bytes;
}

void FakeTcpPeer::SetAcceptConnections(bool accept)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_accept = accept;
}

void FakeTcpPeer::StopListening()
{
    // The listener is closed on the peer's own thread to avoid racing its poll.
    std::lock_guard<std::mutex> lock(m_mutex);
    // A connection that arrives before the thread closes the listener is accepted and closed at
    // once, so it never replaces the current one.
    m_accept = false;
    m_stopListening = true;
}

// Only shuts the socket down. The peer's thread then reads end of stream and closes the descriptor
// itself, so m_connFd is not changed here. Taking m_writeMutex first means a Send in progress
// finishes before the shutdown.
void FakeTcpPeer::CloseConnection()
{
    std::lock_guard<std::mutex> wlock(m_writeMutex);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_connFd >= 0)
        ::shutdown(m_connFd, SHUT_RDWR);
}

// The caller holds m_writeMutex. The switches are copied under m_mutex, which is released before
// sleeping or sending, so a slow write does not block the setters and records. The descriptor
// remains valid meanwhile because the peer's thread closes a connection only under m_writeMutex.
bool FakeTcpPeer::writeLocked(const std::vector<uint8_t>& original, bool honourSwitches)
{
    std::vector<uint8_t> bytes = original;
    int fd;
    int delay = 0;
    size_t chunk = 0;
    int gap = 0;
    bool closeMid = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        fd = m_connFd;
        if (honourSwitches) {
            delay = m_writeDelayMs;
            chunk = m_chunk;
            gap = m_chunkGapMs;
            if (m_corrupt > 0 && !bytes.empty()) {
                // Adding one always changes the byte, with FF wrapping to 00. In a link frame this
                // is the checksum, so the length and payload stay intact.
                bytes.back() = uint8_t(bytes.back() + 1);
                --m_corrupt;
            }
            closeMid = m_closeMid;
            // One-shot: cleared as soon as a write that honours the switches has picked it up,
            // even if there is no connection.
            m_closeMid = false;
        }
    }
    if (fd < 0)
        return false;
    SleepRealMs(delay);
    size_t total = bytes.size();
    // Half is rounded down: a 19-byte frame sends 9 bytes before the shutdown. The call still
    // returns true, as the cut was asked for.
    if (closeMid)
        total = bytes.size() / 2;
    size_t sent = 0;
    while (sent < total) {
        size_t n = total - sent;
        if (chunk > 0 && n > chunk)
            n = chunk;
        // MSG_NOSIGNAL turns a write to a closed connection into an error return, where SIGPIPE
        // would end the test process.
        const ssize_t w = ::send(fd, bytes.data() + sent, n, MSG_NOSIGNAL);
        if (w <= 0) {
            if (w < 0 && errno == EINTR)
                continue;
            return false;
        }
        // send may take fewer bytes than offered, so the loop continues from what was really sent.
        // The gap is slept only between pieces, not after the last.
        sent += size_t(w);
        if (chunk > 0 && sent < total)
            SleepRealMs(gap);
    }
    if (closeMid)
        ::shutdown(fd, SHUT_RDWR);
    return true;
}

bool FakeTcpPeer::Send(const std::vector<uint8_t>& bytes)
{
    std::lock_guard<std::mutex> wlock(m_writeMutex);
    return writeLocked(bytes, true);
}

bool FakeTcpPeer::SendRaw(const std::vector<uint8_t>& bytes)
{
    std::lock_guard<std::mutex> wlock(m_writeMutex);
    return writeLocked(bytes, false);
}

// Each pass copies the descriptors and the reading switch under the lock, then polls for at most 2
// ms. That short limit is how the thread notices Stop, StopListening and SetReading, as nothing
// wakes the poll for them.
void FakeTcpPeer::run()
{
    while (!m_stop) {
        pollfd fds[2];
        int n = 0;
        int listenFd;
        int connFd;
        bool reading;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Closing here, between polls, means the descriptor is not in use by poll or accept4
            // at that moment.
            if (m_stopListening && m_listenFd >= 0) {
                ::close(m_listenFd);
                m_listenFd = -1;
                m_cond.notify_all();
            }
            listenFd = m_listenFd;
            connFd = m_connFd;
            reading = m_reading;
        }
        if (listenFd >= 0)
            fds[n++] = pollfd{listenFd, POLLIN, 0};
        // With reading off the connection is left out of the poll, so data piles up in the kernel,
        // and a close by the other side also goes unnoticed until reading is on again.
        if (connFd >= 0 && reading)
            fds[n++] = pollfd{connFd, POLLIN, 0};
        // With nothing to poll, the short sleep keeps the loop from spinning.
        if (n == 0) {
            SleepRealMs(2);
            continue;
        }
        if (::poll(fds, nfds_t(n), 2) <= 0)
            continue;
        for (int i = 0; i < n; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            if (fds[i].fd == listenFd)
                onAccept();
            else
                onReadable();
        }
    }
}

void FakeTcpPeer::onAccept()
{
    const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    // Waits for a write in progress, since closing the old descriptor below would otherwise pull
    // it away from under that write.
    std::lock_guard<std::mutex> wlock(m_writeMutex);
    std::lock_guard<std::mutex> lock(m_mutex);
    // The client's connect has already succeeded here; it then sees the connection close. Such a
    // connection is not counted.
    if (!m_accept) {
        ::close(fd);
        return;
    }
    if (m_connFd >= 0)
        ::close(m_connFd);
    m_connFd = fd;
    ++m_connections;
    m_bytesOnConnection = 0;
    // Drops an unfinished frame of the old connection, which would otherwise be joined to the
    // first bytes of the new one.
    m_input.clear();
    m_cond.notify_all();
}

void FakeTcpPeer::onReadable()
{
    uint8_t buf[65536];
    int fd;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        fd = m_connFd;
    }
    if (fd < 0)
        return;
    // Non-blocking, because the connection may have been replaced by onAccept in the same pass of
    // run(). The readiness then belonged to the old socket, and a blocking read on the new one
    // would hang the thread.
    const ssize_t r = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    // Zero is an orderly close by the other side. EAGAIN and EINTR leave the connection as it is;
    // other errors close it.
    if (r <= 0) {
        if (r < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        std::lock_guard<std::mutex> wlock(m_writeMutex);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_connFd == fd) {
            ::close(m_connFd);
            m_connFd = -1;
            m_input.clear();
        }
        return;
    }
    bool reset = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_input.insert(m_input.end(), buf, buf + r);
        m_bytesOnConnection += size_t(r);
        if (m_resetAfter > 0 && m_bytesOnConnection >= m_resetAfter) {
            // Cleared so that the next connection is not reset too. The count covers the whole
            // connection and may pass the limit, as one read takes up to 65536 bytes.
            m_resetAfter = 0;
            reset = true;
        }
    }
    if (reset) {
        std::lock_guard<std::mutex> wlock(m_writeMutex);
        std::lock_guard<std::mutex> lock(m_mutex);
        // Linger on with a time of zero makes close send a reset instead of the normal end of
        // stream. The bytes just read are discarded without being split into frames.
        linger lg{1, 0};
        ::setsockopt(m_connFd, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
        ::close(m_connFd);
        m_connFd = -1;
        m_input.clear();
        m_cond.notify_all();
        return;
    }
    splitInput();
}

// Returns the length of the frame at the head of the input, or 0 while more bytes are needed.
// Keep-alives and hellos are tested before the general length field, because their bytes would be
// misread there.
size_t FakeTcpPeer::defaultSplit(const uint8_t* d, size_t size) const
{
    if (size >= 2 && d[0] == 0x99 && d[1] == 0x99)
        return size >= m_headerLength ? m_headerLength : 0;
    if (size < 4 || (m_headerLength == 8 && size < 5))
        return 0;
    // In the 4-byte mode the general rule would read 82 00 00 11 00 as a length of 0x1100, or
    // 4352, and wait for bytes that never come.
    if (size >= 5 && d[0] == 0x82 && d[1] == 0x00 && d[3] == 17 && d[4] == 0)
        return size >= 17 ? 17 : 0;
    if (d[0] == 0x02 && d[1] == 0 && d[2] == 0) {
        // A request of the Pelorin frame: 32-bit length at bytes 3-6.
        if (size < 7)
            return 0;
        // All four bytes count: a length of 70000 read as 16 bits would come out as 4464.
        const size_t len = size_t(d[3]) | size_t(d[4]) << 8 | size_t(d[5]) << 16 | size_t(d[6]) << 24;
        return len == 0 ? 1 : (size >= len ? len : 0);
    }
    // Little-endian in both modes: 2C 01 is 300.
    const size_t len = m_headerLength == 8 ? (size_t(d[3]) | size_t(d[4]) << 8) : (size_t(d[2]) | size_t(d[3]) << 8);
    // Returning 0 would mean "wait" and stall the input for good. Returning 1 takes a single byte
    // off as a frame of its own, and the search goes on at the next byte.
    if (len == 0)
        return 1;
    return size >= len ? len : 0;
}

// Takes frames off m_input until the rest is incomplete, so one read may yield several frames or
// none. It runs on the peer's thread only, which keeps requests handled in order of arrival.
void FakeTcpPeer::splitInput()
{
    for (;;) {
        std::vector<uint8_t> frame;
        Handler handler;
        bool echo = false;
        Kind kind;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // A custom splitter is called with m_mutex held, so it must not call peer methods that
            // take that lock.
            const size_t len = m_splitter ? m_splitter(m_input.data(), m_input.size())
                                          : defaultSplit(m_input.data(), m_input.size());
            if (len == 0 || len > m_input.size())
                return;
            frame.assign(m_input.begin(), m_input.begin() + long(len));
            m_input.erase(m_input.begin(), m_input.begin() + long(len));
            if (frame.size() == 17 && frame[0] == 0x82 && frame[1] == 0x00)
                kind = Kind::Hello;
            else if (frame.size() == m_headerLength && frame[0] == 0x99 && frame[1] == 0x99)
                kind = Kind::KeepAlive;
            else
                kind = Kind::Request;
            // Recorded before the drop switch is looked at, so a dropped request still appears in
            // Requests() and Count().
            m_messages.push_back(Message{kind, frame, m_connections});
            m_cond.notify_all();
            if (kind == Kind::KeepAlive)
                echo = m_echo;
            if (kind == Kind::Request) {
                // A positive count is used up one request at a time; a negative one is never
                // decremented and drops them all.
                if (m_drop != 0) {
                    if (m_drop > 0)
                        --m_drop;
                } else {
                    handler = m_handler;
                }
            }
        }
        // Echo and handler run after the lock is released, since both may write and so take
        // m_mutex again. SendRaw keeps an echo from using up a corrupt or close switch meant for a
        // reply.
        if (echo)
            SendRaw(frame);
        if (handler)
            handler(*this, frame);
    }
}

std::vector<FakeTcpPeer::Message> FakeTcpPeer::Messages() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_messages;
}

std::vector<std::vector<uint8_t>> FakeTcpPeer::Requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::vector<uint8_t>> out;
    for (const auto& m : m_messages)
        if (m.kind == Kind::Request)
            out.push_back(m.bytes);
    return out;
}

size_t FakeTcpPeer::Count(Kind kind) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t n = 0;
    for (const auto& m : m_messages)
        if (m.kind == kind)
            ++n;
    return n;
}

int FakeTcpPeer::ConnectionCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connections;
}

size_t FakeTcpPeer::BytesReceivedOnConnection() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bytesOnConnection;
}

// Asks the kernel without consuming anything. Holding m_mutex keeps the peer's thread from closing
// the descriptor during the query. No connection or a failed query gives 0.
size_t FakeTcpPeer::UnreadBytes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int count = 0;
    if (m_connFd < 0 || ::ioctl(m_connFd, FIONREAD, &count) != 0)
        return 0;
    return size_t(count);
}

// The predicate is tested before the time-out, so a condition that already holds succeeds even
// with a time-out of 0. It runs unlocked because predicates such as Count() take m_mutex
// themselves.
bool FakeTcpPeer::WaitFor(const std::function<bool()>& pred, int timeoutMs) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::unique_lock<std::mutex> lock(m_mutex);
        // A change between the test and this wait would be missed by a plain wait; the 2 ms limit
        // bounds that delay and also covers conditions that nobody signals.
        m_cond.wait_for(lock, std::chrono::milliseconds(2));
    }
    return true;
}

bool FakeTcpPeer::WaitForCount(Kind kind, size_t count, int timeoutMs) const
{
    return WaitFor([&] { return Count(kind) >= count; }, timeoutMs);
}

bool FakeTcpPeer::WaitForConnections(int count, int timeoutMs) const
{
    return WaitFor([&] { return ConnectionCount() >= count; }, timeoutMs);
}

std::vector<uint8_t> FakeTcpPeer::LinkFrame(uint8_t kind, uint64_t key40, uint16_t count, uint16_t index,
                                            const std::vector<uint8_t>& payload)
{
    // 18 header bytes and one checksum byte surround the payload: 2 payload bytes give a length of
    // 21, with the payload at 18-19 and the sum at 20.
    const size_t len = 19 + payload.size();
    std::vector<uint8_t> f(len, 0);
    f[0] = 0xF6;
    f[1] = 0x00;
    f[3] = uint8_t(len & 0xFF);
    f[4] = uint8_t((len >> 8) & 0xFF);
    f[8] = kind;
    // The key is written high byte first, unlike the length, count and index, which are low byte
    // first.
    f[9] = uint8_t(key40 >> 32);
    f[10] = uint8_t(key40 >> 24);
    f[11] = uint8_t(key40 >> 16);
    f[12] = uint8_t(key40 >> 8);
    f[13] = uint8_t(key40);
    f[14] = uint8_t(count & 0xFF);
    f[15] = uint8_t(count >> 8);
    f[16] = uint8_t(index & 0xFF);
    f[17] = uint8_t(index >> 8);
    std::copy(payload.begin(), payload.end(), f.begin() + 18);
    // Must come last, as it covers every byte before it.
    f[len - 1] = Sum(f, len - 1);
    return f;
}

std::vector<uint8_t> FakeTcpPeer::NotifyFrame(int32_t id, uint16_t count, uint16_t index,
                                              const std::vector<uint8_t>& payload)
{
    // The low 24 bits of the id fill the first three key bytes and the other two stay 0: id
    // 0x123456 gives 12 34 56 00 00. The unsigned cast and mask keep a negative id from spilling
    // into higher bits.
    return LinkFrame(2, uint64_t(uint32_t(id) & 0xFFFFFF) << 16, count, index, payload);
}

std::vector<uint8_t> FakeTcpPeer::VFrame(uint16_t command, const std::vector<uint8_t>& payload)
{
    // A 16-byte header and no checksum. Command 0x0102 is sent as 02 01.
    const size_t len = 16 + payload.size();
    std::vector<uint8_t> f(len, 0);
    f[0] = uint8_t(command & 0xFF);
    f[1] = uint8_t(command >> 8);
    f[3] = uint8_t(len & 0xFF);
    f[4] = uint8_t(len >> 8);
    std::copy(payload.begin(), payload.end(), f.begin() + 16);
    return f;
}

std::vector<uint8_t> FakeTcpPeer::ShortFrame(uint8_t b0, uint8_t b1, const std::vector<uint8_t>& payload)
{
    // The length includes the 4 header bytes, so a 3-byte payload gives 07 00.
    const size_t len = 4 + payload.size();
    std::vector<uint8_t> f(len, 0);
    f[0] = b0;
    f[1] = b1;
    f[2] = uint8_t(len & 0xFF);
    f[3] = uint8_t(len >> 8);
    std::copy(payload.begin(), payload.end(), f.begin() + 4);
    return f;
}

} // namespace tqtest
