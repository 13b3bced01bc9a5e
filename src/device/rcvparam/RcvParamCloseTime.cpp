// Parameter set: close (blanking) time between scan lines, the extra close
// time of high-refresh mode, the HX6158H dark time and the blanking split.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "rcvlayout/scan/GraySegTable.h"
#include "rcvlayout/scan/ScanCalculator.h"

#include <algorithm>
#include <cmath>

namespace {

// Decoding-chip type codes met here.
constexpr int kDecICN2013 = 2;
constexpr int kDecICN2018 = 3;
constexpr int kDecSL9737 = 6;
constexpr int kDecHX6158H = 9;
constexpr int kDecD7266 = 14;
constexpr int kDecSL9736 = 16;
constexpr int kDecSL9735 = 18;
constexpr int kDecGM5018 = 19;
constexpr int kDecSL9737_1 = 25;
constexpr int kDecRT5990 = 27;

int Nearest(double v)
{
    return int(std::round(v)); // halves away from zero
}

} // namespace

unsigned int CHWParamRcvGeneral::GetRcvtCloseTime()
{
    const int kind = decodingChipType;
    unsigned int t = 0;
    if (IsHasSL9739() || kind == kDecSL9737 || kind == kDecSL9736 || kind == kDecSL9735 || kind == kDecSL9737_1
        || GetChipType() == 203) {
        t = unsigned(GetCloseTimeEnable4051()) + GetCloseTimeSwitch() + GetCloseTimeDisable4051() + GetCloseTimeEnd();
    } else {
        t = unsigned(int(luminanceLevelDec) + GetAddCloseTime());
    }
    if (IsMBI5254Series())
        t += chipControl.bytes[14];
    if (((decodingICNum & 0x01) && IsNotHasOtherDecodingChip()) || kind == kDecICN2013)
        t = (t & 0xFFFFu) < 125u ? 125u : t;

    const bool raised = (decodingFlags & 0x04) != 0;
    const unsigned low = t & 0xFFFFu;
    switch (kind) {
    case kDecICN2018:
        if (IsHasICN2018() && low <= 37)
            return raised ? 63 : 38;
        return (raised && low <= 62) ? 63 : t;
    case kDecGM5018:
        return t;
    case kDecRT5990:
        return low <= 62 ? 63 : t;
    default:
        if (raised && low <= 62)
            return kind == kDecD7266 ? 88 : 63;
        if (low <= 87 && kind == kDecD7266)
            return 88;
        return t;
    }
}

int CHWParamRcvGeneral::GetAddCloseTime()
{
    if (!IsHighRefreshValid() || hrCalibrationMode || !(hrBaseRefresh >= 60.1f))
        return 0;
    if (IsDoubleBufScan() || IsMBI5124Scan())
        return 0;
    const int n = GetScanMode();
    if (n == 0)
        return 0;

    const int segments = GetRefreshSegmentIndex() + 1;
    const int sclk = GetSerialClockFrequency();
    const int scanLen = GetCardScanLenExtra();
    SScanTable table{};
    SGraySegTable segTable{};
    CScanCalculator calc;
    const float p = calc.CalSegmentTime(segments, GetGrayLevel(), hrMinOE, scanLen, sclk,
                                        float(8 * luminanceLevelDec), n, HR_GetHighRefreshStyle(), &segTable);
    calc.CalGraySegTable(&table, &segTable);
    const int c = table.subFrameCount;
    if (c == 0)
        return 0;
    const float q = calc.CalLineTime(int(std::trunc(hrBaseRefresh)), scanLen, segments);
    const float v = (q - p) / float(n * c) * 0.125f;
    return Nearest(double(v));
}

int CHWParamRcvGeneral::GetHX6158BKTime()
{
    if (decodingChipType != kDecHX6158H)
        return 0;
    return ((decodingICNum & 0x1F) + 1) * 40;
}

bool CHWParamRcvGeneral::IsBlankingOpenLevelValid()
{
    const int v = GetBlankingOpenLevel();
    const SChipCustom custom = GetChipCustom();
    const int e = (custom.bytes[0] * 256 + custom.bytes[1]) & 0x7FFF;
    const int F = int(GetRcvtCloseTime() & 0xFFFFu);
    // Without a close time there is no split to keep.
    if (F == 0)
        return false;

    const float g = float(double(e) * v / F);
    const int L = Nearest(double(g * float(F)));
    float tail = blankingTailRatio;
    int O = Nearest(double((1.0f - tail) * float(F)));
    const int t = L + Nearest(double(float(O - L) * blankingShiftRatio));
    const int u = decodingChipType == kDecICN2013 ? 64 : 16;

    if (O - t >= u) {
        blankingOpenRatio = g;
        return true;
    }
    if (O < u) {
        tail = 1.0f - float(t + u) / float(F);
        O = Nearest(double((1.0f - tail) * float(F)));
    } else if (O - L < u) {
        return false;
    }
    const int denominator = int(std::trunc(double(float(F) * (1.0f - g - tail))));
    if (denominator == 0)
        return false;
    blankingTailRatio = tail;
    blankingShiftRatio = float((O - u) - L) / float(denominator);
    blankingOpenRatio = g;
    return true;
}
