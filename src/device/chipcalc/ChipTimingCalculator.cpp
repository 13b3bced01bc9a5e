// Serial clock code, PWM chain length, GCLK cycles per scan line, the ICN2053
// 8x refresh and the blank time, and the quantities the formulas share.
#include "chipcalc/ChipTimingCalculator.h"
#include "chipcalc/ChipCurrentFields.h"
#include "chipcalc/ChipMath.h"

#include "TQHVNDevice/ChipCustom.h"
#include "chip/SC6618Lib.h"
#include "chip/SC6618MultiLib.h"
#include "chip/SC6660Lib.h"

#include <algorithm>
#include <cstring>

using namespace chipcalc;

namespace {

// 16.666667938232422: a 60 Hz frame in ms as the single-precision constant.
constexpr double kFrameMs = double(16.666668f);

bool Bit(int byte, int n) { return ((byte >> n) & 1) != 0; }

} // namespace

// --- shared quantities --------------------------------------------------------

int CChipTimingCalculator::Scan() const { return m_pParam->GetScanMode(); }

// The code counts 125 MHz ticks of 8 ns, which is why the formulas below divide it by 125000 to
// get milliseconds: a code of 5 is 40 ns.
int CChipTimingCalculator::ClockCode() const { return m_pParam->GetSerialClockFrequency(); }

int CChipTimingCalculator::GclkDivider() const
{
    const SChipCustom c = m_pParam->GetChipCustom();
    // Bit 7 of byte 0 switches on a separate 15-bit divider, high part first: 0x81 and 0x02 give
    // 258. With the bit clear, GCLK runs on the serial clock code.
    if (c.bytes[0] & 0x80)
        return ((c.bytes[0] & 0x7F) << 8) | c.bytes[1];
    return ClockCode();
}

int CChipTimingCalculator::RefreshMultiple() const
{
    // The stored indexes start at 0 for a multiple of 1. The normal-scan index counts only if the
    // mode is both switched on and supported by the chip.
    if (m_pParam->normalScanMethodOn && m_pParam->IsSupportNormalScanMethod())
        return 1 + m_pParam->refreshMultipleIndexNormal;
    return 1 + m_pParam->refreshMultipleIndex;
}

// --- serial clock and PWM chain ----------------------------------------------

int CChipTimingCalculator::GetSerialClockFrequency(unsigned short stored) const
{
    // Only lamp chips override the stored code. Most of their types below have a fixed one.
    if (!m_pParam->IsLampChip())
        return stored;
    const int chip = m_pParam->GetChipType();
    if (In(chip, {33, 67, 68, 69, 72, 73, 140, 141, 143, 211, 231}))
        return m_pParam->GetChipTypeEx() == 66 ? 178 : 157;
    switch (chip) {
    case 134: return 113;
    case 180: return 125;
    case 264: return 150;
    case 267: return 31;
    case 278: return 10;
    case 288:
    case 289: return 90;
    // The floor of 32 applies only to lamp chips without a fixed code; types 267 and 278 go below
    // it on purpose of their own cases, with 31 and 10.
    default: return stored < 32 ? 32 : stored;
    }
}

int CChipTimingCalculator::GetPWMMaxChipCount(float frequency) const
{
    // Written as a negated comparison so that a NaN frequency is refused along with zero and
    // negative ones.
    if (!(frequency > 0.0f) || !m_pParam->IsPWMChip())
        return -1;
    const double period = 1e9 / double(frequency);
    const int chip = m_pParam->GetChipType();
    const int s = Scan();
    double shiftMHz = 0.0;
    if (In(chip, {96, 97, 98, 99, 100, 101, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 190, 284})) {
        // The library objects belong to the parameter object and are not released here. A missing
        // one ends in -1, the same answer as for a chip that is not PWM.
        CSC6618MultiLib* lib = m_pParam->GetSC6618MultiLib();
        if (!lib)
            return -1;
        lib->GetShiftClock6619(&shiftMHz);
    } else if (In(chip, {144, 148})) {
        CSC6660Lib* lib = m_pParam->GetSC6660Lib();
        if (!lib)
            return -1;
        lib->GetShiftClock(&shiftMHz);
    } else if (In(chip, {145, 146, 147})) {
        CSC6618Lib* lib = m_pParam->GetSC6618Lib();
        if (!lib)
            return -1;
        lib->GetShiftClock6618(&shiftMHz);
    } else {
        const float divisor = float(s) * 16.0f * float(ClockCode()) * 8.0f * 16.0f;
        // Nine tenths of the period, in ns, is shared out among the chips. At 60 Hz, 32 scan lines
        // and clock code 5, each chip takes 32 x 16 x 40 x 16 = 327680 ns, so 45 chips fit in
        // 15000000 ns.
        return Trunc(FDiv(0.9 * period, double(divisor)));
    }
    const float bits = float(s) * 16.0f * 1000.0f * 16.0f;
    // The same sum with the clock in MHz, where 1000 / MHz is the period in ns: 25 MHz matches
    // clock code 5 above and also gives 45 chips.
    return Trunc(FDiv(0.9 * period, FDiv(double(bits), shiftMHz)));
}

// --- GCLK cycles per scan line ------------------------------------------------

int CChipTimingCalculator::CFD455AGclkExponent() const
{
    const SChipCustom c = m_pParam->GetChipCustom();
    static const int kE[4] = {10, 9, 8, 7};
    int e = kE[(c.bytes[2] >> 4) & 3];
    // Bit 3 of byte 9 takes precedence over bit 2 of byte 15, so at most 2 is taken off and the
    // exponent stays within 5 to 10, or 32 to 1024 cycles.
    if (Bit(c.bytes[9], 3))
        e -= 2;
    else if (Bit(c.bytes[15], 2))
        e -= 1;
    return e;
}

// Tests the chip type against one group after another and decodes that group's own register bits.
// It answers 0 for a type without a rule and for a gray level its group does not support, so a
// caller must not divide by it unchecked.
int CChipTimingCalculator::GetGclkNumPerScan() const
{
    const SChipCustom c = m_pParam->GetChipCustom();
    const SChipCustomPlus p = m_pParam->GetChipCustomPlus();
    const int chip = m_pParam->GetChipType();
    const bool b36 = Bit(c.bytes[3], 6);
    const bool b37 = Bit(c.bytes[3], 7);
    const bool b82 = Bit(c.bytes[8], 2);
    const bool p17 = Bit(p.bytes[1], 7);

    if (In(chip, {18, 27, 28}))
        return b36 ? 513 : 1025;
    if (In(chip, {42, 52})) {
        const int gray = m_pParam->GetGrayLevel();
        if (gray == 16)
            return b36 ? 513 : 1025;
        if (gray == 14)
            return b36 ? 257 : 513;
        return 0;
    }
    if (In(chip, {47, 196, 202, 227, 258})) {
        if (!b36)
            return b82 ? 257 : 513;
        return b82 ? 129 : 257;
    }
    if (chip == 65) {
        static const int kList[8] = {1025, 513, 513, 257, 513, 257, 257, 129};
        // Each of the three bits that is set halves the 1024 cycles, and one cycle is added at the
        // end. Byte 3 = 0x40 with b82 set gives index 3: 257.
        return kList[((c.bytes[3] >> 6) * 2 + (b82 ? 1 : 0)) & 7];
    }
    if (In(chip, {131, 197})) {
        uint8_t g[sizeof(SChipGrobalConfig)];
        const SChipGrobalConfig global = m_pParam->GetChipGrobalConfig();
        // The settings are copied out as raw bytes, so this rule depends on the memory layout of
        // SChipGrobalConfig; moving its first two bytes would change the count.
        std::memcpy(g, &global, sizeof g);
        const int k = 4 * ((g[1] >> 4) & 1) + ((g[0] >> 2) & 3);
        static const int kBase[8] = {1025, 513, 257, 129, 513, 257, 129, 65};
        // The extra cycle is added on top of the one already in the table. Bytes 0x04 and 0x18
        // give k = 5, so 257 + 1 = 258.
        return kBase[k] + ((g[1] >> 3) & 1);
    }
    if (chip == 199) {
        // Bits 4-6 are read as one number: 0 and 1 give the longest line, 2 and 3 the middle one,
        // and 4 and up, where bit 6 is set, the shortest.
        if (((p.bytes[1] >> 4) & 7) <= 1)
            return p17 ? 513 : 1025;
        if (Bit(p.bytes[1], 6))
            return p17 ? 65 : 129;
        return p17 ? 257 : 513;
    }
    if (chip == 200) {
        if (m_pParam->GetChipTypeEx() == 208) {
            const int t = 2 * (b82 ? 1 : 0) + (Bit(c.bytes[8], 1) ? 1 : 0);
            static const int kByGray[4][3] = {{1026, 1026, 514}, {514, 514, 258}, {1026, 514, 258}, {514, 258, 130}};
            const int gray = m_pParam->GetGrayLevel();
            if (gray == 16)
                return kByGray[t][0];
            if (gray == 15)
                return kByGray[t][1];
            if (gray == 13 || gray == 14)
                return kByGray[t][2];
            return 0;
        }
        if (b82)
            return b36 ? 130 : 258;
        return b36 ? 258 : 514;
    }
    if (chip == 210) {
        switch (m_pParam->GetGrayLevel()) {
        case 12: return p17 ? 66 : 130;
        case 13: return p17 ? 258 : 514;
        case 14: return p17 ? 128 : 258;
        case 15:
        case 16: return p17 ? 514 : 1026;
        default: return 0;
        }
    }
    if (chip == 218) {
        int base;
        if (b82)
            base = b36 ? 130 : 258;
        else if (m_pParam->GetChipTypeEx() == 234 && b37)
            base = b36 ? 66 : 130;
        else
            base = b36 ? 258 : 514;
        // The mask leaves the field in bits 1-3, so doubling it adds 0 to 28 cycles in steps of 4:
        // 0x0E turns 514 into 542.
        return base + 2 * (p.bytes[0] & 0x0E);
    }
    if (chip == 223) {
        const int k = p.bytes[1] >> 6;
        const bool h = Bit(p.bytes[1], 4);
        const bool w = Bit(p.bytes[1], 5);
        const bool x = Bit(p.bytes[2], 5);
        // first value with h clear, second with h set
        static const int kXSet[4][2] = {{0, 0}, {0, 0}, {258, 130}, {130, 66}};
        static const int kWSet[4][2] = {{2050, 1026}, {1026, 514}, {514, 258}, {258, 130}};
        static const int kWClear[4][2] = {{4098, 2050}, {2050, 1026}, {1026, 514}, {514, 258}};
        // Bit x counts only for k of 2 or 3, where it overrides w. For lower k the choice falls
        // through to the w tables, so the zero rows are not read.
        if (x && k >= 2)
            return kXSet[k][h ? 1 : 0];
        return w ? kWSet[k][h ? 1 : 0] : kWClear[k][h ? 1 : 0];
    }
    if (chip == 224) {
        static const int kO[4] = {1024, 1024, 512, 128};
        const bool c86 = Bit(c.bytes[8], 6);
        int o = kO[2 * (c86 ? 1 : 0) + (b37 ? 1 : 0)];
        if (b82)
            o = b37 && c86 ? 256 : o / 2;
        // The base is halved before the field and the two fixed cycles are added. With b37 and bit
        // 6 of byte 8 both set, b82 raises the base from 128 to 256 instead of halving it.
        return (b36 ? o / 2 : o) + (p.bytes[19] & 0x1F) + 2;
    }
    if (chip == 256) {
        const bool q = Bit(c.bytes[2], 1);
        if (!b37 && !q)
            return b36 ? 270 : 526;
        if (b37 && !q)
            return b36 ? 135 : 263;
        if (!b37 && q)
            return b36 ? 272 : 528;
        return b36 ? 136 : 264;
    }
    if (chip == 261)
        return 1 << CFD455AGclkExponent();
    return 0;
}

// --- ICN2053 8x refresh -----------------------------------------------------------

int CChipTimingCalculator::GetRefreshFreqICN2053_8X()
{
    const long long t = static_cast<uint16_t>(m_pParam->GetRcvtCloseTime());
    const long long s = Scan();
    const long long c = ClockCode();
    const long long d = GclkDivider();
    const int chip = m_pParam->GetChipType();
    int rate = 0, frame = 0;
    m_pParam->GetFrameRateAndVsncTime(rate, frame);
    const double h = GetHX6158BlankTime();
    // The GCLK count is fixed by type here; the register bits that GetScrambleAndGclkICN2053 reads
    // have no effect on this rate.
    const long long g = chip == 207 ? 74 : 138;
    const long long section = (g * d + t + 5) * s;
    const long long n = section == 0 ? 0 : Trunc((double(frame) - 42.0 * double(c) - h) / double(section));
    const long long perFrame = n * rate;
    long long result;
    if (s == 1)
        result = chip == 207 ? 3840 : (std::min(perFrame, 30720LL) / 60) * 60;
    else
        result = (perFrame / 60) * 60;
    m_nRefreshFreq = int(std::max<long long>(std::min<long long>(result, INT_MAX), INT_MIN));
    return m_nRefreshFreq;
}

// --- DCLK cycles left -----------------------------------------------------------------

int CChipTimingCalculator::GetDclkNumberLeft()
{
    const SChipCustomPlus p = m_pParam->GetChipCustomPlus();
    const float ratio = GetGclkRatioDefault(p);
    // Longest of the three colours' line lengths, in DCLK cycles; each colour
    // has its timing fields from base byte 25, 37 or 49 on.
    int longest = 0;
    for (int b : {25, 37, 49}) {
        // A five-bit field split over two bytes: the low three bits of the first lie above the top
        // two of the second. 0x03 and 0x40 give 12 + 1 = 13.
        const int lead = ((p.bytes[b] << 2) & 0x1F) | (p.bytes[b + 1] >> 6);
        const float length = float(lead) * 2.0f / ratio + float(p.bytes[11]) * 4.0f / ratio + 1.0f +
                             float((p.bytes[b + 1] >> 1) & 0x1F) * 2.0f / ratio +
                             float(p.bytes[b + 6] & 0x0F) * 2.0f / ratio;
        longest = std::max(longest, Round(double(length)));
    }
    const double lineCycles = 2.0 * double(longest);
    const int c = ClockCode();
    // Tested before the clock period is formed, because the last line divides by it.
    if (c <= 0)
        return 0;
    const double dclkMs = double(float(c) / 125000.0f);
    const double s = double(Scan());
    const double closeTicks = double(static_cast<uint16_t>(m_pParam->GetRcvtCloseTime()));
    const double controlMs = GetChipControlTime();
    // A chip without a refresh rule answers -1, which counts no refresh.
    const int refresh = CalRefreshFreqByChip();
    // Whole refreshes in one 60 Hz frame: 3840 gives 64.
    const double perFrame = refresh > 0 ? double(refresh / 60) : 0.0;
    // Every term is in milliseconds. A close time of 250 ticks is 0.002 ms and is spent once for
    // each scan line, while the control time is spent once for each refresh.
    const double used = perFrame * (lineCycles * dclkMs * s + controlMs + closeTicks * 8.0 / 1e6 * s);
    // The result is negative when the refreshes need more than the frame.
    return Trunc((double(16.666668f) - used) / dclkMs);
}

// --- blank time -----------------------------------------------------------------------

int CChipTimingCalculator::GetBlankTime()
{
    const int chip = m_pParam->GetChipType();
    if (chip != 214 && chip != 201 && chip != 249)
        return -1;
    const SChipCustomPlus p = m_pParam->GetChipCustomPlus();
    const float ratio = GetGclkRatioDefault(p);
    const int s = Scan();
    const float t1 = float(ClockCode()) / 125000.0f;
    const float t2 = float(GclkDivider()) / 125000.0f;
    int us;
    if (chip == 214) {
        const float m = float(p.bytes[11]) * 4.0f / ratio + 1.0f;
        const float lit = m * t1 * float(s) * float((p.bytes[1] & 0x7F) + 1) * 2.0f;
        us = Trunc(double((16.666668f - lit) * 1000.0f));
    } else {
        // The ICN2200 family's refresh comes from its registers alone.
        CalRefreshICN2200();
        const int k = m_nRefreshFreq / 60;
        const double scanTime = double(float(s) * t2);
        double lit;
        if (chip == 201)
            lit = double((p.bytes[25] >> 4) * 2 + p.bytes[11] * 4) * (double(k) * scanTime);
        else
            lit = double(k) * scanTime * double(p.bytes[16] * 256 + p.bytes[17]);
        // The rest is cut to whole milliseconds before it is scaled, so these two types move in
        // steps of 1000: 3.7 ms gives 3000 here, where type 214 would give 3700.
        const long long ms = Trunc(kFrameMs - lit);
        us = int(std::max<long long>(std::min<long long>(ms * 1000, INT_MAX), INT_MIN));
    }
    return us < 0 ? 0 : us;
}
