// The operation table of coefficient words and the gamma curves.
#include "TQHVNDevice/CaliOperationData.h"
#include "TQHVNDevice/ColorCorrectCoef.h"
#include "TQHVNDevice/Gamma.h"
#include "tqcommon/ResultCodes.h"

#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <thread>
#include <vector>

namespace {

// One table for the whole program: building it is the costly part.
const CCaliOperationData& SharedTable()
{
    static CCaliOperationData table(65536);
    return table;
}

// The base class cannot be created on its own; the tests use it as a class that offers nothing.
class CBareCoef : public CColorCorrectCoef {};

} // namespace

// Entries checked against values worked out by hand (not clipped: users clip).
TEST(CaliOperationData, KnownEntries)
{
    const CCaliOperationData& t = SharedTable();
    struct Case { int32_t row; int32_t v; int32_t expect; };
    const Case cases[] = {
        {0, 1234, 1234},    {4, 65535, 68812},  {31, 65535, 65536}, {32, 0, -1},
        {7, 0, 1040},       {8, 0, 257},        {15, 0, -1040},     {16, 65535, 65278},
        {1, 0, 1311},       {9, 65535, 64224},  {12, 65535, 62258}, {29, 0, 1638},
        {17, 0, 2341},      {22, 100, 147},     {33, 0, 1040},      {34, 65535, 64495},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expect, t.Entry(c.row, c.v)) << "row " << c.row << " at " << c.v;
}

// The parameter rows start as the identity and only the pair holding k follows SetParameter.
TEST(CaliOperationData, ParameterRows)
{
    CCaliOperationData t(65536);
    for (int32_t row = 35; row < 45; ++row)
        for (int32_t v : {0, 1, 32768, 65535})
            ASSERT_EQ(v, t.Entry(row, v)) << row;

    t.SetParameter(37, 1.0f);
    EXPECT_FLOAT_EQ(1.0f, t.Parameter());
    for (int32_t v : {0, 1000, 65535}) {
        EXPECT_EQ(v + 4681, t.Entry(37, v));
        EXPECT_EQ(v - 4681, t.Entry(38, v));
        for (int32_t row : {35, 36, 39, 40, 41, 42, 43, 44})
            EXPECT_EQ(v, t.Entry(row, v)) << row;
    }

    // The even member of a pair recomputes the same pair.
    t.SetParameter(44, 63.0f);
    EXPECT_EQ(65535 + 65535, t.Entry(43, 65535));
    EXPECT_EQ(0, t.Entry(44, 65535));

    // Any other k only stores x.
    t.SetParameter(12, 0.5f);
    EXPECT_FLOAT_EQ(0.5f, t.Parameter());
    EXPECT_EQ(62258, t.Entry(12, 65535));
    EXPECT_EQ(1000 + 4681, t.Entry(37, 1000));

    EXPECT_THROW(CCaliOperationData(-1), std::bad_array_new_length);
}

// Parameters from callers that are not numbers or beyond the entries' range
// leave the rows defined: NaN gives the identity, the rest saturates.
TEST(CaliOperationData, ParameterRowsOfAnyValue)
{
    CCaliOperationData t(65536);
    t.SetParameter(37, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(1000, t.Entry(37, 1000));
    EXPECT_EQ(1000, t.Entry(38, 1000));
    t.SetParameter(35, std::numeric_limits<float>::infinity());
    EXPECT_EQ(INT32_MAX, t.Entry(35, 5));
    EXPECT_EQ(INT32_MIN, t.Entry(36, 5));
    t.SetParameter(36, -1e20f);
    EXPECT_EQ(INT32_MIN, t.Entry(35, 5));
    EXPECT_EQ(INT32_MAX, t.Entry(36, 5));
}

// Forward ends, inverse lookups at the edges and beyond them, NaN and negative values inside the table.
TEST(Gamma, PrimaryCurveLookups)
{
    CGamma g;
    g.SetExponent(2.8f);
    EXPECT_EQ(0.0f, g.GetForward(0));
    EXPECT_EQ(1.0f, g.GetForward(255));
    struct Case { float x; uint8_t expect; };
    const Case cases[] = {{0.0f, 0}, {0.5f, 199}, {1.0f, 255}, {2.0f, 255}, {-0.5f, 0},
                          {std::numeric_limits<float>::quiet_NaN(), 0}, {-std::numeric_limits<float>::infinity(), 0},
                          {std::numeric_limits<float>::infinity(), 255}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expect, g.GetInverse(c.x)) << c.x;
    EXPECT_EQ(0, CGamma::InverseIndex(0.0f));
    EXPECT_EQ(65536, CGamma::InverseIndex(1.0f));
    EXPECT_EQ(32768, CGamma::InverseIndex(0.5f));
}

// Fresh curves are zero, reading them is reported, and a null secondary load changes nothing.
TEST(Gamma, UnsetCurvesAndNullLoad)
{
    CGamma g;
    tqtest::AssertCapture capture;
    EXPECT_EQ(0.0f, g.GetForward(200));
    EXPECT_EQ(0, g.GetInverse2(0.7f));
    EXPECT_EQ(2u, capture.Count());
    EXPECT_EQ("m_bInit", capture.Reports()[0].expression);

    float forward[256] = {};
    EXPECT_EQ(E_FAIL, g.LoadSecondary(nullptr, nullptr));
    EXPECT_EQ(E_FAIL, g.LoadSecondary(forward, nullptr));
    EXPECT_FALSE(g.IsInit());
}

// The object's own curves equal its gamma holder's primary curves; the secondary set is their nearest-entry inverse.
TEST(Gamma, ObjectCurvesAndSecondarySet)
{
    CBareCoef coef;
    const CGamma& g = *coef.GetGamma();
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(g.GetForward(uint8_t(i)), coef.GetGammaLut()[i]) << i;
    for (int i = 0; i < 65537; ++i)
        ASSERT_EQ(int32_t(g.GetInverse(float(i) / 65536.0f)), coef.GetInvGammaLut()[i]) << i;

    coef.LoadSecondaryGamma();
    EXPECT_EQ(199, g.GetInverse2(0.5f));
    EXPECT_EQ(0, g.GetInverse2(0.0f));
    EXPECT_EQ(255, g.GetInverse2(1.0f));
    EXPECT_EQ(255, g.GetInverse2(3.0f));
    EXPECT_EQ(coef.GetGammaLut()[77], g.GetForward2(77));
    // Each level the 1/65536 steps resolve maps back onto itself through the secondary pair.
    for (int level = 16; level < 256; ++level)
        ASSERT_EQ(level, g.GetInverse2(g.GetForward2(uint8_t(level)))) << level;
}

// Every object starts with curves of its own: one that loaded its secondary
// set leaves the next object's primary curves as built and its secondary set
// unloaded, objects on several threads at once included.
TEST(Gamma, EachObjectStartsWithItsOwnCurves)
{
    auto startsClean = [](CBareCoef& coef) {
        const CGamma& g = *coef.GetGamma();
        return g.IsInit() && g.GetExponent() == 2.8f && !coef.IsSecondaryGammaLoaded() && g.GetInverse2(0.5f) == 0 &&
               g.GetForward2(255) == 0.0f && g.GetForward(255) == 1.0f && g.GetInverse(0.5f) == 199 &&
               coef.GetGammaLut()[0] == 0.0f && coef.GetGammaLut()[255] == 1.0f && coef.GetInvGammaLut()[0] == 0 &&
               coef.GetInvGammaLut()[32768] == 199 && coef.GetInvGammaLut()[65536] == 255;
    };
    auto first = std::make_unique<CBareCoef>();
    ASSERT_TRUE(startsClean(*first));
    first->LoadSecondaryGamma();
    ASSERT_EQ(199, first->GetGamma()->GetInverse2(0.5f));
    CBareCoef second;
    EXPECT_TRUE(startsClean(second));
    first.reset();
    CBareCoef third;
    EXPECT_TRUE(startsClean(third));

    bool clean[4] = {};
    std::vector<std::thread> threads;
    for (bool& c : clean)
        threads.emplace_back([&c, &startsClean] {
            CBareCoef coef;
            c = startsClean(coef);
            coef.LoadSecondaryGamma();
        });
    for (std::thread& t : threads)
        t.join();
    for (bool c : clean)
        EXPECT_TRUE(c);
}
