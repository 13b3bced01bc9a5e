// Refresh time per driver chip: one representative per formula group, with
// the register bits that steer it.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/ResultCodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// One row of the formula table: the chip and the register bits to set, and the time they must
// give. Fields left as {} or 0 write nothing beyond the default, so a row shows just the bits that
// steer its result.
struct Case {
    const char* group;
    int chip;
    // Takes part in choosing the formula: chip 47 stands in group C with 0 here and in group M
    // with 138.
    int chipEx;
    std::vector<std::pair<int, int>> custom; // byte, value
    std::vector<std::pair<int, int>> plus;
    uint32_t global;
    double expected; // with scan 2 and serial clock 3
};

// Protects every formula group: S x G x K plus the group's extra terms.
TEST(RefreshTime, FormulaGroups)
{
    // The leading 6 in the expected values is scan 2 x serial clock 3, so the second factor is the
    // K under test. Some K values come straight from a register: J 280 reads 77 from plus byte 7,
    // and T MBI5264 gets 1029 as 1024 + 5 from plus byte 19. U adds a term outside the product:
    // 768 + 72 = 840.
    const Case cases[] = {
        {"A", 16, 0, {}, {}, 0, 6 * 1025.0},
        {"A 18 bit 6", 18, 0, {{3, 0x40}}, {}, 0, 6 * 513.0},
        {"B", 26, 0, {}, {}, 0, 6 * 1025.0},
        {"C", 47, 0, {{8, 0x04}, {3, 0x40}}, {}, 0, 6 * 129.0},
        {"D", 65, 0, {{3, 0xC0}, {8, 0x04}}, {}, 0, 6 * 128.0},
        {"E", 131, 0, {}, {}, 0x1004, 6 * 256.0},
        {"F", 22, 0, {}, {}, 0, 6 * 1024.0},
        {"G ignores the custom clock", 21, 0, {{0, 0x81}, {1, 0x02}}, {}, 0, 6 * 1025.0},
        {"H", 30, 0, {{2, 0x10}}, {}, 0, 6 * 256.25},
        {"I 54", 54, 0, {{8, 0x01}}, {}, 0, 6 * 128.0},
        {"I 139", 139, 0, {{8, 0x02}}, {}, 0, 6 * 129.0},
        {"I 64", 64, 0, {{8, 0x01}}, {}, 0, 6 * 256.0},
        {"I others", 20, 0, {{2, 0x01}}, {}, 0, 6 * 128.0},
        {"J 207", 207, 0, {{3, 0x20}}, {}, 0, 6 * 138.0},
        {"J 133", 133, 0, {{3, 0x20}}, {}, 0, 6 * 266.0},
        {"J 280", 280, 0, {}, {{7, 77}}, 0, 6 * 77.0},
        {"J 303", 303, 0, {}, {{1, 0x30}}, 0, 6 * 512.0},
        {"K", 226, 0, {}, {}, 0, 6 * 138.0},
        {"L low", 199, 0, {}, {{1, 0x90}}, 0, 6 * 512.0},
        {"L high", 199, 0, {}, {{1, 0x60}}, 0, 6 * 128.0},
        {"M", 47, 138, {{2, 0x40}}, {}, 0, 6 * 257.0},
        {"N 277", 277, 0, {}, {}, 0, 6 * 67.0},
        {"N 222 zero", 222, 0, {{2, 0x20}}, {}, 0, 0.0},
        {"O", 86, 0, {{2, 0x60}}, {}, 0, 6 * 131.0},
        {"Q", 198, 0, {}, {}, 0, 6 * 1027.0},
        {"R", 203, 0, {{2, 0x01}}, {}, 0, 6 * 256.0},
        {"S", 200, 0, {{3, 0x40}}, {}, 0, 6 * 256.0},
        {"T MBI5264", 228, 0, {}, {{19, 5}}, 0, 6 * 1029.0},
        {"T MBI5265", 295, 0, {{3, 0x24}}, {}, 0, 6 * 1024.0},
        {"U", 218, 234, {{3, 0x80}}, {{0, 0x06}}, 0, 6 * 128.0 + 4 * 3 * 3 * 2},
        {"V 00", 223, 0, {}, {{1, 0x00}}, 0, 6 * 4096.0},
        {"V 00 bit 4", 223, 0, {}, {{1, 0x10}}, 0, 6 * 2048.0},
        {"V 11 plus2 bit 5", 223, 0, {}, {{1, 0xC0}, {2, 0x20}}, 0, 6 * 128.0},
        {"W", 210, 0, {}, {{1, 0x80}}, 0, 6 * 258.0},
        {"X", 202, 0, {}, {}, 0, 6 * 513.0},
        {"Y", 245, 0, {{11, 0x10}}, {}, 0, 6 * 1024.0},
        {"Z", 224, 0, {{8, 0x04}, {3, 0x40}}, {{19, 0x25}}, 0, 6 * 133.0},
    };
    for (const Case& c : cases) {
        // A new object for each row keeps register bytes set by one row from steering the next.
        auto p = std::make_unique<CHWParamRcvGeneral>();
        p->chipType = uint16_t(c.chip);
        p->chipTypeEx = uint16_t(c.chipEx);
        p->scanMode = 2;
        p->serialClockFrequency = 3;
        for (auto& b : c.custom)
            p->chipCustom.bytes[b.first] = uint8_t(b.second);
        for (auto& b : c.plus)
            p->chipCustomPlus.bytes[b.first] = uint8_t(b.second);
        p->chipGlobalConfig.word = c.global;
        // Both outputs start at values no row expects, so a call that returns 0 without writing
        // them fails. This matters most for "N 222 zero", where a time of 0 is the correct answer.
        double time = 1e8, part = 7;
        ASSERT_EQ(p->GetOneRefreshTimeNormalScanNoBlank(time, part), 0) << c.group;
        EXPECT_DOUBLE_EQ(time, c.expected) << c.group;
        EXPECT_EQ(part, 0.0) << c.group;
    }
}

TEST(RefreshTime, GrayClockAndDocumentedExample)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->chipType = 16;
    p->scanMode = 16;
    p->serialClockFrequency = 10;
    double time = 1e8, part = 1;
    ASSERT_EQ(p->GetOneRefreshTimeNormalScanNoBlank(time, part), 0);
    EXPECT_DOUBLE_EQ(time, 164000.0);
    // These two bytes replace the serial clock factor 10 by 258, while scan 16 and K 1025 stay: 16
    // x 258 x 1025 = 4231200. Group G above sets the same bytes and must not change.
    p->chipCustom.bytes[0] = 0x81;
    p->chipCustom.bytes[1] = 0x02;
    ASSERT_EQ(p->GetOneRefreshTimeNormalScanNoBlank(time, part), 0);
    EXPECT_DOUBLE_EQ(time, 16.0 * 258 * 1025);
}

// Protects the answers without a formula: untouched outputs and E_FAIL.
TEST(RefreshTime, ChipsWithoutAFormula)
{
    struct Answer {
        int chip;
        int result;
    };
    // Chips 116 and 309 return 0 and still write nothing, so a result of 0 alone does not tell a
    // caller that the time is valid.
    for (const Answer& a : {Answer{116, 0}, Answer{309, 0}, Answer{0, E_FAIL}, Answer{2, E_FAIL},
                            Answer{147, E_FAIL}}) {
        auto p = std::make_unique<CHWParamRcvGeneral>();
        p->chipType = uint16_t(a.chip);
        p->scanMode = 16;
        p->serialClockFrequency = 4;
        // The checks below compare with these exact starting values to show that neither output
        // was touched.
        double time = 1e8, part = 5;
        EXPECT_EQ(p->GetOneRefreshTimeNormalScanNoBlank(time, part), a.result) << a.chip;
        EXPECT_EQ(time, 1e8) << a.chip;
        EXPECT_EQ(part, 5.0) << a.chip;
    }
}

// Protects the MBI5152 and MBI5151 counts: they follow the gray level (16
// as the MBI5051 family, 14 half of that), steered by custom byte 3 bit 6.
TEST(RefreshTime, GrayLevelChips)
{
    struct SCase {
        int gray;
        bool bit6;
        double k;
    };
    for (int chip : {42, 52}) {
        // Only the 1024 is halved, not the added 1: 1024 + 1, 512 + 1, 256 + 1. Level 14 and bit 6
        // each halve once, so either one alone gives 513 and both give 257.
        for (const SCase& c : {SCase{16, false, 1025}, SCase{16, true, 513}, SCase{14, false, 513},
                               SCase{14, true, 257}}) {
            auto p = std::make_unique<CHWParamRcvGeneral>();
            p->chipType = uint16_t(chip);
            p->scanMode = 2;
            p->serialClockFrequency = 3;
            p->grayLevel = uint8_t(c.gray);
            // Changes a local copy and writes it back, which keeps the other custom bytes; byte 3
            // itself is replaced whole.
            SChipCustom custom = p->GetChipCustom();
            custom.bytes[3] = c.bit6 ? 0x40 : 0x00;
            p->SetChipCustom(custom);
            double time = 0, part = 5;
            ASSERT_EQ(p->GetOneRefreshTimeNormalScanNoBlank(time, part), 0) << chip;
            EXPECT_DOUBLE_EQ(time, 6 * c.k) << chip << " gray " << c.gray << " bit 6 " << c.bit6;
            EXPECT_EQ(part, 0.0);
        }
        // A level the chip does not offer is first replaced by its default, 16.
        auto p = std::make_unique<CHWParamRcvGeneral>();
        p->chipType = uint16_t(chip);
        p->scanMode = 2;
        p->serialClockFrequency = 3;
        p->grayLevel = 12;
        double time = 0, part = 0;
        ASSERT_EQ(p->GetOneRefreshTimeNormalScanNoBlank(time, part), 0);
        // 1025 is the row for level 16 with bit 6 clear; falling back to 14 would give 513.
        EXPECT_DOUBLE_EQ(time, 6 * 1025.0);
    }
}

} // namespace
