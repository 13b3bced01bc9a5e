// Scramble and GCLK counts of the MBI5264 and MBI5265.
#include "chipcalc/ChipTimingCalculator.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Protects the MBI5264 table: both register forms of every row, and the
// MBI5268 variant of the last row.
TEST(ChipScramble, MBI5264)
{
    struct Case {
        int cust8;
        int cust3;
        int chipEx;
        int scramble;
        int gclkBase;
    };
    const Case cases[] = {
        {0x04, 0x00, 0, 128, 512},  {0x00, 0x00, 0, 64, 1024}, {0x04, 0x80, 0, 64, 512},  {0x00, 0x80, 0, 32, 1024},
        {0x44, 0x00, 0, 64, 256},   {0x40, 0x00, 0, 32, 512},  {0x44, 0x80, 0, 32, 256},  {0x40, 0x80, 0, 16, 512},
        {0x44, 0x80, 121, 64, 128}, {0x40, 0x80, 121, 32, 256},
    };
    for (const Case& c : cases) {
        auto p = std::make_unique<CHWParamRcvGeneral>();
        p->chipType = 228;
        p->chipTypeEx = uint16_t(c.chipEx);
        p->chipCustom.bytes[8] = uint8_t(c.cust8);
        p->chipCustom.bytes[3] = uint8_t(c.cust3);
        p->chipCustomPlus.bytes[19] = 0xE7; // low five bits 7
        int scramble = -1, gclk = -1;
        CChipTimingCalculator(p.get()).GetScrambleAndGclkMBI5264(scramble, gclk);
        EXPECT_EQ(scramble, c.scramble) << c.cust8 << " " << c.cust3 << " " << c.chipEx;
        EXPECT_EQ(gclk, c.gclkBase + 7) << c.cust8 << " " << c.cust3 << " " << c.chipEx;
    }
}

TEST(ChipScramble, MBI5265)
{
    struct Case {
        int cust3;
        int scramble;
        int gclk;
    };
    // gclk = 2^(3 - bits 5-6) x 64 x 2^(3 - bits 2-3)
    const Case cases[] = {{0x00, 16, 4096}, {0x04, 32, 2048}, {0x2C, 128, 256}, {0x60, 16, 512}, {0xFF, 128, 64}};
    for (const Case& c : cases) {
        auto p = std::make_unique<CHWParamRcvGeneral>();
        p->chipType = 295;
        p->chipCustom.bytes[3] = uint8_t(c.cust3);
        int scramble = -1, gclk = -1;
        CChipTimingCalculator(p.get()).GetScrambleAndGclkMBI5265(scramble, gclk);
        EXPECT_EQ(scramble, c.scramble) << c.cust3;
        EXPECT_EQ(gclk, c.gclk) << c.cust3;
    }
}

} // namespace
