// GCLK counts of the chip control record: the fixed counts chips select by
// register bits, the counts computed from timing fields, the rules that
// read the set's own records, and the chips and depths without a rule.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "support/AssertCapture.h"
#include "support/ChipParamSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using tqtest::ChipParamSet;
using ClockPairs = std::vector<std::pair<int, int>>;

struct SCase {
    const char* what;
    int type;
    int ex;
    ClockPairs custom; // (byte, value) of the SChipCustom handed in
    ClockPairs plus;   // (byte, value) of the SChipCustomPlus handed in
    int n1;
    int n2;
};

int N1(const SChipControl& c) { return c.bytes[10] << 8 | c.bytes[11]; }
int N2(const SChipControl& c) { return c.bytes[12] << 8 | c.bytes[13]; }

SChipControl Apply(ChipParamSet& p, const SCase& c)
{
    p.Chip(c.type, c.ex);
    SChipCustom custom{};
    SChipCustomPlus plus{};
    for (const auto& [at, value] : c.custom)
        custom.bytes[at] = uint8_t(value);
    for (const auto& [at, value] : c.plus)
        plus.bytes[at] = uint8_t(value);
    SChipControl control{};
    control.bytes[10] = control.bytes[11] = control.bytes[12] = control.bytes[13] = 0xEE;
    p->SetGclkNumsOfChipControlByChipCustom(control, custom, SChipGrobalConfig{}, plus, c.type);
    return control;
}

// Counts selected by register bits and computed from timing fields, from
// the arguments handed in.
TEST(RcvParamGclkCount, CountsByChip)
{
    const SCase cases[] = {
        {"SUM2032 t 1", 43, 0, {{2, 0x08}}, {}, 529, 531},
        {"SUM2131 t 3 halved", 132, 0, {{2, 0x18}, {15, 0x04}}, {}, 81, 97},
        {"SUM2033 as SUM2131", 129, 230, {{2, 0x18}, {15, 0x04}}, {}, 81, 97},
        {"SUM2130", 130, 0, {{2, 0x18}, {15, 0x04}}, {}, 145, 161},
        {"ICN2053 on FM6356", 133, 247, {{3, 0x30}}, {}, 138, 142},
        {"ICN2053", 133, 0, {{3, 0x10}}, {}, 522, 522},
        {"ICND2163 on FM6363", 207, 252, {{3, 0x20}}, {}, 138, 78},
        {"MBI6328 PWM 1 E 1", 124, 0, {}, {{0, 0x22}, {12, 3}, {13, 5}}, 1032, 1029},
        {"MBI5353C", 223, 0, {}, {}, 4098, 4098},
        {"MBI5353C t 3", 223, 0, {}, {{1, 0xF0}, {2, 0x20}}, 66, 66},
        {"MBI5051B i 5", 65, 0, {{3, 0x80}, {8, 0x04}}, {}, 257, 257},
        {"SM16369S t 1", 86, 0, {{2, 0x20}}, {}, 515, 518},
        {"CFD555A", 119, 0, {{2, 0x10}}, {}, 544, 640},
        {"CFD455A f", 261, 0, {{2, 0x10}, {9, 0x08}}, {}, 128, 144},
        {"CFD455A C15", 261, 0, {{2, 0x00}, {15, 0x04}}, {}, 512, 528},
        {"MBI5153 ex 138", 47, 138, {{2, 0x40}}, {}, 257, 257},
        {"MBI5153 ex 258", 47, 258, {{3, 0x40}, {8, 0x04}}, {}, 257, 257},
        {"MBI5253 ex 208", 200, 208, {{3, 0x40}, {8, 0x06}}, {}, 258, 258},
        {"MBI5253", 200, 0, {{8, 0x04}}, {}, 258, 258},
        {"MBI5254 ex 234", 218, 234, {{3, 0xC0}}, {{0, 0x06}}, 78, 78},
        {"MBI5754 i 3", 224, 0, {{3, 0x80}, {8, 0x44}}, {{19, 0x25}}, 263, 263},
        {"RT5967", 257, 0, {{3, 0xA0}}, {}, 68, 68},
        {"APE5054", 245, 0, {{11, 0x10}}, {}, 1024, 1024},
        {"ICND2263", 280, 0, {}, {{7, 99}}, 99, 99},
        {"ICND2152", 303, 0, {}, {{1, 0x30}}, 528, 528},
        {"CNS7253 ex 266", 226, 266, {}, {}, 69, 69},
        {"D8027", 117, 0, {}, {{0, 0x02}, {6, 0x02}, {14, 0x02}}, 32788, 32788},
        {"D8027 past 16 bits", 117, 0, {}, {}, 0xFFFF, 0xFFFF},
        // Timing fields.
        {"HX8864", 71, 0, {}, {{22, 0x10}, {10, 0x02}, {18, 0x01}, {21, 0x20}, {5, 1}, {53, 0x16}}, 90, 90},
        {"HX8863", 293, 0, {}, {{33, 0x12}, {17, 0x04}, {5, 3}, {6, 10}}, 112, 112},
        {"DP5525", 229, 0, {}, {{13, 0x21}, {9, 5}, {17, 1}, {14, 0xFF}, {10, 0x7F}, {18, 3}}, 144, 144},
        {"SM16389 half rounds up", 187, 0, {}, {{13, 4}, {9, 2}, {25, 10}, {29, 1}, {49, 3}, {53, 2}, {45, 1},
                                                {26, 20}, {30, 2}}, 43, 43},
        {"SM16609", 282, 0, {}, {{15, 6}, {19, 0x02}, {11, 1}, {27, 5}, {31, 1}, {49, 3}, {55, 3}}, 12, 12},
    };
    for (const SCase& c : cases) {
        ChipParamSet p;
        const SChipControl control = Apply(p, c);
        EXPECT_EQ(N1(control), c.n1) << c.what;
        EXPECT_EQ(N2(control), c.n2) << c.what;
    }
}

// Mode and copy bytes beside the counts, and what stays untouched.
TEST(RcvParamGclkCount, OtherBytesAndUntouchedRecords)
{
    ChipParamSet p;
    SChipControl my = Apply(p, {"MY9268", 20, 0, {{2, 1}, {8, 0x12}, {9, 0x34}}, {}, 0, 0});
    EXPECT_EQ(N1(my), 129);
    EXPECT_EQ(my.bytes[7], 0x12);
    EXPECT_EQ(my.bytes[8], 0x34);
    EXPECT_EQ(Apply(p, {"D8027", 117, 0, {}, {{0, 0x02}}, 0, 0}).bytes[2], 12);

    // SCL8032 sets only the first count; MBI5041 and SM16169S at t 0 have
    // no rule.
    const SChipControl scl = Apply(p, {"SCL8032", 22, 0, {}, {}, 0, 0});
    EXPECT_EQ(N1(scl), 1024);
    EXPECT_EQ(N2(scl), 0xEEEE);
    for (const SCase& c : {SCase{"MBI5041", 16, 0, {}, {}, 0, 0}, SCase{"SM16169S", 222, 0, {}, {}, 0, 0}}) {
        const SChipControl control = Apply(p, c);
        EXPECT_EQ(N1(control), 0xEEEE) << c.what;
        EXPECT_EQ(N2(control), 0xEEEE) << c.what;
        EXPECT_EQ(control.bytes[2], 0) << c.what;
    }

    // RT5965 takes the GCLK count per scan line and mode 3.
    ChipParamSet rt;
    rt.Chip(256).Scan(16).Gray(14);
    const SChipControl rtControl = Apply(rt, {"RT5965", 256, 0, {}, {}, 0, 0});
    EXPECT_EQ(N1(rtControl), rt->GetGclkCountPerScan() & 0xFFFF);
    EXPECT_EQ(rtControl.bytes[2], 3);
}

// MBI5759 follows the grey depth in force; depths without a count leave
// the record.
TEST(RcvParamGclkCount, Mbi5759ByGreyDepth)
{
    const struct {
        int gray;
        int p1;
        int p4;
        int n;
    } cases[] = {{12, 0x00, 0, 130}, {12, 0x80, 0, 66}, {13, 0x00, 0, 514}, {14, 0x00, 0x10, 258},
                 {14, 0x80, 0, 258}, {16, 0x80, 0, 514}};
    for (const auto& c : cases) {
        ChipParamSet p;
        p.Gray(c.gray);
        p.Chip(210);
        ASSERT_EQ(p->GetGrayLevel(), c.gray);
        const SChipControl control = Apply(p, {"MBI5759", 210, 0, {}, {{1, c.p1}, {4, c.p4}}, 0, 0});
        EXPECT_EQ(N1(control), c.n) << c.gray;
    }
}

// Rules that read the set's own records ignore the records handed in.
TEST(RcvParamGclkCount, RulesOnTheSetsOwnRecords)
{
    ChipParamSet p;
    p.Plus(1, 0x90); // MBI5359: t 1, s set
    EXPECT_EQ(N1(Apply(p, {"MBI5359", 199, 0, {}, {{1, 0x40}}, 0, 0})), 513);

    ChipParamSet g;
    g.Global(1, 0x04).Global(2, 0x18); // MBI5353: i 5, F set
    EXPECT_EQ(N1(Apply(g, {"MBI5353", 131, 0, {}, {}, 0, 0})), 258);

    ChipParamSet cns;
    cns.Custom(14, 1).Custom(8, 0x05).Custom(9, 0x04);
    cns.Plus(6, 2).Plus(1, 3).Plus(0, 5).Plus(13, 1).Plus(15, 10);
    cns.Global(1, 0x0C);
    // (20 + 12 + 6 + 3) / 2 = 20.5 rounds to 21.
    EXPECT_EQ(N1(Apply(cns, {"CNS7363", 302, 0, {{8, 0xFF}}, {{0, 0x1F}}, 0, 0})), 21);
}

// MBI6328 with the reserved PWM mode reports it and counts as mode 0.
TEST(RcvParamGclkCount, Mbi6328ReservedMode)
{
    tqtest::AssertCapture asserts;
    ChipParamSet p;
    const SChipControl control = Apply(p, {"MBI6328", 124, 0, {}, {{0, 0x62}, {12, 1}, {13, 2}}, 0, 0});
    EXPECT_EQ(N1(control), 2048 + 3);
    EXPECT_EQ(N2(control), 2048 + 2);
    ASSERT_EQ(asserts.Count(), 1u);
    EXPECT_EQ(std::string(asserts.Reports()[0].expression), "PWM == 0x0 || PWM == 0x1 || PWM == 0x2");
}

} // namespace
