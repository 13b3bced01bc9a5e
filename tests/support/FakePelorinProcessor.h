#pragma once
// A fake Pelorin processor on 127.0.0.1 for tests of the Pelorin link.
//
// It listens on an ephemeral TCP port, accepts any number of links, reads
// what a TCP chain writes (hello, keep-alive, request frames), joins the
// pieces of each request message and answers in link frames cut into
// fragments. What it answers is decided by a table of handlers keyed by
// command id; a command without a handler that awaits an answer gets the
// synchronous acknowledgement (ResponseFrame.CSyncResponse naming the
// command, with the configured op_result). Later tests extend it by adding
// handler rows (detection answers, upgrade progress ...) and by pushing
// notifications.
//
// Failure switches make it misbehave the way a real link can: never answer,
// answer late, answer another command or another request's tag, corrupt a
// checksum, cut a fragment short, send an answer that does not decode, or
// drop the links. Every received request is recorded.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tqcommon/Guid.h"

namespace tqtest {

class FakePelorinProcessor {
public:
    // One received message (all its pieces joined).
    struct Request {
        int link = 0;               // index of the accepted link, from 0
        uint32_t commandId = 0;
        uint16_t mode = 0;          // 1 answer awaited, 2 not
        uint16_t tag = 0;           // of the last piece
        uint16_t pieceCount = 0;
        std::vector<uint8_t> message;
    };

    // What to send for one request. An empty `send` flag sends nothing.
    struct Reply {
        bool send = true;
        std::vector<uint8_t> payload;
        int delayMs = 0;            // send this much later (real time)
    };
    // Handlers run on the fake's own thread with its lock held: they must
    // not call the fake.
    using Handler = std::function<Reply(const Request&)>;

    struct Failures {
        bool neverAnswer = false;        // swallow every request
        bool corruptChecksum = false;    // answers carry a wrong checksum byte
        bool wrongTag = false;           // answers echo another tag
        uint32_t answerIdOverride = 0;   // answers name this command id (0: the request's)
        bool truncateFragment = false;   // the first answer fragment is cut short (its length field still full)
        bool swapFragments = false;      // the first two answer fragments go out in reverse order
        bool undecodableAnswer = false;  // the acknowledgement's bytes do not decode
        int answerDelayMs = 0;           // every answer goes out this much later
        int32_t opResult = 0;            // op_result of the acknowledgement
        size_t fragmentBytes = 0;        // payload bytes per answer fragment (0: 16000)
        bool answerEveryPiece = true;    // acknowledge every awaited piece, not just the last
    };

    FakePelorinProcessor();
    ~FakePelorinProcessor();
    FakePelorinProcessor(const FakePelorinProcessor&) = delete;
    FakePelorinProcessor& operator=(const FakePelorinProcessor&) = delete;

    uint16_t Port() const { return m_port; }
    // 127.0.0.1 in network byte order, as the chains keep addresses.
    static uint32_t AddressNetworkOrder();

    // The handler for one command id (replaces an earlier one), or a table of them.
    void SetHandler(uint32_t commandId, Handler handler);
    void SetHandlers(const std::vector<std::pair<uint32_t, Handler>>& table);
    void SetFailures(const Failures& failures);
    Failures GetFailures();

    // Sends a notification on every open link, cut into fragments (0: 16000).
    void PushNotification(uint32_t commandId, const std::vector<uint8_t>& payload, size_t fragmentBytes = 0,
                          uint8_t kind = 2);
    // Sends raw bytes on every open link (frames a test builds itself).
    void PushRaw(const std::vector<uint8_t>& bytes);

    std::vector<Request> Requests();
    size_t RequestCount();
    // Waits (real time, bounded) until at least n requests were recorded.
    bool WaitForRequests(size_t n, int timeoutMs);
    int HelloCount();
    int KeepAliveCount();
    int LinkCount();
    // Waits (real time, bounded) until at least n links are accepted; a
    // connect can finish before the fake has accepted it.
    bool WaitForLinks(int n, int timeoutMs);
    // Faults found in what the host wrote (bad checksum, pieces out of order ...).
    std::vector<std::string> ProtocolErrors();

    // Closes every accepted link; with `refuse` set also stops listening, so
    // reconnects fail until Listen() is called again.
    void DropLinks(bool refuse);
    bool Listen();

    // The acknowledgement a processor sends for a synchronous request.
    static std::vector<uint8_t> SyncAnswer(uint32_t commandId, int32_t opResult = 0);

private:
    struct Link {
        int fd = -1;
        int index = 0;
        std::vector<uint8_t> in;
        std::map<uint32_t, std::vector<uint8_t>> partial;  // command id -> pieces so far
        std::map<uint32_t, uint16_t> nextIndex;
    };
    struct Pending {
        int64_t dueMs = 0;
        int link = 0;
        std::vector<uint8_t> bytes;
    };

    void Run();
    void ReadLink(Link& link);
    void ParseLink(Link& link);
    void OnRequestPiece(Link& link, uint16_t mode, uint32_t commandId, uint16_t tag, uint16_t count, uint16_t index,
                        const uint8_t* payload, size_t n);
    void QueueAnswer(int link, uint32_t commandId, uint16_t tag, const std::vector<uint8_t>& payload, int delayMs);
    std::vector<std::vector<uint8_t>> CutFrames(uint8_t kind, uint32_t commandId, uint16_t tag,
                                                const std::vector<uint8_t>& payload, size_t fragmentBytes);
    void SendOn(int fd, const std::vector<uint8_t>& bytes);
    void Wake();
    static int64_t RealNowMs();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<uint32_t, Handler> m_handlers;
    Failures m_failures;
    std::vector<Request> m_requests;
    std::vector<std::string> m_errors;
    std::vector<Pending> m_pending;
    std::vector<Link> m_links;
    int m_hellos = 0;
    int m_keepAlives = 0;
    int m_linkCounter = 0;

    int m_listenFd = -1;
    int m_holdFd = -1;  // keeps the port while connects are refused
    uint16_t m_port = 0;
    int m_wake[2] = {-1, -1};
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace tqtest
