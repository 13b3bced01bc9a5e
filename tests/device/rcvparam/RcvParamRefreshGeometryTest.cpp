// Frame-rate index table and vertical-sync times; maximum card size with
// regular and custom void lines.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// Every rate of the table selects its index; every other rate selects 60 Hz.
TEST(RcvParamRefresh, FrameRateIndexTable)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    const struct {
        int index, rate, vsync;
    } rows[] = {{1, 24, 5191949}, {2, 25, 4983616}, {3, 30, 4144000}, {4, 50, 2491808}, {5, 60, 2072000},
        {6, 100, 1241808}, {7, 116, 1068143}, {8, 120, 1033474}, {9, 144, 859106}, {10, 240, 512641},
        {13, 48, 2598752}, {14, 72, 1731301}, {16, 75, 1661856}, {17, 90, 1384078}, {18, 96, 1297273},
        {19, 125, 995190}, {20, 150, 828523}, {21, 168, 739237}, {22, 175, 709475}, {23, 180, 689634},
        {24, 192, 646231}, {25, 200, 620190}, {26, 210, 590428}, {27, 225, 550745}, {28, 250, 495190},
        {29, 80, 1562500}, {30, 85, 1470588}, {31, 89, 1404494}, {32, 130, 961538}, {33, 140, 892857},
        {34, 160, 781250}, {35, 220, 568182}, {36, 37, 3378378}, {37, 40, 3125000}, {38, 65, 1923077},
        {39, 70, 1785714}};
    for (const auto& row : rows) {
        p->SetParamFrameRate(uint8_t(row.rate));
        EXPECT_EQ(p->GetInPutFrameRateIndex(), row.index) << row.rate;
        p->SetInPutFrameRateIndex(uint8_t(row.index));
        EXPECT_FLOAT_EQ(p->GetVideoFrameRate(), float(row.rate));
        int rate = 0, vsync = 0;
        p->GetFrameRateAndVsncTime(rate, vsync);
        EXPECT_EQ(rate, row.rate) << row.index;
        EXPECT_EQ(vsync, row.vsync) << row.index;
    }
    for (int index : {0, 11, 12, 15, 40, 255}) {
        p->SetInPutFrameRateIndex(uint8_t(index));
        EXPECT_EQ(p->GetInPutFrameRateIndex(), index);
        EXPECT_FLOAT_EQ(p->GetVideoFrameRate(), 60.0f);
        int rate = 0, vsync = 0;
        p->GetFrameRateAndVsncTime(rate, vsync);
        EXPECT_EQ(rate, 60);
        EXPECT_EQ(vsync, 2072000);
    }
    p->SetInPutFrameRateIndex(3);
    p->SetParamFrameRate(59);
    EXPECT_EQ(p->GetInPutFrameRateIndex(), 5);
    EXPECT_FLOAT_EQ(p->GetVideoFrameRate(), 30.0f);
    p->SetParamFrameRate(144);
    EXPECT_EQ(p->GetInPutFrameRateIndex(), 9);
}

// Shutter frame mode 2 takes the rate from the free video frame rate.
TEST(RcvParamRefresh, ShutterFrameModeUsesVideoRate)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->shutterFrameMode = 2;
    p->SetInPutFrameRateIndex(5);
    p->SetVideoFrameRate(23.976f);
    int rate = 0, vsync = 0;
    p->GetFrameRateAndVsncTime(rate, vsync);
    EXPECT_EQ(rate, 71);
    EXPECT_EQ(vsync, 1752371);
    p->SetVideoFrameRate(60.0f);
    p->GetFrameRateAndVsncTime(rate, vsync);
    EXPECT_EQ(rate, 60);
    EXPECT_EQ(vsync, 2072000);
    p->SetVideoFrameRate(30.0f);
    p->GetFrameRateAndVsncTime(rate, vsync);
    EXPECT_EQ(rate, 60);
    p->SetVideoFrameRate(0.0f);
    p->GetFrameRateAndVsncTime(rate, vsync);
    EXPECT_EQ(rate, 0);
    EXPECT_EQ(vsync, 0);

    EXPECT_EQ(CHWParamRcvGeneral::GetVsyncNum(0.5), 0);
    EXPECT_EQ(CHWParamRcvGeneral::GetVsyncNum(72.0), 1731301);
    EXPECT_EQ(CHWParamRcvGeneral::GetVsyncNum(71.9), int(1e9 / (8 * 71.9)) - 8192);
    EXPECT_EQ(CHWParamRcvGeneral::GetParamFrameMultiNum(24.0f), 3);
    EXPECT_EQ(CHWParamRcvGeneral::GetParamFrameMultiNum(30.0f), 2);
    EXPECT_EQ(CHWParamRcvGeneral::GetParamFrameMultiNum(48.0f), 1);
}

// A free video rate from a file past the int range (or NaN) gives an integer
// rate held at the int range, never an undefined conversion.
TEST(RcvParamRefresh, ShutterFrameModeHoldsFileRatesAtTheIntRange)
{
    const struct {
        float video;
        int rate, vsync;
    } rows[] = {
        {3.0e38f, 2147483647, -4810},      // 1e9 / (8 x 2147483647) truncates to 0, less 4810
        {1.0e9f, 1000000000, -4810},       // still an int: kept
        {-3.0e38f, -2147483647 - 1, 0},    // x 3 runs to -inf: the lowest int, no vsync below 1 Hz
        {std::nanf(""), 0, 0},             // no rate
        {2147483520.0f, 2147483520, -4810} // the largest float below 2^31 is kept exactly
    };
    for (const auto& row : rows) {
        auto p = std::make_unique<CHWParamRcvGeneral>();
        p->shutterFrameMode = 2;
        p->SetInPutFrameRateIndex(5);
        p->videoFrameRate = row.video;
        int rate = 0, vsync = 0;
        p->GetFrameRateAndVsncTime(rate, vsync);
        EXPECT_EQ(rate, row.rate) << row.video;
        EXPECT_EQ(vsync, row.vsync) << row.video;
    }
}

// Regular void lines, the custom table, and the size validity check.
TEST(RcvParamGeometry, MaximumSizeWithVoidLines)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    EXPECT_TRUE(p->IsMaxSizeValid(64, 64));
    EXPECT_FALSE(p->IsMaxSizeValid(65, 0));
    p->lineDir = 2;
    EXPECT_TRUE(p->IsMaxSizeValid(65, 64));
    EXPECT_FALSE(p->IsMaxSizeValid(0, 65));
    p->lineDir = 0;

    p->SetVoidLineStart(10);
    p->SetVoidLineInterval(20);
    p->SetVoidLineCount(2);
    p->SetVoidLineMode(1);
    p->moduleWidth = 32;
    p->maxWidth = 100;
    EXPECT_EQ(p->GetRcvMaxWidth(), 110);
    EXPECT_EQ(p->GetRcvMaxHeight(), 64);
    EXPECT_EQ(p->GetMaxWidthByVoidCol(25), 27);
    EXPECT_EQ(p->GetMaxWidthByVoidCol(5), 5);
    p->moduleWidth = 64;
    EXPECT_EQ(p->GetMaxWidthByVoidCol(40), 44);
    p->SetVoidLineMode(0);
    p->moduleHeight = 64;
    EXPECT_EQ(p->GetMaxHeightByVoidRow(40), 42);
    EXPECT_EQ(p->GetMaxWidthByVoidCol(40), 40);

    p->customVoidLineEnabled = 1;
    p->voidLineTable[2047] = 5;
    p->voidLineTable[4095] = 7;
    EXPECT_EQ(p->GetRcvMaxWidth(), 107);
    EXPECT_EQ(p->GetRcvMaxHeight(), 69);
    EXPECT_EQ(p->GetMaxWidthByVoidCol(10), 17);
    EXPECT_EQ(p->GetMaxHeightByVoidRow(10), 15);
}
