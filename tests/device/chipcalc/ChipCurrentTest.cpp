// Current codes, current fractions, current reduction, the segment table and
// the gain words of the driver chips.
#include "support/AssertCapture.h"
#include "support/ChipParamSet.h"
#include "ExpectedCurrentTables.h"

#include "chipcalc/ChipCurrentCalculator.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using tqtest::ChipParamSet;

namespace {

constexpr int kUnsupported = int(0xE0830003);
constexpr int kBadArg = int(0xE0830000);

int GetCode(CHWParamRcvGeneral& p, int colour)
{
    return colour == 0 ? p.GetRedCurrent() : colour == 1 ? p.GetGreenCurrent() : p.GetBlueCurrent();
}

int SetCode(CHWParamRcvGeneral& p, int colour, int v)
{
    const auto c = static_cast<unsigned char>(v);
    return colour == 0 ? p.SetRedCurrent(c) : colour == 1 ? p.SetGreenCurrent(c) : p.SetBlueCurrent(c);
}

// --- register codes -------------------------------------------------------------

// Protects the register layouts named chip by chip: whole-word rewrite of the
// MBI5041, the inverted SM16237S field, the SCL8080 bit string, the HX8864
// range bit and the chips whose code cannot be written.
TEST(ChipCurrentRegisters, NamedLayouts)
{
    {
        ChipParamSet p;
        p.Chip(16).Custom(2, 0x30).Custom(3, 0x0F);
        EXPECT_EQ(p->SetRedCurrent(200), 0);
        EXPECT_EQ(p.CustomByte(2), 0x87);
        EXPECT_EQ(p.CustomByte(3), 0xF0);
        EXPECT_EQ(p->GetRedCurrent(), 63);
        EXPECT_EQ(p->SetRedCurrent(0), 0);
        EXPECT_EQ(p.CustomByte(2), 0x84);
        EXPECT_EQ(p.CustomByte(3), 0x00);
        EXPECT_EQ(p->GetRedCurrent(), 0);
    }
    {
        ChipParamSet p;
        p.Chip(131);
        EXPECT_EQ(p->SetGreenCurrent(100), 0);
        EXPECT_EQ(p.CustomByte(4) & 1, 1);
        EXPECT_EQ(p.CustomByte(5) >> 2, 36);
        EXPECT_EQ(p->GetGreenCurrent(), 100);
    }
    {
        ChipParamSet p;
        p.Chip(171);
        EXPECT_EQ(p->GetRedCurrent(), 24); // field 0 is code 24
        EXPECT_EQ(p->SetRedCurrent(0), 0);
        EXPECT_EQ(p.CustomByte(9) & 0x1F, 0x18);
        EXPECT_EQ(p->GetRedCurrent(), 0);
    }
    {
        ChipParamSet p;
        p.Chip(26);
        EXPECT_EQ(p->SetRedCurrent(0xFF), 0);
        EXPECT_EQ(p.CustomByte(4), 0xFC);
        EXPECT_EQ(p.CustomByte(3), 0x03);
        EXPECT_EQ(p->SetGreenCurrent(0xFF), 0);
        EXPECT_EQ(p.CustomByte(9), 0xC0);
        EXPECT_EQ(p.CustomByte(8), 0x3F);
        EXPECT_EQ(p->GetRedCurrent(), 255);
        EXPECT_EQ(p->GetGreenCurrent(), 255);
    }
    {
        // A code above the chip's largest reads as the default.
        ChipParamSet p;
        p.Chip(209);
        EXPECT_EQ(p->SetRedCurrent(100), 0);
        EXPECT_EQ(p.CustomByte(3) & 0x7F, 100);
        EXPECT_EQ(p->GetRedCurrent(), 43);
    }
    {
        ChipParamSet p;
        p.Chip(71);
        EXPECT_EQ(p->SetRedCurrent(30), 0);
        EXPECT_EQ(p.PlusByte(13), 58);
        EXPECT_EQ(p->GetRedCurrent(), 30);
        EXPECT_EQ(p->SetRedCurrent(67), 0);
        EXPECT_EQ(p.PlusByte(13), 0x80 | 42);
        EXPECT_EQ(p->GetRedCurrent(), 43); // 67 is above the largest code 63
    }
    {
        ChipParamSet p;
        p.Chip(184).Custom(3, 0x8C).Custom(2, 0x05);
        const SChipCustom before = p->GetChipCustom();
        EXPECT_EQ(p->SetRedCurrent(10), kUnsupported);
        EXPECT_EQ(std::memcmp(&before, &p->chipCustom, sizeof before), 0);
        EXPECT_EQ(p->GetRedCurrent(), 3 | 4 | (5 << 3)); // 0x8C: bits 2-3 = 3, bit 7; H bits 0-2 = 5
    }
    {
        ChipParamSet p;
        p.Chip(300).Custom(3, 0x3F);
        EXPECT_EQ(p->GetRedCurrent(), 43);
        unsigned short lo = 0, hi = 0;
        p->GetCurrentBorder(lo, hi);
        EXPECT_EQ(lo, 0xFFFF);
        EXPECT_EQ(hi, 0xFFFF);
        EXPECT_EQ(p->SetRedCurrent(5), kUnsupported);
        EXPECT_EQ(p.CustomByte(3), 0x3F);
    }
}

// Protects the DP5525 (red only, with its +11 step) and the ICN2055 address
// choice by secondary type.
TEST(ChipCurrentRegisters, PlusRegisterReaders)
{
    ChipParamSet dp;
    dp.Chip(229).Plus(25, 20).Plus(29, 0x80).Plus(37, 5);
    EXPECT_EQ(dp->GetRedCurrent(), 31);
    EXPECT_EQ(dp->GetGreenCurrent(), 43);
    EXPECT_EQ(dp->SetRedCurrent(10), kUnsupported);

    ChipParamSet icn;
    icn.Chip(193, 292).Plus(77, 100).Plus(105, 200);
    EXPECT_EQ(icn->GetRedCurrent(), 100);
    icn.Chip(193, 0);
    EXPECT_EQ(icn->GetRedCurrent(), 200);
}

// The MBI5359 setters write the fields its getters read (the MBI5759 layout),
// instead of answering success without writing anything.
TEST(ChipCurrentRegisters, MBI5359SettersWrite)
{
    ChipParamSet p;
    p.Chip(199).Plus(24, 0xFE).Plus(25, 0x03);
    EXPECT_EQ(p->SetRedCurrent(100), 0);
    EXPECT_EQ(p.PlusByte(24), 0xFF);
    EXPECT_EQ(p.PlusByte(25), ((100 & 0x3F) << 2) | 0x03);
    EXPECT_EQ(p->GetRedCurrent(), 100);
    EXPECT_EQ(p->SetBlueCurrent(7), 0);
    EXPECT_EQ(p->GetBlueCurrent(), 7);
    EXPECT_EQ(p->GetRedCurrent(), 100);
}

struct Place {
    bool plus;
    int byte;
    int mask;
};

// Bits a colour's setter may change, transcribed per layout.
std::vector<Place> FieldPlaces(int chip, int colour)
{
    const int h = 2 + 2 * colour, l = 3 + 2 * colour, h2 = 8 + 2 * colour, l2 = 9 + 2 * colour;
    switch (chip) {
    case 12: case 30: case 130: return {{false, l, 0x3F}};
    case 20: case 21: case 23: case 59: return {{false, l, 0xFF}};
    case 142: case 209: case 274: return {{false, l, 0x7F}};
    case 163: case 183: case 85: return {{false, l, 0x1F}};
    case 211: return {{false, l, 0x0F}};
    case 8: case 16: return {{false, h, 0xFF}, {false, l, 0xFF}};
    case 19: case 22: case 46: case 82: return {{false, h, 0x03}, {false, l, 0xF0}};
    case 44: return {{false, h, 0x03}, {false, l, 0xFC}};
    case 80: return {{false, h, 0x01}, {false, l, 0xF0}};
    case 122: return {{false, h, 0x3E}};
    case 131: case 197: return {{false, h, 0x01}, {false, l, 0xFC}};
    case 26: case 53: case 58: {
        static const Place kBits[3][2] = {{{false, 4, 0xFC}, {false, 3, 0x03}},
                                          {{false, 9, 0xC0}, {false, 8, 0x3F}},
                                          {{false, 13, 0xFC}, {false, 12, 0x03}}};
        return {kBits[colour][0], kBits[colour][1]};
    }
    case 31: return {{false, l, 0x7F}};
    case 54: case 64: return {{false, l2, 0x3F}};
    case 139: return {{false, l2, 0x3E}};
    case 171: case 172: case 178: return {{false, l2, 0x1F}};
    case 133: case 206: case 207: case 226: return {{false, l2, 0xFC}, {false, h2, 0x03}};
    case 120:
        return {{true, 73 + 2 * colour, 0x07}, {true, 79 + 2 * colour, 0x3F}, {true, 85 + 2 * colour, 0x3F},
                {true, 91 + 2 * colour, 0x3F}};
    case 199: case 210: return {{true, 24 + 12 * colour, 0x01}, {true, 25 + 12 * colour, 0xFC}};
    case 205: return {{true, 18 + 12 * colour, 0x7F}};
    case 223: return {{true, 25 + 6 * colour, 0x7F}};
    default: return {{false, l, 0x3F}}; // the low-6-bits-of-L chips
    }
}

// Protects every writable layout: each code up to the smaller of the chip's
// largest code and the field's maximum reads back after writing, and no bit
// outside the field changes.
TEST(ChipCurrentRegisters, SetThenGetOverEveryWritableRow)
{
    struct Row {
        int chip;
        int fieldMax;
    };
    std::vector<Row> rows;
    for (int c : {11, 17, 18, 24, 25, 27, 28, 42, 43, 45, 47, 52, 55, 57, 65, 83, 86, 119, 129, 132, 135, 136, 137,
                  164, 165, 176, 177, 196, 198, 200, 203, 218, 221, 222, 224, 228, 242, 256, 259, 261, 12, 30, 130, 8,
                  16, 19, 22, 46, 82, 54, 64, 120, 205, 223})
        rows.push_back({c, 63});
    for (int c : {20, 21, 23, 59, 44, 26, 53, 58, 133, 206, 207, 226})
        rows.push_back({c, 255});
    for (int c : {142, 209, 274, 131, 197, 31, 199, 210})
        rows.push_back({c, 127});
    for (int c : {163, 183, 85, 80, 122, 139, 178, 171, 172})
        rows.push_back({c, 31});
    rows.push_back({211, 15});

    std::mt19937 rng(41);
    for (const Row& row : rows) {
        const int maxCode = expected::MaxCurrent().count(row.chip) ? expected::MaxCurrent().at(row.chip) : 63;
        const int top = std::min(maxCode, row.fieldMax);
        for (int colour = 0; colour < 3; ++colour) {
            const std::vector<Place> places = FieldPlaces(row.chip, colour);
            for (int v = 0; v <= top; ++v) {
                ChipParamSet p;
                p.Chip(row.chip);
                for (int i = 0; i < 16; ++i)
                    p.Custom(i, int(rng() & 0xFF));
                for (int i = 0; i < 256; ++i)
                    p.Plus(i, int(rng() & 0xFF));
                const SChipCustom c0 = p->GetChipCustom();
                const SChipCustomPlus p0 = p->GetChipCustomPlus();
                ASSERT_EQ(SetCode(*p, colour, v), 0) << row.chip;
                ASSERT_EQ(GetCode(*p, colour), v) << "chip " << row.chip << " colour " << colour;
                for (int i = 0; i < 16; ++i) {
                    int allowed = 0;
                    for (const Place& pl : places)
                        if (!pl.plus && pl.byte == i)
                            allowed |= pl.mask;
                    ASSERT_EQ((c0.bytes[i] ^ p.CustomByte(i)) & ~allowed, 0)
                        << "chip " << row.chip << " colour " << colour << " custom byte " << i;
                }
                for (int i = 0; i < 256; ++i) {
                    int allowed = 0;
                    for (const Place& pl : places)
                        if (pl.plus && pl.byte == i)
                            allowed |= pl.mask;
                    ASSERT_EQ((p0.bytes[i] ^ p.PlusByte(i)) & ~allowed, 0)
                        << "chip " << row.chip << " colour " << colour << " plus byte " << i;
                }
            }
        }
    }
}

// Protects the chips whose code cannot be written: refused, nothing changed.
TEST(ChipCurrentRegisters, ReadOnlyChipsRefuseWrites)
{
    for (int chip : {179, 184, 193, 194, 213, 229, 0, 300, 7}) {
        ChipParamSet p;
        p.Chip(chip).Custom(3, 0x5A).Plus(25, 0x33);
        for (int colour = 0; colour < 3; ++colour)
            EXPECT_EQ(SetCode(*p, colour, 9), kUnsupported) << chip;
        EXPECT_EQ(p.CustomByte(3), 0x5A);
        EXPECT_EQ(p.PlusByte(25), 0x33);
    }
}

// Protects the per-chip lookups against the transcribed tables over every id
// of the driver-IC table and beyond.
TEST(ChipCurrentRegisters, TablesOverAllIds)
{
    const auto border = expected::CurrentBorder();
    const auto pos = expected::CurrentPos();
    const auto masks = expected::CurrentMasks();
    for (int chip = 0; chip < 320; ++chip) {
        ChipParamSet p;
        p.Chip(chip);
        const int maxCode = expected::MaxCurrent().count(chip) ? expected::MaxCurrent().at(chip) : 63;
        const int def = expected::DefaultCurrent().count(chip) ? expected::DefaultCurrent().at(chip) : 43;
        EXPECT_EQ(p->GetMaxCurrent(), maxCode) << chip;
        EXPECT_EQ(p->GetMinCurrent(), 0) << chip;
        EXPECT_EQ(p->GetDefaultCurrent(), def) << chip;

        unsigned short lo = 1, hi = 1;
        p->GetCurrentBorder(lo, hi);
        const auto b = border.find(chip);
        EXPECT_EQ(lo, b == border.end() ? 0xFFFF : b->second.lowest) << chip;
        EXPECT_EQ(hi, b == border.end() ? 0xFFFF : b->second.highest) << chip;

        unsigned char reg = 77, first = 77, last = 77;
        const int rc = p->GetCurrentPosInReg(reg, first, last);
        const auto ps = pos.find(chip);
        if (ps == pos.end()) {
            EXPECT_EQ(rc, kUnsupported) << chip;
            EXPECT_EQ(reg, 77);
        } else {
            EXPECT_EQ(rc, 0) << chip;
            EXPECT_EQ(reg, ps->second.reg) << chip;
            EXPECT_EQ(first, ps->second.first) << chip;
            EXPECT_EQ(last, ps->second.last) << chip;
        }

        for (int ex : {0, 292}) {
            p.Chip(chip, ex);
            unsigned char out[12];
            std::memset(out, 0xAA, sizeof out);
            const int maskB = p->GetCurrentAddressNew(out);
            for (int colour = 0; colour < 3; ++colour) {
                const unsigned char* o = out + 4 * colour;
                if (chip == 193 || chip == 194) {
                    EXPECT_EQ(o[0], (ex == 292 ? 77 : 105) + colour) << chip;
                    EXPECT_EQ(o[1], 0x00);
                    EXPECT_EQ(o[2], 255);
                    EXPECT_EQ(o[3], 0xFF);
                    continue;
                }
                const auto m = masks.find(chip);
                if (m == masks.end()) {
                    EXPECT_EQ(o[0], 255) << chip;
                    EXPECT_EQ(o[1], 0) << chip;
                    EXPECT_EQ(o[2], 255) << chip;
                    EXPECT_EQ(o[3], 0) << chip;
                    EXPECT_EQ(maskB, 0) << chip;
                    continue;
                }
                const bool icn = chip == 133 || chip == 206 || chip == 207 || chip == 226;
                EXPECT_EQ(o[0], (icn ? 120 : 114) + 2 * colour) << chip;
                EXPECT_EQ(o[1], m->second.a) << chip;
                EXPECT_EQ(o[2], (icn ? 121 : 115) + 2 * colour) << chip;
                EXPECT_EQ(o[3], m->second.b) << chip;
                EXPECT_EQ(maskB, m->second.b) << chip;
            }
        }
    }
}

// The range check goes through the parameter set's overridable range, so a
// derived set that narrows it changes what the getters accept.
TEST(ChipCurrentRegisters, RangeCheckUsesTheSetsVirtualRange)
{
    struct Narrow : CHWParamRcvGeneral {
        unsigned char GetMaxCurrent() override { return 10; }
        unsigned char GetDefaultCurrent() override { return 7; }
    };
    Narrow p;
    p.chipType = 17;
    p.chipCustom = SChipCustom{};
    p.chipCustom.bytes[3] = 11;
    EXPECT_EQ(p.GetRedCurrent(), 7);
    p.chipCustom.bytes[3] = 10;
    EXPECT_EQ(p.GetRedCurrent(), 10);
}

// --- fractions ----------------------------------------------------------------------

// Protects the encoders of every scale at fractions on and near their
// thresholds (codes worked out by hand).
TEST(ChipCurrentScales, CodeForFraction)
{
    struct Case {
        int chip, ex;
        float f;
        int wide;   // unsigned short overload
        int narrow; // unsigned char overload
    };
    const Case cases[] = {
        // T
        {17, 0, 0.124f, 0, 0}, {17, 0, 0.125f, 0, 0}, {17, 0, 0.2f, 6, 6}, {17, 0, 0.49f, 32, 32},
        {17, 0, 1.0f, 43, 43}, {17, 0, 1.939f, 63, 63}, {17, 0, 2.0f, 63, 63},
        // Q64; MBI5152 only with the SM16159 variant
        {11, 0, 0.015f, 0, 0}, {11, 0, 0.5f, 31, 31}, {11, 0, 1.0f, 63, 63}, {42, 138, 0.5f, 31, 31},
        {42, 0, 0.5f, 32, 32},
        // Q128 with and without the upper limit
        {21, 0, 0.007f, 0, 0}, {21, 0, 1.0f, 127, 127}, {21, 0, 2.01f, 255, 255}, {31, 0, 2.01f, 256, 255},
        // codes beyond the field saturate: unlimited Q64, Q32, Q128 and the 85 row, and a negative 85 code
        {11, 0, 5.0f, 319, 255}, {139, 0, 9.0f, 287, 255}, {31, 0, 600.0f, 65535, 255}, {85, 0, 7.0f, 271, 255},
        {85, 0, 0.1f, 0, 0},
        // Q256, Q32
        {20, 0, 0.0039f, 0, 0}, {20, 0, 0.5f, 127, 127}, {20, 0, 1.01f, 255, 255}, {139, 0, 0.03f, 0, 0},
        {139, 0, 0.5f, 15, 15},
        // S and S'
        {30, 0, 0.076f, 0, 0}, {30, 0, 0.2f, 17, 17}, {30, 0, 0.306f, 32, 32}, {30, 0, 1.0f, 55, 55},
        {30, 0, 1.23f, 63, 63}, {12, 0, 0.0774f, 0, 0}, {12, 0, 0.3053f, 31, 31}, {12, 0, 1.2215f, 63, 63},
        // E, K, N and the unlimited 85 row
        {24, 0, 0.065f, 0, 0}, {24, 0, 0.25f, 31, 31}, {24, 0, 0.26f, 32, 32}, {24, 0, 0.5f, 42, 42},
        {24, 0, 1.0f, 63, 63}, {55, 0, 0.24f, 0, 0}, {55, 0, 0.5f, 21, 21}, {55, 0, 1.01f, 63, 63},
        {80, 0, 0.22f, 0, 0}, {80, 0, 0.5f, 11, 11}, {80, 0, 1.0f, 31, 31}, {85, 0, 0.5f, 11, 11},
        // R by secondary type, else K
        {129, 230, 0.5f, 23, 23}, {135, 265, 0.5f, 23, 23}, {129, 0, 0.5f, 21, 21},
        // J
        {171, 0, 0.069f, 0, 0}, {171, 0, 0.5f, 14, 14}, {171, 0, 1.01f, 31, 31},
        // W and W9
        {206, 0, 0.1f, 32, 32}, {206, 0, 0.3f, 77, 77}, {206, 0, 0.5f, 160, 160},
        {133, 241, 0.1f, 64, 32}, {133, 241, 0.5f, 255, 160}, {133, 241, 0.75f, 352, 176},
        {133, 241, 2.0f, 511, 255}, {133, 0, 0.75f, 176, 176},
        // P (a fraction below the first step gives the smallest code)
        {198, 0, 0.2f, 9, 9}, {198, 0, 0.4f, 25, 25}, {198, 0, 0.75f, 39, 39}, {198, 0, 1.5f, 56, 56},
        {198, 0, 0.1f, 0, 0},
        // M, I, B, G (Q64 in the narrow overload), F
        {164, 0, 0.12f, 0, 0}, {164, 0, 0.5f, 27, 27}, {164, 0, 1.0f, 63, 63}, {193, 0, 0.5f, 95, 95},
        {193, 0, 0.68f, 171, 171}, {44, 0, 0.12f, 0, 0}, {44, 0, 0.3f, 60, 60}, {44, 0, 0.498f, 128, 128},
        {44, 0, 1.0f, 171, 171}, {44, 0, 1.99f, 255, 255}, {200, 0, 0.12f, 0, 7}, {200, 0, 0.5f, 27, 31},
        {200, 0, 1.0f, 63, 63}, {179, 0, 0.2f, 15, 15}, {179, 0, 0.5f, 31, 31},
        // no scale
        {300, 0, 0.5f, 255, 255}, {26, 0, 0.5f, 255, 255},
    };
    for (const Case& c : cases) {
        ChipParamSet p;
        p.Chip(c.chip, c.ex);
        unsigned short wide = 0;
        unsigned char narrow = 0;
        p->GetCurrentByPercent(c.f, &wide);
        p->GetCurrentByPercent(c.f, &narrow);
        EXPECT_EQ(wide, c.wide) << "chip " << c.chip << " ex " << c.ex << " f " << c.f;
        EXPECT_EQ(narrow, c.narrow) << "chip " << c.chip << " ex " << c.ex << " f " << c.f;
    }
}

// Protects the decoders through the percentage of a given code.
TEST(ChipCurrentScales, PercentOfCode)
{
    struct Case {
        int chip, ex;
        int code;
        float entry; // *percent before the call
        double percent;
    };
    const Case cases[] = {
        {17, 0, 0, 0, 12.5},          {16, 0, 32, 0, 100.0 * 33 / 65}, {17, 0, 63, 0, 100.0 * 126 / 65},
        {20, 0, 255, 0, 100.0},       {44, 0, 128, 0, 50.0},            {44, 0, 0, 0, 12.5},
        {164, 0, 27, 0, 49.9976},     {178, 0, 31, 0, 100.0},           {193, 0, 171, 0, 100.0 * 43 / 63.5},
        {133, 241, 0x1FF, 0, 200.0},  {133, 241, 0x180, 0, 100.0},      {133, 241, 255, 0, 50.0},
        {133, 241, 128, 0, 25.0},     {133, 0, 160, 0, 50.0},           {206, 0, 160, 0, 50.0},
        {129, 230, 23, 0, 50.0},      {129, 0, 21, 0, 50.0},            {80, 0, 0x2B, 0, 100.0 * 20 / 40},
        {26, 0, 9, 0.37f, 37.0},      {210, 0, 9, 1.5f, 150.0},         {171, 0, 31, 0, -100.0},
        {300, 0, 1, 0, -100.0},
    };
    for (const Case& c : cases) {
        ChipParamSet p;
        p.Chip(c.chip, c.ex);
        float stored = c.entry;
        const float r = p->GetPercentByCurrent(&stored, static_cast<unsigned short>(c.code));
        EXPECT_NEAR(r, c.percent, 1e-3) << "chip " << c.chip << " code " << c.code;
        EXPECT_EQ(stored, r) << "chip " << c.chip;
    }
}

// Protects the writers by fraction and the stored-fraction readers: the
// named round trips, the wider chip list of the three-colour writer and the
// markers for chips without a scale.
TEST(ChipCurrentScales, WritersAndReaders)
{
    {
        ChipParamSet p;
        p.Chip(16);
        p->SetRedCurrentByPercent(0.05f);
        EXPECT_EQ(p.CustomByte(2), 0x84);
        EXPECT_EQ(p.CustomByte(3), 0x00);
        p->SetRedCurrentByPercent(3.0f);
        EXPECT_EQ(p.CustomByte(2), 0x87);
        EXPECT_EQ(p.CustomByte(3), 0xF0);
        p->SetRedCurrentByPercent(0.5f);
        EXPECT_EQ(p.CustomByte(2), 0x86);
        EXPECT_EQ(p.CustomByte(3), 0x00);
        EXPECT_NEAR(p->GetRedCurrentByPercent(), 33.0 / 65.0, 1e-6);
    }
    {
        ChipParamSet p;
        p.Chip(171);
        p->SetRedCurrentByPercent(1.0f);
        EXPECT_EQ(p.CustomByte(9) & 0x1F, 31);
        EXPECT_NEAR(p->GetRedCurrentByPercent(), 1.0, 1e-6);
        EXPECT_EQ(p->GetRedCurrent(), 7);
    }
    {
        ChipParamSet p;
        p.Chip(129, 230).Custom(3, 0xC0);
        p->SetRedCurrentByPercent(0.5f);
        EXPECT_EQ(p.CustomByte(3), 0xC0 | 23);
        EXPECT_NEAR(p->GetRedCurrentByPercent(), 0.5, 1e-6);
    }
    {
        // MY9862 with the SM16227 variant writes the inverted scale to bits 3-7.
        ChipParamSet p;
        p.Chip(11, 173).Custom(3, 0x07);
        p->SetRedCurrentByPercent(0.07f + 0.03f * 5);
        EXPECT_EQ(p.CustomByte(3), ((~5 & 0x1F) << 3) | 0x07);
        p->SetRedCurrentByPercent(0.01f);
        EXPECT_EQ(p.CustomByte(3), (31 << 3) | 0x07);
    }
    {
        // ICN2053 is written only by the three-colour writer.
        ChipParamSet p;
        p.Chip(133);
        p->SetRedCurrentByPercent(0.5f);
        EXPECT_EQ(p.CustomByte(9), 0);
        p->SetCurrentByPercent(0.5f, 0.75f, 0.1f);
        EXPECT_EQ(p.CustomByte(9) >> 2, 160 & 0x3F);
        EXPECT_EQ(p.CustomByte(8) & 3, 160 >> 6);
        float r = 0, g = 0, b = 0;
        p->GetCurrentPercent(&r, &g, &b);
        EXPECT_FLOAT_EQ(r, 0.5f);
        EXPECT_FLOAT_EQ(g, 0.75f);
        EXPECT_FLOAT_EQ(b, 0.125f);
        EXPECT_EQ(p->GetRedCurrentByPercent(), 255.0f);
    }
    {
        ChipParamSet p;
        p.Chip(300).Custom(3, 0x11).Custom(9, 0x22);
        float r = 0, g = 0, b = 0;
        p->GetCurrentPercent(&r, &g, &b);
        EXPECT_EQ(r, 255.0f);
        EXPECT_EQ(g, 255.0f);
        EXPECT_EQ(b, 255.0f);
        p->SetCurrentByPercent(0.5f, 0.5f, 0.5f);
        p->SetGreenCurrentByPercent(0.5f);
        EXPECT_EQ(p.CustomByte(3), 0x11);
        EXPECT_EQ(p.CustomByte(9), 0x22);
    }
}

// Protects where each writer puts each chip's code: the three-colour writer
// for every row of its table, the one-colour writers for theirs only (the
// others leave the registers as they were). Codes worked out by hand; green
// and blue sit 2 and 4 bytes after red.
TEST(ChipCurrentScales, WriterFieldsByChip)
{
    struct Case {
        int chip, ex;
        float f;
        std::vector<std::pair<int, int>> red; // custom byte of red, value
        bool oneColour;                       // also written by the one-colour writers
    };
    const Case cases[] = {
        {7, 0, 0.5f, {{3, 38}}, true},
        {12, 0, 0.5f, {{3, 38}}, true},
        {8, 0, 0.5f, {{2, 0x86}, {3, 0x00}}, false},
        {16, 0, 0.5f, {{2, 0x86}, {3, 0x00}}, true},
        {11, 173, 0.22f, {{3, 26 << 3}}, true},
        {11, 0, 0.5f, {{3, 31}}, true},
        {17, 0, 1.0f, {{3, 43}}, true},
        {47, 0, 1.0f, {{3, 43}}, false},
        {86, 0, 1.0f, {{3, 43}}, false},
        {20, 0, 0.5f, {{3, 127}}, true},
        {21, 0, 0.5f, {{3, 63}}, true},
        {22, 0, 0.5f, {{2, 0x01}, {3, 0xF0}}, true},
        {24, 0, 0.5f, {{3, 42}}, true},
        {57, 0, 0.5f, {{3, 42}}, false},
        {30, 0, 1.0f, {{3, 55}}, true},
        {46, 0, 1.0f, {{2, 0x02}, {3, 0xB0}}, false},
        {54, 0, 0.5f, {{9, 31}}, true},
        {55, 0, 0.5f, {{3, 21}}, true},
        {80, 0, 1.0f, {{2, 0x01}, {3, 0xF0}}, true},
        {129, 0, 0.5f, {{3, 21}}, true},
        {133, 0, 0.5f, {{8, 0x02}, {9, 0x80}}, false},
        {226, 0, 0.5f, {{8, 0x02}, {9, 0x80}}, false},
        {137, 0, 0.5f, {{3, 31}}, true},
        {139, 0, 0.5f, {{9, 30}}, true},
        {142, 0, 0.5f, {{3, 63}}, true},
        {163, 0, 0.5f, {{3, 15}}, true},
        {164, 0, 0.5f, {{3, 27}}, false},
        {171, 0, 0.5f, {{9, 14}}, true},
        {178, 0, 0.5f, {{9, 14}}, true},
        {176, 0, 0.5f, {{3, 31}}, true},
        {183, 0, 0.5f, {{3, 15}}, false},
        {198, 0, 0.4f, {{3, 25}}, false},
        {222, 0, 0.4f, {{3, 25}}, false},
        {259, 0, 0.5f, {{3, 31}}, false},
        // Codes beyond the register field saturate at its largest, not wrap
        // to a small current: Q64 (6 bits), Q128 (7), Q32 (5), the 4-9 word
        // of Q64, the P scale.
        {11, 0, 1.5f, {{3, 63}}, true},
        {54, 0, 1.5f, {{9, 63}}, true},
        {142, 0, 1.5f, {{3, 127}}, true},
        {139, 0, 1.5f, {{9, 62}}, true},
        {163, 0, 1.5f, {{3, 31}}, true},
        {22, 0, 1.5f, {{2, 0x03}, {3, 0xF0}}, true},
        {198, 0, 3.0f, {{3, 63}}, false},
        {259, 0, 1.5f, {{3, 63}}, false},
    };
    for (const Case& c : cases) {
        ChipParamSet all;
        all.Chip(c.chip, c.ex);
        all->SetCurrentByPercent(c.f, c.f, c.f);
        for (int colour = 0; colour < 3; ++colour)
            for (auto [byte, value] : c.red)
                EXPECT_EQ(all.CustomByte(byte + 2 * colour), value) << "chip " << c.chip << " colour " << colour;

        ChipParamSet one;
        one.Chip(c.chip, c.ex);
        one->SetRedCurrentByPercent(c.f);
        one->SetBlueCurrentByPercent(c.f);
        for (auto [byte, value] : c.red) {
            EXPECT_EQ(one.CustomByte(byte), c.oneColour ? value : 0) << "chip " << c.chip;
            EXPECT_EQ(one.CustomByte(byte + 2), 0) << "chip " << c.chip; // green not written
            EXPECT_EQ(one.CustomByte(byte + 4), c.oneColour ? value : 0) << "chip " << c.chip;
        }
    }
}

// Fractions that are not numbers or far out of range give defined codes
// (saturated or clamped), never undefined conversions.
TEST(ChipCurrentScales, OutOfRangeFractions)
{
    const float odd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), 1e30f, -1e30f};
    for (int chip : {7, 11, 16, 20, 21, 31, 44, 55, 80, 85, 129, 133, 164, 171, 193, 198, 200, 300}) {
        for (int ex : {0, 230, 241}) {
            for (float f : odd) {
                ChipParamSet p;
                p.Chip(chip, ex);
                unsigned short w = 0;
                unsigned char n = 0;
                p->GetCurrentByPercent(f, &w);
                p->GetCurrentByPercent(f, &n);
                p->SetCurrentByPercent(f, f, f);
                p->SetRedCurrentByPercent(f);
            }
        }
    }
    ChipParamSet p;
    p.Chip(129, 230);
    unsigned char n = 0;
    p->GetCurrentByPercent(1e30f, &n);
    EXPECT_EQ(n, 63);
}

// --- reduction, segment table, gain words ----------------------------------------

// Protects the reduction factors and their field forms.
TEST(ChipCurrentReduction, DropCurrent)
{
    struct Case {
        int chip;
        std::vector<std::pair<int, int>> before; // custom byte, value
        std::vector<std::pair<int, int>> after;
    };
    const Case cases[] = {
        {30, {{3, 0xC0 | 63}}, {{3, 0xC0 | 50}}},
        {16, {{2, 0x86}, {3, 0x8F}}, {{2, 0x86}, {3, 0x30}}},       // 40 -> 35, word rewritten
        {46, {{2, 0xF2}, {3, 0x8F}}, {{2, 0xF2}, {3, 0x3F}}},       // 40 -> 35, other bits kept
        {171, {{9, 0xE0}}, {{9, 0xE0 | 11}}},                       // raw 24 -> 19, field 11
        {8, {{2, 0x86}, {3, 0x80}}, {{2, 0x86}, {3, 0x80}}},        // no row
        {20, {{3, 200}, {5, 100}, {7, 1}}, {{3, 160}, {5, 80}, {7, 1}}},
        {10, {{3, 0xFF}}, {{3, (50 << 2) | 3}}},
        {162, {{2, 0xF7}, {3, 0x80}}, {{2, 0xF6}, {3, 0x00}}},      // 15 -> 12
        {131, {{2, 0x01}, {3, 0xFF}}, {{2, 0x01}, {3, (48 << 2) | 3}}}, // 127 -> 112 (64 + 48)
        {133, {{8, 0x03}, {9, 0xFF}}, {{8, 0x03}, {9, 0x83}}}, // 255 -> 224
        {31, {{3, 0xE4}}, {{3, 0x80 | 80}}},                        // 100 -> 80 in bits 0-6
    };
    for (const Case& c : cases) {
        ChipParamSet p;
        p.Chip(c.chip);
        SChipCustom custom{};
        for (auto [i, v] : c.before)
            custom.bytes[i] = uint8_t(v);
        const SChipCustom own = p->GetChipCustom();
        p->DropCurrent(custom);
        for (auto [i, v] : c.after)
            EXPECT_EQ(custom.bytes[i], v) << "chip " << c.chip << " byte " << i;
        EXPECT_EQ(std::memcmp(&own, &p->chipCustom, sizeof own), 0) << c.chip;
    }
}

// Protects the buffer checks and the code mode of the segment table.
TEST(ChipCurrentReduction, SegmentTableCodeMode)
{
    ChipParamSet p;
    p.Chip(31);
    ASSERT_EQ(p->SetRedCurrent(100), 0);
    ASSERT_EQ(p->SetGreenCurrent(120), 0);
    std::vector<unsigned char> buf(600, 0xEE);
    EXPECT_EQ(p->GetCurrentSegmentBuf(buf.data(), 503), kBadArg);
    EXPECT_EQ(buf[0], 0xEE);
    EXPECT_EQ(p->GetCurrentSegmentBuf(buf.data(), 504), 0);
    EXPECT_EQ(buf[503], 0);
    EXPECT_EQ(buf[504], 0xEE);
    EXPECT_EQ(buf[4 * 50 + 1], 50);
    EXPECT_EQ(buf[4 * 100 + 1], 100);
    EXPECT_EQ(buf[4 * 125 + 1], 125);
    EXPECT_EQ(buf[4 * 125 + 2], 127); // 150 capped at the largest code
    EXPECT_EQ(buf[4 * 60 + 2], 72);
    for (int i = 0; i < 126; ++i)
        EXPECT_EQ(buf[4 * i], 0);

    ChipParamSet none;
    none.Chip(300);
    std::fill(buf.begin(), buf.end(), 0xEE);
    EXPECT_EQ(none->GetCurrentSegmentBuf(buf.data(), 504), kUnsupported);
    EXPECT_EQ(buf[0], 0xEE);

    tqtest::AssertCapture capture;
    EXPECT_EQ(p->GetCurrentSegmentBuf(nullptr, 504), kBadArg);
    EXPECT_EQ(capture.Count(), 1u);
}

// Protects the fraction mode: the steps run from the chip's base fraction to
// the present one.
TEST(ChipCurrentReduction, SegmentTableFractionMode)
{
    struct FullRed : CHWParamRcvGeneral {
        void GetCurrentPercent(float* r, float* g, float* b) override
        {
            *r = 1.0f;
            *g = 0.5f;
            *b = 0.077f;
        }
    };
    FullRed p;
    p.chipType = 30;
    std::vector<unsigned char> buf(504);
    ASSERT_EQ(p.GetCurrentSegmentBuf(buf.data(), buf.size()), 0);
    EXPECT_EQ(buf[1], 0);
    EXPECT_EQ(buf[4 * 100 + 1], 55); // S code of 1.0
    EXPECT_EQ(buf[4 * 100 + 2], 38); // S code of 0.5: round(0.19 / 0.0294) | 0x20
    EXPECT_EQ(buf[4 * 125 + 1], 63); // above 100: capped at the largest code
    EXPECT_EQ(buf[4 * 50 + 3], 0);
}

// Protects the gain-word conversions and the frame-number flag.
TEST(ChipCurrentReduction, GainWordsAndFrameNum)
{
    ChipParamSet p;
    p.Chip(133, 241).Custom(10, 0xF0).Custom(11, 0x01);
    const unsigned short word = p->GetChipCurrentData(300, 1);
    EXPECT_EQ(word, (0xF2 << 8) | (44 << 1) | 1);
    EXPECT_EQ(p->GetChipCurrentGainVal(word), 300);
    EXPECT_EQ(p.CustomByte(11), 0x01); // the set is not changed
    EXPECT_EQ(p->GetChipCurrentData(300, 3), 0);
    p.Chip(133, 0);
    EXPECT_EQ(p->GetChipCurrentData(300, 1), 0);
    EXPECT_EQ(p->GetChipCurrentGainVal(word), 0);

    ChipParamSet m;
    m.Chip(200).Custom(4, 0x12).Custom(5, 0xC0);
    EXPECT_EQ(m->GetChipCurrentData(0x2A5, 1), 0x12E5);
    EXPECT_EQ(m->GetChipCurrentData(0x2A5, 7), 0xA5);
    EXPECT_EQ(m->GetChipCurrentGainVal(0x12E5), 0x25);

    for (int chip : {192, 193, 194, 210, 211, 300}) {
        ChipParamSet f;
        f.Chip(chip);
        EXPECT_EQ(f->GetCurrentFrameNum(), chip == 193 || chip == 194 || chip == 210 ? 1 : 0) << chip;
    }
}

// Null output buffers are reported and nothing is written.
TEST(ChipCurrentReduction, NullOutputs)
{
    tqtest::AssertCapture capture;
    ChipParamSet p;
    p.Chip(17);
    EXPECT_EQ(p->GetCurrentAddressNew(nullptr), 0);
    p->GetCurrentPercent(nullptr, nullptr, nullptr);
    p->GetCurrentByPercent(0.5f, static_cast<unsigned char*>(nullptr));
    p->GetCurrentByPercent(0.5f, static_cast<unsigned short*>(nullptr));
    EXPECT_NEAR(p->GetPercentByCurrent(nullptr, 32), 100.0 * 33 / 65, 1e-4);
    EXPECT_EQ(capture.Count(), 7u);
}

} // namespace
