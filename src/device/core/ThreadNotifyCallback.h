#pragma once
// Completion counter of command transactions in flight. The sender sets the
// count to 0, hands itself to each transaction as its notifier, executes the
// transactions and adds one for every transaction a chain accepted
// (Execute returned true); each accepted transaction is completed once by its
// chain (STransaction::Complete calls NotifyDone). A completion that comes
// before the increment takes the count to -1 and the increment back to 0, so
// the order is safe.
#include <condition_variable>
#include <cstdint>
#include <mutex>

class CThreadNotifyCallback {
public:
    // Added to the largest transaction time-out to bound WaitAllDone.
    static constexpr int32_t kWaitMarginMs = 1000;
    // Wait step on the condition variable.
    static constexpr int32_t kWaitStepMs = 100;

    CThreadNotifyCallback() = default;
    virtual ~CThreadNotifyCallback() = default;
    CThreadNotifyCallback(const CThreadNotifyCallback&) = delete;
    CThreadNotifyCallback& operator=(const CThreadNotifyCallback&) = delete;

    // One transaction finished: decrements the count and wakes a waiter.
    void NotifyDone();
    // A reply frame arrived for a transaction in flight: restarts the quiet period of WaitAllDone.
    void NoteActivity();
    void SetPending(int32_t count);
    void AddPending(int32_t count = 1);
    int32_t GetPending();

    // Waits until the count is back at 0 (true). Gives up (false) when neither a
    // completion nor a reply arrived for `quietLimitMs` (measured on the clock
    // seam): callers pass the largest time-out of their transactions plus
    // kWaitMarginMs, so a chain that never completes cannot hang the caller.
    bool WaitAllDone(int32_t quietLimitMs);

private:
    std::mutex m_notifyMutex;
    std::condition_variable m_notifyCond;
    int32_t m_pending = 0;
    int64_t m_lastActivityMs = 0;
};
