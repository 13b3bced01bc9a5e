// Scramble and GCLK counts, the share of a frame spent lit, the
// insert-black value and the frame-time checks.
#include "support/AssertCapture.h"
#include "support/ChipParamSet.h"

#include "chipcalc/ChipTimingCalculator.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using tqtest::ChipParamSet;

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

// Protects the MBI5759 rule by grey depth and its halving bit.
TEST(ChipScramble, MBI5759)
{
    struct Case {
        int gray, plus1, scramble, gclk;
    };
    const Case cases[] = {{12, 0, 32, 128}, {13, 0, 16, 512},   {13, 0x80, 32, 256}, {14, 0, 32, 512},
                          {15, 0, 32, 1024}, {16, 0, 64, 1024}, {16, 0x80, 128, 512}};
    for (const Case& c : cases) {
        ChipParamSet p;
        p.Chip(210).Gray(c.gray).Plus(1, c.plus1);
        ASSERT_EQ(p->GetGrayLevel(), c.gray);
        int scramble = -1, gclk = -1;
        p->GetChipScrambleAndGclk(scramble, gclk);
        EXPECT_EQ(scramble, c.scramble) << c.gray << " " << c.plus1;
        EXPECT_EQ(gclk, c.gclk) << c.gray << " " << c.plus1;
    }
}

// Protects the MBI5754 rule: its own last row with e set, the halving by e
// and by bit 6 of Custom byte 3.
TEST(ChipScramble, MBI5754)
{
    struct Case {
        int cust8, cust3, scramble, gclkBase;
    };
    const Case cases[] = {
        {0x44, 0x80, 32, 256}, {0x44, 0xC0, 32, 128}, {0x04, 0x00, 128, 512}, {0x04, 0x40, 128, 256},
        {0x00, 0x00, 64, 1024}, {0x00, 0x80, 32, 1024}, {0x40, 0x00, 32, 512}, {0x40, 0x80, 64, 128},
        {0x44, 0x00, 64, 256},
    };
    for (const Case& c : cases) {
        ChipParamSet p;
        p.Chip(224).Custom(8, c.cust8).Custom(3, c.cust3).Plus(19, 0xE3);
        int scramble = -1, gclk = -1;
        p->GetChipScrambleAndGclk(scramble, gclk);
        EXPECT_EQ(scramble, c.scramble) << c.cust8 << " " << c.cust3;
        EXPECT_EQ(gclk, c.gclkBase + 3) << c.cust8 << " " << c.cust3;
    }
}

// Protects the ICN2053 rule: GCLK by register field and chip, fixed on
// FM6363-type cards, sections filling the frame.
TEST(ChipScramble, ICN2053)
{
    struct Case {
        int chip, ex, cust3, gclk;
    };
    const Case cases[] = {{133, 0, 0x00, 1034}, {207, 0, 0x00, 522}, {133, 0, 0x10, 522}, {207, 0, 0x20, 138},
                          {133, 0, 0x30, 138},  {207, 0, 0x30, 74},  {133, 250, 0x00, 138}, {207, 252, 0x10, 74}};
    for (const Case& c : cases) {
        ChipParamSet p;
        p.Chip(c.chip, c.ex).Custom(3, c.cust3).Scan(16).Clock(5);
        int scramble = -1, gclk = -1;
        p->GetChipScrambleAndGclk(scramble, gclk);
        EXPECT_EQ(gclk, c.gclk) << c.chip << " " << c.ex << " " << c.cust3;
        int rate = 0, frame = 0;
        p->GetFrameRateAndVsncTime(rate, frame);
        const int close = int(p->GetRcvtCloseTime() & 0xFFFF);
        EXPECT_EQ(scramble, (frame - 42 * 5) / ((c.gclk * 5 + close + 5) * 16)) << c.chip;
    }
}

// Protects the insert-black value: the line time of the chips that count
// the control bytes, the reserve by control index (none for 6 and 7) and 0
// when nothing is left.
TEST(ChipScramble, InsertBlackValue)
{
    auto value = [](int reserveIndex, int scan) {
        ChipParamSet p;
        p.Chip(210).Gray(12).Scan(scan).Clock(5).Control(7, 3).Control(8, 4).Control(9, 5).Control(16, reserveIndex << 3);
        p->insertBlackValue = 0xBEEF;
        p->CalChipInsertBlackVal();
        return int(p->insertBlackValue);
    };
    ChipParamSet p;
    p.Chip(210).Gray(12).Scan(16).Clock(5);
    int rate = 0, frame = 0;
    p->GetFrameRateAndVsncTime(rate, frame);
    const long long close = p->GetRcvtCloseTime() & 0xFFFF;
    // MBI5759 at depth 12: 32 sections of 130 GCLK cycles.
    const long long line = (close + 3 + 4 + 5 + 5 * 130 + 5) * 16;
    for (int index = 0; index < 8; ++index) {
        static const int kReserve[8] = {4096, 2048, 1024, 768, 512, 256, 0, 0};
        const long long n = (frame - 32 * line - 42 * 5 - kReserve[index]) / (32 * 16);
        EXPECT_EQ(value(index, 16), int(std::max(n, 0LL) / 8)) << index;
    }
    EXPECT_EQ(value(6, 16), value(7, 16));
    EXPECT_EQ(value(0, 255), 0);  // no room left
    EXPECT_EQ(value(0, 0), 0);    // no scan lines: nothing can be formed
}

// Protects the frame-time checks: the three rules' chips, the MBI5264's
// time left, and 0 for every other chip.
TEST(ChipScramble, FrameTimeChecks)
{
    ChipParamSet p;
    p.Chip(228).Scan(1).Clock(5).Plus(48, 0x3F).Plus(49, 0x80);
    p->shiftTime = 0;
    int rate = 0, frame = 0;
    p->GetFrameRateAndVsncTime(rate, frame);
    // 64 sections of 1024 GCLK at 12.5 MHz x 127 / 16, plus m = 2.
    const double x = 8.0 * frame - 1000.0 / 12.5 * 42 - 1000.0 / (127.0 / 16.0 * 12.5) * (0 + 2 + 1024) * 64;
    EXPECT_NEAR(p->GetChipBlackFiledTime(), x, 1e-3);
    EXPECT_EQ(p->IsShowTimeEnoughToDisplay(), 2);
    EXPECT_NEAR(p->GetBlackFiledTimeDiffValue(), x - 200000.0, 1e-3);
    p.Plus(48, 0).Scan(4);
    EXPECT_LT(p->GetChipBlackFiledTime(), 0.0);
    EXPECT_EQ(p->IsShowTimeEnoughToDisplay(), 1);
    EXPECT_EQ(p->GetBlackFiledTimeDiffValue(), 0.0);

    for (int chip : {210, 224, 295}) {
        ChipParamSet q;
        q.Chip(chip).Gray(16).Scan(64).Clock(5);
        EXPECT_EQ(q->GetChipBlackFiledTime(), 0.0) << chip;
        EXPECT_EQ(q->IsShowTimeEnoughToDisplay(), 1) << chip;
        q.Scan(1);
        EXPECT_NE(q->IsShowTimeEnoughToDisplay(), 1) << chip;
    }
    for (int chip : {0, 17, 133, 200, 300}) {
        ChipParamSet q;
        q.Chip(chip).Scan(64).Clock(5);
        EXPECT_EQ(q->IsShowTimeEnoughToDisplay(), 0) << chip;
        EXPECT_EQ(q->GetBlackFiledTimeDiffValue(), 0.0) << chip;
        EXPECT_EQ(q->GetChipBlackFiledTime(), 0.0) << chip;
    }
}

// Protects the brightness share: scan x GCLK x sections x divider x 8 over
// the frame.
TEST(ChipScramble, BrightnessShare)
{
    ChipParamSet p;
    p.Chip(210).Gray(12).Scan(16).Clock(5);
    int rate = 0, frame = 0;
    p->GetFrameRateAndVsncTime(rate, frame);
    EXPECT_FLOAT_EQ(p->GetChipBriPercent(), float(16.0 * 130 * 32 * 5 * 8 / frame));
    p.Custom(0, 0x80).Custom(1, 0x00); // custom divider 0
    EXPECT_EQ(p->GetChipBriPercent(), 0.0f);
}

// Settings and registers from files and cards: zero clock code, custom
// divider, scan count and split, and registers all ones, give defined
// results for every timing and current operation of every chip id (run
// under the sanitizers, this also shows that nothing divides by zero or
// overflows).
TEST(ChipScramble, BadSettingsGiveDefinedResults)
{
    struct Setting {
        int clock, scan, fill;
    };
    const Setting settings[] = {{0, 16, 0x00}, {5, 0, 0x00}, {0, 0, 0xFF}, {1, 255, 0xFF}, {65535, 1, 0x80}};
    std::vector<unsigned char> buf(504);
    tqtest::AssertCapture capture; // scan calculators without a table report it
    for (int chip = 0; chip < 320; ++chip) {
        for (const Setting& s : settings) {
            ChipParamSet p;
            p.Chip(chip, chip % 2 ? 241 : 292).Clock(s.clock).Scan(s.scan);
            for (int i = 0; i < 16; ++i)
                p.Custom(i, s.fill);
            for (int i = 0; i < 256; ++i)
                p.Plus(i, s.fill);
            for (int i = 0; i < 20; ++i)
                p.Control(i, s.fill);
            p->moduleWidth = 0;
            p->moduleHeight = 0;
            p->blankingOpenRatio = std::numeric_limits<float>::quiet_NaN();
            p->blankingTailRatio = 1e30f;
            p->hrBaseRefresh = s.fill ? 1e30f : 0.0f;
            CChipTimingCalculator calc(p.Get());
            int a = 0, b = 0;
            calc.GetChipScrambleAndGclk(a, b);
            (void)calc.GetPWMMaxChipCount(60.0f);
            (void)calc.GetGclkNumPerScan();
            (void)calc.GetRefreshFreqICN2053_8X();
            (void)calc.GetBlankTime();
            (void)calc.GetDclkNumberLeft();
            (void)calc.CalMaxSizeByChip();
            (void)calc.GetChipBriPercent();
            (void)calc.IsShowTimeEnoughToDisplay();
            (void)calc.GetBlackFiledTimeDiffValue();
            calc.CalChipInsertBlackVal();
            if (s.scan == 0) {
                EXPECT_EQ(p->insertBlackValue, 0) << chip;
            }
            (void)p->GetRedCurrent();
            (void)p->GetGreenCurrentByPercent();
            float r = 0, g = 0, bl = 0;
            p->GetCurrentPercent(&r, &g, &bl);
            (void)p->GetCurrentSegmentBuf(buf.data(), buf.size());
            SChipCustom custom = p->GetChipCustom();
            p->DropCurrent(custom);
        }
    }
}

// Protects the MBI5265's close-time parts against blanking ratios of a file
// outside 0..1: each part is a 16-bit count held at 0..65535 and the part
// left after the open and tail parts is never below 0, so the frame time
// counts the close time the ratios give, not 65536 cycles more.
TEST(ChipScramble, CloseTimePartsHeldAtTheirFields)
{
    const auto timeLeft = [](float open, float tail) {
        ChipParamSet p;
        p.Chip(295).Scan(1).Clock(1);
        p->luminanceLevelDec = 1000;
        p->blankingOpenRatio = open;
        p->blankingTailRatio = tail;
        p->blankingShiftRatio = 0.0f;
        return p->GetBlackFiledTimeDiffValue();
    };
    ChipParamSet q;
    q.Chip(295);
    q->luminanceLevelDec = 1000;
    const long long t = q->GetRcvtCloseTime() & 0xFFFF;
    ASSERT_GT(t, 0);
    ASSERT_LE(t * 3 / 2, 65535);
    // One scan line, 16 sections (Custom byte 3 = 0): each close-time cycle
    // is 8 x 16 = 128 of the time left. Ratios 0 leave the whole close time
    // in the last part.
    const double whole = timeLeft(0.0f, 0.0f);
    ASSERT_GT(whole, 0.0);
    // A tail of 1.5 x t: the tail part is trunc(1.5 t), the part left 0.
    EXPECT_DOUBLE_EQ(whole - timeLeft(0.0f, 1.5f), double((t * 3 / 2 - t) * 128));
    // A tail beyond the field: 65535, the part left 0.
    EXPECT_DOUBLE_EQ(whole - timeLeft(0.0f, 3.0e38f), double((65535 - t) * 128));
    // Negative ratios give empty parts: the whole close time is left.
    EXPECT_DOUBLE_EQ(timeLeft(-2.0f, -3.0e38f), whole);
}

} // namespace
