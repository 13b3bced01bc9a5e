#include "tqcommon/WideMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
} // namespace

// Protects: products, sums and differences at and past the 64-bit limits are
// held there with the right sign; in-range values are exact.
TEST(WideMath, ProductsSumsAndDifferencesSaturate)
{
    struct Case {
        int64_t a, b, mul, add, sub;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0},
        {65535, 65535, 4294836225LL, 131070, 0},
        {196605, 65535, 12884508675LL, 262140, 131070},
        {int64_t(INT32_MAX), int64_t(INT32_MAX), 4611686014132420609LL, 4294967294LL, 0},
        {kMax, 2, kMax, kMax, kMax - 2},
        {kMax, -2, kMin, kMax - 2, kMax},
        {kMin, 2, kMin, kMin + 2, kMin},
        {kMin, -1, kMax, kMin, kMin + 1},
        {-3037000500LL, 3037000500LL, kMin, 0, -6074001000LL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " , " << c.b);
        EXPECT_EQ(tq::SatMul64(c.a, c.b), c.mul);
        EXPECT_EQ(tq::SatAdd64(c.a, c.b), c.add);
        EXPECT_EQ(tq::SatSub64(c.a, c.b), c.sub);
    }
}

// Protects: a zero divisor gives 0 and the one overflowing quotient is held.
TEST(WideMath, DivisionByZeroAndTheOverflowingQuotient)
{
    EXPECT_EQ(tq::SatDiv64(7, 0), 0);
    EXPECT_EQ(tq::SatDiv64(kMin, -1), kMax);
    EXPECT_EQ(tq::SatDiv64(-7, 2), -3);
    EXPECT_EQ(tq::SatDiv64(196605, 1), 196605);
}

// Protects: shifts are defined for every count, negative and >= 64 included.
TEST(WideMath, ShiftsHeldAtTheLimits)
{
    struct Case {
        int64_t v;
        int n;
        int64_t want;
    };
    const Case cases[] = {
        {1, 0, 1},       {1, 31, 2147483648LL}, {1, 62, int64_t(1) << 62}, {1, 63, kMax},
        {1, 200, kMax},  {-1, 63, kMin},        {-1, 62, -(int64_t(1) << 62)}, {3, 62, kMax},
        {-3, 62, kMin},  {0, 500, 0},           {256, -4, 16},             {-256, -4, -16},
        {5, -64, 0},     {-5, -64, -1},         {65535, 16, 4294901760LL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " << " << c.n);
        EXPECT_EQ(tq::SatShl64(c.v, c.n), c.want);
    }
}

// Protects: a wide value goes into a narrower field at that field's limits.
TEST(WideMath, NarrowingSaturatesAtTheFieldsLimits)
{
    EXPECT_EQ(tq::SatInt(12884508675LL), INT32_MAX);
    EXPECT_EQ(tq::SatInt(-12884508675LL), INT32_MIN);
    EXPECT_EQ(tq::SatInt(-5), -5);
    EXPECT_EQ(tq::SaturateTo<uint16_t>(65536), 65535);
    EXPECT_EQ(tq::SaturateTo<uint16_t>(-1), 0);
    EXPECT_EQ(tq::SaturateTo<int16_t>(40000), 32767);
    EXPECT_EQ(tq::SaturateTo<int16_t>(-40000), -32768);
    EXPECT_EQ(tq::SaturateTo<uint8_t>(255), 255);
    EXPECT_EQ(tq::SaturateTo<uint32_t>(kMax), UINT32_MAX);
    EXPECT_EQ(tq::SaturateTo<uint64_t>(kMax), uint64_t(kMax));
    EXPECT_EQ(tq::SaturateTo<uint64_t>(kMin), 0u);
    EXPECT_EQ(tq::SaturateDoubleTo<int>(std::nan("")), 0);
    EXPECT_EQ(tq::SaturateDoubleTo<int>(1e20), INT32_MAX);
    EXPECT_EQ(tq::SaturateDoubleTo<int>(-1e20), INT32_MIN);
    EXPECT_EQ(tq::SaturateDoubleTo<int>(-2.9), -2);
    EXPECT_EQ(tq::SaturateDoubleTo<uint16_t>(-3.0), 0);
    EXPECT_EQ(tq::SaturateDoubleTo<int64_t>(1e300), kMax);
}
