// Parameter set: high-refresh mode. The base refresh is kept at a multiple
// of 60 Hz that the scan timing allows, and the OE time of the lowest grey
// bit at what fills it. The timing models are the scan calculators'.
//
// The rates and OE times are floats that a file or a caller sets; every
// conversion to int saturates (NaN gives 0), so none can leave the int range.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "chipcalc/ChipMath.h"
#include "chipcalc/scan/ScanCalculator.h"
#include "chipcalc/scan/ScanCaliculatorEx.h"
#include "chipcalc/scan/ScanCaliculatorEx_5124.h"

#include <cmath>

namespace {

// Answers two opposite questions about one timing: the highest base refresh for a given OE time,
// and the longest OE time for the current base refresh. Both pick the calculator by scan kind,
// double-buffered scan first, then MBI5124, then the general one. They share hrBaseRefresh,
// hrStyleFlags and the refresh index in use. The two update methods lower the refresh with the
// first answer, while HR_SetOEToMax stores the second in hrMinOE and may lower the refresh to get
// there.
int Nearest(double v)
{
    return chipcalc::Round(v); // halves away from zero
}

} // namespace

int CHWParamRcvGeneral::GetRefreshSegmentIndex() const
{
    if (normalScanMethodOn && IsSupportNormalScanMethod())
        return refreshMultipleIndexNormal;
    return refreshMultipleIndex;
}

int CHWParamRcvGeneral::GetMinOE()
{
    if (IsHighRefreshValid())
        return chipcalc::Trunc(hrMinOE);
    if (Get8nsOeEnableInfo() & 0x01)
        return 8 * minOEWidth;
    // The product is taken in 64 bits, so it cannot overflow before Trunc saturates it. With
    // minOEWidth 5 and a clock setting of 25 this gives 1000, where the branch above gives 40.
    return chipcalc::Trunc(double(8LL * minOEWidth * GetSerialClockFrequency()));
}

void CHWParamRcvGeneral::HR_SetMinOE(float oe)
{
    hrMinOE = oe;
}

void CHWParamRcvGeneral::HR_SetScanStyle(int style)
{
    hrScanStyle = style;
    const int n = GetScanMode();
    // Style 2 is dropped above 16 scans, every style above 32: at 20 scans style 1 stays and style
    // 2 becomes 0.
    if (n > 32 || (n > 16 && style == 2))
        hrScanStyle = 0;
}

int CHWParamRcvGeneral::HR_GetFrameRefreshCount() const
{
    if (!IsHighRefreshValid())
        return 0;
    return Nearest(double(hrBaseRefresh / hrFrameRate));
}

int CHWParamRcvGeneral::HR_GetHighRefreshStyle()
{
    // Bit 0x20 is worked out anew from the chip and scan method on each call and stored in the
    // member; the other bits keep their values.
    hrStyleFlags &= ~0x20u;
    if (!IsPWMChip() && GetScanMethod_Low() == 1)
        hrStyleFlags |= 0x20u;
    return int(hrStyleFlags);
}

int CHWParamRcvGeneral::HR_GetMaxBaseRefresh()
{
    CScanCalculator calc;
    return calc.HR_GetMaxBaseRefresh(GetGrayLevel(), 0.0f, float(8 * luminanceLevelDec), GetScanMode(),
                                     GetCardScanLenExtra(), GetSerialClockFrequency());
}

int CHWParamRcvGeneral::HR_GetMaxBaseRefreshForMulti(int oe)
{
    const int segments = GetRefreshSegmentIndex() + 1;
    const int b = GetGrayLevel();
    const int n = GetScanMode();
    float period = 0.0f;
    if (IsDoubleBufScan()) {
        CScanCaliculatorEx calc;
        period = calc.HR_GetMaxBaseRefreshForMulti(segments, b, float(oe), float(luminanceLevelDec), n);
    } else if (IsMBI5124Scan()) {
        CScanCaliculatorEx_5124 calc(segments, b);
        period = calc.HR_GetMaxBaseRefreshForMulti(float(oe), GetCardScanLenExtra(), GetSerialClockFrequency(),
                                                   float(8 * luminanceLevelDec), n);
    } else if (IsFM6128Series()) {
        return 60;
    } else {
        CScanCalculator calc;
        period = calc.CalSegmentTime(segments, b, float(oe), GetCardScanLenExtra(), GetSerialClockFrequency(),
                                     float(8 * luminanceLevelDec), n, HR_GetHighRefreshStyle(), nullptr);
    }
    // Written as a negated test so that a NaN period gives 0 too, like zero and negative ones.
    if (!(period > 0.0f))
        return 0;
    // The period is in nanoseconds. Rounding down keeps the rate within it: 260000 ns gives 3846.
    return chipcalc::Trunc(std::floor(1e9f / period));
}

float CHWParamRcvGeneral::HR_GetMaxMinOEFromSegmentAndRefresh()
{
    const int rate = chipcalc::Trunc(hrBaseRefresh);
    const int segments = GetRefreshSegmentIndex() + 1;
    const int b = GetGrayLevel();
    const int n = GetScanMode();
    if (IsDoubleBufScan()) {
        CScanCaliculatorEx calc;
        return calc.HR_GetMaxMinOE(rate, segments, b, float(luminanceLevelDec), n, (hrStyleFlags & 0x10) != 0);
    }
    if (IsMBI5124Scan()) {
        CScanCaliculatorEx_5124 calc(segments, b);
        return calc.HR_GetMaxMinOE(rate, float(8 * luminanceLevelDec), n, GetCardScanLenExtra(),
                                   GetSerialClockFrequency());
    }
    CScanCalculator calc;
    return calc.CalMinOEFromSegment(rate, segments, HR_GetHighRefreshStyle(), b, GetCardScanLenExtra(),
                                    GetSerialClockFrequency(), float(8 * luminanceLevelDec), n);
}

bool CHWParamRcvGeneral::HR_SetOEToMax(bool lowerRefresh)
{
    if (!IsHighRefreshValid())
        return false;
    float m = HR_GetMaxMinOEFromSegmentAndRefresh();
    if (std::fabs(m - hrMinOE) < 0.1f)
        return false;
    if (m < 1.0f && lowerRefresh) {
        // Steps of 60 keep a multiple of 60: from 180 the tries are 120 and 60. The 0.1 margin
        // stops the loop at 60 despite float rounding.
        while (hrBaseRefresh > 60.1f) {
            hrBaseRefresh -= 60.0f;
            m = HR_GetMaxMinOEFromSegmentAndRefresh();
            if (m >= 1.0f)
                break;
        }
    }
    HR_SetMinOE(m);
    SetModified(true);
    return true;
}

void CHWParamRcvGeneral::UpdateForHighRefresh()
{
    if (!IsHighRefreshValid())
        return;
    // Both sides are counted in whole multiples of 60: a limit of 3846 gives 64, so 3900 (65)
    // drops to 3840 and 3840 stays. The refresh is never raised here.
    const int a = HR_GetMaxBaseRefreshForMulti(4) / 60;
    const int c = Nearest(double(hrBaseRefresh)) / 60;
    if (a < c) {
        hrBaseRefresh = float(a * 60);
        SetModified(true);
    }
}

void CHWParamRcvGeneral::UpDateBaseRefresh()
{
    const int c = Nearest(double(hrBaseRefresh)) / 60;
    // Unlike UpdateForHighRefresh, this method runs whatever the mode, tries a longer OE for
    // double-buffered and MBI5124 scans, and leaves the modified mark alone.
    const int oe = (IsDoubleBufScan() || IsMBI5124Scan()) ? 8 : 4;
    const int a = HR_GetMaxBaseRefreshForMulti(oe) / 60;
    if (a < c)
        hrBaseRefresh = float(a * 60);
}
