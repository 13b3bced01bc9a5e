/*
 * Fills a caller's array with timed commands and flags the entries at which the planned wait is
 * reached. Append measures against a total already present in the shared sums, while MarkProgress
 * derives the total from a finished list and then walks it again to set the flags.
 */
#include "rcvpacket/TimedCommandList.h"

#include "TQHVNDevice/ResultCodes.h"

#include <algorithm>
#include <climits>

namespace rcvpacket {

int CTimedCommandList::Append(const uint8_t* pack, int length, int wait, const int32_t* target)
{
    if (!m_entries || !pack)
        return hvn::E_NULL_ARG;
    if (length < 0 || length > RCV_TIMED_COMMAND_PAYLOAD || m_capacity - m_count <= 0)
        return hvn::E_BAD_ARG;
    SRcvTimedCommand& entry = m_entries[m_count];
    entry.length = length;
    entry.wait = wait;
    if (target)
        entry.target = *target;
    entry.progress = 0;
    if (m_sums.total > 0) {
        // The sum is taken in 64 bits and clamped, so adding a wait cannot overflow the 32-bit
        // counter.
        const int64_t sum = int64_t(m_sums.accumulated) + wait;
        m_sums.accumulated = int32_t(std::max<int64_t>(std::min<int64_t>(sum, INT32_MAX), INT32_MIN));
        // x = accumulated / total, truncated and held to 0..1.
        entry.progress = m_sums.accumulated >= m_sums.total ? 1 : 0;
    }
    std::memcpy(entry.payload, pack, size_t(length));
    ++m_count;
    return 0;
}

void MarkProgress(SRcvTimedCommand* entries, int32_t first, int32_t count, SWaitSums& sums)
{
    int64_t total = 0;
    for (int32_t i = first; i < count; ++i)
        total += std::max(entries[i].wait, 0);
    sums.total = int32_t(std::min<int64_t>(total, INT32_MAX));
    int64_t accumulated = 0;
    for (int32_t i = first; i < count; ++i) {
        accumulated += std::max(entries[i].wait, 0);
        // Waits 5, 10, 0 total 15 and give flags 0, 1, 1.
        entries[i].progress = (total > 0 && accumulated >= total) ? 1 : 0;
    }
    sums.accumulated = int32_t(std::min<int64_t>(accumulated, INT32_MAX));
}

} // namespace rcvpacket
