// Register bit fields, GCLK ratios, line lengths and group parity of a
// chip's register block.
#include "TQHVNDevice/ChipCustom.h"

#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

SChipCustomPlus zeroBlock()
{
    SChipCustomPlus p{};
    return p;
}

// Protects the field writer and reader: only the field's bits change, and a
// field that does not fit one byte is reported and clipped to the byte.
TEST(ByteBits, WriteAndReadFields)
{
    struct Case {
        uint8_t before;
        uint8_t start;
        uint8_t count;
        int value;
        uint8_t after;
        unsigned read;
    };
    const Case cases[] = {
        {0xAA, 2, 3, 0x1F, 0xBE, 7},   // only the low three bits of the value are used
        {0xC5, 4, 4, 0x0C, 0xC5, 0xC}, // writing the value it holds changes nothing
        {0xC5, 0, 8, 0x3A, 0x3A, 0x3A},
        {0x00, 7, 1, 1, 0x80, 1},
    };
    for (const Case& c : cases) {
        tqtest::AssertCapture capture;
        uint8_t byte = c.before;
        EXPECT_EQ(GetByteBits(c.before, c.start, c.count), (c.before >> c.start) & ((1u << c.count) - 1));
        SetByteBits(byte, c.start, c.count, c.value);
        EXPECT_EQ(byte, c.after) << int(c.start) << "/" << int(c.count);
        EXPECT_EQ(GetByteBits(byte, c.start, c.count), c.read);
        EXPECT_EQ(capture.Count(), 0u);
    }
    EXPECT_EQ(GetByteBits(0xC5, 4, 4), 0xCu);
    EXPECT_EQ(GetByteBits(0xC5, 0, 8), 0xC5u);
}

TEST(ByteBits, FieldPastTheByteIsReportedAndClipped)
{
    tqtest::AssertCapture capture;
    uint8_t byte = 0x15;
    SetByteBits(byte, 6, 3, 0x7);
    EXPECT_EQ(byte, 0xD5); // bits 6 and 7 set, bits 0-5 kept
    EXPECT_EQ(GetByteBits(0xD5, 6, 3), 3u);
    ASSERT_EQ(capture.Count(), 2u);
    EXPECT_EQ(capture.Reports()[0].file, "ChipCustom");
    EXPECT_EQ(capture.Reports()[0].line, 22);
    EXPECT_EQ(capture.Reports()[1].line, 44);
}

TEST(ByteBits, WidthZeroChangesNothing)
{
    tqtest::AssertCapture capture;
    uint8_t byte = 0x5A;
    SetByteBits(byte, 3, 0, 0xFF);
    EXPECT_EQ(byte, 0x5A);
    EXPECT_EQ(GetByteBits(0xFF, 3, 0), 0u);
    EXPECT_EQ(capture.Count(), 2u);
}

// Protects the GCLK ratios: zero fields count as 1 and the documented
// family prescalers apply.
TEST(GclkRatios, AllZeroBlockAndIntegerDivision)
{
    const SChipCustomPlus p = zeroBlock();
    EXPECT_FLOAT_EQ(GetGclkRatioDefault(p), 1.0f);
    EXPECT_FLOAT_EQ(GetGclkRatioHX8864(p), 9.0f);
    EXPECT_FLOAT_EQ(GetGclkRatioHX8863(p), 9.0f);
    EXPECT_DOUBLE_EQ(GetGclkRatioMBI5265(p), 16.0);
    EXPECT_DOUBLE_EQ(GetGclkRatioMBI5850(p), 0.125);
    EXPECT_FLOAT_EQ(GetGclkRatioMBI5850B(p), 2.5f);

    SChipCustomPlus q = zeroBlock();
    q.bytes[1] = 40;
    q.bytes[0] = 3;
    EXPECT_DOUBLE_EQ(GetGclkRatioMBI5265(q), 13.0);
}

TEST(GclkRatios, PrescalerCodes)
{
    SChipCustomPlus p = zeroBlock();
    p.bytes[5] = 12;
    p.bytes[4] = 3;
    p.bytes[3] = 3; // prescaler 4
    EXPECT_FLOAT_EQ(GetGclkRatioDefault(p), 1.0f);
    p.bytes[3] = 2;
    EXPECT_FLOAT_EQ(GetGclkRatioDefault(p), 2.0f);
    p.bytes[53] = 0x96; // ((0x96 >> 1) & 7) = 3 -> 12; bits 4-5 = 1 -> 2; bits 6-7 = 2 -> 4
    EXPECT_FLOAT_EQ(GetGclkRatioHX8864(p), 12.0f / 8.0f);
    p.bytes[33] = 0xF0; // 9 / (8 x 8)
    EXPECT_FLOAT_EQ(GetGclkRatioHX8863(p), 9.0f / 64.0f);
}

// Protects the line lengths: one hand-worked block per formula, with the
// half-way rounding away from zero.
TEST(LineDclk, HandWorkedBlocks)
{
    SChipCustomPlus icn = zeroBlock();
    icn.bytes[5] = 2;    // ratio 2
    icn.bytes[26] = 0x06; // group 0: bits 1-5 = 3
    icn.bytes[11] = 5;
    icn.bytes[31] = 4;
    icn.bytes[25] = 1;   // F = 4
    // group 0: 3 + 10 + 1 + 4 + 4 = 22; the others 11; twice the longest
    EXPECT_EQ(CalLineDclkCount(icn), 44);

    SChipCustomPlus sm9 = zeroBlock();
    sm9.bytes[13] = 3;
    sm9.bytes[9] = 2; // ratio 1.5
    sm9.bytes[25] = 10;
    sm9.bytes[29] = 1;
    sm9.bytes[49] = 3;
    sm9.bytes[53] = 1;
    sm9.bytes[45] = 2;
    // (40 + 1 + 3) / 1.5 + 6 / 1.5 + 6 / 1.5 = 37.33
    EXPECT_EQ(CalLineDclkSM16509(sm9), 37);

    SChipCustomPlus sm6 = zeroBlock();
    sm6.bytes[15] = 4;
    sm6.bytes[11] = 1;
    sm6.bytes[19] = 2; // ratio 4 / 2 = 2
    sm6.bytes[27] = 7;
    sm6.bytes[31] = 2; // c = 33
    sm6.bytes[55] = 3; // h = 3
    sm6.bytes[50] = 5; // colour 1: + 5
    // colours 0 and 2: 19.5 -> 20; colour 1: 24.5 -> 25
    EXPECT_EQ(CalLineDclkSM16609(sm6), 25);

    SChipCustomPlus ex = zeroBlock();
    EXPECT_EQ(CalLineDclkCountEx(ex), 33);
    ex.bytes[34] = 3;
    ex.bytes[22] = 10;
    ex.bytes[38] = 2;
    ex.bytes[30] = 1;
    EXPECT_EQ(CalLineDclkCountEx(ex), 6 + 40 + 1 + 4 + 2);

    EXPECT_EQ(CalColourLineDclk(zeroBlock(), 0, 0, 0, 0), 33);
    EXPECT_EQ(CalColourLineDclk(zeroBlock(), 1, 8, 0, 0), 35);
    EXPECT_EQ(CalColourLineDclk(zeroBlock(), 0xE1, 0x108, 0xF0, 0xE0), 35); // only the fields count
}

// Protects the ICN2076 parity: every group XORs to 0, twice changes
// nothing, bytes from 66 on are never touched.
TEST(GroupParity, FillsTheHighNibbleOfEachGroup)
{
    SChipCustomPlus p = zeroBlock();
    p.bytes[0] = 0x05;
    p.bytes[1] = 0x12;
    for (int i = 6; i < 256; ++i)
        p.bytes[i] = uint8_t(i * 37 + 11);
    const SChipCustomPlus before = p;
    FillGroupParity(p);
    EXPECT_EQ(p.bytes[0], 0x65);
    for (int g = 0; g <= 60; g += 6) {
        unsigned x = 0;
        for (int i = 0; i < 6; ++i)
            x ^= (p.bytes[g + i] & 0x0F) ^ (p.bytes[g + i] >> 4);
        EXPECT_EQ(x, 0u) << "group at " << g;
        EXPECT_EQ(p.bytes[g] & 0x0F, before.bytes[g] & 0x0F);
        for (int i = 1; i < 6; ++i)
            EXPECT_EQ(p.bytes[g + i], before.bytes[g + i]);
    }
    for (int i = 66; i < 256; ++i)
        EXPECT_EQ(p.bytes[i], before.bytes[i]);
    SChipCustomPlus again = p;
    FillGroupParity(again);
    EXPECT_EQ(0, memcmp(again.bytes, p.bytes, sizeof p.bytes));

    SChipCustomPlus zero = zeroBlock();
    FillGroupParity(zero);
    for (uint8_t b : zero.bytes)
        EXPECT_EQ(b, 0);
}

} // namespace
