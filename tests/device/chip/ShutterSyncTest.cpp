// Shutter-sync timing fields by frame rate and shutter angle.
#include "chip/SCLShutterLib.h"

#include <gtest/gtest.h>

namespace {

// Protects the angle tables and the rate bands, including where a rate
// outside every band steps X on by one.
TEST(ShutterSync, FieldsByFrameRateAndAngle)
{
    int words[24] = {};
    words[16] = 700 << 5; // current X
    words[2] = 300 << 5;  // current Y
    struct Case {
        double rate;
        double angle;
        int x;
        int y;
    };
    const Case cases[] = {
        {50.0, 180.0, 614, 300}, {60.0, 135.0, 195, 2047}, {60.0, 45.0, 613, 1900}, {60.0, 90.0, 614, 300},
        {59.94, 135.0, 197, 300}, {60.2, 180.0, 701, 300}, {24.0, 180.0, 701, 300}, {25.0, 172.9, 548, 300},
        {60.0, 360.0, 50, 300},   {50.0, 360.0, 60, 300},  {60.1, 288.0, 281, 300}, {25.9, 90.0, 701, 300},
    };
    const CSCLShutterLib lib;
    for (const Case& c : cases) {
        EXPECT_EQ(lib.CalChipDataByFrameRate(words, c.rate, c.angle, 5.0, 1, 0), c.x) << c.rate << " " << c.angle;
        EXPECT_EQ(lib.CalChipDataByFrameRate(words, c.rate, c.angle, 5.0, 1, 1), c.y) << c.rate << " " << c.angle;
        EXPECT_EQ(lib.CalChipDataByFrameRate(words, c.rate, c.angle, 5.0, 1, 2), 0);
    }
}

} // namespace
