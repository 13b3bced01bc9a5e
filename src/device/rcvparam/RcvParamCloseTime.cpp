// Parameter set: close (blanking) time between scan lines, the extra close
// time of high-refresh mode, the HX6158H dark time and the blanking split.
//
// Rates and ratios are floats a file or a caller sets: their conversions to
// int saturate (NaN gives 0) and the sums and differences of the results are
// taken in 64 bits, so no setting leaves the int range undefined.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "chipcalc/ChipMath.h"
#include "chipcalc/scan/GraySegTable.h"
#include "chipcalc/scan/ScanCalculator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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
    return chipcalc::Round(v); // halves away from zero
}

} // namespace

// Builds the close time from one of two sources, adds the MBI5254 part and then applies the
// minimum of the decoding chip. The minimums compare the low 16 bits, while the value passed on
// keeps its full width.
unsigned int CHWParamRcvGeneral::GetRcvtCloseTime()
{
    const int kind = decodingChipType;
    unsigned int t = 0;
    if (IsHasSL9739() || kind == kDecSL9737 || kind == kDecSL9736 || kind == kDecSL9735 || kind == kDecSL9737_1
        || GetChipType() == 203) {
        // These decoders take their close time as the sum of four separate phases, so
        // luminanceLevelDec and the high-refresh addition play no part.
        t = unsigned(GetCloseTimeEnable4051()) + GetCloseTimeSwitch() + GetCloseTimeDisable4051() + GetCloseTimeEnd();
    } else {
        t = unsigned(int64_t(luminanceLevelDec) + GetAddCloseTime());
    }
    // Added before the minimums, so it counts towards reaching them.
    if (IsMBI5254Series())
        t += chipControl.bytes[14];
    // Raises the time to at least 125 ahead of the switch, so the lower minimums there no longer
    // matter for it.
    if (((decodingICNum & 0x01) && IsNotHasOtherDecodingChip()) || kind == kDecICN2013)
        t = (t & 0xFFFFu) < 125u ? 125u : t;

    const bool raised = (decodingFlags & 0x04) != 0;
    const unsigned low = t & 0xFFFFu;
    switch (kind) {
    // The minimum is 38, or 63 with the raised flag. A time of 40 passes the first test and is
    // lifted to 63 by the second only when the flag is set.
    case kDecICN2018:
        if (IsHasICN2018() && low <= 37)
            return raised ? 63 : 38;
        return (raised && low <= 62) ? 63 : t;
    // This decoder takes the time as it is, even with the raised flag set.
    case kDecGM5018:
        return t;
    case kDecRT5990:
        return low <= 62 ? 63 : t;
    default:
        // The D7266 ends at 88 or more with or without the flag; the other decoders get 63, and
        // only when it is set.
        if (raised && low <= 62)
            return kind == kDecD7266 ? 88 : 63;
        if (low <= 87 && kind == kDecD7266)
            return 88;
        return t;
    }
}

// Spreads the time left over at the base refresh rate across the lines and subframes of
// high-refresh mode. The answer is 0 when the mode doesn't apply, and it is negative when the
// segments need more time than the rate leaves.
int CHWParamRcvGeneral::GetAddCloseTime()
{
    // The negated comparison also turns away a NaN rate, which a plain "less than" would let
    // through.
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
    // CalSegmentTime gets the zeroed segment table first, and CalGraySegTable then works from it,
    // so the two calls can't change places.
    const float p = calc.CalSegmentTime(segments, GetGrayLevel(), hrMinOE, scanLen, sclk,
                                        float(8 * luminanceLevelDec), n, HR_GetHighRefreshStyle(), &segTable);
    calc.CalGraySegTable(&table, &segTable);
    const int c = table.subFrameCount;
    if (c == 0)
        return 0;
    // The rate loses its fraction here: 60.9 is calculated as 60.
    const float q = calc.CalLineTime(chipcalc::Trunc(hrBaseRefresh), scanLen, segments);
    // The factor 0.125 turns nanoseconds into 8 ns ticks. With 64000 ns left, 16 scans and 10
    // subframes, each line gets 400 ns or 50 ticks. Both divisors were checked for zero above.
    const float v = (q - p) / float(n * c) * 0.125f;
    return Nearest(double(v));
}

int CHWParamRcvGeneral::GetHX6158BKTime()
{
    if (decodingChipType != kDecHX6158H)
        return 0;
    // The low five bits give steps of 40, from 40 to 1280; a field of 4 gives 200.
    return ((decodingICNum & 0x1F) + 1) * 40;
}

// Checks the split of the close time and also stores it. On true the open ratio is updated, and
// the tail and shift ratios may be adjusted to make the split fit; on false all three keep their
// old values.
bool CHWParamRcvGeneral::IsBlankingOpenLevelValid()
{
    const int v = GetBlankingOpenLevel();
    const SChipCustom custom = GetChipCustom();
    // A 15-bit number, high byte first, with the top bit masked out.
    const int e = (custom.bytes[0] * 256 + custom.bytes[1]) & 0x7FFF;
    const int F = int(GetRcvtCloseTime() & 0xFFFFu);
    // Without a close time there is no split to keep.
    if (F == 0)
        return false;

    const float g = float(double(e) * v / F);
    // L is where the open part ends, O where the tail begins and t the shift point between them.
    // With F = 200, an open ratio of 0.25, a tail of 0.25 and a shift of 0.5 they are 50, 150 and
    // 100.
    const int64_t L = Nearest(double(g * float(F)));
    float tail = blankingTailRatio;
    int64_t O = Nearest(double((1.0f - tail) * float(F)));
    const int64_t t = L + Nearest(double(float(O - L) * blankingShiftRatio));
    // The smallest gap allowed between the shift point and the tail.
    const int64_t u = decodingChipType == kDecICN2013 ? 64 : 16;

    // In the example above the gap is 50, enough for a limit of 16 but not for the ICN2013 with
    // 64.
    if (O - t >= u) {
        blankingOpenRatio = g;
        return true;
    }
    // The tail begins too early to leave room for the gap, so it is shortened until it begins u
    // after the shift point. With F = 200, t = 0 and u = 16 the new O is 16.
    if (O < u) {
        tail = 1.0f - float(t + u) / float(F);
        O = Nearest(double((1.0f - tail) * float(F)));
    } else if (O - L < u) {
        return false;
    }
    // The ticks between the open part and the tail. This is the last check that can fail, so the
    // ratios are stored only after it.
    const int denominator = chipcalc::Trunc(double(float(F) * (1.0f - g - tail)));
    if (denominator == 0)
        return false;
    blankingTailRatio = tail;
    // Moves the shift point back to u before the tail: the example with u = 64 gives (150 - 64 -
    // 50) / 100 = 0.36.
    blankingShiftRatio = float((O - u) - L) / float(denominator);
    blankingOpenRatio = g;
    return true;
}

// --- register-defined dark time -------------------------------------------------

namespace {

// GCLK multiplier of the MBI5754/MBI5759 DLL by its three-bit setting.
int DllMultiplier(int setting)
{
    static constexpr int kBySetting[5] = {12, 14, 16, 18, 20};
    // The callers mask the setting to three bits, so 5 to 7 are what falls back to 16.
    return setting < 5 ? kBySetting[setting] : 16;
}

// Ticks of a dark time of `cycles` GCLK periods of t ns, less 8 x a ns.
int DarkTicks(double cycles, double t, int a)
{
    // The argument a is in 8 ns ticks: 100 cycles of 20 ns less 50 ticks leave 1600 ns, which is
    // 200 ticks.
    return chipcalc::Trunc((cycles * t - 8.0 * a) * 0.125);
}

} // namespace

// Calculates the dark time from the chip registers for four MBI families and returns 0 for the
// others. The first three subtract a; the MBI5265 branch doesn't use it.
int CHWParamRcvGeneral::GetRcvtCloseTimeBySpecialMethod(unsigned short a)
{
    const SChipCustomPlus plus = GetChipCustomPlus();
    const uint8_t* P = plus.bytes;
    const int sclk = GetSerialClockFrequency();
    const int shift = shiftTime;
    // Without a DCLK setting there is no GCLK period to count.
    if (sclk == 0)
        return 0;
    int scramble = 0;
    int gclk = 0;
    // Called inside the branches, so the scramble and GCLK lookup runs only for families that
    // count it.
    const auto gclkCount = [&]() {
        GetChipScrambleAndGclk(scramble, gclk);
        return double(gclk);
    };

    if (IsMBI5264Series()) {
        const double num = std::max(2, 2 * (P[48] & 0x3F) + (P[49] >> 7));
        const double den = std::max(2, (P[49] >> 2) & 0x1F) * double(1 << (~P[49] & 3));
        // f is the GCLK in MHz by the same register formula that GetGclkClockFrequencyByChip uses
        // for its display; the two have to change together.
        const double f = num / den * 125.0 / (2.0 * sclk);
        const double t = 1000.0 / f;
        // Each field has ten bits, the upper two in the first byte, and is stored one lower than
        // its count: bytes 1 and 43 mean 256 + 43 + 1 = 300 cycles.
        const double cycles = ((P[36] & 3) * 256 + P[37] + 1) + ((P[42] & 3) * 256 + P[43] + 1) + gclkCount() + shift;
        return DarkTicks(cycles, t, a);
    }
    if (IsMBI5754SeriesDLLMode()) {
        if ((P[0] & 3) != 2)
            return 0;
        const float f = 125.0f / float(sclk) * 0.5f * float(DllMultiplier((P[55] >> 2) & 7)) / float((P[18] & 7) + 1);
        const double t = double(1000.0f / f);
        const double cycles = ((P[36] & 3) * 256 + P[37] + 1) + ((P[42] & 3) * 256 + P[43] + 1) + gclkCount() + shift;
        return DarkTicks(cycles, t, a);
    }
    if (IsMBI5759SeriesDLLMode()) {
        // A set bit 4 or 5 in byte 4 means no dark time here. The low bits of that byte belong to
        // the second field below, which like the first has no added 1.
        if (P[4] & 0x30)
            return 0;
        const float f = 125.0f / float(sclk) * 0.5f * float(DllMultiplier((P[15] >> 2) & 7));
        const double t = double(1000.0f / f);
        const double cycles = ((P[2] & 3) * 256 + P[3]) + ((P[4] & 3) * 256 + P[5]) + gclkCount() + shift;
        return DarkTicks(cycles, t, a);
    }
    if (IsMBI5265Series()) {
        const SChipCustom custom = GetChipCustom();
        const uint8_t* C = custom.bytes;
        int k = P[0] & 0x1F;
        // The multiplier is at least 16, and a zero divider resets it to 16 too. This has to run
        // before k itself is changed from 0 to 1.
        int i = P[1];
        if (k == 0 || i < 16)
            i = 16;
        if (k == 0)
            k = 1;
        // The period in nanoseconds, based on half the DCLK: a setting of 10 with k = 1 and i = 16
        // gives 160 / 16 = 10 ns.
        const float t = 1000.0f * 2.0f * float(sclk) / 125.0f * float(k) / float(i);
        const int l = (C[8] & 3) * 256 + C[9];
        const int q = C[15];
        // Two 2-bit codes of byte 3 each scale 64 by 8, 4, 2 or 1, so w runs from 64 to 4096;
        // codes 1 and 2 give 64 x 4 x 2 = 512.
        const int w = int(std::trunc(std::trunc(64.0 * std::ldexp(1.0, 3 - ((C[3] >> 5) & 3)))
                                     * std::ldexp(1.0, 3 - ((C[3] >> 2) & 3))));
        const int m = (C[8] >> 2) & 0x1F;
        const int d = std::max({(P[42] >> 2) & 0x1F, (P[44] >> 2) & 0x1F, (P[46] >> 2) & 0x1F});
        const double cycles = double(shift + std::max(l, 3) + 1 + std::max(q, 3) + 1 + w + std::max(m, d));
        // Rounds up to a whole tick, where DarkTicks truncates.
        return chipcalc::Trunc(std::ceil(0.125 * double(t) * ((C[14] & 3) + 1) * cycles));
    }
    return 0;
}
