/*
 * Measures elapsed microseconds as the difference of two clock readings kept in the object; Start
 * sets the first, and Stop or GetElapsedUsNow the second, before elapsed computes the result.
 */
#include "tqcommon/MicrosecondTimer.h"

#include "tqcommon/Assert.h"
#include "tqcommon/Clock.h"

namespace {
// The clock seam counts microseconds.
constexpr int64_t kCountsPerSecond = 1000000;
} // namespace

CMicrosecondTimer::CMicrosecondTimer() : m_i64CPUFreq(kCountsPerSecond) {}

void CMicrosecondTimer::Start()
{
    m_start = tq::NowUs();
    m_running = 1;
}

void CMicrosecondTimer::Stop()
{
    m_end = tq::NowUs();
    m_running = 0;
}

uint32_t CMicrosecondTimer::elapsed()
{
    const int64_t freqNow = kCountsPerSecond;
    if (freqNow != m_i64CPUFreq)
        tq::ReportAssert("!memcmp(&i64CPUFreqNow, &m_i64CPUFreq, sizeof(i64CPUFreqNow))", "MicrosecondTimer", __LINE__);
    // The cast keeps the low 32 bits, so a span beyond 4294967295 us, about 71 minutes, wraps
    // round.
    return uint32_t((m_end - m_start) * 1000000 / m_i64CPUFreq);
}

uint32_t CMicrosecondTimer::GetElapsedUs()
{
    if (m_running)
        Stop();
    return elapsed();
}

uint32_t CMicrosecondTimer::GetElapsedUsNow()
{
    m_end = tq::NowUs();
    return elapsed();
}
