/*
 * Turns late and timely answers into a fitted wait, and measures how far round trips differ. Late
 * raises the bound, Answered can lower it, and Fit reads it.
 */
#include "link/LinkWait.h"

#include <algorithm>

namespace linkwait {

void CLinkWait::Late(int64_t tookMs)
{
    if (tookMs <= 0)
        return;
    m_boundMs = std::max(m_boundMs, tookMs);
    m_windowMaxMs = 0;
    m_windowCount = 0;
}

void CLinkWait::Answered(int64_t roundTripMs)
{
    if (m_boundMs == 0)
        return;
    m_windowMaxMs = std::max(m_windowMaxMs, std::max<int64_t>(roundTripMs, 0));
    if (++m_windowCount < kWindow)
        return;
    m_boundMs = std::min(m_boundMs, m_windowMaxMs);
    m_windowMaxMs = 0;
    m_windowCount = 0;
}

int32_t CLinkWait::Fit(int32_t requestedMs) const
{
    if (m_boundMs == 0 || requestedMs < kFitFromMs)
        return requestedMs;
    // With a request of 1000, a bound of 1000 wants 1270 and gets it; a bound of 2000 wants 2520
    // but is capped at 1500.
    const int64_t wanted = m_boundMs + m_boundMs / 4 + kMarginMs;
    const int64_t most = int64_t(requestedMs) + std::min<int64_t>(requestedMs / 2, kMaxExtraMs);
    return int32_t(std::max<int64_t>(requestedMs, std::min(wanted, most)));
}

void CArrivalSpread::Add(int64_t roundTripMs)
{
    m_samples[m_next] = std::max<int64_t>(roundTripMs, 0);
    m_next = (m_next + 1) % kSamples;
    m_count = std::min(m_count + 1, kSamples);
}

int64_t CArrivalSpread::Width() const
{
    if (m_count < 2)
        return 0;
    const auto first = m_samples.begin();
    // Until the ring is full, only the first m_count slots hold samples.
    const auto last = first + std::ptrdiff_t(m_count);
    return *std::max_element(first, last) - *std::min_element(first, last);
}

} // namespace linkwait
