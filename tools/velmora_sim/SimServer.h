#pragma once
// The simulator's network side, on 127.0.0.1 only: the UDP search port
// answers search requests with a reply naming the TCP command port; the TCP
// port takes any number of links. On each link the host writes the hello,
// keep-alives (echoed), the V detection request and Pelorin request frames;
// pieces of one message are joined and the message handed to the simulated
// processor, whose answer goes back in link frames (cut into fragments) and
// whose notifications go to every open link.
//
// One thread runs everything (Run); Stop() may be called from any thread or
// from a signal handler.
//
// Failure switches make it misbehave the way a real processor can.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "SimProcessor.h"
#include "wire/PelorinFrame.h"
#include "wire/PelorinPieceJoiner.h"

namespace velmorasim {

struct SSimSwitches {
    int answerLateMs = 0;              // every answer and notification goes out this much later
    std::set<uint32_t> dropReply;      // requests of these ids get no answer
    std::set<uint32_t> cutFragment;    // the first answer frame of these ids is cut one byte short
    int disconnectAfter = 0;           // after the request with this number every link is closed once (0: never)
    size_t fragmentBytes = 0;          // payload bytes per answer fragment (0: 16000)
};

class CSimServer {
public:
    // Largest message the simulator joins from pieces.
    static constexpr size_t kMaxJoinedBytes = 64u << 20;
    // Bytes one link may hold unparsed before it is closed.
    static constexpr size_t kMaxLinkBuffer = pelorin::kMaxRequestFrameBytes * 2;

    CSimServer(CSimProcessor& processor, const SSimSwitches& switches);
    ~CSimServer();
    CSimServer(const CSimServer&) = delete;
    CSimServer& operator=(const CSimServer&) = delete;

    // Binds UDP 127.0.0.1:udpPort and listens on TCP 127.0.0.1, on the same
    // port number when it is free, else on a port the system picks.
    bool Listen(uint16_t udpPort, std::string& error);
    uint16_t UdpPort() const { return m_udpPort; }
    uint16_t TcpPort() const { return m_tcpPort; }

    // Serves until Stop() or, when watchFd >= 0, until that descriptor reports
    // end of file or hang-up (the standard input of the program).
    void Run(int watchFd);
    void Stop();  // async-signal-safe

    // Serves a connected stream socket as a link (tests and the fuzz replay
    // use one end of a socket pair), and feeds it bytes as if they had been
    // read from it; due answers are sent at once. The server owns the socket
    // from then on. False when the bytes made the simulator close the link.
    void AdoptLink(int fd);
    bool Feed(int fd, const uint8_t* data, size_t n);

    // Counters for tests and the log line at exit.
    int Requests() const { return m_requestCount; }

private:
    struct Link {
        int fd = -1;
        std::vector<uint8_t> in;
        std::map<uint32_t, CPelorinPieceJoiner> joiners;  // per command id
    };
    struct Pending {
        int64_t dueMs = 0;
        int fd = -1;  // -1: every open link
        std::vector<uint8_t> bytes;
    };

    void AnswerSearch();
    void Accept();
    bool ReadLink(Link& link);   // false when the link is to be closed
    bool ParseLink(Link& link);
    void OnPiece(Link& link, uint16_t mode, uint32_t commandId, uint16_t tag, uint16_t count, uint16_t index,
                 const uint8_t* payload, size_t n);
    CPelorinPieceJoiner& JoinerFor(Link& link, uint32_t commandId);
    void Queue(int fd, std::vector<uint8_t> bytes, int64_t dueMs);
    void QueueAnswer(int fd, uint32_t commandId, uint16_t tag, const std::vector<uint8_t>& payload, bool cut);
    void QueueNotification(uint32_t commandId, const std::vector<uint8_t>& payload, int64_t delayMs = 0);
    std::vector<std::vector<uint8_t>> Frames(uint8_t kind, uint32_t commandId, uint16_t tag,
                                             const std::vector<uint8_t>& payload) const;
    void SendDue();
    void CloseLinks();
    static bool SendAll(int fd, const std::vector<uint8_t>& bytes);

    CSimProcessor& m_processor;
    SSimSwitches m_switches;
    int m_udp = -1;
    int m_listen = -1;
    uint16_t m_udpPort = 0;
    uint16_t m_tcpPort = 0;
    int m_wake[2] = {-1, -1};
    volatile int m_stop = 0;
    std::vector<Link> m_links;
    std::vector<Pending> m_pending;
    int m_requestCount = 0;
    int64_t m_disconnectDueMs = -1;  // when the links are closed (after the last answer went out)
};

} // namespace velmorasim
