// Parameter set: the refresh rate and brightness efficiency of the card
// (by chip family, vendor library, high-refresh timing or the generic frame
// time), their display forms and the PWM line length.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "chip/AXS6018Lib.h"
#include "chip/SC6618Lib.h"
#include "chip/SC6618MultiLib.h"
#include "chip/SC6660Lib.h"
#include "chipcalc/ChipMath.h"
#include "chipcalc/ChipTimingCalculator.h"
#include "chipcalc/scan/ScanCalculator.h"
#include "tqcommon/WideMath.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Chips whose refresh comes from the line-timing refresh (CalRefreshFreqForAccurate).
bool IsAccurateRefreshChip(int id)
{
    // Both ends of a range are inclusive, and a single id is a range of one. CalRefreshFreq tests
    // these ids before its switch, so an id added here no longer reaches a case of its own there.
    static const struct {
        int first, last;
    } kRanges[] = {
        {16, 31},   {42, 47},   {52, 55},   {57, 59},   {64, 65},   {71, 71},   {80, 81},   {83, 83},
        {86, 86},   {114, 114}, {116, 117}, {119, 119}, {124, 124}, {129, 133}, {137, 137}, {139, 139},
        {187, 187}, {191, 191}, {193, 194}, {196, 207}, {210, 210}, {214, 215}, {218, 218}, {221, 224},
        {226, 229}, {232, 232}, {242, 242}, {245, 245}, {249, 249}, {253, 253}, {256, 258}, {260, 261},
        {269, 269}, {272, 273}, {277, 277}, {280, 280}, {282, 282}, {293, 293}, {295, 295}, {298, 300},
        {302, 303}, {309, 309},
    };
    for (const auto& r : kRanges) {
        if (id >= r.first && id <= r.last)
            return true;
    }
    return false;
}

bool IsSC6618MultiFamily(int id)
{
    return (id >= 96 && id <= 101) || id == 147 || (id >= 149 && id <= 159) || id == 190 || id == 284;
}

void Put(float* effic, float value)
{
    // Callers that want only the rate pass null, as GetShowRefreshFreq does.
    if (effic)
        *effic = value;
}

float Capped(double value)
{
    return float(std::min(value, 1.0));
}

// A refresh computed in double precision as the unsigned 32-bit result.
unsigned int ToRefresh(double value)
{
    // The negated test also catches NaN, which fails every comparison. Together with the upper
    // limit it keeps the cast in range, since casting an out-of-range double to unsigned is
    // undefined.
    if (!(value > 0.0))
        return 0;
    if (value >= 4294967295.0)
        return UINT_MAX;
    return static_cast<unsigned int>(value);
}

// The 24-bit duration of scan-table step i (0 beyond the stored steps).
uint32_t StepDuration(const SScanTable& table, int i)
{
    if (i < 0 || i > 230)
        return 0;
    // A step takes four bytes, and byte 0 is not part of the duration. Bytes 1 to 3 holding 1, 2,
    // 3 give 65536 + 512 + 3 = 66051.
    const uint8_t* step = table.fieldRecords + 4 * i;
    return uint32_t(step[1]) << 16 | uint32_t(step[2]) << 8 | step[3];
}

// Sum of the step durations over the table's refresh groups (the first 33
// groups carry their step ranges).
double SumGroupDurations(const SScanTable& table)
{
    // The step ranges are read by raw offset: from byte 960 on, each group has one byte for its
    // first step and one for its last. A change to the layout of SScanTable has to be carried over
    // to this offset.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&table);
    double sum = 0.0;
    const int groups = std::min<int>(table.subFrameCount, 33);
    for (int g = 0; g < groups; ++g) {
        const int first = bytes[960 + 2 * g];
        const int last = bytes[960 + 2 * g + 1];
        // The last step is included, and a group whose last step lies before its first adds
        // nothing.
        for (int i = first; i <= last && i <= 230; ++i)
            sum += StepDuration(table, i);
    }
    return sum;
}

} // namespace

unsigned int CHWParamRcvGeneral::CalRefreshFreq(float* effic)
{
    // The order of the tests decides the result: high-refresh timing wins over the chip type, then
    // come the line-timing chips, the chips with their own case, the SC6618 multi family, and last
    // the generic frame time.
    if (IsHighRefreshValid())
        return CalHighRefreshFreq(effic);

    const int id = GetChipType();
    if (IsAccurateRefreshChip(id)) {
        const int refresh = CalRefreshFreqForAccurate(effic);
        // A failure code is no rate: the card shows 0 Hz, not the code read
        // as an unsigned number.
        if (refresh < 0) {
            Put(effic, 0.0f);
            return 0;
        }
        return unsigned(refresh);
    }

    switch (id) {
    case 39:  // MBI6023
    case 275: // MBI6033
        // The efficiency is not written on this path, so the caller's starting value stands. The
        // other fixed-rate returns of 3840 behave the same way.
        return 23437;
    case 48: // MY9221
    case 89: // MY9235
        Put(effic, 1.0f);
        // Two grey bits fewer mean about four times the rate: 1001 by default, 4004 at 14 bits,
        // 16016 at 12. From 12 to 8 bits it is sixteen times, 256250.
        switch (GetGrayLevel()) {
        case 8: return 256250;
        case 12: return 16016;
        case 14: return 4004;
        default: return 1001;
        }
    case 49: // MY9291
        Put(effic, 1.0f);
        switch (GetGrayLevel()) {
        case 8: return 512500;
        case 10:
        case 12: return 32031;
        case 14: return 8008;
        default: return 2002;
        }
    case 144:
    case 148: {
        if (!sc6660Lib) {
            Put(effic, 0.0f);
            return 0;
        }
        int percent = 0;
        int rate = 0;
        sc6660Lib->GetBrightUtilization(&percent);
        sc6660Lib->GetRefreshRate(&rate);
        Put(effic, 1.0f);
        // A negative rate is raised to 0 first, because as an unsigned number it would turn into a
        // huge one.
        return unsigned(std::max(rate, 0));
    }
    case 145:
    case 146: {
        if (!sc6618Lib) {
            Put(effic, 0.0f);
            return 0;
        }
        SScanTable table{};
        CalScanTalbeDefault(table);
        int percent = 0;
        int rate = 0;
        int second = 0;
        sc6618Lib->GetBrightUtilization6618(&percent);
        sc6618Lib->GetRefreshRate6618(&rate, &second);
        // The library reports a percentage, while callers of this method expect a fraction: 85
        // becomes 0.85.
        Put(effic, float(percent) / 100.0f);
        return unsigned(std::max(rate, 0));
    }
    case 263: { // AXS6018
        // This library is created on first use, whereas the SC6660 and SC6618 cases report 0 Hz
        // when theirs is absent.
        if (!axs6018Lib)
            CreateAXS6018Lib();
        int32_t words[14] = {};
        structParamAxs6018 param{};
        // The parameter block points at this local array, so it is valid only inside this case,
        // and the pointer has to be set before the block is handed on.
        param.words = words;
        GetAXS6018Param(&param);
        int rate = 0;
        axs6018Lib->axs6018_GetFreshFreq(&param, &rate, effic);
        // The library gets the caller's pointer directly, so its percentage is turned into a
        // fraction in place.
        if (effic)
            *effic /= 100.0f;
        return unsigned(std::max(rate, 0));
    }
    case 122: // GW6808
    case 267: // WDL3600A
    case 281: // ICND3100
        return 3840;
    default:
        break;
    }
    if (IsSC6618MultiFamily(id)) {
        if (!sc6618MultiLib) {
            Put(effic, 0.0f);
            return 0;
        }
        SScanTable table{};
        CalScanTalbeDefault(table);
        int list[100] = {};
        int rate = 0;
        int second = 0;
        int percent = 0;
        // The same list, rate and second pass through both list calls, so their order matters: the
        // rate returned is the one left after the second call.
        sc6618MultiLib->GetStartRefreshRateList(list, &rate, &second);
        sc6618MultiLib->GetBrightUtilization6619(&percent);
        sc6618MultiLib->GetRefreshRateList6619(list, &rate, &second);
        // The percentage is held to 0..100 before scaling, so 130 gives 1.0 and -5 gives 0.
        Put(effic, percent > 100 ? 1.0f : percent < 0 ? 0.0f : float(percent) / 100.0f);
        return unsigned(std::max(rate, 0));
    }
    if (GetChipTypeEx() == 287)
        return 3840;
    return CalGenericRefreshFreq(effic);
}

unsigned int CHWParamRcvGeneral::CalGenericRefreshFreq(float* effic)
{
    // The frame time is in nanoseconds, as the division of 1e9 shows: 250000 gives 4000 Hz.
    const int frame = GetOneFrameTime(minOEWidth, false);
    // A frame of no time (no grey bits and no dead time) has no refresh.
    double refresh = frame > 0 ? std::trunc(1e9 / frame) : 0.0;
    if (!IsPWMChip()) {
        // Scan method 1 repeats the frame in two-to-the-index segments: index 3 turns 4000 Hz into
        // 32000. Method 2 multiplies by the grey level instead.
        if (GetScanMethod_Low() == 1)
            refresh *= std::trunc(double(std::pow(2.0f, float(GetRefreshSegmentIndex()))));
        else if (GetScanMethod_Low() == 2)
            refresh *= GetGrayLevel();
    }
    const float t = float(frame);
    // luminanceLevelDec counts 8 ns ticks, hence the factor. With a frame of 9000 ns and 125 ticks
    // the dead time is 1000 ns and the efficiency 0.9.
    const float dead = float(8 * luminanceLevelDec);
    Put(effic, frame > 0 ? t / (t + dead) : 0.0f);

    // A result of -1 means the calculator has no rate of its own for the chip. Another value
    // replaces the rate but leaves the efficiency computed above.
    const int byChip = CChipTimingCalculator(this).CalRefreshFreqByChip();
    return byChip != -1 ? unsigned(byChip) : ToRefresh(refresh);
}

unsigned int CHWParamRcvGeneral::CalHighRefreshFreq(float* effic)
{
    const int n = GetScanMode();
    const int b = GetGrayLevel();
    const int k = GetRefreshSegmentIndex();
    const long long sclk = GetSerialClockFrequency();
    const long long dead = luminanceLevelDec;

    if (hrCalibrationMode) {
        SScanTable table{};
        CalScanTalbeForCalibration(table, hrCalibrationFactor);
        const long long c = table.subFrameCount;
        const long long g = 8LL * GetTranTimeWide() * c;
        // h is the whole frame in nanoseconds. With n = 32, b = 16, sclk = 6, dead = 10 and g =
        // 20000 it is 512 * 320 + 640000 + 2080 = 805920, and the return below gives 1e9 / 805920
        // * 16, cut to 19853.
        const double h = double(n * b * (8 * sclk + 8 * dead + 192)) + double(n * g) + 2080.0;
        Put(effic, float(double(g) / h * hrCalibrationFactor));
        const int byChip = CChipTimingCalculator(this).CalRefreshFreqByChip();
        return byChip != -1 ? unsigned(byChip) : ToRefresh(std::trunc(1e9 / h * b));
    }

    // Only the efficiency needs the scan table and the scan calculator, so a null pointer skips
    // all of that work.
    if (effic) {
        const double base = hrBaseRefresh;
        if (IsDoubleBufScan() || IsMBI5124Scan()) {
            // The shortest pulse is rounded to a multiple of 8: 100 becomes 104. Only a
            // double-buffer scan with flag 0x10 keeps the exact value.
            float oe = float(std::round(double(hrMinOE) / 8.0) * 8.0);
            if (IsDoubleBufScan() && (hrStyleFlags & 0x10))
                oe = hrMinOE;
            // The shortest pulse doubles with each grey bit. With b = 12, oe = 104, n = 32 and
            // base = 60 the lit time is 4096 * 104 * 32 * 60 = 817889280 ns per second, an
            // efficiency of about 0.82.
            const double d = std::ldexp(1.0, b) * double(oe);
            *effic = Capped(n * d * base / 1e9);
        } else if (IsFM6128Series()) {
            // A split of zero counts as one, since the card length is divided by it.
            const int split = GetSplitSegment() > 0 ? GetSplitSegment() : 1;
            CScanCalculator calc;
            // The calculator runs at a fixed 60 Hz, so its result is compared with 16666667, the
            // nanoseconds of one 60 Hz frame.
            const double lit = calc.CalRefreshFreq(60.0f, k + 1, n, GetCardScanLen() / split, (hrStyleFlags >> 4) & 1,
                                                   int(sclk), float(8 * dead), GetScanScaleRatio());
            *effic = Capped(lit / 16666667.0);
        } else {
            SScanTable table{};
            CalScanTalbeDefault(table);
            *effic = Capped(n * base * 8.0 * SumGroupDurations(table) / 1e9);
        }
    }
    const int byChip = CChipTimingCalculator(this).CalRefreshFreqByChip();
    if (byChip != -1)
        return unsigned(byChip);
    // Each segment adds one base rate: base 60 with k = 31 gives 1920.
    return ToRefresh(std::trunc(float(k + 1) * hrBaseRefresh));
}

int CHWParamRcvGeneral::CalRefreshFreqForAccurate(float* effic)
{
    double time = 1e8;
    double dark = 0.0;
    const int result = GetOneRefreshTimeNormalScanNoBlank(time, dark);
    // The negative code goes up unchanged and the efficiency is not written; CalRefreshFreq turns
    // both into 0.
    if (result < 0)
        return result;
    const int n = GetScanMode();
    // Blanking is added once per scan line, with 10 more ticks on a soft-sync PWM chip.
    const double blank = double(n) * (luminanceLevelDec + (IsSoftSyncPWMChip() ? 10 : 0));
    const double total = time + blank;
    // Times are in ticks of 8 ns, 1.25e8 to the second: a total of 32552 gives 3840 Hz.
    int refresh = total > 0.0 ? chipcalc::Trunc(std::round(1.25e8 / total)) : 0;

    CChipTimingCalculator calc(this);
    const int byChip = calc.CalRefreshFreqByChip();
    float ratio = 0.0f;
    if (IsPWMChip()) {
        // Integer division drops a PWM chip's rate to a multiple of 60: 3871 becomes 3840.
        refresh = refresh / 60 * 60;
        ratio = calc.CalRefreshFreqForAccurate(byChip);
    } else {
        // The lit share is what remains of the total after the blanking and the dark part.
        ratio = total > 0.0 ? float((total - blank - dark) / total) : 0.0f;
    }
    Put(effic, ratio);
    return byChip != -1 ? byChip : refresh;
}

unsigned int CHWParamRcvGeneral::GetShowRefreshFreq()
{
    if (!IsHighRefreshValid())
        return CalRefreshFreq(nullptr);
    const long long f = chipcalc::Round(hrBaseRefresh);
    // The division by 60 comes first and drops the remainder, so the displayed rate is a multiple
    // of 60. Base 125 with segment index 31 shows 2 * 32 * 60 = 3840, while CalHighRefreshFreq
    // computes 4000 by its base formula.
    return ToRefresh(double(f / 60 * (GetRefreshSegmentIndex() + 1) * 60));
}

float CHWParamRcvGeneral::GetShowBrightEffic()
{
    // The starting value of 1 is the answer for chips whose path leaves the efficiency unwritten.
    float effic = 1.0f;
    CalRefreshFreq(&effic);
    return effic;
}

int CHWParamRcvGeneral::GetPWMMaxLen(float frameRate)
{
    if (!IsPWMChip())
        return -1;
    // No chain length (no rate, or a library chip without its library) is
    // no line length either, not -16.
    const int chips = GetPWMMaxChipCount(frameRate);
    // A chip takes 16 points of the line: 24 chips make 384.
    return chips < 0 ? -1 : tq::SatInt(16LL * chips);
}

int CHWParamRcvGeneral::GetChipSendRegNum() const
{
    // ICN2055, ICN2065, and the ICN2053 in its ICND2153 form send five
    // register groups per data group.
    constexpr unsigned short kIcn2053 = 133, kIcn2055 = 193, kIcn2065 = 194, kIcnd2153 = 241;
    if (chipType == kIcn2055 || chipType == kIcn2065 || (chipType == kIcn2053 && chipTypeEx == kIcnd2153))
        return 5;
    return 1;
}

namespace {

constexpr unsigned short kChipMBI5264 = 228;

// Bits the module data path shifts for one frame: every scan line's grey
// values (8 bits each on the MBI5264, 16 otherwise) plus the register
// groups, three times over on a serial chip.
long long ModuleFrameBits(CHWParamRcvGeneral& p)
{
    const long long group = p.GetOneDataGroupDataLen();
    const long long bits = p.GetChipType() == kChipMBI5264 ? 8 : 16;
    // With a group of 256, 32 scan lines, 16 bits and one register group this is 131072 + 256 =
    // 131328 bits, or 393984 on a serial chip.
    long long b = group * p.GetScanMode() * bits + group * p.GetChipSendRegNum();
    if (p.GetSerialType() != 0)
        b *= 3;
    return b;
}

} // namespace

unsigned int CHWParamRcvGeneral::GetModuleMaxFrame()
{
    const unsigned short sclk = GetSerialClockFrequency();
    const long long b = ModuleFrameBits(*this);
    if (sclk == 0 || b <= 0)
        return 0;
    // The serial clock setting divides 125 MHz. A setting of 10 gives 12.5 million bits per
    // second, which at 131328 bits per frame is 95 whole frames.
    float frames = 125.0f / float(sclk) * 1e6f / float(b);
    // ModuleFrameBits counts only 8 bits per value for this chip; halving brings the result close
    // to that of a 16-bit count.
    if (chipType == kChipMBI5264)
        frames /= 2.0f;
    return unsigned(std::floor(frames));
}

unsigned int CHWParamRcvGeneral::GetModuleMinDCLK(int frames)
{
    const long long b = ModuleFrameBits(*this);
    if (frames <= 0 || b <= 0)
        return 0;
    float dclk = 1.25e8f / (float(b) * float(frames));
    if (chipType == kChipMBI5264)
        dclk /= 2.0f;
    // This reverses GetModuleMaxFrame. Rounding down picks the faster clock, so the wanted frames
    // still fit: 60 frames of 131328 bits give 15.86, cut to 15, and a setting of 15 allows 63
    // frames.
    return unsigned(std::floor(dclk));
}
