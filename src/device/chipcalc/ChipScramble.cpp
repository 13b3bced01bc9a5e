// Scramble counts and GCLK counts of the scrambled-PWM chips, the share of a
// frame spent lit, the insert-black value and the frame-time checks.
#include "chipcalc/ChipTimingCalculator.h"
#include "chipcalc/ChipCurrentFields.h"
#include "chipcalc/ChipMath.h"

#include "tqcommon/WideMath.h"

#include <algorithm>
#include <cstdint>

using namespace chipcalc;

namespace {

bool Bit(int byte, int n) { return ((byte >> n) & 1) != 0; }

// 10-bit field of two Plus bytes: bits 0-1 of a above the byte b.
int W10(const SChipCustomPlus& p, int a, int b) { return ((p.bytes[a] << 8) & 0x3FF) | p.bytes[b]; }

// Sections of a frame: what is left of the frame after the fixed time,
// divided by one section of all scan lines; 0 when that cannot be formed.
int SectionsPerFrame(double frame, long long clock, double decoderBlank, long long gclk, long long divider,
                     long long close, long long scan)
{
    // Lengths here are in ticks of 8 ns, the same unit as the frame time that FrameTimeLeft
    // multiplies by 8 to get nanoseconds. With 138 GCLKs, a divider of 6, a close time of 200 and
    // 32 scan lines, one section is (828 + 200 + 5) x 32 = 33056 ticks.
    const long long section = (gclk * divider + close + 5) * scan;
    if (section == 0)
        return 0;
    // A frame of 2083333 ticks with clock code 6 and no decoder blank leaves 2083081 ticks, which
    // hold 63 whole sections of 33056. A blank longer than the frame gives a negative count, not
    // 0.
    return Trunc((frame - 42.0 * double(clock) - decoderBlank) / double(section));
}

} // namespace

// Picks the rule by chip type and always writes both outputs. Types 133 and 207 share one rule
// that tells them apart again inside, and a type without a case takes its GCLK count from
// GetGclkNumPerScan.
void CChipTimingCalculator::GetChipScrambleAndGclk(int& scramble, int& gclk) const
{
    switch (m_pParam->GetChipType()) {
    case 210: GetScrambleAndGclkMBI5759(scramble, gclk); break;
    case 133:
    case 207: GetScrambleAndGclkICN2053(scramble, gclk); break;
    case 224: GetScrambleAndGclkMBI5754(scramble, gclk); break;
    case 228: GetScrambleAndGclkMBI5264(scramble, gclk); break;
    case 295: GetScrambleAndGclkMBI5265(scramble, gclk); break;
    default: GetScrambleAndGclkDefault(scramble, gclk); break;
    }
}

void CChipTimingCalculator::GetScrambleAndGclkDefault(int& scramble, int& gclk) const
{
    int rate = 0, frame = 0;
    m_pParam->GetFrameRateAndVsncTime(rate, frame);
    gclk = GetGclkNumPerScan();
    scramble = SectionsPerFrame(frame, ClockCode(), GetHX6158BlankTime(), gclk, GclkDivider(),
                                static_cast<uint16_t>(m_pParam->GetRcvtCloseTime()), Scan());
}

// The GCLK count comes from the chip's setting and the scramble count then follows from how many
// sections of that length fit in the frame, so a longer close time or a higher scan count lowers
// scramble but leaves gclk alone.
void CChipTimingCalculator::GetScrambleAndGclkICN2053(int& scramble, int& gclk) const
{
    const bool icnd2163 = m_pParam->GetChipType() == 207;
    if (m_pParam->IsFM6363Series()) {
        gclk = icnd2163 ? 74 : 138;
    } else {
        static const int kGclk[4][2] = {{1034, 522}, {522, 266}, {266, 138}, {138, 74}};
        // Bits 4-5 of byte 3 choose the row and type 207 takes the second column. A byte of 0x20
        // gives row 2: 266 GCLKs for type 133 and 138 for type 207.
        gclk = kGclk[(m_pParam->GetChipCustom().bytes[3] >> 4) & 3][icnd2163 ? 1 : 0];
    }
    int rate = 0, frame = 0;
    m_pParam->GetFrameRateAndVsncTime(rate, frame);
    scramble = SectionsPerFrame(frame, ClockCode(), GetHX6158BlankTime(), gclk, GclkDivider(),
                                static_cast<uint16_t>(m_pParam->GetRcvtCloseTime()), Scan());
}

void CChipTimingCalculator::GetScrambleAndGclkMBI5759(int& scramble, int& gclk) const
{
    const int gray = m_pParam->GetGrayLevel();
    // The tables below cover gray levels 12 to 16 only, so this check must come before they are
    // indexed.
    if (gray < 12 || gray > 16) {
        scramble = 0;
        gclk = 0;
        return;
    }
    static const int kGclk[5] = {128, 512, 512, 1024, 1024};
    static const int kScramble[5] = {32, 16, 32, 32, 64};
    const bool p = Bit(m_pParam->GetChipCustomPlus().bytes[1], 7);
    // Bit 7 halves the GCLK count and doubles the scramble count, which keeps their product at 2
    // to the power of the gray level: at 16 bits, 1024 x 64 becomes 512 x 128, both 65536.
    gclk = p ? kGclk[gray - 12] / 2 : kGclk[gray - 12];
    scramble = p ? kScramble[gray - 12] * 2 : kScramble[gray - 12];
}

void CChipTimingCalculator::GetScrambleAndGclkMBI5754(int& scramble, int& gclk) const
{
    const SChipCustom c = m_pParam->GetChipCustom();
    const int low = m_pParam->GetChipCustomPlus().bytes[19] & 0x1F;
    const bool e = Bit(c.bytes[8], 2);
    const int i = 2 * (Bit(c.bytes[8], 6) ? 1 : 0) + (Bit(c.bytes[3], 7) ? 1 : 0);
    const bool half = Bit(c.bytes[3], 6);
    // This combination does not follow the halving below, which would turn 128 into 64, so it is
    // answered first with 256 or 128. GetGclkNumPerScan makes the same exception for type 224.
    if (e && i == 3) {
        scramble = 32;
        gclk = low + (half ? 128 : 256);
        return;
    }
    static const int kD[4] = {1024, 1024, 512, 128};
    static const int kSet[4] = {128, 64, 64, 32};
    static const int kClear[4] = {64, 32, 32, 64};
    int d = kD[i];
    if (e)
        d /= 2;
    scramble = e ? kSet[i] : kClear[i];
    // The low five bits of Plus byte 19 lengthen the section by 0 to 31 cycles and are added after
    // the halving, so they are never halved. For the same registers GetGclkNumPerScan answers two
    // cycles more; with low at 4 the plain case gives 1028 here and 1030 there.
    gclk = low + (half ? d / 2 : d);
}

void CChipTimingCalculator::GetScrambleAndGclkMBI5264(int& scramble, int& gclk) const
{
    const SChipCustom custom = m_pParam->GetChipCustom();
    const SChipCustomPlus plus = m_pParam->GetChipCustomPlus();
    const bool e = (custom.bytes[8] >> 2) & 1;
    const int i = 2 * ((custom.bytes[8] >> 6) & 1) + ((custom.bytes[3] >> 7) & 1);
    // (f, scramble) with e set, then with e clear.
    static const int kSet[4][2] = {{512, 128}, {512, 64}, {256, 64}, {256, 32}};
    static const int kClear[4][2] = {{1024, 64}, {1024, 32}, {512, 32}, {512, 16}};
    // Setting e splits the same cycles into twice as many sections of half the length: row 0 is
    // 1024 x 64 or 512 x 128. The rows' products fall from 65536 to 8192.
    int f = e ? kSet[i][0] : kClear[i][0];
    int sc = e ? kSet[i][1] : kClear[i][1];
    // Extended type 121 halves the section once more in row 3 and doubles the count, so the
    // product stays 8192, as 256 x 32 or 128 x 64.
    if (i == 3 && m_pParam->GetChipTypeEx() == 121) {
        f = e ? 128 : 256;
        sc = e ? 64 : 32;
    }
    scramble = sc;
    gclk = (plus.bytes[19] & 0x1F) + f;
}

void CChipTimingCalculator::GetScrambleAndGclkMBI5265(int& scramble, int& gclk) const
{
    const int a = m_pParam->GetChipCustom().bytes[3];
    const int sections = (a >> 2) & 3;
    static const int kScramble[4] = {16, 32, 64, 128};
    scramble = kScramble[sections];
    // The section shrinks as the scramble count grows, so bits 5-6 alone set the product. Byte 3 =
    // 0x28 gives a scramble of 64 and 4 x 64 x 2 = 512 GCLKs. FrameTimeLeft works out the same
    // count again as h, so the two expressions must stay in step.
    gclk = (1 << (3 - ((a >> 5) & 3))) * 64 * (1 << (3 - sections));
}

float CChipTimingCalculator::GetChipBriPercent() const
{
    int scramble = 0, gclk = 0;
    GetChipScrambleAndGclk(scramble, gclk);
    int rate = 0, frame = 0;
    m_pParam->GetFrameRateAndVsncTime(rate, frame);
    // The cycles per line come from GetGclkNumPerScan; the gclk returned above is not used. The
    // cast widens the first factor so that the whole product is formed in 64 bits.
    const long long lit = (long long)Scan() * GetGclkNumPerScan() * scramble;
    return float(FDiv(double(lit) * double(GclkDivider()) * 8.0, double(frame)));
}

// Spreads the time left in a frame over the lines of all sections and stores the result in the
// parameter object. Nothing is returned, so callers read insertBlackValue afterwards.
void CChipTimingCalculator::CalChipInsertBlackVal()
{
    int scramble = 0, gclk = 0;
    GetChipScrambleAndGclk(scramble, gclk);
    long long close = static_cast<uint16_t>(m_pParam->GetRcvtCloseTime());
    if (m_pParam->IsHasSL9739())
        close += m_pParam->GetCloseTimeEnable4051();
    const long long g = GetGclkNumPerScan();
    const long long s = Scan();
    const long long c = ClockCode();
    const SChipControl ctl = m_pParam->GetChipControl();
    long long line;
    // These types time a line by the GCLK divider and add three control bytes; the others time it
    // by the serial clock code. Either way the factor s is already in line, so used multiplies it
    // by scramble only.
    if (In(m_pParam->GetChipType(), {65, 199, 200, 210, 224, 234}))
        line = (close + ctl.bytes[7] + ctl.bytes[8] + ctl.bytes[9] + GclkDivider() * g + 5) * s;
    else
        line = (close + c * g + 5) * s;
    const long long fixed = 42 * c;
    static const int kReserve[8] = {4096, 2048, 1024, 768, 512, 256, 0, 0};
    const long long reserve = kReserve[(ctl.bytes[16] >> 3) & 7];
    int rate = 0, frame = 0;
    m_pParam->GetFrameRateAndVsncTime(rate, frame);
    const long long per = (long long)scramble * s;
    long long value = 0;
    if (per != 0) {
        // The sections' cycles in 64 bits held at its limits: a section count
        // and line of the largest fields multiply past any frame.
        const long long used = tq::SatAdd64(tq::SatMul64(scramble, line), fixed + reserve);
        const long long n = tq::SatSub64(frame, used) / per;
        // One unit of the value stands for 8 ticks. With 64 sections of 32 lines and 200000 ticks
        // left, n is 97 and the value 12. An overfull frame gives a negative n, held at 0.
        value = Trunc(double(std::max(n, 0LL)) * 0.125);
    }
    // A count beyond the 16-bit field keeps its largest value rather than
    // wrapping to a small one.
    m_pParam->insertBlackValue = static_cast<uint16_t>(std::min<long long>(value, 0xFFFF));
}

// Gives in x the nanoseconds of a frame left after the sections and the fixed time, negative when
// they do not fit. For any other chip type it returns false and leaves x untouched, so callers set
// x first and test the result.
bool CChipTimingCalculator::FrameTimeLeft(double& x) const
{
    const int chip = m_pParam->GetChipType();
    if (chip != 210 && chip != 224 && chip != 228 && chip != 295)
        return false;
    const SChipCustomPlus p = m_pParam->GetChipCustomPlus();
    const SChipCustom c = m_pParam->GetChipCustom();
    int rate = 0, frame = 0;
    m_pParam->GetFrameRateAndVsncTime(rate, frame);
    const double v = frame;
    const double s = Scan();
    const double clock = ClockCode();
    const double shift = m_pParam->GetShiftTime();
    int sc = 0, gclk = 0;

    if (chip == 210 || chip == 224) {
        int o, w, b;
        if (chip == 210) {
            GetScrambleAndGclkMBI5759(sc, gclk);
            o = W10(p, 2, 3);
            w = W10(p, 4, 5);
            b = p.bytes[15];
        } else {
            GetScrambleAndGclkMBI5754(sc, gclk);
            // Type 224 stores both widths as one less than the count, while type 210 uses its
            // fields as they are.
            o = W10(p, 36, 37) + 1;
            w = W10(p, 42, 43) + 1;
            b = p.bytes[55];
        }
        static const int kF[5] = {12, 14, 16, 18, 20};
        const int sel = (b >> 2) & 7;
        const double f = sel > 4 ? 16.0 : kF[sel];
        const double mhz = double(float(FDiv(125.0, clock))) * 0.5;
        // This is the GCLK period in ns. Clock code 5 gives 12.5 MHz; times 16 is 200 MHz, and a
        // divider field of 3 divides that by 4, making 20 ns.
        const double ns = FDiv(1000.0, FDiv(mhz * f, double((p.bytes[18] & 7) + 1)));
        x = 8.0 * v - FDiv(1000.0, mhz) * 42.0 - (o + gclk + w + shift) * ns * s * sc;
        return true;
    }
    if (chip == 228) {
        GetScrambleAndGclkMBI5264(sc, gclk);
        const int m = W10(p, 42, 43) + W10(p, 36, 37) + 2;
        // The lower limits of 2 keep the ratio finite and above zero. Bytes 48 and 49 of 0x10 and
        // 0x0B give a = 32, b = 2 and u = 1, so clock code 5 makes 12.5 x 16 = 200 MHz, a 5 ns
        // period.
        const int a = std::max(((p.bytes[48] & 0x3F) << 1) | (p.bytes[49] >> 7), 2);
        const int b = std::max((p.bytes[49] >> 2) & 0x1F, 2);
        const int u = 1 << ((~p.bytes[49]) & 3);
        const double mhz = FDiv(125.0, 2.0 * clock);
        // GCLK = DCLK / 2 x A / (B x u), a fractional ratio of the fields.
        x = 8.0 * v - FDiv(1000.0, mhz) * 42.0 - FDiv(1000.0, double(a) / double(b * u) * mhz) * (shift + m + gclk) * s * sc;
        return true;
    }
    // MBI5265
    GetScrambleAndGclkMBI5265(sc, gclk);
    int a = p.bytes[1] < 16 ? 16 : p.bytes[1];
    int l = p.bytes[0] & 0x1F;
    // A zero multiplier field replaces both halves of the ratio, so the value of Plus byte 1 is
    // then ignored.
    if (l == 0) {
        l = 1;
        a = 16;
    }
    const int n = std::max(((c.bytes[8] << 8) & 0x3FF) | c.bytes[9], 3) + 1;
    const int q = static_cast<uint8_t>(std::max<int>(c.bytes[15], 3) + 1);
    const int top = std::max({(p.bytes[46] >> 2) & 0x1F, (p.bytes[42] >> 2) & 0x1F, (p.bytes[44] >> 2) & 0x1F});
    // Only the excess over top is kept, so m2 + top in z equals the larger of the two.
    const int m2 = std::max(0, ((c.bytes[8] >> 2) & 0x1F) - top);
    const int h = static_cast<uint16_t>((1 << (3 - ((c.bytes[3] >> 5) & 3))) * 64 * (1 << (3 - ((c.bytes[3] >> 2) & 3))));
    const double k = 2.0 * clock;
    // Clock code 5, l = 1 and a = 16 give 10 / 125 / 16 x 1000 = 5 ns.
    const float bracket = float(l) * (float(k) / 125.0f) / float(a) * 1000.0f;
    const double wg = double((c.bytes[14] & 3) + 1) * double(bracket);
    const int t = static_cast<uint16_t>(m_pParam->GetRcvtCloseTime());
    // The close time's parts are 16-bit counts: ratios of a file outside
    // 0..1 hold them at 0 or 65535, and the part left is never below 0,
    // instead of wrapping round to a long or short close time.
    const uint16_t p1 = tq::SaturateDoubleTo<uint16_t>(double(t) * double(m_pParam->blankingTailRatio));
    const uint16_t p0 = tq::SaturateDoubleTo<uint16_t>(double(m_pParam->blankingOpenRatio) * double(t));
    const uint16_t q2 = tq::SaturateTo<uint16_t>(int64_t(t) - p0 - p1);
    const uint16_t y = tq::SaturateDoubleTo<uint16_t>(double(q2) * double(m_pParam->blankingShiftRatio));
    // The four parts add up to p0 + p1 + q2, so blankingShiftRatio moves time between parts
    // without changing the total. With t = 1000, ratios of 0.5 and 0.25 total 1000, but two of
    // 0.75 total 1500, because q2 stops at 0.
    const double closeTotal = double(p0) + double(p1) + double(y) + double(q2 - y);
    const double z = (shift + m2 + top + q + n + h) * wg;
    // This branch measures against a fixed frame of 16667000 ns, so the frame time read above has
    // no effect on it.
    x = 16667000.0 - ((n + p.bytes[19]) * wg * 8.0 + (closeTotal * 8.0 + z) * s * sc + k * 11.0 * 8.0);
    return true;
}

// Answers 1 when no time is left, 2 when more than 200000 ns (0.2 ms) is left, and 0 in between. 0
// is also the answer for a chip type that FrameTimeLeft does not handle.
int CChipTimingCalculator::IsShowTimeEnoughToDisplay() const
{
    double x = 0.0;
    if (!FrameTimeLeft(x))
        return 0;
    if (x < double(1e-6f))
        return 1;
    return x > 200000.0 ? 2 : 0;
}

// The excess over the same 200000 ns limit, so it is above 0 exactly when
// IsShowTimeEnoughToDisplay answers 2: 350000 ns left gives 150000.
double CChipTimingCalculator::GetBlackFiledTimeDiffValue() const
{
    double x = 0.0;
    if (!FrameTimeLeft(x))
        return 0.0;
    return std::max(0.0, x - 200000.0);
}

double CChipTimingCalculator::GetChipBlackFiledTime() const
{
    double x = 0.0;
    if (m_pParam->GetChipType() != 228 || !FrameTimeLeft(x))
        return 0.0;
    // Not held at 0, so a negative value tells by how many nanoseconds the frame is overrun.
    return x;
}
