// Largest line length a data line can load in one 60 Hz frame, by chip
// family: frame budgets of the dual-latch chips, DCLK-rate formulas, lamp
// chips, and the families that ask a scan calculator or a chip library.
#include "chipcalc/ChipTimingCalculator.h"
#include "chipcalc/ChipCurrentFields.h"
#include "chipcalc/ChipMath.h"

#include "chip/AXS6018Lib.h"
#include "chip/SC6618MultiLib.h"
#include "chipcalc/scan/ScanCalculator.h"
#include "chipcalc/scan/ScanCaliculatorEx.h"
#include "chipcalc/scan/ScanCaliculatorEx_5124.h"

#include <cstdint>

using namespace chipcalc;

namespace {

// Frame budget in ms of most formulas.
constexpr double kBudgetMs = 16.575667940080166;

// Clock quantities of a clock code, each rounded to single precision; all 0
// for a code of 0.
struct Clock {
    float khz = 0.0f;    // DCLK frequency in kHz
    float ms = 0.0f;     // one DCLK in ms
    float ns = 0.0f;     // one DCLK in ns
};

// A clock code divides 125 MHz: code 10 is 12.5 MHz, so khz is 12500, ms 0.00008 and ns 80. The
// early return leaves all three at 0, and the callers test one of them, or a product built from
// it, instead of checking the code again.
Clock ClockOf(int c)
{
    Clock k;
    if (c == 0)
        return k;
    const double mhz = 125.0 / double(c);
    k.khz = float(mhz * 1000.0);
    k.ms = float(1.0 / (mhz * 1000.0));
    k.ns = float(1000.0 / mhz);
    return k;
}

// Trunc saturates first and the cast then keeps the low 16 bits, so a value outside 0 to 65535
// wraps: 70000 gives 4464 and -1 gives 65535.
int U16(double x) { return static_cast<uint16_t>(Trunc(x)); }

// Dual-latch frame budget: (K0 / T - overhead - 174) / (per * S + n).
int DualLatch(const Clock& k, int s, double overhead, int per, int n)
{
    if (k.ms == 0.0f || per * s + n == 0)
        return 0;
    // K0 / T is the number of DCLKs in the budget. With code 10, 16 scans, overhead 23, per 16 and
    // n 1 that is 207195.8 clocks, less 197, over 257, which gives 805.
    return U16((kBudgetMs / double(k.ms) - overhead - 174.0) / double(per * s + n));
}

} // namespace

// Nearly every branch calls a method that leaves its result in m_nMaxLength, and the common return
// hands that member back; a few types have a fixed length. An unknown type returns -1 and leaves
// m_nMaxLength as it was. No type stands in two lists, so the order of the tests does not matter.
int CChipTimingCalculator::CalMaxSizeByChip()
{
    const int chip = m_pParam->GetChipType();
    if (In(chip, {4, 5, 6, 164}))
        CalMaxLenMBI5124();
    else if (In(chip, {10, 162, 179, 182, 184, 192, 201, 204}))
        CalMaxLenMY9868();
    else if (In(chip, {16, 19, 29, 31, 44, 80, 83}))
        CalMaxLenMBI5041();
    else if (In(chip, {17, 18, 21, 22, 23, 27, 28, 52, 59}))
        CalMaxLenMBI5050();
    else if (In(chip, {20, 24, 25, 57}))
        CalMaxLenMY9268();
    else if (In(chip, {26, 53, 58, 215, 260}))
        CalMaxLenSCL8080();
    else if (In(chip, {30, 43, 45, 55, 129, 130, 132, 242}))
        CalMaxLenSUM2030();
    else if (chip == 39)
        CalMaxLenMBI6023();
    else if (chip == 42)
        CalMaxLenMBI5152();
    else if (In(chip, {46, 82}))
        CalMaxLenMBI5041B();
    else if (In(chip, {47,  65,  86,  131, 133, 187, 193, 194, 196, 197, 198, 199, 202, 206, 207, 214, 221,
                       222, 226, 227, 229, 245, 253, 258, 272, 277, 280, 282, 302, 303}))
        CalMaxLenMBI5153();
    else if (In(chip, {54, 64, 137, 139, 191, 203}))
        CalMaxLenMY9366();
    else if (In(chip, {67, 211, 289}))
        CalMaxLenWS2813();
    else if (chip == 81)
        CalMaxLenMBIA043();
    else if (In(chip, {96, 97, 98, 99, 100, 101, 150, 152, 153, 154, 155, 156, 157, 158, 159, 284}))
        CalMaxLenLS9901();
    else if (In(chip, {114, 269}))
        CalMaxLenXM11202G();
    else if (chip == 116)
        CalMaxLenDP3263();
    else if (chip == 117)
        m_nMaxLength = 512;
    else if (chip == 120)
        CalMaxLenFM6128();
    else if (chip == 134)
        CalMaxLenUCS9812();
    else if (In(chip, {140, 290}))
        CalMaxLenUCS8903();
    else if (In(chip, {142, 209, 213, 283}))
        m_nMaxLength = 829;
    else if (chip == 143)
        CalMaxLenUCS5603A();
    else if (In(chip, {200, 218, 223, 224, 228, 295}))
        CalMaxLenMBI5253(6);
    else if (In(chip, {205, 210, 273}))
        CalMaxLenMBI5253(9);
    else if (chip == 232)
        CalMaxLenTLC6983();
    else if (chip == 263)
        CalMaxLenAXS6018();
    else if (In(chip, {268, 274}))
        m_nMaxLength = 400;
    else if (chip == 275) {
        // The scan count does not enter here. Code 10 has a period of 0.00008 ms, so (208100 - 48)
        // / 54 truncates to 3852.
        const Clock k = ClockOf(ClockCode());
        const float period = k.khz == 0.0f ? 0.0f : 1.0f / k.khz;
        m_nMaxLength = period == 0.0f ? 0 : Trunc((16.64800000011921 / double(period) - 48.0) / 54.0);
    } else if (chip == 281) {
        // Again independent of the scan count: code 10 gives (208083.3 - 98) / 48, truncated to
        // 4333.
        const Clock k = ClockOf(ClockCode());
        m_nMaxLength = k.ms == 0.0f ? 0 : Trunc((16.64666603088379 / double(k.ms) - 98.0) / 48.0);
    } else if (chip == 299)
        CalMaxLenICND2260();
    else
        return -1;
    return m_nMaxLength;
}

// --- dual-latch frame budgets --------------------------------------------------

void CChipTimingCalculator::CalMaxLenMBI5253(int n)
{
    // n counts twice: as 23 clocks of overhead each and as the addend of the divisor. For n = 6
    // and 16 scans the overhead is 138 and the divisor 262.
    m_nMaxLength = DualLatch(ClockOf(ClockCode()), Scan(), 23.0 * n, 16, n);
}

// Equal to CalMaxLenMBI5253 with n = 1; the next two methods are the same formula with n = 2 and n
// = 3.
void CChipTimingCalculator::CalMaxLenMBI5050() { m_nMaxLength = DualLatch(ClockOf(ClockCode()), Scan(), 23.0, 16, 1); }
void CChipTimingCalculator::CalMaxLenMBI5152() { m_nMaxLength = DualLatch(ClockOf(ClockCode()), Scan(), 46.0, 16, 2); }
void CChipTimingCalculator::CalMaxLenMBI5153() { m_nMaxLength = DualLatch(ClockOf(ClockCode()), Scan(), 69.0, 16, 3); }
// No overhead per n in this method and the next two; only the 174 clocks inside DualLatch come off
// the budget.
void CChipTimingCalculator::CalMaxLenMY9268() { m_nMaxLength = DualLatch(ClockOf(ClockCode()), Scan(), 0.0, 16, 1); }
void CChipTimingCalculator::CalMaxLenMY9366() { m_nMaxLength = DualLatch(ClockOf(ClockCode()), Scan(), 0.0, 16, 2); }
void CChipTimingCalculator::CalMaxLenSCL8080() { m_nMaxLength = DualLatch(ClockOf(ClockCode()), Scan(), 0.0, 18, 1); }

// --- formulas on the DCLK frequency ------------------------------------------------

void CChipTimingCalculator::CalMaxLenMBI5041B()
{
    const Clock k = ClockOf(ClockCode());
    if (k.khz == 0.0f) {
        m_nMaxLength = 0;
        return;
    }
    // Bit 1 of byte 3 selects 10 clocks per scan instead of 16. CalRefreshMBI5041B reads the same
    // bit for its shift time, so the two must stay in step.
    const int m = (m_pParam->GetChipCustom().bytes[3] & 0x02) ? 10 : 16;
    const int div = Scan() * m + 1;
    // Code 10 with 16 scans gives 807 with 16 clocks and 1288 with 10. The result is not cut to 16
    // bits, so a budget smaller than the overhead stays negative.
    m_nMaxLength = Trunc((double(k.khz) * 16.609000764787197 - 23.0 - 174.0) / double(div));
}

void CChipTimingCalculator::CalMaxLenMBI5041()
{
    const Clock k = ClockOf(ClockCode());
    if (k.khz == 0.0f) {
        m_nMaxLength = 0;
        return;
    }
    // Formed wholly in single precision; doing it in double could move a quotient across an
    // integer and change the length. Code 10 with 16 scans gives 208727 / 257, so 812.
    m_nMaxLength = Trunc(double((k.khz * 16.7f - 23.0f) / float(16 * Scan() + 1)));
}

void CChipTimingCalculator::CalMaxLenMBIA043()
{
    const Clock k = ClockOf(ClockCode());
    if (k.khz == 0.0f) {
        m_nMaxLength = 0;
        return;
    }
    // The MBI5041 formula with 10 clocks per scan instead of 16: code 10 with 16 scans gives
    // 208727 / 161, so 1296.
    m_nMaxLength = Trunc(double((k.khz * 16.7f - 23.0f) / float(10 * Scan() + 1)));
}

void CChipTimingCalculator::CalMaxLenSUM2030()
{
    const Clock k = ClockOf(ClockCode());
    if (k.khz == 0.0f) {
        m_nMaxLength = 0;
        return;
    }
    m_nMaxLength = Trunc(double((k.khz * 16.666668f - 23.0f) / float(16 * Scan() + 1)));
}

void CChipTimingCalculator::CalMaxLenUCS9812()
{
    const Clock k = ClockOf(ClockCode());
    if (k.khz == 0.0f) {
        m_nMaxLength = 0;
        return;
    }
    // Code 10 with 16 scans gives about 208318 / 193, so 1079.
    m_nMaxLength = Trunc(double((k.khz * 16.666668f - 15.0f) / float(12 * Scan() + 1)));
}

// --- lamp chips: a fixed number of clocks per colour of a pixel ---------------------

namespace {

int LampLength(const Clock& k, float perColour, int scan)
{
    // The factor 3 is the three colours. The product is 0 for clock code 0, scan 0 or a perColour
    // of 0, so the one test below covers them all. Code 100 (0.0008 ms), 16 clocks and 1 scan give
    // 0.0384 ms per pixel and a length of 431.
    const float product = k.ms * perColour * 3.0f * float(scan);
    return product == 0.0f ? 0 : Trunc(kBudgetMs / double(product));
}

} // namespace

void CChipTimingCalculator::CalMaxLenUCS8903() { m_nMaxLength = LampLength(ClockOf(ClockCode()), 16.0f, Scan()); }
void CChipTimingCalculator::CalMaxLenUCS5603A() { m_nMaxLength = LampLength(ClockOf(ClockCode()), 12.0f, Scan()); }

int CChipTimingCalculator::CalMaxLenWS2813()
{
    // The grey level serves as the clock count per colour, so a level of 0 ends in length 0.
    m_nMaxLength = LampLength(ClockOf(ClockCode()), float(m_pParam->GetGrayLevel()), Scan());
    return m_nMaxLength;
}

// --- other formulas ------------------------------------------------------------------

void CChipTimingCalculator::CalMaxLenMBI6023()
{
    const int c = ClockCode();
    const int gray = m_pParam->GetGrayLevel();
    if (c == 0 || gray == 0) {
        m_nMaxLength = 0;
        return;
    }
    // Only the low 16 bits of the close time count, as in CloseTime().
    const double close = static_cast<uint16_t>(m_pParam->GetRcvtCloseTime());
    const float left = float(0.01586500072479248 - close / 1e6);
    // This is the DCLK frequency in Hz, 12500000 for code 10, so left has to be in seconds for the
    // product to be a clock count.
    const float clocksPerMs = float(125.0 / double(c) * 1e6);
    const float clocks = float(double(left) * double(clocksPerMs));
    m_nMaxLength = Trunc(double((clocks - 172.0f - 48.0f) / float(gray)));
}

void CChipTimingCalculator::CalMaxLenTLC6983()
{
    const int c = ClockCode();
    const int s = Scan();
    if (c == 0 || s == 0) {
        m_nMaxLength = 0;
        return;
    }
    // One DCLK lasts c * 8 ns, 80 ns for code 10. The 1e6 below brings the budget from ms to ns.
    // With 16 scans the steps are 414391.7, 413275.7, 25829.7 and 25253.7, and the length is 1485.
    const double cycle = double(float(c * 8));
    m_nMaxLength = Trunc((((kBudgetMs / cycle) * 2.0 * 1e6 - 1116.0) / s - 576.0) / 17.0);
}

void CChipTimingCalculator::CalMaxLenDP3263()
{
    const Clock k = ClockOf(ClockCode());
    // CalRefreshDP3263 multiplies the same GetSumChipCurrent by the frame rate, so 60 times it is
    // the refresh count per second here. With 80 ns, 16 scans and a sum of 32, d is 2457600 and
    // the length is 406.9 - 6, truncated to 400. A zero clock, scan or sum makes d 0.
    const float d = k.ns * 60.0f * float(Scan()) * float(m_pParam->GetSumChipCurrent());
    m_nMaxLength = d == 0.0f ? 0 : Trunc(double(1e9f / d - 6.0f));
}

void CChipTimingCalculator::CalMaxLenXM11202G()
{
    const Clock k = ClockOf(ClockCode());
    if (k.khz == 0.0f) {
        m_nMaxLength = 0;
        return;
    }
    // All times are in ns. For code 10, x is 1680, and 16 scans give 40 * 16647827 / 31280, so
    // 21288. The constants in the divisor keep it above 0 when the scan count is 0.
    const float x = k.ns * 12.0f + 360.0f + 360.0f;
    const float v = 40.0f * (16666667.0f - (x + 360.0f) - 10.0f * x) / (1920.0f * float(Scan()) + 200.0f + 360.0f);
    m_nMaxLength = Trunc(double(v));
}

void CChipTimingCalculator::CalMaxLenICND2260()
{
    const long long c = ClockCode();
    const long long s = Scan();
    if (c == 0 || s == 0) {
        m_nMaxLength = 0;
        return;
    }
    // Integer arithmetic, so each division truncates on its own: code 10 with 16 scans gives
    // 208333, then 203293, then 794. The long long operands keep the products from overflowing.
    m_nMaxLength = int((16666668LL / (c * 8) - 4224 - 816) / (16 * s));
}

// --- through the scan calculators and chip libraries ---------------------------------

void CChipTimingCalculator::CalMaxLenMY9868()
{
    const int c = ClockCode();
    if (c == 0) {
        m_nMaxLength = 0;
        return;
    }
    CScanCaliculatorEx calc;
    const int oe = calc.CalOEByRefresh(m_pParam->hrBaseRefresh, Scan(), RefreshMultiple());
    // The divisor is one DCLK in ns, 80 for code 10.
    m_nMaxLength = Trunc(double(float(oe) / float(c * 8)));
}

void CChipTimingCalculator::CalMaxLenMBI5124()
{
    if (ClockCode() == 0) {
        m_nMaxLength = 0;
        return;
    }
    // Unlike in CalMaxLenMY9868, the clock code goes into the calculator and its result is the
    // length itself, with no division afterwards.
    CScanCaliculatorEx_5124 calc(RefreshMultiple(), m_pParam->GetGrayLevel());
    m_nMaxLength = calc.CalOEByRefresh(m_pParam->hrBaseRefresh, ClockCode(),
                                       float(m_pParam->GetLuminanceLevelDec()) * 8.0f, Scan());
}

void CChipTimingCalculator::CalMaxLenFM6128()
{
    const int c = ClockCode();
    const int split = m_pParam->GetSplitSegment();
    // split divides the card length and c the line time, so both must be non-zero before the
    // calculator is called.
    if (c == 0 || split == 0 || Scan() == 0) {
        m_nMaxLength = 0;
        return;
    }
    CScanCalculator calc;
    const float lineTime = float(calc.CalChipRefreshTime(60.0f, RefreshMultiple(), Scan(),
                                                         m_pParam->GetCardScanLen() / split,
                                                         (m_pParam->hrStyleFlags >> 4) & 1, c,
                                                         float(m_pParam->GetLuminanceLevelDec()) * 8.0f,
                                                         m_pParam->GetScanScaleRatio()));
    // One is taken off after the truncation: a line time of 80000 with code 10 gives 1000 clocks
    // and a length of 999.
    m_nMaxLength = Trunc(double(lineTime) / double(c * 8)) - 1;
}

void CChipTimingCalculator::CalMaxLenLS9901()
{
    // Without a library the length stays 0.
    int length = 0;
    if (CSC6618MultiLib* lib = m_pParam->GetSC6618MultiLib())
        lib->GetMaxShiftLen(&length);
    m_nMaxLength = length;
}

void CChipTimingCalculator::CalMaxLenAXS6018()
{
    CAXS6018Lib* lib = m_pParam->GetAXS6018Lib();
    if (!lib) {
        m_nMaxLength = 0;
        return;
    }
    // param.words points into this local buffer, so it must live until the width has been read.
    // GetAXS6018Param has to run first, since the width is computed from what it puts into param.
    int32_t scratch[16] = {};
    structParamAxs6018 param{};
    param.words = scratch;
    m_pParam->GetAXS6018Param(&param);
    m_nMaxLength = lib->axs6018_GetMaxWidth(&param);
}
