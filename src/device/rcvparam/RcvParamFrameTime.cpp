// Parameter set: the refresh helpers that need no scan table: the shift
// time of one line, the time of one frame and the spare time per grey bit;
// and the largest card scan length the high-refresh timing allows.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "chipcalc/scan/ScanCalculator.h"
#include "chipcalc/scan/ScanCaliculatorEx.h"
#include "tqcommon/WideMath.h"

#include <climits>
#include <cmath>
#include <cstring>

// The module's pixels per scan line and the modules along the line come from
// files and cards as 16-bit values: their product leaves the int range.
long long CHWParamRcvGeneral::GetLineShiftLengthWide()
{
    const long long n = GetScanMode() > 0 ? GetScanMode() : 1;
    const long long split = GetSplitSegment() > 0 ? GetSplitSegment() : 1;
    const long long p = (long long)moduleWidth * moduleHeight / n;
    const long long count = GetModuleCountInLineDir();
    return p == 0 ? count / split : count * p / split;
}

int CHWParamRcvGeneral::GetLineShiftLength()
{
    return tq::SatInt(GetLineShiftLengthWide());
}

long long CHWParamRcvGeneral::GetTranTimeWide()
{
    long long length = GetCardScanLenExtra();
    if (IsNormalChipSerail())
        length *= 3;
    const long long split = GetSplitSegment() > 0 ? GetSplitSegment() : 1;
    return (length / split) * (long long)GetSerialClockFrequency();
}

int CHWParamRcvGeneral::GetTranTime()
{
    return tq::SatInt(GetTranTimeWide());
}

int CHWParamRcvGeneral::GetOneFrameTime(int oe, bool noBlank)
{
    long long d = GetSerialClockFrequency();
    if (!IsNormalChipInclueSerail() && !Is1812_1804Type() && !IsUCSChipSerail()) {
        const SChipCustom custom = GetChipCustom();
        if (custom.bytes[0] & 0x80)
            d = (custom.bytes[0] * 256 + custom.bytes[1]) & 0x7FFF;
    }
    const long long s = GetLineShiftLengthWide();
    const int b = GetGrayLevel();
    const long long n = GetScanMode();
    // Held at the 64-bit limits on the way: long lines at a slow clock and
    // deep grey levels go past them before the int limit below is applied.
    long long total = 0;
    if (Is8nsOeEnable()) {
        const long long w = tq::SatMul64(s, d);
        long long sum = 0;
        for (int i = 0; i < b; ++i) {
            const long long lit = tq::SatShl64(oe, i);
            sum = tq::SatAdd64(sum, lit > w ? lit : w);
        }
        if (!noBlank)
            sum = tq::SatAdd64(sum, luminanceLevelDec);
        total = tq::SatMul64(tq::SatMul64(8, sum), n);
    } else {
        long long sum = 0;
        for (int i = 0; i < b; ++i) {
            const float lit = std::ldexp(1.0f, i) * float(oe);
            sum = tq::SatAdd64(sum, float(s) >= lit ? s : tq::SaturateDoubleTo<long long>(std::trunc(lit)));
        }
        if (!noBlank)
            sum = tq::SatAdd64(sum, luminanceLevelDec);
        total = tq::SatMul64(tq::SatMul64(tq::SatMul64(8, d), sum), n);
    }
    // Deep grey levels with long OE times do not fit 32 bits: the largest
    // time stands for them.
    return tq::SatInt(total);
}

int CHWParamRcvGeneral::CalDelta(int refresh)
{
    const int n = GetScanMode();
    const int b = GetGrayLevel();
    // No rate, scan count or grey depth leaves nothing to divide: no spare time.
    if (refresh <= 0 || n == 0 || b == 0)
        return 0;
    const float w = float(GetLineShiftLengthWide()) * float(GetSerialClockFrequency());
    float u = 0.0f;
    for (int i = 0; i < b; ++i) {
        const float lit = std::ldexp(1.0f, i) * float(minOEWidth);
        u += w >= lit ? w : std::trunc(lit);
    }
    const double spare = (1.25e8 / refresh - double(u) * n) / n / b;
    // Lines longer than a refresh period leave less than the int range.
    return tq::SatInt(tq::SaturateDoubleTo<long long>(std::floor(spare)) - 36);
}

unsigned short CHWParamRcvGeneral::GetMaxCardScanLenEx()
{
    const int rate = int(std::trunc(hrBaseRefresh));
    const int segments = GetRefreshSegmentIndex() + 1;
    const int n = GetScanMode();
    if (IsDoubleBufScan()) {
        SScanTableEx table{};
        table.bytes[0] = 0x80;
        table.bytes[9] = 1;
        table.bytes[12] = 3;
        float x = 0.125f * hrMinOE;
        if (!(hrStyleFlags & 0x10))
            x = std::ceil(x);
        CScanCaliculatorEx calc;
        calc.InitTable(&table, segments, GetGrayLevel(), x);
        const int oe = calc.CalScanTable(&table, rate, n, float(8 * GetLuminanceLevelDec()));
        if ((table.bytes[9] & 0x07) == 1) {
            table.bytes[13] = uint8_t((oe >> 8) & 0xFF);
            table.bytes[14] = uint8_t(oe & 0xFF);
        }
        const long long length = calc.GetMaxCardScanLen(&table);
        const long long sclk = GetSerialClockFrequency();
        if (sclk == 0)
            return 0;
        return tq::SaturateTo<uint16_t>((length + GetLuminanceLevelDec()) / (2 * sclk));
    }
    CScanCalculator calc;
    return tq::SaturateTo<uint16_t>(calc.GetMaxCardScanLenEx(rate, segments, HR_GetHighRefreshStyle(), GetGrayLevel(),
                                                             GetSerialClockFrequency(),
                                                             8.0f * float(GetLuminanceLevelDec()), n));
}
