#include "tqcommon/Clock.h"

#include <atomic>
#include <thread>

namespace tq {
namespace {
// The real clock is never destroyed: destructors of other static objects
// (a control stopping its helper programs at exit) may still ask for the
// time after this file's statics are gone.
SteadyClock& Steady()
{
    static SteadyClock* const clock = new SteadyClock();
    return *clock;
}
// Null: the real clock.
std::atomic<IClock*> g_clock{nullptr};
} // namespace

IClock& Clock()
{
    IClock* installed = g_clock.load(std::memory_order_acquire);
    return installed ? *installed : Steady();
}

void SetClock(IClock* clock) { g_clock.store(clock, std::memory_order_release); }

int64_t SteadyClock::NowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void SteadyClock::SleepUs(int64_t us)
{
    if (us > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(us));
}

int64_t VirtualClock::NowUs()
{
    return m_now.load(std::memory_order_acquire);
}

void VirtualClock::SleepUs(int64_t us)
{
    if (us <= 0)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_now.fetch_add(us, std::memory_order_acq_rel);
    m_slept += us;
}

void VirtualClock::AdvanceUs(int64_t us)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_now.fetch_add(us, std::memory_order_acq_rel);
}

int64_t VirtualClock::TotalSleptUs() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_slept;
}

int64_t FastForwardClock::NowUs()
{
    return m_real.NowUs() + m_skipped.load(std::memory_order_acquire);
}

void FastForwardClock::SleepUs(int64_t us)
{
    if (us <= 0)
        return;
    if (us >= m_skipFromUs)
        m_skipped.fetch_add(us, std::memory_order_acq_rel);
    else
        m_real.SleepUs(us);
}

} // namespace tq
