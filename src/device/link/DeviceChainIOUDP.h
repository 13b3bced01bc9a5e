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
// request's answer. A request asked again after it was given up waits at
// least as long as the link's answers have been seen to take (LinkWait.h).
// The worker blocks in
// poll between datagrams and runs at normal priority; the 128 KiB receive
// buffer holds a burst while a frame is handled.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <thread>
#include <vector>

#include "link/DeviceChainIO.h"
#include "link/LinkWait.h"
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
    // A V quick detection's records may overtake its end on a network that
    // delays datagrams unevenly: after the end the link reads on until it
    // has been quiet for the spread of the quick detections' round trips,
    // at most this long.
    static constexpr int64_t kMaxQuickLingerMs = 300;

    // Address in network byte order, port in host order.
    CDeviceChainIOUDP(uint32_t address, uint16_t port);
    ~CDeviceChainIOUDP() override;

    uint32_t GetIp() override;
    int32_t GetPort() override;
    bool IsConnected() override;
    // Hands the transaction to the worker (waiting while another one runs);
    // the time-out of one asked again becomes the wait that fits the link
    // (FitWait).
    bool Execute(STransaction* transaction) override;
    int32_t FitWait(int32_t requestedMs) override;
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
    // A datagram outside the answer under way: true when it settled an owed
    // answer (a late one raises the link's wait).
    bool SettleOwed(const uint8_t* frame, uint32_t length);
    // As SettleOwed; one that settles nothing is counted stale.
    void SettleStale(const uint8_t* frame, uint32_t length);

    const uint32_t m_address;
    const uint16_t m_port;
    CSocketPlatform m_socket;
    std::vector<uint8_t> m_buffer;
    uint32_t m_frameLength = 0;
    // Guarded by the exec mutex (the worker holds it while it runs a
    // transaction).
    owed::COwedAnswers m_owed;
    linkwait::CLinkWait m_wait;
    linkwait::CArrivalSpread m_quickSpread;
    uint64_t m_garbled = 0;
    std::vector<uint8_t> m_carried;

    // Guarded by the exec mutex.
    STransaction* m_current = nullptr;
    int32_t m_requestedMs = 0;  // the current transaction's own time-out
    std::condition_variable m_wake; // worker: a transaction or stop
    std::condition_variable m_idle; // Execute: the worker is free again
    std::atomic<bool> m_stop{false};
    std::thread m_worker;
};
