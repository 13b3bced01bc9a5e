/*
 * Runs one thread that asks the processor, then sleeps out the rest of a 500 ms round. It shares
 * only atomics with the operation's thread, and an answer from either side zeroes the unanswered
 * count before raising the answer count.
 */
#include "rcvop/ProcessorWatch.h"

#include <utility>

#include "tqcommon/Clock.h"

namespace tqctl {

namespace {

// Short steps, so that the watch ends soon after it is told to.
constexpr int32_t kStepMs = 20;

} // namespace

CProcessorWatch::CProcessorWatch(std::function<bool()> ask) : m_ask(std::move(ask))
{
    m_thread = std::thread([this] { Run(); });
}

CProcessorWatch::~CProcessorWatch()
{
    m_stop.store(true, std::memory_order_release);
    if (m_thread.joinable())
        m_thread.join();
}

void CProcessorWatch::Heard()
{
    m_heardMs.store(tq::NowMs(), std::memory_order_release);
    m_unanswered.store(0, std::memory_order_release);
    m_answers.fetch_add(1, std::memory_order_acq_rel);
}

void CProcessorWatch::Run()
{
    while (!m_stop.load(std::memory_order_acquire)) {
        // Taken before the ask, so an answer after 200 ms leaves 300 ms to sleep.
        const int64_t due = tq::NowMs() + kAskEveryMs;
        // The start value INT64_MIN / 2 keeps this difference large without overflow, so the first
        // round asks at once.
        if (tq::NowMs() - m_heardMs.load(std::memory_order_acquire) < kAskEveryMs) {
            // The operation hears the processor: nothing to ask.
        } else if (m_ask()) {
            m_unanswered.store(0, std::memory_order_release);
            m_answers.fetch_add(1, std::memory_order_acq_rel);
        } else {
            m_unanswered.fetch_add(1, std::memory_order_acq_rel);
        }
        while (!m_stop.load(std::memory_order_acquire) && tq::NowMs() < due)
            tq::SleepMs(kStepMs);
    }
}

} // namespace tqctl
