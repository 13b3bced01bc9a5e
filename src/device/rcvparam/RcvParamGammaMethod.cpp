// Parameter set: which gamma calculation serves the chosen driver IC (the
// chip family's own table or the common curve) and whether the chip
// calculation offers the exponent adjustment.
#include "TQHVNDevice/HWParamRcvGeneral.h"

namespace {

constexpr uint8_t kGammaMethodUnset = 0;
constexpr uint8_t kGammaMethodChip = 1;
constexpr uint8_t kGammaMethodCommon = 2;

constexpr unsigned short kChipTypeExICND2165 = 292;
constexpr unsigned short kChipTypeExICN2055S = 294;
// The ICN2053 chip calculation adjusts its exponent only above this scan count.
constexpr unsigned char kIcn2053AdjustMinScan = 7;

} // namespace

bool CHWParamRcvGeneral::GetIsHasChipGammaTable() const
{
    return IsSC6660SeriesChip() || IsSC6618SeriesChip() || IsSC6618MultiChip() || IsICN2053Series()
        || IsICN2055Series() || IsICN2200Series() || IsICND2112Type() || IsCNS7153Type() || IsAXS6018Series()
        || IsHX8864Series() || IsICND2168Series() || IsICND3065Series();
}

void CHWParamRcvGeneral::ResetGammaCalcMethod()
{
    const bool chipTable = GetIsHasChipGammaTable();
    if (gammaCalcMethod == kGammaMethodUnset)
        gammaCalcMethod = chipTable ? kGammaMethodChip : kGammaMethodCommon;
    else if (gammaCalcMethod == kGammaMethodChip && !chipTable)
        gammaCalcMethod = kGammaMethodCommon;
}

bool CHWParamRcvGeneral::GetisSupportGammaTableExponentAdjust() const
{
    if (IsICN2055Series() || IsICN2200Series()) {
        const unsigned short ex = GetChipTypeEx();
        return !IsFM6565Series() && ex != kChipTypeExICND2165 && ex != kChipTypeExICN2055S;
    }
    if (IsICN2053Series()) {
        if (IsCNS7153Type() || IsICND2163Type() || IsFM6356Series() || IsFM6363Series())
            return false;
        return GetScanMode() > kIcn2053AdjustMinScan;
    }
    return false;
}
