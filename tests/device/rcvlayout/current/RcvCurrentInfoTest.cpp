#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/ResultCodes.h"
#include "rcvlayout/RcvCurrentInfo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Block(const CHWParamRcvGeneral& p)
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

// Protects: the exchange buffer answers "not offered" and leaves the buffer
// alone while the module geometry it reads is not part of the parameter set.
TEST(RcvCurrentInfo, ExchangeBufferNotOfferedYet)
{
    CHWParamRcvGeneral p;
    Bytes buf(128, 0xEE);
    EXPECT_EQ(p.GetCurrentExchangeBuf(buf.data(), 128), hvn::E_NOT_OFFERED);
    EXPECT_EQ(buf, Bytes(128, 0xEE));
}
