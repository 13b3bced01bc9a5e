// The brightness coefficient and thermal calibration blocks of the card's
// EEPROM image.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "rcvparam/RcvParamEeprom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

std::array<uint8_t, 24> Marked()
{
    std::array<uint8_t, 24> out;
    out.fill(0xEE);
    return out;
}

} // namespace

// A default set: digits of 30.0, 30.0, 32.0, 70.0 and the codes of 1/2,
// 1/38 and 1/40; bytes 12-15 and everything past 21 are not written.
TEST(RcvParamEeprom, ThermalBlockOfDefaultSet)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    auto out = Marked();
    p->GetRcvThermalCaliInfoForEeprom(out.data(), 22);
    const uint8_t head[12] = {0, 0, 0, 0, 30, 0, 30, 0, 32, 0, 70, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(out[size_t(i)], head[i]) << i;
    for (int i = 12; i < 16; ++i)
        EXPECT_EQ(out[size_t(i)], 0xEE) << i;
    const uint16_t codes[3] = {CHWParamRcvGeneral::GetTemperatureSendData(1.0f / 2.0f),
                               CHWParamRcvGeneral::GetTemperatureSendData(1.0f / 38.0f),
                               CHWParamRcvGeneral::GetTemperatureSendData(1.0f / 40.0f)};
    EXPECT_EQ(codes[0], 0x8000);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(out[size_t(16 + 2 * i)], uint8_t(codes[i] >> 8)) << i;
        EXPECT_EQ(out[size_t(17 + 2 * i)], uint8_t(codes[i])) << i;
    }
    EXPECT_EQ(out[16], 0x80);
    EXPECT_EQ(out[17], 0x00);
    EXPECT_EQ(out[22], 0xEE);
}

// The record's three bytes and the switch, digits of an uneven temperature,
// equal temperatures giving the code of 0, and a request under 22 bytes
// writing nothing.
TEST(RcvParamEeprom, ThermalBlockFields)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->thermalCaliEnable = 1;
    p->SetThermalCaliInfo(SRcvThermalCaliParam{0x0201, 3, {25.37f, 30.0f, 25.37f, 70.0f}});
    auto out = Marked();
    p->GetRcvThermalCaliInfoForEeprom(out.data(), 22);
    EXPECT_EQ(out[0], 0x01);
    EXPECT_EQ(out[1], 0x02);
    EXPECT_EQ(out[2], 1);
    EXPECT_EQ(out[3], 3);
    EXPECT_EQ(out[6], 25);
    EXPECT_EQ(out[7], 3);
    EXPECT_EQ(out[16], 0); // f3 - f1 = 0
    EXPECT_EQ(out[17], 0);

    auto untouched = Marked();
    p->GetRcvThermalCaliInfoForEeprom(untouched.data(), 21);
    EXPECT_EQ(untouched, Marked());
    p->GetRcvThermalCaliInfoForEeprom(nullptr, 22); // no crash
}

// Temperatures outside a byte's range saturate instead of wrapping.
TEST(RcvParamEeprom, ThermalDigitsSaturate)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->SetThermalCaliInfo(SRcvThermalCaliParam{0, 0, {-5.5f, 300.0f, 32.0f, 70.0f}});
    auto out = Marked();
    p->GetRcvThermalCaliInfoForEeprom(out.data(), 22);
    EXPECT_EQ(out[4], 255);
    EXPECT_EQ(out[6], 0);
}

// 2^24 over the weighted maxima, low 16 bits high byte first; all maxima 0
// has no quotient and writes 00 00.
TEST(RcvParamEeprom, BrightAdjCoefficient)
{
    struct Case {
        int r, g, b;
        uint8_t hi, lo;
    };
    const Case cases[] = {
        {255, 255, 255, 0x01, 0x01}, // 65793 = 0x10101
        {0, 0, 0, 0x00, 0x00},
        {0, 0, 1, 0x9D, 0x31},       // 147168561 = 0x8C59D31
        {65535, 65535, 65535, 0x01, 0x00},
    };
    for (const auto& c : cases) {
        uint8_t out[3] = {0xEE, 0xEE, 0xEE};
        rcvparam::WriteBrightAdjCoef(c.r, c.g, c.b, out);
        EXPECT_EQ(out[0], c.hi) << c.r << " " << c.g << " " << c.b;
        EXPECT_EQ(out[1], c.lo) << c.r << " " << c.g << " " << c.b;
        EXPECT_EQ(out[2], 0xEE);
    }
}

// The set's coefficient comes from the last entries of its 8-bit table in
// use: maxima 255, 255, 255 give 01 01, all zero 00 00.
TEST(RcvParamEeprom, BrightAdjCoefficientOfSet)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    for (auto* table : {&p->gammaTable8, &p->gammaTable8Edited}) {
        std::fill(table->begin(), table->end(), uint8_t(0));
        for (size_t at : {size_t(765), size_t(1725), size_t(2301)})
            (*table)[at + 1] = 0xFF;
    }
    int r = 0, g = 0, b = 0;
    p->GetGammaMaxValue(r, g, b);
    ASSERT_EQ(r, 255);
    ASSERT_EQ(g, 255);
    ASSERT_EQ(b, 255);
    uint8_t out[3] = {0xEE, 0xEE, 0xEE};
    p->GetBrightAdjCoefForEeprom(out);
    EXPECT_EQ(out[0], 0x01);
    EXPECT_EQ(out[1], 0x01);
    EXPECT_EQ(out[2], 0xEE);

    for (auto* table : {&p->gammaTable8, &p->gammaTable8Edited})
        std::fill(table->begin(), table->end(), uint8_t(0));
    p->GetBrightAdjCoefForEeprom(out);
    EXPECT_EQ(out[0], 0x00);
    EXPECT_EQ(out[1], 0x00);
    p->GetBrightAdjCoefForEeprom(nullptr); // no crash
}
