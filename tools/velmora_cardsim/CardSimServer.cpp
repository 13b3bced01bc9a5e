/*
 * Runs the simulated chain behind a local socket: one poll loop accepts senders, takes their
 * frames, passes them to the CCardChain and sends back the answers. A frame goes from Serve to
 * Deliver, which applies the request faults, and on to Take, which lets the chain handle it and
 * applies the answer faults. Delayed requests and answers wait in m_lateRequests and m_late until
 * the loop finds them due. Changed cards and fault counts are gathered and handed to callbacks
 * after a quiet while and at the stop. Listen has to succeed before Run is called.
 */
#include "CardSimServer.h"

#include "TQHVNDevice/CardPacks.h"
#include "hvnnic/NicCardSimLink.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace cardsim {

CCardSimServer::CCardSimServer(CCardChain& chain, const SCardSimSwitches& switches,
                               std::function<void(const std::set<int>&)> save)
    : m_chain(chain),
      m_switches(switches),
      m_faults(switches.rates),
      m_requestFaults(switches.rates),
      m_start(switches.faultsFrom),
      m_save(std::move(save))
{
    // The pipe lets Stop end a poll that waits without limit. On failure both ends become -1,
    // which Listen later turns into an error, as a constructor has no result to return.
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        m_wake[0] = m_wake[1] = -1;
    // If the faults strike from the start, Deliver never sees them begin and would not arm the
    // silent cards, so it is done here.
    if (m_start.Striking())
        ArmSilence();
    m_chain.SetReloadQueries(switches.reloadQueries);
    m_chain.SetRestoreQueries(switches.restoreQueries);
    m_chain.SetSaveBusy(switches.saveBusy);
    m_chain.SetCorruptRows(switches.corruptRows);
    m_chain.SetShortReply(switches.shortReply);
    for (const auto& [card, module] : switches.badCrc)
        m_chain.SetBadCrc(card, module);
}

CCardSimServer::~CCardSimServer()
{
    for (int fd : m_connections)
        ::close(fd);
    if (m_listen >= 0)
        ::close(m_listen);
    for (int fd : m_wake) {
        if (fd >= 0)
            ::close(fd);
    }
    if (m_journal)
        std::fclose(m_journal);
}

bool CCardSimServer::OpenJournal(const std::string& path, std::string& error)
{
    if (m_journal)
        std::fclose(m_journal);
    m_journal = std::fopen(path.c_str(), "wbe");
    m_journalBytes = 0;
    if (!m_journal) {
        error = "cannot write the journal " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void CCardSimServer::Journal(const uint8_t* frame, size_t length)
{
    // The 4 length bytes count towards the limit, so a 60-byte frame takes 64. A frame that would
    // pass it is left out whole.
    if (!m_journal || m_journalBytes + 4 + length > kMaxJournalBytes)
        return;
    uint8_t head[4];
    tq::StoreU32LE(head, static_cast<uint32_t>(length));
    if (std::fwrite(head, 1, 4, m_journal) != 4 || std::fwrite(frame, 1, length, m_journal) != length) {
        // A journal that cannot be written whole is given up, never left with a broken record in its middle.
        std::fprintf(stderr, "velmora_cardsim: the journal cannot be written; it ends here\n");
        std::fclose(m_journal);
        m_journal = nullptr;
        return;
    }
    m_journalBytes += 4 + length;
    m_journalDirty = true;
}

void CCardSimServer::FlushJournal()
{
    if (m_journal && m_journalDirty)
        std::fflush(m_journal);
    m_journalDirty = false;
}

bool CCardSimServer::Listen(const std::string& socketName, std::string& error)
{
    if (m_wake[0] < 0) {
        error = "cannot create the wake-up pipe";
        return false;
    }
    m_listen = hvnnic::ListenCardSim(socketName);
    if (m_listen < 0) {
        error = "cannot listen on the card socket: " + std::string(std::strerror(errno));
        return false;
    }
    // Accepting never waits: the poll loop says when a sender knocks.
    const int flags = ::fcntl(m_listen, F_GETFL);
    if (flags < 0 || ::fcntl(m_listen, F_SETFL, flags | O_NONBLOCK) != 0) {
        error = "cannot set up the card socket";
        return false;
    }
    return true;
}

void CCardSimServer::Stop()
{
    // The pipe does not block, so a full one makes the write fail at once, but it is readable then
    // anyway, which is what Run looks for. The byte is not read back, so a Stop before Run still
    // ends Run in its first round.
    if (m_wake[1] >= 0) {
        const char byte = 1;
        const ssize_t ignored = ::write(m_wake[1], &byte, 1);
        (void)ignored;
    }
}

void CCardSimServer::Accept()
{
    const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0)
        return;
    // Only this user's programs may drive the cards.
    if (m_connections.size() >= kMaxConnections || !hvnnic::IsSameUserPeer(fd)) {
        ::close(fd);
        return;
    }
    m_connections.push_back(fd);
}

void CCardSimServer::Forget(int fd)
{
    m_connections.erase(std::remove(m_connections.begin(), m_connections.end(), fd), m_connections.end());
    // Waiting answers are removed before the close, because the system may give the same fd number
    // to the next connection, which would then receive them.
    m_late.erase(std::remove_if(m_late.begin(), m_late.end(), [fd](const SLate& l) { return l.fd == fd; }),
                 m_late.end());
    // Its requests still on the way reach the cards; their answers go nowhere.
    for (auto& entry : m_lateRequests) {
        if (entry.second.fd == fd)
            entry.second.fd = -1;
    }
    ::close(fd);
}

void CCardSimServer::Send(int fd, const Frame& frame)
{
    // A long answer (a flash request of hundreds of frames) fills the
    // peer's queue faster than it reads: wait up to a second for room, as
    // the adapter's buffers would hold the frames. A sender that does not
    // read for that long loses frames, as on a real wire.
    constexpr int kRoomWaitMs = 1000;
    for (int waited = 0;;) {
        // MSG_NOSIGNAL makes a peer that has closed show up as an error here instead of a SIGPIPE
        // that would end the process.
        const ssize_t sent = ::send(fd, frame.data(), frame.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) || waited >= kRoomWaitMs)
            return;
        pollfd pfd{fd, POLLOUT, 0};
        constexpr int kSliceMs = 50;
        ::poll(&pfd, 1, kSliceMs);
        // Each wait counts as a full slice even if poll returns early, so a frame gets 20 waits at
        // the most. Nobody else is served meanwhile.
        waited += kSliceMs;
    }
}

void CCardSimServer::SendDue(int64_t nowMs)
{
    // Looking at the front is enough: the entries share one delay and are appended as time goes
    // on, so they stand in order of their due times.
    while (!m_late.empty() && m_late.front().dueMs <= nowMs) {
        Send(m_late.front().fd, m_late.front().frame);
        m_late.pop_front();
    }
}

bool CCardSimServer::Serve(int fd)
{
    uint8_t packet[hvnnic::kCardSimMaxFrame];
    // MSG_TRUNC makes recv return the frame's real length even when the buffer cut it, which is
    // how an oversized frame is recognised below.
    const ssize_t n = ::recv(fd, packet, sizeof packet, MSG_DONTWAIT | MSG_TRUNC);
    if (n < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    if (n == 0)
        return false;
    // Counted before the size check, so an oversized frame moves m_frames too and the reading
    // loops do not take it for an empty queue.
    ++m_frames;
    const size_t size = static_cast<size_t>(n);
    if (size > hvnnic::kCardSimMaxFrame)
        return true;   // larger than an Ethernet frame: never on the wire
    Journal(packet, size);
    Deliver(fd, packet, size);
    return true;
}

SReach CCardSimServer::ReachOf(CRequestFaults::EReach reach) const
{
    SReach r;
    r.card = m_switches.rates.faultCard;
    r.which = reach == CRequestFaults::EReach::AllButFaulty ? SReach::AllBut
              : reach == CRequestFaults::EReach::FaultyOnly ? SReach::Only
                                                            : SReach::Every;
    return r;
}

void CCardSimServer::ArmSilence()
{
    if (m_switches.silentFrom >= 0)
        m_chain.SetSilentFrom(m_switches.silentFrom);
    if (m_switches.silentAfter.first >= 0)
        m_chain.SetSilentAfter(m_switches.silentAfter.first, m_switches.silentAfter.second);
}

void CCardSimServer::Deliver(int fd, const uint8_t* frame, size_t size)
{
    // Taken before Arrived, which can begin the faults and so change the counts; NoteChanges then
    // sees that difference as well.
    const SFaultCounts before = Counts();
    const SFaultRates& rates = m_switches.rates;
    const bool wasStriking = m_start.Striking();
    const int kind = size > cardpack::kFrameOffset ? frame[cardpack::kFrameOffset] : -1;
    const bool striking = m_start.Arrived(kind, uint64_t(m_frames));
    // Arming comes before the frame is taken, so the very frame that begins the faults already
    // meets the silent cards.
    if (striking && !wasStriking)
        ArmSilence();
    if (!striking || (!rates.AnyRequestFault() && rates.faultCard < 0)) {
        Take(fd, frame, size, SReach());
        NoteChanges(before);
        return;
    }
    size_t dataAt = 0;
    size_t dataBytes = 0;
    if (!CCardChain::RequestData(frame, size, dataAt, dataBytes))
        dataBytes = 0;
    const bool reachesFaulty = rates.faultCard < 0 || m_chain.Reaches(frame, size, rates.faultCard);
    const int64_t now = tq::NowMs();
    for (CRequestFaults::STake& take :
         m_requestFaults.Shape(frame, size, kind, dataAt, dataBytes, reachesFaulty, m_counts)) {
        if (take.delayMs <= 0) {
            Take(fd, take.bytes.data(), take.bytes.size(), ReachOf(take.reach));
        } else if (m_lateRequests.size() >= kMaxLateRequests) {
            // The request was already counted as late, so that is taken back; the test keeps the
            // count from going below 0.
            if (m_counts.requestsLate > 0)
                --m_counts.requestsLate;   // no room to hold it: taken at once after all
            Take(fd, take.bytes.data(), take.bytes.size(), ReachOf(take.reach));
        } else {
            // The due time is the key, so the first entry is the next one due: at 5000 ms a delay
            // of 30 gives 5030.
            m_lateRequests.emplace(now + take.delayMs, SLateRequest{fd, std::move(take.bytes), ReachOf(take.reach)});
        }
    }
    NoteChanges(before);
}

void CCardSimServer::Take(int fd, const uint8_t* frame, size_t size, const SReach& reach)
{
    std::vector<SAnswerFrom> from;
    std::vector<Frame> answers = m_chain.HandleFrame(frame, size, reach, &from);
    // Collected before the answers are looked at, since a card whose answer gets lost has still
    // taken the frame and must be saved.
    const std::set<int> changed = m_chain.TakeChanged();
    if (!changed.empty()) {
        m_unsaved.insert(changed.begin(), changed.end());
        m_stateChanged = true;
    }
    if (!m_start.Striking()) {
        for (const Frame& f : answers) {
            if (fd >= 0)
                Send(fd, f);
        }
        return;
    }
    const int kind = size > cardpack::kFrameOffset ? frame[cardpack::kFrameOffset] : -1;
    if (m_switches.dropKinds.count(kind) != 0) {
        m_counts.answersLost += answers.size();
        return;
    }
    const SFaultRates& rates = m_switches.rates;
    const bool corrupt = m_switches.corruptAll || m_switches.corruptKinds.count(kind) != 0;
    for (size_t i = 0; i < answers.size(); ++i) {
        Frame& f = answers[i];
        const SAnswerFrom answer = i < from.size() ? from[i] : SAnswerFrom();
        const bool faulty = rates.Strikes(-1, answer.card);
        if (rates.faultCard >= 0 && faulty)
            ++m_counts.faultCardAnswers;
        // A fate is drawn only for an answer that the rates can strike, so answers of other cards
        // do not shift the seeded sequence.
        const CAnswerFaults::SFate fate = faulty ? m_faults.Next() : CAnswerFaults::SFate();
        if (fate.copies == 0) {
            ++m_counts.answersLost;
            continue;
        }
        if (corrupt || fate.corrupt) {
            ++m_counts.answersGarbled;
            // The frame itself is changed before it is copied, so a doubled answer carries the
            // same damage twice. Where GarbleData returns false, the top bit of the reply type is
            // flipped instead: 0x08 would become 0x88.
            if (!m_faults.GarbleData(f.data() + answer.dataAt, answer.dataBytes))
                f[cardpack::kReplyType] ^= 0x80;
        }
        if (fate.copies > 1)
            ++m_counts.answersDoubled;
        if (m_switches.lateMs > 0)
            ++m_counts.answersLate;
        // An fd of -1 marks a request whose sender has gone: its answers are counted but not sent.
        for (int copy = 0; copy < fate.copies && fd >= 0; ++copy) {
            if (m_switches.lateMs > 0) {
                if (m_late.size() < kMaxLateAnswers)
                    m_late.push_back({tq::NowMs() + m_switches.lateMs, fd, f});
            } else {
                Send(fd, f);
            }
        }
    }
}

void CCardSimServer::TakeDue(int64_t nowMs)
{
    const SFaultCounts before = Counts();
    // A negative time takes every request that is left, due or not, as Run needs at the stop.
    while (!m_lateRequests.empty() && (nowMs < 0 || m_lateRequests.begin()->first <= nowMs)) {
        const SLateRequest request = std::move(m_lateRequests.begin()->second);
        m_lateRequests.erase(m_lateRequests.begin());
        Take(request.fd, request.frame.data(), request.frame.size(), request.reach);
    }
    NoteChanges(before);
}

SFaultCounts CCardSimServer::Counts() const
{
    SFaultCounts counts = m_counts;
    counts.silentFrames = m_chain.SilentFrames();
    counts.faultsFromFrame = m_start.BeganAt();
    return counts;
}

void CCardSimServer::Drain()
{
    while (true) {
        const size_t before = m_connections.size();
        Accept();
        if (m_connections.size() == before)
            break;
    }
    const std::vector<int> connections = m_connections;
    for (int fd : connections) {
        // The bound keeps a sender that goes on writing from holding up the stop for ever.
        for (int round = 0; round < 4096; ++round) {
            const int before = m_frames;
            if (!Serve(fd) || m_frames == before)
                break;
        }
    }
}

void CCardSimServer::SaveChanged(bool last)
{
    if (!m_unsaved.empty() && m_save)
        m_save(m_unsaved);
    m_unsaved.clear();
    const SFaultCounts counts = Counts();
    if ((last || counts != m_reported) && m_report)
        m_report(counts);
    m_reported = counts;
    m_saveDueMs = -1;
}

void CCardSimServer::NoteChanges(const SFaultCounts& before)
{
    // Each change moves the due time on, so saving waits for a pause of kSaveDelayMs: after
    // changes at 1000 and 1200 it is due at 1200 plus that delay. Frames that change nothing leave
    // it alone.
    if (m_stateChanged || Counts() != before)
        m_saveDueMs = tq::NowMs() + kSaveDelayMs;
    m_stateChanged = false;
}

void CCardSimServer::Run(int stdinFd)
{
    for (;;) {
        std::vector<pollfd> fds;
        // The first three places are fixed and read by index below: 0 the pipe, 1 the listening
        // socket, 2 standard input. Connections start at 3, and the list is rebuilt each round
        // because m_connections changes.
        fds.push_back({m_wake[0], POLLIN, 0});
        fds.push_back({m_listen, POLLIN, 0});
        fds.push_back({stdinFd, POLLIN, 0});   // a negative fd is ignored by poll
        for (int fd : m_connections)
            fds.push_back({fd, POLLIN, 0});

        const int64_t now = tq::NowMs();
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
        // The cap of a minute keeps the cast to int in range; waking early is harmless, as the due
        // times are worked out again each round.
        const int ready = ::poll(fds.data(), fds.size(), wait < 0 ? -1 : static_cast<int>(std::min<int64_t>(wait, 60000)));
        if (ready < 0 && errno != EINTR)
            break;
        // Frames that arrived are taken before a stop is looked at, so a
        // sender's last writes before it stops the simulator are kept.
        if (fds[1].revents & POLLIN)
            Accept();
        for (size_t i = 3; i < fds.size(); ++i) {
            if (fds[i].revents == 0)
                continue;
            // Several frames may wait; a bounded number per round keeps one
            // busy sender from starving the others. A sender that hung up
            // sends no more: what it sent before is taken to the end first.
            const bool hungUp = (fds[i].revents & (POLLHUP | POLLERR)) != 0;
            bool alive = true;
            for (int round = 0; alive && (round < 64 || hungUp); ++round) {
                const size_t before = static_cast<size_t>(m_frames);
                alive = Serve(fds[i].fd);
                if (static_cast<size_t>(m_frames) == before)
                    break;
            }
            if (!alive || hungUp)
                Forget(fds[i].fd);
        }
        bool stop = fds[0].revents != 0;
        if (stdinFd >= 0 && fds[2].revents != 0) {
            char buffer[256];
            const ssize_t n = ::read(stdinFd, buffer, sizeof buffer);
            // End of input, or a read error other than these two, stops the simulator as well;
            // bytes that do arrive are dropped.
            stop = stop || n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN);
        }
        if (stop) {
            // Connections accepted in this round and frames that came in
            // meanwhile are still taken, and the requests still on their way.
            Drain();
            TakeDue(-1);
            break;
        }
        FlushJournal();
        const int64_t after = tq::NowMs();
        // Delayed requests come before the save check, so a change they make pushes the save back
        // first.
        TakeDue(after);
        SendDue(after);
        if (m_saveDueMs >= 0 && after >= m_saveDueMs)
            SaveChanged();
    }
    // A failed poll also leads here, so changes not yet saved are written on that way out too.
    SaveChanged(true);
    FlushJournal();
}

} // namespace cardsim
