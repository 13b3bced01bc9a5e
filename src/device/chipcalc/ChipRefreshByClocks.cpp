// Refresh rules that count the usable frame in 125 MHz clock cycles: whole
// refreshes of all scan lines per frame times the frame rate. Several chips
// keep that count (or one derived from it) in their own registers; those
// rules write it back into the parameter set's register image, so the next
// parameter send carries it. A rule whose divisor would be 0 gives 0 and
// writes nothing.
#include "chipcalc/ChipCurrentFields.h"
#include "chipcalc/ChipMath.h"
#include "chipcalc/ChipTimingCalculator.h"

#include "TQHVNDevice/ChipCustom.h"
#include "TQHVNDevice/ChipRegData.h"
#include "tqcommon/WideMath.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>

using namespace chipcalc;

namespace {

bool Bit(int byte, int n) { return ((byte >> n) & 1) != 0; }

// Clamps a 64-bit value to the int range, because m_nRefreshFreq takes an int and a plain cast
// would wrap a count that is too large.
int Sat(long long v) { return int(std::max<long long>(std::min<long long>(v, INT_MAX), INT_MIN)); }

// The product is formed in 64 bits before it is clamped, so a large count times the frame rate
// ends at INT_MAX instead of turning negative.
long long Times(long long n, long long rate) { return Sat(n * rate); }

// Low seven bits of the named bytes := v.
template <typename Block>
void SetLow7(Block& block, std::initializer_list<int> bytes, int v)
{
    for (int n : bytes)
        SetByteBits(block.bytes[n], 0, 7, v);
}

// A computed count into a 16-bit big-endian register pair; a count outside
// 0..65535 is held at the field's limits rather than wrapped.
void SetBigEndian16(SChipCustomPlus& p, int at, long long v)
{
    // The high byte goes first: 300 is 0x012C, so bytes[at] gets 0x01 and bytes[at + 1] gets 0x2C.
    const uint16_t held = tq::SaturateTo<uint16_t>(v);
    p.bytes[at] = uint8_t(held >> 8);
    p.bytes[at + 1] = uint8_t(held & 0xFF);
}

// A refresh count as a seven-bit register holds it (count - 1): counts
// outside 1..128 are held at the field's limits, so a frame too short for
// one refresh asks for one and a long frame for 128, never a wrapped count.
int Low7Count(long long count)
{
    // A count of 0 gives 0, 40 gives 39 and 500 gives 127.
    return int(std::clamp<long long>(count, 1, 128)) - 1;
}

// Returns a copy that can be indexed by byte number whatever fields the struct declares. Changing
// the array does not change the config.
std::array<uint8_t, sizeof(SChipGrobalConfig)> GlobalBytes(const SChipGrobalConfig& g)
{
    std::array<uint8_t, sizeof(SChipGrobalConfig)> b{};
    std::memcpy(b.data(), &g, b.size());
    return b;
}

std::array<uint8_t, sizeof(SChipCustomEX)> ExBytes(const SChipCustomEX& e)
{
    std::array<uint8_t, sizeof(SChipCustomEX)> b{};
    std::memcpy(b.data(), &e, b.size());
    return b;
}

} // namespace

namespace chipcalc {

// Maps GCLKs per frame to a two-bit code that falls as the total rises. The limits are inclusive:
// 8192 gives 3, 8193 gives 2, and above 32768 gives 0.
int GclkRangeCode(long long m)
{
    if (m <= 8192)
        return 3;
    if (m <= 16384)
        return 2;
    if (m <= 32768)
        return 1;
    return 0;
}

} // namespace chipcalc

// --- shared quantities ---------------------------------------------------------------

void CChipTimingCalculator::GetLS973xExtraTime(double& extra) const
{
    // Drops bit 0 and keeps the 13 bits above it, so a raw value of 101 becomes 50.
    const float a = float((m_pParam->GetCloseTimeEnable4051() >> 1) & 0x1FFF);
    float e = 0.0f;
    // The first matching chip decides the formula. With a = 50 and two LS9736 ICs the result is 16
    // * 50 * 2 + 4 * 50 = 1800; with no match it stays 0.
    if (m_pParam->IsHasSL9737_1() || m_pParam->IsHasSL9736() || m_pParam->IsHasSL9737())
        e = 16.0f * a * float(m_pParam->GetLS9736ICNum()) + 4.0f * a;
    else if (m_pParam->IsHasSL9739())
        e = 16.0f * a * 16.0f;
    else if (m_pParam->IsHasSL9735())
        e = 16.0f * a * 4.0f + 4.0f * a;
    extra = double(e);
}

// Frame cycles left for scan lines. Normally k1 clock codes are held back. On serial decoding
// chips the extra decoder time replaces that deduction, rather than adding to it, once it exceeds
// k2 clock codes. With k1 = 81, k2 = 42 and code 10, an extra of 1800 beats 420 and is subtracted
// alone, while an extra of 400 leaves the usual deduction of 810.
double CChipTimingCalculator::FrameBudget(int k1, int k2) const
{
    int rate = 0, frame = 0;
    FrameRate(rate, frame);
    const long long c = ClockCode();
    if (m_pParam->IsLS973xSerialDecodingChip()) {
        double e = 0.0;
        GetLS973xExtraTime(e);
        if (static_cast<uint16_t>(Trunc(e)) > static_cast<uint16_t>(k2 * c))
            return double(frame) - e;
    }
    return double(frame - k1 * c);
}

// Close time charged to every scan line. For SL9739 the unshifted 4051 setting is added, unlike in
// GetLS973xExtraTime, which shifts out bit 0 first.
int CChipTimingCalculator::CloseTimeSL9739() const
{
    int t = CloseTime();
    if (m_pParam->IsHasSL9739())
        t += m_pParam->GetCloseTimeEnable4051();
    return t;
}

// One refresh costs (line + close time + 5) cycles for each scan line, and a refresh that does not
// fit completely is dropped. With no blank time, a budget of 2,000,000, lines of 1000, a close
// time of 20 and 32 scans, one refresh takes 32,800 cycles and the result is 60. A zero divisor
// gives 0, which callers then multiply by the frame rate.
long long CChipTimingCalculator::RefreshesPerFrame(double budget, double lineCycles) const
{
    const double den = (lineCycles + CloseTimeSL9739() + 5) * Scan();
    if (den == 0.0)
        return 0;
    return Trunc((budget - GetHX6158BlankTime()) / den);
}

// Stores the unused part of the frame as a fraction, not as a number out of 100. The rate must be
// nonzero; both callers return earlier when it is 0. At 60 Hz the frame is about 2,083,333 cycles,
// so 60 refreshes of 32,800 cycles leave about 0.055.
void CChipTimingCalculator::StoreBlackField(double den, long long count, int rate)
{
    const float tf = float(1.0 / rate * 1e9 * 0.125);
    m_pParam->blackFieldPercent = float((double(tf) - den * double(count)) / double(tf));
}

// --- rules with a GCLK count per scan line ------------------------------------------------

void CChipTimingCalculator::CalRefreshDefault()
{
    int rate = 0, frame = 0;
    FrameRate(rate, frame);
    const SChipControl ctl = m_pParam->GetChipControl();
    // Control bytes 7 to 9 are added as plain 125 MHz cycles; just the GCLK count is scaled by the
    // divider.
    const double w = double(ctl.bytes[7] + ctl.bytes[8] + ctl.bytes[9])
                     + double(GetGclkNumPerScan()) * double(GclkDivider());
    double budget = FrameBudget(42, 42);
    // Chip 261 with bit 0 of control byte 16 clear gives up further time that depends on the card
    // length per split segment. A split of 0 has to leave before the division.
    if (m_pParam->GetChipType() == 261 && !Bit(ctl.bytes[16], 0)) {
        const int split = m_pParam->GetSplitSegment();
        if (split == 0) {
            m_nRefreshFreq = 0;
            return;
        }
        // The length is divided as integers. A scan length of 256 with split 2 gives 128 * 4 + 56
        // = 568 clock codes, or 5680 cycles at code 10.
        budget -= double(ClockCode()) * double(((m_pParam->GetCardScanLen() / split) & 0xFFFF) * 4 + 56);
    }
    m_nRefreshFreq = Sat(Times(RefreshesPerFrame(budget, w), rate));
}

namespace {

// Bits 5 and 6 of the custom byte pick the entry, so each list needs exactly four values. A byte
// of 0x40 picks the third.
int GclkBySelector(int custom2, std::initializer_list<int> n) { return n.begin()[(custom2 >> 5) & 3]; }

} // namespace

void CChipTimingCalculator::CalRefreshSM16369S()
{
    int rate = 0, frame = 0;
    FrameRate(rate, frame);
    const int n = GclkBySelector(m_pParam->GetChipCustom().bytes[2], {67, 515, 259, 131});
    m_nRefreshFreq = Sat(Times(RefreshesPerFrame(FrameBudget(42, 42), double(n) * GclkDivider()), rate));
}

void CChipTimingCalculator::CalRefreshSM16259()
{
    int rate = 0, frame = 0;
    FrameRate(rate, frame);
    // Differs from CalRefreshSM16369S in the first entry alone, 1027 instead of 67.
    const int n = GclkBySelector(m_pParam->GetChipCustom().bytes[2], {1027, 515, 259, 131});
    m_nRefreshFreq = Sat(Times(RefreshesPerFrame(FrameBudget(42, 42), double(n) * GclkDivider()), rate));
}

void CChipTimingCalculator::CalRefreshSM16380()
{
    int rate = 0, frame = 0;
    FrameRate(rate, frame);
    const int n = GclkBySelector(m_pParam->GetChipCustom().bytes[2], {67, 515, 259, 131});
    // The control byte and the extra 1 stand outside the divider product, so they count as 125 MHz
    // cycles rather than GCLKs.
    const double w = double(n) * GclkDivider() + m_pParam->GetChipControl().bytes[7] + 1;
    m_nRefreshFreq = Sat(Times(RefreshesPerFrame(FrameBudget(42, 42), w), rate));
}

void CChipTimingCalculator::CalRefreshCFD555A()
{
    int rate = 0, frame = 0;
    FrameRate(rate, frame);
    const auto g = GlobalBytes(m_pParam->GetChipGrobalConfig());
    const int j = (m_pParam->GetChipCustom().bytes[2] >> 4) & 3;
    // The selector halves the main count but not the fixed 32: j from 0 to 3 gives 1056, 544, 288
    // and 160.
    const int n = (1 << (10 - j)) + 32;
    // Both fields are stored less one, so neither side of the ratio can be 0. Fields of 4 and 1
    // give 5 / 2 = 2.5, and clock code 10 then becomes 4 whole cycles per GCLK.
    const float div = float((g[1] & 0x3F) + 1) / float((g[0] & 3) + 1);
    const int c = Round(double(float(ClockCode()) / div));
    m_nRefreshFreq = Sat(Times(RefreshesPerFrame(FrameBudget(81, 42), double(n) * c), rate));
}

// --- ICN2053 and ICND2163 -------------------------------------------------------------------

void CChipTimingCalculator::CalRefreshICN2053()
{
    int rate = 0, frame = 0;
    FrameRate(rate, frame);
    const bool icnd2163 = m_pParam->GetChipType() == 207;
    long long h;
    // FM6363 series chips ignore the selector in custom byte 3 and take the shortest count of the
    // matching table, 74 or 138.
    if (m_pParam->IsFM6363Series()) {
        h = icnd2163 ? 74 : 138;
    } else {
        static const int k2163[4] = {522, 266, 138, 74};
        static const int k2053[4] = {1034, 522, 266, 138};
        const int m = (m_pParam->GetChipCustom().bytes[3] >> 4) & 3;
        h = icnd2163 ? k2163[m] : k2053[m];
    }
    const long long s = Scan();
    const double den = double((h * GclkDivider() + CloseTime() + 5) * s);
    const long long c = ClockCode();
    // Written out instead of calling FrameBudget and RefreshesPerFrame, because this rule applies
    // neither the serial decoder time nor the SL9739 addition to the close time.
    const long long n = den == 0.0 ? 0 : Trunc((double(frame - 42 * c) - GetHX6158BlankTime()) / den);
    long long r = Times(n, rate);
    // With a single scan line the computed value is replaced by 3840 for ICND2163 and capped at
    // 30720 for the other chips.
    if (s == 1)
        r = icnd2163 ? 3840 : std::min<long long>(r, 30720);
    m_nRefreshFreq = Sat(r);
}

// --- DP5525 -------------------------------------------------------------------------------------

void CChipTimingCalculator::CalRefreshDP5525()
{
    int rate = 0, frame = 0;
    FrameRate(rate, frame);
    m_nRefreshFreq = 0;
    const int ex = m_pParam->GetChipTypeEx();
    long long e = ClockCode();
    if (ex == 305 && Bit(m_pParam->GetLockRefresh(), 0))
        e = 2 * e;
    SChipCustomPlus p = m_pParam->GetChipCustomPlus();
    // Line length of one register group, in integer arithmetic. Bytes 0x35, 20 and 1 give (5 + 3 +
    // 40 + 4) * 2 / 2 = 52. The widest of the three groups sets the line, since all of them must
    // fit.
    auto width = [&p](int a, int b, int c) {
        return ((p.bytes[a] & 0x0F) + (p.bytes[a] >> 4) + 2 * (p.bytes[b] & 0x7F) + 4) * 2 / ((p.bytes[c] & 7) + 1);
    };
    const long long w = std::max({width(13, 9, 17), width(14, 10, 18), width(15, 11, 19)});

    // The frame budget with the doubled code where the chip doubles it.
    double budget = double(frame - 42 * e);
    // The same replacement rule as in FrameBudget, which cannot be called here because it reads
    // ClockCode() itself and would miss the doubling.
    if (m_pParam->IsLS973xSerialDecodingChip()) {
        double extra = 0.0;
        GetLS973xExtraTime(extra);
        if (static_cast<uint16_t>(Trunc(extra)) > static_cast<uint16_t>(42 * e))
            budget = double(frame) - extra;
    }
    const long long den = (w * e + CloseTimeSL9739() + 5) * Scan();
    if (den == 0)
        return;
    long long n = Trunc(budget / double(den));
    const bool wholeFrame = In(ex, {88, 286, 115});
    // The top two bits of byte 41 choose a mode. Mode 3 leaves the registers untouched and reports
    // a refresh just for the whole-frame chip types, computed from the undiminished frame.
    const int h = p.bytes[41] >> 6;
    if (h == 3) {
        m_nRefreshFreq = wholeFrame ? Sat(Times(frame / den, rate)) : 0;
        return;
    }
    // A v of -1 means the count registers keep their contents, as happens when n is 0. A count of
    // 40 stores 39. A count of 100 is cut to 64 and stores 63, and that cut also lowers the
    // refresh reported below.
    int v = -1;
    if (n > 64) {
        v = 63;
        n = 64;
    } else if ((n & 0xFF) != 0) {
        v = int(std::min<long long>(n & 0xFF, 64)) - 1;
    }
    if (v >= 0) {
        SetLow7(p, {5, 6, 7}, v);
        m_pParam->SetChipCustomPlus(p);
    }
    m_nRefreshFreq = Sat(Times(n, rate));
    // In modes 1 and 2 these chip types report the refresh of the full frame, while the registers
    // keep the count taken from the reduced budget.
    if (wholeFrame && (p.bytes[41] & 0xC0) != 0)
        m_nRefreshFreq = Sat(Times(frame / den, rate));
}

// --- SM16389, SM16509 and SM16609 -------------------------------------------------------------

void CChipTimingCalculator::CalRefreshSM16389()
{
    int rate = 0, frame = 0;
    FrameRate(rate, frame);
    m_nRefreshFreq = 0;
    SChipCustomPlus p = m_pParam->GetChipCustomPlus();
    const bool sm16609 = m_pParam->GetChipType() == 282;
    const long long e = sm16609 ? CalLineDclkSM16609(p) : CalLineDclkSM16509(p);
    const double budget = FrameBudget(42, 42);
    const long long den = (e * ClockCode() + CloseTimeSL9739() + 5) * Scan();
    if (den == 0)
        return;
    // The register count leaves the HX6158 blank time in the budget and is held to 1..128. The
    // reported refresh subtracts the blank time and has no such cap, so the two can differ.
    const long long c = std::min<long long>(std::max<long long>(Trunc(budget / double(den)), 1), 128);
    if (sm16609)
        SetLow7(p, {7}, int(c - 1));
    else
        SetLow7(p, {5, 6, 7}, int(c - 1));
    m_pParam->SetChipCustomPlus(p);
    m_nRefreshFreq = Sat(Times(Trunc((budget - GetHX6158BlankTime()) / double(den)), rate));
}

void CChipTimingCalculator::CalRefreshSM16509()
{
    const int chip = m_pParam->GetChipType();
    const SChipCustomPlus p = m_pParam->GetChipCustomPlus();
    // Stays at -1 unless the chip's own mode bit is set: byte 71 for type 282, byte 69 for type
    // 272. A negative value hands the work to CalRefreshSM16389.
    int lineDclk = -1;
    if (chip == 282 && Bit(p.bytes[71], 3))
        lineDclk = CalLineDclkSM16609(p);
    else if (chip == 272 && Bit(p.bytes[69], 3))
        lineDclk = CalLineDclkSM16509(p);
    if (lineDclk < 0) {
        CalRefreshSM16389();
        return;
    }
    const int c = ClockCode();
    // Length of one DCLK in seconds: code 10 is 12.5 MHz, or 80 ns. With 32 scans and 500 DCLKs
    // per line a refresh takes 1.28 ms, giving 781 Hz. The frame rate plays no part, and no
    // register is written.
    const double ts = c == 0 ? 0.0 : 1.0 / (125.0 / c * 1e6);
    const double den = ts * Scan() * lineDclk;
    m_nRefreshFreq = den == 0.0 ? 0 : Trunc(1.0 / den);
}

// --- HX8864 and HX8863 ------------------------------------------------------------------------------

void CChipTimingCalculator::CalRefreshHX8864()
{
    int rate = 0, frame = 0;
    FrameRate(rate, frame);
    m_nRefreshFreq = 0;
    SChipCustomPlus p = m_pParam->GetChipCustomPlus();
    auto v = [&p](int a, int b, int c) { return 2 * (p.bytes[a] & 0x1F) + 2 * (p.bytes[b] & 0x1F) + 4 * (p.bytes[c] >> 4); };
    const int vm = std::max({v(10, 18, 22), v(11, 19, 23), v(9, 17, 21)});
    const int pre = (1 << (p.bytes[5] & 3)) & 0xFF;
    const float q = GetGclkRatioHX8864(p);
    // Dividing by the GCLK ratio turns GCLKs into clock periods. They are rounded up before
    // scaling, so a line is not counted shorter than it is.
    const double w = std::ceil(double(float(vm + 1024 / pre + 16) / q)) * ClockCode();
    // Returning here matters because RefreshesPerFrame would give 0 and a range code for that 0
    // would then be written to the registers.
    if (Scan() == 0)
        return;
    const long long n = RefreshesPerFrame(FrameBudget(81, 81), w);
    m_nRefreshFreq = Sat(Times(n, rate));
    // Refreshes times GCLKs per refresh gives the total to classify. With pre = 4, 20 refreshes
    // make 5120 and code 3, while 100 make 25,600 and code 1. The code goes into the top two bits,
    // leaving the prescaler in the low bits of byte 5 intact.
    const int code = GclkRangeCode(Trunc(double(float(n) * float(1024 / pre))));
    for (int b : {5, 6, 7})
        SetByteBits(p.bytes[b], 6, 2, code);
    m_pParam->SetChipCustomPlus(p);
}

void CChipTimingCalculator::CalRefreshHX8863()
{
    int rate = 0, frame = 0;
    FrameRate(rate, frame);
    m_nRefreshFreq = 0;
    SChipCustomPlus p = m_pParam->GetChipCustomPlus();
    const float q = GetGclkRatioHX8863(p);
    const int pre = 1 << ((p.bytes[17] >> 2) & 3);
    // The part of the line shared by all three groups: 24 GCLKs plus 1024 divided by the
    // prescaler, both converted by the ratio.
    const float g = 24.0f / q + float(1024.0f / (float(pre) * q));
    float widest = 0.0f;
    for (int i : {5, 6, 7})
        widest = std::max(widest, float(p.bytes[i] & 0x1F) * 2.0f / q + g);
    const double w = std::ceil(double(widest)) * ClockCode();
    if (Scan() == 0)
        return;
    const long long n = RefreshesPerFrame(FrameBudget(81, 81), w);
    m_nRefreshFreq = Sat(Times(n, rate));
    const int code = GclkRangeCode(Trunc(double(float(n) * float(1024 / (pre & 0xFF)))));
    // The widths were read from bytes 5 to 7, but this chip takes the range code in bytes 1 to 3.
    for (int b : {1, 2, 3})
        SetByteBits(p.bytes[b], 6, 2, code);
    m_pParam->SetChipCustomPlus(p);
}

// --- ICND2168 and ICND2169 ----------------------------------------------------------------------------

namespace {

// GCLK ratio of the custom block: multiplier of byte 15 over the divider of
// byte 11 times the prescaler of CustomEX byte 3.
float CustomGclkRatio(const SChipCustom& c, const std::array<uint8_t, sizeof(SChipCustomEX)>& ex)
{
    // A field of 0 counts as 1 for both multiplier and divider, which keeps the division defined.
    // Prescaler codes 0 to 3 give 1, 1, 2 and 4, so multiplier 6, divider 2 and code 2 give 6 / 4
    // = 1.5.
    const int m = (c.bytes[15] & 0x1F) ? (c.bytes[15] & 0x1F) : 1;
    const int d = (c.bytes[11] & 0x1F) ? (c.bytes[11] & 0x1F) : 1;
    const int code = ex[3] & 3;
    const int x = code != 0 ? ((1 << (code - 1)) & 0xFF) : 1;
    float q = float(m) / float(x * d);
    if (std::fabs(q) <= 1e-6f)
        q = 1.0f;
    return q;
}

} // namespace

void CChipTimingCalculator::CalRefreshICND2168() { RefreshICND216x(true); }

void CChipTimingCalculator::CalRefreshICND2169() { RefreshICND216x(false); }

// The flag selects the line formula and the minimum width; the rest is common. Of the four blocks
// written back, just custom bytes 7 to 9 have changed. With a zero divisor or rate, none of them
// is written.
void CChipTimingCalculator::RefreshICND216x(bool icnd2168)
{
    int rate = 0, frame = 0;
    FrameRate(rate, frame);
    m_nRefreshFreq = 0;
    SChipCustom c = m_pParam->GetChipCustom();
    const SChipCustomEX cex = m_pParam->GetChipCustomEX();
    const SChipCustomPlus p = m_pParam->GetChipCustomPlus();
    const SChipGrobalConfig gc = m_pParam->GetChipGrobalConfig();
    const auto ex = ExBytes(cex);
    const auto g = GlobalBytes(gc);
    const float q = CustomGclkRatio(c, ex);

    int widths[3];
    for (int i = 0; i < 3; ++i) {
        float l;
        // ICND2168 adds a two-bit fine part and weights the low nibble by 4. The other branch has
        // no fine part, weights the nibble by 2 and adds one more period.
        if (icnd2168)
            l = float(g[3 + i] * 4 + ((p.bytes[13 + i] >> 4) & 3)) / q + float((p.bytes[9 + i] & 0x1F) * 2) / q
                + float((p.bytes[13 + i] & 0x0F) * 4) / q + float((p.bytes[5 + i] & 0x1F) * 2) / q + 2.0f;
        else
            l = float(g[3 + i] * 4) / q + 1.0f + float((p.bytes[9 + i] & 0x1F) * 2) / q
                + float((p.bytes[13 + i] & 0x0F) * 2) / q + float((p.bytes[5 + i] & 0x1F) * 2) / q + 2.0f;
        widths[i] = tqchip::RoundChip(l);
    }
    // The minimum sits inside the maximum, so it holds for all three widths. Widths of 12, 15 and
    // 14 give 20 for ICND2168 and 34 for ICND2169.
    const long long n = std::max({std::max(widths[0], icnd2168 ? 19 : 33), widths[1], widths[2]}) + 1;

    const double budget = FrameBudget(81, 42);
    const double den = double((CloseTimeSL9739() + ClockCode() * n + 5) * Scan());
    if (den == 0.0 || rate == 0)
        return;
    const long long u = Trunc((budget - GetHX6158BlankTime()) / den);
    // The register and the black field use the count capped at 128, while the reported refresh
    // uses the uncapped u.
    const long long used = std::min<long long>(u, 128);
    SetLow7(c, {7, 8, 9}, Low7Count(used));
    StoreBlackField(den, used, rate);
    m_pParam->SetChipCustom(c);
    m_pParam->SetChipCustomEX(cex);
    m_pParam->SetChipCustomPlus(p);
    m_pParam->SetChipGrobalConfig(gc);
    m_nRefreshFreq = Sat(Times(u, rate));
}

// --- CNS7363 --------------------------------------------------------------------------------------------

void CChipTimingCalculator::CalRefreshCNS7363()
{
    int rate = 0, frame = 0;
    FrameRate(rate, frame);
    m_nRefreshFreq = 0;
    SChipCustom c = m_pParam->GetChipCustom();
    const SChipCustomPlus p = m_pParam->GetChipCustomPlus();
    const auto g = GlobalBytes(m_pParam->GetChipGrobalConfig());
    const int clock = ClockCode();
    if (clock == 0 || Scan() == 0)
        return;
    // A five-bit multiplier split over two bytes: the low bits of byte 8 are its upper two. Bytes
    // 0x01 and 0x40 give 8 + 2 = 10. A value of 0 is read as 1 so that the ratio cannot become 0.
    int b = ((c.bytes[8] & 3) << 3) | (c.bytes[9] >> 5);
    if (b == 0)
        b = 1;
    static const int kY[4] = {1, 2, 2, 4};
    const int y = kY[(c.bytes[9] >> 2) & 3];
    const int z = (1 << ((c.bytes[8] >> 2) & 3)) & 0xFF;
    const float q = float(b) / float(y * z);
    const float period = float(1000.0f / float(125.0f / float(clock)));
    // The luminance setting times 8 is taken as nanoseconds and rounded up to whole clock periods.
    // At 80 ns, a setting of 30 gives 3 periods and 31 gives 4. These are added after the ratio
    // because they are not GCLKs.
    const int h = Trunc(double(std::ceil(float(Trunc(double(float(m_pParam->GetLuminanceLevelDec()) * 8.0f))) / period)));
    const int gsum = 4 * (p.bytes[6] & 0x0F) + 4 * c.bytes[14] + 2 * (p.bytes[1] & 0x1F) + ((g[0] >> 2) & 0x0F);
    const int w[3] = {2 * (p.bytes[13] & 0x3F) + 2 * (p.bytes[0] & 0x1F) + gsum,
                      2 * (p.bytes[15] & 0x3F) + 2 * (p.bytes[2] & 0x1F) + gsum,
                      2 * (p.bytes[17] & 0x3F) + 2 * (p.bytes[4] & 0x1F) + gsum};
    float widest = 0.0f;
    for (int v : w)
        widest = std::max(widest, float(v) / q + float(h));
    const double den = double(Scan()) * double(widest) * double(period);
    if (den == 0.0)
        return;
    // Counts refreshes in a fixed 16.67 ms, whatever the frame rate. With 32 scans, a width of 500
    // and 80 ns, one refresh takes 1.28 ms, so 13 fit and the registers hold 12.
    const long long n = Trunc(std::floor(1.667e7 / den));
    SetLow7(c, {3, 5, 7}, Low7Count(n));
    m_pParam->SetChipCustom(c);
    m_nRefreshFreq = Sat(Times(n, rate));
}

// --- ICN2055, ICN2065 and ICND3065 --------------------------------------------------------------------------

void CChipTimingCalculator::CalRefreshICND3065()
{
    int rate = 0, frame = 0;
    FrameRate(rate, frame);
    m_nRefreshFreq = 0;
    CICND3065ChipData reg = m_pParam->GetICND3065RegData();
    SChipCustomPlus p = m_pParam->GetChipCustomPlus();
    const bool series = m_pParam->IsICND3065Series();
    long long w = 0;
    // The extended type is tested before the series, so types 292 and 294 take their width from
    // the CustomPlus bytes even if they belong to the series. Where the count is stored below
    // depends on the series test alone.
    if (In(m_pParam->GetChipTypeEx(), {292, 294})) {
        for (int i = 0; i < 3; ++i)
            w = std::max<long long>(w, CalColourLineDclk(p, p.bytes[33 + i], p.bytes[21 + i], p.bytes[37 + i], p.bytes[29 + i]));
    } else if (series) {
        w = reg.GetLineDclkCount();
    } else {
        for (int i = 0; i < 3; ++i)
            w = std::max<long long>(
                w, tqchip::ColourLineDclkRaw(p, p.bytes[49 + i], p.bytes[21 + i], p.bytes[53 + i], p.bytes[45 + i]));
    }
    const double den = double((w * ClockCode() + CloseTimeSL9739() + 5) * Scan());
    if (den == 0.0 || rate == 0)
        return;
    const long long n = Trunc((FrameBudget(42, 42) - GetHX6158BlankTime()) / den);
    const long long c = std::min<long long>(n, 128);
    if (series) {
        // SetReg3Count is given the count itself, so the 1 that Low7Count takes off is added back,
        // leaving a value from 1 to 128.
        reg.SetReg3Count(Low7Count(c) + 1);
        m_pParam->SetICND3065RegData(reg);
    } else {
        SetLow7(p, {5, 6, 7}, Low7Count(c));
        m_pParam->SetChipCustomPlus(p);
    }
    StoreBlackField(den, c, rate);
    m_nRefreshFreq = Sat(Times(n, rate));
}

// --- D8027 ----------------------------------------------------------------------------------------------------

int CChipTimingCalculator::CalD8027FieldCount() const
{
    const int split = m_pParam->GetSplitSegment();
    if (split == 0)
        return 0;
    const double d = m_pParam->GetCardScanLen() / split;
    const double c = m_pParam->GetChipCustomPlus().bytes[26];
    const double clock = ClockCode();
    // Running costs in nanoseconds (e) and clock periods (f) that grow with each added field. The
    // loop stops at the first i that no longer fits and returns the one before, or 0 if even one
    // field is too long. With d = 128, c = 1 and clock code 10 the first field ends at 1,196,674
    // ns and each further one adds 288,642, so 54 fit into 16,566,667.
    double e = 5783 * d + 173490;
    double f = 3 * d + 21;
    for (int i = 1; i <= 65535; ++i) {
        if (16566667.0 - (f * clock * 8 + e + (2 * c + 1) * 1044 * clock * 8 * i) < 9.999999974752427e-7)
            return i - 1;
        e += 39 * d + 1170;
        f += 3 * d + 15;
    }
    return 65535;
}

void CChipTimingCalculator::CalRefreshD8027()
{
    m_nRefreshFreq = 0;
    SChipCustomPlus p = m_pParam->GetChipCustomPlus();
    const int split = m_pParam->GetSplitSegment();
    if (split == 0)
        return;
    const int s = (Bit(p.bytes[0], 1) ? 1 : 0) + 2 * (Bit(p.bytes[6], 1) ? 1 : 0) + 4 * (Bit(p.bytes[12], 1) ? 1 : 0);
    // Each step of s halves the length from 65,536, except that 7 gives 256 instead of 512. For s
    // = 7, x is (256 + 5) * 4 = 1044, or 522 when bit 1 of byte 14 is clear.
    const long long d = s == 7 ? 256 : (1LL << (16 - s));
    long long x = (d - 1 + 6) * 4;
    const bool full = Bit(p.bytes[14], 1);
    if (!full)
        x /= 2;
    if ((m_pParam->hrStyleFlags >> 4) & 1) {
        const long long clock = ClockCode();
        if (clock == 0)
            return;
        const double len = m_pParam->GetCardScanLen() / split;
        // This style flag replaces the field search by one division. With len 128, clock code 10
        // and x = 1044 the count is 191, reported as 11,460 Hz. Bytes 27 and 28 are left alone.
        const long long b = Trunc((16566667.0 - (len * 3500 + 105000)) / (double(clock) * 8.0) / double(x));
        SetBigEndian16(p, 24, b);
        m_pParam->SetChipCustomPlus(p);
        m_nRefreshFreq = Sat(b * 60);
        return;
    }
    const long long e = CalD8027FieldCount();
    // Each field holds an odd number of repeats: 54 fields with byte 26 at 1 give 162. That is
    // reported as 9720 Hz in full mode and 19,440 Hz otherwise. Both counts are stored next to
    // byte 26 without overwriting it.
    const long long f = e * (p.bytes[26] * 2 + 1);
    m_nRefreshFreq = Sat(full ? f * 60 : f * 120);
    SetBigEndian16(p, 27, f);
    SetBigEndian16(p, 24, e);
    m_pParam->SetChipCustomPlus(p);
}

// --- ICN2076 -----------------------------------------------------------------------------------------------------

void CChipTimingCalculator::CalRefreshICN2076()
{
    SChipCustomPlus p = m_pParam->GetChipCustomPlus();
    // This rule runs the other way round: the refresh count is read from the register and the
    // blank is fitted to it. The frequency is set before the early return, so it is reported even
    // when no blank can be computed.
    const int g = (p.bytes[1] & 0x7F) + 1;
    m_nRefreshFreq = g * 60;
    const int s = Scan();
    const double tc = double(ClockCode()) / 125000.0;
    if (s == 0 || tc == 0.0)
        return;
    const double budget = double(float(16.666668f - float(GetHX6158BlankTime()))) - double(0.091f);
    // Clock periods available to one line, worked in milliseconds. Each refresh gets 1/g of the
    // budget, less the control time and the close time of all lines, which is in 8 ns cycles. With
    // a budget of 16.576, g = 32, 32 scans, a close time of 20, no control time and 80 ns periods,
    // a is 200.
    const long long a = Trunc((budget / g - GetChipControlTime() - CloseTime() * 8.0 / 1e6 * s) / (tc * s));
    const float q = GetGclkRatioDefault(p);
    int widest = INT_MIN;
    for (int b : {25, 37, 49}) {
        const float l = float(((p.bytes[b + 1] >> 1) & 0x1F) * 2) / q + float((p.bytes[b + 6] & 0x0F) * 2) / q
                        + float((((p.bytes[b] << 2) & 0x1F) | (p.bytes[b + 1] >> 6)) * 2) / q;
        // The largest of the three groups is kept, since the blank has to leave room for the
        // longest. The last term of each width is a five-bit field split over two bytes: 1 and
        // 0x80 give 4 + 2 = 6.
        widest = std::max(widest, tqchip::RoundChip(l));
    }
    // Half the line, less the widest group and one period, is converted to GCLKs and stored in
    // units of four. With a = 200, a width of 39 and a ratio of 1, that is 60 / 4 = 15.
    const long long x = Trunc(double(a / 2 - widest - 1) * double(q) * 0.25);
    // A budget too short for the lines gives no blank at all, not a wrapped
    // eight-bit value.
    const uint8_t v = uint8_t(std::max<long long>(0, std::min<long long>(x, 255)));
    p.bytes[11] = v;
    p.bytes[8] = v;
    // Must follow the writes to bytes 8 and 11 and precede the store, so that it works on the
    // final values.
    FillGroupParity(p);
    FillGroupParity(p);
    m_pParam->SetChipCustomPlus(p);
}
