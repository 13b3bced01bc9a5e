// Defaults and comparison rules of the cabinet records the layout, the
// library and the project files share.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "VelmoraTQModel/CabinetRecords.h"

// A cabinet type's defaults, colour values held as widened floats.
TEST(CabinetRecordsTest, Defaults)
{
    const SCabinetParam p;
    EXPECT_EQ(p.paramID, 0u);
    EXPECT_EQ(p.width, 128);
    EXPECT_EQ(p.maxLuminance, 1000);
    EXPECT_EQ(p.maxFrequence, 120.0);
    EXPECT_TRUE(p.bSupportShutterLock);
    EXPECT_TRUE(p.bFirstUse);
    EXPECT_EQ(p.RefreshRate, -1);
    EXPECT_EQ(p.DCLK, -1.0);
    // 0.6800000071525574 is 0.68 rounded to float and widened to double, so a plain double 0.68
    // would fail this exact comparison. The white x check below rests on the same step: the float
    // nearest to 0.3127 lies slightly above the decimal value, so greater-than holds.
    EXPECT_EQ(p.colorSpace.achievaleRedX, 0.6800000071525574);
    EXPECT_EQ(p.colorSpace.achievaleGreenL, 100.0);
    EXPECT_GT(p.colorSpace.achievaleWhiteX, 0.3127);
    const SOverrideColor c;
    EXPECT_EQ(c.iMaxBrightness, 4000);
    EXPECT_EQ(c.dGamma, 2.4);
    const SCabinetInfo cab;
    EXPECT_EQ(cab.LayoutIndex, -1);
    EXPECT_EQ(cab.overrideGain.iIntensityGain, 100.0);
}

// SCabinetParam equality, member by member: which edits make two records
// differ.
TEST(CabinetRecordsTest, CabinetParamEquality)
{
    struct Case {
        const char* what;
        // Applied to the second record only, after it has been copied from the first.
        std::function<void(SCabinetParam&)> edit;
        bool equal;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The frequency cases sit on both sides of a 1e-6 tolerance: 60.0000009 is 9e-7 from the base
    // of 60.0 and still equal, 60.000002 is 2e-6 away and differs. NaN counts as equal, which fits
    // a check for a difference greater than the tolerance, since ordered comparisons with NaN are
    // false. Luminance is ignored for red, green and blue but counts for white.
    const std::vector<Case> cases = {
        {"firmware files", [](SCabinetParam& p) { p.fpgaFiles[3] = "a.bin"; }, true},
        {"image data", [](SCabinetParam& p) { p.imageData = "x"; }, true},
        {"red luminance", [](SCabinetParam& p) { p.colorSpace.achievaleRedL = 1.0; }, true},
        {"green luminance", [](SCabinetParam& p) { p.colorSpace.achievaleGreenL = 1.0; }, true},
        {"blue luminance", [](SCabinetParam& p) { p.colorSpace.achievaleBlueL = 1.0; }, true},
        {"white luminance", [](SCabinetParam& p) { p.colorSpace.achievaleWhiteL = 1.0; }, false},
        {"white space", [](SCabinetParam& p) { p.colorSpace.whiteSpace = 1; }, false},
        {"custom blue y", [](SCabinetParam& p) { p.colorSpace.customBlueY += 2e-6; }, false},
        {"frequency 60.0000009", [](SCabinetParam& p) { p.maxFrequence = 60.0000009; }, true},
        {"frequency 60.000002", [](SCabinetParam& p) { p.maxFrequence = 60.000002; }, false},
        {"frequency NaN", [=](SCabinetParam& p) { p.maxFrequence = nan; }, true},
        {"DCLK NaN", [=](SCabinetParam& p) { p.DCLK = nan; }, true},
        {"efficiency", [](SCabinetParam& p) { p.BrighetnessEfficiency = -1.00001; }, false},
        {"company case", [](SCabinetParam& p) { p.companyName = "Alpha"; }, false},
        {"reserved text", [](SCabinetParam& p) { p.reservedText = "r"; }, false},
        {"selected", [](SCabinetParam& p) { p.bFirstUse = false; }, false},
        {"package", [](SCabinetParam& p) { p.packID.Data4[7] = 1; }, false},
        {"grey level", [](SCabinetParam& p) { p.GrayLevel = 10; }, false},
        {"image name", [](SCabinetParam& p) { p.ImageName = "i.png"; }, false},
    };
    for (const Case& c : cases) {
        SCabinetParam a;
        // The base values give some cases their meaning: this name differs from "Alpha" in case
        // alone, and 60.0 is the centre of the frequency checks.
        a.companyName = "alpha";
        a.maxFrequence = 60.0;
        SCabinetParam b = a;
        c.edit(b);
        // Both operators are checked, so neither can drift from the other when a member is added.
        EXPECT_EQ(a == b, c.equal) << c.what;
        EXPECT_EQ(a != b, !c.equal) << c.what;
    }
}

// The override colour ignores iMaxBrightness and gamma within 1e-6.
TEST(CabinetRecordsTest, OverrideColorInequality)
{
    SOverrideColor a;
    SOverrideColor b;
    b.iMaxBrightness = 1;
    EXPECT_FALSE(a != b);
    b.dGamma = 2.4000009;
    EXPECT_FALSE(a != b);
    b.dGamma = 2.400002;
    EXPECT_TRUE(a != b);
    // Copying a discards the brightness and gamma edits, so the flag is the one difference left.
    b = a;
    b.bGRADIX = true;
    EXPECT_TRUE(a != b);
}
