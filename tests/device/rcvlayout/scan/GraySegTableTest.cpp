// The gray-segment layouts: which slots each gray bit's pieces take for
// every sub-frame count, style and split point.
#include "chipcalc/scan/ScanCalculator.h"

#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// "bit: slot slot; ..." for the bits with pieces; a full round reads "F".
std::string describe(const SGraySegTable& t)
{
    std::string out;
    for (int i = 0; i < 16; ++i) {
        const SGraySegment& g = t.graySegment[i];
        if (g.segCount == 0)
            continue;
        std::string part = std::to_string(i) + ":";
        if (g.segCount == t.segment && t.segment < 32) {
            part += " F";
        } else {
            for (int j = 0; j < 32; ++j)
                if (g.bHasCurGray[j])
                    part += " " + std::to_string(j);
        }
        out += (out.empty() ? "" : "; ") + part;
    }
    return out;
}

std::string fullFrom(int first, int last)
{
    std::string out;
    for (int i = first; i <= last; ++i)
        out += "; " + std::to_string(i) + ": F";
    return out;
}

SGraySegTable emptyTable()
{
    SGraySegTable t;
    std::memset(&t, 0, sizeof t);
    return t;
}

// With split variant 1 (factor 1.0, three unsplit top bits), minOE 1 and a
// shift time of 0.75 x 2^n, the split point is n doublings.
float shiftForSplit(int n)
{
    return 0.75f * float(1 << n);
}

// Protects the segment builders, one row per sub-frame count and per form
// of the split rows, transcribed from the documented layouts.
TEST(GraySegTable, SegmentBuilders)
{
    struct Case {
        const char* name;
        int style;
        int segment;
        int gray;
        float shift;
        float minOE;
        std::string expected;
    };
    const Case cases[] = {
        {"segment 1", 0, 1, 3, 100, 1, "0: F; 1: F; 2: F"},
        {"segment 2, n 7", 0, 2, 16, 1000, 10, "0: 0; 1: 1; 2: 0; 3: 1; 4: 0; 5: 1" + fullFrom(6, 15)},
        {"segment 2, n 0, 3 bits", 0, 2, 3, 1, 1000, "0: 0; 1: 1; 2: 0"},
        {"segment 4, n 0", 0, 4, 8, 1, 1000, "0: 0; 1: 1; 2: 2; 3: 3; 4: 0 2; 5: 1 3; 6: F; 7: F"},
        {"segment 4, m 8", 0, 4, 16, 100, 1, "0: 0; 1: 1; 2: 2; 3: 3; 4: 0 2; 5: 1 3; 6: 0 1; 7: 2 3" + fullFrom(8, 15)},
        {"segment 4, m 10", 0, 4, 16, 300, 1,
         "0: 0; 1: 1; 2: 2; 3: 3; 4: 0 2; 5: 1 3; 6: 2; 7: 3; 8: 0; 9: 1" + fullFrom(10, 15)},
        {"segment 4, 3 bits keeps the fixed bits", 0, 4, 3, 1, 1000, "0: 0; 1: 1; 2: 2; 3: 3; 4: 0 2; 5: 1 3"},
        {"segment 8, k 8, n <= 7", 1, 8, 16, shiftForSplit(6), 1,
         "0: 1; 1: 3; 2: 5; 3: 7; 4: 2 6; 5: 0 4; 6: 1 3 5 7; 7: 0 2 4 6" + fullFrom(8, 15)},
        {"segment 8, k 8, n >= 8", 1, 8, 11, shiftForSplit(10), 1,
         "0: 0; 1: 1; 2: 2; 3: 3; 4: 4; 5: 5; 6: 6; 7: 7" + fullFrom(8, 10)},
        {"segment 8, k 3", 1, 8, 6, shiftForSplit(1), 1, "0: 1; 1: 3; 2: 7" + fullFrom(3, 5)},
        {"segment 16, k 7 = n + 3", 1, 16, 16, shiftForSplit(4), 1,
         "0: 3; 1: 7; 2: 9; 3: 11; 4: 15; 5: 1 5 13; 6: 0 2 4 6 8 10 12 14" + fullFrom(7, 15)},
        {"segment 16, k 7 < n + 3", 1, 16, 10, shiftForSplit(8), 1,
         "0: 1; 1: 5; 2: 9; 3: 13; 4: 7 15; 5: 3 11; 6: 0 2 4 6 8 10 12 14" + fullFrom(7, 9)},
        {"segment 16, k 8 = n + 3", 1, 16, 16, shiftForSplit(5), 1,
         "0: 7; 1: 15; 2: 3 11; 3: 1 5 9 13; 4: 2 6 10 14; 5: 0 4 8 12; 6: 1 3 5 7 9 11 13 15; "
         "7: 0 2 4 6 8 10 12 14" + fullFrom(8, 15)},
        {"segment 16, k 10 < n + 3", 1, 16, 13, shiftForSplit(9), 1,
         "0: 1; 1: 3; 2: 5; 3: 7; 4: 9; 5: 11; 6: 13; 7: 15; 8: 2 6 10 14; 9: 0 4 8 12" + fullFrom(10, 12)},
        {"segment 32, 8 bits", 0, 32, 8, 1, 1, "0: 0; 1: 4; 2: 8; 3: 12; 4: 16; 5: 20; 6: 24; 7: 28"},
        {"segment 32, 10 bits", 0, 32, 10, 1, 1,
         "0: 13; 1: 15; 2: 29; 3: 31; 4: 7 23; 5: 5 21; 6: 3 11 19 27; 7: 1 9 17 25; "
         "8: 2 6 10 14 18 22 26 30; 9: 0 4 8 12 16 20 24 28"},
        {"full round, segment 8, 3 bits", 0x20, 8, 3, 1, 1, "0: 0; 1: 2; 2: 4; 3: 6; 4: 1 3 5 7"},
        {"full round, segment 8, 6 bits", 0x20, 8, 6, 1, 1, "0: 0; 1: 2; 2: 4; 3: 6; 4: 1 3 5 7; 5: F"},
        {"full round, segment 16, 6 bits", 0x20, 16, 6, 1, 1,
         "0: 0; 1: 8; 2: 4 12; 3: 2 6 10 14; 4: 1 3 5 7 9 11 13 15; 5: F"},
        {"full round, segment 32 takes the segment-32 layout", 0x20, 32, 3, 1, 1, "0: 0; 1: 4; 2: 8"},
    };
    CScanCalculator calc;
    for (const Case& c : cases) {
        tqtest::AssertCapture capture;
        SGraySegTable t = emptyTable();
        ASSERT_TRUE(calc.BuildGraySegTable(c.style, c.segment, c.gray, c.shift, c.minOE, &t)) << c.name;
        EXPECT_EQ(describe(t), c.expected) << c.name;
        calc.VerifyGraySegTable(&t);
        EXPECT_EQ(capture.Count(), 0u) << c.name;
    }
}

TEST(GraySegTable, RefusedArguments)
{
    CScanCalculator calc;
    SGraySegTable t = emptyTable();
    EXPECT_FALSE(calc.BuildGraySegTable(0, 16, 1, 100, 1, &t));
    EXPECT_FALSE(calc.BuildGraySegTable(0, 32, 1, 100, 1, &t));
    EXPECT_FALSE(calc.BuildGraySegTable(0, 3, 8, 100, 1, &t));
    EXPECT_FALSE(calc.BuildGraySegTable(0, 8, 17, 100, 1, &t));
    // Style bits other than 0-1, 4 and 5 make the variant too large for
    // the segment builders; the balanced layout takes it as variant 2.
    EXPECT_FALSE(calc.BuildGraySegTable(0x03, 8, 16, 100, 1, &t));
    EXPECT_TRUE(calc.BuildGraySegTable(0x13, 8, 16, 100, 1, &t));
    tqtest::AssertCapture capture;
    EXPECT_FALSE(calc.BuildGraySegTable(0, 8, 8, 100, 1, nullptr));
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Reports()[0].expression, "pGraySegTable");
}

// Protects the balanced layout on the documented example: counts from the
// bit times, the neighbour rebalancing (4/4 becomes 6/2) and the grouped
// placement.
TEST(GraySegTable, BalancedExample)
{
    tqtest::AssertCapture capture;
    CScanCalculator calc;
    SGraySegTable t = emptyTable();
    ASSERT_TRUE(calc.BuildGraySegTable(0x10, 8, 16, 500, 500, &t));
    std::string expected = "0: 7; 1: 3; 2: 5; 3: 1; 4: 6; 5: 2; 6: 4; 7: 0; 8: 3 7; 9: 0 1 2 4 5 6; 10: F";
    for (int bit = 11; bit < 16; ++bit)
        expected += "; " + std::to_string(bit) + ": 8 9 10 11 12 13 14 15";
    EXPECT_EQ(describe(t), expected);
    EXPECT_EQ(t.graySegment[8].segCount, 2);
    EXPECT_EQ(t.graySegment[9].segCount, 6);
    EXPECT_EQ(t.graySegment[10].segCount, 8);
    for (int bit = 11; bit < 16; ++bit) {
        EXPECT_EQ(t.graySegment[bit].segCount, 1 << bit) << bit;
        for (int j = 8; j < 16; ++j)
            EXPECT_EQ(t.graySegment[bit].bHasCurGray[j], 1);
    }
    EXPECT_EQ(capture.Count(), 0u);
}

// Protects the "take" cells: taken from the highest of the top bits when
// they can give it, else the cell's own counts.
TEST(GraySegTable, BalancedTakeAndItsElse)
{
    CScanCalculator calc;
    int counts[16] = {};
    // Bits 8-12 hold 16, 16, 16, 16, 25: 89, remainder 9 in segment 16.
    counts[12] = 25;
    counts[8] = counts[9] = counts[10] = counts[11] = 16;
    calc.BalancedLowerCounts(16, 13, 100, 1, counts);
    EXPECT_EQ(counts[12], 24);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(counts[i], 1) << i;

    int others[16] = {};
    others[8] = 9;
    others[9] = others[10] = others[11] = others[12] = 16;
    calc.BalancedLowerCounts(16, 13, 100, 1, others);
    const int expected[8] = {1, 1, 1, 1, 1, 2, 8, 8};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(others[i], expected[i]) << i;
    EXPECT_EQ(others[12], 16);

    // Through the whole layout: top counts 45, 23, 12, 6, 3 give 89.
    SGraySegTable t = emptyTable();
    ASSERT_TRUE(calc.BuildGraySegTable(0x10, 16, 13, 4096, 45, &t));
    const int segCounts[13] = {1, 1, 1, 1, 1, 1, 1, 1, 3, 6, 12, 23, 44};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(t.graySegment[i].segCount, segCounts[i]) << i;

    int few[16] = {0, 0, 0, 0, 0, 17, 16, 16, 16, 16};
    EXPECT_FALSE(calc.TakeFromNeighbours(few, 16, 10, 2));
    EXPECT_EQ(few[9], 16);
    EXPECT_TRUE(calc.TakeFromNeighbours(few, 16, 10, 1));
    EXPECT_EQ(few[5], 16);
}

// Protects the check itself and that every built table passes it.
TEST(GraySegTable, VerifyPassesBuiltTablesAndReportsABrokenOne)
{
    CScanCalculator calc;
    tqtest::AssertCapture capture;
    for (int style : {0x00, 0x01, 0x02, 0x10, 0x11, 0x12, 0x20})
        for (int segment : {1, 2, 4, 8, 16, 32})
            for (int gray = 1; gray <= 16; ++gray)
                for (float minOE : {1.0f, 37.0f, 500.0f, 20000.0f}) {
                    SGraySegTable t = emptyTable();
                    if (calc.BuildGraySegTable(style, segment, gray, 500.0f, minOE, &t))
                        calc.VerifyGraySegTable(&t);
                }
    EXPECT_EQ(capture.Count(), 0u);

    SGraySegTable broken = emptyTable();
    ASSERT_TRUE(calc.BuildGraySegTable(0, 8, 8, 500, 1, &broken));
    broken.graySegment[0].bHasCurGray[2] = 1;
    calc.VerifyGraySegTable(&broken);
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Reports()[0].expression, "pTable->graySegment[i].segCount%pTable->segment == count");
}

} // namespace
