// Refresh frequency by chip family: the family table, the dispatch and the
// millisecond-budget and register rules, and what bad settings give.
#include "support/ChipParamSet.h"

#include "chipcalc/ChipTimingCalculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <vector>

using tqtest::ChipParamSet;

namespace {

// Runs the dispatch on a new calculator for each call. The rules work on the caller's own
// parameter set, so register bytes a rule writes can be read back from p afterwards.
int Refresh(ChipParamSet& p)
{
    CChipTimingCalculator calc(p.Get());
    return calc.CalRefreshFreqByChip();
}

// The family of every chip type with a refresh rule, written out from the
// chip list (secondary types of the SCL8060 group aside).
const std::map<int, std::vector<int>> kFamilies = {
    {1, {24, 25}}, {2, {20}}, {3, {57}}, {4, {17}}, {5, {18}}, {6, {27, 28}}, {7, {52}}, {8, {42}},
    {9, {47, 196, 202, 227, 258, 261}}, {10, {46, 82}}, {11, {16, 29, 83}}, {12, {21, 22, 23, 26, 53, 58, 59}},
    {13, {81}}, {14, {80}}, {15, {30, 43, 45, 55, 130, 242}}, {16, {129, 132}}, {17, {54}}, {18, {19}},
    {19, {44}}, {20, {31}}, {21, {65}}, {22, {64}}, {23, {131, 197}}, {24, {133, 207}}, {25, {137}},
    {26, {139}}, {27, {192}}, {28, {193, 194, 309}}, {29, {198}}, {30, {199}}, {31, {203}}, {32, {204}},
    {33, {200}}, {34, {209, 213, 283}}, {35, {210}}, {36, {214}}, {37, {218}}, {39, {201, 249}}, {40, {221}},
    {41, {222}}, {42, {206}}, {43, {215, 260}}, {44, {223}}, {45, {245}}, {46, {224}}, {47, {226}}, {48, {228}},
    {49, {229}}, {50, {205}}, {51, {86}}, {52, {71}}, {53, {187}}, {54, {191}}, {55, {232}}, {56, {253}},
    {57, {117}}, {58, {114, 269}}, {59, {116}}, {60, {256}}, {61, {124}}, {62, {257}}, {63, {272, 282}},
    {64, {273}}, {65, {274}}, {66, {277}}, {67, {280, 303}}, {68, {293}}, {69, {295}}, {70, {299}},
    {71, {298}}, {72, {300}}, {73, {302}}, {74, {119}},
};

TEST(ChipRefresh, FamilyOfEveryChipType)
{
    // Turns the table round, from family to chips into chip to family. A chip listed under two
    // families would silently keep the later one, so each chip may stand in one row only.
    std::map<int, int> expected;
    for (const auto& f : kFamilies)
        for (int chip : f.second)
            expected[chip] = f.first;
    // The range also takes in the chip numbers missing from the table; those must report family 0.
    for (int chip = 0; chip <= 319; ++chip) {
        ChipParamSet p;
        p.Chip(chip);
        CChipTimingCalculator calc(p.Get());
        const auto it = expected.find(chip);
        EXPECT_EQ(calc.GetChipTimingFamily(), it == expected.end() ? 0 : it->second) << "chip " << chip;
        if (it == expected.end()) {
            // -1 means the chip has no rule. It differs from the 0 that a chip with a rule gives
            // for an unusable setting such as clock code 0.
            EXPECT_EQ(calc.CalRefreshFreqByChip(), -1) << "chip " << chip;
        }
    }
    // The SCL8060 group runs the SCL8080B rule for three secondary types.
    for (int chip : {21, 22, 23, 26, 53, 58, 59}) {
        // 60 and 221 lie just outside the special values 61, 219 and 220, so a rule written as too
        // wide a range would fail here.
        for (int ex : {0, 60, 61, 219, 220, 221}) {
            ChipParamSet p;
            p.Chip(chip, ex);
            CChipTimingCalculator calc(p.Get());
            EXPECT_EQ(calc.GetChipTimingFamily(), (ex == 61 || ex == 219 || ex == 220) ? 38 : 12) << chip << "/" << ex;
        }
    }
}

TEST(ChipRefresh, DclkOver128)
{
    ChipParamSet p;
    p.Chip(192).Clock(5);
    // Clock code 5 gives 125 / 5 = 25 MHz, and 25000000 / 128 = 195312.5 is cut to 195312. This
    // rule does not round to a multiple of 60.
    EXPECT_EQ(Refresh(p), 195312);
    p.Clock(0);
    // Clock code 0 has no period to divide by, and the rule answers 0.
    EXPECT_EQ(Refresh(p), 0);
}

TEST(ChipRefresh, SclFamilies)
{
    // SCL8080B with all register fields 0: 64 x 1e6 x 127.5 / (380 + 4151 x 64).
    ChipParamSet b;
    b.Chip(26, 219).Scan(16).Clock(5);
    // The quotient is 8.16e9 / 266044 = 30671.6, rounded to the nearest whole number and not to a
    // multiple of 60.
    EXPECT_EQ(Refresh(b), 30672);
    // SCL8060: 125 / 5 x 1e6 x 4 / (16 x 2259) = 2766.7 -> 2760.
    ChipParamSet s;
    s.Chip(26, 0).Scan(16).Clock(5);
    EXPECT_EQ(Refresh(s), 2760);
    // A remainder of exactly 30 rounds down, anything above it up.
    EXPECT_EQ(chipcalc::NearestSixtyHalfDown(1950.0), 1920);
    // The fraction has to count: cut to 1950 first, this value would fall on the tie and go down
    // to 1920.
    EXPECT_EQ(chipcalc::NearestSixtyHalfDown(1950.5), 1980);
    EXPECT_EQ(chipcalc::NearestSixtyHalfDown(1979.0), 1980);
    EXPECT_EQ(chipcalc::NearestSixtyHalfDown(29.9), 0);
    s.Clock(0);
    EXPECT_EQ(Refresh(s), 0);
}

// The SM16159 rule keeps the chip's grey-depth bit in step with the grey
// level; the MBI5153 rule of the same chip type writes nothing.
TEST(ChipRefresh, SM16159GreyDepthBit)
{
    // Grey level 13 needs bit 1 of custom bytes 9, 11 and 13 set, and level 14 needs it clear.
    // Each pass starts with the bit the wrong way round (0xFD or 0xFF), so a rule that writes
    // nothing fails.
    for (int gray : {13, 14}) {
        ChipParamSet p;
        p.Chip(47, 138).Scan(16).Clock(5).Gray(gray);
        for (int n : {9, 11, 13})
            p.Custom(n, gray == 13 ? 0xFD : 0xFF);
        // The expected bit depends on the grey level the parameter set reports, so the setting is
        // confirmed before the rule runs.
        ASSERT_EQ(p->GetGrayLevel(), gray);
        const SChipCustom before = p->chipCustom;
        const int r = Refresh(p);
        EXPECT_EQ(r % 60, 0);
        // The other bits of the three bytes, and the other bytes from 2 up, must come through
        // unchanged. Bytes 0 and 1 are not compared.
        for (int n = 2; n < 16; ++n) {
            int want = before.bytes[n];
            if ((n == 9 || n == 11 || n == 13) && gray == 13)
                want |= 0x02;
            if ((n == 9 || n == 11 || n == 13) && gray == 14)
                want &= ~0x02;
            EXPECT_EQ(p.CustomByte(n), want) << "grey " << gray << " byte " << n;
        }
    }
    ChipParamSet other;
    other.Chip(47, 0).Scan(16).Clock(5).Gray(13);
    // 0x55 has bit 1 clear, so at grey level 13 the SM16159 rule would turn it into 0x57 and the
    // image comparison would notice.
    other.Custom(9, 0x55).Custom(11, 0x55);
    const auto image = other.RegisterImage();
    Refresh(other);
    EXPECT_EQ(other.RegisterImage(), image);
}

TEST(ChipRefresh, SingleScanRule)
{
    // Custom divider 5: 25 MHz GCLK / 1024.
    for (int chip : {16, 46, 82, 80}) {
        ChipParamSet p;
        p.Chip(chip).Scan(1).Clock(5).Custom(0, 0x80).Custom(1, 5);
        // 25000000 / 1024 = 24414.06 is cut to 24414. The shortcut skips the rounding to 60: 24414
        // is 406 x 60 + 54.
        EXPECT_EQ(Refresh(p), 24414) << chip;
    }
    // The SM16136 and MBI5049 share the MBI5041 rule but not its single-scan
    // shortcut.
    for (int chip : {29, 83}) {
        ChipParamSet p;
        p.Chip(chip).Scan(1).Clock(5).Custom(0, 0x80).Custom(1, 5);
        p->moduleWidth = 64;
        p->moduleHeight = 32;
        const int r = Refresh(p);
        EXPECT_NE(r, 24414) << chip;
        EXPECT_EQ(r % 60, 0) << chip;
    }
}

TEST(ChipRefresh, RegisterRules)
{
    struct Case {
        int chip, byte, value, expected;
    };
    // For chip 273, bit 2 of the byte doubles the result (0x00 gives 3840, 0x04 gives 7680). For
    // chip 205, bit 7 doubles it and bit 6 halves it. For 201 and 249 the result is the register
    // count plus one, times 60: 0x1F gives 32 x 60 = 1920, while 0xFF gives 128 x 60 = 7680 and
    // not 256 x 60.
    const Case cases[] = {
        {273, 5, 0x04, 7680}, {273, 5, 0x34, 3840}, {273, 5, 0x00, 3840}, {273, 5, 0x10, 1920},
        {205, 1, 0x80, 7680}, {205, 1, 0xC0, 3840}, {205, 1, 0x40, 1920}, {205, 1, 0x00, 3840},
        {124, 0, 0x00, 60},   {124, 0, 0x06, 1920}, {201, 6, 0x1F, 1920}, {249, 6, 0xFF, 7680},
    };
    for (const Case& c : cases) {
        ChipParamSet p;
        p.Chip(c.chip).Plus(c.byte, c.value);
        EXPECT_EQ(Refresh(p), c.expected) << c.chip << " " << c.value;
    }
    ChipParamSet t;
    t.Chip(232).Custom(5, 0xE0);
    // The top three bits of 0xE0 hold 7, and the count is one more than the field: 8 x 960 = 7680.
    EXPECT_EQ(Refresh(t), 7 * 960 + 960);
}

TEST(ChipRefresh, FrameRateRules)
{
    // 240 Hz input: 64 sections a frame would pass 7680.
    ChipParamSet p;
    p.Chip(215);
    p->inputFrameRateIndex = 10;
    // 64 x 240 = 15360 is held at the limit of 7680.
    EXPECT_EQ(Refresh(p), 7680);
    p.Plus(5, 0x01);
    // With bit 0 set there are 32 sections, and 32 x 240 reaches 7680 exactly, so the limit
    // changes nothing.
    EXPECT_EQ(Refresh(p), 7680);
    p->inputFrameRateIndex = 5;
    EXPECT_EQ(Refresh(p), 32 * 60);
    p.Plus(5, 0);
    EXPECT_EQ(Refresh(p), 64 * 60);
    p.CustomEx(1, 0x40).Plus(53, 0x08);
    // Plus byte 5 is 0 again here, so the drop to 32 sections comes from the other two registers.
    EXPECT_EQ(Refresh(p), 32 * 60);

    ChipParamSet icnd;
    icnd.Chip(303).Plus(0, 0x10);
    EXPECT_EQ(Refresh(icnd), 64 * 60);
    icnd.Chip(280).Plus(19, 0x02);
    EXPECT_EQ(Refresh(icnd), 64 * 60);
    icnd.Plus(19, 0);
    // Plus byte 0 still holds 0x10 from the chip 303 case, yet the result is 32 x 60: chip 280
    // takes its count from byte 19 and not from byte 0.
    EXPECT_EQ(Refresh(icnd), 32 * 60);
}

TEST(ChipRefresh, ControlTimes)
{
    ChipParamSet p;
    // Three different control values show in each sum which of the bytes were used.
    p.Chip(133).Scan(16).Control(7, 3).Control(8, 5).Control(9, 11);
    p->isIncreaseRefresh = 0;
    // One calculator serves all the checks, so it must read the chip type and flags afresh at each
    // call.
    CChipTimingCalculator calc(p.Get());
    EXPECT_DOUBLE_EQ(calc.GetChipControlTimeBase(), 16.0 * 5 * 8 / 1e6);
    // Times are in milliseconds, at 8 ns a cycle. With isIncreaseRefresh at 0 each of the 16 lines
    // gets 100 extra cycles: 16 x 105 x 8 / 1e6 = 0.01344.
    EXPECT_DOUBLE_EQ(calc.GetChipControlTime(), 16.0 * (100 + 5) * 8 / 1e6);
    p->isIncreaseRefresh = 1;
    EXPECT_DOUBLE_EQ(calc.GetChipControlTime(), 16.0 * 5 * 8 / 1e6);
    p.Chip(200);
    EXPECT_DOUBLE_EQ(calc.GetChipControlTimeBase(), 16.0 * (3 + 5 + 11) * 8 / 1e6);
    // Control byte 7 counts in the base time of this chip but not here, so 3 drops out of the sum.
    EXPECT_DOUBLE_EQ(calc.GetChipControlTime(), 16.0 * (5 + 11) * 8 / 1e6);
}

// A worked millisecond budget: the MBI5050 at scan 16, clock code 5, no
// control bytes or close time.
TEST(ChipRefresh, MillisecondBudget)
{
    ChipParamSet p;
    p.Chip(17).Scan(16).Clock(5);
    CChipTimingCalculator calc(p.Get());
    const int l = calc.CalMaxSizeByChip(); // the MBI5050 line length the rule reads back
    // A chip without a length rule gives -1, which would still yield a plausible budget below.
    ASSERT_GT(l, 0);
    const double tg = 1.0 / (125.0 / 5 * 1000);
    // A clock lasts 0.00004 ms, so one refresh of 16 lines at 1025 clocks takes 0.656 ms. The
    // budget is the 60 Hz frame less a fixed 0.091 ms and the time of l + 23 clocks.
    const double x = (16.666666666666668 - double(0.091f) - uint16_t(l + 23) * tg) / (16 * 1025 * tg);
    // The value is rounded to a whole number, then to the nearest 60 with a tie going up: 1530
    // would give 1560, where NearestSixtyHalfDown gives 1500.
    EXPECT_EQ(calc.CalRefreshFreqByChip(), (int(std::round(x * 60)) + 30) / 60 * 60);
}

// Random register blocks and settings: the millisecond rules give whole
// multiples of 60, every rule of this kind (the SM16159 aside) leaves the
// registers as they were, and zero clocks, dividers and scan counts give
// defined values.
TEST(ChipRefresh, RandomRegisters)
{
    const std::vector<int> round60 = {24, 25, 20, 57, 17, 27, 28, 137, 54, 64, 139, 203, 30, 43, 45, 55, 130,
                                      242, 129, 132, 221, 277, 245, 222, 206, 29, 83, 16, 44, 31, 81, 80, 46, 82, 226};
    // Starts with the chips of round60 and adds others, among them 192, whose result need not be a
    // multiple of 60.
    const std::vector<int> readOnly = {24,  25,  20,  57,  17,  27,  28,  137, 54,  64,  139, 203, 30,  43,  45,
                                       55,  130, 242, 129, 132, 221, 277, 245, 222, 206, 29,  83,  16,  44,  31,
                                       81,  80,  46,  82,  226, 19,  21,  22,  23,  26,  53,  58,  59,  192, 204,
                                       209, 213, 283, 210, 201, 249, 215, 260, 224, 228, 205, 191, 232, 114, 269,
                                       116, 256, 124, 257, 273, 274, 280, 303, 295, 299, 18,  52,  42,  65,  131,
                                       197, 199, 200, 218, 223, 47, 196, 202, 227, 258, 261};
    // The fixed seed repeats the same draws on each run. Adding a chip to either list shifts the
    // values that later chips receive.
    std::mt19937 rng(42);
    auto byte = [&rng] { return int(rng() & 0xFF); };
    auto fill = [&](ChipParamSet& p) {
        for (int n = 0; n < 16; ++n)
            p.Custom(n, byte());
        for (int n = 0; n < 256; ++n)
            p.Plus(n, byte());
        for (int n = 0; n < 4; ++n)
            p.CustomEx(n, byte());
        for (int n = 0; n < 6; ++n)
            p.Global(n, byte());
        for (int n = 0; n < int(sizeof(SChipControl)); ++n)
            p.Control(n, byte());
        // Scan counts start at 2 because the single-scan shortcut of chips 16, 46, 80 and 82 gives
        // results that are no multiple of 60.
        p.Gray(12 + int(rng() % 5)).Scan(2 + int(rng() % 63)).Clock(1 + int(rng() % 40));
        p->luminanceLevelDec = uint16_t(rng() % 400);
        p->moduleWidth = uint16_t(16 + rng() % 128);
        p->moduleHeight = uint16_t(16 + rng() % 64);
    };
    for (int round = 0; round < 30; ++round) {
        for (int chip : round60) {
            ChipParamSet p;
            fill(p);
            p.Chip(chip);
            EXPECT_EQ(Refresh(p) % 60, 0) << "chip " << chip;
        }
        for (int chip : readOnly) {
            ChipParamSet p;
            fill(p);
            p.Chip(chip, (chip == 47 || chip == 196) ? 0 : int(rng() % 320));
            // Family 9 runs with secondary type 0, since chip 47 with type 138 selects the SM16159
            // rule, which writes registers. The SCL8060 group keeps its random type and may run
            // either of its two rules.
            if (chip == 47 || chip == 196 || chip == 202 || chip == 227 || chip == 258 || chip == 261)
                p->chipTypeEx = 0;
            const auto image = p.RegisterImage();
            Refresh(p);
            EXPECT_EQ(p.RegisterImage(), image) << "chip " << chip;
        }
    }
}

// Every chip type with zeroed or extreme settings: nothing divides by zero
// or overflows (checked by the sanitizer build), the answer is defined.
TEST(ChipRefresh, AnySettingsAnyFamily)
{
    std::mt19937 rng(7);
    for (int chip = 0; chip <= 319; ++chip) {
        for (int variant = 0; variant < 6; ++variant) {
            ChipParamSet p;
            // Variant 0 fills the registers with zeros and variant 1 with ones; -1 asks for random
            // bytes in the other four.
            const int fillByte = variant == 0 ? 0 : variant == 1 ? 0xFF : -1;
            for (int n = 0; n < 16; ++n)
                p.Custom(n, fillByte >= 0 ? fillByte : int(rng() & 0xFF));
            for (int n = 0; n < 256; ++n)
                p.Plus(n, fillByte >= 0 ? fillByte : int(rng() & 0xFF));
            for (int n = 0; n < int(sizeof(SChipControl)); ++n)
                p.Control(n, fillByte >= 0 ? fillByte : int(rng() & 0xFF));
            p.Chip(chip, variant == 3 ? 138 : variant == 4 ? 305 : 0);
            // The random variants draw scan 0, 1 or 2 and clock code 0 or 1, so zero and
            // single-scan settings also meet random registers.
            p.Scan(variant == 0 ? 0 : variant == 1 ? 255 : int(rng() % 3));
            p.Clock(variant == 0 ? 0 : variant == 1 ? 65535 : int(rng() % 2));
            p->splitStyle = uint8_t(variant == 5 ? 0xF9 : 0);
            p->luminanceLevelDec = uint16_t(variant == 1 ? 65535 : 0);
            p->hrStyleFlags = variant == 2 ? 0x10 : 0;
            CChipTimingCalculator calc(p.Get());
            const int r = calc.CalRefreshFreqByChip();
            // For chips with a family no value is asserted; completing the call is the check.
            if (calc.GetChipTimingFamily() == 0) {
                EXPECT_EQ(r, -1);
            }
        }
    }
}

} // namespace
