// The largest card size the chip, scan and clock settings allow, and which
// widths and heights can be configured.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "chipcalc/ChipTimingCalculator.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A PWM chip whose line length is a constant 512: W 32, H 16, 8 scan lines
// give 64 pixels a scan line, g = 512 pixels, 256 columns.
std::unique_ptr<CHWParamRcvGeneral> CapacitySet()
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->chipType = 117;
    p->moduleWidth = 32;
    p->moduleHeight = 16;
    p->scanMode = 8;
    p->voidPointCount = 0;
    p->moduleAuxByte1 = 0;
    p->lineDir = 0;
    p->splitStyle = 0;
    p->serialType = 0;
    p->normalScanMethodOn = 0;
    p->voidLineCount = 0;
    p->customVoidLineEnabled = 0;
    return p;
}

} // namespace

// Worked capacities: both rounding orders, void points, split segments,
// the serial division, the vertical rule and the 2048 limit.
TEST(RcvParamCapacity, MaxWidthAndHeightByCal)
{
    {
        auto p = CapacitySet();
        ASSERT_EQ(CChipTimingCalculator(p.get()).CalMaxSizeByChip(), 512);
        ASSERT_TRUE(p->IsPWMChip());
        EXPECT_EQ(p->GetMaxWidthByCal(), 256);
        p->moduleAuxByte1 = 1; // r = 64 / 16, l = 128, times 32 / 16
        EXPECT_EQ(p->GetMaxWidthByCal(), 256);
        p->moduleAuxByte1 = 0;
        p->voidPointCount = 64; // g = 512 x 64 / 128
        EXPECT_EQ(p->GetMaxWidthByCal(), 128);
        p->voidPointCount = 0;
        p->splitStyle = 0x01; // two segments
        EXPECT_EQ(p->GetMaxWidthByCal(), 512);
        p->splitStyle = 0;
        p->serialType = 0x01; // serial PWM chip: a third
        EXPECT_EQ(p->GetMaxWidthByCal(), 85);
    }
    {
        // The height along a vertical line: r = 64 / 16.
        auto p = CapacitySet();
        p->lineDir = 2;
        EXPECT_EQ(p->GetMaxHeightByCal(), 128);
        // Across the line direction the width is module width x outputs
        // per segment.
        EXPECT_EQ(p->GetMaxWidthByCal(), std::min(32 * p->GetOutputCountEx(), 2048));
        p->lineDir = 0;
        EXPECT_EQ(p->GetMaxHeightByCal(), std::min(16 * p->GetOutputCountEx(), 2048));
    }
    {
        // 64 scan lines: r = 8 / 32, l = 2048, two segments: limited.
        auto p = CapacitySet();
        p->scanMode = 64;
        p->splitStyle = 0x01;
        EXPECT_EQ(p->GetMaxWidthByCal(), 2048);
    }
}

// No setting makes the capacity exceed 2048 or divide by zero: every chip
// id with empty, one-line and wide geometries.
TEST(RcvParamCapacity, NeverAbove2048)
{
    tqtest::AssertCapture reports; // odd geometries report inside the scan calculators
    struct SGeometry {
        int w, h, scan, voids, aux, dir;
    };
    const SGeometry geometries[] = {
        {32, 16, 8, 0, 0, 0}, {0, 0, 0, 0, 1, 0}, {1, 1, 1, 65535, 1, 1}, {256, 256, 1, 0, 0, 3}, {16, 0, 4, 3, 1, 2},
    };
    for (int chip = 0; chip < 320; chip += 3) {
        for (const SGeometry& g : geometries) {
            auto p = CapacitySet();
            p->chipType = uint16_t(chip);
            p->moduleWidth = uint16_t(g.w);
            p->moduleHeight = uint16_t(g.h);
            p->scanMode = uint8_t(g.scan);
            p->voidPointCount = uint16_t(g.voids);
            p->moduleAuxByte1 = uint8_t(g.aux);
            p->lineDir = g.dir;
            EXPECT_LE(p->GetMaxWidthByCal(), 2048) << chip;
            EXPECT_LE(p->GetMaxHeightByCal(), 2048) << chip;
        }
    }
}

// A width is valid when it fits the capacity and, with its void columns,
// fills whole modules in every segment.
TEST(RcvParamCapacity, WidthAndHeightValidity)
{
    auto p = CapacitySet();
    p->splitStyle = 0x01; // two segments, capacity 512
    struct SCase {
        int width;
        bool valid;
    };
    for (const SCase& c : {SCase{64, true}, SCase{58, false}, SCase{0, false}, SCase{512, true}, SCase{576, false}})
        EXPECT_EQ(p->IsRcvWidthValid(c.width), c.valid) << c.width;

    // Void columns from 10 on, 2 after every 20: 58 becomes 64, 64 becomes 70.
    p->voidLineFlags = 0x01;
    p->voidLineStart = 10;
    p->voidLineInterval = 20;
    p->voidLineCount = 2;
    ASSERT_EQ(p->GetMaxWidthByVoidCol(58), 64);
    EXPECT_TRUE(p->IsRcvWidthValid(58));
    EXPECT_FALSE(p->IsRcvWidthValid(64));

    // Heights across a horizontal line: whole modules, no segment division.
    p->voidLineCount = 0;
    for (const SCase& c : {SCase{16, true}, SCase{48, true}, SCase{17, false}, SCase{-16, false}})
        EXPECT_EQ(p->IsRcvHeightValid(c.width), c.valid) << c.width;

    // A module width of 0 has no whole modules.
    p->moduleWidth = 0;
    EXPECT_FALSE(p->IsRcvWidthValid(64));
}
