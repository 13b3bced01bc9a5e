// Whole basic parameter packs of six chips against byte images written
// field by field from the pack's layout, with the CRC-32 checked by zlib.
#include "BasicPackSupport.h"
#include "support/ChipParamSet.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

using tqtest::ChipParamSet;

namespace {

struct PackField {
    size_t at;
    std::vector<uint8_t> bytes;
};

// One set for every golden: module 64 x 32 rows first, scan 16, clock code
// 10, grey 14, close time 1000 split 0.1 / 0.2 / 0.3, the pack's option
// bytes at telling values, register blocks all zero.
ChipParamSet GoldenSet(int chip)
{
    ChipParamSet s;
    s.Chip(chip).Scan(16).Clock(10).Gray(14).Module(64, 32).LineDir(0);
    CHWParamRcvGeneral& p = *s;
    p.luminanceLevelDec = 1000;
    p.blankingOpenRatio = 0.1f;
    p.blankingTailRatio = 0.2f;
    p.blankingShiftRatio = 0.3f;
    SBasicPackOptions& o = s.PackOptions();
    o.optionM = 0x48;
    o.optionA = 0x16;
    o.optionB = 0x17;
    o.optionO1 = 0x2A;
    o.optionO2 = 0x38;
    o.optionH = 0x49;
    o.optionB2 = 0xDB;
    o.optionD = 0x1D;
    o.splitOption = 0x28;
    o.optionE = 1;
    o.optionS = 1;
    o.groupFlag = 1;
    o.groupL1 = 0xFB;
    o.groupL2 = 2;
    o.groupWord1 = 0x0103;
    o.groupWord2 = 0x0207;
    p.basicWord60 = 0x87868584;
    p.colorKindBytes[0] = 0xA9;
    p.serialClockHalf = 5;
    p.serialClockShadow = 10;
    p.grayCompensation[0] = 0x21;
    p.grayCompensation[1] = 0x43;
    p.SetIsIncreaseRefresh(1);
    p.SetHubType(3);
    p.forHwTest = SForHwTest{{0x88, 0x89, 0x8A, 0x8B}};
    return s;
}

std::vector<uint8_t> ByteRange(int first, int count)
{
    std::vector<uint8_t> v;
    for (int i = 0; i < count; ++i)
        v.push_back(uint8_t(first + i));
    return v;
}

// Fields every golden shares (the set's defaults: physical module 16 x 16,
// largest card 64 x 64, identity output mapping, colour sources 2 1 0 3,
// T0-T2 0xFF, scan method 2, one segment, decoding type word 1).
std::vector<PackField> CommonFields()
{
    return {
        {0x00, {0x05}},                    // kind (caller)
        {0x04, {0xA8}},                    // constant
        {0x05, {0xFF, 0xFF, 0xFF}},        // option bytes T0, T1, T2
        {0x08, {0x20, 0x40}},              // rows first: height 32, width 64
        {0x0A, {0x01}},                    // modules in the line direction
        {0x0B, {0x10}},                    // scan 16
        {0x0D, {0x00, 0x0A}},              // serial clock code 10
        {0x0F, {0x00, 0x80}},              // one scan line: 64 x 32 / 16 = 128
        {0x11, {0x00, 0x80}},              // card scan length 128
        {0x14, {0xC6}},                    // colour swap of sources 2 1 0 3: 2 | 1 << 2 | 3 << 6
        {0x16, {0x16, 0x17}},              // option bytes A, B
        {0x1A, {0x03, 0xE8}},              // close time 1000
        {0x1C, {0x02}},                    // option E set, decoding type word 1
        {0x1D, {0x1D}},                    // low byte of option word D
        {0x1E, {0x80}},                    // marker (caller)
        {0x22, {0x02}},                    // (P1 ^ 1) x 2 with every P and Q 0
        {0x26, {0x02}},                    // scan method 2
        {0x28, {0x28}},                    // byte after the split style
        {0x29, {0x01}},                    // module count / 1 segment
        {0x2A, {0x2A}},                    // option O1
        {0x2C, {0x21, 0x43}},              // grey compensation pair
        {0x30, {0x00, 0x05, 0x00, 0x0A}},  // clock words W1 5, W2 10
        {0x37, {0x2B}},                    // virtual red current (default 43)
        {0x38, {0x38}},                    // option O2
        {0x3C, {0x04}},                    // option S set, no customer 13
        {0x3D, {0x00, 0x80}},              // card scan length / 1 segment
        {0x3F, {0x00, 0x40}},              // largest width 64 / 1 segment
        {0x46, {0x10, 0x10}},              // module block counts 16, 16
        {0x48, {0x48, 0x49}},              // option M, option H
        {0x4A, {0x01}},                    // module input count
        {0x4B, {0x03}},                    // HUB type
        {0x4C, {0x00, 0x64, 0x00, 0xD2, 0x01, 0xEA, 0x00, 0xC8}},  // 100, 0.3 x 700 = 210, 490, 200
        {0x54, ByteRange(16, 16)},             // output mapping 16-31
        {0x64, ByteRange(0, 16)},              // output mapping 0-15
        {0x84, {0x84, 0x85, 0x86, 0x87}},  // K0-K3
        {0x88, {0x88, 0x89, 0x8A, 0x8B}},  // hardware-test record
        {0x8C, {0x00, 0x40, 0x00, 0x40}},  // largest width and height 64
        {0x90, {0x01}},                    // constant
        {0x91, {0x01}},                    // SL9736 chip count
        {0x92, {0x02, 0x00}},              // port data width 16 x 32 rows
        {0xA9, {0xA9}},                    // option G2
        {0xB4, ByteRange(32, 32)},             // output mapping 32-63
        {0xDB, {0xDB}},                    // option B2
        {0xF8, {0x49, 0x03, 0x07, 0xFB}},  // group L: (2 x 2 | 1) + 1 x 4 + 2 x 32, words' low bytes, L1
        {0xFE, {0x02}},                    // increased refresh
    };
}

struct GoldenPack {
    int chip;
    std::vector<PackField> fields;       // beside the common ones (a later field wins)
    std::vector<size_t> lateBytes;   // written after the CRC
};

std::vector<GoldenPack> GoldenPacks()
{
    return {
        {0,
         {
             {0x0C, {0x0E}},              // grey 14
             {0x18, {0x00, 0x05}},        // high refresh (scan method 2): 40 ns x 0.125
             {0x34, {0x2B, 0x2B, 0x2B}},  // currents (default 43)
         },
         {}},
        {17,  // MBI5050
         {
             {0x0C, {0x0E}},
             {0x18, {0x00, 0x01}},        // brightness step word 1
             {0x1F, {0x11}},              // chip code 17
             {0x76, {0x17, 0x00, 0x17, 0x00, 0x17}},  // s(8) = 7, bit 4 for grey 14
         },
         {0x1F}},
        {133,  // ICN2053
         {
             {0x0C, {0x10}},              // 16-bit sending
             {0x18, {0x00, 0x01}},
             {0x1F, {0x85}},              // chip code 133
             {0x76, {0x0F, 0x30, 0x0F, 0x00, 0x0F}},  // s(32) = 15; byte 0x77 bits 4-5 = 3
             {0x9F, {0x00, 0x8A, 0x00, 0x8A}},        // GCLK counts 138 for C3 bits 4-5 = 3
         },
         {0x1F}},
        {295,  // MBI5265
         {
             {0x0C, {0x10}},              // grey of the set (16)
             {0x18, {0x00, 0x01}},
             {0x1A, {0x14, 0x23}},        // register-defined close time for 1000: 5155
             {0x1F, {0xFE}},              // chip above 255
             {0x34, {0x2B, 0x2B, 0x2B}},
             {0x9C, {0x00, 0x05}},        // control time: ceil(0.125 x 10 x 1 x (0 + 4)) = 5
             {0x9F, {0x10, 0x00, 0x10, 0x00}},        // GCLK count 4096 of the set
             {0xAE, {0x0B, 0x0C, 0x0E, 0x0F, 0x10, 0x11}},  // register indexes
             {0xD8, {0x16, 0x09, 0x0A}},
             {0xE3, {0x18, 0x12, 0x13, 0x14}},
             {0xEB, {0x01, 0x27}},        // chip type 295
             {0xFF, {0x19}},
         },
         {0x1F, 0xEB, 0xEC}},
        {180,  // SM16188
         {
             {0x0C, {0x01}},              // grey of the set (1)
             {0x18, {0x00, 0x05}},        // high refresh
             {0x1F, {0xB4}},              // chip code 180
             {0x21, {0x01}},              // direction 0 with bit 0 inverted
             {0x34, {0x2B, 0x2B, 0x2B}},
         },
         {0x1F}},
        {309,  // ICND3065, no entry in the chip-code table
         {
             {0x0C, {0x0D}},              // grey of the set (13)
             {0x18, {0x00, 0x01}},
             {0x1F, {0xFE}},
             {0x34, {0x2B, 0x2B, 0x2B}},
             {0x74, {0x00, 0x0A}},        // clock field: clock 10
             {0x9F, {0x00, 0x03, 0x00, 0x03}},  // line DCLK count of the set's register list (3)
             {0xAC, {0x08, 0x00}},        // chip count 8, low byte first
             {0xEB, {0x01, 0x35}},        // chip type 309
         },
         {0x1F, 0xEB, 0xEC}},
    };
}

std::string Hex(const std::vector<uint8_t>& bytes)
{
    std::string out;
    char buf[8];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%02X%s", bytes[i], i % 16 == 15 ? "\n" : " ");
        out += buf;
    }
    return out;
}

} // namespace

TEST(BasicParamPackGolden, SixChips)
{
    for (const GoldenPack& g : GoldenPacks()) {
        SCOPED_TRACE(g.chip);
        ChipParamSet s = GoldenSet(g.chip);
        // The values the comments name as the set's own.
        if (g.chip == 295) {
            EXPECT_EQ(s->GetRcvtCloseTimeBySpecialMethod(1000), 5155);
            int scramble = 0, gclk = 0;
            s->GetChipScrambleAndGclk(scramble, gclk);
            EXPECT_EQ(gclk, 4096);
        }
        if (g.chip == 309) {
            EXPECT_EQ(s->GetICND3065RegData().GetLineDclkCount(), 3);
            EXPECT_EQ(s->GetChipNumber(), 8u);
        }

        std::vector<uint8_t> expected(260, 0);
        const std::vector<PackField> common = CommonFields();
        for (const std::vector<PackField>* list : {&common, &g.fields})
            for (const PackField& f : *list)
                std::copy(f.bytes.begin(), f.bytes.end(), expected.begin() + long(f.at));
        // The CRC covers the record as it was before the late fields.
        std::vector<uint8_t> beforeLate = expected;
        for (size_t at : g.lateBytes)
            beforeLate[at] = 0;
        const uint32_t crc = uint32_t(crc32(0L, beforeLate.data() + 4, 252));
        for (int i = 0; i < 4; ++i)
            expected[256 + size_t(i)] = uint8_t(crc >> (8 * i));

        const std::vector<uint8_t> pack = tqtest::BasicPackOf(s.Get());
        EXPECT_EQ(pack, expected) << "built:\n" << Hex(pack) << "\nexpected:\n" << Hex(expected);
    }
}
