// The common, HDR and HLG curves. Precision is chosen step by step: the
// 10- and 12-bit common curves take their input and slope in single
// precision, the PQ and HLG exponentials run in extended precision, the
// low-grey lift in single precision; everything else is double.
#include "chipcalc/GammaCurves.h"

#include "chipcalc/ChipMath.h"
#include "chipcalc/GammaTableIO.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace chipcalc {

namespace {

// PQ constants (the coefficients are exact in single precision).
constexpr long double kPqM1 = 0.1593017578125L;
constexpr long double kPqM2 = 78.84375L;
constexpr float kPqK1 = 0.8359375f;
constexpr float kPqK2 = 18.8515625f;
constexpr float kPqK3 = 18.6875f;

// HLG constants: 1 / a, b and c of the logarithmic part.
constexpr double kHlgInvA = 5.591816309728916;
constexpr double kHlgB = 0.28466892;
constexpr double kHlgC = 0.55991073;

// Peak luminance of the PQ scale, in nits.
constexpr double kPqPeakNits = 10000.0;

// Filmic tone curve: input scale, and the curve's value at its white point
// u = 11.2, which normalises it.
constexpr double kFilmicScale = 244.8;
constexpr double kFilmicWhite = 0.8673011615210682;
// ACES fit: input scale and coefficients.
constexpr double kAcesScale = 153.0;
constexpr float kAcesA = 2.51f;
constexpr float kAcesB = 0.03f;
constexpr float kAcesC = 2.43f;
constexpr float kAcesD = 0.59f;
constexpr float kAcesE = 0.14f;

// Codes below which the low-grey lift is 0.
constexpr int kLiftStart = 32;

// round(y) as a 32-bit integer, limited to the ceiling; a negative or
// undefined result is black.
uint32_t LimitToCeiling(double y, uint32_t ceiling)
{
    const int v = Round(y);
    if (v <= 0)
        return 0;
    return std::min(uint32_t(v), ceiling);
}

bool ValidDepth(int bits)
{
    return GammaEntriesPerColour(bits) != 0;
}

unsigned ShiftCount(int n)
{
    return n < 0 ? 0u : n > 31 ? 31u : unsigned(n);
}

// Slope of the straight segment at black: D / M limited to 0..0.5. A
// maximum of 0 gives the limit 0.5, an undefined quotient 0.
template <class T>
T Slope(T d, T m)
{
    if (m == T(0))
        return T(0.5);
    const T s = d / m;
    if (!(s > T(0)))
        return T(0);
    return std::min(s, T(0.5));
}

// x^e in extended precision through the logarithm, which the PQ curves
// call for every entry: several times faster than powl and within a few
// units of the last extended-precision place.
long double PowExtended(long double x, long double e)
{
    if (e == 0.0L)
        return 1.0L;
    return std::exp(std::log(x) * e);
}

} // namespace

double HlgCurve(double x)
{
    if (x >= 0.0 && x <= 0.5)
        return x * x / 3.0;
    if (x > 0.5 && x <= 1.0) {
        const long double e = std::exp(static_cast<long double>((x - kHlgC) * kHlgInvA));
        return double((e + kHlgB) / 12.0L);
    }
    return -1.0;
}

double PqEncode(double y)
{
    const long double p = PowExtended(static_cast<long double>(y), kPqM1);
    const long double r = (kPqK1 + kPqK2 * p) / (1.0L + kPqK3 * p);
    return double(PowExtended(r, kPqM2));
}

double PqDecode(double v)
{
    const long double p = PowExtended(static_cast<long double>(v), 1.0L / kPqM2);
    const long double num = std::max(p - kPqK1, 0.0L);
    const long double den = kPqK2 - kPqK3 * p;
    if (den == 0.0L)
        return 0.0;
    return double(PowExtended(num / den, 1.0L / kPqM1));
}

uint32_t DropLastGray(uint32_t value, int grayLevel)
{
    if (grayLevel < 10 || grayLevel > 24)
        return value;
    const unsigned n = ShiftCount(24 - grayLevel);
    const uint32_t low = value & ((uint32_t(1) << n) - 1);
    const uint32_t gray = value >> n;
    const uint32_t drop = uint32_t(1) << ShiftCount(grayLevel - 10);
    return low | ((gray > drop ? gray - drop : 0) << n);
}

namespace {

void ComputeCommonCurve(uint8_t* table, const SCommonCurve& c)
{
    if (!table || !ValidDepth(c.bits))
        return;
    const int d = GammaEntriesPerColour(c.bits) - 1;
    const bool plain = c.curveType == kCurvePowerPlain1 || c.curveType == kCurvePowerPlain2;
    const bool single = c.bits != 8;

    double s = 0.0;
    if (!plain)
        s = single ? double(Slope(float(d), float(c.maximum))) : Slope(double(d), c.maximum);
    const double gamma = c.gamma;
    // Where the power curve's slope equals s, so the straight segment and
    // the scaled power curve meet; with s = 0 this is the plain power law.
    const double x0 = std::pow(s / gamma, 1.0 / (gamma - 1.0));
    const double y0 = std::pow(x0, gamma);

    for (int i = 0; i <= d; ++i) {
        const double x = single ? double(float(i) / float(d)) : double(i) / double(d);
        double y;
        if (c.curveType == kCurveHlg) {
            y = HlgCurve(x);
        } else if (x < 1e-5) {
            y = 0.0;
        } else if (gamma < 1.1) {
            y = std::pow(x, gamma);
        } else if (x < x0) {
            y = s * x;
        } else {
            y = (1.0 - s * x0) / (1.0 - y0) * (std::pow(x, gamma) - y0) + s * x0;
        }
        uint32_t v = GammaEntryFromDouble(double(c.ceiling) * y);
        if (i == d && c.bits == 8 && c.dropLast)
            v = DropLastGray(v, c.grayLevel);
        WriteGammaEntry(table, size_t(i), v);
    }
    FillSingleCurve(table, c.bits);
}

void ComputeHdrCurve(uint8_t* table, const SHdrCurve& c)
{
    if (!table || !ValidDepth(c.bits))
        return;
    const int d = GammaEntriesPerColour(c.bits) - 1;
    const double follow = c.gamma / 2.4;
    auto decode = [&](double v) {
        const double t = PqDecode(v);
        return c.followGamma ? std::pow(t, follow) : t;
    };

    // The code of the peak, moved up by the shift, and the luminance N the
    // table is normalised to.
    double y = c.peak / kPqPeakNits;
    if (c.followGamma)
        y = c.gamma < 1.0 ? std::pow(y, 2.4) : std::pow(y, 2.4 / c.gamma);
    const int shift = std::max(c.shift, 0);
    const long long peakCode = std::min<long long>((long long)Trunc(PqEncode(y) * d) + shift, d);
    const double n = std::max(double(Trunc(decode(double(peakCode) / d) * kPqPeakNits)), c.peak);

    const float liftFactor = c.bits == 8 ? 1000.0f : float(n);
    const int liftSpan = c.bits == 8 ? 32 : c.bits == 10 ? 128 : 512;
    const float liftStep = c.bits == 8 ? 16.0f : c.bits == 10 ? 8.0f : 4.0f;
    auto lift = [&](int i) -> float {
        if (i <= kLiftStart || c.maximum == 0)
            return 0.0f;
        const float top = liftFactor / float(c.maximum) * liftStep;
        if (i < kLiftStart + liftSpan)
            return top * float(i - kLiftStart) / float(liftSpan);
        return top;
    };

    const double ceiling = double(c.ceiling);
    WriteGammaEntry(table, 0, 0);
    for (int i = 1; i <= d; ++i) {
        const double v = decode(double(i) / d);
        double out;
        if (c.toneMapping == kToneMappingFilmic) {
            const double u = kFilmicScale * v;
            out = ((u * (0.22 * u + 0.03) + 0.002) / (u * (0.22 * u + 0.3) + 0.06) - 1.0 / 30.0) / kFilmicWhite
                  * ceiling;
        } else if (c.toneMapping == kToneMappingAces) {
            const double u = kAcesScale * v;
            out = u * (kAcesA * u + kAcesB) / (u * (kAcesC * u + kAcesD) + kAcesE) * ceiling;
        } else {
            double q = decode(double(std::min(shift + i, d)) / d) * kPqPeakNits;
            if (c.lowGrayLift)
                q += double(lift(i));
            out = FDiv(q * ceiling, n);
        }
        WriteGammaEntry(table, size_t(i), LimitToCeiling(out, c.ceiling));
    }
    FillSingleCurve(table, c.bits);
}

void ComputeHlgCurve(uint8_t* table, const SHlgCurve& c)
{
    if (!table || !ValidDepth(c.bits))
        return;
    const int d = GammaEntriesPerColour(c.bits) - 1;
    WriteGammaEntry(table, 0, 0);
    for (int i = 1; i <= d; ++i) {
        double y = HlgCurve(double(i) / double(d));
        if (c.followGamma)
            y = std::pow(y, c.gamma / 2.4);
        uint32_t v = LimitToCeiling(y * double(c.ceiling), c.ceiling);
        if (i == d && c.bits == 8 && c.dropLast)
            v = DropLastGray(v, c.grayLevel);
        WriteGammaEntry(table, size_t(i), v);
    }
    FillSingleCurve(table, c.bits);
}

// Settings alike to the bit: a curve filled from them fills the same table.
bool Same(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameSettings(const SCommonCurve& a, const SCommonCurve& b)
{
    return a.bits == b.bits && Same(a.maximum, b.maximum) && a.ceiling == b.ceiling && a.curveType == b.curveType
           && Same(a.gamma, b.gamma) && a.dropLast == b.dropLast && a.grayLevel == b.grayLevel;
}

bool SameSettings(const SHdrCurve& a, const SHdrCurve& b)
{
    return a.bits == b.bits && a.maximum == b.maximum && a.ceiling == b.ceiling && Same(a.peak, b.peak)
           && a.shift == b.shift && Same(a.gamma, b.gamma) && a.followGamma == b.followGamma
           && a.toneMapping == b.toneMapping && a.lowGrayLift == b.lowGrayLift;
}

bool SameSettings(const SHlgCurve& a, const SHlgCurve& b)
{
    return a.bits == b.bits && a.ceiling == b.ceiling && Same(a.gamma, b.gamma) && a.followGamma == b.followGamma
           && a.dropLast == b.dropLast && a.grayLevel == b.grayLevel;
}

// The tables a thread filled last, one for each curve and depth, with their
// settings. A parameter set fills its tables again on every load and change,
// mostly from the settings they had: those are copied, not calculated.
template <class Settings>
struct SLastTables {
    struct SLast {
        bool filled = false;
        Settings settings;
        std::vector<uint8_t> bytes;
    };
    SLast byDepth[3]; // 8, 10 and 12 bits
};

template <class Settings>
void FillRemembered(uint8_t* table, const Settings& c, SLastTables<Settings>& last,
                    void (*compute)(uint8_t*, const Settings&))
{
    if (!table || !ValidDepth(c.bits))
        return;
    // Each curve writes its three colours whole and nothing else.
    const size_t bytes = size_t(9) * size_t(GammaEntriesPerColour(c.bits));
    auto& slot = last.byDepth[c.bits == 8 ? 0 : c.bits == 10 ? 1 : 2];
    if (slot.filled && SameSettings(slot.settings, c)) {
        std::memcpy(table, slot.bytes.data(), bytes);
        return;
    }
    compute(table, c);
    slot.bytes.assign(table, table + bytes);
    slot.settings = c;
    slot.filled = true;
}

thread_local SLastTables<SCommonCurve> t_lastCommon;
thread_local SLastTables<SHdrCurve> t_lastHdr;
thread_local SLastTables<SHlgCurve> t_lastHlg;

} // namespace

void CommonGammaCurve(uint8_t* table, const SCommonCurve& curve)
{
    FillRemembered(table, curve, t_lastCommon, &ComputeCommonCurve);
}

void HdrGammaCurve(uint8_t* table, const SHdrCurve& curve)
{
    FillRemembered(table, curve, t_lastHdr, &ComputeHdrCurve);
}

void HlgGammaCurve(uint8_t* table, const SHlgCurve& curve)
{
    FillRemembered(table, curve, t_lastHlg, &ComputeHlgCurve);
}

int DefaultShiftGrayScale(int bits, uint32_t ceiling, int shakeBits, bool byCeiling, int grayLevel)
{
    const double f = std::ldexp(1.0, 8 - shakeBits);
    const double x = byCeiling ? 19.0 - std::log2(double(ceiling) / f) : 19.0 - grayLevel;
    const double k = bits == 8 ? 0.25 : bits == 10 ? 1.0 : 4.0;
    const int limit = bits == 12 ? 65535 : 255;
    const int s = Round(std::pow(1.66, x) * 3.68 * k);
    return std::clamp(s, 0, limit);
}

} // namespace chipcalc
