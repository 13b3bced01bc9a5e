// Display-time ratio of the chips whose registers describe each scan line:
// per-colour line lengths, GCLK ratios, close times and the chips' own GCLK
// generators.
#include "chipcalc/ChipCurrentFields.h"
#include "chipcalc/ChipMath.h"
#include "chipcalc/ChipTimingCalculator.h"

#include "TQHVNDevice/ChipCustom.h"
#include "TQHVNDevice/ChipRegData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

using namespace chipcalc;

namespace {

// Derives the lit share from line timing held in registers, with one switch case per chip group.
// Some cases divide lit clocks by the length of a line, others add up the lit time of a 60 Hz
// frame and divide by its length, and only a few use the refresh passed in. Results go through
// StoreRatio, which limits them to 0 to 1 and turns NaN into 0. Quot and QuotF therefore let a
// clock code of 0 travel through a formula as infinity or NaN, so most cases need no zero check of
// their own.
bool Bit(int byte, int n) { return ((byte >> n) & 1) != 0; }

// a / b with the IEEE answers for b = 0 (NaN for 0 / 0), formed without a
// division by zero.
double Quot(double a, double b)
{
    if (b != 0.0)
        return a / b;
    if (a == 0.0 || std::isnan(a))
        return std::numeric_limits<double>::quiet_NaN();
    // StoreRatio turns positive infinity into 1 and negative infinity into 0.
    return a > 0.0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
}

// Rounds to float after each division, so chained quotients stay in single precision.
float QuotF(float a, float b) { return float(Quot(double(a), double(b))); }

// Gives byte access to a register block through a copy, without aliasing trouble. T must be
// trivially copyable, and the assertion stops the build if N and the block's size differ.
template <size_t N, typename T>
std::array<uint8_t, N> Bytes(const T& block)
{
    static_assert(sizeof(T) == N, "block size");
    std::array<uint8_t, N> b{};
    std::memcpy(b.data(), &block, N);
    return b;
}

} // namespace

bool CChipTimingCalculator::DisplayRatioByTiming(int chip, int f)
{
    const SChipCustom c = m_pParam->GetChipCustom();
    const SChipCustomPlus p = m_pParam->GetChipCustomPlus();
    const int clock = ClockCode();
    const int ex = m_pParam->GetChipTypeEx();
    const long long s = Scan();
    // One DCLK frequency in MHz, single precision; 0 for a clock code of 0.
    const float mhz = clock == 0 ? 0.0f : 125.0f / float(clock);

    switch (chip) {
    case 193: case 194: case 309: {
        float r;
        int l = 0;
        int h;
        if (In(ex, {292, 294})) {
            r = tqchip::GclkRatio(p, 13, 9, 17);
            // The longest of the three colour lines sets the line length. The first two are raised
            // to at least 33 here; the third is taken as CalColourLineDclk returns it.
            l = std::max(tqchip::ColourLineDclkRaw(p, p.bytes[33], p.bytes[21], p.bytes[37], p.bytes[29]), 33);
            l = std::max(l, std::max(tqchip::ColourLineDclkRaw(p, p.bytes[34], p.bytes[22], p.bytes[38], p.bytes[30]), 33));
            l = std::max(l, CalColourLineDclk(p, p.bytes[35], p.bytes[23], p.bytes[39], p.bytes[31]));
            h = 4 * p.bytes[21];
        } else if (m_pParam->IsICND3065Series()) {
            const CICND3065ChipData reg = m_pParam->GetICND3065RegData();
            l = reg.GetLineDclkCount();
            h = reg.GetReg7TimesFour();
            r = reg.GetGclkFrequencyRatio();
        } else {
            r = tqchip::GclkRatio(p, 13, 9, 17);
            for (int i = 0; i < 3; ++i)
                l = std::max(l, tqchip::ColourLineDclkRaw(p, p.bytes[49 + i], p.bytes[21 + i], p.bytes[53 + i], p.bytes[45 + i]));
            h = 4 * p.bytes[21];
        }
        // Lit time over line time: h counts GCLK cycles, which run r times as fast as DCLK, and l
        // counts DCLK cycles. The frequency cancels out, so h = 400, r = 4 and l = 125 give 0.8.
        // With a clock code of 0 both times are infinite, the quotient is NaN and the share 0.
        StoreRatio(double(QuotF(QuotF(float(h), r * mhz), QuotF(float(l), mhz))));
        return true;
    }
    case 187: case 272: {
        const float r = tqchip::GclkRatio(p, 13, 9, 17);
        const int l = CalLineDclkSM16509(p);
        const float h = float(4 * p.bytes[25] + 3);
        StoreRatio(double(QuotF(QuotF(h, r * mhz), QuotF(float(l), mhz))));
        return true;
    }
    case 282: {
        const float r = tqchip::GclkRatio(p, 15, 11, 19);
        const float a = float((p.bytes[31] & 3) + 3 + 4 * p.bytes[27]);
        const int l = CalLineDclkSM16609(p) + 3;
        // Both sides are in DCLK cycles, so this share does not depend on the clock code.
        StoreRatio(double(QuotF(a / r, float(CloseTime() + l))));
        return true;
    }
    case 298: case 300: {
        const auto g = Bytes<sizeof(SChipGrobalConfig)>(m_pParam->GetChipGrobalConfig());
        const auto e = Bytes<sizeof(SChipCustomEX)>(m_pParam->GetChipCustomEX());
        // A field of 0 counts as 1, both here and for the divider, which keeps the divisor above
        // 0.
        const int mul = (c.bytes[15] & 0x1F) ? (c.bytes[15] & 0x1F) : 1;
        const int div = (c.bytes[11] & 0x1F) ? (c.bytes[11] & 0x1F) : 1;
        const int code = e[3] & 3;
        // Codes 0 and 1 divide by 1, code 2 by 2 and code 3 by 4. With mul = 16, div = 2 and code
        // 2, r is 4.
        const int pre = code != 0 ? (1 << (code - 1)) : 1;
        const float r = float(mul) / float(div * pre);
        const float sr = std::fabs(r) <= 1e-6f ? 1.0f : r;
        int l = 0;
        for (int i = 0; i < 3; ++i) {
            float v;
            // The register counts are GCLK cycles and are divided by the clock ratio to become
            // DCLK cycles. The loop keeps the longest colour, while the lit part below is taken
            // from the first colour alone.
            if (chip == 298)
                v = float(4 * g[3 + i] + ((p.bytes[13 + i] >> 4) & 3)) / sr + float((p.bytes[9 + i] & 0x1F) * 2) / sr
                    + float((p.bytes[13 + i] & 0x0F) * 4) / sr + float((p.bytes[5 + i] & 0x1F) * 2) / sr + 2.0f;
            else
                v = float(4 * g[3 + i]) / sr + 1.0f + float((p.bytes[9 + i] & 0x1F) * 2) / sr
                    + float((p.bytes[13 + i] & 0x0F) * 2) / sr + float((p.bytes[5 + i] & 0x1F) * 2) / sr + 2.0f;
            l = std::max(l, tqchip::RoundChip(v));
        }
        const float lit = float(4 * g[3]);
        if (chip == 298) {
            l = std::max(l, 19);
            const int lum8 = Trunc(double(float(m_pParam->GetLuminanceLevelDec()) * 8.0f));
            // Adds lum8 + 48 nanoseconds to the line as clocks, rounded up. With lum8 = 152 at
            // 12.5 MHz that is 2.5 clocks, so a line of 100 becomes 103, and 104 with the extra
            // one below.
            const float i = std::ceil(float(lum8 + 48) / 1000.0f * mhz + float(l));
            StoreRatio(double(QuotF(QuotF(lit, r * mhz), QuotF(i + 1.0f, mhz))));
        } else {
            l = std::max(l, 33);
            StoreRatio(double(QuotF(QuotF(lit, r * mhz), QuotF(float(l), mhz))));
        }
        return true;
    }
    case 229: {
        auto width = [&p](int a, int b, int cc) {
            // The doubling comes before the whole-number division by 1 to 8, so less is lost to
            // rounding. t2 applies the same formula to the third colour.
            return ((p.bytes[a] >> 4) + (p.bytes[a] & 0x0F) + (p.bytes[b] & 0x7F) * 2 + 4) * 2 / ((p.bytes[cc] & 7) + 1);
        };
        const int t2 = ((p.bytes[11] & 0x7F) * 2 + (p.bytes[15] >> 4) + (p.bytes[15] & 0x0F) + 4) * 2 / ((p.bytes[19] & 7) + 1);
        long long m = clock;
        if (ex == 305 && Bit(m_pParam->GetLockRefresh(), 0))
            m *= 2;
        // Multiplying by the clock code turns cycles into 8 ns units, the unit of the close time
        // added below. A widest colour of 50 cycles at code 10 gives 500, and with a close time of
        // 100 the share is 500 / 600.
        const long long a = std::max({width(13, 9, 17), width(14, 10, 18), t2}) * m;
        long long e = CloseTime();
        if (m_pParam->IsLS973xSerialDecodingChip())
            e += m_pParam->GetCloseTimeEnable4051();
        StoreRatio(double(QuotF(float(a), float(e + a))));
        return true;
    }
    case 203: {
        // The four close times count 8 ns units; the result is in milliseconds, like u below.
        const double close = (double(m_pParam->GetCloseTimeEnable4051()) + m_pParam->GetCloseTimeSwitch()
                               + m_pParam->GetCloseTimeDisable4051() + m_pParam->GetCloseTimeEnd())
                             * 8 / 1e6;
        static const int kN[4] = {514, 258, 130, 66};
        const double u = double(kN[c.bytes[2] & 3]) * s * GclkDivider() / 125000.0;
        // Close time is paid once per scan line. 514 cycles on 8 lines at divider 10 are lit for
        // 0.329 ms; 100 close units per line add 0.0064 ms, which gives about 0.98.
        StoreRatio(Quot(u, close * s + u));
        return true;
    }
    case 116: {
        const float e = float(128 / ((p.bytes[25] & 1) + 1));
        const float g = QuotF(1000.0f, mhz);
        // The line in clocks: the lit part, 300 ns and the close time. At clock code 10 a clock is
        // 80 ns, so e = 128 and a close time of 50 give 10940 / 80 = 136.75.
        const float h = QuotF(e * g + 300.0f + float(CloseTime() * 8), g);
        const double code = Bit(m_pParam->GetLockRefresh(), 0) ? 2.0 * clock : double(clock);
        const float l = float(Quot(1e9, code * 480 * m_pParam->GetSumChipCurrent() * s));
        // The longer of the two line lengths counts, so l can only lower the share.
        StoreRatio(double(QuotF(e, std::max(h, l))));
        return true;
    }
    case 299: {
        CICNChipRegData reg = m_pParam->GetICND2260RegData();
        const float n = float(reg.GetGclkCount());
        const float b = float(reg.GetGclkMultiplier());
        const float x = float(reg.GetExtraGclkCount());
        const float e = float(reg.GetGclkFrequencyRatio());
        const float fc = float(reg.GetByte13Count());
        const float gc = float(reg.GetByte14Count());
        const float h = float(reg.GetByte1Count());
        const float half = clock == 0 ? 0.0f : 125.0f / (2.0f * float(clock));
        // The quotient is one GCLK period in milliseconds; the other factors give the cycles lit
        // in a frame of 16.67 ms.
        StoreRatio(double((fc + gc) * QuotF(1.0f, half * 1000.0f * e) * (h + 1.0f) * (b * n + x) / 16.666668f));
        return true;
    }
    case 273: {
        // A five-bit divider across two bytes: the low four bits of byte 0 above the top bit of
        // byte 1. 0 is replaced by 1 because it divides below.
        int g = ((p.bytes[0] << 1) & 0x1F) | (p.bytes[1] >> 7);
        if (g == 0)
            g = 1;
        static const int kQ[4] = {8, 4, 2, 1};
        const int q = kQ[(p.bytes[0] >> 4) & 3];
        const int pm = std::max(p.bytes[1] & 0x7F, 20);
        const float fg = float(pm) / float(((p.bytes[8] >> 5) + 1) * g * q) * (mhz * 0.5f);
        // w trades sc against gc and leaves their product alone: 64 * 512 equals 32 * 1024, and
        // the same holds for each code in the switch. A change to one arm has to keep that
        // balance.
        const bool w = Bit(p.bytes[5], 2);
        int sc = w ? 64 : 32;
        int gc = w ? 512 : 1024;
        switch ((p.bytes[5] >> 4) & 3) {
        case 0: sc = w ? 128 : 64; break;
        case 2: gc = w ? 256 : 512; break;
        case 3: gc = w ? 128 : 256; break;
        default: break;
        }
        const double n = double(sc) * s * gc;
        StoreRatio(double(float(n * double(QuotF(1.0f, fg * 1000.0f))) / 16.67f));
        return true;
    }
    case 205: {
        // Bit 0 of byte 8 is the top bit of this five-bit divider, and the upper half of byte 9
        // supplies the rest.
        const int g = std::max(((p.bytes[8] << 4) & 0x1F) | (p.bytes[9] >> 4), 2);
        const int pm = std::max((p.bytes[8] >> 1) & 0x7F, 2);
        const float fg = float(pm) / float(g * (1 << ((~p.bytes[9]) & 3))) * (mhz * 0.5f);
        const float top = float(1 << (Bit(p.bytes[1], 6) ? 15 : 16));
        // Cycles over MHz give microseconds, set against a frame of 16670.
        StoreRatio(double(QuotF(top, fg) * float(s) / 16670.0f));
        return true;
    }
    case 71: case 293: {
        float fg;
        int shift;
        if (chip == 71) {
            static const int kE[4] = {1, 2, 4, 4};
            // Two dividers multiply: a byte of 0x5E has a multiplier of 7 + 9 = 16 and dividers of
            // 2 and 2, so fg is 4 times the DCLK.
            int e = kE[(p.bytes[53] >> 4) & 3];
            const int hi = p.bytes[53] >> 6;
            if (hi == 1)
                e *= 2;
            else if (hi >= 2)
                e *= 4;
            fg = float(((p.bytes[53] >> 1) & 7) + 9) / float(e) * mhz;
            shift = p.bytes[5] & 3;
        } else {
            static const int kV[4] = {1, 2, 4, 8};
            fg = float(((p.bytes[33] >> 1) & 7) + 9) / float(kV[(p.bytes[33] >> 4) & 3] * kV[p.bytes[33] >> 6]) * mhz;
            shift = (p.bytes[17] >> 2) & 3;
        }
        // Lit cycles per second, in 64 bits because the product of refresh, 1024 and scan lines
        // can grow large. Over MHz this gives microseconds per second, and the two divisions by
        // 1000 make it a share.
        const long long n = static_cast<long long>(f) * 1024 / (1LL << shift) * s;
        StoreRatio(double(QuotF(float(n), fg) / 1e3f / 1000.0f));
        return true;
    }
    case 232: {
        // A ten-bit count: low bits of 2 in byte 12 and 0x10 in byte 13 give 528.
        const int g = ((c.bytes[12] & 3) << 8) + c.bytes[13];
        const float num = float(c.bytes[5] & 0x1F) * float(g) * float((c.bytes[5] >> 5) + 1) * 960.0f * 100.0f;
        StoreRatio(double(QuotF(num, float((c.bytes[4] >> 4) + 1) * mhz * 1000000.0f)));
        return true;
    }
    case 191: {
        const long long l = ((c.bytes[2] >> 2) & 0x1F) + 1;
        const long long m = 1024 / (1 << (c.bytes[2] & 3));
        const long long o = 1 << (c.bytes[3] & 1);
        // Clocks for one pass over all l lines, including the dark clocks added to m on each line.
        // The constant 30 keeps n above 0 for the division below.
        const long long n = l * (m + (c.bytes[8] & 0x0F) * 4 + ((c.bytes[3] >> 3) & 1) * 32 + (c.bytes[9] >> 4) * 2 + 30) / o;
        const int k = m_pParam->GetLockRefresh();
        // The usable frame in nanoseconds, 20000 shorter per step of the field: a field of 5
        // leaves 16566667.
        const long long v = (k & 0x3C) ? 16666667 - ((k >> 2) & 0x0F) * 20000LL : 16666662;
        // One clock period in nanoseconds. v / w / n then counts whole passes per frame, so a pass
        // that does not fit completely adds no light.
        const long long w = 8LL * CustomDivider();
        if (w == 0) {
            m_fDisplayRatio = 0.0f;
            return true;
        }
        // The lit time of one frame in ns over the 60 Hz frame.
        StoreRatio(double((m / o) * w * l * (v / w / n)) / 16666667.0);
        return true;
    }
    case 302: {
        const int e = 1 << ((c.bytes[8] >> 2) & 3);
        static const int kQ[4] = {1, 2, 2, 4};
        const int q = kQ[(c.bytes[9] >> 2) & 3];
        int fb = ((c.bytes[8] & 3) << 3) | (c.bytes[9] >> 5);
        if (fb == 0)
            fb = 1;
        const float l = float(fb) / float(q * e);
        int rate = 0, frame = 0;
        FrameRate(rate, frame);
        const float period = rate == 0 ? 0.0f : 1.0f / float(rate);
        StoreRatio(double(QuotF(QuotF(float(4 * c.bytes[14]), l * mhz), period)));
        return true;
    }
    case 204: {
        const int k = (c.bytes[2] >> 5) & 3;
        const double lit = 32.0 * (1 << k);
        // Lit clocks over the whole line, so neither clock nor refresh matters. k = 1 with a gap
        // field of 7 gives 64 / 72, about 0.89.
        StoreRatio(lit / (((c.bytes[2] >> 1) & 0x0F) + lit + 1));
        return true;
    }
    case 280: case 303: {
        int sc, g;
        if (chip == 303) {
            sc = Bit(p.bytes[0], 4) ? 64 : 128;
            const int sel = (p.bytes[1] >> 4) & 3;
            g = sel == 1 ? 256 : sel == 3 ? 512 : 128;
        } else {
            sc = Bit(p.bytes[19], 1) ? 64 : 32;
            static const int kG[4] = {32, 64, 0, 0};
            g = kG[(p.bytes[19] >> 2) & 3];
        }
        const int dc = CustomDivider();
        // Cycles in a second of 60 frames over the clock in Hz. For chip 303, 256 * 128 on 16
        // lines at divider 2 is 31457280 / 62500000, about 0.5.
        StoreRatio(dc == 0 ? 0.0 : double(g) * sc * s * 60 / ((125.0 / dc) * 1000000.0));
        return true;
    }
    case 117: {
        double b;
        if ((m_pParam->hrStyleFlags >> 4) & 1) {
            // Three single bits from different bytes form h. Values 0 to 6 give a width of 65536
            // down to 1024, while 7 jumps to 256.
            const int h = (p.bytes[6] & 2) | ((p.bytes[0] >> 1) & 1) | ((p.bytes[12] << 1) & 4);
            const long long pw = 1LL << (h == 7 ? 8 : 16 - h);
            const long long m = (pw - 1 + 6) * 4;
            const long long o = (Bit(p.bytes[14], 1) ? m : m / 2) * (f / 60);
            // A clock lasts clock * 8 ns, so b is the lit time of a 60 Hz frame in nanoseconds.
            b = double(o) * clock * 8;
        } else {
            b = double(p.bytes[26] * 2088 + 1044) * clock * 8 * ((p.bytes[24] << 8) | p.bytes[25]);
        }
        StoreRatio(b / 16666667.0);
        return true;
    }
    case 214: {
        const int k = CalRefreshFreqByChip() / 60;
        // Read after CalRefreshFreqByChip, not taken from p, so register values that call may have
        // changed are the ones used. Keep this order.
        const SChipCustomPlus now = m_pParam->GetChipCustomPlus();
        const float g = 4.0f * float(now.bytes[11]) / GetGclkRatioDefault(now) + 1.0f;
        const float dclk = QuotF(1.0f, mhz * 1000.0f);
        StoreRatio(double(dclk * g * float(s) * float(k) * 2.0f / 16.666668f));
        return true;
    }
    case 201: case 249: {
        const int k = CalRefreshFreqByChip() / 60;
        const SChipCustomPlus now = m_pParam->GetChipCustomPlus();
        const int a = now.bytes[11];
        // The top four bits of the largest byte are also the largest of the three upper halves, so
        // one shift after the maximum is enough.
        const int b = chip == 201 ? now.bytes[25] >> 4 : std::max({now.bytes[33], now.bytes[49], now.bytes[65]}) >> 4;
        const int d = GclkDivider();
        // GCLK period in milliseconds. A divider of 0 makes it 0, which ends in a share of 0.
        const float gclk = d == 0 ? 0.0f : 1.0f / (125.0f / float(d) * 1000.0f);
        StoreRatio(double(gclk * float(s) * float(k) * float(4 * a + 2 * b) / 16.666668f));
        return true;
    }
    default:
        // No rule in either switch: CalRefreshFreqForAccurate then returns -1.
        return false;
    }
}
