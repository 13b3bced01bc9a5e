// Display-time ratio: the share of every refresh the chips spend lit, by
// chip family. This file holds the dispatch and the rules that count the
// GCLK cycles of one refresh; the line-timing rules are beside it.
#include "chipcalc/ChipCurrentFields.h"
#include "chipcalc/ChipMath.h"
#include "chipcalc/ChipTimingCalculator.h"

#include "TQHVNDevice/ChipCustom.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace chipcalc;

namespace {

// Works out which share of the time the LEDs are lit and leaves it in m_fDisplayRatio.
// CalRefreshFreqForAccurate is the way in: it rejects chips out of range, answers 1 for a fixed
// set, then tries DisplayRatioByGclk and, if that does not know the chip, DisplayRatioByTiming.
// Both return whether they handled the chip and pass the share through the member instead of a
// result. A typical case derives the GCLK cycles of one refresh from register bits and the scan
// count, and StoreGclkRatio turns them into time; StoreRatio keeps the outcome between 0 and 1.
bool Bit(int byte, int n) { return ((byte >> n) & 1) != 0; }

// Only the low two bits of the selector count, so callers may pass a whole shifted byte. The list
// must hold four values, since its length is not checked.
double Pick(int selector, std::initializer_list<int> values) { return double(values.begin()[selector & 3]); }

} // namespace

// Clamps to the range 0 to 1; an infinite ratio therefore becomes 1.
void CChipTimingCalculator::StoreRatio(double ratio)
{
    // 0 / 0 and the like give no share at all, not whatever the clamp makes
    // of NaN.
    if (std::isnan(ratio) || ratio < 0.0)
        ratio = 0.0;
    else if (ratio > 1.0)
        ratio = 1.0;
    m_fDisplayRatio = float(ratio);
}

// n is the number of GCLK cycles in one refresh. 125 / divider is the clock in MHz, so n over 1000
// times that is milliseconds, and times refresh / 1000 it is a share of a second. 8192 cycles at
// divider 10 take 0.655 ms; at 960 refreshes that is about 0.63.
void CChipTimingCalculator::StoreGclkRatio(double n, int divider, int refresh)
{
    if (divider == 0) {
        m_fDisplayRatio = 0.0f;
        return;
    }
    StoreRatio(double(float(n * (1.0 / ((125.0 / divider) * 1000.0)) * refresh / 1000.0)));
}

// Returns the lit share, not a frequency, or -1 for a chip without a rule. The -1 paths store no
// ratio here, so m_fDisplayRatio must not be read as the answer after one.
float CChipTimingCalculator::CalRefreshFreqForAccurate(int refresh)
{
    const int chip = m_pParam->GetChipType();
    if (chip < 16 || chip > 309)
        return -1.0f;
    if (In(chip, {21, 22, 23, 26, 53, 58, 59, 215, 260})) {
        m_fDisplayRatio = 1.0f;
        return 1.0f;
    }
    // The order matters: the timing rules run only when the cycle rules return false.
    if (!DisplayRatioByGclk(chip, refresh) && !DisplayRatioByTiming(chip, refresh))
        return -1.0f;
    return m_fDisplayRatio;
}

bool CChipTimingCalculator::DisplayRatioByGclk(int chip, int f)
{
    const SChipCustom c = m_pParam->GetChipCustom();
    const SChipCustomPlus p = m_pParam->GetChipCustomPlus();
    const double s = Scan();
    // Two different dividers are in play; each case below has to use the one that drives its
    // chip's GCLK.
    const int d = GclkDivider();
    const int custom = CustomDivider();
    const bool b36 = Bit(c.bytes[3], 6);
    const bool b82 = Bit(c.bytes[8], 2);
    const int k2 = (c.bytes[2] >> 5) & 3;
    const int ex = m_pParam->GetChipTypeEx();

    if (In(chip, {47, 131, 196, 197, 202, 227, 258, 261})) {
        // Checked before the chip, so an extended type of 138 overrides the chip 261 rule as well.
        if (ex == 138) {
            StoreGclkRatio(Pick(k2, {1025, 513, 257, 129}) * s, d, f);
        } else if (chip == 261) {
            const int e = CFD455AGclkExponent();
            // The first scan line is 16 cycles longer than the others. With e = 9 and 8 scan lines
            // this is 545 + 7 * 529 = 4248 cycles.
            StoreGclkRatio(double((1 << e) + 33) + (s - 1) * double((1 << e) + 17), d, f);
        } else {
            double n = 512 * s;
            // Each of the two bits halves the count, so with both set 512 cycles per scan line
            // become 128.
            if (b36)
                n /= 2;
            if (b82)
                n /= 2;
            StoreGclkRatio(n, d, f);
        }
        return true;
    }

    switch (chip) {
    case 16: case 29: case 81: case 83:
        StoreGclkRatio(1024 * s, custom, f);
        return true;
    case 46: case 82:
        StoreGclkRatio((Bit(c.bytes[3], 3) ? 512 : 1024) * s, custom, f);
        return true;
    case 17: case 19: case 31: case 44:
        StoreGclkRatio(1024 * s, d, f);
        return true;
    case 18:
        StoreGclkRatio((b36 ? 512 : 1024) * s, d, f);
        return true;
    case 20: case 24: case 25: case 57:
        StoreGclkRatio((Bit(c.bytes[2], 0) ? 128 : 512) * s, d, f);
        return true;
    case 27: case 28: case 42: case 52: {
        // A gray level other than 14 or 16 keeps n at 0, which stores a share of 0 but still
        // counts as handled.
        double n = 0;
        const int gray = m_pParam->GetGrayLevel();
        if (gray == 14)
            n = (b36 ? 256 : 512) * s;
        else if (gray == 16)
            n = (b36 ? 512 : 1024) * s;
        StoreGclkRatio(n, d, f);
        return true;
    }
    case 30: case 43: case 45: case 55: case 130: case 242:
        // The two-bit code halves the total up to three times: 8 scan lines with code 2 give 8192
        // >> 2 = 2048.
        StoreGclkRatio(double((1024 * static_cast<long long>(Scan())) >> ((c.bytes[2] >> 3) & 3)), custom, f);
        return true;
    case 54:
        StoreGclkRatio((Bit(c.bytes[8], 0) ? 128 : 512) * s, d, f);
        return true;
    case 64:
        StoreGclkRatio(((c.bytes[8] & 3) ? 256 : 512) * s, d, f);
        return true;
    case 65: {
        double n = 1024 * s;
        for (bool b : {Bit(c.bytes[3], 7), b36, b82})
            if (b)
                n /= 2;
        StoreGclkRatio(n, custom, f);
        return true;
    }
    case 86: case 221: case 253: case 277:
        // Selector 0 is the shortest setting here, whereas for chip 198 below it is the longest;
        // the other three entries agree.
        StoreGclkRatio(Pick(k2, {67, 515, 259, 131}) * s, d, f);
        return true;
    case 198:
        StoreGclkRatio(Pick(k2, {1027, 515, 259, 131}) * s, d, f);
        return true;
    case 222:
        // Selectors 0 and 1 have no cycle count and end in a share of 0.
        StoreGclkRatio(Pick(k2, {0, 0, 257, 129}) * s, d, f);
        return true;
    case 137:
        StoreGclkRatio(4096 * s, d, f);
        return true;
    case 139:
        StoreGclkRatio(Pick(c.bytes[8], {513, 257, 129, 65}) * s, d, f);
        return true;
    case 199: {
        const int b = p.bytes[1];
        const bool h = Bit(b, 7);
        double n;
        // The three-bit field decides the group first, then bits 6 and 7 choose within it. 0x20
        // gives 512, 0xA0 gives 256 and 0x60 gives 128.
        if (((b >> 4) & 7) > 1)
            n = Bit(b, 6) ? (h ? 64 : 128) : (h ? 256 : 512);
        else
            n = h ? 512 : 1024;
        StoreGclkRatio(n * s, d, f);
        return true;
    }
    case 200: case 218: {
        // The two bits act alike: none set gives 514, one gives 258, both give 130. Chip 218 then
        // adds 4 cycles per scan line for each unit of its three-bit field, so a field of 3 adds
        // 12.
        double n = b82 ? (b36 ? 130 : 258) : (b36 ? 258 : 514);
        n *= s;
        if (chip == 218)
            n += ((p.bytes[0] >> 1) & 7) * 4 * s;
        StoreGclkRatio(n, d, f);
        return true;
    }
    case 206:
        StoreGclkRatio(Pick(c.bytes[3] >> 4, {1034, 522, 266, 138}) * s, d, f);
        return true;
    case 210: {
        const bool h = Bit(p.bytes[1], 7);
        double n = 0;
        switch (m_pParam->GetGrayLevel()) {
        case 12: n = h ? 66 : 130; break;
        case 13: n = h ? 258 : 514; break;
        case 14: n = h ? 130 : 258; break;
        case 15: case 16: n = h ? 514 : 1026; break;
        default: break;
        }
        StoreGclkRatio(n * s, d, f);
        return true;
    }
    case 223: {
        const int k = p.bytes[1] >> 6;
        const bool h = Bit(p.bytes[1], 4);
        const bool w = Bit(p.bytes[1], 5);
        double n;
        // In this mode the base is already short and w is ignored. For k = 2 with h and w set, it
        // gives 128 cycles per scan line, against 1024 / 4 = 256 in the other branch.
        if (Bit(p.bytes[2], 5) && k >= 2) {
            n = (k == 2 ? 256 : 128) * s;
            if (h)
                n /= 2;
        } else {
            n = Pick(k, {4096, 2048, 1024, 512}) * s;
            if (h)
                n /= 2;
            if (w)
                n /= 2;
        }
        StoreGclkRatio(n, d, f);
        return true;
    }
    case 226:
        StoreGclkRatio((ex == 266 ? 69 : 133) * s, d, f);
        return true;
    case 245: {
        const int k = (c.bytes[11] >> 3) & 3;
        StoreGclkRatio((k == 1 ? 512 : k == 2 ? 1024 : 256) * s, d, f);
        return true;
    }
    case 124:
        // The count is for the whole refresh and is not multiplied by the scan count; selector 3
        // gives 0.
        StoreGclkRatio(Pick(p.bytes[0] >> 5, {16384, 8192, 4096, 0}), custom, f);
        return true;
    case 133: case 207: {
        const int m = (c.bytes[3] >> 4) & 3;
        double n = chip == 133 ? Pick(m, {1034, 522, 266, 138}) * s : Pick(m, {522, 266, 138, 74}) * s;
        // With a single scan line the register choice is replaced by a fixed count, and the
        // refresh is fixed at 3840 for chip 207 or capped at 30720 for chip 133. f is a by-value
        // parameter, so the caller's refresh does not change.
        if (Scan() == 1) {
            n = chip == 207 ? 74 : 138;
            f = chip == 207 ? 3840 : std::min(f, 30720);
        }
        StoreGclkRatio(n, d, f);
        return true;
    }
    case 256: {
        if (d == 0) {
            m_fDisplayRatio = 0.0f;
            return true;
        }
        const float gclkNs = float(1000.0 / (125.0 / d));
        // Nanoseconds lit in one 60 Hz frame over the frame's 16666667 ns. f / 60 is a
        // whole-number division, so a refresh of 1000 counts as 16 passes per frame.
        StoreRatio(GetGclkNumPerScan() * double(gclkNs) * double(f / 60) * s / 16666667.0);
        return true;
    }
    case 257: {
        const int b = c.bytes[3];
        const int i = (b >> 5) & 3;
        static const int kSet[4] = {20, 68, 12, 36};
        static const int kClear[4] = {36, 132, 20, 68};
        // Bit 7 picks the table and bits 5 and 6 the entry: 0xA0 reads kSet[1], 68 cycles.
        const double cycles = Bit(b, 7) ? kSet[i] : kClear[i];
        if (custom == 0) {
            m_fDisplayRatio = 0.0f;
            return true;
        }
        StoreRatio((1000.0 / (125.0 / custom)) * (cycles * s) * f / 60 / 16666667.0);
        return true;
    }
    case 80: {
        const int split = m_pParam->GetSplitSegment();
        const int clock = ClockCode();
        if (split == 0 || clock == 0) {
            m_fDisplayRatio = 0.0f;
            return true;
        }
        const double q = m_pParam->GetCardScanLen() / split;
        // The inner sum is in milliseconds: q * 16 clock periods plus the close time, which counts
        // units of 8 ns. The factors 1 / 1024 and 1024 cancel, leaving that sum times scan lines
        // times refresh.
        StoreRatio((1.0 / ((125.0 / clock) * 1000.0) * q * 16 + CloseTime() * 8 / 1e6) * (1.0 / 1024) * (1024 * s) * f
                   / 1000);
        return true;
    }
    case 119: case 129: case 132: {
        int x = custom;
        double n;
        if (chip == 119) {
            uint8_t g[sizeof(SChipGrobalConfig)];
            const SChipGrobalConfig global = m_pParam->GetChipGrobalConfig();
            std::memcpy(g, &global, sizeof g);
            // Both fields are stored less one, so neither side can be 0. Fields of 7 and 1 give 8
            // / 2 = 4, and a clock code of 20 then becomes a divider of 5.
            const float q = float((g[1] & 0x3F) + 1) / float((g[0] & 3) + 1);
            x = Round(double(float(ClockCode()) / q));
            const int j = (c.bytes[2] >> 4) & 3;
            // The first line carries 128 extra cycles and the others 32: j = 1 with 4 scan lines
            // gives 640 + 3 * 544 = 2272.
            n = double((1 << (10 - j)) + 128) + (s - 1) * double((1 << (10 - j)) + 32);
        } else {
            n = double((1024 * static_cast<long long>(Scan())) >> ((c.bytes[2] >> 3) & 3));
            if (In(ex, {230, 265}) && Bit(c.bytes[15], 2))
                n /= 2;
        }
        StoreGclkRatio(n, x, f);
        return true;
    }
    case 224: {
        if (p.bytes[0] & 3) {
            int scramble = 0, gclk = 0;
            GetScrambleAndGclkMBI5754(scramble, gclk);
            const int sel = (p.bytes[55] >> 2) & 7;
            static const int kF[5] = {12, 14, 16, 18, 20};
            const float mult = sel > 4 ? 16.0f : float(kF[sel]);
            const int clock = ClockCode();
            if (clock == 0) {
                m_fDisplayRatio = 0.0f;
                return true;
            }
            float g = float(125.0f / float(clock)) * 0.5f * mult;
            // Only a clock below 60 MHz goes through the extra divider of 1 to 8. Clock code 20
            // with sel 0 gives 37.5 MHz, and a field of 1 halves it to 18.75.
            if (g < 60.0f)
                g /= float((p.bytes[18] & 7) + 1);
            StoreRatio(s * gclk * (1.0 / (double(g) * 1000.0)) * f / 1000);
            return true;
        }
        const int m = 2 * (Bit(c.bytes[8], 6) ? 1 : 0) + (Bit(c.bytes[3], 7) ? 1 : 0);
        double o;
        if (m <= 1)
            o = b82 ? 512 : 1024;
        else if (m == 2)
            o = b82 ? 256 : 512;
        else
            o = b82 ? 256 : 128;
        o *= s;
        // On top of the base count come 2 cycles plus a five-bit extra per scan line. A base of
        // 8192 over 8 lines, halved by b36, with an extra of 5 gives 4096 + 16 + 40 = 4152.
        const double n = (b36 ? o / 2 : o) + 2 * s + (p.bytes[19] & 0x1F) * s;
        StoreGclkRatio(n, d, f);
        return true;
    }
    case 228: {
        int scramble = 0, gclk = 0;
        GetScrambleAndGclkMBI5264(scramble, gclk);
        // A seven-bit multiplier spread over two bytes. It and m are raised to at least 2, which
        // also keeps the divisor from being 0.
        const int h = std::max(((p.bytes[48] & 0x3F) << 1) | (p.bytes[49] >> 7), 2);
        const int m = std::max((p.bytes[49] >> 2) & 0x1F, 2);
        // The two bits are inverted before use: 3 divides by 1 and 0 divides by 8.
        const int u = 1 << ((~p.bytes[49]) & 3);
        const int clock = ClockCode();
        if (clock == 0) {
            m_fDisplayRatio = 0.0f;
            return true;
        }
        StoreRatio(1.0 / (double(h) / (m * u) * (125.0 / (2.0 * clock)) * 1000.0) * (s * gclk) * f / 1000);
        return true;
    }
    case 295: {
        int scramble = 0, gclk = 0;
        GetScrambleAndGclkMBI5265(scramble, gclk);
        int a = p.bytes[1];
        if (a < 16)
            a = 16;
        int l = p.bytes[0] & 0x1F;
        if (l == 0)
            l = 1;
        // Whole-number division: 50 / 4 multiplies the clock by 12, not 12.5.
        const int q = a / l;
        const int clock = ClockCode();
        if (clock == 0) {
            m_fDisplayRatio = 0.0f;
            return true;
        }
        StoreRatio(1.0 / ((125.0 / (2.0 * clock)) * 1000.0 * q) * (s * gclk) * f / 1000);
        return true;
    }
    default:
        // Not an error yet: the caller goes on to DisplayRatioByTiming.
        return false;
    }
}
