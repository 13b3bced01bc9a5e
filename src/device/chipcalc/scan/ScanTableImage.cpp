// Records of the double-buffer and MBI5124-type scan-table images.
#include "chipcalc/scan/ScanTableImage.h"

#include <cmath>

namespace tqscan {

bool PutRecord(uint8_t* image, int index, int bit, double time)
{
    const int at = kRecordsStart + 4 * index;
    if (index < 0 || at + 4 > kImageBytes)
        return false;
    // Times are 24-bit fields: out-of-range values saturate, NaN gives 0.
    double t = std::isnan(time) ? 0.0 : std::trunc(time);
    t = t < 0 ? 0 : t > 16777215.0 ? 16777215.0 : t;
    const uint32_t v = uint32_t(t);
    image[at] = uint8_t(bit);
    image[at + 1] = uint8_t(v >> 16);
    image[at + 2] = uint8_t(v >> 8);
    image[at + 3] = uint8_t(v);
    return true;
}

int RecordTime(const uint8_t* image, int index)
{
    const int at = kRecordsStart + 4 * index;
    if (index < 0 || at + 4 > kImageBytes)
        return 0;
    return (image[at + 1] << 16) | (image[at + 2] << 8) | image[at + 3];
}

} // namespace tqscan
