// Refresh frequency by chip family: the family of a chip type, the dispatch,
// the decoder and chip-control times the rules share, and the rules that
// budget a 60 Hz frame in milliseconds or read the frequency from the chip's
// registers.
#include "chipcalc/ChipCurrentFields.h"
#include "chipcalc/ChipMath.h"
#include "chipcalc/ChipTimingCalculator.h"

#include "TQHVNDevice/ChipCustom.h"
#include "TQHVNDevice/ChipRegData.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

using namespace chipcalc;

namespace {

// The fixed share of a 60 Hz frame the cards keep: 0.091 ms as the
// single-precision constant.
constexpr double kFixedMs = double(0.091f);
// One frame at 60 Hz, 1000 / 60 ms.
constexpr double kFrameMs = 16.666666666666668;
// The same frame as a rounded figure. Each rule is tied to one of the two, and swapping them can
// move a result to the next multiple of 60.
constexpr double kFrameMsShort = 16.7;

bool Bit(int byte, int n) { return ((byte >> n) & 1) != 0; }

// Clamps in 64 bits before narrowing, so a large product ends at the int limit instead of
// wrapping.
int Sat(long long v) { return int(std::max<long long>(std::min<long long>(v, INT_MAX), INT_MIN)); }

// Line clock counts wrap at 65536: 65540 becomes 4, and -1 becomes 65535.
int U16(int v) { return static_cast<uint16_t>(v); }

// One clock period in ms of a clock code (0 for code 0).
double PeriodMs(int code) { return code == 0 ? 0.0 : 1.0 / (125.0 / code * 1000.0); }

// x refreshes per 60 Hz frame as a frequency that is a multiple of 60.
int Round60(double x) { return Sat((static_cast<long long>(Round(x * 60.0)) + 30) / 60 * 60); }

} // namespace

namespace chipcalc {

// The nearest multiple of 60 with halves rounding down.
int NearestSixtyHalfDown(double x)
{
    // 90 leaves a remainder of exactly 30 and gives 60, while 91 gives 120. Round60 differs on the
    // half: it turns 90 into 120.
    const long long b = static_cast<long long>(Trunc(x / 60.0)) * 60;
    return Sat(x - double(b) > 30.0 ? b + 60 : b);
}

} // namespace chipcalc

// --- shared quantities --------------------------------------------------------

int CChipTimingCalculator::CloseTime() const { return static_cast<uint16_t>(m_pParam->GetRcvtCloseTime()); }

// A 15-bit big-endian number; the top bit of byte 0 is not part of it. Bytes 0x81 and 0x04 give
// 260. The rules use it as a clock code, 125 MHz over the value, and have to deal with 0
// themselves.
int CChipTimingCalculator::CustomDivider() const
{
    const SChipCustom c = m_pParam->GetChipCustom();
    return ((c.bytes[0] & 0x7F) << 8) | c.bytes[1];
}

void CChipTimingCalculator::FrameRate(int& rate, int& frame) const
{
    // Cleared first, so the callers multiply by 0 and not by an old value if the getter leaves
    // them alone.
    rate = 0;
    frame = 0;
    m_pParam->GetFrameRateAndVsncTime(rate, frame);
}

double CChipTimingCalculator::GetHX6158BlankTime() const
{
    // Dividing by 1e6 turns ns into ms, the unit of the frame budgets: 3000 gives 0.003.
    return m_pParam->IsHasHX6158H() ? double(m_pParam->GetHX6158BKTime()) / 1e6 : 0.0;
}

double CChipTimingCalculator::GetChipControlTimeBase() const
{
    const SChipControl ctl = m_pParam->GetChipControl();
    const long long s = Scan();
    // The bytes count steps of 8 ns per scan line, and the result is in ms for all lines. The
    // listed types need the sum of the three bytes, the others only the longer of the first two:
    // 16 scans with 10 and 20 give 16 * 20 * 8 = 2560 ns, or 0.00256 ms.
    const int q7 = ctl.bytes[7], q8 = ctl.bytes[8], q9 = ctl.bytes[9];
    if (In(m_pParam->GetChipType(), {200, 218, 228, 224, 223}))
        return double(s * (q7 + q8 + q9) * 8) / 1e6;
    return double(s * std::max(q7, q8) * 8) / 1e6;
}

double CChipTimingCalculator::GetChipControlTime() const
{
    const SChipControl ctl = m_pParam->GetChipControl();
    const long long s = Scan();
    const int chip = m_pParam->GetChipType();
    // Type 133 without increased refresh spends 100 more steps per scan line: 16 scans with bytes
    // 10 and 20 then take 16 * 120 * 8 ns = 0.01536 ms. For the types listed below x is 0, so
    // their byte 7 does not count here, unlike in GetChipControlTimeBase.
    const int x = chip == 133 && !m_pParam->GetIsIncreaseRefresh() ? 100 : 0;
    const int q7 = ctl.bytes[7], q8 = ctl.bytes[8], q9 = ctl.bytes[9];
    if (In(chip, {200, 218, 228, 224, 223}))
        return double(s * (x + q8 + q9) * 8) / 1e6;
    return double(s * (x + std::max(q7, q8)) * 8) / 1e6;
}

void CChipTimingCalculator::CalRefreshICN2200()
{
    // Seven bits plus one give 60 to 7680 in steps of 60; a field of 31 means 1920.
    m_nRefreshFreq = ((m_pParam->GetChipCustomPlus().bytes[6] & 0x7F) + 1) * 60;
}

// --- family and dispatch ------------------------------------------------------------

int CChipTimingCalculator::GetChipTimingFamily() const
{
    // The numbers returned here are the case labels of CalRefreshFreqByChip, so a new family needs
    // an entry in both switches. 0 means that no refresh rule exists for the type.
    const int chip = m_pParam->GetChipType();
    switch (chip) {
    case 24: case 25: return 1;
    case 20: return 2;
    case 57: return 3;
    case 17: return 4;
    case 18: return 5;
    case 27: case 28: return 6;
    case 52: return 7;
    case 42: return 8;
    case 47: case 196: case 202: case 227: case 258: case 261: return 9;
    case 46: case 82: return 10;
    case 16: case 29: case 83: return 11;
    case 21: case 22: case 23: case 26: case 53: case 58: case 59:
        // The extended type splits this group: the three listed values go to the register-table
        // rule CalRefreshSCL8080B, the rest to CalRefreshSCL8060.
        return In(m_pParam->GetChipTypeEx(), {61, 219, 220}) ? 38 : 12;
    case 81: return 13;
    case 80: return 14;
    case 30: case 43: case 45: case 55: case 130: case 242: return 15;
    case 129: case 132: return 16;
    case 54: return 17;
    case 19: return 18;
    case 44: return 19;
    case 31: return 20;
    case 65: return 21;
    case 64: return 22;
    case 131: case 197: return 23;
    case 133: case 207: return 24;
    case 137: return 25;
    case 139: return 26;
    case 192: return 27;
    case 193: case 194: case 309: return 28;
    case 198: return 29;
    case 199: return 30;
    case 203: return 31;
    case 204: return 32;
    case 200: return 33;
    case 209: case 213: case 283: return 34;
    case 210: return 35;
    case 214: return 36;
    case 218: return 37;
    case 201: case 249: return 39;
    case 221: return 40;
    case 222: return 41;
    case 206: return 42;
    case 215: case 260: return 43;
    case 223: return 44;
    case 245: return 45;
    case 224: return 46;
    case 226: return 47;
    case 228: return 48;
    case 229: return 49;
    case 205: return 50;
    case 86: return 51;
    case 71: return 52;
    case 187: return 53;
    case 191: return 54;
    case 232: return 55;
    case 253: return 56;
    case 117: return 57;
    case 114: case 269: return 58;
    case 116: return 59;
    case 256: return 60;
    case 124: return 61;
    case 257: return 62;
    case 272: case 282: return 63;
    case 273: return 64;
    case 274: return 65;
    case 277: return 66;
    case 280: case 303: return 67;
    case 293: return 68;
    case 295: return 69;
    case 299: return 70;
    case 298: return 71;
    case 300: return 72;
    case 302: return 73;
    case 119: return 74;
    default: return 0;
    }
}

int CChipTimingCalculator::CalRefreshFreqByChip()
{
    // Each rule stores its result in m_nRefreshFreq, which is returned at the end. An unknown
    // family returns -1 and leaves the member with its previous value.
    switch (GetChipTimingFamily()) {
    case 0: return -1;
    case 1: CalRefreshMY9269(); break;
    case 2: CalRefreshMY9268(); break;
    case 3: CalRefreshMY9266B(); break;
    case 4: CalRefreshMBI5050(); break;
    case 5: case 7: case 8: case 21: case 23: case 30: case 33: case 37: case 44: CalRefreshDefault(); break;
    case 6: CalRefreshMBI5052(); break;
    case 9:
        // Extended type 138 has a rule of its own, which also writes to the parameter set.
        if (m_pParam->GetChipTypeEx() == 138)
            CalRefreshSM16159();
        else
            CalRefreshDefault();
        break;
    case 10: CalRefreshMBI5041B(); break;
    case 11: CalRefreshMBI5041(); break;
    case 12: CalRefreshSCL8060(); break;
    case 13: CalRefreshMBIA043(); break;
    case 14: CalRefreshSUM2028(); break;
    case 15: CalRefreshSUM2030(); break;
    case 16: CalRefreshSUM2033(); break;
    case 17: CalRefreshMY9366(); break;
    case 18: CalRefreshMY9262(); break;
    case 19: case 20: CalRefreshMBI5030(); break;
    case 22: CalRefreshMY9376(); break;
    case 24: CalRefreshICN2053(); break;
    case 25: CalRefreshTLC5946(); break;
    case 26: CalRefreshMY9373(); break;
    case 27: {
        // The DCLK frequency in Hz over 128.
        const int c = ClockCode();
        // Not rounded to a multiple of 60: code 10 gives 97656.
        m_nRefreshFreq = c == 0 ? 0 : Trunc(125.0 / c * 1e6 * 0.0078125);
        break;
    }
    case 28: CalRefreshICND3065(); break;
    case 29: CalRefreshSM16259(); break;
    case 31: CalRefreshMY9748(); break;
    case 32: CalRefreshICND2112(); break;
    case 34: CalRefreshHBS1920(); break;
    case 35: CalRefreshMBI5759(); break;
    case 36: CalRefreshICN2076(); break;
    case 38: CalRefreshSCL8080B(); break;
    case 39: CalRefreshICN2200(); break;
    case 40: case 66: CalRefreshSM16359(); break;
    case 41: CalRefreshSM16169S(); break;
    case 42: CalRefreshCNS7153(); break;
    case 43: CalRefreshSCL8081(); break;
    case 45: CalRefreshAPE5054(); break;
    case 46: CalRefreshMBI5754(); break;
    case 47: CalRefreshCNS7253(); break;
    case 48: CalRefreshMBI5264(); break;
    case 49: CalRefreshDP5525(); break;
    case 50: CalRefreshMBI5850(); break;
    case 51: CalRefreshSM16369S(); break;
    case 52: CalRefreshHX8864(); break;
    case 53: CalRefreshSM16389(); break;
    case 54: CalRefreshMY9758(); break;
    case 55: CalRefreshTLC6983(); break;
    case 56: CalRefreshSM16380(); break;
    case 57: CalRefreshD8027(); break;
    case 58: CalRefreshXM11202G(); break;
    case 59: CalRefreshDP3263(); break;
    case 60: CalRefreshRT5965(); break;
    case 61: CalRefreshMBI6328(); break;
    case 62: CalRefreshRT5967(); break;
    case 63: CalRefreshSM16509(); break;
    case 64: CalRefreshMBI5850B(); break;
    case 65: CalRefreshHBS2918(); break;
    case 67: CalRefreshICND2263(); break;
    case 68: CalRefreshHX8863(); break;
    case 69: CalRefreshMBI5265(); break;
    case 70: CalRefreshICND2260(); break;
    case 71: CalRefreshICND2168(); break;
    case 72: CalRefreshICND2169(); break;
    case 73: CalRefreshCNS7363(); break;
    case 74: CalRefreshCFD555A(); break;
    default: return -1;
    }
    return m_nRefreshFreq;
}

// --- frame-budget rules ---------------------------------------------------------------

void CChipTimingCalculator::Budget60(double frameMs, bool lessFixed, double lineClocks, double period, double gclks,
                                     double control)
{
    // Cleared first, so each early return reports 0 and not the last chip's frequency. All times
    // are in ms: what is left of the frame after blanking, the fixed share and one data line is
    // divided by the time of one refresh, which is GCLKs, control time and close time.
    m_nRefreshFreq = 0;
    if (period == 0.0 || Scan() == 0)
        return;
    // The close time counts steps of 8 ns and is spent once per scan line: 100 with 16 scans is
    // 0.0128 ms.
    const double closeMs = double(CloseTime()) * 8.0 / 1e6 * Scan();
    double num = frameMs - GetHX6158BlankTime();
    if (lessFixed)
        num -= kFixedMs;
    num -= lineClocks * period;
    const double den = gclks * period + control + closeMs;
    if (den == 0.0)
        return;
    // With 16.7 ms less 0.091, 500 line clocks of 0.00008 ms, 8208 GCLKs of the same period,
    // 0.00256 ms of control and 0.0128 ms of close time, 16.569 / 0.672 is 24.66 refreshes. Times
    // 60 that is 1479, rounded to 1500.
    m_nRefreshFreq = Round60(num / den);
}

namespace {

// GCLK counts of all scan lines by a two-bit selector.
double BySelector(int s, int selector, std::initializer_list<int> perLine)
{
    // The mask keeps the index within 0 to 3, so callers may pass a shifted byte with higher bits
    // still set, but each list must have four entries.
    return double(s) * double(perLine.begin()[selector & 3]);
}

} // namespace

void CChipTimingCalculator::CalRefreshMY9269()
{
    // Must come before Budget60, whose line clock argument reads the m_nMaxLength stored here. The
    // same order holds in all the rules below.
    CalMaxLenMY9268();
    // GCLKs per scan line: with 16 scans the frame is divided by 2064 or 8208 of them.
    const int n = Bit(m_pParam->GetChipCustom().bytes[2], 0) ? 129 : 513;
    Budget60(kFrameMsShort, true, U16(m_nMaxLength), PeriodMs(GclkDivider()), double(Scan()) * n,
             GetChipControlTimeBase());
}

void CChipTimingCalculator::CalRefreshMY9268()
{
    CalMaxLenMY9268();
    // Same register bit and counts as in CalRefreshMY9269; only the frame length differs.
    const int n = Bit(m_pParam->GetChipCustom().bytes[2], 0) ? 129 : 513;
    Budget60(kFrameMs, true, U16(m_nMaxLength), PeriodMs(GclkDivider()), double(Scan()) * n, GetChipControlTimeBase());
}

void CChipTimingCalculator::CalRefreshMY9266B() { CalRefreshMY9268(); }

void CChipTimingCalculator::CalRefreshMBI5050()
{
    CalMaxLenMBI5050();
    // The 23 added clocks are the overhead that CalMaxLenMBI5050 took off the budget. The GCLK
    // count is fixed at 1025 per scan line.
    Budget60(kFrameMs, true, U16(m_nMaxLength + 23), PeriodMs(GclkDivider()), double(Scan()) * 1025,
             GetChipControlTimeBase());
}

void CChipTimingCalculator::CalRefreshMBI5052()
{
    CalMaxLenMBI5050();
    // Bit 6 of byte 3 roughly halves the GCLKs per line, 1025 to 513 or 513 to 257, and so nearly
    // doubles the frequency. For grey levels other than 14 and 16, n stays 0 and only control and
    // close time remain in the divisor.
    const bool b36 = Bit(m_pParam->GetChipCustom().bytes[3], 6);
    int n = 0;
    switch (m_pParam->GetGrayLevel()) {
    case 14: n = b36 ? 257 : 513; break;
    case 16: n = b36 ? 513 : 1025; break;
    default: break;
    }
    Budget60(kFrameMs, true, U16(m_nMaxLength + 23), PeriodMs(GclkDivider()), double(Scan()) * n,
             GetChipControlTimeBase());
}

void CChipTimingCalculator::CalRefreshTLC5946()
{
    CalMaxLenMY9366();
    // The length counts twice, matching the n of 2 in CalMaxLenMY9366. Each scan line takes a full
    // 4096 GCLKs.
    Budget60(kFrameMsShort, true, U16(2 * m_nMaxLength), PeriodMs(GclkDivider()), double(Scan()) * 4096,
             GetChipControlTimeBase());
}

void CChipTimingCalculator::CalRefreshMY9366()
{
    CalMaxLenMY9366();
    // The bit is in byte 8 here, not in byte 2 as in CalRefreshMY9268.
    const int n = Bit(m_pParam->GetChipCustom().bytes[8], 0) ? 129 : 513;
    Budget60(kFrameMsShort, true, U16(2 * m_nMaxLength), PeriodMs(GclkDivider()), double(Scan()) * n,
             GetChipControlTimeBase());
}

void CChipTimingCalculator::CalRefreshMY9376()
{
    CalMaxLenMY9366();
    // Either of the two low bits selects the shorter count, so the values 1, 2 and 3 are alike.
    const int n = (m_pParam->GetChipCustom().bytes[8] & 3) != 0 ? 257 : 513;
    Budget60(kFrameMsShort, true, U16(2 * m_nMaxLength), PeriodMs(GclkDivider()), double(Scan()) * n,
             GetChipControlTimeBase());
}

void CChipTimingCalculator::CalRefreshMY9373()
{
    CalMaxLenMY9366();
    const int k = m_pParam->GetChipCustom().bytes[8];
    // The whole byte is passed; BySelector uses its low two bits. A value of 2 means 129 GCLKs per
    // line.
    Budget60(kFrameMsShort, true, U16(2 * m_nMaxLength), PeriodMs(GclkDivider()), BySelector(Scan(), k, {513, 257, 129, 65}),
             GetChipControlTimeBase());
}

void CChipTimingCalculator::CalRefreshMY9748()
{
    CalMaxLenMY9366();
    const int k = m_pParam->GetChipCustom().bytes[2];
    // This rule takes off neither the fixed 0.091 ms nor any control time, hence false and 0.0.
    Budget60(kFrameMsShort, false, U16(2 * m_nMaxLength), PeriodMs(GclkDivider()),
             BySelector(Scan(), k, {514, 258, 130, 66}), 0.0);
}

void CChipTimingCalculator::CalRefreshSUM2030()
{
    CalMaxLenSUM2030();
    // Bits 3 and 4 choose the count. The GCLK period comes from CustomDivider here and not from
    // GclkDivider.
    const int k = m_pParam->GetChipCustom().bytes[2] >> 3;
    // The 2 is added once per refresh, not per line: 16 scans with selector 0 make 16 * 1041 + 2 =
    // 16658 GCLKs. The 46 clocks are two lots of 23, matching the doubled length.
    Budget60(kFrameMsShort, true, U16(2 * m_nMaxLength + 46), PeriodMs(CustomDivider()),
             BySelector(Scan(), k, {1041, 529, 273, 145}) + 2, GetChipControlTimeBase());
}

void CChipTimingCalculator::CalRefreshSUM2033()
{
    CalMaxLenSUM2030();
    const SChipCustom c = m_pParam->GetChipCustom();
    const int k = c.bytes[2] >> 3;
    // The shorter table needs both one of the two extended types and the register bit; for other
    // types bit 2 of byte 15 has no effect.
    const bool shortLines = In(m_pParam->GetChipTypeEx(), {230, 265}) && Bit(c.bytes[15], 2);
    const double n = shortLines ? BySelector(Scan(), k, {529, 273, 145, 81}) : BySelector(Scan(), k, {1041, 529, 273, 145});
    // Three lengths with three lots of 23 clocks. The 16 is again added once per refresh: 16 scans
    // with 529 give 8480.
    Budget60(kFrameMsShort, true, U16(3 * m_nMaxLength + 69), PeriodMs(CustomDivider()), n + 16,
             GetChipControlTimeBase());
}

void CChipTimingCalculator::CalRefreshSM16359()
{
    CalMaxLenMBI5153();
    const int k = m_pParam->GetChipCustom().bytes[2] >> 5;
    Budget60(kFrameMsShort, true, U16(3 * m_nMaxLength + 69), PeriodMs(GclkDivider()),
             BySelector(Scan(), k, {67, 515, 259, 131}), GetChipControlTimeBase());
}

void CChipTimingCalculator::CalRefreshAPE5054()
{
    CalMaxLenMBI5153();
    // Bits 3 and 4 of byte 11; the values 0 and 3 give the same count.
    const int k = m_pParam->GetChipCustom().bytes[11] >> 3;
    Budget60(kFrameMsShort, true, U16(3 * m_nMaxLength + 69), PeriodMs(GclkDivider()),
             BySelector(Scan(), k, {256, 512, 1024, 256}), GetChipControlTimeBase());
}

void CChipTimingCalculator::CalRefreshSM16159()
{
    CalMaxLenMBI5153();
    // A copy of the registers. The budget reads byte 2 from it, and the copy is changed only
    // afterwards, so the frequency does not depend on the bits set below.
    SChipCustom c = m_pParam->GetChipCustom();
    Budget60(kFrameMsShort, true, U16(3 * m_nMaxLength + 69), PeriodMs(GclkDivider()),
             BySelector(Scan(), c.bytes[2] >> 5, {1025, 513, 257, 129}), GetChipControlTimeBase());
    // The chip's grey depth bit follows the parameter set's grey level.
    const int gray = m_pParam->GetGrayLevel();
    // Grey level 13 sets the bit in all three bytes and 14 clears it; at other levels the bytes
    // keep what they had.
    if (gray == 13 || gray == 14) {
        const int v = gray == 13 ? 1 : 0;
        for (int n : {9, 11, 13})
            SetByteBits(c.bytes[n], 1, 1, v);
    }
    // Computing this frequency therefore changes the parameter set, and the write takes place for
    // every grey level.
    m_pParam->SetChipCustom(c);
}

void CChipTimingCalculator::CalRefreshSM16169S()
{
    CalMaxLenMBI5153();
    // Selectors 0 and 1 count no GCLKs, which leaves only control and close time in the divisor;
    // if those are 0 as well, Budget60 gives 0.
    const int k = m_pParam->GetChipCustom().bytes[2] >> 5;
    Budget60(kFrameMsShort, true, U16(3 * m_nMaxLength + 69), PeriodMs(GclkDivider()),
             BySelector(Scan(), k, {0, 0, 257, 129}), GetChipControlTimeBase());
}

void CChipTimingCalculator::CalRefreshCNS7153()
{
    CalMaxLenMBI5153();
    const int k = m_pParam->GetChipCustom().bytes[3] >> 4;
    // This chip's budget is formed in single precision.
    const float a = (16.666668f - float(GetHX6158BlankTime())) - 0.091f;
    // lessFixed is false because a already has the 0.091 ms taken off. The control time comes from
    // GetChipControlTime, with its addition for one chip type, and not from the base version.
    Budget60(double(a), false, U16(3 * m_nMaxLength + 69), PeriodMs(GclkDivider()),
             BySelector(Scan(), k, {1034, 522, 266, 138}), GetChipControlTime());
}

// --- data shift or GCLK cycles, whichever is longer ------------------------------------

int CChipTimingCalculator::SingleScanRefresh() const
{
    // With one scan line neither data shift nor close time enters. Divider 9 is 13.89 MHz, rounded
    // to 13.9 MHz, which gives 13574 where the exact clock would give 13563. The result is not
    // brought to a multiple of 60.
    const int k = CustomDivider();
    if (k == 0)
        return 0;
    // The GCLK frequency rounded to 0.1 MHz, in Hz over 1024.
    return Round(Round(125.0 / k * 10) / 10.0 * 1e6 * 0.0000152587890625 * 64);
}

void CChipTimingCalculator::RefreshShiftOrGclk(int h, double q, double x, double compareFactor, double perGroup)
{
    // h is the clocks of one data line, q the GCLK and close time of one scan line, and x the
    // usable part of the frame, the times in ms. Cleared first so that a zero divisor reports 0.
    m_nRefreshFreq = 0;
    const long long s = Scan();
    const double tc = PeriodMs(ClockCode());
    const double ctl = GetChipControlTimeBase();
    // Only whole groups of 16 count; a remainder of h is dropped here but still counts in the h +
    // 15 below.
    const long long groups = h >> 4;
    double den;
    // Compares the GCLK time of a line with its data shift time. compareFactor and perGroup must
    // be equal, as the callers pass them, or the test would weigh a different shift time from the
    // one used in the second branch.
    if (q > double(groups) * tc * compareFactor)
        den = double(h + 15) * tc + ctl + double(s) * q;
    else
        den = double(h + s * groups * static_cast<long long>(perGroup) + 15) * tc + ctl;
    if (den == 0.0)
        return;
    m_nRefreshFreq = Round60(x / den);
}

namespace {

// The 16.7 ms frame less the decoder's blank time, in single precision.
double ShortFrameLessBlank(double blank) { return double(float(kFrameMsShort - double(float(blank)))); }

} // namespace

void CChipTimingCalculator::RefreshMBI5030Group(bool mbia043)
{
    m_nRefreshFreq = 0;
    const int split = m_pParam->GetSplitSegment();
    const int k = CustomDivider();
    // All four would end up as a divisor or empty the frame, so they are refused before the length
    // is computed.
    if (split == 0 || k == 0 || ClockCode() == 0 || Scan() == 0)
        return;
    if (mbia043)
        CalMaxLenMBIA043();
    else
        CalMaxLenMBI5041();
    const int h = m_pParam->GetCardScanLen() / split;
    const double tk = PeriodMs(k);
    // Needs the m_nMaxLength just stored by one of the two length methods. The line clocks are
    // charged at the GCLK period tk.
    const double x = ShortFrameLessBlank(GetHX6158BlankTime()) - U16(m_nMaxLength + 23) * tk;
    // 1024 GCLKs and one close time per scan line: divider 10 and a close time of 100 give 0.08272
    // ms.
    const double q = 1024 * tk + CloseTime() * 8.0 / 1e6;
    if (mbia043)
        RefreshShiftOrGclk(h, q, x, 10.0 * 16.0, 160);
    else
        RefreshShiftOrGclk(h, q, x, 16.0 * 16.0, 256);
}

void CChipTimingCalculator::CalRefreshMBI5030() { RefreshMBI5030Group(false); }

void CChipTimingCalculator::CalRefreshMBI5041()
{
    // Only type 16 takes the single-scan shortcut; the other types of this family run the full
    // rule with one scan as well.
    if (Scan() == 1 && m_pParam->GetChipType() == 16) {
        m_nRefreshFreq = SingleScanRefresh();
        return;
    }
    CalRefreshMBI5030();
}

void CChipTimingCalculator::CalRefreshMBIA043() { RefreshMBI5030Group(true); }

void CChipTimingCalculator::CalRefreshSUM2028()
{
    // Here the shortcut applies to each type of the family, and no length or clock is checked for
    // it.
    if (Scan() == 1) {
        m_nRefreshFreq = SingleScanRefresh();
        return;
    }
    m_nRefreshFreq = 0;
    const int split = m_pParam->GetSplitSegment();
    if (split == 0 || ClockCode() == 0 || Scan() == 0)
        return;
    CalMaxLenMBI5041();
    const int h = m_pParam->GetCardScanLen() / split;
    const double tc = PeriodMs(ClockCode());
    const double close = CloseTime() * 8.0 / 1e6;
    // The GCLK follows the data shift: one line's shift and close time over
    // 1024 cycles.
    const double m = (h * tc * 16 + close) * 0.0009765625;
    // m stands in for the GCLK period, so it also prices the line clocks.
    const double x = ShortFrameLessBlank(GetHX6158BlankTime()) - m * U16(m_nMaxLength + 23);
    // The close time is already inside m, so q holds the line's shift time plus two close times.
    // For h 128, a DCLK of 0.00008 ms and a close time of 100, q is 0.16544 ms against a shift of
    // 0.16384, and the GCLK branch is taken.
    const double q = 1024 * m + close;
    RefreshShiftOrGclk(h, q, x, 16.0 * 16.0, 256);
}

void CChipTimingCalculator::CalRefreshMBI5041B()
{
    if (Scan() == 1) {
        m_nRefreshFreq = SingleScanRefresh();
        return;
    }
    m_nRefreshFreq = 0;
    const int split = m_pParam->GetSplitSegment();
    const int k = CustomDivider();
    if (split == 0 || k == 0 || ClockCode() == 0 || Scan() == 0)
        return;
    CalMaxLenMBI5041B();
    const SChipCustom c = m_pParam->GetChipCustom();
    const int h = m_pParam->GetCardScanLen() / split;
    const double f = 125.0 / k;
    const double tc = PeriodMs(ClockCode());
    const int n = Bit(c.bytes[3], 3) ? 512 : 1024;
    // The same bit that sets the divisor in CalMaxLenMBI5041B, so length and shift time agree.
    const int w = Bit(c.bytes[3], 1) ? 10 : 16;
    const double q = CloseTime() * 8.0 / 1e6 + n * (1.0 / (f * 1000.0));
    // Uses h in full, without the groups of 16 of RefreshShiftOrGclk, which is why this rule
    // builds its own divisor.
    const double qs = w * (h * tc);
    // Besides blanking, the fixed share and the line clocks, 174 more DCLKs come off, the same
    // number as in CalMaxLenMBI5041B.
    const double x = ShortFrameLessBlank(GetHX6158BlankTime()) - kFixedMs - U16(m_nMaxLength + 23) * tc - tc * 174;
    // The longer of the two line times counts for each scan. With h 128, w 16 and 0.00008 ms the
    // shift takes 0.16384 ms, so it outweighs a q of 0.08272.
    const double den = (q > qs ? Scan() * q : Scan() * qs) + GetChipControlTimeBase();
    if (den == 0.0)
        return;
    m_nRefreshFreq = Round60(x / den);
}

// --- other computed rules ----------------------------------------------------------------

void CChipTimingCalculator::CalRefreshMY9262()
{
    m_nRefreshFreq = 0;
    const int k = CustomDivider();
    if (k == 0 || Scan() == 0)
        return;
    // The GCLK period in seconds, 8e-8 for divider 10; p is the number of grey steps.
    const double g = 1.0 / (125.0 / k * 1e6);
    const double p = std::pow(2.0, m_pParam->GetGrayLevel());
    long long h;
    // The fixed 64 applies only with a single scan line and bit 4 clear; otherwise the configured
    // refresh multiple is spread over the scans.
    if (Bit(m_pParam->GetChipCustom().bytes[2], 4) || Scan() != 1)
        h = Trunc(RefreshMultiple() / (Scan() * p * g));
    else
        h = Trunc(64.0 / (g * p));
    // Rounds down to a multiple of 60, not to the nearest: divider 10 at grey level 16 with the
    // fixed 64 gives 12207, stored as 12180.
    m_nRefreshFreq = Sat(h / 60 * 60);
}

void CChipTimingCalculator::CalRefreshCNS7253()
{
    m_nRefreshFreq = 0;
    const long long s = Scan();
    const long long c = ClockCode();
    const long long d = GclkDivider();
    if (s == 0 || c == 0 || d == 0)
        return;
    const long long t = CloseTime();
    if (m_pParam->GetChipTypeEx() == 266) {
        // A clock code is also its own period in steps of 8 ns, so the codes and the close time
        // add up directly. With d 10, a close time of 100, byte 7 at 20 and 16 scans, den is 815 *
        // 16 = 13040. Clock code 10 then leaves 2071190, which holds 158 refreshes, so 9480.
        const long long den = (t + d * 69 + m_pParam->GetChipControl().bytes[7] + 5) * s;
        m_nRefreshFreq = Sat(static_cast<long long>(Trunc(std::floor(double(2072000 - c * 81) / double(den)))) * 60);
        return;
    }
    const double tc = PeriodMs(int(c));
    const double tg = PeriodMs(int(d));
    // Formed in single precision like the budget of CalRefreshCNS7153; 40 DCLKs come off the
    // frame.
    const float a = 16.666668f - float(GetHX6158BlankTime()) - float(tc * 40);
    // With both periods at 0.00008 ms, a close time of 100, 16 scans and no blanking this is
    // 16.662988 / 0.18304, about 91.03, so 5460.
    m_nRefreshFreq = Round60((double(a) - 6 * tg) / ((t * 8 / 1e6 + 133 * tg) * s));
}

void CChipTimingCalculator::CalRefreshSCL8060()
{
    m_nRefreshFreq = 0;
    const int c = ClockCode();
    if (c == 0 || Scan() == 0)
        return;
    // Code 10 with 16 scans gives 50000000 / 36144 = 1383.4, which goes to 1380.
    const double x = 125.0 / c * 1e6 * 4 / (Scan() * 2259.0);
    m_nRefreshFreq = NearestSixtyHalfDown(x);
}

void CChipTimingCalculator::CalRefreshSCL8080B()
{
    static const double kL[8] = {127.5, 107.29, 97.91, 80.47, 63.75, 53.65, 48.96, 40.24};
    static const int kM[4] = {48, 112, 176, 240};
    static const int kO[4] = {7, 9, 11, 7};
    static const int kE[8] = {12, 13, 11, 10, 9, 9, 9, 9};
    const SChipCustom c = m_pParam->GetChipCustom();
    // Bit 0 of byte 5 picks the upper half of the table, whose values are about half those of the
    // lower; the top two bits of byte 6 pick the entry.
    const double l = kL[4 * (c.bytes[5] & 1) + (c.bytes[6] >> 6)];
    const int m = kM[(c.bytes[11] >> 2) & 3];
    const int o = kO[(c.bytes[5] >> 3) & 3];
    const int e = kE[(c.bytes[14] >> 4) & 7];
    const int s = Bit(c.bytes[7], 1) ? 5 : 6;
    const int w = ((c.bytes[10] >> 4) & 7) * 2;
    // A four-bit field split over two bytes, two bits in each, plus one: 1 to 16.
    const int k = (((c.bytes[2] & 3) << 2) | (c.bytes[3] >> 6)) + 1;
    const int b = Bit(c.bytes[7], 7) ? 1 : 0;
    // Cannot be 0, since m is at most 240 and the product is positive, so no test is needed. With
    // every field at 0 it is 380 + 4151 * 64 = 266044.
    const double den = 428 - m + double(m + (1 << e) + o) * k * (b * w + (1 << s));
    m_nRefreshFreq = Round(((1 << s) + w) * (1e6 * l / den));
}

void CChipTimingCalculator::CalRefreshICND2112()
{
    m_nRefreshFreq = 0;
    const int clock = ClockCode();
    if (clock == 0)
        return;
    const SChipCustom c = m_pParam->GetChipCustom();
    // The first divisor is a four-bit addend plus 32, 64, 128 or 256 plus 1; the second runs from
    // 1 to 8. Neither can be 0. Code 10 with byte 2 at 0x60 and byte 8 at 0x38 gives 12500000 /
    // 257 / 8 = 6079.8, stored as 6060.
    const double x = 125.0 / clock * 1e6 / (((c.bytes[2] >> 1) & 0x0F) + (1 << ((c.bytes[2] >> 5) & 3)) * 32 + 1)
                     / (((c.bytes[8] >> 3) & 7) + 1);
    m_nRefreshFreq = Sat(static_cast<long long>(Trunc(std::round(x + 30) / 60)) * 60);
}

void CChipTimingCalculator::CalRefreshHBS1920()
{
    // The 80 added keeps the divisor above 0 even for an empty card: 16 scans of length 128 give
    // 41040 and a frequency of 24.
    const float den = float(Scan()) * float(m_pParam->GetCardScanLen()) * 20.0f + 40.0f + 40.0f;
    m_nRefreshFreq = Trunc(double(1e6f / den));
}

void CChipTimingCalculator::CalRefreshHBS2918()
{
    const float den = float(Scan()) * float(m_pParam->GetCardScanLen()) * 40.0f;
    // No constant in this divisor, so a scan count or length of 0 has to be caught here.
    m_nRefreshFreq = den == 0.0f ? 0 : Trunc(double(1e6f / den));
}

void CChipTimingCalculator::CalRefreshRT5967()
{
    m_nRefreshFreq = 0;
    const int b = m_pParam->GetChipCustom().bytes[3];
    const int i = (b >> 5) & 3;
    static const int kSet[4] = {20, 68, 12, 36};
    static const int kClear[4] = {36, 132, 20, 68};
    // Bit 7 chooses the table and bits 5 and 6 the entry, so the index stays within 0 to 3. A byte
    // of 0x80 gives 20.
    const long long c = Bit(b, 7) ? kSet[i] : kClear[i];
    // In steps of 8 ns, as in the integer branch of CalRefreshCNS7253. With c 20, divider 10, a
    // close time of 100 and 16 scans this is 305 * 16 = 4880; clock code 10 then leaves room for
    // 424 refreshes, so 25440.
    const long long den = (c * CustomDivider() + CloseTime() + 5) * Scan();
    if (den == 0)
        return;
    const double x = std::floor(double(2072000 - static_cast<long long>(ClockCode()) * 81) / double(den));
    m_nRefreshFreq = Sat(static_cast<long long>(Trunc(x)) * 60);
}

void CChipTimingCalculator::CalRefreshRT5965()
{
    m_nRefreshFreq = 0;
    const int d = GclkDivider();
    if (d == 0 || Scan() == 0)
        return;
    const int g = GetGclkNumPerScan();
    long long t = CloseTime();
    // These decoders add the 4051 enable time to each scan line.
    if (m_pParam->IsLS973xSerialDecodingChip())
        t += m_pParam->GetCloseTimeEnable4051();
    const float gclkNs = float(g) * float(1000.0 / (125.0 / d));
    const double den = (double(gclkNs) + double(t)) * Scan();
    if (den == 0.0)
        return;
    // Whole refreshes per frame, rounded down: 138 GCLKs of 80 ns, no close time and 16 scans take
    // 176640 ns, which fits 94 times, so 5640.
    m_nRefreshFreq = Sat(static_cast<long long>(Trunc(16666667.0 / den)) * 60);
}

void CChipTimingCalculator::CalRefreshMY9758()
{
    m_nRefreshFreq = 0;
    const SChipCustom c = m_pParam->GetChipCustom();
    // GCLKs of one refresh in integer steps. The multiplication comes before the last division, so
    // halving does not lose a remainder of each line. With all fields at 0 the count is 1054.
    const long long l = (1024 / (1 << (c.bytes[2] & 3)) + (c.bytes[8] & 0x0F) * 4 + (Bit(c.bytes[3], 3) ? 32 : 0)
                         + (c.bytes[9] >> 4) * 2 + 30)
                        * (((c.bytes[2] >> 2) & 0x1F) + 1) / (1 << (c.bytes[3] & 1));
    const int q = (m_pParam->GetLockRefresh() >> 2) & 0x0F;
    // The part of the frame used, in ns: each step of the lock field gives up 20000, and a field
    // of 0 gives up 5000.
    const long long o = q != 0 ? 16666667 - 20000LL * q : 16661667;
    const long long k8 = static_cast<long long>(CustomDivider()) * 8;
    if (k8 == 0 || l == 0)
        return;
    // Both divisions truncate before the multiplication by 60, so the result is a multiple of 60.
    // Divider 10 with l 1054 gives 208270, then 197, then 11820.
    m_nRefreshFreq = Sat(o / k8 / l * 60);
}

// --- frequencies from registers ------------------------------------------------------------

void CChipTimingCalculator::CalRefreshMBI5850B()
{
    const int b = m_pParam->GetChipCustomPlus().bytes[5];
    // Either of bits 4 and 5 halves the frequency and bit 2 doubles it, so the two together give
    // 3840 again.
    if (b & 0x30)
        m_nRefreshFreq = Bit(b, 2) ? 3840 : 1920;
    else
        m_nRefreshFreq = Bit(b, 2) ? 7680 : 3840;
}

void CChipTimingCalculator::CalRefreshMBI5850()
{
    const int b = m_pParam->GetChipCustomPlus().bytes[1];
    // The same scheme as CalRefreshMBI5850B with other bits: bit 6 halves and bit 7 doubles.
    if (Bit(b, 6))
        m_nRefreshFreq = Bit(b, 7) ? 3840 : 1920;
    else
        m_nRefreshFreq = Bit(b, 7) ? 7680 : 3840;
}

void CChipTimingCalculator::CalRefreshTLC6983()
{
    // The division keeps the top three bits, so the range is 960 to 7680; 0x60 gives 3 and
    // therefore 3840.
    m_nRefreshFreq = (m_pParam->GetChipCustom().bytes[5] / 32) * 960 + 960;
}

void CChipTimingCalculator::CalRefreshMBI6328()
{
    // The entries are refresh frequencies in Hz, chosen by bits 1 and 2 of byte 0.
    static const int kHz[4] = {60, 480, 960, 1920};
    m_nRefreshFreq = kHz[(m_pParam->GetChipCustomPlus().bytes[0] >> 1) & 3];
}

void CChipTimingCalculator::CalRefreshSCL8081()
{
    int rate = 0, frame = 0;
    FrameRate(rate, frame);
    const SChipCustomPlus p = m_pParam->GetChipCustomPlus();
    const SChipCustomEX ex = m_pParam->GetChipCustomEX();
    uint8_t exb[sizeof(SChipCustomEX)];
    // Copied out so that a register can be read by its byte position in the structure.
    std::memcpy(exb, &ex, sizeof exb);
    const int b = Bit(exb[1], 6) ? p.bytes[53] : p.bytes[5];
    // Bit 0 or bit 3 is enough to halve the multiple. At a frame rate of 60 the result is 1920 or
    // 3840; at 144 the larger multiple would give 9216 and is capped at 7680.
    const long long k = (b & 9) != 0 ? 32 : 64;
    m_nRefreshFreq = Sat(std::min<long long>(k * rate, 7680));
}

void CChipTimingCalculator::CalRefreshICND2263()
{
    int rate = 0, frame = 0;
    FrameRate(rate, frame);
    const SChipCustomPlus p = m_pParam->GetChipCustomPlus();
    long long k;
    // The two types of this family read different bytes, and a set bit works in opposite ways: it
    // lowers the multiple for type 303 and raises it for the other.
    if (m_pParam->GetChipType() == 303)
        k = Bit(p.bytes[0], 4) ? 64 : 128;
    else
        k = Bit(p.bytes[19], 1) ? 64 : 32;
    m_nRefreshFreq = Sat(k * rate);
}

void CChipTimingCalculator::CalRefreshDP3263()
{
    int rate = 0, frame = 0;
    FrameRate(rate, frame);
    // Follows the actual frame rate, whereas CalMaxLenDP3263 assumes 60. A sum of 32 at 60 gives
    // 1920.
    m_nRefreshFreq = Sat(static_cast<long long>(m_pParam->GetSumChipCurrent()) * rate);
}

void CChipTimingCalculator::CalRefreshXM11202G()
{
    int rate = 0, frame = 0;
    FrameRate(rate, frame);
    const CXM11202GRegData reg = m_pParam->GetXM11202GRegData();
    // The mask comes after the increment, so a register of 255 counts as 0 and makes the frequency
    // 0. Registers of 15 and 3 at a rate of 60 give 16 * 60 * 4 = 3840.
    const long long a = (reg.GetRegB284() + 1) & 0xFF;
    const long long b = (reg.GetRegB2E6() + 1) & 0xFF;
    m_nRefreshFreq = Sat(a * rate * b);
}

void CChipTimingCalculator::CalRefreshICND2260()
{
    int rate = 0, frame = 0;
    FrameRate(rate, frame);
    CICNChipRegData reg = m_pParam->GetICND2260RegData();
    // Widened before the increment, so neither the sum nor the product can overflow an int; 31 at
    // a rate of 60 gives 1920.
    m_nRefreshFreq = Sat((static_cast<long long>(reg.GetByte1Count()) + 1) * rate);
}

void CChipTimingCalculator::CalRefreshMBI5759()
{
    // Either bit set hands over to the default rule; the scramble count is used only when both are
    // clear.
    if (m_pParam->GetChipCustomPlus().bytes[4] & 0x30) {
        CalRefreshDefault();
        return;
    }
    int scramble = 0, gclk = 0;
    GetScrambleAndGclkMBI5759(scramble, gclk);
    m_nRefreshFreq = Sat(static_cast<long long>(scramble) * 60);
}

void CChipTimingCalculator::CalRefreshMBI5754()
{
    // The test runs the other way from CalRefreshMBI5759: here both bits clear lead to the default
    // rule.
    if ((m_pParam->GetChipCustomPlus().bytes[0] & 3) == 0) {
        CalRefreshDefault();
        return;
    }
    int scramble = 0, gclk = 0;
    GetScrambleAndGclkMBI5754(scramble, gclk);
    m_nRefreshFreq = Sat(static_cast<long long>(scramble) * 60);
}

void CChipTimingCalculator::CalRefreshMBI5265()
{
    int rate = 0, frame = 0;
    FrameRate(rate, frame);
    int scramble = 0, gclk = 0;
    GetScrambleAndGclkMBI5265(scramble, gclk);
    // Multiplied by the actual frame rate, not by the fixed 60 of the MBI5759 and MBI5754 rules.
    // The GCLK count comes from the same call and is not needed here.
    m_nRefreshFreq = Sat(static_cast<long long>(scramble) * rate);
}

void CChipTimingCalculator::CalRefreshMBI5264()
{
    int rate = 0, frame = 0;
    FrameRate(rate, frame);
    // Both start at 0, so the frequency is 0 if the call leaves them unset.
    int scramble = 0, gclk = 0;
    GetScrambleAndGclkMBI5264(scramble, gclk);
    m_nRefreshFreq = Sat(static_cast<long long>(scramble) * rate);
}
