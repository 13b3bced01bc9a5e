// Global colour and dynamic gamut: defaults, the packed 64-bit arguments,
// what each reset keeps, and the dynamic gamut's copy, compare and diff.
#include <gtest/gtest.h>

#include <cstring>

#include "VelmoraTQModel/PackedValue.h"
#include "features/DynaGamut.h"
#include "features/GlobalColor.h"

using tqmodel::HighHalf;
using tqmodel::LowHalf;
using tqmodel::PackFlag;
using tqmodel::PackPair;

// Defaults of a fresh object and after a reset.
TEST(GlobalColorTest, DefaultsAndReset)
{
    CGlobalColor color;
    auto expectDefaults = [&color] {
        EXPECT_EQ(color.GetGlobalBrightness(), 4000);
        EXPECT_EQ(color.GetGlobalColorTemperature(), 6504);
        EXPECT_DOUBLE_EQ(color.GetGamma(), 2.4);
        EXPECT_EQ(color.GetColorGain().iRedGain, 100.0);
        EXPECT_EQ(color.GetColorGain().iIntensityGain, 100.0);
        EXPECT_EQ(HighHalf(color.GetBrightnessAdjustType()), 100);
        EXPECT_EQ(LowHalf(color.GetBrightnessAdjustType()), 0);
        EXPECT_EQ(HighHalf(color.GetPeakBrightness()), 8);
        EXPECT_EQ(color.GetLightScience(), 0);
    };
    expectDefaults();

    EXPECT_FALSE(color.SetGamma(2.4000005));
    EXPECT_TRUE(color.SetGamma(2.41));
    EXPECT_TRUE(color.SetGlobalBrightness(100));
    EXPECT_TRUE(color.SetColorGain({50.0, 100.0, 100.0, 100.0}));
    EXPECT_TRUE(color.SetBrightnessOverdrive(true));
    color.Reset();
    expectDefaults();
    EXPECT_FALSE(color.GetBrightnessOverdrive());
}

// Light science: low byte GRADIX, high byte grey-scale refinement.
TEST(GlobalColorTest, LightScienceBytes)
{
    CGlobalColor color;
    EXPECT_TRUE(color.SetLightScience(0x0100));
    EXPECT_EQ(color.GetLightScience(), 0x0100);
    EXPECT_FALSE(color.SetLightScience(0x0100));
    EXPECT_FALSE(color.SetLightScience(0x0200));  // any non-zero byte is the same flag
    EXPECT_TRUE(color.SetLightScience(0x0001));
    EXPECT_EQ(color.GetLightScience(), 0x0001);
}

// Packed arguments: a flag in the low byte and a negative value in the high
// half come back unchanged.
TEST(GlobalColorTest, PackedArgumentsRoundTrip)
{
    CGlobalColor color;
    EXPECT_TRUE(color.SetBrightnessAdjustType(PackPair(-3, -20)));
    EXPECT_EQ(LowHalf(color.GetBrightnessAdjustType()), -3);
    EXPECT_EQ(HighHalf(color.GetBrightnessAdjustType()), -20);
    EXPECT_FALSE(color.SetBrightnessAdjustType(PackPair(-3, -20)));

    EXPECT_TRUE(color.SetPeakBrightness(PackFlag(true, -5)));
    EXPECT_EQ(color.GetPeakBrightness(), PackFlag(true, -5));
    EXPECT_EQ(color.GetPeakBrightness() & 0xFF, 1u);
    EXPECT_TRUE(color.SetPeakBrightness(PackFlag(false, -5)));

    SThermalEffectRemoval thermal;
    thermal.bThermalRemoval = true;
    thermal.iSource = -7;
    thermal.dCustomTemperature = 31.5;
    EXPECT_TRUE(color.SetThermalEffectRemoval(thermal));
    uint64_t firstWord = 0;
    const SThermalEffectRemoval back = color.GetThermalEffectRemoval();
    std::memcpy(&firstWord, &back, sizeof(firstWord));
    EXPECT_EQ(firstWord & 0xFF, 1u);
    EXPECT_EQ(HighHalf(firstWord), -7);
    EXPECT_EQ(back.dCustomTemperature, 31.5);
    thermal.dCustomTemperature = 31.5000005;
    EXPECT_FALSE(color.SetThermalEffectRemoval(thermal));
}

// The luma table answers by id; it is never handed out.
TEST(DynaGamutTest, LumaTable)
{
    CDynaGamut gamut;
    EXPECT_TRUE(gamut.SetDynaGamutLumaPercent(7, 0));
    EXPECT_FALSE(gamut.SetDynaGamutLumaPercent(7, 0));
    EXPECT_TRUE(gamut.SetDynaGamutLumaPercent(7, 1));
    EXPECT_TRUE(gamut.HasDynaGamutLuma(7));
    EXPECT_FALSE(gamut.HasDynaGamutLuma(8));
    EXPECT_EQ(gamut.GetDynaGamutLuma(), nullptr);
    gamut.ClearDynaGamutLuma();
    EXPECT_FALSE(gamut.HasDynaGamutLuma(7));
}

// Reset returns on/off, the adjustment flag and the colour space; the
// custom gamut and the table keep their values.
TEST(DynaGamutTest, ResetKeepsCustomGamutAndTable)
{
    CDynaGamut gamut;
    SDColorGamutInfo custom;
    custom.rb = 300.0f;
    EXPECT_TRUE(gamut.SetCustomColorGamut(custom));
    EXPECT_FALSE(gamut.SetCustomColorGamut(custom));
    gamut.SetDynaGamutLumaPercent(3, 0);
    gamut.SetDynaOnOff(true);
    gamut.SetDynaColorTempAdjust(true);
    SDynaColorSpace space;
    space.enQuickSet = 2;
    EXPECT_TRUE(gamut.SetDynaColorSpace(space));
    EXPECT_FALSE(gamut.SetDynaColorSpace(space));

    gamut.Reset();
    EXPECT_FALSE(gamut.GetDynaOnOff());
    EXPECT_FALSE(gamut.GetDynaColorTempAdjust());
    EXPECT_EQ(gamut.GetDynaColorSpace().enQuickSet, 0);
    EXPECT_EQ(gamut.GetCustomColorGamut().rb, 300.0f);
    EXPECT_TRUE(gamut.HasDynaGamutLuma(3));
}

// Differences carry the other side's values: code 115 a flag, code 116 the
// 80-byte block with every double times 100000.
TEST(DynaGamutTest, DifferencesCarryTheOtherSide)
{
    CDynaGamut mine;
    CDynaGamut other;
    SDeviceCommandList list;
    mine.GetDifferences(&other, list);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(mine.IsEqual(&other));
    EXPECT_FALSE(mine.IsEqual(nullptr));
    mine.GetDifferences(nullptr, list);
    EXPECT_TRUE(list.empty());

    SDynaColorSpace space;
    space.greenTargetX = 0.2;
    other.SetDynaColorSpace(space);
    other.SetDynaColorTempAdjust(true);  // not compared
    EXPECT_FALSE(mine.IsEqual(&other));
    mine.GetDifferences(&other, list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].code, 116);
    const auto* block = list[0].As<SDynaColorSpaceCommand>();
    ASSERT_NE(block, nullptr);
    uint8_t bytes[80];
    std::memcpy(bytes, block, sizeof(bytes));
    int32_t at40 = 0;
    std::memcpy(&at40, bytes + 40, 4);
    EXPECT_EQ(at40, 20000);
    EXPECT_EQ(block->whiteTargetX, 31270);
    EXPECT_EQ(block->redTargetX, 70800);
    EXPECT_EQ(block->colorTemperature, 650000000);
    EXPECT_EQ(block->bHDMInfoframe, 1);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(bytes[i], 0);

    list.clear();
    other.SetDynaOnOff(true);
    mine.GetDifferences(&other, list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].code, 115);
    ASSERT_NE(list[0].As<bool>(), nullptr);
    EXPECT_TRUE(*list[0].As<bool>());
}

// A copy takes on/off and the colour space only.
TEST(DynaGamutTest, CopyTakesOnOffAndColorSpace)
{
    CDynaGamut source;
    CDynaGamut target;
    SDynaColorSpace space;
    space.whiteTargetY = 0.35;
    source.SetDynaColorSpace(space);
    source.SetDynaOnOff(true);
    source.SetDynaColorTempAdjust(true);
    SDColorGamutInfo custom;
    custom.wb = 1.0f;
    source.SetCustomColorGamut(custom);

    source.CopyTo(&target);
    source.CopyTo(nullptr);
    EXPECT_TRUE(target.IsEqual(&source));
    EXPECT_TRUE(target.GetDynaOnOff());
    EXPECT_DOUBLE_EQ(target.GetDynaColorSpace().whiteTargetY, 0.35);
    EXPECT_FALSE(target.GetDynaColorTempAdjust());
    EXPECT_EQ(target.GetCustomColorGamut().wb, 883.0f);
}
