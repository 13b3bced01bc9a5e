#pragma once
// A connection for tests. It records the request of every transaction it is
// given and answers from a script of answers taken in order (the default
// answer when the script is empty). An answer is given either before Execute
// returns (synchronous), from a thread of the chain after `delayMs` real
// milliseconds (asynchronous), or only when the test calls CompletePending,
// or never (to test the waiting side's deadline). Pending transactions can be
// failed as if the link dropped (FailPendingLinkDown).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "link/DeviceChainIO.h"

class STransaction;

namespace tqtest {

enum class EAnswerMode {
    Sync,    // finished inside Execute (returns false)
    Async,   // accepted; completed by the chain's thread after delayMs
    Held,    // accepted; completed when the test calls CompletePending
    Never,   // accepted; never completed (only CancelTransaction takes it back)
};

struct SChainAnswer {
    EAnswerMode mode = EAnswerMode::Sync;
    int32_t result = 0;
    std::vector<std::vector<uint8_t>> replies; // stored when the transaction waits for replies
    int32_t delayMs = 1;
};

class CScriptedChain : public CDeviceChainIO {
public:
    CScriptedChain(uint32_t address, int32_t port, uint16_t channel = 0, bool connected = true);
    ~CScriptedChain() override;

    uint32_t GetIp() override { return m_address; }
    int32_t GetPort() override { return m_port; }
    uint16_t GetChannelId() override { return m_channel; }
    bool IsConnected() override { return m_connected.load(); }
    void SetNotifySink(IPelorinAsyncRecallBack* sink) override;
    bool Execute(STransaction* transaction) override;
    void CancelTransaction(STransaction* transaction) override;

    void SetConnected(bool on) { m_connected = on; }
    void Script(const SChainAnswer& answer);
    void SetDefaultAnswer(const SChainAnswer& answer);

    // Completes every held transaction with its scripted answer; returns how many.
    int32_t CompletePending();
    // Completes every pending transaction with 0xE0831506; returns how many.
    int32_t FailPendingLinkDown();
    int32_t PendingCount();
    int32_t CancelledCount();

    // Requests in the order received, and whether each waited for a reply.
    std::vector<std::vector<uint8_t>> Requests();
    std::vector<bool> WaitFlags();
    std::vector<int32_t> Timeouts();
    IPelorinAsyncRecallBack* NotifySink() { return m_sink.load(); }
    int32_t NotifySinkCalls() { return m_sinkCalls.load(); }

private:
    struct SPending {
        STransaction* t;
        SChainAnswer answer;
    };
    static void Finish(STransaction* t, const SChainAnswer& answer, bool async);
    void WorkerLoop();

    uint32_t m_address;
    int32_t m_port;
    uint16_t m_channel;
    std::atomic<bool> m_connected;
    std::atomic<IPelorinAsyncRecallBack*> m_sink{nullptr};
    std::atomic<int32_t> m_sinkCalls{0};

    std::mutex m_mutex;
    std::condition_variable m_cond;
    std::deque<SChainAnswer> m_script;
    SChainAnswer m_default;
    std::vector<std::vector<uint8_t>> m_requests;
    std::vector<bool> m_waitFlags;
    std::vector<int32_t> m_timeouts;
    std::vector<SPending> m_held;   // Held and Never
    std::deque<SPending> m_async;   // Async, served by the worker
    int32_t m_cancelled = 0;
    bool m_stop = false;
    std::thread m_worker;
};

} // namespace tqtest
