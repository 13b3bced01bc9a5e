/*
 * Checks the numeric fields of a cabinet type one after another and reports the first that lies
 * outside its bounds. Each check returns true on a fault, so the || chain stops there and the
 * fault record describes that field alone.
 */
#include "cabinetlib/CabinetTypeRanges.h"

#include <QtGlobal>

#include <algorithm>

namespace tqctl {
namespace {

// Takes the value as 64 bits, so a product of two 32-bit counts arrives without overflowing. The
// fault is left untouched when the value lies inside.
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

// Order matters: width and height are known to be at least 1 before they cap the module counts, so
// no range is empty. A width of 128 allows 128 modules across, a width of 512 allows 256. The
// product is checked last: 32 x 16 passes side by side but gives 512, over the 256 allowed.
bool FindFieldOutOfRange(const SCabinetParam& type, SCabinetFieldFault& fault)
{
    // The element names are also the sources of the names the operator
    // reads (GetImportFieldFault translates them).
    return Outside(QT_TRANSLATE_NOOP("CCabinetLibraryControl", "Luminance"), type.maxLuminance, 0,
                   kMaxCabinetLuminance, fault) ||
           Outside(QT_TRANSLATE_NOOP("CCabinetLibraryControl", "HorizontalPixels"), type.width, 1, kMaxCabinetPixels,
                   fault) ||
           Outside(QT_TRANSLATE_NOOP("CCabinetLibraryControl", "VerticalPixels"), type.height, 1, kMaxCabinetPixels,
                   fault) ||
           Outside(QT_TRANSLATE_NOOP("CCabinetLibraryControl", "HorizontalLDMs"), type.moduleHorCount, 1,
                   std::min(type.width, kMaxCabinetModules), fault) ||
           Outside(QT_TRANSLATE_NOOP("CCabinetLibraryControl", "VerticalLDMs"), type.moduleVerCount, 1,
                   std::min(type.height, kMaxCabinetModules), fault) ||
           Outside(QT_TRANSLATE_NOOP("CCabinetLibraryControl", "HorizontalLDMs x VerticalLDMs"),
                   int64_t(type.moduleHorCount) * type.moduleVerCount, 1, kMaxCabinetModules, fault);
}

} // namespace tqctl
