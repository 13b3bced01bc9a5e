#pragma once
// The card simulator's wire: a listening SOCK_SEQPACKET socket in the
// abstract namespace; every packet from a connected sender is one Ethernet
// frame for the chain, every answer goes back to the sender that asked.
// One thread polls the socket, the connections, standard input (when
// watched) and a wake-up pipe for Stop.
#include "CardChain.h"
#include "CardSimOptions.h"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace cardsim {

class CCardSimServer {
public:
    // Connections served at once; more are refused.
    static constexpr size_t kMaxConnections = 16;
    // Answers held back by --late at once; more are dropped.
    static constexpr size_t kMaxLateAnswers = 4096;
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

private:
    struct SLate {
        int64_t dueMs;
        int fd;
        Frame frame;
    };

    void Accept();
    // False when the connection is gone.
    bool Serve(int fd);
    void Send(int fd, const Frame& frame);
    void SendDue(int64_t nowMs);
    void Forget(int fd);
    void SaveChanged();
    void Journal(const uint8_t* frame, size_t length);
    void FlushJournal();
    // Takes what waits on the socket and the connections, without waiting.
    void Drain();

    CCardChain& m_chain;
    SCardSimSwitches m_switches;
    CAnswerFaults m_faults;
    std::function<void(const std::set<int>&)> m_save;
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    std::vector<int> m_connections;
    std::deque<SLate> m_late;
    std::set<int> m_unsaved;
    int64_t m_saveDueMs = -1;
    int m_frames = 0;
    std::FILE* m_journal = nullptr;
    uint64_t m_journalBytes = 0;
    bool m_journalDirty = false;
};

} // namespace cardsim
