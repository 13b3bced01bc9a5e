// Gamma-calibration data of the parameter set: the four difference tables
// built from measured curves, the calibration switch, the control screen's
// black level and the table index of a threshold.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "support/ChipParamSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using tqtest::ChipParamSet;

uint32_t Read16(const std::vector<uint8_t>& t, size_t entry)
{
    return (uint32_t(t[2 * entry]) << 8) | t[2 * entry + 1];
}

uint32_t Read24(const std::vector<uint8_t>& t, size_t entry)
{
    return (uint32_t(t[3 * entry]) << 16) | (uint32_t(t[3 * entry + 1]) << 8) | t[3 * entry + 2];
}

void PutEntry(std::vector<uint8_t>& table, int index, uint32_t value)
{
    table[3 * index] = uint8_t(value >> 16);
    table[3 * index + 1] = uint8_t(value >> 8);
    table[3 * index + 2] = uint8_t(value);
}

// Measured data equal to the identity, with the output step of the set.
struct SMeasured {
    std::vector<int> gray = std::vector<int>(3072);
    std::vector<float> curve = std::vector<float>(3072);
    std::vector<int> values = std::vector<int>(9216);

    explicit SMeasured(int step)
    {
        for (int c = 0; c < 3; ++c) {
            for (int j = 0; j < 1024; ++j) {
                gray[1024 * c + j] = j;
                curve[1024 * c + j] = float(j);
            }
            for (int k = 0; k < 3072; ++k)
                values[3072 * c + k] = 1024 + k * step;
        }
    }
};

void Convert(CHWParamRcvGeneral& p, SMeasured& m)
{
    p.GrayDataConversion(m.gray.data(), int(m.gray.size()), m.curve.data(), int(m.curve.size()), m.values.data(),
                         int(m.values.size()));
}

bool AllZeroTable(const std::vector<uint8_t>& t)
{
    for (uint8_t b : t)
        if (b)
            return false;
    return true;
}

// The switch is the value 2 in bits 0-1; the other bits stay.
TEST(RcvParamGammaCalibration, EnableSwitch)
{
    ChipParamSet p;
    EXPECT_FALSE(p->IsEnableGammaCalibration());
    p->gammaCaliFlags = 0xF1;
    p->SetGammaCalibrationEnable(true);
    EXPECT_EQ(p->gammaCaliFlags, 0xF2);
    EXPECT_TRUE(p->IsEnableGammaCalibration());
    p->SetGammaCalibrationEnable(false);
    EXPECT_EQ(p->gammaCaliFlags, 0xF0);
    p->gammaCaliFlags = 0x03;
    EXPECT_FALSE(p->IsEnableGammaCalibration());
}

// Identity data gives all-zero differences for every output step the
// exponent selects (exponents past 2 step by 4 as 2 does).
TEST(RcvParamGammaCalibration, IdentityGivesZeroDifferences)
{
    const struct {
        uint8_t exponent;
        int step;
    } cases[] = {{0, 1}, {1, 2}, {2, 4}, {3, 4}, {255, 4}};
    for (const auto& c : cases) {
        ChipParamSet p;
        for (auto* t : {&p->grayCaliTableA, &p->grayCaliTableB, &p->grayCaliTableC, &p->grayCaliTableD})
            std::fill(t->begin(), t->end(), 0x5A);
        p->grayCaliStepExp = c.exponent;
        SMeasured m(c.step);
        Convert(*p, m);
        EXPECT_TRUE(AllZeroTable(p->grayCaliTableA)) << int(c.exponent);
        EXPECT_TRUE(AllZeroTable(p->grayCaliTableB)) << int(c.exponent);
        EXPECT_TRUE(AllZeroTable(p->grayCaliTableC)) << int(c.exponent);
        EXPECT_TRUE(AllZeroTable(p->grayCaliTableD)) << int(c.exponent);
    }
}

// Single measured differences land at their colour's entry, as 16-bit
// wrap-around differences (A, C) and as fixed-point codes with six fraction
// bits (B 16-bit, D 24-bit), negatives in two's complement.
TEST(RcvParamGammaCalibration, DifferencesByColourAndTable)
{
    ChipParamSet p;
    p->grayCaliStepExp = 0;
    SMeasured m(1);
    // Red input 10: code one below the identity; curve half a step below.
    m.gray[10] = 9;
    m.curve[10] = 9.5f;
    // Green input 100: curve 1.25 above; blue input 1023: 600.75 above (the
    // whole part wraps at 512 in B, not in D).
    m.curve[1024 + 100] = 101.25f;
    m.curve[2048 + 1023] = 1623.75f;
    // Blue output 5: two below; green output 3071: 200000 above.
    m.values[2 * 3072 + 5] = 1024 + 5 - 2;
    m.values[3072 + 3071] = 1024 + 3071 + 200000;
    Convert(*p, m);

    EXPECT_EQ(Read16(p->grayCaliTableA, 10), 0xFFFFu);
    EXPECT_EQ(Read16(p->grayCaliTableB, 10), 0xFFE0u); // -0.5: complement of 32
    EXPECT_EQ(Read24(p->grayCaliTableD, 10), 0xFFFFE0u);
    EXPECT_EQ(Read16(p->grayCaliTableB, 1024 + 100), 80u); // 1 x 64 + 16
    EXPECT_EQ(Read24(p->grayCaliTableD, 4096 + 100), 80u);
    EXPECT_EQ(Read16(p->grayCaliTableB, 2048 + 1023), (600u % 512) * 64 + 48);
    EXPECT_EQ(Read24(p->grayCaliTableD, 2 * 4096 + 1023), 600u * 64 + 48);
    EXPECT_EQ(Read16(p->grayCaliTableC, 2 * 3072 + 5), 0xFFFEu);
    EXPECT_EQ(Read24(p->grayCaliTableD, 2 * 4096 + 1024 + 5), 0xFFFF80u); // -2 x 64
    EXPECT_EQ(Read16(p->grayCaliTableC, 3072 + 3071), uint32_t(200000 & 0xFFFF));
    EXPECT_EQ(Read24(p->grayCaliTableD, 4096 + 1024 + 3071), (200000u % (1u << 17)) * 64);

    // Nothing else moved.
    size_t nonZeroB = 0;
    for (size_t e = 0; e < 3072; ++e)
        nonZeroB += Read16(p->grayCaliTableB, e) != 0;
    EXPECT_EQ(nonZeroB, 3u);
}

// Short inputs and null arrays write nothing; a curve value that is not a
// number gives a zero code.
TEST(RcvParamGammaCalibration, RefusedInputs)
{
    struct SCase {
        const char* what;
        int grayCount, curveCount, valuesCount;
        bool nullGray, nullCurve, nullValues;
    };
    const SCase cases[] = {
        {"gray short", 3071, 3072, 9216, false, false, false},
        {"curve short", 3072, 3071, 9216, false, false, false},
        {"values short", 3072, 3072, 9215, false, false, false},
        {"gray null", 3072, 3072, 9216, true, false, false},
        {"curve null", 3072, 3072, 9216, false, true, false},
        {"values null", 3072, 3072, 9216, false, false, true},
    };
    for (const SCase& c : cases) {
        ChipParamSet p;
        for (auto* t : {&p->grayCaliTableA, &p->grayCaliTableB, &p->grayCaliTableC, &p->grayCaliTableD})
            std::fill(t->begin(), t->end(), 0x5A);
        SMeasured m(1);
        p->GrayDataConversion(c.nullGray ? nullptr : m.gray.data(), c.grayCount,
                              c.nullCurve ? nullptr : m.curve.data(), c.curveCount,
                              c.nullValues ? nullptr : m.values.data(), c.valuesCount);
        for (auto* t : {&p->grayCaliTableA, &p->grayCaliTableB, &p->grayCaliTableC, &p->grayCaliTableD})
            for (uint8_t b : *t)
                ASSERT_EQ(b, 0x5A) << c.what;
    }

    ChipParamSet p;
    SMeasured m(1);
    m.curve[7] = std::nanf("");
    m.curve[8] = INFINITY;
    Convert(*p, m);
    EXPECT_EQ(Read16(p->grayCaliTableB, 7), 0u);
    EXPECT_EQ(Read16(p->grayCaliTableB, 8), 0u);
    EXPECT_EQ(Read24(p->grayCaliTableD, 8), 0u);
}

// The control screen's black level: at edit depth 16, value 5 becomes 1280
// in entry 0 of the chosen colours of every table in use for the source;
// the other colours' first entries are cleared.
TEST(RcvParamGammaCalibration, ControlScreenBlackLevel)
{
    struct SCase {
        int colour;
        uint32_t red, green, blue;
    };
    const SCase cases[] = {
        {3, 1280, 1280, 1280}, {0, 1280, 0, 0}, {1, 0, 1280, 0}, {2, 0, 0, 1280}, {7, 0, 0, 0}, {-1, 0, 0, 0},
    };
    for (const SCase& c : cases) {
        for (uint8_t source : {0, 2, 4}) {
            ChipParamSet p;
            p.Chip(193);
            ASSERT_EQ(p->GetEditGammaBits(), 16);
            p->videoSourceBit = source;
            for (auto* t : {&p->gammaTable8, &p->gammaTable10, &p->gammaTable12})
                std::fill(t->begin(), t->end(), 0x11);
            p->ModifyGammaCaliControlScreenGama(5, c.colour);

            EXPECT_EQ(Read24(p->gammaTable8, 0), c.red);
            EXPECT_EQ(Read24(p->gammaTable8, 256), c.green);
            EXPECT_EQ(Read24(p->gammaTable8, 320), c.blue);
            EXPECT_EQ(Read24(p->gammaTable8, 1), 0x111111u);
            const bool ten = source == 2 || source == 4;
            EXPECT_EQ(Read24(p->gammaTable10, 0), ten ? c.red : 0x111111u) << int(source);
            EXPECT_EQ(Read24(p->gammaTable10, 1024), ten ? c.green : 0x111111u) << int(source);
            EXPECT_EQ(Read24(p->gammaTable10, 1280), ten ? c.blue : 0x111111u) << int(source);
            const bool twelve = source == 4;
            EXPECT_EQ(Read24(p->gammaTable12, 0), twelve ? c.red : 0x111111u) << int(source);
            EXPECT_EQ(Read24(p->gammaTable12, 4096), twelve ? c.green : 0x111111u) << int(source);
            EXPECT_EQ(Read24(p->gammaTable12, 8192), twelve ? c.blue : 0x111111u) << int(source);
        }
    }

    // With the edited flag the edited copy changes and the calculated stays.
    ChipParamSet p;
    p.Chip(193);
    p->SetUseModifiedGamma8bit(1);
    std::fill(p->gammaTable8.begin(), p->gammaTable8.end(), 0x11);
    p->ModifyGammaCaliControlScreenGama(5, 3);
    EXPECT_EQ(Read24(p->gammaTable8Edited, 320), 1280u);
    EXPECT_EQ(Read24(p->gammaTable8, 0), 0x111111u);
}

// A threshold is found at its colour's entry index, searching green and
// blue through both parts of the split-plane table; no match gives 0.
TEST(RcvParamGammaCalibration, IndexByThreshold)
{
    ChipParamSet p;
    p.Chip(193); // values read at 16 bits
    for (int i = 0; i < 768; ++i)
        PutEntry(p->gammaTable8, i, uint32_t(0x400000 + i));
    auto valueAt = [&](int position) {
        return (unsigned short)(Read24(p->gammaTable8, position) >> 8);
    };
    // Distinct 16-bit values at the positions looked for.
    PutEntry(p->gammaTable8, 40, 0x123400);
    PutEntry(p->gammaTable8, 256 + 10, 0x222200);
    PutEntry(p->gammaTable8, 320 + 200, 0x333300);
    PutEntry(p->gammaTable8, 320 + 63, 0x444400);
    PutEntry(p->gammaTable8, 512 + 64, 0x555500);

    struct SCase {
        unsigned short value;
        int colour;
        int index;
    };
    const SCase cases[] = {
        {valueAt(40), 1, 40},   {valueAt(266), 2, 10}, {valueAt(520), 2, 200}, {valueAt(383), 3, 63},
        {valueAt(576), 3, 64},  {0x4444, 2, 0},        {0x9999, 1, 0},         {valueAt(40), 4, 0},
        {valueAt(40), 0, 0},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(p->GetRGBGammaTableIndexByThreshold(c.value, c.colour), c.index)
            << std::hex << c.value << " colour " << c.colour;
        EXPECT_FLOAT_EQ(p->GetDoubleCaliThresholdByGammaValue(c.value, c.colour), float(c.index / 255.0));
    }
}

} // namespace
