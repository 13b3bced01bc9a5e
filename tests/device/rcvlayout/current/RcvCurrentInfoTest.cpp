#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/ResultCodes.h"
#include "rcvlayout/RcvCurrentInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Block(CHWParamRcvGeneral& p)
{
    Bytes out(24, 0xEE);
    p.GetRcvCurrentInfoForEeprom(out.data());
    return out;
}

Bytes Part(const Bytes& b, int part) { return Bytes(b.begin() + 8 * part, b.begin() + 8 * part + 8); }

} // namespace

// Protects: the EEPROM current block per driver IC: descriptors, masks and
// present values, with the register bytes they are read from.
TEST(RcvCurrentInfo, EepromBlockPerChipType)
{
    CHWParamRcvGeneral p;
    p.chipType = 199;
    // Colour 1: register 25 = 0x14 (5 after the shift), register 24 bit 0 set: 69.
    p.chipCustomPlus.bytes[24] = 0x01;
    p.chipCustomPlus.bytes[25] = 0x14;
    p.chipCustomPlus.bytes[37] = 0x08;
    const Bytes b199 = Block(p);
    EXPECT_EQ(Part(b199, 0), (Bytes{0x01, 0x19, 0x01, 0x25, 0x01, 0x31, 0x80, 0x00}));
    EXPECT_EQ(Part(b199, 1), (Bytes{0x01, 0xFC, 0x01, 0xFC, 0x01, 0xFC, 0x00, 0x00}));
    // 69 * 4 & 0x1FC = 0x114; 2 * 4 = 8.
    EXPECT_EQ(Part(b199, 2), (Bytes{0x01, 0x14, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00}));

    p.chipType = 210;
    p.chipCustomPlus.bytes[2] = 0x0C; // fourth: (0x0C >> 2) & 7 = 3
    const Bytes b210 = Block(p);
    EXPECT_EQ(Part(b210, 0), (Bytes{0x01, 0x19, 0x01, 0x25, 0x01, 0x31, 0x01, 0x02}));
    EXPECT_EQ(Part(b210, 1), (Bytes{0x01, 0xFC, 0x01, 0xFC, 0x01, 0xFC, 0x1C, 0x00}));
    EXPECT_EQ(Bytes(b210.begin() + 22, b210.end()), (Bytes{0x0C, 0x00}));

    p.chipType = 193;
    p.chipTypeEx = 292;
    p.chipCustomPlus.bytes[105] = 7;
    p.chipCustomPlus.bytes[106] = 8;
    p.chipCustomPlus.bytes[107] = 9;
    const Bytes b193 = Block(p);
    EXPECT_EQ(Part(b193, 0), (Bytes{0x01, 77, 0x01, 78, 0x01, 79, 0x80, 0x00}));
    EXPECT_EQ(Part(b193, 1), (Bytes{0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00}));
    EXPECT_EQ(Part(b193, 2), (Bytes{0x00, 7, 0x00, 8, 0x00, 9, 0x00, 0x00}));

    p.chipType = 194;
    const Bytes b194 = Block(p);
    EXPECT_EQ(Part(b194, 1), Bytes(8, 0));
    EXPECT_EQ(Part(b194, 2), Bytes(8, 0));

    p.chipType = 5;
    const Bytes other = Block(p);
    EXPECT_EQ(Part(other, 0), (Bytes{0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00}));
    EXPECT_EQ(Bytes(other.begin() + 8, other.end()), Bytes(16, 0));
}

// Protects: the register form of the current gains per chip type, both ways.
TEST(RcvCurrentInfo, EncodeAndDecode)
{
    CHWParamRcvGeneral p;
    struct Case {
        unsigned type;
        uint16_t in[4];
        uint16_t encoded[4];
    };
    const Case cases[] = {
        {210, {10, 20, 30, 5}, {40, 80, 120, 0x1400}},
        {199, {128, 1, 127, 5}, {0, 4, 0x1FC, 5}},
        {7, {10, 20, 30, 5}, {10, 20, 30, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        p.chipType = uint16_t(c.type);
        CRcvCurrentInfo info(&p);
        uint16_t v[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
        info.EncodeCurrentRegisters(&v[0], &v[1], &v[2], &v[3]);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(v[k], c.encoded[k]) << k;
        info.DecodeCurrentRegisters(&v[0], &v[1], &v[2], &v[3]);
        if (c.type != 199) {
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(v[k], c.in[k]) << k;
        }
    }
}

// Protects: the colour exchange puts register addresses and values in the
// card's colour order.
TEST(RcvCurrentInfo, ColourExchangeOrder)
{
    CHWParamRcvGeneral p;
    p.chipType = 199;
    struct Case {
        int s0, s1, s2;
        uint8_t a1, a2, a3;
    };
    const Case cases[] = {
        {2, 1, 0, 25, 37, 49},
        {0, 1, 0, 49, 37, 25},
        {1, 1, 0, 37, 25, 49},
        {2, 0, 0, 25, 49, 37},
        {2, 1, 2, 49, 37, 25},
    };
    for (const Case& c : cases) {
        p.colorSwap0 = c.s0;
        p.colorSwap1 = c.s1;
        p.colorSwap2 = c.s2;
        const Bytes b = Block(p);
        EXPECT_EQ(b[1], c.a1) << c.s0 << c.s1 << c.s2;
        EXPECT_EQ(b[3], c.a2);
        EXPECT_EQ(b[5], c.a3);
    }
}

namespace {

SModulePos Pos(int code, int x, int y, int w, int h)
{
    SModulePos m{};
    m.bytes[0] = uint8_t(code);
    const int v[4] = {x, y, w, h};
    for (int i = 0; i < 4; ++i) {
        m.bytes[2 + 2 * i] = uint8_t(v[i] >> 8);
        m.bytes[3 + 2 * i] = uint8_t(v[i]);
    }
    return m;
}

// A 64 x 64 card of 32 x 32 modules, right to left in two segments: a 2 x 2
// grid of data groups 0, 1 (left column) and 8, 9 (right column).
void TwoByTwo(CHWParamRcvGeneral& p)
{
    p.maxWidth = 64;
    p.maxHeight = 64;
    p.moduleWidth = 32;
    p.moduleHeight = 32;
    p.splitStyle = 0x01;
}

void Custom(CHWParamRcvGeneral& p, std::initializer_list<SModulePos> list)
{
    p.customModulePosEnabled = 1;
    p.customModulePosCount = int(list.size());
    int i = 0;
    for (const SModulePos& m : list)
        p.customModulePos[i++] = m;
}

} // namespace

// Protects: each data group's byte names the module its cell covers, at the
// physical output the swap table gives it; bytes of other groups, groups
// without an output and bytes past the given length stay as they were.
TEST(RcvCurrentInfo, ExchangeBufferFromCustomPositions)
{
    CHWParamRcvGeneral p;
    TwoByTwo(p);
    Custom(p, {Pos(0x44, 32, 32, 32, 32), Pos(0x22, 32, 0, 32, 32), Pos(0x11, 0, 0, 32, 32), Pos(0x33, 0, 32, 32, 32)});
    p.dataSwap[0] = 9;
    p.dataSwap[9] = 0;
    Bytes buf(128, 0xEE);
    EXPECT_EQ(p.GetCurrentExchangeBuf(buf.data(), 128), 0);
    Bytes want(128, 0xEE);
    want[9] = 0x11; // group 0 (left, top) at output 9
    want[1] = 0x33; // group 1 (left, bottom)
    want[8] = 0x22; // group 8 (right, top)
    want[0] = 0x44; // group 9 (right, bottom) at output 0
    EXPECT_EQ(buf, want);

    std::fill(buf.begin(), buf.end(), 0xEE);
    EXPECT_EQ(p.GetCurrentExchangeBuf(buf.data(), 9), 0);
    want[9] = 0xEE;
    EXPECT_EQ(buf, want);

    // Group 9 has no output: its cell is skipped.
    p.dataSwap[0] = 0x7F;
    std::fill(buf.begin(), buf.end(), 0xEE);
    p.GetCurrentExchangeBuf(buf.data(), 128);
    EXPECT_EQ(buf[0], 0xEE);
    EXPECT_EQ(buf[8], 0x22);

    // A module that spans a cell answers for it; the first by y, then x.
    p.ResetSwapData();
    Custom(p, {Pos(0x33, 0, 32, 32, 32), Pos(0x07, 0, 0, 64, 32), Pos(0x44, 32, 32, 32, 32)});
    std::fill(buf.begin(), buf.end(), 0xEE);
    p.GetCurrentExchangeBuf(buf.data(), 128);
    EXPECT_EQ(buf[0], 0x07);
    EXPECT_EQ(buf[8], 0x07);
    EXPECT_EQ(buf[1], 0x33);
    EXPECT_EQ(buf[9], 0x44);

    // A custom set without records gives 0.
    Custom(p, {});
    p.GetCurrentExchangeBuf(buf.data(), 128);
    EXPECT_EQ(buf[0], 0);
}

// Protects: without custom positions the default list answers (modules
// lying inside a cell); a line direction outside 0..3 and a null buffer
// write nothing.
TEST(RcvCurrentInfo, ExchangeBufferFromDefaultPositions)
{
    CHWParamRcvGeneral p;
    TwoByTwo(p); // physical modules 16 x 16: outputs 2r + k
    Bytes buf(128, 0xEE);
    EXPECT_EQ(p.GetCurrentExchangeBuf(buf.data(), 128), 0);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(buf[1], 4);
    EXPECT_EQ(buf[8], 1);
    EXPECT_EQ(buf[9], 5);
    EXPECT_EQ(buf[2], 0xEE);

    p.lineDir = 4;
    std::fill(buf.begin(), buf.end(), 0xEE);
    EXPECT_EQ(p.GetCurrentExchangeBuf(buf.data(), 128), 0);
    EXPECT_EQ(buf, Bytes(128, 0xEE));
    EXPECT_EQ(p.GetCurrentExchangeBuf(nullptr, 128), hvn::E_BAD_ARG);
}

// Protects: module rectangles move past the void columns before they are
// matched with the cells of the wider card.
TEST(RcvCurrentInfo, ExchangeBufferFollowsVoidLines)
{
    CHWParamRcvGeneral p;
    TwoByTwo(p);
    p.customVoidLineEnabled = 1;
    for (int i = 32; i < 2048; ++i)
        p.voidLineTable[size_t(2048 + i)] = 4;
    ASSERT_EQ(p.GetRcvMaxWidth(), 68);
    Custom(p, {Pos(0x11, 0, 0, 32, 32), Pos(0x22, 32, 0, 32, 32), Pos(0x33, 0, 32, 32, 32), Pos(0x44, 32, 32, 32, 32)});
    Bytes buf(128, 0xEE);
    p.GetCurrentExchangeBuf(buf.data(), 128);
    EXPECT_EQ(buf[0], 0x11);
    EXPECT_EQ(buf[8], 0x22);
    EXPECT_EQ(buf[1], 0x33);
    EXPECT_EQ(buf[9], 0x44);
}

// Protects: on a card wider than 1024 the real-line index is read with all
// 11 bits, so columns from 1024 on do not alias onto the first ones.
TEST(RcvCurrentInfo, ExchangeBufferOnWideCards)
{
    CHWParamRcvGeneral p;
    p.maxWidth = 1200;
    p.maxHeight = 32;
    p.moduleWidth = 600;
    p.moduleHeight = 32;
    p.splitStyle = 0x01;
    ASSERT_TRUE(p.IsSupportLargeLoad());
    Custom(p, {Pos(0x11, 0, 0, 600, 32), Pos(0x22, 600, 0, 600, 32)});
    Bytes buf(128, 0xEE);
    p.GetCurrentExchangeBuf(buf.data(), 128);
    EXPECT_EQ(buf[0], 0x11);
    EXPECT_EQ(buf[8], 0x22);
}
