// Register fields and the chip control block of the basic pack: scan and
// grey-depth bits by chip, the line timing block, what is written back into
// the parameter set, and the control block's per-chip values.
#include "BasicPackSupport.h"
#include "support/ChipParamSet.h"

#include "TQHVNDevice/ChipCustom.h"
#include "tqcommon/ChipRegCode.h"

#include <gtest/gtest.h>

#include <vector>

using tqtest::BasicPackOf;
using tqtest::BE16;
using tqtest::ChipParamSet;
using tqtest::PackBuilderSteps;

namespace {

// A pack holding grey depth G at 0x0C and `fill` in every register byte
// (0x74-0x83, 0xD4-0xD7, 0xDC-0xE1), put through the scan rule of a chip.
std::vector<uint8_t> ScanRuleOf(ChipParamSet& s, int G, uint8_t fill)
{
    std::vector<uint8_t> pack = tqtest::PreparedBasicPack();
    pack[0x0C] = uint8_t(G);
    for (size_t at = 0x74; at <= 0x83; ++at)
        pack[at] = fill;
    for (size_t at = 0xD4; at <= 0xD7; ++at)
        pack[at] = fill;
    for (size_t at = 0xDC; at <= 0xE1; ++at)
        pack[at] = fill;
    PackBuilderSteps(s.Get()).AdjustChipRegsByScan(pack.data());
    return pack;
}

} // namespace

// Scan and grey depth in each chip's register bits, from registers all 0
// or all 1: the three colour bytes of a field always agree.
TEST(BasicPackRegFields, ScanAndGreyBitsByChip)
{
    struct Case {
        const char* name;
        int chip, ex, S, G;
        uint8_t fill;
        std::vector<std::pair<size_t, uint8_t>> expected;  // every colour byte named
    };
    const Case cases[] = {
        // MBI5050: s(8) in bits 0-2, bit 4 set for 14-bit grey only.
        {"MBI5050 S16 G14", 17, 0, 16, 14, 0x00, {{0x76, 0x17}, {0x78, 0x17}, {0x7A, 0x17}}},
        {"MBI5050 S16 G16", 17, 0, 16, 16, 0x00, {{0x76, 0x07}, {0x78, 0x07}, {0x7A, 0x07}}},
        {"MBI5050 S40", 17, 0, 40, 16, 0x00, {{0x76, 0x07}, {0x78, 0x07}, {0x7A, 0x07}}},
        // MBI5053: s(32) = 31, Ah bit 7 for G 14.
        {"MBI5053 S40", 28, 0, 40, 14, 0x00, {{0x76, 0x1F}, {0x78, 0x1F}, {0x7A, 0x1F}, {0x77, 0x80}, {0x79, 0x80}, {0x7B, 0x80}}},
        // SM16380: v = 39, bits 0-4 = 19 and Ah bit 7 = 1.
        {"SM16380 S40", 253, 0, 40, 16, 0x00, {{0x76, 0x13}, {0x78, 0x13}, {0x7A, 0x13}, {0x77, 0x80}, {0x79, 0x80}, {0x7B, 0x80}}},
        // Without a scan: s() fields 0, S - 1 fields all ones.
        {"MBI5050 S0", 17, 0, 0, 16, 0xFF, {{0x76, 0xE8}, {0x78, 0xE8}, {0x7A, 0xE8}}},
        {"SM16259 S0", 198, 0, 0, 16, 0x00, {{0x76, 0x1F}, {0x78, 0x1F}, {0x7A, 0x1F}}},
        {"MBI5264 S0", 228, 0, 0, 16, 0x00, {{0x76, 0x1F}, {0x78, 0x1F}, {0x7A, 0x1F}}},
        {"MY9373 S0", 139, 0, 0, 16, 0x00, {{0x7C, 0x7C}, {0x7E, 0x7C}, {0x80, 0x7C}}},
        // SUM2032: Ah bits 6-7 = S - 1, A = kept bits 3-4, (S-1)>>2, depth.
        {"SUM2032 S16 G14", 43, 0, 16, 14, 0xFF, {{0x77, 0xFF}, {0x79, 0xFF}, {0x7B, 0xFF}, {0x76, 0x5B}, {0x78, 0x5B}, {0x7A, 0x5B}}},
        // SUM2030: W bits 7-10 = s(16), first byte carries min(16 - G, 6).
        {"SUM2030 S16 G12", 30, 0, 16, 12, 0x00, {{0x76, 0x87}, {0x77, 0x80}, {0x78, 0x87}, {0x79, 0x80}}},
        // MBI5353: v = s(32) = 15 split over 0xDD and 0xDC.
        {"MBI5353 S16 G14", 131, 0, 16, 14, 0x00, {{0xDD, 0xE0}, {0xDC, 0x21}}},
        // FM6127: the scan itself in word 3's low byte.
        {"FM6127 S20", 184, 0, 20, 16, 0x00, {{0x82, 0x14}, {0xD4, 0x14}, {0xD6, 0x14}}},
        {"FM6127 ex 186 S40", 184, 186, 40, 16, 0x00, {{0x82, 0x28}, {0xD4, 0x28}, {0xD6, 0x28}}},
        // ICND2163: 32 for scans up to 32; byte 0x77 bits 4-5 = 3.
        {"ICND2163 S16", 207, 0, 16, 16, 0x00, {{0x76, 0x20}, {0x78, 0x20}, {0x7A, 0x20}, {0x77, 0x30}}},
        {"ICND2163 ex 250 S16", 207, 250, 16, 16, 0x00, {{0x76, 0x0F}, {0x77, 0x30}}},
        // MBI5254 variant 233 keeps 15 above 16 scans.
        {"MBI5254 ex 233 S32 G13", 218, 233, 32, 13, 0x00, {{0x76, 0x0F}, {0x77, 0x80}}},
        // MBI5754: t = 16 - G = 3: Ah bit 7 and B bit 6.
        {"MBI5754 S8 G13", 224, 0, 8, 13, 0x00, {{0x76, 0x07}, {0x77, 0x80}, {0x7C, 0x40}}},
        // SUM2033 variant 230 limits the scan to 32.
        {"SUM2033 ex 230 S64", 129, 230, 64, 16, 0x00, {{0x77, 0xC0}, {0x76, 0x07}}},
        // MY9221: the depth code of byte 0x76 copied to all three.
        {"MY9221 G14", 48, 0, 16, 14, 0xFC, {{0x76, 0xFE}, {0x78, 0xFE}, {0x7A, 0xFE}}},
        {"MY9221 G10", 48, 0, 16, 10, 0xFC, {{0x76, 0xFC}, {0x78, 0xFC}, {0x7A, 0xFC}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChipParamSet s;
        s.Chip(c.chip, c.ex).Scan(c.S);
        const std::vector<uint8_t> pack = ScanRuleOf(s, c.G, c.fill);
        for (const auto& e : c.expected)
            EXPECT_EQ(pack[e.first], e.second) << "byte 0x" << std::hex << e.first;
    }
}

// MY9268: green and blue lose their own bits 0-1 and take red's.
TEST(BasicPackRegFields, My9268CopiesRedsLowBits)
{
    ChipParamSet s;
    s.Chip(20).Scan(2);
    std::vector<uint8_t> pack = tqtest::PreparedBasicPack();
    pack[0x76] = 0xF1;
    pack[0x78] = 0x02;
    pack[0x7A] = 0xFF;
    PackBuilderSteps(s.Get()).AdjustChipRegsByScan(pack.data());
    EXPECT_EQ(pack[0x76], 0x05);
    EXPECT_EQ(pack[0x78], 0x05);
    EXPECT_EQ(pack[0x7A], 0x05);
}

// A chip in no list: the register bytes are the set's blocks as they are.
TEST(BasicPackRegFields, ChipWithoutRuleKeepsRegisters)
{
    ChipParamSet s;
    s.Chip(0).Scan(16);
    for (int n = 0; n < 16; ++n)
        s.Custom(n, 0xA0 + n);
    for (int n = 0; n < 4; ++n)
        s.CustomEx(n, 0x30 + n);
    for (int n = 0; n < 6; ++n)
        s.Global(n, 0x50 + n);
    const std::vector<uint8_t> before = s.RegisterImage();
    const std::vector<uint8_t> pack = BasicPackOf(s.Get());
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(pack[0x74 + size_t(n)], 0xA0 + n);
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(pack[0xD4 + size_t(n)], 0x30 + n);
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(pack[0xDC + size_t(n)], 0x50 + n);
    EXPECT_EQ(s.RegisterImage(), before);
}

// The clock field: the CNS7363's divided clock clears bit 7 of byte 0x74,
// the ICN2055 series keeps it.
TEST(BasicPackRegFields, ClockField)
{
    ChipParamSet cns;
    cns.Chip(302).Scan(16).Clock(10).Custom(0, 0x80).Custom(8, 0x00).Custom(9, 0x40);
    std::vector<uint8_t> pack = BasicPackOf(cns.Get());
    EXPECT_EQ(pack[0x74], 0x00);
    EXPECT_EQ(pack[0x75], 0x05);

    ChipParamSet icn;
    icn.Chip(193).Scan(16).Clock(0x1234).Custom(0, 0x80);
    pack = BasicPackOf(icn.Get());
    EXPECT_EQ(pack[0x74], 0x80 | 0x12);
    EXPECT_EQ(pack[0x75], 0x34);
}

// CFD555A: the scan goes into the set's registers, not into this pack;
// the next pack carries it. The clock field is the clock over the GCLK
// ratio of the global block.
TEST(BasicPackRegFields, Cfd555aWritesTheSetBack)
{
    ChipParamSet s;
    s.Chip(119).Scan(16).Clock(10).Global(0, 1).Global(1, 3);
    const std::vector<uint8_t> first = BasicPackOf(s.Get());
    for (int n : {2, 4, 6})
        EXPECT_EQ(s.CustomByte(n), 0x03) << n;
    for (int n : {3, 5, 7})
        EXPECT_EQ(s.CustomByte(n), 0xC0) << n;
    for (size_t at = 0x76; at <= 0x7B; ++at)
        EXPECT_EQ(first[at], 0) << at;
    EXPECT_EQ(first[0x74], 0x00);
    EXPECT_EQ(first[0x75], 0x05);

    const std::vector<uint8_t> second = BasicPackOf(s.Get());
    EXPECT_EQ(second[0x76], 0x03);
    EXPECT_EQ(second[0x77], 0xC0);
    EXPECT_EQ(second[0x7B], 0xC0);
}

// Rules that change the chip-custom-plus block write it back to the set.
TEST(BasicPackRegFields, PlusBlockWriteBack)
{
    struct Case {
        int chip;
        std::vector<int> bytes;
        uint8_t value;
    };
    const Case cases[] = {
        {71, {1, 2, 3}, 0x0F},   // bits 0-5 = S - 1
        {205, {0}, 0x0F},        // bits 0-4
        {273, {4}, 0x0F},
        {282, {3}, 0x0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chip);
        ChipParamSet s;
        s.Chip(c.chip).Scan(16);
        for (int n : c.bytes)
            s.Plus(n, 0xC0);
        BasicPackOf(s.Get());
        for (int n : c.bytes)
            EXPECT_EQ(s.PlusByte(n), 0xC0 | c.value) << n;
    }
}

// The line timing block of the ICN2055 series: chip count, line length in
// DCLK (also in the control block's copy) and the clock field.
TEST(BasicPackRegFields, LineDclkBlockOfIcn2055)
{
    ChipParamSet s;
    s.Chip(193).Scan(16).Clock(10).Plus(5, 0x03);
    // Register times of every colour: 2 x 10 + 4 x 20 + 1 + 2 x 3 + 2 x 4 = 115.
    for (int c = 0; c < 3; ++c)
        s.Plus(49 + c, 10).Plus(21 + c, 20).Plus(53 + c, 3).Plus(45 + c, 4);
    ASSERT_EQ(SumChipRegTimes(s->chipCustomPlus.bytes), 115);
    const std::vector<uint8_t> pack = BasicPackOf(s.Get());
    EXPECT_EQ(BE16(pack, 0xAC), 4u * 16 - 1);  // (3 + 1) x 16 - 1
    EXPECT_EQ(BE16(pack, 0xAE), 115u);
    EXPECT_EQ(s.ControlByte(10) << 8 | s.ControlByte(11), 115);
    EXPECT_EQ(s.ControlByte(12) << 8 | s.ControlByte(13), 115);
}

// The chips that only need their chip count get it low byte first.
TEST(BasicPackRegFields, ChipCountOfSerialChips)
{
    ChipParamSet s;
    s.Chip(54).Scan(16).Module(64, 32);
    const unsigned chips = s->GetChipNumber();
    const std::vector<uint8_t> pack = BasicPackOf(s.Get());
    EXPECT_EQ(pack[0xAC], chips & 0xFF);
    EXPECT_EQ(pack[0xAD], chips >> 8);
}

// The chip control block: per-chip bytes kept by the parameter set and
// copied into the pack.
TEST(BasicPackChipControl, ShowWhenSendAndMy9366Bytes)
{
    ChipParamSet s;
    s.Chip(54).Scan(16).ShowWhenSend(0x5C);
    const std::vector<uint8_t> pack = BasicPackOf(s.Get());
    EXPECT_EQ(s.ControlByte(16), 0x5C);
    EXPECT_EQ(s.ControlByte(6), 5);
    EXPECT_EQ(s.ControlByte(17), 32);
    EXPECT_EQ(pack[0x95 + 16], 0x5C);
    EXPECT_EQ(pack[0x95 + 6], 5);
    EXPECT_EQ(pack[0x95 + 17], 32);

    // The MY9268 changes only byte 16.
    ChipParamSet my;
    my.Chip(20).Scan(16).ShowWhenSend(3);
    for (int n = 0; n < 20; ++n)
        my.Control(n, 0x40 + n);
    BasicPackOf(my.Get());
    for (int n = 0; n < 20; ++n)
        EXPECT_EQ(my.ControlByte(n), n == 16 ? 3 : 0x40 + n) << n;
}

// A chip driven without PWM: current grey and the OE time in 8 ns ticks.
TEST(BasicPackChipControl, NonPwmChip)
{
    ChipParamSet s;
    s.Chip(10).Scan(16).MinOE(100.0f);
    s->SetCurGray(0x1A);
    ASSERT_TRUE(s->IsSpecialNotPWMType());
    BasicPackOf(s.Get());
    EXPECT_EQ(s.ControlByte(7), 0x0A);
    EXPECT_EQ(s.ControlByte(8), 13);  // 12.5 rounded away from zero
}

// MBI5265: the control time in bytes 7-8 from clock, GCLK ratio, line
// count and register 19.
TEST(BasicPackChipControl, Mbi5265ControlTime)
{
    struct Case {
        const char* name;
        int ccp0, ccp1, sc8, sc9;
        unsigned expected;
    };
    const Case cases[] = {
        // t = 2 x 5 / 125 x 2 / 64 x 1000 = 2.5; ceil(0.125 x 2.5 x 2 x (10 + 101)) = 70.
        {"d 2, g 64, L 100", 0x02, 64, 0, 100, 70},
        // d = 0: d' = 1 and g = 16 whatever byte 1 holds: t = 5, 0.125 x 5 x 2 x 111 = 138.75.
        {"d 0", 0x20, 100, 0, 100, 139},
        // g below 16 counts as 16: t = 10, 0.125 x 10 x 2 x 111 = 277.5.
        {"g 8", 0x02, 8, 0, 100, 278},
        // L of 0 to 3 counts as 3 (L' = 4): 0.125 x 2.5 x 2 x 14 = 8.75; L 4: 9.375.
        {"L 0", 0x02, 64, 0, 0, 9},
        {"L 3", 0x02, 64, 0, 3, 9},
        {"L 4", 0x02, 64, 0, 4, 10},
        // L = 2 x 256 + 1 = 513: 0.125 x 2.5 x 2 x (10 + 514) = 327.5.
        {"L above 255", 0x02, 64, 2, 1, 328},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChipParamSet s;
        s.Chip(295).Scan(16).Clock(5).Plus(0, c.ccp0).Plus(1, c.ccp1).Plus(19, 10);
        s.Custom(8, c.sc8).Custom(9, c.sc9).Custom(14, 1);
        BasicPackOf(s.Get());
        EXPECT_EQ(unsigned(s.ControlByte(7) << 8 | s.ControlByte(8)), c.expected);
    }
}

// ICND2168: the block's line length equals the one at 0xAE-0xAF.
TEST(BasicPackChipControl, Icnd2168LineDclkAgrees)
{
    ChipParamSet s;
    s.Chip(298).Scan(16).Clock(10).Custom(15, 4).Custom(11, 2).Custom(7, 1);
    s.Global(3, 20).Global(4, 21).Global(5, 22);
    for (int i = 1; i <= 3; ++i)
        s.Plus(4 + i, 5).Plus(8 + i, 6).Plus(12 + i, 0x37);
    const std::vector<uint8_t> pack = BasicPackOf(s.Get());
    const unsigned block = unsigned(s.ControlByte(10) << 8 | s.ControlByte(11));
    EXPECT_EQ(block, BE16(pack, 0xAE));
    EXPECT_EQ(unsigned(s.ControlByte(12) << 8 | s.ControlByte(13)), block);
    // k = 4 / 2 = 2; colour 3: (22 x 4 + 3) / 2 + 12 / 2 + 28 / 2 + 10 / 2 + 2 = 72.5 -> 73;
    // n = 73 x 2 + 2.
    EXPECT_EQ(block, 148u);
    EXPECT_EQ(BE16(pack, 0xAC), 2u * 16 - 1);
}
