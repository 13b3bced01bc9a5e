#pragma once
// The UDP link to a processor. A worker thread of its own sends each request
// after a pacing gap of 6 ms since the previous send, then gathers datagrams
// until the transaction is complete or its time-out has passed since the last
// datagram; a reply frame may span several datagrams (see udpframe).
//
// Only datagrams from the device's address are taken; a datagram from any
// other sender is ignored and does not extend the wait. Answers are matched
// to the request under way as far as the frames tell them apart
// (OwedAnswers.h): a late answer to a request given up, or the second answer
// to a request sent twice, is dropped and counted, never taken for another
// request's answer. The worker blocks in
// poll between datagrams and runs at normal priority; the 128 KiB receive
// buffer holds a burst while a frame is handled.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <thread>
#include <vector>

#include "link/DeviceChainIO.h"
#include "link/OwedAnswers.h"
#include "link/SocketPlatform.h"

class CDeviceChainIOUDP : public CDeviceChainIO {
public:
    static constexpr int kReceiveBufferBytes = 0x20000;
    static constexpr uint32_t kPacingUs = 6000;
    static constexpr int kSendTimeoutMs = 10;
    static constexpr int kPollMs = 2;
    // Datagrams dropped at most before one send.
    static constexpr int kMaxStaleDrained = 4096;

    // Address in network byte order, port in host order.
    CDeviceChainIOUDP(uint32_t address, uint16_t port);
    ~CDeviceChainIOUDP() override;

    uint32_t GetIp() override;
    int32_t GetPort() override;
    bool IsConnected() override;
    // Hands the transaction to the worker (waiting while another one runs).
    bool Execute(STransaction* transaction) override;
    bool HandleReplyS(STransaction* transaction) override;
    bool HandleReplyZ(STransaction* transaction) override;
    bool HandleReplyV(STransaction* transaction) override;
    void CancelTransaction(STransaction* transaction) override;

    // The local port the chain receives on (host order), for tests.
    uint16_t GetLocalPort();
    // Answers dropped as late or doubled since the chain was made.
    uint64_t GetStaleCount();
    uint64_t GetLateCount() override;
    // Answers that fit no request: malformed frames.
    uint64_t GetGarbledCount() override;

private:
    void workerLoop();
    void runTransaction(STransaction* t);
    // Drops what the device sends until `untilMs` (what is queued at least),
    // settling owed answers; the late answer to an earlier sending of
    // `next` is kept for it.
    void DropStale(STransaction& next, int64_t untilMs);

    const uint32_t m_address;
    const uint16_t m_port;
    CSocketPlatform m_socket;
    std::vector<uint8_t> m_buffer;
    uint32_t m_frameLength = 0;
    // The worker's alone.
    owed::COwedAnswers m_owed;
    uint64_t m_garbled = 0;
    std::vector<uint8_t> m_carried;

    // Guarded by the exec mutex.
    STransaction* m_current = nullptr;
    std::condition_variable m_wake; // worker: a transaction or stop
    std::condition_variable m_idle; // Execute: the worker is free again
    std::atomic<bool> m_stop{false};
    std::thread m_worker;
};
