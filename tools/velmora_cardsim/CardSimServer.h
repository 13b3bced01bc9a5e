#pragma once
// The card simulator's wire: a listening SOCK_SEQPACKET socket in the
// abstract namespace; every packet from a connected sender is one Ethernet
// frame for the chain, every answer goes back to the sender that asked.
// One thread polls the socket, the connections, standard input (when
// watched) and a wake-up pipe for Stop.
#include "AnswerFaults.h"
#include "CardChain.h"
#include "CardSimOptions.h"
#include "FaultCounts.h"
#include "FaultStart.h"
#include "RequestFaults.h"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace cardsim {

class CCardSimServer {
public:
    // Connections served at once; more are refused.
    static constexpr size_t kMaxConnections = 16;
    // Answers held back by --late at once; more are dropped.
    static constexpr size_t kMaxLateAnswers = 4096;
    // Requests held back by --request-late at once; more are taken at once.
    static constexpr size_t kMaxLateRequests = 4096;
    // Changed card state is written after the wire has been quiet this long.
    static constexpr int kSaveDelayMs = 100;
    // The journal stops taking frames at this size.
    static constexpr uint64_t kMaxJournalBytes = uint64_t(256) << 20;

    // `save` is called with the cards whose state changed.
    CCardSimServer(CCardChain& chain, const SCardSimSwitches& switches,
                   std::function<void(const std::set<int>&)> save);
    ~CCardSimServer();
    CCardSimServer(const CCardSimServer&) = delete;
    CCardSimServer& operator=(const CCardSimServer&) = delete;

    bool Listen(const std::string& socketName, std::string& error);
    // Writes every frame taken from now on to a new file at `path`: a 4-byte
    // little-endian length, then the frame, until kMaxJournalBytes.
    bool OpenJournal(const std::string& path, std::string& error);
    // Serves until Stop, or until stdinFd (when >= 0) closes. Saves what
    // changed before it returns.
    void Run(int stdinFd);
    // Safe from a signal handler.
    void Stop();
    int Frames() const { return m_frames; }
    // What the faults struck so far.
    SFaultCounts Counts() const;
    // Called with the counts when they changed, once the wire has been quiet
    // for kSaveDelayMs, and at the end of Run.
    void SetFaultReport(std::function<void(const SFaultCounts&)> report) { m_report = std::move(report); }

private:
    struct SLate {
        int64_t dueMs;
        int fd;
        Frame frame;
    };
    // A request the cards take later: `fd` its sender (-1 once gone).
    struct SLateRequest {
        int fd;
        Frame frame;
        SReach reach;
    };

    void Accept();
    // False when the connection is gone.
    bool Serve(int fd);
    // A request that came from `fd`, through the request faults once they
    // strike.
    void Deliver(int fd, const uint8_t* frame, size_t size);
    // The cards fall silent as --silent-from and --silent-after say (at the
    // start, or when the faults begin).
    void ArmSilence();
    // The cards `reach` leaves take a request; their answers go to `fd`
    // through the answer faults (once they strike).
    void Take(int fd, const uint8_t* frame, size_t size, const SReach& reach);
    // Late requests due by `nowMs` (all of them for -1) are taken.
    void TakeDue(int64_t nowMs);
    SReach ReachOf(CRequestFaults::EReach reach) const;
    void Send(int fd, const Frame& frame);
    void SendDue(int64_t nowMs);
    void Forget(int fd);
    // Writes what changed and reports the counts when they changed (`last`:
    // always).
    void SaveChanged(bool last = false);
    // The save falls due a quiet while after a frame that changed a card or
    // a count (`before`: the counts before the frame).
    void NoteChanges(const SFaultCounts& before);
    void Journal(const uint8_t* frame, size_t length);
    void FlushJournal();
    // Takes what waits on the socket and the connections, without waiting.
    void Drain();

    CCardChain& m_chain;
    SCardSimSwitches m_switches;
    CAnswerFaults m_faults;
    CRequestFaults m_requestFaults;
    CFaultStart m_start;
    std::function<void(const std::set<int>&)> m_save;
    std::function<void(const SFaultCounts&)> m_report;
    SFaultCounts m_counts;      // but the silent frames, which the chain counts
    SFaultCounts m_reported;
    bool m_stateChanged = false;   // by the frames taken since the last NoteChanges
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    std::vector<int> m_connections;
    std::deque<SLate> m_late;
    std::multimap<int64_t, SLateRequest> m_lateRequests;   // by due time, in order of arrival
    std::set<int> m_unsaved;
    int64_t m_saveDueMs = -1;
    int m_frames = 0;
    std::FILE* m_journal = nullptr;
    uint64_t m_journalBytes = 0;
    bool m_journalDirty = false;
};

} // namespace cardsim
