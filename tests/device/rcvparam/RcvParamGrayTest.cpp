// Grey levels of the parameter set: the depths each driver IC offers and its
// default, a level read back from register images, a level written into
// them, the shown level and grey steps, mask conversions and compensation.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct SNamedRow {
    unsigned value;
    std::vector<const char16_t*> names;
    std::vector<int> ids;
};

// Fixed level masks, transcribed from the chip documentation's table.
const std::vector<SNamedRow> kFixedMasks = {
    {0x8000, {u"SCL8032", u"GW6803", u"LS9901", u"LS9903", u"LS9004", u"LS9936", u"LS9931", u"LS9929C", u"TX1816ZC", u"ICN2053", u"UCS9812", u"MY9373", u"UCS8903", u"LS9960", u"LS9918", u"LS9929", u"LS9961", u"LS9930", u"LS9919", u"LS9917", u"LS9920", u"LS9926", u"LS9935", u"LS9935B", u"LS9928", u"LS9806", u"MY9758", u"MY9748", u"CNS7153", u"ICND2163", u"CNS7253", u"TLC6983", u"HX5031", u"APE5054", u"SM16803", u"SK9813", u"HBS2918", u"MBI6033", u"ICND3100", u"LS9933", u"SK9814", u"HB200B"}, {144, 145, 146, 147}},
    {0xF800, {u"MBI5166", u"MBI5266", u"MBI5124", u"MBI5124N", u"TLC5929", u"DP3263", u"MBI5125", u"MBI5125N", u"MBI5359", u"MBI5759", u"RT5965", u"SM16219"}, {202, 227}},
    {0xF000, {u"HX8864", u"SM16369S", u"CFD555A", u"MBI5353", u"MBI5353B", u"SM16259", u"ICND2112", u"HX8055", u"SM16359", u"MBI5353C/5354", u"MBI5754", u"MBI5264", u"SM16380", u"MBI5850B", u"HX8863/HX8865", u"MBI5265", u"CNS7363"}, {}},
    {0xA000, {u"MBI5050", u"MBI5051", u"SCL8060A2", u"SCL8060A7", u"SCL8080", u"MBI5052", u"MBI5053", u"MBI5152", u"MBI5151", u"SCL8061A3", u"MBI5051B"}, {}},
    {0xFFF0, {u"WDL3600A", u"TM2908", u"LD1512", u"MT1836A"}, {}},
    {0x0800, {u"TLS3001", u"TLC5971", u"TLC5946", u"UCS5603A"}, {}},
    {0x0010, {u"LPD6803"}, {}},
    {0x8800, {u"MBI5040", u"MBI5030"}, {}},
    {0xFE00, {u"SUM2030", u"SUM2032", u"SUM2032D131", u"SUM2031", u"SUM2033", u"SUM2130", u"SUM2131", u"SUM2032D141"}, {}},
    {0x0080, {u"LC8812B"}, {}},
    {0x1C00, {u"ICND2263"}, {}},
    {0xFC00, {u"RT5967"}, {}},
    {0x8200, {u"MBI6023", u"MBI6024", u"MBI6030"}, {}},
    {0xC000, {u"MBI5850"}, {}},
    {0x0001, {u"SM16188"}, {}},
    {0x3800, {u"MBI6328"}, {}},
    {0x2000, {u"FM6128"}, {}},
    {0x00F0, {u"LPD8806"}, {}},
    {0xA880, {u"MY9221", u"MY9291", u"MY9231", u"MY9235", u"C12020", u"TX1812", u"RT7920"}, {}},
    {0x1800, {u"AXS6018"}, {}},
    {0xFF80, {u"MBI5034", u"MBI5041/5042", u"MY9262", u"MY9268", u"MY9269", u"MY9266", u"SM16136", u"MBI5041B/5045", u"MY9366", u"MY9266B", u"SCL8080A2", u"MY9376", u"MBIA043", u"MBI5043", u"MBI5049"}, {}},
    {0x8880, {u"UCS8603"}, {}},
    {0x3000, {u"SM16169S", u"CFD455A"}, {}},
    {0xE000, {u"XM11202G", u"SCL8081B", u"XM10480G"}, {}},
};

// Fixed default levels.
const std::vector<SNamedRow> kFixedDefaults = {
    {16, {u"MBI5034", u"MBI5041/5042", u"MBI5050", u"MBI5051", u"MY9262", u"MY9268", u"SCL8060A2", u"SCL8032", u"SCL8060A7", u"MY9269", u"MY9266", u"SCL8080", u"MBI5052", u"MBI5053", u"SM16136", u"SUM2030", u"MBI5040", u"MBI6023", u"MBI6024", u"MBI6030", u"MBI5152", u"SUM2032", u"SUM2032D131", u"MBI5041B/5045", u"MY9221", u"MY9291", u"MY9231", u"MBI5151", u"SCL8080A3", u"MY9366", u"SUM2031", u"MY9266B", u"SCL8080A2", u"MY9376", u"HX8864", u"MBIA043", u"MBI5043", u"MBI5049", u"MY9235", u"GW6803", u"XM11202G", u"CFD555A", u"GW6808", u"SUM2033", u"SUM2130", u"SUM2131", u"ICN2053", u"UCS9812", u"MY9373", u"UCS8903", u"SM16389", u"MY9758", u"ICN2055", u"ICN2065", u"MBI5359", u"ICN2200", u"MY9748", u"ICND2112", u"MBI5850", u"CNS7153", u"ICND2163", u"MBI5759", u"ICN2076", u"SCL8081", u"CNS7253", u"TLC6983", u"HX5031", u"SUM2032D141", u"APE5054", u"ICND2210", u"SCL8081B", u"SM16803", u"WDL3600A", u"TM2908", u"XM10480G", u"SK9813", u"SM16509/SM16389SF", u"MBI5850B", u"HBS2918", u"MBI6033", u"SM16219", u"LD1512", u"ICND3100", u"SM16609", u"MT1836A", u"SK9814", u"UCS8603", u"HB200B", u"HX8863/HX8865", u"MBI5265", u"ICND2168", u"ICND2260", u"ICND2169", u"CNS7363", u"ICND3065"}, {}},
    {15, {u"MBI5264"}, {}},
    {14, {u"FM6128", u"MBI6328", u"DP5525", u"RT5965", u"CFD455A", u"ICND2263", u"ICND2152"}, {}},
    {13, {u"D8027", u"RT5967", u"AXS6018"}, {}},
    {12, {u"TLS3001", u"TLC5971", u"TLC5946", u"UCS5603A", u"RT7920"}, {}},
    {8, {u"LC8812B"}, {}},
    {7, {u"LPD8806"}, {}},
    {5, {u"LPD6803"}, {}},
    {1, {u"SM16188"}, {}},
};

// Defaults that depend on high refresh (14 or 12) or the compatible chip.
const SNamedRow kDefault14Or12 = {0, {u"Conventional chip", u"Conventional serial(RGB)", u"Conventional serial(R8G8B8)", u"Conventional serial(R16G16B16)", u"SUM2017", u"MY9868", u"MY9862", u"SUM2019", u"DP3246", u"ICN2038S", u"SUM2117", u"ICN2038SN", u"SM16237S", u"SM16237N", u"MY9866", u"SUM2017TD", u"SM16237DS", u"FM6126", u"F6648", u"SM16218N", u"FM6127", u"D2618", u"ICND2100", u"CS2017", u"CS2017N", u"FM6129", u"CFD135A"}, {7}};
const SNamedRow kDefault16Or14 = {0, {u"MBI5153", u"MBI5051B", u"SM16369S", u"MBI5353", u"FM6153/6253", u"MBI5353B", u"SM16259", u"MBI5253", u"MBI5254", u"SM16359", u"SM16169S", u"MBI5353C/5354", u"MBI5754", u"SM16380"}, {202, 227}};
const SNamedRow kDefault16Or8 = {0, {u"TM1812", u"P9813", u"WS2813", u"TM1804", u"TM1826", u"UCS1903", u"UCS1912", u"WS2801", u"C12020", u"TM1905", u"TX1812", u"UCS1903B", u"TM1916", u"HBS1920/1923", u"SM16813P/SCICT2023", u"HBS1510E", u"HKA5831"}, {77}};

int Id(const char16_t* name)
{
    std::string utf8;
    for (const char16_t* c = name; *c; ++c)
        utf8 += char(*c);
    const int index = CHWParamRcvGeneral::FindChipName(utf8.c_str());
    EXPECT_GE(index, 0) << utf8;
    const SChipTypeItem* item = CHWParamRcvGeneral::GetChipType(index);
    return item ? item->id : -1;
}

std::map<int, unsigned> ById(const std::vector<SNamedRow>& rows)
{
    std::map<int, unsigned> out;
    for (const SNamedRow& row : rows) {
        for (const char16_t* n : row.names)
            out[Id(n)] = row.value;
        for (int id : row.ids)
            out[id] = row.value;
    }
    return out;
}

std::vector<int> Ids(const SNamedRow& row)
{
    std::vector<int> out;
    for (const char16_t* n : row.names)
        out.push_back(Id(n));
    out.insert(out.end(), row.ids.begin(), row.ids.end());
    return out;
}

bool Contains(const std::vector<int>& ids, int id)
{
    for (int v : ids)
        if (v == id)
            return true;
    return false;
}

// A parameter set on one chip with high refresh off for the conventional chips.
struct GrayFixture : ::testing::Test {
    CHWParamRcvGeneral p;
    void On(int type, int typeEx = 0)
    {
        p.chipType = uint16_t(type);
        p.chipTypeEx = uint16_t(typeEx);
    }
    uint8_t C(int b) const { return p.GetChipCustom().bytes[b]; }
    uint8_t P(int b) const { return p.GetChipCustomPlus().bytes[b]; }
    void SetC(int b, uint8_t v)
    {
        SChipCustom c = p.GetChipCustom();
        c.bytes[b] = v;
        p.SetChipCustom(c);
    }
    void SetP(int b, uint8_t v)
    {
        SChipCustomPlus c = p.GetChipCustomPlus();
        c.bytes[b] = v;
        p.SetChipCustomPlus(c);
    }
};

} // namespace

// Every chip id 0..319 answers the documented mask (high refresh off where a
// scan method switches it, colour kind 2, no compatible chip).
TEST_F(GrayFixture, MaskOfEveryChipIdMatchesTheTable)
{
    const std::map<int, unsigned> fixed = ById(kFixedMasks);
    const std::vector<int> conventional = {0, 1, 2, 3, 7, Id(u"SUM2017"), Id(u"SUM2019")};
    const SNamedRow scanRow = {0, {u"MY9868", u"MY9862", u"DP3246", u"ICN2038S", u"SUM2117", u"ICN2038SN",
                                   u"SM16237S", u"SM16237N", u"MY9866", u"SUM2017TD", u"SM16237DS", u"FM6126",
                                   u"F6648", u"SM16218N", u"FM6127", u"D2618", u"ICND2100", u"CS2017",
                                   u"CS2017N", u"FM6129", u"CFD135A"}, {}};
    const SNamedRow lampRow = {0, {u"TM1812", u"P9813", u"WS2813", u"TM1804", u"TM1826", u"UCS1903", u"UCS1912",
                                   u"WS2801", u"TM1905", u"GS8208", u"UCS1903B", u"TM1916", u"HBS1920/1923",
                                   u"SM16813P/SCICT2023", u"HBS1510E", u"HKA5831"}, {77}};
    const SNamedRow mbiRow = {0, {u"MBI5153", u"FM6153/6253", u"MBI5253", u"MBI5254"}, {}};
    const std::vector<int> scanIds = Ids(scanRow);
    const std::vector<int> lampIds = Ids(lampRow);
    const std::vector<int> mbiIds = Ids(mbiRow);
    const int d8027 = Id(u"D8027");
    const int sum2028 = Id(u"SUM2028");

    p.scanMethod = 0;
    p.colorKind = 2;
    for (int id = 0; id < 320; ++id) {
        if (id == sum2028)
            continue; // depends on the line timing; its own test
        On(id);
        unsigned expected = 0;
        if (fixed.count(id))
            expected = fixed.at(id);
        else if (Contains(conventional, id))
            expected = 0xFFF0;
        else if (Contains(scanIds, id))
            expected = p.IsHighRefreshValid() ? 0xFF00 : 0xFFF0;
        else if (Contains(lampIds, id))
            expected = 0x0080;
        else if (Contains(mbiIds, id))
            expected = 0x3000;
        else if (id == d8027)
            expected = 0x7800;
        if (id > 302)
            expected = 0;
        EXPECT_EQ(p.GetSupporttedGray(), expected) << "chip id " << id;
    }
}

// The conditional rows: colour kind, high refresh, scan method, compatible
// chip and the high-refresh style flags.
TEST_F(GrayFixture, ConditionalMasks)
{
    struct SCase {
        int type, typeEx, scanMethod, colorKind;
        uint32_t hrStyle;
        unsigned mask;
    };
    const SCase cases[] = {
        {0, 0, 0, 0, 0, 0x00FF},      // conventional, single/double colour: 1-8
        {1, 0, 2, 1, 0, 0x00FF},
        {0, 0, 0, 2, 0, 0xFFF0},      // high refresh off: 5-16
        {0, 0, 2, 2, 0, 0xFF00},      // high refresh on: 9-16
        {2, 0, 0, 0, 0, 0xFFF0},      // the final rule holds only for ids 0 and 1
        {Id(u"SUM2017"), 0, 2, 2, 0, 0xFE00},
        {7, 0, 0, 2, 0, 0xFFF0},
        {Id(u"MY9868"), 0, 2, 2, 0, 0xF800},  // not PWM, scan method 2
        {Id(u"MY9868"), 0, 1, 2, 0, 0xFF00},
        {Id(u"MY9868"), 0, 0, 2, 0, 0xFFF0},
        {Id(u"TM1812"), 66, 2, 2, 0, 0x8000},
        {Id(u"TM1812"), 70, 2, 2, 0, 0x8000},
        {Id(u"TM1812"), 0, 2, 2, 0, 0x0080},
        {Id(u"MBI5153"), 208, 2, 2, 0, 0xF000},
        {Id(u"MBI5153"), 258, 2, 2, 0, 0xA000},
        {Id(u"MBI5153"), 0, 2, 2, 0, 0x3000},
        {Id(u"D8027"), 0, 2, 2, 0x10, 0x1E80},
        {Id(u"D8027"), 0, 2, 2, 0x0F, 0x7800},
    };
    for (const SCase& c : cases) {
        On(c.type, c.typeEx);
        p.scanMethod = uint8_t(c.scanMethod);
        p.colorKind = uint8_t(c.colorKind);
        p.hrStyleFlags = c.hrStyle;
        EXPECT_EQ(p.GetSupporttedGray(), c.mask) << "chip " << c.type << " ex " << c.typeEx << " method "
                                                 << c.scanMethod << " kind " << c.colorKind;
    }
}

// The SUM2028 mask grows with the number of whole scans in a 16.7 ms frame.
TEST_F(GrayFixture, Sum2028MaskFollowsScansPerFrame)
{
    On(Id(u"SUM2028"));
    p.luminanceLevelDec = 0;
    p.scanMode = 1;
    const int s = p.GetCardScanLen() / p.GetSplitSegment();
    ASSERT_GT(s, 0);
    // T = s x (c / 125000) x 16 ms per scan with one scan line; pick c for k.
    struct SCase {
        double scansWanted;
        unsigned mask;
    };
    for (const SCase& c : {SCase{1.5, 0x0380}, SCase{2.5, 0x0780}, SCase{5, 0x0F80}, SCase{10, 0x1F80},
                           SCase{20, 0x3F80}, SCase{40, 0x7F80}, SCase{100, 0xFF80}}) {
        const double clock = 16.7 / c.scansWanted / (double(s) * 16.0) * 125000.0;
        if (clock < 1.0 || clock > 65535.0)
            continue;
        p.serialClockFrequency = uint16_t(clock);
        const float T = float(double(s) * (p.serialClockFrequency / 125000.0) * 16.0);
        const int k = int(16.7 / double(T));
        SCOPED_TRACE(k);
        EXPECT_EQ(p.GetSupporttedGray(), c.mask) << "clock " << p.serialClockFrequency;
    }
    // No scan line at all: the widest mask, no division by zero.
    p.scanMode = 0;
    EXPECT_EQ(p.GetSupporttedGray(), 0xFF80u);
}

// Default level of every chip id 0..319 (stored level 12, high refresh off).
TEST_F(GrayFixture, DefaultOfEveryChipIdMatchesTheTable)
{
    const std::map<int, unsigned> fixed = ById(kFixedDefaults);
    const std::vector<int> d14or12 = Ids(kDefault14Or12);
    const std::vector<int> d16or14 = Ids(kDefault16Or14);
    const std::vector<int> d16or8 = Ids(kDefault16Or8);
    p.scanMethod = 0;
    p.colorKind = 2;
    for (int id = 0; id < 320; ++id) {
        On(id);
        p.grayLevel = 12;
        unsigned expected = 0;
        if (fixed.count(id)) {
            expected = fixed.at(id);
        } else if (Contains(d14or12, id)) {
            expected = p.IsHighRefreshValid() ? 14 : 12;
        } else if (Contains(d16or14, id)) {
            expected = 14;
        } else if (Contains(d16or8, id)) {
            expected = 8;
        } else {
            const unsigned long mask = p.GetSupporttedGray();
            expected = 12;
            if (mask != 0 && !(mask & (1ul << 11))) {
                for (int level = 20; level >= 1; --level)
                    if (mask & (1ul << (level - 1))) {
                        expected = unsigned(level);
                        break;
                    }
            }
        }
        EXPECT_EQ(p.GetDefaultGray(), expected) << "chip id " << id;
    }
    // Conditional defaults by the compatible chip and high refresh.
    On(Id(u"MBI5153"), 208);
    EXPECT_EQ(p.GetDefaultGray(), 16);
    On(Id(u"MBI5353"), 258);
    EXPECT_EQ(p.GetDefaultGray(), 16);
    On(Id(u"TM1812"), 70);
    EXPECT_EQ(p.GetDefaultGray(), 16);
    On(0);
    p.scanMethod = 2;
    EXPECT_EQ(p.GetDefaultGray(), 14);
    // Derived defaults clamp the stored level first.
    On(Id(u"MBI5125"));
    p.grayLevel = 0;
    EXPECT_EQ(p.GetDefaultGray(), 16); // 1 is not offered: the highest level
    On(305);
    p.grayLevel = 25;
    EXPECT_EQ(p.GetDefaultGray(), 20); // empty mask: the clamped level
}

// An unsupported stored level becomes the chip's default on the next read.
TEST_F(GrayFixture, InvalidStoredLevelBecomesTheDefault)
{
    On(Id(u"ICN2053"));
    for (int stored : {0, 21, 12}) {
        p.grayLevel = uint8_t(stored);
        EXPECT_EQ(p.GetGrayLevel(), 16) << stored;
        EXPECT_EQ(p.grayLevel, 16);
    }
}

// Chips whose registers fix the depth read it back after the mask check.
TEST_F(GrayFixture, LevelReadBackFromRegisters)
{
    // SCL8080A3: EX bits 0-1 = 1 give 17, outside its own mask; 3 keeps the level.
    On(Id(u"SCL8080A3"));
    p.SetChipCustomEX(SChipCustomEX{0x01});
    p.grayLevel = 14;
    EXPECT_EQ(p.GetGrayLevel(), 17);
    p.SetChipCustomEX(SChipCustomEX{0x03});
    p.grayLevel = 17;
    EXPECT_EQ(p.GetGrayLevel(), 16); // kept, after the mask check made it the default

    // RT5967: bits 5-6 = 1 give 14, bit 3 adds 2.
    On(Id(u"RT5967"));
    SetC(3, 0x08 | (1 << 5));
    EXPECT_EQ(p.GetGrayLevel(), 16);
    SetC(3, 2 << 5);
    EXPECT_EQ(p.GetGrayLevel(), 11);

    // ICN2055: N = P21 x (P5 + 1) x 4, capped at 65536; N = 0 gives level 0.
    On(Id(u"ICN2055"));
    SetP(21, 128);
    SetP(5, 0x7F);
    EXPECT_EQ(p.GetGrayLevel(), 16);
    SetP(21, 255);
    EXPECT_EQ(p.GetGrayLevel(), 16);
    SetP(21, 16);
    SetP(5, 0x80 | 15); // bit 7 is not part of the count: 16 x 16 x 4
    EXPECT_EQ(p.GetGrayLevel(), 10);
    SetP(21, 0);
    EXPECT_EQ(p.GetGrayLevel(), 0);
    EXPECT_EQ(p.grayLevel, 0);

    // ICND2168: at most 13; CNS7363 by thresholds.
    On(Id(u"ICND2168"));
    SChipGrobalConfig g{};
    uint8_t gb[6] = {0, 0, 0, 255, 0, 0};
    std::memcpy(&g, gb, sizeof(g));
    p.SetChipGrobalConfig(g);
    SetC(7, 0x7F);
    EXPECT_EQ(p.GetGrayLevel(), 13);
    On(Id(u"ICND2169"));
    EXPECT_EQ(p.GetGrayLevel(), 17);
    On(Id(u"CNS7363"));
    SetC(14, 64);
    SetC(3, 31); // 64 x 32 x 4 = 8192
    EXPECT_EQ(p.GetGrayLevel(), 14);

    // HX8863/HX8865 read Plus byte 1, HX8864 Plus byte 5.
    On(Id(u"HX8863/HX8865"));
    SetP(1, 0xC0);
    SetP(5, 0x40);
    EXPECT_EQ(p.GetGrayLevel(), 13);
    On(Id(u"HX8864"));
    EXPECT_EQ(p.GetGrayLevel(), 15);

    // ICND2152: a = 128, b = 512 give 2^16.
    On(Id(u"ICND2152"));
    SetP(0, 0);
    SetP(1, 3 << 4);
    EXPECT_EQ(p.GetGrayLevel(), 16);
}

// MBI5264: a full depth with the extra bit set clears that bit in three
// Plus bytes; otherwise the extra bit adds one level.
TEST_F(GrayFixture, Mbi5264ClearsItsExtraBit)
{
    On(Id(u"MBI5264"));
    SetP(18, 0x81);
    SetP(20, 0x82);
    SetP(22, 0x83);
    SetC(3, 0);
    SetC(8, 0);
    EXPECT_EQ(p.GetGrayLevel(), 16);
    EXPECT_EQ(P(18), 0x01);
    EXPECT_EQ(P(20), 0x02);
    EXPECT_EQ(P(22), 0x03);

    SetP(18, 0x80);
    SetC(8, 0x40); // t = 14, f = 1
    EXPECT_EQ(p.GetGrayLevel(), 15);
    EXPECT_EQ(P(18), 0x80);

    // Writing 13 with the extra bit set clears it and writes t = 3.
    p.SetGrayLevel(13);
    EXPECT_EQ(P(18) & 0x80, 0);
    for (int b : {3, 5, 7})
        EXPECT_EQ(C(b) & 0x80, 0x80) << b;
    for (int b : {8, 10, 12})
        EXPECT_EQ(C(b) & 0x40, 0x40) << b;
}

// A chosen level reaches the register bits of its chip.
TEST_F(GrayFixture, SetGrayLevelWritesRegisters)
{
    On(Id(u"MBI5759"));
    SetP(1, 0x8F);
    p.SetGrayLevel(14);
    EXPECT_EQ(P(1), 0x8F | (2 << 4));
    p.SetGrayLevel(13);
    EXPECT_EQ(P(1), 0x8F | (3 << 4));

    On(Id(u"MBI5254"));
    p.SetGrayLevel(13);
    for (int b : {3, 5, 7})
        EXPECT_EQ(C(b) & 0x80, 0x80);
    p.SetGrayLevel(14);
    for (int b : {3, 5, 7})
        EXPECT_EQ(C(b) & 0x80, 0);

    On(Id(u"MBI6328"));
    SetP(0, 0);
    p.SetGrayLevel(12);
    EXPECT_EQ(P(0), 2 << 5);
    p.SetGrayLevel(15); // not a level of the chip: nothing written
    EXPECT_EQ(P(0), 2 << 5);

    On(Id(u"ICND2112"));
    p.SetGrayLevel(15);
    for (int b : {2, 4, 6})
        EXPECT_EQ((C(b) >> 5) & 3, 2);
    EXPECT_EQ(p.GetGrayLevel(), 15);

    // MBI5353: scan count into the global record, the level's negative low bits.
    On(Id(u"MBI5353"));
    p.scanMode = 16;
    p.grayLevel = 14;
    p.SetRegisterGray();
    const SChipGrobalConfig g = p.GetChipGrobalConfig();
    uint8_t gb[6];
    std::memcpy(gb, &g, sizeof(gb));
    EXPECT_EQ(gb[0] & 0x03, 1);
    EXPECT_EQ((gb[1] >> 5) & 7, 7);
    EXPECT_EQ((gb[0] >> 4) & 3, 2);

    // D8027: with style bit 4, 16 - g spread over three Plus bytes.
    On(Id(u"D8027"));
    p.hrStyleFlags = 0x10;
    p.SetGrayLevel(11); // t = 5
    EXPECT_EQ(P(12) & 2, 2);
    EXPECT_EQ(P(6) & 2, 0);
    EXPECT_EQ(P(0) & 2, 2);
    p.hrStyleFlags = 0;
    p.SetGrayLevel(11);
    EXPECT_EQ(P(6) & 2, 2);
}

// RT5967: the stored level reaches the registers and reads back unchanged.
TEST_F(GrayFixture, Rt5967WritesTheNewLevel)
{
    // Bit 3 clear reaches 11..14, bit 3 set (2 more) 13..16.
    On(Id(u"RT5967"));
    for (uint8_t bit3 : {uint8_t(0), uint8_t(0x08)}) {
        SetC(3, bit3);
        const int first = bit3 ? 13 : 11;
        for (int level = first; level < first + 4; ++level) {
            p.SetGrayLevel(uint8_t(level));
            EXPECT_EQ(p.GetGrayLevel(), level) << level << " bit 3 " << int(bit3);
        }
    }
    // With bit 3 set, 14 is bits 0 plus 2.
    SetC(3, 0x08);
    p.SetGrayLevel(14);
    EXPECT_EQ((C(3) >> 5) & 3, 0);
    for (int b : {5, 7})
        EXPECT_EQ((C(b) >> 5) & 3, 0);
    EXPECT_EQ(p.GetGrayLevel(), 14);
}

// With the normal scan method the effective level is one less than stored
// and the shown grey steps add it back.
TEST_F(GrayFixture, NormalScanMethodLowersTheLevel)
{
    On(Id(u"MBI5124"));
    p.grayLevel = 14;
    p.normalScanMethodOn = 1;
    EXPECT_EQ(p.GetGrayLevel(), 13);
    EXPECT_EQ(p.grayLevel, 14);
    EXPECT_EQ(p.GetShowGrayValue(), 1 << 14);
    p.normalScanMethodOn = 0;
    EXPECT_EQ(p.GetGrayLevel(), 14);
    EXPECT_EQ(p.GetShowGrayValue(), 1 << 14);
}

// The shown level is widened with high refresh, except for customer 17, the
// single-colour kinds and the listed chips.
TEST_F(GrayFixture, ShownLevel)
{
    On(0);
    p.scanMethod = 2;
    p.colorKind = 2;
    const int widened[][2] = {{9, 10}, {13, 14}, {14, 16}, {15, 18}, {16, 20}, {17, 17}};
    for (const auto& w : widened)
        EXPECT_EQ(p.GetShowGrayLevel(w[0]), w[1]) << w[0];

    const int oldCustomer = CHWParamRcvGeneral::m_customID;
    CHWParamRcvGeneral::m_customID = 17;
    EXPECT_EQ(p.GetShowGrayLevel(14), 14);
    CHWParamRcvGeneral::m_customID = oldCustomer;

    p.colorKind = 1;
    EXPECT_EQ(p.GetShowGrayLevel(14), 14);
    p.colorKind = 2;
    p.scanMethod = 0; // high refresh off
    EXPECT_EQ(p.GetShowGrayLevel(14), 14);

    On(Id(u"SUM2017"));
    p.scanMethod = 2;
    EXPECT_EQ(p.GetShowGrayLevel(14), 14);
    On(Id(u"SM16188"));
    EXPECT_EQ(p.GetShowGrayLevel(9), 1);
    for (const char16_t* name : {u"ICND2168", u"CNS7363", u"ICN2055", u"XM11202G", u"ICND2263", u"ICND2112"}) {
        On(Id(name));
        EXPECT_EQ(p.GetShowGrayLevel(12), 16);
    }
    On(Id(u"HX8864"));
    EXPECT_EQ(p.GetShowGrayLevel(13), 13);
    p.gammaCalcMethod = 2;
    EXPECT_EQ(p.GetShowGrayLevel(13), 16);
}

// MY9758 grey steps from its registers and GCLK; without a usable GCLK the
// level rule applies.
TEST_F(GrayFixture, My9758GreySteps)
{
    On(Id(u"MY9758"));
    p.grayLevel = 16;
    p.lockRefresh = 0;
    // v = 1024 + 30 = 1054; A = 3333333; A / 200 / 1054 = 15; trunc(ln 15) = 2.
    p.gClock = 200;
    EXPECT_EQ(p.GetShowGrayValue(), 1 << 14);
    p.gClock = 20; // C = 17, capped at 16
    EXPECT_EQ(p.GetShowGrayValue(), 1 << 16);
    p.gClock = 0;
    EXPECT_EQ(p.GetShowGrayValue(), 1 << p.GetShowGrayLevel(16));
    p.gClock = 255;
    SetC(2, 31 << 2); // v x 32: the quotient is 0
    EXPECT_EQ(p.GetShowGrayValue(), 1 << p.GetShowGrayLevel(16));
}

// ICN2055 steps: N itself outside 4096..65536, else the next power of two.
TEST_F(GrayFixture, Icn2055GreySteps)
{
    On(Id(u"ICN2055"));
    SetP(21, 10);
    SetP(5, 9); // 400
    EXPECT_EQ(p.GetShowGrayValue(), 400);
    SetP(21, 100);
    SetP(5, 19); // 8000
    EXPECT_EQ(p.GetShowGrayValue(), 8192);
    On(Id(u"SCL8080A3"));
    p.SetChipCustomEX(SChipCustomEX{0x02});
    EXPECT_EQ(p.GetShowGrayValue(), 1 << 18);
}

// Mask conversions report a value outside their range.
TEST(GrayMasks, Conversions)
{
    tqtest::AssertCapture capture;
    EXPECT_EQ(CHWParamRcvGeneral::GrayLevelToBitMask(1), 1ul);
    EXPECT_EQ(CHWParamRcvGeneral::GrayLevelToBitMask(20), 0x80000ul);
    EXPECT_TRUE(capture.Reports().empty());
    EXPECT_EQ(CHWParamRcvGeneral::GrayLevelToBitMask(0), 0ul);
    EXPECT_EQ(CHWParamRcvGeneral::GrayLevelToBitMask(21), 0ul);
    ASSERT_EQ(capture.Reports().size(), 2u);
    EXPECT_EQ(capture.Reports()[0].expression, "levlel>=1 && levlel<=20");

    EXPECT_EQ(CHWParamRcvGeneral::BitMaskToGrayLevel(0x8000), 16);
    EXPECT_EQ(CHWParamRcvGeneral::BitMaskToGrayLevel(0x1), 1);
    EXPECT_EQ(CHWParamRcvGeneral::BitMaskToGrayLevel(0x8001), 16);
    ASSERT_EQ(capture.Reports().size(), 3u);
    EXPECT_EQ(capture.Reports()[2].expression, "0");
    EXPECT_EQ(capture.Reports()[2].file, "HWParamRcvGeneral");
}

// Sixteen 4-bit compensation values, clamped, in alternating nibbles.
TEST(GrayCompensation, NibblesAndRange)
{
    CHWParamRcvGeneral p;
    p.SetGrayCompensation(3, 20);
    EXPECT_EQ(p.grayCompensation[1], 0xF0);
    p.SetGrayCompensation(2, 5);
    EXPECT_EQ(p.grayCompensation[1], 0xF5);
    p.SetGrayCompensation(2, -3);
    EXPECT_EQ(p.GetGrayCompensation(2), 0);
    EXPECT_EQ(p.GetGrayCompensation(3), 15);
    p.SetGrayCompensation(16, 7);
    p.SetGrayCompensation(-1, 7);
    EXPECT_EQ(p.GetGrayCompensation(16), 0);
    EXPECT_EQ(p.GetGrayCompensation(-1), 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(p.grayCompensation[i], i == 1 ? 0xF0 : 0) << i;
}
