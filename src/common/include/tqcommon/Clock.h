#pragma once
// The clock seam: every time-out, poll, pacing sleep and timestamp of the
// libraries goes through here. Production uses steady_clock; tests install a
// VirtualClock so long waits cost nothing and their length can be asserted.
// The clock in force lives in the shared state library (TQCommonState), so a
// process has one, whichever of its libraries installs or reads it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "tqcommon/TQCommonStateExport.h"

namespace tq {

class TQCOMMONSTATE_EXPORT IClock {
public:
    virtual ~IClock() = default;
    // Microseconds since an arbitrary fixed start.
    virtual int64_t NowUs() = 0;
    virtual void SleepUs(int64_t us) = 0;
};

// The clock in force (the real one unless a test installed another).
TQCOMMONSTATE_EXPORT IClock& Clock();
// Installs a clock (nullptr restores the real one). Not for use while
// other threads are sleeping on the old clock.
TQCOMMONSTATE_EXPORT void SetClock(IClock* clock);

inline int64_t NowUs() { return Clock().NowUs(); }
inline int64_t NowMs() { return Clock().NowUs() / 1000; }
inline void SleepUs(int64_t us) { Clock().SleepUs(us); }
inline void SleepMs(int64_t ms) { Clock().SleepUs(ms * 1000); }

class TQCOMMONSTATE_EXPORT SteadyClock : public IClock {
public:
    int64_t NowUs() override;
    void SleepUs(int64_t us) override;
};

// Time moves only when a test advances it, or when code sleeps on it (a sleep
// advances the clock by its length at once, so paced loops run instantly).
class TQCOMMONSTATE_EXPORT VirtualClock : public IClock {
public:
    explicit VirtualClock(int64_t startUs = 0) : m_now(startUs) {}
    int64_t NowUs() override;
    void SleepUs(int64_t us) override;
    void AdvanceUs(int64_t us);
    int64_t TotalSleptUs() const;

private:
    // The time is read without the lock: paced senders read it for every
    // pack while other threads (a simulator, a builder) read it as well.
    mutable std::mutex m_mutex;
    std::atomic<int64_t> m_now;
    int64_t m_slept = 0;
};

// Real time, except that a sleep of at least `skipFromUs` passes at once and
// moves the clock on by its length. For tests against a real peer (a
// simulator program behind a network link): the long fixed waits of a
// protocol (a card's save, a restart) cost nothing, while the short sleeps
// that pace sends, space page reads and poll stay real, so the peer gets the
// pace it was built for.
class TQCOMMONSTATE_EXPORT FastForwardClock : public IClock {
public:
    explicit FastForwardClock(int64_t skipFromUs = 100000) : m_skipFromUs(skipFromUs) {}
    int64_t NowUs() override;
    void SleepUs(int64_t us) override;
    int64_t TotalSkippedUs() const { return m_skipped.load(std::memory_order_acquire); }

private:
    const int64_t m_skipFromUs;
    SteadyClock m_real;
    std::atomic<int64_t> m_skipped{0};
};

// Installs a clock for the lifetime of a scope (tests).
class ScopedClock {
public:
    explicit ScopedClock(IClock* clock) { SetClock(clock); }
    ~ScopedClock() { SetClock(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

} // namespace tq
