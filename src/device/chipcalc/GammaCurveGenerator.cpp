/*
 * Builds integer grey curves from a power law for three chip families. Each generator computes the
 * normalised power, scales it to the number of levels and rounds it, keeping every stage in a work
 * array. criticalPoint then finds where the rounded levels stop repeating; entries up to there
 * become their own index and the rest are shifted to join on. Two of the generators finally
 * flatten the bright end when the shift has carried it too high. The work arrays are members that
 * each call overwrites, so one object must not run two calls at once.
 */
#include "chipcalc/GammaCurveGenerator.h"

#include "chipcalc/ChipMath.h"
#include "chipcalc/GammaTrace.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {

int32_t clampInt(double v)
{
    return chipcalc::Trunc(v);
}

// The last index i in 1..n-1 with C[i] == C[i - 1], plus 1 (at most n - 1);
// 0 when no two neighbours are equal.
int criticalPoint(const std::vector<double>& c, int n)
{
    int last = 0;
    for (int i = 1; i < n; ++i) {
        if (c[i] == c[i - 1])
            last = i;
    }
    if (last == 0)
        return 0;
    // One past the last repeat, where the levels begin to differ from entry to entry. The cap
    // keeps the index inside the array when the repeat reaches the last entry.
    return last + 1 < n ? last + 1 : n - 1;
}

// D[k] = k up to cp, the rounded curve shifted to meet it above; the offset
// returned is the shift cp - C[cp].
double joinIdentity(const std::vector<double>& c, std::vector<double>& d, int n, int cp)
{
    // For c = 0 0 1 1 2 3, cp is 4 and the shift is 2, so d becomes 0 1 2 3 4 5 without repeats.
    const double shift = double(cp) - c[cp];
    for (int k = 0; k < n; ++k)
        d[k] = k <= cp ? double(k) : c[k] + shift;
    return shift;
}

// Lowers the last nx entries one more each, so that the curve ends nx - 1
// below D's end; e holds the steps (e[0] is a marker).
void lowerTail(const std::vector<double>& d, std::vector<double>& e, int32_t* curve, int n, int nx)
{
    if (nx > n - 1)
        nx = n - 1; // reaches no further than the second entry
    // With nx limited above, s is at least 1, so d[s - 1] exists.
    const int s = n - nx;
    e[0] = 12345678.0;
    // Each step of the tail loses one level. A step of 1 becomes 0, so levels may repeat here, but
    // a rising curve does not turn downwards.
    for (int k = s; k < n; ++k)
        e[1 + k - s] = d[k] - d[k - 1] - 1.0;
    // The running sum starts from the last unchanged entry. For D ending in 10 12 14 and nx = 2,
    // the curve ends in 10 11 12.
    double value = d[s - 1] + e[1];
    curve[s] = clampInt(value);
    for (int k = s; k < n - 1; ++k) {
        value += e[k - s + 2];
        curve[k + 1] = clampInt(value);
    }
}

} // namespace

void CGammaCurveGenerator::Init()
{
    for (auto& a : m_small)
        a.assign(kSmall, 0.0);
    for (auto& a : m_large)
        a.assign(kLarge, 0.0);
    m_trace = 0;
}

void CGammaCurveGenerator::Release()
{
    // Swapping with an empty vector gives the memory back, which clear() need not do. The arrays
    // are then empty, so ready() is false and the next generator call runs Init again.
    for (auto& a : m_small)
        std::vector<double>().swap(a);
    for (auto& a : m_large)
        std::vector<double>().swap(a);
}

void CGammaCurveGenerator::Trace(const char* format, ...) const
{
    if (!chipcalc::IsGammaDebugTrace())
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}

int CGammaCurveGenerator::GammaV1(int32_t* curve, int /*bitWidth*/, int groupNum, double exponent)
{
    if (!ready())
        Init();
    Trace("gamma_v1 version : v0.5 20200513\n");
    Trace("GroupNum = %d\n", groupNum);
    Trace("Exponent = %f\n", exponent);
    std::vector<double>& a = m_small[0];
    std::vector<double>& b = m_small[1];
    std::vector<double>& c = m_small[2];
    for (int i = 0; i < kSmall; ++i) {
        // The half step keeps the base above 0, so even a negative exponent gives no division by
        // zero at entry 0.
        a[i] = std::pow((i + 0.5) / 256.0, exponent);
        b[i] = a[i] * double(groupNum) * 128.0;
        c[i] = double(chipcalc::Round(b[i]));
    }
    const int cp = criticalPoint(c, kSmall);
    Trace("critical_pt is %d\n", cp);
    const double n = double(cp) - c[cp];
    Trace("N is %d\n", clampInt(n));
    // The same join as joinIdentity, written straight to the curve. No tail step follows, so the
    // shift can carry the end above groupNum * 128.
    for (int j = 0; j < kSmall; ++j)
        curve[j] = j <= cp ? j : clampInt(c[j] + n);
    return 0;
}

int CGammaCurveGenerator::Gamma6526(int32_t* curve, int /*bitWidth*/, int groupNum, double exponent)
{
    if (!ready())
        Init();
    Trace("gamma_6526 version : v0.1 20200601\n");
    if (groupNum > 64) {
        Trace("GroupNum = %d is illegal (1~64), force to 64 \n", groupNum);
        groupNum = 64;
    } else {
        Trace("GroupNum = %d\n", groupNum);
    }
    // Below 1 the tail would be lowered past the first entry.
    if (groupNum < 1)
        groupNum = 1;
    const int top = groupNum * 64;
    Trace("Exponent = %f\n", exponent);
    std::vector<double>& a = m_small[3];
    std::vector<double>& b = m_small[4];
    std::vector<double>& c = m_small[5];
    std::vector<double>& d = m_small[6];
    std::vector<double>& e = m_small[7];
    for (int i = 0; i < kSmall; ++i) {
        a[i] = std::pow((i + 0.5) / 256.0, exponent);
        b[i] = a[i] * double(groupNum) * 64.0;
        c[i] = double(chipcalc::Round(b[i]));
    }
    const int cp = criticalPoint(c, kSmall);
    Trace("critical_pt is %d\n", cp);
    Trace("n is %d\n", clampInt(joinIdentity(c, d, kSmall, cp)));
    for (int k = 0; k < kSmall; ++k)
        curve[k] = clampInt(d[k]);
    // How many levels the last entry must drop to end at top - 1. With top = 4096 and D ending at
    // 4100, nx is 5 and the curve ends at 4095.
    const double nx = d[kSmall - 1] + 1.0 - double(top);
    Trace("N is %d\n", clampInt(nx));
    // Runs after the whole curve is copied from D, because lowerTail rewrites only the last
    // entries.
    if (nx > 1.0)
        lowerTail(d, e, curve, kSmall, clampInt(nx));
    return 0;
}

int CGammaCurveGenerator::GammaV1_65306540(int32_t* curve, int inputBitWidth, int groupNum, int areaNum,
                                           double exponent)
{
    if (!ready())
        Init();
    Trace("gamma_v1_65306540 version : v0.2 20200617\n");
    Trace("InputBitWidth = %d\n", inputBitWidth);
    Trace("GroupNum = %d\n", groupNum);
    Trace("AreaNum = %d\n", areaNum);
    Trace("Exponent = %f\n", exponent);
    Trace("\n\n\n");
    // All arguments are tested before the first write to the curve. At most 12 bits also keeps len
    // within the 4096 entries of the work arrays.
    if (inputBitWidth < 8 || inputBitWidth > 12) {
        Trace("Invalid InputBitWidth = %d, (8 <= InputBitWidth <= 12)\n", inputBitWidth);
        return 1;
    }
    if (groupNum < 1 || groupNum > 128) {
        Trace("Invalid GroupNum = %d, (1 <= GroupNum <= 128)\n", groupNum);
        return 1;
    }
    if (areaNum < 1 || areaNum > 1024) {
        Trace("Invalid AreaNum = %d, (1 <= AreaNum <= 1024)\n", areaNum);
        return 1;
    }
    // Written as a negated range so that NaN, which fails every comparison, is rejected too.
    if (!(exponent >= 1.0 && exponent <= 5.0)) {
        Trace("Invalid Exponent = %f, (1 <= Exponent <= 5)\n", exponent);
        return 1;
    }
    const int len = 1 << inputBitWidth;
    // At most 128 * 1024 = 131072 after the checks, so the product cannot overflow.
    const int top = groupNum * areaNum;
    std::vector<double>& a = m_large[0];
    std::vector<double>& b = m_large[1];
    std::vector<double>& c = m_large[2];
    std::vector<double>& d = m_large[3];
    std::vector<double>& e = m_large[4];
    for (int i = 0; i < len; ++i) {
        a[i] = std::pow((i + 0.55) / double(len), exponent);
        b[i] = a[i] * double(groupNum) * double(areaNum);
        c[i] = double(chipcalc::Round(b[i]));
    }
    const int cp = criticalPoint(c, len);
    Trace("critical_pt is %d\n", cp);
    Trace("n is %d\n", clampInt(joinIdentity(c, d, len, cp)));
    for (int k = 0; k < len; ++k)
        curve[k] = clampInt(d[k]);
    const double nx = d[len - 1] - double(top) + 1.0;
    Trace("N is %d\n", clampInt(nx));
    if (nx > 1.0)
        lowerTail(d, e, curve, len, clampInt(nx));
    return 0;
}
