// Read-backs by flash request: the byte images of old-format cards in
// segments, one module in one request with its rows checked, and the
// progress estimate of the word-image reads.
#include "calibration/transfer/CaliDataIO.h"

#include <algorithm>

namespace {

int64_t KiBlocks(int64_t bytes)
{
    return bytes > 0 ? (bytes + 1023) / 1024 : 0;
}

} // namespace

int32_t CaliDataIO::EstimateWordReadUnits(bool chroma, int64_t pixelCount)
{
    m_progressTotal = 0.0f;
    m_progressDone = 0.0f;
    int32_t first = 0;
    int32_t second = 0;
    GetCardCoefLimits(first, second);
    const int64_t limit = first;
    const int64_t bytes = std::max<int64_t>(0, pixelCount) * 8;
    const int64_t within = std::min(bytes, limit);
    const int64_t rest = std::max<int64_t>(bytes - limit, 0);
    if (!chroma)
        m_progressTotal = float(20 * KiBlocks(within) + 20 * KiBlocks(std::min(rest, limit)));
    else
        m_progressTotal = float(40 * KiBlocks(within) + 40 * KiBlocks(rest));
    return 0;
}
