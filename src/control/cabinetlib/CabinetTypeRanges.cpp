#include "cabinetlib/CabinetTypeRanges.h"

#include <algorithm>

namespace tqctl {
namespace {

bool Outside(const char* field, int64_t value, int32_t low, int32_t high, SCabinetFieldFault& fault)
{
    if (value >= low && value <= high)
        return false;
    fault.field = field;
    fault.value = value;
    fault.low = low;
    fault.high = high;
    return true;
}

} // namespace

bool FindFieldOutOfRange(const SCabinetParam& type, SCabinetFieldFault& fault)
{
    return Outside("Luminance", type.maxLuminance, 0, kMaxCabinetLuminance, fault) ||
           Outside("HorizontalPixels", type.width, 1, kMaxCabinetPixels, fault) ||
           Outside("VerticalPixels", type.height, 1, kMaxCabinetPixels, fault) ||
           Outside("HorizontalLDMs", type.moduleHorCount, 1, std::min(type.width, kMaxCabinetModules), fault) ||
           Outside("VerticalLDMs", type.moduleVerCount, 1, std::min(type.height, kMaxCabinetModules), fault) ||
           Outside("HorizontalLDMs x VerticalLDMs", int64_t(type.moduleHorCount) * type.moduleVerCount, 1,
                   kMaxCabinetModules, fault);
}

} // namespace tqctl
