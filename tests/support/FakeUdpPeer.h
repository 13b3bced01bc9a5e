#pragma once
// A scriptable UDP device on a loopback address for tests of the UDP chain
// and of discovery. It records every datagram with its sender and answers
// through a handler run on its own thread. Failure switches drop requests,
// delay replies, split a reply into several datagrams with gaps, and corrupt
// a byte of the next reply. Every wait is bounded.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tqtest {

class FakeUdpPeer {
public:
    struct Datagram {
        std::vector<uint8_t> bytes;
        uint32_t fromAddress; // network order
        uint16_t fromPort;    // host order
        // How long it lay in the socket before this peer's thread took it
        // (a loaded machine holds the thread back).
        int64_t waitedUs = 0;
    };
    using Handler = std::function<void(FakeUdpPeer& peer, const Datagram& request)>;

    explicit FakeUdpPeer(const std::string& address = "127.0.0.1", uint16_t port = 0);
    ~FakeUdpPeer();
    FakeUdpPeer(const FakeUdpPeer&) = delete;
    // Ends the peer's thread (handlers included); the records stay readable.
    // Tests whose handlers use objects declared after the peer call it first.
    void Stop();
    FakeUdpPeer& operator=(const FakeUdpPeer&) = delete;

    bool IsOpen() const { return m_port != 0; }
    uint32_t Address() const { return m_address; } // network order
    uint16_t Port() const { return m_port; }       // host order

    void SetHandler(Handler handler);
    // Failure switches.
    void SetDropRequests(int count);               // the next count requests get no handler call (-1: all)
    void SetReplyDelayMs(int ms);                  // before each Reply
    void SetSplitReplies(int parts, int gapMs);    // each Reply in this many datagrams
    void SetCorruptNextReply(size_t offset);       // changes one byte of the next Reply

    // To the sender of the last datagram received, honouring the switches.
    bool Reply(const std::vector<uint8_t>& bytes);
    // One datagram as it stands.
    bool SendTo(uint32_t address, uint16_t port, const std::vector<uint8_t>& bytes);

    std::vector<Datagram> Received() const;
    size_t Count() const;
    bool WaitForCount(size_t count, int timeoutMs = 3000) const;
    // Waits until every datagram that reached the socket before the call
    // has been taken and handled; false when that took longer.
    bool WaitIdle(int timeoutMs = 5000) const;
    Datagram Last() const;

private:
    void run();

    uint32_t m_address = 0;
    uint16_t m_port = 0;
    int m_fd = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_cond;
    std::vector<Datagram> m_received;
    uint64_t m_emptyPolls = 0;
    Handler m_handler;
    int m_drop = 0;
    int m_delayMs = 0;
    int m_parts = 1;
    int m_gapMs = 0;
    bool m_corrupt = false;
    size_t m_corruptOffset = 0;
    uint32_t m_lastAddress = 0;
    uint16_t m_lastPort = 0;
};

} // namespace tqtest
