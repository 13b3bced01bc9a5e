// The table of coefficient-word operations.
#include "TQHVNDevice/CaliOperationData.h"

#include <climits>
#include <cmath>
#include <new>

namespace {

// Rounding to nearest, halves away from zero, of a double and of a float.
int32_t RoundD(double v) { return static_cast<int32_t>(std::round(v)); }
int32_t RoundF(float v) { return static_cast<int32_t>(std::round(v)); }

// The same for the parameterised rows, whose parameter comes from callers:
// entries beyond 32 bits saturate.
int32_t RoundParameterised(float v)
{
    // 2147483648.0f is 2^31 exactly, while INT32_MAX has no exact float, so the upper test is >=
    // against 2^31. The lower bound, -2^31, is exact and fits in 32 bits, so only values below it
    // saturate.
    const float r = std::round(v);
    if (r >= 2147483648.0f)
        return INT32_MAX;
    if (r < -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(r);
}

} // namespace

// The table is one block of kOperationCount rows with count entries each. Entry v of row k sits at
// k * count + v and holds the result of operation k on the word v.
CCaliOperationData::CCaliOperationData(int32_t count) : m_count(count)
{
    // A negative count would turn into a huge size_t in the allocation below. Zero passes, and the
    // build loops then write nothing.
    if (count < 0)
        throw std::bad_array_new_length();
    m_pTable.reset(new int32_t[size_t(count) * kOperationCount]);
    BuildTable();
}

CCaliOperationData::~CCaliOperationData() = default;

void CCaliOperationData::BuildTable()
{
    // Additive steps are fractions of the top word n - 1, while rows 4 to 6 and 12 to 14 scale the
    // word itself. With n = 4096, row 1 maps 0 to round(81.9) = 82 and row 9 maps it to -82.
    // Results are not clamped, so entries can lie below 0 or above n - 1.
    const int32_t n = m_count;
    const double c = double(n - 1);
    const float cf = float(n - 1);
    // The single-precision step constants are formed once.
    const float step63 = cf * 0.015873017f;
    const float step255 = cf * 0.003921569f;
    static const double kDivisors[6] = {0.03571428571428571,  0.014285714285714287,  0.0071428571428571435,
                                        0.0035714285714285718, 0.0014285714285714286, 0.0007142857142857143};
    int32_t* t = m_pTable.get();
    auto row = [&](int32_t k) { return t + size_t(k) * size_t(n); };
    for (int32_t v = 0; v < n; ++v) {
        const double d = double(v);
        // Rows 7, 8, 15 and 16 are computed in float. Rows 33 and 34 take nearly the same step as
        // 7 and 15 in double, so entries close to a half can round differently.
        const float f = float(v);
        row(0)[v] = v;
        row(1)[v] = RoundD(d + 0.02 * c);
        row(2)[v] = RoundD(d + 0.01 * c);
        row(3)[v] = RoundD(d + 0.005 * c);
        row(4)[v] = RoundD(1.05 * d);
        row(5)[v] = RoundD(1.02 * d);
        row(6)[v] = RoundD(1.01 * d);
        row(7)[v] = RoundF(f + step63);
        row(8)[v] = RoundF(f + step255);
        row(9)[v] = RoundD(d - 0.02 * c);
        row(10)[v] = RoundD(d - 0.01 * c);
        row(11)[v] = RoundD(d - 0.005 * c);
        row(12)[v] = RoundD(0.95 * d);
        row(13)[v] = RoundD(0.98 * d);
        row(14)[v] = RoundD(0.99 * d);
        row(15)[v] = RoundF(f - step63);
        row(16)[v] = RoundF(f - step255);
        for (int32_t i = 0; i < 6; ++i) {
            row(17 + i)[v] = RoundD(d + c * kDivisors[i]);
            row(23 + i)[v] = RoundD(d - c * kDivisors[i]);
        }
        row(29)[v] = RoundD(d + 0.025 * c);
        row(30)[v] = RoundD(d - 0.025 * c);
        row(31)[v] = v + 1;
        row(32)[v] = v - 1;
        row(33)[v] = RoundD(d + c * 0.015873015873015872);
        row(34)[v] = RoundD(d - c * 0.015873015873015872);
    }
    // Parameter rows come in pairs: the odd row adds the amount, and the even row after it
    // subtracts it.
    for (int32_t first = 35; first < kOperationCount; first += 2)
        BuildParameterRows(first);
}

void CCaliOperationData::BuildParameterRows(int32_t first)
{
    const float cf = float(m_count - 1);
    const float x = m_param;
    float amount = 0.0f; // the single-precision product added and subtracted
    // With x = 7 and m_count = 4096, pair 37 gets 7 / 14 * 4095 = 2047.5, so word 0 becomes 2048
    // in row 37 and -2048 in row 38.
    switch (first) {
    case 35: amount = x * cf; break;
    case 37: amount = (x / 14.0f) * cf; break;
    case 39: amount = (x / 40.0f) * cf; break;
    case 41: amount = (x / 65535.0f) * cf; break;
    case 43: amount = (x / 63.0f) * cf; break;
    default: return;
    }
    // NaN would pass both comparisons in RoundParameterised and reach a cast whose result is
    // undefined. An infinite amount needs no such test, because it saturates there.
    if (std::isnan(amount))
        amount = 0.0f; // a parameter that is not a number leaves the rows as the identity
    int32_t* plus = m_pTable.get() + size_t(first) * size_t(m_count);
    int32_t* minus = plus + m_count;
    for (int32_t v = 0; v < m_count; ++v) {
        const float f = float(v);
        plus[v] = RoundParameterised(f + amount);
        minus[v] = RoundParameterised(f - amount);
    }
}

void CCaliOperationData::SetParameter(int32_t k, float x)
{
    // The parameter is stored for any k, but only the pair that holds k is rebuilt. The other
    // parameter rows keep the amounts they were last built with.
    m_param = x;
    if (k < 35 || k >= kOperationCount)
        return;
    // An even k names the subtracting row, so 38 rebuilds the pair that starts at 37.
    BuildParameterRows(k % 2 == 1 ? k : k - 1);
}
