#include "edid/EdidBlock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

unsigned SumOf(const SEdidBlock& b)
{
    unsigned sum = 0;
    for (uint8_t v : b.bytes)
        sum += v;
    return sum;
}

std::string NameOf(const SEdidBlock& b)
{
    return std::string(reinterpret_cast<const char*>(b.bytes + 95),
                       strnlen(reinterpret_cast<const char*>(b.bytes + 95), 13));
}

bool AllZero(const SEdidBlock& b)
{
    for (uint8_t v : b.bytes)
        if (v != 0)
            return false;
    return true;
}

} // namespace

// The 1920 x 1080 at 60 Hz block holds the fixed table and the reduced-blanking timing byte for byte.
TEST(EdidBlock, FullHdBlockImage)
{
    SEdidBlock b;
    ASSERT_TRUE(b.Create(1920, 1080, 60.0f));

    const uint8_t head[54] = {
        0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x7B, 0xDE, 0x00, 0x00, 0x01, 0x01,
        0x01, 0x01, 0x00, 0x1B, 0x01, 0x03, 0x81, 0x00, 0x00, 0x78, 0x0A, 0xC0, 0x01, 0xAF,
        0x50, 0x30, 0xB6, 0x23, 0x0D, 0x50, 0x54, 0x01, 0x00, 0x00, 0x01, 0x01, 0x01, 0x01,
        0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01};
    EXPECT_EQ(0, std::memcmp(b.bytes, head, sizeof(head)));

    // Pixel clock 2080 x 1111 x 60 = 138,652,800 Hz -> 13865 (0x3629) in 10 kHz units.
    const uint8_t timing[18] = {0x29, 0x36, 0x80, 0xA0, 0x70, 0x38, 0x1F, 0x40, 0x30,
                                0x20, 0x35, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1A};
    EXPECT_EQ(0, std::memcmp(b.bytes + 54, timing, sizeof(timing)));

    const uint8_t tail[90 - 72] = {0x00, 0x00, 0x00, 0xFF, 0x00, 0x30, 0x30, 0x30, 0x0A,
                                   0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20};
    EXPECT_EQ(0, std::memcmp(b.bytes + 72, tail, sizeof(tail)));
    const uint8_t nameHead[5] = {0x00, 0x00, 0x00, 0xFC, 0x00};
    EXPECT_EQ(0, std::memcmp(b.bytes + 90, nameHead, 5));
    EXPECT_EQ(0, std::memcmp(b.bytes + 95, "LED 1920X1080", 13));
    const uint8_t range[18] = {0x00, 0x00, 0x00, 0xFD, 0x00, 0x17, 0x78, 0x1E, 0x99,
                               0x11, 0x00, 0x0A, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20};
    EXPECT_EQ(0, std::memcmp(b.bytes + 108, range, sizeof(range)));
    EXPECT_EQ(0x00, b.bytes[126]);
    EXPECT_EQ(0u, SumOf(b) % 256);
}

// The CVT formulas give the documented reduced and normal blanking for 1920 x 1080 at 60 Hz.
TEST(EdidBlock, CvtExamples)
{
    const SCvtTiming rb = CalcCvtTiming(1920, 1080, 60.0f, false, true, false);
    EXPECT_EQ(160, rb.hBlank);
    EXPECT_EQ(48, rb.hFrontPorch);
    EXPECT_EQ(32, rb.hSync);
    EXPECT_EQ(31, rb.vBlank);
    EXPECT_EQ(3, rb.vFrontPorch);
    EXPECT_EQ(5, rb.vSync);
    EXPECT_EQ(1, rb.syncPolarity);

    const SCvtTiming nb = CalcCvtTiming(1920, 1080, 60.0f, false, false, false);
    EXPECT_EQ(656, nb.hBlank);
    EXPECT_EQ(128, nb.hFrontPorch);
    EXPECT_EQ(200, nb.hSync);
    EXPECT_EQ(40, nb.vBlank);
    EXPECT_EQ(2, nb.syncPolarity);

    // 5:4 is recognised: vertical sync 7.
    EXPECT_EQ(7, CalcCvtTiming(1280, 1024, 60.0f, false, true, false).vSync);
    // No known aspect ratio: vertical sync 10, so vBlank is at least 19.
    const SCvtTiming odd = CalcCvtTiming(1000, 10, 60.0f, false, true, false);
    EXPECT_EQ(10, odd.vSync);
    EXPECT_GE(odd.vBlank, 19);

    // A normal-blanking descriptor carries sync flags 0x1C.
    SEdidBlock b;
    b.FillTimingDescriptor(1920, 1080, 60.0f, nb);
    EXPECT_EQ(0x1C, b.bytes[71]);
}

// The display name is "LED%5dX%d", cut to its 13-byte field and never terminated inside the block.
TEST(EdidBlock, DisplayNames)
{
    struct Case { int w, h; const char* name; };
    const Case cases[] = {
        {1280, 1024, "LED 1280X1024"},
        {800, 600, "LED  800X600"},
        {10000, 1080, "LED10000X1080"},
        {123456, 1080, "LED123456X108"}, // longer than the field: cut
    };
    for (const Case& c : cases) {
        SEdidBlock b;
        ASSERT_TRUE(b.Create(c.w, c.h, 60.0f));
        EXPECT_EQ(c.name, NameOf(b)) << c.w << "x" << c.h;
        EXPECT_EQ(0u, SumOf(b) % 256);
    }
    SEdidBlock shortName;
    shortName.Create(800, 600, 60.0f);
    EXPECT_EQ(0x00, shortName.bytes[107]);

    char small[6];
    EXPECT_EQ(5, FormatEdidName(small, sizeof(small), 1920, 1080));
    EXPECT_STREQ("LED 1", small);
}

// Every block sums to 0 modulo 256 over a grid of resolutions and rates.
TEST(EdidBlock, ChecksumOverGrid)
{
    const int widths[] = {1, 64, 640, 800, 1024, 1280, 1366, 1920, 2048, 3840, 4095, 7680};
    const int heights[] = {1, 32, 480, 600, 768, 1024, 1080, 1200, 2160, 4095};
    const float rates[] = {1.0f, 23.976f, 30.0f, 50.0f, 59.94f, 60.0f, 75.0f, 120.0f, 240.0f, 2000.0f};
    for (int w : widths)
        for (int h : heights)
            for (float r : rates) {
                SEdidBlock b;
                ASSERT_TRUE(b.Create(w, h, r));
                ASSERT_EQ(0u, SumOf(b) % 256) << w << "x" << h << "@" << r;
            }
}

// A rate of zero or less, a non-finite rate or an empty size is refused: no division by zero, an all-zero block.
TEST(EdidBlock, RefusesUntimeableInput)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case { int w, h; float r; };
    const Case cases[] = {{1920, 1080, 0.0f}, {1920, 1080, -60.0f}, {1920, 1080, nan},
                          {1920, 1080, inf},  {0, 1080, 60.0f},     {1920, 0, 60.0f},
                          {-5, 1080, 60.0f}};
    for (const Case& c : cases) {
        SEdidBlock b;
        b.bytes[10] = 0x55;
        EXPECT_FALSE(b.Create(c.w, c.h, c.r)) << c.w << "x" << c.h << "@" << c.r;
        EXPECT_TRUE(AllZero(b));
        const SCvtTiming t = CalcCvtTiming(c.w, c.h, c.r, false, true, false);
        EXPECT_EQ(0, t.hBlank);
        EXPECT_EQ(0, t.vBlank);
    }
    // A rate so high that the line period is negative gives a zero timing in both forms.
    EXPECT_EQ(0, CalcCvtTiming(1920, 1080, 5000.0f, false, false, false).hBlank);
    EXPECT_EQ(0, CalcCvtTiming(1920, 1080, 5000.0f, false, true, false).vBlank);
    // The queries do not fail on a zero rate.
    EXPECT_TRUE(IsModeWithinPixelClock(1920, 1080, 0.0f));
    EXPECT_EQ(0.0f, GetModePixelClock(1920, 1080, 0.0f, false));
}

// The standard-mode table matches by size and truncated rate; other modes fall back to CVT.
TEST(EdidBlock, StandardModesAndPixelClock)
{
    struct Case { int w, h, r, row; };
    const Case cases[] = {
        {800, 600, 60, 0},    {800, 600, 120, 12}, {800, 600, 50, -1},  {1024, 768, 50, 1},
        {1280, 1024, 60, 3},  {1920, 1080, 50, 9}, {1920, 1080, 60, 9}, {1920, 1080, 30, -1},
        {2048, 1152, 60, 11}, {1920, 1200, 60, 10}, {1920, 1200, 75, -1}, {640, 480, 60, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.row, FindStandardMode(c.w, c.h, c.r)) << c.w << "x" << c.h << "@" << c.r;
    EXPECT_EQ(280, StandardModeAt(9).hBlank);
    EXPECT_EQ(45, StandardModeAt(9).vBlank);

    // Table blanking: 2200 x 1125 x 60.
    EXPECT_FLOAT_EQ(148500000.0f, GetModePixelClock(1920, 1080, 60.0f, false));
    // The table is looked up with the rate truncated (60.9 -> 60), the clock uses the full rate.
    EXPECT_FLOAT_EQ(2200.0f * 1125.0f * 60.9f, GetModePixelClock(1920, 1080, 60.9f, false));
    // Not in the table at 30 Hz: CVT reduced blanking 2080 x 1096 x 30.
    EXPECT_FLOAT_EQ(68390400.0f, GetModePixelClock(1920, 1080, 30.0f, false));
    EXPECT_TRUE(IsModeWithinPixelClock(1920, 1080, 60.0f));
    EXPECT_FALSE(IsModeWithinPixelClock(2560, 1600, 60.0f));
    EXPECT_FALSE(IsModeWithinPixelClock(3840, 2160, 30.0f));
}
