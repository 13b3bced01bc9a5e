#pragma once
// Fake devices on 127.0.0.1 for the discovery tests: a search responder on
// UDP, and detection responders on UDP and TCP that answer the requests
// they recognise with scripted frames. Each runs one thread, polls with
// short time-outs and stops when destroyed.
#include "support/FakeUdpPeer.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace fakedev {

using Bytes = std::vector<uint8_t>;
// Given a request, the frames to send back (none: stay silent).
using Responder = std::function<std::vector<Bytes>(const Bytes& request)>;

uint32_t LoopbackAddress(); // network byte order

// A search reply: EA .. 01 .. tcpPort .. link category, length bytes long.
Bytes SearchReply(uint16_t tcpPort, uint8_t link, uint8_t category, size_t length = 64);

// Whether a request is the 256-byte search request (first byte EB).
bool IsSearchRequest(const Bytes& request);

// A simulator's answer to the search: a search reply naming its command port,
// to the search request only.
Responder SearchAnswer(uint16_t commandPort, uint8_t link, uint8_t category);

// The shared fake UDP peer, answering each request with the responder's
// frames, one datagram each.
class UdpResponder {
public:
    explicit UdpResponder(Responder responder);
    // Bound to the given address (network order; default any) and port
    // (host order; 0 ephemeral): other loopback addresses, or tests inside a
    // network namespace of their own.
    UdpResponder(Responder responder, uint16_t port, uint32_t address = 0);
    uint16_t Port() const { return m_peer.Port(); } // host order
    std::vector<Bytes> Requests();
    // Until at least `count` requests came in; false after the time-out.
    bool WaitForRequests(size_t count, int timeoutMs = 3000) const { return m_peer.WaitForCount(count, timeoutMs); }

private:
    tqtest::FakeUdpPeer m_peer;
};

// Accepts connections and cuts the byte stream into the frames the
// discovery sends: hello, keep-alive, S, Z and V detection requests.
// Hello and keep-alive frames are recorded but not answered.
class TcpResponder {
public:
    explicit TcpResponder(Responder responder);
    ~TcpResponder();
    uint16_t Port() const { return m_port; }
    std::vector<Bytes> Requests();
    int Connections() const { return m_connections.load(); }

private:
    void Run();
    int m_listen = -1;
    uint16_t m_port = 0;
    Responder m_responder;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::mutex m_mutex;
    std::vector<Bytes> m_requests;
    std::thread m_thread;
};

// A port on 127.0.0.1 that nothing listens on (TCP connects are refused).
uint16_t UnusedTcpPort();

} // namespace fakedev
