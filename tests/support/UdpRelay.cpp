/*
 * Relays UDP datagrams between a host and a device network namespace and applies scripted faults
 * on the way. One thread polls the sockets; FromHost and FromDevice read datagrams, Pass decides
 * their fate and queues the survivors by due time, and SendDue sends them. The mutex guards the
 * fault settings, counters, tally and queue, which other threads may use. The client list and the
 * receive buffer belong to the relay thread, and the destructor touches the clients only after
 * joining it.
 */
#include "support/UdpRelay.h"

#include "support/NamespacePair.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace tqtest {
namespace {

constexpr int kIdlePollMs = 20;
constexpr uint16_t kCardFrame = 0x00CD;
constexpr uint8_t kCardAnswer = 0xEE;
// A card frame's pack follows its 22-byte head.
constexpr size_t kCardPackAt = 22;
// Separate seeds give each direction its own random sequence, so traffic one way does not shift
// the draws of the other.
constexpr uint64_t kDirectionSeed[2] = {0x5EEDu, 0xA11CEu};

int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A non-blocking UDP socket bound to every address on `port` (0: any).
int OpenSocket(uint16_t port)
{
    // Non-blocking matters because the readers loop until recvfrom fails. The socket stays in the
    // namespace where it was created, so callers need to be in the right one only for this call.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    const int buffer = 1 << 20;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SameEndpoint(const sockaddr_in& a, const sockaddr_in& b)
{
    return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

} // namespace

// Any failure sets m_error and returns before the thread starts; the destructor still closes what
// was opened.
CUdpRelay::CUdpRelay(const std::string& hostNetns, const std::string& deviceNetns, const std::string& deviceAddress,
                     const std::vector<uint16_t>& ports, uint64_t seed)
    : m_deviceNetns(deviceNetns), m_ports(ports)
{
    for (int d = 0; d < 2; ++d)
        m_directions[d].random.seed(seed ^ kDirectionSeed[d]);
    if (::inet_pton(AF_INET, deviceAddress.c_str(), &m_device) != 1) {
        m_error = "not an IPv4 address: " + deviceAddress;
        return;
    }
    if (::pipe2(m_wake, O_NONBLOCK | O_CLOEXEC) != 0) {
        m_error = "no wake-up pipe";
        return;
    }
    {
        CScopedNetns enter(hostNetns);
        if (!enter.Entered()) {
            m_error = "cannot enter " + hostNetns;
            return;
        }
        for (uint16_t port : m_ports) {
            const int fd = OpenSocket(port);
            if (fd < 0) {
                m_error = "cannot bind UDP port " + std::to_string(port) + " in " + hostNetns;
                return;
            }
            m_hostFds.push_back(fd);
        }
    }
    m_thread = std::thread([this] { Run(); });
}

CUdpRelay::~CUdpRelay()
{
    // The flag is set before the byte is written, so the woken thread sees it right after poll.
    // Without the byte it would notice only when the poll timeout ends.
    m_stop.store(true);
    if (m_wake[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t n = ::write(m_wake[1], &byte, 1);
    }
    if (m_thread.joinable())
        m_thread.join();
    // The relay thread uses these descriptors without a lock, so they may be closed only after the
    // join.
    for (int fd : m_hostFds)
        ::close(fd);
    for (const SClient& c : m_clients)
        ::close(c.deviceFd);
    for (int fd : m_wake) {
        if (fd >= 0)
            ::close(fd);
    }
}

void CUdpRelay::SetFaults(ERelayDirection direction, const SRelayFaults& faults)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    SDirection& d = m_directions[int(direction)];
    d.faults = faults;
    // The stall window and the passFirst and dropFirst quotas start afresh with each call. The
    // totals in counts go on, and datagrams already queued keep their due times.
    d.setMs = NowMs();
    d.dropped = 0;
    d.passed = 0;
}

void CUdpRelay::SetFaults(const SRelayFaults& both)
{
    SetFaults(ERelayDirection::ToDevice, both);
    SetFaults(ERelayDirection::ToHost, both);
}

void CUdpRelay::Clean() { SetFaults(SRelayFaults{}); }

SRelayCounts CUdpRelay::Counts(ERelayDirection direction) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_directions[int(direction)].counts;
}

CUdpRelay::SCardTally CUdpRelay::CardTally() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    SCardTally tally;
    for (const auto& entry : m_cardFrames) {
        tally.frames += entry.second;
        // Identical frames share one entry: frames A, A and B give frames 3 and mostRepeated 2.
        tally.mostRepeated = std::max(tally.mostRepeated, entry.second);
    }
    return tally;
}

void CUdpRelay::ResetTally()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cardFrames.clear();
    // Pass counts card frames only while this is set, so a test calls ResetTally before the
    // traffic it wants to measure.
    m_tallying = true;
}

size_t CUdpRelay::Held() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_held.size();
}

ERelayTraffic CUdpRelay::Classify(ERelayDirection direction, uint16_t port, const uint8_t* data, size_t n)
{
    // The port decides first, whatever the bytes are. Otherwise a card frame to the device starts
    // with the bytes CD 00, read low byte first as 0x00CD, while a card answer is known by its
    // first byte alone. Datagrams too short for the test count as Processor.
    if (port == kSearchPort)
        return ERelayTraffic::Search;
    if (direction == ERelayDirection::ToDevice)
        return n >= 2 && (data[0] | (data[1] << 8)) == kCardFrame ? ERelayTraffic::Card : ERelayTraffic::Processor;
    return n >= 1 && data[0] == kCardAnswer ? ERelayTraffic::Card : ERelayTraffic::Processor;
}

void CUdpRelay::Run()
{
    while (!m_stop.load()) {
        int64_t now = NowMs();
        int timeout = kIdlePollMs;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Sleeps no longer than until the earliest queued datagram: one due in 7 ms gives 7,
            // an overdue one 0, and one due in 50 ms gives 20.
            if (!m_held.empty())
                timeout = int(std::clamp<int64_t>(m_held.begin()->first - now, 0, kIdlePollMs));
        }
        // The order is the wake-up pipe, the host sockets, then the clients, and the index sums
        // below rely on it: with two host sockets, client 0 is at fds[3].
        std::vector<pollfd> fds;
        fds.push_back(pollfd{m_wake[0], POLLIN, 0});
        for (int fd : m_hostFds)
            fds.push_back(pollfd{fd, POLLIN, 0});
        for (const SClient& c : m_clients)
            fds.push_back(pollfd{c.deviceFd, POLLIN, 0});
        // After a failed poll, such as one interrupted by a signal, the revents fields cannot be
        // used, so the round starts again.
        if (::poll(fds.data(), nfds_t(fds.size()), timeout) < 0)
            continue;
        if (m_stop.load())
            break;
        for (size_t i = 0; i < m_hostFds.size(); ++i) {
            if (fds[1 + i].revents & POLLIN)
                FromHost(i);
        }
        // Clients added meanwhile were not polled; those polled keep their places.
        const size_t polled = fds.size() - 1 - m_hostFds.size();
        for (size_t i = 0; i < polled && i < m_clients.size(); ++i) {
            if (fds[1 + m_hostFds.size() + i].revents & POLLIN)
                FromDevice(m_clients[i]);
        }
        SendDue(NowMs());
    }
}

// Each pair of host endpoint and port has its own device-side socket, so the socket a reply
// arrives on tells which host endpoint it is for. The returned pointer holds only until m_clients
// next changes.
CUdpRelay::SClient* CUdpRelay::ClientFor(const sockaddr_in& host, uint16_t port)
{
    for (SClient& c : m_clients) {
        if (c.port == port && SameEndpoint(c.host, host))
            return &c;
    }
    if (m_clients.size() >= kMaxClients) {
        // The longest quiet host socket makes room (a finished search's).
        auto oldest = std::min_element(m_clients.begin(), m_clients.end(),
                                       [](const SClient& a, const SClient& b) { return a.lastMs < b.lastMs; });
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Queued datagrams for this socket must go before it is closed: the system may give
            // the same descriptor number to the next socket, and they would leave through that
            // one.
            for (auto it = m_held.begin(); it != m_held.end();)
                it = it->second.fd == oldest->deviceFd ? m_held.erase(it) : std::next(it);
        }
        ::close(oldest->deviceFd);
        m_clients.erase(oldest);
    }
    SClient c;
    c.host = host;
    c.port = port;
    {
        CScopedNetns enter(m_deviceNetns);
        if (!enter.Entered())
            return nullptr;
        // Port 0 lets the system choose a free port.
        c.deviceFd = OpenSocket(0);
    }
    if (c.deviceFd < 0)
        return nullptr;
    m_clients.push_back(c);
    return &m_clients.back();
}

void CUdpRelay::FromHost(size_t index)
{
    uint8_t* buffer = m_buffer.data();
    const uint16_t port = m_ports[index];
    // The limit keeps one busy socket from starving the others; what is left makes the next poll
    // return at once.
    for (int i = 0; i < kRoundDatagrams; ++i) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t n = ::recvfrom(m_hostFds[index], buffer, m_buffer.size(), 0, reinterpret_cast<sockaddr*>(&from),
                                     &length);
        if (n < 0)
            return;
        SClient* client = ClientFor(from, port);
        if (!client)
            continue;
        client->lastMs = NowMs();
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr = m_device;
        to.sin_port = htons(port);
        Pass(ERelayDirection::ToDevice, Classify(ERelayDirection::ToDevice, port, buffer, size_t(n)),
             client->deviceFd, to, buffer, size_t(n));
    }
}

void CUdpRelay::FromDevice(SClient& client)
{
    uint8_t* buffer = m_buffer.data();
    // m_hostFds was filled in the order of m_ports, so this index finds the host socket on the
    // port the host first wrote to, and the reply comes from there.
    const size_t index = size_t(std::find(m_ports.begin(), m_ports.end(), client.port) - m_ports.begin());
    for (int i = 0; i < kRoundDatagrams; ++i) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t n =
            ::recvfrom(client.deviceFd, buffer, m_buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (n < 0)
            return;
        // Only the sender's address is compared, so the device may answer from any port.
        if (from.sin_addr.s_addr != m_device.s_addr || index >= m_hostFds.size())
            continue;
        client.lastMs = NowMs();
        Pass(ERelayDirection::ToHost, Classify(ERelayDirection::ToHost, client.port, buffer, size_t(n)),
             m_hostFds[index], client.host, buffer, size_t(n));
    }
}

void CUdpRelay::Pass(ERelayDirection direction, ERelayTraffic traffic, int fd, const sockaddr_in& to,
                     const uint8_t* data, size_t n)
{
    const int64_t now = NowMs();
    std::lock_guard<std::mutex> lock(m_mutex);
    SDirection& d = m_directions[int(direction)];
    ++d.counts.received;
    // The tally comes before the faults, so frames dropped below are counted too.
    if (m_tallying && direction == ERelayDirection::ToDevice && traffic == ERelayTraffic::Card)
        ++m_cardFrames[std::vector<uint8_t>(data, data + n)];
    const SRelayFaults& f = d.faults;
    // A negative packKind matches everything. Otherwise only card frames to the device can match,
    // and they need at least 23 bytes to have a byte at offset 22.
    const bool ofKind = f.packKind < 0 ||
                        (direction == ERelayDirection::ToDevice && traffic == ERelayTraffic::Card &&
                         n > kCardPackAt && data[kCardPackAt] == uint8_t(f.packKind));
    const bool touched = (f.traffic == ERelayTraffic::Every || f.traffic == traffic) && ofKind;
    // Four draws a datagram the faults touch, whatever becomes of it.
    std::uniform_real_distribution<double> share(0.0, 1.0);
    // A maximum below the minimum is raised to it: 30 and 10 give a fixed 30 ms.
    std::uniform_int_distribution<int> delay(std::max(0, f.delayMinMs), std::max(f.delayMinMs, f.delayMaxMs));
    double lossDraw = 1.0, duplicateDraw = 1.0;
    int firstDelay = 0, copyDelay = 0;
    if (touched) {
        // All four are drawn before any decision, so a dropped datagram does not shift the draws
        // of later ones.
        lossDraw = share(d.random);
        duplicateDraw = share(d.random);
        firstDelay = delay(d.random);
        copyDelay = delay(d.random);
    }
    const int64_t sinceSet = now - d.setMs;
    // With stallAfterMs 100 and stallMs 50, touched datagrams are dropped from 100 to 149 ms after
    // SetFaults.
    const bool stalled = touched && f.stallAfterMs >= 0 && sinceSet >= f.stallAfterMs &&
                         sinceSet < int64_t(f.stallAfterMs) + f.stallMs;
    // With passFirst 2 and dropFirst 3, touched datagrams 1 and 2 are spared the dropFirst quota,
    // 3 to 5 are dropped, and later ones face only the stall and the loss draw. The stall and
    // random loss can still take the first two.
    const bool waiting = touched && d.passed < f.passFirst;
    if (waiting)
        ++d.passed;
    const bool first = touched && !waiting && d.dropped < f.dropFirst;
    if (first)
        ++d.dropped;
    if (stalled || first || lossDraw < f.loss) {
        ++d.counts.dropped;
        return;
    }
    const bool doubled = duplicateDraw < f.duplicate;
    for (int copy = 0; copy < (doubled ? 2 : 1); ++copy) {
        // A full queue counts as a drop, also when only the second copy finds no room.
        if (m_held.size() >= kMaxHeld) {
            ++d.counts.dropped;
            return;
        }
        SHeld held;
        held.fd = fd;
        held.toHost = direction == ERelayDirection::ToHost;
        held.to = to;
        held.bytes.assign(data, data + n);
        // The copy's delay adds to the first one's: 10 and 5 put them at 10 and 15 ms. Differing
        // delays let later datagrams overtake earlier ones.
        m_held.emplace(now + (copy == 0 ? firstDelay : firstDelay + copyDelay), std::move(held));
        if (copy == 1)
            ++d.counts.duplicated;
    }
}

void CUdpRelay::SendDue(int64_t nowMs)
{
    // Due datagrams are moved out under the lock and sent without it, so callers of SetFaults or
    // Counts do not wait for the sends.
    std::vector<SHeld> due;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        while (!m_held.empty() && m_held.begin()->first <= nowMs) {
            due.push_back(std::move(m_held.begin()->second));
            m_held.erase(m_held.begin());
        }
    }
    for (const SHeld& h : due) {
        const ssize_t n = ::sendto(h.fd, h.bytes.data(), h.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&h.to),
                                   sizeof h.to);
        // A failed send is not retried and only leaves the sent count unchanged.
        if (n == ssize_t(h.bytes.size())) {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_directions[h.toHost ? 1 : 0].counts.sent;
        }
    }
}

} // namespace tqtest
