// Built-in gamma generators of the FM chips and the HX8864 gamma optimiser.
#include "support/TempHome.h"

#include "chipcalc/GammaCurveGenerator.h"
#include "chipcalc/GammaOptimizer.h"
#include "chipcalc/GammaTrace.h"
#include "platform/UserFolders.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

struct TraceOn {
    TraceOn() { chipcalc::SetGammaDebugTrace(true); }
    ~TraceOn() { chipcalc::SetGammaDebugTrace(false); }
};

std::vector<int32_t> v1(int groupNum, double exponent)
{
    std::vector<int32_t> curve(256, -7);
    CGammaCurveGenerator g;
    g.Init();
    EXPECT_EQ(0, g.GammaV1(curve.data(), 8, groupNum, exponent));
    g.Release();
    return curve;
}

std::vector<int32_t> g6526(int groupNum, double exponent)
{
    std::vector<int32_t> curve(256, -7);
    CGammaCurveGenerator g;
    g.Init();
    EXPECT_EQ(0, g.Gamma6526(curve.data(), 8, groupNum, exponent));
    return curve;
}

bool fileExists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

// Protects gamma_v1: identity up to the critical point, then strictly
// increasing; GroupNum 1 at 2.2 joins at 218 and ends at 255. The trace
// goes to standard error under the debug switch and never to standard out.
TEST(GammaCurveGenerator, GammaV1JoinsTheIdentity)
{
    TraceOn trace;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const std::vector<int32_t> curve = v1(1, 2.2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_NE(std::string::npos, err.find("gamma_v1 version : v0.5 20200513\n"));
    EXPECT_NE(std::string::npos, err.find("critical_pt is 218\n"));
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(i, curve[size_t(i)]) << i;

    for (int group : {1, 2, 7, 32, 64}) {
        for (double e : {1.0, 1.8, 2.2, 2.8, 4.0}) {
            const std::vector<int32_t> c = v1(group, e);
            EXPECT_EQ(0, c[0]);
            for (int i = 1; i < 256; ++i)
                ASSERT_LT(c[size_t(i - 1)], c[size_t(i)]) << group << " " << e << " at " << i;
        }
    }
}

// Protects gamma_6526: the curve never passes GroupNum x 64 - 1, so GroupNum
// 1 at 2.2 counts 0..63 and stays at 63; GroupNum above 64 acts as 64 (and
// says so), below 1 as 1.
TEST(GammaCurveGenerator, Gamma6526LimitsTheTop)
{
    const std::vector<int32_t> one = g6526(1, 2.2);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(i < 64 ? i : 63, one[size_t(i)]) << i;

    {
        TraceOn trace;
        testing::internal::CaptureStderr();
        const std::vector<int32_t> big = g6526(100, 2.2);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, err.find("GroupNum = 100 is illegal (1~64), force to 64 \n"));
        EXPECT_EQ(g6526(64, 2.2), big);
    }
    EXPECT_EQ(one, g6526(0, 2.2));
    EXPECT_EQ(one, g6526(-40, 2.2));

    for (int group : {1, 3, 16, 40, 64}) {
        for (double e : {1.0, 1.6, 2.2, 3.0, 5.0}) {
            const std::vector<int32_t> c = g6526(group, e);
            const int top = group * 64;
            for (int i = 1; i < 256; ++i)
                ASSERT_LE(c[size_t(i - 1)], c[size_t(i)]) << group << " " << e << " at " << i;
            // A curve is lowered to end at top - 1 only when it would pass
            // top; one ending on top itself stays.
            EXPECT_LE(c[255], top) << group << " " << e;
        }
    }
}

// Protects the argument checks of gamma_v1_65306540: the first failing
// check is traced and the curve is left untouched; the exponent range is
// closed at 5.
TEST(GammaCurveGenerator, GammaV1_65306540Checks)
{
    struct Case {
        int bits, group, area;
        double exponent;
        int result;
        const char* trace;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {13, 1, 1, 2.2, 1, "Invalid InputBitWidth = 13, (8 <= InputBitWidth <= 12)\n"},
        {7, 1, 1, 2.2, 1, "Invalid InputBitWidth = 7,"},
        {8, 0, 1, 2.2, 1, "Invalid GroupNum = 0, (1 <= GroupNum <= 128)\n"},
        {8, 129, 1, 2.2, 1, "Invalid GroupNum = 129,"},
        {8, 1, 0, 2.2, 1, "Invalid AreaNum = 0, (1 <= AreaNum <= 1024)\n"},
        {8, 1, 1025, 2.2, 1, "Invalid AreaNum = 1025,"},
        {8, 1, 1, 0.999, 1, "Invalid Exponent = 0.999000, (1 <= Exponent <= 5)\n"},
        {8, 1, 1, 5.0001, 1, "Invalid Exponent = 5.000100,"},
        {8, 1, 1, nan, 1, "Invalid Exponent"},
        {13, 0, 0, 0.0, 1, "Invalid InputBitWidth = 13,"},
        {8, 1, 1, 5.0, 0, "N is"},
        {12, 128, 1024, 1.0, 0, "N is"},
    };
    TraceOn trace;
    for (const Case& c : cases) {
        std::vector<int32_t> curve(4096, -7);
        CGammaCurveGenerator g;
        g.Init();
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.result, g.GammaV1_65306540(curve.data(), c.bits, c.group, c.area, c.exponent)) << c.trace;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, err.find(c.trace)) << err;
        if (c.result != 0) {
            EXPECT_EQ(std::vector<int32_t>(4096, -7), curve) << c.trace;
            EXPECT_EQ(std::string::npos, err.find("critical_pt")) << c.trace;
        } else {
            // Written exactly 2^bits entries.
            EXPECT_NE(-7, curve[size_t((1 << c.bits) - 1)]);
            if (c.bits < 12) {
                EXPECT_EQ(-7, curve[size_t(1 << c.bits)]);
            }
        }
    }
}

// Protects the top of gamma_v1_65306540: a curve that would pass
// GroupNum x AreaNum ends exactly at its last level, without ever falling.
TEST(GammaCurveGenerator, GammaV1_65306540EndsAtTheTop)
{
    struct Case {
        int bits, group, area;
        double exponent;
    };
    const Case cases[] = {{8, 1, 64, 2.2}, {10, 4, 100, 2.4}, {12, 2, 1000, 2.2}, {12, 64, 32, 1.0}, {9, 3, 7, 4.5}};
    for (const Case& c : cases) {
        const int len = 1 << c.bits;
        const int top = c.group * c.area;
        std::vector<int32_t> curve(size_t(len), -7);
        CGammaCurveGenerator g;
        g.Init();
        ASSERT_EQ(0, g.GammaV1_65306540(curve.data(), c.bits, c.group, c.area, c.exponent));
        EXPECT_EQ(0, curve[0]);
        for (int i = 1; i < len; ++i)
            ASSERT_LE(curve[size_t(i - 1)], curve[size_t(i)]) << c.bits << "/" << c.group << " at " << i;
        EXPECT_LE(curve[size_t(len - 1)], top);

    }
    // 256 levels over 64: lowered to 63.
    std::vector<int32_t> curve(256);
    CGammaCurveGenerator g;
    g.Init();
    g.GammaV1_65306540(curve.data(), 8, 1, 64, 2.2);
    EXPECT_EQ(63, curve[255]);
}

// Protects the generators against stored settings of any value: no
// undefined behaviour (the sanitizer build checks), entries written only
// inside the curve, no trace without the switch.
TEST(GammaCurveGenerator, AnyArgumentsGiveACurve)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::mt19937 rng(40);
    std::vector<double> exponents = {0.0, -1.0, -2.2, nan, inf, -inf, 1e300, -1e300, 1e-300, 2.2};
    std::vector<int> groups = {0, -1, 1, 64, 65, 128, 129, 1 << 30, INT32_MAX, INT32_MIN};
    for (int i = 0; i < 40; ++i) {
        exponents.push_back(std::uniform_real_distribution<double>(-10.0, 10.0)(rng));
        groups.push_back(int(rng()));
    }
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (double e : exponents) {
        for (int group : groups) {
            std::vector<int32_t> curve(4096 + 1, -7);
            CGammaCurveGenerator g;
            g.Init();
            g.GammaV1(curve.data(), 8, group, e);
            g.Gamma6526(curve.data(), 8, group, e);
            EXPECT_EQ(-7, curve[256]);
            g.GammaV1_65306540(curve.data(), 12, group, group, e);
            EXPECT_EQ(-7, curve[4096]);
        }
    }
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

// Protects the real grey levels and code bits the optimiser takes from the
// timing, and its checks: gamma strictly inside (1, 5), levels 10..65536;
// a refused call leaves the curve untouched.
TEST(GammaOptimizer, ChecksAndLevels)
{
    struct Case {
        int frame, refresh, gclkCode;
        float gamma;
        int result, levels, bits;
    };
    const Case cases[] = {
        {60, 3840, 1, 2.2f, 0, 65535, 16},
        {60, 3840, 1, 1.0f, int(E_FAIL), 65535, 16},
        {60, 3840, 1, 5.0f, int(E_FAIL), 65535, 16},
        {60, 3840, 1, std::numeric_limits<float>::quiet_NaN(), int(E_FAIL), 65535, 16},
        {60, 1920, 2, 2.8f, 0, 16383, 14},
        {60, 1980, 1, 2.2f, 0, 33791, 16},
        {60, 960, 8, 2.2f, 0, 2047, 11},
        {60, 7680, 1, 2.2f, int(E_FAIL), 131071, 16},
        {60, 0, 1, 2.2f, int(E_FAIL), -1, 11},
        {60, 3840, 3, 2.2f, int(E_FAIL), -1, 11},
        {0, 3840, 1, 2.2f, int(E_FAIL), 0, 11},
        {60, 1, 1, 2.2f, 0, 16, 11},
        {60, 1, 2, 2.2f, int(E_FAIL), 7, 11},
        {-60, INT32_MAX, 1, 2.2f, int(E_FAIL), INT32_MIN, 11},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> curve(256, -7);
        CGammaOptimizer o;
        o.Init();
        EXPECT_EQ(c.result, o.CalcGamma(curve.data(), CGammaOptimizer::kChipCode, c.frame, c.refresh, 0, 0,
                                        c.gclkCode, 0, c.gamma, 0))
            << c.refresh << "/" << c.gclkCode;
        EXPECT_EQ(c.levels, o.m_RealGrayLevel) << c.refresh << "/" << c.gclkCode;
        EXPECT_EQ(c.bits, o.m_GrayLevelBit) << c.refresh << "/" << c.gclkCode;
        if (c.result != 0) {
            EXPECT_EQ(std::vector<int32_t>(256, -7), curve);
        }
    }
}

// Protects the chip's PWM bit order: the kept low bits stay, the rest are
// reversed; merge 2 at 12 bits puts 2049 at position 5; real levels of a
// power of two reverse every bit.
TEST(GammaOptimizer, DisplayOrder)
{
    const std::vector<int32_t> merge2 = CGammaOptimizer::DisplayOrder(12, CGammaOptimizer::KeptBits(2, 3000));
    EXPECT_EQ(2049, merge2[5]);
    EXPECT_EQ(0, merge2[0]);
    EXPECT_EQ(1024, merge2[8]);
    const std::vector<int32_t> full = CGammaOptimizer::DisplayOrder(11, CGammaOptimizer::KeptBits(2, 2048));
    EXPECT_EQ(1024, full[1]);
    EXPECT_EQ(2047, full[2047]);

    struct Kept {
        int merge, levels, kept;
    };
    const Kept kept[] = {{0, 3000, 0}, {1, 3000, 1}, {5, 3000, 5}, {6, 3000, 3}, {-1, 3000, 3},
                         {4, 4096, 0}, {4, 32768, 0}, {4, 4095, 4}};
    for (const Kept& k : kept)
        EXPECT_EQ(k.kept, CGammaOptimizer::KeptBits(k.merge, k.levels)) << k.merge << "/" << k.levels;

    // Every order is a permutation of the codes.
    for (int bits : {11, 16}) {
        for (int k = 0; k <= 5; ++k) {
            std::vector<int32_t> order = CGammaOptimizer::DisplayOrder(bits, k);
            std::vector<bool> seen(order.size(), false);
            for (int32_t code : order) {
                ASSERT_FALSE(seen[size_t(code)]);
                seen[size_t(code)] = true;
            }
        }
    }
}

// Protects the optimised curve: strictly increasing levels in model 0,
// moved past exactly the cut-off codes below them, scaled to 16 bits; a
// wrong chip code gives zeros.
TEST(GammaOptimizer, OptimisedCurve)
{
    std::mt19937 rng(8864);
    const int gclkCodes[] = {1, 2, 4, 8};
    for (int run = 0; run < 30; ++run) {
        const int code = gclkCodes[rng() % 4];
        const int refresh = 600 + int(rng() % 3400);
        const int merge = int(rng() % 7);
        const float gamma = 1.1f + float(rng() % 380) / 100.0f;
        std::vector<int32_t> curve(256, -7);
        CGammaOptimizer o;
        o.Init();
        const int result = o.CalcGamma(curve.data(), CGammaOptimizer::kChipCode, 60, refresh, merge, 0, code, 0, gamma, 0);
        if (o.m_RealGrayLevel < 10 || o.m_RealGrayLevel > 65536) {
            EXPECT_EQ(int(E_FAIL), result);
            continue;
        }
        ASSERT_EQ(0, result);
        ASSERT_EQ(256u, o.m_gamma_Optimize.size());
        for (int i = 1; i < 256; ++i)
            ASSERT_LT(o.m_gamma_Optimize[size_t(i - 1)], o.m_gamma_Optimize[size_t(i)]) << refresh << " at " << i;

        // The cut-off codes, counted the slow way.
        const std::vector<int32_t> order =
            CGammaOptimizer::DisplayOrder(o.m_GrayLevelBit, CGammaOptimizer::KeptBits(merge, o.m_RealGrayLevel));
        const std::vector<int32_t> cut(order.begin() + o.m_RealGrayLevel + 1, order.end());
        for (int i = 0; i < 256; ++i) {
            const int32_t level = o.m_gamma_Optimize[size_t(i)];
            int32_t value = o.m_gamma_Cutoff[size_t(i)];
            long long below = 0;
            for (int32_t c : cut)
                below += c < value;
            EXPECT_EQ(value, level + below) << refresh << " at " << i;
            EXPECT_EQ(value << (16 - o.m_GrayLevelBit), curve[size_t(i)]);
        }
    }

    std::vector<int32_t> curve(256, -7);
    CGammaOptimizer o;
    o.Init();
    EXPECT_EQ(0, o.CalcGamma(curve.data(), 12345, 60, 3840, 0, 0, 1, 0, 2.2f, 0));
    EXPECT_EQ(std::vector<int32_t>(256, 0), curve);

    // Model 1 adds the delta to the inner entries only.
    CGammaOptimizer plain, lifted;
    plain.Init();
    lifted.Init();
    plain.CalcGamma(curve.data(), CGammaOptimizer::kChipCode, 60, 1920, 3, 0, 1, 0, 2.2f, 0);
    lifted.CalcGamma(curve.data(), CGammaOptimizer::kChipCode, 60, 1920, 3, 1, 1, 0, 2.2f, 5);
    EXPECT_EQ(plain.m_gamma_Optimize[0], lifted.m_gamma_Optimize[0]);
    EXPECT_EQ(plain.m_gamma_Optimize[255], lifted.m_gamma_Optimize[255]);
    for (int i = 1; i < 255; ++i)
        EXPECT_EQ(plain.m_gamma_Optimize[size_t(i)] + 5, lifted.m_gamma_Optimize[size_t(i)]);
}

// Protects where the trace file goes: only with the debug switch, only into
// the user data folder, never the working folder; the trace value alone
// turns nothing on.
TEST(GammaOptimizer, TraceFileOnlyUnderTheSwitch)
{
    tqtest::TempHome home;
    tqtest::TempDir work;
    char old[4096];
    ASSERT_NE(nullptr, getcwd(old, sizeof old));
    ASSERT_EQ(0, chdir(work.Path().c_str()));
    const std::string data = GetUserDataDirectory() + "test.gamma";
    std::vector<int32_t> curve(256);

    testing::internal::CaptureStdout();
    for (int traceValue : {0, 1, 100, 1000, 12345}) {
        CGammaOptimizer o;
        o.Init();
        o.CalcGamma(curve.data(), CGammaOptimizer::kChipCode, 60, 3840, 0, 0, 1, traceValue, 2.2f, 0);
    }
    EXPECT_FALSE(fileExists(data));
    EXPECT_FALSE(fileExists("test.gamma"));

    {
        TraceOn trace;
        CGammaOptimizer o;
        o.Init();
        o.CalcGamma(curve.data(), CGammaOptimizer::kChipCode, 60, 3840, 0, 0, 1, 0, 2.2f, 0);
    }
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_FALSE(fileExists("test.gamma"));
    std::ifstream in(data);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(0, chdir(old));
    ASSERT_EQ(9u + 4u * 256u, lines.size());
    EXPECT_EQ("  \"m_GrayLevelBit\": 16,", lines[0]);
    EXPECT_EQ("  \"m_RealGrayLevel\": 65535,", lines[1]);
    EXPECT_EQ("  \"m_GCLK\": 1024,", lines[2]);
    EXPECT_EQ("................................ m_gamma_Standard....................... ", lines[9]);
    EXPECT_EQ("    0", lines[10]);
    EXPECT_EQ("................................ m_gamma_Cutoff....................... ", lines[9 + 2 * 256]);
}

} // namespace
