// The register lists of the ICND3065, XM11202G/XM10480G and ICND2260: their
// defaults, options, derived values and stored blocks.
#include "TQHVNDevice/ChipRegData.h"

#include "support/AssertCapture.h"
#include "ExpectedRegDefaults.h"
#include "TQHVNDevice/ResultCodes.h"

#include <gtest/gtest.h>

#include <climits>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Cuts the text at each separator, trims spaces at both ends and drops parts that are empty or
// blank, so "1-3, 7," gives "1-3" and "7". Only the space character is trimmed, not tabs or line
// breaks. The parsers of the expected lists below are built on it.
std::vector<std::string> splitOn(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, sep);) {
        const size_t b = part.find_first_not_of(' ');
        const size_t e = part.find_last_not_of(' ');
        // A blank part has no first non-space character. Skipping it keeps empty strings away from
        // std::stoi, which would throw on them.
        if (b != std::string::npos)
            parts.push_back(part.substr(b, e - b + 1));
    }
    return parts;
}

// "a-b" or "a" as the list of numbers it names.
std::vector<int> numberRange(const std::string& text)
{
    // The numbers are decimal and must not be negative: the first dash is taken as the range sign,
    // so "-5" would leave an empty lower bound and std::stoi would throw. "4-6" gives 4, 5, 6, and
    // a range written backwards gives nothing.
    const size_t dash = text.find('-');
    const int lo = std::stoi(text.substr(0, dash));
    const int hi = dash == std::string::npos ? lo : std::stoi(text.substr(dash + 1));
    std::vector<int> out;
    for (int i = lo; i <= hi; ++i)
        out.push_back(i);
    return out;
}

// The expected XM list as (address, value) pairs.
std::vector<std::pair<int, int>> xmList(const char* text)
{
    // A vector and not a map, because the test compares position by position: order counts, and a
    // repeated address would be kept.
    std::vector<std::pair<int, int>> list;
    for (const std::string& item : splitOn(text, ',')) {
        const size_t eq = item.find('=');
        // Both sides are hexadecimal, so "C0A1=28" becomes 0xC0A1 and 0x28. An item needs its '=':
        // without one, both halves would be parsed from the whole text.
        list.emplace_back(std::stoi(item.substr(0, eq), nullptr, 16), std::stoi(item.substr(eq + 1), nullptr, 16));
    }
    return list;
}

// The expected ICND3065 words, in ascending register order.
std::map<int, uint32_t> icnd3065Words()
{
    // Each word holds the register number in its lowest byte and the values of colours 0, 1 and 2
    // in the three bytes above it. The map's key order gives the ascending order that the default
    // list is compared with.
    std::map<int, uint32_t> words;
    for (const std::string& r : splitOn(expected::kICND3065Zero, ','))
        for (int reg : numberRange(r))
            words[reg] = uint32_t(reg);
    // Registers whose three colours share one value. Register numbers are decimal and the value is
    // hexadecimal: register 7 with 0x40 becomes 0x40404007.
    for (const std::string& item : splitOn(expected::kICND3065Equal, ';')) {
        const size_t colon = item.find(':');
        const uint32_t v = uint32_t(std::stoi(item.substr(colon + 1), nullptr, 16));
        for (int reg : numberRange(item.substr(0, colon)))
            words[reg] = uint32_t(reg) | (v << 8) | (v << 16) | (v << 24);
    }
    for (const std::string& item : splitOn(expected::kICND3065Different, ';')) {
        const size_t colon = item.find(':');
        const std::vector<std::string> bytes = splitOn(item.substr(colon + 1), ' ');
        const int reg = std::stoi(item.substr(0, colon));
        // Assigned, not or-ed, so the colour bytes start from zero even if an earlier list has
        // already set this register.
        words[reg] = uint32_t(reg);
        // Colour c goes into byte c + 1. For register 12 the bytes 40 3C 3A give 0x3A3C400C, which
        // is stored as 0C 40 3C 3A.
        for (int c = 0; c < 3; ++c)
            words[reg] |= uint32_t(std::stoi(bytes[size_t(c)], nullptr, 16)) << (8 * (c + 1));
    }
    return words;
}

// The eight bytes that open a stored block: length, tag, two zero bytes and count, each number
// with its low byte first. The length covers the header too. blockHeader(376, 0xDB0A, 92) gives 78
// 01 0A DB 00 00 5C 00, where 376 = 8 + 4 x 92.
std::vector<uint8_t> blockHeader(int length, uint16_t tag, int count)
{
    return {uint8_t(length), uint8_t(length >> 8), uint8_t(tag), uint8_t(tag >> 8), 0, 0, uint8_t(count),
            uint8_t(count >> 8)};
}

// ---------------------------------------------------------------- ICND3065

// Protects the default list: 92 words in ascending register order, as
// documented, and the values derived from it.
TEST(ICND3065, DefaultListAndDerivedValues)
{
    CICND3065ChipData set;
    set.SetDefaultRegs();
    const std::map<int, uint32_t> expectedWords = icnd3065Words();
    // Both sizes are asserted before the walk, which pairs list positions with map entries and
    // would compare the wrong registers if either side had one too many.
    ASSERT_EQ(set.GetWordCount(), 92);
    ASSERT_EQ(expectedWords.size(), 92u);
    int pos = 0;
    for (const auto& w : expectedWords)
        EXPECT_EQ(set.GetWordAt(pos++), w.second) << "register " << w.first;
    EXPECT_FLOAT_EQ(set.GetGclkFrequencyRatio(), 4.0f);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(set.GetGainPercent(c), 100);
    EXPECT_EQ(set.GetScanNum(), 1);
    // 512 is 2 to the 9th, yet the expected depth is 13, so the result is not the plain bit count
    // of the product; small products still give 13.
    EXPECT_EQ(set.GetGrayLevel(), 13); // (0 + 2) x 0x40 x 1 x 4 = 512
    EXPECT_EQ(set.GetReg7TimesFour(), 0x100);
}

// Protects the set before any list is loaded: reads find no word and give 0, and setters change
// existing words only, never adding one. The clock ratio is the exception and reads 1, not 0.
TEST(ICND3065, EmptySetReadsZeroAndIgnoresWrites)
{
    CICND3065ChipData set;
    EXPECT_EQ(set.GetRegWord(7), 0u);
    EXPECT_EQ(set.GetRegBits(0, 7, 0, 8), 0u);
    EXPECT_EQ(set.GetReg7(), 0);
    EXPECT_EQ(set.GetGainPercent(1), 0);
    EXPECT_FLOAT_EQ(set.GetGclkFrequencyRatio(), 1.0f);
    EXPECT_EQ(set.GetWordAt(-1), 0u);
    set.SetReg7(9);
    set.SetColour1ByteAt(0, 3);
    EXPECT_EQ(set.GetWordCount(), 0);
}

// Protects the gain code: two ranges, rounding halves away from zero, the
// 127 cap of the low range.
TEST(ICND3065, GainPercentCodes)
{
    struct Case {
        int percent;
        unsigned bit7;
        unsigned code;
        int readBack;
    };
    // The values agree with code = percent x 127 / 200 in the upper range and three times that in
    // the lower one, read back with the fraction cut off. 100 gives 63.5, rounded to 64, which
    // reads back as 100.8, so 100. 67 gives 127.6, which would round to 128 and is held at 127,
    // reading 66. 50 gives 95 and reads 49, so a round trip may lose one percent.
    const Case cases[] = {{100, 1, 64, 100}, {67, 0, 127, 66}, {68, 1, 43, 67}, {255, 1, 127, 200}, {50, 0, 95, 49}};
    for (const Case& c : cases) {
        // A fresh set for each case, so the check on colour 0 sees the default and nothing left
        // over from the case before.
        CICND3065ChipData set;
        set.SetDefaultRegs();
        set.SetGainPercent(1, c.percent);
        // Arguments are colour, register, lowest bit and width. Bit 7 of register 28 selects the
        // range and the seven bits below it hold the code.
        EXPECT_EQ(set.GetRegBits(1, 28, 7, 1), c.bit7) << c.percent;
        EXPECT_EQ(set.GetRegBits(1, 28, 0, 7), c.code) << c.percent;
        EXPECT_EQ(set.GetGainPercent(1), c.readBack) << c.percent;
        EXPECT_EQ(set.GetGainPercent(0), 100); // other colours untouched
    }
}

// Protects the counts stored as n - 1 in seven bits, and the grey depth that follows from register
// 3, register 7, the multiplier and the clock ratio.
TEST(ICND3065, ScanCountAndGrayDepth)
{
    CICND3065ChipData set;
    set.SetDefaultRegs();
    set.SetScanNum(16);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(set.GetRegBits(c, 2, 0, 7), 15u);
    // 0 - 1 keeps its low seven bits, 127, and so reads back as 128 scan lines, not 0.
    set.SetScanNum(0);
    EXPECT_EQ(set.GetRegBits(2, 2, 0, 7), 127u);
    EXPECT_EQ(set.GetScanNum(), 128);

    // A count of 64 is stored as 63, and the grey product uses the field plus 2, hence the 65
    // below. The last 4 in the product is the default clock ratio.
    set.SetReg3Count(64); // field 63
    set.SetReg7(255);
    EXPECT_EQ(set.GetReg3Count(), 64);
    EXPECT_EQ(set.GetGrayLevel(), 16); // 65 x 255 x 4 = 66300
    set.SetReg7(100);
    EXPECT_EQ(set.GetGrayLevel(), 15); // 26000
    // The multiplier scales both results: 100 x 8 = 800, and 26000 x 8 = 208000. The depth still
    // reads 16, as it did for 66300, though the product is three times larger.
    set.SetGclkMultiplier(8);
    EXPECT_EQ(set.GetGclkMultiplier(), 8);
    EXPECT_EQ(set.GetReg7TimesMultiplier(), 800);
    EXPECT_EQ(set.GetGrayLevel(), 16); // 208000
}

// Protects the clock ratio, numerator / (divider x prescaler), and the line length in clocks that
// depends on it.
TEST(ICND3065, GclkRatioAndLineLength)
{
    CICND3065ChipData set;
    set.SetDefaultRegs();
    set.SetGclkRatio(12, 3, 4); // 12 / (3 x 4)
    EXPECT_FLOAT_EQ(set.GetGclkFrequencyRatio(), 1.0f);
    set.SetGclkRatio(12, 3, 2);
    EXPECT_FLOAT_EQ(set.GetGclkFrequencyRatio(), 2.0f);
    // 3 is no prescaler the code field can express, so it falls back to code 0, which divides by
    // 1: 12 / 3 = 4. The line length sums that follow rely on this ratio of 4.
    set.SetGclkRatio(12, 3, 3); // prescaler 3 is code 0
    EXPECT_FLOAT_EQ(set.GetGclkFrequencyRatio(), 4.0f);
    // Defaults: r14 = 6, r7 = 0x40, r15 = 1, r13 = 2: 1 + 2 x 138 / 4 = 70
    EXPECT_EQ(set.GetColourLineDclk(0), 70);
    // Raising register 14 from 6 to 10 for colour 2 turns 138 into 142, so 1 + 2 x 142 / 4 = 72.
    // Colour 0 keeps 70, and the count for the whole line comes to 74, two above the longest
    // colour.
    set.SetReg14Field(2, 10);
    EXPECT_EQ(set.GetColourLineDclk(2), 72);
    EXPECT_EQ(set.GetLineDclkCount(), 74);
}

// Protects the coded options: each encodes and decodes as documented.
TEST(ICND3065, CodedOptions)
{
    CICND3065ChipData set;
    set.SetDefaultRegs();
    // Indexed by option, with entry 0 unused. Options 1 to 4 take the even codes 0, 2, 4, 6 and
    // options 5 to 8 the odd codes 1, 3, 5, 7, so the code is not simply the option less one.
    const int selectorCodes[9] = {0, 0, 2, 4, 6, 1, 3, 5, 7};
    for (int s = 1; s <= 8; ++s) {
        set.SetReg29Select(2, s);
        EXPECT_EQ(set.GetRegBits(2, 29, 5, 3), unsigned(selectorCodes[s])) << s;
        EXPECT_EQ(set.GetReg29Select(2), s);
    }
    // An option outside 1 to 8 writes code 0, which is also the code of option 1, so it reads back
    // as 1. Register 16 below differs: its options don't use code 0, so a bad option reads back as
    // 0.
    set.SetReg29Select(2, 9);
    EXPECT_EQ(set.GetRegBits(2, 29, 5, 3), 0u);
    EXPECT_EQ(set.GetReg29Select(2), 1);

    const unsigned reg16Codes[5] = {0, 2, 4, 6, 7};
    for (int s = 1; s <= 4; ++s) {
        set.SetReg16Select(s);
        EXPECT_EQ(set.GetRegBits(1, 16, 5, 3), reg16Codes[s]);
        EXPECT_EQ(set.GetReg16Select(), s);
    }
    set.SetReg16Select(5);
    EXPECT_EQ(set.GetReg16Select(), 0);

    struct Mode34 {
        int mode;
        unsigned f[4];
    };
    // The modes run one after another on the same set, so each has to clear what the one before
    // left: mode 1 sets two fields of register 44, and mode 2 must bring both back to 0.
    for (const Mode34& m : {Mode34{0, {2, 0, 0, 0}}, Mode34{1, {0, 1, 1, 3}}, Mode34{2, {0, 2, 0, 0}}}) {
        set.SetMode34(1, m.mode);
        EXPECT_EQ(set.GetRegBits(1, 34, 5, 2), m.f[0]);
        EXPECT_EQ(set.GetRegBits(1, 40, 5, 2), m.f[1]);
        EXPECT_EQ(set.GetRegBits(1, 44, 7, 1), m.f[2]);
        EXPECT_EQ(set.GetRegBits(1, 44, 3, 2), m.f[3]);
        EXPECT_EQ(set.GetMode34(1), m.mode);
    }
    // An unknown mode must leave register 34 as it is, not fall back to a default as the selectors
    // above do.
    const uint32_t before = set.GetRegWord(34);
    set.SetMode34(1, 3);
    EXPECT_EQ(set.GetRegWord(34), before);

    // Mode 19 shares register 44 with mode 34 but uses bit 6, between the bits that mode 34
    // writes, so neither setter may write the whole byte.
    set.SetMode19(0, 1);
    EXPECT_EQ(set.GetMode19(0), 1);
    set.SetMode19(0, 2);
    EXPECT_EQ(set.GetRegBits(0, 44, 6, 1), 1u);
    EXPECT_EQ(set.GetMode19(0), 2);
    set.SetMode19(0, 0);
    EXPECT_EQ(set.GetMode19(0), 0);

    // Option 0 is stored as 1, so a raw field of 0 means that no option is set.
    set.SetReg128High(0, 0);
    EXPECT_EQ(set.GetRegBits(0, 128, 4, 2), 1u);
    EXPECT_EQ(set.GetReg128High(0), 0);
    set.SetReg128Low(1, 2);
    EXPECT_EQ(set.GetReg128Low(1), 2);
    // The value comes first here, then colour, register, lowest bit and width. Clearing the two
    // bits by hand leaves a code that no option uses, and the getter answers -1.
    set.SetRegBits(0, 2, 128, 1, 2);
    EXPECT_EQ(set.GetReg128Low(2), -1);

    // A five-bit value split over two registers: 0x1B is 1 1011 in binary, so the top 1 goes to
    // bit 4 of register 15 and 1011 = 0xB to the low four bits of register 35.
    set.SetReg35Value(0, 0x1B);
    EXPECT_EQ(set.GetRegBits(0, 15, 4, 1), 1u);
    EXPECT_EQ(set.GetRegBits(0, 35, 0, 4), 0xBu);
    EXPECT_EQ(set.GetReg35Value(0), 0x1B);
    set.SetReg36High(2);
    EXPECT_EQ(set.GetRegBits(0, 36, 4, 2), 3u);
    EXPECT_EQ(set.GetReg36High(), 2);
    set.SetReg36Low(5);
    EXPECT_EQ(set.GetReg36Low(), 1);
    set.SetReg4And5Flag(1);
    EXPECT_EQ(set.GetReg4And5Flag(), 1);
    // The flag spans registers 4 and 5. Clearing bit 7 of register 5 for colour 0 alone is enough
    // to make it read 0.
    set.SetRegBits(0, 0, 5, 7, 1);
    EXPECT_EQ(set.GetReg4And5Flag(), 0);
}

// Protects the look-up rule that the first word with a matching register number wins, for reads
// and writes alike. Both words have 07 in the low byte, but the write fills the colour bytes of
// the first only.
TEST(ICND3065, DuplicatedRegisterReachesOnlyTheFirstWord)
{
    CICND3065ChipData set;
    set.AddRegWord(0x00111107);
    set.AddRegWord(0x00222207);
    set.SetReg7(0x55);
    EXPECT_EQ(set.GetWordAt(0), 0x55555507u);
    EXPECT_EQ(set.GetWordAt(1), 0x00222207u);
    EXPECT_EQ(set.GetRegWord(7), 0x55555507u);
}

// ---------------------------------------------------------------- XM

TEST(XMRegData, DefaultListsMatchTheDocumentedOrder)
{
    struct Case {
        uint16_t chip;
        const char* text;
        int count;
    };
    // Ids 114 and 269 belong to the two XM chips. The chip type is set before the defaults are
    // loaded, and each chip has its own list and length.
    for (const Case& c : {Case{114, expected::kXM11202GDefaults, 162}, Case{269, expected::kXM10480GDefaults, 202}}) {
        CXM11202GRegData set;
        set.SetChipType(c.chip);
        if (c.chip == 114)
            set.SetDefaultXM11202G();
        else
            set.SetDefaultXM10480G();
        const auto list = xmList(c.text);
        ASSERT_EQ(int(list.size()), c.count);
        // GetCount is a number kept beside the list and GetEntryCount is the real list length.
        // They agree after loading defaults but can part later, as the next test shows, so both
        // are checked.
        EXPECT_EQ(set.GetCount(), c.count);
        ASSERT_EQ(set.GetEntryCount(), c.count);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(set.GetAddressAt(i), list[size_t(i)].first) << i;
            EXPECT_EQ(set.GetValueAt(i), list[size_t(i)].second) << i;
        }
        EXPECT_FLOAT_EQ(set.GetScaleProduct0(), 1.96f);
        EXPECT_EQ(set.GetGrayLevel(), 16);
    }
}

// Protects the registers that move with the chip type. Setter and getter both have to follow the
// type, or a value would be written to one address and read from another.
TEST(XMRegData, ChipVariantAddressesAndGray)
{
    CXM11202GRegData a;
    a.SetDefaultXM11202G();
    a.SetScanNum(32);
    // The scan count, 32 = 0x20, goes to 0xC0A2 on this chip, and 0xC0A1 keeps a different value.
    // On chip 269 below, the same call writes 0xC0A1.
    EXPECT_EQ(a.GetRegBits(0xC0A2, 0, 8), 0x20u);
    EXPECT_EQ(a.GetRegBits(0xC0A1, 0, 8), 0x28u);
    a.SetRegD0A0Flag(1);
    EXPECT_EQ(a.GetRegBits(0xD0A0, 0, 8), 0x01u);
    EXPECT_EQ(a.GetRegD0A0Flag(), 1);

    CXM11202GRegData b;
    b.SetChipType(269);
    b.SetDefaultXM10480G();
    b.SetScanNum(32);
    EXPECT_EQ(b.GetRegBits(0xC0A1, 0, 8), 0x20u);
    EXPECT_EQ(b.GetScanNum(), 32);
    b.SetRegD0A0Flag(1);
    // The flag is bit 4 here but bit 0 on the other chip, and the getter returns 1 for both.
    EXPECT_EQ(b.GetRegBits(0xD0A0, 0, 8), 0x10u);
    EXPECT_EQ(b.GetRegD0A0Flag(), 1);
    b.SetRegD782Pair(0x1234); // 0xD783 and 0xD784 for this chip
    EXPECT_EQ(b.GetRegBits(0xD783, 0, 8), 0x12u);
    EXPECT_EQ(b.GetRegBits(0xD784, 0, 8), 0x34u);
    EXPECT_EQ(b.GetRegD782Pair(), 0x1234);
    b.SetRegA5A2Low(0x3F);
    EXPECT_EQ(b.GetRegA5A2High(), 1);

    b.AddRegEntry(0xD6A1, 0); // an appended duplicate is never reached
    b.SetValueAt(b.GetEntryCount() - 1, 0x60);
    EXPECT_EQ(b.GetGrayLevel(), 16);
    // Stops short of the appended duplicate, so only the original entry is changed. The grey level
    // now moves from 16 to 14, which shows that it is read from the first match.
    for (int i = 0; i < b.GetEntryCount() - 1; ++i)
        if (b.GetAddressAt(i) == 0xD6A1)
            b.SetValueAt(i, 0x50);
    EXPECT_EQ(b.GetGrayLevel(), 14); // s = 0
    EXPECT_EQ(b.GetCount(), 202);    // appending leaves the count
}

// Protects the bounds checks: a bad index is reported and answered with zero, and a write is
// dropped. Valid positions are 0 to 161, so 162 is the first one past the end.
TEST(XMRegData, IndexOutsideTheListIsReported)
{
    // Has to exist before the first bad access, so that the reports are collected here.
    tqtest::AssertCapture capture;
    CXM11202GRegData set;
    set.SetDefaultXM11202G();
    EXPECT_EQ(set.GetAddressAt(-1), 0);
    EXPECT_EQ(set.GetValueAt(162), 0);
    set.SetValueAt(500, 1);
    EXPECT_EQ(set.GetEntryAt(-5).address, 0);
    const auto reports = capture.Reports();
    // Asserted, since the checks below index into the reports. They arrive in call order, one for
    // each bad access.
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[0].expression, "index < data.size()");
    EXPECT_EQ(reports[0].file, "XmSerialChipData");
    // The number tells which accessor reported: 418 for GetAddressAt, 427 for GetValueAt, 436 for
    // SetValueAt and 401 for GetEntryAt.
    EXPECT_EQ(reports[0].line, 418);
    EXPECT_EQ(reports[1].line, 427);
    EXPECT_EQ(reports[2].line, 436);
    EXPECT_EQ(reports[3].line, 401);
}

// ---------------------------------------------------------------- ICND2260

std::vector<int> icnd2260Values()
{
    // -1 marks a register that the text doesn't cover. It matches no 16-bit register value, so a
    // gap in the expected list fails the comparison instead of passing as 0. The text may name
    // registers 0 to 237 only, as the index is not checked.
    std::vector<int> values(238, -1);
    for (const std::string& item : splitOn(expected::kICND2260Defaults, ';')) {
        const size_t colon = item.find(':');
        for (int reg : numberRange(item.substr(0, colon)))
            values[size_t(reg)] = std::stoi(item.substr(colon + 1), nullptr, 16);
    }
    return values;
}

// Protects the ICND2260 default list, where the position equals the register number, and the clock
// and grey figures computed from it.
TEST(ICND2260, DefaultsAndValuesDerivedFromThem)
{
    CICNChipRegData set;
    set.SetDefaultRegs();
    const std::vector<int> values = icnd2260Values();
    ASSERT_EQ(set.GetEntryCount(), 238);
    EXPECT_EQ(set.GetCount(), 238);
    for (int i = 0; i < 238; ++i) {
        EXPECT_EQ(set.GetRegAddressAt(i), i);
        EXPECT_EQ(set.GetRegValueAt(i), values[size_t(i)]) << "register " << i;
    }
    EXPECT_EQ(set.GetGclkNumerator(), 26);
    EXPECT_EQ(set.GetGclkDivider(), 5);
    EXPECT_EQ(set.GetGclkMultiplier(), 4);
    // 26 x 4 / 5 = 20.8: this getter cuts off the fraction and the exact one keeps it.
    EXPECT_EQ(set.GetGclkFrequencyRatio(), 20);
    EXPECT_FLOAT_EQ(set.GetGclkFrequencyRatioExact(), 20.8f);
    EXPECT_EQ(set.GetGclkCount(), 128);
    EXPECT_EQ(set.GetByte1Count(), 63);
    EXPECT_EQ(set.GetGrayLevel(), 16);
    // The count of 63 enters the total as 63 + 1 = 64, times 128 clocks, times the multiplier 4.
    EXPECT_EQ(set.GetGclkTotal(), 64 * 128 * 4);
    EXPECT_EQ(set.GetExtraGclkCount(), 0x0D);
}

// Protects the getters that bring a stored count back into range: at least 15 for the first, at
// most 48 for the other two.
TEST(ICND2260, GettersCorrectOutOfRangeCounts)
{
    CICNChipRegData set;
    set.SetDefaultRegs();
    set.SetByte1Count(3);
    EXPECT_EQ(set.GetByte1Count(), 15);
    // Read after the getter on purpose: the correction must also be in the register, not just in
    // the returned value.
    EXPECT_EQ((set.GetRegValueAt(0) >> 8) & 0x7F, 15);
    set.SetByte13Count(63);
    EXPECT_EQ(set.GetByte13Count(), 48);
    EXPECT_EQ((set.GetRegValueAt(4) >> 8) & 0x3F, 48);
    set.SetByte14Count(49);
    EXPECT_EQ(set.GetByte14Count(), 48);
}

// Protects the fields that share a register with others or are repeated for each colour.
TEST(ICND2260, OptionFields)
{
    CICNChipRegData set;
    set.SetDefaultRegs();
    set.SetReg42Bits0to4(1, 5);
    EXPECT_EQ(set.GetReg42Bits0to4(1), 26);
    // Colour registers lie 16 apart, so colour 1 of register 42 is register 58. It holds the 5
    // itself, while the getter gives 26, which equals 31 - 5.
    EXPECT_EQ(set.GetRegValueAt(42 + 16) & 0x1F, 5);
    set.SetReg32Bits0to12(0, 0x1234);
    EXPECT_EQ(set.GetRegValueAt(32), 0x7234); // bits 13-15 of the default 0x6040 kept
    EXPECT_EQ(set.GetReg32Bits0to12(0), 0x34);
    set.SetReg36Bits6to10(2, 0x1F);
    EXPECT_EQ((set.GetRegValueAt(68) >> 6) & 0x1F, 0x1F);
    set.SetReg109Bits0to6(2, 0x33);
    EXPECT_EQ(set.GetRegValueAt(141) & 0x7F, 0x33);
    // Setting colour 2 writes register 141 (109 + 2 x 16) and also its neighbour 140; both must
    // carry the value.
    EXPECT_EQ(set.GetRegValueAt(140) & 0x7F, 0x33);
    set.SetSelect80(2);
    EXPECT_EQ(set.GetSelect80(), 2);
    // 7 is no valid selection and is stored as 0.
    set.SetSelect80(7);
    EXPECT_EQ(set.GetSelect80(), 0);
    EXPECT_EQ((set.GetRegValueAt(80) >> 8) & 0xF, 0);
    set.SetSelect80On(1);
    EXPECT_EQ(set.GetSelect80On(), 1);
    EXPECT_EQ(set.GetSelect80(), 3);
    set.SetMode89(1);
    EXPECT_EQ(set.GetMode89(), 1);
    set.SetMode89(0);
    EXPECT_EQ(set.GetMode89(), 0);
    EXPECT_EQ((set.GetRegValueAt(28) >> 12) & 3, 3);
    set.SetReg6Bit9Flag(1);
    EXPECT_EQ(set.GetReg6Bit9Flag(), 1);
    EXPECT_EQ(set.GetRegValueAt(11) >> 15, 0);
    set.SetReg29Offset(3);
    EXPECT_EQ(set.GetReg29Offset(), 3);
    // The getter gives 4 for an offset of 9. The last test stores much larger offsets and
    // therefore looks at the register itself.
    set.SetReg29Offset(9);
    EXPECT_EQ(set.GetReg29Offset(), 4);
}

// Protects the short-list choice: accessors past the end read 0 and write
// nothing.
TEST(ICND2260, ShortListReadsZeroAndWritesNothing)
{
    CICNChipRegData set;
    // The two arguments are combined into one value, 0x3F2C. With a single entry, every register
    // above 0 is absent.
    set.AddRegEntry(0x3F00, 0x2C); // register 0 only
    EXPECT_EQ(set.GetRegValueAt(0), 0x3F2C);
    EXPECT_EQ(set.GetGclkCount(), 0);
    EXPECT_EQ(set.GetReg35Bits8to15(2), 0);
    set.SetReg42Bits0to4(2, 7);
    set.SetRegValueAt(100, 1);
    // Register 4 is absent, so there is nothing to write or correct and the count reads 0. The
    // setters must not lengthen the list either.
    set.SetByte13Count(63);
    EXPECT_EQ(set.GetByte13Count(), 0);
    EXPECT_EQ(set.GetEntryCount(), 1);
    EXPECT_EQ(set.GetRegValueAt(0), 0x3F2C);
}

// ---------------------------------------------------------------- blocks

// Protects the three stored blocks: fixed header and entry bytes, and a
// round trip that gives back list and count.
TEST(RegisterBlocks, DefaultBlocksAndRoundTrips)
{
    CICND3065ChipData icnd3065;
    icnd3065.SetDefaultRegs();
    std::vector<uint8_t> a;
    ASSERT_EQ(icnd3065.SaveBlock(a), 0);
    // Four bytes for each word after the eight-byte header, 376 in all. The XM and ICND2260 blocks
    // use three bytes an entry.
    ASSERT_EQ(a.size(), 8u + 4 * 92);
    EXPECT_EQ(std::vector<uint8_t>(a.begin(), a.begin() + 8), blockHeader(376, 0xDB0A, 92));
    EXPECT_EQ(std::vector<uint8_t>(a.begin() + 8, a.begin() + 12), (std::vector<uint8_t>{0x02, 0, 0, 0}));
    // register 12 is the seventh word: 0C 40 3C 3A
    EXPECT_EQ(std::vector<uint8_t>(a.begin() + 32, a.begin() + 36), (std::vector<uint8_t>{0x0C, 0x40, 0x3C, 0x3A}));
    CICND3065ChipData icnd3065Back;
    ASSERT_EQ(icnd3065Back.LoadBlock(a.data(), a.size()), 0);
    EXPECT_EQ(icnd3065Back.GetWords(), icnd3065.GetWords());

    CXM11202GRegData xm;
    xm.SetDefaultXM11202G();
    std::vector<uint8_t> b;
    ASSERT_EQ(xm.SaveBlock(b), 0);
    ASSERT_EQ(b.size(), 8u + 3 * 162);
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 8), blockHeader(494, 0xD10A, 162));
    // Each entry is the address with its low byte first, then the value: 0xFF00 = 0x11, then
    // 0x0001 = 0x00.
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 8, b.begin() + 14), (std::vector<uint8_t>{0x00, 0xFF, 0x11, 0x01, 0x00, 0x00}));
    CXM11202GRegData xmBack;
    // The block doesn't store the chip type, so the caller passes it in. The list was saved
    // without setting a type and is loaded as 269 to show that the argument decides.
    ASSERT_EQ(xmBack.LoadBlock(b.data(), b.size(), 269), 0);
    EXPECT_EQ(xmBack.GetCount(), 162);
    EXPECT_EQ(xmBack.GetChipType(), 269);
    ASSERT_EQ(xmBack.GetEntryCount(), 162);
    for (int i = 0; i < 162; ++i) {
        EXPECT_EQ(xmBack.GetAddressAt(i), xm.GetAddressAt(i));
        EXPECT_EQ(xmBack.GetValueAt(i), xm.GetValueAt(i));
    }

    CICNChipRegData icn;
    icn.SetDefaultRegs();
    std::vector<uint8_t> c;
    ASSERT_EQ(icn.SaveBlock(c), 0);
    ASSERT_EQ(c.size(), 8u + 3 * 238);
    // In the entries the register number takes one byte and the value has its high byte first, the
    // opposite of the header's order.
    EXPECT_EQ(std::vector<uint8_t>(c.begin(), c.begin() + 8), blockHeader(722, 0xD90A, 238));
    // register 0 = 0x3F2C, register 1 = 0x0080: number, high, low
    EXPECT_EQ(std::vector<uint8_t>(c.begin() + 8, c.begin() + 14), (std::vector<uint8_t>{0x00, 0x3F, 0x2C, 0x01, 0x00, 0x80}));
    CICNChipRegData icnBack;
    ASSERT_EQ(icnBack.LoadBlock(c.data(), c.size()), 0);
    EXPECT_EQ(icnBack.GetCount(), 238);
    for (int i = 0; i < 238; ++i)
        EXPECT_EQ(icnBack.GetRegValueAt(i), icn.GetRegValueAt(i));
}

// Protects the readers against stored blocks they cannot trust: a count
// beyond the block reads only what is there; a short block or another tag
// is refused and the set kept.
TEST(RegisterBlocks, UntrustedBlocks)
{
    // The header claims 1000 words, but its length has room for two: 8 + 4 x 2 = 16.
    std::vector<uint8_t> block = blockHeader(8 + 4 * 2, 0xDB0A, 1000);
    for (uint8_t b : {0x07, 0x40, 0x40, 0x40, 0x02, 0x0F, 0x0F, 0x0F})
        block.push_back(b);
    CICND3065ChipData set;
    ASSERT_EQ(set.LoadBlock(block.data(), block.size()), 0);
    EXPECT_EQ(set.GetWordCount(), 2);
    // The length field claims more than the bytes given.
    block[0] = 0xFF;
    // The length now reads 255 but only 13 bytes are given. That leaves 5 after the header: one
    // whole word, with the odd byte dropped.
    ASSERT_EQ(set.LoadBlock(block.data(), block.size() - 3), 0);
    EXPECT_EQ(set.GetWordCount(), 1);

    CXM11202GRegData xm;
    xm.SetDefaultXM11202G();
    // A well-formed block with the ICND3065 tag, so the XM reader refuses it for its tag alone.
    // The next two calls give fewer than eight bytes, so there is no full header to read.
    std::vector<uint8_t> wrongTag = blockHeader(11, 0xDB0A, 1);
    wrongTag.insert(wrongTag.end(), {1, 2, 3});
    EXPECT_EQ(xm.LoadBlock(wrongTag.data(), wrongTag.size(), 114), hvn::E_BAD_MAGIC);
    EXPECT_EQ(xm.LoadBlock(wrongTag.data(), 7, 114), hvn::E_BAD_MAGIC);
    EXPECT_EQ(xm.LoadBlock(nullptr, 0, 114), hvn::E_BAD_MAGIC);
    // The refused loads must leave the default list untouched.
    EXPECT_EQ(xm.GetEntryCount(), 162);

    // The tag is right, but a length of 4 is less than the header itself.
    std::vector<uint8_t> badLength = blockHeader(4, 0xD90A, 5);
    CICNChipRegData icn;
    EXPECT_EQ(icn.LoadBlock(badLength.data(), badLength.size()), hvn::E_BAD_MAGIC);
}

// Protects the writers: a list whose block would not fit the 16-bit length
// is refused, nothing written.
TEST(RegisterBlocks, TooLongListIsRefused)
{
    CICND3065ChipData words;
    // 8 + 4 x 16382 = 65536, one more than a 16-bit length can hold. One word fewer makes 65532
    // and fits.
    for (int i = 0; i < 16382; ++i)
        words.AddRegWord(uint32_t(i & 0xFF));
    // Starts with one byte to show two things: a refused save leaves the buffer alone, and a good
    // one appends to it, giving 1 + 65532.
    std::vector<uint8_t> out{0xAB};
    EXPECT_EQ(words.SaveBlock(out), hvn::E_BAD_ARG);
    EXPECT_EQ(out.size(), 1u);
    CICND3065ChipData fits;
    for (int i = 0; i < 16381; ++i)
        fits.AddRegWord(uint32_t(i & 0xFF));
    EXPECT_EQ(fits.SaveBlock(out), 0);
    EXPECT_EQ(out.size(), 1u + 65532);

    CXM11202GRegData xm;
    // 8 + 3 x 21843 = 65537, again past 65535; with one entry fewer it would be 65534.
    for (int i = 0; i < 21843; ++i)
        xm.AddRegEntry(uint16_t(i), 0);
    std::vector<uint8_t> xmOut;
    EXPECT_EQ(xm.SaveBlock(xmOut), hvn::E_BAD_ARG);
    EXPECT_TRUE(xmOut.empty());
}

// Protects the register setters against arguments at the int limits: the
// ICND3065 counts keep the low seven bits of n - 1 formed without overflow
// (INT_MIN - 1 = -2^31 - 1, whose low seven bits are 127), and an ICND2260
// offset that takes register 29 outside its eight bits is refused with the
// register kept.
TEST(RegisterSetLimits, SettersAtTheIntLimits)
{
    CICND3065ChipData icnd;
    icnd.SetDefaultRegs();
    struct Case {
        int n;
        unsigned field;
    };
    // INT_MAX - 1 ends in the seven bits 1111110, which is 126. 128 is the largest count that
    // fits, and 129 wraps to 0, the same field as a count of 1.
    for (const Case& c : {Case{INT_MIN, 127u}, Case{INT_MAX, 126u}, Case{1, 0u}, Case{128, 127u}, Case{129, 0u}}) {
        icnd.SetScanNum(c.n);
        icnd.SetReg3Count(c.n);
        for (int colour = 0; colour < 3; ++colour) {
            EXPECT_EQ(icnd.GetRegBits(colour, 2, 0, 7), c.field) << c.n;
            EXPECT_EQ(icnd.GetRegBits(colour, 3, 0, 7), c.field) << c.n;
        }
    }

    // The default count of register 0 is 63 (0x3F2C bits 8-14).
    CICNChipRegData set;
    set.SetDefaultRegs();
    ASSERT_EQ(set.GetByte1Count(), 63);
    set.SetReg29Offset(192); // 63 + 192 = 255, the largest the bits hold
    // The mask is one bit wider than the field, so a carry into bit 8 would show.
    EXPECT_EQ(set.GetRegValueAt(29) & 0x1FF, 255);
    // With the count of 63, 193 gives 256 and -64 gives -1, each one step outside the range.
    // INT_MAX + 63 would overflow an int, so the sum can't simply be formed first and checked
    // afterwards.
    for (int refused : {193, INT_MAX, -64, INT_MIN}) {
        set.SetReg29Offset(refused);
        EXPECT_EQ(set.GetRegValueAt(29) & 0x1FF, 255) << refused;
    }
    set.SetReg29Offset(-63); // 0, the smallest
    EXPECT_EQ(set.GetRegValueAt(29) & 0x1FF, 0);
}

} // namespace
