#pragma once
// The simulated V processor's sockets: the search port (UDP 9099) and the
// command port, both on every address of the namespace. One thread polls
// them, standard input (when watched) and a wake-up pipe for Stop; answers
// go back to the sender they answer, held back by --late where asked.
// Datagrams from senders outside the documentation blocks are ignored and
// counted.
#include "VSimProcessor.h"

#include <netinet/in.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace vsim {

class CVSimServer {
public:
    // Answers held back by --late at once; more are dropped.
    static constexpr size_t kMaxLateAnswers = 4096;
    // Card frames held back by --request-late at once; more are taken at once.
    static constexpr size_t kMaxLateRequests = 4096;
    // Changed card state is written after the wire has been quiet this long.
    static constexpr int kSaveDelayMs = 100;
    // Datagrams taken from one socket per round, so one busy sender cannot
    // starve the others.
    static constexpr int kRoundDatagrams = 64;

    using SaveFunction = std::function<void(const std::map<int, std::set<int>>&)>;

    CVSimServer(CVSimProcessor& processor, int commandPort, int lateMs, SaveFunction save);
    ~CVSimServer();
    CVSimServer(const CVSimServer&) = delete;
    CVSimServer& operator=(const CVSimServer&) = delete;

    bool Listen(std::string& error);
    // Serves until Stop, or until stdinFd (when >= 0) closes; saves what
    // changed before it returns.
    void Run(int stdinFd);
    // Safe from a signal handler.
    void Stop();

    uint64_t Taken() const { return m_taken; }
    uint64_t IgnoredSenders() const { return m_foreign; }
    // What the faults struck so far.
    cardsim::SFaultCounts Counts() const;
    // Called with the counts when they changed, once the wire has been quiet
    // for kSaveDelayMs, and at the end of Run.
    void SetFaultReport(std::function<void(const cardsim::SFaultCounts&)> report) { m_report = std::move(report); }

private:
    struct SLate {
        int64_t dueMs;
        int fd;
        sockaddr_in to;
        Datagram bytes;
    };
    struct SLateRequest {
        int fd;
        sockaddr_in from;
        CVSimProcessor::SLateRequest request;
    };

    // False when the socket has nothing more.
    bool Serve(int fd, bool search);
    void Send(int fd, const sockaddr_in& to, const Datagram& bytes, bool late);
    void SendDue(int64_t nowMs);
    // The card frames the last datagram left for later are held.
    void HoldLateRequests(int fd, const sockaddr_in& from);
    // Those due by `nowMs` (all of them for -1) are taken.
    void TakeDue(int64_t nowMs);
    // The save falls due a quiet while after a datagram that changed a card
    // or a count (`before`: the counts before it).
    void NoteChanged(const cardsim::SFaultCounts& before);
    // Writes what changed and reports the counts when they changed (`last`: always).
    void SaveChanged(bool last = false);

    CVSimProcessor& m_processor;
    int m_commandPort;
    int m_lateMs;
    SaveFunction m_save;
    int m_search = -1;
    int m_command = -1;
    int m_wake[2] = {-1, -1};
    std::deque<SLate> m_late;
    std::multimap<int64_t, SLateRequest> m_lateRequests;   // by due time, in order of arrival
    std::function<void(const cardsim::SFaultCounts&)> m_report;
    cardsim::SFaultCounts m_reported;
    uint64_t m_answersLate = 0;
    std::map<int, std::set<int>> m_unsaved;
    int64_t m_saveDueMs = -1;
    uint64_t m_taken = 0;
    uint64_t m_foreign = 0;
};

} // namespace vsim
