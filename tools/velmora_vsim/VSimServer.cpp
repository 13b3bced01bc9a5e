/*
 * One loop carries datagrams between two non-blocking UDP sockets and the processor. Serve
 * receives a datagram, hands it over and passes the answers to Send, which sends them at once or
 * queues them. Card frames and answers put off wait with their due times, and those times,
 * together with the save date, set how long Run sleeps in poll. Listen has to succeed before Run
 * is called, since Run polls the sockets Listen opened.
 */
#include "VSimServer.h"

#include "VSimAddresses.h"

#include "tqcommon/Clock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace vsim {
namespace {

// Larger than any frame of the protocol (a 16-bit length field).
constexpr size_t kMaxDatagram = 65536;
// Room for bursts that arrive while the loop is busy; the kernel may grant less than is asked.
constexpr int kReceiveBuffer = 1 << 20;

// Returns a descriptor the caller has to close, or -1 with the reason in `error`.
int OpenUdp(int port, std::string& error)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        error = std::string("cannot create a UDP socket: ") + std::strerror(errno);
        return -1;
    }
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &kReceiveBuffer, sizeof kReceiveBuffer);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_ANY);   // broadcasts of the subnet arrive here too
    at.sin_port = htons(static_cast<uint16_t>(port));
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
        // The message is built before close, which may overwrite errno.
        error = "cannot bind UDP port " + std::to_string(port) + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

CVSimServer::CVSimServer(CVSimProcessor& processor, int commandPort, int lateMs, SaveFunction save)
    : m_processor(processor), m_commandPort(commandPort), m_lateMs(lateMs), m_save(std::move(save))
{
    // A constructor has no result to return, so -1 in both ends records the failure until Listen
    // reports it.
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        m_wake[0] = m_wake[1] = -1;
}

CVSimServer::~CVSimServer()
{
    // Members still at -1 were never opened, as when Listen bound the search port but not the
    // command port.
    for (int fd : {m_search, m_command, m_wake[0], m_wake[1]}) {
        if (fd >= 0)
            ::close(fd);
    }
}

bool CVSimServer::Listen(std::string& error)
{
    if (m_wake[0] < 0) {
        error = "cannot create the wake-up pipe";
        return false;
    }
    m_search = OpenUdp(kSearchPort, error);
    if (m_search < 0)
        return false;
    m_command = OpenUdp(m_commandPort, error);
    return m_command >= 0;
}

void CVSimServer::Stop()
{
    if (m_wake[1] >= 0) {
        const char byte = 1;
        // write is async-signal-safe, and the non-blocking pipe cannot stall the handler. If the
        // pipe is full the byte is lost, but the pipe is then readable already, which is all Run
        // looks at.
        const ssize_t ignored = ::write(m_wake[1], &byte, 1);
        (void)ignored;
    }
}

void CVSimServer::Send(int fd, const sockaddr_in& to, const Datagram& bytes, bool late)
{
    // Every held answer gets the same delay, so appending keeps the queue in due order, which
    // SendDue relies on. An answer that finds the queue full still counts as late.
    if (late && m_lateMs > 0 && m_processor.Striking()) {
        ++m_answersLate;
        if (m_late.size() < kMaxLateAnswers)
            m_late.push_back({tq::NowMs() + m_lateMs, fd, to, bytes});
        return;
    }
    // A sender that does not read loses datagrams, as on a real network.
    const ssize_t sent =
        ::sendto(fd, bytes.data(), bytes.size(), MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    (void)sent;
}

void CVSimServer::SendDue(int64_t nowMs)
{
    while (!m_late.empty() && m_late.front().dueMs <= nowMs) {
        const SLate& l = m_late.front();
        const ssize_t sent = ::sendto(l.fd, l.bytes.data(), l.bytes.size(), MSG_DONTWAIT,
                                      reinterpret_cast<const sockaddr*>(&l.to), sizeof l.to);
        (void)sent;
        m_late.pop_front();
    }
}

bool CVSimServer::Serve(int fd, bool search)
{
    static thread_local std::vector<uint8_t> buffer(kMaxDatagram);
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t n =
        ::recvfrom(fd, buffer.data(), buffer.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &length);
    // Only a negative result ends the round; an empty datagram gives 0 and is counted and handled
    // like any other.
    if (n < 0)
        return false;
    ++m_taken;
    if (length < sizeof from || from.sin_family != AF_INET || !IsDocumentationAddress(from.sin_addr.s_addr)) {
        ++m_foreign;
        return true;
    }
    if (search) {
        const Datagram reply = m_processor.AnswerSearch(buffer.data(), size_t(n));
        if (!reply.empty())
            Send(fd, from, reply, false);
        return true;
    }
    // Taken before the processor runs, so that NoteChanged also notices a datagram that moved a
    // count but changed no card.
    const cardsim::SFaultCounts before = Counts();
    for (const Datagram& answer : m_processor.HandleCommand(buffer.data(), size_t(n)))
        Send(fd, from, answer, true);
    HoldLateRequests(fd, from);
    NoteChanged(before);
    return true;
}

void CVSimServer::HoldLateRequests(int fd, const sockaddr_in& from)
{
    const int64_t now = tq::NowMs();
    for (CVSimProcessor::SLateRequest& request : m_processor.TakeLateRequests()) {
        if (m_lateRequests.size() < kMaxLateRequests) {
            const int64_t due = now + request.delayMs;
            // Delays may differ between requests, hence the sorted map: at 1000, delays of 300 and
            // 50 fall due at 1300 and 1050, and the second is taken first.
            m_lateRequests.emplace(due, SLateRequest{fd, from, std::move(request)});
            continue;
        }
        // No room to hold it: taken at once after all.
        m_processor.CountNotLate();
        for (const Datagram& answer : m_processor.HandleLateRequest(request))
            Send(fd, from, answer, true);
    }
}

void CVSimServer::TakeDue(int64_t nowMs)
{
    const cardsim::SFaultCounts before = Counts();
    while (!m_lateRequests.empty() && (nowMs < 0 || m_lateRequests.begin()->first <= nowMs)) {
        const SLateRequest late = std::move(m_lateRequests.begin()->second);
        m_lateRequests.erase(m_lateRequests.begin());
        // These answers pass through Send as late ones, so a frame held 50 ms whose answer is held
        // 200 ms is answered after about 250 ms.
        for (const Datagram& answer : m_processor.HandleLateRequest(late.request))
            Send(late.fd, late.from, answer, true);
    }
    NoteChanged(before);
}

cardsim::SFaultCounts CVSimServer::Counts() const
{
    cardsim::SFaultCounts counts = m_processor.Counts();
    counts.answersLate += m_answersLate;
    return counts;
}

void CVSimServer::NoteChanged(const cardsim::SFaultCounts& before)
{
    const std::map<int, std::set<int>> changed = m_processor.TakeChanged();
    for (const auto& [port, cards] : changed)
        m_unsaved[port].insert(cards.begin(), cards.end());
    // Each change moves the date on: changes at 1000 and 1060 lead to one save at 1160.
    if (!changed.empty() || Counts() != before)
        m_saveDueMs = tq::NowMs() + kSaveDelayMs;
}

void CVSimServer::SaveChanged(bool last)
{
    if (!m_unsaved.empty() && m_save)
        m_save(m_unsaved);
    m_unsaved.clear();
    const cardsim::SFaultCounts counts = Counts();
    if ((last || counts != m_reported) && m_report)
        m_report(counts);
    m_reported = counts;
    m_saveDueMs = -1;
}

void CVSimServer::Run(int stdinFd)
{
    for (;;) {
        // The order matters below: 0 is the wake-up pipe, 1 standard input, 2 the search port, 3
        // the command port. poll skips a negative descriptor, so a stdinFd of -1 is simply not
        // watched.
        pollfd fds[4] = {{m_wake[0], POLLIN, 0}, {stdinFd, POLLIN, 0}, {m_search, POLLIN, 0}, {m_command, POLLIN, 0}};
        const int64_t now = tq::NowMs();
        // The nearest due time wins, and -1 means nothing is pending: with 80 ms to an answer and
        // 30 ms to a save, poll waits 30 ms.
        int64_t wait = -1;
        if (!m_late.empty())
            wait = std::max<int64_t>(0, m_late.front().dueMs - now);
        if (!m_lateRequests.empty()) {
            const int64_t untilTaken = std::max<int64_t>(0, m_lateRequests.begin()->first - now);
            wait = wait < 0 ? untilTaken : std::min(wait, untilTaken);
        }
        if (m_saveDueMs >= 0) {
            const int64_t untilSave = std::max<int64_t>(0, m_saveDueMs - now);
            wait = wait < 0 ? untilSave : std::min(wait, untilSave);
        }
        // The cap keeps the cast within int; waking early does no harm, as due times are compared
        // again below.
        const int ready = ::poll(fds, 4, wait < 0 ? -1 : static_cast<int>(std::min<int64_t>(wait, 60000)));
        if (ready < 0 && errno != EINTR)
            break;
        // What arrived is taken before a stop is looked at.
        for (int i = 2; i < 4; ++i) {
            if (fds[i].revents == 0)
                continue;
            for (int round = 0; round < kRoundDatagrams; ++round) {
                if (!Serve(fds[i].fd, i == 2))
                    break;
            }
        }
        bool stop = fds[0].revents != 0;
        if (stdinFd >= 0 && fds[1].revents != 0) {
            char bytes[256];
            const ssize_t n = ::read(stdinFd, bytes, sizeof bytes);
            // Bytes typed or piped in are thrown away; end of input or a real read error stops the
            // server.
            stop = stop || n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN);
        }
        if (stop) {
            // The card frames still on their way reach the cards.
            TakeDue(-1);
            break;
        }
        // The clock is read again because serving up to 128 datagrams takes time, and more may
        // have fallen due.
        const int64_t after = tq::NowMs();
        TakeDue(after);
        SendDue(after);
        if (m_saveDueMs >= 0 && after >= m_saveDueMs)
            SaveChanged();
    }
    // Saves without waiting for the quiet delay, including what the frames taken at the stop have
    // just changed.
    SaveChanged(true);
}

} // namespace vsim
