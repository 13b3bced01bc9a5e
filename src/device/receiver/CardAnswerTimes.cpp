/*
 * Keeps recent answer times in a mutex-guarded ring, negative ones as 0, and derives a wait from
 * the longest: answers of 5, 40 and 12 ms with a time-out of 500 give 160 ms.
 */
#include "receiver/CardAnswerTimes.h"

#include <algorithm>

void CCardAnswerTimes::Answered(int64_t tookMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_samples[m_next] = std::max<int64_t>(tookMs, 0);
    m_next = (m_next + 1) % kSamples;
    m_count = std::min(m_count + 1, kSamples);
}

int32_t CCardAnswerTimes::AgainWait(int32_t ownMs) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_count == 0)
        return ownMs;
    const auto first = m_samples.begin();
    const int64_t longest = *std::max_element(first, first + std::ptrdiff_t(m_count));
    const int64_t wanted = std::max<int64_t>(longest * kFactor, kLeastMs);
    return int32_t(std::min<int64_t>(wanted, ownMs));
}
